// View matrices, cut-plane update, placement uniforms and the uniforms of the display options,
// each against values worked out by hand.
#include <QMatrix4x4>
#include <cmath>
#include <limits>

#include "scenefixture.h"

namespace {

using SceneView = SceneTest;

void expectMatrix(const QMatrix4x4& m, const double e[4][4], double tol, const char* what) {
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_NEAR(m(r, c), e[r][c], tol) << what << " " << r << "," << c;
}

TEST_F(SceneView, MatricesFromCameraTrackballAndWindowSize) {
  // A box centred at the origin puts the centre of rotation there.
  const double box[6] = {-1, 1, -1, 1, -1, 1};
  scene->updateScaling(box);
  scene->trackBall.setTranslation(QVector3D(0.1f, 0.2f, 0.3f));
  scene->setMatrices();
  // Perspective of 30 degrees, aspect 1, near 1, far 5, then a shift of -1 in z:
  // f = 1 / tan 15 deg; row 2 = (0, 0, (n+f)/(n-f), -(n+f)/(n-f) + 2nf/(n-f)) = (0,0,-1.5,-1).
  const double f = 1.0 / std::tan(15.0 * M_PI / 180.0);
  const double projection[4][4] = {{f, 0, 0, 0}, {0, f, 0, 0}, {0, 0, -1.5, -1.0}, {0, 0, -1, 1}};
  expectMatrix(scene->ren.ProjectionMatrix, projection, 1e-5, "projection");
  // lookAt from (0, 0, 2) is a shift of -2 in z; the trackball moves in x and y only.
  const double modelView[4][4] = {{1, 0, 0, 0.1}, {0, 1, 0, 0.2}, {0, 0, 1, -2}, {0, 0, 0, 1}};
  expectMatrix(scene->ren.ModelViewMatrix, modelView, 1e-6, "model-view");
  // 200 x 200: half sizes 100, a twentieth of the height 10, in the last row.
  const double viewport[4][4] = {{100, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 1, 0}, {100, 10, 0, 1}};
  expectMatrix(scene->ren.ViewportMatrix, viewport, 0, "viewport");
}

TEST_F(SceneView, CutPlaneFollowsItsCentreAndPendingRotation) {
  struct Case {
    bool useCutPlane;
    int mode;
    bool cutReady;
    QQuaternion rotation;
    QVector4D plane, expected;
    int hookCalls;
  } cases[] = {
      // Plane off: only the centre moves.
      {false, 1, false, QQuaternion::fromAxisAndAngle(0, 0, 1, 90), QVector4D(0, 0, 1, 7),
       QVector4D(0, 0, 1, 7), 0},
      // Plane on but up to date while the mouse moves the view: unchanged.
      {true, 1, true, QQuaternion(), QVector4D(0, 0, 1, 7), QVector4D(0, 0, 1, 7), 0},
      // No rotation: the plane passes through the centre (1.5, 2, 3): d = -3.
      {true, 2, true, QQuaternion(), QVector4D(0, 0, 1, 7), QVector4D(0, 0, 1, -3), 1},
      // A quarter turn about z: normal R^T (1, 0, 0) = (0, -1, 0), through R c = (-2, 1.5, 3).
      {true, 1, false, QQuaternion::fromAxisAndAngle(0, 0, 1, 90), QVector4D(1, 0, 0, 0),
       QVector4D(0, -1, 0, 1.5), 1},
  };
  for (const Case& c : cases) {
    TestScene& s = *scene;
    s.planeObjCalls = 0;
    const double centre[3] = {1, 2, 3};
    s.centerPlane(centre);
    s.trackBall.setPlanTranslation(QVector3D(0.5f, 0, 0));
    s.trackBall.setPlanRotation(c.rotation);
    s.trackBall.setCutPlane(c.plane);
    s.trackBall.mode = c.mode;
    s.setuseCutPlane(c.useCutPlane);
    s.setCutReady(c.cutReady);
    s.setMatrices();
    const QVector3D pc = s.trackBall.getPlanCenter();
    EXPECT_NEAR(pc.x(), 1.5, 1e-6);
    EXPECT_NEAR(pc.y(), 2, 1e-6);
    const QVector4D p = s.trackBall.getCutPlane();
    for (int k = 0; k < 4; k++) EXPECT_NEAR(p[k], c.expected[k], 1e-5) << "component " << k;
    EXPECT_EQ(s.planeObjCalls, c.hookCalls);
    const bool consumed = c.hookCalls > 0;
    EXPECT_EQ(s.trackBall.getPlanRotation() == QQuaternion(), consumed || c.rotation == QQuaternion());
  }
}

// Reads back the uniforms the setter sent to a compiled face program.
class SceneUniforms : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    program.setGLfunc(gl);
    ZubCompilationOption opt = program.getOptions();
    opt.sol = 1;
    opt.deg = 2;
    zubCompileShaderProgram(program, *zubFindShaderProgram("P1TriSha"), opt);
    program.use();
  }
  void TearDown() override {
    scene->updateContext();
    program.reset();
    SceneTest::TearDown();
  }
  std::vector<float> read(const char* name, int n, bool integer) {
    const GLint loc = gl->glGetUniformLocation((GLuint)program.getHandle(), name);
    EXPECT_NE(loc, -1) << name << " is not active";
    std::vector<float> v((size_t)n);
    if (loc < 0) return v;
    if (integer) {
      std::vector<GLint> iv(16);
      gl->glGetUniformiv((GLuint)program.getHandle(), loc, iv.data());
      for (int i = 0; i < n; i++) v[(size_t)i] = (float)iv[(size_t)i];
    } else {
      std::vector<GLfloat> fv(16);
      gl->glGetUniformfv((GLuint)program.getHandle(), loc, fv.data());
      for (int i = 0; i < n; i++) v[(size_t)i] = fv[(size_t)i];
    }
    return v;
  }
  GLSLProgram program;
};

