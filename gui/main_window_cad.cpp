// The CAD commands of the main window: the menu's two open commands, the CAD Manager and the
// saving of the model, and the slots of the "Modify CAD" tool window (scaling about the
// origin, the box the model is cut by, and its display). They act on this window only.
//
// Numbers typed into the edits read with "," taken as "." (C locale), as every panel reads them:
// a text that is no number (a word, an empty field) and one that is not finite (nan, inf,
// 1e400) are refused and said, and the value in force kept and shown again. A refusal leaves
// the action of its click undone: Scale CAD does not scale (by the factor in force, which would
// scale the model again at every refusal), Solid Body does not cut and Show box CAD does not
// switch; a Scale or Solid Body clicked next acts with what the edits show. An edit left for
// one of those controls is read by the control's slot alone (editingEndsIn), so the click that
// ends the typing refuses and stops. The box edits show the model's own box, from its exact
// geometry, in the shortest digits that read back to the same values: Solid Body of the box as
// shown then keeps the whole model. They change only when the model does: a Scale or Solid
// Body that fails leaves what the user typed.
#include <QLocale>
#include <QSignalBlocker>
#include <QString>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

void ZubMeshViewerWidget::openCAD() { openCADFile(1); }
void ZubMeshViewerWidget::openCADTess() { openCADFile(0); }

void ZubMeshViewerWidget::openCADFile(int mode)
{
  const QString name =
      askOpenName("Select one CAD file to open",
                  "CAD (*.iges *.igs *.step *.stp *.brep);;All Files (*.*)", false);
  if (!name.isEmpty()) {
    QByteArray bytes = name.toUtf8();
    std::printf("\n  Loading CAD file %s\n", bytes.constData());
    std::fflush(stdout);
    // The command line's layout: the file is the third word; with three words the
    // tessellation takes the defaults of the model's size.
    char empty[] = "";
    char* argv[3] = {empty, empty, bytes.data()};
    // The viewer clears its scene only once the model has been read: a file that could not
    // be opened leaves the window as it was, its title included.
    if (meshViewer->displayFileCAD(3, argv, mode, true)) {
      setWidgetNameFromFileName(name);
      fillCADBoxEdits();
    }
    std::fflush(stdout);
  }
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::fillCADBoxEdits()
{
  // Without a model, the scene's box.
  const double* b = meshViewer->getbbox();
  double values[6] = {b[0], b[2], b[4], b[1] - b[0], b[3] - b[2], b[5] - b[4]};
  meshViewer->getCADModelBox(values);
  QZubLineEdit* const edits[6] = {CADbbox1Edi, CADbbox2Edi, CADbbox3Edi,
                                  CADbbox4Edi, CADbbox5Edi, CADbbox6Edi};
  for (int i = 0; i < 6; i++)
    showNumberText(edits[i], cadBoxText(values[i]));
}

QString ZubMeshViewerWidget::cadBoxText(double value)
{
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void ZubMeshViewerWidget::openCADManager()
{
  if (!showTool(cadWindow, "CAD")) return;
  fillCADBoxEdits();
  cadWindow->showNormal();
  cadWindow->setVisible(true);
  cadWindow->raise();
  cadWindow->setFocus();
}

void ZubMeshViewerWidget::saveModelCAD()
{
  // The dialogs offer the forms the CAD layer reads and writes: EGADS files are neither.
  const QString name = askSaveName("Choose an output file name", "stp File (*.stp);;All Files (*.*)", false);
  if (name.isEmpty()) return;
  const QByteArray bytes = name.toUtf8();
  // Without a model the viewer refuses and says so; nothing is written.
  const bool haveModel = meshViewer->getCADModel() != nullptr;
  const int status = meshViewer->saveModelCAD(bytes.constData());
  if (!haveModel) {
    std::fflush(stdout);
    return;
  }
  if (status != 0) {
    std::printf(" EG_saveModel FAILS \n");
  } else {
    // Said as a mesh write is, and in the terminal panel beside the failures' reports.
    std::printf("  %%%% CAD model written in %s\n", bytes.constData());
    meshViewer->printTerm("CAD File " + name + " WRITTEN");
  }
  std::fflush(stdout);
}

bool ZubMeshViewerWidget::readCADscaling()
{
  return !CADscalingEdi || typedNumber(CADscalingEdi, "CAD Scaling Factor", cadScaling, &cadScaling);
}

void ZubMeshViewerWidget::setCADscalingparam()
{
  refusalsLeftToReader = editingEndsIn({CADscaleBox});
  readCADscaling();
  refusalsLeftToReader = false;
}

void ZubMeshViewerWidget::setCADscaling()
{
  if (!readCADscaling()) return;
  // A 3 x 4 affine map row by row: the factor on the diagonal, no translation.
  double transform[12] = {0};
  transform[0] = transform[5] = transform[10] = cadScaling;
  std::printf("\n Scaling CAD with factor %.17g \n \n", cadScaling);
  std::fflush(stdout);
  const bool scaled = meshViewer->scaleCAD(transform);
  std::fflush(stdout);
  if (scaled) fillCADBoxEdits();
}

bool ZubMeshViewerWidget::readCADbbox()
{
  QZubLineEdit* const edits[6] = {CADbbox1Edi, CADbbox2Edi, CADbbox3Edi,
                                  CADbbox4Edi, CADbbox5Edi, CADbbox6Edi};
  static const char* const names[6] = {"CAD Box x",  "CAD Box y",  "CAD Box z",
                                       "CAD Box dx", "CAD Box dy", "CAD Box dz"};
  // A refused number keeps the box in force: the one the panel refresh shows.
  double inForce[6];
  meshViewer->getCADBoundingBox(inForce);
  bool taken = true;
  for (int i = 0; i < 6; i++)
    if (edits[i]) taken = typedNumber(edits[i], names[i], inForce[i], &cadBox[i]) && taken;
  // Read: the texts are the box's now, and the panel refresh may write the box back into them.
  // A text left to a control's slot stays typed for it.
  if (!refusalsLeftToReader)
    for (QZubLineEdit* edit : edits)
      if (edit) edit->setModified(false);
  meshViewer->setCADBoundingBox(cadBox);
  meshViewer->renderNow();
  return taken;
}

void ZubMeshViewerWidget::setCADbbox()
{
  refusalsLeftToReader = editingEndsIn({CADSolidBoolBox, CADshowSolidBox});
  readCADbbox();
  refusalsLeftToReader = false;
}

void ZubMeshViewerWidget::doCADsolidBool()
{
  if (!readCADbbox()) return;
  if (meshViewer->solidBooleanCAD(cadBox)) fillCADBoxEdits();
  std::fflush(stdout);
}

void ZubMeshViewerWidget::doCADshowBox(int state)
{
  // A box refused is not switched: the check box goes back to the drawing in force.
  if (!readCADbbox()) {
    if (CADshowSolidBox) {
      const QSignalBlocker quiet(CADshowSolidBox);
      CADshowSolidBox->setCheckState(meshViewer->getRen().CADBox ? Qt::Checked : Qt::Unchecked);
    }
    return;
  }
  if (state == 2)
    meshViewer->setCADBox(true);
  else if (state == 0)
    meshViewer->setCADBox(false);
  else
    std::printf("%%Warning: Cut Plane Menu: unknown check box status: %d \n", state);
  std::fflush(stdout);
  meshViewer->renderNow();
}
