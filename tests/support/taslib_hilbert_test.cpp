// Hilbert renumbering: checked by the defining property of the curve (consecutive cells of a
// regular grid are face neighbours), by permutation checks and by agreement of the two sort
// paths.
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Builds point sets, renumbers them along the curve and checks the records that come back. Points
// count from 1, so coordinates and records carry an unused slot 0, except at the by-address entry
// points. Record i answers two questions: its code is the new number of point i, its index is the
// old number of the point now at position i. For grids, CheckPermutation turns the records into
// old numbers in curve order, and ExpectNeighboursAlongTheCurve walks that list through the cells.
struct Grid {
  int dim, side;
  std::vector<std::vector<int>> cells;  // cells[p - 1] = grid cell of point p
  std::vector<double> coordinates;      // with the unused leading slot of point 0
};

// All cells of a side^dim grid over the unit box, in shuffled order, each point at its cell
// centre.
Grid MakeGrid(int dim, int side, unsigned seed) {
  Grid grid{dim, side, {}, {}};
  const int count = dim == 2 ? side * side : side * side * side;
  for (int c = 0; c < count; c++) {
    // Decodes c with x running fastest: for side 4, c = 27 gives x = 3, y = 6 % 4 = 2 and z = 27 /
    // 16 = 1.
    std::vector<int> cell = {c % side, (c / side) % side};
    if (dim == 3) cell.push_back(c / (side * side));
    grid.cells.push_back(cell);
  }
  // Shuffling makes point numbers unrelated to cell positions, so neighbours along the curve can
  // come from the coordinates alone. The fixed seed repeats the same grid on each run.
  std::mt19937 random(seed);
  std::shuffle(grid.cells.begin(), grid.cells.end(), random);
  grid.coordinates.assign((size_t)dim * (count + 1), -1.0);
  // The half-cell shift keeps points off the cell borders, where rounding could move them into the
  // next cell: for side 4, cell 3 lies at 0.875.
  for (int p = 1; p <= count; p++)
    for (int a = 0; a < dim; a++)
      grid.coordinates[(size_t)dim * p + a] = (grid.cells[p - 1][a] + 0.5) / side;
  return grid;
}

// The records hold a permutation and its inverse; returns the old numbers in new order.
std::vector<int> CheckPermutation(const std::vector<RenumberingRecord> &records, int n) {
  std::vector<int> oldAt(n + 1, 0);
  std::vector<int> seen(n + 1, 0);
  for (int i = 1; i <= n; i++) {
    const uint64_t fresh = records[i].code;
    EXPECT_TRUE(fresh >= 1 && fresh <= (uint64_t)n) << i;
    // EXPECT does not stop the function, and ASSERT needs a void one, so this return keeps a bad
    // number from indexing seen and oldAt. The caller then gets an empty list.
    if (fresh < 1 || fresh > (uint64_t)n) return {};
    seen[fresh]++;
    oldAt[fresh] = i;
  }
  // A number given twice leaves another one unused: if two points both got 5, seen[5] is 2 and
  // some other entry stays 0.
  for (int i = 1; i <= n; i++) {
    EXPECT_EQ(seen[i], 1) << i;
    EXPECT_EQ(records[i].index, oldAt[i]) << i;  // new -> old is the inverse of old -> new
  }
  return oldAt;
}

void ExpectNeighboursAlongTheCurve(const Grid &grid, const std::vector<int> &oldAt) {
  // Written as k + 1 < size because size() - 1 would wrap around on the empty list of a failed
  // permutation check. For 64 points the list has 65 entries and k runs from 1 to 63, one step per
  // pair.
  for (size_t k = 1; k + 1 < oldAt.size(); k++) {
    const std::vector<int> &a = grid.cells[oldAt[k] - 1];
    const std::vector<int> &b = grid.cells[oldAt[k + 1] - 1];
    // Sums the cell distance over the axes: a face neighbour gives 1, a diagonal one at least 2,
    // and the same cell 0.
    int steps = 0;
    for (int d = 0; d < grid.dim; d++) steps += std::abs(a[d] - b[d]);
    ASSERT_EQ(steps, 1) << "positions " << k << " and " << k + 1;
  }
}

