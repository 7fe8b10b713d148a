// Face buffers on a real context: uploads checked through the GPU buffers they fill, draws
// checked through their picking ranges and pixels at hand-computed places.
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <memory>
#include <vector>

#include "gltest.h"

namespace {

class FaceBufferTest : public GLTest {
 protected:
  GLSLProgram build(const char* name, int sol = 0) {
    GLSLProgram program;
    program.setGLfunc(gl);
    ZubCompilationOption window = program.getOptions();
    window.sol = sol;
    EXPECT_TRUE(zubCompileShaderProgram(program, *zubFindShaderProgram(name), window));
    program.use();
    setIdentityView(program);
    program.setUniform("UsePhong", 3);
    program.setUniform("tess_level", 4);
    return program;
  }
  GLint bufferSize(GLenum target, GLuint buffer) {
    GLint size = -1;
    gl->glBindBuffer(target, buffer);
    gl->glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    gl->glBindBuffer(target, 0);
    return size;
  }
  std::unique_ptr<ZubDrawObject> object(int kind, int ref, int count) {
    std::unique_ptr<ZubDrawObject> obj(CreateZubDrawObjectPtrFromTyp(kind, ref));
    obj->setNbrEnt(count);
    return obj;
  }
  ZubRenderOption byReference() {
    ZubRenderOption opt;
    opt.setFaceRendering(2);
    opt.Opacity = 1.f;
    return opt;
  }
};

TEST_F(FaceBufferTest, NeverUploadedBufferDrawsNothingAndRecordsNoRange) {
  auto obj = object(7, 1, 3);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
  GLSLProgram program = build("P1TriSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  EXPECT_EQ(buffer->render(obj.get(), gl, program, picking, base, ZubRenderOption()), 0);
  EXPECT_TRUE(picking.isEmpty());
  EXPECT_EQ(base, 1);
  program.reset();
}

TEST_F(FaceBufferTest, IndexedTrianglesAreExpandedWithBarycentricsAndNormals) {
  auto obj = object(7, 9, 2);
  std::unique_ptr<ZubBufferObject> owned(ZubBufferObject::clone(obj.get()));
  auto* buffer = dynamic_cast<ZubBufferTriangle*>(owned.get());
  ASSERT_NE(buffer, nullptr);
  // Square (-0.8, -0.8) .. (0.8, 0.8) split along the diagonal from corner 1 to corner 2.
  float xyz[12] = {-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, -0.8f, 0.8f, 0, 0.8f, 0.8f, 0};
  const int idx[6] = {0, 1, 2, 2, 1, 3};
  buffer->updateVao(gl, 4, xyz, 2, idx);
  ASSERT_EQ(buffer->getNbrEnt(), 2);
  std::vector<float> vertices(30);
  gl->glBindVertexArray(buffer->getVao());
  GLint vbo = 0;
  gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vbo);
  gl->glBindVertexArray(0);
  EXPECT_EQ(bufferSize(GL_ARRAY_BUFFER, (GLuint)vbo), 120);
  gl->glBindBuffer(GL_ARRAY_BUFFER, (GLuint)vbo);
  gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, 120, vertices.data());
  const float uv[6][2] = {{1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
  for (int v = 0; v < 6; v++) {
    EXPECT_EQ(vertices[5 * v + 3], uv[v][0]) << v;
    EXPECT_EQ(vertices[5 * v + 4], uv[v][1]) << v;
  }
  EXPECT_EQ(vertices[15], -0.8f);  // corner 0 of the second triangle is vertex 2
  EXPECT_EQ(vertices[16], 0.8f);
  float normals[6];
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer->getBufNor());
  gl->glGetBufferSubData(GL_TEXTURE_BUFFER, 0, 24, normals);
  EXPECT_EQ(normals[2], 1.f);   // (0,0)->(1,0)->(0,1): counter-clockwise, +z
  EXPECT_EQ(normals[5], 1.f);

  // Drawn by reference colour (reference 9 is red), with the picking range of the object.
  GLSLProgram program = build("P1TriSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  EXPECT_EQ(buffer->render(obj.get(), gl, program, picking, base, byReference()), 2);
  ASSERT_EQ(picking.size(), 1);
  EXPECT_EQ(picking[0].first, 1);
  EXPECT_EQ(picking[0].second, obj.get());
  EXPECT_EQ(base, 3);
  for (auto p : {pixel(px(-0.5), px(-0.5)), pixel(px(0.5), px(0.5))}) {
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
  }
  EXPECT_EQ(pixel(px(0.9), px(0.9))[0], 0);

  // The picking pass: the upper right triangle is entity 1.
  program.setUniform("Picking", true);
  picking.clear();
  base = 1;
  clear(0, 0, 0);
  buffer->render(obj.get(), gl, program, picking, base, byReference());
  EXPECT_EQ(pixel(px(0.5), px(0.5))[2], 2);  // id 1 + 1
  EXPECT_EQ(pixel(px(-0.5), px(-0.5))[2], 1);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

TEST_F(FaceBufferTest, SubObjectsGetConsecutiveRangesAndOneDraw) {
  auto parent = object(7, -1, 7);
  auto first = object(7, 9, 2);
  auto third = object(7, 18, 5);  // reference 18: blue
  ZubDrawObject* list[3] = {first.get(), nullptr, third.get()};
  parent->setObjectsList(3, list);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(parent.get()));
  // Seven small triangles side by side along x.
  std::vector<double> flat;
  for (int t = 0; t < 7; t++) {
    const double x = -0.9 + 0.25 * t;
    const double corners[3][5] = {{x, -0.2, 0, 1, 0}, {x + 0.2, -0.2, 0, 0, 1}, {x, 0.2, 0, 0, 0}};
    for (const auto& c : corners) flat.insert(flat.end(), c, c + 5);
  }
  flat.insert(flat.end(), {0, 0, 0, 0, 0});  // a vertex beyond the last complete triangle
  buffer->updateVao(gl, 22, flat.data());
  EXPECT_EQ(buffer->getNbrEnt(), 7);
  GLSLProgram program = build("P1TriSha");
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  EXPECT_EQ(buffer->render(parent.get(), gl, program, picking, base, byReference()), 7);
  ASSERT_EQ(picking.size(), 2);
  EXPECT_EQ(picking[0], qMakePair(1, first.get()));
  EXPECT_EQ(picking[1], qMakePair(3, third.get()));
  EXPECT_EQ(base, 8);
  // Triangle 1 belongs to the first object (red), triangle 2 to the third (blue).
  const auto red = pixel(px(-0.9 + 0.25 + 0.05), px(-0.1));
  const auto blue = pixel(px(-0.9 + 0.5 + 0.05), px(-0.1));
  EXPECT_EQ(red[0], 255);
  EXPECT_EQ(red[2], 0);
  EXPECT_EQ(blue[0], 0);
  EXPECT_EQ(blue[2], 255);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

TEST_F(FaceBufferTest, PolygonFlagsKeepTheirLowByteAndStoredNormalsAreUploaded) {
  auto obj = object(83, 1, 1);
  std::unique_ptr<ZubBufferObject> owned(ZubBufferObject::clone(obj.get()));
  auto* buffer = dynamic_cast<ZubBufferTriangle*>(owned.get());
  float ver[15] = {0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
  int flags[3] = {257, 0, 2};
  float nor[1][3] = {{0, 0, -1}};
  buffer->updateVao(gl, 3, ver, flags, nor);
  unsigned char bytes[3] = {9, 9, 9};
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer->getBufPolygon());
  gl->glGetBufferSubData(GL_TEXTURE_BUFFER, 0, 3, bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 2);
  float stored[1][3] = {{0.6f, 0.8f, 0}};
  obj->setNormals(stored);
  buffer->updateNormals(obj.get(), gl, nullptr, ZubRenderOption());
  float back[3];
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer->getBufNor());
  gl->glGetBufferSubData(GL_TEXTURE_BUFFER, 0, 12, back);
  EXPECT_EQ(back[0], 0.6f);
  EXPECT_EQ(back[1], 0.8f);
  // With the switch off the normal follows the corners: (0,0,0), (0,1,0), (1,0,0) gives -z.
  float corners[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
  ZubRenderOption off;
  off.PolygonNormalOn = false;
  buffer->updateNormals(obj.get(), gl, corners, off);
  gl->glGetBufferSubData(GL_TEXTURE_BUFFER, 0, 12, back);
  EXPECT_EQ(back[2], -1.f);
  buffer->releaseAllBuffers(gl);
}

TEST_F(FaceBufferTest, PatchFacesUploadEachElementsControlPointsAndDrawPatches) {
  const struct {
    int kind, npe, elements;
  } cases[] = {{8, 6, 1}, {11, 4, 2}, {38, 25, 3}};
  for (const auto& c : cases) {
    auto obj = object(c.kind, 1, c.elements);
    std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
    std::vector<float> xyz(3 * (size_t)c.npe, 0.f);
    for (int i = 0; i < c.npe; i++) xyz[3 * (size_t)i] = 0.01f * (float)i;
    // Element e lists the shared nodes backwards from node e: the buffer must hold each
    // element's own copy of its nodes, element after element, without an index buffer.
    std::vector<int> idx((size_t)(c.npe * c.elements));
    for (size_t i = 0; i < idx.size(); i++) {
      const int e = (int)i / c.npe, k = (int)i % c.npe;
      idx[i] = ((e - k) % c.npe + c.npe) % c.npe;
    }
    buffer->updateVao(gl, c.npe, xyz.data(), c.elements, idx.data());
    EXPECT_EQ(buffer->getNbrVer(), c.npe * c.elements);
    gl->glBindVertexArray(buffer->getVao());
    GLint element = -1, vbo = 0;
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
    gl->glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vbo);
    gl->glBindVertexArray(0);
    EXPECT_EQ(element, 0);
    std::vector<float> held(3 * idx.size());
    ASSERT_EQ(bufferSize(GL_ARRAY_BUFFER, (GLuint)vbo), (GLint)(4 * held.size()));
    gl->glBindBuffer(GL_ARRAY_BUFFER, (GLuint)vbo);
    gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)(4 * held.size()), held.data());
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (size_t i = 0; i < idx.size(); i++)
      EXPECT_EQ(held[3 * i], 0.01f * (float)idx[i]) << "vertex " << i;

    GLSLProgram program = build(c.npe == 6 ? "P2TriSha" : c.npe == 4 ? "Q1QuaSha" : "Q4QuaSha");
    QVector<QPair<int, ZubDrawObject*>> picking;
    int base = 1;
    EXPECT_EQ(buffer->render(obj.get(), gl, program, picking, base, ZubRenderOption()),
              c.elements);
    GLint patch = 0;
    gl->glGetIntegerv(GL_PATCH_VERTICES, &patch);
    EXPECT_EQ(patch, c.npe);
    // The texture units the call used are left without a texture buffer.
    GLint bound = -1;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &bound);
    EXPECT_EQ(bound, 0);
    buffer->releaseAllBuffers(gl);
    program.reset();
  }
}

