// Rotation of an object about an axis through a centre.
#include <algorithm>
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

// 3-D vectors turn as directions; scalars stay; nothing is printed after the matrix lines.
TEST(EditRotate, FieldsFollowTheirKind) {
  EditMesh m;
  m.vertices({{2, 0, 0}, {3, 0, 0}});
  zub_solution *scal = EditMesh::field(&m.obj->verSol, 1, 1, 1, {5, 6});
  zub_solution *vec = EditMesh::field(&m.obj->verSol, 2, 1, 3, {1, 0, 0, 0, 0, 2});
  const double axis[3] = {0, 0, 1}, centre[3] = {1, 0, 0};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  EXPECT_EQ(5.0, scal->sol[1]);
  EXPECT_EQ(6.0, scal->sol[2]);
  const double want[6] = {0, 1, 0, 0, 0, 2};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(want[i], vec->sol[3 + i], 1e-12) << i;
  EXPECT_EQ("", out.substr(out.find('\n', out.find("TraRot")) + 1));
}

// Normals and tangents are directions: they turn about the origin whatever the centre, as do
// the vector fields of the polygons; a polygon's scalar stays.
TEST(EditRotate, NormalsTangentsAndPolygonFieldsTurn) {
  EditMesh m;
  m.vertices({{2, 0, 0}});
  m.obj->nbrNor = m.obj->maxNor = 2;
  m.obj->norCrd = (double *)calloc(9, sizeof(double));
  const double normals[6] = {1, 0, 0, 0, 0, 1};
  std::copy(normals, normals + 6, m.obj->norCrd + 3);
  m.obj->nbrTan = 1;
  m.obj->tanCrd = (double *)calloc(6, sizeof(double));
  m.obj->tanCrd[4] = 2;  // (0, 2, 0)
  zub_solution *scal = EditMesh::field(&m.obj->bndPolSol, 1, 1, 1, {7});
  zub_solution *vec = EditMesh::field(&m.obj->polyhSol, 2, 1, 3, {0, 3, 0});
  const double axis[3] = {0, 0, 1}, centre[3] = {5, 5, 5};
  captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  const double wantNormals[6] = {0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; i++) EXPECT_NEAR(wantNormals[i], m.obj->norCrd[3 + i], 1e-12) << i;
  const double wantTangent[3] = {-2, 0, 0}, wantVector[3] = {-3, 0, 0};
  for (int i = 0; i < 3; i++) {
    EXPECT_NEAR(wantTangent[i], m.obj->tanCrd[3 + i], 1e-12) << i;
    EXPECT_NEAR(wantVector[i], vec->sol[3 + i], 1e-12) << i;
  }
  EXPECT_EQ(7.0, scal->sol[1]);
}

