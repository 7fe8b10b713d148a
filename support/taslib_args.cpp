// Multi-argument and by-reference launches of the parallel-loop library. The procedure is
// called with its real parameter list: one call form per argument count, 0 to 20, generated
// from the count so that every form follows the same rule.
#include "support/support.h"

#include <cstdarg>
#include <utility>

namespace {

template <std::size_t> using Slot = void *;
using CallForm = void (*)(void *procedure, int begin, int end, int thread, void *const *args);

template <std::size_t... I>
void ByValue(void *procedure, int begin, int end, int thread, void *const *args,
             std::index_sequence<I...>) {
  // With two arguments this calls procedure(begin, end, thread, args[0], args[1]). The cast
  // removes the compiler's check, so the procedure's real signature must match.
  reinterpret_cast<void (*)(int, int, int, Slot<I>...)>(procedure)(begin, end, thread, args[I]...);
}

// The three leading values by the address of copies private to this call.
template <std::size_t... I>
void ByReference(void *procedure, int begin, int end, int thread, void *const *args,
                 std::index_sequence<I...>) {
  reinterpret_cast<void (*)(int *, int *, int *, Slot<I>...)>(procedure)(&begin, &end, &thread,
                                                                        args[I]...);
  (void)args;
}

template <std::size_t K>
void ByValueForm(void *procedure, int begin, int end, int thread, void *const *args) {
  ByValue(procedure, begin, end, thread, args, std::make_index_sequence<K>());
}

template <std::size_t K>
void ByReferenceForm(void *procedure, int begin, int end, int thread, void *const *args) {
  ByReference(procedure, begin, end, thread, args, std::make_index_sequence<K>());
}

template <typename Counts> struct FormTable;
template <std::size_t... K> struct FormTable<std::index_sequence<K...>> {
  // Entry k serves exactly k extra arguments, hence TaslibMaxArgs + 1 entries and no offset when
  // indexing.
  static constexpr CallForm byValue[] = {&ByValueForm<K>...};
  static constexpr CallForm byReference[] = {&ByReferenceForm<K>...};
};
using Forms = FormTable<std::make_index_sequence<TaslibMaxArgs + 1>>;

}  // namespace

void CallWithArgs(ParallelContext context, int begin, int end, int thread) {
  const int k = context->argCount;
  if (k < 1 || k > TaslibMaxArgs) return;
  Forms::byValue[k](reinterpret_cast<void *>(context->procedure), begin, end, thread, context->args);
}

void CallWithArgsByRef(ParallelContext context, int begin, int end, int thread) {
  const int k = context->refArgCount;
  // Zero is accepted here, unlike in CallWithArgs: the procedure then gets just the three leading
  // addresses.
  if (k < 0 || k > TaslibMaxArgs) return;
  Forms::byReference[k](reinterpret_cast<void *>(context->procedure), begin, end, thread,
                      context->args);
}

float LaunchParallelMultiArg(ParallelContext context, int type1, int type2, void *procedure, int k,
                             ...) {
  if (k > TaslibMaxArgs || !context) return -1.0f;
  context->argCount = k;
  va_list list;
  va_start(list, k);
  // Each extra argument is read as void *, so callers must pass pointers, not plain numbers.
  for (int i = 0; i < k; i++) context->args[i] = va_arg(list, void *);
  va_end(list);
  const float result = LaunchParallel(context, type1, type2,
                                      reinterpret_cast<ParallelLoopProcedure>(procedure), nullptr);
  // The count belongs to this launch alone; left set, it would still be in the context at the next
  // one.
  context->argCount = 0;
  return result;
}
