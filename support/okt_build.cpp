// Octree construction and release: tracked allocation, the root cube, item loading, insertion
// with leaf splitting, the uniform grid over the tree, and the per-leaf working set of the
// intersection check.
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>

#include "support/okt_internal.h"

namespace okt {

// ---- tracked allocation ---------------------------------------------------------------------

static void *NewMemory(OktOctree *oct, int64_t size) {
  if (size <= 0) size = 1;
  void *block = std::calloc(1, static_cast<size_t>(size));
  if (block && size >= (int64_t(1) << 21)) {
    // Pools and per-item arrays are written at random places: huge pages over their whole
    // pages spare a fault per 4 kB (advice only).
    const uintptr_t a = (reinterpret_cast<uintptr_t>(block) + 4095) & ~uintptr_t(4095);
    const uintptr_t b = (reinterpret_cast<uintptr_t>(block) + uintptr_t(size)) & ~uintptr_t(4095);
    if (b > a) madvise(reinterpret_cast<void *>(a), b - a, MADV_HUGEPAGE);
  }
  OktMemoryBlock *rec = static_cast<OktMemoryBlock *>(std::malloc(sizeof(OktMemoryBlock)));
  if (!block || !rec) {
    std::free(block);
    std::free(rec);
    return nullptr;
  }
  rec->size = size;
  rec->block = block;
  rec->next = oct->memoryList;
  oct->memoryList = rec;
  oct->memoryUsed += size;
  return block;
}

static void FreeAllMemory(OktOctree *oct) {
  OktMemoryBlock *rec = oct->memoryList;
  while (rec) {
    OktMemoryBlock *next = rec->next;
    oct->memoryUsed -= rec->size;
    std::free(rec->block);
    std::free(rec);
    rec = next;
  }
  oct->memoryList = nullptr;
}

// ---- record wiring ----------------------------------------------------------------------------

void WireTriangle(OktTriangle *tri, OktVertex *a, OktVertex *b, OktVertex *c) {
  tri->v[0] = a;
  tri->v[1] = b;
  tri->v[2] = c;
  for (int j = 0; j < 3; j++) {
    tri->edge[j].v[0] = tri->v[(j + 1) % 3];
    tri->edge[j].v[1] = tri->v[(j + 2) % 3];
  }
}

static void WireQuad(OktQuad *quad, OktVertex *v) {
  for (int j = 0; j < 4; j++) quad->v[j] = &v[j];
  for (int j = 0; j < 4; j++) {
    quad->edge[j].v[0] = &v[j];
    quad->edge[j].v[1] = &v[(j + 1) % 4];
  }
  WireTriangle(&quad->tri[0], &v[0], &v[1], &v[2]);
  WireTriangle(&quad->tri[1], &v[0], &v[2], &v[3]);
}

static void WireTet(OktTet *tet, OktVertex *v) {
  static const int edges[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  static const int faces[4][3] = {{1, 2, 3}, {2, 0, 3}, {3, 0, 1}, {0, 2, 1}};
  for (int j = 0; j < 4; j++) tet->v[j] = &v[j];
  for (int j = 0; j < 6; j++) {
    tet->edge[j].v[0] = &v[edges[j][0]];
    tet->edge[j].v[1] = &v[edges[j][1]];
  }
  for (int f = 0; f < 4; f++)
    WireTriangle(&tet->tri[f], &v[faces[f][0]], &v[faces[f][1]], &v[faces[f][2]]);
}

void WireItemScratch(OktItemScratch *s) {
  s->edge.v[0] = &s->ver[0];
  s->edge.v[1] = &s->ver[1];
  WireTriangle(&s->tri, &s->ver[0], &s->ver[1], &s->ver[2]);
  WireQuad(&s->quad, s->ver);
  WireTet(&s->tet, s->ver);
}

void WireBox(OktBox *box, OktVertex corner[8]) {
  static const int edges[12][2] = {{3, 2}, {0, 1}, {4, 5}, {7, 6}, {3, 7}, {2, 6},
                                   {1, 5}, {0, 4}, {3, 0}, {7, 4}, {6, 5}, {2, 1}};
  static const int faces[6][4] = {{3, 0, 4, 7}, {5, 1, 2, 6}, {3, 2, 1, 0},
                                  {5, 6, 7, 4}, {3, 7, 6, 2}, {5, 4, 0, 1}};
  for (int c = 0; c < 8; c++) box->v[c] = &corner[c];
  for (int i = 0; i < 12; i++) {
    OktEdge *e = &box->edge[i];
    e->v[0] = &corner[edges[i][0]];
    e->v[1] = &corner[edges[i][1]];
    ZeroVector(e->dir);
    e->dir[i / 4] = 1.0;  // edges 0-3 along x, 4-7 along y, 8-11 along z
    e->length = 0.0;
    e->item = 0;
  }
  for (int f = 0; f < 6; f++) {
    OktQuad *q = &box->face[f];
    for (int j = 0; j < 4; j++) q->v[j] = &corner[faces[f][j]];
    ZeroVector(q->normal);
    q->normal[f / 2] = (f % 2) ? -1.0 : 1.0;  // into the box
    q->item = 0;
  }
}

// ---- triangle set-up ------------------------------------------------------------------------

void SetTriangleNormal(OktTriangle *tri) {
  GetTriangleNormal(tri, tri->normal);
  tri->normLength = VectorNorm(tri->normal);
  if (tri->normLength == 0.0)
    ZeroVector(tri->normal);
  else
    ScaleVector(tri->normal, 1.0 / tri->normLength);
}

double GetTriangleArea(const OktTriangle *tri) {
  double n[3];
  GetTriangleNormal(tri, n);
  return 0.5 * VectorNorm(n);
}

double GetTriangleAspect(const OktTriangle *tri) {
  double A = GetTriangleArea(tri);
  double m = PointSquaredDistance(tri->v[0]->crd, tri->v[1]->crd);
  double m12 = PointSquaredDistance(tri->v[1]->crd, tri->v[2]->crd);
  double m20 = PointSquaredDistance(tri->v[2]->crd, tri->v[0]->crd);
  if (m12 > m) m = m12;
  if (m20 > m) m = m20;
  if (m > 65025.0 * A) return 255.0;  // also a flat triangle with distinct corners
  if (m == 0.0) return 0.0;           // three coincident corners (0/0 otherwise)
  return std::sqrt(m / A);
}

// ---- item loading -----------------------------------------------------------------------------

static void LoadVertex(const OktMesh *mesh, int number, OktVertex *v) {
  const double *c = reinterpret_cast<const double *>(GetItemAddress(mesh, 1, number));
  v->item = number;
  v->crd[0] = c[0];
  v->crd[1] = c[1];
  v->crd[2] = c[2];
}

static void LoadCorners(const OktMesh *mesh, int kind, int item, int n, OktVertex *ver) {
  const int *nodes = reinterpret_cast<const int *>(GetItemAddress(mesh, kind, item));
  for (int i = 0; i < n; i++) LoadVertex(mesh, nodes[i], &ver[i]);
}

void LoadItem(OktMesh *mesh, int kind, int item, int flags, int thread) {
  OktItemScratch *s = mesh->itemScratch[thread];
  switch (kind) {
    case 1:
      LoadVertex(mesh, item, &s->ver[0]);
      break;
    case 2:
      s->edge.item = item;
      LoadCorners(mesh, 2, item, 2, s->ver);
      SetEdgeDirection(&s->edge);
      break;
    case 3:
      s->tri.item = item;
      if (mesh->isSoup) {
        const double *c = reinterpret_cast<const double *>(GetItemAddress(mesh, 3, item));
        for (int i = 0; i < 3; i++) {
          s->ver[i].item = OktNotFound(mesh->indexBase);  // a soup has no vertex numbers
          for (int a = 0; a < 3; a++) s->ver[i].crd[a] = c[3 * i + a];
        }
      } else {
        LoadCorners(mesh, 3, item, 3, s->ver);
      }
      SetTriangleNormal(&s->tri);
      if (flags & 1)
        for (int j = 0; j < 3; j++) SetEdgeDirection(&s->tri.edge[j]);
      if (flags & 2) s->tri.aspect = static_cast<float>(GetTriangleAspect(&s->tri));
      break;
    case 4:
      s->quad.item = item;
      LoadCorners(mesh, 4, item, 4, s->ver);
      SetTriangleNormal(&s->quad.tri[0]);
      SetTriangleNormal(&s->quad.tri[1]);
      if (flags & 1) {
        for (int j = 0; j < 4; j++) SetEdgeDirection(&s->quad.edge[j]);
        for (int t = 0; t < 2; t++)
          for (int j = 0; j < 3; j++) SetEdgeDirection(&s->quad.tri[t].edge[j]);
      }
      break;
    case 5:
      s->tet.item = item;
      LoadCorners(mesh, 5, item, 4, s->ver);
      for (int f = 0; f < 4; f++) SetTriangleNormal(&s->tet.tri[f]);
      if (flags & 1)
        for (int j = 0; j < 6; j++) SetEdgeDirection(&s->tet.edge[j]);
      break;
    default:
      break;
  }
}

static void SaveItemScratch(OktMesh *mesh) {
  OktItemScratch *s = mesh->itemScratch[0];
  for (int i = 0; i < 4; i++) s->savedVer[i] = s->ver[i];
  s->savedEdge = s->edge;  // the copies keep their pointers into ver
  s->savedTri = s->tri;
  s->savedQuad = s->quad;
  s->savedTet = s->tet;
}

static void RestoreItemScratch(OktMesh *mesh) {
  OktItemScratch *s = mesh->itemScratch[0];
  for (int i = 0; i < 4; i++) s->ver[i] = s->savedVer[i];
  s->edge = s->savedEdge;
  s->tri = s->savedTri;
  s->quad = s->savedQuad;
  s->tet = s->savedTet;
}

// ---- insertion ------------------------------------------------------------------------------

static const int kLoadFlags[6] = {0, 0, 0, 3, 3, 1};

// Does the item loaded in thread 0's scratch meet the box [lo, hi]?
static int ItemMeetsBox(OktOctree *oct, int kind, const double lo[3], const double hi[3]) {
  OktItemScratch *s = oct->mesh->itemScratch[0];
  if (kind == 1) return PointInsideBox(s->ver[0].crd, lo, hi);
  OktBox *box = &oct->boxScratch[0]->box;
  SetBoxCorners(box, lo, hi);
  switch (kind) {
    case 2: return EdgeTouchesBox(&s->edge, box, oct->tolerance);
    case 3: return TriangleTouchesBox(&s->tri, box, oct->tolerance);
    case 4: return QuadTouchesBox(&s->quad, box, oct->tolerance);
    case 5: return TetTouchesBox(&s->tet, box, oct->tolerance);
    default: return 0;
  }
}

// Construction reaches a leaf at most once per inserted item, and a split starts its children
// empty, so a (kind, item) pair can never be added twice: the list is not scanned for it, which
// would cost a pass over the list per addition (quadratic in a leaf of many coincident
// vertices, which no split can separate).
static int AddItemToOctant(OktOctree *oct, OktOctant *leaf, int kind, int item, uint8_t aspect) {
  if (!oct->freeLinks) {
    OktLink *pool = static_cast<OktLink *>(NewMemory(oct, int64_t(kLinkPool) * sizeof(OktLink)));
    if (!pool) return 0;
    for (int i = 0; i < kLinkPool - 1; i++) pool[i].next = &pool[i + 1];
    pool[kLinkPool - 1].next = nullptr;
    oct->freeLinks = pool;
  }
  OktLink *link = oct->freeLinks;
  oct->freeLinks = link->next;
  link->kind = kind;
  link->item = item;
  link->next = leaf->items;
  leaf->items = link;
  switch (kind) {
    case 1: leaf->vertexCount++; break;
    case 2: leaf->edgeCount++; break;
    case 3: {
      int mean = (leaf->meanAspect * leaf->faceCount + aspect) / (leaf->faceCount + 1);
      leaf->meanAspect = static_cast<uint8_t>(mean < 255 ? mean : 255);
      int cap = kCapacityPerAspect * aspect;
      leaf->capacity = static_cast<uint8_t>(cap < 255 ? cap : 255);
      leaf->faceCount++;
      break;
    }
    case 4: leaf->faceCount++; break;
    default: leaf->volumeCount++; break;
  }
  return 1;
}

// The children c of the box [lo, hi] whose closed box (SplitBox) holds p, as bits of a mask:
// PointInsideBox against each child box, with the comparisons it makes, so that a coordinate
// that is not a number lies in every child as there.
static inline unsigned ChildrenHoldingPoint(const double p[3], const double lo[3], const double hi[3]) {
  unsigned lowOk[3], highOk[3];
  for (int a = 0; a < 3; a++) {
    const double m = 0.5 * lo[a] + 0.5 * hi[a];
    lowOk[a] = !(p[a] > m || p[a] < lo[a]);
    highOk[a] = !(p[a] > hi[a] || p[a] < m);
  }
  unsigned mask = 0;
  for (int c = 0; c < 8; c++)
    if ((c & 1 ? highOk[0] : lowOk[0]) && (c & 2 ? highOk[1] : lowOk[1]) && (c & 4 ? highOk[2] : lowOk[2]))
      mask |= 1u << c;
  return mask;
}

static int SubdivideOctant(OktOctree *oct, OktOctant *leaf, const double lo[3],
                           const double hi[3]) {
  OktLink *list = leaf->items;
  if (oct->freeOctantBlocks == 0) {
    OktOctant *pool = static_cast<OktOctant *>(
        NewMemory(oct, int64_t(kOctantPool) * 8 * int64_t(sizeof(OktOctant))));
    if (!pool) return 0;
    oct->octantPool = pool;
    oct->freeOctantBlocks = kOctantPool;
  }
  OktOctant *children = oct->octantPool + int64_t(kOctantPool - oct->freeOctantBlocks) * 8;
  oct->freeOctantBlocks--;
  leaf->children = children;
  leaf->isSubdivided = 1;
  for (int c = 0; c < 8; c++) {
    OktOctant *ch = &children[c];
    ch->items = nullptr;
    ch->vertexCount = ch->edgeCount = ch->faceCount = ch->volumeCount = 0;
    ch->meanAspect = 1;
    ch->capacity = kNewChildCapacity;
    ch->isSubdivided = 0;
    ch->level = static_cast<uint8_t>(leaf->level + 1);
  }
  SaveItemScratch(oct->mesh);
  for (OktLink *l = list; l;) {
    OktLink *next = l->next;
    if (l->kind == 1) {
      // Vertices are tested in place: what LoadItem and ItemMeetsBox would find.
      const double *p = reinterpret_cast<const double *>(GetItemAddress(oct->mesh, 1, l->item));
      const unsigned mask = ChildrenHoldingPoint(p, lo, hi);
      for (int c = 0; c < 8; c++)
        if ((mask >> c & 1) && !AddItemToOctant(oct, &children[c], 1, l->item, 0)) return 0;
      l->next = oct->freeLinks;
      oct->freeLinks = l;
      l = next;
      continue;
    }
    LoadItem(oct->mesh, l->kind, l->item, kLoadFlags[l->kind], 0);
    uint8_t aspect = (l->kind == 1 || l->kind == 2) ? 0 : leaf->meanAspect;
    for (int c = 0; c < 8; c++) {
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      if (ItemMeetsBox(oct, l->kind, clo, chi) &&
          !AddItemToOctant(oct, &children[c], l->kind, l->item, aspect))
        return 0;
    }
    l->next = oct->freeLinks;
    oct->freeLinks = l;
    l = next;
  }
  RestoreItemScratch(oct->mesh);
  return 1;
}

// A box can separate items when some axis is wider than `floor` and has its midpoint strictly
// inside. The floor (2^-45 of the root cube) keeps splits away from the last few ulps, where a
// rounded midpoint can land on a vertex again and again and put it in every child at every level.
static bool CanSeparate(const double lo[3], const double hi[3], double floor) {
  for (int a = 0; a < 3; a++) {
    double m = 0.5 * lo[a] + 0.5 * hi[a];
    if (hi[a] - lo[a] > floor && lo[a] < m && m < hi[a]) return true;
  }
  return false;
}

static int InsertItem(OktOctree *oct, OktOctant *octant, int kind, const double lo[3],
                      const double hi[3]) {
  if (kind == 1 && octant->isSubdivided) {
    // A vertex goes down without a box test per child: the children holding it in one pass.
    const unsigned mask = ChildrenHoldingPoint(oct->mesh->itemScratch[0]->ver[0].crd, lo, hi);
    for (int c = 0; c < 8; c++) {
      if (!(mask >> c & 1)) continue;
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      if (!InsertItem(oct, &octant->children[c], kind, clo, chi)) return 0;
    }
    return 1;
  }
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) {
      double clo[3], chi[3];
      SplitBox(c, clo, chi, lo, hi);
      if (ItemMeetsBox(oct, kind, clo, chi) && !InsertItem(oct, &octant->children[c], kind, clo, chi))
        return 0;
    }
    return 1;
  }
  OktItemScratch *s = oct->mesh->itemScratch[0];
  int item = 0;
  uint8_t aspect = 0;
  switch (kind) {
    case 1: item = s->ver[0].item; break;
    case 2: item = s->edge.item; break;
    case 3:
      item = s->tri.item;
      aspect = (s->tri.aspect >= 0.0f && s->tri.aspect <= 255.0f)
                   ? static_cast<uint8_t>(s->tri.aspect) : 0;
      break;
    case 4: item = s->quad.item; break;
    default: item = s->tet.item; break;
  }
  if (!AddItemToOctant(oct, octant, kind, item, aspect)) return 0;
  int count = kind == 1 ? octant->vertexCount
            : kind == 2 ? octant->edgeCount
            : kind == 5 ? octant->volumeCount
                        : octant->faceCount;
  // A split that cannot separate anything (no axis has a midpoint strictly inside the box:
  // a box of zero size, or one narrowed to within reach of rounding) would copy coincident
  // items into several children at each further insertion and grow the tree exponentially, so
  // capacity splits stop there. The root always splits, and the split down to the grid level is kept.
  if (octant->level < oct->gridLevel ||
      (count >= octant->capacity && octant->level < kDeepestLevel &&
       (octant->level == 0 ||
        CanSeparate(lo, hi, std::ldexp(oct->boxMax[0] - oct->boxMin[0], -45))))) {
    if (!SubdivideOctant(oct, octant, lo, hi)) return 0;
  }
  return 1;
}

