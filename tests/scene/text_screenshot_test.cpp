// Text, screenshots, overlay passes and GL error reports on a real window: glyphs drawn from
// the embedded faces and found by their pixels, images written and decoded again by stb_image
// (a decoder independent of the writer's code path), labels kept out of the identifier render.
#include <stb_image.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <set>

#include "scenefixture.h"

namespace {

class SceneText : public SceneTest {
 protected:
  // Columns and GL rows of the pixels of the fixture's target brighter than `level` (red).
  struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
  };
  Ink ink(int level) {
    std::vector<unsigned char> px(kSize * kSize * 4);
    target.bind();
    gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    Ink r;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++)
        if (px[4 * (y * kSize + x)] > level) {
          r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x);
          r.minY = std::min(r.minY, y), r.maxY = std::max(r.maxY, y);
        }
    return r;
  }
  ZubDrawObject* add(int kind, const std::vector<double>& xyz, const std::vector<int>& idx) {
    objects.emplace_back(CreateZubDrawObjectPtrFromTyp(kind, 1));
    ZubDrawObject* o = objects.back().get();
    scene->addObject(o);
    scene->addDrawObject(o);
    const double box[6] = {-1, 1, -1, 1, 0, 0};
    scene->attachData(o, (int)xyz.size() / 3, (const double(*)[3])xyz.data(),
                      (int)idx.size() / ZubDrawTyp2Siz(kind), idx.data(), nullptr, box);
    return o;
  }
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
};

TEST_F(SceneText, LabelsSitWhereTheirAnchorsSayInTheBackgroundsOppositeGrey) {
  scene->setTextSize(24);
  scene->setBlackBackgroundOn(true);
  // The frame rate alone: centred on x = 100, baseline at window row 0.99 * 200 = 198 from the
  // top, i.e. GL row 1; glyphs rise above it.
  scene->setAnimateOn(true);
  renderFrame();
  Ink a = ink(128);
  ASSERT_TRUE(a.any());
  EXPECT_NEAR(0.5 * (a.minX + a.maxX), 100, 3);
  EXPECT_LE(a.minY, 4);
  EXPECT_LT(a.maxY, 40);
  // Light grey on black: 0.95 of full intensity where the glyphs cover a pixel fully.
  EXPECT_FALSE(ink(245).any());
  EXPECT_TRUE(ink(238).any());
  // The cut-plane equation alone: its right end at x = 0.99 * 200 = 198.
  scene->setAnimateOn(false);
  scene->setuseCutPlane(true);
  scene->setRenTextOn(true);
  renderFrame();
  a = ink(128);
  ASSERT_TRUE(a.any());
  EXPECT_NEAR(a.maxX, 197, 3);
  EXPECT_LE(a.minY, 4);
  // Dark grey on a white background: the darkest pixel is the text's 0.05 grey.
  scene->setBlackBackgroundOn(false);
  renderFrame();
  std::vector<unsigned char> px(kSize * kSize * 4);
  target.bind();
  gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  int darkest = 255;
  for (size_t i = 0; i < px.size(); i += 4) darkest = std::min(darkest, (int)px[i]);
  EXPECT_NEAR(darkest, 13, 3);  // 0.05 * 255
}

TEST_F(SceneText, ALabelOverAFaceNeverChangesThePick) {
  scene->setTextSize(48);
  scene->setBlackBackgroundOn(true);
  scene->setRenSha(3);
  scene->setRenLineOn(false);
  const double box[6] = {-1, 1, -1, 1, 0, 0};
  scene->setbbox(box);
  // Two triangles over the whole window (ids 1 and 2), and the frame-rate label over them.
  add(7, {-4, -4, 0, 4, -4, 0, -4, 4, 0, 4, 4, 0}, {1, 2, 3, 2, 4, 3});
  scene->setAnimateOn(true);
  scene->setBlackBackgroundOn(true);
  // Find a pixel of the label: the face is grey 217, the text 242.
  renderFrame();
  EXPECT_NEAR(pixel(100, 150)[0], 217, 2);  // the face, grey 0.85
  Ink a = ink(230);
  ASSERT_TRUE(a.any());
  int hitX = -1, hitY = -1;
  for (int y = a.minY; y <= a.maxY && hitX < 0; y++)
    for (int x = a.minX; x <= a.maxX; x++)
      if (pixel(x, y)[0] > 235) {
        hitX = x, hitY = y;
        break;
      }
  ASSERT_GE(hitX, 0);
  int id = -1;
  // Window rows count from the top.
  scene->performPicking(hitX, kSize - 1 - hitY, id, 1);
  // Below the diagonal x + y = 0 (mesh units) lies triangle 1, above it triangle 2.
  const int expected = hitX + hitY < kSize - 1 ? 1 : 2;
  EXPECT_EQ(id, expected) << "at " << hitX << ", " << hitY;
}

