// The batch extraction tools on small meshes: cuts of a surface by planes, normals at the
// vertices of boundary edges, plot over a line. Outputs are compared with texts worked out by
// hand (crossings at halves and quarters, so every number is exact); failures return 1 and
// leave no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"
#include "tests/common/scratch_dir.h"
#include "tests/common/line_rows.h"
#include "viewer/viewer_tools.h"

namespace {

class Extraction : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(zub_NewInterface(&obj), 0);
  }
  void TearDown() override {
    zub_FreeInterface(&obj);
    ScratchDirTest::TearDown();
  }
  void put(const std::string& name, const std::string& text) {
    FILE* f = std::fopen(name.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  std::string get(const std::string& name) {
    std::string t;
    return zubReadTextFile(name.c_str(), t) ? t : "<none>";
  }
  bool exists(const std::string& name) { return access(name.c_str(), F_OK) == 0; }
  // Mesh text (and fields when given) read into obj.
  void mesh(const std::string& text, const std::string& fields = "") {
    ZubInt_Status st = {};
    put("in.mesh", text);
    ASSERT_EQ(zub_OpenMesh(obj, "in.mesh", &st), 0) << st.msg;
    if (!fields.empty()) {
      put("in.sol", fields);
      ASSERT_EQ(zub_OpenSolution(obj, "in.sol", &st), 0) << st.msg;
    }
  }
  // Runs f, returning its result and its console text.
  template <typename F>
  int run(F f, std::string* out) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    const int r = f();
    std::fflush(stdout);
    *out = testing::internal::GetCapturedStdout();
    return r;
  }

  zub_object* obj = nullptr;
};

// A scalar field at vertices.
std::string scalarField(int dim, const std::vector<double>& v) {
  std::ostringstream s;
  s << "MeshVersionFormatted 2\nDimension " << dim << "\nSolAtVertices\n" << v.size() << "\n1 1\n";
  for (double x : v) s << x << "\n";
  s << "End\n";
  return s.str();
}

// Unit strips of two triangles (z = 0), one per x offset, the strip at offset k with reference
// k + 1: vertices (x, 0), (x+1, 0), (x, 1), (x+1, 1); field x + 10 y.
void strips(const std::vector<double>& offsets, std::string* mesh, std::string* field) {
  std::ostringstream m, t;
  std::vector<double> f;
  m << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << 4 * offsets.size() << "\n";
  for (size_t k = 0; k < offsets.size(); k++) {
    const double x = offsets[k];
    const double corners[4][2] = {{x, 0}, {x + 1, 0}, {x, 1}, {x + 1, 1}};
    for (const double* p : corners) {
      m << p[0] << " " << p[1] << " 0 0\n";
      f.push_back(p[0] + 10 * p[1]);
    }
    const int b = 4 * (int)k;
    t << b + 1 << " " << b + 2 << " " << b + 3 << " " << k + 1 << "\n"
      << b + 2 << " " << b + 4 << " " << b + 3 << " " << k + 1 << "\n";
  }
  m << "Triangles\n" << 2 * offsets.size() << "\n" << t.str() << "End\n";
  *mesh = m.str();
  std::ostringstream s;
  s << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << f.size() << "\n1 1\n";
  for (double x : f) s << x << "\n";
  s << "End\n";
  *field = s.str();
}

// The console names each plane by the digits that read back, at every scale: a plane of a mesh
// at 1e-8 is not "-0.000000". Each printed coefficient is read back with strtod and compared
// with the one the file gives.
TEST_F(Extraction, PlanesAreNamedByTheDigitsThatReadBack) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  const char* planes[] = {"1 0 0 -5e-9", "3e-8 0 0 -1.5e-8", "1 0 0 -0.1", "0.5 0.25 -1 1234567.8901234567",
                          "1 0 0 -1e-30"};
  for (const char* plane : planes) {
    SCOPED_TRACE(plane);
    put("cut.dat", std::string("CutPlaneEquation 1 ") + plane + "\nReference 1 1 1\n");
    std::string out;
    EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
    const size_t at = out.find("  Eq 0: ");
    ASSERT_NE(at, std::string::npos) << out;
    std::istringstream given(plane), printed(out.substr(at + 8, out.find('\n', at) - at - 8));
    for (int k = 0; k < 4; k++) {
      std::string want, got;
      given >> want;
      printed >> got;
      EXPECT_EQ(std::strtod(got.c_str(), nullptr), std::strtod(want.c_str(), nullptr)) << k << ": " << got;
    }
  }
}

TEST_F(Extraction, PlaneAcrossAStripGivesOneChain) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  put("cut.dat", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
  EXPECT_EQ(get("sol_0.dat"),
            "# X Y Z Sol\n"
            "0.5 0 0 0.5   \n"
            "0.5 0.5 0 5.5   \n"
            "0.5 1 0 10.5   \n");
  EXPECT_EQ(get("edges.mesh"),
            "MeshVersionFormatted 2\n  \nDimension\n3\n\n"
            "Vertices \n3 \n0.5 0 0 1 \n0.5 0.5 0 1 \n"
            "0.5 1 0 1 \n\n"
            "Corners \n2 \n1 \n3 \n\n"
            "Edges \n2 \n1 2 1\n3 2 1\n\n"
            "End \n\n");
  EXPECT_NE(out.find(" Parameters read: \n  1 cut plane equations \n"
                     "  Eq 0: 1 0 0 -0.5 \n"
                     "  Number of references for this plane: 1 \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" For Plane 0, number of surface entities cut = 2 \n"
                     "  2 vertices belong to less than 2 edges\n"),
            std::string::npos);
  EXPECT_NE(out.find("Writing sol_0.dat for plane 0 \n"), std::string::npos);
}