// ---- bounding box and grid --------------------------------------------------------------------

static void Widen(const double *p, double lo[3], double hi[3]) {
  for (int a = 0; a < 3; a++) {
    if (!(p[a] > lo[a])) lo[a] = p[a];
    if (!(p[a] < hi[a])) hi[a] = p[a];
  }
}

static void SetBoundingBox(OktOctree *oct, const OktMesh *mesh) {
  double lo[3], hi[3];
  if (mesh->isSoup) {
    const double *c = reinterpret_cast<const double *>(GetItemAddress(mesh, 3, mesh->indexBase));
    CopyVector(c, lo);
    CopyVector(c, hi);
    for (int i = 0; i < mesh->count[3]; i++) {
      c = reinterpret_cast<const double *>(GetItemAddress(mesh, 3, mesh->indexBase + i));
      for (int k = 0; k < 3; k++) Widen(c + 3 * k, lo, hi);
    }
  } else {
    const double *c = reinterpret_cast<const double *>(GetItemAddress(mesh, 1, mesh->indexBase));
    CopyVector(c, lo);
    CopyVector(c, hi);
    for (int i = 0; i < mesh->count[1]; i++)
      Widen(reinterpret_cast<const double *>(GetItemAddress(mesh, 1, mesh->indexBase + i)), lo,
            hi);
  }
  double E = hi[0] - lo[0];
  if (hi[1] - lo[1] > E) E = hi[1] - lo[1];
  if (hi[2] - lo[2] > E) E = hi[2] - lo[2];
  double shift = std::ldexp(E, -23);
  oct->tolerance = shift;
  for (int a = 0; a < 3; a++) {
    // The shift keeps the splitting planes off the exact middle of symmetric meshes.
    double centre = 0.5 * lo[a] + 0.5 * hi[a] + shift;
    oct->boxMin[a] = centre - 1.02 * E / 2;
    oct->boxMax[a] = centre + 1.02 * E / 2;
  }
}

