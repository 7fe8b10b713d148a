// Pipelines of the parallel-loop library: one asynchronous call per pipeline, on a detached
// thread of its own, started once its dependencies are done and fewer than threadCount
// pipelines run. Waiting is by 1-millisecond polls under pipelineMutex.
#include "support/support.h"

#include <cstdarg>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace {

struct PipelineRecord {
  int number;
  int dependencyCount;
  int dependencies[TaslibMaxPipelineDependencies];
  void *procedure;
  void *argument;
  int argCount;
  void *args[TaslibMaxArgs];
  ParallelContext context;
};

template <std::size_t> using Slot = void *;
using CallForm = void (*)(void *procedure, void *const *args);

template <std::size_t... I>
void Call(void *procedure, void *const *args, std::index_sequence<I...>) {
  reinterpret_cast<void (*)(Slot<I>...)>(procedure)(args[I]...);
  (void)args;
}

template <std::size_t K>
void CallWith(void *procedure, void *const *args) {
  Call(procedure, args, std::make_index_sequence<K>());
}

template <typename Counts> struct FormTable;
template <std::size_t... K> struct FormTable<std::index_sequence<K...>> {
  static constexpr CallForm forms[] = {&CallWith<K>...};
};
using Forms = FormTable<std::make_index_sequence<TaslibMaxArgs + 1>>;

bool IsDone(const uint32_t *done, int number) {
  return (done[number >> 5] >> (number & 31)) & 1u;
}

void *PipelineThread(void *data) {
  PipelineRecord *record = (PipelineRecord *)data;
  ParallelContext context = record->context;
  for (;;) {
    pthread_mutex_lock(&context->pipelineMutex);
    bool ready = context->pipelinesRunning < context->threadCount;
    for (int d = 0; ready && d < record->dependencyCount; d++)
      ready = IsDone(context->pipelineDone, record->dependencies[d]);
    if (ready) break;
    pthread_mutex_unlock(&context->pipelineMutex);
    usleep(1000);
  }
  context->pipelinesRunning++;
  pthread_mutex_unlock(&context->pipelineMutex);

  if (record->argCount >= 1 && record->argCount <= TaslibMaxArgs)
    Forms::forms[record->argCount](record->procedure, record->args);
  else
    reinterpret_cast<PipelineProcedure>(record->procedure)(record->argument);

  pthread_mutex_lock(&context->pipelineMutex);
  SetBit(context->pipelineDone, record->number);
  context->pipelinesUnfinished--;
  context->pipelinesRunning--;
  free(record);
  pthread_mutex_unlock(&context->pipelineMutex);
  return nullptr;
}

}  // namespace

int TaslibLaunchPipeline(ParallelContext context, void *procedure, void *argument,
                         int dependencyCount, const int *dependencies, int k, void *const *args) {
  if (!context || !procedure || dependencyCount > TaslibMaxPipelineDependencies) return 0;
  if (dependencyCount < 1) dependencyCount = 0;
  if (dependencyCount > 0 && !dependencies) return 0;
  PipelineRecord *record = (PipelineRecord *)calloc(1, sizeof(PipelineRecord));
  if (!record) return 0;
  record->procedure = procedure;
  record->argument = argument;
  record->context = context;
  record->dependencyCount = dependencyCount;
  for (int d = 0; d < dependencyCount; d++) record->dependencies[d] = dependencies[d];
  record->argCount = k >= 1 && k <= TaslibMaxArgs ? k : 0;
  for (int a = 0; a < record->argCount; a++) record->args[a] = args[a];

  pthread_mutex_lock(&context->pipelineMutex);
  int refused = context->pipelineCount >= TaslibMaxPipelines;
  // A dependency must name a pipeline launched before this one: any other number would never
  // finish, and the pipeline, WaitPipeline and StopParallel would wait for it forever.
  for (int d = 0; !refused && d < dependencyCount; d++)
    refused = record->dependencies[d] < 1 || record->dependencies[d] > context->pipelineCount;
  if (refused) {
    pthread_mutex_unlock(&context->pipelineMutex);
    free(record);
    return 0;
  }
  const int number = ++context->pipelineCount;
  record->number = number;
  context->pipelinesUnfinished++;
  pthread_t thread;
  // A pipeline that cannot be started is not launched: its caller is told.
  zub_BeginToleratedThreadStarts();
  const int created = pthread_create(&thread, nullptr, PipelineThread, record);
  zub_EndToleratedThreadStarts();
  if (created != 0) {
    // The number was never run: give it back so that no later pipeline can wait for it.
    context->pipelineCount--;
    context->pipelinesUnfinished--;
    pthread_mutex_unlock(&context->pipelineMutex);
    free(record);
    return 0;
  }
  pthread_detach(thread);
  pthread_mutex_unlock(&context->pipelineMutex);
  return number;
}

int LaunchPipeline(ParallelContext context, PipelineProcedure procedure, void *argument,
                   int dependencyCount, const int *dependencies) {
  return TaslibLaunchPipeline(context, reinterpret_cast<void *>(procedure), argument,
                              dependencyCount, dependencies, 0, nullptr);
}

int LaunchPipelineMultiArg(ParallelContext context, int dependencyCount, const int *dependencies,
                           void *procedure, int k, ...) {
  if (k > TaslibMaxArgs) return -1;
  void *args[TaslibMaxArgs];
  va_list list;
  va_start(list, k);
  for (int i = 0; i < k; i++) args[i] = va_arg(list, void *);
  va_end(list);
  return TaslibLaunchPipeline(context, procedure, nullptr, dependencyCount, dependencies, k, args);
}
