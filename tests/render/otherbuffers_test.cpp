// Palette bar, CAD patch and tetrahedron buffers on a real context.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gltest.h"

namespace {

using OtherBufferTest = GLTest;

// Both passes draw the same rectangle, but the second swaps the ends, so the colormap has to
// follow the corner order and not the screen's left to right.
TEST_F(OtherBufferTest, PaletteBarRunsItsColormapFromFirstToLastCorner) {
  for (bool reversed : {false, true}) {
    ZubDrawPalette palette(grayscale, 9);
    std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(&palette));
    // The buffer takes its colormap from this palette, so it is set before the upload.
    buffer->setPal(&palette);
    // p0, p1 at one end, p2, p3 at the other; the colormap runs from the p0-p1 side.
    const float l = reversed ? 0.9f : -0.9f, r = -l;
    float xyz[12] = {l, 0.5f, 0, l, -0.5f, 0, r, -0.5f, 0, r, 0.5f, 0};
    const int idx[4] = {0, 1, 2, 3};
    buffer->updateVao(gl, 4, xyz, 1, idx);
    GLSLProgram program;
    program.setGLfunc(gl);
    ASSERT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram("PalSha"), program.getOptions()));
    program.use();
    program.setUniform("Line.Width", 2.0f);
    // Red cannot be mistaken for a bar colour, since grays have equal red and green.
    clear(1, 0, 0);
    EXPECT_EQ(buffer->render(&palette, gl, program), 1);
    // Grayscale: white at the start of the bar, black at its end, mid-gray in the middle
    // (the lower half, y < 0, has no tick marks).
    const int start = pixel(px(reversed ? 0.8 : -0.8), px(-0.2))[0];
    const int end = pixel(px(reversed ? -0.8 : 0.8), px(-0.2))[0];
    // At 0.1 from the starting end the parameter is 0.1 / 1.8 = 0.056, so the gray is about 241.
    // The same distance from the other end gives about 14. The limits 235 and 20 leave a little
    // room.
    EXPECT_GT(start, 235) << reversed;
    EXPECT_LT(end, 20) << reversed;
    // At x = 0.1 the bar parameter is (0.1 + 0.9) / 1.8 from the left, 0.8 / 1.8 from the right.
    const double t = reversed ? 0.8 / 1.8 : 1.0 / 1.8;
    // The expected gray is about 113, or 142 when reversed. One pixel is 0.01 wide in clip space
    // and changes the gray by about 1.4, which the tolerance of 2 covers.
    EXPECT_NEAR(pixel(px(0.1), px(-0.2))[0], 255 * (1 - t), 2) << reversed;
    EXPECT_EQ(pixel(px(0.0), px(0.7))[0], 255);  // outside: background red
    // Green is checked as well because white also has red at 255.
    EXPECT_EQ(pixel(px(0.0), px(0.7))[1], 0);
    palette.setVisible(false);
    EXPECT_EQ(buffer->render(&palette, gl, program), 0);
    buffer->releaseAllBuffers(gl);
    program.reset();
  }
}

TEST_F(OtherBufferTest, PaletteBarSendsTheColourCountOfItsColormap) {
  ZubDrawPalette palette(coolwarm, 9);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(&palette));
  buffer->setPal(&palette);
  float xyz[12] = {-0.9f, 0.95f, 0, -0.9f, 0.85f, 0, 0.9f, 0.85f, 0, 0.9f, 0.95f, 0};
  const int idx[4] = {0, 1, 2, 3};
  buffer->updateVao(gl, 4, xyz, 1, idx);
  GLSLProgram program;
  program.setGLfunc(gl);
  ASSERT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram("PalSha"), program.getOptions()));
  program.use();
  buffer->render(&palette, gl, program);
  GLint size = 0;
  gl->glGetUniformiv((GLuint)program.getHandle(), program.getUniformLocation("colmapsiz"), &size);
  EXPECT_EQ(size, 257);
  // The buffer still refers to the palette given to setPal, so an accepted upload is enough to
  // pick up the new colormap.
  palette.setColormap(grayscale);
  buffer->updateVao(gl, 4, xyz, 0, idx);  // no entity: ignored, texture unchanged
  buffer->updateVao(gl, 4, xyz, 1, idx);
  buffer->render(&palette, gl, program);
  gl->glGetUniformiv((GLuint)program.getHandle(), program.getUniformLocation("colmapsiz"), &size);
  // Two colours suffice for grayscale: white and black, with the grays between them interpolated.
  EXPECT_EQ(size, 2);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

