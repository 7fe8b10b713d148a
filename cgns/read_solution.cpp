// The CGNS solution reader: the flow solutions of the first base, zone by zone, onto a mesh
// object read from the same file, with the mesh reader's numbering of vertices and elements.
//
// The file is distrusted: every range is checked against the record it is read into before
// the library writes there, so a file that does not describe the mesh object is refused
// instead of writing past an array. Value arrays start zeroed, so a field read that fails
// leaves zeros, never uninitialised memory.
#include "cgns/cgns.h"
#include "cgns/element_tables.h"

#include <cgnslib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zubcgns;

namespace {

const int kBase = 1;

bool isReal(CGNS_ENUMT(DataType_t) t) {
  return t == CGNS_ENUMV(RealDouble) || t == CGNS_ENUMV(RealSingle);
}

struct SolScan {
  int nfields = 0;
  int location = 0;
  int nreal = 0;
  std::string name;
  std::vector<std::string> fields;
  std::vector<int> real;
};

// The points of a flow solution written on a point set (cg_sol_ptset_write): its values are
// those of the set's points alone, in the set's order. At the cells of an unstructured zone the
// points are element numbers, which the zone's faces and edges share with its cells.
struct PointSet {
  enum Kind { None, List, Range } kind = None;
  int64_t points = 0;   // how many points it names
  bool leading = true;  // the points 1, 2, ... in order, as the whole-zone layouts take them
  bool read = false;    // the points below were read (an unstructured zone's set)
  int64_t lo = 0;       // a range: its first point
  std::vector<cgsize_t> list;  // a list: its points
  int64_t at(int64_t i) const { return kind == Range ? lo + i : (int64_t)list[(size_t)i]; }
};

struct Reader {
  int fn = -1;
  int cellDim = 0, physDim = 0;
  zub_object *obj;
  ZubInt_Status *status;
  const char *path;
  // Records by kind row (kKinds index) and field position.
  std::vector<zub_solution *> recs[NBR_KINDS];
  // The new lists, one per kind row: they reach the object only once the whole file has been
  // read, so a failed read leaves the object's fields as they were.
  zub_solution *staged[NBR_KINDS] = {};
  int64_t count[NBR_KINDS] = {};

