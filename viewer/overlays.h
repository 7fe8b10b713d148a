// Overlays the mesh viewer draws over its scene: metric ellipses and ellipsoids, matrix
// crosses, the axis triad, normal arrows and vector arrows. The records hold the vertex-array
// and buffer names of one overlay and belong to the scene window (which keeps pointers to
// them); the geometry functions are pure and return points in scene coordinates, each mesh
// point p stored as (p - c) x s with scaling = (cx, cy, cz, s) (ZubSceneWindow::getScaling).
// The GL functions need the window's context current.
#pragma once

#include <vector>

class QOpenGLFunctions_4_0_Core;

// Metric glyphs of one set of points: ring sets drawn one draw per ring (first, count), or
// crosses (first and count empty).
struct mtxHandler {
  unsigned vao = 0;
  unsigned vbo = 0;
  int nbrSeg = 30;  // segments of a ring (drawn through nbrSeg + 1 points)
  int nbrLat = 30;  // divisions of a meridian from pole to pole
  std::vector<int> first, count;
  int nbrVertices = 0;  // vertices in the buffer since the last build (what a draw may read)
};

// One matrix cross at a time (6 points of 3 floats).
struct matrixHandler {
  unsigned vao = 0;
  unsigned vbo = 0;
};

// One set of normal arrows: arrow j is the 6 vertices from 6 j, drawn as one line loop.
struct normalHandler {
  unsigned vao = 0;
  unsigned vbo = 0;
  int nbr = 0;
  std::vector<int> first, count;
};

// Vector arrows: positions (attribute 0, buffer vbo[0]) and colours (attribute 1, vbo[1]),
// V vertices an arrow (6 in two dimensions, 10 in three), drawn as GL_LINES pairs.
struct vecArrowsHandler {
  unsigned vao = 0;
  unsigned vbo[2] = {0, 0};
  int nbrVertices = 0;  // vertices of the last build (what a draw may read)
};

// --- angle tables ------------------------------------------------------------------------------
// |n| + 1 entries each (n = 0 taken as 1): entry i = sin, cos of 2 pi i / n; entry |n| repeats
// entry 0 exactly. calloc'ed, released by the caller with free; both null when either
// allocation fails.
void sinCosTable(double** sine, double** cosine, int n);

// --- metric glyphs -----------------------------------------------------------------------------
// Half-axes of a metric with eigenvalues lambda: 2-D max(1e-6, 1 / sqrt|lambda|), 3-D
// max(1e-6, 0.5 / sqrt(lambda)) (a negative 3-D eigenvalue gives 1e-6).
double zubMetricHalfAxis(int dim, double lambda);
// True when every eigenvalue of the metric is positive and finite (2 of them in 2-D, 3 in
// 3-D): a glyph can be drawn.
bool zubMetricDrawable(int dim, const double* lambda);
// Points of one glyph, appended to `out` (3 floats a point): dim 2 the ellipse (nbrSeg + 1
// points), else the nbrLat - 1 latitude rings (nbrSeg + 1 points each) and, when meridians,
// the nbrSeg meridians (nbrLat + 1 points each) after them. P: three doubles; lambda, V: the
// eigenvalues and eigenvectors one after the other.
void zubMetricGlyphPoints(int dim, int nbrSeg, int nbrLat, const double* P, const double* scaling,
                          const double* lambda, const double* V, bool meridians,
                          std::vector<float>& out);
// Cross along the eigenvectors: 4 points (2-D) or 6 (3-D), P -/+ a_k e_k in that order.
void zubMetricCrossPoints(int dim, const double* P, const double* scaling, const double* lambda,
                          const double* V, std::vector<float>& out);

void initMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h);
// Builds and draws at once the glyph of one point (rings and meridians in 3-D).
void renderMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, double* P,
                  double* scaling, double* lambda, double* V);
// Rebuild h with the ellipses (2-D) or latitude rings (3-D) of n points, or their crosses.
void updateVaoMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, int n,
                     double (*P)[3], double* scaling, double (*lambda)[3], double (*V)[9]);
void updateVaoMetrixLines(QOpenGLFunctions_4_0_Core* core, mtxHandler* h, int dim, int n,
                          double (*P)[3], double* scaling, double (*lambda)[3], double (*V)[9]);
void releaseMetrix(QOpenGLFunctions_4_0_Core* core, mtxHandler* h);

// --- matrix crosses and axis triad ---------------------------------------------------------
// The cross of matrix m (4 values in 2-D, 9 in 3-D, rows u1, u2[, u3]): P -/+ u_k in that order.
void zubMatrixCrossPoints(int dim, const double* P, const double* scaling, const double* m,
                          std::vector<float>& out);
// The 18 vertices of the axis triad, model units.
extern const float kZubAxisVertices[18][3];
void initMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h);
void renderMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h, int dim, double* P,
                  double* scaling, double* m);
void releaseMatrix(QOpenGLFunctions_4_0_Core* core, matrixHandler* h);

// --- arrows --------------------------------------------------------------------------------
// A vector of the length of d perpendicular to it (the side of an arrow head); false when d is
// too small to have one (the arrow is then degenerate, every vertex at its base).
bool arrowSideVector(const double* d, double* s);
// The 6 vertices of a normal arrow from P along x d (3 doubles each, appended).
void zubNormalArrowVertices(const double* P, const double* d, double x, std::vector<double>& out);
// The 6 (dim 2) or 10 vertices of a vector arrow from P along x w (3 doubles each, appended).
void zubVecArrowVertices(const double* P, int dim, const double* w, double x,
                         std::vector<double>& out);
// Colour of parameter t (0..1) in a colormap of n RGB entries.
void zubColormapColor(const float* table, int n, float t, double* rgb);

void initNormal(QOpenGLFunctions_4_0_Core* core, normalHandler* h);
void updateVaoNormals(QOpenGLFunctions_4_0_Core* core, normalHandler* h, int n,
                      double (*positions)[3], double (*normals)[3], double x);
void renderNormals(QOpenGLFunctions_4_0_Core* core, normalHandler* h, int n,
                   double (*positions)[3], double (*normals)[3], double x);
void releaseNormal(QOpenGLFunctions_4_0_Core* core, normalHandler* h);

// Builds the two buffers and the vertex array of n arrows (positions, vectors, colours: n
// triples each, kept by the caller; dim 2 or 3; x the length factor).
void updateVaoVecArrows(QOpenGLFunctions_4_0_Core* core, vecArrowsHandler* h, int n,
                        double (*positions)[3], int dim, double (*vectors)[3],
                        double (*colors)[3], double x);
void releaseVecArrows(QOpenGLFunctions_4_0_Core* core, vecArrowsHandler* h);
