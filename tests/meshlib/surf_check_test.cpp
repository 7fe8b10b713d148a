// Surface check and reconstruction of a whole mesh: missing boundary faces appended with the
// reference of their region, surface fields rebuilt, files written on request.
#include "tests/meshlib/surf_fixture.h"

#include "bench/tet_grid.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>

namespace {

// The twelve boundary triangles of the six-tetrahedra cube, each in the orientation of the
// tetrahedron face it lies on (worked out from the tetrahedra: face i omits vertex i).
Rows cubeBoundary() {
  std::map<std::vector<int>, int> count;
  for (const auto &t : cubeTetrahedra())
    for (int skip = 0; skip < 4; skip++) {
      std::vector<int> f;
      for (int k = 0; k < 4; k++)
        if (k != skip) f.push_back(t[size_t(k)]);
      std::sort(f.begin(), f.end());
      count[f]++;
    }
  Rows out;
  for (const auto &c : count)
    if (c.second == 1) out.push_back(c.first);
  return out;
}

// A per-element scalar field on the tetrahedra: element e holds 10 e.
void tetrahedronField(SurfMesh &m) {
  zub_solution *rec = zub_addsol(nullptr);
  rec->own = 1, rec->dim = 3, rec->nbrEnt = m.obj->nbrTet, rec->kind = 1, rec->nbrNod = 1, rec->deg = 0;
  rec->sol = static_cast<double *>(calloc(size_t(m.obj->nbrTet) + 1, sizeof(double)));
  for (int e = 1; e <= m.obj->nbrTet; e++) rec->sol[e] = 10 * e;
  m.obj->tetSol = rec;
}

struct TempDir {
  std::string path;
  TempDir() {
    char name[] = "/tmp/zub-surfcheck-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~TempDir() {
    for (const char *f : {"/out.mesh", "/out.sol"}) unlink((path + f).c_str());
    rmdir(path.c_str());
  }
  bool has(const char *f) const {
    struct stat st;
    return stat((path + f).c_str(), &st) == 0;
  }
};

TEST(SurfaceCheck, AddsExactlyTheMissingFacesWithTheirRegionReference) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra(), {3, 3, 3, 3, 3, 3});
  Rows all = cubeBoundary();
  const std::set<std::vector<int>> dropped = {all[2], all[7], all[8]};
  Rows kept;
  for (const auto &f : all)
    if (!dropped.count(f)) kept.push_back(f);
  m.elements(5, kept, std::vector<int>(kept.size(), 77));
  tetrahedronField(m);
  std::string out = stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 0, 1), 0); });
  EXPECT_NE(out.find("  3 missing triangles faces are added \n \n"), std::string::npos) << out;
  ASSERT_EQ(m.obj->nbrTri, 12);
  std::set<std::vector<int>> added;
  for (int j = 1; j <= 9; j++) {
    EXPECT_EQ(std::vector<int>(m.obj->triIdx + 3 * j, m.obj->triIdx + 3 * j + 3), kept[size_t(j - 1)]);
    EXPECT_EQ(m.obj->triRef[j], 77);
  }
  for (int j = 10; j <= 12; j++) {
    added.insert(sortedCorners(m.obj->triIdx + 3 * j, 3));
    EXPECT_EQ(m.obj->triRef[j], 3);
  }
  EXPECT_EQ(added, dropped);
  // Every triangle now carries the value of the tetrahedron it bounds.
  const zub_solution *f = m.obj->triSol;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->nbrEnt, 12);
  for (int j = 1; j <= 12; j++) {
    std::vector<int> tri = sortedCorners(m.obj->triIdx + 3 * j, 3);
    int owner = 0;
    const Rows tets = cubeTetrahedra();
    for (size_t e = 0; e < tets.size(); e++) {
      std::set<int> s(tets[e].begin(), tets[e].end());
      if (s.count(tri[0]) && s.count(tri[1]) && s.count(tri[2])) owner = int(e) + 1;
    }
    EXPECT_EQ(f->sol[j], 10.0 * owner) << "triangle " << j;
  }
}

