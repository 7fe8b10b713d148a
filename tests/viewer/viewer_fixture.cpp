/*
 * Builds small meshes and fields as text, loads them through files into a viewer that draws off
 * screen, and reads back pixels, pictures and console output. The generators only return strings;
 * `write` turns them into files whose paths `load` takes. After a load, `renderFrame` must run
 * before `pixel`, `at` or `saveImage`, which read what was last drawn, while `picture` renders by
 * itself. The off-screen target lives in the viewer's OpenGL context, so methods that touch it
 * make that context current first. Mesh and field generators share one vertex order, x fastest and
 * z slowest, and must change together.
 */
#include "viewer_fixture.h"

#include "tests/common/p2_grid_mesh.h"

#include <QImage>
#include <array>
#include <fstream>
#include <regex>
#include <sstream>

// The element row lists the three corners, then the nodes of sides 1-2, 2-3 and 3-1, then the
// reference. Node 4 lies 0.25 below the middle (0, -1) of side 1-2.
const char* const kP2TriangleMesh =
    "MeshVersionFormatted 2\n"
    "Dimension 2\n"
    "Vertices\n6\n"
    "-1 -1 0\n1 -1 0\n-1 1 0\n0 -1.25 0\n0 0 0\n-1 0 0\n"
    "TrianglesP2\n1\n1 2 3 4 5 6 7\n"
    "End\n";
const double kP2TriangleBox[4] = {-1, 1, -1.25, 1};
// The quadratic interpolant exceeds the vertex values inside: at the centre the three side nodes
// weigh 4/9 each, giving 4/3.
const char* const kP2BubbleField =
    "MeshVersionFormatted 2\n"
    "Dimension 2\n"
    "SolAtVertices\n6\n1 1\n0\n0\n0\n1\n1\n1\n"
    "End\n";

// The cell counts must be at least 1, as they divide the coordinates.
std::string cubeMesh(bool hexahedra, int nx, int ny, int nz,
                     int (*refOf)(int i, int j, int k, int e)) {
  std::ostringstream out;
  // Seventeen significant digits let a double be read back from text unchanged.
  out.precision(17);
  const int vx = nx + 1, vy = ny + 1, vz = nz + 1;
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << vx * vy * vz << "\n";
  for (int k = 0; k < vz; k++)
    for (int j = 0; j < vy; j++)
      for (int i = 0; i < vx; i++)
        out << (double)i / nx << " " << (double)j / ny << " " << (double)k / nz << " 0\n";
  // Offsets to a cell's eight corners: bit 0 of the index steps in x, bit 1 in y, bit 2 in z.
  // Corner 5 (binary 101) is thus vx * vy + 1.
  const int c[8] = {0, 1, vx, vx + 1, vx * vy, vx * vy + 1, vx * vy + vx, vx * vy + vx + 1};
  // The two middle corners of each tetrahedron, between corners 0 and 7. Each step sets one more
  // bit: {1, 3} goes x, y, z. Using the same paths in each cell makes the face diagonals of
  // neighbours match.
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  out << (hexahedra ? "Hexahedra\n" : "Tetrahedra\n") << nx * ny * nz * (hexahedra ? 1 : 6)
      << "\n";
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        // Number of the cell's lowest corner, counted from 1. With nx = 2 and ny = 1, cell (1, 0,
        // 1) gives 1 + 1 + 3 * (0 + 2 * 1) = 8.
        const int base = 1 + i + vx * (j + vy * k);
        if (hexahedra) {
          // The format goes round each face, so corners 2 and 3 swap places, as do 6 and 7; plain
          // index order would make the faces cross themselves.
          for (int q : {0, 1, 3, 2, 4, 5, 7, 6}) out << base + c[q] << " ";
          out << refOf(i, j, k, 0) << "\n";
          continue;
        }
        for (int e = 0; e < 6; e++)
          out << base + c[0] << " " << base + c[path[e][0]] << " " << base + c[path[e][1]] << " "
              << base + c[7] << " " << refOf(i, j, k, e) << "\n";
      }
  out << "End\n";
  return out.str();
}

std::string cubeMeshP2(int n, double (*moveZ)(int v, double z)) {
  // Returns early because the function below would call a null pointer.
  if (!moveZ) return p2GridMesh(n);
  return p2GridMesh(n, [moveZ](int v, std::array<double, 3> p) {
    p[2] = moveZ(v, p[2]);
    return p;
  });
}

