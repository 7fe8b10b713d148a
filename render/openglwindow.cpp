#include "render/openglwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QOpenGLContext>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QTimer>
#include <cstdio>

OpenGLWindow::OpenGLWindow(QWindow* parent) : QWindow(parent), QOpenGLFunctions() {
  setSurfaceType(QSurface::OpenGLSurface);
}

OpenGLWindow::~OpenGLWindow() { delete paintDevice; }

void OpenGLWindow::render(QPainter* painter) { Q_UNUSED(painter); }

void OpenGLWindow::initialize() { paintDevice = new QOpenGLPaintDevice; }

void OpenGLWindow::render() {
  if (!paintDevice) paintDevice = new QOpenGLPaintDevice;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  paintDevice->setSize(size());
  QPainter painter(paintDevice);
  render(&painter);
}

void OpenGLWindow::renderLater() {
  if (updatePending) return;
  updatePending = true;
  QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::NormalEventPriority);
}

bool OpenGLWindow::event(QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) {
    updatePending = false;
    renderNow();
    return true;
  }
  return QWindow::event(event);
}

void OpenGLWindow::exposeEvent(QExposeEvent* event) {
  Q_UNUSED(event);
  if (isExposed()) renderNow();
}

void OpenGLWindow::failContext(const char* what) {
  // A window without a usable context would otherwise stay blank without a word.
  std::printf("\n  ####################################################\n"
              "  ## ERROR: the OpenGL context could not be %s.\n"
              "  ## Nothing will be drawn in this window.\n"
              "  ####################################################\n\n",
              what);
  std::fflush(stdout);
  contextFailed = true;
  emit openGLinitFailed();
}

bool OpenGLWindow::prepareContext() {
  if (!isExposed() || contextFailed) return false;
  bool created = false;
  if (!context) {
    context = new QOpenGLContext(this);
    context->setFormat(requestedFormat());
    if (!context->create()) {
      failContext("created");
      return false;
    }
    created = true;
  }
  if (!context->makeCurrent(this)) {
    failContext("made current");
    return false;
  }
  if (created) {
    initializeOpenGLFunctions();
    initialize();
    // The signal goes out before the flag is set: listeners see a context that exists
    // while the window still counts as initialising.
    emit openGLinitDone();
    initialised = true;
  }
  return true;
}

void OpenGLWindow::renderNow() {
  if (!prepareContext()) return;
  // A frame asked for while one is being drawn (by the panels the frame refreshes as its first
  // step) is that frame: it draws what the request was for.
  if (drawing) return;
  if (holding && !frameReadBack()) {
    frameLeftOut = true;
    return;
  }
  frameLeftOut = false;
  drawing = true;
  render();
  drawing = false;
  context->swapBuffers(this);
  framedSize = size();
  if (animating) renderLater();
}

void OpenGLWindow::updateContext() { prepareContext(); }

void OpenGLWindow::holdFrames(bool on) {
  holding = on;
  if (on || !frameLeftOut) return;
  // A window resized while its frames were held: some drivers (Mesa's software rasteriser)
  // give the drawing buffers their new size only after a swap, so the first frame would be
  // drawn at the old size and stay on screen, nothing else drawing after it. The second frame,
  // drawn at the window's size, is the one that stays.
  const bool resized = size() != framedSize;
  renderNow();
  if (resized) renderNow();
}

void OpenGLWindow::renderNowNoSwap() {
  if (!prepareContext()) return;
  render();
  if (animating) renderLater();
}

void OpenGLWindow::setAnimating(bool on) {
  animating = on;
  if (on) renderLater();
}

bool OpenGLWindow::waitOpenGLinit(int timeoutMs) {
  if (initialised) return true;
  if (contextFailed) return false;
  QEventLoop loop;
  connect(this, SIGNAL(openGLinitDone()), &loop, SLOT(quit()));
  connect(this, SIGNAL(openGLinitFailed()), &loop, SLOT(quit()));
  QTimer timer;
  if (timeoutMs >= 0) {
    timer.setSingleShot(true);
    connect(&timer, SIGNAL(timeout()), &loop, SLOT(quit()));
    timer.start(timeoutMs);
  }
  loop.exec(QEventLoop::AllEvents);
  // openGLinitDone fires before the flag is set; the loop only returns once the emitting
  // call has finished, so the flag is already up here.
  return initialised;
}

void OpenGLWindow::closeWindow() { QWindow::close(); }