TEST(SurfaceCheck, CompleteSurfaceIsWrittenUnchanged) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  m.elements(5, cubeBoundary());
  tetrahedronField(m);
  TempDir dir;
  const std::string mesh = dir.path + "/out.mesh", sol = dir.path + "/out.sol";
  std::string out = stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, mesh.c_str(), sol.c_str(), 1, 0), 0); });
  EXPECT_EQ(m.obj->nbrTri, 12);
  EXPECT_NE(out.find("  %% Mesh written in " + mesh + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  %% Solution written in " + sol + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("faces are added"), std::string::npos) << out;
  // Read back: the same mesh.
  SurfMesh back;
  ASSERT_EQ(zub_OpenMesh(back.obj, mesh.c_str(), &back.status), 0) << back.status.msg;
  EXPECT_EQ(back.obj->nbrTri, 12);
  EXPECT_EQ(back.obj->nbrTet, 6);
}

TEST(SurfaceCheck, WriteFlagOtherThanOneWritesNothing) {
  SurfMesh m;
  m.vertices(cubeVertices());
  m.elements(8, cubeTetrahedra());
  TempDir dir;
  const std::string mesh = dir.path + "/out.mesh", sol = dir.path + "/out.sol";
  std::string out = stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, mesh.c_str(), sol.c_str(), 2, 0), 0); });
  EXPECT_FALSE(dir.has("/out.mesh"));
  EXPECT_FALSE(dir.has("/out.sol"));
  EXPECT_EQ(m.obj->nbrTri, 12);
  EXPECT_EQ(out, "");  // quiet: no counts, no summaries
  // write 1 without a field name writes only the mesh
  SurfMesh m2;
  m2.vertices(cubeVertices());
  m2.elements(8, cubeTetrahedra());
  stdoutOf([&] { zub_CheckSurfMesh(m2.obj, mesh.c_str(), nullptr, 1, 0); });
  EXPECT_TRUE(dir.has("/out.mesh"));
  EXPECT_FALSE(dir.has("/out.sol"));
}

// A requested write that fails (the parent is a regular file, which fails for root too) is
// the call's result: the mesh, the fields, or both.
TEST(SurfaceCheck, FailedWriteGivesTwo) {
  TempDir dir;
  const std::string good = dir.path + "/out", bad = dir.path + "/file/out";
  FILE *f = fopen((dir.path + "/file").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  struct Case {
    std::string mesh, sol;
    int want;
  } cases[] = {{good + ".mesh", good + ".sol", 0},
               {bad + ".mesh", good + ".sol", 2},
               {good + ".mesh", bad + ".sol", 2},
               {bad + ".mesh", bad + ".sol", 2}};
  for (const Case &c : cases) {
    SurfMesh m;
    m.vertices(cubeVertices());
    m.elements(8, cubeTetrahedra());
    tetrahedronField(m);
    int rc = -1;
    stdoutOf([&] { rc = zub_CheckSurfMesh(m.obj, c.mesh.c_str(), c.sol.c_str(), 1, 0); });
    EXPECT_EQ(rc, c.want) << c.mesh << " " << c.sol;
    unlink((good + ".mesh").c_str());
    unlink((good + ".sol").c_str());
  }
  unlink((dir.path + "/file").c_str());
}

TEST(SurfaceCheck, SurfaceOfAnotherDegreeIsNotCompared) {
  // Degree-2 tetrahedron with degree-1 boundary triangles: its four faces come as degree-2
  // triangles and the degree-1 ones stay.
  SurfMesh m;
  m.vertices(std::vector<std::array<double, 3>>(10, std::array<double, 3>{0, 0, 0}));
  m.elements(15, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {5});
  m.elements(5, {{2, 3, 4}, {4, 3, 1}, {4, 1, 2}, {2, 1, 3}});
  stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 0, 0), 0); });
  EXPECT_EQ(m.obj->nbrTri, 4);
  ASSERT_EQ(m.obj->nbrP2Tri, 4);
  for (int j = 1; j <= 4; j++) EXPECT_EQ(m.obj->p2TriRef[j], 5);
}

// ---- hybrid meshes: faces shared by elements of two kinds ----

// One element of a hybrid mesh: its kind (0 tetrahedron, 1 pyramid, 2 prism, 3 hexahedron),
// its corners in the mesh format's order, its reference.
struct Cell {
  int kind;
  std::vector<int> corners;
  int ref = 1;
};

