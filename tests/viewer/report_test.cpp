// Picking reports: the text of each kind of pick on small meshes, written out by hand column by
// column, the entity recorded as picked, the highlight widened to a whole volume element or
// polygon, and the report's copy in the terminal panel.
#include <QApplication>

#include "viewer/viewer_shell.h"
#include "viewer_fixture.h"

namespace {

std::string blanks(int n) { return std::string((size_t)n, ' '); }
// "%9d" of a number written by hand: the blanks before it, then its digits.
std::string col9(const std::string& digits) { return blanks(9 - (int)digits.size()) + digits; }

// Twelve vertices, a degree-1 edge from (0,0,0) to (1,1,0), an equilateral triangle, a P2
// triangle, a quadrilateral and a tetrahedron. Vertex 12 at (1.5, 2.5, 3.25).
const char* const kMesh =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n12\n"
    "0 0 0 1\n1 0 0 1\n0.5 0.8660254037844386 0 1\n1 1 0 1\n0 1 0 1\n2 0 0 1\n3 0 0 1\n"
    "2 1 0 1\n0.5 0 0 1\n0.75 0.4330127018922193 0 1\n0.25 0.4330127018922193 0 1\n"
    "1.5 2.5 3.25 3\n"
    "Edges\n1\n1 4 2\n"
    "Triangles\n1\n1 2 3 5\n"
    "TrianglesP2\n1\n1 2 3 9 10 11 6\n"
    "Quadrilaterals\n1\n2 6 8 4 7\n"
    "Tetrahedra\n1\n1 2 3 12 8\n"
    "End\n";

// Four fields at every vertex: the vertex number, (1, 2, 3), the metric diag(4, 9, 16) (file
// order m11 m12 m22 m13 m23 m33, the order the report gives back) and a full matrix; one
// scalar on the triangle.
std::string fields() {
  std::string s = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n12\n4 1 2 3 4\n";
  for (int v = 1; v <= 12; v++)
    s += std::to_string(v) + " 1 2 3 4 0 9 0 0 16 1 0 0 0 1 0 0 0 1\n";
  s += "SolAtTriangles\n1\n1 1\n2.5\nEnd\n";
  return s;
}

class ReportTest : public ViewerTest {
 protected:
  // Runs the report of entity `id` of `o` (picked first), returning standard output.
  std::string report(ZubDrawObject* o, int id) {
    o->recordPicked(0, 0, id);
    o->addPicked(id);
    testing::internal::CaptureStdout();
    viewer->reportPicking(o);
    return testing::internal::GetCapturedStdout();
  }
};

}  // namespace

