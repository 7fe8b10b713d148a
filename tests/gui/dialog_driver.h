// Answers the modal dialogs of a test from a timer: waits until a message box (or an input or
// file dialog) is up, records what it shows and dismisses or fills it. The wait is for the
// dialog to exist, with a generous limit, never for a number of events.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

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
