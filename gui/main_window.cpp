// The main window as a whole: construction in its fixed order, the size rule, the title from
// a file name, the list of linked windows, closing, keys and drag and drop.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "cad/cad.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

ZubMeshViewerWidget::ZubMeshViewerWidget(QSurfaceFormat format, int index, int count)
    : QWidget(nullptr)
{
  zubInstallViewerShell();
  meshViewer = new ZubMeshViewer(format, true);
  windowIndex = index;
  meshViewer->setWindowIndex(index);
  meshViewer->setWindowCount(count);
  prevWidget = nullptr;
  nextWidget = nullptr;
  contextMenu = nullptr;
  setWindowTitle(kNoFileTitle);
  show();
  if (count > 1) move((index - 1) * kSceneWidth / (count - 1), y());
  createActions();
  createMenus();
  setFocus();
  gridLayout = new QGridLayout;
  sceneContainer = QWidget::createWindowContainer(meshViewer);
  meshViewer->setParent(sceneContainer);
  sceneContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  terminal.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  gridLayout->addWidget(menuBar, 0, 0);
  gridLayout->addWidget(sceneContainer, 1, 0);
  gridLayout->addWidget(&terminal, 2, 0);
  gridLayout->addWidget(&bottomBar, 3, 0);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setRowMinimumHeight(1, 160);
  setLayout(gridLayout);
  // Widgets added to a window already shown stay hidden until the event loop shows them, and
  // a layout leaves hidden widgets out: shown now, they are laid out when setSize below
  // measures what surrounds the scene.
  for (QWidget* part : {static_cast<QWidget*>(menuBar), sceneContainer,
                        static_cast<QWidget*>(&terminal), static_cast<QWidget*>(&bottomBar)})
    part->show();
  terminal.setPlainText(tr("Welcome to Zubel 4, the high-order mesh viewer of the Zubel team"));
  terminal.resize(kSceneWidth, 100);
  meshViewer->setTerm(&terminal);
  meshViewer->setBottom(&bottomBar);
  bottomBar.resize(kSceneWidth, 20);
  setSize(kSceneWidth, kSceneHeight);
  setMinimumHeight(20);
  setMinimumWidth(20);
  clearWidgets();
  createWidgets();
  show();
  sceneContainer->setAcceptDrops(true);
  setAcceptDrops(true);
  meshViewer->installEventFilter(this);
  glReady = meshViewer->waitOpenGLinit();
  if (!glReady) {
    std::printf("  ## ERROR: the OpenGL context of window %d could not be created\n", index);
    std::fflush(stdout);
  }
  meshViewer->show();
  int major = 0, minor = 0;
  const char* revision = "";
  zub_CadRevision(&major, &minor, &revision);
  if (windowIndex == 1)
    std::cout << "  CAD Kernel         : EGADS LIBRARY " << major << "." << minor << " ("
              << revision << ")" << std::endl;
  std::printf("\n  Setting up the scene %5.2f s \n", meshViewer->getmyTimer().elapsed() / 1000.0);
  std::fflush(stdout);
}

void ZubMeshViewerWidget::setSize(int w, int h)
{
  // The window holds the menu bar above the scene (it lies inside the window on this
  // platform), the terminal and the bottom bar below it, and the layout's spacing between
  // them. What surrounds the scene is measured on the window as laid out, not added up from
  // assumed heights: the scene then gets w x h whatever the menu bar's height and the style's
  // spacing. The layout is applied again before the scene is sized, so the scene never keeps
  // a size its row does not have (it would cover the terminal's first lines).
  layOutNow();
  const QSize around = size() - sceneContainer->size();
  resize(w + around.width(), h + around.height());
  layOutNow();
  meshViewer->resize(sceneContainer->size());
  keepOnScreen();
}

void ZubMeshViewerWidget::keepOnScreen()
{
  const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!on) return;
  const QRect area = on->availableGeometry(), frame = frameGeometry();
  const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
  const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
  if (x != frame.left() || y != frame.top()) move(x, y);
}

