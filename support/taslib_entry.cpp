// Library information, the wall clock, and the entry points that take every argument by
// address (the context travels as a 64-bit integer). The entry points only translate
// arguments; the operations they forward to do all checking.
#include "support/support.h"

#include <cstdarg>
#include <cstdlib>
#include <sys/time.h>

// Reports thread and type counts, reads the clock, and lets callers that pass everything by
// address use the library. The integer returned by initparallel_ is the context pointer itself, so
// it must be kept and passed to the later calls, where Handle converts it back. The variadic
// launches first gather their pointers into an array, and hilbertrenumbering_ also reshapes its
// result into plain integers.
void GetTaslibInformation(ParallelContext context, int *threadCount, int *typeCount) {
  if (!context) return;
  int types = 0;
  // Type ids start at 1, and a record of size 0 counts as unregistered.
  for (int id = 1; id <= TaslibMaxTypes; id++) types += context->types[id].size != 0;
  if (threadCount) *threadCount = context->threadCount;
  if (typeCount) *typeCount = types;
}

double GetWallClock() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // For example, 5 s and 250000 us give 5.25.
  return (double)now.tv_sec + (double)now.tv_usec / 1000000.0;
}

// The address must be valid, but a stored 0 is allowed: it becomes a null context, which
// BeginDependency, for one, answers with 0.
static ParallelContext Handle(const int64_t *context) {
  return (ParallelContext)(intptr_t)*context;
}

int64_t initparallel_(const int *threadCount) {
  return (int64_t)(intptr_t)InitParallel(*threadCount);
}

void stopparallel_(const int64_t *context) { StopParallel(Handle(context)); }

int newtype_(const int64_t *context, const int *n) { return NewType(Handle(context), *n); }

void freetype_(const int64_t *context, const int *type) { FreeType(Handle(context), *type); }

int begindependency_(const int64_t *context, const int *type1, const int *type2) {
  return BeginDependency(Handle(context), *type1, *type2);
}

// The result of AddDependency is dropped, so the caller can't tell a rejected pair from a recorded
// one.
void adddependency_(const int64_t *context, const int *i, const int *j) {
  AddDependency(Handle(context), *i, *j);
}

void enddependency_(const int64_t *context, float *statistics) {
  EndDependency(Handle(context), statistics);
}

float launchparallel_(const int64_t *context, const int *type1, const int *type2, void *procedure,
                      const int *k, ...) {
  ParallelContext handle = Handle(context);
  const int count = *k;
  // Tested before the loop below writes to handle->args, which has to hold count pointers.
  if (!handle || count > TaslibMaxArgs) return -1.0f;
  va_list list;
  va_start(list, k);
  for (int i = 0; i < count; i++) handle->args[i] = va_arg(list, void *);
  va_end(list);
  // A by-reference launch is told from a plain one by its own flag: both may have no extra
  // argument.
  handle->refArgCount = count;
  handle->byRefLaunch = 1;
  const float result = LaunchParallel(handle, *type1, *type2,
                                      reinterpret_cast<ParallelLoopProcedure>(procedure), nullptr);
  // Cleared along with the count, so that a later plain launch on this context is not taken for a
  // by-reference one.
  handle->byRefLaunch = 0;
  handle->refArgCount = 0;
  return result;
}

void parallelmemclear_(const int64_t *context, void *address, const int64_t *bytes) {
  // Converted to unsigned, -1 would become 2^64 - 1 bytes.
  if (*bytes < 0) return;
  ParallelMemClear(Handle(context), address, (uint64_t)*bytes);
}

void gettaslibinformation_(const int64_t *context, int *threadCount, int *typeCount) {
  GetTaslibInformation(Handle(context), threadCount, typeCount);
}

int launchpipeline_(const int64_t *context, const int *dependencyCount, const int *dependencies,
                    void *procedure, const int *k, ...) {
  const int count = *k;
  if (count > TaslibMaxArgs) return -1;
  void *args[TaslibMaxArgs];
  va_list list;
  va_start(list, k);
  for (int i = 0; i < count; i++) args[i] = va_arg(list, void *);
  va_end(list);
  return TaslibLaunchPipeline(Handle(context), procedure, nullptr, *dependencyCount, dependencies,
                              count, args);
}

void waitpipeline_(const int64_t *context) { WaitPipeline(Handle(context)); }

double hilbertrenumbering_(const int64_t *context, const int *n, const double *box,
                           const double *coordinates, int64_t *output) {
  const int count = *n;
  if (count < 1 || !output) return 0.0;
  // One spare record at the front lets records[j] belong to point j, counted from 1; TaslibHilbert
  // gets the address of record 1.
  RenumberingRecord *records =
      (RenumberingRecord *)malloc(((size_t)count + 1) * sizeof(RenumberingRecord));
  if (!records) return 0.0;
  if (!TaslibHilbert(Handle(context), count, box, coordinates, records + 1, 3)) {
    free(records);
    return 0.0;
  }
  // After the renumbering, code holds the point's new number rather than its curve code: if point
  // 1 comes fifth along the curve, output[0] is 5.
  for (int j = 1; j <= count; j++) output[j - 1] = (int64_t)records[j].code;
  free(records);
  return 1.0;
}

// Here the caller's array is filled directly, with point 1 in records[0] and no spare record in
// front, unlike HilbertRenumbering2D, which skips the first record and the first coordinate pair.
int hilbertrenumbering2d_(const int64_t *context, const int *n, const double *box,
                          const double *coordinates, RenumberingRecord *records) {
  return TaslibHilbert(Handle(context), *n, box, coordinates, records, 2);
}

int getnumberofcores_() { return GetNumberOfCores(); }

double getwallclock_() { return GetWallClock(); }
