// The palette and colormap controls of the Solution panel and of the State Manager, and the
// isoline count of the Solution panel. Both panels carry the same five level edits and four
// buttons; one table row per panel names its edits, and one function per button walks it.
//
// The levels read from either panel's edits are kept in palArray (single precision); a level
// that is no finite number there (nan, inf, 1e39) is refused and the one before kept. Applying
// them sets this window's palette, renders, hands palArray to the linked windows' palettes
// under propSol, and sets the "Save Palette" flag, so that a later change of field keeps the
// levels. Interpolation and logarithmic spacing write the inner levels back into the edits in
// the 'g' format at six significant digits and apply again: the levels in force are the
// values shown. The colormap follows propKeys, not propSol.
//
// A palette's levels ascend (each no more than the next), as the bar and the colouring take
// them: levels that do not (6 typed in Pal 2 under a Pal 3 of 3.5) are refused when they are
// applied, with one line naming the first two out of order, and the palette in force is shown
// again; the spacing buttons, which keep only Pal Min and Pal Max, refuse a minimum above the
// maximum. A level refused, or levels out of order, apply nothing. While levels are typed one
// after the other they may pass through an order that is not ascending: the end of an editing
// checks no order.
//
// Every step that writes a palette skips a window that has none yet (nothing loaded).
//
// A level typed into an edit is kept there by the panel refreshes (which rewrite the edits from
// the palette in force at every render) until a palette is applied or reset: a click on another
// control of the panel, which renders, does not throw it away before Update Palette reads it.
#include <QString>
#include <cmath>
#include <cstdio>
#include <string>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "render/zubdrawpalette.h"
#include "viewer/viewer_tools.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Controls = ZubPanelControls;
using Edit = QZubLineEdit* Controls::*;

// The five level edits of one panel, minimum first.
struct PaletteEdits {
  Edit level[5];
};
const PaletteEdits kSolutionEdits{{&Controls::pal1Edi, &Controls::pal2Edi, &Controls::pal3Edi,
                                   &Controls::pal4Edi, &Controls::pal5Edi}};
const PaletteEdits kStateEdits{{&Controls::pal1StateEdi, &Controls::pal2StateEdi,
                                &Controls::pal3StateEdi, &Controls::pal4StateEdi,
                                &Controls::pal5StateEdi}};

// The names of the five levels, as both panels label them.
const char* const kLevelNames[5] = {"Pal Min", "Pal 2", "Pal 3", "Pal 4", "Pal Max"};

void print(const char* text)
{
  std::printf("%s", text);
  std::fflush(stdout);
}

}  // namespace

bool ZubMeshViewerWidget::readPalette(const void* rowPtr)
{
  const PaletteEdits& row = *static_cast<const PaletteEdits*>(rowPtr);
  // A level that is not a finite number in single precision keeps the one read before.
  bool taken = true;
  for (int i = 0; i < 5; i++) {
    double level = 0;
    taken = typedNumber(static_cast<Controls&>(*this).*row.level[i], kLevelNames[i], (double)palArray[i],
                        &level, NumberRange::FiniteSingle) &&
            taken;
    palArray[i] = (float)level;
  }
  return taken;
}

bool ZubMeshViewerWidget::levelsAscend(const void* rowPtr, bool endsOnly)
{
  const PaletteEdits& row = *static_cast<const PaletteEdits*>(rowPtr);
  int low = -1, high = -1;
  for (int i = 0; i < 4 && low < 0; i++) {
    const int next = endsOnly ? 4 : i + 1;
    if (palArray[i] > palArray[next]) low = i, high = next;
    if (endsOnly) break;
  }
  if (low < 0) return true;
  const std::string typed = std::string(kLevelNames[low]) + ": " + zubNumberText(palArray[low]) + " is above " +
                            kLevelNames[high] + ", " + zubNumberText(palArray[high]);
  // The palette in force (the bar's), or without one the levels as read.
  std::string kept;
  const ZubDrawPalette* pal = meshViewer->getpal();
  for (int i = 0; i < 5; i++) {
    if (pal) palArray[i] = pal->getPal()[i];
    kept += (i ? ", " : "") + zubNumberText(palArray[i]);
  }
  meshViewer->say(typed + ": the levels must ascend: " + kept + " are kept");
  Controls& c = *this;
  for (int i = 0; i < 5; i++)
    showNumberText(c.*row.level[i], QString::fromStdString(zubNumberText(palArray[i])));
  return false;
}

void ZubMeshViewerWidget::writePalette(const void* rowPtr)
{
  const PaletteEdits& row = *static_cast<const PaletteEdits*>(rowPtr);
  for (int i = 0; i < 5; i++)
    if (QZubLineEdit* e = static_cast<Controls&>(*this).*row.level[i])
      e->setText(QString("%1").arg((double)palArray[i]));
}

void ZubMeshViewerWidget::releaseTypedPalette()
{
  for (const PaletteEdits* row : {&kSolutionEdits, &kStateEdits})
    for (Edit level : row->level)
      if (QZubLineEdit* e = static_cast<Controls&>(*this).*level) e->setModified(false);
}

void ZubMeshViewerWidget::applyPalette(const void* row)
{
  if (readPalette(row) && levelsAscend(row, false)) applyLevels();
}

void ZubMeshViewerWidget::applyLevels()
{
  // The levels applied are what both panels show from the next refresh on.
  releaseTypedPalette();
  meshViewer->setpal(palArray);
  meshViewer->renderNow();
  if (meshViewer->getPropSol()) {
    meshViewer->updateContext();
    // palArray as it stands after this window's render.
    forEachLinked([&](ZubMeshViewerWidget* w) {
      w->meshViewer->setpal(palArray);
      w->meshViewer->renderNow();
    });
  }
  setUsePalette(Qt::Checked);
}