TEST_F(SceneUniforms, DisplayOptionsReachTheFaceProgram) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Expect {
    const char* name;
    bool integer;
    std::vector<float> value;
  };
  struct Case {
    const char* what;
    void (*change)(ZubRenderOption&);
    std::vector<Expect> expect;
  } cases[] = {
      {"defaults", [](ZubRenderOption&) {},
       {{"UsePhong", true, {0}}, {"SolOn", true, {0}}, {"LineOn", true, {1}},
        {"Line.Width", false, {0.25f}}, {"Line.Color", false, {0, 0, 0, 1}},
        {"CutoffBelowVal", false, {-inf}}, {"CutoffAboveVal", false, {inf}},
        {"FaceOff", true, {0}}, {"Picking", true, {0}}}},
      {"grey faces on black", [](ZubRenderOption& o) {
         o.BlackBackgroundOn = true;
         o.setFaceRendering(3);
       },
       {{"Line.Color", false, {0, 0, 0, 1}}}},
      {"back faces without lines", [](ZubRenderOption& o) {
         o.setFaceRendering(1);
         o.LineOn = false;
         o.ShaMod = 1;
         o.HideSurfOn = false;
       },
       {{"HideSurfOn", true, {1}}, {"UsePhong", true, {3}}, {"Line.Color", false, {0, 0, 0, 1}}}},
      {"faces off on black", [](ZubRenderOption& o) {
         o.setFaceRendering(0);
         o.BlackBackgroundOn = true;
         o.WireSiz = 0.5f;
         o.SolOn = 2;
         o.CutoffBelowVal = 0.125;
       },
       {{"FaceOff", true, {1}}, {"Line.Color", false, {1, 1, 1, 1}},
        {"Line.Width", false, {0.5f}}, {"SolOn", true, {2}}, {"CutoffBelowVal", false, {0.125f}},
        {"HideSurfOn", true, {0}}}},
  };
  for (const Case& c : cases) {
    ZubRenderOption o;
    c.change(o);
    scene->setUniformVariables(o, program);
    for (const Expect& e : c.expect) {
      const std::vector<float> got = read(e.name, (int)e.value.size(), e.integer);
      for (size_t i = 0; i < e.value.size(); i++)
        EXPECT_EQ(got[i], e.value[i]) << c.what << ": " << e.name << "[" << i << "]";
    }
  }
}

TEST_F(SceneUniforms, PlacementOfABufferInTheScene) {
  // Scene box (0, 2, 0, 1, 0, 4): centre (1, 0.5, 2), size 4, scale 0.25.
  const double sceneBox[6] = {0, 2, 0, 1, 0, 4};
  scene->updateScaling(sceneBox);
  EXPECT_DOUBLE_EQ(scene->getBoxSize(), 4);
  struct Case {
    double box[6];
    float scaling, trans[3];
  } cases[] = {
      {{0, 2, 0, 1, 0, 4}, 1.f, {0, 0, 0}},
      // Box of size 1 centred at (2, 0.5, 2.5): scaling 0.25 / 1, trans 0.25 (1, 0, 0.5).
      {{1.5, 2.5, 0, 1, 2, 3}, 0.25f, {0.25f, 0, 0.125f}},
      // A point box has size 1 after the rule.
      {{1, 1, 2, 2, 3, 3}, 0.25f, {0, 0.375f, 0.25f}},
  };
  for (const Case& c : cases) {
    scene->setUniformScaling(program, c.box);
    EXPECT_FLOAT_EQ(read("scaling", 1, false)[0], c.scaling);
    const std::vector<float> trans = read("trans", 3, false);
    for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(trans[(size_t)k], c.trans[k]) << k;
    EXPECT_EQ(read("scenescaling", 4, false), (std::vector<float>{1.f, 0.5f, 2.f, 0.25f}));
  }
}

}  // namespace