TEST_F(ReportTest, EachKindOfPickWritesItsLine) {
  load(write("m.mesh", kMesh), write("m.sol", fields()));
  const std::string x12 = " : [1.500000e+00 2.500000e+00 3.250000e+00]";
  const std::string vertexLine = " Vertex" + blanks(10) + " " + col9("12") + x12 + "   Ref 0\n";
  struct Case {
    const char* what;
    int kind, ref, id;
    int sol, ang, met, verElt;
    std::string expected;
    int pickKind, pickId;
  } cases[] = {
      {"vertex 12, every switch off", kDrawVertex, 0, 11, 0, 0, 0, 0, vertexLine, kDrawVertex, 12},
      {"vertex 12 with its fields", kDrawVertex, 0, 11, 1, 0, 0, 0,
       vertexLine + " Solution 1 (Scalar):   12\n Solution 2 (Vector):   1   2   3\n"
                    " Solution 3 (Metric):   4   0   9   0   0   16\n"
                    " Solution 4 (Matrix):   1   0   0   0   1   0   0   0   1\n",
       kDrawVertex, 12},
      {"edge with its length", kDrawEdge, 2, 0, 0, 0, 0, 0,
       " Edge" + blanks(12) + " " + col9("1") + " : [" + col9("1") + " " + col9("4") +
           "]   Ref 2     Length 1.4142135623730951\n",
       kDrawEdge, 1},
      {"triangle with angles and its field", kDrawTriangle, 5, 0, 1, 1, 0, 0,
       " Triangle" + blanks(8) + " " + col9("1") + " : [" + col9("1") + " " + col9("2") + " " +
           col9("3") + "]   Ref 5\n Solution 1 (Scalar):   2.5\n Angle" + blanks(24) +
           "     60.00     60.00     60.00\n",
       kDrawTriangle, 1},
      {"P2 triangle: corners, then the mid-side nodes under them", kDrawP2Triangle, 6, 0, 0, 0, 0,
       0,
       " TriangleP2" + blanks(6) + " " + col9("1") + " : [" + col9("1") + " " + col9("2") + " " +
           col9("3") + "  \n" + blanks(30) + " " + col9("9") + " " + col9("10") + " " +
           col9("11") + "]   Ref 6\n",
       kDrawP2Triangle, 1},
      {"quadrilateral with its corner coordinates", kDrawQuadrilateral, 7, 0, 0, 0, 0, 1,
       " Quadrilateral" + blanks(3) + " " + col9("1") + " : [" + col9("2") + " " + col9("6") +
           " " + col9("8") + " " + col9("4") + "]   Ref 7\n" +
           " Vertex " + col9("2") + " : [1.000000e+00 0.000000e+00 0.000000e+00] \n" +
           " Vertex " + col9("6") + " : [2.000000e+00 0.000000e+00 0.000000e+00] \n" +
           " Vertex " + col9("8") + " : [2.000000e+00 1.000000e+00 0.000000e+00] \n" +
           " Vertex " + col9("4") + " : [1.000000e+00 1.000000e+00 0.000000e+00] \n",
       kDrawQuadrilateral, 1},
  };
  for (const Case& c : cases) {
    viewer->setPreferences(c.sol, c.ang, c.met, c.verElt);
    ZubDrawObject* o = viewer->getSceneObject(c.kind, c.ref);
    ASSERT_NE(o, nullptr) << c.what;
    EXPECT_EQ(report(o, c.id), c.expected) << c.what;
    EXPECT_EQ(viewer->getPickKind(), c.pickKind) << c.what;
    EXPECT_EQ(viewer->getPickId(), c.pickId) << c.what;
  }
}

// Field values as the file holds them, in the text and the binary form: each printed in the
// shortest form that reads back as the value read (0.23, not 0.23000000000000001), the
// extremes of double precision and a value of seventeen digits included.
TEST_F(ReportTest, FieldValuesPrintAsTheFileHoldsThem) {
  const char* const metric[6] = {"0.23", "0.1", "-0.3", "1e-300", "-2.5e+300",
                                 "0.33333333333333331"};
  const char* const printed[6] = {"0.23", "0.1", "-0.3", "1e-300", "-2.5e+300",
                                  "0.3333333333333333"};
  std::string text = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n12\n2 1 3\n";
  for (int v = 1; v <= 12; v++) {
    text += "0.7";
    for (const char* m : metric) text += std::string(" ") + m;
    text += "\n";
  }
  text += "End\n";
  std::string expected = " Solution 1 (Scalar):   0.7\n Solution 2 (Metric):";
  for (const char* p : printed) expected += std::string("   ") + p;
  expected += "\n";
  const std::string mesh = write("m.mesh", kMesh);
  zub_object* obj = nullptr;
  load(mesh, write("m.sol", text), &obj);
  ASSERT_NE(obj, nullptr);
  ZubInt_Status status = {};
  const std::string binary = dir.path().toStdString() + "/m.solb";
  ASSERT_EQ(zub_WriteSolution(obj, binary.c_str(), -2, &status), 0) << status.msg;
  for (const std::string& sol : {dir.path().toStdString() + "/m.sol", binary}) {
    SCOPED_TRACE(sol);
    load(mesh, sol);
    viewer->setPreferences(1, 0, 0, 0);
    const std::string line = report(viewer->getSceneObject(kDrawVertex, 0), 11);
    const size_t at = line.find(" Solution 1");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.substr(at), expected);
    // Each printed value reads back as the value of the file.
    for (int k = 0; k < 6; k++) EXPECT_EQ(std::strtod(printed[k], nullptr), std::strtod(metric[k], nullptr));
  }
}