// The faces of each kind as corner positions, from the mesh format's numbering: a pyramid's
// base 0..3 under apex 4, a prism's triangles 0..2 and 3..5 with corner i above corner i - 3,
// a hexahedron's bottom 0..3 under its top 4..7.
const std::vector<std::vector<int>> kCornerFaces[4] = {
    {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}},
    {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
    {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
    {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};

// The true boundary by brute force: every face of every element as its sorted corners, kept
// when no other element of the same reference has it; with its reference. byRef false merges
// the references (the window's search does not look at them).
std::multiset<std::pair<std::vector<int>, int>> trueBoundary(const std::vector<Cell> &cells, bool byRef = true) {
  std::multiset<std::pair<std::vector<int>, int>> faces, once;
  for (const Cell &c : cells)
    for (const auto &f : kCornerFaces[c.kind]) {
      std::vector<int> v;
      for (int k : f) v.push_back(c.corners[size_t(k)]);
      std::sort(v.begin(), v.end());
      faces.insert({v, byRef ? c.ref : 0});
    }
  for (const auto &f : faces)
    if (faces.count(f) == 1) once.insert(f);
  return once;
}

// The cells written into m at degree 1 or 2. At degree 2 each element's high-order nodes are
// vertices of its own: only corners name a face, so the search must match the faces by them.
void writeCells(SurfMesh &m, const std::vector<Cell> &cells, int nbrCorners, int degree) {
  static const int kCodes[3][4] = {{}, {8, 9, 10, 11}, {15, 17, 18, 16}};
  static const int kNodes[3][4] = {{}, {4, 5, 6, 8}, {10, 14, 18, 27}};
  int next = nbrCorners;
  for (int kind = 0; kind < 4; kind++) {
    Rows rows;
    std::vector<int> refs;
    for (const Cell &c : cells) {
      if (c.kind != kind) continue;
      std::vector<int> row = c.corners;
      while (int(row.size()) < kNodes[degree][kind]) row.push_back(++next);
      rows.push_back(row);
      refs.push_back(c.ref);
    }
    if (!rows.empty()) m.elements(kCodes[degree][kind], rows, refs);
  }
  m.vertices(std::vector<std::array<double, 3>>(size_t(next), std::array<double, 3>{0, 0, 0}));
}

TEST(SurfaceCheck, HybridMeshesGainTheirTrueBoundaryOnly) {
  // Corner numbers: the unit cube 1..8 (1 at the origin, 2 (1,0,0), 3 (1,1,0), 4 (0,1,0), 5..8
  // above them), then points of the case outside it.
  struct Case {
    const char *name;
    std::vector<Cell> cells;
    int nbrCorners;
  } cases[] = {
      // Triangles shared.
      {"tetrahedron on a pyramid's side", {{1, {1, 2, 3, 4, 9}}, {0, {2, 10, 3, 9}}}, 10},
      {"tetrahedron on a prism's triangle", {{2, {1, 2, 4, 5, 6, 8}}, {0, {5, 6, 8, 9}}}, 9},
      {"pyramid on a prism's triangle", {{2, {1, 2, 4, 5, 6, 8}}, {1, {5, 6, 10, 9, 8}}}, 10},
      // Quadrilaterals shared.
      {"pyramid on a prism's side", {{2, {1, 2, 4, 5, 6, 8}}, {1, {1, 5, 6, 2, 9}}}, 9},
      {"pyramid on a hexahedron", {{3, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, {5, 6, 7, 8, 9}}}, 9},
      {"prism on a hexahedron", {{3, {1, 2, 3, 4, 5, 6, 7, 8}}, {2, {2, 9, 6, 3, 10, 7}}}, 10},
      // One hexahedron (x in 0..1), two prisms (1..2) and six pyramids around the centre 17
      // of the cube 2..3: 12 quadrilaterals and 4 triangles.
      {"hexahedron, prisms and pyramids",
       {{3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {2, {2, 9, 6, 3, 10, 7}},
        {2, {9, 11, 6, 10, 12, 7}},
        {1, {9, 10, 12, 11, 17}},
        {1, {13, 15, 16, 14, 17}},
        {1, {9, 11, 14, 13, 17}},
        {1, {10, 15, 16, 12, 17}},
        {1, {9, 13, 15, 10, 17}},
        {1, {11, 12, 16, 14, 17}}},
       17},
      // Two regions: their interface bounds each, once from each side.
      {"prism and hexahedron of two references",
       {{3, {1, 2, 3, 4, 5, 6, 7, 8}, 1}, {2, {2, 9, 6, 3, 10, 7}, 2}},
       10},
  };
  for (const Case &c : cases)
    for (int degree : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", degree " + std::to_string(degree));
      const auto want = trueBoundary(c.cells);
      SurfMesh m;
      writeCells(m, c.cells, c.nbrCorners, degree);
      stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 0, 0), 0); });
      std::multiset<std::pair<std::vector<int>, int>> got;
      const int triTyp = degree == 1 ? 5 : 13, quaTyp = degree == 1 ? 7 : 14;
      for (int typ : {triTyp, quaTyp}) {
        int n = 0, nodes = 0;
        const int *idx = static_cast<const int *>(zub_GetIndicesArray(m.obj, typ, &n, &nodes, &m.status));
        const int *ref = zub_GetReferenceArray(m.obj, typ, &m.status);
        for (int j = 1; j <= n; j++) got.insert({sortedCorners(idx + j * nodes, typ == triTyp ? 3 : 4), ref[j]});
      }
      EXPECT_EQ(got, want);

      // The window's search, over every kind at once, finds the same faces.
      SurfMesh w;
      writeCells(w, c.cells, c.nbrCorners, degree);
      const int types[2][4] = {{8, 9, 10, 11}, {15, 17, 18, 16}};
      int nbrTri[4], nbrQua[4], triSiz = 0, quaSiz = 0;
      int *triNod[4] = {}, *triPar[4] = {}, *quaNod[4] = {}, *quaPar[4] = {};
      stdoutOf([&] {
        zub_GetSurfaceMeshFromVolumeMeshAllTyp(w.obj, types[degree - 1], nbrTri, triNod, triPar, nullptr, &triSiz,
                                               nbrQua, quaNod, quaPar, nullptr, &quaSiz, &w.status);
      });
      std::multiset<std::pair<std::vector<int>, int>> window;
      for (int k = 0; k < 4; k++) {
        for (int f = 0; f < nbrTri[k]; f++) window.insert({sortedCorners(triNod[k] + f * triSiz, 3), 0});
        for (int f = 0; f < nbrQua[k]; f++) window.insert({sortedCorners(quaNod[k] + f * quaSiz, 4), 0});
        for (int *p : {triNod[k], triPar[k], quaNod[k], quaPar[k]}) free(p);
      }
      EXPECT_EQ(window, trueBoundary(c.cells, false));
    }
}