  int fail(const char *msg) {
    cg_close(fn);
    report(msg);
    abandon();
    return 2;
  }
  void abandon() {
    for (int k = 0; k < NBR_KINDS; k++) {
      zub_freesol(staged[k]);
      staged[k] = nullptr;
      recs[k].clear();
    }
  }
  // Each kind row read replaces the object's list of that row; the others keep theirs.
  void install() {
    for (int k = 0; k < NBR_KINDS; k++) {
      if (!staged[k]) continue;
      zub_solution *zub_object::*head = kKinds[k].sols;
      zub_freesol(obj->*head);
      obj->*head = staged[k];
      staged[k] = nullptr;
    }
  }
  // The reader's text, then the file on the next line.
  void report(const char *msg) {
    size_t n = strlen(msg);
    setStatusMessage(status, "%s%sin CGNS solution file %s\n", msg,
                     (n > 0 && msg[n - 1] == '\n') ? "" : "\n", path);
  }
  int mismatch() {
    return fail("  CGNS solution file holds more vertices or elements than the mesh");
  }
  // The point set of the solution being read; None when it covers the zone. A set at the cells
  // of an unstructured zone that is read gives one value per cell or, from element 1 on, one
  // per element number (setByNumber).
  PointSet set;
  bool setByNumber = false;
  const char *setWord() const { return set.kind == PointSet::List ? "list" : "range"; }
  // A solution on a point set that does not give a value to every vertex or cell of the zone
  // in their order: its values cannot be placed, and the file is not damaged for it. `why`
  // names the element at fault in a set at the cells.
  int pointSetRefused(int z, const SolScan &sc, const std::string &why = std::string()) {
    char msg[600];
    if (!why.empty())
      snprintf(msg, sizeof msg, "  flow solution %s in zone %d gives its fields on a point %s "
               "(%lld points) that is not every cell of the zone in order: %s",
               sc.name.c_str(), z, setWord(), (long long)set.points, why.c_str());
    else
      snprintf(msg, sizeof msg,
               "  flow solution %s in zone %d gives its fields on a point %s (%lld points): %s",
               sc.name.c_str(), z, setWord(), (long long)set.points,
               set.kind == PointSet::List ? "fields on point lists are not read"
                                          : "fields on part of a zone are not read");
    return fail(msg);
  }
  // A field whose data do not cover what it is read for: its values would be read from
  // outside the array, or the mesh left with slots no value reached.
  int fieldSize(int z, const SolScan &sc, const std::string &field, int64_t have, int64_t want) {
    if (set.kind != PointSet::None) return pointSetRefused(z, sc);
    char msg[400];
    snprintf(msg, sizeof msg, "  field %s of flow solution %s in zone %d holds %lld values for "
             "%lld %s", field.c_str(), sc.name.c_str(), z, (long long)have, (long long)want,
             sc.location == CGNS_ENUMV(Vertex) ? "vertices" : "cells");
    return fail(msg);
  }
};

std::vector<SolScan> scanZone(Reader &r, int z, bool warn) {
  std::vector<SolScan> out;
  int nsols = 0;
  if (cg_nsols(r.fn, kBase, z, &nsols)) nsols = 0;
  for (int s = 1; s <= nsols; s++) {
    SolScan sc;
    char name[33] = "";
    CGNS_ENUMT(GridLocation_t) loc = CGNS_ENUMV(GridLocationNull);
    if (cg_sol_info(r.fn, kBase, z, s, name, &loc)) {
      printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
    }
    sc.name = name;
    sc.location = (int)loc;
    if (cg_nfields(r.fn, kBase, z, s, &sc.nfields)) sc.nfields = 0;
    for (int f = 1; f <= sc.nfields; f++) {
      char fname[33] = "";
      CGNS_ENUMT(DataType_t) type = CGNS_ENUMV(DataTypeNull);
      if (cg_field_info(r.fn, kBase, z, s, f, &type, fname))
        printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
      sc.fields.push_back(fname);
      sc.real.push_back(isReal(type));
      if (isReal(type)) {
        sc.nreal++;
        if (warn && f == 1 && loc != CGNS_ENUMV(Vertex) && loc != CGNS_ENUMV(CellCenter))
          printf("  %%%% Warning in CGNS File Reader: Solution %s with type %s is not supported\n",
                 name, gridLocationName(loc));
      } else if (warn) {
        printf("  %%%% Warning in CGNS File Reader: Skipping Field %s of %s. RealDouble or "
               "RealSingle Fields are required.\n",
               fname, name);
      }
    }
    out.push_back(sc);
  }
  return out;
}

// The point set of solution S of zone Z, of index dimension idim (1 for an unstructured zone);
// a structured zone's set counts as leading only when it is the range of the whole zone,
// whose extent per index is given in whole. most: the most points a list of the zone may
// name at the solution's location (its vertices, or its cells and element numbers).
PointSet pointSetOf(int fn, int z, int s, int idim, const int64_t *whole, int64_t most) {
  PointSet p;
  CGNS_ENUMT(PointSetType_t) type = CGNS_ENUMV(PointSetTypeNull);
  cgsize_t n = 0;
  if (cg_sol_ptset_info(fn, kBase, z, s, &type, &n) || type == CGNS_ENUMV(PointSetTypeNull) || n < 1) return p;
  const bool range = type == CGNS_ENUMV(PointRange) || type == CGNS_ENUMV(PointRangeDonor) ||
                     type == CGNS_ENUMV(ElementRange);
  p.kind = range ? PointSet::Range : PointSet::List;
  p.points = n;
  p.leading = false;
  // Refused before anything is held for it: a range of other than two points, a list of a
  // structured zone (never the zone's own order), and a list of more points than the zone has
  // there (a count, with its fields' lengths, that a damaged file may give far beyond what it
  // holds).
  if ((range && n != 2) || (!range && (idim != 1 || n > most))) return p;
  std::vector<cgsize_t> pts((size_t)n * idim);
  if (cg_sol_ptset_read(fn, kBase, z, s, pts.data())) return p;
  p.leading = true;
  p.read = idim == 1;
  if (range) {
    p.points = 1;
    p.lo = pts[0];
    for (int d = 0; d < idim; d++) {
      const int64_t lo = pts[d], hi = pts[idim + d];
      p.points *= hi >= lo ? hi - lo + 1 : 0;
      p.leading = p.leading && lo == 1 && (idim == 1 || hi == whole[d]);
    }
    return p;
  }
  for (cgsize_t i = 0; i < n && p.leading; i++) p.leading = pts[(size_t)i] == i + 1;
  p.list = std::move(pts);
  return p;
}

std::string fieldName(const std::string &sol, const std::string &field) {
  size_t hash = sol.find('#');
  std::string name = (hash != std::string::npos && hash + 1 < sol.size())
                         ? sol.substr(hash + 1) + "/" + field
                         : field;
  return name.substr(0, 2047);
}

int makeRecords(Reader &r, int k, const std::vector<std::string> &names) {
  int64_t n = r.obj->*kKinds[k].count;
  zub_solution *prev = nullptr;
  for (const std::string &name : names) {
    zub_solution *rec = zub_addsol(prev);
    double *vals = rec ? (double *)calloc((size_t)n + 1, sizeof(double)) : nullptr;
    if (!vals) {
      if (prev) prev->next = nullptr;
      free(rec);
      return r.fail("  unable to malloc CGNS I/O work array");
    }
    rec->own = 1;
    rec->dim = r.obj->dim;
    rec->nbrEnt = (int)n;
    rec->kind = 1;
    snprintf(rec->name, sizeof rec->name, "%s", name.c_str());
    rec->sol = vals;
    rec->ite = 0;
    rec->deg = 0;
    rec->nbrNod = 1;
    rec->tim = 0.0;
    if (!prev) r.staged[k] = rec;
    prev = rec;
    r.recs[k].push_back(rec);
  }
  return 0;
}

// Reads entries and types of a MIXED section; returns the kind row of each element (-1 for
// elements of no cell-centred kind) and sets the CGNS type of each in types.
std::vector<int> mixedKinds(Reader &r, int z, int s, int64_t n, std::vector<signed char> &types) {
  std::vector<int> kinds;
  cgsize_t size = 0;
  if (n < 1 || cg_ElementDataSize(r.fn, kBase, z, s, &size) || size < 1) return kinds;
  // Offsets of another length than the range's, or data of more than one dimension, would be
  // written past the arrays below.
  const int64_t offsets = sectionArrayLength(r.fn, kBase, z, s, "ElementStartOffset");
  const int64_t values = sectionArrayLength(r.fn, kBase, z, s, "ElementConnectivity");
  if ((offsets >= 0 && offsets != n + 1) || (values >= 0 && values != size)) return kinds;
  std::vector<cgsize_t> conn((size_t)size), offs((size_t)n + 1);
  if (cg_poly_elements_read(r.fn, kBase, z, s, conn.data(), offs.data(), nullptr)) return kinds;
  int64_t pos = 0;
  for (int64_t i = 0; i < n && pos < size; i++) {
    long typ = (long)conn[pos++];
    int npe = 0;
    if (typ < 0 || typ >= NofValidElementTypes ||
        cg_npe((CGNS_ENUMT(ElementType_t))typ, &npe) || npe < 1) {
      printf("  %%%% Warning in CGNS File Reader: Number of Nodes invalid for element %s\n",
             elementTypeName(typ));
      break;
    }
    if (pos + npe > size) break;
    const TypeRow *t = findType(typ);
    kinds.push_back(t && t->cellDim == r.cellDim ? t->kind : -1);
    types.push_back((signed char)typ);
    pos += npe;
  }
  return kinds;
}

// The cells of one section of an unstructured zone: its elements of the base's cell
// dimension, which alone carry cell-centred values. Faces and edges beside them, in a plain or
// a MIXED section, are boundary elements and have none.
struct SectionCells {
  bool mixed = false;
  int64_t first = 0, last = 0;  // the section's first and last element numbers
  int type = -1;                // plain section: the CGNS type of its elements
  int kind = -1;                // plain section of cells: the kind row of its elements
  std::vector<int> kinds;       // MIXED section: the kind row of each element, -1 for no cell
  std::vector<signed char> types;  // MIXED section: the CGNS type of each element
  int64_t cells = 0;            // cells of the section
  int64_t lastCell = 0;         // element number of its last cell
  int64_t before = 0;           // cells of the zone numbered below the section's first element
  bool isCell(int64_t e) const {
    const int64_t i = e - first;
    return mixed ? i >= 0 && i < (int64_t)kinds.size() && kinds[(size_t)i] >= 0 : cells > 0;
  }
};

struct ZoneCells {
  std::vector<SectionCells> sections;  // every section of the zone, in file order
  std::vector<size_t> byFirst;         // the sections in the order of their first element
  int64_t cells = 0;                   // the zone's cells
  int64_t firstCell = 0, lastCell = 0; // the first element of the first section of cells, and
                                       // the largest element number of a cell
  int64_t lastElement = 0;             // the largest element number of any section
  // The section that holds element number e, or null.
  const SectionCells *sectionOf(int64_t e) const {
    auto it = std::upper_bound(byFirst.begin(), byFirst.end(), e,
                               [&](int64_t v, size_t i) { return v < sections[i].first; });
    if (it == byFirst.begin()) return nullptr;
    const SectionCells &sec = sections[*(it - 1)];
    return e <= sec.last ? &sec : nullptr;
  }
};

// The cells of an unstructured zone, section by section in file order, and their counts per
// kind row added to `add` as the mesh reader numbers them. 2 (file closed) for a zone without
// sections.
int zoneCells(Reader &r, int z, ZoneCells &zc, int64_t *add) {
  int nsec = 0;
  if (cg_nsections(r.fn, kBase, z, &nsec)) nsec = 0;
  if (nsec < 1) return r.fail(" no element sections are specified in CGNS mesh file");
  for (int s = 1; s <= nsec; s++) {
    char name[33];
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t start = 0, end = -1;
    int nb, pf;
    if (cg_section_read(r.fn, kBase, z, s, name, &type, &start, &end, &nb, &pf)) continue;
    zc.lastElement = std::max(zc.lastElement, (int64_t)end);
    SectionCells sec;
    sec.first = start;
    sec.last = end;
    sec.type = (int)type;
    const int64_t n = (int64_t)end - start + 1;
    if ((int)type == CG_TYPE_MIXED) {
      sec.mixed = true;
      sec.kinds = mixedKinds(r, z, s, n, sec.types);
      for (size_t i = 0; i < sec.kinds.size(); i++)
        if (sec.kinds[i] >= 0) {
          add[sec.kinds[i]]++;
          sec.cells++;
          sec.lastCell = sec.first + (int64_t)i;
        }
    } else if (const TypeRow *t = findType(type)) {
      if (t->cellDim == r.cellDim && n > 0) {
        sec.kind = t->kind;
        sec.cells = n;
        sec.lastCell = end;
        add[t->kind] += n;
      }
    }
    zc.sections.push_back(std::move(sec));
  }
  // A cell's place among the zone's cells follows its element number, whatever the order of
  // the sections in the file; the ranges of a zone's sections do not overlap.
  zc.byFirst.resize(zc.sections.size());
  for (size_t i = 0; i < zc.byFirst.size(); i++) zc.byFirst[i] = i;
  std::sort(zc.byFirst.begin(), zc.byFirst.end(),
            [&](size_t a, size_t b) { return zc.sections[a].first < zc.sections[b].first; });
  for (size_t i : zc.byFirst) {
    SectionCells &sec = zc.sections[i];
    sec.before = zc.cells;
    if (sec.cells > 0 && zc.cells == 0) zc.firstCell = sec.first;
    zc.cells += sec.cells;
    zc.lastCell = std::max(zc.lastCell, sec.lastCell);
  }
  return 0;
}

// What element number e of the zone is, for a line that refuses it as a cell.
std::string elementWord(const ZoneCells &zc, int64_t e) {
  char buf[120];
  const SectionCells *sec = zc.sectionOf(e);
  if (!sec) {
    snprintf(buf, sizeof buf, "element %lld is no element of the zone", (long long)e);
    return buf;
  }
  const int64_t i = e - sec->first;
  const int type = !sec->mixed                      ? sec->type
                   : i < (int64_t)sec->types.size() ? sec->types[(size_t)i]
                                                    : -1;
  static const char *const kDims[4] = {"a node", "an edge", "a face", "a volume element"};
  const TypeRow *t = findType(type);
  if (t)
    snprintf(buf, sizeof buf, "element %lld is %s, not a cell", (long long)e, kDims[t->cellDim]);
  else
    snprintf(buf, sizeof buf, "element %lld is an element of type %s, not a cell", (long long)e,
             type >= 0 ? elementTypeName(type) : "unknown");
  return buf;
}

// Judges the point set of a cell-centred solution of an unstructured zone against the zone's
// cell numbers. It is read when it names every cell once in the order of their element
// numbers (one value per cell, wherever the cells' numbers start), or names the element
// numbers 1, 2, ... on to at least the last cell (one value per element number, the layout of
// a field over the whole zone that covers its faces as well). Returns the line of a set that
// is neither, naming the first element at fault; an empty text and byNumber otherwise.
std::string cellSetFault(const ZoneCells &zc, const PointSet &set, bool *byNumber) {
  const int64_t n = set.points;
  *byNumber = n > 0 && set.leading && set.at(n - 1) >= zc.lastCell;
  if (*byNumber) return std::string();
  // The zone's cells in element-number order, one after the other.
  size_t o = 0;
  int64_t e = 0;
  auto nextCell = [&]() -> int64_t {
    for (; o < zc.byFirst.size(); o++, e = 0) {
      const SectionCells &sec = zc.sections[zc.byFirst[o]];
      if (sec.cells == 0) continue;
      if (e == 0) e = sec.first;
      for (; e <= sec.lastCell; e++)
        if (sec.isCell(e)) return e++;
    }
    return -1;
  };
  char buf[200];
  int64_t cell = nextCell();
  for (int64_t i = 0; i < n; i++) {
    const int64_t p = set.at(i);
    if (p == cell) {
      cell = nextCell();
      continue;
    }
    const SectionCells *sec = zc.sectionOf(p);
    if (!sec || !sec->isCell(p)) return elementWord(zc, p);
    // Every cell below `cell` has been named once already.
    if (cell < 0 || p < cell) {
      snprintf(buf, sizeof buf, "element %lld is named twice", (long long)p);
      return buf;
    }
    for (int64_t k = i + 1; set.kind == PointSet::List && k < n; k++)
      if (set.at(k) == cell) {
        snprintf(buf, sizeof buf, "element %lld is named before element %lld", (long long)p,
                 (long long)cell);
        return buf;
      }
    break;
  }
  if (cell < 0) return std::string();
  snprintf(buf, sizeof buf, "element %lld, a cell, is not in the %s", (long long)cell,
           set.kind == PointSet::List ? "list" : "range");
  return buf;
}

// Reads field FIELD of solution S over [lo, hi] into dst; 2 when the library cannot. Its
// length was checked before: a read that fails is a file cut short or unreadable, and the
// read fails as a whole (zeros in the field's place would be taken for data).
int readField(Reader &r, int z, int s, const SolScan &sc, const std::string &field,
              cgsize_t *lo, cgsize_t *hi, double *dst) {
  if (!cg_field_read(r.fn, kBase, z, s, field.c_str(), CGNS_ENUMV(RealDouble), lo, hi, dst))
    return 0;
  char msg[400];
  snprintf(msg, sizeof msg, "  unable to read field %s of flow solution %s in zone %d",
           field.c_str(), sc.name.c_str(), z);
  return r.fail(msg);
}

// Reads real field FIELD of cell-centred solution S of unstructured zone Z into the records at
// cell-field position C of each kind, from the zone's starting indices START on. The values
// are found by either of the two layouts files hold: one value per element number up to the
// last cell (a file whose cells are numbered from 1, or whose field also covers its boundary
// elements), or one value per cell of the zone, the cells taken in the order of their element
// numbers (the zone's cell count, which the CGNS library writes whatever the numbering, so
// boundary elements numbered before the cells or among them, in MIXED sections too). Where the
// cells are numbered 1 to their count the two are one.
int readCellField(Reader &r, int z, int s, const SolScan &sc, const std::string &field,
                  const ZoneCells &zc, const int64_t *start, size_t c) {
  const int64_t have = dataArrayLength(r.fn, kBase, z, "FlowSolution_t", s, field.c_str());
  bool byNumber = zc.firstCell >= 1 && have >= zc.lastCell;
  if (r.set.kind != PointSet::None) {
    // A set judged readable: its layout is the set's, one value per point. The library refuses
    // at its open a field of another length than its set; this keeps the reads within the field
    // whatever it lets through.
    byNumber = r.setByNumber;
    if (have != r.set.points) {
      char msg[400];
      snprintf(msg, sizeof msg, "  field %s of flow solution %s in zone %d holds %lld values for "
               "the %lld points of its point %s", field.c_str(), sc.name.c_str(), z,
               (long long)have, (long long)r.set.points, r.setWord());
      return r.fail(msg);
    }
  } else if (!byNumber && have != zc.cells) {
    return r.fieldSize(z, sc, field, have, zc.cells);
  }
  int64_t w[NBR_KINDS];
  memcpy(w, start, sizeof w);
  std::vector<double> scratch;
  for (const SectionCells &sec : zc.sections) {
    if (sec.cells == 0) continue;
    cgsize_t lo[1], hi[1];
    lo[0] = (cgsize_t)(byNumber ? sec.first : sec.before + 1);
    hi[0] = (cgsize_t)(byNumber ? sec.lastCell : sec.before + sec.cells);
    if (!sec.mixed) {
      const int k = sec.kind;
      if (c >= r.recs[k].size() || w[k] + sec.cells > r.recs[k][c]->nbrEnt) return r.mismatch();
      if (readField(r, z, s, sc, field, lo, hi, r.recs[k][c]->sol + w[k] + 1)) return 2;
      w[k] += sec.cells;
      continue;
    }
    scratch.assign((size_t)(hi[0] - lo[0] + 1), 0.0);
    if (readField(r, z, s, sc, field, lo, hi, scratch.data())) return 2;
    // By number the i-th element of the section takes the i-th value read; by cell the j-th
    // cell takes the j-th.
    size_t j = 0;
    for (size_t i = 0; i < sec.kinds.size(); i++) {
      const int k = sec.kinds[i];
      if (k < 0) continue;
      if (c >= r.recs[k].size() || w[k] + 1 > r.recs[k][c]->nbrEnt) return r.mismatch();
      r.recs[k][c]->sol[++w[k]] = scratch[byNumber ? i : j];
      j++;
    }
  }
  return 0;
}

}  // namespace

