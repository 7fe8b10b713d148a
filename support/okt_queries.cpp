// Octree box and nearest-item queries, the grid-cell operations and the point-to-item squared
// distances that the line queries share.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "support/okt_internal.h"

namespace okt {

void NextStamp(OktOctree *oct, int thread) {
  OktBoxScratch *b = oct->boxScratch[thread];
  OktItemScratch *s = oct->mesh->itemScratch[thread];
  b->stamp++;
  if (b->stamp == 0) {
    // After 2^32 queries the counter comes back to values that old tags may hold: clear the
    // thread's tags once and start again at 1.
    const size_t cells = size_t(oct->gridSize) * oct->gridSize * oct->gridSize;
    std::memset(b->cellTags, 0, cells * sizeof(uint32_t));
    std::memset(s->tags, 0, (size_t(oct->mesh->largestCount) + 1) * sizeof(uint32_t));
    b->stamp = 1;
  }
  s->stamp = b->stamp;
}

void GetCellBox(const OktOctree *oct, const OktCell *cell, double min[3], double max[3]) {
  int c[3] = {cell->i, cell->j, cell->k};
  for (int a = 0; a < 3; a++) {
    min[a] = oct->boxMin[a] + c[a] * oct->cellSize;
    max[a] = oct->boxMin[a] + (c[a] + 1) * oct->cellSize;
  }
}

OktCell *GetNeighbourCell(const OktOctree *oct, const OktCell *cell, int direction) {
  if (direction < 0 || direction > 5) return nullptr;
  int c[3] = {cell->i, cell->j, cell->k};
  int axis = direction / 2;
  c[axis] += (direction % 2) ? 1 : -1;
  const int n = oct->gridSize;
  if (c[axis] < 0 || c[axis] >= n) return nullptr;
  return &oct->grid[(c[0] * n + c[1]) * n + c[2]];
}

OktCell *GetStartCell(const OktOctree *oct, const double p[3]) {
  const int n = oct->gridSize;
  int c[3];
  for (int a = 0; a < 3; a++) {
    // Clamped in floating point before the conversion: a point far outside the cube, or a
    // zero cell size (a mesh of one point), must not reach an undefined conversion.
    double x = (p[a] - oct->boxMin[a]) / oct->cellSize;
    if (!(x >= 0.0))
      c[a] = 0;
    else if (x >= n)
      c[a] = n - 1;
    else
      c[a] = static_cast<int>(x);
  }
  return &oct->grid[(c[0] * n + c[1]) * n + c[2]];
}

double SquaredDistanceToEdge(const double p[3], const OktEdge *edge) {
  double Q[3];
  ProjectPointOnLine(p, edge->v[0]->crd, edge->dir, Q);
  double s = PointDistance(edge->v[0]->crd, Q) + PointDistance(edge->v[1]->crd, Q);
  if (1e-5 * (s + edge->length) > s - edge->length) return PointSquaredDistance(p, Q);
  double d0 = PointSquaredDistance(p, edge->v[0]->crd);
  double d1 = PointSquaredDistance(p, edge->v[1]->crd);
  return d1 < d0 ? d1 : d0;
}

double SquaredDistanceToTriangle(const double p[3], OktTriangle *tri) {
  double *N = tri->normal;
  GetTriangleNormal(tri, N);
  double A = VectorNorm(N);
  if (A != 0.0) ScaleVector(N, 1.0 / A);
  OktVertex q;
  q.item = 0;
  double h = ProjectPointOnPlane(p, tri->v[0]->crd, N, q.crd);
  double S = 0.0;
  int mask = 0;
  for (int i = 0; i < 3; i++) {
    OktTriangle sub;
    sub.v[0] = tri->v[(i + 1) % 3];
    sub.v[1] = tri->v[(i + 2) % 3];
    sub.v[2] = &q;
    double n[3];
    GetTriangleNormal(&sub, n);
    S += VectorNorm(n);
    if (DotProduct(n, N) < 0.0) mask |= 1 << i;
  }
  if (1e-5 * (S + A) > S - A) return h * h;
  // Outside: the sub-triangles with a reversed normal tell which side lines separate the point
  // from the triangle, and the nearest point lies on a side whose line separates it. With one
  // such line it is on that side; with two it is on one of the two sides that meet at their
  // common corner: the corner itself only when the angle there is not obtuse, so both sides
  // are measured (each clamps to the corner) instead of the corner alone.
  // mask: 0 or 1: side 1-2; 2: side 2-0; 3: sides at corner 2; 4: side 0-1; 5: sides at
  // corner 1; 6: sides at corner 0; 7 (degenerate): corner 0.
  static const int sides[8][2][2] = {
      {{1, 2}, {-1, -1}}, {{1, 2}, {-1, -1}}, {{2, 0}, {-1, -1}}, {{1, 2}, {2, 0}},
      {{0, 1}, {-1, -1}}, {{0, 1}, {1, 2}},   {{2, 0}, {0, 1}},   {{0, 0}, {-1, -1}}};
  double best = DBL_MAX;
  for (int k = 0; k < 2; k++) {
    const int *e = sides[mask][k];
    if (e[0] < 0) break;
    double d;
    if (e[0] == e[1]) {
      d = PointSquaredDistance(p, tri->v[e[0]]->crd);
    } else {
      OktEdge edge;
      edge.v[0] = tri->v[e[0]];
      edge.v[1] = tri->v[e[1]];
      edge.item = 0;
      SetEdgeDirection(&edge);
      d = SquaredDistanceToEdge(p, &edge);
    }
    if (d < best) best = d;
  }
  return best;
}

double SquaredDistanceToQuad(const double p[3], OktQuad *quad) {
  double d0 = SquaredDistanceToTriangle(p, &quad->tri[0]);
  double d1 = SquaredDistanceToTriangle(p, &quad->tri[1]);
  return d1 < d0 ? d1 : d0;
}

double SquaredDistanceToTet(const OktMesh *mesh, const double p[3], const OktTet *tet) {
  OktVertex v;
  v.item = 0;
  CopyVector(p, v.crd);
  if (VertexTouchesTet(&v, tet, mesh->tolerance)) return 0.0;
  double best = DBL_MAX;
  for (int i = 0; i < 4; i++) {
    double d = PointSquaredDistance(p, tet->v[i]->crd);
    if (d < best) best = d;
  }
  return best;
}

// ---- box query ------------------------------------------------------------------------------

namespace {

struct BoxQuery {
  OktOctree *oct;
  int kind, maxCount, count, thread;
  int *items;
  double box[6];   // min x, y, z, max x, y, z
  int reachedLeaf;  // vertex queries: a non-empty leaf was searched
  int lastLoaded;   // vertex queries: the last vertex tested, when hasLoaded
  int hasLoaded;
};

void GetBoundingBoxRecursive(BoxQuery *q, OktOctant *octant, const double lo[3],
                             const double hi[3]) {
  if (octant->isSubdivided) {
    double mid[3];
    for (int a = 0; a < 3; a++) mid[a] = (lo[a] + hi[a]) / 2;
    for (int c = 0; c < 8; c++) {
      double child[6];
      for (int a = 0; a < 3; a++) {
        child[a] = (c & (1 << a)) ? mid[a] : lo[a];
        child[a + 3] = (c & (1 << a)) ? hi[a] : mid[a];
      }
      if (BoxesOverlap(q->box, child, q->oct->tolerance))
        GetBoundingBoxRecursive(q, &octant->children[c], child, child + 3);
    }
    return;
  }
  if (!octant->items || q->count >= q->maxCount) return;
  OktMesh *mesh = q->oct->mesh;
  OktItemScratch *s = mesh->itemScratch[q->thread];
  if (q->kind == 1) {
    // Vertices are tested in place against the query corners, which are what the scratch box
    // corners 3 (minimum) and 5 (maximum) would hold; the scratch box and vertex are filled once
    // when the query ends, so they are left as the item-by-item walk leaves them.
    q->reachedLeaf = 1;
    const double *lo = q->box, *hi = q->box + 3;
    for (OktLink *l = octant->items; l && q->count < q->maxCount; l = l->next) {
      if (l->kind != 1) continue;
      const double *v = reinterpret_cast<const double *>(GetItemAddress(mesh, 1, l->item));
      q->lastLoaded = l->item;
      q->hasLoaded = 1;
      if (v[0] > hi[0] || lo[0] > v[0] || v[1] > hi[1] || lo[1] > v[1] || v[2] > hi[2] ||
          lo[2] > v[2])
        continue;
      if (s->flags[l->item] == 0) {
        q->items[q->count++] = l->item;
        s->flags[l->item] = 1;
      }
    }
    return;
  }
  OktBox *box = &q->oct->boxScratch[q->thread]->box;
  SetBoxCorners(box, q->box, q->box + 3);
  const double tol = q->oct->tolerance;
  for (OktLink *l = octant->items; l && q->count < q->maxCount; l = l->next) {
    if (l->kind != q->kind) continue;
    int hit = 0;
    switch (l->kind) {
      case 1:
        LoadItem(mesh, 1, l->item, 0, q->thread);
        hit = VertexInsideBox(&s->ver[0], box);
        break;
      case 2:
        LoadItem(mesh, 2, l->item, 0, q->thread);
        hit = EdgeTouchesBox(&s->edge, box, tol);
        break;
      case 3:
        LoadItem(mesh, 3, l->item, 1, q->thread);
        hit = TriangleTouchesBox(&s->tri, box, tol);
        break;
      case 4:
        LoadItem(mesh, 4, l->item, 1, q->thread);
        hit = QuadTouchesBox(&s->quad, box, tol);
        break;
      case 5:
        LoadItem(mesh, 5, l->item, 1, q->thread);
        hit = TetTouchesBox(&s->tet, box, tol);
        break;
      default:
        break;
    }
    if (hit && s->flags[l->item] == 0) {
      q->items[q->count++] = l->item;
      s->flags[l->item] = 1;
    }
  }
}

// ---- nearest query --------------------------------------------------------------------------

struct NearestQuery {
  OktOctree *oct;
  int kind, thread, found;
  const double *point;
  OktFilter filter;
  void *filterData;
  double best;  // squared
};

void GetNearestRecursive(NearestQuery *q, OktOctant *octant, const double lo[3],
                         const double hi[3]) {
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) {
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      if (SquaredDistanceToBox(q->point, clo, chi) <= q->best)
        GetNearestRecursive(q, &octant->children[c], clo, chi);
    }
    return;
  }
  OktMesh *mesh = q->oct->mesh;
  OktItemScratch *s = mesh->itemScratch[q->thread];
  for (OktLink *l = octant->items; l; l = l->next) {
    if (l->kind != q->kind) continue;
    if (q->filter && !q->filter(q->filterData, l->item)) continue;
    double d;
    switch (l->kind) {
      case 1:
        d = PointSquaredDistance(
            q->point, reinterpret_cast<const double *>(GetItemAddress(mesh, 1, l->item)));
        break;
      case 2:
        LoadItem(mesh, 2, l->item, 0, q->thread);
        d = SquaredDistanceToEdge(q->point, &s->edge);
        break;
      case 3:
        if (s->tags[l->item] == s->stamp) continue;
        s->tags[l->item] = s->stamp;
        LoadItem(mesh, 3, l->item, 0, q->thread);
        d = SquaredDistanceToTriangle(q->point, &s->tri);
        break;
      case 4:
        if (s->tags[l->item] == s->stamp) continue;
        s->tags[l->item] = s->stamp;
        LoadItem(mesh, 4, l->item, 0, q->thread);
        d = SquaredDistanceToQuad(q->point, &s->quad);
        break;
      case 5:
        LoadItem(mesh, 5, l->item, 0, q->thread);
        d = SquaredDistanceToTet(mesh, q->point, &s->tet);
        break;
      default:
        continue;
    }
    if (d >= 0.0 && d < q->best) {
      q->found = l->item;
      q->best = d;
    }
  }
}

}  // namespace

}  // namespace okt