// The faces are read from the program's resources in memory: no file is made for them, so a
// temporary folder that cannot be written (or a file-size cap, or a signal during the set-up)
// costs the labels nothing and leaves nothing behind.
TEST_F(SceneText, TheFacesAreRasterisedWithoutAFileOnDisk) {
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  // A regular file as the temporary folder: nothing can be made in it, whoever runs the test.
  QTemporaryDir dir;
  const std::string blocker = dir.filePath("plain-file").toStdString();
  {
    QFile f(QString::fromStdString(blocker));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  setenv("TMPDIR", blocker.c_str(), 1);
  scene->setTextSize(16);
  scene->setAnimateOn(true);
  scene->resetTextShaderCompilation();
  testing::internal::CaptureStderr();
  renderFrame();
  const std::string err = testing::internal::GetCapturedStderr();
  if (before)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(err.find("Could not open font"), std::string::npos) << err;
  const fontHandler* h = scene->getTextFont();
  ASSERT_NE(h, nullptr);
  for (const auto* table : {&h->regularCharacters, &h->semiboldCharacters}) {
    ASSERT_EQ(table->count('H'), 1u);
    EXPECT_GT(table->at('H').sizeY, 0u);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"plain-file"});
}

TEST_F(SceneText, NewTextSizeRasterisesAgainAndReleasesTheOldGlyphs) {
  scene->setTextSize(16);
  scene->setAnimateOn(true);
  renderFrame();
  fontHandler* small = scene->getTextFont();
  ASSERT_NE(small, nullptr);
  const int smallH = (int)small->semiboldCharacters.at('H').sizeY;
  std::set<unsigned> oldIds;
  for (const auto& e : small->semiboldCharacters)
    if (e.second.textureID) oldIds.insert(e.second.textureID);
  for (const auto& e : small->regularCharacters)
    if (e.second.textureID) oldIds.insert(e.second.textureID);
  ASSERT_GT(oldIds.size(), 100u);
  // The size alone changes nothing until the text program is compiled again.
  scene->setTextSize(48);
  renderFrame();
  EXPECT_EQ(scene->getTextFont()->semiboldCharacters.at('H').sizeY, (unsigned)smallH);
  scene->resetTextShaderCompilation();
  renderFrame();
  fontHandler* big = scene->getTextFont();
  const int bigH = (int)big->semiboldCharacters.at('H').sizeY;
  // Cap height scales with the pixel size: three times as tall, within a pixel of rounding.
  EXPECT_NEAR(bigH, 3 * smallH, 3);
  std::set<unsigned> newIds;
  for (const auto* t : {&big->semiboldCharacters, &big->regularCharacters})
    for (const auto& e : *t) newIds.insert(e.second.textureID);
  // Every old texture name still alive was recycled by the new handler: none leaked.
  scene->updateContext();
  for (unsigned t : oldIds) {
    if (gl->glIsTexture(t)) {
      EXPECT_TRUE(newIds.count(t)) << "texture " << t << " leaked";
    }
  }
}

TEST_F(SceneText, EmptyTextAndUnknownBytesDrawNothingAndLeaveTheStateDocumented) {
  scene->setTextSize(24);
  scene->setAnimateOn(true);
  renderFrame();
  fontHandler* f = scene->getTextFont();
  float w1, h1, w2, h2;
  measureText(f, "ab", Semibold, 1.f, &w1, &h1);
  measureText(f, std::string("a\xc8" "b"), Semibold, 1.f, &w2, &h2);
  EXPECT_EQ(w1, w2);  // a byte of value 200 takes no room
  measureText(f, "a-b", Semibold, 1.f, &w1, &h1);
  measureText(f, "a_b", Semibold, 1.f, &w2, &h2);
  EXPECT_EQ(w1, w2);  // '-' measured as '_'
  render2DWindowText(gl, f, "", Regular, 10, 10, 1, 1, 1);
  GLint unit = 0, vao = -1;
  gl->glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  gl->glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  EXPECT_EQ(unit, GL_TEXTURE2);
  EXPECT_EQ(vao, 0);
  // A point projected to the centre lands 0.5 % right of and above it.
  const QVector3D p = projectTextPoint(QMatrix4x4(), 200, 100, 0, 0, 0.25f);
  EXPECT_FLOAT_EQ(p.x(), 101.f);
  EXPECT_FLOAT_EQ(p.y(), 49.5f);
  EXPECT_FLOAT_EQ(p.z(), -0.25f);
}

