// The pool run shared by the plane, isovalue and polyhedral cut selections.
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

int zub_CutRunPool(CutParallelData *rec, int n, int nbrVer, ParallelLoopProcedure signProc,
                   ParallelLoopProcedure countProc, int threads, int *nbrCutEnt, int **lstCutEnt) {
  if (threads <= 1 || n < threads) return 1;
  // The pool refuses ranges shorter than its thread count: tested above, before any thread.
  const int q = threads > TaslibMaxThreads ? TaslibMaxThreads : threads;
  int *counters = (int *)calloc((size_t)q, sizeof(int));
  int **lists = (int **)calloc((size_t)q, sizeof(int *));
  bool ok = counters && lists;
  // Thread t runs static chunk t: n / q elements, the last one also the remainder.
  for (int t = 0; ok && t < q; t++) {
    const int room = n / q + (t == q - 1 ? n % q : 0);
    lists[t] = (int *)malloc(sizeof(int) * (size_t)(room > 0 ? room : 1));
    ok = lists[t] != nullptr;
  }
  ParallelContext context = ok ? InitParallel(q) : nullptr;
  const int elementType = context ? NewType(context, n) : 0;
  if (!context || !elementType || context->threadCount != q) {
    if (context) StopParallel(context);
    for (int t = 0; lists && t < q; t++) free(lists[t]);
    free(lists);
    free(counters);
    return 1;
  }
  rec->counters = counters;
  rec->lists = lists;
  if (signProc) {
    // With fewer vertices than threads the range is refused: the signs are then made here,
    // never left unwritten.
    const int vertexType = NewType(context, nbrVer);
    if (!vertexType || LaunchParallel(context, vertexType, 0, signProc, rec) <= 0) signProc(1, nbrVer, 0, rec);
  }
  const float r = LaunchParallel(context, elementType, 0, countProc, rec);
  if (r <= 0) {
    printf("Error while launching the parallel loop to count number of cut entities. \n");
    exit(1);
  }
  int total = 0;
  for (int t = 0; t < q; t++) total += counters[t];
  int *lst = (int *)malloc(sizeof(int) * (size_t)(total > 0 ? total : 1));
  if (lst) {
    int k = 0;
    for (int t = 0; t < q; t++)
      for (int j = 0; j < counters[t]; j++) lst[k++] = lists[t][j];
  }
  StopParallel(context);
  for (int t = 0; t < q; t++) free(lists[t]);
  free(lists);
  free(counters);
  rec->counters = nullptr;
  rec->lists = nullptr;
  if (!lst) return 1;
  *nbrCutEnt = total;
  *lstCutEnt = lst;
  return 0;
}
