// Fuzz target of the state-file reader. Input: one byte of reading context (bits 0-1 the
// current solution kind, bit 2 a solution palette, bits 3-4 scaled and shifted fields), then the
// file text. Every hidden-object entry read is written back by the writer and must read back
// unchanged and without a word, the record's values stay in their ranges, and the read problems
// come in reading order.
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
  if (f.tessLevel < -128 || f.tessLevel > 127 || f.shaMod < -128 || f.shaMod > 127) std::abort();
  if (f.hasUsePalette && !ctx.hasPalette) std::abort();
  for (int s : f.switches)
    if (s < -1 || s > 1) std::abort();
  // Each read problem is told after the console text before it, in reading order.
  size_t at = 0;
  for (const auto& n : f.readNotes) {
    if (n.first < at || n.first > f.console.size() || n.second.empty()) std::abort();
    at = n.first;
  }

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
