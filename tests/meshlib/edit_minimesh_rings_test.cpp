// The elements a mini-mesh keeps against a brute force over node sets: the layers as the set
// of nodes reached by growing from the seed through elements that hold a reached node, and the
// elements whose nodes all lie in it. Every element kind at degrees 1 to 4, on small meshes
// where a degree-1 element has all its vertices in the outer layer without sharing one with
// the inner rings (the pyramids of a cube's far side around its centre, the element facing the
// seed across an inner triangle or quadrilateral): such an element stays, where its high-order
// nodes are reached too.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "meshlib/kinds.h"
#include "tests/meshlib/edit_fixture.h"

namespace {

using Corners = std::vector<int>;

// An element kind by its corners: edges and faces as local corners in the numbering of the mesh
// files (a pyramid's base 0-3 and apex 4, a prism's triangles 0-2 and 3-5, a hexahedron's
// quadrilaterals 0-3 and 4-7), its node count at degree d, its type codes at degrees 1 to 4.
struct Shape {
  const char *name;
  int corners;
  std::vector<Corners> edges, faces;
  int (*nodes)(int d);
  int typ[5];
};

const Shape kTri = {"triangle", 3, {{0, 1}, {1, 2}, {2, 0}}, {},
                    [](int d) { return (d + 1) * (d + 2) / 2; }, {0, 5, 13, 20, 27}};
const Shape kQua = {"quadrilateral", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {},
                    [](int d) { return (d + 1) * (d + 1); }, {0, 7, 14, 21, 28}};
const Shape kTet = {"tetrahedron", 4, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
                    {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}},
                    [](int d) { return (d + 1) * (d + 2) * (d + 3) / 6; }, {0, 8, 15, 22, 29}};
