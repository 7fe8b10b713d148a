// The bottom bar: its five controls, the pick-kind and field lists refilled after every scene
// build, the field choice (propagated to the linked windows when solution propagation is on)
// and the bar's connections.
#include "gui/bottom_bar.h"

#include <QHBoxLayout>
#include <utility>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The pick kinds offered when the mesh holds entities of the type: row, entity type, draw
// kind (the item data). Corners and ridges are never offered; prisms come before pyramids.
struct PickRow {
  const char* name;
  int entTyp;
  int drawKind;
};
const PickRow kPickRows[] = {
    {"Vertex", 1, 0},           {"Edge", 3, 3},
    {"Edge P2", 12, 4},         {"Edge P3", 19, 5},
    {"Edge P4", 26, 36},        {"Triangle", 5, 7},
    {"Triangle P2", 13, 8},     {"Triangle P3", 20, 9},
    {"Triangle P4", 27, 37},    {"Quadrilateral", 7, 11},
    {"Quadrilateral Q2", 14, 12}, {"Quadrilateral Q3", 21, 13},
    {"Quadrilateral Q4", 28, 38}, {"Tetrahedron", 8, 14},
    {"Tetrahedron P2", 15, 15}, {"Tetrahedron P3", 22, 16},
    {"Tetrahedron P4", 29, 17}, {"Prism", 10, 22},
    {"Prism P2", 18, 23},       {"Prism P3", 25, 24},
    {"Prism P4", 32, 25},       {"Pyramid", 9, 26},
    {"Pyramid P2", 17, 27},     {"Pyramid P3", 24, 28},
    {"Pyramid P4", 31, 29},     {"Hexahedron", 11, 18},
    {"Hexahedron Q2", 16, 19},  {"Hexahedron Q3", 23, 20},
    {"Hexahedron Q4", 30, 21},
};

const char* const kMenuRows[] = {"Select a menu to open",  "Cut Plane Visualization",
                                 "Modify View",            "Mesh Visualization",
                                 "Solution Visualization", "Mesh Modification",
                                 "Solution Modification"};

// The characters (of the width of an X) a combo of the bar keeps room for in a narrow window.
constexpr int kMinimumCharacters = 8;

}  // namespace

ZubBottom::ZubBottom() : QWidget(nullptr)
{
  clearWidget();
  setObjectName("Bottom Widget");
  bottomLayout = new QHBoxLayout;
  bottomLayout->setSizeConstraint(QLayout::SetMaximumSize);
  pickBox = new QZubComboBox("Pick", this);
  pickBox->addItem("Picking", -1);
  inputEdit = new QZubLineEdit("Input", this);
  // 20 pixels high like the combos: at 15 the descenders of the typed text are cut.
  inputEdit->setFixedSize(75, 20);
  solVerBox = new QZubComboBox("SolVer", this);
  solVerBox->addItem("NoSolution at Vertices");
  solEltBox = new QZubComboBox("SolElt", this);
  solEltBox->addItem("NoSolution at Elements");
  selMenuBox = new QZubComboBox("SelMenu", this);
  for (const char* row : kMenuRows) selMenuBox->addItem(row);
  // The combos have their widths in a window wide enough and share a narrower one, each down
  // to the first characters of its current row beside its arrow: with fixed widths, a
  // 640-pixel window laid them over one another and cut the last one off.
  const std::pair<QZubComboBox*, int> widths[] = {
      {pickBox, 150}, {solVerBox, 175}, {solEltBox, 190}, {selMenuBox, 190}};
  for (const auto& [box, width] : widths) {
    box->setFixedHeight(20);
    box->setMaximumWidth(width);
    box->setMinimumContentsLength(kMinimumCharacters);
  }
  bottomLayout->setSpacing(1);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : {(QWidget*)solVerBox, (QWidget*)solEltBox, (QWidget*)pickBox,
                     (QWidget*)inputEdit, (QWidget*)selMenuBox})
    bottomLayout->addWidget(w, 1);
  setLayout(bottomLayout);
}

void ZubBottom::clearWidget()
{
  solVerBox = solEltBox = selMenuBox = pickBox = nullptr;
  inputEdit = nullptr;
  bottomLayout = nullptr;
  entityNumber = 0;
  nbrSolVer = nbrSolElt = 0;
  meshObject = nullptr;
}

ZubMeshViewerWidget* ZubBottom::mainWindow() const
{
  return qobject_cast<ZubMeshViewerWidget*>(parentWidget());
}

ZubMeshViewer* ZubBottom::scene() const
{
  ZubMeshViewerWidget* w = mainWindow();
  return w ? w->getWindow() : nullptr;
}

void ZubBottom::setSceneAndBoxes(zub_object* obj)
{
  // A scene built again over the same mesh (a warp, a field file) keeps the kind the user
  // picks by, when the list still offers it; a new mesh starts from "Picking".
  const bool sameMesh = obj && obj == meshObject;
  const int kind = pickBox->currentData().toInt();
  setObj(obj);
  setBoxes(obj);
  const int row = sameMesh ? pickBox->findData(kind) : -1;
  if (row > 0) {
    pickBox->setCurrentIndex(row);
    setPicking();
  }
}

void ZubBottom::setBoxes(zub_object* obj)
{
  setPickBox(obj);
  setSolVerBox(obj);
  setSolEltBox();
  resetBottom();
  connectButton();
}

