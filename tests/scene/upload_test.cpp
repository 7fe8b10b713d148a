// Geometry and field uploads: what reaches the GPU buffers, read back from them, and the
// messages of misuse. Expected control points and palette levels are worked out by hand.
#include <QOpenGLFunctions_4_0_Core>
#include <string>

#include "scenefixture.h"

namespace {

using SceneUpload = SceneTest;

// Positions (attribute 0) of a buffer object's vertex array, three floats per vertex.
std::vector<float> positions(QOpenGLFunctions_4_0_Core* gl, ZubBufferObject* buf, int count) {
  std::vector<float> out(3 * (size_t)count);
  gl->glBindVertexArray(buf->getVao());
  GLint vbo = 0, stride = 0;
  gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vbo);
  gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
  gl->glBindVertexArray(0);
  const int step = stride ? stride / (int)sizeof(float) : 3;
  std::vector<float> raw((size_t)step * count);
  gl->glBindBuffer(GL_ARRAY_BUFFER, (GLuint)vbo);
  gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)(raw.size() * sizeof(float)), raw.data());
  for (int i = 0; i < count; i++)
    for (int k = 0; k < 3; k++) out[3 * (size_t)i + k] = raw[(size_t)step * i + k];
  return out;
}

TEST_F(SceneUpload, SharedMidSideNodeBecomesOneBezierControlPoint) {
  // Two P2 triangles sharing the side B-C, whose mid-side node L = (0.5, 0.5) is bulged to
  // (0.6, 0.6). Box (0, 1)^2: normalised coordinates are x - 0.5, so L is (0.1, 0.1), B and C
  // are (0.5, -0.5) and (-0.5, 0.5), and the control point 2 L - (B + C) / 2 is (0.2, 0.2).
  const double xyz[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0, 0},
                           {0.6, 0.6, 0}, {0, 0.5, 0}, {1, 0.5, 0}, {0.5, 1, 0}};
  const int idx[] = {1, 2, 3, 5, 6, 7, 2, 4, 3, 8, 9, 6};
  const double box[6] = {0, 1, 0, 1, 0, 0};
  std::unique_ptr<ZubDrawObject> o(CreateZubDrawObjectPtrFromTyp(8, 1));
  scene->addObject(o.get());
  scene->attachData(o.get(), 9, xyz, 2, idx, nullptr, box);
  EXPECT_EQ(o->getNbrEnt(), 2);
  ZubBufferObject* buf = scene->getBuffer(o.get());
  // Each element holds its own six control points, in its node order.
  ASSERT_EQ(buf->getNbrVer(), 12);
  const std::vector<float> p = positions(gl, buf, 12);
  // Node 6 is the fifth point of the first element and the last of the second: the same
  // control point in both.
  for (int i : {4, 11}) {
    EXPECT_NEAR(p[3 * i], 0.2f, 1e-6) << i;
    EXPECT_NEAR(p[3 * i + 1], 0.2f, 1e-6) << i;
  }
  // A straight mid-side node stays on its side: node 5 (0.5, 0) -> (0, -0.5).
  EXPECT_NEAR(p[3 * 3], 0.f, 1e-6);
  EXPECT_NEAR(p[3 * 3 + 1], -0.5f, 1e-6);
  // Vertices are only normalised: node 4 (1, 1), the second point of the second element,
  // is (0.5, 0.5).
  EXPECT_NEAR(p[3 * 7], 0.5f, 1e-6);
  EXPECT_NEAR(p[3 * 7 + 1], 0.5f, 1e-6);
  scene->removeObject(o.get());
}

