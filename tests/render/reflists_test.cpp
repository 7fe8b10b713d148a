/*
 * Checks how ZubDrawObject::getListOfReferences sorts mesh entities into one record per distinct
 * reference, each split into entities with usable nodes and entities without. A test fills an
 * array of Tri, group passes it on as addresses of the first and last elements, and expectGroups
 * compares the returned records with those written by hand. Entity numbers in the results count
 * from 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"
#include "render/render.h"

namespace {

// Entities as the scene-building code holds them: records with more than the node list, so
// that the strides are not the node count.
struct Tri {
  int nodes[3];
  int ref;
  double pad;
};

// One expected record: the reference and the 1-based numbers of its entities, in input order.
struct Group {
  int ref;
  std::vector<int> valid, invalid;
};

// Owns what the call hands back, the record list and the separate array of references, and
// releases each in its own way. A copy would release both twice, so the helpers take it by pointer
// or reference.
struct Lists {
  zub_RefList* list = nullptr;
  int nbrRef = -1;
  int* refs = nullptr;
  ~Lists() {
    zub_FreeRefList(list);
    std::free(refs);
  }
};

// Needs at least one entity, since the first and last elements are addressed directly.
void group(int typ, int nbrVer, const std::vector<Tri>& tris, Lists* out) {
  const int n = (int)tris.size();
  // The distance between first and last spans n - 1 records, which is what gives the stride. With
  // n = 1 both addresses coincide and there is no distance to divide.
  out->list = ZubDrawObject::getListOfReferences(typ, nbrVer, n, tris[0].nodes,
                                                 tris[n - 1].nodes, &tris[0].ref, &tris[n - 1].ref,
                                                 &out->nbrRef, &out->refs);
}

void expectGroups(const Lists& got, const std::vector<Group>& want, const char* what) {
  // These two assertions leave the helper before the loop could index a null list or run past its
  // records.
  ASSERT_NE(got.list, nullptr) << what;
  ASSERT_EQ(got.nbrRef, (int)want.size()) << what;
  for (size_t r = 0; r < want.size(); r++) {
    const zub_RefList& rec = got.list[r];
    EXPECT_EQ(got.refs[r], want[r].ref) << what;
    EXPECT_EQ(rec.ref, want[r].ref) << what;
    EXPECT_EQ(std::vector<int>(rec.valid, rec.valid + rec.nbrValid), want[r].valid)
        << what << " reference " << want[r].ref;
    EXPECT_EQ(std::vector<int>(rec.invalid, rec.invalid + rec.nbrInvalid), want[r].invalid)
        << what << " reference " << want[r].ref;
  }
}

const int kTriangle = 7;  // three nodes per entity
const int kPolygon = 83;  // no node count

TEST(ReferenceLists, GroupEntitiesByAscendingReferenceInInputOrder) {
  const std::vector<Tri> tris = {
      {{1, 2, 3}, 7, 0}, {{2, 3, 4}, 3, 0}, {{3, 4, 5}, 7, 0}, {{4, 5, 6}, 1000, 0}};
  Lists got;
  group(kTriangle, 6, tris, &got);
  expectGroups(got, {{3, {2}, {}}, {7, {1, 3}, {}}, {1000, {4}, {}}}, "7 3 7 1000");
}

TEST(ReferenceLists, SplitEntitiesWithNodesOutsideTheVertexRange) {
  // Node 0 and node nbrVer + 1 are out of range; nbrVer itself is fine.
  const std::vector<Tri> tris = {{{1, 2, 3}, 5, 0},
                                 {{0, 2, 3}, 5, 0},
                                 {{1, 2, 4}, 5, 0},
                                 {{1, 5, 3}, 2, 0},
                                 {{4, 4, 4}, 2, 0},
                                 {{1, 2, -3}, 5, 0}};
  Lists got;
  group(kTriangle, 4, tris, &got);
  // Entity 4 fails on node 5, entity 2 on node 0 and entity 6 on node -3. Entity 3 reaches exactly
  // 4 and stays valid, as does entity 5, whose three nodes are equal.
  expectGroups(got, {{2, {5}, {4}}, {5, {1, 3}, {2, 6}}}, "out-of-range nodes");
}

TEST(ReferenceLists, OneEntityIsReadWithoutAStride) {
  const std::vector<Tri> tris = {{{1, 2, 3}, -4, 0}};
  Lists got;
  group(kTriangle, 3, tris, &got);
  expectGroups(got, {{-4, {1}, {}}}, "single entity");
}

TEST(ReferenceLists, NoEntitiesGiveNoList) {
  Tri t = {{1, 2, 3}, 1, 0};
  int nbrRef = -1;
  // The address is not from the heap, so it must not be freed; a Lists object holding it would do
  // so in its destructor.
  int* refs = reinterpret_cast<int*>(&t);  // must be reset
  EXPECT_EQ(ZubDrawObject::getListOfReferences(kTriangle, 3, 0, t.nodes, t.nodes, &t.ref, &t.ref,
                                               &nbrRef, &refs),
            nullptr);
  EXPECT_EQ(nbrRef, 0);
  EXPECT_EQ(refs, nullptr);
}

TEST(ReferenceLists, PolygonKindsTestNoNodesAndWarnOncePerEntity) {
  // The node numbers would be invalid for any node count: the polygon kinds test none.
  const std::vector<Tri> tris = {{{0, 0, 0}, 2, 0}, {{-1, 9, 0}, 1, 0}, {{0, 1, 2}, 2, 0}};
  Lists got;
  testing::internal::CaptureStdout();
  group(kPolygon, 2, tris, &got);
  const std::string out = testing::internal::GetCapturedStdout();
  expectGroups(got, {{1, {2}, {}}, {2, {1, 3}, {}}}, "polygons");
  const std::string warning = "Warning ZubDrawTyp2Siz case not defined for type Polygon  \n";
  std::string three;
  for (int i = 0; i < 3; i++) three += warning;
  // The whole captured text is compared, so a missing warning, an extra one or other output on the
  // stream fails.
  EXPECT_EQ(out, three);
}

}  // namespace
