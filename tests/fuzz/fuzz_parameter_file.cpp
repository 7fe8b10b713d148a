// Fuzz target of the parameter-file reader: any text is read and applied to default settings.
// What the settings hold afterwards must be consistent whatever the text: lists as long as
// their counts say, whole reference-colour triples, display fields of at least 1.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/viewer_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZubParameterSettings s;
  const ZubParameterFile f = zubParseParameterFile(text, s);
  const std::string after = zubApplyParameterFile(f, s);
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
