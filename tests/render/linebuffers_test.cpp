// Point, line and edge buffers on a real context.
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <memory>
#include <vector>

#include "gltest.h"

namespace {

// Common ground for the tests below: a compiled program with its view uniforms set, draw objects
// made by kind and reference, and a way to read back the uniforms that render() sends.
class LineBufferTest : public GLTest {
 protected:
  GLSLProgram build(const char* name) {
    GLSLProgram program;
    program.setGLfunc(gl);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void and this one
    // returns the program.
    EXPECT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram(name), program.getOptions()));
    program.use();
    setIdentityView(program);
    QMatrix4x4 viewport;
    // Half the target size is 100, so clip coordinates -1 to 1 become -100 to 100 pixels around
    // the centre.
    viewport.scale(kSize / 2.f, kSize / 2.f, 1.f);
    program.setUniform("ViewportMatrix", viewport);
    program.setUniform("WIN_SCALE", QVector2D(kSize / 2.f, kSize / 2.f));
    program.setUniform("THICKNESS", 1.5f);
    program.setUniform("tess_level", 4);
    return program;
  }
  std::unique_ptr<ZubDrawObject> object(int kind, int ref, int count) {
    std::unique_ptr<ZubDrawObject> obj(CreateZubDrawObjectPtrFromTyp(kind, ref));
    obj->setNbrEnt(count);
    return obj;
  }
  int uniformInt(GLSLProgram& program, const char* name) {
    // The query leaves v untouched when the program has no such active uniform, so a missing name
    // reads as -1 and cannot pass for a highlight count of 0.
    GLint v = -1;
    gl->glGetUniformiv((GLuint)program.getHandle(), program.getUniformLocation(name), &v);
    return v;
  }
  ZubRenderOption byReference() {
    ZubRenderOption opt;
    opt.setEdgeRendering(2);
    opt.Opacity = 1.f;
    return opt;
  }
};

// n horizontal segments at heights y_i = -0.9 + 0.08 i, from x = -0.8 to 0.8.
void horizontalSegments(int n, std::vector<float>& xyz, std::vector<int>& idx) {
  for (int i = 0; i < n; i++) {
    const float y = -0.9f + 0.08f * (float)i;
    // Segments share no vertices: segment i owns vertices 2i and 2i + 1. That is why 23 segments
    // are uploaded with 46 vertices.
    xyz.insert(xyz.end(), {-0.8f, y, 0.f, 0.8f, y, 0.f});
    idx.insert(idx.end(), {2 * i, 2 * i + 1});
  }
}

// The sub-objects split the parent's 23 edges into runs of 10, 5 and 8. With a first identifier of
// 100, a gets 100 to 109, b gets 110 to 114 and c gets 115 to 122, which leaves base at 123 for
// whatever is drawn next.
TEST_F(LineBufferTest, SubObjectsGetConsecutiveRangesAndOnePickedEdgeIsHighlighted) {
  auto parent = object(3, -1, 23);
  auto a = object(3, 1, 10), b = object(3, 2, 5), c = object(3, 3, 8);
  ZubDrawObject* list[3] = {a.get(), b.get(), c.get()};
  parent->setObjectsList(3, list);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(parent.get()));
  std::vector<float> xyz;
  std::vector<int> idx;
  horizontalSegments(23, xyz, idx);
  buffer->updateVao(gl, 46, xyz.data(), 23, idx.data());
  GLSLProgram program = build("EdgSha");
  // Picked numbers are local to the sub-object. Edge 2 of c comes after the 10 edges of a and the
  // 5 of b, so the highlight uniform is expected to hold 10 + 5 + 2 = 17, an index into the whole
  // buffer without the picking base.
  c->addPicked(2);
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 100;
  EXPECT_EQ(buffer->render(parent.get(), gl, program, picking, base, byReference()), 23);
  ASSERT_EQ(picking.size(), 3);
  EXPECT_EQ(picking[0], qMakePair(100, a.get()));
  EXPECT_EQ(picking[1], qMakePair(110, b.get()));
  EXPECT_EQ(picking[2], qMakePair(115, c.get()));
  EXPECT_EQ(base, 123);
  EXPECT_EQ(uniformInt(program, "BasePicking"), 100);
  EXPECT_EQ(uniformInt(program, "NbrHighLight"), 1);
  EXPECT_EQ(uniformInt(program, "IdHighlight[0]"), 17);

  // A second picked sub-object: no single highlight any more.
  a->addPicked(0);
  picking.clear();
  base = 100;
  buffer->render(parent.get(), gl, program, picking, base, byReference());
  EXPECT_EQ(uniformInt(program, "NbrHighLight"), 0);
  // Buffers and program are released inside the test body because the context is still current
  // here. TearDown deletes just the names recorded by the fixture's own helpers, and these are not
  // among them.
  buffer->releaseAllBuffers(gl);
  program.reset();
}