// ---- a vertex shared by every element ----

// A star ball: every tetrahedron holds the centre, vertex 1, so the centre is the smallest
// corner of three faces of each. The tetrahedra of the northern bands have reference 1, the
// others 2; the faces of the fan between them (the centre and two points of the middle ring)
// bound both regions. Some of them come as surface triangles of reference 77 (every third,
// with its corners rotated); the tetrahedra carry the value 10 e. What is added must be the
// brute-force boundary of each region, less the faces given, each face once per region,
// turned away from its region's tetrahedron; each given triangle takes the value of its
// tetrahedron of reference 2 (the later of the two).
TEST(SurfaceCheck, StarBallAroundOneVertexGainsEachBoundaryFaceOnceOutward) {
  // The centre meets 3 faces per tetrahedron: 126 (a window read from its start), 132 (one
  // just past it, hashed) and 6900.
  const int sizes[3][2] = {{2, 21}, {2, 22}, {24, 50}};
  for (const auto &size : sizes) {
    const int nlat = size[0], nlon = size[1], middle = nlat / 2;
    SCOPED_TRACE(std::to_string(nlat) + " x " + std::to_string(nlon) + " cells");
    SurfMesh m;
    zub_FreeInterface(&m.obj);
    zub_NewInterface(&m.obj);
    zubBenchStarBall(m.obj, nlat, nlon);
    const int nbrTet = m.obj->nbrTet;
    ASSERT_EQ(nbrTet, 2 * nlon * (nlat - 1));
    const double *crd = m.obj->verCrd;
    // The regions: a tetrahedron's sphere triangle lies north of the middle ring when its lowest
    // point is at or above it (the rings are at z = cos(pi i / nlat)).
    const double zMiddle = cos(3.14159265358979323846 * middle / nlat);
    for (int e = 1; e <= nbrTet; e++) {
      const int *t = m.obj->tetIdx + 4 * e;
      double low = 2;
      for (int k = 1; k < 4; k++) low = std::min(low, crd[3 * t[k] + 2]);
      m.obj->tetRef[e] = low > zMiddle - 1e-9 ? 1 : 2;
    }
    // Brute force: every face of every tetrahedron, sorted, with its reference and element.
    std::map<std::pair<std::vector<int>, int>, std::vector<int>> owners;
    for (int e = 1; e <= nbrTet; e++) {
      const int *t = m.obj->tetIdx + 4 * e;
      for (int skip = 0; skip < 4; skip++) {
        std::vector<int> f;
        for (int k = 0; k < 4; k++)
          if (k != skip) f.push_back(t[k]);
        std::sort(f.begin(), f.end());
        owners[{f, m.obj->tetRef[e]}].push_back(e);
      }
    }
    std::map<std::vector<int>, std::vector<int>> fan;  // the faces bounding both regions: their tetrahedra
    for (const auto &o : owners)
      if (o.second.size() == 1 && owners.count({o.first.first, 3 - o.first.second}))
        fan[o.first.first].push_back(o.second[0]);
    ASSERT_EQ(int(fan.size()), nlon);
    Rows given;
    std::set<std::vector<int>> givenSet;
    int j = 0;
    for (const auto &f : fan)
      if (j++ % 3 == 0) {
        given.push_back({f.first[1], f.first[2], f.first[0]});
        givenSet.insert(f.first);
      }
    m.elements(5, given, std::vector<int>(given.size(), 77));
    tetrahedronField(m);
    std::multiset<std::pair<std::vector<int>, int>> want;
    for (const auto &o : owners)
      if (o.second.size() == 1 && !givenSet.count(o.first.first)) want.insert(o.first);
    // By hand: one sphere triangle per tetrahedron, and each fan face not given twice.
    ASSERT_EQ(int(want.size()), nbrTet + 2 * (nlon - int(given.size())));

    stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 0, 0), 0); });
    const int nbrGiven = int(given.size());
    ASSERT_EQ(m.obj->nbrTri, nbrGiven + int(want.size()));
    std::multiset<std::pair<std::vector<int>, int>> got;
    for (int t = nbrGiven + 1; t <= m.obj->nbrTri; t++) {
      const int *v = m.obj->triIdx + 3 * t;
      const int ref = m.obj->triRef[t];
      const std::vector<int> key = sortedCorners(v, 3);
      got.insert({key, ref});
      const auto o = owners.find({key, ref});
      ASSERT_NE(o, owners.end()) << "triangle " << t;
      // Outward: the normal points away from the fourth vertex of its tetrahedron.
      const int *tet = m.obj->tetIdx + 4 * o->second[0];
      int apex = 0;
      for (int k = 0; k < 4; k++)
        if (std::find(key.begin(), key.end(), tet[k]) == key.end()) apex = tet[k];
      const double *a = crd + 3 * v[0], *b = crd + 3 * v[1], *c = crd + 3 * v[2], *p = crd + 3 * apex;
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      EXPECT_GT(n[0] * (a[0] - p[0]) + n[1] * (a[1] - p[1]) + n[2] * (a[2] - p[2]), 0) << "triangle " << t;
    }
    EXPECT_EQ(got, want);
    for (int t = 1; t <= nbrGiven; t++) EXPECT_EQ(m.obj->triRef[t], 77);
    const zub_solution *f = m.obj->triSol;
    ASSERT_NE(f, nullptr);
    for (int t = 1; t <= nbrGiven; t++) {
      const std::vector<int> key = sortedCorners(m.obj->triIdx + 3 * t, 3);
      EXPECT_EQ(f->sol[t], 10.0 * owners.at({key, 2})[0]) << "given triangle " << t;
    }
  }
}