std::vector<int> zubRowPlaces(const std::vector<int>& widths, int firstLeft, int areaLeft,
                              int areaWidth, const std::vector<int>& heights)
{
  const int n = (int)widths.size();
  std::vector<int> x(n, areaLeft);
  if (n == 0) return x;
  long long total = 0;
  for (int w : widths) total += w;
  const int areaRight = areaLeft + areaWidth;  // one past the last column
  // Side by side, from the first window's place or else from the left edge.
  if (firstLeft >= areaLeft && firstLeft + total <= areaRight) {
    x[0] = firstLeft;
  } else if (total > areaWidth) {
    // Frames share their top: window k, right of window j, lies within j's frame when its right
    // edge is not right of j's and it is no taller. `clear` is the least left of k out of it.
    auto under = [&](int j, int k) {
      return heights.size() != widths.size() || heights[k] <= heights[j];
    };
    auto clear = [&](int j, int k) { return x[j] + widths[j] - widths[k] + 1; };
    // The last left of each window from which the windows after it still find places further
    // right: each wholly on the area (or, `whole` false or wider than the area, its left part)
    // and, `apart`, none within the frame of a window before it. False where the first window
    // finds none.
    std::vector<int> last(n);
    auto bound = [&](bool whole, bool apart) {
      for (int k = n - 1; k >= 0; k--) {
        last[k] = whole && widths[k] <= areaWidth ? areaRight - widths[k] : areaRight - 1;
        if (k + 1 < n) last[k] = std::min(last[k], last[k + 1] - 1);
        for (int m = k + 1; apart && m < n; m++)
          if (under(k, m)) last[k] = std::min(last[k], last[m] - widths[k] + widths[m] - 1);
      }
      return last[0] >= areaLeft;
    };
    // Too many to lie side by side: the lefts spread from the left edge in even steps, the
    // last where the widest window would end at the right one, each left right of the one
    // before and each window out of the frames before it. Where the windows cannot all lie
    // wholly on the area so (one wider than it, or so near its width that their lefts cannot
    // all differ: two of 1280 on 1280 would lie at one place), they share the area out: each
    // left part of a frame (its menus) in sight, each window that fits wholly on the area where
    // the windows after it still find their places, and out of a frame before it where that
    // keeps it so.
    const bool apart = bound(true, true);
    if (!apart && !bound(true, false)) bound(false, false);
    int widest = 0;
    for (int w : widths) widest = std::max(widest, w);
    double step = 0;
    if (n > 1) {
      step = std::min(areaWidth / (double)n, (last[n - 1] - areaLeft) / (double)(n - 1));
      if (apart && widest <= areaWidth)
        step = std::min(step, (areaWidth - widest) / (double)(n - 1));
    }
    for (int k = 0; k < n; k++) {
      int at = areaLeft + (int)std::lround(k * step);
      if (k > 0) at = std::max(at, x[k - 1] + 1);
      for (int j = 0; j < k; j++)
        if (under(j, k) && (apart || clear(j, k) <= last[k])) at = std::max(at, clear(j, k));
      x[k] = std::max(areaLeft, std::min(at, last[k]));
    }
    return x;
  }
  for (int k = 1; k < n; k++) x[k] = x[k - 1] + widths[k - 1];
  return x;
}

