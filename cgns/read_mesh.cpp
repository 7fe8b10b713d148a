// The CGNS mesh reader: two passes over the first base (count, then fill) with one
// allocation of every array in between, so no array ever grows.
//
// The file is distrusted: a file that changes between the passes, a call that fails in one
// pass only, or a node number outside its zone gives status 2, never a write outside an
// array. Sizes are computed in 64 bits and refused when they do not fit the 32-bit counts of
// the mesh object or the library's 32-bit size type.
#include "cgns/cgns.h"
#include "cgns/element_tables.h"

#include <cgnslib.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace zubcgns;

namespace {

const int kBase = 1;

struct Pass {
  int mode;                     // 0 counting, else filling
  int fn;
  int cellDim, physDim;
  zub_object *obj;
  ZubInt_Status *status;
  int64_t count[NBR_KINDS];     // totals so far
  int64_t running[NBR_KINDS];   // entities stored so far (filling pass)
  int64_t sectionCounter[64];   // per CGNS type value, the plain sections met so far
  int zone;
  int64_t zoneVer;
  int64_t verOffset;
  bool opened;  // the library opened the file: a failure after it is one of its content
};

int fail(Pass &p, const char *msg, bool close) {
  if (close) cg_close(p.fn);
  setStatusMessage(p.status, "%s", msg);
  return 2;
}

// Writes the 64-bit totals into the object's counts; refuses totals beyond its ints.
int publishCounts(Pass &p) {
  for (int k = 0; k < NBR_KINDS; k++) {
    if (p.count[k] > INT_MAX) {
      cg_close(p.fn);
      setStatusMessage(p.status, "  too many %s entities in CGNS mesh file", kKinds[k].label);
      return 2;
    }
    p.obj->*kKinds[k].count = (int)p.count[k];
  }
  return 0;
}

// Next slot of kind k in the filling pass, or 0 when the arrays have no room left.
int64_t nextSlot(Pass &p, int k) {
  int64_t e = p.running[k] + 1;
  if (e > p.obj->*kKinds[k].capacity) return 0;
  p.running[k] = e;
  return e;
}

// A section whose header and data disagree: the file is damaged and refused as a whole.
int damagedSection(Pass &p, const char *name, const char *why) {
  cg_close(p.fn);
  setStatusMessage(p.status, "  section %s of zone %d of the CGNS mesh file is damaged: %s", name,
                   p.zone, why);
  return 2;
}

int changedBetweenPasses(Pass &p) {
  return fail(p, "  CGNS mesh file changed between the counting and the filling pass", true);
}

int badNode(Pass &p, long node) {
  cg_close(p.fn);
  setStatusMessage(p.status, "  node number %ld out of range in zone %d of CGNS mesh file",
                   node, p.zone);
  return 2;
}

// Stores one element of a table type from conn[0..] (CGNS order) at the next slot of its
// kind, in the program's node order. Returns 0 or 2.
int storeElement(Pass &p, const TypeRow &t, const cgsize_t *conn, int ref) {
  int64_t e = nextSlot(p, t.kind);
  if (!e) return changedBetweenPasses(p);
  const KindRow &k = kKinds[t.kind];
  int *idx = p.obj->*k.indices;
  for (int q = 0; q < t.npe; q++) {
    long node = (long)conn[t.order[q]];
    if (node < 1 || node > p.zoneVer) return badNode(p, node);
    idx[e * t.npe + q] = (int)(node + p.verOffset);
  }
  if (t.kind != KIND_CORNER) (p.obj->*k.refs)[e] = ref;
  return 0;
}

// Walks a MIXED section: counts (fill = false) or stores its elements. A section that
// cannot be read contributes nothing, alike in both passes.
int walkMixed(Pass &p, int s, const char *name, cgsize_t start, cgsize_t end, bool fill) {
  int64_t n = (int64_t)end - (int64_t)start + 1;
  cgsize_t size = 0;
  if (cg_ElementDataSize(p.fn, kBase, p.zone, s, &size)) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_ElementDataSize: %s\n", cg_get_error());
    return damagedSection(p, name, "its data cannot be read");
  }
  // Every element takes its type and at least one node: a section whose data cannot hold its
  // range is refused before anything is allocated for it.
  if (n < 1 || size < 2 * n) return damagedSection(p, name, "its data are shorter than its range");
  // The library's size is the data's first dimension; its read writes all of them.
  const int64_t values = sectionArrayLength(p.fn, kBase, p.zone, s, "ElementConnectivity");
  if (values >= 0 && values != size)
    return damagedSection(p, name, "its data are not one list of values");
  // The library reads the offsets whole into an array of range + 1 entries: any other length
  // would be written past it or leave part of it unread.
  const int64_t offsets = sectionArrayLength(p.fn, kBase, p.zone, s, "ElementStartOffset");
  if (offsets >= 0 && offsets != n + 1) {
    char why[160];
    snprintf(why, sizeof why, "its offsets hold %lld values for %lld elements",
             (long long)offsets, (long long)n);
    return damagedSection(p, name, why);
  }
  if (n + 1 > INT_MAX) return fail(p, "  a MIXED section of the CGNS mesh file is too large", true);
  cgsize_t *conn = (cgsize_t *)malloc((size_t)size * sizeof(cgsize_t));
  cgsize_t *offs = (cgsize_t *)malloc((size_t)(n + 1) * sizeof(cgsize_t));
  if (!conn || !offs) {
    free(conn);
    free(offs);
    return fail(p, "  unable to malloc CGNS I/O work array", true);
  }
  int rc = 0;
  if (cg_poly_elements_read(p.fn, kBase, p.zone, s, conn, offs, nullptr)) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_poly_elements_read: %s\n", cg_get_error());
    rc = damagedSection(p, name, "its data cannot be read");
    n = 0;
  }
  int64_t pos = 0;
  for (int64_t i = 0; i < n && rc == 0; i++) {
    if (pos >= size) {
      rc = damagedSection(p, name, "its data end before its last element");
      break;
    }
    long typ = (long)conn[pos++];
    int npe = 0;
    if (typ < 0 || typ >= NofValidElementTypes ||
        cg_npe((CGNS_ENUMT(ElementType_t))typ, &npe) || npe < 1) {
      printf("  %%%% Warning in CGNS File Reader: Number of Nodes invalid for element %s\n",
             elementTypeName(typ));
      rc = damagedSection(p, name, "an element has a type without a node count");
      break;
    }
    if (pos + npe > size) {
      rc = damagedSection(p, name, "the nodes of an element run past its data");
      break;
    }
    const TypeRow *t = findType(typ);
    if (t) {
      if (!fill)
        p.count[t->kind]++;
      else
        rc = storeElement(p, *t, conn + pos, t->cellDim == 3 ? p.zone : -p.zone);
    }
    pos += npe;
  }
  free(conn);
  free(offs);
  return rc;
}