// ---- an edge shared by every element ----

// Sectors all around the axis 1-2 (zubBenchAxisFan: prisms, then tetrahedra), the rim numbered
// at random around the axis when asked, references 1 and 2 in bands of `band` sectors (1
// throughout when band is 0). Some faces come as surface faces of reference 77, in the order of
// their element face turned on by one corner: every fifth face on the boundary of a region
// (the interfaces between bands among them) and every fourth inside one, which two elements
// of one region have. Expected values by brute force over every face of every element.
struct AxisFanCase {
  std::vector<Cell> cells;  // prisms, then tetrahedra, each kind in element order
  std::vector<int> number;  // of each cell among the elements of its kind, from 1
  std::vector<std::array<double, 3>> crd;
  // Per face (sorted corners, reference): the cells that have it, with their local face.
  std::map<std::pair<std::vector<int>, int>, std::vector<std::pair<int, int>>> owners;
  std::map<std::vector<int>, std::vector<int>> given;  // sorted corners: the face as given
  int nbrCorners = 0;

  AxisFanCase(int tets, int prisms, int band, bool shuffled) {
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    zubBenchAxisFan(o, tets, prisms);
    if (shuffled) zubBenchShuffleVertices(o, 3, 1234567);
    nbrCorners = o->nbrVer;
    for (int v = 1; v <= o->nbrVer; v++) crd.push_back({o->verCrd[3 * v], o->verCrd[3 * v + 1], o->verCrd[3 * v + 2]});
    auto ref = [band](int sector) { return band ? 1 + sector / band % 2 : 1; };
    for (int e = 1; e <= o->nbrPri; e++) {
      cells.push_back({2, std::vector<int>(o->priIdx + 6 * e, o->priIdx + 6 * e + 6), ref(e - 1)});
      number.push_back(e);
    }
    for (int e = 1; e <= o->nbrTet; e++) {
      cells.push_back({0, std::vector<int>(o->tetIdx + 4 * e, o->tetIdx + 4 * e + 4), ref(prisms + e - 1)});
      number.push_back(e);
    }
    zub_FreeInterface(&o);
    for (int c = 0; c < int(cells.size()); c++)
      for (int f = 0; f < int(kCornerFaces[cells[c].kind].size()); f++)
        owners[{sortedCorners(cycle(c, f).data(), int(cycle(c, f).size())), cells[c].ref}].push_back({c, f});
    int boundary = 0, inside = 0;
    for (const auto &o2 : owners) {
      const std::vector<int> &key = o2.first.first;
      const bool pick = o2.second.size() == 1 ? boundary++ % 5 == 0 : inside++ % 4 == 0;
      if (!pick || given.count(key)) continue;
      std::vector<int> face = cycle(o2.second[0].first, o2.second[0].second);
      std::rotate(face.begin(), face.begin() + 1, face.end());
      given[key] = face;
    }
  }

