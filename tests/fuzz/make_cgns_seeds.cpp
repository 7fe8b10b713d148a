// Writes the seed files of fuzz_cgns with the CGNS library: small meshes of every zone and
// section form the readers know, with flow solutions.
//   make_cgns_seeds DIR     (the committed seeds: tests/fuzz/corpus/cgns)
#include <cgnslib.h>

#include "tests/common/adf_chunks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct File {
  int fn = -1, base = 0;
  File(const std::string &path, int cellDim, int physDim) {
    if (cg_open(path.c_str(), CG_MODE_WRITE, &fn)) fn = -1;
    if (fn >= 0) cg_base_write(fn, "Base", cellDim, physDim, &base);
  }
  ~File() {
    if (fn >= 0) cg_close(fn);
  }
  void coords(int z, int n, int physDim) {
    std::vector<double> x(n), y(n), w(n);
    for (int i = 0; i < n; i++) x[i] = i % 3, y[i] = (i / 3) % 3, w[i] = i / 9;
    int c = 0;
    cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateX", x.data(), &c);
    cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateY", y.data(), &c);
    if (physDim == 3) cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), "CoordinateZ", w.data(), &c);
  }
  int zone(const char *name, int n, int cells, int physDim) {
    cgsize_t size[3] = {n, cells, 0};
    int z = 0;
    cg_zone_write(fn, base, name, size, CGNS_ENUMV(Unstructured), &z);
    coords(z, n, physDim);
    return z;
  }
  void section(int z, const char *name, CGNS_ENUMT(ElementType_t) type, cgsize_t start,
               cgsize_t end, const std::vector<cgsize_t> &conn) {
    int s = 0;
    cg_section_write(fn, base, z, name, type, start, end, 0, conn.data(), &s);
  }
  void field(int z, const char *sol, CGNS_ENUMT(GridLocation_t) loc, const char *name,
             const std::vector<double> &v) {
    int s = 0, f = 0;
    int nsols = 0;
    cg_nsols(fn, base, z, &nsols);
    for (int k = 1; k <= nsols; k++) {
      char found[33];
      CGNS_ENUMT(GridLocation_t) l;
      cg_sol_info(fn, base, z, k, found, &l);
      if (std::string(found) == sol) s = k;
    }
    if (!s) cg_sol_write(fn, base, z, sol, loc, &s);
    cg_field_write(fn, base, z, s, CGNS_ENUMV(RealDouble), name, v.data(), &f);
  }
};

void writeSeeds(const std::string &dir, const std::string &form);

}  // namespace

// Each seed in both file forms: HDF5 (whose checksums stop most byte mutations at the
// library's open) and ADF (whose plain layout lets them reach the readers).
int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_cgns_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  cg_set_file_type(CG_FILE_HDF5);
  writeSeeds(dir, "hdf5_");
  cg_set_file_type(CG_FILE_ADF);
  writeSeeds(dir, "adf_");
  // ADF tables the readers check before the library reads them: a field in two data chunks
  // (a chunk table), beside the child tables of every seed.
  const std::string chunks = dir + "/adf_two_chunks.cgns";
  {
    File f(chunks, 3, 3);
    int z = f.zone("Zone01", 5, 2, 3);
    f.section(z, "Tets", CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
    f.field(z, "Cells", CGNS_ENUMV(CellCenter), "rho", {0.5, 1.5});
  }
  if (adftest::splitAdfData(chunks.c_str(), "/Base/Zone01/Cells/rho")) {
    fprintf(stderr, "make_cgns_seeds: cannot write %s\n", chunks.c_str());
    return 1;
  }
  return 0;
}