TEST_F(SceneUpload, PointWithoutBoxIsItsOwnBoxAndOtherKindsIgnoreIt) {
  std::unique_ptr<ZubDrawObject> point(CreateZubDrawObjectPtrFromTyp(0, 1));
  std::unique_ptr<ZubDrawObject> face(CreateZubDrawObjectPtrFromTyp(7, 1));
  scene->addObject(point.get());
  scene->addObject(face.get());
  double p[3] = {3, -2, 7};
  scene->attachData(point.get(), p, nullptr);
  ZubBufferObject* buf = scene->getBuffer(point.get());
  const double expected[6] = {3, 3, -2, -2, 7, 7};
  for (int i = 0; i < 6; i++) EXPECT_EQ(buf->box[i], expected[i]);
  EXPECT_EQ(positions(gl, buf, 1), (std::vector<float>{0, 0, 0}));
  testing::internal::CaptureStdout();
  scene->attachData(face.get(), p, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(scene->getBuffer(face.get())->getVao(), 0u);
  scene->removeObject(point.get());
  scene->removeObject(face.get());
}

TEST_F(SceneUpload, UnregisteredObjectIsReportedAndLeftAlone) {
  std::unique_ptr<ZubDrawObject> o(CreateZubDrawObjectPtrFromTyp(7, 1));
  const double xyz[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int idx[3] = {1, 2, 3};
  testing::internal::CaptureStdout();
  scene->attachData(o.get(), 3, xyz, 1, idx, nullptr, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" warning : attachData: object "), std::string::npos);
  EXPECT_NE(out.find(" of type Triangle  is not present in the scene "), std::string::npos);
  EXPECT_EQ(o->getNbrEnt(), 0);
}

class SceneFieldUpload : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    obj.reset(CreateZubDrawObjectPtrFromTyp(7, 1));
    scene->addObject(obj.get());
    const double xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const int idx[6] = {1, 2, 3, 2, 4, 3};
    scene->attachData(obj.get(), 4, xyz, 2, idx, nullptr, nullptr);
    scene->setSolLocation(1);
  }
  void TearDown() override {
    scene->removeObject(obj.get());
    SceneTest::TearDown();
  }
  std::string upload(ZubDrawSolution* s, ZubDrawObject* o, const double* v, int n, int npe) {
    testing::internal::CaptureStdout();
    scene->attachData(s, o, &palette, v, n, npe, true);
    return testing::internal::GetCapturedStdout();
  }
  std::unique_ptr<ZubDrawObject> obj;
  ZubDrawSolution sol{1};
  ZubDrawPalette palette;
};

TEST_F(SceneFieldUpload, MisuseIsReportedAndChangesNothing) {
  const double v[12] = {0};
  std::unique_ptr<ZubDrawObject> edge(CreateZubDrawObjectPtrFromTyp(3, 1));
  struct Case {
    ZubDrawSolution* s;
    ZubDrawObject* o;
    int n, npe;
    const char* message;
  } cases[] = {
      {nullptr, obj.get(), 2, 1,
       "please provide a ZubDrawObject and a ZubDrawSolution\nplease provide a ZubDrawSolution\n"},
      {&sol, obj.get(), 0, 1, ""},
      {&sol, obj.get(), 3, 1, " Invalid number of entities for solution object 3 != 2\n"},
      {&sol, obj.get(), 2, 4, " Invalid number of nodes for solution object\n"},
      {&sol, edge.get(), 2, 1, " warning : attachData solution: object "},
  };
  for (const Case& c : cases) {
    const std::string out = upload(c.s, c.o, v, c.n, c.npe);
    if (*c.message == '\0')
      EXPECT_EQ(out, "");
    else
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(scene->getSolExist());
    EXPECT_TRUE(scene->getSolutionObjects().isEmpty());
  }
  // No field location: nothing at all.
  scene->setSolLocation(0);
  EXPECT_EQ(upload(&sol, obj.get(), v, 2, 1), "");
  EXPECT_FALSE(scene->getSolExist());
}