// Inner levels from min and max: halves of sums (sums in single precision) or geometric means
// (all in single precision), written into the panel's edits and applied again. A level refused,
// or a minimum above the maximum, leaves the palette and its spacing as they were; so do levels
// out of order where the logarithmic spacing is refused and the levels are applied as read.
void ZubMeshViewerWidget::spacePalette(const void* row, bool logarithmic)
{
  if (!readPalette(row) || !levelsAscend(row, true)) return;
  float* p = palArray;
  const bool noLog = logarithmic && (double)p[4] <= 1e-15;
  if (noLog && !levelsAscend(row, false)) return;
  meshViewer->setRenLogSolOn(logarithmic ? 1 : 0);
  if (noLog) {
    applyLevels();
    print("  %% WARNING: negative values found in the max of the palette. Palette not set as "
          "log to avoid disaster\n");
    return;
  }
  if (logarithmic) {
    if ((double)p[0] <= 1e-15) {
      print("  %% WARNING: negative values for log. To avoid disaster, minimal set to 1.e-15\n");
      p[0] = 1e-15f;
    }
    p[2] = std::sqrt(p[0] * p[4]);
    p[1] = std::sqrt(p[0] * p[2]);
    p[3] = std::sqrt(p[2] * p[4]);
  } else {
    p[2] = (float)((float)(p[0] + p[4]) * 0.5);
    p[1] = (float)((float)(p[0] + p[2]) * 0.5);
    p[3] = (float)((float)(p[2] + p[4]) * 0.5);
  }
  writePalette(row);
  applyPalette(row);
  if (!logarithmic) setUsePalette(Qt::Checked);
}

// The end of an editing by a click on a button of the panel that applies the levels leaves
// the reading to that button.
void ZubMeshViewerWidget::setPalette()
{
  refusalsLeftToReader = editingEndsIn({updPalBox, intPalBox, logPalBox});
  readPalette(&kSolutionEdits);
  refusalsLeftToReader = false;
}
void ZubMeshViewerWidget::setStatePalette()
{
  refusalsLeftToReader = editingEndsIn({updPalStateBox, intPalStateBox, logPalStateBox});
  readPalette(&kStateEdits);
  refusalsLeftToReader = false;
}
void ZubMeshViewerWidget::setUpdatePal() { applyPalette(&kSolutionEdits); }
void ZubMeshViewerWidget::setUpdateStatePal() { applyPalette(&kStateEdits); }
void ZubMeshViewerWidget::setInterpolatePal() { spacePalette(&kSolutionEdits, false); }
void ZubMeshViewerWidget::setInterpolateStatePal() { spacePalette(&kStateEdits, false); }
void ZubMeshViewerWidget::setlogPal() { spacePalette(&kSolutionEdits, true); }
void ZubMeshViewerWidget::setlogStatePal() { spacePalette(&kStateEdits, true); }

// The levels computed again from the displayed field, here and under propSol in the linked
// windows; the panels show them through each window's render.
void ZubMeshViewerWidget::resetPal()
{
  releaseTypedPalette();
  auto reset = [](ZubMeshViewer* v) {
    v->setusePalette(false);
    v->updateSolution(0);
    v->renderNow();
  };
  reset(meshViewer);
  if (!meshViewer->getPropSol()) return;
  meshViewer->updateContext();
  forEachLinked([&](ZubMeshViewerWidget* w) { reset(w->meshViewer); });
}

void ZubMeshViewerWidget::resetStatePal() { resetPal(); }

// Item 0 (the title "ColorMap") and item 1 both give the first colormap. Without a mesh of
// vertices only the choice is stored: nothing is uploaded or propagated. The linked windows
// keep their own palette bars.
void ZubMeshViewerWidget::changecolormap(int index)
{
  meshViewer->updateContext();
  const int c = index != 0 ? index - 1 : 0;
  meshViewer->setcm(c);
  const zub_object* mesh = meshViewer->getObj();
  if (!mesh || mesh->nbrVer <= 0) return;
  auto upload = [](ZubMeshViewer* v) {
    v->attachData(v->getpal(), 4, v->getcrdPal(), 1, v->getidxPal(), nullptr, nullptr);
    v->resetColmap();
  };
  upload(meshViewer);
  if (!meshViewer->getPropKeys()) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->updateContext();
    w->meshViewer->setcm(c);
    upload(w->meshViewer);
  });
}

void ZubMeshViewerWidget::setcolormap(const int index)
{
  changecolormap(index);
  meshViewer->renderNow();
  if (!meshViewer->getPropKeys()) return;
  forEachLinked([](ZubMeshViewerWidget* w) {
    w->meshViewer->updateContext();
    w->meshViewer->renderNow();
  });
}

// Value propagation under propKeys: the linked palettes get the count here, their boxes the
// value, whose own slot then renders them. A window without palette (nothing loaded) keeps
// only its box.
void ZubMeshViewerWidget::setNbrIso(int n)
{
  if (ZubDrawPalette* pal = meshViewer->getpal()) pal->setNbrIso(n);
  meshViewer->renderNow();
  if (!meshViewer->getPropKeys()) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    if (ZubDrawPalette* pal = w->meshViewer->getpal()) pal->setNbrIso(n);
    if (w->nbrIsoBox) w->nbrIsoBox->setValue(n);
  });
}
