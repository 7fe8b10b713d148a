// The Plot Over Line panel: the two end points live only as the texts of their six edits. Return
// in any edit turns decimal commas into points in all six; a fill button copies the picked
// vertex into its point; the plot button reads the six texts as C numbers and runs the
// viewer's probe over the segment. Everything acts on this window alone and renders nothing.
#include <QLabel>
#include <QStack>
#include <cstdio>
#include <string>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

using C = ZubPanelControls;
using Edit = QZubLineEdit* C::*;

// The edits of P1 then P2, each X, Y, Z: the order of the fill, of the normalisation and of
// the check for an empty field.
const Edit kPointEdits[2][3] = {
    {&C::plotLineP1XEdi, &C::plotLineP1YEdi, &C::plotLineP1ZEdi},
    {&C::plotLineP2XEdi, &C::plotLineP2YEdi, &C::plotLineP2ZEdi},
};
const char* const kPointNames[2][3] = {{"P1 X", "P1 Y", "P1 Z"}, {"P2 X", "P2 Y", "P2 Z"}};

}  // namespace

void ZubMeshViewerWidget::validplotLine()
{
  for (const auto& point : kPointEdits)
    for (Edit e : point) {
      QZubLineEdit* edit = this->*e;
      if (!edit) continue;
      QString text = edit->text();
      edit->setText(text.replace(",", "."));
    }
}

// The picked vertex into point p (0 or 1): its number into the point's label, its stored
// coordinates (also the third one of a 2-D mesh) into the edits, in the shortest form that
// reads back as them.
// Without a pick, or when the last pick was not a vertex, nothing changes.
static void fillPointFromPick(ZubMeshViewer* viewer, zub_object* obj, QLabel* label,
                              QZubLineEdit* const edits[3])
{
  QStack<ZubDrawObject*>& picked = viewer->getPickedStack();
  if (picked.isEmpty()) return;
  const ZubDrawObject* top = picked.top();
  if (!top || top->getTyp() != 0) return;
  if (top->idPicked() < 0) return;
  const int n = top->idPicked() + 1;
  int nbrVer = 0, nodes = 0;
  ZubInt_Status status = {};
  const double* crd = obj ? static_cast<const double*>(
                                 zub_GetIndicesArray(obj, 1, &nbrVer, &nodes, &status))
                           : nullptr;
  // A pick beyond the mesh's vertices (a stale object after a reload) reads nothing.
  if (!crd || n > nbrVer) return;
  if (label) label->setText(QString::number(n));
  // The coordinates as the file holds them, in the shortest form that reads back.
  for (int k = 0; k < 3; k++)
    if (edits[k]) edits[k]->setText(QString::fromStdString(zubNumberText(crd[3 * n + k])));
}

void ZubMeshViewerWidget::plotLineP1FillPicked()
{
  QZubLineEdit* const edits[3] = {plotLineP1XEdi, plotLineP1YEdi, plotLineP1ZEdi};
  fillPointFromPick(meshViewer, meshObject(), plotLineP1Label, edits);
}

void ZubMeshViewerWidget::plotLineP2FillPicked()
{
  QZubLineEdit* const edits[3] = {plotLineP2XEdi, plotLineP2YEdi, plotLineP2ZEdi};
  fillPointFromPick(meshViewer, meshObject(), plotLineP2Label, edits);
}

// The probe announces the two points and writes its own default files ("line.dat",
// "edges.mesh"); the name handed to it is not used by it. A file it could not write, a segment
// it refuses and the elements it leaves out (the lines the batch mode prints) are said in the
// terminal panel.
void ZubMeshViewerWidget::plotLineExtract()
{
  double p[2][3];
  // An empty field is said on the console as the panel always said it, whichever field it is,
  // then named, there and in the terminal panel, as every refused field is.
  for (int i = 0; i < 2; i++)
    for (int k = 0; k < 3; k++) {
      QZubLineEdit* edit = this->*kPointEdits[i][k];
      if (edit && !edit->text().isEmpty()) continue;
      std::printf("  %%%% WARNING: one field (P1 or P2) is empty \n");
      std::fflush(stdout);
      if (edit) typedNumber(edit, kPointNames[i][k], "nothing is extracted", &p[i][k]);
      return;
    }
  for (int i = 0; i < 2; i++)
    for (int k = 0; k < 3; k++) {
      QZubLineEdit* edit = this->*kPointEdits[i][k];
      // A whole text as a C-locale number: "1,5" is not one until Return has turned its comma
      // into a point. A text that is no number, and one that is not finite, is refused.
      if (!typedNumber(edit, kPointNames[i][k], "nothing is extracted", &p[i][k],
                       NumberRange::Finite, false))
        return;
    }
  char name[] = "plotline.dat";
  ZubFileFailure failure;
  const int result = ZubMeshViewer::PlotOverLine(meshObject(), p[0], p[1], name, &failure);
  meshViewer->reportFileFailure(failure);
  // A segment refused (its ends too far from the mesh to place its crossings) is said in the
  // terminal panel too.
  if (result == 1 && failure.name.empty()) {
    const std::string refused = zubPlotRefusalText(meshObject(), p[0], p[1]);
    if (!refused.empty()) meshViewer->printTerm(refused.c_str());
  }
  const std::string leftOut = result == 2 ? std::string() : zubPlotLeftOutText(meshObject());
  if (!leftOut.empty()) {
    std::printf("  %s\n", leftOut.c_str());
    meshViewer->printTerm(leftOut.c_str());
  }
  std::fflush(stdout);
}