  // The corners of face f of cell c, in the order the cell goes round it.
  std::vector<int> cycle(int c, int f) const {
    std::vector<int> v;
    for (int k : kCornerFaces[cells[size_t(c)].kind][size_t(f)]) v.push_back(cells[size_t(c)].corners[size_t(k)]);
    return v;
  }

  // The mesh at degree 1 or 2 with the given faces.
  void write(SurfMesh &m, int degree) const {
    writeCells(m, cells, nbrCorners, degree);
    for (int v = 1; v <= nbrCorners; v++)
      for (int k = 0; k < 3; k++) m.obj->verCrd[3 * v + k] = crd[size_t(v - 1)][size_t(k)];
    Rows srf[2];
    for (const auto &g : given) {
      std::vector<int> row = g.second;
      // The other nodes of a degree-2 face name no face: any vertex does.
      const int nodes = row.size() == 3 ? (degree == 1 ? 3 : 6) : (degree == 1 ? 4 : 9);
      while (int(row.size()) < nodes) row.push_back(g.second[0]);
      srf[g.second.size() == 3 ? 0 : 1].push_back(row);
    }
    const int codes[3][2] = {{}, {5, 7}, {13, 14}};
    for (int s = 0; s < 2; s++)
      if (!srf[s].empty()) m.elements(codes[degree][s], srf[s], std::vector<int>(srf[s].size(), 77));
  }
};