// --- screenshots -------------------------------------------------------------------------------

class SceneShot : public SceneTest {
 protected:
  // Target: blue, with red over its top 50 rows (GL rows 150 to 199).
  void paintTopRed() {
    target.bind();
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glClearColor(0, 0, 1, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(0, 150, kSize, 50);
    gl->glClearColor(1, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
  }
  static std::string slurp(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "";
    return f.readAll().toStdString();
  }
  QTemporaryDir dir;
  std::string path(const char* name) { return dir.filePath(name).toStdString(); }
};

TEST_F(SceneShot, EachFormatHasItsMagicSizeAndTopRowOnTop) {
  struct Case {
    const char* name;
    const char* file;  // where it lands
    std::string magic;
    int tolerance;
  } cases[] = {
      {"shot.png", "shot.png", std::string("\x89PNG", 4), 0},
      {"shot.bmp", "shot.bmp", "BM", 0},
      {"shot.jpeg", "shot.jpeg", std::string("\xFF\xD8\xFF", 3), 8},
      {"shot", "shot.jpg", std::string("\xFF\xD8\xFF", 3), 8},
  };
  for (const Case& c : cases) {
    paintTopRed();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(scene->screenShot(path(c.name).c_str())) << c.name;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\n  Screen shot done in file : " + path(c.file) + " \n");
    const std::string bytes = slurp(path(c.file));
    ASSERT_GE(bytes.size(), c.magic.size()) << c.file;
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.file;
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(path(c.file).c_str(), &w, &h, &n, 4);
    ASSERT_NE(img, nullptr) << c.file;
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    // File row 0 is the window's top (red); the last row its bottom (blue).
    const unsigned char* top = img + 4 * (kSize / 2);
    const unsigned char* bottom = img + 4 * ((size_t)(kSize - 1) * kSize + kSize / 2);
    EXPECT_NEAR(top[0], 255, c.tolerance) << c.file;
    EXPECT_NEAR(top[2], 0, c.tolerance) << c.file;
    EXPECT_NEAR(bottom[0], 0, c.tolerance) << c.file;
    EXPECT_NEAR(bottom[2], 255, c.tolerance) << c.file;
    // Row 49 is still red, row 50 blue.
    EXPECT_NEAR(img[4 * ((size_t)49 * kSize + 3)], 255, c.tolerance + 10) << c.file;
    EXPECT_NEAR(img[4 * ((size_t)50 * kSize + 3) + 2], 255, c.tolerance + 10) << c.file;
    stbi_image_free(img);
  }
}

TEST_F(SceneShot, AFailedWriteReportsAndKeepsTheOldFile) {
  paintTopRed();
  // A directory that is a file: nothing can be created under it, whoever runs the test.
  const std::string blocker = path("plain-file");
  {
    QFile f(QString::fromStdString(blocker));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const std::string bad = blocker + "/shot.png";
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(scene->screenShot(bad.c_str()));
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "ERROR: could not write png screenshot file " + bad + "\n");
  EXPECT_EQ(out.find("done"), std::string::npos);
  EXPECT_EQ(scene->getLastScreenShotFailure(), "Not a directory");

  // A write that fails half-way (the file-size limit stops it, root included) leaves the image
  // that was there untouched and no temporary behind.
  const std::string old = path("keep.bmp");
  {
    QFile f(QString::fromStdString(old));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the old image");
  }
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;  // a 200 x 200 BMP needs 160,054 bytes
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  const bool ok = scene->screenShot(old.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  const std::string err2 = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ok);
  EXPECT_EQ(err2, "ERROR: could not write bmp screenshot file " + old + "\n");
  // The system's reason, which Qt's own text of a failed write lacks ("Unknown error").
  EXPECT_EQ(scene->getLastScreenShotFailure(), "File too large");
  EXPECT_EQ(slurp(old), "the old image");
  const QStringList left = QDir(dir.path()).entryList(QDir::Files);
  EXPECT_EQ(left.size(), 2) << left.join(", ").toStdString();
}

TEST_F(SceneShot, PerformScreenShotKeepsTheNameAndReportsTheWrite) {
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  scene->setBlackBackgroundOn(true);
  const std::string a = path("a.png");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(scene->performScreenShot(a.c_str()));
  EXPECT_FALSE(scene->getScreenShotPending());
  EXPECT_STREQ(scene->getScreenShotName(), a.c_str());
  // Without a name the last one is written again.
  QFile::remove(QString::fromStdString(a));
  EXPECT_TRUE(scene->performScreenShot(nullptr));
  testing::internal::GetCapturedStdout();
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(a.c_str(), &w, &h, &n, 4);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(img[0], 0);  // black background
  stbi_image_free(img);
  // A window that is not exposed writes nothing and says so.
  ZubSceneWindow hidden;
  EXPECT_FALSE(hidden.performScreenShot(path("never.png").c_str()));
  EXPECT_TRUE(hidden.getScreenShotPending());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("never.png"))));
}

