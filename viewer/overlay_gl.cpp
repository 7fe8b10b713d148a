// GPU side of the overlays: the vertex arrays and buffers of the overlay records, built from
// the geometry of overlay_geometry.cpp, and the draws of the one-point glyphs. Every function
// needs the context the record was made in to be current.
#include <QOpenGLFunctions_4_0_Core>

#include "viewer/overlays.h"

namespace {

// The names are zeroed even when the context no longer knows them, so a second release, or a
// rebuild after a release, deletes nothing twice.
void deleteNames(QOpenGLFunctions_4_0_Core* core, unsigned* vao, unsigned* vbo, int nbrVbo) {
  if (*vao && core->glIsVertexArray(*vao)) core->glDeleteVertexArrays(1, vao);
  *vao = 0;
  for (int i = 0; i < nbrVbo; i++) {
    if (vbo[i] && core->glIsBuffer(vbo[i])) core->glDeleteBuffers(1, &vbo[i]);
    vbo[i] = 0;
  }
}

// New vertex array reading attribute `attr` as 3 floats from the bound buffer.
void attribute(QOpenGLFunctions_4_0_Core* core, unsigned vbo, int attr) {
  core->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // These calls act on the vertex array the caller has bound; none is created here.
  // glVertexAttribPointer records the buffer bound at that moment, so GL_ARRAY_BUFFER can be
  // unbound afterwards without disturbing the draws.
  core->glEnableVertexAttribArray(attr);
  core->glVertexAttribPointer(attr, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

// New buffer and vertex array holding `points` (3 floats a point) at attribute 0.
void upload(QOpenGLFunctions_4_0_Core* core, unsigned* vao, unsigned* vbo,
            const std::vector<float>& points) {
  // The old names are overwritten, not deleted, so callers run deleteNames first or the previous
  // objects would leak.
  core->glGenBuffers(1, vbo);
  core->glBindBuffer(GL_ARRAY_BUFFER, *vbo);
  // An empty set still gets valid names, with a buffer of size zero.
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(points.size() * sizeof(float)),
                     points.empty() ? nullptr : points.data(), GL_STATIC_DRAW);
  core->glGenVertexArrays(1, vao);
  core->glBindVertexArray(*vao);
  attribute(core, *vbo, 0);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::vector<float> toFloats(const std::vector<double>& v) { return std::vector<float>(v.begin(), v.end()); }

}  // namespace

// --- metric ------------------------------------------------------------------------------------

void initMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h) {
  // Calling this again on a used record is allowed: its old objects go first, and the segment
  // counts return to 30.
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->nbrSeg = h->nbrLat = 30;
  h->first.clear();
  h->count.clear();
  h->nbrVertices = 0;
  core->glGenVertexArrays(1, &h->vao);
  core->glGenBuffers(1, &h->vbo);
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  // With 30 and 30 this reserves 31 x 12 x 29 x 3 = 32364 bytes. The 2-D path of renderMetrix
  // writes its 31 x 12 = 372 bytes into this storage without allocating, so init has to come
  // before it.
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(h->nbrSeg + 1) * 12 * (h->nbrLat - 1) * 3,
                     nullptr, GL_DYNAMIC_DRAW);
  attribute(core, h->vbo, 0);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The points go into the record's own buffer, so a batch built there by updateVaoMetrix does not
// survive this call; first, count and nbrVertices are left as they were.
void renderMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, double* P,
                  double* scaling, double* lambda, double* V) {
  std::vector<float> points;
  zubMetricGlyphPoints(dim, h->nbrSeg, h->nbrLat, P, scaling, lambda, V, true, points);
  // Empty means the angle tables could not be allocated; the uploads below would otherwise read
  // from an empty vector.
  if (points.empty()) return;
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  const int ring = h->nbrSeg + 1;
  if (dim == 2) {
    core->glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)ring * 12, points.data());
    core->glDrawArrays(GL_LINE_LOOP, 0, ring);
  } else {
    const int rings = h->nbrLat - 1, meridian = h->nbrLat + 1;
    std::vector<int> first(rings), count(rings, ring);
    for (int j = 0; j < rings; j++) first[j] = j * ring;
    // glBufferData gives the same buffer name new storage, so the attribute set up at init stays
    // valid. The buffer is filled twice, and GL's command order ensures the rings are drawn from
    // the first contents before the meridians replace them.
    core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)rings * ring * 12, points.data(),
                       GL_STATIC_DRAW);
    core->glMultiDrawArrays(GL_LINE_LOOP, first.data(), count.data(), rings);
    std::vector<int> mFirst(h->nbrSeg), mCount(h->nbrSeg, meridian);
    for (int i = 0; i < h->nbrSeg; i++) mFirst[i] = i * meridian;
    // The meridians follow the rings in points: with 30 and 30, 29 x 31 = 899 ring points, so they
    // start at float 2697. Their first indices restart from 0 because they are uploaded to the
    // start of the buffer.
    core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)h->nbrSeg * meridian * 12,
                       points.data() + (size_t)3 * rings * ring, GL_STATIC_DRAW);
    // Strips, not loops: a meridian runs from one pole to the other, and closing it would draw a
    // chord through the ellipsoid.
    core->glMultiDrawArrays(GL_LINE_STRIP, mFirst.data(), mCount.data(), h->nbrSeg);
  }
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
  core->glBindVertexArray(0);
}

void updateVaoMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, int n,
                     double (*P)[3], double* scaling, double (*lambda)[3], double (*V)[9]) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->first.clear();
  h->count.clear();
  std::vector<float> points;
  const int ring = h->nbrSeg + 1;
  const int rings = dim == 2 ? 1 : h->nbrLat - 1;
  for (int i = 0; i < n; i++) {
    zubMetricGlyphPoints(dim, h->nbrSeg, h->nbrLat, P[i], scaling, lambda[i], V[i], false,
                         points);
    for (int j = 0; j < rings; j++) {
      // Glyphs lie one after the other, each with its rings in order: with 29 rings of 31 points,
      // ring 2 of glyph 1 starts at (29 + 2) x 31 = 961.
      h->first.push_back((i * rings + j) * ring);
      h->count.push_back(ring);
    }
  }
  h->nbrVertices = (int)(points.size() / 3);
  // A glyph that failed appends nothing and shifts all later ones, so the offsets above would no
  // longer match; dropping them leaves no ring to draw.
  if (h->nbrVertices != n * rings * ring) {  // the angle tables could not be made
    h->first.clear();
    h->count.clear();
  }
  upload(core, &h->vao, &h->vbo, points);
}

void updateVaoMetrixLines(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, int n,
                          double (*P)[3], double* scaling, double (*lambda)[3], double (*V)[9]) {
  // The ring lists stay empty on purpose: that is how a record of crosses differs from one of
  // rings. Each glyph adds 4 points in 2-D or 6 in 3-D, to be read as pairs.
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->first.clear();
  h->count.clear();
  std::vector<float> points;
  for (int i = 0; i < n; i++) zubMetricCrossPoints(dim, P[i], scaling, lambda[i], V[i], points);
  h->nbrVertices = (int)(points.size() / 3);
  upload(core, &h->vao, &h->vbo, points);
}

void releaseMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->first.clear();
  h->count.clear();
  h->nbrVertices = 0;
}

// --- matrix crosses ----------------------------------------------------------------------------

void initMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  core->glGenVertexArrays(1, &h->vao);
  core->glGenBuffers(1, &h->vbo);
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  // 72 bytes are 6 points x 3 floats x 4 bytes, the 3-D cross; the 2-D cross fills the first 48.
  core->glBufferData(GL_ARRAY_BUFFER, 72, nullptr, GL_DYNAMIC_DRAW);
  attribute(core, h->vbo, 0);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void renderMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h, int dim, double* P,
                  double* scaling, double* m) {
  std::vector<float> points;
  zubMatrixCrossPoints(dim, P, scaling, m, points);
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  // This writes into the storage reserved by initMatrix and never enlarges it, so the record has
  // to be initialised first.
  core->glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)(points.size() * sizeof(float)),
                        points.data());
  core->glDrawArrays(GL_LINES, 0, (GLsizei)(points.size() / 3));
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
  core->glBindVertexArray(0);
}

void releaseMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h) {
  deleteNames(core, &h->vao, &h->vbo, 1);
}

// --- normal arrows -----------------------------------------------------------------------------

namespace {

std::vector<double> normalVertices(int n, double (*positions)[3], double (*normals)[3], double x) {
  std::vector<double> v;
  // n must not be negative: converted to size_t it would become a huge reservation and throw. Both
  // callers rule that out before the call.
  v.reserve((size_t)18 * n);
  for (int j = 0; j < n; j++) zubNormalArrowVertices(positions[j], normals[j], x, v);
  return v;
}

}  // namespace

