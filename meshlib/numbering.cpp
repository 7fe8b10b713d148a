// The node numbering of every element kind and degree, generated from its rule.
//
// The degree 1-4 rows are written to mesh files as ordering keywords and read back against
// them, so the rule below must never change; the tests compare its output with the tables
// that files carry.
#include "meshlib/meshlib.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

using Point = std::array<int, 4>;

// Corners are indices into the element's vertex list. Slots left out of an initialiser are zero,
// so their nbrVer matches neither face branch of rule().
struct FaceFrame {
  int nbrVer;   // 3 triangle, 4 quadrilateral, 0 end of list
  int ver[4];
};

// One element kind of the rule. Vertices are given for degree 1 and scaled by d.
struct LatticeKind {
  int width;
  int nbrVer;
  int ver[8][4];
  int nbrEdg;
  int edg[12][2];
  FaceFrame fac[6];
  int interiorKind;   // kind of the inner element, -1 none
  int interiorDrop;   // its degree is d - interiorDrop
  bool layered;       // prism: triangle layers taken from the outside in
};

// Indexed directly by kind, so entries must stand in the order of the ZUB_LAT_ constants. The
// order of vertices, edges and faces, and the direction of each edge, fix the node numbers.
const LatticeKind kKinds[ZUB_LAT_KINDS] = {
    // edge
    {1, 2, {{0}, {1}}, 1, {{0, 1}}, {}, -1, 0, false},
    // triangle
    {3, 3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 3, {{0, 1}, {1, 2}, {2, 0}}, {},
     ZUB_LAT_TRI, 3, false},
    // quadrilateral
    {2, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {},
     ZUB_LAT_QUA, 2, false},
    // tetrahedron
    {4, 4, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     6, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
     {{3, {0, 1, 2}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {2, 0, 3}}},
     ZUB_LAT_TET, 4, false},
    // pyramid
    {3, 5, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
     8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
     {{4, {0, 1, 2, 3}}, {3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {3, 0, 4}}},
     ZUB_LAT_PYR, 3, false},
    // prism
    {4, 6, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
     9, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
     {{3, {0, 1, 2}}, {3, {3, 4, 5}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {2, 0, 3, 5}}},
     ZUB_LAT_TRI, 3, true},
    // hexahedron
    {3, 8, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
     12, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
     {{4, {0, 1, 2, 3}}, {4, {4, 5, 6, 7}}, {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}},
      {4, {3, 0, 4, 7}}},
     ZUB_LAT_HEX, 2, false},
};

bool validKind(int kind) { return kind >= 0 && kind < ZUB_LAT_KINDS; }

// Nodes come out as vertices, inner edge nodes, inner face nodes, then the interior; the last two
// are built from smaller elements by recursion. A triangle of degree 3 gives 3 + 6 + 0 + 1 = 10.
// Needs a valid kind and d >= 0.
std::vector<Point> rule(int kind, int d) {
  const LatticeKind &K = kKinds[kind];
  std::vector<Point> out;
  // Ends the recursion. All vertices coincide at degree 0, so without this a hexahedron would list
  // the origin eight times.
  if (d == 0) {
    out.push_back(Point{0, 0, 0, 0});
    return out;
  }
  Point V[8];
  for (int v = 0; v < K.nbrVer; v++) {
    for (int c = 0; c < 4; c++) V[v][c] = K.ver[v][c] * d;
    out.push_back(V[v]);
  }
  // Vertex coordinates are 0 or d, so every difference below divides exactly by d.
  for (int e = 0; e < K.nbrEdg; e++) {
    const Point &A = V[K.edg[e][0]], &B = V[K.edg[e][1]];
    for (int t = 1; t < d; t++) {
      Point p;
      // From (3,0,0) to (0,3,0) with d = 3, t = 1 gives (2,1,0). The product must come first: t /
      // d alone is 0 in integers.
      for (int c = 0; c < 4; c++) p[c] = A[c] + t * (B[c] - A[c]) / d;
      out.push_back(p);
    }
  }
  for (const FaceFrame &f : K.fac) {
    if (f.nbrVer == 3 && d >= 3) {
      const Point &F0 = V[f.ver[0]], &F1 = V[f.ver[1]], &F2 = V[f.ver[2]];
      // The weights b + 1 sum to d and are at least 1, which keeps the node off the face's edges.
      // For d = 4, b = (1,0,0) gives weights 2, 1, 1.
      for (const Point &b : rule(ZUB_LAT_TRI, d - 3)) {
        Point p;
        for (int c = 0; c < 4; c++)
          p[c] = ((b[0] + 1) * F0[c] + (b[1] + 1) * F1[c] + (b[2] + 1) * F2[c]) / d;
        out.push_back(p);
      }
    } else if (f.nbrVer == 4 && d >= 2) {
      // The face is a parallelogram with origin F0 and sides towards F1 and F3, so the third
      // corner is not needed. Offsets b + 1 run from 1 to d - 1, leaving out the border.
      const Point &F0 = V[f.ver[0]], &F1 = V[f.ver[1]], &F3 = V[f.ver[3]];
      for (const Point &b : rule(ZUB_LAT_QUA, d - 2)) {
        Point p;
        for (int c = 0; c < 4; c++)
          p[c] = F0[c] + (b[0] + 1) * (F1[c] - F0[c]) / d + (b[1] + 1) * (F3[c] - F0[c]) / d;
        out.push_back(p);
      }
    }
  }
  if (K.interiorKind >= 0 && d >= K.interiorDrop) {
    const std::vector<Point> inner = rule(K.interiorKind, d - K.interiorDrop);
    if (!K.layered) {
      for (Point p : inner) {
        // Moves the inner element one step off the border. For a triangle this also restores the
        // sum: with d = 4, (1,0,0) becomes (2,1,1).
        for (int c = 0; c < K.width; c++) p[c] += 1;
        out.push_back(p);
      }
    } else {
      // Layers 1, d-1, 2, d-2, ...: the middle layer comes last when d is even.
      for (int lo = 1, hi = d - 1; lo <= hi; lo++, hi--) {
        for (int k : {lo, hi}) {
          for (Point p : inner) {
            p[0] += 1, p[1] += 1, p[2] += 1, p[3] = k;
            out.push_back(p);
          }
          // Without this the middle layer would be written twice; for d = 4 the layers are 1, 3,
          // 2.
          if (lo == hi) break;
        }
      }
    }
  }
  return out;
}