// A small curved mesh end to end: Lagrange nodes of two P2 triangles sharing a side,
// normalised by the geometry builder, converted to control points by hand (the side node
// m becomes 2m - (a + b)/2), uploaded and drawn by reference colour.
TEST_F(FaceBufferTest, CurvedSurfaceFromItsNodesCoversItsBulge) {
  // Vertices 1..4, mid-side nodes 5..9. Triangle 1: (1,2,3; 5,6,7), triangle 2: (2,4,3; 8,9,6).
  const double ver[9][3] = {{0, 0, 0},   {2, 0, 0},  {0, 2, 0},   {2, 2, 0}, {1, -0.6, 0},
                            {1, 1, 0},   {0, 1, 0},  {2, 1, 0},   {1, 2, 0}};
  const int tris[12] = {1, 2, 3, 5, 6, 7, 2, 4, 3, 8, 9, 6};
  double box[6] = {0, 2, -0.6, 2, 0, 0}, s[4];
  ZubBufferObject::boundingBox2Scaling(box, s);
  std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(s, 9, ver, 2, tris, 6));
  ASSERT_EQ(a->nbrVer, 9);
  // Bezier control points of the side nodes (index 3..5 of each element).
  std::vector<float> xyz(a->xyz, a->xyz + 27);
  for (int e = 0; e < 2; e++) {
    const int* n = a->idx + 6 * e;
    const int sides[3][3] = {{n[3], n[0], n[1]}, {n[4], n[1], n[2]}, {n[5], n[2], n[0]}};
    for (const auto& sd : sides)
      for (int k = 0; k < 3; k++)
        xyz[3 * sd[0] + k] = 2 * a->xyz[3 * sd[0] + k] - 0.5f * (a->xyz[3 * sd[1] + k] + a->xyz[3 * sd[2] + k]);
  }
  auto obj = object(8, 9, 2);
  std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
  buffer->updateVao(gl, a->nbrVer, xyz.data(), 2, a->idx);
  GLSLProgram program = build("P2TriSha");
  QMatrix4x4 mvp;
  mvp.scale(1.5f);  // normalised coordinates lie in [-0.5, 0.5]
  program.setUniform("MVP", mvp);
  QVector<QPair<int, ZubDrawObject*>> picking;
  int base = 1;
  clear(0, 0, 0);
  EXPECT_EQ(buffer->render(obj.get(), gl, program, picking, base, byReference()), 2);
  // Mesh point (x, y) lands at 1.5 * ((x, y) - (1, 0.7)) / 2.6 in clip coordinates.
  auto at = [&](double x, double y) {
    return pixel(px(1.5 * (x - 1.0) / 2.6), px(1.5 * (y - 0.7) / 2.6));
  };
  EXPECT_EQ(at(1.0, -0.4)[0], 255);  // inside the bulge below the chord y = 0
  EXPECT_EQ(at(1.0, -0.8)[0], 0);    // below the curve (its lowest point is y = -0.6)
  EXPECT_EQ(at(1.5, 1.5)[0], 255);   // second triangle
  EXPECT_EQ(at(2.3, 1.0)[0], 0);
  buffer->releaseAllBuffers(gl);
  program.reset();
}

}  // namespace