void initNormal(QOpenGLFunctions_4_0_Core* core, normalHandler* h) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->nbr = 0;
  h->first.clear();
  h->count.clear();
  core->glGenVertexArrays(1, &h->vao);
  core->glGenBuffers(1, &h->vbo);
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  // Room for one arrow, 6 x 3 x 4 bytes; renderNormals sets the size anew for each draw.
  core->glBufferData(GL_ARRAY_BUFFER, 72, nullptr, GL_DYNAMIC_DRAW);
  attribute(core, h->vbo, 0);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Unlike the metric builders there is no scaling argument: positions are stored as given, so they
// have to be in scene coordinates already. The same holds for renderNormals.
void updateVaoNormals(QOpenGLFunctions_4_0_Core* core, normalHandler* h, int n,
                      double (*positions)[3], double (*normals)[3], double x) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->nbr = n > 0 ? n : 0;
  h->first.resize(h->nbr);
  // Degenerate arrows also yield 6 vertices, so the counts and the offsets 6 j hold for any
  // normals; arrow 3 starts at vertex 18.
  h->count.assign(h->nbr, 6);
  for (int j = 0; j < h->nbr; j++) h->first[j] = 6 * j;
  upload(core, &h->vao, &h->vbo, toFloats(normalVertices(h->nbr, positions, normals, x)));
}

void renderNormals(QOpenGLFunctions_4_0_Core* core, normalHandler* h, int n,
                   double (*positions)[3], double (*normals)[3], double x) {
  if (n <= 0) return;
  const std::vector<float> v = toFloats(normalVertices(n, positions, normals, x));
  // The lists are local and the record's nbr, first and count are not touched, though the contents
  // of its buffer are replaced.
  std::vector<int> first(n), count(n, 6);
  for (int j = 0; j < n; j++) first[j] = 6 * j;
  core->glBindVertexArray(h->vao);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo);
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
  // The draw still finds its data, since the vertex array keeps its own reference to the buffer.
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
  core->glMultiDrawArrays(GL_LINE_LOOP, first.data(), count.data(), n);
  core->glBindVertexArray(0);
}

void releaseNormal(QOpenGLFunctions_4_0_Core* core, normalHandler* h) {
  deleteNames(core, &h->vao, &h->vbo, 1);
  h->nbr = 0;
  h->first.clear();
  h->count.clear();
}

// --- vector arrows -----------------------------------------------------------------------------

void updateVaoVecArrows(QOpenGLFunctions_4_0_Core* core, vecArrowsHandler* h, int n,
                        double (*positions)[3], int dim, double (*vectors)[3],
                        double (*colors)[3], double x) {
  // This must agree with the number of vertices zubVecArrowVertices appends, degenerate arrows
  // included; otherwise colours would slide onto neighbouring arrows.
  const int V = dim == 2 ? 6 : 10;
  std::vector<double> pos;
  std::vector<float> col;
  pos.reserve((size_t)3 * V * (n > 0 ? n : 0));
  col.reserve(pos.capacity());
  for (int j = 0; j < n; j++) {
    zubVecArrowVertices(positions[j], dim, vectors[j], x, pos);
    // The colour is repeated for each vertex, so an arrow has one flat colour. Ten 2-D arrows give
    // 60 vertices and 180 floats in each buffer.
    for (int v = 0; v < V; v++)
      for (int c = 0; c < 3; c++) col.push_back((float)colors[j][c]);
  }
  // No init call is needed for this record: the update deletes what it held and creates both
  // buffers and the vertex array itself.
  deleteNames(core, &h->vao, h->vbo, 2);
  const std::vector<float> p = toFloats(pos);
  core->glGenBuffers(2, h->vbo);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo[0]);
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(p.size() * sizeof(float)),
                     p.empty() ? nullptr : p.data(), GL_STATIC_DRAW);
  core->glBindBuffer(GL_ARRAY_BUFFER, h->vbo[1]);
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(col.size() * sizeof(float)),
                     col.empty() ? nullptr : col.data(), GL_STATIC_DRAW);
  core->glGenVertexArrays(1, &h->vao);
  core->glBindVertexArray(h->vao);
  // Each call binds its own buffer before setting the pointer, which is what ties attribute 0 to
  // the positions and attribute 1 to the colours.
  attribute(core, h->vbo[0], 0);
  attribute(core, h->vbo[1], 1);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
  h->nbrVertices = (int)(p.size() / 3);
}

void releaseVecArrows(QOpenGLFunctions_4_0_Core* core, vecArrowsHandler* h) {
  deleteNames(core, &h->vao, h->vbo, 2);
  // Set to zero with the names, so that a draw relying on this count reads nothing from the
  // deleted buffers.
  h->nbrVertices = 0;
}