// Faces 0, 1 and 2 own 4, 6 and 2 triangles. With face 1 hidden and a base of 50, face 0 gets 50
// to 53, face 2 gets 54 and 55, and base ends at 56. The return value is still 12, because it
// counts the hidden triangles too.
TEST_F(OtherBufferTest, PatchFacesAreDrawnOneByOneAndHiddenFacesTakeNoIds) {
  std::unique_ptr<ZubDrawObject> parent(CreateZubDrawObjectPtrFromTyp(34, -1));
  std::unique_ptr<ZubDrawObject> faces[3] = {
      std::unique_ptr<ZubDrawObject>(CreateZubDrawObjectPtrFromTyp(34, 1)),
      std::unique_ptr<ZubDrawObject>(CreateZubDrawObjectPtrFromTyp(34, 2)),
      std::unique_ptr<ZubDrawObject>(CreateZubDrawObjectPtrFromTyp(34, 3))};
  // Each offset is the sum of the counts before it: 0, 4, then 4 + 6 = 10. They have to match the
  // order of the triangles in the index array.
  const int counts[3] = {4, 6, 2}, offsets[3] = {0, 4, 10};
  ZubDrawObject* list[3];
  for (int f = 0; f < 3; f++) {
    faces[f]->setNbrEnt(counts[f]);
    faces[f]->setOffset(offsets[f]);
    list[f] = faces[f].get();
  }
  faces[1]->setVisible(false);
  parent->setNbrEnt(12);
  parent->setObjectsList(3, list);
  // Twelve triangles in a row along x, one per 0.15: face 0 = triangles 0-3, face 1 = 4-9.
  std::vector<float> xyz, nor;
  std::vector<int> idx;
  for (int t = 0; t < 12; t++) {
    const float x = -0.9f + 0.15f * (float)t;
    xyz.insert(xyz.end(), {x, -0.3f, 0, x + 0.12f, -0.3f, 0, x, 0.3f, 0});
    // One normal per vertex, facing the viewer, so three for each triangle.
    for (int k = 0; k < 3; k++) nor.insert(nor.end(), {0, 0, 1});
    idx.insert(idx.end(), {3 * t, 3 * t + 1, 3 * t + 2});
  }
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(parent.get()));
  buffer->updateVao(gl, 36, xyz.data(), nullptr, 12, idx.data());  // no normals: ignored
  EXPECT_EQ(buffer->getNbrEnt(), 0);
  buffer->updateVao(gl, 36, xyz.data(), nor.data(), 12, idx.data());
  GLSLProgram program;
  program.setGLfunc(gl);
  ASSERT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram("PatSha"), program.getOptions()));
  program.use();
  setIdentityView(program);
  program.setUniform("UsePhong", 3);
  program.setUniform("Material.Kd", 0.1f, 0.4f, 0.9f);
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 50;
  clear(0, 0, 0);
  EXPECT_EQ(buffer->render(parent.get(), gl, program, picking, base, ZubRenderOption()), 12);
  ASSERT_EQ(picking.size(), 2);
  EXPECT_EQ(picking[0], qMakePair(50, faces[0].get()));
  EXPECT_EQ(picking[1], qMakePair(54, faces[2].get()));
  EXPECT_EQ(base, 56);
  // Samples a point well inside triangle t. At y = -0.2 the triangle reaches from its left side to
  // 0.10 further right, so an offset of 0.03 hits it and stays clear of the gap to the next one.
  auto at = [&](int t) { return pixel(px(-0.9 + 0.15 * t + 0.03), px(-0.2)); };
  EXPECT_EQ(at(0)[2], 230);  // 0.9 * 255, flat
  EXPECT_EQ(at(5)[2], 0);    // hidden face
  EXPECT_EQ(at(11)[2], 230);
  // Identifiers count from each face's own first id: triangle 11 is the second of face 2.
  program.setUniform("Picking", true);
  picking.clear();
  base = 50;
  clear(0, 0, 0);
  buffer->render(parent.get(), gl, program, picking, base, ZubRenderOption());
  auto id = [&](int t) {
    const auto p = at(t);
    // The identifier is spread over the channels with blue as the lowest byte, then green, red and
    // alpha. Identifier 50 is stored as blue 50 with the other three at 0.
    return p[2] + 256 * p[1] + 65536 * p[0] + 16777216 * p[3];
  };
  EXPECT_EQ(id(0), 50);
  EXPECT_EQ(id(3), 53);
  // Alpha is left out because clear() writes it as 1, that is 255, so the id() sum would not be 0
  // for an empty pixel.
  EXPECT_EQ(at(5)[0] + at(5)[1] + at(5)[2], 0);  // hidden: the cleared background
  EXPECT_EQ(id(10), 54);
  EXPECT_EQ(id(11), 55);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

// Sub-objects of 3 and 5 tetrahedra starting at identifier 7 get 7 to 9 and 10 to 14, and base
// moves on to 15. Pixels are not examined, so the coordinates can all be zero.
TEST_F(OtherBufferTest, TetrahedraRecordRangesOfTheirSubObjectsAndSayWhatTheyDo) {
  std::unique_ptr<ZubDrawObject> parent(CreateZubDrawObjectPtrFromTyp(66, -1));
  std::unique_ptr<ZubDrawObject> a(CreateZubDrawObjectPtrFromTyp(66, 1));
  std::unique_ptr<ZubDrawObject> b(CreateZubDrawObjectPtrFromTyp(66, 2));
  a->setNbrEnt(3);
  b->setNbrEnt(5);
  parent->setNbrEnt(8);
  ZubDrawObject* list[2] = {a.get(), b.get()};
  parent->setObjectsList(2, list);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(parent.get()));
  std::vector<float> xyz(12, 0.f);
  std::vector<int> idx(32);
  // Eight tetrahedra of four indices each make 32. The remainder keeps every index within the four
  // uploaded vertices.
  for (int i = 0; i < 32; i++) idx[(size_t)i] = i % 4;
  testing::internal::CaptureStdout();
  buffer->updateVao(gl, 4, xyz.data(), 8, idx.data());
  // The comparison is exact, trailing space and newline included, so any further output from the
  // call would fail the test.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "updateVao Tetra \n");
  GLSLProgram noProgram;  // the ranges do not depend on the program
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 7;
  testing::internal::CaptureStdout();
  EXPECT_EQ(buffer->render(parent.get(), gl, noProgram, picking, base, ZubRenderOption()), 8);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "render Tetra \n");
  ASSERT_EQ(picking.size(), 2);
  EXPECT_EQ(picking[0], qMakePair(7, a.get()));
  EXPECT_EQ(picking[1], qMakePair(10, b.get()));
  EXPECT_EQ(base, 15);
  // Drawing without a built program can raise GL errors. glGetError hands back one recorded error
  // per call, so the loop runs until none is left.
  while (gl->glGetError() != GL_NO_ERROR) {
  }
  buffer->releaseAllBuffers(gl);
}

}  // namespace
