// Octree queries over a triangulated surface: nearest crossing of a line, crossing count for
// inside tests, projection of a point onto one item, and the triangle self-intersection check.
#include <cfloat>
#include <cmath>

#include "support/okt_internal.h"

namespace okt {

// Follows a line through the grid cells and the octree below them to find triangle crossings,
// projects points onto single items, and compares the triangles of each leaf with one another.
// Both line queries share WalkLine, CrossTriangle and a LineQuery; one keeps the nearest crossing
// and uses it to skip cells, the other counts crossings on one side of the point. Stamps in the
// per-thread scratch mark visited cells and triangles, so queries running at once need different
// thread numbers. The plane crossing divides by the product of N and D, so its callers first rule
// out a line parallel to the plane.
void IntersectLinePlane(const double P[3], const double D[3], const double A[3],
                        const double N[3], double X[3]) {
  double w[3];
  SubtractVectors(P, A, w);
  // D need not be of unit length, since t is counted in multiples of D. For P = (0,0,5), D =
  // (0,0,-2), and the plane z = 0, t = -5 / -2 = 2.5 and X is the origin.
  double t = -DotProduct(N, w) / DotProduct(N, D);
  CombineVectors(P, D, X, 1.0, t);
}

// Treats the line as endless both ways: it meets the box if its crossing with one of the six face
// planes lies within the widened box. A zero D gives 0.
int LineIntersectsBox(const double P[3], const double D[3], const double min[3],
                      const double max[3], double tolerance) {
  for (int a = 0; a < 3; a++) {
    // Such a line is parallel to both planes of this axis and would divide by 0. The planes of the
    // other axes decide.
    if (D[a] == 0.0) continue;  // a NaN component is taken as not 0
    double axis[3] = {0.0, 0.0, 0.0};
    axis[a] = 1.0;
    double X[3];
    IntersectLinePlane(P, D, min, axis, X);
    if (PointInsideWidenedBox(X, min, max, tolerance) != 0.0) return 1;
    IntersectLinePlane(P, D, max, axis, X);
    if (PointInsideWidenedBox(X, min, max, tolerance) != 0.0) return 1;
  }
  return 0;
}

namespace {

// State of one walk. P and D refer to the caller's arrays, which must stay valid until it ends. A
// smaller best narrows the rest of a bounded walk.
struct LineQuery {
  OktOctree *oct;
  int thread;
  const double *P, *D;
  OktFilter filter;
  void *filterData;
  double best;  // squared
  int found;
  int count;
};

// Loads the triangle and gives the crossing point of the line with its plane; 0 when the
// triangle was visited already in this query, rejected, parallel to the line or not crossed.
int CrossTriangle(LineQuery *q, int item, bool useFilter, double X[3]) {
  OktMesh *mesh = q->oct->mesh;
  OktItemScratch *s = mesh->itemScratch[q->thread];
  // A triangle met again through another leaf stops here; without this the inside count would
  // include it once per leaf.
  if (s->tags[item] == s->stamp) return 0;
  s->tags[item] = s->stamp;  // set before the filter: a rejected triangle is asked once
  LoadItem(mesh, 3, item, 0, q->thread);
  if (useFilter && q->filter && !q->filter(q->filterData, item)) return 0;
  // Guards the division in IntersectLinePlane. A triangle whose normal is zero leaves here too.
  if (DotProduct(q->D, s->tri.normal) == 0.0) return 0;
  IntersectLinePlane(q->P, q->D, s->tri.v[0]->crd, s->tri.normal, X);
  OktVertex x;
  x.item = 0;
  CopyVector(X, x.crd);
  // The tolerance widens the triangle, so a line through an edge shared by two triangles can cross
  // both.
  return VertexTouchesTriangle(&s->tri, &x, q->oct->tolerance);
}

void IntersectSurfaceRecursive(LineQuery *q, OktOctant *octant, const double lo[3],
                               const double hi[3]) {
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) {
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      // Children are visited in index order and are not compared with best; only WalkLine uses
      // best to skip, and only whole cells.
      if (LineIntersectsBox(q->P, q->D, clo, chi, q->oct->tolerance))
        IntersectSurfaceRecursive(q, &octant->children[c], clo, chi);
    }
    return;
  }
  for (OktLink *l = octant->items; l; l = l->next) {
    if (l->kind != 3) continue;
    double X[3];
    if (!CrossTriangle(q, l->item, true, X)) continue;
    // The distance ignores the sign of D, so a crossing behind P competes equally with one ahead
    // of it.
    double d = PointSquaredDistance(X, q->P);
    // Strict, so the first of two equally near triangles is kept, and a crossing exactly at the
    // distance limit is not reported.
    if (d < q->best) {
      q->found = l->item;
      q->best = d;
    }
  }
}

