// Texture buffers and OpenGL names of a buffer object on a real context: colours per entity
// read back from the GPU buffer, releases that delete each name once.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gltest.h"

namespace {

// A buffer object whose vertex array the test provides (the class uploads make it otherwise).
class TestBuffer : public ZubBufferObject {
 public:
  // updateTexture creates nothing while there is no vertex array, so the tests call this before
  // the uploads they check. The array must also be bound once: a name from glGenVertexArrays alone
  // is not yet a vertex array object, and glIsVertexArray would deny it even before any release.
  void attachVertexArray(QOpenGLFunctions_4_0_Core* gl, int entities) {
    gl->glGenVertexArrays(1, &vaoHandle);
    gl->glBindVertexArray(vaoHandle);
    // Each test that builds reference colours passes the same count here as the object it draws
    // has: 5, 1 and 2.
    nbrEnt = entities;
  }
};

using TextureBufferTest = GLTest;

std::vector<float> readBuffer(QOpenGLFunctions_4_0_Core* gl, GLuint buf, int n) {
  // Prefilled with -1, which is neither a colour nor an opacity. If the buffer is shorter than n
  // floats, OpenGL reports an error and writes nothing, so the -1 stays and the comparison fails.
  std::vector<float> out((size_t)n, -1.f);
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buf);
  gl->glGetBufferSubData(GL_TEXTURE_BUFFER, 0, (GLsizeiptr)(n * sizeof(float)), out.data());
  gl->glBindBuffer(GL_TEXTURE_BUFFER, 0);
  return out;
}

// Colours lie in the block as four floats per entity, so entity e starts at 4 * e: entity 3 takes
// t[12] to t[15]. The index is not checked, so t must hold at least 4 * (e + 1) values.
void expectColour(const std::vector<float>& t, int e, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(t[4 * e], r) << "entity " << e;
  EXPECT_FLOAT_EQ(t[4 * e + 1], g) << "entity " << e;
  EXPECT_FLOAT_EQ(t[4 * e + 2], b) << "entity " << e;
  EXPECT_FLOAT_EQ(t[4 * e + 3], a) << "entity " << e;
}

TEST_F(TextureBufferTest, ReferenceColoursFollowTheSubObjectsInListOrder) {
  // Parent of 5 faces gathered from two references: 2 faces of ref 9, 3 faces of ref 0.
  std::unique_ptr<ZubDrawObject> parent(CreateZubDrawObjectPtrFromTyp(7, -1));
  std::unique_ptr<ZubDrawObject> first(CreateZubDrawObjectPtrFromTyp(7, 9));
  std::unique_ptr<ZubDrawObject> second(CreateZubDrawObjectPtrFromTyp(7, 0));
  parent->setNbrEnt(5);
  first->setNbrEnt(2);
  second->setNbrEnt(3);
  // Entities are counted from 0 within their own object. The first object fills places 0 and 1 of
  // the parent, so entity 1 of the second lands at 2 + 1 = 3.
  second->addPicked(1);
  // The null entry must be passed over without taking a place, or the colours of the second object
  // would shift.
  ZubDrawObject* list[3] = {first.get(), nullptr, second.get()};
  parent->setObjectsList(3, list);
  TestBuffer buffer;
  buffer.attachVertexArray(gl, 5);
  ZubRenderOption opt;
  opt.setFaceRendering(2);  // by reference
  opt.Opacity = 0.5f;
  buffer.updateRefVao(parent.get(), gl, opt);
  ASSERT_TRUE(buffer.RefInit);
  auto t = readBuffer(gl, buffer.getBufRef(), 20);
  expectColour(t, 0, 1, 0, 0, 0.5f);  // reference 9: red
  expectColour(t, 1, 1, 0, 0, 0.5f);
  expectColour(t, 2, 40 / 255.f, 160 / 255.f, 120 / 255.f, 0.5f);
  expectColour(t, 3, 0, 1, 1, 0.5f);  // picked entity 1 of the second object
  expectColour(t, 4, 40 / 255.f, 160 / 255.f, 120 / 255.f, 0.5f);

  // Nothing changed: the next draw keeps the buffer. Marked out of date: rebuilt in place.
  first->setVisible(false);
  // RefInit is still true, so the call leaves the old colours although the first object is now
  // hidden: t[3], the opacity of entity 0, stays 0.5.
  buffer.updateRefVao(parent.get(), gl, opt);
  EXPECT_FLOAT_EQ(readBuffer(gl, buffer.getBufRef(), 4)[3], 0.5f);
  const GLuint before = buffer.getBufRef();
  // Clearing RefInit is what asks for a rebuild. The buffer keeps its name, as only its contents
  // are replaced.
  buffer.RefInit = false;
  // Picks the reference as a whole, so entity 4, which was not picked on its own, must change
  // colour too.
  second->setRefPicked(true);
  buffer.updateRefVao(parent.get(), gl, opt);
  EXPECT_EQ(buffer.getBufRef(), before);
  t = readBuffer(gl, buffer.getBufRef(), 20);
  expectColour(t, 0, 1, 0, 0, 0.f);   // hidden object: colour kept, opacity 0
  expectColour(t, 4, 0, 1, 1, 0.5f);  // reference picked
  buffer.releaseAllBuffers(gl);
}