// Checks of a plain section against its data, before its elements are counted: a range that
// runs backwards, or one that claims more (or fewer) elements than its data hold, would size
// arrays from numbers the file does not back.
int checkPlainSection(Pass &p, int s, const char *name, const TypeRow &t, int64_t n) {
  if (n < 1) return damagedSection(p, name, "its element range runs backwards");
  cgsize_t size = 0;
  if (cg_ElementDataSize(p.fn, kBase, p.zone, s, &size)) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_ElementDataSize: %s\n", cg_get_error());
    return damagedSection(p, name, "its data cannot be read");
  }
  if ((int64_t)size != n * t.npe) {
    char why[160];
    snprintf(why, sizeof why, "its range holds %lld elements of %d nodes but its data %lld values",
             (long long)n, t.npe, (long long)size);
    return damagedSection(p, name, why);
  }
  // The library's size is the data's first dimension; its read writes all of them.
  const int64_t values = sectionArrayLength(p.fn, kBase, p.zone, s, "ElementConnectivity");
  if (values >= 0 && values != size)
    return damagedSection(p, name, "its data are not one list of values");
  return 0;
}

int readSectionHeader(Pass &p, int s, char *name, CGNS_ENUMT(ElementType_t) *type,
                      cgsize_t *start, cgsize_t *end, const char *warning) {
  int nbndry = 0, parent = 0;
  name[0] = '\0';
  if (cg_section_read(p.fn, kBase, p.zone, s, name, type, start, end, &nbndry, &parent)) {
    if (warning) printf(warning, cg_get_error());
    return 1;
  }
  return 0;
}

