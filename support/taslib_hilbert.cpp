// Hilbert renumbering of points (2-D and 3-D) and the library's sorting routines. Codes are
// computed in parallel by a static launch; large 3-D sets are sorted in buckets of about
// n / threadCount points that run as pipelines.
#include "support/support.h"

#include <cstdlib>

namespace {

// Next state entry, by the digit just emitted (row) and the entry before the update (column).
const unsigned char nextState3[8][8] = {
    {0, 7, 6, 1, 2, 5, 4, 3}, {0, 3, 4, 7, 6, 5, 2, 1}, {0, 3, 4, 7, 6, 5, 2, 1},
    {2, 3, 0, 1, 6, 7, 4, 5}, {2, 3, 0, 1, 6, 7, 4, 5}, {6, 5, 2, 1, 0, 3, 4, 7},
    {6, 5, 2, 1, 0, 3, 4, 7}, {4, 3, 2, 5, 6, 1, 0, 7},
};
const unsigned char firstState3[8] = {0, 3, 7, 4, 1, 2, 6, 5};
const unsigned char nextState2[4][4] = {{0, 3, 2, 1}, {0, 1, 2, 3}, {0, 1, 2, 3}, {2, 1, 0, 3}};
const unsigned char firstState2[4] = {1, 2, 0, 3};

const double twoTo64 = 18446744073709551616.0;
const double twoTo62 = 4611686018427387904.0;
const int smallSetLimit = 10000;  // below it one sequential qsort beats the buckets

struct CodeJob {
  const double *pointOne;
  RenumberingRecord *recordOne;
  int dim;
  double min[3];
  double scale[3];
};

// Integer coordinate of x on one axis. A point on the upper face, or beyond the box, takes the
// largest coordinate (2^64 - 1 in 3-D, 2^62 in 2-D, the upper face there); a point below the
// box, and every point of a flat axis (0 * infinity), takes 0, instead of an undefined
// conversion.
uint64_t IntegerCoordinate(double x, double min, double scale, int dim) {
  const double v = (x - min) * scale;
  if (!(v > 0.0)) return 0;
  if (dim == 3) return v >= twoTo64 ? UINT64_MAX : (uint64_t)v;
  return v >= twoTo62 ? UINT64_C(1) << 62 : (uint64_t)v;
}

uint64_t Code3(uint64_t cx, uint64_t cy, uint64_t cz) {
  unsigned char state[8];
  for (int j = 0; j < 8; j++) state[j] = firstState3[j];
  uint64_t code = 0;
  for (int level = 0; level < 21; level++) {
    const int octant = (int)((cx >> 63) | ((cy >> 63) << 1) | ((cz >> 63) << 2));
    cx <<= 1;
    cy <<= 1;
    cz <<= 1;
    const int digit = state[octant];
    code = (code << 3) | (uint64_t)digit;
    for (int j = 0; j < 8; j++) state[j] = nextState3[digit][state[j]];
  }
  return code;
}

uint64_t Code2(uint64_t cx, uint64_t cy) {
  unsigned char state[4];
  for (int j = 0; j < 4; j++) state[j] = firstState2[j];
  uint64_t code = 0;
  for (int level = 0; level < 31; level++) {
    const int quadrant = (int)(((cx >> 62) & 1) | (((cy >> 62) & 1) << 1));
    cx <<= 1;
    cy <<= 1;
    const int digit = state[quadrant];
    code = (code << 2) | (uint64_t)digit;
    for (int j = 0; j < 4; j++) state[j] = nextState2[digit][state[j]];
  }
  return code;
}

void ComputeCodes(int begin, int end, int thread, void *data) {
  (void)thread;
  const CodeJob *job = (const CodeJob *)data;
  for (int i = begin; i <= end; i++) {
    const double *p = job->pointOne + (size_t)(i - 1) * job->dim;
    uint64_t c[3] = {0, 0, 0};
    for (int a = 0; a < job->dim; a++)
      c[a] = IntegerCoordinate(p[a], job->min[a], job->scale[a], job->dim);
    RenumberingRecord *record = &job->recordOne[i - 1];
    record->code = job->dim == 3 ? Code3(c[0], c[1], c[2]) : Code2(c[0], c[1]);
    record->index = i;
  }
}

// Records in code order -> record i's code = new number of point i; the index fields (old
// number at each new position) stay.
void Invert(int n, RenumberingRecord *recordOne) {
  for (int i = 1; i <= n; i++) recordOne[recordOne[i - 1].index - 1].code = (uint64_t)i;
}

int BucketSort(ParallelContext context, int n, RenumberingRecord *recordOne) {
  const int buckets = 65536;  // one per value of the leading 16 bits of a code
  const uint64_t threshold = (uint64_t)(n / context->threadCount);
  // Each closed bucket holds at least threshold points, so at most n / threshold close, and
  // never more than one per value: the tables are sized for that, not for a fixed count.
  const int64_t closable = (int64_t)n / (int64_t)threshold;
  const int maxBuckets = (int)(closable < buckets ? closable : buckets) + 1;

  uint32_t *histogram = (uint32_t *)calloc(buckets, sizeof(uint32_t));
  int *bucketOf = (int *)malloc(buckets * sizeof(int));
  uint64_t *count = (uint64_t *)calloc((size_t)maxBuckets, sizeof(uint64_t));
  uint64_t *next = (uint64_t *)calloc((size_t)maxBuckets, sizeof(uint64_t));
  SortJob *jobs = (SortJob *)calloc((size_t)maxBuckets, sizeof(SortJob));
  RenumberingRecord *scratch = (RenumberingRecord *)malloc(((size_t)n + 1) * sizeof(*scratch));
  int ok = histogram && bucketOf && count && next && jobs && scratch;
  if (ok) {
    for (int i = 0; i < n; i++) histogram[recordOne[i].code >> 48]++;
    int last = 0;
    for (int v = 0; v < buckets; v++) {
      count[last] += histogram[v];
      bucketOf[v] = last;
      if (count[last] >= threshold) last++;
    }
    // Buckets 0..last; the one left open may be empty. Its slots follow those before it.
    uint64_t slot = 0;
    for (int b = 0; b <= last; b++) {
      next[b] = slot;
      jobs[b] = SortJob{scratch + slot, count[b], sizeof(RenumberingRecord), CmpPrc};
      slot += count[b];
    }
    for (int i = 0; i < n; i++) {
      const int b = bucketOf[recordOne[i].code >> 48];
      scratch[next[b]++] = RenumberingRecord{recordOne[i].code, (int64_t)i + 1};
    }
    for (int b = 0; b <= last; b++)
      if (!LaunchPipeline(context, PipSrt, &jobs[b], 0, nullptr))
        PipSrt(&jobs[b]);  // no pipeline to be had (number space used up): sort it here
    WaitPipeline(context);
    for (int i = 1; i <= n; i++) {
      const int64_t old = scratch[i - 1].index;
      recordOne[i - 1].index = old;
      recordOne[old - 1].code = (uint64_t)i;
    }
  }
  free(histogram);
  free(bucketOf);
  free(count);
  free(next);
  free(jobs);
  free(scratch);
  return ok;
}

}  // namespace

