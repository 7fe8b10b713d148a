// Faces and edges of the element kinds: the degree-2 lists and other rows written out by hand,
// and the outward orientation checked on real coordinates.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using V = std::vector<int>;

// Wraps the lookup so that a refused type or face gives an empty list. The buffer of 121 fits the
// largest face asked for here, a degree-10 quadrilateral with 11 * 11 nodes.
V localFace(int typ, int iFac) {
  ZubInt_Status status{};
  int n = 0, list[121];
  if (zub_GetIthEntityTypLocalId(typ, iFac, &n, list, &status) != 0) return {};
  return V(list, list + n);
}

TEST(ElementFaces, DegreeTwoListsAsWrittenOut) {
  // A row gives the corners in order, then the nodes inside the edges in the same order round the
  // face, then the inner nodes. Face 0 of type 15 is 1, 2, 3 with 5, 9, 8 in the middle of 1-2,
  // 2-3 and 3-1; a nine-node quadrilateral ends with its centre.
  const struct { int typ; std::vector<V> faces; } kinds[] = {
      {15, {{1, 2, 3, 5, 9, 8}, {3, 2, 0, 9, 6, 7}, {3, 0, 1, 7, 4, 8}, {1, 0, 2, 4, 6, 5}}},
      {17, {{0, 1, 4, 5, 10, 9}, {1, 2, 4, 6, 11, 10}, {2, 3, 4, 7, 12, 11}, {0, 4, 3, 9, 12, 8},
            {0, 3, 2, 1, 8, 7, 6, 5, 13}}},
      {18, {{0, 2, 1, 8, 7, 6}, {3, 4, 5, 9, 10, 11}, {0, 1, 4, 3, 6, 13, 9, 12, 15},
            {1, 2, 5, 4, 7, 14, 10, 13, 16}, {0, 3, 5, 2, 12, 11, 14, 8, 17}}},
      {16, {{0, 3, 2, 1, 11, 10, 9, 8, 20}, {0, 1, 5, 4, 8, 17, 12, 16, 22}, {0, 4, 7, 3, 16, 15, 19, 11, 25},
            {6, 2, 3, 7, 18, 10, 19, 14, 24}, {6, 5, 1, 2, 13, 17, 9, 18, 23}, {6, 7, 4, 5, 14, 15, 12, 13, 21}}},
  };
  for (const auto &k : kinds)
    for (size_t f = 0; f < k.faces.size(); f++) EXPECT_EQ(localFace(k.typ, int(f)), k.faces[f]) << k.typ << " face " << f;
  // Sixteen nodes for a degree-3 quadrilateral: 4 corners, 2 on each of 4 edges and 4 inside. The
  // next one, of degree 4, has 4 + 12 + 9 = 25.
  EXPECT_EQ(localFace(23, 0), (V{0, 3, 2, 1, 15, 14, 13, 12, 11, 10, 9, 8, 32, 35, 34, 33}));
  EXPECT_EQ(localFace(31, 4), (V{0, 3, 2, 1, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 29, 32, 31, 30, 36, 35,
                                 34, 33, 37}));
  // Degree 1 frames.
  EXPECT_EQ(localFace(9, 4), (V{0, 3, 2, 1}));
  EXPECT_EQ(localFace(10, 1), (V{3, 4, 5}));
  EXPECT_EQ(localFace(10, 2), (V{0, 1, 4, 3}));
}