void IsInsideRecursive(LineQuery *q, OktOctant *octant, const double lo[3], const double hi[3]) {
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) {
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      if (LineIntersectsBox(q->P, q->D, clo, chi, q->oct->tolerance))
        IsInsideRecursive(q, &octant->children[c], clo, chi);
    }
    return;
  }
  for (OktLink *l = octant->items; l; l = l->next) {
    if (l->kind != 3) continue;
    double X[3], w[3];
    if (!CrossTriangle(q, l->item, false, X)) continue;
    SubtractVectors(q->P, X, w);
    // w points from the crossing to P, so the crossings counted lie on the side opposite to D.
    // With P at the origin and D = (1,0,0), X = (-2,0,0) gives 2 and counts, while X = (2,0,0)
    // gives -2. The count stops at kMaxCrossings.
    if (q->count < kMaxCrossings && DotProduct(q->D, w) > 0.0) q->count++;
  }
}

// Breadth-first walk of the grid cells that the line crosses, from the cell of P. With
// bounded set, cells strictly farther than the best crossing are not queued.
template <class Visit>
void WalkLine(LineQuery *q, bool bounded, Visit visit) {
  OktOctree *oct = q->oct;
  OktBoxScratch *b = oct->boxScratch[q->thread];
  // Must come before any tag is written or compared: the new stamp makes the marks of the previous
  // query on this thread stale without clearing them.
  NextStamp(oct, q->thread);
  OktCell *start = GetStartCell(oct, q->P);
  int head = 0, tail = 0;
  b->cellQueue[tail++] = start;
  b->cellTags[start->serial] = b->stamp;
  while (head < tail) {
    OktCell *cell = b->cellQueue[head++];
    double lo[3], hi[3];
    GetCellBox(oct, cell, lo, hi);
    visit(cell->octant, lo, hi);
    for (int dir = 0; dir < 6; dir++) {
      OktCell *nb = GetNeighbourCell(oct, cell, dir);
      if (!nb || b->cellTags[nb->serial] == b->stamp) continue;
      GetCellBox(oct, nb, lo, hi);
      if (!LineIntersectsBox(q->P, q->D, lo, hi, oct->tolerance)) continue;
      // best may have shrunk during the visits so far. A cell refused here stays untagged and may
      // be measured again from another neighbour, but best never grows, so it is refused again.
      if (bounded && !(SquaredDistanceToBox(q->P, lo, hi) < q->best)) continue;
      b->cellQueue[tail++] = nb;
      // Tagged when queued, not when visited, so a cell reached from several neighbours enters the
      // queue once.
      b->cellTags[nb->serial] = b->stamp;
    }
  }
}

// Nearest point to P among the edges and then the corners given; 2 when on an edge, else 1.
int NearestOnEdgesAndVertices(const double P[3], OktEdge *const *edges, int edgeCount,
                              OktVertex *const *verts, int vertCount, double tol,
                              double projection[3]) {
  double best = DBL_MAX;
  int onEdge = 0;
  for (int e = 0; e < edgeCount; e++) {
    OktVertex Q;
    Q.item = 0;
    ProjectPointOnLine(P, edges[e]->v[0]->crd, edges[e]->dir, Q.crd);
    // A projection past the ends of the edge is not a point of it; the corner loop covers that
    // case.
    if (!VertexTouchesEdge(edges[e], &Q, tol)) continue;
    double d = PointDistance(P, Q.crd);
    if (d < best) {
      best = d;
      CopyVector(Q.crd, projection);
      onEdge = 1;
    }
  }
  for (int v = 0; v < vertCount; v++) {
    double d = PointDistance(P, verts[v]->crd);
    // A corner must be strictly nearer to replace an edge point, so a tie is reported as on an
    // edge.
    if (d < best) {
      best = d;
      CopyVector(verts[v]->crd, projection);
      onEdge = 0;
    }
  }
  return onEdge ? 2 : 1;
}