static OktOctant *GetCellOctant(OktOctant *octant, int L, const double p[3], const double lo0[3],
                                const double hi0[3]) {
  double lo[3], hi[3];
  CopyVector(lo0, lo);
  CopyVector(hi0, hi);
  while (octant->isSubdivided && octant->level < L) {
    int b = 0;
    for (int a = 0; a < 3; a++)
      if (p[a] >= 0.5 * lo[a] + 0.5 * hi[a]) b |= 1 << a;
    double clo[3], chi[3];
    SplitBox(b, clo, chi, lo, hi);
    CopyVector(clo, lo);
    CopyVector(chi, hi);
    octant = &octant->children[b];
  }
  return octant;
}

// ---- link layout -----------------------------------------------------------------------------

// Construction prepends links taken from a last-in first-out free list that every split
// refills, so the links of one leaf end up scattered over the pools and each step of a query
// along a list is a cache miss. Once the tree is complete the live links are rewritten so that
// the leaves, in depth-first order, occupy the same slots in address order, each list in its
// own order. Lists, their orders and the memory used are unchanged; when the scratch arrays
// cannot be had, the scattered layout is kept as it is.
struct LeafSpan {
  OktOctant *leaf;
  int64_t count;
};

static void CountLinks(OktOctant *octant, int64_t *links, int64_t *leaves) {
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) CountLinks(&octant->children[c], links, leaves);
    return;
  }
  if (!octant->items) return;
  ++*leaves;
  for (OktLink *l = octant->items; l; l = l->next) ++*links;
}

