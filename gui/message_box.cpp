// The modal message box and its fall-back to the console when nobody can answer it.
#include "gui/message_box.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <atomic>
#include <cstdio>

namespace {
bool noUser = false;
std::atomic<int> shown{0};
}  // namespace

void ZubMessage::setNoUser(bool on) { noUser = on; }

int ZubMessage::shownCount() { return shown.load(); }

bool ZubMessage::userCannotAnswer()
{
  if (noUser || !qApp) return true;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

ZubMessage::ZubMessage(QString text, QMessageBox::Icon icon, Qt::TextFormat format)
    : QMessageBox(nullptr)
{
  setTextFormat(format);
  setIcon(icon);
  run(text, format);
}

ZubMessage::ZubMessage(QString text, QPixmap pixmap, Qt::TextFormat format) : QMessageBox(nullptr)
{
  setTextFormat(format);
  setIconPixmap(pixmap);
  run(text, format);
}

void ZubMessage::run(const QString& text, Qt::TextFormat format)
{
  setText(text);
  addButton(tr("Continue"), QMessageBox::AcceptRole);
  ++shown;
  if (userCannotAnswer()) {
    // Rich text is printed as the words a reader would see, not as markup.
    QString plain = text;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
      plain = QTextDocumentFragment::fromHtml(text).toPlainText();
    std::printf("%s\n", plain.toUtf8().constData());
    std::fflush(stdout);
    return;
  }
  setFocus();
  exec();
}