// Triangles that meet at a corner touch by construction and must not be reported. A triangle also
// shares corners with itself, which is what keeps CheckLeaves from testing it against itself.
// Coordinates are compared exactly, without tolerance.
bool ShareCorner(const OktWorkTriangle *a, const OktWorkTriangle *b, bool soup) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      if (!soup) {
        if (a->ver[i].item == b->ver[j].item) return true;
      } else if (a->ver[i].crd[0] == b->ver[j].crd[0] && a->ver[i].crd[1] == b->ver[j].crd[1] &&
                 a->ver[i].crd[2] == b->ver[j].crd[2]) {
        return true;  // a soup has no vertex numbers: a shared corner point stands for one
      }
    }
  return false;
}

struct CheckState {
  OktOctree *oct;
  int maxCount, count;
  int *items;
  bool done;
};

void CheckLeaves(CheckState *st, OktOctant *octant) {
  if (st->done) return;
  if (octant->isSubdivided) {
    for (int c = 0; c < 8 && !st->done; c++) CheckLeaves(st, &octant->children[c]);
    return;
  }
  if (!octant->items || st->count >= st->maxCount) return;
  OktOctree *oct = st->oct;
  OktMesh *mesh = oct->mesh;
  OktItemScratch *s = mesh->itemScratch[0];
  int n = 0;
  for (OktLink *l = octant->items; l; l = l->next) {
    // The work set holds at most workSetSize triangles; further ones in the leaf are passed over.
    if (l->kind != 3 || n >= oct->workSetSize) continue;
    LoadItem(mesh, 3, l->item, 1, 0);
    // Each LoadItem reuses the same scratch, so the values are copied out before the next load.
    // The vertex pointers in w->tri and its edges are not set here, yet the tests below read
    // through them, so they must be in place beforehand.
    OktWorkTriangle *w = &oct->workSet[n++];
    w->tri.item = l->item;
    w->tri.normLength = s->tri.normLength;
    CopyVector(s->tri.normal, w->tri.normal);
    for (int i = 0; i < 3; i++) w->ver[i] = s->ver[i];
    for (int e = 0; e < 3; e++) {
      CopyVector(s->tri.edge[e].dir, w->tri.edge[e].dir);
      w->tri.edge[e].length = s->tri.edge[e].length;
    }
  }
  const bool soup = mesh->isSoup != 0;
  for (int i = 0; i < n; i++) {
    // Runs over all j, not only j > i, because each pass tests just the edges of b against a. The
    // pair with i and j exchanged tests the other edges.
    for (int j = 0; j < n; j++) {
      OktWorkTriangle *a = &oct->workSet[i], *b = &oct->workSet[j];
      if (ShareCorner(a, b, soup)) continue;
      OktVertex contact;
      int hit = 0;
      for (int e = 0; e < 3 && !hit; e++)
        hit = EdgeTouchesTriangle(&a->tri, &b->tri.edge[e], &contact, oct->tolerance);
      if (!hit) continue;
      // Only a is recorded, once per leaf. No mark is carried between leaves, so a triangle held
      // by several of them can be listed again.
      st->items[st->count++] = a->tri.item;
      if (st->count >= st->maxCount) {
        st->done = true;
        return;
      }
      break;  // on with the next i
    }
  }
}

}  // namespace

}  // namespace okt

using namespace okt;

// Returns the item number, or the not-found value. With nothing found, distance receives the limit
// itself, or the root of DBL_MAX when there is none; with a bad handle or thread it is not
// written.
int OktIntersectSurface(OktHandle handle, const double point[3], const double direction[3],
                        double *distance, OktFilter filter, void *filterData,
                        double maxDistance, int thread) {
  OktOctree *oct = FromHandle(handle);
  if (!oct) return 0;
  const int notFound = OktNotFound(oct->mesh->indexBase);
  if (thread < 0 || thread >= oct->threadCount) return notFound;
  LineQuery q;
  q.oct = oct;
  q.thread = thread;
  q.P = point;
  q.D = direction;
  q.filter = filter;
  q.filterData = filterData;
  // Distances are compared squared, so a limit of 3 is stored as 9. Zero or a negative limit means
  // no limit.
  q.best = maxDistance > 0.0 ? maxDistance * maxDistance : DBL_MAX;
  q.found = notFound;
  q.count = 0;
  WalkLine(&q, true, [&](OktOctant *o, const double *lo, const double *hi) {
    IntersectSurfaceRecursive(&q, o, lo, hi);
  });
  *distance = std::sqrt(q.best);
  return q.found;
}

