// Answers the modal dialogs of a test from a timer: waits until a message box (or an input or
// file dialog) is up, records what it shows and dismisses or fills it. The wait is for the
// dialog to exist, with a generous limit, never for a number of events. Menus are chosen by
// mouse clicks at their entries.
#pragma once

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

struct SeenBox {
  QString text;
  QStringList buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::TextFormat format = Qt::AutoText;
  bool hasPixmap = false;
};

// Polls every 10 ms for a visible top-level widget accepted by `ready`, then runs `act` on it
// once. Stops polling after `limitMs` (the test then sees that nothing was acted on).
inline void whenDialogShows(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act,
                            int limitMs = 20000)
{
  QTimer* timer = new QTimer;
  QElapsedTimer* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [=]() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && ready(w)) {
        timer->stop();
        timer->deleteLater();
        delete clock;
        act(w);
        return;
      }
    }
    if (clock->elapsed() > limitMs) {
      timer->stop();
      timer->deleteLater();
      delete clock;
    }
  });
  timer->start(10);
}

// Answers an open file dialog as a user does: the names typed into its file-name field (each
// quoted when there are several), then the dialog accepted; no name cancels it. The field is
// filled directly because selectFile() leaves it as it is once it has the keyboard focus, which
// a loaded machine may give it before the answer comes: the dialog would then stay up.
inline void chooseFilesInDialog(QFileDialog* d, const QStringList& names)
{
  if (names.isEmpty()) {
    d->reject();
    return;
  }
  QStringList quoted;
  for (const QString& n : names) quoted << "\"" + n + "\"";
  const QString typed = names.size() == 1 ? names.first() : quoted.join(' ');
  if (QLineEdit* field = d->findChild<QLineEdit*>("fileNameEdit"))
    field->setText(typed);
  else
    d->selectFile(typed);
  static_cast<QDialog*>(d)->accept();  // public there, protected in QFileDialog
}

// Records the next message box into `seen` and presses its first button.
inline void answerNextMessageBox(SeenBox* seen)
{
  whenDialogShows([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                  [seen](QWidget* w) {
                    QMessageBox* box = qobject_cast<QMessageBox*>(w);
                    seen->text = box->text();
                    seen->icon = box->icon();
                    seen->format = box->textFormat();
                    seen->hasPixmap = !box->iconPixmap().isNull();
                    for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
                    box->buttons().first()->click();
                  });
}

// Types `text` into the next input dialog as a user does (the shown text selected with Ctrl+A
// and deleted, the new one typed, Return pressed), after recording the text it first showed.
inline void typeIntoNextInputDialog(const QString& text, QString* shown)
{
  whenDialogShows([](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; },
                  [=](QWidget* w) {
                    QLineEdit* edit = w->findChild<QLineEdit*>();
                    if (!edit) return;
                    *shown = edit->text();
                    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(edit, Qt::Key_Delete);
                    QTest::keyClicks(edit, text);
                    QTest::keyClick(edit, Qt::Key_Return);
                  });
}

// Chooses an entry of a window's menu bar by mouse clicks at the middle of the menu's title and
// of the entry (texts as the menus hold them, "&Tools" and "&Set Window Size"). A command that
// opens a modal dialog returns when the dialog is closed: answer it first. False when the
// menu or the entry is not there or the menu did not open.
inline bool chooseMenuItem(QMenuBar* bar, const QString& menuTitle, const QString& entry)
{
  QAction* title = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menuTitle) title = a;
  if (!title || !title->menu()) return false;
  QMenu* menu = title->menu();
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
  if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 20000)) return false;
  for (QAction* a : menu->actions()) {
    if (a->text() != entry) continue;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
    return true;
  }
  menu->hide();
  return false;
}

// Opens the context menu of a scene with a right click at its middle and clicks `entry` where
// the menu shows it (the menu is closed when the entry is missing or disabled). A command that
// opens a modal dialog returns when the dialog is closed: answer it first. False when the
// entry was not clicked.
inline bool chooseContextMenuItem(QWindow* scene, const QString& entry)
{
  // A menu of the menu bar chosen just before may still hold the window system's focus after it
  // has closed; when the focus leaves it, Qt closes every open popup, the context menu too.
  const bool released = QTest::qWaitFor(
      [] {
        QWidget* active = QApplication::activeWindow();
        return !qobject_cast<QMenu*>(active) || active->isVisible();
      },
      20000);
  (void)released;  // past the limit the menu is tried all the same
  // Shared with the answer, which may outlive this call when no menu shows.
  auto chosen = std::make_shared<bool>(false);
  whenDialogShows([](QWidget* m) { return qobject_cast<QMenu*>(m) != nullptr; },
                  [=](QWidget* m) {
                    QMenu* menu = qobject_cast<QMenu*>(m);
                    for (QAction* a : menu->actions())
                      if (a->text() == entry && a->isEnabled()) {
                        *chosen = true;
                        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                          menu->actionGeometry(a).center());
                        return;
                      }
                    menu->close();
                  });
  const QPoint at(scene->width() / 2, scene->height() / 2);
  QTest::mousePress(scene, Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(scene, Qt::RightButton, Qt::NoModifier, at);
  return *chosen;
}

// The middle of the part of a check box that takes a click (its box and its label).
inline QPoint clickPoint(QCheckBox* box)
{
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
}

// Clicks into an edit, selects its text, deletes it and types `text` (no Enter): an empty
// `text` empties the edit, as a user does with Backspace.
inline void typeInto(QLineEdit* edit, const char* text)
{
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}
