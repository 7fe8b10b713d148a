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
  int *rangeOrder;         // table slots of the blocks in index order (blockRoom entries): the
                           // block holding an index, also after sorts and short blocks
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
// newSize, and lays out the chunks again; the tables grow when short blocks have used up the
// room. Returns the id, 0 when refused (type unchanged).
int ResizeType(ParallelContext context, int type, int newSize);

// type2 == 0: static launch, chunk t on worker t, returns threadCount. type2 in 1..100 and
// != type1: dynamic launch over the blocks of type1 under its dependency masks, returns the
// mean number of busy workers seen by the scheduler. -1 for a null context or procedure, or a
// bad type id.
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
BlockRecord *TaslibBlockHolding(TypeRecord *type, int i);  // null when i is outside the blocks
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
// Spatial search over a mesh held in the caller's arrays: nearest item, items in a box, line
// crossings, inside tests and projections. The tree stores item numbers only; the caller's
// arrays must stay in place and unchanged until OktFreeOctree. Item kinds: 1 vertex (three
// doubles), 2 edge (two int vertex numbers), 3 triangle (three; nine doubles in a triangle
// soup), 4 quadrilateral (four, cyclic), 5 tetrahedron (four), 6 pyramid, 7 prism and
// 8 hexahedron (recorded, counted, never inserted). Only the leading numbers of an item are
// read, so an item may carry other data inside its stride. Item numbers and the vertex numbers
// inside elements run from the index base (0 or 1).
//
// Queries take a thread index below the thread count given at construction; queries with
// distinct indices may run on one octree at the same time (the library takes no locks).
//
// "Not found" is reported as OktNotFound(index base): 0 with index base 1, -1 with index
// base 0, so that item 0 of a 0-based mesh is never mistaken for a failed search.

// Handle: 0 for failure.
typedef int64_t OktHandle;
// Filter of the nearest and line queries: nonzero lets the item take part.
typedef int (*OktFilter)(void *data, int item);

inline int OktNotFound(int indexBase) { return indexBase - 1; }

// Builds the octree. For each kind: the count and the addresses of the first and second item
// (the second only gives the stride; unused for a count of 0). A negative vertex count asks for
// a triangle soup of -count triangles of nine doubles each, given through the two vertex
// addresses; the triangle arguments are then ignored and every other kind must be empty.
// The thread count is clamped into 1..256. Returns 0 for a vertex count of 0, a null vertex
// address, an index base other than 0 or 1, a negative element count, a null first address
// with a positive count or a null second address with more than one item, a soup with other
// elements, an element naming a vertex outside the vertex numbering, or memory exhaustion
// (everything allocated is released).
OktHandle OktNewOctree(int vertexCount, const double *firstVertex, const double *secondVertex,
                       int edgeCount, const int *firstEdge, const int *secondEdge,
                       int triangleCount, const int *firstTriangle, const int *secondTriangle,
                       int quadCount, const int *firstQuad, const int *secondQuad,
                       int tetCount, const int *firstTet, const int *secondTet,
                       int pyramidCount, const int *firstPyramid, const int *secondPyramid,
                       int prismCount, const int *firstPrism, const int *secondPrism,
                       int hexCount, const int *firstHex, const int *secondHex,
                       int indexBase, int threadCount);

// A triangle soup (nine doubles per triangle); 0 for a count below 1.
OktHandle OktNewOctreeFromSTL(int triangleCount, const double *firstTriangle,
                              const double *secondTriangle, int indexBase, int threadCount);

// Releases the octree; returns the bytes it had allocated (the handle record not included).
// A handle of 0 returns 0.
int64_t OktFreeOctree(OktHandle octree);

// Lists, in maxCount entries of items, the items of the kind that meet the box [min, max]
// (vertices: bounds included, no tolerance; elements: within the octree's tolerance, 2^-23
// of the mesh's extent). Each item once; the first met when more meet the box. Returns how
// many (0 for a kind outside 1..5, maxCount <= 0 or a bad thread index).
int OktGetBoundingBox(OktHandle octree, int kind, int maxCount, int *items, const double min[3],
                      const double max[3], int thread);