static void GatherLinks(OktOctant *octant, OktLink **slots, int *content, LeafSpan *spans,
                        int64_t *link, int64_t *leaf) {
  if (octant->isSubdivided) {
    for (int c = 0; c < 8; c++) GatherLinks(&octant->children[c], slots, content, spans, link, leaf);
    return;
  }
  if (!octant->items) return;
  spans[*leaf].leaf = octant;
  spans[*leaf].count = 0;
  for (OktLink *l = octant->items; l; l = l->next, ++*link) {
    slots[*link] = l;
    content[2 * *link] = l->kind;
    content[2 * *link + 1] = l->item;
    spans[*leaf].count++;
  }
  ++*leaf;
}

static void CompactLinks(OktOctree *oct) {
  int64_t links = 0, leaves = 0;
  CountLinks(&oct->root, &links, &leaves);
  if (links == 0) return;
  OktLink **slots = static_cast<OktLink **>(std::malloc(sizeof(OktLink *) * size_t(links)));
  int *content = static_cast<int *>(std::malloc(sizeof(int) * 2 * size_t(links)));
  LeafSpan *spans = static_cast<LeafSpan *>(std::malloc(sizeof(LeafSpan) * size_t(leaves)));
  if (slots && content && spans) {
    int64_t link = 0, leaf = 0;
    GatherLinks(&oct->root, slots, content, spans, &link, &leaf);
    std::sort(slots, slots + links, std::less<OktLink *>());
    int64_t k = 0;
    for (int64_t f = 0; f < leaves; f++) {
      spans[f].leaf->items = slots[k];
      for (int64_t e = 0; e < spans[f].count; e++, k++) {
        OktLink *l = slots[k];
        l->kind = content[2 * k];
        l->item = content[2 * k + 1];
        l->next = e + 1 < spans[f].count ? slots[k + 1] : nullptr;
      }
    }
  }
  std::free(slots);
  std::free(content);
  std::free(spans);
}

