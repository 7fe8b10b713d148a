// The two help lists: the keywords of state files ("[%d] Help Keywords State Manager") and
// the keyboard shortcuts of the scene ("[%d] Shortcuts List"), each one rich-text label of
// bullets in a window of fixed size.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"

namespace {
// Each entry is one complete HTML list item, inserted as it stands, so a literal angle bracket or
// ampersand in the text has to be written as an entity. The commas separate the entries: the
// bounding box and hidden reference items each span two adjacent literals that the language joins,
// so 40 literals make 38 bullets. A comma dropped elsewhere would join two items into one entry
// without an error.
const char* const kStateKeywords[] = {
    "<li> WindowSize: 2 integers, size of the window </li>",
    "<li> Center (V): 3 reals, center of the view in the real physical world </li>",
    "<li> Rotation: 4 reals, rotation of the view</li>",
    "<li> Translation: 3 reals, translation of the view in the window world</li>",
    "<li> Fovy (z/Z)): 1 real, zoom</li>",
    "<li> CutPlaneEquation: 4 reals, a, b, c, d from equation ax + by + cz + d =  0</li>",
    "<li> UseCutPlane : boolean, activate cut/capping plane</li>",
    "<li> ShowCut (U): boolean, display the edges of the cut plane </li>",
    "<li> Capping (C): boolean, activate capping </li>",
    "<li> LineOn (l): boolean, display the mesh edges</li>",
    "<li> TessOn (L): boolean,  display the tessellation</li>",
    "<li> TessLevel (t/T): 1 integer, tessellation level for high-order meshes</li>",
    "<li> EdgeOn (E): boolean, display the edges </li>",
    "<li> SolOn (m): 1 integer, display solution: 0 off, 1 exact, 2 filled</li>",
    "<li> IsoOn (o): 1 integer, display isolines: 0 off, 1 colors, 2 black</li>",
    "<li> PalOn (p): boolean, display the palette</li>",
    "<li> UsePalette: boolean, use the given palette</li>",
    "<li> Palette: 5 reals, values of the palette (used if UsePalette is true)</li>",
    "<li> CurSol: 1 integer, solution type: 0 no sol., 1 sol. at vertices, 2 sol. at elements</li>",
    "<li> ithSol: 1 integer, index of the field displayed (1 is the first)</li>",
    "<li> IsoSiz: 1 real, size of the isolines</li>",
    "<li> VecComp: 1 integer, vector component: 0 norm, 1 x, 2 y, 3 z </li>",
    "<li> TextOn (u): boolean, display the text</li>",
    "<li> LineSurfOn (Y): boolean, show the mesh lines on surfaces</li>",
    "<li> TransOn (e): boolean, activate transparency</li>",
    "<li> ShaMod (r): 1 integer, change the shading rendering: 0 usual, 1 Phong, 2 toon, 3 no</li>",
    "<li> RenMod (f): 1 integer, change the rendering: 0 off, 1 back, 2 ref, 3 grey</li>",
    "<li> WireSiz (+/-): 1 real, size of the lines </li>",
    "<li> UseBoundingBox: boolean, use the given bounding box</li>",
    "<li> BoundingBox: 6 reals, xmin, xmax, ymin, ymax, zmin, zmax (used if UseBoundingBox is "
    "true)</li>",
    "<li> HideSurfOn: boolean, hide all surfaces</li>",
    "<li> HideSolSurfOn: boolean, hide solutions on surfaces</li>",
    "<li> HideSolVolOn: boolean, hide solutions on volumes</li>",
    "<li> CutoffBelowOn: boolean, use the given cutoff below value</li>",
    "<li> CutoffBelowVal: 1 real, filter values below (used if CutoffBelowOn is true)</li>",
    "<li> CutoffAboveOn: boolean, use the given cutoff above value</li>",
    "<li> CutoffAboveVal: 1 real, filter values above (used if CutoffAboveOn is true)</li>",
    "<li> NumberOfHiddenRefObjects (s/S): 1 integer + list,  number of hidden surface + list of "
    "types and references</li>",
};

// Display text only: nothing here binds a key, so a changed shortcut needs its line edited here as
// well. The previous/next solution entry shows the escaping at work, with the entities lt and gt
// standing for the two angle bracket keys; written raw, they could be taken for the start of a
// tag.
const char* const kShortcuts[] = {
    "<li>Arrows: translate view </li>",
    "<li>Space: screenshot current view </li>",
    "<li>+/-: inscrease/decrease lines width </li>",
    "<li>&lt;/&gt;: display previous/next solution </li>",
    "<li>a: show axis </li>",
    "<li>A: show FPS (animate) </li>",
    "<li>b: change background </li>",
    "<li>B: show bounding box </li>",
    "<li>c: show scene center </li>",
    "<li>C: enable/disable capping </li>",
    "<li>D: show all points numbers </li>",
    "<li>e: (de)activate transparency </li>",
    "<li>E: show edges </li>",
    "<li>f: change rendering (4 modes: off, back, ref, grey) </li>",
    "<li>F: change edges rendering (3 modes: back, ref, grey) </li>",
    "<li>g: show corners and ridges</li>",
    "<li>i: initial view </li>",
    "<li>j: show minimal jacobian </li>",
    "<li>J: show normalized jacobian </li>",
    "<li>k: change view dimension (2/3) </li>",
    "<li>l: show mesh edges </li>",
    "<li>L: show high-order tessellation </li>",
    "<li>m: show solution </li>",
    "<li>M: show metrix solution </li>",
    "<li>n: change type of solution (vertices/elements) </li>",
    "<li>N: show in/out orientation </li>",
    "<li>o: show isolines </li>",
    "<li>p: show palette </li>",
    "<li>q: quit Zubel </li>",
    "<li>r: change shading rendering (4 modes) </li>",
    "<li>s/S: suppres/unsuppress surfaces </li>",
    "<li>t/T: increase/decrease tessellation  </li>",
    "<li>u: show text </li>",
    "<li>U: show cut plane </li>",
    "<li>v: hide/show volume elements </li>",
    "<li>V: center scene to picked element </li>",
    "<li>w: save state configuration in zubel.state </li>",
    "<li>Y: show mesh edges in surfaces </li>",
    "<li>z/Z: zoom in/out  </li>",
    "<li>F1: (de)activate cut plane</li>",
    "<li>F2: modify clipping </li>",
    "<li>F3: reset cut plane </li>",
    "<li>F4: modify capping </li>",
    "<li>F5: (de)activate shrink </li>",
    "<li>F6/F7: Increase/decrease shrinking value</li>",
    "<li>F8: play all solutions </li>",
    "<li>F9/F10: go to previous/next solution file </li>",
};

// Taking the table by reference to an array lets N be deduced from it, so a bullet added to a
// table needs no count to be updated. A table passed as a bare pointer would not compile.
template <size_t N>
QString bulletList(const char* heading, const char* const (&entries)[N])
{
  // The heading goes in unescaped, before the list, and so follows the same HTML rules as the
  // entries.
  QString text = QString::fromUtf8(heading);
  text += "<ul>";
  // The entries bring their own item tags, so they are appended without a separator, in table
  // order.
  for (const char* entry : entries) text += QString::fromUtf8(entry);
  text += "</ul>";
  return text;
}
}  // namespace