TEST_F(Extraction, TwoChainsTwoPlanesAndOffsets) {
  std::string m, f;
  strips({0, 3}, &m, &f);
  mesh(m, f);
  put("cut.dat", "# planes\ncutplaneequation 2 0 1 0 -0.5 1 0 0 -3.5\nreference 2 2 1 2 1 2\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "pre"); }, &out), 0);
  // Plane y = 0.5: the first chain from its lowest end, a NaN line, then the second chain
  // from the end nearest to where the first stopped.
  EXPECT_EQ(get("pre_0.dat"),
            "# X Y Z Sol\n"
            "0 0.5 0 5   \n"
            "0.5 0.5 0 5.5   \n"
            "1 0.5 0 6   \n"
            "NaN NaN NaN NaN   \n"
            "3 0.5 0 8   \n"
            "3.5 0.5 0 8.5   \n"
            "4 0.5 0 9   \n");
  // Plane x = 3.5 cuts the second strip only (reference 2).
  EXPECT_EQ(get("pre_1.dat"),
            "# X Y Z Sol\n"
            "3.5 0 0 3.5   \n"
            "3.5 0.5 0 8.5   \n"
            "3.5 1 0 13.5   \n");
  const std::string edges = get("edges.mesh");
  EXPECT_NE(edges.find("Vertices \n9 \n"), std::string::npos);
  EXPECT_NE(edges.find("Corners \n6 \n2 \n3 \n5 \n6 \n7 \n9 \n\n"), std::string::npos) << edges;
  EXPECT_NE(edges.find("Edges \n6 \n1 2 1\n3 1 1\n4 5 2\n6 4 2\n7 8 2\n9 8 2\n\n"),
            std::string::npos)
      << edges;
}

TEST_F(Extraction, ClosedLoopEndsWithItsFirstPoint) {
  // The surface of the unit tetrahedron, cut at z = 0.25; field x.
  mesh("MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
       "Triangles\n4\n1 2 3 1\n1 2 4 1\n2 3 4 1\n1 3 4 1\nEnd\n",
       scalarField(3, {0, 1, 0, 0}));
  put("cut.dat", "cutplaneequation 1 0 0 1 -0.25 reference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "loop"); }, &out), 0);
  EXPECT_EQ(get("loop_0.dat"),
            "# X Y Z Sol\n"
            "0.75 0 0.25 0.75   \n"
            "0 0 0.25 0   \n"
            "0 0.75 0.25 0   \n"
            "0.75 0 0.25 0.75   \n");
  EXPECT_NE(get("edges.mesh").find("Corners \n0 \n\n"), std::string::npos);
}

TEST_F(Extraction, InchesScaleOnlyTheOffsets) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  put("cut.dat", "cutplaneequation 1 2 0 0 -10 reference 1 0 FromInch");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
  EXPECT_EQ(out.find("inches"), std::string::npos);
  // The last token has no line end after it: "frominch" is not read.
  EXPECT_NE(out.find("  Eq 0: 2 0 0 -10 \n"), std::string::npos) << out;
  put("cut2.dat", "cutplaneequation 1 2 0 0 -10 reference 1 0 FromInch\n");
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut2.dat", "sol"); }, &out), 0);
  EXPECT_NE(out.find("  Values for cut plane are given in inches \n"), std::string::npos);
  EXPECT_NE(out.find("  Eq 0: 2 0 0 -0.254 \n"), std::string::npos) << out;
  // An empty reference list cuts nothing: no file.
  EXPECT_NE(out.find("No point found for plane 0 \n"), std::string::npos);
  EXPECT_FALSE(exists("edges.mesh"));
}

// The plane s x - s / 2 = 0 is x = 0.5 whatever s: on both sides of the range of single
// precision (where its coefficients would round to infinity or to zero), and inside it (where
// they are rounded as they are), it cuts the strip where the plane x = 0.5 does.
TEST_F(Extraction, PlaneCutsWhereItsEquationSaysAtAnyScale) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  const std::string x05 =
      "# X Y Z Sol\n"
      "0.5 0 0 0.5   \n"
      "0.5 0.5 0 5.5   \n"
      "0.5 1 0 10.5   \n";
  for (int e : {-300, -50, -46, -45, -39, -38, -37, -30, -12, 0, 12, 30, 38, 39, 45, 50, 300}) {
    SCOPED_TRACE(e);
    char text[128];
    std::snprintf(text, sizeof text, "CutPlaneEquation 1 1e%d 0 0 -0.5e%d\nReference 1 1 1\n", e, e);
    put("cut.dat", text);
    std::remove("sol_0.dat");
    std::string out;
    EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0) << out;
    EXPECT_EQ(get("sol_0.dat"), x05);
  }
}

TEST_F(Extraction, SurfaceExtractionFailuresReturnOneAndWriteNothing) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "missing.dat", "sol"); }, &out), 1);
  EXPECT_EQ(out, "\n  Please provide a parameters file with -dat \n \n"
                 "  ## ERROR: extraction parameter file missing.dat cannot be read: No such file or directory\n");
  ASSERT_EQ(mkdir("folder.dat", 0755), 0);
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "folder.dat", "sol"); }, &out), 1);
  EXPECT_NE(out.find("  ## ERROR: extraction parameter file folder.dat cannot be read: Is a directory\n"),
            std::string::npos)
      << out;
  put("bad.dat", "cutplaneequation 1 1 0 0 -0.5 reference 2 1 1 1 1\n");
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "bad.dat", "sol"); }, &out), 1);
  EXPECT_NE(out.find("ERROR: the number of cut plane is different in the definition in the references \n"),
            std::string::npos);
  put("ok.dat", "cutplaneequation 1 1 0 0 -0.5 reference 1 1 1\n");
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "ok.dat", "no/such/dir/sol"); }, &out), 1);
  EXPECT_NE(out.find("Error opening file!\n"), std::string::npos);
  EXPECT_FALSE(exists("edges.mesh"));
  // Counts read from the file are checked before anything is sized.
  put("huge.dat", "cutplaneequation 2000000000 1 0 0 -0.5\n");
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "huge.dat", "sol"); }, &out), 1);
  EXPECT_NE(out.find("  ## ERROR: Zubel: cutplaneequation: INVALID COUNT 2000000000\n"
                     "  ## ERROR: extraction parameter file huge.dat, keyword CutPlaneEquation: the plane count "
                     "2000000000 asks for 8000000000 numbers and 4 follow\n"),
            std::string::npos)
      << out;
}

TEST_F(Extraction, ThirdSegmentAtAPointFailsAndWritesNothing) {
  // Three selected triangles on the edge 1-2, which the plane x = 0.5 crosses.
  mesh("MeshVersionFormatted 2\nDimension 3\nVertices\n5\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 -1 0 0\n"
       "0 0 1 0\nTriangles\n3\n1 2 3 1\n1 2 4 1\n1 2 5 1\nEnd\n",
       scalarField(3, {0, 1, 2, 3, 4}));
  put("cut.dat", "cutplaneequation 1 1 0 0 -0.5 reference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 1);
  EXPECT_NE(out.find("WARNING: a vertex belongs to more than 2 edges !! \nContact Hotline \n"),
            std::string::npos);
  EXPECT_NE(out.find("Warning2: second vertex not found \nBallVer[jPlane][0] = 0 1 \n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(exists("sol_0.dat") || exists("edges.mesh"));
}

// A plane through mesh vertices: a vertex on the plane is one cut point for every triangle
// around it, a triangle touching the plane at a vertex only gives no segment, and an edge lying
// in the plane is one segment though the triangles on both of its sides hold it.
TEST_F(Extraction, VerticesOnThePlaneAreOnePointEach) {
  struct Case {
    const char* name;
    const char* plane;
    const char* data;  // sol_0.dat, null for none
    int cut;           // triangles giving a segment
  };
  // The strip's square: vertices (0,0) (1,0) (0,1) (1,1), triangles 1 2 3 and 2 4 3, field
  // x + 10 y.
  const Case cases[] = {
      // Through vertices 1 and 4, crossing the diagonal 2-3 at its middle: one chain of three
      // points (today's output, which stays).
      {"two vertices and a crossing", "1 -1 0 0",
       "# X Y Z Sol\n"
       "0 0 0 0   \n"
       "0.5 0.5 0 5.5   \n"
       "1 1 0 11   \n",
       2},
      // Along the diagonal 2-3, which both triangles hold: one segment, its two ends apart.
      {"an edge in the plane", "1 1 0 -1",
       "# X Y Z Sol\n"
       "1 0 0 1   \n"
       "NaN NaN NaN NaN   \n"
       "0 1 0 10   \n",
       1},
      // Touching the square at its corner (0,0) only.
      {"a corner touched", "1 1 0 0", nullptr, 0},
  };
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("sol_0.dat");
    std::remove("edges.mesh");
    put("cut.dat", std::string("cutplaneequation 1 ") + c.plane + "\nreference 1 1 1\n");
    std::string out;
    EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
    const std::string count = std::to_string(c.cut);
    EXPECT_NE(out.find(" For Plane 0, number of surface entities cut = " + count + " \n"),
              std::string::npos)
        << out;
    if (c.data) {
      EXPECT_EQ(get("sol_0.dat"), c.data);
    } else {
      EXPECT_FALSE(exists("sol_0.dat") || exists("edges.mesh"));
      EXPECT_NE(out.find("No point found for plane 0 \n"), std::string::npos);
    }
  }
}

// The rows x y z value of a data file of one scalar field, after its header; a row that does not
// read fails the test and ends the list.
std::vector<std::array<double, 4>> dataRows(const std::string& text) {
  std::istringstream data(text);
  std::string line;
  std::getline(data, line);
  std::vector<std::array<double, 4>> rows;
  while (std::getline(data, line)) {
    std::array<double, 4> r;
    std::istringstream row(line);
    if (!(row >> r[0] >> r[1] >> r[2] >> r[3])) {
      ADD_FAILURE() << "not a row: " << line;
      break;
    }
    rows.push_back(r);
  }
  return rows;
}

// The surface of the cube [0,2]^3 (the boundary of the shared grid of tetrahedra) cut through
// its middle layer of vertices, z = 1: one closed loop around the eight vertices of the layer,
// each once, then the first again; no edge of zero length.
TEST_F(Extraction, CubeSurfaceCutThroughAVertexLayerIsOneLoop) {
  zubBenchTetGrid(obj, 2, 2, 2, 48);
  ASSERT_EQ(zub_CheckSurfMesh(obj, nullptr, nullptr, 0, 0), 0);
  int nbrTri = 0;
  ZubInt_Status st = {};
  zub_GetNumberOfEntities(obj, 5, &nbrTri, &st);
  ASSERT_EQ(nbrTri, 48);  // 6 faces of 2 x 2 squares, 2 triangles each
  std::vector<double> field;
  for (int v = 1; v <= obj->nbrVer; v++)
    field.push_back(obj->verCrd[3 * v] + 10 * obj->verCrd[3 * v + 1]);
  put("in.sol", scalarField(3, field));
  ASSERT_EQ(zub_OpenSolution(obj, "in.sol", &st), 0) << st.msg;
  put("cut.dat", "cutplaneequation 1 0 0 1 -1\nreference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
  EXPECT_NE(out.find(" For Plane 0, number of surface entities cut = 8 \n"
                     "  0 vertices belong to less than 2 edges\n"),
            std::string::npos)
      << out;
  const auto rows = dataRows(get("sol_0.dat"));
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], rows[8]);
  std::set<std::pair<double, double>> seen;
  for (size_t i = 0; i < 8; i++) {
    const auto& r = rows[i];
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], r[0] + 10 * r[1]);
    EXPECT_TRUE((r[0] == 0 || r[0] == 1 || r[0] == 2) && (r[1] == 0 || r[1] == 1 || r[1] == 2) &&
                !(r[0] == 1 && r[1] == 1));
    seen.insert({r[0], r[1]});
    EXPECT_EQ(std::fabs(rows[i + 1][0] - r[0]) + std::fabs(rows[i + 1][1] - r[1]), 1) << i;
  }
  EXPECT_EQ(seen.size(), 8u);
  const std::string edges = get("edges.mesh");
  EXPECT_NE(edges.find("Vertices \n8 \n"), std::string::npos) << edges;
  EXPECT_NE(edges.find("Corners \n0 \n\nEdges \n8 \n"), std::string::npos) << edges;
}