TEST(SurfaceCheck, ElementsAroundOneEdgeGainTheirTrueBoundaryOnceOutward) {
  // The axis end 1 is the smallest corner of 3 faces of each sector: 42 sectors make a window
  // of 126 read from its start, 43 one of 129 just past it, hashed, 1200 a long hashed one.
  const struct {
    const char *name;
    int tets, prisms, band;
    bool shuffled;
  } cases[] = {
      {"cone of 42", 42, 0, 0, false},
      {"cone of 43", 43, 0, 0, false},
      {"cone of 1200", 1200, 0, 0, false},
      {"cone of 1200, rim at random", 1200, 0, 0, true},
      {"fan of 43 prisms", 0, 43, 0, false},
      {"fan of 1200 prisms in bands of 7", 0, 1200, 7, false},
      {"half cone, half fan", 600, 600, 0, false},
      {"half cone, half fan in bands of 5, rim at random", 600, 600, 5, true},
  };
  for (const auto &c : cases) {
    const AxisFanCase fan(c.tets, c.prisms, c.band, c.shuffled);
    std::multiset<std::pair<std::vector<int>, int>> want;
    for (const auto &o : fan.owners)
      if (o.second.size() == 1 && !fan.given.count(o.first.first)) want.insert(o.first);
    for (int degree : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", degree " + std::to_string(degree));
      SurfMesh m;
      fan.write(m, degree);
      const int srfTyp[2] = {degree == 1 ? 5 : 13, degree == 1 ? 7 : 14};
      int before[2];
      for (int s = 0; s < 2; s++) zub_GetNumberOfEntities(m.obj, srfTyp[s], &before[s], &m.status);
      stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 0, 0), 0); });
      std::multiset<std::pair<std::vector<int>, int>> got;
      for (int s = 0; s < 2; s++) {
        int n = 0, nodes = 0;
        const int *idx = static_cast<const int *>(zub_GetIndicesArray(m.obj, srfTyp[s], &n, &nodes, &m.status));
        const int *ref = zub_GetReferenceArray(m.obj, srfTyp[s], &m.status);
        for (int j = before[s] + 1; j <= n; j++) {
          const int *v = idx + size_t(j) * size_t(nodes);
          const std::vector<int> key = sortedCorners(v, 3 + s);
          got.insert({key, ref[j]});
          const auto o = fan.owners.find({key, ref[j]});
          ASSERT_NE(o, fan.owners.end()) << "face " << j;
          // Every node as the element's face lists it, turned away from the element.
          const int cell = o->second[0].first;
          const Cell &e = fan.cells[size_t(cell)];
          int nbrFac = 0, nbrNodFac[6], lst[6][25];
          ASSERT_EQ(zub_GetEntityFaces(m.obj, fan.number[size_t(cell)], degree == 1 ? (e.kind ? 10 : 8) : (e.kind ? 18 : 15),
                                       &nbrFac, nbrNodFac, lst, &m.status),
                    0);
          int f = 0;
          while (f < nbrFac && sortedCorners(lst[f], 3 + s) != key) f++;
          ASSERT_LT(f, nbrFac) << "face " << j;
          EXPECT_EQ(std::vector<int>(v, v + nodes), std::vector<int>(lst[f], lst[f] + nbrNodFac[f])) << "face " << j;
          double mid[3] = {0, 0, 0};
          for (int corner : e.corners)
            for (int k = 0; k < 3; k++) mid[k] += m.crd(corner)[k] / double(e.corners.size());
          const double *a = m.crd(v[0]), *b = m.crd(v[1]), *d = m.crd(v[2]);
          const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
          const double nrm[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
          EXPECT_GT(nrm[0] * (a[0] - mid[0]) + nrm[1] * (a[1] - mid[1]) + nrm[2] * (a[2] - mid[2]), 0) << "face " << j;
        }
      }
      EXPECT_EQ(got, want);
    }
  }
}

