// The choice of the displayed field: its kind (fields at vertices or at elements), the field of
// that kind, the component of a vector field and the field that warps the coordinates; the
// fills of their combos and the enabled state of the controls that need a loaded field.
//
// The kind combos sit on three panels and share one slot, as do the field combos; the
// component combos have one slot each. Under propSol the linked windows take the same kind
// text, the same step (not the same field number) and the same component code. The fills
// select nothing: each render's panel refresh selects the items of the state.
//
// The kind of the displayed field is the scene window's solLocation (1 vertices, 2 elements).
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The kind a field-kind text names: 1 for "SOLVER", 2 for "SOLELT", 0 for neither.
int kindOfText(const QString& text)
{
  if (text.contains("SOLVER")) return 1;
  if (text.contains("SOLELT")) return 2;
  return 0;
}

// The component a component text names; the first match decides, -1 for none.
int componentOfText(const QString& text)
{
  static const struct {
    const char* word;
    int code;
  } kWords[] = {{"Norm", 0},
                {"Vector Component", 0},
                {"X Component", 1},
                {"Y Component", 2},
                {"Z Component", 3}};
  for (const auto& w : kWords)
    if (text.contains(w.word)) return w.code;
  return -1;
}

const char* kindName(int kind)
{
  switch (kind) {
    case 1:
      return "Scalar";
    case 2:
      return "Vector";
    case 3:
      return "Metric";
    case 4:
      return "Matrix";
    default:
      return "Solution";
  }
}

}  // namespace

// --- fills -----------------------------------------------------------------------------------

void ZubMeshViewerWidget::setcurSolBox(QZubComboBox* box)
{
  if (!box) return;
  box->clear();
  box->addItem("curSol", -1);
  if (meshViewer->getNbrVerSol() > 0) box->addItem("SOLVER", 1);
  if (meshViewer->getNbrEltSol() > 0) box->addItem("SOLELT", 2);
}

// Item i is field i of the current kind; fields at vertices show their kind and, when they
// have one, their name (the i-th record of the mesh object's list).
void ZubMeshViewerWidget::setithSolBox(QZubComboBox* box)
{
  if (!box) return;
  box->clear();
  box->addItem("ithSol", -1);
  const int kind = meshViewer->getSolLocation();
  zub_object* mesh = meshViewer->getObj();
  if (kind == 1) {
    const zub_solution* record = mesh ? mesh->verSol : nullptr;
    for (int i = 1; i <= meshViewer->getNbrVerSol(); i++) {
      int nbrEnt = 0, solKind = 0, ite = 0, deg = 0, nbrNod = 0;
      double tim = 0;
      ZubInt_Status status = {};
      if (mesh)
        zub_GetSolutionsArray(mesh, SolTyp::Vertex, i, &nbrEnt, &solKind, &ite, &tim, &deg,
                              &nbrNod, &status);
      const QString number = QString::number(i), name = tr(kindName(solKind));
      if (record && record->name[0] != '\0')
        box->addItem(QString("%1 %2 %3").arg(number, name, QString::fromUtf8(record->name)),
                     i - 1);
      else
        box->addItem(QString("%1 %2 at Vertices ").arg(number, name), i - 1);
      if (record) record = record->next;
    }
  } else if (kind == 2) {
    for (int i = 1; i <= meshViewer->getNbrEltSol(); i++)
      box->addItem(QString("%1 Solution at Elements").arg(i), i - 1);
  }
}

void ZubMeshViewerWidget::setcurSolVisuBox() { setcurSolBox(curSolBox); }
void ZubMeshViewerWidget::setithSolVisuBox() { setithSolBox(ithSolBox); }
void ZubMeshViewerWidget::setcurSolStateBox() { setcurSolBox(curSolStateBox); }
void ZubMeshViewerWidget::setithSolStateBox() { setithSolBox(ithSolStateBox); }
void ZubMeshViewerWidget::setcurSolModifSolBox() { setcurSolBox(curSolModifSolBox); }
void ZubMeshViewerWidget::setithSolModifSolBox() { setithSolBox(ithSolModifSolBox); }

