// Launches with extra arguments, by value and by reference.
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// One recorded call of a launched procedure. The procedures below pass their bounds, thread index
// and extra arguments to Keep, which appends a record from whichever thread runs the call; once a
// launch has returned, the test fetches the records with TakeSorted and compares them with the
// expected split.
struct Seen {
  int begin, end, thread;
  std::vector<void *> args;
  // Comparing begin alone is enough because the ranges of one launch do not overlap.
  bool operator<(const Seen &o) const { return begin < o.begin; }
};

// Guards seen, which several worker threads append to during a launch.
std::mutex seenMutex;
std::vector<Seen> seen;

void Keep(int begin, int end, int thread, std::vector<void *> args) {
  std::lock_guard<std::mutex> lock(seenMutex);
  seen.push_back(Seen{begin, end, thread, std::move(args)});
}

// Threads finish in no fixed order, so sorting by begin makes the result comparable by position.
// Emptying the shared list keeps one launch's records out of the next check, so call this after
// each launch that may have recorded something.
std::vector<Seen> TakeSorted() {
  std::lock_guard<std::mutex> lock(seenMutex);
  std::vector<Seen> result = seen;
  seen.clear();
  std::sort(result.begin(), result.end());
  return result;
}

// The cast to void * at the launch drops this signature, so the count passed there has to match
// the three pointers taken here.
void Three(int begin, int end, int thread, void *a, void *b, void *c) {
  Keep(begin, end, thread, {a, b, c});
}

void Twenty(int begin, int end, int thread, void *a1, void *a2, void *a3, void *a4, void *a5,
            void *a6, void *a7, void *a8, void *a9, void *a10, void *a11, void *a12, void *a13,
            void *a14, void *a15, void *a16, void *a17, void *a18, void *a19, void *a20) {
  Keep(begin, end, thread,
       {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20});
}

void Plain(int begin, int end, int thread, void *argument) { Keep(begin, end, thread, {argument}); }

// Makes a recognisable pointer value out of a number; it is only stored and compared, never
// dereferenced.
void *P(long value) { return (void *)value; }

TEST(TaslibArgs, StaticLaunchPassesThreeArgumentsToEveryChunk) {
  ParallelContext context = InitParallel(4);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 10);  // chunks 1-2, 3-4, 5-6, 7-10
  EXPECT_EQ(LaunchParallelMultiArg(context, id, 0, (void *)Three, 3, P(11), P(22), P(33)), 4.0f);
  EXPECT_EQ(context->argCount, 0);
  const std::vector<Seen> calls = TakeSorted();
  ASSERT_EQ(calls.size(), 4u);
  // 10 / 4 gives 2 indices per chunk, and the last chunk also takes the remaining 2, hence 7 to
  // 10.
  const int bounds[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 10}};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(calls[t].begin, bounds[t][0]);
    EXPECT_EQ(calls[t].end, bounds[t][1]);
    // In a static launch chunk t runs on thread t, so the sorted position equals the thread index.
    EXPECT_EQ(calls[t].thread, t);
    EXPECT_EQ(calls[t].args, (std::vector<void *>{P(11), P(22), P(33)}));
  }
  StopParallel(context);
}

TEST(TaslibArgs, TwentyArgumentsArriveInOrderInBothLaunchModes) {
  ParallelContext context = InitParallel(3);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 1000);  // dynamic: blocks of 2
  std::vector<void *> expected;
  // Twenty distinct values, 101 to 120, so a swapped, repeated or dropped argument shows up.
  for (long a = 1; a <= 20; a++) expected.push_back(P(100 + a));
  for (int type2 : {0, 7}) {
    const float result = LaunchParallelMultiArg(
        context, id, type2, (void *)Twenty, 20, P(101), P(102), P(103), P(104), P(105), P(106),
        P(107), P(108), P(109), P(110), P(111), P(112), P(113), P(114), P(115), P(116), P(117),
        P(118), P(119), P(120));
    EXPECT_GE(result, 0.0f);
    const std::vector<Seen> calls = TakeSorted();
    // Type 0 gives the static split, one chunk for each of the 3 threads; 7 gives the dynamic one,
    // 1000 / 2 = 500 blocks.
    ASSERT_EQ(calls.size(), type2 == 0 ? 3u : 500u);
    // Each call must begin right after the previous one ended, so a gap or an overlap fails; full
    // coverage ends at 1000 + 1.
    int next = 1;
    for (const Seen &s : calls) {
      EXPECT_EQ(s.begin, next);
      next = s.end + 1;
      EXPECT_EQ(s.args, expected);
    }
    EXPECT_EQ(next, 1001);
  }
  StopParallel(context);
}

