// The 3-D view of a main window as a user sees it: its size in pixels, the picture it gives,
// and where it lies on the screen against the menu bar above it and the terminal panel below
// it. Positions are compared on the screen (global coordinates), as the view is a window of
// its own inside its container.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMenuBar>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string>

#include "gui/main_window.h"
#include "gui/terminal.h"
#include "viewer/zubmeshviewer.h"

inline QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
inline QRect onScreen(const QWindow* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The view of `w` is exactly `size`, and so is its container in the window's layout; the
// view lies below the menu bar and above the terminal, whose first line it leaves visible.
// A screenshot taken into `shot` (a PNG path) has that size too; `quiet` runs the screenshot
// (it prints on the console).
inline void expectViewOfSize(ZubMeshViewerWidget& w, QSize size, const QString& shot,
                             const std::function<void(const std::function<void()>&)>& quiet)
{
  ZubMeshViewer* view = w.getWindow();
  ASSERT_TRUE(view->parentWidget());
  EXPECT_EQ(view->size(), size);
  EXPECT_EQ(view->parentWidget()->size(), size);
  const QRect scene = onScreen(view), container = onScreen(view->parentWidget());
  const QRect terminal = onScreen(w.getTerm());
  EXPECT_EQ(scene, container);
  EXPECT_LT(scene.bottom(), terminal.top()) << "the view covers the terminal";
  const QMenuBar* bar = w.findChild<QMenuBar*>();
  ASSERT_TRUE(bar);
  EXPECT_GT(scene.top(), onScreen(bar).bottom()) << "the view covers the menu bar";
  bool written = false;
  quiet([&] { written = view->performScreenShot(shot.toUtf8().constData()); });
  ASSERT_TRUE(written) << shot.toStdString();
  EXPECT_EQ(QImage(shot).size(), size);
}

// The picture the view gives now, through its own screenshot into `shot` (a PNG path); `quiet`
// runs the screenshot (it prints on the console).
inline QImage viewPicture(ZubMeshViewer* view, const QString& shot,
                          const std::function<void(const std::function<void()>&)>& quiet)
{
  quiet([&] { view->performScreenShot(shot.toUtf8().constData()); });
  return QImage(shot);
}

// Pixels of a picture that pass `test`; notGrey is the test of a field's colours.
inline int pixelsWhere(const QImage& image, const std::function<bool(const QColor&)>& test)
{
  int n = 0;
  for (int y = 0; y < image.height(); y++)
    for (int x = 0; x < image.width(); x++) n += test(image.pixelColor(x, y));
  return n;
}
inline bool notGrey(const QColor& c) { return c.red() != c.green() || c.green() != c.blue(); }