static int GridLevel(int64_t total) {
  int L = 0;
  int64_t perCell = total / kItemsPerCell, cells = 8;
  while (L < kMaxGridLevel && cells <= perCell) {
    L++;
    cells *= 8;
  }
  return L;
}

// Largest number of triangle links in one leaf.
static int MaxLeafTriangles(const OktOctant *octant) {
  if (octant->isSubdivided) {
    int best = 0;
    for (int c = 0; c < 8; c++) {
      int n = MaxLeafTriangles(&octant->children[c]);
      if (n > best) best = n;
    }
    return best;
  }
  int n = 0;
  for (const OktLink *l = octant->items; l; l = l->next) n += l->kind == 3;
  return n;
}

// ---- validation of the caller's element arrays -----------------------------------------------

static bool ElementsValid(const OktMesh *mesh) {
  static const int nodes[9] = {0, 0, 2, 3, 4, 4, 5, 6, 8};
  int lo = mesh->indexBase, hi = mesh->indexBase + mesh->count[1] - 1;
  for (int kind = 2; kind <= 8; kind++) {
    if (kind == 3 && mesh->isSoup) continue;
    if (mesh->count[kind] > 0 && !mesh->first[kind]) return false;
    if (kind > 5) continue;  // never read
    for (int i = 0; i < mesh->count[kind]; i++) {
      const int *n = reinterpret_cast<const int *>(GetItemAddress(mesh, kind, lo + i));
      for (int j = 0; j < nodes[kind]; j++)
        if (n[j] < lo || n[j] > hi) return false;
    }
  }
  return true;
}