// Returns the number of crossings, not a yes or no. For a closed surface crossed away from its
// edges and corners, an odd number means the point is inside.
int OktIsInside(OktHandle handle, const double point[3], const double direction[3], int thread) {
  OktOctree *oct = FromHandle(handle);
  if (!oct || thread < 0 || thread >= oct->threadCount) return 0;
  LineQuery q;
  q.oct = oct;
  q.thread = thread;
  q.P = point;
  q.D = direction;
  q.filter = nullptr;
  q.filterData = nullptr;
  q.best = DBL_MAX;
  q.found = 0;
  q.count = 0;
  // Not bounded, since a far crossing matters to the count as much as a near one.
  WalkLine(&q, false, [&](OktOctant *o, const double *lo, const double *hi) {
    IsInsideRecursive(&q, o, lo, hi);
  });
  return q.count;
}

// The result tells where the projection lies: 3 on a face, 2 on an edge, 1 at a vertex. On 0
// projection is left unwritten. With an index base of 1 and 5 items, numbers 1 to 5 are accepted.
int OktProjectVertex(OktHandle handle, const double point[3], int kind, int item,
                     double projection[3], int thread) {
  OktOctree *oct = FromHandle(handle);
  if (!oct || thread < 0 || thread >= oct->threadCount) return 0;
  OktMesh *mesh = oct->mesh;
  // An item outside the numbering would be read outside the caller's array.
  if (kind < 1 || kind > 4 || item < mesh->indexBase || item - mesh->indexBase >= mesh->count[kind])
    return 0;
  const double tol = oct->tolerance;
  OktItemScratch *s = mesh->itemScratch[thread];
  OktVertex Q;
  Q.item = 0;
  switch (kind) {
    case 1: {  // (a soup has no vertices: its vertex count is 0)
      CopyVector(reinterpret_cast<const double *>(GetItemAddress(mesh, 1, item)), projection);
      return 1;
    }
    case 2: {
      LoadItem(mesh, 2, item, 0, thread);
      ProjectPointOnLine(point, s->edge.v[0]->crd, s->edge.dir, Q.crd);
      if (VertexTouchesEdge(&s->edge, &Q, tol)) {
        CopyVector(Q.crd, projection);
        return 2;
      }
      double d0 = PointDistance(point, s->edge.v[0]->crd);
      double d1 = PointDistance(point, s->edge.v[1]->crd);
      // The projection missed the edge, so the nearer end is taken; equal distances give v[1].
      CopyVector(d1 > d0 ? s->edge.v[0]->crd : s->edge.v[1]->crd, projection);
      return 1;
    }
    case 3: {
      LoadItem(mesh, 3, item, 1, thread);
      ProjectPointOnPlane(point, s->tri.v[0]->crd, s->tri.normal, Q.crd);
      if (VertexTouchesTriangle(&s->tri, &Q, tol)) {
        CopyVector(Q.crd, projection);
        return 3;
      }
      OktEdge *edges[3] = {&s->tri.edge[0], &s->tri.edge[1], &s->tri.edge[2]};
      return NearestOnEdgesAndVertices(point, edges, 3, s->tri.v, 3, tol, projection);
    }
    case 4: {
      LoadItem(mesh, 4, item, 1, thread);
      // The first triangle that accepts its projection wins, without comparing distances with the
      // second.
      for (int t = 0; t < 2; t++) {
        OktTriangle *tri = &s->quad.tri[t];
        ProjectPointOnPlane(point, tri->v[0]->crd, tri->normal, Q.crd);
        if (VertexTouchesTriangle(tri, &Q, tol)) {
          CopyVector(Q.crd, projection);
          return 3;
        }
      }
      OktEdge *edges[4] = {&s->quad.edge[0], &s->quad.edge[1], &s->quad.edge[2],
                           &s->quad.edge[3]};
      return NearestOnEdgesAndVertices(point, edges, 4, s->quad.v, 4, tol, projection);
    }
    default:
      return 0;
  }
}

// items must have room for maxCount entries. The work set and the scratch of thread 0 are used, so
// no other query may run on thread 0 meanwhile.
int OktCheckIntersections(OktHandle handle, int maxCount, int *items) {
  OktOctree *oct = FromHandle(handle);
  if (!oct || maxCount <= 0) return 0;
  CheckState st;
  st.oct = oct;
  st.maxCount = maxCount;
  st.count = 0;
  st.items = items;
  st.done = false;
  CheckLeaves(&st, &oct->root);
  return st.count;
}
