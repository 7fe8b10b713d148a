// OpenGLWindow: a QWindow that owns one OpenGL context, creates it on the first exposure,
// runs a one-time initialisation hook and renders on demand (renderNow synchronously,
// renderLater once per event-loop turn however often it is called).
#pragma once

#include <QOpenGLFunctions>
#include <QWindow>

class QOpenGLContext;
class QOpenGLPaintDevice;
class QPainter;

class OpenGLWindow : public QWindow, public QOpenGLFunctions {
  Q_OBJECT
 public:
  explicit OpenGLWindow(QWindow* parent = nullptr);
  ~OpenGLWindow() override;

  virtual void render(QPainter* painter);
  virtual void render();
  virtual void initialize();

  void setAnimating(bool animating);
  // Spins a local event loop until the first-time initialisation has run. Returns true once
  // the window is initialised; false when its context could not be made or when timeoutMs
  // (a negative value waits without limit) passes first, so a window that is never
  // exposed cannot hang its caller.
  bool waitOpenGLinit(int timeoutMs = 30000);
  void closeWindow();
  QOpenGLContext* getOpenGLContext() const { return context; }
  bool isOpenGLinitialised() const { return initialised; }
  // True once context creation or makeCurrent has failed; the window then draws nothing.
  bool openGLFailed() const { return contextFailed; }
  // While frames are held, renderNow makes the context current as always but draws only a
  // frame that the window reads back (frameReadBack), and no frame inside another: a batch run
  // that writes one image per line draws that image's frame and none of the frames its loads
  // and settings ask for on the way, which nobody would see. Releasing the hold draws once
  // when a frame was left out since the last one drawn, so that the window shows its current
  // state.
  void holdFrames(bool on);
  bool framesHeld() const { return holding; }

 signals:
  void multiPickingDone();
  void openGLinitDone();
  // Emitted when the context cannot be created or made current (waitOpenGLinit stops on it).
  void openGLinitFailed();

 public slots:
  void renderLater();
  void renderNow();
  void updateContext();
  void renderNowNoSwap();

 protected:
  // True when the next frame is read back (a screenshot waits for it): drawn even when held.
  virtual bool frameReadBack() const { return false; }
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;

 private:
  // Steps 1-4 of a frame: exposure test, context creation, makeCurrent, first-time
  // initialisation. Returns false when nothing may be drawn.
  bool prepareContext();
  void failContext(const char* what);

  bool initialised = false;
  bool updatePending = false;
  bool animating = false;
  QOpenGLPaintDevice* paintDevice = nullptr;
  QOpenGLContext* context = nullptr;
  bool contextFailed = false;
  bool holding = false;
  bool frameLeftOut = false;
  bool drawing = false;
  QSize framedSize;  // the window's size when a frame was last swapped
};
