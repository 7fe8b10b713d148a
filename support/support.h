// support: the parallel-loop library (Taslib), the octree library (Okt) and the eigen and
// metric utilities (mtxEigen3 family), for the mesh algorithms.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- parallel loops (Taslib) -------------------------------------------------------------
// A pool of worker threads that runs a procedure over registered index ranges 1..n, statically
// (worker t runs chunk t) or dynamically (blocks handed out under dependency masks), plus
// pipelines of asynchronous calls and Hilbert renumbering. Ranges are 1-based and inclusive,
// thread indices 0-based. Nothing is printed; results come back as handles, ids, counts or
// floats (-1 for a refused launch). One launch at a time per context, from one thread.

#include <pthread.h>

enum {
  TaslibMaxThreads = 1024,
  TaslibMaxTypes = 100,
  TaslibMaxArgs = 20,
  TaslibArgSlots = 100,
  TaslibReadyStackSize = 256,
  TaslibMaxPipelineDependencies = 100,
  TaslibMaxPipelines = 65535,
  TaslibPipelineDoneWords = 2048,
};

// Worker commands.
enum { TaslibCommandChunk = 0, TaslibCommandBlocks = 1, TaslibCommandClear = 2, TaslibCommandStop = 3 };

// One scheduling block or one static chunk: indices begin..end (1-based, inclusive).
struct BlockRecord {
  int begin, end;
  int depCount;            // distinct dependency bits set in depMask
  uint32_t *depMask;       // its row of the type's depMatrix; null before BeginDependency
  BlockRecord *prev, *next;  // links of the pending list of a dynamic launch
};

// A registered range 1..size; size 0 marks a free slot.
struct TypeRecord {
  int size, capacity;
  int blockCount, chunkCount;
  int blockSize, chunkSize;
  int depStep, depWords;
  uint32_t *depMatrix;
  uint32_t *runningMask;
  BlockRecord *blocks;
  BlockRecord *chunks;
  int blockRoom;           // records allocated in blocks (grows when ResizeType needs more)
};

struct ParallelContextRecord;

struct WorkerRecord {
  int index;
  unsigned char *clearAddress;
  BlockRecord *block;      // the chunk or block handed to the worker; null when idle
  int wake;                // set with a hand-over, cleared by the worker: the wait predicate
  pthread_mutex_t mutex;   // guards wake
  pthread_cond_t cond;
  pthread_t thread;
  ParallelContextRecord *context;
};

struct ParallelContextRecord {
  int threadCount;
  int doneCount;
  int pipelineCount, pipelinesUnfinished, pipelinesRunning;
  int blocksPerRefill;
  int readyCount;
  int idleFlag;
  int command;
  int64_t clearShare;      // bytes per worker of the current clear (64-bit: shares of 2 GiB and more)
  unsigned char *clearEnd; // end of the block being cleared: the last worker's share runs to it
  uint32_t *pipelineDone;  // TaslibPipelineDoneWords words, one bit per pipeline number
  int sizeFactor;
  int refArgCount;
  int argCount;
  int byRefLaunch;         // 1 during a by-reference launch, whatever refArgCount is
  void *args[TaslibArgSlots];
  float scheduleCalls, busySum;
  void (*procedure)(int, int, int, void *);
  void *argument;
  pthread_cond_t launchCond;
  pthread_mutex_t launchMutex;
  pthread_mutex_t pipelineMutex;
  WorkerRecord *threads;
  TypeRecord *types;       // TaslibMaxTypes + 1 records; slot 0 unused
  TypeRecord *depSource, *depTarget;
  TypeRecord *curType;
  BlockRecord *pendingHead;
  BlockRecord *readyStack[TaslibReadyStackSize];
};

typedef ParallelContextRecord *ParallelContext;
typedef int ParallelType;
// first index, last index (inclusive), thread index, argument.
typedef void (*ParallelLoopProcedure)(int begin, int end, int thread, void *argument);
// Launched with one argument, or with k (1..20) pointer-sized arguments (then cast to the real type).
typedef void (*PipelineProcedure)(void *argument);

// Number of online processors; -1 when the system cannot tell.
int GetNumberOfCores();

// Starts threadCount workers (<= 0: one per online processor; capped at 1024) and returns once
// all of them wait. Null when no count can be determined, an allocation fails or a thread
// cannot be started (the workers already started are stopped first).
ParallelContext InitParallel(int threadCount);

