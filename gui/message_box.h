// ZubMessage: the program's one message box, a modal notice with a single "Continue" button.
// Constructing one shows it and returns only once the user has dismissed it. Where no user
// can answer (no application object, the offscreen or minimal platform, or a batch run that
// said so with setNoUser), the text is printed on standard output instead and the
// constructor returns at once, so a script never hangs on a box nobody sees.
#pragma once

#include <QMessageBox>
#include <QPixmap>
#include <QString>

class ZubMessage : public QMessageBox {
  Q_OBJECT
 public:
  ZubMessage(QString text, QMessageBox::Icon icon, Qt::TextFormat format);
  ZubMessage(QString text, QPixmap pixmap, Qt::TextFormat format);

  // Batch modes call setNoUser(true): every later box prints its text instead of waiting.
  static void setNoUser(bool on);
  // True when a box would print rather than wait.
  static bool userCannotAnswer();
  // Number of boxes shown (or printed) so far; lets callers and tests see that one came.
  static int shownCount();

 private:
  void run(const QString& text, Qt::TextFormat format);
};
