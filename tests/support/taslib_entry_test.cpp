// Library information, wall clock and the by-address entry points that only forward.
#include "support/support.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Calls entry points that take their arguments by address and hold the pool as an int64_t handle,
// which casts back to ParallelContext when a test looks inside. The pool tests open with
// initparallel_ and close with stopparallel_. The last test needs no pool and compares clock and
// processor count with the system.
TEST(TaslibEntry, InformationCountsThreadsAndRegisteredTypes) {
  const int four = 4;
  const int64_t context = initparallel_(&four);
  ASSERT_NE(context, 0);
  int threads = -1, types = -1;
  gettaslibinformation_(&context, &threads, &types);
  EXPECT_EQ(threads, 4);
  EXPECT_EQ(types, 0);
  const int n = 100, m = 300;
  const int first = newtype_(&context, &n);
  const int second = newtype_(&context, &m);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  gettaslibinformation_(&context, &threads, &types);
  EXPECT_EQ(threads, 4);
  EXPECT_EQ(types, 2);
  freetype_(&context, &first);
  gettaslibinformation_(&context, &threads, &types);
  EXPECT_EQ(types, 1);

  const int64_t none = 0;
  // Markers that no count can equal, so an unchanged pair shows that a zero handle writes to
  // neither output.
  threads = types = -9;
  gettaslibinformation_(&none, &threads, &types);
  EXPECT_EQ(threads, -9);
  EXPECT_EQ(types, -9);
  stopparallel_(&context);
  stopparallel_(&none);
}

TEST(TaslibEntry, DependenciesAndClearForwardTheirArguments) {
  const int two = 2;
  const int64_t context = initparallel_(&two);
  ASSERT_NE(context, 0);
  const int n = 512, m = 100;
  const int source = newtype_(&context, &n);
  const int target = newtype_(&context, &m);
  EXPECT_EQ(begindependency_(&context, &source, &target), 1);
  const int i = 3, j = 50;
  adddependency_(&context, &i, &j);
  // With 2 workers, 512 indices give blocks of 512 / 256 = 2, so index 3 lies in the second block,
  // blocks[1].
  EXPECT_EQ(((ParallelContext)context)->types[source].blocks[1].depCount, 1);
  float statistics[2] = {0, 0};
  enddependency_(&context, statistics);
  EXPECT_FLOAT_EQ(statistics[1], 100.0f);  // one bit in use, set in the fullest mask
  EXPECT_EQ(((ParallelContext)context)->types[source].blocks[0].begin, 3);  // sorted first

  // The byte past count is a guard: a clear running one byte too far would turn its 0xEE into 0.
  std::vector<unsigned char> bytes(1001, 0xEE);
  const int64_t count = 1000;
  parallelmemclear_(&context, bytes.data(), &count);
  for (int k = 0; k < 1000; k++) ASSERT_EQ(bytes[k], 0) << k;
  EXPECT_EQ(bytes[1000], 0xEE);
  stopparallel_(&context);
}

TEST(TaslibEntry, ClockAndProcessorCount) {
  EXPECT_EQ(getnumberofcores_(), (int)sysconf(_SC_NPROCESSORS_ONLN));
  EXPECT_EQ(getnumberofcores_(), (int)std::thread::hardware_concurrency());
  const double a = GetWallClock();
  usleep(100000);
  const double b = getwallclock_();
  // The lower bound sits just under the 0.1 s sleep; the upper one leaves room for a busy machine.
  EXPECT_GT(b - a, 0.095);
  EXPECT_LT(b - a, 2.0);
  EXPECT_GT(a, 1.6e9);  // seconds since 1970: after 2020
}

}  // namespace