using namespace okt;

int OktGetBoundingBox(OktHandle handle, int kind, int maxCount, int *items, const double min[3],
                      const double max[3], int thread) {
  OktOctree *oct = FromHandle(handle);
  if (!oct || thread < 0 || thread >= oct->threadCount || maxCount <= 0 || kind < 1 || kind > 5)
    return 0;
  BoxQuery q;
  q.oct = oct;
  q.kind = kind;
  q.maxCount = maxCount;
  q.count = 0;
  q.thread = thread;
  q.items = items;
  for (int a = 0; a < 3; a++) {
    q.box[a] = min[a];
    q.box[a + 3] = max[a];
  }
  q.reachedLeaf = 0;
  q.lastLoaded = 0;
  q.hasLoaded = 0;
  GetBoundingBoxRecursive(&q, &oct->root, oct->boxMin, oct->boxMax);
  if (q.reachedLeaf) SetBoxCorners(&oct->boxScratch[thread]->box, q.box, q.box + 3);
  if (q.hasLoaded) LoadItem(oct->mesh, 1, q.lastLoaded, 0, thread);
  uint8_t *flags = oct->mesh->itemScratch[thread]->flags;
  for (int i = 0; i < q.count; i++) flags[items[i]] = 0;
  return q.count;
}

int OktGetNearest(OktHandle handle, int kind, const double point[3], double *distance,
                  OktFilter filter, void *filterData, double maxDistance, int thread) {
  OktOctree *oct = FromHandle(handle);
  if (!oct) return 0;
  const int notFound = OktNotFound(oct->mesh->indexBase);
  if (thread < 0 || thread >= oct->threadCount) return notFound;
  NextStamp(oct, thread);
  NearestQuery q;
  q.oct = oct;
  q.kind = kind;
  q.thread = thread;
  q.found = notFound;
  q.point = point;
  q.filter = filter;
  q.filterData = filterData;
  q.best = maxDistance > 0.0 ? maxDistance * maxDistance : DBL_MAX;

  OktBoxScratch *b = oct->boxScratch[thread];
  OktCell *start = GetStartCell(oct, point);
  int head = 0, tail = 0;
  b->cellQueue[tail++] = start;
  b->cellTags[start->serial] = b->stamp;
  while (head < tail) {
    OktCell *cell = b->cellQueue[head++];
    double lo[3], hi[3];
    GetCellBox(oct, cell, lo, hi);
    GetNearestRecursive(&q, cell->octant, lo, hi);
    for (int dir = 0; dir < 6; dir++) {
      OktCell *nb = GetNeighbourCell(oct, cell, dir);
      if (!nb || b->cellTags[nb->serial] == b->stamp) continue;
      GetCellBox(oct, nb, lo, hi);
      if (SquaredDistanceToBox(point, lo, hi) < q.best) {
        b->cellQueue[tail++] = nb;
        b->cellTags[nb->serial] = b->stamp;
      }
    }
  }
  *distance = std::sqrt(q.best);
  return q.found;
}