TEST_F(TextureBufferTest, ModesGiveBackgroundSurfaceOrGreyColours) {
  TestBuffer buffer;
  buffer.attachVertexArray(gl, 1);
  const struct {
    int kind;
    bool volSurf, black;
    int mode;
    float r;
  } cases[] = {
      {7, false, false, 0, 1.f},  {7, true, false, 0, 0.85f}, {3, false, false, 0, 0.f},
      {7, false, true, 0, 0.f},   {3, false, true, 1, 1.f},   {7, true, false, 1, 1.f},
      {7, false, false, 3, 0.85f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<ZubDrawObject> obj(CreateZubDrawObjectPtrFromTyp(c.kind, 1));
    obj->setNbrEnt(1);
    obj->setVolSurf(c.volSurf);
    ZubRenderOption opt;
    opt.BlackBackgroundOn = c.black;
    opt.setFaceRendering(c.mode);
    opt.setEdgeRendering(c.mode);
    // One buffer object serves all cases. Without this reset the second case would still read the
    // colours of the first.
    buffer.RefInit = false;
    // Without a sub-object list the object stands for its own entities.
    buffer.updateRefVao(obj.get(), gl, opt);
    auto t = readBuffer(gl, buffer.getBufRef(), 4);
    EXPECT_FLOAT_EQ(t[0], c.r) << c.kind << " mode " << c.mode;
    // opt.Opacity is left at its default, which must arrive unchanged whatever the mode or kind.
    EXPECT_FLOAT_EQ(t[3], 0.3f);
  }
  buffer.releaseAllBuffers(gl);
}

TEST_F(TextureBufferTest, ListedCountsBeyondTheBlockAreNotWritten) {
  std::unique_ptr<ZubDrawObject> parent(CreateZubDrawObjectPtrFromTyp(7, -1));
  std::unique_ptr<ZubDrawObject> sub(CreateZubDrawObjectPtrFromTyp(7, 9));
  parent->setNbrEnt(2);
  // The listed object claims 1000 entities for a parent of 2, and the parent's count must decide
  // the size of the block.
  sub->setNbrEnt(1000);
  ZubDrawObject* list[1] = {sub.get()};
  parent->setObjectsList(1, list);
  TestBuffer buffer;
  buffer.attachVertexArray(gl, 2);
  buffer.updateRefVao(parent.get(), gl, ZubRenderOption());
  GLint size = 0;
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer.getBufRef());
  gl->glGetBufferParameteriv(GL_TEXTURE_BUFFER, GL_BUFFER_SIZE, &size);
  // 2 entities of 4 floats take 32 bytes; the claimed 1000 would take 16000.
  EXPECT_EQ(size, 2 * 4 * (int)sizeof(float));
  buffer.releaseAllBuffers(gl);
}