int zub_OpenSolutionCGNS(zub_object *obj, const char *SolFile, ZubInt_Status *status) {
  Reader r;
  r.obj = obj;
  r.status = status;
  r.path = SolFile;
  r.fn = -1;
  if (!obj || !SolFile) {
    setStatusMessage(status, "  unable to open CGNS solution file");
    return 2;
  }
  // A FIFO would block the library's open and a device feed it without end.
  struct stat sb;
  if (stat(SolFile, &sb) == 0 && !S_ISREG(sb.st_mode)) {
    setStatusMessage(status, "  unable to open CGNS solution file\n  not a regular file\n"
                     "in CGNS solution file %s\n", SolFile);
    return 2;
  }
  std::string why;
  if (zubcgns::ContainerKind(SolFile, &why) == 0) {
    setStatusMessage(status, "  unable to open CGNS solution file\n%s\nin CGNS solution file %s\n",
                     why.c_str(), SolFile);
    return 2;
  }
  if (cg_open(SolFile, CG_MODE_READ, &r.fn) || r.fn < 0) {
    r.report("  unable to open CGNS solution file");
    return 2;
  }
  int nbases = 0;
  if (cg_nbases(r.fn, &nbases)) printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
  if (nbases != 1) printf("  %%%% Warning in CGNS File Reader: only the first base is considered\n");
  char baseName[33];
  if (cg_base_read(r.fn, kBase, baseName, &r.cellDim, &r.physDim))
    printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
  if (r.physDim != 2 && r.physDim != 3)
    return r.fail("  only 2D/3D physical dimensions are allowed in CGNS file");
  if (r.cellDim != 2 && r.cellDim != 3)
    return r.fail("  only 2D/3D cell dimensions are allowed in CGNS file");
  int nzones = 0;
  if (cg_nzones(r.fn, kBase, &nzones)) {
    printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
    nzones = 0;
  }
  if (nzones < 1) return r.fail("  No Solution field is given in CGNS file\n");

  std::vector<SolScan> first = scanZone(r, 1, true);
  bool failed = false;
  for (int z = 2; z <= nzones; z++) {
    std::vector<SolScan> other = scanZone(r, z, false);
    if (other.size() != first.size()) {
      char msg[200];
      snprintf(msg, sizeof msg, "  the number of flow solutions needs to be the same in every "
               "zone: %d (Zone 1) and %d (Zone %d)", (int)first.size(), (int)other.size(), z);
      r.report(msg);
      failed = true;
      continue;
    }
    for (size_t s = 0; s < first.size(); s++) {
      const SolScan &a = first[s], &b = other[s];
      if (a.nfields != b.nfields) {
        r.report("  For each flow solution the number of fields needs to stay the same from one zone to another");
        failed = true;
        continue;
      }
      if (a.location != b.location) {
        r.report("  For each flow solution the grid location of the fields needs to stay the same from one zone to another");
        failed = true;
        continue;
      }
      for (int f = 0; f < a.nfields; f++)
        if (a.fields[f] != b.fields[f]) {
          r.report("  For each flow solution the name of the fields needs to stay the same from one zone to another");
          failed = true;
        }
      if (a.nreal != b.nreal) {
        r.report("  For each flow solution the data type of the fields of the fields needs to stay the same from one zone to another");
        failed = true;
      }
    }
  }
  if (failed) {
    cg_close(r.fn);
    return 2;
  }
  std::vector<std::string> verNames, cellNames;
  for (const SolScan &sc : first)
    for (int f = 0; f < sc.nfields; f++) {
      if (!sc.real[f]) continue;
      if (sc.location == CGNS_ENUMV(Vertex)) verNames.push_back(fieldName(sc.name, sc.fields[f]));
      if (sc.location == CGNS_ENUMV(CellCenter)) cellNames.push_back(fieldName(sc.name, sc.fields[f]));
    }
  if (verNames.size() + cellNames.size() < 1)
    return r.fail("  No Solution field is given in CGNS file\n");
  printf("  %%%% INFO CGNS File Reader: %d Fields at vertices and %d Fields at elements are detected\n",
         (int)verNames.size(), (int)cellNames.size());
  if (!verNames.empty() && obj->nbrVer > 0 && makeRecords(r, KIND_VERTEX, verNames)) return 2;
  if (!cellNames.empty())
    for (const TypeRow &t : kTypes)
      if (t.cellDim == r.cellDim && obj->*kKinds[t.kind].count > 0 &&
          makeRecords(r, t.kind, cellNames))
        return 2;

  for (int z = 1; z <= nzones; z++) {
    int64_t start[NBR_KINDS];
    memcpy(start, r.count, sizeof start);
    CGNS_ENUMT(ZoneType_t) ztype = CGNS_ENUMV(ZoneTypeNull);
    cgsize_t size[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    char zname[33];
    if (cg_zone_type(r.fn, kBase, z, &ztype)) printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
    if (cg_zone_read(r.fn, kBase, z, zname, size)) printf("  %%%% Warning in CGNS File Reader: %s\n", cg_get_error());
    if (size[0] < 1) {
      char msg[100];
      snprintf(msg, sizeof msg, "  no vertices are specified in Zone %d", z);
      r.report(msg);
    }
    bool structured = ztype == CGNS_ENUMV(Structured);
    int64_t ni = size[0], nj = size[1], nk = r.physDim == 3 ? size[2] : 1;
    if (structured && r.cellDim != r.physDim)
      return r.fail("  structured zones need equal cell and physical dimensions in CGNS file");
    int64_t zoneVer = structured ? ((ni < 1 || nj < 1 || nk < 1) ? 0 : ni * nj * nk) : size[0];
    if (zoneVer < 1) return r.fail("  no vertices are specified in CGNS mesh file");
    r.count[KIND_VERTEX] += zoneVer;
    int cellKind = r.physDim == 3 ? KIND_HEX : KIND_QUAD;
    ZoneCells zc;
    if (structured)
      r.count[cellKind] += (ni - 1) * (nj - 1) * (r.physDim == 3 ? nk - 1 : 1);
    else if (zoneCells(r, z, zc, r.count))
      return 2;

    int nsols = 0;
    if (cg_nsols(r.fn, kBase, z, &nsols) || nsols < 1) {
      char msg[100];
      snprintf(msg, sizeof msg, " no solutions are specified in Zone %d", z);
      r.report(msg);
      continue;  // the zone is passed over
    }
    size_t verIdx = 0, cellIdx = 0;
    for (int s = 1; s <= nsols; s++) {
      const SolScan &sc = first[s - 1];
      // A solution on a set of points other than the zone's own, in their order, is refused;
      // one on the leading points is read as the zone's layouts are, and its length checked.
      // At the cells of an unstructured zone the set is judged against the cells' element
      // numbers, which need not start at 1 (faces numbered first).
      int64_t extent[3] = {size[0], size[1], size[2]};
      if (structured && sc.location == CGNS_ENUMV(CellCenter))
        for (int64_t &e : extent) e -= 1;
      const int64_t most =
          sc.location == CGNS_ENUMV(Vertex) ? zoneVer : std::max(zc.cells, zc.lastElement);
      r.setByNumber = false;
      r.set = sc.nreal > 0 ? pointSetOf(r.fn, z, s, structured ? r.physDim : 1, extent, most) : PointSet{};
      if (!structured && sc.location == CGNS_ENUMV(CellCenter) && r.set.read && zc.cells > 0) {
        const std::string why = cellSetFault(zc, r.set, &r.setByNumber);
        if (!why.empty()) return r.pointSetRefused(z, sc, why);
      } else if (r.set.kind != PointSet::None && !r.set.leading) {
        return r.pointSetRefused(z, sc);
      }
      if (sc.location == CGNS_ENUMV(Vertex)) {
        cgsize_t lo[3] = {1, 1, 1}, hi[3] = {(cgsize_t)zoneVer, 1, 1};
        if (structured)
          for (int d = 0; d < r.physDim; d++) hi[d] = size[d];
        for (int f = 0; f < sc.nfields; f++) {
          if (!sc.real[f]) continue;
          if (verIdx >= r.recs[KIND_VERTEX].size()) return r.mismatch();
          zub_solution *rec = r.recs[KIND_VERTEX][verIdx++];
          if (start[KIND_VERTEX] + zoneVer > rec->nbrEnt) return r.mismatch();
          int64_t have = dataArrayLength(r.fn, kBase, z, "FlowSolution_t", s, sc.fields[f].c_str());
          if (have != zoneVer) return r.fieldSize(z, sc, sc.fields[f], have, zoneVer);
          if (readField(r, z, s, sc, sc.fields[f], lo, hi, rec->sol + start[KIND_VERTEX] + 1))
            return 2;
        }
      } else if (sc.location == CGNS_ENUMV(CellCenter) && structured) {
        cgsize_t lo[3] = {1, 1, 1}, hi[3] = {(cgsize_t)(ni - 1), (cgsize_t)(nj - 1), (cgsize_t)(nk - 1)};
        int64_t n = (ni - 1) * (nj - 1) * (r.physDim == 3 ? nk - 1 : 1);
        for (int f = 0; f < sc.nfields; f++) {
          if (!sc.real[f]) continue;
          size_t c = cellIdx++;
          if (n < 1) continue;
          if (c >= r.recs[cellKind].size()) return r.mismatch();
          zub_solution *rec = r.recs[cellKind][c];
          if (start[cellKind] + n > rec->nbrEnt) return r.mismatch();
          int64_t have = dataArrayLength(r.fn, kBase, z, "FlowSolution_t", s, sc.fields[f].c_str());
          if (have != n) return r.fieldSize(z, sc, sc.fields[f], have, n);
          if (readField(r, z, s, sc, sc.fields[f], lo, hi, rec->sol + start[cellKind] + 1))
            return 2;
        }
      } else if (sc.location == CGNS_ENUMV(CellCenter)) {
        for (int f = 0; f < sc.nfields; f++) {
          if (!sc.real[f]) continue;
          const size_t c = cellIdx++;
          if (zc.cells < 1) continue;
          if (readCellField(r, z, s, sc, sc.fields[f], zc, start, c)) return 2;
        }
      }
    }
  }
  // Every record must have been filled: a file of fewer vertices or elements than the mesh
  // would leave the values of the others at zero, taken for data.
  for (int k = 0; k < NBR_KINDS; k++)
    if (!r.recs[k].empty() && r.count[k] != r.obj->*kKinds[k].count) {
      char msg[200];
      snprintf(msg, sizeof msg, "  the CGNS solution file gives values for %lld %s entities "
               "where the mesh has %d", (long long)r.count[k], kKinds[k].label,
               r.obj->*kKinds[k].count);
      return r.fail(msg);
    }
  cg_close(r.fn);
  r.install();
  return 0;
}