TEST(ElementFaces, HighDegreeFacesCoverTheirNodesOnce) {
  V q10 = localFace(73, 5);
  ASSERT_EQ(q10.size(), 121u);
  EXPECT_EQ(V(q10.begin(), q10.begin() + 4), (V{6, 7, 4, 5}));
  // For every volume code of degree 1..10, each face holds distinct nodes of the element, as
  // many as a triangle or quadrilateral of that degree.
  const int first[10] = {8, 15, 22, 29, 36, 44, 51, 58, 65, 72};  // tetrahedra; +1 pyramid...
  // The first codes are tabulated because their spacing is uneven: 7 from one degree to the next,
  // but 8 from 36 to 44.
  for (int d = 1; d <= 10; d++) {
    const int tet = first[d - 1];
    // The order here is tetrahedron, pyramid, prism, hexahedron. At degree 1 the codes run the
    // same way, 8 to 11; from degree 2 on the hexahedron comes right after the tetrahedron, as in
    // 15, 16, 17, 18, so the offsets differ.
    const int codes[4] = {tet, d == 1 ? 9 : tet + 2, d == 1 ? 10 : tet + 3, d == 1 ? 11 : tet + 1};
    const int nbrFaces[4] = {4, 5, 5, 6};
    for (int k = 0; k < 4; k++) {
      ZubInt_Status status{};
      const int nodes = zub_MshTyp2Siz(codes[k], &status);
      for (int f = 0; f < nbrFaces[k]; f++) {
        V face = localFace(codes[k], f);
        // Triangles come first in the face order: all four of a tetrahedron, the first four of a
        // pyramid, the first two of a prism. The remaining faces are quadrilaterals.
        const size_t corners = (k == 0 || (k == 1 && f < 4) || (k == 2 && f < 2)) ? 3 : 4;
        const size_t expected = corners == 3 ? size_t((d + 1) * (d + 2) / 2) : size_t((d + 1) * (d + 1));
        // This has to stop the test on a wrong size, since the last element of an empty set must
        // not be read below. Degree 2 expects 6 or 9 nodes, degree 10 expects 66 or 121.
        ASSERT_EQ(face.size(), expected) << codes[k] << " face " << f;
        std::set<int> distinct(face.begin(), face.end());
        EXPECT_EQ(distinct.size(), face.size());
        EXPECT_LT(*distinct.rbegin(), nodes);
      }
      EXPECT_TRUE(localFace(codes[k], nbrFaces[k]).empty());
    }
  }
}

TEST(ElementFaces, FacesPointOutwardsOfPositiveElements) {
  struct P { double x, y, z; };
  const struct { int typ; std::vector<P> ver; int nbrFaces; } elements[] = {
      {8, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 4},
      {9, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}}, 5},
      {10, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 5},
      {11, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 6},
  };
  for (const auto &e : elements) {
    P c{0, 0, 0};
    for (const P &p : e.ver) c = {c.x + p.x / e.ver.size(), c.y + p.y / e.ver.size(), c.z + p.z / e.ver.size()};
    for (int f = 0; f < e.nbrFaces; f++) {
      V face = localFace(e.typ, f);
      const P &a = e.ver[size_t(face[0])], &b = e.ver[size_t(face[1])], &d = e.ver[size_t(face[2])];
      const P u{b.x - a.x, b.y - a.y, b.z - a.z}, w{d.x - a.x, d.y - a.y, d.z - a.z};
      // The normal is the cross product of the sides from a to b and from a to d. Its product with
      // the vector from the centre to a is positive when it points out, as these elements are
      // convex. For face 0 of the tetrahedron, (1, 0, 0), (0, 1, 0), (0, 0, 1) give n = (1, 1, 1)
      // and 0.75 - 0.25 - 0.25 = 0.25.
      const P n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
      const double out = n.x * (a.x - c.x) + n.y * (a.y - c.y) + n.z * (a.z - c.z);
      EXPECT_GT(out, 0) << "type " << e.typ << " face " << f;
    }
  }
}

TEST(ElementFaces, TypeAndIndexErrors) {
  ZubInt_Status status{};
  int n = 0, list[121];
  EXPECT_EQ(zub_GetIthEntityTypLocalId(8, 4, &n, list, &status), 2);
  EXPECT_STREQ(status.msg, "") << "a bad face index leaves the status untouched";
  EXPECT_EQ(zub_GetIthEntityTypLocalId(12, 0, &n, list, &status), 2);
  EXPECT_STREQ(status.msg, "Type 12 is not handled in zub_GetIthEntityTypLocalId ! \n");
  EXPECT_EQ(zub_GetIthEntityTypLocalId(5, 0, &n, list, &status), 2);
  EXPECT_EQ(zub_GetIthEntityTypLocalId(8, 0, &n, list, nullptr), 2);
}