TEST_F(TextureBufferTest, FieldUploadMakesColormapOfThePaletteAndReleasesDeleteOnce) {
  TestBuffer buffer;
  ZubDrawPalette palette(viridis, 9);
  buffer.setPal(&palette);
  float sol[3] = {1, 2, 3};
  // No vertex array yet: nothing is created.
  buffer.updateTexture(gl, 3, sol, 0, nullptr, 0, nullptr);
  EXPECT_FALSE(buffer.getSolInit());
  buffer.attachVertexArray(gl, 1);
  buffer.updateTexture(gl, 3, sol, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(buffer.getSolInit());
  ASSERT_TRUE(buffer.getColmapInit());
  EXPECT_EQ(readBuffer(gl, buffer.getBufSol(), 3), (std::vector<float>{1, 2, 3}));
  auto cm = readBuffer(gl, buffer.getBufColmap(), 3);
  EXPECT_EQ(cm[0], colormapTables[viridis][0]);
  GLint size = 0;
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer.getBufColmap());
  gl->glGetBufferParameteriv(GL_TEXTURE_BUFFER, GL_BUFFER_SIZE, &size);
  // The table has 256 colours of three floats, 3 * 256 * 4 = 3072 bytes, however few values the
  // field has.
  EXPECT_EQ(size, 3 * 256 * (int)sizeof(float));

  // The names are read before the release because they are needed afterwards to ask OpenGL whether
  // the objects are gone.
  const GLuint vao = buffer.getVao(), solBuffer = buffer.getBufSol();
  buffer.releaseAllBuffers(gl);
  EXPECT_FALSE(gl->glIsVertexArray(vao));
  EXPECT_FALSE(gl->glIsBuffer(solBuffer));
  EXPECT_FALSE(buffer.getSolInit());
  EXPECT_FALSE(buffer.getColmapInit());
  // Another object gets the freed names; a second release must leave them alone.
  GLuint other = 0;
  gl->glGenBuffers(1, &other);
  // A generated name counts as a buffer only once it has been bound. Without this line glIsBuffer
  // would be false for a reason that has nothing to do with the second release.
  gl->glBindBuffer(GL_ARRAY_BUFFER, other);
  buffer.releaseAllBuffers(gl);
  EXPECT_TRUE(gl->glIsBuffer(other));
  gl->glDeleteBuffers(1, &other);
}

TEST_F(TextureBufferTest, ProgramsWithFieldGetPlaceholdersAndSwitchesOffWithoutPalette) {
  GLSLProgram program;
  program.setGLfunc(gl);
  ZubCompilationOption window = program.getOptions();
  window.sol = 1;
  window.deg = 2;
  ASSERT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram("P1TriSha"), window));
  program.setsolexist(true);
  program.use();
  // Starts at 1, so the 0 read back below can only come from the bind call. OpenGL 4.0 sets
  // uniforms in the program in use, hence use() first.
  program.setUniform("SolOn", 1);
  TestBuffer buffer;
  buffer.attachVertexArray(gl, 1);
  int unit = 0;
  // No palette is set and no field uploaded. unit goes up by one per bound texture, so the caller
  // can continue with the next free one.
  buffer.activeAndBindTexturesPal(gl, program, unit);
  EXPECT_EQ(unit, 2);  // placeholder colormap, then placeholder field
  EXPECT_TRUE(buffer.getSolInit());
  // Starts at -1 so that a query that fails cannot pass for a switched-off field.
  GLint solOn = -1;
  gl->glGetUniformiv((GLuint)program.getHandle(), program.getUniformLocation("SolOn"), &solOn);
  EXPECT_EQ(solOn, 0);
  buffer.releaseAllBuffers(gl);
  program.reset();
}

}  // namespace
