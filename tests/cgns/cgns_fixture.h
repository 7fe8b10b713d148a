// Small CGNS files written by the CGNS library itself, and access to what a reader stored.
#ifndef ZUB_TESTS_CGNS_FIXTURE_H
#define ZUB_TESTS_CGNS_FIXTURE_H

#include "cgns/cgns.h"
#include "kmf/kmf.h"
#include "tests/common/adf_chunks.h"

#include <cgns_io.h>
#include <cgnslib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace cgnstest {

inline std::string tempPath(const std::string &stem) {
  return testing::TempDir() + "zub_cgns_" + std::to_string(getpid()) + "_" + stem + ".cgns";
}

// A file open for writing with one base; zones are added by the calls below.
struct Writer {
  int fn = -1, base = 0, names = 0;
  // Sibling nodes need distinct names, and the library hands zones back sorted by name:
  // Zone01, Zone02, ... keep file order.
  std::string next(const char *stem) {
    char buf[32];
    snprintf(buf, sizeof buf, "%s%02d", stem, ++names);
    return buf;
  }
  Writer(const std::string &path, int cellDim = 3, int physDim = 3) {
    EXPECT_EQ(cg_open(path.c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
    EXPECT_EQ(cg_base_write(fn, "Base", cellDim, physDim, &base), 0) << cg_get_error();
  }
  ~Writer() { close(); }
  void close() {
    if (fn >= 0) cg_close(fn);
    fn = -1;
  }
  // Unstructured zone of n vertices at x = i, y = 10 i, z = 100 i (i from 1).
  int zone(int n, int cells, int physDim = 3) {
    cgsize_t size[3] = {n, cells, 0};
    int z = 0;
    EXPECT_EQ(cg_zone_write(fn, base, next("Zone").c_str(), size, CGNS_ENUMV(Unstructured), &z), 0);
    coords(z, n, physDim);
    return z;
  }
  void coords(int z, int n, int physDim) {
    std::vector<double> x(n), y(n), zz(n);
    for (int i = 0; i < n; i++) x[i] = i + 1, y[i] = 10.0 * (i + 1), zz[i] = 100.0 * (i + 1);
    int c = 0;
    cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateX", x.data(), &c);
    cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateY", y.data(), &c);
    if (physDim == 3) cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateZ", zz.data(), &c);
  }
  // Unstructured zone whose vertex v (from 1) stands at xyz[3(v-1)], xyz[3(v-1)+1],
  // xyz[3(v-1)+2].
  int zoneAt(const std::vector<double> &xyz, int cells) {
    const int n = (int)xyz.size() / 3;
    cgsize_t size[3] = {n, cells, 0};
    int z = 0;
    EXPECT_EQ(cg_zone_write(fn, base, next("Zone").c_str(), size, CGNS_ENUMV(Unstructured), &z), 0);
    static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    std::vector<double> c(n);
    for (int k = 0, idx = 0; k < 3; k++) {
      for (int v = 0; v < n; v++) c[v] = xyz[3 * v + k];
      EXPECT_EQ(cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), names[k], c.data(), &idx), 0);
    }
    return z;
  }
  // Structured zone of ni x nj (x nk) vertices.
  int structured(int ni, int nj, int nk, int dim) {
    cgsize_t size[9];
    int z = 0;
    if (dim == 3) {
      cgsize_t s[9] = {ni, nj, nk, ni - 1, nj - 1, nk - 1, 0, 0, 0};
      std::copy(s, s + 9, size);
    } else {
      cgsize_t s[6] = {ni, nj, ni - 1, nj - 1, 0, 0};
      std::copy(s, s + 6, size);
    }
    EXPECT_EQ(cg_zone_write(fn, base, next("Zone").c_str(), size, CGNS_ENUMV(Structured), &z), 0) << cg_get_error();
    coords(z, ni * nj * (dim == 3 ? nk : 1), dim);
    return z;
  }
  int section(int z, CGNS_ENUMT(ElementType_t) type, cgsize_t start, cgsize_t end,
              const std::vector<cgsize_t> &conn) {
    int s = 0;
    EXPECT_EQ(cg_section_write(fn, base, z, next("Sec").c_str(), type, start, end, 0, conn.data(), &s), 0)
        << cg_get_error();
    return s;
  }
  // MIXED section from (type, nodes...) runs; the offsets follow from cg_npe.
  int mixed(int z, cgsize_t start, const std::vector<cgsize_t> &conn, int n) {
    std::vector<cgsize_t> offs(1, 0);
    size_t pos = 0;
    for (int e = 0; e < n; e++) {
      int npe = 0;
      cg_npe((CGNS_ENUMT(ElementType_t))conn[pos], &npe);
      if (npe < 1) npe = 0;
      pos += 1 + npe;
      offs.push_back((cgsize_t)std::min(pos, conn.size()));
    }
    int s = 0;
    EXPECT_EQ(cg_poly_section_write(fn, base, z, next("Mixed").c_str(), CGNS_ENUMV(MIXED), start,
                                    start + n - 1, 0, conn.data(), offs.data(), &s),
              0)
        << cg_get_error();
    return s;
  }
};

