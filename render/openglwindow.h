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
};