TEST_F(ReportTest, MetricAtAVertexGivesItsEigenDecomposition) {
  load(write("m.mesh", kMesh), write("m.sol", fields()));
  viewer->setPreferences(0, 0, 1, 0);
  const std::string text = report(viewer->getSceneObject(kDrawVertex, 0), 11);
  EXPECT_TRUE(inOrder(text, {" EigenValues   (Metric Field 3)   4.000000e+00   9.000000e+00   "
                             "1.600000e+01 \n",
                             " EigenVector 1 (Metric Field 3)   ", " EigenVector 2 (Metric Field 3)   ",
                             " EigenVector 3 (Metric Field 3)   "}));
  EXPECT_EQ(text.find("Metric Field 1"), std::string::npos) << "only metric fields";
}

// A face of a volume element (here a cut face) reports the element, and the highlight takes
// every displayed face of it; a face without its element reports the failure alone.
TEST_F(ReportTest, FaceOfAVolumeElementReportsTheElement) {
  load(write("m.mesh", kMesh), "");
  std::unique_ptr<ZubDrawObject> faces(CreateZubDrawObjectPtrFromTyp(kDrawCutTriangle, 9));
  std::unique_ptr<ZubDrawObject> quads(CreateZubDrawObjectPtrFromTyp(kDrawCutQuadrilateral, 9));
  const int triples[3][3] = {{EntTyp::Tetrahedron, 1, 0}, {-1, -1, -1}, {EntTyp::Tetrahedron, 1, 2}};
  faces->setNbrEnt(3);
  faces->setSurfaceToVolumeArrays(triples);
  const int quadTriples[2][3] = {{EntTyp::Tetrahedron, 2, 0}, {EntTyp::Tetrahedron, 1, 3}};
  quads->setNbrEnt(2);
  quads->setSurfaceToVolumeArrays(quadTriples);
  viewer->pickArray.append(qMakePair(1000, quads.get()));
  EXPECT_EQ(report(faces.get(), 0),
            " Tetrahedron" + blanks(5) + " " + col9("1") + " : [" + col9("1") + " " + col9("2") +
                " " + col9("3") + " " + col9("12") + "]   Ref 9\n");
  EXPECT_EQ(viewer->getPickKind(), kDrawTetrahedron);
  EXPECT_EQ(faces->getPickedIds(), (std::vector<int>{0, 2}));
  EXPECT_EQ(quads->getPickedIds(), (std::vector<int>{1}));

  faces->unPicked();
  EXPECT_EQ(report(faces.get(), 1), "error with a surface element deduced from volume\n");
  EXPECT_EQ(viewer->getPickKind(), kDrawTetrahedron) << "unchanged";
  viewer->pickArray.clear();
}

TEST_F(ReportTest, CustomEdgesAndPatches) {
  load(write("m.mesh", kMesh), "");
  std::unique_ptr<ZubDrawObject> edge(CreateZubDrawObjectPtrFromTyp(kDrawCustomEdge + 1, 2));
  edge->setNbrEnt(1);
  EXPECT_EQ(report(edge.get(), 0), "");
  EXPECT_EQ(viewer->getPickKind(), kDrawCustomEdge + 1);
  // A CAD patch names its face by its reference; the triangle of reference 5 stands for it.
  std::unique_ptr<ZubDrawObject> patch(CreateZubDrawObjectPtrFromTyp(kDrawPatch, 5));
  patch->setNbrEnt(1);
  EXPECT_EQ(report(patch.get(), 0), " Patch  number " + col9("5") + " picked\n");
  // Past the entities of its reference: nothing to report.
  EXPECT_EQ(report(patch.get(), 1), "");
}