// One P2 tetrahedron (nodes 101..110), one P4 prism (201..275), one Q3 hexahedron (301..364),
// one P2 pyramid (401..414), one P1 tetrahedron (1..4) and one Q4 hexahedron (501..625).
struct Mesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  // Makes a connectivity array of two rows: row 0 stays zero because elements count from 1, and
  // row 1 holds first, first + 1 and so on. Subtracting first from a global number therefore gives
  // the local one.
  static int *numbered(int nodes, int first) {
    int *a = static_cast<int *>(calloc(size_t(2 * nodes), sizeof(int)));
    for (int i = 0; i < nodes; i++) a[nodes + i] = first + i;
    return a;
  }
  Mesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
    obj->nbrVer = 1000;
    obj->nbrP2Tet = 1, obj->p2TetIdx = numbered(10, 101);
    obj->nbrP4Pri = 1, obj->p4PriIdx = numbered(75, 201);
    obj->nbrQ3Hex = 1, obj->q3HexIdx = numbered(64, 301);
    obj->nbrP2Pyr = 1, obj->p2PyrIdx = numbered(14, 401);
    obj->nbrTet = 1, obj->tetIdx = numbered(4, 1);
    obj->nbrQ4Hex = 1, obj->q4HexIdx = numbered(125, 501);
  }
  ~Mesh() { zub_FreeInterface(&obj); }
};