// Without a list of sub-objects the picked number is already the index in the buffer, so 7 is sent
// unchanged. The object still uses up identifiers: 10 edges from base 1 leave it at 11.
TEST_F(LineBufferTest, WithoutSubObjectsThePickedEdgeIsHighlightedByItsIndex) {
  auto obj = object(3, 9, 10);
  obj->addPicked(7);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
  std::vector<float> xyz;
  std::vector<int> idx;
  horizontalSegments(10, xyz, idx);
  buffer->updateVao(gl, 20, xyz.data(), 10, idx.data());
  GLSLProgram program = build("EdgSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  buffer->render(obj.get(), gl, program, picking, base, byReference());
  EXPECT_EQ(uniformInt(program, "NbrHighLight"), 1);
  EXPECT_EQ(uniformInt(program, "IdHighlight[0]"), 7);
  EXPECT_EQ(base, 11);
  // Edge 0 in its reference colour (9: red); the picked edge 7 in cyan.
  const auto plain = pixel(px(0.0), px(-0.9));
  EXPECT_EQ(plain[0], 255);
  EXPECT_EQ(plain[1], 0);
  const auto picked = pixel(px(0.0), px(-0.9 + 0.08 * 7));
  EXPECT_EQ(picked[0], 0);
  EXPECT_EQ(picked[1], 255);
  EXPECT_EQ(picked[2], 255);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

// The buffer holds six edges, but the single sub-object claims two. Drawing follows the sub-object
// counts, so edges 0 and 1 appear and edges 2 to 5 stay dark even though they were uploaded.
TEST_F(LineBufferTest, SubObjectCountsBelowTheBufferDrawOnlyTheFirstEdges) {
  auto parent = object(3, -1, 6);
  auto a = object(3, 9, 2);
  ZubDrawObject* list[1] = {a.get()};
  parent->setObjectsList(1, list);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(parent.get()));
  std::vector<float> xyz;
  std::vector<int> idx;
  horizontalSegments(6, xyz, idx);
  buffer->updateVao(gl, 12, xyz.data(), 6, idx.data());
  GLSLProgram program = build("EdgSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  buffer->render(parent.get(), gl, program, picking, base, byReference());
  EXPECT_EQ(pixel(px(0.0), px(-0.9 + 0.08))[0], 255);    // edge 1 drawn
  EXPECT_EQ(pixel(px(0.0), px(-0.9 + 0.16))[0], 0);      // edge 2 not
  buffer->releaseAllBuffers(gl);
  program.reset();
}

TEST_F(LineBufferTest, CurvedEdgesDrawPatchesOfTheirControlPoints) {
  auto obj = object(4, 9, 1);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
  // A = (-0.8, 0), B = (0.8, 0), control point (0, 0.8): the curve passes through (0, 0.4).
  float xyz[9] = {-0.8f, 0.f, 0.f, 0.8f, 0.f, 0.f, 0.f, 0.8f, 0.f};
  // The two end points come first and the control point last. Halfway along, a quadratic curve
  // weighs them 1/4, 1/4 and 1/2, which gives y = 0.5 * 0.8 = 0.4.
  const int idx[3] = {0, 1, 2};
  buffer->updateVao(gl, 3, xyz, 1, idx);
  GLSLProgram program = build("P2EdgSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  EXPECT_EQ(buffer->render(obj.get(), gl, program, picking, base, byReference()), 1);
  GLint patch = 0;
  gl->glGetIntegerv(GL_PATCH_VERTICES, &patch);
  EXPECT_EQ(patch, 3);
  EXPECT_EQ(pixel(px(0.0), px(0.4))[0], 255);
  // The centre lies on the straight chord from A to B, so a dark pixel here shows that the edge
  // was not drawn as a plain segment.
  EXPECT_EQ(pixel(px(0.0), px(0.0))[0], 0);
  // Uploads without edges are ignored: the curve stays.
  buffer->updateVao(gl, 3, xyz, 0, idx);
  EXPECT_EQ(buffer->getNbrEnt(), 1);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

TEST_F(LineBufferTest, PointsCountOneEntityPerVertexAndHiddenObjectsAreNotDrawn) {
  auto obj = object(0, 1, 0);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
  GLSLProgram program = build("PntSha");
  EXPECT_EQ(buffer->render(obj.get(), gl, program), 0);  // never uploaded
  std::vector<float> xyz(300, 0.f);
  // For points the entity count comes from the number of vertices: 300 floats are 100 points, and
  // the 5 passed as entity count has no effect.
  buffer->updateVao(gl, 100, xyz.data(), 5, nullptr);
  EXPECT_EQ(buffer->getNbrEnt(), 100);
  buffer->updateVao(gl, 0, xyz.data(), 0, nullptr);  // ignored
  EXPECT_EQ(buffer->render(obj.get(), gl, program), 100);
  // The object was created with a count of 0, so render() has written the buffer's count back into
  // it.
  EXPECT_EQ(obj->getNbrEnt(), 100);
  obj->setVisible(false);
  // A count unlike the buffer's 100 shows whether a hidden object is left alone: it must still be
  // 3 after the render call.
  obj->setNbrEnt(3);
  EXPECT_EQ(buffer->render(obj.get(), gl, program), 0);
  EXPECT_EQ(obj->getNbrEnt(), 3);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

TEST_F(LineBufferTest, BoxAndVanishedOutlineThroughTheLineBuffer) {
  auto box = object(31, 0, 0);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(box.get()));
  const double bbox[6] = {-1, 1, -1, 1, -1, 1};
  // The last value is the scale: box corners at +-1 end up at +-0.8, inside the visible range.
  const double s[4] = {0, 0, 0, 0.8};
  std::unique_ptr<OpenGL_array> wire(ZubBufferObject::toOpenGL_array(s, bbox));
  buffer->updateVao(gl, wire->nbrVer, wire->xyz, wire->nbrEnt, wire->idx);
  GLSLProgram program = build("ClipSha");
  program.setUniform("Material.Kd", 1.f, 1.f, 1.f);
  clear(0, 0, 0);
  // A box has 12 edges. The four that run along z project to single points at the corners of the
  // square.
  EXPECT_EQ(buffer->render(box.get(), gl, program), 12);
  // The square x = +-0.8, y = +-0.8 seen along z: its sides are lit, its centre is not.
  EXPECT_EQ(pixel(px(0.8), px(0.0))[0], 255);
  EXPECT_EQ(pixel(px(0.0), px(-0.8))[0], 255);
  EXPECT_EQ(pixel(px(0.0), px(0.0))[0], 0);
  // An outline that vanished replaces the box: nothing is drawn any more.
  float none[1] = {0};
  // Unlike the point and curved edge buffers, which ignore an empty upload, this one accepts it
  // and drops its former content. Otherwise the old box would stay on screen.
  buffer->updateVao(gl, 0, none, 0, nullptr);
  EXPECT_EQ(buffer->render(box.get(), gl, program), 0);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

}  // namespace