// A matrix field turns to R M R^T. The expected matrices are built from their eigenvectors or
// factors turned by hand: a metric sum of l_i e_i e_i^T turned by R is sum of l_i (R e_i)(R e_i)^T,
// and a product a b^T becomes (R a)(R b)^T.
TEST(EditRotate, MatricesTurnWithTheirEigenvectors) {
  using M3 = std::vector<std::vector<double>>;
  auto outer = [](const std::vector<double> &a, const std::vector<double> &b) {
    M3 m(3, std::vector<double>(3));
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[i][j] = a[i] * b[j];
    return m;
  };
  auto sum = [](const M3 &a, const M3 &b) {
    M3 m = a;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) m[i][j] += b[i][j];
    return m;
  };
  auto scaled = [](double l, const M3 &a) {
    M3 m = a;
    for (auto &row : m)
      for (double &v : row) v *= l;
    return m;
  };
  // Eigenvalues 1, 4, 9 along x, y, z.
  const std::vector<double> ex = {1, 0, 0}, ey = {0, 1, 0}, ez = {0, 0, 1};
  const M3 diagonal = sum(sum(outer(ex, ex), scaled(4, outer(ey, ey))), scaled(9, outer(ez, ez)));
  const double s3 = 1 / std::sqrt(3.0);
  struct Case {
    const char *label;
    double axis[3], angle;
    int kind;
    M3 in, out;
  } cases[] = {
      // 90 degrees about z: x goes to y, y to -x.
      {"metric about z", {0, 0, 1}, kPi / 2, 3, diagonal,
       sum(sum(outer(ey, ey), scaled(4, outer(ex, ex))), scaled(9, outer(ez, ez)))},
      // 120 degrees about (1, 1, 1): x goes to y, y to z, z to x.
      {"metric about the diagonal", {s3, s3, s3}, 2 * kPi / 3, 3, diagonal,
       sum(sum(outer(ey, ey), scaled(4, outer(ez, ez))), scaled(9, outer(ex, ex)))},
      // u u^T with u = (1, 2, 3); 90 degrees about z turns u to (-2, 1, 3).
      {"metric of rank one", {0, 0, 1}, kPi / 2, 3, outer({1, 2, 3}, {1, 2, 3}), outer({-2, 1, 3}, {-2, 1, 3})},
      // a b^T with a = (1, 2, 3), b = (0, -1, 5); 90 degrees about x turns (x, y, z) to (x, -z, y).
      {"full matrix", {1, 0, 0}, kPi / 2, 4, outer({1, 2, 3}, {0, -1, 5}), outer({1, -3, 2}, {0, -5, -1})},
  };
  auto stored = [](const M3 &m, int kind) {
    if (kind == 3) return std::vector<double>{m[0][0], m[0][1], m[0][2], m[1][1], m[1][2], m[2][2]};
    std::vector<double> v;
    for (const auto &row : m) v.insert(v.end(), row.begin(), row.end());
    return v;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EditMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m.obj->nbrTet = m.obj->maxTet = 1;
    m.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}}, 4);
    m.obj->tetRef = EditMesh::refs({1});
    const std::vector<double> in = stored(c.in, c.kind), want = stored(c.out, c.kind);
    const int w = (int)in.size();
    std::vector<double> vertices, nodes;
    for (int k = 0; k < 4; k++) vertices.insert(vertices.end(), in.begin(), in.end());
    nodes = vertices;  // one element, four nodes
    zub_solution *atVertices = EditMesh::field(&m.obj->verSol, c.kind, 1, w, vertices);
    zub_solution *atElement = EditMesh::field(&m.obj->tetSol, c.kind, 1, w, std::vector<double>(in));
    zub_solution *atNodes = EditMesh::field(&m.obj->tetSol, c.kind, 4, w, nodes);
    atNodes->deg = 1;
    const double centre[3] = {7, -3, 2};  // matrices turn about the origin whatever the centre
    const std::string out = captured([&] { zub_RotateObject(m.obj, c.axis, centre, c.angle); });
    EXPECT_EQ("", out.substr(out.find('\n', out.find("TraRot")) + 1));
    for (const zub_solution *f : {atVertices, atElement, atNodes}) {
      const int values = f->nbrEnt * f->nbrNod;
      for (int at = 0; at < values; at++)
        for (int i = 0; i < w; i++)
          EXPECT_NEAR(want[i], f->sol[(f->nbrNod + at) * w + i], 1e-12) << f->nbrNod << " " << at << " " << i;
    }
  }
}