void ZubMeshViewerWidget::placeBeside(const ZubMeshViewerWidget* left)
{
  if (!left) return;
  const QScreen* on = left->screen() ? left->screen() : QGuiApplication::primaryScreen();
  if (!on) return;
  // The whole row, from its first window: where this window goes depends on every frame.
  const ZubMeshViewerWidget* first = left;
  while (first->prevWidget) first = first->prevWidget;
  std::vector<ZubMeshViewerWidget*> row;
  for (auto* w = const_cast<ZubMeshViewerWidget*>(first); w; w = w->nextWidget) row.push_back(w);
  const auto self = std::find(row.begin(), row.end(), this);
  if (self == row.end()) return;
  std::vector<int> widths, heights;
  for (const ZubMeshViewerWidget* w : row) {
    widths.push_back(w->frameGeometry().width());
    heights.push_back(w->frameGeometry().height());
  }
  const QRect area = on->availableGeometry();
  const std::vector<int> x =
      zubRowPlaces(widths, first->frameGeometry().left(), area.left(), area.width(), heights);
  // move() places the frame's corner; the second window's call places the first one too.
  auto place = [&](ZubMeshViewerWidget* w, int at) {
    const QRect frame = w->frameGeometry();
    if (at != frame.left()) w->move(at, frame.top());
  };
  if (self - row.begin() == 1) place(row[0], x[0]);
  place(this, x[self - row.begin()]);
}

void ZubMeshViewerWidget::layOutNow()
{
  gridLayout->invalidate();
  gridLayout->activate();
}

const char* ZubMeshViewerWidget::kNoFileTitle = "Zubel 4";

void ZubMeshViewerWidget::setWidgetNameFromFileName(const QString& name)
{
  // The last non-empty piece between slashes; a name without one keeps the title.
  const QStringList pieces = name.split('/', Qt::SkipEmptyParts);
  if (pieces.isEmpty()) return;
  setWindowTitle(QString("[%1] %2").arg(windowIndex).arg(pieces.last()));
}

void ZubMeshViewerWidget::LinkMeshViewerWidget(ZubMeshViewerWidget* w)
{
  nextWidget = w;
  w->prevWidget = this;
  meshViewer->setNextWindow(w->meshViewer);
  w->meshViewer->setPrevWindow(meshViewer);
}

void ZubMeshViewerWidget::closeEvent(QCloseEvent* event)
{
  event->accept();
  if (closed) return;
  closed = true;
  const bool last = !prevWidget && !nextWidget;
  if (prevWidget) prevWidget->nextWidget = nextWidget;
  if (nextWidget) nextWidget->prevWidget = prevWidget;
  ZubSceneWindow* prevScene = meshViewer->getPrevWindow();
  ZubSceneWindow* nextScene = meshViewer->getNextWindow();
  if (prevScene) prevScene->setNextWindow(nextScene);
  if (nextScene) nextScene->setPrevWindow(prevScene);
  prevWidget = nextWidget = nullptr;
  meshViewer->setPrevWindow(nullptr);
  meshViewer->setNextWindow(nullptr);
  clearWidgets();
  closeWidgets();
  meshViewer->close();
  if (last) {
    std::printf("\n  Thank you for using Zubel 4\n");
    std::fflush(stdout);
  }
}

void ZubMeshViewerWidget::keyPressEvent(QKeyEvent* event)
{
  // Delivered to the scene as if typed there, propagation to the linked windows included.
  QApplication::sendEvent(meshViewer, event);
}

void ZubMeshViewerWidget::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

bool ZubMeshViewerWidget::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != meshViewer) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
      dragEnterEvent(static_cast<QDragEnterEvent*>(event));
      return true;
    case QEvent::DragMove:
      // Every place of the view takes the drop, as the drag's entry did.
      static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
      return true;
    case QEvent::Drop:
      dropEvent(static_cast<QDropEvent*>(event));
      return true;
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void ZubMeshViewerWidget::dropEvent(QDropEvent* event)
{
  const QMimeData* data = event->mimeData();
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return;
  event->acceptProposedAction();
  openMeshFile(data->urls().first().toLocalFile());
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::openMeshFile(const QString& name)
{
  const QByteArray bytes = name.toUtf8();
  std::printf("\n  Loading mesh file %s\n", bytes.constData());
  std::fflush(stdout);
  // The viewer clears its scene only once the file has been read: a file that could not be
  // opened leaves the window as it was, its title included.
  if (meshViewer->displayMesh(bytes.constData(), bytes.constData(), true))
    setWidgetNameFromFileName(name);
}

zub_object* ZubMeshViewerWidget::meshObject() const { return meshViewer->getObj(); }
