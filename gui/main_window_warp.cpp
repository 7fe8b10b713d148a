// The group "Mesh Deformations" of the Mesh Modifications panel and the reload of the mesh:
// the vertices moved by a factor times a vector field at vertices (the warp) and moved back,
// the list of vector fields offered for it, the factor, and the reload of the mesh and field
// files (also the context menu's "Update (reload) Mesh"). The viewer calls the warp back after
// every scene build, after a new field file and from the batch modes. Everything here acts on
// this window only; nothing reaches the linked windows.
#include <QLabel>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The leading decimal integer of a text (an optional sign, then digits); 0 without one.
int leadingInteger(const QString& text)
{
  const std::string s = text.toStdString();
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 1000000000000LL; i++)
    v = 10 * v + (s[i] - '0');
  return (int)(negative ? -v : v);
}

}  // namespace

void ZubMeshViewerWidget::setwarpithSolBox()
{
  if (!warpithSolBox) return;
  warpithSolBox->clear();
  warpithSolBox->addItem("Vector to warp", -1);
  zub_object* obj = meshObject();
  if (obj && meshViewer->getSolLocation() == 1) {
    for (int i = 1; i <= meshViewer->getNbrVerSol(); i++) {
      ZubInt_Status status = {};
      int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
      double tim = 0;
      zub_GetSolutionsArray(obj, SolTyp::Vertex, i, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod,
                            &status);
      if (kind == 2) warpithSolBox->addItem(QString("%1 %2 at Vertices ").arg(i).arg(tr("Vector")), i - 1);
    }
  }
  const int field = meshViewer->getWarpField();
  for (int k = 0; k < warpithSolBox->count(); k++)
    if (leadingInteger(warpithSolBox->itemText(k)) == field) {
      warpithSolBox->setCurrentIndex(k);
      break;
    }
  // A factor typed and not yet entered stays as typed.
  if (warpScaleEdi && !warpScaleEdi->isModified())
    warpScaleEdi->setText(QString("%1").arg(meshViewer->getWarpScale()));
}

void ZubMeshViewerWidget::setSolModifMeshEnable()
{
  if (modifMeshWindow) enableSolModifMeshControls(meshViewer->getSolExist());
}

void ZubMeshViewerWidget::readWarpScale()
{
  if (!warpScaleEdi) return;
  warpScaleEdi->setText(warpScaleEdi->text().replace(',', '.'));
  const double kept = meshViewer->getWarpScale();
  double scale = 0;
  typedNumber(warpScaleEdi, "Scale Factor Warp", kept, &scale);
  // A factor that takes the mesh's box beyond what the view draws would leave no mesh to draw
  // (1e38 on a field of length 2.3, 1e300): refused like a number that is not finite.
  const double extent = scale != kept ? meshViewer->warpedExtent(meshViewer->getWarpField(), scale) : 0;
  if (!(extent < kZubLargestDrawn)) {
    meshViewer->say("Scale Factor Warp: " + warpScaleEdi->text().trimmed().toStdString() + " " +
                    zubWarpBeyondText(extent) + ": " + zubNumberText(kept) + " is kept");
    showNumberText(warpScaleEdi, QString::fromStdString(zubNumberText(kept)));
    scale = kept;
  }
  meshViewer->setWarpScale(scale);
}

void ZubMeshViewerWidget::setWarpscalingparam()
{
  const double before = meshViewer->getWarpScale();
  readWarpScale();
  setFocus();
  // A mesh shown warped takes the new factor at once (from its unwarped coordinates): the
  // panel never shows one factor over a mesh warped by another.
  if (meshViewer->getWarpOn() && meshViewer->getWarpScale() != before) {
    applyCrdWarp();
    meshViewer->renderNow();
  }
}

void ZubMeshViewerWidget::useWarpCrd(int state)
{
  if (!meshObject()) return;
  if (state == 2)
    applyCrdWarp();
  else if (state == 0)
    resetCrdWarp();
  else
    std::printf("%%Warning: Menu: unknown check box status: %d \n", state);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::applyCrdWarp()
{
  if (!meshObject() || meshViewer->getWarpField() <= 0) return;
  readWarpScale();
  meshViewer->warpCoordinates(meshViewer->getWarpField(), meshViewer->getWarpScale());
}

void ZubMeshViewerWidget::resetCrdWarp()
{
  if (!meshObject()) return;
  meshViewer->restoreCoordinates();
}

void ZubMeshViewerWidget::resetAndApplyWarp()
{
  resetCrdWarp();
  applyCrdWarp();
}

void ZubMeshViewerWidget::setwarpVec()
{
  if (warpCrdBox && warpCrdBox->checkState() != Qt::Checked) warpCrdBox->setCheckState(Qt::Checked);
}

void ZubMeshViewerWidget::updateMesh()
{
  const std::string mesh = meshViewer->getMshNam();
  const std::string sol = meshViewer->getSolNam();
  double plane[4] = {0, 0, 0, 0};
  meshViewer->getClipPlane(plane);
  std::printf("\n  Re-Loading mesh file: %s\n", mesh.c_str());
  // The viewer replaces the mesh only once the file has been read again: a file that is gone
  // or damaged leaves what the window shows.
  meshViewer->displayMesh(mesh.c_str(), sol.c_str(), false);
  restoreCutPlane(plane);
}

void ZubMeshViewerWidget::resetWarpCrd()
{
  // The button reads the file again, as the reload does: what was changed in memory since the
  // file was read goes with it, and the terminal panel says so.
  const zub_object* before = meshObject();
  const std::vector<std::string> discarded = meshViewer->getMeshEdits();
  updateMesh();
  if (meshObject() != before) {
    QString said = QString("Reset coordinates: Mesh File %1 read again").arg(meshViewer->getMshNam());
    if (!discarded.empty()) {
      said += "\nDiscarded with it:";
      for (const std::string& edit : discarded) said += "\n  " + QString::fromStdString(edit);
    }
    meshViewer->printTerm(said);
  }
  // The reload's own scene build warps again while a warp field is chosen; the button
  // promises the file's coordinates, so that warp is taken back before the box is cleared.
  resetCrdWarp();
  meshViewer->setWarpOn(false);
  if (warpCrdBox) warpCrdBox->setCheckState(Qt::Unchecked);
}
