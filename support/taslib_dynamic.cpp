// Dynamic scheduling of the parallel-loop library: blocks handed out from a ready stack under
// the running mask, so that no two blocks whose dependency masks share a bit are in progress
// at once; and the 32-bit word masks that the scheduler compares.
#include "support/support.h"

void ClearWords(int n, uint32_t *words) {
  for (int i = 0; i < n; i++) words[i] = 0;
}

int SetBit(uint32_t *words, int bit) {
  const uint32_t mask = UINT32_C(1) << (bit & 31);
  const int wasSet = (words[bit >> 5] & mask) != 0;
  words[bit >> 5] |= mask;
  return wasSet;
}

int WordsOverlap(int n, const uint32_t *a, const uint32_t *b) {
  for (int i = 0; i < n; i++)
    if (a[i] & b[i]) return 1;
  return 0;
}

void SubWords(int n, const uint32_t *src, uint32_t *dst) {
  for (int i = 0; i < n; i++) dst[i] &= ~src[i];
}

void AddWords(int n, const uint32_t *src, uint32_t *dst) {
  for (int i = 0; i < n; i++) dst[i] |= src[i];
}

BlockRecord *NextBlock(ParallelContext context, int thread) {
  TypeRecord *type = context->curType;
  const int words = type->depWords;
  WorkerRecord *worker = &context->threads[thread];

  int busy = 0;
  for (int i = 0; i < context->threadCount; i++) busy += context->threads[i].block != nullptr;
  context->scheduleCalls += 1.0f;
  context->busySum += (float)busy;

  // A worker that asks while holding a block has just finished it.
  if (worker->block) SubWords(words, worker->block->depMask, type->runningMask);

  if (context->readyCount == 0) {
    BlockRecord *block = context->pendingHead;
    while (block) {
      BlockRecord *next = block->next;
      if (!WordsOverlap(words, block->depMask, type->runningMask)) {
        context->readyStack[context->readyCount++] = block;
        if (block->prev)
          block->prev->next = next;
        else
          context->pendingHead = next;
        if (next) next->prev = block->prev;
        AddWords(words, block->depMask, type->runningMask);
        if (context->readyCount == context->blocksPerRefill) break;
      }
      block = next;
    }
  }
  if (context->readyCount > 0) return context->readyStack[--context->readyCount];
  return nullptr;
}

float TaslibLaunchBlocks(ParallelContext context, TypeRecord *type, ParallelLoopProcedure procedure,
                         void *argument) {
  pthread_mutex_lock(&context->launchMutex);
  context->command = TaslibCommandBlocks;
  context->procedure = procedure;
  context->argument = argument;
  context->curType = type;
  context->pendingHead = &type->blocks[0];
  context->readyCount = 0;
  context->doneCount = 0;
  context->busySum = 0.0f;
  context->scheduleCalls = 0.0f;
  context->idleFlag = 0;
  for (int i = 0; i < context->threadCount; i++) context->threads[i].block = nullptr;
  ClearWords(type->depWords, type->runningMask);
  for (int i = 0; i < type->blockCount; i++) {
    type->blocks[i].prev = i > 0 ? &type->blocks[i - 1] : nullptr;
    type->blocks[i].next = i + 1 < type->blockCount ? &type->blocks[i + 1] : nullptr;
  }

  // Hand blocks to idle workers; busy workers fetch their next block themselves. Any wake-up
  // (an idle worker, a block that freed bits, or none at all) leads to a fresh scan.
  for (;;) {
    context->idleFlag = 0;
    for (int i = 0; i < context->threadCount; i++) {
      WorkerRecord *worker = &context->threads[i];
      if (worker->block) continue;
      worker->block = NextBlock(context, i);
      if (!worker->block) {
        context->idleFlag = 1;
        break;
      }
      TaslibWakeWorker(worker);
    }
    if (context->doneCount == type->blockCount) break;
    pthread_cond_wait(&context->launchCond, &context->launchMutex);
  }
  const float busy =
      context->scheduleCalls != 0.0f ? context->busySum / context->scheduleCalls : 0.0f;
  pthread_mutex_unlock(&context->launchMutex);
  return busy;
}

void TaslibRunBlocks(WorkerRecord *worker) {
  ParallelContext context = worker->context;
  // Handed over by the launcher; from here on this worker alone changes its block, under
  // launchMutex, until it gives up with none.
  BlockRecord *block = worker->block;
  for (;;) {
    TaslibCallBlock(context, block, worker->index);
    pthread_mutex_lock(&context->launchMutex);
    context->doneCount++;
    block = NextBlock(context, worker->index);
    worker->block = block;
    if (!block) {
      context->idleFlag = 1;
      pthread_cond_signal(&context->launchCond);
      pthread_mutex_unlock(&context->launchMutex);
      return;
    }
    if (context->idleFlag) pthread_cond_signal(&context->launchCond);
    pthread_mutex_unlock(&context->launchMutex);
  }
}
