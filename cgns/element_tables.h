// Tables shared by the CGNS readers and writer: the entity kinds of the mesh object in the
// order their arrays are allocated, and the CGNS element types the readers store.
#ifndef ZUB_CGNS_ELEMENT_TABLES_H
#define ZUB_CGNS_ELEMENT_TABLES_H

#include "meshlib/meshlib.h"

#include <cstdint>
#include <string>

namespace zubcgns {

// One entity kind of the mesh object. Row 0 is the vertices (coordinates, no node indices),
// row 2 the corners (one vertex number each).
struct KindRow {
  int entTyp;
  int nodes;                    // node indices per entity
  const char *label;            // word of the allocation message
  int zub_object::*count;
  int zub_object::*capacity;
  int *zub_object::*indices;    // null for the vertices
  int *zub_object::*refs;       // null for the vertices
  zub_solution *zub_object::*sols;
};
enum { NBR_KINDS = 30, KIND_VERTEX = 0, KIND_EDGE = 1, KIND_CORNER = 2, KIND_QUAD = 4,
       KIND_HEX = 8 };
extern const KindRow kKinds[NBR_KINDS];

// Whether `file` holds one of the two containers the CGNS library reads: an HDF5 file (its
// signature at offset 0 or at a user-block boundary) or an ADF file (its whole 186-byte header
// with every tag in place). A file with the ADF version string at byte 4 is an ADF file, as the
// library takes it, whatever signature its later bytes hold. The library asserts, ending the
// program, on other bytes it takes for an ADF header, so nothing else may reach it; nor may an
// ADF file that is damaged where the library trusts it: a node header that counts more children
// or data than the whole file holds, which the library would allocate before finding out
// (gigabytes for one damaged field), a table of a node's children or data chunks that holds
// more entries than the node counts (the library writes them past the buffer it sized from the
// node) or fewer than it uses, or lies outside the file, a root or a child's place that holds
// no whole node header, a node whose data is of type B1 or U4 (which no CGNS node holds: the
// library reads such data into a buffer it never allocated). The files an ADF file links to,
// which the library opens in turn, are checked alike. Returns 1 for a container, -1 when the
// file cannot be read (the library then reports it), and 0 for a file refused, with the line
// saying why in `refusal`.
int ContainerKind(const char *file, std::string *refusal);

// One CGNS element type the readers store.
struct TypeRow {
  int cgType;          // value in the CGNS enumeration
  int kind;            // row of kKinds
  int npe;
  // npe entries: the CGNS position (0-based) of the node stored at position p of the
  // program's own numbering. Generated from the CGNS standard's node places
  // (cgns/node_orders.inc); the writer scatters through the same table.
  const unsigned char *order;
  int cellDim;         // 0 node, 1 edge, 2 face, 3 volume
  int refIsZone;       // degree-1 volumes: a plain section's reference is the zone index
};
enum { NBR_TYPES = 29, CG_TYPE_MIXED = 20 };
extern const TypeRow kTypes[NBR_TYPES];

// Row of kTypes for a CGNS type value, or null when the type is not stored.
const TypeRow *findType(long cgType);
// Name of a type or location value for messages, safe for any value.
const char *elementTypeName(long cgType);
const char *gridLocationName(long location);
// Number of values of data array NAME under node LABEL number INDEX of a zone of a base (for
// example "GridCoordinates_t" 1 "CoordinateX", or "FlowSolution_t" s and a field name): the
// product of its dimensions as the file holds them; -1 when there is no such array.
int64_t dataArrayLength(int fn, int base, int zone, const char *label, int index,
                        const char *name);
// Number of values of array ARRAY ("ElementConnectivity" or "ElementStartOffset") of
// section SECTION of a zone: the product of its dimensions as the file holds them, which is
// what the library's element reads write, whatever the section's range and
// cg_ElementDataSize (its first dimension) say; -1 when the section has no such array (the
// offsets of a file from before the library kept them: it then makes them from the range).
int64_t sectionArrayLength(int fn, int base, int zone, int section, const char *array);

}  // namespace zubcgns

#endif