TEST(TaslibHilbert, Planar32By32GridIsWalkedCellToNeighbouringCell) {
  for (int threads : {1, 3}) {
    ParallelContext context = InitParallel(threads);
    ASSERT_NE(context, nullptr);
    const Grid grid = MakeGrid(2, 32, 7);
    const int n = 1024;
    std::vector<RenumberingRecord> records(n + 1, RenumberingRecord{12345, -6});
    // The minimum corner comes first, then the maximum corner.
    const double box[4] = {0, 0, 1, 1};
    ASSERT_EQ(HilbertRenumbering2D(context, n, box, grid.coordinates.data(), records.data()), 1);
    EXPECT_EQ(records[0].code, 12345u);  // record 0 untouched
    EXPECT_EQ(records[0].index, -6);
    ExpectNeighboursAlongTheCurve(grid, CheckPermutation(records, n));
    StopParallel(context);
  }
}

TEST(TaslibHilbert, SpatialGridsAreWalkedCellToNeighbouringCellOnBothSortPaths) {
  // The two sizes lie on either side of the 10,000 points at which bucket sorting begins. Neither
  // 512 nor 32,768 is divisible by 3, so the runs with 3 workers also cover uneven splits.
  struct Case {
    int threads, side;  // 8^3 = 512 points: one sort; 32^3 = 32,768: buckets
  } cases[] = {{3, 8}, {8, 8}, {1, 32}, {3, 32}, {8, 32}};
  for (const Case &c : cases) {
    ParallelContext context = InitParallel(c.threads);
    ASSERT_NE(context, nullptr);
    const Grid grid = MakeGrid(3, c.side, 11);
    const int n = c.side * c.side * c.side;
    std::vector<RenumberingRecord> records(n + 1, RenumberingRecord{12345, -6});
    const double box[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(HilbertRenumbering(context, n, box, grid.coordinates.data(), records.data()), 1);
    EXPECT_EQ(records[0].code, 12345u);
    EXPECT_EQ(records[0].index, -6);
    ExpectNeighboursAlongTheCurve(grid, CheckPermutation(records, n));
    StopParallel(context);
  }
}

// A 32^3 grid gives one point per value of the leading code bits; with 1024 threads a bucket
// closes every 32 values: 1024 closed buckets and the open one, 1025 in all.
TEST(TaslibHilbert, MoreBucketsThanThreadsOnTheLargestPool) {
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "1024 threads under the race detector take most of a minute";
#else
  ParallelContext context = InitParallel(1024);
  ASSERT_NE(context, nullptr);
  const Grid grid = MakeGrid(3, 32, 5);
  const int n = 32768;
  std::vector<RenumberingRecord> records(n + 1);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  ASSERT_EQ(HilbertRenumbering(context, n, box, grid.coordinates.data(), records.data()), 1);
  ExpectNeighboursAlongTheCurve(grid, CheckPermutation(records, n));
  // The context is fresh, so its pipeline count is the number launched by this one renumbering:
  // 32768 / 32 = 1024 closed buckets plus the open one.
  EXPECT_EQ(context->pipelineCount, 1025);
  StopParallel(context);
#endif
}

std::vector<double> RandomPoints(int n, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> coordinates(3 * (size_t)(n + 1), 0.0);
  // Starts at 3 to pass over the slot of point 0, which stays at zero.
  for (size_t k = 3; k < coordinates.size(); k++) coordinates[k] = unit(random);
  return coordinates;
}

// 9,999 points are sorted all at once, 10,000 in buckets: the 9,999 points common to both
// runs must come out in the same relative order.
TEST(TaslibHilbert, BucketPathAgreesWithSingleSort) {
  ParallelContext context = InitParallel(4);
  ASSERT_NE(context, nullptr);
  const std::vector<double> coordinates = RandomPoints(10000, 3);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  std::vector<RenumberingRecord> big(10001), small(10000);
  ASSERT_EQ(HilbertRenumbering(context, 10000, box, coordinates.data(), big.data()), 1);
  ASSERT_EQ(HilbertRenumbering(context, 9999, box, coordinates.data(), small.data()), 1);
  std::vector<int> bigOrder, smallOrder;
  // Point 10000 takes part in the large run alone. Dropping it leaves the order of the others as
  // it was, so both lists hold the same 9,999 points and can be compared entry by entry.
  for (int k = 1; k <= 10000; k++)
    if (big[k].index != 10000) bigOrder.push_back((int)big[k].index);
  for (int k = 1; k <= 9999; k++) smallOrder.push_back((int)small[k].index);
  EXPECT_EQ(bigOrder, smallOrder);
  CheckPermutation(big, 10000);
  StopParallel(context);
}

TEST(TaslibHilbert, MinimumCornerComesFirst) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  std::vector<double> coordinates = RandomPoints(500, 5);
  const double box[6] = {-1, -2, -3, 1, 2, 3};
  // The box is symmetric about zero, so twice the upper bound is its width: in z, a random 0.25
  // becomes -3 + 0.25 * 6 = -1.5.
  for (int p = 1; p <= 500; p++)
    for (int a = 0; a < 3; a++) coordinates[3 * p + a] = box[a] + coordinates[3 * p + a] * 2 * box[a + 3];
  coordinates[3 * 321 + 0] = -1;  // point 321 at the minimum corner: code 0
  coordinates[3 * 321 + 1] = -2;
  coordinates[3 * 321 + 2] = -3;
  std::vector<RenumberingRecord> records(501);
  ASSERT_EQ(HilbertRenumbering(context, 500, box, coordinates.data(), records.data()), 1);
  // The code field returns the position counted from 1, not the curve code, so the point with code
  // 0 reads 1 here.
  EXPECT_EQ(records[321].code, 1u);
  EXPECT_EQ(records[1].index, 321);
  StopParallel(context);
}