// Stops and joins the workers, waits for every pipeline, releases every type and the context.
void StopParallel(ParallelContext context);

// Registers 1..n (n >= threadCount), returns the lowest free id 1..100, 0 on failure. Chunks:
// threadCount of n / threadCount indices, the last one ending at n. Blocks: one block when
// n < 128 * threadCount, else blocks of n / (128 * threadCount) indices, the last ending at n.
ParallelType NewType(ParallelContext context, int n);

// Releases a type's tables and frees its id; ignores a null context and a free or invalid id.
void FreeType(ParallelContext context, int type);

// Grows a registered range to newSize (size <= newSize <= capacity = 2 * registered n). Appends
// blocks of blockSize after the old last block (which keeps its end), the last ending at
// newSize, and lays out the chunks again. Returns the id, 0 when refused (type unchanged).
int ResizeType(ParallelContext context, int type, int newSize);

// type2 == 0: static launch, chunk t on worker t, returns threadCount. type2 in 1..100 and
// != type1: dynamic launch over the blocks of type1 under its dependency masks, returns the
// mean number of busy workers seen by the scheduler. -1 for a null context or a bad type id.
// Every procedure call has returned, and its writes are visible, when the launch returns.
float LaunchParallel(ParallelContext context, int type1, int type2, ParallelLoopProcedure procedure,
                     void *argument);

// As LaunchParallel, but the procedure (cast to void *) is called as
// procedure(begin, end, thread, a1, ..., ak) with the k pointer-sized values given.
// k > 20: -1, nothing runs. k == 0: a plain launch with a null argument.
float LaunchParallelMultiArg(ParallelContext context, int type1, int type2, void *procedure, int k,
                             ...);

// Zeroes bytes from address, each worker its share (the last one also the remainder).
// 1 done, 0 for a null context or address or fewer bytes than threads.
int ParallelMemClear(ParallelContext context, void *address, uint64_t bytes);

// Scheduler of the dynamic launch; only with launchMutex held.
BlockRecord *NextBlock(ParallelContext context, int thread);

// The calls a worker makes for one block of a multi-argument or by-reference launch.
void CallWithArgs(ParallelContext context, int begin, int end, int thread);
void CallWithArgsByRef(ParallelContext context, int begin, int end, int thread);

// 32-bit word masks: bit b is bit b % 32 of word b / 32.
void ClearWords(int n, uint32_t *words);
int SetBit(uint32_t *words, int bit);  // returns non-zero when the bit was already set
int WordsOverlap(int n, const uint32_t *a, const uint32_t *b);
void SubWords(int n, const uint32_t *src, uint32_t *dst);  // dst &= ~src
void AddWords(int n, const uint32_t *src, uint32_t *dst);  // dst |= src

// Dependencies: source blocks that touch a common bucket of depStep target indices never run
// at the same time in a dynamic launch of the source.
int BeginDependency(ParallelContext context, int source, int target);  // depWords, 0 refused
int AddDependency(ParallelContext context, int i, int j);  // depCount of i's block, 0 refused
// Every pair of the two lists on the current pair of types; pairs outside the tables are skipped.
void AddDependencyFast(ParallelContext context, int sourceCount, const int *sourceList,
                       int targetCount, const int *targetList);
int UpdateDependency(ParallelContext context, int source, int target, int i, int j);
void UpdateDependencyFast(ParallelContext context, int source, int sourceCount,
                          const int *sourceList, int ignored, int targetCount,
                          const int *targetList);
// statistics[0] = mean mask fill in percent, [1] = fill of the fullest mask; sorts the blocks
// most constrained first. 1 done, 0 refused or nothing recorded.
int EndDependency(ParallelContext context, float statistics[2]);
void GetDependencyStats(ParallelContext context, int source, int target, float statistics[2]);
int GetBlkIdx(ParallelContext context, int type, int i);
int ChkBlkDep(ParallelContext context, int type, int b1, int b2);
int CmpWrk(const void *a, const void *b);

// Pipelines: one asynchronous call on a thread of its own, started once every listed earlier
// pipeline has finished and fewer than threadCount pipelines run. Returns the pipeline number
// (1..65,535), 0 for a null context, more than 100 dependencies, a dependency that is not the
// number of a pipeline launched earlier on this context, 65,535 launches already made, or a
// failed allocation or thread creation.
int LaunchPipeline(ParallelContext context, PipelineProcedure procedure, void *argument,
                   int dependencyCount, const int *dependencies);