// No z component in a two-dimensional mesh.
void ZubMeshViewerWidget::fillComponentBox(QZubComboBox* box)
{
  if (!box) return;
  box->clear();
  box->addItem("Vector Component", -1);
  box->addItem("Norm", 0);
  box->addItem("X Component", 1);
  box->addItem("Y Component", 2);
  int dim = 0;
  ZubInt_Status status = {};
  if (zub_GetDimension(meshViewer->getObj(), &dim, &status) == 0 && dim == 3)
    box->addItem("Z Component", 3);
}

void ZubMeshViewerWidget::setcompVecBox() { fillComponentBox(compVecBox); }
void ZubMeshViewerWidget::setcompVecStateBox() { fillComponentBox(compVecStateBox); }

// --- enabled state ---------------------------------------------------------------------------

void ZubMeshViewerWidget::setSolutionEnable()
{
  if (pal1Edi) enableSolutionControls(meshViewer->getSolExist());
}

void ZubMeshViewerWidget::setSolutionStateEnable()
{
  if (pal1StateEdi) enableStateSolutionControls(meshViewer->getSolExist());
}

void ZubMeshViewerWidget::setSolModifSolEnable()
{
  if (curSolModifSolBox) enableSolModifSolControls(meshViewer->getSolExist());
}

// --- slots -----------------------------------------------------------------------------------

// The kind combo that was used (any of the three copies), else the Solution panel's.
void ZubMeshViewerWidget::setcurSol()
{
  QZubComboBox* box = curSolBox;
  for (QZubComboBox* b : {curSolBox, curSolStateBox, curSolModifSolBox})
    if (b && sender() == b) box = b;
  const int kind = box ? kindOfText(box->currentText()) : 0;
  auto apply = [&](ZubMeshViewer* v) {
    if (kind) v->setSolLocation(kind);
    v->renderNow();
  };
  apply(meshViewer);
  if (!meshViewer->getPropSol()) return;
  meshViewer->updateContext();
  forEachLinked([&](ZubMeshViewerWidget* w) { apply(w->meshViewer); });
}

// The item index is the field number; the linked windows move by the same step. A step out of
// range is left to updateSolution, which ignores it.
void ZubMeshViewerWidget::setithSol(const int index)
{
  const int kind = meshViewer->getSolLocation();
  const int step = kind == 1   ? index - meshViewer->getIthVerSol()
                   : kind == 2 ? index - meshViewer->getIthEltSol()
                               : 0;
  meshViewer->setusePalette(false);
  meshViewer->updateSolution(step);
  if (meshViewer->getRen().SolOn == 0) setSolOn(2);
  meshViewer->renderNow();
  if (!meshViewer->getPropSol()) return;
  meshViewer->updateContext();
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->setusePalette(false);
    w->meshViewer->updateSolution(step);
    w->meshViewer->renderNow();
  });
}

void ZubMeshViewerWidget::chooseComponent(QZubComboBox* box)
{
  const int code = box ? componentOfText(box->currentText()) : -1;
  if (code < 0) {
    std::printf("Unknown component \n");
    std::fflush(stdout);
  }
  auto apply = [&](ZubMeshViewer* v) {
    if (code >= 0) v->setVecComp(code);
    v->updateSolution(0);
    v->renderNow();
  };
  apply(meshViewer);
  if (!meshViewer->getPropSol()) return;
  meshViewer->updateContext();
  forEachLinked([&](ZubMeshViewerWidget* w) { apply(w->meshViewer); });
}

void ZubMeshViewerWidget::setcompVec() { chooseComponent(compVecBox); }
void ZubMeshViewerWidget::setcompStateVec() { chooseComponent(compVecStateBox); }

// The leading number of the chosen item; the title "Vector to warp" gives 0. Applied by the
// warp controls.
void ZubMeshViewerWidget::setwarpithSol()
{
  const QByteArray text = warpithSolBox ? warpithSolBox->currentText().toUtf8() : QByteArray();
  meshViewer->setWarpField(std::atoi(text.constData()));
}
