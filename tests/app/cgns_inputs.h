// CGNS inputs of the conversion cases, written by the CGNS library.
#ifndef ZUB_TESTS_APP_CGNS_INPUTS_H
#define ZUB_TESTS_APP_CGNS_INPUTS_H

#include <cgnslib.h>
#include <gtest/gtest.h>

#include <string>

namespace apptest {

// One tetrahedron on the unit corner, with a pressure 1, 2, 3, 4 at its vertices unless bare.
inline void writeCgnsTetrahedron(const std::string &path, bool bare = false) {
  int fn = 0, base = 0, zone = 0, c = 0, sec = 0, sol = 0, f = 0;
  ASSERT_EQ(cg_open(path.c_str(), CG_MODE_WRITE, &fn), 0) << cg_get_error();
  cg_base_write(fn, "Base", 3, 3, &base);
  cgsize_t size[3] = {4, 1, 0};
  cg_zone_write(fn, base, "Zone", size, CGNS_ENUMV(Unstructured), &zone);
  const double x[4] = {0, 1, 0, 0}, y[4] = {0, 0, 1, 0}, z[4] = {0, 0, 0, 1}, p[4] = {1, 2, 3, 4};
  cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateX", x, &c);
  cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateY", y, &c);
  cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateZ", z, &c);
  const cgsize_t tet[4] = {1, 2, 3, 4};
  cg_section_write(fn, base, zone, "Tets", CGNS_ENUMV(TETRA_4), 1, 1, 0, tet, &sec);
  if (!bare) {
    cg_sol_write(fn, base, zone, "Flow", CGNS_ENUMV(Vertex), &sol);
    ASSERT_EQ(cg_field_write(fn, base, zone, sol, CGNS_ENUMV(RealDouble), "Pressure", p, &f), 0) << cg_get_error();
  }
  cg_close(fn);
}

}  // namespace apptest

#endif