// A plane through a layer of vertices finds the layer in any units: the surface of the cube
// of 3 x 3 x 3 cells of side h, from 1e-300 to 1e300 (tenths of millimetres in metres among
// them), cut by x = h, y = 2 h and z = h, each written with the digits of the layer's
// coordinate: one loop through the layer's twelve boundary vertices, each once and then the
// first again, each row the vertex itself (its coordinates and field as the files give them),
// and no point beside the layer.
TEST_F(Extraction, PlaneThroughAVertexLayerFindsItAtEveryScale) {
  for (const double h : {1e-300, 1e-8, 1e-4, 1e-3, 0.1, 1.0, 1e6, 1e300}) {
    zub_FreeInterface(&obj);
    ASSERT_EQ(zub_NewInterface(&obj), 0);
    zubBenchTetGrid(obj, 3, 3, 3, 162);
    ASSERT_EQ(zub_CheckSurfMesh(obj, nullptr, nullptr, 0, 0), 0);
    std::ostringstream m, f;
    m << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << obj->nbrVer << "\n";
    f << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << obj->nbrVer << "\n1 1\n";
    for (int v = 1; v <= obj->nbrVer; v++) {
      const double x = obj->verCrd[3 * v] * h, y = obj->verCrd[3 * v + 1] * h, z = obj->verCrd[3 * v + 2] * h;
      m << x << " " << y << " " << z << " 0\n";
      f << x + 10 * y << "\n";
    }
    m << "Triangles\n" << obj->nbrTri << "\n";
    for (int t = 1; t <= obj->nbrTri; t++)
      m << obj->triIdx[3 * t] << " " << obj->triIdx[3 * t + 1] << " " << obj->triIdx[3 * t + 2] << " 1\n";
    m << "End\n";
    f << "End\n";
    zub_FreeInterface(&obj);
    ASSERT_EQ(zub_NewInterface(&obj), 0);
    mesh(m.str(), f.str());
    const double layers[3] = {h, 2 * h, h};
    for (int axis = 0; axis < 3; axis++) {
      std::ostringstream t;
      t << std::setprecision(17) << "CutPlaneEquation 1 " << (axis == 0) << " " << (axis == 1) << " " << (axis == 2)
        << " " << -layers[axis] << "\nReference 1 1 1\n";
      SCOPED_TRACE(t.str());
      put("cut.dat", t.str());
      std::string out;
      ASSERT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0) << out;
      const auto rows = dataRows(get("sol_0.dat"));
      ASSERT_EQ(rows.size(), 13u);
      EXPECT_EQ(rows[0], rows[12]);
      std::set<std::array<double, 3>> seen;
      for (size_t i = 0; i < 12; i++) {
        const auto& r = rows[i];
        EXPECT_EQ(r[axis], layers[axis]) << i;
        for (int c = 0; c < 3; c++) {
          bool grid = false;
          for (int k = 0; k <= 3; k++) grid = grid || r[c] == k * h;
          EXPECT_TRUE(grid) << i << " " << c << ": " << r[c];
        }
        EXPECT_EQ(r[3], r[0] + 10 * r[1]) << i;
        seen.insert({r[0], r[1], r[2]});
      }
      EXPECT_EQ(seen.size(), 12u);
      const std::string edges = get("edges.mesh");
      EXPECT_NE(edges.find("Vertices \n12 \n"), std::string::npos) << edges;
      EXPECT_NE(edges.find("Corners \n0 \n\nEdges \n12 \n"), std::string::npos) << edges;
    }
  }
}

