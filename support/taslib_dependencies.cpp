// Block dependencies of the parallel-loop library: the target range is cut into buckets of
// depStep indices, one mask bit per bucket; a source block gets the bit of every bucket its
// work touches, and the dynamic launch never runs two blocks sharing a bit at once.
#include "support/support.h"

#include <algorithm>
#include <cstdlib>

static TypeRecord *Registered(ParallelContext context, int id) {
  if (id < 1 || id > TaslibMaxTypes || context->types[id].size == 0) return nullptr;
  return &context->types[id];
}

// The block at position (i - 1) / blockSize holds i only while every block but the last is
// full and the table is in index order: a resize leaves short blocks behind and the end of a
// dependency definition sorts the table. The bit must go to the block that runs i, or two
// blocks touching the same data could run together, so the lookup falls back to a binary
// search of the index order.
BlockRecord *TaslibBlockHolding(TypeRecord *type, int i) {
  if (i < 1 || type->blockSize == 0) return nullptr;
  const int64_t position = ((int64_t)i - 1) / type->blockSize;
  if (position < type->blockCount) {
    BlockRecord *guess = &type->blocks[position];
    if (guess->begin <= i && i <= guess->end) return guess;
  }
  int low = 0, high = type->blockCount - 1;  // last k with begin <= i
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (type->blocks[type->rangeOrder[middle]].begin <= i)
      low = middle;
    else
      high = middle - 1;
  }
  BlockRecord *block = &type->blocks[type->rangeOrder[low]];
  return block->begin <= i && i <= block->end ? block : nullptr;
}

// Records that source index i touches target index j. The block and the bit are checked
// against the storage, not against the ranges: indices the fast variants pass unchecked, or
// source indices past the blocks that have masks, are never written.
static int RecordPair(ParallelContext context, TypeRecord *source, int i, int j) {
  const int64_t bit = ((int64_t)j - 1) / source->depStep;
  if (j < 1) return 0;
  BlockRecord *block = TaslibBlockHolding(source, i);
  if (!block || !block->depMask || bit >= (int64_t)source->depWords * context->sizeFactor * 32)
    return 0;
  if (!SetBit(block->depMask, (int)bit)) block->depCount++;
  return block->depCount;
}

int BeginDependency(ParallelContext context, int source, int target) {
  if (!context) return 0;
  context->depSource = source >= 1 && source <= TaslibMaxTypes ? &context->types[source] : nullptr;
  context->depTarget = target >= 1 && target <= TaslibMaxTypes ? &context->types[target] : nullptr;
  TypeRecord *src = Registered(context, source);
  TypeRecord *tgt = Registered(context, target);
  if (!src || !tgt || source == target) return 0;

  const int m = tgt->size;
  const int64_t buckets = (int64_t)context->threadCount * 512;
  int step, words;
  if (m < buckets || (int64_t)m < 32 * (int64_t)src->depStep) {
    step = m;
    words = 1;
  } else {
    step = (int)(m / buckets);
    words = m / (32 * step) + (m % (32 * step) != 0);
  }
  const size_t rowWords = (size_t)words * context->sizeFactor;
  uint32_t *matrix = (uint32_t *)calloc((size_t)src->blockCount * rowWords, sizeof(uint32_t));
  uint32_t *running = (uint32_t *)calloc(rowWords, sizeof(uint32_t));
  if (!matrix || !running) {
    free(matrix);
    free(running);
    return 0;
  }
  free(src->depMatrix);
  free(src->runningMask);
  src->depMatrix = matrix;
  src->runningMask = running;
  src->depStep = step;
  src->depWords = words;
  for (int b = 0; b < src->blockCount; b++) {
    src->blocks[b].depCount = 0;
    src->blocks[b].depMask = matrix + (size_t)b * rowWords;
  }
  return words;
}

int AddDependency(ParallelContext context, int i, int j) {
  if (!context || !context->depSource || !context->depTarget) return 0;
  TypeRecord *source = context->depSource;
  if (source->blockSize == 0 || source->depStep == 0) return 0;
  if (i < 1 || i > source->size || j < 1 || j > context->depTarget->size) return 0;
  return RecordPair(context, source, i, j);
}