// Values carry no vertex number and are matched by position, so the loops must run as in cubeMesh.
// The casts keep the divisions from truncating to 0.
std::string cubeVertexField(int nx, int ny, int nz, double (*f)(double x, double y, double z)) {
  std::ostringstream out;
  out.precision(17);
  const int n = (nx + 1) * (ny + 1) * (nz + 1);
  out << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << n << "\n1 1\n";
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) out << f((double)i / nx, (double)j / ny, (double)k / nz) << "\n";
  out << "End\n";
  return out.str();
}

std::string meetingKinds(int n, int tetDeg, TopKind top, double scale, double h) {
  // Points per side of the half-step grid. Corners get even indices, so the middle of any two
  // corners is again a grid point with whole indices.
  const int w = 2 * n + 1;
  auto v = [w](int i, int j, int k) { return 1 + i + w * (j + w * k); };
  std::ostringstream out;
  out.precision(17);
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << w * w * 5 << "\n";
  for (int k = 0; k < 5; k++)
    for (int j = 0; j < w; j++)
      for (int i = 0; i < w; i++)
        out << scale * i / (2 * n) << " " << scale * j / (2 * n) << " " << scale * k * h / 2 << " 0\n";
  using P = std::array<int, 3>;
  // Nodes of an element from its corners: the corners, then the middles of the groups.
  auto row = [&](const std::vector<P>& corners, const std::vector<std::vector<int>>& groups, int degree) {
    std::string r;
    for (const P& c : corners) r += std::to_string(v(c[0], c[1], c[2])) + " ";
    if (degree == 2)
      for (const auto& g : groups) {
        P m = {0, 0, 0};
        for (int c : g)
          for (int a = 0; a < 3; a++) m[a] += corners[c][a];
        // The division is exact, as corner indices are even and the groups hold 2, 4 or 8 corners.
        // For n = 1 the hexahedron's centre is (8/8, 8/8, 24/8) = (1, 1, 3), vertex 1 + 1 + 3 * (1
        // + 3 * 3) = 32.
        for (int a = 0; a < 3; a++) m[a] /= (int)g.size();
        r += std::to_string(v(m[0], m[1], m[2])) + " ";
      }
    return r;
  };
  static const int corner[8][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0},
                                   {0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2}};
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  std::vector<std::string> tets, tops;
  for (int cj = 0; cj < n; cj++)
    for (int ci = 0; ci < n; ci++) {
      // Grid point of corner q of this cell, raised by dz layers. The tops use corners 0 to 3 with
      // dz 2 and 4, which are the planes z = h and 2h before scaling.
      auto at = [&](int q, int dz) { return P{2 * ci + corner[q][0], 2 * cj + corner[q][1], corner[q][2] + dz}; };
      for (const auto& pa : path)
        tets.push_back(row({at(0, 0), at(pa[0], 0), at(pa[1], 0), at(7, 0)},
                           {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}}, tetDeg));
      // Both triangles contain the diagonal 0-3, the one that paths {4, 5} and {4, 6} leave on the
      // tetrahedra's top face; the other diagonal would not fit.
      if (top == TopKind::P2Prisms)
        for (const auto& t : {std::array<int, 3>{0, 1, 3}, std::array<int, 3>{0, 3, 2}})
          tops.push_back(row({at(t[0], 2), at(t[1], 2), at(t[2], 2), at(t[0], 4), at(t[1], 4), at(t[2], 4)},
                             {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5},
                              {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
                             2));
      // Eight corners, then 12 edges, 6 faces and the centre make the 27 nodes.
      if (top == TopKind::Q2Hexahedra)
        tops.push_back(row({at(0, 2), at(1, 2), at(3, 2), at(2, 2), at(0, 4), at(1, 4), at(3, 4), at(2, 4)},
                           {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5},
                            {2, 6}, {3, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5},
                            {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
                           2));
    }
  out << (tetDeg == 2 ? "TetrahedraP2\n" : "Tetrahedra\n") << tets.size() << "\n";
  for (const std::string& t : tets) out << t << "1\n";
  if (!tops.empty()) {
    out << (top == TopKind::P2Prisms ? "PrismsP2\n" : "HexahedraQ2\n") << tops.size() << "\n";
    for (const std::string& t : tops) out << t << "2\n";
  }
  out << "End\n";
  return out.str();
}


void ViewerTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  // Hides what the viewer prints while it is built, so it stays out of the tests' own output.
  testing::internal::CaptureStdout();
  viewer.reset(new TestViewer(QSurfaceFormat::defaultFormat(), false));
  testing::internal::GetCapturedStdout();
  viewer->resize(kSize, kSize);
  ASSERT_TRUE(viewer->isOpenGLinitialised());
  // The context must be current before the functions are fetched and the target is created in it.
  viewer->updateContext();
  gl = viewer->getGLfunc();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(target.create(gl, kSize));
}