// Counting step of an unstructured zone (both passes).
int countSections(Pass &p, int64_t cellCount) {
  int nsec = 0;
  if (cg_nsections(p.fn, kBase, p.zone, &nsec)) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_nsections: %s\n", cg_get_error());
    nsec = 0;
  }
  if (nsec < 1) return fail(p, " no element sections are specified in CGNS mesh file", true);
  // Elements of all degrees of the base's cell dimension (volumes in a 3-D base, faces in a
  // 2-D one), compared with the zone's cell count at the end.
  int64_t cellsBefore = 0;
  for (const TypeRow &t : kTypes)
    if (t.cellDim == p.cellDim) cellsBefore += p.count[t.kind];
  for (int s = 1; s <= nsec; s++) {
    char name[33];
    CGNS_ENUMT(ElementType_t) type = CGNS_ENUMV(ElementTypeNull);
    cgsize_t start = 0, end = -1;
    if (readSectionHeader(p, s, name, &type, &start, &end,
                          p.mode == 0 ? "  %%%% Warning in CGNS File Reader in cg_section_read: %s\n"
                                      : nullptr))
      continue;
    if ((int)type == CG_TYPE_MIXED) {
      if (walkMixed(p, s, name, start, end, false)) return 2;
      continue;
    }
    const TypeRow *t = findType(type);
    int64_t n = (int64_t)end - (int64_t)start + 1;
    if (!t) continue;
    if (checkPlainSection(p, s, name, *t, n)) return 2;
    p.count[t->kind] += n;
  }
  if (p.mode == 0) {
    int64_t cells = -cellsBefore;
    for (const TypeRow &t : kTypes)
      if (t.cellDim == p.cellDim) cells += p.count[t.kind];
    if (cells != cellCount)
      printf("  %%%% Warning in CGNS File Reader: number of elements in zone %d not equal to "
             "number in CGNS mesh file, %ld != %ld \n",
             p.zone, (long)cells, (long)cellCount);
  }
  return 0;
}

// Filling step of an unstructured zone.
int fillSections(Pass &p) {
  int nsec = 0;
  if (cg_nsections(p.fn, kBase, p.zone, &nsec)) nsec = 0;
  for (int s = 1; s <= nsec; s++) {
    char name[33];
    CGNS_ENUMT(ElementType_t) type = CGNS_ENUMV(ElementTypeNull);
    cgsize_t start = 0, end = -1;
    if (readSectionHeader(p, s, name, &type, &start, &end,
                          "  %%%% Warning in CGNS File Reader: %s\n"))
      continue;
    int64_t n = (int64_t)end - (int64_t)start + 1;
    if ((int)type == CG_TYPE_MIXED) {
      if (walkMixed(p, s, name, start, end, true)) return 2;
      continue;
    }
    const TypeRow *t = findType(type);
    if (!t) {
      printf("  %%%% Warning in CGNS File Reader: Zone %d -> Ignoring Section %s Containing "
             "Elements of Type %s.\n",
             p.zone, name, elementTypeName(type));
      continue;
    }
    if (checkPlainSection(p, s, name, *t, n)) return 2;
    int64_t total = n * t->npe;
    if (total > INT_MAX) return fail(p, "  a section of the CGNS mesh file is too large", true);
    cgsize_t *conn = (cgsize_t *)malloc((size_t)total * sizeof(cgsize_t));
    if (!conn) return fail(p, "  unable to malloc CGNS I/O work array", true);
    if (cg_elements_read(p.fn, kBase, p.zone, s, conn, nullptr)) {
      if (t->cgType == 2)
        printf("  %%%% Warning in CGNS File Reader: Unstructured %s\n", cg_get_error());
      else if (t->cgType == 5)
        printf("  %%%% Warning in CGNS File Reader: TRI_3 %s\n", cg_get_error());
      else if (t->cgType == 10)
        printf("  %%%% Warning in CGNS File Reader: TETRA_4 %s\n", cg_get_error());
      else
        printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
      // Counted elements whose nodes never arrived would stay undefined in the object.
      free(conn);
      cg_close(p.fn);
      setStatusMessage(p.status, "  unable to read the elements of section %s in zone %d of "
                       "CGNS mesh file", name, p.zone);
      return 2;
    }
    int ref = 0;
    if (t->kind != KIND_CORNER)
      ref = t->refIsZone ? p.zone : (int)++p.sectionCounter[t->cgType];
    int rc = 0;
    for (int64_t e = 0; e < n && rc == 0; e++)
      rc = storeElement(p, *t, conn + e * t->npe, ref);
    free(conn);
    if (rc) return rc;
  }
  return 0;
}