TEST(ElementFaces, FacesOfMeshElementsInGlobalNumbers) {
  Mesh m;
  int n = 0, lst[121];
  EXPECT_EQ(zub_GetIthEntityFace(m.obj, 1, 15, 0, &n, lst, &m.status), 0);
  EXPECT_EQ(V(lst, lst + n), (V{102, 103, 104, 106, 110, 109}));
  EXPECT_EQ(zub_GetIthEntityFace(m.obj, 2, 15, 0, &n, lst, &m.status), 2);
  EXPECT_EQ(zub_GetIthEntityFace(m.obj, 0, 15, 0, &n, lst, &m.status), 2);
  // Code 36 is the degree-5 tetrahedron, which the local lookup accepts but this call on a mesh
  // refuses.
  EXPECT_EQ(zub_GetIthEntityFace(m.obj, 1, 36, 0, &n, lst, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Type 36 is not handled in zub_GetIthEntityFace ! \n");

  int nbrFac = -1, nbrNodFac[6];
  int rows[6][25];
  // No node number is negative, so a -7 still found after a call marks an entry it did not write.
  for (auto &r : rows)
    for (int &x : r) x = -7;
  EXPECT_EQ(zub_GetEntityFaces(m.obj, 1, 30, &nbrFac, nbrNodFac, rows, &m.status), 0);
  EXPECT_EQ(nbrFac, 6);
  EXPECT_EQ(nbrNodFac[5], 25);
  EXPECT_NE(rows[5][24], -7) << "a Q4 face fills its whole row";
  for (auto &r : rows)
    for (int &x : r) x = -7;
  EXPECT_EQ(zub_GetEntityFaces(m.obj, 1, 8, &nbrFac, nbrNodFac, rows, &m.status), 0);
  EXPECT_EQ(nbrFac, 4);
  EXPECT_EQ(nbrNodFac[0], 3);
  EXPECT_EQ(V(rows[0], rows[0] + 4), (V{2, 3, 4, -7})) << "entries past the face are not written";
  EXPECT_EQ(zub_GetEntityFaces(m.obj, 2, 8, &nbrFac, nbrNodFac, rows, &m.status), 2);
  // A refused call sets the face count to 0, so the 4 of the call before does not survive.
  EXPECT_EQ(nbrFac, 0);
  EXPECT_EQ(zub_GetEntityFaces(m.obj, 1, 5, &nbrFac, nbrNodFac, rows, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Type 5 is not handled in GetEntityFaces ! \n");

  int corners[6][4];
  EXPECT_EQ(zub_GetP1EntityFaces(m.obj, 1, 23, &nbrFac, nbrNodFac, corners, &m.status), 0);
  EXPECT_EQ(nbrNodFac[3], 4);
  // Only corners are returned whatever the degree: face 3 of the degree-3 hexahedron is local 6,
  // 2, 3, 7, to which 301 is added.
  EXPECT_EQ(V(corners[3], corners[3] + 4), (V{307, 303, 304, 308}));
  EXPECT_EQ(zub_GetP1EntityFaces(m.obj, 1, 17, &nbrFac, nbrNodFac, corners, &m.status), 0);
  EXPECT_EQ(nbrFac, 5);
  EXPECT_EQ(nbrNodFac[3], 3);
  EXPECT_EQ(V(corners[3], corners[3] + 3), (V{401, 405, 404}));
  EXPECT_EQ(zub_GetEntityFaces(nullptr, 1, 8, &nbrFac, nbrNodFac, rows, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject) parameter on input\n");
}

TEST(ElementEdges, RowsRunFromTheFirstEnd) {
  Mesh m;
  // Twelve rows for the edges of a hexahedron, five columns for the two ends and three inner nodes
  // of a degree-4 edge.
  int nbrEdg = 0, rows[12][5];
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 15, &nbrEdg, rows, &m.status), 0);
  EXPECT_EQ(nbrEdg, 6);
  const V p2Tet[6] = {{0, 1, 4}, {1, 2, 5}, {2, 0, 6}, {0, 3, 7}, {1, 3, 8}, {2, 3, 9}};
  for (int e = 0; e < 6; e++) {
    V got(rows[e], rows[e] + 3);
    for (int &x : got) x -= 101;
    EXPECT_EQ(got, p2Tet[e]);
  }
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 32, &nbrEdg, rows, &m.status), 0);
  EXPECT_EQ(nbrEdg, 9);
  const V p4Pri[9] = {{0, 1, 6, 7, 8},    {1, 2, 9, 10, 11},  {2, 0, 12, 13, 14},
                      {3, 4, 15, 16, 17}, {4, 5, 18, 19, 20}, {5, 3, 21, 22, 23},
                      {0, 3, 24, 25, 26}, {1, 4, 27, 28, 29}, {2, 5, 30, 31, 32}};
  for (int e = 0; e < 9; e++) {
    V got(rows[e], rows[e] + 5);
    for (int &x : got) x -= 201;
    EXPECT_EQ(got, p4Pri[e]);
  }
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 23, &nbrEdg, rows, &m.status), 0);
  // Edge nodes follow the 8 corners two by two, so edge 11 owns local 30 and 31 and edge 8 owns 24
  // and 25; adding 301 gives these numbers.
  EXPECT_EQ(V(rows[11], rows[11] + 4), (V{304, 308, 331, 332}));
  EXPECT_EQ(V(rows[8], rows[8] + 4), (V{301, 305, 325, 326}));
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 17, &nbrEdg, rows, &m.status), 0);
  EXPECT_EQ(nbrEdg, 8);
  EXPECT_EQ(V(rows[6], rows[6] + 3), (V{405, 403, 412})) << "lateral edges start at the apex";
  EXPECT_EQ(V(rows[4], rows[4] + 3), (V{405, 401, 410}));
  // The P3 pyramid's first lateral row is (4, 0, 14, 13).
  int n = 0;
  const int *lateral = zubEdgeTables(ZUB_LAT_PYR, 3, 4, &n);
  EXPECT_EQ(V(lateral, lateral + n), (V{4, 0, 14, 13}));
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 26, &nbrEdg, rows, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Type 26 is not handled in zub_GetEntityEdges ! \n");
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 2, 15, &nbrEdg, rows, &m.status), 2);
  // The same call with a status succeeds above, so the null status alone causes the refusal.
  EXPECT_EQ(zub_GetEntityEdges(m.obj, 1, 15, &nbrEdg, rows, nullptr), 2);
}

}  // namespace