// The item of the kind nearest to point, its distance in *distance. maxDistance > 0 bounds the
// search. Returns OktNotFound(index base) when nothing qualifies, *distance then holding
// maxDistance (or sqrt(DBL_MAX) when unbounded); a bad thread index leaves *distance untouched.
int OktGetNearest(OktHandle octree, int kind, const double point[3], double *distance,
                  OktFilter filter, void *filterData, double maxDistance, int thread);

// The triangle crossed by the line point + t*direction (t of either sign) nearest to point;
// *distance as for OktGetNearest. Quadrilaterals are never hit.
int OktIntersectSurface(OktHandle octree, const double point[3], const double direction[3],
                        double *distance, OktFilter filter, void *filterData,
                        double maxDistance, int thread);

// Number of distinct triangles crossed by the half-line from point against direction
// (t < 0), at most 100; odd means inside a closed surface when no edge is grazed.
int OktIsInside(OktHandle octree, const double point[3], const double direction[3], int thread);

// Projects point onto one vertex, edge, triangle or quadrilateral (kinds 1..4). Returns 1 when
// the projection is a vertex, 2 on an edge, 3 inside a face; 0 for another kind, an item outside
// the kind's numbering (a soup has no vertices) or a bad thread index (projection not written).
int OktProjectVertex(OktHandle octree, const double point[3], int kind, int item,
                     double projection[3], int thread);

// Triangles crossed by an edge of another triangle with which they share no vertex (in a soup:
// no corner point), leaf by leaf; a triangle may be listed once per leaf. Uses the scratch of
// thread 0. Returns how many were written (at most maxCount).
int OktCheckIntersections(OktHandle octree, int maxCount, int *items);

// The same four operations with every argument passed by address.
extern "C" {
int64_t oktnewoctree_(const int *vertexCount, const double *firstVertex,
                      const double *secondVertex, const int *edgeCount, const int *firstEdge,
                      const int *secondEdge, const int *triangleCount, const int *firstTriangle,
                      const int *secondTriangle, const int *quadCount, const int *firstQuad,
                      const int *secondQuad, const int *tetCount, const int *firstTet,
                      const int *secondTet, const int *pyramidCount, const int *firstPyramid,
                      const int *secondPyramid, const int *prismCount, const int *firstPrism,
                      const int *secondPrism, const int *hexCount, const int *firstHex,
                      const int *secondHex, const int *indexBase, const int *threadCount);
int64_t oktfreeoctree_(const int64_t *octree);
int oktgetboundingbox_(const int64_t *octree, const int *kind, const int *maxCount, int *items,
                       const double *min, const double *max, const int *thread);
int oktgetnearest_(const int64_t *octree, const int *kind, const double *point,
                   double *distance, const double *maxDistance, OktFilter filter,
                   void *filterData, const int *thread);
}

// ---- eigen decompositions, metrics, dense symmetric solve ----------------------------------
// Symmetric matrices are stored as their upper triangle row by row: (m11, m12, m22) in 2-D,
// (m11, m12, m13, m22, m23, m33) in 3-D. A general 2x2 matrix is (N11, N12, N21, N22).
// Eigenvectors come back as a row-major array whose row k is the unit eigenvector of
// eigenvalue k. For a metric an eigenvalue stands for 1/h^2, h the size along its vector.
// Nothing here allocates or keeps state; failures print their message and return a status.

// Symmetric 2x2. Eigenvalues by increasing magnitude. 1, or 2 for a null matrix (every value
// below 1e-300: zeros and identity vectors).
int mtxEigen2(const double m[3], double eigenvalues[2], double eigenvectors[4]);

// General 2x2 with real eigenvalues (right eigenvectors). 0: two distinct eigenvalues by
// increasing magnitude; 1: a double eigenvalue (identity vectors); 2: null matrix;
// -1: complex eigenvalues (message on standard output, outputs not written).
int mtxEigenMat2(const double n[4], double eigenvalues[2], double eigenvectors[4]);

// Symmetric 3x3, the entry point: 1 on success (also for a null matrix, below 1e-100: zeros and
// identity), else the failure status of the solver that ran (-1 or 0).
int mtxEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]);

