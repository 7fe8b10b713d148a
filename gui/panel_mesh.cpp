// The Mesh Visualization panel ("[%d] Mesh Visualization"): how the mesh itself is drawn, in
// four sections: "Mesh" (display switches, shading, line size, shrink, tessellation,
// transparency), "Edges" and "Surfaces" (rendering mode, and per element kind and reference
// hiding and centring), "Normals Visualization" (arrows of the surface and vertex normals).
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;

// The check boxes of the "Mesh" section, in creation order; the tessellation and opacity
// boxes come between the sixth and the seventh.
struct MeshSwitch {
  // A pointer to member, so the table needs no controls object. meshWidget passes it to check(),
  // and the layout code later reads the finished box from the same member of c.
  QZubCheckBox* C::*member;
  // The %1 is a Qt argument placeholder, still unfilled in the table.
  const char* name;
  const char* text;
};
// Row order sets the creation order and not the place on screen: LineSurfOnBox is fifth here, yet
// the first grid in meshWidget puts it at row 0, column 1. A new row yields a box, but it stays
// unplaced until a grid cell names it.
const MeshSwitch kFirstSwitches[] = {
    {&C::LineOnBox, "mesh:LineOnBox:%1", "Display elements (lines)"},
    {&C::EdgeOnBox, "mesh:EdgeOnBox:%1", "Display edges"},
    {&C::CornerOnBox, "mesh:CornerOnBox:%1", "Display corners and ridges"},
    {&C::HideSurfOnBox, "mesh:HideSurfOnBox:%1", "Hide surface elements"},
    {&C::LineSurfOnBox, "mesh:LineSurfOnBox:%1", "Display lines on surfaces"},
    {&C::TessOnBox, "mesh:TessOnBox:%1", "Display HO Tessellation"},
};
const MeshSwitch kSecondSwitches[] = {
    {&C::TransOnBox, ":TransOnBox:%1", "Transparency"},
    {&C::TransDepthBox, ":TransDepthBox:%1", "Test depth"},
    {&C::AxisOnBox, ":AxisOnBox:%1", "Display axis"},
    {&C::DisPntBox, ":DisPntBox:%1", "Display all vertices (points)"},
    {&C::NumPntBox, ":NumPntBox:%1", "Display all vertices numbers"},
    {&C::HideVolOnBox, ":HideVolOnBox:%1", "Hide volume elements"},
    {&C::BboxOnBox, ":BboxOnBox:%1", "Display bounding box"},
};

// A grid cell: widget, row, column, alignment.
struct Cell {
  QWidget* widget;
  // Zero-based; each widget takes one row and one column, and gaps between used rows are allowed.
  int row, column;
  // An empty value lets the widget fill its cell, while a flag such as Qt::AlignLeft keeps it at
  // its preferred width on that side.
  Qt::Alignment alignment;
};

// Returns a layout without a parent, so the caller must pass it on; meshWidget does so through
// addLayout(), which takes ownership. The widgets must already exist, because each cell copies a
// pointer when the list is written.
QGridLayout* grid(std::initializer_list<Cell> cells)
{
  auto* g = new QGridLayout;
  for (const Cell& cell : cells) g->addWidget(cell.widget, cell.row, cell.column, cell.alignment);
  return g;
}
}  // namespace

