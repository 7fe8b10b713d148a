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

// The numbers of a typed list, in the order of the text, duplicates included, read by the one
// grammar of typed lists (uti_NextListPiece): pieces cut at every blank and comma, each an
// integer or two integers joined by one character, standing for every integer from the first
// to the second (none when the second is smaller). A single number is
// kept as typed, whatever the bound, so that the editing functions can report it; a longer
// range gives only what `bound` admits. With `unknown`, the list holds only what the bound
// admits: the pieces that give nothing it admits (a single number outside it, a range beyond
// it or running backwards, and a piece the grammar cannot read, such as a word or "2.4") are
// added to *unknown as typed, in the order of the text, and give no number. Without it, a piece
// the grammar cannot read refuses the whole list: a line names it on standard output (and in
// the terminal panel of `viewer`, when given), *refused is set and the result is empty. An
// empty place between commas ("1,,2", ",1", "1,2,") refuses the list alike in both forms, as
// -ref refuses it. A list of more than UTI_MAX_LIST_VALUES numbers is refused alike, with a
// line on standard error.
std::vector<int> zubReadEntityList(const QByteArray& text, const ZubListBound& bound,
                                   bool* refused = nullptr,
                                   std::vector<std::string>* unknown = nullptr,
                                   ZubMeshViewer* viewer = nullptr);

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