// Points on the upper faces, outside the box and on a flat box still get a permutation.
TEST(TaslibHilbert, FacesOutsidePointsAndFlatBoxesStillGiveAPermutation) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int n = 12;
  const double box3[6] = {0, 0, 0, 1, 1, 0};  // flat in z
  std::vector<double> coordinates = RandomPoints(n, 9);
  // In order: a point on the upper x and y faces, one outside on every axis, one far too large for
  // a cell number in an integer, and a corner of the box. They become points 1 to 4; points 5 to
  // 12 stay random.
  const double special[][3] = {{1, 1, 1}, {2, -1, 5}, {-1e300, 1e300, 0}, {1, 0, 0}};
  for (int s = 0; s < 4; s++)
    for (int a = 0; a < 3; a++) coordinates[3 * (s + 1) + a] = special[s][a];
  std::vector<RenumberingRecord> records(n + 1);
  ASSERT_EQ(HilbertRenumbering(context, n, box3, coordinates.data(), records.data()), 1);
  CheckPermutation(records, n);
  const double box2[4] = {0, 0, 1, 1};
  // Reads the same array as pairs, so the points differ from those above: point 1 is now entries 2
  // and 3, that is (0, 1), and point 3 is (2, -1), outside the box.
  ASSERT_EQ(HilbertRenumbering2D(context, n, box2, coordinates.data(), records.data()), 1);
  CheckPermutation(records, n);
  StopParallel(context);
}

