// Thread pool, index ranges and static launches of the parallel-loop library.
//
// Lock order: launchMutex before a worker's mutex, never the reverse. A worker holds its own
// mutex only to wait for, and to consume, a hand-over (its `wake` flag): a condition wait may
// end without a signal, so the flag, not the wake-up, says that a chunk, block, clear or stop
// was handed to it. Each hand-over is therefore run exactly once.
#include "support/support.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int GetNumberOfCores() {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 && count <= INT_MAX ? (int)count : -1;
}

void TaslibWakeWorker(WorkerRecord *worker) {
  pthread_mutex_lock(&worker->mutex);
  worker->wake = 1;
  pthread_cond_signal(&worker->cond);
  pthread_mutex_unlock(&worker->mutex);
}

void TaslibCallBlock(ParallelContext context, const BlockRecord *block, int thread) {
  if (context->byRefLaunch)
    CallWithArgsByRef(context, block->begin, block->end, thread);
  else if (context->argCount != 0)
    CallWithArgs(context, block->begin, block->end, thread);
  else
    context->procedure(block->begin, block->end, thread, context->argument);
}

static void ReportDone(ParallelContext context, int target) {
  pthread_mutex_lock(&context->launchMutex);
  context->doneCount++;
  if (context->doneCount >= target) pthread_cond_signal(&context->launchCond);
  pthread_mutex_unlock(&context->launchMutex);
}

static void *ParallelWorker(void *record) {
  WorkerRecord *worker = (WorkerRecord *)record;
  ParallelContext context = worker->context;

  pthread_mutex_lock(&context->launchMutex);
  context->doneCount++;
  pthread_cond_signal(&context->launchCond);
  pthread_mutex_unlock(&context->launchMutex);

  for (;;) {
    pthread_mutex_lock(&worker->mutex);
    while (!worker->wake) pthread_cond_wait(&worker->cond, &worker->mutex);
    worker->wake = 0;
    pthread_mutex_unlock(&worker->mutex);

    // Written by the launcher before the hand-over; rewritten only once this task is reported.
    int command = context->command;
    if (command == TaslibCommandChunk) {
      TaslibCallBlock(context, worker->block, worker->index);
      pthread_mutex_lock(&context->launchMutex);
      context->doneCount++;
      if (context->doneCount >= context->curType->chunkCount)
        pthread_cond_signal(&context->launchCond);
      pthread_mutex_unlock(&context->launchMutex);
    } else if (command == TaslibCommandBlocks) {
      TaslibRunBlocks(worker);
    } else if (command == TaslibCommandClear) {
      unsigned char *end = worker->index == context->threadCount - 1
                               ? context->clearEnd
                               : worker->clearAddress + context->clearShare;
      memset(worker->clearAddress, 0, (size_t)(end - worker->clearAddress));
      ReportDone(context, context->threadCount);
    } else {
      return nullptr;
    }
  }
}

// Stops and joins workers 0..count-1, which have all started and wait for a command.
static void StopWorkers(ParallelContext context, int count) {
  pthread_mutex_lock(&context->launchMutex);
  context->command = TaslibCommandStop;
  pthread_mutex_unlock(&context->launchMutex);
  for (int i = 0; i < count; i++) {
    WorkerRecord *worker = &context->threads[i];
    TaslibWakeWorker(worker);
    pthread_join(worker->thread, nullptr);
  }
}

static void ReleaseContext(ParallelContext context) {
  free(context->threads);
  free(context->types);
  free(context->pipelineDone);
  free(context);
}

ParallelContext InitParallel(int threadCount) {
  if (threadCount <= 0) {
    threadCount = GetNumberOfCores();
    if (threadCount <= 0) return nullptr;
  }
  if (threadCount > TaslibMaxThreads) threadCount = TaslibMaxThreads;

  ParallelContext context = (ParallelContext)calloc(1, sizeof(ParallelContextRecord));
  if (!context) return nullptr;
  context->threads = (WorkerRecord *)calloc((size_t)threadCount, sizeof(WorkerRecord));
  context->types = (TypeRecord *)calloc(TaslibMaxTypes + 1, sizeof(TypeRecord));
  context->pipelineDone = (uint32_t *)calloc(TaslibPipelineDoneWords, sizeof(uint32_t));
  if (!context->threads || !context->types || !context->pipelineDone) {
    ReleaseContext(context);
    return nullptr;
  }

  context->threadCount = threadCount;
  context->sizeFactor = 2;
  context->blocksPerRefill = threadCount < 4 ? 1 : threadCount / 4;
  pthread_mutex_init(&context->launchMutex, nullptr);
  pthread_mutex_init(&context->pipelineMutex, nullptr);
  pthread_cond_init(&context->launchCond, nullptr);

  int started = 0;
  for (int i = 0; i < threadCount; i++) {
    WorkerRecord *worker = &context->threads[i];
    worker->index = i;
    worker->context = context;
    pthread_mutex_init(&worker->mutex, nullptr);
    pthread_cond_init(&worker->cond, nullptr);
    // The pool gives itself up below when a worker cannot be started.
    zub_BeginToleratedThreadStarts();
    const int created = pthread_create(&worker->thread, nullptr, ParallelWorker, worker);
    zub_EndToleratedThreadStarts();
    if (created != 0) {
      pthread_mutex_destroy(&worker->mutex);
      pthread_cond_destroy(&worker->cond);
      break;
    }
    started++;
  }

  pthread_mutex_lock(&context->launchMutex);
  while (context->doneCount < started)
    pthread_cond_wait(&context->launchCond, &context->launchMutex);
  pthread_mutex_unlock(&context->launchMutex);

  if (started < threadCount) {
    // A worker that could not be started would never report: give up the pool instead of
    // waiting for it, and leave no thread behind.
    StopWorkers(context, started);
    for (int i = 0; i < started; i++) {
      pthread_mutex_destroy(&context->threads[i].mutex);
      pthread_cond_destroy(&context->threads[i].cond);
    }
    pthread_mutex_destroy(&context->launchMutex);
    pthread_mutex_destroy(&context->pipelineMutex);
    pthread_cond_destroy(&context->launchCond);
    ReleaseContext(context);
    return nullptr;
  }
  return context;
}