// Symmetric 3x3 by QL iteration with implicit shifts: 1, or -1 after 30 sweeps without
// convergence for one eigenvalue. Eigenvalues in no particular order.
int mtxQLEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]);

// One Householder reflection: m = Q^T T Q with T tridiagonal (diagonal d, off-diagonal e).
void mtxTridiagonalize3(const double m[6], double Q[9], double d[3], double e[2]);

// Symmetric 3x3 from the roots of the characteristic cubic: 1, or 0 when the roots were not
// found (report on standard output, eigenvectors not written).
int mtxNORAXEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]);

// Roots of the characteristic cubic of m. Returns the root type: 0 failure, 1 three distinct
// roots (increasing), 2 a double root (slots 0 and 1) and a single one (slot 2), 3 triple.
int mtxGetEigVal3(const double m[6], double roots[3]);

// Roots of X^3 + a X^2 + b X + c, type as for mtxGetEigVal3; warnings on standard error.
int mtxCubicRoots(double roots[3], double a, double b, double c);

// Unit eigenvectors of m for eigenvalues of the given root type (1, 2 or 3): a right-handed
// orthonormal set. Returns 1, or 0 for another type (message on standard error, not written).
int mtxGetEigVec3(int type, const double m[6], const double eigenvalues[3],
                  double eigenvectors[9]);

// Determinant of a stored 2x2 metric.
double mtxDet2(const double m[3]);

// Intersection of two 2-D metrics by simultaneous reduction (in every direction the larger of
// the two). result may be m1 or m2. Returns 1 (result is m1), 2 (result is m2), 3 (a new
// metric), or 0 when m1 is not usable (det(m1) < 1e-100 or no real reduction: warning on
// standard error, result not written).
int mtxMetIntersection2(const double m1[3], const double m2[3], double result[3]);

// The earlier form with its own decomposition: 1 when a result was written, 0 when
// det(m1) < 1e-18 (error on standard error, result not written).
int metIntersectionOld(const double m1[3], const double m2[3], double result[3]);

// Eigenvalues (ascending, w) and unit eigenvectors (columns of the column-major v) of a packed
// symmetric 2x2 or 3x3 matrix through LAPACK's dsyev, every argument by address. Return the
// dsyev status: 0 success. eigen3 reports a failure on standard output; when no LAPACK
// library can be reached both return -1000 with a message on standard error.
int eigen2(const double *sym, double *w, double *v);
int eigen3(const double *sym, double *w, double *v);

// Cholesky factorisation A = U^T U of a symmetric positive-definite matrix in skyline storage
// (column j holds rows j - iprof[j-1] + 1 .. j, columns one after the other), in place.
// m is only checked (negative: info -2; 0: nothing done). info: 0 success, -k bad argument k,
// i > 0 the row at which the matrix proved not positive definite (its pivot stored there).
void dpstrf(const int *n, const int *m, const int *iprof, double *a, int *info);

// Solves A X = B with the factor of dpstrf, B of nrhs columns with leading dimension ldb,
// overwritten by X. info: 0, or -k for an illegal argument k.
void dpstrs(const int *n, const int *m, const int *iprof, const int *nrhs, const double *a,
            double *b, const int *ldb, int *info);

// ---- numbers as people write them ----------------------------------------------------------
// One grammar for every number a user writes: command-line words, state and parameter-file
// values, typed fields, environment settings. A number is a decimal text with no blank around
// it: an optional sign, digits with at most one point (at least one digit), an optional
// exponent (e or E, an optional sign, digits). nan, inf and infinity (any case, signed) are
// numbers too, so that callers refuse them as not finite with their own words. Hexadecimal
// forms (0x10, 0x1p-20), blanks, commas and empty texts are not numbers.
// Returns true and sets *value (when value is not null) to the nearest double, a text beyond
// double precision reading as a signed infinity and one below it as 0 or a subnormal; false
// leaves *value untouched. Reads in the C locale whatever the process's locale.
bool zub_ReadDecimal(const char *word, double *value);

