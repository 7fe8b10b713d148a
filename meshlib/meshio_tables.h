// Private to the mesh and solution readers and writers: the correspondence between the
// element keywords of the mesh-file format and the fields of zub_object, held once as data.
#ifndef ZUB_MESHLIB_MESHIO_TABLES_H
#define ZUB_MESHLIB_MESHIO_TABLES_H

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

#include <cstdint>

struct ZubElementKeyword {
  int kwd;        // element keyword code
  int ordKwd;     // its node-ordering keyword code
  int typ;        // EntTyp
  int nodes;      // node numbers per element
  int latKind;    // ZubLatticeKind of the ordering rows
  int deg;        // element degree
  int ordWidth;   // ints per ordering row
  int option;     // read-options entry (the keyword's own code)
  int zub_object::*nbr;
  int zub_object::*max;
  int *zub_object::*idx;
  int *zub_object::*ref;
  const char *word;     // word of the allocation message
  const char *ordWord;  // word of the ordering message
};

// The 28 element keywords, kind by kind (edge, triangle, quadrilateral, tetrahedron, pyramid,
// prism, hexahedron), degrees 1 to 4 inside a kind: the order in which orderings are set.
extern const ZubElementKeyword zubElementKeywords[28];
// Indices into zubElementKeywords in the reading order of the mesh reader (edges of degree 1
// first, then the other degree-1 kinds, then the high-order kinds).
extern const int zubElementReadOrder[28];

// Name of a keyword code for messages ("?" outside the table).
const char *zub_KeywordName(int kwd);

// Size in bytes of a file, -1 when it cannot be taken. Counts from a file header are checked
// against it before any array is sized: a line holds at least one byte per value.
int64_t zub_FileSize(const char *name);

// Writing through a temporary: zub_BeginSafeWrite makes a fresh temporary next to `name`
// (same suffix, so the file form is unchanged) and stores its name in tmp (1024 chars);
// zub_EndSafeWrite places it over `name` when ok, as a file of that kind (zub_PlaceOutputOf:
// at once, or when the thread's output group is committed), else removes it. Both return 1 on
// success.
int zub_BeginSafeWrite(const char *name, char *tmp);
int zub_EndSafeWrite(const char *name, const char *tmp, int ok, int kind);
// Opens a new mesh or solution file `name` of dimension `dim` through a temporary made by
// zub_BeginSafeWrite: version 2 for the text form, 3 for the binary form. On failure returns 0, leaves nothing behind and puts in `cause` the line
// that says why (the name too long, the temporary not created, the format refused).
KmfHandle zub_OpenSafeWrite(const char *name, char *tmp, int dim, char *cause, size_t size);

// The 38 field keywords of a solution file in reading order: keyword, its node-position
// keyword (0 for plain keywords), the EntTyp whose count its line count must equal (133, 134:
// the boundary polygons and polyhedra of the polygon structure) and the SolTyp of its list.
struct ZubSolutionKeyword {
  int kwd;
  int posKwd;
  int entTyp;
  int solTyp;
};
extern const ZubSolutionKeyword zubSolutionKeywords[38];

// Address of the head of the solution list of a SolTyp (100, 102-129, 135, 136); null otherwise.
zub_solution **zub_SolutionListHead(zub_object *o, int solTyp);
// Entity count of an EntTyp as the solution files see it (133, 134: polygon structure).
int zub_EntityCountOfType(const zub_object *o, int typ);
// Values per node of a SolKind in a dimension (0 for an unknown kind).
int zub_KindWidth(int dim, int kind);
// The file library's choice of form from a name: 1 binary, 0 text.
int zub_IsBinaryName(const char *name);

// The steps shared by the mesh readers. A reader works on one open file; options null reads
// every keyword. Allocation failures keep what was read before; data errors (damaged file,
// node numbers out of range) make the caller empty the object with zub_ClearMeshObject.
enum ZubReadOutcome { zubReadOk = 0, zubReadAllocFailed = 1, zubReadDataError = 2 };
struct ZubMeshReader {
  zub_object *obj;
  KmfHandle h;
  const char *file;  // name actually opened
  ZubInt_Status *status;
  int dim;
  int64_t fileSize;
  const int *options;  // 228 entries, or null to read everything
};
int64_t zub_CheckedLineCount(ZubMeshReader &r, int kwd, int values);
ZubReadOutcome zub_ReadFailed(ZubMeshReader &r, int kwd);
ZubReadOutcome zub_ReadOrderings(ZubMeshReader &r);
ZubReadOutcome zub_ReadElementKeyword(ZubMeshReader &r, const ZubElementKeyword &e);
void zub_ClearMeshObject(zub_object *o);
// After a failed KmfOpenMesh of one of a reader's tries: keeps its cause (KmfErrorText) in
// CAUSE (SIZE bytes) when none is kept yet or when it says more about an existing file than
// the kept one (a damaged file over a missing one over a name without a mesh suffix).
void zub_KeepOpenCause(char *cause, size_t size);
// Opens a mesh file by name with the reader's retries (".meshb", then ".mesh" appended to a
// name without ".mesh"); the name that opened goes to `opened` (1024 chars). 0 with the
// message when nothing opens: the reader's text, then the cause on the next line.
KmfHandle zub_OpenMeshFileWithRetries(const char *name, ZubInt_Status *status, char *opened,
                                      int *version, int *dim);

#endif  // ZUB_MESHLIB_MESHIO_TABLES_H
