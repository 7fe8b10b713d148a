// File commands of the main window: open a mesh, fields or a state; write the mesh, fields,
// both, the visible elements, a state or a screenshot; set the size of the 3-D view. Each asks
// through Qt's own file dialog (start directory the working directory; only the first of
// several chosen files is used) and gives the save names their default extension when the
// extension's word occurs nowhere in the name. Names are Qt strings, passed on as UTF-8, with
// no length limit. A write that fails says so on the console and, with the file and the
// reason, in the terminal panel; so does a field write refused because there is no field.
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <cstdio>
#include <string>

#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"
#include "support/support.h"

namespace {

// Where the file's own name begins: after the last '/'. The name rules look at it alone, so a
// folder named run.meshes/ neither cuts a name nor stands for its extension.
int ownNameStart(const QString& name) { return name.lastIndexOf(QLatin1Char('/')) + 1; }

// `ext` appended unless `word` occurs anywhere in the file's own name: a substring test, not a
// suffix test, so "out.mesh.bak" gets no mesh extension and "run.meshes/out" gets one.
QString withExtension(const QString& name, const char* word, const char* ext)
{
  return name.indexOf(QLatin1String(word), ownNameStart(name)) >= 0 ? name : name + QLatin1String(ext);
}

// The field-file name that goes with a mesh name: cut before the first ".mesh" of its own name,
// with ".solb" appended when ".sol" occurs nowhere in what is left of it.
QString solutionNameOf(const QString& meshName)
{
  const int at = meshName.indexOf(QLatin1String(".mesh"), ownNameStart(meshName));
  return withExtension(at < 0 ? meshName : meshName.left(at), ".sol", ".solb");
}

// What a write prints on the console, and the terminal's report of a failed one.
struct WriteReport {
  const char* kind;     // of the terminal's report
  const char* failure;  // console: status code and message
  const char* success;  // console: the name written
};
const WriteReport kMeshWrite = {"Mesh", " zub_WriteMesh failed error %3d : %s\n",
                                "  %%%% Mesh written in %s\n"};
const WriteReport kSolutionWrite = {"Solution", " zub_WriteSolution failed error %3d : %s\n",
                                    "  %%%% Solution written in %s\n"};

// The console line of a write of `name`; a failure is also shown in the viewer's terminal
// panel, with the file and the library's reason.
void reportWrite(ZubMeshViewer* viewer, const WriteReport& report, const QByteArray& name,
                 int result, const ZubInt_Status& status)
{
  if (result != 0) {
    std::printf(report.failure, result, status.msg);
    viewer->reportFileFailure(ZubFileAction::Write, report.kind, name.constData(), status.msg);
  } else {
    std::printf(report.success, status.fileName);
  }
  std::fflush(stdout);
}

// A mesh object without fields would give a field file of a header alone: such a write is not
// made, and the console and the terminal panel say why.
bool refuseEmptyFieldWrite(ZubMeshViewer* viewer, zub_object* obj, const QByteArray& name)
{
  if (obj && (zub_GetVerSolutionFieldMax(obj) > 0 || zub_GetEltSolutionFieldMax(obj) > 0))
    return false;
  const char* const why = "the mesh holds no field to write";
  std::printf("  %%%% Solution not written in %s: %s\n", name.constData(), why);
  std::fflush(stdout);
  viewer->reportFileFailure(ZubFileAction::Write, "Solution", name.constData(), why);
  return true;
}

// The two sides of a typed "W x H": the words on either side of the first lower-case x that
// has a digit just before it and one just after it, blanks between allowed ("size 1024 x 768
// px", "1024x768"). Each must be a whole number within the int range, written as every number
// people type to the program; "1,5 x 2,5" and "1e39 x 1e39" are none, where their digits next
// to the x would give 5 x 2 and 39 x 1. False when the text holds no such x or a side is no
// whole number.
bool typedSize(const QString& text, int size[2])
{
  auto blank = [&](int i) { return text[i].isSpace(); };
  for (int x = text.indexOf('x'); x >= 0; x = text.indexOf('x', x + 1)) {
    int endW = x, startH = x + 1;
    while (endW > 0 && blank(endW - 1)) endW--;
    while (startH < text.size() && blank(startH)) startH++;
    if (endW == 0 || startH == text.size() || !text[endW - 1].isDigit() || !text[startH].isDigit()) continue;
    int startW = endW, endH = startH;
    while (startW > 0 && !blank(startW - 1)) startW--;
    while (endH < text.size() && !blank(endH)) endH++;
    const QString sides[2] = {text.mid(startW, endW - startW), text.mid(startH, endH - startH)};
    for (int k = 0; k < 2; k++) {
      if (zub_ReadWholeInt(sides[k].toUtf8().constData(), &size[k]) != 1) return false;
    }
    return true;
  }
  return false;
}

}  // namespace