// The vectors own the tables and the pointer arrays hand them out, so no vector may be resized
// once its pointer is taken.
struct Store {
  std::vector<int> rows[ZUB_LAT_KINDS][ZUB_MAX_LATTICE_DEGREE + 1];
  const int *rowPtr[ZUB_LAT_KINDS][ZUB_MAX_LATTICE_DEGREE + 1];
  std::vector<int> pos[2][ZUB_MAX_LATTICE_DEGREE + 1];  // 0 triangle, 1 quadrilateral
  const int *posPtr[2][ZUB_MAX_LATTICE_DEGREE + 1];
};

Store *build() {
  Store *s = new Store;
  for (int kind = 0; kind < ZUB_LAT_KINDS; kind++)
    for (int d = 0; d <= ZUB_MAX_LATTICE_DEGREE; d++) {
      // The size comes from a closed formula, while zub_LatticeRule writes every row the rule
      // yields without a bound. The two must agree for each kind and degree.
      s->rows[kind][d].resize(size_t(zub_LatticeSize(kind, d)) * size_t(zub_LatticeWidth(kind)));
      // Must not go through zub_LatticeRows, which would enter store() again while its static is
      // still being initialised.
      zub_LatticeRule(kind, d, s->rows[kind][d].data());
      s->rowPtr[kind][d] = s->rows[kind][d].data();
    }
  for (int d = 0; d <= ZUB_MAX_LATTICE_DEGREE; d++) {
    const int *tri = s->rowPtr[ZUB_LAT_TRI][d];
    // Inverse of the row table, from posTri index to node number. For d = 2, node 0 is (2,0,0) and
    // posTri gives 5, so pt[5] = 0.
    std::vector<int> &pt = s->pos[0][d];
    pt.assign(size_t(zub_LatticeSize(ZUB_LAT_TRI, d)), 0);
    for (int n = 0; n < int(pt.size()); n++)
      pt[size_t(posTri(d, tri[3 * n], tri[3 * n + 1], tri[3 * n + 2]))] = n;
    const int *qua = s->rowPtr[ZUB_LAT_QUA][d];
    std::vector<int> &pq = s->pos[1][d];
    pq.assign(size_t(zub_LatticeSize(ZUB_LAT_QUA, d)), 0);
    for (int n = 0; n < int(pq.size()); n++) pq[size_t(posQua(d, qua[2 * n], qua[2 * n + 1]))] = n;
    s->posPtr[0][d] = pt.data();
    s->posPtr[1][d] = pq.data();
  }
  return s;
}

// Built once, on first use; the initialisation of a function-local static is thread-safe.
// The store lives for the whole run (constant tables handed out by pointer).
const Store &store() {
  static const Store *s = build();
  return *s;
}

}  // namespace

int zub_LatticeWidth(int kind) { return validKind(kind) ? kKinds[kind].width : 0; }

int zub_LatticeSize(int kind, int deg) {
  if (!validKind(kind) || deg < 0) return 0;
  const int p = deg + 1;
  switch (kind) {
    case ZUB_LAT_EDG: return p;
    case ZUB_LAT_TRI: return p * (p + 1) / 2;
    case ZUB_LAT_QUA: return p * p;
    case ZUB_LAT_TET: return p * (p + 1) * (p + 2) / 6;
    // Sum of the squares 1 to p, one square layer per height: degree 2 gives 9 + 4 + 1 = 14.
    case ZUB_LAT_PYR: return p * (p + 1) * (2 * p + 1) / 6;
    case ZUB_LAT_PRI: return p * p * (p + 1) / 2;
    default: return p * p * p;
  }
}