void ViewerTest::TearDown() {
  // SetUp may have stopped early and left either one null. The target is destroyed while the
  // context still exists, hence before the viewer is reset.
  if (gl && viewer) {
    viewer->updateContext();
    target.destroy();
  }
  viewer.reset();
}

std::string ViewerTest::write(const std::string& name, const std::string& text) {
  const std::string path = dir.path().toStdString() + "/" + name;
  // The unnamed stream closes at the end of the statement, so the text is on disk before the path
  // is returned.
  std::ofstream(path) << text;
  return path;
}

std::string ViewerTest::load(const std::string& mesh, const std::string& sol, zub_object** result) {
  testing::internal::CaptureStdout();
  zub_object* o = viewer->displayMesh(mesh.c_str(), sol.c_str(), true);
  if (result) *result = o;
  return testing::internal::GetCapturedStdout();
}

void ViewerTest::renderFrame() {
  viewer->updateContext();
  target.bind();
  viewer->render();
}

std::array<int, 4> ViewerTest::pixel(int x, int y) {
  viewer->updateContext();
  return target.pixel(x, y);
}

// Both axes are divided by the same largest side, which keeps the mesh's proportions. In the unit
// box, (0.7, 0.3) is 0.2 and -0.2 from the centre; times 1.244 this gives column 124 and row 75 of
// 200.
std::array<int, 4> ViewerTest::at(double x, double y, const double* box) {
  const double L = std::fmax(box[1] - box[0], box[3] - box[2]);
  const double xc = 0.5 * (box[0] + box[1]), yc = 0.5 * (box[2] + box[3]);
  const double ndc = 1.0 / (3.0 * std::tan(15.0 * M_PI / 180.0));
  auto px = [&](double v) { return (int)std::floor((v * ndc + 1.0) * 0.5 * kSize); };
  return pixel(px((x - xc) / L), px((y - yc) / L));
}

void ViewerTest::saveImage(const char* path) {
  viewer->updateContext();
  target.save(path);
}

QImage ViewerTest::picture(const std::string& name) {
  renderFrame();
  const std::string path = dir.path().toStdString() + "/" + name;
  saveImage(path.c_str());
  return QImage(QString::fromStdString(path));
}

// `b` must be at least as large as `a`, whose size drives the loops. A null `a` has no pixels and
// gives 0.
int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// Grey means exactly equal channels, so (100, 100, 101) counts as coloured; alpha is ignored.
int colouredPixels(const QImage& a) {
  int n = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) {
      const QRgb p = a.pixel(x, y);
      n += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
    }
  return n;
}

// Needs a viewer whose getpal() is not null. The levels are equal quarters: lo 1 and hi 4 give 1,
// 1.75, 2.5, 3.25, 4.
void ViewerTest::greyField(float lo, float hi) {
  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  viewer->setRenSolOn(1);
  viewer->setRenPalOn(false);
  const float levels[5] = {lo, lo + 0.25f * (hi - lo), 0.5f * (lo + hi), lo + 0.75f * (hi - lo), hi};
  viewer->getpal()->forcePaletteFromArray(levels);
  viewer->getpal()->setColormap(grayscale);
  viewer->resetColmap();
}

bool ViewerTest::everyRegisteredObjectOwned() {
  for (const auto& byRef : viewer->getLstObj())
    for (ZubDrawObject* o : byRef) {
      // The three palettes are compared by their own getters, in addition to the search through
      // ownedObjects.
      bool owned = o == viewer->getpal() || o == viewer->getJacPal() || o == viewer->getValPal();
      for (const auto& p : viewer->ownedObjects) owned = owned || p.get() == o;
      if (!owned) return false;
    }
  return true;
}

std::string maskTimes(const std::string& text) {
  // Two characters before the point cover both " 0.12 s" and "12.34 s". Being static, the
  // expression is compiled once.
  static const std::regex time("[ 0-9][0-9]\\.[0-9][0-9] s");
  return std::regex_replace(text, time, "T s");
}

::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t from = 0;
  for (const std::string& l : lines) {
    const size_t at = text.find(l, from);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "missing, or out of order: [" << l << "]\nin:\n" << text;
    // Moving past the match means a line listed twice must also occur twice in the text.
    from = at + l.size();
  }
  return ::testing::AssertionSuccess();
}