// Within a section, controls come first and layouts second: the creation calls fill members of c,
// and the grids read those members by value. Moving a grid above the creation of one of its
// widgets would hand it a pointer that is not filled in yet.
void ZubPanelBuilder::meshWidget(QWidget* panel)
{
  QGroupBox* meshBox = section("Mesh");
  for (const MeshSwitch& s : kFirstSwitches) check(s.member, s.name, s.text);
  c.TessLevelLabel = new QLabel(tr("Level of tessellation"));
  c.TessLevelLabel->setFont(font);
  c.TessLevelLabel->setFixedHeight(20);
  c.TessLevelBox = new QZubSpinBox(name("mesh:TessLevelBox:%1"));
  c.TessLevelBox->setFont(font);
  // Replaces the Qt spin box default of 0 to 99, so levels 100 to 125 can be entered and the
  // starting value of 0 rises to 1.
  c.TessLevelBox->setRange(1, 125);
  c.OpacityValueLabel = new QLabel(tr("Opacity percent"));
  c.OpacityValueLabel->setFont(font);
  c.OpacityValueLabel->setFixedHeight(20);
  c.OpacityValueBox = new QZubSpinBox(name("mesh:OpacityValueBox:%1"));
  c.OpacityValueBox->setFont(font);
  // Zero is left out, so the lowest opacity that can be entered is 1 percent.
  c.OpacityValueBox->setRange(1, 100);
  for (const MeshSwitch& s : kSecondSwitches) check(s.member, s.name, s.text);
  // The heading takes position 0 with the number -1, which shifts the modes by one: "1: Phong
  // Shading" stands at position 2 but is paired with 1. Position and mode number are therefore not
  // interchangeable.
  combo(&C::ShaModBox, "ShaModBox:%1", 175, 30,
        {{"Shading", -1},
         {"0: Usual Shading", 0},
         {"1: Phong Shading", 1},
         {"2: Toon Shading", 2},
         {"3: No Shading", 3}});
  // Made here with the mesh controls but placed further down, in the "Surfaces" section, through
  // KindSection::mode.
  combo(&C::RenModBox, "RenModBox:%1", 175, 30,
        {{"Surface / Volume Rendering mode", -1},
         {"Srf / Vol: off", 0},
         {"Srf / Vol: back", 1},
         {"Srf / Vol: ref", 2},
         {"Srf / Vol: grey", 3}});
  // No entry is paired with 0, so after the heading position and number agree, unlike in
  // RenModBox: "Edge: ref" stands at position 2 and is paired with 2.
  combo(&C::EdgRenModBox, "EdgRenModBox:%1", 175, 30,
        {{"Edge Rendering mode", -1}, {"Edge: back", 1}, {"Edge: ref", 2}, {"Edge: grey", 3}});
  label(&C::WireSizLabel, "Size lines", true);
  c.WireSizBox = new QZubDoubleSpinBox(name("mesh:WireSizBox:%1"));
  c.WireSizBox->setFont(font);
  c.WireSizBox->setRange(0.0, 2.0);
  c.WireSizBox->setSingleStep(0.025);
  label(&C::ShrinkSizLabel, "Shrink", true);
  c.ShrinkSizBox = new QZubDoubleSpinBox(name("mesh:ShrinkSizBox:%1"));
  c.ShrinkSizBox->setFont(font);
  c.ShrinkSizBox->setRange(0.0, 1.0);
  c.ShrinkSizBox->setSingleStep(0.05);
  combo(&C::ShrinkModBox, "ShrinkModBox:%1", 200, 30,
        {{"Shrink mode", -1},
         {"Shrink surface and volume", 0},
         {"Shrink surface only", 1},
         {"Shrink volume only", 2}});

  auto* meshLayout = new QVBoxLayout;
  meshLayout->setContentsMargins(0, 0, 0, 0);
  meshLayout->setSpacing(5);
  const Qt::Alignment none = {};
  // The cells pair related switches regardless of their table: HideVolOnBox, from the second
  // table, sits beside HideSurfOnBox, from the first.
  meshLayout->addLayout(grid({{c.LineOnBox, 0, 0, none},
                              {c.LineSurfOnBox, 0, 1, none},
                              {c.EdgeOnBox, 1, 0, none},
                              {c.CornerOnBox, 1, 1, none},
                              {c.HideSurfOnBox, 2, 0, none},
                              {c.HideVolOnBox, 2, 1, none},
                              {c.AxisOnBox, 3, 0, none},
                              {c.BboxOnBox, 3, 1, none},
                              {c.DisPntBox, 4, 0, none},
                              {c.NumPntBox, 4, 1, none}}),
                        0);
  meshLayout->addLayout(grid({{c.ShaModBox, 0, 0, none}}), 0);
  // Labels lean right and fields lean left, so a caption stays next to its own field when the
  // columns widen.
  meshLayout->addLayout(grid({{c.WireSizLabel, 0, 0, Qt::AlignRight},
                              {c.WireSizBox, 0, 1, Qt::AlignLeft},
                              {c.ShrinkSizLabel, 0, 2, Qt::AlignRight},
                              {c.ShrinkSizBox, 0, 3, Qt::AlignLeft},
                              {c.ShrinkModBox, 0, 4, none}}),
                        0);
  // A grid of its own keeps these column widths independent of the rows above. Here the caption
  // follows the spin box instead of preceding it.
  meshLayout->addLayout(grid({{c.TessOnBox, 0, 0, Qt::AlignLeft},
                              {c.TessLevelBox, 0, 1, Qt::AlignRight},
                              {c.TessLevelLabel, 0, 2, Qt::AlignLeft}}),
                        0);
  meshLayout->addLayout(grid({{c.TransOnBox, 0, 0, Qt::AlignLeft},
                              {c.TransDepthBox, 0, 1, Qt::AlignRight},
                              {c.OpacityValueBox, 0, 2, Qt::AlignRight},
                              {c.OpacityValueLabel, 0, 3, Qt::AlignLeft}}),
                        0);
  closeSection(meshBox, meshLayout);
  QVBoxLayout* outer = outerLayout(1);
  outer->addWidget(meshBox, 0);
  // setAlignment() looks the widget up in the layout, so the box has to be added first; otherwise
  // the call returns false and changes nothing.
  outer->setAlignment(meshBox, Qt::AlignTop);

  // "Edges" and "Surfaces": a type combo beside the section's rendering mode, then the
  // reference combo, the hide box and the centring button. Row 0 of the second grid stays
  // empty.
  struct KindSection {
    const char* title;
    QZubComboBox* C::*type;
    const char* typeName;
    QZubComboBox* C::*ref;
    const char* refName;
    QZubCheckBox* C::*hide;
    const char* hideName;
    QZubPushButton* C::*center;
    const char* centerName;
    // The one control of the section that the loop does not create: meshWidget has filled this
    // member earlier, so no object name goes with it.
    QZubComboBox* C::*mode;
  };
  static const KindSection kinds[] = {
      {"Edges", &C::meshEdgTypBox, "meshEdgTypBox:%1", &C::meshEdgRefBox, "meshEdgRefBox:%1",
       &C::meshHideEdgBox, "mesh:meshHideEdgBox:%1", &C::meshCenterEdgBox,
       "mesh:meshCenterEdgBox:%1", &C::EdgRenModBox},
      {"Surfaces", &C::meshSrfTypBox, "meshSrfTypBox:%1", &C::meshSrfRefBox, "meshSrfRefBox:%1",
       &C::meshHideSrfBox, "mesh:meshHideSrfBox:%1", &C::meshCenterSrfBox,
       "mesh:meshCenterSrfBox:%1", &C::RenModBox},
  };
  for (const KindSection& k : kinds) {
    QGroupBox* box = section(k.title);
    // Holds just its heading, paired with -1; this method adds no element kinds here and no
    // references to the next combo.
    QZubComboBox* type = combo(k.type, k.typeName, 150, 20, {{"Type", -1}});
    QZubComboBox* ref = combo(k.ref, k.refName, 100, 20, {{"Ref", -1}});
    QZubCheckBox* hide = check(k.hide, k.hideName, "Hide");
    QZubPushButton* center = button(k.center, k.centerName, "Center to ref");
    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    // The mode combo is read back from c, so its combo() call above must stay ahead of this loop.
    v->addLayout(grid({{type, 0, 0, Qt::AlignCenter}, {c.*k.mode, 0, 1, Qt::AlignCenter}}), 0);
    v->addLayout(grid({{ref, 1, 0, Qt::AlignCenter},
                       {hide, 1, 1, Qt::AlignCenter},
                       {center, 1, 2, Qt::AlignCenter}}),
                 0);
    closeSection(box, v);
    outer->addWidget(box, 0);
  }

  // "Normals Visualization": a bare grid.
  QGroupBox* normalsBox = section("Normals Visualization");
  struct Arrows {
    QZubCheckBox* C::*draw;
    const char* drawName;
    const char* drawText;
    QZubComboBox* C::*mode;
    const char* modeName;
    QSlider* C::*slider;
    int length;
  };
  // Not static, unlike kinds: the lengths come from start, and a static table would keep the
  // values of the first call for later panels.
  const Arrows arrows[] = {
      {&C::drawAllNormalsBox, "mesh:drawAllNormalsBox:%1", "Draw surface normals",
       &C::modeAllNormalsBox, "modeAllNormalsBox:%1", &C::AllNorArrowsSlider,
       start.allNorArrows},
      {&C::drawVerNormalsBox, "mesh:drawVerNormalsBox:%1", "Draw normals at vertices from file",
       &C::modeVerNormalsBox, "modeVerNormalsBox:%1", &C::VerNorArrowsSlider,
       start.verNorArrows},
  };
  auto* normals = new QGridLayout;
  // Each kind takes two grid rows: the surface normals use rows 0 and 1, the vertex normals rows 2
  // and 3.
  int row = 0;
  for (const Arrows& a : arrows) {
    QZubCheckBox* draw = check(a.draw, a.drawName, a.drawText);
    QZubComboBox* mode =
        combo(a.mode, a.modeName, 175, 20,
              {{"Normals Arrows", -1}, {"0: All Unit", 0}, {"1: Element size", 1}});
    auto* slider = new QSlider(Qt::Horizontal);
    // The slider is made without a helper, so its member has to be set by hand, or c would not
    // hold it.
    c.*a.slider = slider;
    slider->setFixedSize(250, 30);
    // The range first, so a length outside it shows as the nearer bound.
    slider->setRange(1, 100);
    // A length of 150 becomes 100 and 0 becomes 1. Under Qt's initial range of 0 to 99, a length
    // of 100 would have been cut to 99.
    slider->setValue(a.length);
    normals->addWidget(draw, row, 0);
    normals->addWidget(mode, row, 1);
    normals->addWidget(slider, row + 1, 0);
    row += 2;
  }
  closeSection(normalsBox, normals);
  outer->addWidget(normalsBox, 0);

  // Comes after the last addWidget(), when outer holds Mesh, Edges, Surfaces and Normals
  // Visualization from top to bottom.
  finish(panel, outer);
  setTitle(panel, "[%d] Mesh Visualization");
}
