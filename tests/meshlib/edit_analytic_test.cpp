// Analytic test fields: the closed forms at hand-checkable points, the vertex field written to
// a file and read back, and the fields at the nodes of high-order surface fields.
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "tests/meshlib/edit_fixture.h"

namespace {

TEST(EditAnalytic, ClosedFormsAtCheckablePoints) {
  const double e1 = std::exp(-1.0);
  struct Case {
    const char *what;
    double got, want;
  } cases[] = {
      {"Mode at the origin", zub_AnalyticalMode(0, 0, 0, 1), 1},
      // cos of the double nearest pi/2, not 0.
      {"Mode at a quarter wavelength", zub_AnalyticalMode(0.25, 0, 0, 1), 6.123233995736766e-17},
      {"Mode at half a wavelength in y", zub_AnalyticalMode(0, 1, 0, 2), -1},
      {"SolQ1 at (1,1,1)", zub_AnalyticalSolQ1(1, 1, 1), 7},
      {"SolQ1 at (2,3,4)", zub_AnalyticalSolQ1(2, 3, 4), 2 + 3 + 4 + 6 + 8 + 12 + 24},
      {"SolQ2 at (1,1,1)", zub_AnalyticalSolQ2(1, 1, 1), 8},
      {"SolQ2 at (1,2,-1)", zub_AnalyticalSolQ2(1, 2, -1), 1 + 2 - 1 + 2 - 1 - 2 - 2 + 4},
      {"SolP1 at (1,2,3)", zub_AnalyticalSolP1(1, 2, 3), 6},
      {"SolP2 at (1,1,1)", zub_AnalyticalSolP2(1, 1, 1), 9},
      {"SolP2 at (2,0,-1)", zub_AnalyticalSolP2(2, 0, -1), 2 - 1 - 2 + 4 + 1},
      {"PlaneWave at half a wavelength", zub_AnalyticalPlaneWave(0.5, 1), -1},
      {"PlaneWave at the origin", zub_AnalyticalPlaneWave(0, 3), 1},
      {"GaussRad at the origin", zub_AnalyticalGaussRad(0, 0, 0, 2), 1},
      {"GaussRad at distance L (3,4,0), L 5", zub_AnalyticalGaussRad(3, 4, 0, 5), e1},
      {"GaussRad1 at its centre", zub_AnalyticalGaussRad1(1, 0, 0, 0.5), 1},
      {"GaussRad1 at distance L", zub_AnalyticalGaussRad1(1, 0, 2, 2), e1},
      {"Test at its centre", zub_AnalyticalTest(0.5, 0.5, 0, 1), -1},
      {"Test at (0.5, 0.5, 1)", zub_AnalyticalTest(0.5, 0.5, 1, 1), -e1},
  };
  for (const Case &c : cases) EXPECT_EQ(c.want, c.got) << c.what;
}

// A point whose t = (x - 0.4)(y - 0.4)(z - 0.4), formed in that order, is exactly `target`.
// With y - 0.4 = 0.25 and z - 0.4 = 0.5 exactly (0.65, 0.9) the two products are exact, and
// every double near 8 target is some x - 0.4: x is searched among the doubles around it.
const double kY = 0.65, kZ = 0.9;
double xFor(double target) {
  const double a = kY - 0.4, b = kZ - 0.4;
  EXPECT_EQ(0.25, a);
  EXPECT_EQ(0.5, b);
  double x = 0.4 + target / (a * b);
  for (int k = 0; k < 200; k++) {
    const double t = (x - 0.4) * a * b;
    if (t == target) return x;
    x = std::nextafter(x, t < target ? 10.0 : -10.0);
  }
  return NAN;
}

TEST(EditAnalytic, SolLosBandIncludesItsUpperBoundOnly) {
  const double upper = 0.12566370614359174, lower = -0.06283185307179587;
  struct Case {
    double x;
    bool inBand;
  } cases[] = {
      {xFor(upper), true},
      {xFor(lower), false},
      {0.45, true},   // t = 0.00625
      {1.7, false},   // t = 0.1625
      {0.1, true},    // t = -0.0375
      {-0.2, false},  // t = -0.075
  };
  for (const Case &c : cases) {
    ASSERT_FALSE(std::isnan(c.x));
    const double t = (c.x - 0.4) * (kY - 0.4) * (kZ - 0.4);
    const double want = c.inBand ? std::sin(50 * t) : 0.1 * std::sin(50 * t);
    double got = 0;
    std::string out = captured([&] { got = zub_AnalyticalSolLos(c.x, kY, kZ); });
    EXPECT_EQ(want, got) << c.x;
    char line[64];
    snprintf(line, sizeof line, "t = %f \nM_PI / 50 = 0.062832", t);
    EXPECT_EQ(line, out);
  }
  EXPECT_EQ(upper, (xFor(upper) - 0.4) * (kY - 0.4) * (kZ - 0.4));
  EXPECT_EQ(lower, (xFor(lower) - 0.4) * (kY - 0.4) * (kZ - 0.4));
}

std::string tempName(const char *suffix) {
  char dir[] = "/tmp/zub_analyticXXXXXX";
  EXPECT_NE(nullptr, mkdtemp(dir));
  return std::string(dir) + "/" + suffix;
}

TEST(EditAnalytic, VertexFieldWrittenInFrontOfExistingFields) {
  const std::vector<std::vector<double>> pts = {{0.5, 0.5, 0}, {0.5, 0.5, 1}, {0.5, 0.5, 2}};
  EditMesh m;
  m.vertices(pts);
  zub_solution *old = EditMesh::field(&m.obj->verSol, 1, 1, 1, {7, 8, 9});
  const std::string file = tempName("test.sol");
  ZubInt_Status st{};
  std::string out = captured([&] {
    EXPECT_EQ(0, zub_CreateAnalyticalSolutionAtVertices(m.obj, (char *)file.c_str(), "test", 3, 1.0, &st));
  });
  EXPECT_EQ(0u, out.find("nbrVer = 3 \nKeyword test \ndegSol 3 \n"
                         "iVer 1, val -1.000000 \niVer 2, val -0.367879 \niVer 3, val -0.018316 \n"
                         "Now write the solution \n"));
  EXPECT_EQ(std::string::npos, out.find("Error while writing"));
  const double want[4] = {0, -1, -std::exp(-1.0), -std::exp(-4.0)};
  ASSERT_NE(nullptr, m.obj->verSol);
  EXPECT_EQ(old, m.obj->verSol->next);  // the former field is kept behind the new one
  EXPECT_EQ(3, m.obj->verSol->nbrEnt);
  for (int i = 1; i <= 3; i++) EXPECT_NEAR(want[i], m.obj->verSol->sol[i], 1e-15) << i;

  // Read back: all three values, the last vertex's included, then the former field.
  EditMesh back;
  back.vertices(pts);
  ZubInt_Status rs{};
  ASSERT_EQ(0, zub_OpenSolutionLibKmf(back.obj, file.c_str(), &rs)) << rs.msg;
  const zub_solution *s = back.obj->verSol;
  ASSERT_NE(nullptr, s);
  ASSERT_EQ(3, s->nbrEnt);
  for (int i = 1; i <= 3; i++) EXPECT_NEAR(want[i], s->sol[i], 1e-15) << i;
  ASSERT_NE(nullptr, s->next);
  EXPECT_EQ(9.0, s->next->sol[3]);
  remove(file.c_str());
  rmdir(file.substr(0, file.rfind('/')).c_str());
}

TEST(EditAnalytic, FailedWriteIsReportedAndReturned) {
  EditMesh m;
  m.vertices({{0, 0, 0}});
  ZubInt_Status st{};
  // The parent of the name is a regular file: no one can write there, root included.
  std::string parent = testing::TempDir() + "edit_analytic_parent_file";
  FILE *f = fopen(parent.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  std::string name = parent + "/x.sol";
  std::string out = captured([&] {
    EXPECT_EQ(2, zub_CreateAnalyticalSolutionAtVertices(m.obj, name.c_str(), "test", 3, 1.0, &st));
  });
  remove(parent.c_str());
  EXPECT_NE(nullptr, m.obj->verSol);  // the field stays on the object
  EXPECT_NE(std::string::npos, out.find("Error while writing the solution d \n"));
  EXPECT_EQ(2, zub_CreateAnalyticalSolutionAtVertices(nullptr, (char *)"x.sol", "test", 3, 1.0, &st));
}

// The field of a keyword: the keyword names it and its lines, no degree line; a keyword outside
// the ten (they are case-sensitive) adds nothing and writes nothing.
TEST(EditAnalytic, VertexFieldOfAKeyword) {
  EditMesh m;
  m.vertices({{0.25, 0, 0}, {1, 2, 3}});
  const std::string file = tempName("mode.sol");
  ZubInt_Status st{};
  std::string out = captured([&] {
    EXPECT_EQ(0, zub_CreateAnalyticalFieldAtVertices(m.obj, file.c_str(), "SolQ1", 1.0, &st));
  });
  EXPECT_EQ(0u, out.find("nbrVer = 2 \nKeyword SolQ1 \niVer 1, val 0.250000 \niVer 2, val 23.000000 \n"
                         "Now write the solution \n"))
      << out;
  ASSERT_NE(nullptr, m.obj->verSol);
  EXPECT_STREQ("SolQ1", m.obj->verSol->name);
  EXPECT_EQ(1 + 2 + 3 + 2 + 3 + 6 + 6, m.obj->verSol->sol[2]);
  remove(file.c_str());
  rmdir(file.substr(0, file.rfind('/')).c_str());

  for (const char *keyword : {"mode", "Sol", "", "Tests"}) {
    EditMesh other;
    other.vertices({{0, 0, 0}});
    captured([&] {
      EXPECT_EQ(2, zub_CreateAnalyticalFieldAtVertices(other.obj, "never.sol", keyword, 1.0, &st)) << keyword;
    });
    EXPECT_EQ(nullptr, other.obj->verSol) << keyword;
  }
  EXPECT_EQ(2, zub_CreateAnalyticalFieldAtVertices(nullptr, "never.sol", "Mode", 1.0, &st));
  // The keywords in order, with the functions that take a length.
  std::string keywords;
  int takes = 0;
  for (int i = 0; const char *k = zub_GetAnalyticalKeyword(i, &takes); i++)
    keywords += std::string(k) + (takes ? "(L) " : " ");
  EXPECT_EQ("Mode(L) GaussRad(L) GaussRad1(L) SolQ1 SolQ2 SolP1 SolP2 PlaneWave(L) SolLos Test(L) ", keywords);
  EXPECT_EQ(nullptr, zub_GetAnalyticalKeyword(-1, nullptr));
}

// Straight-sided elements: the field nodes sit at the affine (triangle) or bilinear
// (quadrilateral) images of their reference positions.
TEST(EditAnalytic, FieldsAtHighOrderNodesOfTrianglesAndQuadrilaterals) {
  EditMesh m;
  m.obj->dim = 2;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  m.triangles({{1, 2, 3}}, {1});
  m.quads({{1, 4, 5, 6}}, {1});
  // A P2 triangle is taken through its corners only: the node list's middle entries do not move
  // the field nodes.
  m.obj->nbrP2Tri = m.obj->maxP2Tri = 1;
  m.obj->p2TriIdx = EditMesh::rows({{1, 2, 3, 6, 6, 6}}, 6);
  m.obj->p2TriRef = EditMesh::refs({1});
  zub_solution *kept = EditMesh::field(&m.obj->triSol, 1, 1, 1, {42});
  ZubInt_Status st{};

  std::string out = captured([&] {
    EXPECT_EQ(0, zub_CreateAnalyticalSolutionFromMesh(m.obj, (char *)"out", "SolP1", 2, 1.0, &st));
  });
  EXPECT_EQ(0u, out.find(" \nConstruction of a SolP1 solution \n"));
  EXPECT_NE(std::string::npos, out.find("Construction of the analytical solution done\n \n"));
  // Triangle: corners then the midpoints of edges 1-2, 2-3, 3-1.
  const std::vector<double> tri = {0, 1, 1, 0.5, 1, 0.5};
  for (zub_solution *list : {m.obj->triSol, m.obj->p2TriSol}) {
    const zub_solution *s = list == m.obj->triSol ? kept->next : list;
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("SolP1", s->name);
    EXPECT_EQ(2, s->deg);
    ASSERT_EQ(6, s->nbrNod);
    EXPECT_EQ(1, s->nbrEnt);
    for (int k = 0; k < 6; k++) EXPECT_EQ(tri[k], s->sol[6 + k]) << k;
  }
  EXPECT_EQ(42.0, kept->sol[1]);

  EditMesh q;
  q.vertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  q.quads({{1, 2, 3, 4}}, {1});
  captured([&] { EXPECT_EQ(0, zub_CreateAnalyticalSolutionFromMesh(q.obj, (char *)"out", "SolQ1", 1, 1.0, &st)); });
  captured([&] { EXPECT_EQ(0, zub_CreateAnalyticalSolutionFromMesh(q.obj, (char *)"out", "SolQ1", 0, 1.0, &st)); });
  const zub_solution *s = q.obj->quaSol;
  ASSERT_NE(nullptr, s);
  ASSERT_EQ(4, s->nbrNod);
  const double corners[4] = {0, 2, 2 + 2 + 4, 2};
  for (int k = 0; k < 4; k++) EXPECT_EQ(corners[k], s->sol[4 + k]) << k;
  ASSERT_NE(nullptr, s->next);
  EXPECT_EQ(1, s->next->nbrNod);
  EXPECT_EQ(3.0, s->next->sol[1]);  // at the centre (1, 1)
}

TEST(EditAnalytic, UnknownKeywordOrDegreeIsRefused) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.triangles({{1, 2, 3}}, {1});
  ZubInt_Status st{};
  std::string out = captured([&] {
    EXPECT_EQ(2, zub_CreateAnalyticalSolutionFromMesh(m.obj, (char *)"out", "Cosine", 1, 1.0, &st));
  });
  EXPECT_NE(std::string::npos, out.find("Please specify a keyword treated (for instance Mode) \n"));
  EXPECT_EQ(2, zub_CreateAnalyticalSolutionFromMesh(m.obj, (char *)"out", "Mode", 11, 1.0, &st));
  EXPECT_EQ(nullptr, m.obj->triSol);
  EXPECT_EQ(2, zub_CreateAnalyticalSolutionFromMesh(nullptr, (char *)"out", "Mode", 1, 1.0, &st));
}

}  // namespace