namespace {

void writeSeeds(const std::string &dir, const std::string &form) {
  auto name = [&](const char *stem) { return dir + "/" + form + stem; };
  {
    // Two tetrahedra with a boundary triangle, vertex and cell fields.
    File f(name("tetrahedra.cgns"), 3, 3);
    int z = f.zone("Zone01", 5, 2, 3);
    f.section(z, "Tets", CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
    f.section(z, "Bnd", CGNS_ENUMV(TRI_3), 3, 3, {1, 2, 3});
    f.field(z, "FlowSolution#A", CGNS_ENUMV(Vertex), "p", {1, 2, 3, 4, 5});
    f.field(z, "Cells", CGNS_ENUMV(CellCenter), "rho", {0.5, 1.5});
  }
  {
    // A MIXED section of a triangle and a quadrilateral in the plane, with edges.
    File f(name("mixed_2d.cgns"), 2, 2);
    int z = f.zone("Zone01", 6, 2, 2);
    std::vector<cgsize_t> conn = {CGNS_ENUMV(TRI_3), 1, 2, 4, CGNS_ENUMV(QUAD_4), 2, 3, 6, 5};
    std::vector<cgsize_t> offs = {0, 4, 9};
    int s = 0;
    cg_poly_section_write(f.fn, f.base, z, "Mixed", CGNS_ENUMV(MIXED), 1, 2, 0, conn.data(),
                          offs.data(), &s);
    f.section(z, "Edges", CGNS_ENUMV(BAR_2), 3, 4, {1, 2, 2, 3});
    f.field(z, "Cells", CGNS_ENUMV(CellCenter), "t", {7, 8});
  }
  {
    // Two structured zones, 3 x 3 x 2 vertices each, with vertex fields.
    File f(name("structured_3d.cgns"), 3, 3);
    for (const char *name : {"Zone01", "Zone02"}) {
      cgsize_t size[9] = {3, 3, 2, 2, 2, 1, 0, 0, 0};
      int z = 0;
      cg_zone_write(f.fn, f.base, name, size, CGNS_ENUMV(Structured), &z);
      f.coords(z, 18, 3);
      std::vector<double> v(18);
      for (int i = 0; i < 18; i++) v[i] = i;
      f.field(z, "Sol", CGNS_ENUMV(Vertex), "u", v);
    }
  }
  {
    // A structured quadrilateral grid in the plane.
    File f(name("structured_2d.cgns"), 2, 2);
    cgsize_t size[6] = {3, 3, 2, 2, 0, 0};
    int z = 0;
    cg_zone_write(f.fn, f.base, "Zone01", size, CGNS_ENUMV(Structured), &z);
    f.coords(z, 9, 2);
    f.field(z, "Cells", CGNS_ENUMV(CellCenter), "q", {1, 2, 3, 4});
  }
  {
    // A solution of twelve fields: its child table grows past the eight entries a node starts
    // with.
    File f(name("many_fields.cgns"), 3, 3);
    int z = f.zone("Zone01", 5, 2, 3);
    f.section(z, "Tets", CGNS_ENUMV(TETRA_4), 1, 2, {1, 2, 3, 4, 2, 3, 4, 5});
    int s = 0, field = 0;
    cg_sol_write(f.fn, f.base, z, "Cells", CGNS_ENUMV(CellCenter), &s);
    for (int k = 0; k < 12; k++) {
      const double v[2] = {1.0 * k, 2.0 * k};
      cg_field_write(f.fn, f.base, z, s, CGNS_ENUMV(RealDouble), ("q" + std::to_string(k)).c_str(), v, &field);
    }
  }
  {
    // High-order elements: a TETRA_10 and a HEXA_27 over 27 vertices.
    File f(name("high_order.cgns"), 3, 3);
    int z = f.zone("Zone01", 27, 2, 3);
    std::vector<cgsize_t> hex(27);
    for (int i = 0; i < 27; i++) hex[i] = i + 1;
    f.section(z, "Tet10", CGNS_ENUMV(TETRA_10), 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    f.section(z, "Hex27", CGNS_ENUMV(HEXA_27), 2, 2, hex);
  }
}

}  // namespace
