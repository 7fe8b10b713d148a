// Private to the viewer: the records the list builders and the field updates share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

class ZubMeshViewer;
class ZubDrawObject;

// The entities of one type grouped by reference (ascending), with the type's node records.
struct ZubRefGrouping {
  const int* nodes = nullptr;  // 1-based node records of the type
  int stride = 0;              // ints per record
  int count = 0;               // entities of the type
  zub_RefList* list = nullptr;
  int* refs = nullptr;
  int nbrRef = 0;
};
// Groups the entities of `typ` whose first nodes lie in 1..bound; an empty grouping when the
// type has no entities.
ZubRefGrouping zubGroupByReference(zub_object* obj, int typ, int bound, ZubInt_Status* status);

// The volume element a picked face of a volume kind (entry id of `picked`) belongs to: its
// entity type and number. False, after "error with a surface element deduced from volume",
// when the face names none.
bool zubPickedVolumeElement(ZubDrawObject* picked, int id, int* T, int* E);

// Prints the count line of the filtered entities and, when `lines`, the INVALID line of each
// of the first ten (corners, "  ;", further nodes when cornerSplit, else every node).
void zubReportInvalid(int kind, const std::vector<int>& firstInvalid, int nbrInvalid,
                      const int* nodes, int stride, bool lines, bool cornerSplit);

// How a field whose entity count does not match is reported: the long line with both counts,
// "error", or (for the look-up repeated per reference only) nothing.
enum class ZubMismatchStyle { Long, Short, Silent };

// The displayed field of one surface kind, one scalar per node, in the entity order of its
// group object (rows of w values from row 1).
struct ZubSurfaceField {
  std::vector<double> values;
  int w = 0;
  bool ok = false;        // every reference received its values
  bool mismatch = false;  // an entity count did not match
};

// What one list builder makes: the entities of one type, their vertices and the draw kind they
// become; the switches below say how.
struct ZubListRequest {
  ZubListRequest(int nbrVer_, double (*crd_)[3], double* box_, int typ_, int kind_, int count_)
      : nbrVer(nbrVer_), crd(crd_), box(box_), typ(typ_), kind(kind_), count(count_) {}
  int nbrVer = 0;
  double (*crd)[3] = nullptr;
  double* box = nullptr;
  int typ = 0;
  int kind = 0;
  int count = 0;
  int (*links)[6] = nullptr;
  int* volCounts = nullptr;
  int* volTypes = nullptr;
  int* volSolTypes = nullptr;
  bool verbose = false;
  const char* refLine = nullptr;    // the "Number of references list created" line
  bool withField = false;           // the displayed field is prepared
  bool attachField = true;          // and attached to the group object
  ZubMismatchStyle vertexStyle = ZubMismatchStyle::Long;
  ZubMismatchStyle otherStyle = ZubMismatchStyle::Long;
  ZubMismatchStyle perRefStyle = ZubMismatchStyle::Long;  // the repeated look-up per reference
  bool registerPerRef = true;
  bool indexPerRef = true;
  bool perRefVisible = true;
  bool ridges = false;              // records are edge numbers, drawn as their two vertices
  bool flatTriangles = false;       // degree-1 triangles uploaded as flat vertex records
  bool volumeMessages = false;
  bool invalidLines = true;
  bool cornerSplit = true;
  zub_RefList** keepList = nullptr;  // where the reference list is kept; released when null
  int** keepRefs = nullptr;
  int* keepNbrRef = nullptr;
  std::function<void(ZubMeshViewer*, ZubDrawObject*)> fileGroup;
};

// Appends printf-formatted text to `text`, however long it gets. Names read from files are
// passed as "%s" arguments, never as the format.
void zubAppendf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