// Structured zones: vertex (i, j, k) of the zone is offset + i + ni (j - 1) + ni nj (k - 1).
struct Grid {
  int64_t ni, nj, nk, off;
  int64_t v(int64_t i, int64_t j, int64_t k) const {
    return off + i + ni * (j - 1) + ni * nj * (k - 1);
  }
};

void countStructured(Pass &p, const Grid &g) {
  int64_t a = g.ni - 1, b = g.nj - 1, c = g.nk - 1;
  if (p.physDim == 3) {
    p.count[KIND_HEX] += a * b * c;
    p.count[KIND_QUAD] += 2 * (a * b + a * c + b * c);
  } else {
    p.count[KIND_QUAD] += a * b;
    p.count[KIND_EDGE] += 2 * a + 2 * b;
  }
}

int putCell(Pass &p, int kind, const int64_t *v, int nv, int ref) {
  int64_t e = nextSlot(p, kind);
  if (!e) return changedBetweenPasses(p);
  int *idx = p.obj->*kKinds[kind].indices;
  for (int q = 0; q < nv; q++) idx[e * nv + q] = (int)v[q];
  (p.obj->*kKinds[kind].refs)[e] = ref;
  return 0;
}

int fillStructured3(Pass &p, const Grid &g) {
  for (int64_t k = 1; k < g.nk; k++)
    for (int64_t j = 1; j < g.nj; j++)
      for (int64_t i = 1; i < g.ni; i++) {
        int64_t v[8] = {g.v(i, j, k),         g.v(i + 1, j, k),     g.v(i + 1, j + 1, k),
                        g.v(i, j + 1, k),     g.v(i, j, k + 1),     g.v(i + 1, j, k + 1),
                        g.v(i + 1, j + 1, k + 1), g.v(i, j + 1, k + 1)};
        if (putCell(p, KIND_HEX, v, 8, p.zone)) return 2;
      }
  // Six sides; each corner circulation points out of the index block. A side is given by
  // the fixed axis and value, its outer and inner loop axes, and its four corners as
  // (outer, inner) offsets of 0 or 1.
  struct Side { int axis; bool high; int outer, inner; int corner[4][2]; };
  static const Side sides[6] = {
      {0, false, 2, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},  // i = 1: (j,k),(j,k+1),(j+1,k+1),(j+1,k)
      {0, true, 2, 1, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},   // i = ni
      {1, false, 2, 0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},  // j = 1
      {1, true, 2, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},   // j = nj
      {2, false, 1, 0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},  // k = 1
      {2, true, 1, 0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},   // k = nk
  };
  const int64_t n[3] = {g.ni, g.nj, g.nk};
  for (const Side &s : sides) {
    int ref = (int)++p.sectionCounter[7];  // QUAD_4 counter
    for (int64_t a = 1; a < n[s.outer]; a++)
      for (int64_t b = 1; b < n[s.inner]; b++) {
        int64_t v[4];
        for (int c = 0; c < 4; c++) {
          int64_t ijk[3];
          ijk[s.axis] = s.high ? n[s.axis] : 1;
          ijk[s.outer] = a + s.corner[c][0];
          ijk[s.inner] = b + s.corner[c][1];
          v[c] = g.v(ijk[0], ijk[1], ijk[2]);
        }
        if (putCell(p, KIND_QUAD, v, 4, ref)) return 2;
      }
  }
  return 0;
}