// Rewrites the data of node PATH of a closed file (for example
// "/Base/Zone01/Sec02/ElementRange") through the library's node interface, with VALUES as its
// new data (one-dimensional unless DIMS are given): the way to make the damaged files the mid-level calls refuse to
// write.
inline void patchNode(const std::string &file, const std::string &path,
                      const std::vector<long long> &values, std::vector<cgsize_t> dims = {}) {
  if (dims.empty()) dims = {(cgsize_t)values.size()};
  int cgio = -1;
  ASSERT_EQ(cgio_open_file(file.c_str(), CGIO_MODE_MODIFY, CGIO_FILE_NONE, &cgio), 0);
  double root = 0, id = 0;
  ASSERT_EQ(cgio_get_root_id(cgio, &root), 0);
  ASSERT_EQ(cgio_get_node_id(cgio, root, path.c_str(), &id), 0) << path;
  char type[CGIO_MAX_DATATYPE_LENGTH + 1] = "";
  ASSERT_EQ(cgio_get_data_type(cgio, id, type), 0);
  if (std::string(type) == "I8") {
    std::vector<int64_t> v(values.begin(), values.end());
    ASSERT_EQ(cgio_set_dimensions(cgio, id, "I8", (int)dims.size(), dims.data()), 0);
    ASSERT_EQ(cgio_write_all_data(cgio, id, v.data()), 0);
  } else {
    std::vector<int32_t> v(values.begin(), values.end());
    ASSERT_EQ(cgio_set_dimensions(cgio, id, "I4", (int)dims.size(), dims.data()), 0);
    ASSERT_EQ(cgio_write_all_data(cgio, id, v.data()), 0);
  }
  cgio_close_file(cgio);
}

// The same for a node of real data (a coordinate or a field), as doubles.
inline void patchRealNode(const std::string &file, const std::string &path,
                          const std::vector<double> &values) {
  int cgio = -1;
  ASSERT_EQ(cgio_open_file(file.c_str(), CGIO_MODE_MODIFY, CGIO_FILE_NONE, &cgio), 0);
  double root = 0, id = 0;
  ASSERT_EQ(cgio_get_root_id(cgio, &root), 0);
  ASSERT_EQ(cgio_get_node_id(cgio, root, path.c_str(), &id), 0) << path;
  cgsize_t dims[1] = {(cgsize_t)values.size()};
  ASSERT_EQ(cgio_set_dimensions(cgio, id, "R8", 1, dims), 0);
  ASSERT_EQ(cgio_write_all_data(cgio, id, values.data()), 0);
  cgio_close_file(cgio);
}