// Builds the string anew at each call from constant data and uses no member of the builder, so the
// result is the same whichever window it serves.
QString ZubPanelBuilder::helpStateText()
{
  return bulletList("Keyword (keyboard button if any): type, description", kStateKeywords);
}

QString ZubPanelBuilder::helpShortcutsText() { return bulletList("", kShortcuts); }

namespace {
// Shared by both help windows. The panel must not have a layout yet, because Qt refuses to install
// a second one on a widget. The label pointer is not kept, so the text stays as it was when the
// panel was built.
void helpPanel(QWidget* panel, QWidget* owner, const QString& text)
{
  // The owner is only the first parent: installing the layout below moves the label under the
  // panel, which then deletes it. No text format is set, so QLabel's automatic detection has to
  // recognise the tags in the string as rich text.
  auto* label = new QLabel(text, owner);
  auto* layout = new QVBoxLayout;
  layout->addWidget(label, 0);
  // Has to come before the size is fixed: the panel takes its size hint from its layout, and
  // without one a plain QWidget has no valid hint to offer.
  panel->setLayout(layout);
  // Sets minimum and maximum size alike, so the user cannot resize the window. There is no scroll
  // area, so each bullet added to a table makes the window taller; with 47 entries, the shortcuts
  // list is the longer of the two.
  panel->setFixedSize(panel->sizeHint());
}
}  // namespace

// Passes the builder's owner along because helpPanel is a free function and cannot reach the
// builder's members itself.
void ZubPanelBuilder::helpStateWidget(QWidget* panel)
{
  helpPanel(panel, owner, helpStateText());
  setTitle(panel, "[%d] Help Keywords State Manager");
}

// Same path as the keyword window, with only the text and the title changed, so a layout change
// made in helpPanel affects both.
void ZubPanelBuilder::helpshortcutsWidget(QWidget* panel)
{
  helpPanel(panel, owner, helpShortcutsText());
  setTitle(panel, "[%d] Shortcuts List");
}