int fillStructured2(Pass &p, const Grid &g) {
  for (int64_t j = 1; j < g.nj; j++)
    for (int64_t i = 1; i < g.ni; i++) {
      int64_t v[4] = {g.v(i, j, 1), g.v(i + 1, j, 1), g.v(i + 1, j + 1, 1), g.v(i, j + 1, 1)};
      if (putCell(p, KIND_QUAD, v, 4, p.zone)) return 2;
    }
  int ref = (int)++p.sectionCounter[3];  // BAR_2 counter
  for (int64_t j = 1; j < g.nj; j++) {
    int64_t v[2] = {g.v(1, j, 1), g.v(1, j + 1, 1)};
    if (putCell(p, KIND_EDGE, v, 2, ref)) return 2;
  }
  ref = (int)++p.sectionCounter[3];
  for (int64_t j = 1; j < g.nj; j++) {
    int64_t v[2] = {g.v(g.ni, j + 1, 1), g.v(g.ni, j, 1)};
    if (putCell(p, KIND_EDGE, v, 2, ref)) return 2;
  }
  ref = (int)++p.sectionCounter[3];
  for (int64_t i = 1; i < g.ni; i++) {
    int64_t v[2] = {g.v(i, 1, 1), g.v(i + 1, 1, 1)};
    if (putCell(p, KIND_EDGE, v, 2, ref)) return 2;
  }
  ref = (int)++p.sectionCounter[3];
  for (int64_t i = 1; i < g.ni; i++) {
    int64_t v[2] = {g.v(i + 1, g.nj, 1), g.v(i, g.nj, 1)};
    if (putCell(p, KIND_EDGE, v, 2, ref)) return 2;
  }
  return 0;
}

// The vertex count of a zone sizes the coordinate arrays: it must be the length of the
// coordinate data the file holds, or a few bytes of file could ask for gigabytes.
int checkCoordinates(Pass &p) {
  static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
  for (int c = 0; c < p.physDim; c++) {
    int64_t n = dataArrayLength(p.fn, kBase, p.zone, "GridCoordinates_t", 1, names[c]);
    if (n != p.zoneVer) {
      cg_close(p.fn);
      if (n < 0)
        setStatusMessage(p.status, "  zone %d of the CGNS mesh file has no %s", p.zone, names[c]);
      else
        setStatusMessage(p.status, "  %s of zone %d of the CGNS mesh file holds %lld values for "
                         "%lld vertices", names[c], p.zone, (long long)n, (long long)p.zoneVer);
      return 2;
    }
  }
  return 0;
}

int readCoordinates(Pass &p, bool structured, const cgsize_t *size) {
  if (p.verOffset + p.zoneVer > p.obj->maxVer) return changedBetweenPasses(p);
  double *buf = (double *)malloc((size_t)p.zoneVer * sizeof(double));
  if (!buf) return fail(p, "  unable to malloc CGNS I/O work array", true);
  cgsize_t lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
  if (!structured)
    hi[0] = (cgsize_t)p.zoneVer;
  else
    for (int d = 0; d < p.physDim; d++) hi[d] = size[d];
  static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
  double *crd = p.obj->verCrd;
  for (int c = 0; c < 3; c++) {
    if (c == 2 && p.physDim != 3) {
      for (int64_t i = 1; i <= p.zoneVer; i++) crd[3 * (p.verOffset + i) + 2] = 0.0;
      break;
    }
    // Its length was checked in the counting pass: a read that fails now is a file cut short
    // or unreadable, and zeros in place of the coordinates would be a mesh it does not hold.
    if (cg_coord_read(p.fn, kBase, p.zone, names[c], CGNS_ENUMV(RealDouble), lo, hi, buf)) {
      printf("  %%%% Warning in CGNS File Reader in cg_coord_read: %s\n", cg_get_error());
      free(buf);
      cg_close(p.fn);
      setStatusMessage(p.status, "  unable to read the %s of zone %d of CGNS mesh file", names[c],
                       p.zone);
      return 2;
    }
    for (int64_t i = 1; i <= p.zoneVer; i++) crd[3 * (p.verOffset + i) + c] = buf[i - 1];
  }
  free(buf);
  return 0;
}