// The caller provides room for zub_LatticeSize times zub_LatticeWidth ints. Returns the number of
// rows, or -1 on bad input. The degree has no upper limit here, unlike in the stored tables.
int zub_LatticeRule(int kind, int deg, int *rows) {
  if (!validKind(kind) || deg < 0 || !rows) return -1;
  const std::vector<Point> pts = rule(kind, deg);
  const int w = kKinds[kind].width;
  for (size_t n = 0; n < pts.size(); n++)
    for (int c = 0; c < w; c++) rows[n * size_t(w) + size_t(c)] = pts[n][size_t(c)];
  return int(pts.size());
}

const int *zub_LatticeRows(int kind, int deg) {
  if (!validKind(kind) || deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE) return nullptr;
  return store().rowPtr[kind][deg];
}

const int *zub_LatticePositions(int kind, int deg) {
  if (deg < 0 || deg > ZUB_MAX_LATTICE_DEGREE) return nullptr;
  if (kind == ZUB_LAT_TRI) return store().posPtr[0][deg];
  if (kind == ZUB_LAT_QUA) return store().posPtr[1][deg];
  return nullptr;
}

// The second index of table[kind][deg] is plain pointer access: the caller must test for null and
// keep deg within 0..ZUB_MAX_LATTICE_DEGREE.
const int *const *ZubLatticeKindTables::operator[](int kind) const {
  return validKind(kind) ? store().rowPtr[kind] : nullptr;
}

const int *ZubLatticeDegreeTables::operator[](int deg) const {
  if (positions) return zub_LatticePositions(kind, deg);
  // Degree 0 gives null here although zub_LatticeRows has a row for it; the position tables do
  // answer for degree 0.
  return deg == 0 ? nullptr : zub_LatticeRows(kind, deg);
}

const ZubLatticeKindTables zubOrderingTables{};
const ZubLatticeKindTables zubLatticeTables{};
const ZubLatticeDegreeTables zubTriLattice{ZUB_LAT_TRI, 0};
const ZubLatticeDegreeTables zubQuaLattice{ZUB_LAT_QUA, 0};
const ZubLatticeDegreeTables zubTriPosition{ZUB_LAT_TRI, 1};
const ZubLatticeDegreeTables zubQuaPosition{ZUB_LAT_QUA, 1};

int posTri(int deg, int i, int j, int k) {
  if (i + j + k != deg || i < 0 || j < 0 || k < 0 || i > deg || j > deg || k > deg) {
    fprintf(stderr, " #ERROR: posTri wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posTri degree %d, i %d, j %d, k %d \n", deg, i, j, k);
  }
  // Row i holds deg + 1 - i nodes with j falling, so k is the offset within the row. For degree 3,
  // (1,1,1) gives 3 + 3 - 0 - 1 = 5: four nodes of row 0, then the second of row 1.
  return deg * i + deg - i * (i - 1) / 2 - j;
}

int posQua(int deg, int i, int j) {
  if (i < 0 || j < 0 || i > deg || j > deg) {
    fprintf(stderr, " #ERROR: posQua wrong coefficients in input\n");
    fprintf(stderr, " #ERROR: posQua degree %d, i %d, j %d \n", deg, i, j);
  }
  return j + i * (deg + 1);
}

const int *zub_Typ2Ordering(int typ, ZubInt_Status *status) {
  // Entity codes of degrees 1..4: 3, 5, 7..11 then 12..32 in the order edge, triangle,
  // quadrilateral, tetrahedron, hexahedron, pyramid, prism.
  static const int kHighOrder[7] = {ZUB_LAT_EDG, ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET,
                                    ZUB_LAT_HEX, ZUB_LAT_PYR, ZUB_LAT_PRI};
  int kind = -1, deg = 0;
  switch (typ) {
    case 3: kind = ZUB_LAT_EDG, deg = 1; break;
    case 5: kind = ZUB_LAT_TRI, deg = 1; break;
    case 7: kind = ZUB_LAT_QUA, deg = 1; break;
    case 8: kind = ZUB_LAT_TET, deg = 1; break;
    case 9: kind = ZUB_LAT_PYR, deg = 1; break;
    case 10: kind = ZUB_LAT_PRI, deg = 1; break;
    case 11: kind = ZUB_LAT_HEX, deg = 1; break;
    default:
      // Each degree takes seven consecutive codes: typ 20 is 8 past 12, so slot 1 (triangle) and
      // degree 2 + 1 = 3.
      if (typ >= 12 && typ <= 32) kind = kHighOrder[(typ - 12) % 7], deg = 2 + (typ - 12) / 7;
  }
  // A null status also gives a null result, even for a known typ.
  if (kind < 0 || !status) {
    setStatusMessage(status, " zub_Typ2Ordering is undefined for Typ %d !\n", typ);
    return nullptr;
  }
  return zub_LatticeRows(kind, deg);
}