// The procedure gets the k extra arguments (k = 1..20), or a null argument when k = 0.
// k > 20: -1.
int LaunchPipelineMultiArg(ParallelContext context, int dependencyCount, const int *dependencies,
                           void *procedure, int k, ...);
// Returns when no pipeline of the context is unfinished (polls every millisecond).
void WaitPipeline(ParallelContext context);

// Hilbert renumbering: records[1..n] (records[0] untouched) receive on success
// {new number of point i, old number of the point with new number i}.
struct RenumberingRecord {
  uint64_t code;
  int64_t index;
};
struct SortJob {
  void *base;
  uint64_t count;
  uint64_t size;
  int (*compare)(const void *, const void *);
};
// box: xmin, ymin, zmin, xmax, ymax, zmax; point i at coordinates[3i .. 3i+2]. 1 or 0.
int HilbertRenumbering(ParallelContext context, int n, const double box[6],
                       const double *coordinates, RenumberingRecord *records);
// box: xmin, ymin, xmax, ymax; point i at coordinates[2i], coordinates[2i+1]. 1 or 0.
int HilbertRenumbering2D(ParallelContext context, int n, const double box[4],
                         const double *coordinates, RenumberingRecord *records);
void ParallelQsort(ParallelContext context, void *base, uint64_t count, uint64_t size,
                   int (*compare)(const void *, const void *));
int CmpPrc(const void *a, const void *b);  // by the first unsigned 64-bit word
void PipSrt(void *job);                     // qsort of one SortJob

// Writes the thread count and the number of registered types; nothing for a null context.
void GetTaslibInformation(ParallelContext context, int *threadCount, int *typeCount);
// Time of day in seconds (microsecond resolution).
double GetWallClock();

// Entry points taking every argument by address; the context travels as a 64-bit integer.
extern "C" {
int64_t initparallel_(const int *threadCount);
void stopparallel_(const int64_t *context);
int newtype_(const int64_t *context, const int *n);
void freetype_(const int64_t *context, const int *type);
int begindependency_(const int64_t *context, const int *type1, const int *type2);
void adddependency_(const int64_t *context, const int *i, const int *j);
void enddependency_(const int64_t *context, float *statistics);
// procedure(&begin, &end, &thread, a1, ..., ak); k > 20 returns -1.
float launchparallel_(const int64_t *context, const int *type1, const int *type2, void *procedure,
                      const int *k, ...);
void parallelmemclear_(const int64_t *context, void *address, const int64_t *bytes);
void gettaslibinformation_(const int64_t *context, int *threadCount, int *typeCount);
int launchpipeline_(const int64_t *context, const int *dependencyCount, const int *dependencies,
                    void *procedure, const int *k, ...);
void waitpipeline_(const int64_t *context);
// coordinates from point 1; output[j - 1] = new number of point j. 1.0 or 0.0.
double hilbertrenumbering_(const int64_t *context, const int *n, const double *box,
                           const double *coordinates, int64_t *output);
// coordinates and records from point 1.
int hilbertrenumbering2d_(const int64_t *context, const int *n, const double *box,
                          const double *coordinates, RenumberingRecord *records);
int getnumberofcores_();
double getwallclock_();
}

// Internals shared by the library's sources.
float TaslibLaunchBlocks(ParallelContext context, TypeRecord *type, ParallelLoopProcedure procedure,
                         void *argument);    // the dynamic launch, arguments checked
void TaslibRunBlocks(WorkerRecord *worker);  // worker side of the dynamic launch
void TaslibCallBlock(ParallelContext context, const BlockRecord *block, int thread);
void TaslibWakeWorker(WorkerRecord *worker);  // hand-over: sets the wait predicate and signals
// Pipeline launch with k (0..20) extra arguments already collected.
int TaslibLaunchPipeline(ParallelContext context, void *procedure, void *argument,
                         int dependencyCount, const int *dependencies, int k, void *const *args);
// Hilbert renumbering with point 1 at pointOne[0..dim-1] and record 1 at recordOne[0].
int TaslibHilbert(ParallelContext context, int n, const double *box, const double *pointOne,
                  RenumberingRecord *recordOne, int dim);

// ---- octree (Okt) ------------------------------------------------------------------------

// ---- eigen decompositions, metrics, dense symmetric solve ----------------------------------
