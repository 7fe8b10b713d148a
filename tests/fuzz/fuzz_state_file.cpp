// Fuzz target of the state-file reader. Input: one byte of reading context (bits 0-1 the
// current solution kind, bit 2 a solution palette, bits 3-4 scaled and shifted fields), then the
// file text; bit 5 of the first byte: the window already uses a bounding box and a forced
// palette. Every hidden-object entry read is written back by the writer and must read back
// unchanged and without a word, the record's values stay in their ranges, what the range check
// leaves can be drawn, and the read problems come in reading order.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/viewer_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ZubStateContext ctx;
  ctx.curSol = data[0] & 3;
  ctx.nbrVerSol = 2;
  ctx.nbrEltSol = 1;
  ctx.hasPalette = (data[0] & 4) != 0;
  ctx.solScaled = (data[0] & 8) != 0;
  ctx.solShifted = (data[0] & 16) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ZubStateFile f = zubParseStateFile(text, ctx);
  if (f.hasCurSol && (f.curSol < 0 || f.curSol > 2)) std::abort();
  if (f.ithSolKind == 1 && (f.ithSol < 1 || f.ithSol > ctx.nbrVerSol)) std::abort();
  if (f.ithSolKind == 2 && (f.ithSol < 1 || f.ithSol > ctx.nbrEltSol)) std::abort();
  if (f.hasUsePalette && !ctx.hasPalette) std::abort();
  for (int s : f.switches)
    if (s < -1 || s > 1) std::abort();
  // Each read problem is told after the console text before it, in reading order.
  size_t at = 0;
  for (const auto& n : f.readNotes) {
    if (n.first < at || n.first > f.console.size() || n.second.empty()) std::abort();
    at = n.first;
  }

  // What is left after the range check is what the view can draw.
  ZubStateFile r = f;
  ZubStateLimits limits;
  limits.fovMin = 1e-9, limits.fovMax = 179;
  limits.tessLevelMin = 1, limits.tessLevelMax = 125;
  limits.useBoundingBox = limits.paletteForced = (data[0] & 32) != 0;
  zubStateIntoRange(r, limits);
  auto finite = [](const double* v, int n) {
    for (int i = 0; i < n; i++)
      if (!std::isfinite(v[i]) || std::fabs(v[i]) > FLT_MAX) return false;
    return true;
  };
  if (r.hasTessLevel && (r.tessLevel < 1 || r.tessLevel > 125)) std::abort();
  if (r.hasShaMod && (r.shaMod < 0 || r.shaMod > 3)) std::abort();
  if (r.hasFovy && !(r.fovy >= 1e-9 && r.fovy <= 179)) std::abort();
  if ((r.hasRotation && !finite(r.rotation, 4)) || (r.hasTranslation && !finite(r.translation, 3)) ||
      (r.hasCenter && !finite(r.center, 3)) || (r.hasCutPlane && !finite(r.cutPlane, 4)))
    std::abort();
  if (r.hasRotation) {
    double length = 0;
    for (double q : r.rotation) length += q * q;
    if (std::fabs(std::sqrt(length) - 1) > 2e-5) std::abort();
  }
  if ((r.hasWireSiz && !(r.wireSiz >= 0 && finite(&r.wireSiz, 1))) ||
      (r.hasIsoSiz && !(r.isoSiz >= 0 && finite(&r.isoSiz, 1))))
    std::abort();
  if ((r.hasCutoffBelowVal && std::isnan(r.cutoffBelowVal)) ||
      (r.hasCutoffAboveVal && std::isnan(r.cutoffAboveVal)))
    std::abort();
  bool box = true, palette = true;
  for (bool b : r.bboxRead) box = box && b;
  for (bool b : r.paletteRead) palette = palette && b;
  const int useBox = r.switches[ZubStateFile::UseBoundingBox];
  const bool boxUsed = useBox == 1 || (useBox < 0 && limits.useBoundingBox);
  const bool forced = r.hasUsePalette ? r.usePalette : limits.paletteForced;
  if ((box && boxUsed && !finite(r.bbox, 6)) || (palette && forced && !finite(r.palette, 5)))
    std::abort();

  ZubStateValues v;
  for (const auto& h : f.hidden) v.hidden.emplace_back(h.first + " ", h.second);
  v.colormap = zubColormapName(f.colormap) ? zubColormapName(f.colormap) : "rainbow";
  const std::string written = zubFormatStateFile(v, "Thu Jan  1 00:00:00 1970\n");
  ZubStateContext plain;
  plain.hasPalette = true;
  const ZubStateFile back = zubParseStateFile(written, plain);
  // Names holding a keyword's text are still names: the count comes first and is exact.
  if (back.hidden != f.hidden || !back.console.empty() || !back.readNotes.empty()) std::abort();
  return 0;
}