void zubReportMeshWrite(ZubMeshViewer* viewer, const QByteArray& name, int result,
                        const ZubInt_Status& status)
{
  reportWrite(viewer, kMeshWrite, name, result, status);
}

QString zubMeshOutputName(const QString& name) { return withExtension(name, ".mesh", ".meshb"); }
QString zubSolutionOutputName(const QString& name) { return withExtension(name, ".sol", ".solb"); }
QString zubStateOutputName(const QString& name) { return withExtension(name, ".state", ".state"); }
QString zubSolutionNameOfMesh(const QString& meshName) { return solutionNameOf(meshName); }

QString ZubMeshViewerWidget::askOpenName(const char* title, const char* filter, bool selected)
{
  QString chosenFilter = selected ? QString(filter) : QString();
  const QStringList names =
      QFileDialog::getOpenFileNames(this, title, QDir::currentPath(), filter,
                                    selected ? &chosenFilter : nullptr,
                                    QFileDialog::DontUseNativeDialog);
  return names.isEmpty() ? QString() : names.first();
}

QString ZubMeshViewerWidget::askSaveName(const char* title, const char* filter, bool selected)
{
  QString chosenFilter = selected ? QString(filter) : QString();
  return QFileDialog::getSaveFileName(this, title, QDir::currentPath(), filter,
                                      selected ? &chosenFilter : nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

void ZubMeshViewerWidget::openMesh()
{
  const QString name = askOpenName(
      "Select one mesh file to open",
      "KMF Mesh (*.mesh *.meshb);;CGNS Mesh (*.cgns *.hdf);;All Files (*.*)", false);
  if (!name.isEmpty()) openMeshFile(name);
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::openSolution()
{
  const QString name = askOpenName("Select one solution file to open",
                                   "KMF Solution (*.solb *.sol);;All Files (*.*)", false);
  if (!name.isEmpty()) {
    const QByteArray bytes = name.toUtf8();
    std::printf("\n  Loading solution file %s\n", bytes.constData());
    std::fflush(stdout);
    meshViewer->addSolution(bytes.constData());
  }
  setcompVecBox();
  setcompVecStateBox();
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::loadState()
{
  const QString name = askOpenName("Select one state file to open", "State (*.state)", true);
  const QByteArray bytes = name.toUtf8();
  if (!name.isEmpty()) {
    std::printf("\n  Loading state file %s\n", bytes.constData());
    std::fflush(stdout);
    meshViewer->loadState(bytes.constData(), true);
  }
  meshViewer->renderNow();
  if (!meshViewer->getPropKeys()) return;
  // The windows made after this one, nearest first, then those made before it.
  for (int pass = 0; pass < 2; pass++) {
    for (ZubMeshViewerWidget* w = pass == 0 ? nextWidget : prevWidget; w;
         w = pass == 0 ? w->nextWidget : w->prevWidget) {
      if (!name.isEmpty()) w->meshViewer->loadState(bytes.constData(), true);
      w->meshViewer->renderNow();
    }
  }
}

void ZubMeshViewerWidget::writeState()
{
  const QString name = askSaveName("Choose an output state name", "State (*.state)", true);
  if (name.isEmpty()) return;
  QByteArray bytes = zubStateOutputName(name).toUtf8();
  meshViewer->writeState(bytes.data(), true);
}

void ZubMeshViewerWidget::saveImage()
{
  const QString name = askSaveName("Choose a file name", "Image (*.png *.jpg *.jpeg *.bmp)", false);
  if (name.isEmpty()) return;
  const QByteArray bytes = name.toUtf8();
  if (!meshViewer->performScreenShot(bytes.constData())) {
    // The file the picture was to go to: the name with the extension the scene gives it.
    ZubImageFormat format;
    const std::string path = zubScreenshotPath(bytes.constData(), 0, &format);
    meshViewer->reportFileFailure(ZubFileAction::Write, "Image", path.c_str(),
                                  meshViewer->getLastScreenShotFailure().c_str());
  }
}

void ZubMeshViewerWidget::saveMesh()
{
  const QString name = askSaveName("Choose an output mesh name",
                                   "KMF Mesh (*.meshb *.mesh);;All Files (*.*)", false);
  if (name.isEmpty()) return;
  ZubInt_Status status = {};
  const QByteArray meshName = zubMeshOutputName(name).toUtf8();
  const int result = zub_WriteMesh(meshObject(), meshName.constData(), &status);
  reportWrite(meshViewer, kMeshWrite, meshName, result, status);
}

void ZubMeshViewerWidget::saveSol()
{
  const QString name = askSaveName("Choose an output solution name",
                                   "KMF Solution (*.solb *.sol);;All Files (*.*)", false);
  if (name.isEmpty()) return;
  ZubInt_Status status = {};
  const QByteArray solName = zubSolutionOutputName(name).toUtf8();
  if (refuseEmptyFieldWrite(meshViewer, meshObject(), solName)) return;
  const int result = zub_WriteSolution(meshObject(), solName.constData(), -1, &status);
  reportWrite(meshViewer, kSolutionWrite, solName, result, status);
}

void ZubMeshViewerWidget::saveMeshSol()
{
  const QString name =
      askSaveName("Choose an output name (for mesh and solution files)",
                  "KMF Mesh/Solution (*.meshb *.mesh *.solb *.sol);;All Files (*.*)", false);
  if (name.isEmpty()) return;
  const QString meshName = zubMeshOutputName(name);
  const QByteArray meshBytes = meshName.toUtf8();
  const QByteArray solBytes = zubSolutionNameOfMesh(meshName).toUtf8();
  ZubInt_Status status = {};
  int result = zub_WriteMesh(meshObject(), meshBytes.constData(), &status);
  reportWrite(meshViewer, kMeshWrite, meshBytes, result, status);
  // The fields are written whether or not the mesh could be.
  if (refuseEmptyFieldWrite(meshViewer, meshObject(), solBytes)) return;
  result = zub_WriteSolution(meshObject(), solBytes.constData(), -1, &status);
  reportWrite(meshViewer, kSolutionWrite, solBytes, result, status);
}

void ZubMeshViewerWidget::saveVisibleElements() { saveVisible(false); }
void ZubMeshViewerWidget::saveVisibleElementsClean() { saveVisible(true); }

void ZubMeshViewerWidget::saveVisible(bool clean)
{
  const QString name = askSaveName("Choose an output mesh name",
                                   "KMF Mesh (*.meshb *.mesh);;All Files (*.*)", false);
  if (name.isEmpty()) return;
  ZubInt_Status status = {};
  const QByteArray bytes = zubMeshOutputName(name).toUtf8();
  const int result = clean ? meshViewer->zub_WriteVisibleElementsClean(bytes.constData(), &status)
                           : meshViewer->zub_WriteVisibleElements(bytes.constData(), &status);
  reportWrite(meshViewer, kMeshWrite, bytes, result, status);
}

void ZubMeshViewerWidget::setWindowSize()
{
  const QString current = tr("%1 x %2").arg(meshViewer->width()).arg(meshViewer->height());
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("Window Size"), tr("Enter size:"),
                                             QLineEdit::Normal, current, &ok);
  if (!ok) return;
  // A text without a size, or with a side that is no whole number, changes nothing: said, as
  // a state's window size is, and a side of 0 or of a few pixels (a view that draws nothing)
  // or one beyond the framebuffer is refused or brought into range by the state's rule.
  int size[2] = {0, 0};
  if (!typedSize(text, size)) {
    const QString typed = text.trimmed().isEmpty() ? tr("an empty field") : text;
    meshViewer->say(tr("Window size: %1 is not a width x height: %2 x %3 is kept")
                        .arg(typed)
                        .arg(meshViewer->width())
                        .arg(meshViewer->height())
                        .toUtf8()
                        .constData());
    return;
  }
  std::string line;
  const bool taken = zubWindowSizeIntoRange("Window size", size, meshViewer->windowSizeLimits(), &line);
  if (!line.empty()) meshViewer->say(line);
  if (taken) setSize(size[0], size[1]);
}