const Shape kPyr = {"pyramid", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
                    {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
                    [](int d) { return (d + 1) * (d + 2) * (2 * d + 3) / 6; }, {0, 9, 17, 24, 31}};
const Shape kPri = {"prism", 6, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
                    {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
                    [](int d) { return (d + 1) * (d + 1) * (d + 2) / 2; }, {0, 10, 18, 25, 32}};
const Shape kHex = {"hexahedron", 8,
                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
                    {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
                    [](int d) { return (d + 1) * (d + 1) * (d + 1); }, {0, 11, 16, 23, 30}};

struct Element {
  const Shape *shape;
  Corners corners;
};

// A mesh by corners: the elements whose rings are taken, and surface faces lying on them.
struct Fixture {
  const char *what;
  std::vector<Element> elements, faces;
};

// Unit cubes side by side along x: corner (i, j, k) of the grid is 1 + i + n (j + 2 k) for
// n = cubes + 1; the centre of cube c is 2 (cubes + 1) * 2 + 1 + c.
struct CubeRow {
  int cubes;
  int at(int i, int j, int k) const { return 1 + i + (cubes + 1) * (j + 2 * k); }
  int centre(int c) const { return 4 * (cubes + 1) + 1 + c; }
  // The faces of cube c as cycles of corners: y-, y+, z-, z+, x-, x+.
  std::vector<Corners> faces(int c) const {
    const int f[6][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
                            {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                            {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    std::vector<Corners> r;
    for (const auto &q : f) {
      Corners v;
      for (const auto &p : q) v.push_back(at(c + p[0], p[1], p[2]));
      r.push_back(v);
    }
    return r;
  }
};

// Six pyramids around the centre of each cube; pyramid 1 stands on the side y = 0 of cube 1.
std::vector<Element> pyramidCubes(const CubeRow &row, int from = 0) {
  std::vector<Element> r;
  for (int c = from; c < row.cubes; c++)
    for (Corners q : row.faces(c)) {
      q.push_back(row.centre(c));
      r.push_back({&kPyr, q});
    }
  return r;
}

// A triangle 4 5 6 inside the triangle 1 2 3, the band between them in six triangles; the
// quadrilateral 5 6 7 8 inside 1 2 3 4, the band in four quadrilaterals.
const std::vector<Corners> kTriInTri = {{4, 5, 6}, {1, 2, 5}, {1, 5, 4}, {2, 3, 6}, {2, 6, 5}, {3, 1, 4}, {3, 4, 6}};
const std::vector<Corners> kQuaInQua = {{5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};

std::vector<Element> flat(const Shape &s, const std::vector<Corners> &cells) {
  std::vector<Element> r;
  for (const Corners &c : cells) r.push_back({&s, c});
  return r;
}
// The cells extruded by one layer: the top copy of vertex v is v + shift.
std::vector<Element> extruded(const Shape &s, const std::vector<Corners> &cells, int shift) {
  std::vector<Element> r;
  for (Corners c : cells) {
    const size_t n = c.size();
    for (size_t j = 0; j < n; j++) c.push_back(c[j] + shift);
    r.push_back({&s, c});
  }
  return r;
}

std::vector<Fixture> fixtures() {
  std::vector<Fixture> f;
  f.push_back({"triangles around an inner triangle", flat(kTri, kTriInTri), {}});
  f.push_back({"quadrilaterals around an inner quadrilateral", flat(kQua, kQuaInQua), {}});
  f.push_back({"prisms around an inner prism", extruded(kPri, kTriInTri, 6), {}});
  f.push_back({"hexahedra around an inner hexahedron", extruded(kHex, kQuaInQua, 8), {}});
  const CubeRow two = {2};
  {
    // Each side of each cube split along the diagonal from its first corner, to the centre.
    Fixture t = {"two cubes of 12 tetrahedra around their centres", {}, {}};
    for (int c = 0; c < 2; c++)
      for (const Corners &q : two.faces(c)) {
        t.elements.push_back({&kTet, {q[0], q[1], q[2], two.centre(c)}});
        t.elements.push_back({&kTet, {q[0], q[2], q[3], two.centre(c)}});
      }
    f.push_back(t);
  }
  f.push_back({"two cubes of 6 pyramids around their centres", pyramidCubes(two), {}});
  {
    // The cubes' outer sides as surface faces: the two far ones lie on pyramids the rings miss.
    Fixture b = {"the same pyramids with their boundary quadrilaterals", pyramidCubes(two), {}};
    for (int c = 0; c < 2; c++) {
      const std::vector<Corners> q = two.faces(c);
      for (int s = 0; s < 6; s++)
        if (s != (c == 0 ? 5 : 4)) b.faces.push_back({&kQua, q[s]});
    }
    f.push_back(b);
  }
  {
    // A hexahedron, two prisms and six pyramids in a row of three cubes, face to face.
    const CubeRow three = {3};
    auto at = [&](int i, int j, int k) { return three.at(i, j, k); };
    Fixture h = {"a hexahedron, two prisms and six pyramids", {}, {}};
    h.elements.push_back(
        {&kHex, {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0), at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)}});
    h.elements.push_back({&kPri, {at(1, 0, 0), at(2, 1, 0), at(1, 1, 0), at(1, 0, 1), at(2, 1, 1), at(1, 1, 1)}});
    h.elements.push_back({&kPri, {at(1, 0, 0), at(2, 0, 0), at(2, 1, 0), at(1, 0, 1), at(2, 0, 1), at(2, 1, 1)}});
    for (const Element &p : pyramidCubes(three, 2)) h.elements.push_back(p);
    f.push_back(h);
  }
  return f;
}

// The fixture of that description; an empty one, after a failure, when there is none.
Fixture fixtureNamed(const std::string &what) {
  for (const Fixture &f : fixtures())
    if (f.what == what) return f;
  ADD_FAILURE() << "no fixture " << what;
  return {};
}

// The fixture at degree d in a mesh object. Nodes beyond the corners are keyed by what they lie
// on (an edge, a face, a surface element being the face it lies on), so that neighbours share
// them as in a conforming mesh; a volume element's inner nodes are its own. Element i of the
// fixture (from 1) gets reference i, face i reference 1000 + i. seeds[i] is element i's type
// and number within its type.
struct Built {
  EditMesh m;
  std::vector<std::pair<int, int>> seeds;
  std::vector<std::pair<Corners, int>> all;  // every element and face: its nodes, its reference
};

void build(const Fixture &fx, int d, Built &b) {
  int nbrVer = 0;
  for (const auto *list : {&fx.elements, &fx.faces})
    for (const Element &e : *list)
      for (int v : e.corners) nbrVer = std::max(nbrVer, v);
  std::map<Corners, int> keyed;
  auto node = [&](Corners key) {
    auto it = keyed.find(key);
    if (it != keyed.end()) return it->second;
    return keyed[key] = ++nbrVer;
  };
  auto sorted = [](Corners c) {
    std::sort(c.begin(), c.end());
    return c;
  };
  std::map<int, std::vector<std::vector<int>>> rows;
  std::map<int, std::vector<int>> refs;
  b.seeds.assign(1, {0, 0});
  auto add = [&](const Element &e, int ref, bool volume) {
    const Shape &s = *e.shape;
    Corners nodes = e.corners;
    for (const Corners &ed : s.edges)
      for (int k = 0; k < d - 1; k++) nodes.push_back(node(sorted({e.corners[ed[0]], e.corners[ed[1]], -1 - k})));
    for (const Corners &f : s.faces) {
      Corners key;
      for (int j : f) key.push_back(e.corners[j]);
      key = sorted(key);
      const int inner = f.size() == 3 ? (d - 1) * (d - 2) / 2 : (d - 1) * (d - 1);
      for (int k = 0; k < inner; k++) {
        Corners kk = key;
        kk.push_back(1000 + k);
        nodes.push_back(node(kk));
      }
    }
    const int total = s.nodes(d), inner = total - (int)nodes.size();
    EXPECT_GE(inner, 0) << s.name << " P" << d;
    const Corners own = sorted(e.corners);
    for (int k = 0; k < inner; k++) {
      Corners kk = volume ? Corners{-1000000 - ref} : own;
      kk.push_back(1000 + k);
      nodes.push_back(node(kk));
    }
    const int typ = s.typ[d];
    b.all.push_back({nodes, ref});
    rows[typ].push_back(nodes);
    refs[typ].push_back(ref);
    return std::make_pair(typ, (int)rows[typ].size());
  };
  const bool volumes = fx.elements.front().shape->faces.size() > 0;
  for (size_t i = 0; i < fx.elements.size(); i++) b.seeds.push_back(add(fx.elements[i], (int)i + 1, volumes));
  for (size_t i = 0; i < fx.faces.size(); i++) add(fx.faces[i], 1000 + (int)i + 1, false);

  b.m.vertices(std::vector<std::vector<double>>((size_t)nbrVer, std::vector<double>(3, 0.0)));
  for (const auto &r : rows) {
    const ZubKind *k = zubKindOf(r.first);
    ASSERT_NE(k, nullptr) << r.first;
    // The table of kinds must hold as many nodes per element as the kind has at its degree.
    const int n = (int)r.second.size(), nod = (int)r.second.front().size();
    ASSERT_EQ(k->nbrNod, nod) << k->word;
    b.m.obj->*k->nbr = b.m.obj->*k->max = n;
    b.m.obj->*k->idx = EditMesh::rows(r.second, nod);
    b.m.obj->*k->ref = EditMesh::refs(refs[r.first]);
  }
}

// References of every surface and volume element left in the object.
std::set<int> keptRefs(zub_object *obj) {
  std::set<int> r;
  for (const ZubKind &k : zubKinds)
    if (k.latKind != ZUB_LAT_EDG && k.deg > 0)
      for (int e = 1; e <= obj->*k.nbr; e++) r.insert((obj->*k.ref)[e]);
  return r;
}

// Brute force: the reached nodes start as the seed's nodes and grow, growths times, by the
// nodes of every element or face holding a reached node; the elements and faces kept are those
// whose nodes are all reached. As references.
std::set<int> expectedRefs(const Built &b, std::set<int> reached, int growths) {
  for (int g = 0; g < growths; g++) {
    std::set<int> next = reached;
    for (const auto &e : b.all)
      if (std::any_of(e.first.begin(), e.first.end(), [&](int v) { return reached.count(v) > 0; }))
        next.insert(e.first.begin(), e.first.end());
    reached = next;
  }
  std::set<int> r;
  for (const auto &e : b.all)
    if (std::all_of(e.first.begin(), e.first.end(), [&](int v) { return reached.count(v) > 0; }))
      r.insert(e.second);
  return r;
}

// An element seed reaches its nodes and grows layers - 1 times; a vertex seed reaches itself
// and grows once more.
std::set<int> expectedForElement(const Built &b, size_t i, int layers) {
  const Corners &nodes = b.all[i - 1].first;
  return expectedRefs(b, std::set<int>(nodes.begin(), nodes.end()), layers - 1);
}
std::set<int> expectedForVertex(const Built &b, int v, int layers) { return expectedRefs(b, {v}, layers); }

TEST(EditMiniMeshRings, EveryKindAndDegreeKeepsTheElementsWhoseNodesTheLayersReach) {
  for (const Fixture &fx : fixtures())
    for (int d = 1; d <= 4; d++) {
      const int nbrCorners = [&] {
        int n = 0;
        for (const Element &e : fx.elements)
          for (int v : e.corners) n = std::max(n, v);
        return n;
      }();
      for (int layers = 1; layers <= 3; layers++) {
        for (size_t i = 1; i <= fx.elements.size(); i++) {
          Built b;
          build(fx, d, b);
          ZubInt_Status st{};
          const std::set<int> want = expectedForElement(b, i, layers);
          ASSERT_EQ(0, zub_ModifyObjectToMinimesh(b.m.obj, b.seeds[i].first, b.seeds[i].second, layers, &st));
          EXPECT_EQ(want, keptRefs(b.m.obj))
              << fx.what << ", degree " << d << ", element " << i << ", " << layers << " layers";
        }
        for (int v = 1; v <= nbrCorners && layers <= 2; v++) {
          Built b;
          build(fx, d, b);
          ZubInt_Status st{};
          const std::set<int> want = expectedForVertex(b, v, layers);
          ASSERT_EQ(0, zub_ModifyObjectToMinimesh(b.m.obj, 1, v, layers, &st));
          EXPECT_EQ(want, keptRefs(b.m.obj))
              << fx.what << ", degree " << d << ", vertex " << v << ", " << layers << " layers";
        }
      }
    }
}

// References of the elements whose flag is set, by kind.
std::set<int> flaggedRefs(zub_object *obj, int *const kept[ZUB_MINIMESH_TYPE_SLOTS]) {
  std::set<int> r;
  for (const ZubKind &k : zubKinds)
    if (k.latKind != ZUB_LAT_EDG && k.deg > 0) {
      EXPECT_EQ(kept[k.typ] != nullptr, obj->*k.nbr > 0) << k.word;
      for (int e = 1; kept[k.typ] && e <= obj->*k.nbr; e++)
        if (kept[k.typ][e]) r.insert((obj->*k.ref)[e]);
    }
  return r;
}

// The window's road: the layers grown as its mini-mesh start and "+" grow them (the seed's
// nodes in layer 1, level 1, then one ring a press), the object left whole, and the kept
// elements asked for. They are those the brute force finds, and the object is unchanged.
TEST(EditMiniMeshRings, KeptElementsOfGrownLayersAreThoseTheLayersReach) {
  for (const Fixture &fx : fixtures())
    for (int d = 1; d <= 4; d++)
      for (int layers = 1; layers <= 3; layers++)
        for (size_t i = 1; i <= fx.elements.size(); i++) {
          Built b;
          build(fx, d, b);
          zub_object *obj = b.m.obj;
          ASSERT_EQ(0, zub_InitializeMiniMesh(obj));
          int count = 0, nod = 0;
          ZubInt_Status st{};
          const int *rows = (const int *)zub_GetIndicesArray(obj, b.seeds[i].first, &count, &nod, &st);
          ASSERT_NE(rows, nullptr);
          for (int j = 0; j < nod; j++) obj->miniMeshLayer[rows[(size_t)b.seeds[i].second * nod + j]] = 1;
          obj->nbrMiniMeshLayers = 1;
          for (int k = 1; k < layers; k++) ASSERT_EQ(0, zub_OneMoreVisibleMiniMesh(obj));
          const std::set<int> before = keptRefs(obj);
          int *kept[ZUB_MINIMESH_TYPE_SLOTS];
          ASSERT_EQ(0, zub_GetMiniMeshKeptElements(obj, kept, &st)) << st.msg;
          EXPECT_EQ(expectedForElement(b, i, layers), flaggedRefs(obj, kept))
              << fx.what << ", degree " << d << ", element " << i << ", " << layers << " layers";
          EXPECT_EQ(before, keptRefs(obj)) << fx.what;
          EXPECT_EQ(layers, obj->nbrMiniMeshLayers);
          zub_FreeMiniMeshKeptElements(kept);
          for (int *k : kept) EXPECT_EQ(k, nullptr);
        }
}

TEST(EditMiniMeshRings, KeptElementsNeedAnObjectWithLayers) {
  int *kept[ZUB_MINIMESH_TYPE_SLOTS];
  for (int *&k : kept) k = (int *)&kept;  // anything but null: the call must null them
  ZubInt_Status st{};
  EXPECT_EQ(2, zub_GetMiniMeshKeptElements(nullptr, kept, &st));
  EXPECT_STREQ(st.msg, "NULL (ZubObject) parameter on input\n");
  for (int *k : kept) EXPECT_EQ(k, nullptr);
  Built b;
  build(fixtureNamed("two cubes of 6 pyramids around their centres"), 1, b);
  EXPECT_EQ(2, zub_GetMiniMeshKeptElements(b.m.obj, kept, &st));
  EXPECT_STREQ(st.msg, "No mini-mesh layers in the object\n");
  for (int *k : kept) EXPECT_EQ(k, nullptr);
  EXPECT_EQ(2, zub_GetMiniMeshKeptElements(b.m.obj, nullptr, &st));
  // Layers set up but no seed: level 0 keeps nothing, yet every kind with elements has flags.
  ASSERT_EQ(0, zub_InitializeMiniMesh(b.m.obj));
  ASSERT_EQ(0, zub_GetMiniMeshKeptElements(b.m.obj, kept, &st));
  EXPECT_EQ(std::set<int>(), flaggedRefs(b.m.obj, kept));
  zub_FreeMiniMeshKeptElements(kept);
  zub_FreeMiniMeshKeptElements(nullptr);
}

// Two layers grown from pyramid 1, on the side y = 0 of the first cube, over the pyramids of
// two cubes with their boundary quadrilaterals. The ten pyramids sharing a vertex with it bring
// every vertex of the two cubes into the layers, so at degree 1 the two on the second cube's far
// sides y = 1 and x = 2 (pyramids 8 and 12) stay too, with the boundary faces under them (faces
// 7 and 10): no dent. At degree 2 the edge the two share, (2, 1, 0)-(2, 1, 1), lies on no
// pyramid of the rings: its middle node is outside the layers, and they go with their faces.
TEST(EditMiniMeshRings, PyramidsOfTheFarSidesStayWhereTheLayersReachAllTheirNodes) {
  const Fixture fx = fixtureNamed("the same pyramids with their boundary quadrilaterals");
  ASSERT_EQ(10u, fx.faces.size()) << fx.what;
  const std::set<int> rings = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009};
  std::set<int> whole = rings;
  whole.insert({8, 12, 1007, 1010});
  for (int d = 1; d <= 2; d++) {
    Built b;
    build(fx, d, b);
    ZubInt_Status st{};
    ASSERT_EQ(0, zub_ModifyObjectToMinimesh(b.m.obj, kPyr.typ[d], 1, 2, &st));
    EXPECT_EQ(d == 1 ? whole : rings, keptRefs(b.m.obj)) << d;
  }
}

}  // namespace