// A vertex a mesher left a rounding error off the plane is on it: the middle vertices of two
// unit squares side by side lie 1e-13 either side of x = 1, and the cut is the edge joining
// them, not a crossing of it.
TEST_F(Extraction, VertexWithinRoundingOfThePlaneIsOnIt) {
  mesh("MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
       "0 0 0 0\n1.0000000000001 0 0 0\n2 0 0 0\n0 1 0 0\n0.9999999999999 1 0 0\n2 1 0 0\n"
       "Triangles\n4\n1 2 4 1\n2 5 4 1\n2 3 5 1\n3 6 5 1\nEnd\n",
       scalarField(3, {0, 1, 2, 10, 11, 12}));
  put("cut.dat", "cutplaneequation 1 1 0 0 -1\nreference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
  // The second triangle holds the edge first, from vertex 5: its point is made first. The
  // points are the vertices, with their coordinates as the mesh gives them.
  EXPECT_EQ(get("sol_0.dat"),
            "# X Y Z Sol\n"
            "0.9999999999999 1 0 11   \n"
            "NaN NaN NaN NaN   \n"
            "1.0000000000001 0 0 1   \n");
  EXPECT_NE(get("edges.mesh").find("Edges \n1 \n1 2 1\n"), std::string::npos);
}

// The on-plane tolerance is 1e-10 of the extent of all the vertices (a NaN coordinate left
// out, a vertex no triangle uses counted), here 2e-10, or 2e-8 with a vertex at x = 200: the
// vertices 2 and 5 of the strip, dx either side of the plane x = 1, are on it (one segment,
// along their edge) below it, and off it (the plane crosses the edges around them) above it.
TEST_F(Extraction, OnPlaneToleranceOnEitherSide) {
  const struct {
    const char* what;
    const char* extra;  // vertices no triangle uses
    double tol;
  } meshes[] = {{"alone", "", 2e-10}, {"with a NaN vertex", "nan nan nan 0\n", 2e-10},
                {"with a far vertex", "200 0 0 0\n", 2e-8}};
  for (const auto& m : meshes)
    for (double ratio : {0.01, 0.5, 0.9, 1.1, 2.0, 1e3}) {
      SCOPED_TRACE(std::string(m.what) + ", dx / tol = " + std::to_string(ratio));
      const double dx = ratio * m.tol;
      zub_FreeInterface(&obj);
      ASSERT_EQ(zub_NewInterface(&obj), 0);
      std::ostringstream t;
      t << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << (m.extra[0] ? 7 : 6) << "\n"
        << "0 0 0 0\n" << 1 + dx << " 0 0 0\n2 0 0 0\n0 1 0 0\n" << 1 - dx << " 1 0 0\n2 1 0 0\n" << m.extra
        << "Triangles\n4\n1 2 4 1\n2 5 4 1\n2 3 5 1\n3 6 5 1\nEnd\n";
      std::vector<double> field = {0, 1, 2, 10, 11, 12};
      if (m.extra[0]) field.push_back(0);
      mesh(t.str(), scalarField(3, field));
      put("cut.dat", "cutplaneequation 1 1 0 0 -1\nreference 1 1 1\n");
      std::string out;
      EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
      const bool on = ratio < 1;
      EXPECT_NE(out.find(on ? " number of surface entities cut = 1 \n" : " number of surface entities cut = 4 \n"),
                std::string::npos)
          << out;
    }
}

// The walk over many open chains against the rule worked out again here, by brute force: the
// first chain from the lowest-numbered end; each next one from the unused end nearest to where
// the last one stopped, the lowest-numbered of equally near ones. Separate upright triangles on
// a grid (many equal distances), numbered in a shuffled order, each a chain of one segment;
// coordinates are multiples of 1/4, so the files hold them exactly.
TEST_F(Extraction, ManyOpenChainsFollowTheNearestEnd) {
  const int n = 12, count = n * n;
  std::vector<int> order(count);
  for (int i = 0; i < count; i++) order[i] = i;
  unsigned seed = 7;
  for (int i = count - 1; i > 0; i--) {
    seed = seed * 1103515245u + 12345u;
    std::swap(order[i], order[(seed >> 8) % (unsigned)(i + 1)]);
  }
  std::ostringstream m, t;
  std::vector<double> field;
  m << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << 3 * count << "\n";
  for (int k : order) {
    // Every third triangle leans the other way, so chains start at either end.
    const double x = k % n, y = k / n, lean = k % 3 ? 0.5 : -0.5;
    const double v[3][3] = {{x, y, 0}, {x + lean, y, 0}, {x, y + 0.25, 1}};
    for (const auto& p : v) {
      m << p[0] << " " << p[1] << " " << p[2] << " 0\n";
      field.push_back(p[0]);
    }
  }
  m << "Triangles\n" << count << "\n";
  for (int i = 0; i < count; i++) m << 3 * i + 1 << " " << 3 * i + 2 << " " << 3 * i + 3 << " 1\n";
  m << "End\n";
  mesh(m.str(), scalarField(3, field));
  put("cut.dat", "cutplaneequation 1 0 0 1 -0.5\nreference 1 1 1\n");
  std::string out;
  ASSERT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);

  // The points (creation order), ends and segments as edges.mesh lists them.
  std::istringstream edges(get("edges.mesh"));
  std::string word;
  std::vector<std::array<double, 3>> pts;
  std::vector<int> ends;
  std::vector<std::array<int, 2>> segs;
  int count2 = 0, ref = 0;
  while (edges >> word) {
    if (word == "Vertices") {
      edges >> count2;
      pts.resize(count2);
      for (auto& p : pts) edges >> p[0] >> p[1] >> p[2] >> ref;
    } else if (word == "Corners") {
      edges >> count2;
      ends.resize(count2);
      for (int& e : ends) edges >> e, e--;
    } else if (word == "Edges") {
      edges >> count2;
      segs.resize(count2);
      for (auto& s : segs) edges >> s[0] >> s[1] >> ref, s[0]--, s[1]--;
    }
  }
  ASSERT_EQ(pts.size(), 2u * count);
  ASSERT_EQ(ends.size(), 2u * count);
  ASSERT_EQ(segs.size(), (size_t)count);
  std::vector<int> partner(pts.size());
  for (const auto& s : segs) partner[s[0]] = s[1], partner[s[1]] = s[0];
  std::vector<char> used(pts.size(), 0);
  std::ostringstream expected;
  expected << "# X Y Z Sol\n";
  int at = *std::min_element(ends.begin(), ends.end());
  for (int c = 0; c < count; c++) {
    for (int p : {at, partner[at]}) {
      // Both points of a one-segment chain are chain ends: a NaN line before every point
      // but the first.
      if (c > 0 || p != at) expected << "NaN NaN NaN NaN   \n";
      used[p] = 1;
      expected << pts[p][0] << " " << pts[p][1] << " " << pts[p][2] << " " << pts[p][0] << "   \n";
    }
    const auto& last = pts[partner[at]];
    int best = -1;
    double bestD = 0;
    for (int e : ends) {  // ends in ascending order: the first of equal distances wins
      if (used[e]) continue;
      const double d = (pts[e][0] - last[0]) * (pts[e][0] - last[0]) +
                       (pts[e][1] - last[1]) * (pts[e][1] - last[1]) +
                       (pts[e][2] - last[2]) * (pts[e][2] - last[2]);
      if (best < 0 || d < bestD) best = e, bestD = d;
    }
    at = best;
  }
  EXPECT_EQ(get("sol_0.dat"), expected.str());
}

// ---- normals at the vertices of boundary edges ----------------------------------------------

const char* const kSquareEdges =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "Edges\n4\n1 2 1\n2 3 1\n3 4 1\n4 1 1\nEnd\n";

TEST_F(Extraction, SquareNormalsPointOutwards) {
  mesh(kSquareEdges);
  const int refs[1] = {1};
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrNormalsFromEdgesAtVertices2D(obj, 1, refs, 1, "x.dat"); }, &out), 0);
  EXPECT_NE(out.find("Number of edges found 4 \nNumber of vertices found 4 \n"), std::string::npos);
  // The moved vertices lie sqrt(1/2) out along both axes from the corners.
  const std::string mesh = get("normals.mesh");
  const std::string head = "MeshVersionFormatted 2\n  \nDimension\n2\n\nVertices \n8 \n0 0 0 \n1 0 0 \n1 1 0 \n0 1 0 \n";
  const std::string tail = "\nEdges \n4 \n1 5 2\n2 6 2\n3 7 2\n4 8 2\n\nEnd \n\n";
  ASSERT_EQ(mesh.substr(0, head.size()), head) << mesh;
  ASSERT_GE(mesh.size(), head.size() + tail.size());
  EXPECT_EQ(mesh.substr(mesh.size() - tail.size()), tail) << mesh;
  std::istringstream moved(mesh.substr(head.size()));
  std::istringstream data(get("normals_vertices_edges.dat"));
  std::string header;
  std::getline(data, header);
  EXPECT_EQ(header, "# X Y normal_X normal_Y X+d*normal_X Y+d*normal_Y");
  const double r = std::sqrt(0.5), corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& c : corners) {
    double v[6], x, y;
    int ref;
    ASSERT_TRUE(data >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]);
    ASSERT_TRUE(moved >> x >> y >> ref);
    EXPECT_NEAR(v[2], c[0] ? r : -r, 1e-15);
    EXPECT_NEAR(v[3], c[1] ? r : -r, 1e-15);
    // The mesh holds the moved vertex of the data file to the bit.
    EXPECT_EQ(x, v[4]);
    EXPECT_EQ(y, v[5]);
    EXPECT_EQ(ref, 1);
  }
}

TEST_F(Extraction, CancelledAndZeroLengthNormalsWriteNoNaN) {
  // A polyline folding back on itself (vertex 2) and an edge of zero length (vertices 3, 4).
  mesh("MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n0 0 0\n0 0 0\n"
       "Edges\n3\n1 2 1\n2 3 1\n3 4 1\nEnd\n");
  const int refs[2] = {1, 1};
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrNormalsFromEdgesAtVertices2D(obj, 2, refs, 0, nullptr); }, &out), 0);
  EXPECT_NE(out.find("Number of edges found 6 \n"), std::string::npos);
  EXPECT_NE(out.find("edge 3 has zero length"), std::string::npos) << out;
  EXPECT_NE(out.find("the normals of the edges at vertex 2 cancel"), std::string::npos) << out;
  const std::string data = get("normals_vertices_edges.dat") + get("normals.mesh");
  EXPECT_EQ(data.find("nan"), std::string::npos) << data;
  EXPECT_EQ(data.find("inf"), std::string::npos) << data;
}