// A pentagon tessellated into three triangles and a tetrahedron-shaped polyhedron whose second
// face is used reversed.
const char* const kPolygons =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
    "0 0 0 0\n2 0 0 0\n3 1 0 0\n1 2 0 0\n-1 1 0 0\n"
    "BoundaryPolygonHeaders\n1\n1 4\nBoundaryPolygonVertices\n5\n1 2 3 4 5\n"
    "InnerPolygonHeaders\n4\n1 0\n4 0\n7 0\n10 0\n"
    "InnerPolygonVertices\n12\n1 2 3\n1 2 4\n2 3 4\n3 1 4\n"
    "PolyhedraHeaders\n1\n1 0\nPolyhedraFaces\n4\n1 -2 3 4\n"
    "End\n";

TEST_F(ReportTest, PolygonsAndPolyhedra) {
  load(write("p.mesh", kPolygons), "");
  ASSERT_NE(viewer->getObj()->polStr, nullptr);
  const int parents[3][2] = {{1, 0}, {1, 0}, {1, 0}};
  std::unique_ptr<ZubDrawObject> polygon(CreateZubDrawObjectPtrFromTyp(kDrawPolygon, 4));
  polygon->setNbrEnt(3);
  polygon->setPolygonParent(parents);
  EXPECT_EQ(report(polygon.get(), 1),
            " Polygon (5-sides) " + col9("1") + " : [" + col9("1") + " " + col9("2") + " " +
                col9("3") + " " + col9("4") + " " + col9("5") + "]   Ref 4\n");
  EXPECT_EQ(polygon->getPickedIds(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(viewer->getPickKind(), kDrawPolygon);
  EXPECT_EQ(viewer->getPickId(), 1);

  std::unique_ptr<ZubDrawObject> poly(CreateZubDrawObjectPtrFromTyp(kDrawPolyhedron, 0));
  poly->setNbrEnt(3);
  poly->setPolygonParent(parents);
  auto face = [&](int f, const char* a, const char* b, const char* c) {
    return "       Face (3-sides) " + col9(std::to_string(f)) + " : [" + col9(a) + " " + col9(b) +
           " " + col9(c) + "]\n";
  };
  EXPECT_EQ(report(poly.get(), 0),
            " Polyhedron (4-faces) " + col9("1") + " : [" + col9("1") + " " + col9("-2") + " " +
                col9("3") + " " + col9("4") + "]   Ref 0\n" + face(1, "1", "2", "3") +
                face(2, "4", "2", "1") + face(3, "2", "3", "4") + face(4, "3", "1", "4"));
  EXPECT_EQ(poly->getPickedIds(), (std::vector<int>{0, 1, 2}));
}

// The report is unbounded: a long one reaches the terminal whole, as standard output has it,
// through the terminal entry of the shell table; without a terminal, or without the entry (no
// gui library), nothing is handed on.
TEST_F(ReportTest, TerminalReceivesTheSameText) {
  static std::string handed;
  static const void* handedTo = nullptr;
  const ZubViewerShell saved = zubViewerShell();
  ZubViewerShell shell;
  shell.appendTerm = [](ZubTerm* term, const QString& text) {
    handedTo = term;
    handed += text.toStdString();
  };
  load(write("m.mesh", kMesh), write("m.sol", fields()));
  viewer->setPreferences(1, 1, 1, 1);
  int standIn = 0;  // the viewer holds the terminal by pointer only
  ZubTerm* term = reinterpret_cast<ZubTerm*>(&standIn);
  struct Case {
    bool entry, terminal;
  } cases[] = {{true, true}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    zubSetViewerShell(c.entry ? shell : ZubViewerShell());
    viewer->setTerm(c.terminal ? term : nullptr);
    handed.clear();
    handedTo = nullptr;
    const std::string text = report(viewer->getSceneObject(kDrawVertex, 0), 11);
    EXPECT_GT(text.size(), 500u);
    if (c.entry && c.terminal) {
      EXPECT_EQ(handed, text);
      EXPECT_EQ(handedTo, (const void*)term);
    } else {
      EXPECT_EQ(handed, "") << c.entry << c.terminal;
    }
  }
  viewer->setTerm(nullptr);
  zubSetViewerShell(saved);
}
