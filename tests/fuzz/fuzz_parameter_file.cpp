// Fuzz target of the parameter-file reader: any text is read, checked against what the view can
// draw and applied to default settings. What the settings hold afterwards must be consistent
// whatever the text: lists as long as their counts say, whole reference-colour triples, display
// fields of at least 1; planes, box values, palette levels, palette corners and a warp scale
// that are finite (in single precision where the view keeps them so).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/viewer_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZubParameterSettings s;
  ZubParameterFile f = zubParseParameterFile(text, s);
  zubParameterIntoRange(f, s);
  const std::string after = zubApplyParameterFile(f, s);
  auto finite = [](double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; };
  for (const auto* planes : {&s.cutPlanes, &s.capPlanes})
    for (const auto& p : *planes) {
      for (double v : p)
        if (!finite(v)) std::abort();
      if ((float)p[0] == 0 && (float)p[1] == 0 && (float)p[2] == 0) std::abort();
    }
  for (double v : s.bbox)
    if (!finite(v)) std::abort();
  for (int i = 0; i < 5; i++)
    if ((s.palFlag == 1 && !finite(s.pal[i])) || (s.jacPalFlag == 1 && !finite(s.jacPal[i])))
      std::abort();
  for (const auto& corner : s.crdPal)
    for (float v : corner)
      if (!finite(v)) std::abort();
  if (!std::isfinite(s.warpScale)) std::abort();
  if (s.refColors.size() % 3 != 0) std::abort();
  for (int c : s.refColors)
    if (c < 0 || c > 255) std::abort();
  if (s.ithSolVer < 1 || s.ithSolElt < 1 || s.nbrJacSubIsolines > 9) std::abort();
  if (s.colormap < 0 || s.colormap > 14 || (s.checkSurfOn != 0 && s.checkSurfOn != 1)) std::abort();
  if (f.palFlag == 1)
    for (bool r : f.palRead)
      if (!r) std::abort();
  // The tokens hold every printed line: the console is never longer than a bounded multiple of
  // the text (no runaway output from a count).
  if (f.console.size() + after.size() > 64 * text.size() + 4096) std::abort();
  return 0;
}