TEST(TaslibHilbert, RefusalsLeaveTheRecordsAlone) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  const std::vector<double> coordinates = RandomPoints(7, 1);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  std::vector<RenumberingRecord> records(8, RenumberingRecord{99, 99});
  // Seven points for eight workers is refused: there must be at least one point per worker.
  EXPECT_EQ(HilbertRenumbering(context, 7, box, coordinates.data(), records.data()), 0);
  EXPECT_EQ(HilbertRenumbering2D(context, 7, box, coordinates.data(), records.data()), 0);
  EXPECT_EQ(HilbertRenumbering(nullptr, 7, box, coordinates.data(), records.data()), 0);
  for (const RenumberingRecord &r : records) EXPECT_EQ(r.code, 99u);

  const int64_t handle = (int64_t)(intptr_t)context;
  const int seven = 7;
  std::vector<int64_t> output(7, -5);
  // The pointer is moved past the three values of point 0, because this entry point expects its
  // arrays to begin at point 1.
  EXPECT_EQ(hilbertrenumbering_(&handle, &seven, box, coordinates.data() + 3, output.data()), 0.0);
  for (int64_t o : output) EXPECT_EQ(o, -5);
  StopParallel(context);
}

TEST(TaslibHilbert, ByAddressEntryPointsTakeArraysFromPointOne) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int64_t handle = (int64_t)(intptr_t)context;
  const Grid grid = MakeGrid(3, 4, 2);
  const int n = 64;
  const double box[6] = {0, 0, 0, 1, 1, 1};
  std::vector<int64_t> output(n, 0);
  EXPECT_EQ(hilbertrenumbering_(&handle, &n, box, grid.coordinates.data() + 3, output.data()), 1.0);
  std::vector<RenumberingRecord> records(n + 1);
  ASSERT_EQ(HilbertRenumbering(context, n, box, grid.coordinates.data(), records.data()), 1);
  // The 3D entry point returns just the new number of each point, without the inverse, and point j
  // sits at output[j - 1].
  for (int j = 1; j <= n; j++) EXPECT_EQ(output[j - 1], (int64_t)records[j].code) << j;

  const Grid plane = MakeGrid(2, 8, 4);
  const int m = 64;
  const double box2[4] = {0, 0, 1, 1};
  // The 2D entry point fills whole records, so both fields are compared, with fromOne one place
  // behind the reference.
  std::vector<RenumberingRecord> fromOne(m), reference(m + 1);
  ASSERT_EQ(hilbertrenumbering2d_(&handle, &m, box2, plane.coordinates.data() + 2, fromOne.data()),
            1);
  ASSERT_EQ(HilbertRenumbering2D(context, m, box2, plane.coordinates.data(), reference.data()), 1);
  for (int j = 1; j <= m; j++) {
    EXPECT_EQ(fromOne[j - 1].code, reference[j].code);
    EXPECT_EQ(fromOne[j - 1].index, reference[j].index);
  }
  StopParallel(context);
}

TEST(TaslibHilbert, RecordComparisonIsUnsignedOnTheFirstWord) {
  struct Case {
    uint64_t a, b;
    // As a signed value, 1 << 63 would be negative and sort before 1; the expected result of 1
    // rules that out.
    int expected;
  } cases[] = {{1, 2, -1}, {2, 1, 1}, {UINT64_C(1) << 63, 1, 1}, {5, 5, 0}, {0, 0, 0}};
  for (const Case &c : cases) {
    // The second fields differ in each case, so the two ties expecting 0 show that they play no
    // part in the comparison.
    const RenumberingRecord a{c.a, 7}, b{c.b, -7};
    EXPECT_EQ(CmpPrc(&a, &b), c.expected) << c.a << " " << c.b;
  }
  std::vector<RenumberingRecord> records = {{9, 1}, {3, 2}, {7, 3}};
  // The job takes the first record to sort, with no slot 0 to skip. Codes 9, 3, 7 become 3, 7, 9,
  // and their indices 2, 3, 1 must travel with them.
  SortJob job{records.data(), 3, sizeof(RenumberingRecord), CmpPrc};
  PipSrt(&job);
  EXPECT_EQ(records[0].index, 2);
  EXPECT_EQ(records[1].index, 3);
  EXPECT_EQ(records[2].index, 1);
}

}  // namespace
