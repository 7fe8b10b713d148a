// Private to the mesh-modification slots (main_window_references.cpp, main_window_merge.cpp):
// the lists of numbers typed into their edits, and the view of a scene window carried across
// the rebuild of its scene from an edited mesh object.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <string>
#include <vector>

class ZubMeshViewer;

// What a range of a typed list may give: every integer of [lo, hi], or, when `values` is set,
// the members of that sorted set of distinct values. A range of a list names nothing beyond
// the entities (or references) the mesh holds, so a typed "1-2000000000" costs no more than
// the mesh itself.
struct ZubListBound {
  long long lo = 1, hi = 0;
  const std::vector<int>* values = nullptr;
};

// The numbers of a typed list, in the order of the text, duplicates included, with the syntax
// of uti_String2Array: pieces cut at every blank and comma (empty ones skipped); a piece is the
// base-10 integer a at its start (0 without one) and, when characters follow it, the integer b
// that starts one character later (0 without one), standing for every integer from a to b
// (none when b < a). A single number (or a range of one, such as "abc", read as 0 to 0) is kept
// as typed, whatever the bound, so that the editing functions can report it; a longer range
// gives only what `bound` admits. A list of more than
// UTI_MAX_LIST_VALUES numbers is refused: *refused is set, a line goes to standard error and
// the result is empty. With `unknown`, the list holds only what the bound admits: the pieces
// that give nothing it admits (a single number outside it, text, a range beyond it or running
// backwards) are added to *unknown as typed, in the order of the text, and give no number.
std::vector<int> zubReadEntityList(const QByteArray& text, const ZubListBound& bound,
                                   bool* refused = nullptr,
                                   std::vector<std::string>* unknown = nullptr);

// Carries the view, cut plane, display options and hidden objects of a viewer across a rebuild
// of its scene: the constructor writes the viewer's state file into a temporary file of its
// own (never a fixed name, so nothing already on disk is read, overwritten or followed), and
// restore() reads it back; the file goes with the keeper. When no state can be written (no
// temporary file, a mesh without vertices), only the cut-plane equation is kept in memory and
// restore() sets it again with the cut or capping entities rebuilt while the plane is in use.
class ZubViewKeeper {
 public:
  explicit ZubViewKeeper(ZubMeshViewer* viewer);
  void restore();

 private:
  ZubMeshViewer* viewer;
  QTemporaryFile file;
  bool written = false;
  double plane[4] = {0, 0, 0, 0};
};