// Chunk j runs from j * chunkSize + 1 to (j + 1) * chunkSize, the last one to size.
static void LayOutChunks(ParallelContext context, TypeRecord *type) {
  type->chunkCount = context->threadCount;
  type->chunkSize = type->size / context->threadCount;
  for (int j = 0; j < type->chunkCount; j++) {
    type->chunks[j].begin = j * type->chunkSize + 1;
    type->chunks[j].end = (j + 1) * type->chunkSize;
  }
  type->chunks[type->chunkCount - 1].end = type->size;
}

ParallelType NewType(ParallelContext context, int n) {
  if (!context || n < context->threadCount) return 0;
  int id = 1;
  while (id <= TaslibMaxTypes && context->types[id].size != 0) id++;
  if (id > TaslibMaxTypes) return 0;

  const int threads = context->threadCount;
  const int factor = context->sizeFactor;
  int blockSize, blockCount;
  if (n < threads * 128) {
    blockSize = n;
    blockCount = 1;
  } else {
    blockSize = n / (threads * 128);
    blockCount = n / blockSize + (n % blockSize != 0);
  }
  BlockRecord *blocks = (BlockRecord *)calloc((size_t)factor * blockCount, sizeof(BlockRecord));
  BlockRecord *chunks = (BlockRecord *)calloc((size_t)factor * threads, sizeof(BlockRecord));
  int *rangeOrder = (int *)calloc((size_t)factor * blockCount, sizeof(int));
  if (!blocks || !chunks || !rangeOrder) {
    free(blocks);
    free(chunks);
    free(rangeOrder);
    return 0;
  }

  TypeRecord *type = &context->types[id];
  memset(type, 0, sizeof(*type));
  type->size = n;
  const int64_t capacity = (int64_t)factor * n;  // ranges are int: the room stops at INT_MAX
  type->capacity = capacity > INT_MAX ? INT_MAX : (int)capacity;
  type->blockSize = blockSize;
  type->blockCount = blockCount;
  type->blockRoom = factor * blockCount;
  type->blocks = blocks;
  type->chunks = chunks;
  type->rangeOrder = rangeOrder;
  for (int j = 0; j < blockCount; j++) {
    blocks[j].begin = j * blockSize + 1;
    blocks[j].end = j == blockCount - 1 ? n : (j + 1) * blockSize;
    rangeOrder[j] = j;
  }
  LayOutChunks(context, type);
  return id;
}

void FreeType(ParallelContext context, int type) {
  if (!context || type < 1 || type > TaslibMaxTypes) return;
  TypeRecord *record = &context->types[type];
  free(record->blocks);
  free(record->chunks);
  free(record->rangeOrder);
  free(record->runningMask);
  free(record->depMatrix);
  memset(record, 0, sizeof(*record));
}