// --- GL error report ---------------------------------------------------------------------------

TEST_F(SceneText, PendingGLErrorsArePrintedWithTheirNamesInOrder) {
  ZubSceneWindow fresh;
  EXPECT_FALSE(fresh.isGLfunc());
  EXPECT_TRUE(scene->isGLfunc());
  scene->updateContext();
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  // One error at a time: a driver may keep only the first until it is read.
  struct Case {
    void (*provoke)(QOpenGLFunctions_4_0_Core*);
    const char* line;
  } cases[] = {
      {[](QOpenGLFunctions_4_0_Core* g) { g->glEnable(0x7fff); }, "GL_INVALID_ENUM - view.cpp:42\n"},
      {[](QOpenGLFunctions_4_0_Core* g) { g->glBindBuffer(GL_ARRAY_BUFFER, 0xfffffff); },
       "GL_INVALID_OPERATION - view.cpp:42\n"},
      {[](QOpenGLFunctions_4_0_Core*) {}, ""},
  };
  for (const Case& c : cases) {
    c.provoke(gl);
    testing::internal::CaptureStderr();
    scene->_check_gl_error("view.cpp", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
  }
  EXPECT_EQ(gl->glGetError(), (GLenum)GL_NO_ERROR);
}

// --- overlay passes ----------------------------------------------------------------------------

class OverlayScene : public ZubSceneWindow {
 public:
  using ZubSceneWindow::ren;
  using ZubSceneWindow::showVecArrows;
  void createVecArrowsRecord() override { made["arrows"]++; }
  void createMetrixRecords() override { made["metrix"]++; }
  void createNormalRecords() override { made["normals"]++; }
  void updateVecArrows() override { updates["arrows"]++; }
  void updateMetrix() override { updates["metrix"]++; }
  void updateAllNormals() override { updates["all"]++; }
  void updateVerNormals() override { updates["ver"]++; }
  void displayVecArrows(GLSLProgram) override { shown["arrows"]++; }
  void displayNormals(GLSLProgram) override { shown["normals"]++; }
  std::map<std::string, int> made, updates, shown;
};

TEST(SceneOverlays, RecordsAtCompilationUpdatesOnlyWhenOutOfDateAndSwitchedOn) {
  OverlayScene w;
  w.resize(64, 64);
  w.show();
  ASSERT_TRUE(w.waitOpenGLinit(20000));
  w.showVecArrows = true;
  w.ren.DrawAllNormalsOn = true;
  w.ren.DrawVerNormalsOn = false;
  w.updateContext();
  w.render();
  w.render();
  // Two frames: records made once, data rebuilt once, drawn twice.
  EXPECT_EQ(w.made["arrows"], 1);
  EXPECT_EQ(w.updates["arrows"], 1);
  EXPECT_EQ(w.shown["arrows"], 2);
  EXPECT_EQ(w.made["normals"], 1);
  EXPECT_EQ(w.updates["all"], 1);
  EXPECT_EQ(w.updates["ver"], 0);  // switched off
  EXPECT_EQ(w.shown["normals"], 2);
  // Data changed: rebuilt at the next frame, not the records.
  w.resetVecArrowShaUpdate();
  w.ren.DrawVerNormalsOn = true;
  w.render();
  EXPECT_EQ(w.updates["arrows"], 2);
  EXPECT_EQ(w.updates["ver"], 1);
  EXPECT_EQ(w.updates["all"], 1);
  EXPECT_EQ(w.made["arrows"], 1);
  // Programs reset: new records, and every overlay shown rebuilds its data.
  w.resetShaderCompilation();
  w.render();
  EXPECT_EQ(w.made["arrows"], 2);
  EXPECT_EQ(w.made["normals"], 2);
  EXPECT_EQ(w.updates["arrows"], 3);
  EXPECT_EQ(w.updates["all"], 2);
  EXPECT_EQ(w.updates["ver"], 2);
  // Switched off: neither made, rebuilt nor drawn.
  w.showVecArrows = false;
  w.render();
  EXPECT_EQ(w.shown["arrows"], 4);
}

}  // namespace