// Matrices of a 2-D mesh stay, as its vectors do: one line for each such field.
TEST(EditRotate, TwoDimensionalMatricesStayAndAreReportedOnce) {
  EditMesh m;
  m.obj->dim = 2;
  m.vertices({{1, 0, 0}, {2, 0, 0}});
  zub_solution *met = EditMesh::field(&m.obj->verSol, 3, 1, 3, {1, 2, 3, 4, 5, 6});
  zub_solution *mat = EditMesh::field(&m.obj->verSol, 4, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  const double axis[3] = {0, 0, 1}, centre[3] = {0, 0, 0};
  std::string out = captured([&] { zub_RotateObject(m.obj, axis, centre, kPi / 2); });
  EXPECT_EQ("zub_RotateObject: rotation of 2d matrix not considered \n"
            "zub_RotateObject: rotation of 2d matrix not considered \n",
            out.substr(out.find('\n', out.find("TraRot")) + 1));
  for (int i = 0; i < 6; i++) EXPECT_EQ(i + 1.0, met->sol[3 + i]);
  for (int i = 0; i < 8; i++) EXPECT_EQ(i + 1.0, mat->sol[4 + i]);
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
  EXPECT_EQ("", out.substr(out.find('\n', out.find("TraRot")) + 1));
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

// Cosine and sine of an angle in degrees against long double values of the true ones: exact at
// every multiple of 90 degrees (0 and +-1, where cos and sin of a rounded pi / 2 give 6e-17),
// within an ulp elsewhere, at any number of turns.
TEST(EditRotate, CosineAndSineOfDegreesAreExactAtQuarterTurns) {
  const double quarter[][3] = {{0, 1, 0},    {90, 0, 1},    {180, -1, 0}, {270, 0, -1}, {360, 1, 0},
                               {-90, 0, -1}, {-180, -1, 0}, {450, 0, 1},  {-630, 0, 1}, {9e15, 1, 0}};
  for (const auto &q : quarter) {
    double c = 7, s = 7;
    zub_CosSinOfDegrees(q[0], &c, &s);
    EXPECT_EQ(c, q[1]) << q[0];
    EXPECT_EQ(s, q[2]) << q[0];
  }
  const long double pi = 3.141592653589793238462643383279502884L;
  for (double d : {1.0, 30.0, 44.99, 45.0, 45.01, 60.0, 120.0, 135.0, 200.5, -30.0, 359.0, 3600.0 + 17.0}) {
    double c = 7, s = 7;
    zub_CosSinOfDegrees(d, &c, &s);
    const long double a = pi * (long double)std::fmod(d, 360.0) / 180.0L;
    EXPECT_NEAR(c, (double)cosl(a), 1.2e-16) << d;
    EXPECT_NEAR(s, (double)sinl(a), 1.2e-16) << d;
  }
  double c = 0, s = 0;
  zub_CosSinOfDegrees(std::nan(""), &c, &s);
  EXPECT_TRUE(std::isnan(c) && std::isnan(s));
}

// By degrees, a quarter turn about z through the origin takes (x, y, z) to (-y, x, z) bit for
// bit, at any scale; about x through a centre, a half turn to the mirror across the axis.
TEST(EditRotate, QuarterTurnsByDegreesLandOnExactCoordinates) {
  for (double scale : {1e-8, 1.0, 1e6, 1e300}) {
    EditMesh m;
    m.vertices({{0.3 * scale, -0.7 * scale, 0.1 * scale}});
    const double axis[3] = {0, 0, 1}, centre[3] = {0, 0, 0};
    captured([&] { EXPECT_EQ(0, zub_RotateObjectByDegrees(m.obj, axis, centre, 90)); });
    EXPECT_EQ(m.obj->verCrd[3], 0.7 * scale);
    EXPECT_EQ(m.obj->verCrd[4], 0.3 * scale);
    EXPECT_EQ(m.obj->verCrd[5], 0.1 * scale);
  }
  EditMesh m;
  m.vertices({{5, 3, -2}});
  const double axis[3] = {1, 0, 0}, centre[3] = {0, 1, 1};
  captured([&] { EXPECT_EQ(0, zub_RotateObjectByDegrees(m.obj, axis, centre, 180)); });
  EXPECT_EQ(m.obj->verCrd[3], 5);
  EXPECT_EQ(m.obj->verCrd[4], -1);
  EXPECT_EQ(m.obj->verCrd[5], 4);
}

}  // namespace