// The CGNS element types the readers store: the mesh object's type code for each, and the
// lattice kind and degree of the program's numbering of its nodes; the node count is the
// CGNS library's.
struct StoredType {
  const char *name;
  CGNS_ENUMT(ElementType_t) type;
  int entTyp;
  int kind;
  int deg;
  int npe() const {
    int n = 0;
    cg_npe(type, &n);
    return n;
  }
};
inline const std::vector<StoredType> &storedTypes() {
  static const std::vector<StoredType> types = {
      {"BAR_2", CGNS_ENUMV(BAR_2), 3, ZUB_LAT_EDG, 1},
      {"BAR_3", CGNS_ENUMV(BAR_3), 12, ZUB_LAT_EDG, 2},
      {"BAR_4", CGNS_ENUMV(BAR_4), 19, ZUB_LAT_EDG, 3},
      {"BAR_5", CGNS_ENUMV(BAR_5), 26, ZUB_LAT_EDG, 4},
      {"TRI_3", CGNS_ENUMV(TRI_3), 5, ZUB_LAT_TRI, 1},
      {"TRI_6", CGNS_ENUMV(TRI_6), 13, ZUB_LAT_TRI, 2},
      {"TRI_10", CGNS_ENUMV(TRI_10), 20, ZUB_LAT_TRI, 3},
      {"TRI_15", CGNS_ENUMV(TRI_15), 27, ZUB_LAT_TRI, 4},
      {"QUAD_4", CGNS_ENUMV(QUAD_4), 7, ZUB_LAT_QUA, 1},
      {"QUAD_9", CGNS_ENUMV(QUAD_9), 14, ZUB_LAT_QUA, 2},
      {"QUAD_16", CGNS_ENUMV(QUAD_16), 21, ZUB_LAT_QUA, 3},
      {"QUAD_25", CGNS_ENUMV(QUAD_25), 28, ZUB_LAT_QUA, 4},
      {"TETRA_4", CGNS_ENUMV(TETRA_4), 8, ZUB_LAT_TET, 1},
      {"TETRA_10", CGNS_ENUMV(TETRA_10), 15, ZUB_LAT_TET, 2},
      {"TETRA_20", CGNS_ENUMV(TETRA_20), 22, ZUB_LAT_TET, 3},
      {"TETRA_35", CGNS_ENUMV(TETRA_35), 29, ZUB_LAT_TET, 4},
      {"PYRA_5", CGNS_ENUMV(PYRA_5), 9, ZUB_LAT_PYR, 1},
      {"PYRA_14", CGNS_ENUMV(PYRA_14), 17, ZUB_LAT_PYR, 2},
      {"PYRA_30", CGNS_ENUMV(PYRA_30), 24, ZUB_LAT_PYR, 3},
      {"PYRA_55", CGNS_ENUMV(PYRA_55), 31, ZUB_LAT_PYR, 4},
      {"PENTA_6", CGNS_ENUMV(PENTA_6), 10, ZUB_LAT_PRI, 1},
      {"PENTA_18", CGNS_ENUMV(PENTA_18), 18, ZUB_LAT_PRI, 2},
      {"PENTA_40", CGNS_ENUMV(PENTA_40), 25, ZUB_LAT_PRI, 3},
      {"PENTA_75", CGNS_ENUMV(PENTA_75), 32, ZUB_LAT_PRI, 4},
      {"HEXA_8", CGNS_ENUMV(HEXA_8), 11, ZUB_LAT_HEX, 1},
      {"HEXA_27", CGNS_ENUMV(HEXA_27), 16, ZUB_LAT_HEX, 2},
      {"HEXA_64", CGNS_ENUMV(HEXA_64), 23, ZUB_LAT_HEX, 3},
      {"HEXA_125", CGNS_ENUMV(HEXA_125), 30, ZUB_LAT_HEX, 4},
  };
  return types;
}

struct Mesh {
  zub_object *obj = nullptr;
  ZubInt_Status st{};
  Mesh() { zub_NewInterface(&obj); }
  ~Mesh() { zub_FreeInterface(&obj); }
  int open(const std::string &path) { return zub_OpenMeshCGNS(obj, path.c_str(), &st); }
  // Element i of a type code: its nodes and reference.
  std::vector<int> nodes(int typ, int i) {
    int n = 0, nod = 0;
    int *idx = (int *)zub_GetIndicesArray(obj, typ, &n, &nod, &st);
    if (!idx || i < 1 || i > n) return {};
    return std::vector<int>(idx + i * nod, idx + i * nod + nod);
  }
  int ref(int typ, int i) { return zub_GetReferenceArray(obj, typ, &st)[i]; }
  int count(int typ) {
    int n = 0;
    zub_GetNumberOfEntities(obj, typ, &n, &st);
    return n;
  }
};

// What the library reads back from zone 1 of base 1: every section, and the coordinates.
struct SectionInfo {
  std::string name;
  int type;
  long start, end;
  std::vector<long> conn;
};

