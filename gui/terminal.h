// ZubTerm: the read-only terminal panel under the scene of each main window, into which the
// viewer writes its reports; ZubTermTool: a separate tool window that can host a terminal
// (the program builds none). The terminal's height comes from the setting "Terminal height"
// (100 pixels when missing, and also when the stored value is not a positive number).
#pragma once

#include <QString>
#include <QTextEdit>
#include <QWidget>

class QAction;
class QScrollBar;
class QVBoxLayout;

class ZubTerm : public QTextEdit {
  Q_OBJECT
 public:
  static constexpr int kDefaultHeight = 100;

  explicit ZubTerm(QWidget* parent = nullptr);
  ~ZubTerm() override {}

  void clearWidget();
  void createActions();
  void connectButton() {}
  // true: the terminal may grow up to the desktop's height; false: fixed at termHeight.
  void setFree(bool free);
  int getTermHeight() const { return termHeight; }
  QAction* getFreeTermAct() const { return freeTermAct; }
  // Appends `text` as a new paragraph shown exactly as written: file and field names that
  // look like markup are never interpreted. The new line is scrolled into view.
  void appendPlain(const QString& text);

 public slots:
  void setTermPosition() {}

 private:
  QScrollBar* termScrollBar = nullptr;
  QAction* freeTermAct = nullptr;
  int termHeight = 0;
  // Set by an append, cleared when the user moves the scroll bar: the bar then follows the
  // end of the text as the layout makes it longer.
  bool followEnd = false;
};

class ZubTermTool : public QWidget {
  Q_OBJECT
 public:
  ZubTermTool(QString title, QWidget* parent = nullptr);
  ~ZubTermTool() override;

  void clearWidget();
  void initialize(QString title);
  void addTerm(ZubTerm* term);
  ZubTerm* getTerm() const { return term; }

 private:
  ZubTerm* term = nullptr;
  QVBoxLayout* toolLayout = nullptr;
};