TEST_F(Extraction, NormalsWithoutSelectedEdgesWriteNothing) {
  mesh(kSquareEdges);
  const int refs[1] = {5};
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrNormalsFromEdgesAtVertices2D(obj, 1, refs, 1, nullptr); }, &out), 0);
  EXPECT_NE(out.find("Number of edges found 0 \nNumber of vertices found 0 \n"), std::string::npos);
  EXPECT_FALSE(exists("normals.mesh") || exists("normals_vertices_edges.dat"));
  EXPECT_EQ(run([&] { return zubExtrNormalsFromEdgesAtVertices2D(nullptr, 1, refs, 1, nullptr); }, &out), 0);
  EXPECT_EQ(out, "ExtrNormalsFromEdgesAtVertices2D: no object found!");
}

// ---- plot over a line ---------------------------------------------------------------------

// Unit quadrilaterals along x in 2-D, one block per (start, count): vertices (x, 0), (x, 1);
// field x + 10 y.
void quadBlocks(const std::vector<std::pair<int, int>>& blocks, std::string* mesh, std::string* field) {
  std::ostringstream v, q;
  std::vector<double> f;
  int nv = 0, nq = 0;
  for (const auto& b : blocks) {
    const int first = nv + 1;
    for (int i = 0; i <= b.second; i++) {
      const double x = b.first + i;
      v << x << " 0 0\n" << x << " 1 0\n";
      f.push_back(x);
      f.push_back(x + 10);
      nv += 2;
    }
    for (int i = 0; i < b.second; i++, nq++) {
      const int a = first + 2 * i;
      q << a << " " << a + 2 << " " << a + 3 << " " << a + 1 << " 1\n";
    }
  }
  std::ostringstream m;
  m << "MeshVersionFormatted 2\nDimension 2\nVertices\n" << nv << "\n" << v.str()
    << "Quadrilaterals\n" << nq << "\n" << q.str() << "End\n";
  *mesh = m.str();
  *field = scalarField(2, f);
}

TEST_F(Extraction, PlotAcrossTwoQuadrilaterals) {
  std::string m, f;
  quadBlocks({{0, 2}}, &m, &f);
  mesh(m, f);
  const double p1[3] = {-1, 0.5, 0}, p2[3] = {3, 0.5, 0};
  std::string out;
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, "plotline.dat"); }, &out), 0);
  EXPECT_EQ(get("line.dat"),
            "# Length-P1 X Y Z Sol\n"
            "1 0 0.5 0 5   \n"
            "2 1 0.5 0 6   \n"
            "3 2 0.5 0 7   \n");
  EXPECT_EQ(get("edges.mesh"),
            "MeshVersionFormatted 2\n  \nDimension\n2\n\n"
            "Vertices \n3 \n0 0.5 1 \n1 0.5 1 \n2 0.5 1 \n\n"
            "Corners \n2 \n1 \n3 \n\n"
            "Edges \n2 \n2 1 1\n3 2 1\n\nEnd \n\n");
  EXPECT_TRUE(exists("line.dat") && !exists("plotline.dat"));
  EXPECT_NE(out.find("  Output is not already implemented, a default name will be used \n"),
            std::string::npos);
  EXPECT_NE(out.find("  Number of intersected vertices 3 \n"), std::string::npos);
}

TEST_F(Extraction, PlotCarriesZAndSeparatesChains) {
  std::string m, f;
  quadBlocks({{0, 2}, {3, 2}}, &m, &f);
  mesh(m, f);
  const double p1[3] = {-1, 0.5, 0}, p2[3] = {7, 0.5, 8};
  std::string out;
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0);
  // z runs with the segment; the distance to P1 includes it.
  EXPECT_EQ(get("line.dat"),
            "# Length-P1 X Y Z Sol\n"
            "1.4142135623730951 0 0.5 1 5   \n"
            "2.8284271247461903 1 0.5 2 6   \n"
            "4.2426406871192848 2 0.5 3 7   \n"
            "NaN NaN NaN NaN NaN   \n"
            "5.6568542494923806 3 0.5 4 8   \n"
            "7.0710678118654755 4 0.5 5 9   \n"
            "8.4852813742385695 5 0.5 6 10   \n");
  EXPECT_NE(get("edges.mesh").find("Corners \n4 \n"), std::string::npos);
}

TEST_F(Extraction, PlotThroughATetrahedron) {
  mesh("MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
       "Tetrahedra\n1\n1 2 3 4 1\nEnd\n",
       scalarField(3, {0, 1, 10, 100}));
  const double p1[3] = {0.25, 0.25, -1}, p2[3] = {0.25, 0.25, 1};
  std::string out;
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0);
  EXPECT_NE(out.find("  For now, only tetrahedra of degree 1 are considered \n"), std::string::npos);
  std::istringstream data(get("line.dat"));
  std::string line;
  std::getline(data, line);
  // In at z = 0, out through x + y + z = 1 at z = 0.5; the field x + 10 y + 100 z. The segment
  // stays in the mesh between the two points: no separator row.
  double r[2][5];
  int rows = 0, separators = 0;
  while (std::getline(data, line)) {
    if (line.rfind("NaN", 0) == 0) {
      separators++;
      continue;
    }
    ASSERT_LT(rows, 2);
    std::istringstream row(line);
    double* x = r[rows++];
    ASSERT_TRUE(row >> x[0] >> x[1] >> x[2] >> x[3] >> x[4]);
  }
  ASSERT_EQ(rows, 2);
  EXPECT_EQ(separators, 0);
  EXPECT_NEAR(r[0][0], 1, 1e-15);
  EXPECT_NEAR(r[0][3], 0, 1e-15);
  EXPECT_NEAR(r[0][4], 2.75, 1e-14);
  EXPECT_NEAR(r[1][3], 0.5, 1e-15);
  EXPECT_NEAR(r[1][4], 52.75, 1e-13);
}

// The unit square of n x n cells in 2-D, each cell split by its diagonal from (i, j) to
// (i + 1, j + 1) into two triangles; vertex (i, j) is 1 + i + (n + 1) j. Field x + 2 y.
void triangleGrid(int n, std::string* mesh, std::string* field) {
  std::ostringstream m;
  std::vector<double> f;
  m << "MeshVersionFormatted 2\nDimension 2\nVertices\n" << (n + 1) * (n + 1) << "\n";
  for (int j = 0; j <= n; j++)
    for (int i = 0; i <= n; i++) {
      m << (double)i / n << " " << (double)j / n << " 0\n";
      f.push_back((double)i / n + 2.0 * j / n);
    }
  m << "Triangles\n" << 2 * n * n << "\n";
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const int a = 1 + i + (n + 1) * j, b = a + 1, c = a + n + 2, d = a + n + 1;
      m << a << " " << b << " " << c << " 1\n" << a << " " << c << " " << d << " 1\n";
    }
  m << "End\n";
  *mesh = m.str();
  *field = scalarField(2, f);
}

// Rows (distance, x, y, z, field) against expected ones, to tol; an empty row is a separator.
::testing::AssertionResult rowsNear(const std::vector<std::vector<double>>& got,
                                    const std::vector<std::vector<double>>& want, double tol) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
  for (size_t i = 0; i < got.size(); i++) {
    if (got[i].size() != want[i].size())
      return ::testing::AssertionFailure() << "row " << i << " has " << got[i].size() << " numbers";
    for (size_t k = 0; k < got[i].size(); k++)
      if (!(std::fabs(got[i][k] - want[i][k]) <= tol))
        return ::testing::AssertionFailure() << std::setprecision(17) << "row " << i << " column "
                                             << k << ": " << got[i][k] << ", expected "
                                             << want[i][k];
  }
  return ::testing::AssertionSuccess();
}