static OktHandle Fail(OktOctree *oct) {
  FreeAllMemory(oct);
  std::free(oct);
  return 0;
}

}  // namespace okt

using namespace okt;

OktHandle OktNewOctree(int vertexCount, const double *firstVertex, const double *secondVertex,
                       int edgeCount, const int *firstEdge, const int *secondEdge,
                       int triangleCount, const int *firstTriangle, const int *secondTriangle,
                       int quadCount, const int *firstQuad, const int *secondQuad,
                       int tetCount, const int *firstTet, const int *secondTet,
                       int pyramidCount, const int *firstPyramid, const int *secondPyramid,
                       int prismCount, const int *firstPrism, const int *secondPrism,
                       int hexCount, const int *firstHex, const int *secondHex,
                       int indexBase, int threadCount) {
  if (vertexCount == 0 || !firstVertex || !secondVertex || (indexBase != 0 && indexBase != 1))
    return 0;
  if (threadCount < 1) threadCount = 1;
  if (threadCount > kMaxThreads) threadCount = kMaxThreads;

  OktOctree *oct = static_cast<OktOctree *>(std::calloc(1, sizeof(OktOctree)));
  if (!oct) return 0;
  OktMesh *mesh = static_cast<OktMesh *>(NewMemory(oct, sizeof(OktMesh)));
  if (!mesh) return Fail(oct);
  oct->mesh = mesh;
  mesh->indexBase = indexBase;

  const void *firsts[9] = {nullptr, firstVertex, firstEdge, firstTriangle, firstQuad,
                           firstTet, firstPyramid, firstPrism, firstHex};
  const void *seconds[9] = {nullptr, secondVertex, secondEdge, secondTriangle, secondQuad,
                            secondTet, secondPyramid, secondPrism, secondHex};
  int counts[9] = {0, vertexCount, edgeCount, triangleCount, quadCount,
                   tetCount, pyramidCount, prismCount, hexCount};
  if (vertexCount < 0) {
    mesh->isSoup = 1;
    if (edgeCount || quadCount || tetCount || pyramidCount || prismCount || hexCount)
      return Fail(oct);  // a soup has no vertex numbers for the other kinds to refer to
    counts[3] = -vertexCount;
    firsts[3] = firstVertex;
    seconds[3] = secondVertex;
    counts[1] = 0;
    firsts[1] = seconds[1] = nullptr;
  }
  int64_t total = 0;
  int largest = 0;
  for (int k = 1; k <= 8; k++) {
    // A negative count, or several items without the second address that gives the stride.
    if (counts[k] < 0 || (counts[k] > 1 && !seconds[k])) return Fail(oct);
    mesh->count[k] = counts[k];
    mesh->first[k] = static_cast<const char *>(firsts[k]);
    mesh->stride[k] = (counts[k] > 0 && seconds[k] && firsts[k])
                          ? static_cast<const char *>(seconds[k]) - static_cast<const char *>(firsts[k])
                          : 0;
    total += counts[k];
    if (counts[k] > largest) largest = counts[k];
  }
  mesh->largestCount = largest;
  if (!ElementsValid(mesh)) return Fail(oct);

  for (int t = 0; t < threadCount; t++) {
    OktItemScratch *s = static_cast<OktItemScratch *>(NewMemory(oct, sizeof(OktItemScratch)));
    if (!s) return Fail(oct);
    mesh->itemScratch[t] = s;
    s->flags = static_cast<uint8_t *>(NewMemory(oct, int64_t(largest) + 1));
    s->tags = static_cast<uint32_t *>(NewMemory(oct, (int64_t(largest) + 1) * 4));
    OktBoxScratch *b = static_cast<OktBoxScratch *>(NewMemory(oct, sizeof(OktBoxScratch)));
    if (!s->flags || !s->tags || !b) return Fail(oct);
    oct->boxScratch[t] = b;
  }

  SetBoundingBox(oct, mesh);
  mesh->tolerance = oct->tolerance;

  oct->gridLevel = GridLevel(total);
  oct->gridSize = 1 << oct->gridLevel;
  const int64_t n = oct->gridSize, cells = n * n * n;
  oct->grid = static_cast<OktCell *>(NewMemory(oct, cells * int64_t(sizeof(OktCell))));
  if (!oct->grid) return Fail(oct);
  oct->threadCount = threadCount;

  for (int t = 0; t < threadCount; t++) {
    OktBoxScratch *b = oct->boxScratch[t];
    b->cellQueue = static_cast<OktCell **>(NewMemory(oct, cells * int64_t(sizeof(OktCell *))));
    b->cellTags = static_cast<uint32_t *>(NewMemory(oct, cells * 4));
    if (!b->cellQueue || !b->cellTags) return Fail(oct);
    WireItemScratch(mesh->itemScratch[t]);
    WireBox(&b->box, b->corner);
  }

  for (int kind = 1; kind <= 5; kind++) {
    for (int i = 0; i < mesh->count[kind]; i++) {
      int item = indexBase + i;
      LoadItem(mesh, kind, item, kLoadFlags[kind], 0);
      if (!InsertItem(oct, &oct->root, kind, oct->boxMin, oct->boxMax)) return Fail(oct);
    }
  }
  CompactLinks(oct);

  oct->cellSize = (oct->boxMax[0] - oct->boxMin[0]) / n;
  int serial = 0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      for (int k = 0; k < n; k++, serial++) {
        OktCell *cell = &oct->grid[serial];
        int c[3] = {i, j, k};
        double centre[3];
        for (int a = 0; a < 3; a++) centre[a] = oct->boxMin[a] + (c[a] + 0.5) * oct->cellSize;
        cell->octant = GetCellOctant(&oct->root, oct->gridLevel, centre, oct->boxMin, oct->boxMax);
        cell->serial = serial;
        cell->i = static_cast<int8_t>(i);
        cell->j = static_cast<int8_t>(j);
        cell->k = static_cast<int8_t>(k);
      }

  int work = MaxLeafTriangles(&oct->root);
  if (work > 0) {
    oct->workSet = static_cast<OktWorkTriangle *>(
        NewMemory(oct, int64_t(work) * int64_t(sizeof(OktWorkTriangle))));
    if (!oct->workSet) return Fail(oct);
    oct->workSetSize = work;
    for (int w = 0; w < work; w++) {
      OktWorkTriangle *wt = &oct->workSet[w];
      WireTriangle(&wt->tri, &wt->ver[0], &wt->ver[1], &wt->ver[2]);
    }
  }
  return reinterpret_cast<OktHandle>(oct);
}

OktHandle OktNewOctreeFromSTL(int triangleCount, const double *firstTriangle,
                              const double *secondTriangle, int indexBase, int threadCount) {
  if (triangleCount < 1) return 0;
  return OktNewOctree(-triangleCount, firstTriangle, secondTriangle, 0, nullptr, nullptr, 0,
                      nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                      nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, indexBase, threadCount);
}

int64_t OktFreeOctree(OktHandle handle) {
  OktOctree *oct = FromHandle(handle);
  if (!oct) return 0;
  int64_t used = oct->memoryUsed;
  FreeAllMemory(oct);
  std::free(oct);
  return used;
}