inline std::vector<SectionInfo> sectionsOf(const std::string &path, std::vector<long> *zoneSize) {
  std::vector<SectionInfo> out;
  int fn = -1, nsec = 0;
  if (cg_open(path.c_str(), CG_MODE_READ, &fn)) return out;
  char zname[33];
  cgsize_t size[3] = {0, 0, 0};
  cg_zone_read(fn, 1, 1, zname, size);
  zoneSize->assign(size, size + 3);
  cg_nsections(fn, 1, 1, &nsec);
  for (int s = 1; s <= nsec; s++) {
    char name[33];
    CGNS_ENUMT(ElementType_t) type;
    cgsize_t start, end;
    int nb, pf, npe = 0;
    cg_section_read(fn, 1, 1, s, name, &type, &start, &end, &nb, &pf);
    cg_npe(type, &npe);
    std::vector<cgsize_t> conn((end - start + 1) * npe);
    cg_elements_read(fn, 1, 1, s, conn.data(), nullptr);
    out.push_back({name, (int)type, (long)start, (long)end, std::vector<long>(conn.begin(), conn.end())});
  }
  cg_close(fn);
  return out;
}

// Coordinates of the vertices of zone 1 of base 1, x y z per vertex from vertex 1.
inline std::vector<double> coordinatesOf(const std::string &path) {
  std::vector<double> out;
  int fn = -1;
  if (cg_open(path.c_str(), CG_MODE_READ, &fn)) return out;
  char zname[33];
  cgsize_t size[3] = {0, 0, 0};
  cg_zone_read(fn, 1, 1, zname, size);
  out.assign(3 * (size_t)size[0], 0.0);
  static const char *names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
  std::vector<double> c((size_t)size[0]);
  for (int k = 0; k < 3; k++) {
    cgsize_t lo = 1, hi = size[0];
    if (cg_coord_read(fn, 1, 1, names[k], CGNS_ENUMV(RealDouble), &lo, &hi, c.data())) continue;
    for (cgsize_t v = 0; v < size[0]; v++) out[3 * v + k] = c[v];
  }
  cg_close(fn);
  return out;
}

// A tetrahedron mesh written as an ADF file; `vertices` beyond 4 make the file large (24
// bytes each), so that the section's nodes stand megabytes in.
inline void writeAdfTetrahedron(const std::string &p, int vertices = 4) {
  cg_set_file_type(CG_FILE_ADF);
  {
    Writer w(p);
    int z = w.zone(vertices, 1);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
  }
  cg_set_file_type(CG_FILE_NONE);
}

// The bytes of a file; `text` written over them at `at`.
inline std::string fileBytes(const std::string &p) {
  std::string bytes;
  FILE *f = fopen(p.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  fclose(f);
  return bytes;
}
inline void putBytes(const std::string &p, long at, const std::string &text) {
  FILE *f = fopen(p.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  fseek(f, at, SEEK_SET);
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// Where the ADF node header named `name` stands (the tag "NoDe", then the name in 32 bytes
// padded with blanks), the first one of that name; npos when there is none.
inline size_t adfHeaderAt(const std::string &bytes, const char *name) {
  std::string header = std::string("NoDe") + name;
  header.resize(4 + 32, ' ');
  return bytes.find(header);
}
// An ADF file place as its 12 characters: 4096-byte blocks in 8 hexadecimal digits, then the
// offset in the block in 4; and back.
inline std::string adfPlaceText(long long place) {
  char buf[16];
  snprintf(buf, sizeof buf, "%08llX%04llX", place / 4096, place % 4096);
  return buf;
}
inline long long adfPlaceAt(const std::string &bytes, size_t at) {
  return std::stoll(bytes.substr(at, 8), nullptr, 16) * 4096 + std::stoll(bytes.substr(at + 8, 4), nullptr, 16);
}

// Overwrites `text` at `offset` bytes into the ADF node header named `name`.
inline void patchAdfHeader(const std::string &p, const char *name, long offset, const char *text) {
  const size_t at = adfHeaderAt(fileBytes(p), name);
  ASSERT_NE(at, std::string::npos) << name;
  putBytes(p, (long)at + offset, text);
}

// Node PATH's data in two chunks (tests/common/adf_chunks.h).
inline void splitAdfData(const std::string &file, const std::string &path) {
  ASSERT_EQ(adftest::splitAdfData(file.c_str(), path.c_str()), 0) << path;
}

}  // namespace cgnstest

#endif