// The links the two searches of one kind give the faces of an axis fan: the search of the
// missing faces names the last element visited (references ascending, then elements), the
// link-only call the first element of the highest reference; both with the corner positions of
// the face as the element lists it.
TEST(SurfaceByReference, FacesAroundOneEdgeLinkTheLastOrTheFirstElement) {
  const AxisFanCase fan(600, 600, 5, true);
  for (int degree : {1, 2}) {
    SurfMesh m;
    fan.write(m, degree);
    const int srfTyp[2] = {degree == 1 ? 5 : 13, degree == 1 ? 7 : 14};
    const int volTyp[2][2] = {{8, 10}, {15, 18}};  // tetrahedra, prisms
    int nbrSrf[2], nodes[2];
    const int *srf[2];
    for (int s = 0; s < 2; s++)
      srf[s] = static_cast<const int *>(zub_GetIndicesArray(m.obj, srfTyp[s], &nbrSrf[s], &nodes[s], &m.status));
    for (int kind : {0, 2}) {
      const int typ = volTyp[degree - 1][kind ? 1 : 0];
      SCOPED_TRACE("degree " + std::to_string(degree) + ", type " + std::to_string(typ));
      LinkRows last[2] = {LinkRows(nbrSrf[0]), LinkRows(nbrSrf[1])}, first[2] = {LinkRows(nbrSrf[0]), LinkRows(nbrSrf[1])};
      int nbrRef = 0, nbrInvalid = 0, triSiz = 0, quaSiz = 0;
      int *refs = nullptr, *nbrTri = nullptr, *nbrQua = nullptr;
      int **triNod = nullptr, **triPar = nullptr, **quaNod = nullptr, **quaPar = nullptr;
      stdoutOf([&] {
        EXPECT_EQ(zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(m.obj, typ, &nbrRef, &nbrInvalid, &refs, &nbrTri, &triNod,
                                                              &triPar, last[0].data(), &triSiz, &nbrQua, &quaNod,
                                                              &quaPar, last[1].data(), &quaSiz, &m.status),
                  0);
        EXPECT_EQ(zub_SetSurface2VolumeByTypAndRef(m.obj, typ, first[0].data(), first[1].data(), &m.status), 0);
      });
      for (int r = 0; r < nbrRef; r++) free(triNod[r]), free(triPar[r]), free(quaNod[r]), free(quaPar[r]);
      free(triNod), free(triPar), free(quaNod), free(quaPar), free(nbrTri), free(nbrQua), free(refs);
      for (int s = 0; s < 2; s++)
        for (int j = 1; j <= nbrSrf[s]; j++) {
          const int *v = srf[s] + size_t(j) * size_t(nodes[s]);
          const std::vector<int> key = sortedCorners(v, 3 + s);
          // The cells of the kind that have the face, by (reference, element).
          std::vector<std::pair<int, int>> by;
          for (int ref : {1, 2}) {
            const auto o = fan.owners.find({key, ref});
            if (o == fan.owners.end()) continue;
            for (const auto &cf : o->second)
              if (fan.cells[size_t(cf.first)].kind == kind) by.push_back({ref, fan.number[size_t(cf.first)]});
          }
          std::sort(by.begin(), by.end());
          if (by.empty()) {
            EXPECT_EQ(last[s][j][0], 0) << "face " << j;
            EXPECT_EQ(first[s][j][0], 0) << "face " << j;
            continue;
          }
          int earliest = 0;
          while (by[size_t(earliest)].first != by.back().first) earliest++;
          const std::pair<const LinkRows &, int> expect[2] = {{last[s], by.back().second},
                                                              {first[s], by[size_t(earliest)].second}};
          for (const auto &x : expect) {
            const std::array<int, 6> &row = x.first[j];
            EXPECT_EQ(row[0], typ) << "face " << j;
            EXPECT_EQ(row[1], x.second) << "face " << j;
            int nbrFac = 0, nbrNodFac[6], lst[6][25];
            ASSERT_EQ(zub_GetEntityFaces(m.obj, row[1], typ, &nbrFac, nbrNodFac, lst, &m.status), 0);
            ASSERT_LT(row[2], nbrFac);
            const int *face = lst[row[2]];
            EXPECT_EQ(sortedCorners(face, 3 + s), key) << "face " << j;
            if (s == 0) {
              for (int k = 0; k < 3; k++) EXPECT_EQ(v[row[3 + k]], face[k]) << "face " << j << ", corner " << k;
            } else {
              EXPECT_EQ(face[row[5]], v[0]) << "face " << j;
              EXPECT_EQ(row[4], face[(row[5] + 1) % 4] == v[1] ? 1 : 0) << "face " << j;
              EXPECT_EQ(row[3], 1 - row[4]) << "face " << j;
            }
          }
        }
    }
  }
}

TEST(SurfaceCheck, NoVertexAndNullObject) {
  SurfMesh m;
  std::string out = stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(m.obj, nullptr, nullptr, 1, 1), 0); });
  EXPECT_EQ(out, " checksurfMesh : Mesh with no vertices\n");
  out = stdoutOf([&] { EXPECT_EQ(zub_CheckSurfMesh(nullptr, nullptr, nullptr, 1, 1), 2); });
  EXPECT_EQ(out, "");
}

}  // namespace