// The plot along and across the edges of 4 x 4 cells of triangles, field x + 2 y: the points
// of the segment inside the mesh form one chain from P1's side, each point once, at increasing
// distances, and no separator row, however many triangles share a point.
TEST_F(Extraction, PlotAlongAndAcrossEdgesIn2D) {
  struct Case {
    const char* name;
    double p1[3], p2[3];
    std::vector<std::vector<double>> rows;
  };
  std::vector<std::vector<double>> through;
  for (int k = 0; k <= 8; k++) {
    const double x = k / 8.0;
    through.push_back({std::sqrt(2.0) * (x + 0.25), x, 1 - x, 0, 2 - x});
  }
  const Case cases[] = {
      // Along the grid line y = 0.5, from inside to inside: its two ends, which lie on edges of
      // that line, and the three vertices it passes.
      {"along edges", {0.1, 0.5, 0}, {0.9, 0.5, 0},
       {{0, 0.1, 0.5, 0, 1.1}, {0.15, 0.25, 0.5, 0, 1.25}, {0.4, 0.5, 0.5, 0, 1.5}, {0.65, 0.75, 0.5, 0, 1.75},
        {0.8, 0.9, 0.5, 0, 1.9}}},
      // Along the boundary y = 0, from outside to outside.
      {"along the boundary", {-0.5, 0, 0}, {1.5, 0, 0},
       {{0.5, 0, 0, 0, 0}, {0.75, 0.25, 0, 0, 0.25}, {1, 0.5, 0, 0, 0.5}, {1.25, 0.75, 0, 0, 0.75},
        {1.5, 1, 0, 0, 1}}},
      // Across the vertical edges and the diagonals of the second row of cells.
      {"across edges", {-0.5, 0.375, 0}, {1.5, 0.375, 0},
       {{0.5, 0, 0.375, 0, 0.75}, {0.625, 0.125, 0.375, 0, 0.875}, {0.75, 0.25, 0.375, 0, 1},
        {0.875, 0.375, 0.375, 0, 1.125}, {1, 0.5, 0.375, 0, 1.25}, {1.125, 0.625, 0.375, 0, 1.375},
        {1.25, 0.75, 0.375, 0, 1.5}, {1.375, 0.875, 0.375, 0, 1.625}, {1.5, 1, 0.375, 0, 1.75}}},
      // Along the other diagonal of the square, through its five vertices and across the
      // diagonals of the four cells between them.
      {"through vertices", {-0.25, 1.25, 0}, {1.25, -0.25, 0}, through},
  };
  std::string m, f;
  triangleGrid(4, &m, &f);
  mesh(m, f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(run([&] { return zubPlotOverLine(obj, c.p1, c.p2, nullptr); }, &out), 0);
    EXPECT_TRUE(rowsNear(lineRows(get("line.dat")), c.rows, 1e-15));
    EXPECT_NE(out.find("  Number of intersected vertices " + std::to_string(c.rows.size()) + " \n"),
              std::string::npos)
        << out;
    // One chain: two corners (its ends) and one edge between each two neighbours.
    const std::string edges = get("edges.mesh");
    EXPECT_NE(edges.find("Corners \n2 \n"), std::string::npos) << edges;
    EXPECT_NE(edges.find("Edges \n" + std::to_string(c.rows.size() - 1) + " \n"), std::string::npos)
        << edges;
  }
}

// A quadrilateral with a reflex corner, the dart (0, 0), (2, 1), (0, 2), (0.5, 1), field
// x + 2 y. The vertical x = 0.25 crosses it twice: in through (0, 0)-(2, 1) at y = 0.125, out
// through (0.5, 1)-(0, 0) at y = 0.5, in again through (0, 2)-(0.5, 1) at y = 1.5 and out
// through (2, 1)-(0, 2) at y = 1.875, so two chains; the horizontal y = 0.8 crosses it from
// x = 0.4 to x = 1.6 only (the dart's sides' half-planes would all hold the gap around x = 0.25).
TEST_F(Extraction, PlotAcrossAQuadrilateralWithAReflexCorner) {
  mesh("MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n2 1 0\n0 2 0\n0.5 1 0\n"
       "Quadrilaterals\n1\n1 2 3 4 1\nEnd\n",
       scalarField(2, {0, 4, 4, 2.5}));
  const struct {
    const char* name;
    double p1[3], p2[3];
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {"across both arms", {0.25, -1, 0}, {0.25, 3, 0},
       {{1.125, 0.25, 0.125, 0, 0.5}, {1.5, 0.25, 0.5, 0, 1.25}, {}, {2.5, 0.25, 1.5, 0, 3.25},
        {2.875, 0.25, 1.875, 0, 4}}},
      {"across the body", {-1, 0.8, 0}, {3, 0.8, 0}, {{1.4, 0.4, 0.8, 0, 2}, {2.6, 1.6, 0.8, 0, 3.2}}},
      // From (0.75, 0.5), inside, on the line of the side (0, 2)-(0.5, 1) beyond the reflex
      // corner but not on that side: only the point where the segment leaves is a row.
      {"out to the right from inside", {0.75, 0.5, 0}, {3, 0.5, 0}, {{0.25, 1, 0.5, 0, 2}}},
      {"out to the left from inside", {0.75, 0.5, 0}, {-1, 0.5, 0}, {{0.5, 0.25, 0.5, 0, 1.25}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(run([&] { return zubPlotOverLine(obj, c.p1, c.p2, nullptr); }, &out), 0);
    EXPECT_TRUE(rowsNear(lineRows(get("line.dat")), c.rows, 1e-15));
  }
}

// The cube [0,2]^3 of tetrahedra (six a unit cell, the shared grid builder) with the field
// x + 2 y + 4 z. Its tetrahedra are the cells of the planes x, y, z, x - y, y - z, x - z =
// integer, so a segment crosses their faces where one of these is an integer, inside the cube.
void kuhnCube(zub_object* obj, const std::string& solName) {
  zubBenchTetGrid(obj, 2, 2, 2, 48);
  std::vector<double> f;
  for (int v = 1; v <= obj->nbrVer; v++)
    f.push_back(obj->verCrd[3 * v] + 2 * obj->verCrd[3 * v + 1] + 4 * obj->verCrd[3 * v + 2]);
  FILE* file = std::fopen(solName.c_str(), "w");
  std::fputs(scalarField(3, f).c_str(), file);
  std::fclose(file);
  ZubInt_Status st = {};
  ASSERT_EQ(zub_OpenSolution(obj, solName.c_str(), &st), 0) << st.msg;
}

TEST_F(Extraction, PlotThroughEdgesAndFacesOfTetrahedra) {
  kuhnCube(obj, "in.sol");
  struct Case {
    const char* name;
    double p1[3], p2[3];
    std::vector<std::vector<double>> rows;
  };
  const double l1 = std::sqrt(7.56), l3 = std::sqrt(11.25);
  const Case cases[] = {
      // X = P1 + s (2.4, 1.2, 0.6): in at x = 0 (s = 1/12), x = z (2/9), through the edge
      // x = y = 1 shared by six tetrahedra (1/2), x - z = 1 (7/9), out at x = 2 (11/12).
      {"through an edge", {-0.2, 0.4, 0.2}, {2.2, 1.6, 0.8},
       {{l1 / 12, 0, 0.5, 0.25, 2}, {l1 * 2 / 9, 1.0 / 3, 2.0 / 3, 1.0 / 3, 3},
        {l1 / 2, 1, 1, 0.5, 5}, {l1 * 7 / 9, 5.0 / 3, 4.0 / 3, 2.0 / 3, 7},
        {l1 * 11 / 12, 2, 1.5, 0.75, 8}}},
      // Along the grid line y = z = 1, an edge of every tetrahedron around it.
      {"along edges", {-0.5, 1, 1}, {2.5, 1, 1},
       {{0.5, 0, 1, 1, 6}, {1.5, 1, 1, 1, 7}, {2.5, 2, 1, 1, 8}}},
      // In the plane y = 1, faces of the tetrahedra on either side, through the vertex (1,1,1).
      {"in faces", {-0.5, 1, 0.25}, {2.5, 1, 1.75},
       {{l3 / 6, 0, 1, 0.5, 4}, {l3 / 2, 1, 1, 1, 7}, {l3 * 5 / 6, 2, 1, 1.5, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(run([&] { return zubPlotOverLine(obj, c.p1, c.p2, nullptr); }, &out), 0);
    EXPECT_TRUE(rowsNear(lineRows(get("line.dat")), c.rows, 4e-15));
    EXPECT_NE(get("edges.mesh").find("Corners \n2 \n"), std::string::npos);
  }
}

// In 3-D as in 2-D the crossings are computed in double precision: on a segment in no special
// position, every crossing found by brute force (where x, y, z, x - y, y - z or x - z is an
// integer, within the cube), in order, and the linear field exact there.
TEST_F(Extraction, PlotIn3DIsExactOnALinearField) {
  kuhnCube(obj, "in.sol");
  const double p1[3] = {-0.3, 0.7, 0.45}, p2[3] = {2.4, 1.3, 1.1};
  const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  std::set<double> ts;
  // g(s) = a + b s takes the integer k at s = (k - a) / b.
  const double funcs[6][2] = {{p1[0], d[0]}, {p1[1], d[1]}, {p1[2], d[2]},
                              {p1[0] - p1[1], d[0] - d[1]}, {p1[1] - p1[2], d[1] - d[2]},
                              {p1[0] - p1[2], d[0] - d[2]}};
  for (const auto& g : funcs)
    for (int k = -3; k <= 3; k++) {
      const double s = (k - g[0]) / g[1];
      bool in = s >= 0 && s <= 1;
      for (int c = 0; c < 3; c++)
        in = in && p1[c] + s * d[c] >= -1e-12 && p1[c] + s * d[c] <= 2 + 1e-12;
      if (in) ts.insert(s);
    }
  std::vector<std::vector<double>> want;
  for (double s : ts) {
    const double x = p1[0] + s * d[0], y = p1[1] + s * d[1], z = p1[2] + s * d[2];
    want.push_back({s * len, x, y, z, x + 2 * y + 4 * z});
  }
  ASSERT_EQ(want.size(), 7u);  // on paper: x 3, y 1, z 1, x - y 1, y - z 0, x - z 1
  std::string out;
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0);
  EXPECT_TRUE(rowsNear(lineRows(get("line.dat")), want, 2e-15));
}

TEST_F(Extraction, PlotEdgeCases) {
  std::string m, f, out;
  quadBlocks({{0, 2}}, &m, &f);
  mesh(m, f);
  const double a[3] = {0.5, 0.5, 0};
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, a, a, nullptr); }, &out), 0);
  EXPECT_NE(out.find("  Number of intersected vertices 0 \n"), std::string::npos);
  EXPECT_EQ(get("line.dat"), "# Length-P1 X Y Z Sol\n");
  EXPECT_FALSE(exists("edges.mesh"));
  zub_object* empty = nullptr;
  ASSERT_EQ(zub_NewInterface(&empty), 0);
  EXPECT_EQ(run([&] { return zubPlotOverLine(empty, a, a, nullptr); }, &out), 2);
  EXPECT_EQ(out, "");
  zub_FreeInterface(&empty);
}