TEST_F(SceneFieldUpload, SharedPaletteCoversEveryUploadedObject) {
  std::unique_ptr<ZubDrawObject> other(CreateZubDrawObjectPtrFromTyp(7, 2));
  scene->addObject(other.get());
  const double xyz[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int idx[3] = {1, 2, 3};
  scene->attachData(other.get(), 3, xyz, 1, idx, nullptr, nullptr);
  const double first[6] = {1, 2, 3, 2, 3, 4};  // per vertex, two triangles
  const double second[3] = {-4, 0, 2};
  EXPECT_EQ(upload(&sol, obj.get(), first, 2, 3), "");
  EXPECT_EQ(upload(&sol, other.get(), second, 1, 3), "");
  const float* levels = palette.getPal();
  const float expected[5] = {-4, -2, 0, 2, 4};
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(levels[i], expected[i]) << i;
  EXPECT_EQ(obj->getPalette(), &palette);
  EXPECT_TRUE(scene->getSolExist());
  EXPECT_EQ(scene->getSolutionObjects().value(obj.get()), &sol);
  // A forced palette keeps its levels.
  const float forced[5] = {0, 1, 2, 3, 4};
  palette.forcePaletteFromArray(forced);
  EXPECT_EQ(upload(&sol, obj.get(), second, 1, 3), " Invalid number of entities for solution object 1 != 2\n");
  EXPECT_EQ(upload(&sol, other.get(), second, 1, 3), "");
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(palette.getPal()[i], forced[i]);
  // Without values and palette the object's buffer only loses its palette: no message.
  testing::internal::CaptureStdout();
  scene->attachData(&sol, other.get(), nullptr, nullptr, 1, 0, true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(other->getPalette(), &palette);
  scene->removeObject(other.get());
}

}  // namespace

namespace {

TEST_F(SceneUpload, FlatTrianglesShrinkAboutTheirCentroidWhenTheModeSaysSo) {
  // Triangle (0, 0), (1, 0), (0, 1) in the box (0, 1)^2: normalised corners (-0.5, -0.5),
  // (0.5, -0.5), (-0.5, 0.5), centroid (-1/6, -1/6); halved about it: (-1/3, -1/3),
  // (1/6, -1/3), (-1/3, 1/6).
  const double normalised[3][2] = {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}};
  const double halved[3][2] = {{-1.0 / 3, -1.0 / 3}, {1.0 / 6, -1.0 / 3}, {-1.0 / 3, 1.0 / 6}};
  struct Case {
    float factor;
    int mode;
    bool shrunk;
  } cases[] = {{0.5f, 1, true}, {0.5f, 0, true}, {0.5f, 2, false}, {1.0f, 1, false}};
  double box[6] = {0, 1, 0, 1, 0, 0};
  for (const Case& c : cases) {
    std::unique_ptr<ZubDrawObject> o(CreateZubDrawObjectPtrFromTyp(7, 1));
    scene->addObject(o.get());
    scene->setRenShrink(c.factor);
    scene->setRenShrinkMod(c.mode);
    double rows[3][5] = {{0, 0, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 0}};
    scene->attachData(o.get(), nullptr, 3, rows, nullptr, box);
    EXPECT_EQ(o->getNbrEnt(), 1);
    const double(*expected)[2] = c.shrunk ? halved : normalised;
    for (int r = 0; r < 3; r++) {
      EXPECT_NEAR(rows[r][0], expected[r][0], 1e-12) << c.mode << " row " << r;
      EXPECT_NEAR(rows[r][1], expected[r][1], 1e-12) << c.mode << " row " << r;
      EXPECT_EQ(rows[r][3] + rows[r][4], r == 2 ? 0.0 : 1.0);  // (u, v) untouched
    }
    scene->removeObject(o.get());
  }
}

TEST_F(SceneUpload, DriverReportListsSevenLinesThenTheExtensions) {
  testing::internal::CaptureStdout();
  scene->dumpGLInfo(false);
  const std::string plain = testing::internal::GetCapturedStdout();
  int lines = 0;
  for (char ch : plain) lines += ch == '\n';
  EXPECT_EQ(lines, 7);
  EXPECT_EQ(plain.rfind("  GL   Vendor        : ", 0), 0u);
  EXPECT_NE(plain.find("\n  Depth buffer       : "), std::string::npos);
  GLint extensions = 0;
  gl->glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  testing::internal::CaptureStdout();
  scene->dumpGLInfo(true);
  const std::string full = testing::internal::GetCapturedStdout();
  lines = 0;
  for (char ch : full) lines += ch == '\n';
  EXPECT_EQ(lines, 7 + extensions);
}

}  // namespace

