// The batch extraction tools on small meshes: cuts of a surface by planes, normals at the
// vertices of boundary edges, plot over a line. Outputs are compared with texts worked out by
// hand (crossings at halves and quarters, so every number is exact); failures return 1 and
// leave no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

namespace {

class Extraction : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zub_extr_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    ASSERT_EQ(getcwd(old, sizeof old), old);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(zub_NewInterface(&obj), 0);
  }
  void TearDown() override {
    zub_FreeInterface(&obj);
    ASSERT_EQ(chdir(old), 0);
    std::system(("rm -rf " + dir).c_str());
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

  std::string dir;
  char old[4096];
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

TEST_F(Extraction, PlaneAcrossAStripGivesOneChain) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  put("cut.dat", "CutPlaneEquation 1 1 0 0 -0.5\nReference 1 1 1\n");
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut.dat", "sol"); }, &out), 0);
  EXPECT_EQ(get("sol_0.dat"),
            "# X Y Z Sol\n"
            "0.500000 0.000000 0.000000 0.500000   \n"
            "0.500000 0.500000 0.000000 5.500000   \n"
            "0.500000 1.000000 0.000000 10.500000   \n");
  EXPECT_EQ(get("edges.mesh"),
            "MeshVersionFormatted 3\n  \nDimension\n3\n\n"
            "Vertices \n3 \n0.500000 0.000000 0.000000 1 \n0.500000 0.500000 0.000000 1 \n"
            "0.500000 1.000000 0.000000 1 \n\n"
            "Corners \n2 \n1 \n3 \n\n"
            "Edges \n2 \n1 2 1\n3 2 1\n\n"
            "End \n\n");
  EXPECT_NE(out.find(" Parameters read: \n  1 cut plane equations \n"
                     "  Eq 0: 1.000000 0.000000 0.000000 -0.500000 \n"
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
            "0.000000 0.500000 0.000000 5.000000   \n"
            "0.500000 0.500000 0.000000 5.500000   \n"
            "1.000000 0.500000 0.000000 6.000000   \n"
            "NaN NaN NaN NaN   \n"
            "3.000000 0.500000 0.000000 8.000000   \n"
            "3.500000 0.500000 0.000000 8.500000   \n"
            "4.000000 0.500000 0.000000 9.000000   \n");
  // Plane x = 3.5 cuts the second strip only (reference 2).
  EXPECT_EQ(get("pre_1.dat"),
            "# X Y Z Sol\n"
            "3.500000 0.000000 0.000000 3.500000   \n"
            "3.500000 0.500000 0.000000 8.500000   \n"
            "3.500000 1.000000 0.000000 13.500000   \n");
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
            "0.750000 0.000000 0.250000 0.750000   \n"
            "0.000000 0.000000 0.250000 0.000000   \n"
            "0.000000 0.750000 0.250000 0.000000   \n"
            "0.750000 0.000000 0.250000 0.750000   \n");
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
  EXPECT_NE(out.find("  Eq 0: 2.000000 0.000000 0.000000 -10.000000 \n"), std::string::npos) << out;
  put("cut2.dat", "cutplaneequation 1 2 0 0 -10 reference 1 0 FromInch\n");
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "cut2.dat", "sol"); }, &out), 0);
  EXPECT_NE(out.find("  Values for cut plane are given in inches \n"), std::string::npos);
  EXPECT_NE(out.find("  Eq 0: 2.000000 0.000000 0.000000 -0.254000 \n"), std::string::npos) << out;
  // An empty reference list cuts nothing: no file.
  EXPECT_NE(out.find("No point found for plane 0 \n"), std::string::npos);
  EXPECT_FALSE(exists("edges.mesh"));
}

TEST_F(Extraction, SurfaceExtractionFailuresReturnOneAndWriteNothing) {
  std::string m, f;
  strips({0}, &m, &f);
  mesh(m, f);
  std::string out;
  EXPECT_EQ(run([&] { return zubExtrSurf(obj, "missing.dat", "sol"); }, &out), 1);
  EXPECT_EQ(out, "\n  Please provide a parameters file with -dat \n \n");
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
  EXPECT_EQ(get("normals.mesh"),
            "MeshVersionFormatted 3\n  \nDimension\n2\n\n"
            "Vertices \n8 \n0.000000 0.000000 0 \n1.000000 0.000000 0 \n1.000000 1.000000 0 \n"
            "0.000000 1.000000 0 \n-0.707107 -0.707107 1 \n1.707107 -0.707107 1 \n"
            "1.707107 1.707107 1 \n-0.707107 1.707107 1 \n\n"
            "Edges \n4 \n1 5 2\n2 6 2\n3 7 2\n4 8 2\n\nEnd \n\n");
  std::istringstream data(get("normals_vertices_edges.dat"));
  std::string header;
  std::getline(data, header);
  EXPECT_EQ(header, "# X Y normal_X normal_Y X+d*normal_X Y+d*normal_Y");
  double v[6];
  ASSERT_TRUE(data >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]);
  EXPECT_NEAR(v[2], -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(v[3], -std::sqrt(0.5), 1e-15);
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
            "MeshVersionFormatted 3\n  \nDimension\n2\n\n"
            "Vertices \n3 \n0.000000 0.500000 1 \n1.000000 0.500000 1 \n2.000000 0.500000 1 \n\n"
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
  // In at z = 0, out through x + y + z = 1 at z = 0.5; the field x + 10 y + 100 z. Both points
  // end the one-piece chain, so a NaN row lies between them.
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
  EXPECT_EQ(separators, 1);
  EXPECT_NEAR(r[0][0], 1, 1e-7);
  EXPECT_NEAR(r[0][3], 0, 1e-7);
  EXPECT_NEAR(r[0][4], 2.75, 1e-6);
  EXPECT_NEAR(r[1][3], 0.5, 1e-7);
  EXPECT_NEAR(r[1][4], 52.75, 1e-5);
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

TEST_F(Extraction, PlotOutputThatCannotBeWrittenFails) {
  std::string m, f, out;
  quadBlocks({{0, 2}}, &m, &f);
  mesh(m, f);
  // A directory where line.dat should go.
  ASSERT_EQ(mkdir("line.dat", 0755), 0);
  ASSERT_EQ(mkdir("line.dat/x", 0755), 0);
  const double p1[3] = {-1, 0.5, 0}, p2[3] = {3, 0.5, 0};
  EXPECT_EQ(run([&] { return zubPlotOverLine(obj, p1, p2, nullptr); }, &out), 1);
  EXPECT_NE(out.find("Error opening file!\n"), std::string::npos);
  EXPECT_FALSE(exists("edges.mesh"));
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