// The one reader of whole numbers that people write (command-line words, environment settings,
// state, parameter and extraction files, typed fields and lists): a text of the grammar above
// whose decimal value, taken exactly, is a whole number: "12", "+3", "-0", "1.", "1.0", "10e-1",
// "2e9", "18446744073709551615". Not "1.5", "1e-400" (a value below the doubles is not 0),
// "1.0000000000000000001", "nan", "inf", "0x10", "1,5", "", " 1". Returns 0 for a text that is no
// whole number; 1 for one whose size is below 2^64, with *negative and *magnitude (exact; -0 is 0,
// not negative); 2 for a whole number of 2^64 or more in size, with *negative. Null outputs are
// skipped.
int zub_ReadWholeNumber(const char *word, bool *negative, unsigned long long *magnitude);

// A whole number by that reader as an int: 1 within the int range, with *value; 2 for a whole
// number beyond it, with *value the nearest bound (INT_MIN or INT_MAX); 0 for no whole number,
// *value untouched. A null value is skipped.
int zub_ReadWholeInt(const char *word, int *value);

// ---- temporaries of the writes, removed when a signal ends the program ---------------------
// Every file the program writes is finished under a temporary name beside its target and then
// renamed over it. The temporaries that exist are kept in one list of the process, so that a
// signal that ends a run (SIGTERM from a scheduler at its time limit, SIGINT, SIGHUP, SIGPIPE
// when the reader of its output is gone) leaves none of them behind. Making a temporary and listing it, and renaming or removing one and
// taking it off the list, are each one step: a handler that removes the listed temporaries
// waits for the steps underway, and no step begins after it (the thread waits for the end of
// the program instead). A thread blocks those signals while it takes a step.
//
// zub_MakeTemporary: mkstemp(pattern) (the template ends in "XXXXXX", replaced in place), the
// name listed; the descriptor, or -1 with errno set (nothing made, nothing listed). The file
// has the mode a plain fopen would give it (0666 less the umask), not mkstemp's private one: a
// temporary becomes the user's file when it is put in its target's place.
int zub_MakeTemporary(char *pattern);
// rename(temporary, target), the temporary then off the list; 0, or -1 with errno set (the
// temporary still there and listed).
int zub_RenameTemporary(const char *temporary, const char *target);
// unlink(temporary), and the name off the list whatever unlink gave; unlink's result and errno.
int zub_RemoveTemporary(const char *temporary);
// A run of steps taken as one on the calling thread (the replacement of a group of outputs, so
// that a signal finds all of them replaced or none); they nest, the outermost end counting.
void zub_BeginTemporarySteps(void);
void zub_EndTemporarySteps(void);
// Removes every listed temporary, for a handler of a signal that ends the program
// (async-signal-safe: it waits for the steps underway with nanosleep and calls unlink). After
// it no step may begin: the program must end.
void zub_RemoveTemporaries(void);
// For SIGTERM, SIGINT, SIGHUP and SIGPIPE, a handler that removes the listed temporaries and
// then ends the program by the signal's default action, so that the run ends with the status
// that signal gives (143, 130, 129, 141 in a shell). A signal the program was started to ignore
// (nohup's SIGHUP) stays ignored.
void zub_RemoveTemporariesOnEndingSignals(void);
// An allocation that fails where no caller copes with it (a std::bad_alloc that no one
// catches, on any thread) ends the run with status 1 and the line "  ## ERROR: the run is out of
// memory; the run ends" on standard output, having removed the listed temporaries, where the
// runtime would abort. Any other uncaught exception ends the program as before.
void zub_EndRunWhenMemoryRunsOut(void);

// ---- thread starts the caller copes with ---------------------------------------------------
// The program's own pools cope with a thread they cannot start: the parallel-loop pool gives
// itself up (its callers then run their loop on the calling thread), a pipeline is not
// launched, the vertex merge runs with the threads it has. Between
// zub_BeginToleratedThreadStarts and zub_EndToleratedThreadStarts (they nest) the thread starts
// of the calling thread are such starts, and zub_ThreadStartsTolerated gives 1. The entry
// point ends the run on any other thread that cannot be started, a library's, which would be
// waited for.
void zub_BeginToleratedThreadStarts(void);
void zub_EndToleratedThreadStarts(void);
int zub_ThreadStartsTolerated(void);