static void RecordLists(ParallelContext context, TypeRecord *source, int sourceCount,
                        const int *sourceList, int targetCount, const int *targetList) {
  if (!source || source->blockSize == 0 || source->depStep == 0) return;
  for (int s = 0; s < sourceCount; s++)
    for (int t = 0; t < targetCount; t++)
      RecordPair(context, source, sourceList[s], targetList[t]);
}

void AddDependencyFast(ParallelContext context, int sourceCount, const int *sourceList,
                       int targetCount, const int *targetList) {
  if (!context) return;
  RecordLists(context, context->depSource, sourceCount, sourceList, targetCount, targetList);
}

int UpdateDependency(ParallelContext context, int source, int target, int i, int j) {
  if (!context) return 0;
  TypeRecord *src = Registered(context, source);
  TypeRecord *tgt = Registered(context, target);
  if (!src || !tgt || source == target || src->blockSize == 0 || src->depStep == 0) return 0;
  if (i < 1 || i > src->capacity || j < 1 || j > tgt->capacity) return 0;
  return RecordPair(context, src, i, j);
}

void UpdateDependencyFast(ParallelContext context, int source, int sourceCount,
                          const int *sourceList, int ignored, int targetCount,
                          const int *targetList) {
  (void)ignored;
  if (!context) return;
  RecordLists(context, Registered(context, source), sourceCount, sourceList, targetCount,
              targetList);
}

// Fills statistics from the masks of source over the buckets of target; returns the sum of
// the blocks' depCount.
static int64_t FillStatistics(const TypeRecord *source, const TypeRecord *target,
                              float statistics[2]) {
  int64_t sum = 0;
  int largest = 0;
  for (int b = 0; b < source->blockCount; b++) {
    sum += source->blocks[b].depCount;
    if (source->blocks[b].depCount > largest) largest = source->blocks[b].depCount;
  }
  statistics[1] = (float)largest;
  if (sum == 0) return 0;
  statistics[0] = (float)sum;
  const int64_t w = target->size < source->depStep
                        ? 1
                        : (target->size + (int64_t)source->depStep - 1) / source->depStep;
  statistics[0] = 100.0f * (float)sum / ((float)source->blockCount * (float)w);
  statistics[1] = 100.0f * (float)largest / (float)w;
  return sum;
}

int EndDependency(ParallelContext context, float statistics[2]) {
  if (!context || !statistics) return 0;
  statistics[1] = 0.0f;
  TypeRecord *source = context->depSource;
  TypeRecord *target = context->depTarget;
  if (!source || !target || source->depStep == 0) return 0;
  if (FillStatistics(source, target, statistics) == 0) return 0;
  qsort(source->blocks, (size_t)source->blockCount, sizeof(BlockRecord), CmpWrk);
  int *order = source->rangeOrder;
  for (int b = 0; b < source->blockCount; b++) order[b] = b;
  const BlockRecord *blocks = source->blocks;
  std::sort(order, order + source->blockCount,
            [blocks](int a, int b) { return blocks[a].begin < blocks[b].begin; });
  return 1;
}

void GetDependencyStats(ParallelContext context, int source, int target, float statistics[2]) {
  if (!context || !statistics) return;
  TypeRecord *src = Registered(context, source);
  TypeRecord *tgt = Registered(context, target);
  if (!src || !tgt || source == target || src->depStep == 0) return;
  statistics[1] = 0.0f;
  if (FillStatistics(src, tgt, statistics) == 0) statistics[0] = 0.0f;
}

int GetBlkIdx(ParallelContext context, int type, int i) {
  if (!context) return -1;
  TypeRecord *record = Registered(context, type);
  if (!record) return -1;
  return (i - 1) / record->blockSize;
}

int ChkBlkDep(ParallelContext context, int type, int b1, int b2) {
  if (!context) return -1;
  TypeRecord *record = Registered(context, type);
  if (!record || !record->depMatrix || b1 < 0 || b2 < 0 || b1 >= record->blockCount ||
      b2 >= record->blockCount)
    return -1;
  return WordsOverlap(record->depWords, record->blocks[b1].depMask, record->blocks[b2].depMask);
}

int CmpWrk(const void *a, const void *b) {
  const int countA = ((const BlockRecord *)a)->depCount;
  const int countB = ((const BlockRecord *)b)->depCount;
  return countA > countB ? -1 : countA < countB ? 1 : 0;
}
