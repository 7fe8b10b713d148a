// Fuzz target of the mesh-file library. The first byte of the input picks the form (odd:
// binary .meshb, even: text .mesh); the rest is written to a scratch file that is opened for
// reading, and every keyword is read line by line (typed arguments and table mode), by blocks,
// and through the polygon, byte-flow and real-width routines.
#include "kmf/kmf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Keeps one run within memory and time: a keyword is read up to this many lines.
constexpr int64_t kMaxLines = 1024;

const std::string& ScratchName(bool binary) {
  static const std::string text = "/tmp/fuzz_kmf_" + std::to_string(getpid()) + ".mesh";
  static const std::string bin = "/tmp/fuzz_kmf_" + std::to_string(getpid()) + ".meshb";
  return binary ? bin : text;
}

void ReadLines(KmfHandle h, int code, int64_t lines, int fieldCount, const char* fields, bool solution) {
  if (!KmfGotoKwd(h, code)) return;
  std::vector<int64_t> ints((size_t)fieldCount + 1);
  std::vector<double> reals((size_t)fieldCount + 1);
  std::vector<std::vector<char>> strings;
  std::vector<KmfArg> args;
  if (solution) {
    args.push_back(kmf_detail::MakeArg(reals.data()));
  } else {
    for (int k = 0; fields[k]; k++) {
      if (fields[k] == 'i') args.push_back(kmf_detail::MakeArg(&ints[(size_t)k]));
      else if (fields[k] == 'r') args.push_back(kmf_detail::MakeArg(&reals[(size_t)k]));
      else if (fields[k] == 'c') {
        strings.emplace_back(256);
        KmfArg a = kmf_detail::MakeArg(strings.back().data());
        a.size = 256;
        args.push_back(a);
      }
    }
  }
  for (int64_t l = 0; l < lines && l < kMaxLines; l++)
    if (!KmfGetLinArgs(h, code, args.data(), (int)args.size())) break;

  // Table mode from the first line again.
  if (!KmfGotoKwd(h, code)) return;
  std::vector<int> tInts((size_t)fieldCount + 1);
  int ref = 0;
  for (int64_t l = 0; l < lines && l < 16; l++)
    if (!KmfGetLin(h, -code, tInts.data(), reals.data(), &ref)) break;
}

void ReadBlock(KmfHandle h, int code, int64_t lines, const std::string& fields) {
  const int64_t n = lines < kMaxLines ? lines : kMaxLines;
  const size_t f = fields.size();
  if (n <= 0 || f == 0 || n * (int64_t)f > (1 << 16)) return;
  std::vector<int64_t> ints((size_t)n * f);
  std::vector<double> reals((size_t)n * f);
  std::vector<int> types(f), counts(f, 1);
  std::vector<void*> firsts(f), lasts(f);
  for (size_t k = 0; k < f; k++) {
    const bool real = fields[k] == 'r';
    types[k] = real ? KmfDouble : KmfLong;
    firsts[k] = real ? (void*)&reals[k] : (void*)&ints[k];
    lasts[k] = real ? (void*)&reals[(size_t)(n - 1) * f + k] : (void*)&ints[(size_t)(n - 1) * f + k];
  }
  KmfGetBlock(h, code, 1, n, 0, nullptr, nullptr, KmfArgTab, types.data(), counts.data(), firsts.data(), lasts.data());
  // The last lines alone, with renumbering onto rows counted backwards.
  if (n >= 2) {
    std::vector<int> ren((size_t)n + 1);
    for (int64_t r = 1; r <= n; r++) ren[(size_t)r] = (int)(n + 1 - r);
    KmfGetBlock(h, code, lines - n + 1, lines, KmfInt, ren.data(), nullptr, KmfArgTab, types.data(),
                counts.data(), firsts.data(), lasts.data());
  }
}

void ReadPolygons(KmfHandle h) {
  KmfPolyhedralStructure* s = KmfAllocatePolyhedralStructure(h);
  if (!s) return;
  KmfReadBoundaryPolygons(s);
  KmfReadPolyhedra(s);
  int list[KmfMaxPolygonSize], tri[255][3], flags[255][3];
  for (int i = 0; i <= s->NmbBndHdr + 1 && i < 1000; i++) {
    KmfGetBoundaryPolygon(s, i, list);
    KmfTessellatePolygon(s, 1, i, tri, flags);
  }
  for (int i = -s->NmbInnHdr - 1; i <= s->NmbInnHdr + 1 && i < 1000; i++) {
    KmfGetInnerPolygon(s, i, list);
    KmfTessellatePolygon(s, 2, i, tri, flags);
  }
  for (int i = 0; i <= s->NmbVolHdr + 1 && i < 1000; i++) KmfGetPolyhedron(s, i, list);
  KmfFreePolyghedralStructure(s);
}

}  // namespace

// Undefined behaviour found while fuzzing stops the run like a crash does.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& name = ScratchName(data[0] & 1);
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  int version = 0, dim = 0;
  const KmfHandle h = KmfOpenMesh(name.c_str(), KmfRead, &version, &dim);
  if (h) {
    static std::vector<int> types(KmfMaxTypes);
    for (int code = 1; code <= KmfMaxKwd; code++) {
      int typeCount = 0, fieldCount = 0, degree = 0, nodes = 0;
      const int64_t lines = KmfStatKwd(h, code, &typeCount, &fieldCount, types.data(), &degree, &nodes);
      if (lines <= 0) continue;
      // The expanded field list as the library computes it, rebuilt here from the public table.
      std::string fields;
      const bool solution = std::string(KmfKwdFmt[code][2]) == "sr" || std::string(KmfKwdFmt[code][2]) == "hr";
      if (solution) {
        fields.assign((size_t)fieldCount, 'r');
      } else {
        for (const char* p = KmfKwdFmt[code][2]; *p; p++) {
          if (*p == 'd') fields.append((size_t)dim, *++p);
          else fields.push_back(*p);
        }
        fieldCount = (int)fields.size();
      }
      ReadLines(h, code, lines, fieldCount, fields.c_str(), solution);
      ReadBlock(h, code, lines, fields);
    }
    ReadPolygons(h);
    int bytes = 0;
    int* flow = KmfReadByteFlow(h, &bytes);
    std::free(flow);
    if (KmfGetFloatPrecision(h) == 32) ReadBlock(h, KmfVertices, KmfStatKwd(h, KmfVertices), dim == 2 ? "rri" : "rrri");
    KmfCloseMesh(h);
  }
  unlink(name.c_str());
  return 0;
}