TEST(TaslibArgs, RefusalsAndDegenerateCounts) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 10);
  // More than twenty: refused before anything runs, the count untouched.
  EXPECT_EQ(LaunchParallelMultiArg(context, id, 0, (void *)Three, 21, P(1), P(2), P(3)), -1.0f);
  EXPECT_EQ(context->argCount, 0);
  EXPECT_EQ(LaunchParallelMultiArg(nullptr, id, 0, (void *)Three, 3, P(1), P(2), P(3)), -1.0f);
  // A bad type id passes the launch's refusal through and leaves no count behind.
  EXPECT_EQ(LaunchParallelMultiArg(context, 55, 0, (void *)Three, 3, P(1), P(2), P(3)), -1.0f);
  EXPECT_EQ(context->argCount, 0);
  // Covers all the refusals above: none of them may have called Three.
  EXPECT_TRUE(TakeSorted().empty());
  // No extra argument: a plain launch with a null argument.
  EXPECT_EQ(LaunchParallelMultiArg(context, id, 0, (void *)Plain, 0), 2.0f);
  std::vector<Seen> calls = TakeSorted();
  ASSERT_EQ(calls.size(), 2u);
  // Plain records its single argument even when it is null, so the list holds one null rather than
  // being empty.
  EXPECT_EQ(calls[0].args, std::vector<void *>{nullptr});
  // A negative count runs the launch but has no call form.
  EXPECT_EQ(LaunchParallelMultiArg(context, id, 0, (void *)Three, -2), 2.0f);
  // The launch reports 2 like a normal one, yet Three was not called.
  EXPECT_TRUE(TakeSorted().empty());
  EXPECT_EQ(context->argCount, 0);
  StopParallel(context);
}

// By-reference procedures: bounds and thread index by address, extra arguments as values.
void ByRefNone(int *begin, int *end, int *thread) {
  // Keep copies the values, so the record must be made before the writes below.
  Keep(*begin, *end, *thread, {});
  *begin = -100;  // a private copy: no other call may see it
  *end = -100;
}

void ByRefTwo(int *begin, int *end, int *thread, void *a, void *b) {
  Keep(*begin, *end, *thread, {a, b});
  *begin = *end = *thread = -1;
}

TEST(TaslibArgs, ByReferenceLaunchPassesAddressesOfPrivateCopies) {
  int threads = 4;
  const int64_t context = initparallel_(&threads);
  ASSERT_NE(context, 0);
  int n = 10;
  const int id = newtype_(&context, &n);
  const int zero = 0;
  int k = 0;
  EXPECT_EQ(launchparallel_(&context, &id, &zero, (void *)ByRefNone, &k), 4.0f);
  std::vector<Seen> calls = TakeSorted();
  ASSERT_EQ(calls.size(), 4u);
  const int bounds[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 10}};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(calls[t].begin, bounds[t][0]);
    EXPECT_EQ(calls[t].end, bounds[t][1]);
    EXPECT_EQ(calls[t].thread, t);
    EXPECT_TRUE(calls[t].args.empty());
  }
  // The chunks themselves are untouched by what the procedure wrote.
  const TypeRecord &t = ((ParallelContext)context)->types[id];
  // ByRefNone wrote -100 through its pointers; had these pointed into the chunk table, 1 and 10
  // would be gone.
  EXPECT_EQ(t.chunks[0].begin, 1);
  EXPECT_EQ(t.chunks[3].end, 10);

  k = 2;
  int dataA = 1, dataB = 2;
  EXPECT_EQ(launchparallel_(&context, &id, &zero, (void *)ByRefTwo, &k, &dataA, &dataB), 4.0f);
  calls = TakeSorted();
  ASSERT_EQ(calls.size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(calls[i].begin, bounds[i][0]);
    // The extra arguments arrive as the very pointers given, without a further level of address.
    EXPECT_EQ(calls[i].args, (std::vector<void *>{&dataA, &dataB}));
  }
  // Both marks must be cleared, or they would carry over into later launches on this context.
  EXPECT_EQ(((ParallelContext)context)->refArgCount, 0);
  EXPECT_EQ(((ParallelContext)context)->byRefLaunch, 0);

  // Dynamic by-reference launch; then a plain launch is plain again.
  const int id2 = newtype_(&context, &n);
  EXPECT_GE(launchparallel_(&context, &id, &id2, (void *)ByRefTwo, &k, &dataA, &dataB), 0.0f);
  calls = TakeSorted();
  // All 10 indices fit in one block here, so a single call covers the range.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].end, 10);
  // Plain takes its bounds as ints, so a leftover by-reference mode would hand it addresses
  // instead of 1 to 10.
  EXPECT_EQ(LaunchParallel((ParallelContext)context, id, 0, Plain, &dataA), 4.0f);
  calls = TakeSorted();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].args, std::vector<void *>{&dataA});

  // One above the limit of twenty; the launch is refused although ByRefNone would read no extra
  // argument.
  k = 21;
  EXPECT_EQ(launchparallel_(&context, &id, &zero, (void *)ByRefNone, &k), -1.0f);
  EXPECT_TRUE(TakeSorted().empty());
  stopparallel_(&context);
}

}  // namespace