// An element with a vertex number out of range is named and passed by; the others are crossed.
TEST_F(Extraction, PlotPassesByAnElementOfUnknownVertices) {
  std::string m, f, out;
  triangleGrid(1, &m, &f);  // triangles (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1)
  mesh(m, f);
  obj->triIdx[3 * 2 + 1] = 99;
  const double p1[3] = {-1, 0.25, 0}, p2[3] = {2, 0.25, 0};
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0);
  EXPECT_NE(out.find("  .... problem id entity with iEnt 2 [0-1] nbrFac 3 \n"), std::string::npos) << out;
  EXPECT_TRUE(rowsNear(lineRows(get("line.dat")), {{1.25, 0.25, 0.25, 0, 0.75}, {2, 1, 0.25, 0, 1.5}}, 1e-15));
}

TEST_F(Extraction, PlotOutputThatCannotBeWrittenFails) {
  std::string m, f, out;
  quadBlocks({{0, 2}}, &m, &f);
  mesh(m, f);
  // A directory where line.dat should go.
  ASSERT_EQ(mkdir("line.dat", 0755), 0);
  ASSERT_EQ(mkdir("line.dat/x", 0755), 0);
  const double p1[3] = {-1, 0.5, 0}, p2[3] = {3, 0.5, 0};
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 1);
  EXPECT_NE(out.find("Error opening file!\n  ## ERROR: cannot write line.dat: Is a directory\n"), std::string::npos)
      << out;
  EXPECT_FALSE(exists("edges.mesh"));
}

// The rows of a plot over the line through `base` (a point of it near the mesh) along the unit
// `dir` (from P1 towards P2), by brute force: where one of the linear functions of `funcs` (a
// coefficient of x, y, z each) takes an integer value, inside the box [0, size] in its first
// `axes` coordinates, for the stretch of the line whose distance from P1 (before + u, u the
// parameter from base) lies within [0, length]. The field is `field` (coefficients of x, y,
// z). Ordered from P1. Everything is computed from base, near the mesh, so a far end costs the
// expectation no digit.
std::vector<std::vector<double>> bruteRows(const double* base, const double* dir, double before, double length,
                                           const std::vector<std::array<double, 3>>& funcs, int axes, double size,
                                           const std::array<double, 3>& field) {
  std::set<double> us;
  for (const auto& g : funcs) {
    const double at = g[0] * base[0] + g[1] * base[1] + g[2] * base[2];
    const double rate = g[0] * dir[0] + g[1] * dir[1] + g[2] * dir[2];
    if (rate == 0) continue;
    for (int k = -8; k <= 8; k++) {
      const double u = (k - at) / rate;
      bool in = u >= -before && u <= length - before;
      for (int c = 0; c < axes; c++) {
        const double x = base[c] + u * dir[c];
        in = in && x >= -1e-12 && x <= size + 1e-12;
      }
      if (in) us.insert(u);
    }
  }
  std::vector<std::vector<double>> rows;
  for (double u : us) {
    const double x = base[0] + u * dir[0], y = base[1] + u * dir[1], z = base[2] + u * dir[2];
    rows.push_back({before + u, x, y, z, field[0] * x + field[1] * y + field[2] * z});
  }
  return rows;
}

// Rows against expected ones: the distance from P1 to a relative 1e-15 (a far end makes it
// large), the point and the field to 1e-12.
::testing::AssertionResult farRowsNear(const std::vector<std::vector<double>>& got,
                                       const std::vector<std::vector<double>>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
  for (size_t i = 0; i < got.size(); i++) {
    if (got[i].size() != want[i].size())
      return ::testing::AssertionFailure() << "row " << i << " has " << got[i].size() << " numbers";
    for (size_t k = 0; k < got[i].size(); k++) {
      const double tol = k == 0 ? 1e-12 + 1e-15 * std::fabs(want[i][0]) : 1e-12;
      if (!(std::fabs(got[i][k] - want[i][k]) <= tol))
        return ::testing::AssertionFailure() << std::setprecision(17) << "row " << i << " column " << k << ": "
                                             << got[i][k] << ", expected " << want[i][k];
    }
  }
  return ::testing::AssertionSuccess();
}