int TaslibHilbert(ParallelContext context, int n, const double *box, const double *pointOne,
                  RenumberingRecord *recordOne, int dim) {
  if (!context || !box || !pointOne || !recordOne) return 0;
  const int type = NewType(context, n);
  if (!type) return 0;
  CodeJob job;
  job.pointOne = pointOne;
  job.recordOne = recordOne;
  job.dim = dim;
  for (int a = 0; a < dim; a++) {
    job.min[a] = box[a];
    job.scale[a] = (dim == 3 ? twoTo64 : twoTo62) / (box[dim + a] - box[a]);
  }
  LaunchParallel(context, type, 0, ComputeCodes, &job);

  if (dim == 2) {
    ParallelQsort(context, recordOne, (uint64_t)n, sizeof(RenumberingRecord), CmpPrc);
  } else if (n < smallSetLimit) {
    qsort(recordOne, (size_t)n, sizeof(RenumberingRecord), CmpPrc);
  } else {
    return BucketSort(context, n, recordOne);
  }
  Invert(n, recordOne);
  return 1;
}

int HilbertRenumbering(ParallelContext context, int n, const double box[6],
                       const double *coordinates, RenumberingRecord *records) {
  if (!coordinates || !records) return 0;
  return TaslibHilbert(context, n, box, coordinates + 3, records + 1, 3);
}

int HilbertRenumbering2D(ParallelContext context, int n, const double box[4],
                         const double *coordinates, RenumberingRecord *records) {
  if (!coordinates || !records) return 0;
  return TaslibHilbert(context, n, box, coordinates + 2, records + 1, 2);
}

void ParallelQsort(ParallelContext context, void *base, uint64_t count, uint64_t size,
                   int (*compare)(const void *, const void *)) {
  (void)context;
  qsort(base, (size_t)count, (size_t)size, compare);
}

// Equal codes compare equal: a comparison that calls a record smaller than itself is not a
// consistent order, and the C library's quicksort may then run its scan past the array.
int CmpPrc(const void *a, const void *b) {
  const uint64_t codeA = ((const RenumberingRecord *)a)->code;
  const uint64_t codeB = ((const RenumberingRecord *)b)->code;
  return codeA > codeB ? 1 : codeA < codeB ? -1 : 0;
}

void PipSrt(void *job) {
  SortJob *sort = (SortJob *)job;
  qsort(sort->base, (size_t)sort->count, (size_t)sort->size, sort->compare);
}