void ZubBottom::setPickBox(zub_object* obj)
{
  pickBox->clear();
  pickBox->addItem("Picking", -1);
  if (!obj) return;
  ZubInt_Status status;
  for (const PickRow& row : kPickRows) {
    int count = 0;
    zub_GetNumberOfEntities(obj, row.entTyp, &count, &status);
    if (count != 0) pickBox->addItem(row.name, row.drawKind);
  }
  if (obj->polStr && obj->polStr->NmbBndHdr != 0) pickBox->addItem("Polygon", 83);
  if (obj->polStr && obj->polStr->NmbVolHdr != 0) pickBox->addItem("Polyhedron", 84);
}

void ZubBottom::setSolVerBox(zub_object* obj)
{
  ZubMeshViewer* w = scene();
  if (!w) return;
  nbrSolVer = w->getNbrVerSol();
  // A build without vertex fields brings the list back to its first row (it is left
  // unconnected by connectButton).
  solVerBox->clear();
  solVerBox->addItem("NoSolution at Vertices");
  const zub_solution* node = obj ? obj->verSol : nullptr;
  for (int i = 1; i <= nbrSolVer && node; i++, node = node->next) {
    QString word;
    switch (node->kind) {
      case 1: word = tr("Scalar"); break;
      case 2: word = tr("Vector"); break;
      case 3: word = tr("Metric"); break;
      case 4: word = tr("Matrix"); break;
      default: word = tr("Solution"); break;
    }
    const QString name = QString::fromUtf8(node->name);
    solVerBox->addItem(name.isEmpty() ? QString("%1 %2 at Vertices ").arg(i).arg(word)
                                      : QString("%1 %2 %3").arg(i).arg(word).arg(name));
  }
}

void ZubBottom::setSolEltBox()
{
  ZubSceneWindow* w = scene();
  if (!w) return;
  nbrSolElt = w->getNbrEltSol();
  solEltBox->clear();
  solEltBox->addItem("NoSolution at Elements");
  for (int i = 1; i <= nbrSolElt; i++) solEltBox->addItem(QString("%1 Solution at Elements").arg(i));
}

void ZubBottom::connectButton()
{
  if (nbrSolVer > 0)
    connect(solVerBox, SIGNAL(activated(const int)), this, SLOT(setVerSolution(const int)));
  if (nbrSolElt > 0)
    connect(solEltBox, SIGNAL(activated(const int)), this, SLOT(setEltSolution(const int)));
  connect(pickBox, SIGNAL(activated(const int)), this, SLOT(setPicking()));
  connect(inputEdit, SIGNAL(returnPressed()), this, SLOT(validRegExp()));
  connect(selMenuBox, SIGNAL(activated(const int)), this, SLOT(setMenu(const int)));
}

void ZubBottom::disconnectButton()
{
  // Both field lists are disconnected whatever their counts: a build that drops every field
  // of a list drops that list's connection too.
  disconnect(solVerBox, SIGNAL(activated(const int)), this, SLOT(setVerSolution(const int)));
  disconnect(solEltBox, SIGNAL(activated(const int)), this, SLOT(setEltSolution(const int)));
  disconnect(pickBox, SIGNAL(activated(const int)), this, SLOT(setPicking()));
  disconnect(inputEdit, SIGNAL(returnPressed()), this, SLOT(validRegExp()));
  disconnect(selMenuBox, SIGNAL(activated(const int)), this, SLOT(setMenu(const int)));
}

void ZubBottom::resetSelMenu() { selMenuBox->setCurrentIndex(0); }

void ZubBottom::setPicking() { pickKind = pickBox->itemData(pickBox->currentIndex()).toInt(); }

void ZubBottom::setMenu(int menu)
{
  if (ZubMeshViewerWidget* w = mainWindow()) w->openMenu(menu);
}

void ZubBottom::setVerSolution(int iFld) { setSolution(iFld, 1); }
void ZubBottom::setEltSolution(int iFld) { setSolution(iFld, 2); }

void ZubBottom::applySolution(ZubSceneWindow* w, int iFld, int location)
{
  if (iFld == 0) {
    w->setRenSolOn(0);
    return;
  }
  if (w->getRen().SolOn == 0) w->setRenSolOn(1);
  w->setSolLocation(location);
  if (ZubDrawPalette* pal = w->getpal()) pal->setIsForced(false);
  const int current = location == 1 ? w->getIthVerSol() : w->getIthEltSol();
  w->updateSolution(iFld - current);
  if (w->getSolExist() && !w->getSol()) {
    w->resetShaderCompilation();
    w->setSol(true);
  }
}

void ZubBottom::setSolution(int iFld, int location)
{
  ZubSceneWindow* w = scene();
  if (!w) return;
  applySolution(w, iFld, location);
  w->renderNow();
  if (!w->getPropSol()) return;
  w->updateContext();
  for (ZubSceneWindow* o = w->getNextWindow(); o; o = o->getNextWindow()) {
    applySolution(o, iFld, location);
    o->renderNow();
  }
  for (ZubSceneWindow* o = w->getPrevWindow(); o; o = o->getPrevWindow()) {
    applySolution(o, iFld, location);
    o->renderNow();
  }
}