int ResizeType(ParallelContext context, int type, int newSize) {
  if (!context || type < 1 || type > TaslibMaxTypes) return 0;
  TypeRecord *record = &context->types[type];
  if (record->size == 0 || newSize < record->size || newSize > record->capacity) return 0;

  const int64_t added = ((int64_t)newSize - record->size + record->blockSize - 1) / record->blockSize;
  const int needed = record->blockCount + (int)added;
  const int rowWords = record->depWords * context->sizeFactor;

  // Every resize that does not end on a multiple of blockSize leaves a short block behind, so
  // repeated small resizes can outgrow the room reserved at registration: grow the tables
  // (between launches, nothing points into them) rather than write past them.
  if (needed > record->blockRoom) {
    const int room = needed > 2 * record->blockRoom ? needed : 2 * record->blockRoom;
    BlockRecord *blocks = (BlockRecord *)calloc((size_t)room, sizeof(BlockRecord));
    int *rangeOrder = (int *)calloc((size_t)room, sizeof(int));
    if (!blocks || !rangeOrder) {
      free(blocks);
      free(rangeOrder);
      return 0;
    }
    memcpy(blocks, record->blocks, (size_t)record->blockCount * sizeof(BlockRecord));
    memcpy(rangeOrder, record->rangeOrder, (size_t)record->blockCount * sizeof(int));
    free(record->blocks);
    free(record->rangeOrder);
    record->blocks = blocks;
    record->rangeOrder = rangeOrder;
    record->blockRoom = room;
  }
  // Appended blocks of a type with dependencies get empty masks of their own, so that the
  // scheduler and later dependency updates always find a mask behind every block.
  if (record->depMatrix && added > 0) {
    uint32_t *matrix = (uint32_t *)calloc((size_t)needed * rowWords, sizeof(uint32_t));
    if (!matrix) return 0;
    memcpy(matrix, record->depMatrix, (size_t)record->blockCount * rowWords * sizeof(uint32_t));
    for (int j = 0; j < record->blockCount; j++)
      record->blocks[j].depMask = matrix + (record->blocks[j].depMask - record->depMatrix);
    for (int j = record->blockCount; j < needed; j++) {
      record->blocks[j].depMask = matrix + (size_t)j * rowWords;
      record->blocks[j].depCount = 0;
    }
    free(record->depMatrix);
    record->depMatrix = matrix;
  }

  // New blocks come last in both the table and the index order, the last one ending at
  // newSize. Nothing else is touched: once dependencies have sorted the table, its last
  // record is not the block that ends the range.
  int64_t s = record->size;
  while (s < newSize) {
    record->rangeOrder[record->blockCount] = record->blockCount;
    BlockRecord *block = &record->blocks[record->blockCount++];
    block->begin = (int)(s + 1);
    block->end = (int)(s + record->blockSize < newSize ? s + record->blockSize : newSize);
    s += record->blockSize;
  }
  record->size = newSize;
  LayOutChunks(context, record);
  return type;
}

float LaunchParallel(ParallelContext context, int type1, int type2, ParallelLoopProcedure procedure,
                     void *argument) {
  if (!context || !procedure || type1 < 1 || type1 > TaslibMaxTypes || type2 < 0 ||
      type2 > TaslibMaxTypes || type1 == type2 || context->types[type1].size == 0)
    return -1.0f;
  TypeRecord *type = &context->types[type1];
  if (type2 != 0) return TaslibLaunchBlocks(context, type, procedure, argument);

  pthread_mutex_lock(&context->launchMutex);
  context->command = TaslibCommandChunk;
  context->procedure = procedure;
  context->argument = argument;
  context->curType = type;
  context->doneCount = 0;
  for (int i = 0; i < type->chunkCount; i++) context->threads[i].block = &type->chunks[i];
  for (int i = 0; i < type->chunkCount; i++) TaslibWakeWorker(&context->threads[i]);
  while (context->doneCount < type->chunkCount)
    pthread_cond_wait(&context->launchCond, &context->launchMutex);
  pthread_mutex_unlock(&context->launchMutex);
  return (float)context->threadCount;
}

int ParallelMemClear(ParallelContext context, void *address, uint64_t bytes) {
  if (!context || !address || bytes < (uint64_t)context->threadCount) return 0;
  unsigned char *start = (unsigned char *)address;
  pthread_mutex_lock(&context->launchMutex);
  context->command = TaslibCommandClear;
  context->clearShare = (int64_t)(bytes / (uint64_t)context->threadCount);
  context->clearEnd = start + bytes;
  context->doneCount = 0;
  for (int i = 0; i < context->threadCount; i++) {
    context->threads[i].clearAddress = start + (int64_t)i * context->clearShare;
    TaslibWakeWorker(&context->threads[i]);
  }
  while (context->doneCount < context->threadCount)
    pthread_cond_wait(&context->launchCond, &context->launchMutex);
  pthread_mutex_unlock(&context->launchMutex);
  return 1;
}

void WaitPipeline(ParallelContext context) {
  if (!context) return;
  int unfinished;
  do {
    pthread_mutex_lock(&context->pipelineMutex);
    unfinished = context->pipelinesUnfinished;
    pthread_mutex_unlock(&context->pipelineMutex);
    usleep(1000);
  } while (unfinished != 0);
}

void StopParallel(ParallelContext context) {
  if (!context) return;
  StopWorkers(context, context->threadCount);
  for (int i = 0; i < context->threadCount; i++) {
    pthread_mutex_destroy(&context->threads[i].mutex);
    pthread_cond_destroy(&context->threads[i].cond);
  }
  pthread_mutex_destroy(&context->launchMutex);
  pthread_cond_destroy(&context->launchCond);
  WaitPipeline(context);
  pthread_mutex_destroy(&context->pipelineMutex);
  for (int id = 1; id <= TaslibMaxTypes; id++)
    if (context->types[id].size != 0) FreeType(context, id);
  ReleaseContext(context);
}