int onePass(Pass &p, const char *file) {
  p.fn = -1;
  int ier = cg_open(file, CG_MODE_READ, &p.fn);
  if (p.fn < 0) return fail(p, "  unable to open CGNS mesh file", false);
  if (ier) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader (cg_open function): %s\n", cg_get_error());
    return fail(p, "  unable to open CGNS mesh file", false);
  }
  p.opened = true;
  int nbases = 0;
  if (cg_nbases(p.fn, &nbases) && p.mode == 0)
    printf("  %%%% Warning in CGNS File Reader: cg_nbases %s\n", cg_get_error());
  if (nbases != 1 && p.mode == 0)
    printf("  %%%% Warning in CGNS File Reader: only the first base is considered\n");
  char baseName[33];
  p.cellDim = p.physDim = 0;
  if (cg_base_read(p.fn, kBase, baseName, &p.cellDim, &p.physDim) && p.mode == 0)
    printf("  %%%% Warning in CGNS File Reader: cg_base_read %s\n", cg_get_error());
  if (p.physDim != 2 && p.physDim != 3)
    return fail(p, "  only 2D/3D physical dimensions are allowed in CGNS file", true);
  p.obj->dim = p.physDim;
  if (p.cellDim != 2 && p.cellDim != 3)
    return fail(p, "  only 2D/3D cell dimensions are allowed in CGNS file", true);
  int nzones = 0;
  if (cg_nzones(p.fn, kBase, &nzones)) {
    if (p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_nzones: %s\n", cg_get_error());
    nzones = 0;
  }
  if (nzones > 1 && p.mode == 0) printf("  %%%% CGNS File Reader: %d Zones are Detected\n", nzones);
  memset(p.count, 0, sizeof p.count);
  memset(p.sectionCounter, 0, sizeof p.sectionCounter);
  if (publishCounts(p)) return 2;

  for (p.zone = 1; p.zone <= nzones; p.zone++) {
    for (int k = 0; k < NBR_KINDS; k++) p.running[k] = p.count[k];
    p.verOffset = p.count[KIND_VERTEX];
    CGNS_ENUMT(ZoneType_t) ztype = CGNS_ENUMV(ZoneTypeNull);
    if (cg_zone_type(p.fn, kBase, p.zone, &ztype) && p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_zone_type: %s\n", cg_get_error());
    cgsize_t size[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    char zoneName[33];
    if (cg_zone_read(p.fn, kBase, p.zone, zoneName, size) && p.mode == 0)
      printf("  %%%% Warning in CGNS File Reader in cg_zone_read: %s\n", cg_get_error());
    bool structured = ztype == CGNS_ENUMV(Structured);
    Grid g = {1, 1, 1, p.verOffset};
    if (!structured) {
      p.zoneVer = size[0];
    } else {
      // The size array of a structured zone holds cell-dimension vertex counts; a surface
      // grid in space (cell dimension 2, physical 3) has no third vertex count to read.
      if (p.cellDim != p.physDim)
        return fail(p, "  structured zones need equal cell and physical dimensions in CGNS file",
                    true);
      g.ni = size[0];
      g.nj = size[1];
      g.nk = p.physDim == 3 ? size[2] : 1;
      p.zoneVer = (g.ni < 1 || g.nj < 1 || g.nk < 1) ? 0 : g.ni * g.nj * g.nk;
    }
    p.count[KIND_VERTEX] += p.zoneVer > 0 ? p.zoneVer : 0;
    if (p.zoneVer < 1)
      return fail(p, "  no vertices are specified in CGNS mesh file", true);
    if (p.mode == 0 && checkCoordinates(p)) return 2;
    if (structured)
      countStructured(p, g);
    else if (countSections(p, size[1]))
      return 2;
    if (publishCounts(p)) return 2;
    if (p.mode == 0) continue;
    if (readCoordinates(p, structured, size)) return 2;
    int rc = structured ? (p.physDim == 3 ? fillStructured3(p, g) : fillStructured2(p, g))
                        : fillSections(p);
    if (rc) return rc;
  }
  // Every slot counted in the first pass must have been filled in this one.
  if (p.mode != 0)
    for (int k = 0; k < NBR_KINDS; k++)
      if (p.count[k] != p.obj->*kKinds[k].capacity ||
          (k != KIND_VERTEX && p.running[k] != p.count[k] && nzones > 0))
        return changedBetweenPasses(p);
  if (cg_close(p.fn)) printf("  %%%% Warning in CGNS File Reader in cg_close: %s\n", cg_get_error());
  return 0;
}

// Replaces the arrays of every kind by fresh ones sized from the counts.
int allocateArrays(zub_object *obj, ZubInt_Status *status) {
  for (int k = 0; k < NBR_KINDS; k++) {
    const KindRow &row = kKinds[k];
    size_t n = (size_t)(obj->*row.count) + 1;
    size_t first = row.indices ? n * (size_t)row.nodes * sizeof(int) : n * 3 * sizeof(double);
    bool ok;
    if (!row.indices) {
      obj->verCrd = (double *)freeAndMalloc(first, obj->verCrd);
      obj->verRef = obj->verCrd ? (int *)freeAndMalloc(n * sizeof(int), obj->verRef) : obj->verRef;
      ok = obj->verCrd && obj->verRef;
      if (ok) {
        memset(obj->verRef, 0, n * sizeof(int));
        memset(obj->verCrd, 0, 3 * sizeof(double));
      }
    } else {
      int *&idx = obj->*row.indices;
      int *&ref = obj->*row.refs;
      idx = (int *)freeAndMalloc(first, idx);
      if (idx) ref = (int *)freeAndMalloc(n * sizeof(int), ref);
      ok = idx && ref;
      if (ok) {
        memset(idx, 0, (size_t)row.nodes * sizeof(int));
        // Corners carry reference 0; other kinds get theirs from the filling pass.
        memset(ref, 0, (k == KIND_CORNER ? n : 1) * sizeof(int));
      }
    }
    if (!ok) {
      setStatusMessage(status, "Allocation failed for %s-arrays, size %lg Mb\n", row.label,
                       (double)first / 1048576.0);
      return 2;
    }
    obj->*row.capacity = obj->*row.count;
  }
  return 0;
}

// One pass; *opened: the library opened the file.
int runPass(int mode, const char *MshFile, zub_object *obj, ZubInt_Status *status, bool *opened) {
  Pass p;
  memset(&p, 0, sizeof p);
  p.mode = mode;
  p.obj = obj;
  p.status = status;
  const int rc = onePass(p, MshFile);
  if (opened) *opened = p.opened;
  return rc;
}

}  // namespace

int zub_SetMeshArraysFromCGNSFile(int mode, const char *MshFile, zub_object *obj,
                                  ZubInt_Status *status) {
  return runPass(mode, MshFile, obj, status, nullptr);
}

int zub_OpenMeshCGNS(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  // The mesh replaces everything the object held, as with the other readers; after a failure
  // the object is empty, never counts over arrays that do not hold them.
  freeMeshObject(obj);
  // A FIFO would block the library's open and a device feed it without end.
  struct stat sb;
  if (stat(MshFile, &sb) == 0 && !S_ISREG(sb.st_mode)) {
    printf("  not a regular file\n");
    setStatusMessage(status, "Cannot open mesh file %s\n  not a regular file\n", MshFile);
    return 2;
  }
  std::string why;
  if (zubcgns::ContainerKind(MshFile, &why) == 0) {
    printf("%s\n", why.c_str());
    setStatusMessage(status, "Cannot open mesh file %s\n%s\n", MshFile, why.c_str());
    return 2;
  }
  ZubInt_Status pass{};
  for (int mode = 0; mode < 2; mode++) {
    if (mode == 1 && allocateArrays(obj, &pass)) {
      setStatusMessage(status, "%s", pass.msg);
      freeMeshObject(obj);
      return 2;
    }
    bool opened = false;
    if (runPass(mode, MshFile, obj, &pass, &opened)) {
      printf("%s\n", pass.msg);
      // A file the library opened and whose mesh it refused was not a file that cannot be
      // opened: the first line says which of the two, the reason follows.
      setStatusMessage(status, "%s mesh file %s\n%s\n", opened ? "Cannot read" : "Cannot open",
                       MshFile, pass.msg);
      freeMeshObject(obj);
      return 2;
    }
  }
  setStatusFileName(status, "%s", MshFile);
  return 0;
}
