// Regrouping of cut and capping faces by the reference of their parent element; the expected
// orders are written out by hand.
#include "tests/meshlib/cut_fixture.h"

namespace {

// Four tetrahedra with references 7, 3, 7, 3 over five vertices.
void fourTets(CutMesh &m, std::vector<int> refs = {7, 3, 7, 3}) {
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
  m.elements(8, {{1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 5}, {1, 3, 4, 5}}, refs);
}

struct Sorted {
  std::vector<int> nod, par, refs, valid, invalid;
};

Sorted sortCut(CutMesh &m, std::vector<int> nod, std::vector<int> par) {
  int *n = (int *)malloc(sizeof(int) * nod.size()), *p = (int *)malloc(sizeof(int) * par.size());
  std::copy(nod.begin(), nod.end(), n);
  std::copy(par.begin(), par.end(), p);
  zub_RefList *list = nullptr;
  int *refs = nullptr, nbrRef = -1;
  EXPECT_EQ(zub_SortSurfaceCutByRef(m.obj, 8, 5, &list, &refs, (int)par.size() / 3, &n, &p, 3, &nbrRef, &m.status),
            0);
  Sorted s;
  s.nod.assign(n, n + nod.size());
  s.par.assign(p, p + par.size());
  s.refs.assign(refs, refs + nbrRef);
  for (int r = 0; r < nbrRef; r++) {
    s.valid.push_back(list[r].nbrValid);
    s.invalid.push_back(list[r].nbrInvalid);
  }
  zub_FreeRefList(list);
  free(refs), free(n), free(p);
  return s;
}

TEST(CutSortByReference, CutFacesGroupByParentReferenceStably) {
  CutMesh m;
  fourTets(m);
  // Face k (nodes k, k+1, 1) of element k + 1: references 7, 3, 7, 3.
  Sorted s = sortCut(m, {1, 2, 1, 2, 3, 1, 3, 4, 1, 4, 5, 1}, {8, 1, 0, 8, 2, 1, 8, 3, 2, 8, 4, 3});
  EXPECT_EQ(s.refs, (std::vector<int>{3, 7}));
  EXPECT_EQ(s.valid, (std::vector<int>{2, 2}));
  EXPECT_EQ(s.nod, (std::vector<int>{2, 3, 1, 4, 5, 1, 1, 2, 1, 3, 4, 1}));
  EXPECT_EQ(s.par, (std::vector<int>{8, 2, 1, 8, 4, 3, 8, 1, 0, 8, 3, 2}));
}

TEST(CutSortByReference, OneReferenceLeavesTheFacesInPlace) {
  CutMesh m;
  fourTets(m, {5, 5, 5, 5});
  const std::vector<int> nod = {1, 2, 3, 2, 3, 4, 3, 4, 5}, par = {8, 3, 0, 8, 1, 1, 8, 2, 2};
  Sorted s = sortCut(m, nod, par);
  EXPECT_EQ(s.refs, std::vector<int>{5});
  EXPECT_EQ(s.nod, nod);
  EXPECT_EQ(s.par, par);
}

TEST(CutSortByReference, FaceNamingAMissingVertexIsDropped) {
  CutMesh m;
  fourTets(m);
  // The second face (reference 3) names vertex 6 of 5: the other face of 3 moves up, and the
  // last row keeps its old content.
  Sorted s = sortCut(m, {1, 2, 3, 2, 6, 4, 3, 4, 5, 1, 2, 4}, {8, 1, 0, 8, 2, 1, 8, 3, 2, 8, 4, 3});
  EXPECT_EQ(s.refs, (std::vector<int>{3, 7}));
  EXPECT_EQ(s.valid, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.invalid, (std::vector<int>{1, 0}));
  EXPECT_EQ(s.nod, (std::vector<int>{1, 2, 4, 1, 2, 3, 3, 4, 5, 1, 2, 4}));
  EXPECT_EQ(s.par, (std::vector<int>{8, 4, 3, 8, 1, 0, 8, 3, 2, 8, 4, 3}));
}

TEST(CutSortByReference, CappingFacesCarryTheirPointsAndDrawRecords) {
  CutMesh m;
  fourTets(m);
  const int nbrFac = 3, c = 3;
  // Rows 1..3 of parents (type, element, reference); row 0 holds a marker that must stay.
  int *par = (int *)malloc(sizeof(int) * 3 * (nbrFac + 1));
  const int parents[] = {-1, -1, -1, 8, 1, 7, 8, 2, 3, 8, 3, 7};
  std::copy(parents, parents + 12, par);
  // Reference coordinates: point q (from c) holds (q, 0, 0, 0).
  double *wgt = (double *)calloc(4 * (nbrFac + 1) * c, sizeof(double));
  for (int q = c; q < (nbrFac + 1) * c; q++) wgt[4 * q] = q;
  zub_RefList *list = nullptr;
  int *refs = nullptr, nbrRef = 0, *idx = nullptr, *draw = nullptr;
  ASSERT_EQ(zub_SortSurfaceCappingByRef(m.obj, 8, 5, &list, &refs, nbrFac, &idx, &draw, &par, &wgt, c, &nbrRef,
                                        &m.status), 0);
  ASSERT_EQ(nbrRef, 2);
  EXPECT_EQ(refs[0], 3);
  EXPECT_EQ(refs[1], 7);
  // Sorted faces: 2 (reference 3), then 1 and 3 (reference 7).
  EXPECT_EQ(std::vector<int>(idx, idx + nbrFac * c), (std::vector<int>{3, 4, 5, 0, 1, 2, 6, 7, 8}));
  std::vector<double> first;
  for (int q = c; q < (nbrFac + 1) * c; q++) first.push_back(wgt[4 * q]);
  EXPECT_EQ(first, (std::vector<double>{6, 7, 8, 3, 4, 5, 9, 10, 11}));
  EXPECT_EQ(std::vector<int>(draw, draw + 3 * nbrFac), (std::vector<int>{8, 2, 1000, 8, 1, 1000, 8, 3, 1000}));
  EXPECT_EQ(std::vector<int>(par, par + 12), (std::vector<int>{-1, -1, -1, 8, 2, 3, 8, 1, 7, 8, 3, 7}));
  zub_FreeRefList(list);
  free(refs), free(idx), free(draw), free(par), free(wgt);
}

TEST(CutSortByReference, NoFaceNoReference) {
  CutMesh m;
  fourTets(m);
  zub_RefList *list = (zub_RefList *)&m;
  int *refs = &m.obj->nbrVer, nbrRef = 9, *nod = nullptr, *par = nullptr;
  EXPECT_EQ(zub_SortSurfaceCutByRef(m.obj, 8, 5, &list, &refs, 0, &nod, &par, 3, &nbrRef, &m.status), 0);
  EXPECT_EQ(nbrRef, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(refs, nullptr);
}

}  // namespace
