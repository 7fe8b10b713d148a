// Rotation of an object about an axis through a centre.
#include <cmath>
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;

TEST(EditRotate, VerticesTurnAboutAxisThroughCentre) {
  struct Case {
    double axis[3], centre[3], angle, in[3], out[3];
  } cases[] = {
      {{0, 0, 1}, {0, 0, 0}, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 0, 0}, kPi / 2, {0, 1, 0}, {-1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, kPi / 2, {2, 0, 0}, {1, 1, 0}},
      {{0, 0, 1}, {0, 0, 0}, 0.0, {0.3, -2, 5}, {0.3, -2, 5}},
      {{1, 0, 0}, {0, 0, 0}, kPi, {0, 1, 2}, {0, -1, -2}},
  };
  for (const Case &c : cases) {
    EditMesh m;
    m.vertices({{c.in[0], c.in[1], c.in[2]}});
    captured([&] { EXPECT_EQ(0, zub_RotateObject(m.obj, c.axis, c.centre, c.angle)); });
    for (int i = 0; i < 3; i++) EXPECT_NEAR(c.out[i], m.obj->verCrd[3 + i], 1e-12) << i;
  }
}

TEST(EditRotate, PrintsAxisMatrixAndTranslation) {
  EditMesh m;
  m.vertices({{1, 0, 0}});
  const double axis[3] = {1, 0, 0}, centre[3] = {1, 2, 3};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, 0.0); });
  EXPECT_EQ("Axis 1.000000 0.000000 0.000000 \n1.000000 0.000000 0.000000 \n0.000000 1.000000 0.000000 \n"
            "0.000000 0.000000 1.000000 \nTraRot -1.000000 -2.000000 -3.000000 \n",
            out);
}

// 3-D vectors turn as directions; scalars stay; a metric only says it is not turned, once.
TEST(EditRotate, FieldsFollowTheirKind) {
  EditMesh m;
  m.vertices({{2, 0, 0}, {3, 0, 0}});
  zub_solution *scal = EditMesh::field(&m.obj->verSol, 1, 1, 1, {5, 6});
  zub_solution *vec = EditMesh::field(&m.obj->verSol, 2, 1, 3, {1, 0, 0, 0, 0, 2});
  zub_solution *met = EditMesh::field(&m.obj->verSol, 3, 1, 6, std::vector<double>(12, 1.0));
  const double axis[3] = {0, 0, 1}, centre[3] = {1, 0, 0};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  EXPECT_EQ(5.0, scal->sol[1]);
  EXPECT_EQ(6.0, scal->sol[2]);
  const double want[6] = {0, 1, 0, 0, 0, 2};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(want[i], vec->sol[3 + i], 1e-12) << i;
  for (int i = 6; i < 18; i++) EXPECT_EQ(1.0, met->sol[i]);
  size_t first = out.find("zub_RotateObject: rotation of metrix not considered \n");
  EXPECT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, out.find("zub_RotateObject: rotation of metrix", first + 1));
}

// A field at elements turns as the field at vertices does: every node of every element of a
// degree-1 field, the single value of a degree-0 one.
TEST(EditRotate, ElementVectorFieldsTurnWithTheirElements) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.obj->nbrTet = m.obj->maxTet = 2;
  m.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}, {1, 2, 3, 4}}, 4);
  m.obj->tetRef = EditMesh::refs({1, 1});
  zub_solution *plain = EditMesh::field(&m.obj->tetSol, 2, 1, 3, {1, 0, 0, 0, 2, 0});
  zub_solution *nodal = EditMesh::field(&m.obj->tetSol, 2, 4, 3, std::vector<double>(24, 1.0));
  nodal->deg = 1;
  EditMesh::field(&m.obj->hexSol, 3, 1, 6, std::vector<double>(6, 1.0));
  const double axis[3] = {0, 0, 1}, centre[3] = {5, 5, 5};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  // (x, y, z) becomes (-y, x, z) whatever the centre.
  const double plainWant[6] = {0, 1, 0, -2, 0, 0};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(plainWant[i], plain->sol[3 + i], 1e-12) << i;
  for (int node = 0; node < 8; node++) {
    const double *v = &nodal->sol[3 * (4 + node)];
    EXPECT_NEAR(-1.0, v[0], 1e-12) << node;
    EXPECT_NEAR(1.0, v[1], 1e-12) << node;
    EXPECT_EQ(1.0, v[2]) << node;
  }
  // The metric at the hexahedra only says, once, that it is not turned.
  const std::string afterMatrix = out.substr(out.find('\n', out.find("TraRot")) + 1);
  EXPECT_EQ("zub_RotateObject: rotation of metrix not considered \n", afterMatrix);
}

TEST(EditRotate, TwoDimensionalVectorsStayAndAreReportedOnce) {
  EditMesh m;
  m.obj->dim = 2;
  m.vertices({{1, 0, 0}, {2, 0, 0}});
  zub_solution *vec = EditMesh::field(&m.obj->verSol, 2, 1, 2, {1, 0, 0, 1});
  const double axis[3] = {0, 0, 1}, centre[3] = {0, 0, 0};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  size_t first = out.find("zub_RotateObject: rotation of 2d vector not considered \n");
  EXPECT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, out.find("zub_RotateObject: rotation of 2d", first + 1));
  const double same[4] = {1, 0, 0, 1};
  for (int i = 0; i < 4; i++) EXPECT_EQ(same[i], vec->sol[2 + i]);
  EXPECT_NEAR(1.0, m.obj->verCrd[4], 1e-12);
}

}  // namespace