// One end of the segment inside the mesh, the other 1e4 to 1e300 away on either side, along an
// axis or slanting: every crossing is placed from the end near the mesh, inside its element,
// with the linear field there (the far end's rounding alone is larger than the elements: at
// 1e15 the crossings fell 0.1 off, beyond 1e15 outside the mesh with values out of the field's
// range, at 1e300 none was found). In 3-D on the Kuhn cube, in 2-D on a grid of triangles, as a
// 2-D mesh and as the same plane written with Dimension 3 (at z = 0 and 5), and with the ends
// swapped.
TEST_F(Extraction, PlotWithAFarEndPlacesItsCrossingsFromTheNearOne) {
  struct Shape {
    const char* what;
    int axes;
    double size, z;
    std::vector<std::array<double, 3>> funcs;
    std::array<double, 3> field;
    std::array<double, 3> inside;  // in an element, on no side
    std::vector<std::array<double, 2>> slants;  // the far end's other coordinates, less inside's
  };
  const Shape shapes[] = {
      {"tetrahedra", 3, 2, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -1, 0}, {0, 1, -1}, {1, 0, -1}}, {1, 2, 4},
       {1.9, 0.7, 0.45}, {{0, 0}, {-0.3, 0.35}}},
      {"triangles in 2-D", 2, 1, 0, {{2, 0, 0}, {0, 2, 0}, {2, -2, 0}}, {1, 2, 0}, {0.9, 0.35, 0}, {{0, 0}, {0.4, 0}}},
      {"triangles written in 3-D", 2, 1, 0, {{2, 0, 0}, {0, 2, 0}, {2, -2, 0}}, {1, 2, 0}, {0.9, 0.35, 0},
       {{0, 0}, {0.4, 0}}},
      {"triangles written in 3-D at z = 5", 2, 1, 5, {{2, 0, 0}, {0, 2, 0}, {2, -2, 0}}, {1, 2, 0}, {0.9, 0.35, 5},
       {{0, 0}, {0.4, 0}}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    zub_FreeInterface(&obj);
    ASSERT_EQ(zub_NewInterface(&obj), 0);
    if (shape.axes == 3) {
      kuhnCube(obj, "in.sol");
    } else {
      std::string m, f;
      triangleGrid(2, &m, &f);
      if (std::string(shape.what) != "triangles in 2-D") {
        // The same plane written with Dimension 3, at z = shape.z.
        std::string m3 = "MeshVersionFormatted 2\nDimension 3\nVertices\n9\n";
        for (int j = 0; j <= 2; j++)
          for (int i = 0; i <= 2; i++)
            m3 += std::to_string(0.5 * i) + " " + std::to_string(0.5 * j) + " " + std::to_string(shape.z) + " 0\n";
        m = m3 + m.substr(m.find("Triangles"));
        f.replace(f.find("Dimension 2"), 11, "Dimension 3");
      }
      mesh(m, f);
    }
    for (const auto& slant : shape.slants)
      for (double far : {1e4, 1e8, 1e15, 1e30, 1e300, -1e4, -1e8, -1e15, -1e30, -1e300})
        for (bool farFirst : {true, false}) {
          const double* in = shape.inside.data();
          const double away[3] = {far, in[1] + slant[0], in[2] + (shape.axes == 3 ? slant[1] : 0)};
          const double* p1 = farFirst ? away : in;
          const double* p2 = farFirst ? in : away;
          SCOPED_TRACE(std::to_string(far) + (farFirst ? " as P1" : " as P2") + ", slant " + std::to_string(slant[0]));
          const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
          const double length = std::hypot(d[0], d[1], d[2]);
          const double dir[3] = {d[0] / length, d[1] / length, d[2] / length};
          const std::vector<std::vector<double>> want =
              bruteRows(in, dir, farFirst ? length : 0, length, shape.funcs, shape.axes, shape.size, shape.field);
          ASSERT_GE(want.size(), 1u);
          std::string out;
          ASSERT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0) << out;
          EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
          EXPECT_TRUE(farRowsNear(lineRows(get("line.dat")), want));
        }
  }
}

// A segment whose two ends both lie far from the mesh is crossed when it runs along an axis
// (a coordinate in which it does not move is exact all along it); slanting, the points of it
// near the mesh cannot be placed within the elements: refused with a line, status 1, nothing
// written, the files of an earlier run left as they were.
TEST_F(Extraction, PlotWithBothEndsFarRunsAlongAnAxisOrIsRefused) {
  kuhnCube(obj, "in.sol");
  const double base[3] = {0, 0.7, 0.45}, dir[3] = {1, 0, 0};
  for (double far : {1e15, 1e300}) {
    const double p1[3] = {-far, 0.7, 0.45}, p2[3] = {far, 0.7, 0.45};
    std::string out;
    ASSERT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 0) << out;
    EXPECT_TRUE(farRowsNear(lineRows(get("line.dat")),
                            bruteRows(base, dir, far, 2 * far,
                                      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, -1, 0}, {0, 1, -1}, {1, 0, -1}}, 3, 2,
                                      {1, 2, 4})));
  }
  put("line.dat", "an earlier run's\n");
  put("edges.mesh", "an earlier run's\n");
  const double p1[3] = {-1e15, -1e14, 0.45}, p2[3] = {1e15, 1e14 + 1.4, 0.45};
  std::string out;
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 1);
  // The line names how far off rounding puts the points near the mesh, from ends 1e15 away
  // (their last digit is 0.125: the points are some tenths off), and the tolerance, 1e-10 of
  // the extent 2 of the cube of 2 x 2 x 2 unit cells.
  const std::string head =
      "  ## ERROR: the segment P1-P2 passes the mesh too far from both its ends to place its "
      "crossings in the elements: rounding puts its points near the mesh up to ";
  const std::string middle = " off the line, more than the tolerance ";
  const std::string tail = " of the mesh; give an end nearer the mesh\n";
  const size_t at = out.find(head);
  ASSERT_NE(at, std::string::npos) << out;
  char* end = nullptr;
  const double off = std::strtod(out.c_str() + at + head.size(), &end);
  ASSERT_EQ(std::string(end).compare(0, middle.size(), middle), 0) << out;
  const double tolerance = std::strtod(end + middle.size(), &end);
  EXPECT_EQ(std::string(end).compare(0, tail.size(), tail), 0) << out;
  EXPECT_EQ(tolerance, 2e-10);
  EXPECT_GT(off, 1e-3);
  EXPECT_LT(off, 10);
  EXPECT_EQ(out.find("Number of intersected vertices"), std::string::npos) << out;
  EXPECT_EQ(get("line.dat"), "an earlier run's\n");
  EXPECT_EQ(get("edges.mesh"), "an earlier run's\n");
  // Nearer, the same slant is crossed.
  const double q1[3] = {-1e4, -1e3, 0.45}, q2[3] = {1e4, 1e3 + 1.4, 0.45};
  EXPECT_EQ(zubPlotRefusalText(obj, q1, q2), "");
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, q1, q2, nullptr); }, &out), 0) << out;
}

TEST(MeshSummary, CountsOfKindsWithEntities) {
  zub_object* o = nullptr;
  ASSERT_EQ(zub_NewInterface(&o), 0);
  ZubInt_Status st = {};
  o->dim = 3;
  zub_SetNumberOfEntities(o, 1, 8, &st);
  zub_SetNumberOfEntities(o, 7, 6, &st);
  zub_SetNumberOfEntities(o, 13, 2, &st);
  zub_SetNumberOfEntities(o, 5, 1, &st);
  EXPECT_EQ(zubMeshSummaryText(o),
            "  Dimension 3  \n"
            "  Number Of Vertices                      8 \n"
            "  Number Of Triangles                     1 \n"
            "  Number Of P2-Triangles                  2 \n"
            "  Number Of Quadrilaterals                6 \n");
  zub_SetNumberOfEntities(o, 1, 0, &st);
  zub_SetNumberOfEntities(o, 7, 0, &st);
  zub_SetNumberOfEntities(o, 13, 0, &st);
  zub_SetNumberOfEntities(o, 5, 0, &st);
  zub_FreeInterface(&o);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zubMeshSummaryText(nullptr), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "printMeshTermInfo: no object found!");
  EXPECT_EQ(blendToWhite(0.2f, 0.5f), (0.2f * 0.5f + 1.0f) - 0.5f);
  EXPECT_EQ(blendToWhite(0.3f, 0.0f), 1.0f);
}

}  // namespace
