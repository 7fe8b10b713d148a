// A CGNS name given to the program's file entry points reaches the CGNS readers.
#include "cgns_fixture.h"

#include "meshlib/meshlib.h"

using namespace cgnstest;

// Writes a one-tetrahedron CGNS file with a Pressure field at its vertices, then hands the same
// name to the mesh and solution entry points. The writer's scope ends before the file is opened,
// and the solution is read into the object that the mesh call filled.
TEST(CgnsRouting, OpenMeshAndOpenSolutionReadCgnsNames) {
  std::string path = tempPath("routing");
  {
    Writer w(path);
    int z = w.zone(4, 1);
    w.section(z, CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 3, 4});
    int s = 0;
    ASSERT_EQ(cg_sol_write(w.fn, w.base, z, "Flow", CGNS_ENUMV(Vertex), &s), 0) << cg_get_error();
    const double p[4] = {1.5, 2.5, 3.5, 4.5};
    int f = 0;
    ASSERT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "Pressure", p, &f), 0);
  }
  Mesh m;
  ASSERT_EQ(zub_OpenMesh(m.obj, path.c_str(), &m.st), 0) << m.st.msg;
  EXPECT_EQ(m.count(8), 1);
  EXPECT_EQ(m.nodes(8, 1), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(zub_OpenSolution(m.obj, path.c_str(), &m.st), 0) << m.st.msg;
  const zub_solution *sol = m.obj->verSol;
  ASSERT_NE(sol, nullptr);
  EXPECT_EQ(sol->next, nullptr);
  EXPECT_EQ(sol->nbrEnt, 4);
  // Values are stored from slot 1, so p[0] lands in sol[1] and p[3] in sol[4].
  EXPECT_EQ(sol->sol[1], 1.5);
  EXPECT_EQ(sol->sol[4], 4.5);
  std::remove(path.c_str());
}
