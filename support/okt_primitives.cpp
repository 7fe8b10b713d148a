// Octree geometric primitives: vector operations, projections, box set-up and the proximity
// tests between vertices, edges, triangles, tetrahedra and boxes. Every test answers 1 at
// the first contact it finds within the tolerance d, else 0.
#include <cmath>

#include "support/okt_internal.h"

namespace okt {

// Decides whether vertices, edges, triangles, tetrahedra and boxes come within a tolerance of each
// other by reducing each pair to simpler ones. Tetrahedron and box tests come down to edge against
// face, that to edge against edge or vertex against face, and those to projections onto a line or
// plane. The projections do not divide by a length, so edge directions and face normals must be of
// unit length before a test runs. Nothing is kept between calls: results go to buffers of the
// caller, and a contact point may be written even when the answer is 0.
void ZeroVector(double v[3]) { v[0] = v[1] = v[2] = 0.0; }

void AddScalar(double v[3], double s) {
  for (int a = 0; a < 3; a++) v[a] = v[a] + s;
}

void AddScalarTo(const double v[3], double out[3], double s) {
  for (int a = 0; a < 3; a++) out[a] = v[a] + s;
}

void ScaleVectorTo(const double v[3], double out[3], double s) {
  for (int a = 0; a < 3; a++) out[a] = s * v[a];
}

void AddVectorTo(const double v[3], double out[3]) {
  for (int a = 0; a < 3; a++) out[a] = out[a] + v[a];
}

// The bounds are inclusive: with min 0 and d 0.1, a coordinate of -0.1 still passes. A NaN
// coordinate fails neither comparison and so counts as inside.
double PointInsideWidenedBox(const double p[3], const double min[3], const double max[3],
                             double d) {
  for (int a = 0; a < 3; a++)
    if (p[a] < min[a] - d) return 0.0;
  for (int a = 0; a < 3; a++)
    if (p[a] > max[a] + d) return 0.0;
  return 1.0;
}

void CopyVector(const double src[3], double dst[3]) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

void SubtractVectors(const double a[3], const double b[3], double out[3]) {
  for (int k = 0; k < 3; k++) out[k] = a[k] - b[k];
}

double DotProduct(const double a[3], const double b[3]) {
  double s = 0.0;
  for (int k = 0; k < 3; k++) s += a[k] * b[k];
  return s;
}

double VectorNorm(const double a[3]) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void ScaleVector(double a[3], double s) {
  for (int k = 0; k < 3; k++) a[k] = s * a[k];
}

void CombineVectors(const double X[3], const double Y[3], double out[3], double a, double b) {
  for (int k = 0; k < 3; k++) out[k] = a * X[k] + b * Y[k];
}

void CrossProduct(const double u[3], const double v[3], double out[3]) {
  // The three components are held in locals before out is written, so out may be the same array as
  // u or v.
  double x = u[1] * v[2] - u[2] * v[1];
  double y = u[2] * v[0] - u[0] * v[2];
  double z = u[0] * v[1] - u[1] * v[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double PointDistance(const double a[3], const double b[3]) {
  return std::sqrt(PointSquaredDistance(a, b));
}

// Positive on the side N points to. The value is a true distance only when N has unit length.
double SignedPlaneDistance(const double P[3], const double A[3], const double N[3]) {
  double w[3];
  SubtractVectors(P, A, w);
  return DotProduct(w, N);
}

// The third corner comes first in the product, so corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1).
// The result is not scaled: its length is twice the area, and 0 for corners on one line.
void GetTriangleNormal(const OktTriangle *tri, double out[3]) {
  double u[3], v[3];
  SubtractVectors(tri->v[2]->crd, tri->v[0]->crd, u);
  SubtractVectors(tri->v[1]->crd, tri->v[0]->crd, v);
  CrossProduct(u, v, out);
}

// Six times the signed volume. The origin followed by the unit points on x, y and z gives +1;
// swapping two vertices flips the sign, and four points in one plane give 0.
double GetTetDeterminant(const OktVertex *c0, const OktVertex *c1, const OktVertex *c2,
                         const OktVertex *c3) {
  double a[3], b[3], c[3], n[3];
  SubtractVectors(c1->crd, c0->crd, a);
  SubtractVectors(c2->crd, c0->crd, b);
  SubtractVectors(c3->crd, c0->crd, c);
  CrossProduct(b, c, n);
  return DotProduct(a, n);
}

// U must be a unit vector, because t is used as a length along it. A zero U, as an edge without
// length has, gives Q = A.
void ProjectPointOnLine(const double P[3], const double A[3], const double U[3], double Q[3]) {
  double w[3];
  SubtractVectors(P, A, w);
  double t = DotProduct(w, U);
  for (int k = 0; k < 3; k++) Q[k] = A[k] + t * U[k];
}

double ProjectPointOnPlane(const double P[3], const double A[3], const double N[3], double Q[3]) {
  double w[3];
  // w runs from P to the plane, so adding s * N moves P onto it. For P = (0,0,3), A at the origin
  // and N = (0,0,1), s is -3, Q is the origin and 3 is returned.
  SubtractVectors(A, P, w);
  double s = DotProduct(w, N);
  for (int k = 0; k < 3; k++) Q[k] = P[k] + s * N[k];
  return std::fabs(s);
}

void SetEdgeDirection(OktEdge *edge) {
  SubtractVectors(edge->v[1]->crd, edge->v[0]->crd, edge->dir);
  edge->length = VectorNorm(edge->dir);
  // An edge whose ends coincide keeps a zero direction instead of dividing by 0; projections onto
  // it then fall on v[0].
  if (edge->length != 0.0) ScaleVector(edge->dir, 1.0 / edge->length);
}

// Corner 3 receives min and corner 5 receives max. AxisRejects reads the box extent back from
// these two, so the numbering must stay in step with it.
void SetBoxCorners(OktBox *box, const double min[3], const double max[3]) {
  // Corner c takes max.x for c in {1,2,5,6}, max.y for c in {4,5,6,7}, max.z for c in {0,1,4,5}.
  static const unsigned char upper[8][3] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0},
                                            {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}};
  for (int c = 0; c < 8; c++)
    for (int a = 0; a < 3; a++) box->v[c]->crd[a] = upper[c][a] ? max[a] : min[a];
}

int VertexTouchesEdge(const OktEdge *edge, const OktVertex *v, double d) {
  double Q[3], w0[3], w1[3];
  ProjectPointOnLine(v->crd, edge->v[0]->crd, edge->dir, Q);
  if (PointSquaredDistance(v->crd, Q) > d * d) return 0;
  SubtractVectors(Q, edge->v[0]->crd, w0);
  SubtractVectors(Q, edge->v[1]->crd, w1);
  // The vectors from the two ends to Q point in opposite directions only when Q is strictly
  // between them: on an edge from 0 to 10 with Q at 4, the product is 4 * -6 = -24.
  if (DotProduct(w0, w1) < 0.0) return 1;
  // The ends are measured from the projection: the touching region is a cylinder about the
  // line, prolonged by d beyond each end with flat ends.
  for (int j = 0; j < 2; j++)
    if (d * d > PointSquaredDistance(Q, edge->v[j]->crd)) return 1;
  return 0;
}

static void MakeSide(OktEdge *side, OktVertex *a, OktVertex *b) {
  side->v[0] = a;
  side->v[1] = b;
  side->item = 0;
  SetEdgeDirection(side);
}

int VertexTouchesTriangle(const OktTriangle *tri, const OktVertex *v, double d) {
  OktVertex q;
  q.item = 0;
  double s = ProjectPointOnPlane(v->crd, tri->v[0]->crd, tri->normal, q.crd);
  // Height is checked here and sideways distance later from q, the projected point. A vertex can
  // therefore be nearly d off the plane and nearly d past a side and still touch.
  if (s > d) return 0;
  double w[3][3];
  for (int i = 0; i < 3; i++) SubtractVectors(tri->v[i]->crd, q.crd, w[i]);
  int inside = 1;
  for (int i = 0; i < 3 && inside; i++) {
    double c[3];
    CrossProduct(w[(i + 1) % 3], w[i], c);
    // The order of the factors matches GetTriangleNormal, so all three products are positive for a
    // point strictly inside. A point exactly on a side gives 0 and is left to the side tests
    // below.
    if (!(DotProduct(c, tri->normal) > 0.0)) inside = 0;
  }
  if (inside) return 1;
  for (int i = 0; i < 3; i++) {
    OktEdge side;
    // The sides are made from the corners, so tri->edge need not be filled in for this test.
    MakeSide(&side, tri->v[i], tri->v[(i + 1) % 3]);
    if (VertexTouchesEdge(&side, &q, d)) return 1;
  }
  return 0;
}

int VertexTouchesTet(const OktVertex *v, const OktTet *tet, double d) {
  // The faces opposite vertices 0..3, each oriented so that a positive tetrahedron gives a
  // positive determinant with a point strictly inside.
  static const int rows[4][3] = {{3, 2, 1}, {0, 2, 3}, {3, 1, 0}, {0, 1, 2}};
  int inside = 1;
  for (int r = 0; r < 4; r++) {
    // A determinant of 0 means the point is in the plane of that face. It is not taken as inside;
    // the face tests below, which use d, decide on it.
    if (GetTetDeterminant(tet->v[rows[r][0]], tet->v[rows[r][1]], tet->v[rows[r][2]], v) <= 0.0) {
      inside = 0;
      break;
    }
  }
  if (inside) return 1;
  for (int f = 0; f < 4; f++)
    if (VertexTouchesTriangle(&tet->tri[f], v, d)) return 1;
  return 0;
}

int EdgeTouchesEdge(const OktEdge *a, const OktEdge *b, OktVertex *contact, double d) {
  double delta[2];
  int nearCount = 0;
  for (int j = 0; j < 2; j++) {
    double Q[3];
    ProjectPointOnLine(b->v[j]->crd, a->v[0]->crd, a->dir, Q);
    delta[j] = PointDistance(b->v[j]->crd, Q);
    if (delta[j] < d) nearCount++;
  }
  if (nearCount < 2) {
    // The point of b where the distances to a's line balance: the crossing point when b
    // crosses that line.
    double sum = delta[0] + delta[1];
    // Each end is weighted by the other's distance. With distances 1 and 3 the point is (1 * v[1]
    // + 3 * v[0]) / 4, a quarter of the way from v[0]. At least one distance is d or more here, so
    // a positive d keeps sum above 0.
    for (int k = 0; k < 3; k++)
      contact->crd[k] = (delta[0] * b->v[1]->crd[k] + delta[1] * b->v[0]->crd[k]) / sum;
    return VertexTouchesEdge(a, contact, d);
  }
  // Both ends of b are close to a's line, so the edges are nearly in line and no single crossing
  // point is well defined. Each end is tested against the other edge instead.
  const OktEdge *onto[4] = {b, b, a, a};
  const OktVertex *ends[4] = {a->v[0], a->v[1], b->v[0], b->v[1]};
  for (int t = 0; t < 4; t++) {
    if (VertexTouchesEdge(onto[t], ends[t], d)) {
      CopyVector(ends[t]->crd, contact->crd);
      return 1;
    }
  }
  return 0;
}

// The shared algorithm of EdgeTouchesTriangle and EdgeTouchesBoxFace: an edge against a
// planar face given by a point, a normal, an inside test and its sides.
template <class InsideTest>
static int EdgeTouchesFace(const double *facePoint, const double *normal, OktVertex *const *sides,
                           int sideCount, InsideTest inside, const OktEdge *edge,
                           OktVertex *contact, double d) {
  double h[2];
  int nearCount = 0, lastNear = -1;
  for (int j = 0; j < 2; j++) {
    h[j] = SignedPlaneDistance(edge->v[j]->crd, facePoint, normal);
    if (d > std::fabs(h[j])) {
      nearCount++;
      lastNear = j;
    }
  }
  if (nearCount == 0) {
    // Neither end is near the plane, so the edge meets it only if the heights differ in sign.
    // Heights 2 and -6 put the contact at (2 * v[1] + 6 * v[0]) / 8.
    if (!(h[0] * h[1] < 0.0)) return 0;
    double a0 = std::fabs(h[0]), a1 = std::fabs(h[1]);
    for (int k = 0; k < 3; k++)
      contact->crd[k] = (a0 * edge->v[1]->crd[k] + a1 * edge->v[0]->crd[k]) / (a0 + a1);
    return inside(contact);
  }
  if (nearCount == 1) {
    if (!inside(edge->v[lastNear])) return 0;
    CopyVector(edge->v[lastNear]->crd, contact->crd);
    return 1;
  }
  // Both ends are within d of the plane, so contact is looked for along the outline of the face.
  for (int j = 0; j < sideCount; j++) {
    OktEdge side;
    MakeSide(&side, sides[j], sides[(j + 1) % sideCount]);
    if (EdgeTouchesEdge(edge, &side, contact, d)) return 1;
  }
  return 0;
}

int EdgeTouchesTriangle(const OktTriangle *tri, const OktEdge *edge, OktVertex *contact,
                        double d) {
  return EdgeTouchesFace(
      tri->v[0]->crd, tri->normal, tri->v, 3,
      [&](OktVertex *p) { return VertexTouchesTriangle(tri, p, d); }, edge, contact, d);
}

int EdgeTouchesBoxFace(const OktBox *box, int f, const OktEdge *edge, OktVertex *contact,
                       double d) {
  const OktQuad *face = &box->face[f];
  // Faces are numbered in pairs by axis: 0 and 1 lie across x, 2 and 3 across y, 4 and 5 across z.
  // Any corner of the face then gives the plane's coordinate.
  const int axis = f / 2;
  const double plane = face->v[0]->crd[axis];
  return EdgeTouchesFace(
      face->v[0]->crd, face->normal, face->v, 4,
      [&](OktVertex *p) {
        // A crossing point lies on the face plane; its computed coordinate across the plane
        // can be an ulp outside the box, which would lose an edge that passes through the box
        // near one of its edges. It is set on the plane before the exact inside test.
        if (p == contact) p->crd[axis] = plane;
        // p may also be one of the edge's own ends. Those are tested where they are, since moving
        // one would change the caller's edge.
        return VertexInsideBox(p, box);
      },
      edge, contact, d);
}

int EdgeTouchesBox(const OktEdge *edge, const OktBox *box, double d) {
  // An edge wholly within the box crosses no face, so its ends have to be tested before the faces.
  if (VertexInsideBox(edge->v[0], box) || VertexInsideBox(edge->v[1], box)) return 1;
  OktVertex contact;
  for (int f = 0; f < 6; f++)
    if (EdgeTouchesBoxFace(box, f, edge, &contact, d)) return 1;
  return 0;
}

// 1 when all n vertices lie strictly beyond one face plane of the box (no tolerance).
static int AxisRejects(OktVertex *const *v, int n, const OktBox *box) {
  const double *lo = box->v[3]->crd, *hi = box->v[5]->crd;
  for (int a = 0; a < 3; a++) {
    int below = 0, above = 0;
    for (int i = 0; i < n; i++) {
      below += v[i]->crd[a] < lo[a];
      above += v[i]->crd[a] > hi[a];
    }
    // The count must reach n on a single axis. Vertices beyond different faces prove nothing, as
    // the item may still pass through the box.
    if (below == n || above == n) return 1;
  }
  return 0;
}

int TriangleTouchesBox(const OktTriangle *tri, const OktBox *box, double d) {
  if (AxisRejects(tri->v, 3, box)) return 0;
  for (int i = 0; i < 3; i++)
    if (VertexInsideBox(tri->v[i], box)) return 1;
  int below = 0, above = 0;
  for (int c = 0; c < 8; c++) {
    double h = SignedPlaneDistance(box->v[c]->crd, tri->v[0]->crd, tri->normal);
    if (h < -d) below = 1;
    if (h > d) above = 1;
    // A corner within d of the plane counts for both sides. The box is dismissed only when all
    // eight corners are more than d away on the same side.
    if (h >= -d && h <= d) below = above = 1;
  }
  if (!(below && above)) return 0;
  OktVertex contact;
  for (int f = 0; f < 6; f++)
    for (int j = 0; j < 3; j++)
      if (EdgeTouchesBoxFace(box, f, &tri->edge[j], &contact, d)) return 1;
  // Needed when the box pierces the middle of a large triangle: no triangle edge meets a box face
  // then, but box edges cross the triangle.
  for (int i = 0; i < 12; i++)
    if (EdgeTouchesTriangle(tri, &box->edge[i], &contact, d)) return 1;
  return 0;
}

int QuadTouchesBox(const OktQuad *quad, const OktBox *box, double d) {
  return TriangleTouchesBox(&quad->tri[0], box, d) || TriangleTouchesBox(&quad->tri[1], box, d);
}

int TetTouchesBox(const OktTet *tet, const OktBox *box, double d) {
  if (AxisRejects(tet->v, 4, box)) return 0;
  for (int i = 0; i < 4; i++)
    if (VertexInsideBox(tet->v[i], box)) return 1;
  // Catches a box lying wholly inside the tetrahedron, where no vertex is in the box and no edge
  // crosses a face.
  for (int c = 0; c < 8; c++)
    if (VertexTouchesTet(box->v[c], tet, d)) return 1;
  OktVertex contact;
  for (int f = 0; f < 6; f++)
    for (int j = 0; j < 6; j++)
      if (EdgeTouchesBoxFace(box, f, &tet->edge[j], &contact, d)) return 1;
  for (int i = 0; i < 12; i++)
    for (int j = 0; j < 4; j++)
      if (EdgeTouchesTriangle(&tet->tri[j], &box->edge[i], &contact, d)) return 1;
  return 0;
}

}  // namespace okt