namespace {

TEST_F(SceneUpload, StridedRowsAndEntitySubsetsUploadTheSameVertices) {
  // Rows of five doubles (x, y, z and two extra values) and node lists of four ints (three
  // nodes and a reference): the strided upload must read only the first three of each.
  const double rows[4][5] = {{0, 0, 0, 9, 9}, {2, 0, 0, 9, 9}, {0, 2, 0, 9, 9}, {2, 2, 0, 9, 9}};
  const int lists[2][4] = {{1, 2, 3, 7}, {2, 4, 3, 7}};
  double box[6] = {0, 2, 0, 2, 0, 0};
  std::unique_ptr<ZubDrawObject> strided(CreateZubDrawObjectPtrFromTyp(7, 1));
  std::unique_ptr<ZubDrawObject> subset(CreateZubDrawObjectPtrFromTyp(7, 2));
  scene->addObject(strided.get());
  scene->addObject(subset.get());
  scene->attachData(strided.get(), 4, rows[0], rows[3], 2, lists[0], lists[1], box);
  EXPECT_EQ(strided->getNbrEnt(), 2);
  // Six expanded corners: (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5), then (0.5, -0.5), (0.5, 0.5),
  // (-0.5, 0.5), in box units centred at (1, 1) with extent 2.
  const std::vector<float> corners = positions(gl, scene->getBuffer(strided.get()), 6);
  const float expected[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f},
                                {0.5f, -0.5f},  {0.5f, 0.5f},  {-0.5f, 0.5f}};
  for (int i = 0; i < 6; i++) {
    EXPECT_FLOAT_EQ(corners[3 * (size_t)i], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(corners[3 * (size_t)i + 1], expected[i][1]) << i;
  }
  // Only entity 2: its three corners, the box still that of all four vertices.
  const double xyz[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
  const int idx[6] = {1, 2, 3, 2, 4, 3};
  const int ids[1] = {2};
  testing::internal::CaptureStdout();
  scene->attachData(subset.get(), 4, xyz, 2, 1, idx, ids);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "attachData 14 \nWarning: attachData without copy bounding box \n");
  EXPECT_EQ(subset->getNbrEnt(), 1);
  const std::vector<float> second = positions(gl, scene->getBuffer(subset.get()), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(second[3 * (size_t)i], expected[3 + i][0]) << i;
    EXPECT_FLOAT_EQ(second[3 * (size_t)i + 1], expected[3 + i][1]) << i;
  }
  scene->removeObject(strided.get());
  scene->removeObject(subset.get());
}

}  // namespace

namespace {

TEST_F(SceneFieldUpload, FieldsOfHigherDegreeThanTheProgramsResetThem) {
  struct Case {
    const char* what;
    int npe;  // on triangles: 6 is degree 2, 10 degree 3
    bool reset;
  } cases[] = {{"quadratic jacobian", 6, false}, {"cubic jacobian", 10, true}};
  std::vector<double> values(20, 1.0);
  for (const Case& c : cases) {
    renderFrame();
    ASSERT_GT(scene->compiledProgramCount(), 0) << c.what;
    const int before = scene->compiledProgramCount();
    ZubDrawJacobian jac(1);
    // The first jacobian switches the jacobian option on, which resets once in any case.
    scene->attachData(&jac, obj.get(), nullptr, values.data(), 2, 6);
    renderFrame();
    scene->attachData(&jac, obj.get(), nullptr, values.data(), 2, c.npe);
    EXPECT_EQ(scene->compiledProgramCount() == 0, c.reset) << c.what << " " << before;
    EXPECT_EQ(scene->getMaxDegJac(), c.reset ? 3 : 2) << c.what;
    scene->removeObject(obj.get());  // forget the field before the carrier goes
    scene->addObject(obj.get());
    const double xyz[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const int idx[6] = {1, 2, 3, 2, 4, 3};
    scene->attachData(obj.get(), 4, xyz, 2, idx, nullptr, nullptr);
  }
}

}  // namespace

namespace {

TEST_F(SceneFieldUpload, HighOrderFieldWidensItsPaletteBeyondTheNodalValues) {
  // 0 at the vertices, 1 at the mid-side nodes of both triangles: the field reaches 4/3 at the
  // centroids, which the nodal values (maximum 1) do not show. The widened maximum lies
  // between the sampled 340/256 (barycentric lattice of step 1/16) and 4/3.
  const double values[12] = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1};
  scene->attachData(&sol, obj.get(), &palette, values, 2, 6, true);
  EXPECT_FLOAT_EQ(palette.getPal()[0], 0.f);
  EXPECT_GE(palette.getPal()[4], 340.f / 256.f - 1e-6f);
  EXPECT_LE(palette.getPal()[4], 4.f / 3.f + 1e-6f);
  // A forced palette is never widened.
  ZubDrawPalette forced;
  const float levels[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  forced.forcePaletteFromArray(levels);
  scene->attachData(&sol, obj.get(), &forced, values, 2, 6, true);
  EXPECT_FLOAT_EQ(forced.getPal()[4], 1.f);
}

}  // namespace
