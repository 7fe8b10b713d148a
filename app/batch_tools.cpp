// The batch mesh tools that read one mesh and hand it to one operation of the mesh library:
// vertex merge, basic read and write, surface reconstruction, addition of edges and of
// corners. Each is a row of data (options, suffix, lines) and an operation.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool_frame.h"

namespace {

// What a one-mesh tool found on its command line.
struct OneMeshArgs {
  std::string in, sol;
  const char *out = nullptr;
  bool ascii = false;
  bool solGiven = false;
  double dist = 0.0;
};

enum : unsigned { kTakesSol = 1, kTakesDist = 2, kInRequired = 4 };

// Scan, presence and range checks of a one-mesh tool. -in defaults to the argument after the
// switch unless kInRequired. Returns -1 to go on, else the exit status.
int scanOneMesh(int argc, char **argv, unsigned flags, OneMeshArgs &a) {
  int inAt = zubOptionIndex(argc, argv, "-in");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const int solAt = flags & kTakesSol ? zubOptionIndex(argc, argv, "-sol") : 0;
  const int distAt = flags & kTakesDist ? zubOptionIndex(argc, argv, "-dist") : 0;
  a.ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  if (inAt == 0) {
    if (flags & kInRequired) {
      zubLine("  ERROR: -in is missing");
      return kExitUsage;
    }
    inAt = 2;
  }
  // Every value must be there and must not be an option name.
  for (int at : {inAt, solAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  // Any finite tolerance: 0 or below merges vertices at the same place only.
  if (distAt && zubReadNumbers(argc, argv, distAt, 1, &a.dist, kFiniteNumber) != 0) return kExitUsage;
  // A word no option takes (a value too many, a mistyped option) is a malformed line too.
  std::vector<ZubOptionWords> words = {{"-in", 1}, {"-out", 1}, {"-ascii", 0}};
  if (flags & kTakesSol) words.push_back({"-sol", 1});
  if (flags & kTakesDist) words.push_back({"-dist", 1});
  if (zubCheckWords(argc, argv, words, zubOptionIndex(argc, argv, "-in") ? 0 : 1) != 0) return kExitUsage;
  a.in = argv[inAt];
  a.solGiven = solAt > 0;
  a.sol = solAt ? argv[solAt] : a.in;
  a.out = outAt ? argv[outAt] : nullptr;
  return -1;
}

const ZubToolSpec kMerge = {"  Launching the merge of duplicated vertices ",
                            "  Thank you for using the merge of duplicated vertices of Zubel 4",
                            printHelpMergeVertices, 3};
const ZubToolSpec kBasic = {"  Launching the basic IO mode", "  Thank you for using the basic IO mode of Zubel 4",
                            printHelpBasicIO, 3};
const ZubToolSpec kCheck = {"  Launching the surface reconstruction mode ",
                            "  Thank you for using the surface reconstruction mode of Zubel 4", printHelpCheckSurf, 4};
const ZubToolSpec kEdges = {"  Launching the addition of edges ", "  Thank you for using the addition of edges of Zubel 4",
                            printHelpAddEdges, 3};
const ZubToolSpec kCorners = {"  Launching the addition of corners ",
                              "  Thank you for using the addition of corners of Zubel 4", printHelpAddCorners, 3};

// The common road: start, scan, names, read, operation, closing line. The operation gets the
// name of the field output and whether fields were read.
template <class Operation>
int runOneMesh(const ZubToolSpec &spec, unsigned flags, const char *suffix, int argc, char **argv,
               zub_optionsIO *options, Operation operation) {
  const int started = zubToolStart(spec, argc);
  if (started >= 0) return started;
  OneMeshArgs a;
  const int scanned = scanOneMesh(argc, argv, flags, a);
  if (scanned >= 0) return scanned;
  std::string meshOut = zubMeshOutput(a.out, a.in, suffix, a.ascii);
  std::string fieldOut = zubFieldOutput(a.out, a.sol, suffix, a.ascii);
  ZubInt_Status status{};
  zub_object *obj = zubToolReadMesh(a.in.c_str(), options, &status);
  if (!obj) return kExitFailed;
  int fields = 0;
  if (flags & kTakesSol) {
    fields = zubToolReadFields(obj, a.sol.c_str(), a.solGiven && zubFieldsRequired(a.in, a.sol), &status);
    if (fields < 0) {
      zubToolFree(obj);
      return kExitFailed;
    }
  }
  const int rc = operation(obj, meshOut, fieldOut, fields > 0, a, status);
  zubToolFree(obj);
  return zubToolFinish(rc != 0 ? kExitFailed : kExitOk, spec.closing);
}

// rc of an operation that wrote obj to meshOut when it has vertices: after such a write, the
// binary mesh of an earlier run that readers would take first goes.
int writtenBy(int rc, zub_object *obj, const std::string &meshOut) {
  if (rc == 0 && obj->nbrVer > 0) zubToolRetireShadowingMesh(meshOut);
  return rc;
}

}  // namespace

// The merge writes no fields: its mesh (written only when a vertex merged) shares its name with
// the outputs of the concatenation, whose field file must not stay beside it.
int zub_modeMergeVertices(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kMerge, kTakesDist, ".merge", argc, argv, options,
                    [](zub_object *obj, std::string &meshOut, const std::string &fieldOut, bool, const OneMeshArgs &a,
                       ZubInt_Status &) {
                      const int before = obj->nbrVer;
                      const int rc = zub_MergeVertices(obj, &meshOut[0], a.dist);
                      if (rc == 0 && obj->nbrVer < before) {
                        zubToolRetireFields(fieldOut, meshOut);
                        zubToolRetireShadowingMesh(meshOut);
                      }
                      return rc;
                    });
}

int zub_modeBasicIO(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kBasic, 0, ".o", argc, argv, options,
                    [](zub_object *obj, std::string &meshOut, const std::string &, bool, const OneMeshArgs &,
                       ZubInt_Status &st) { return zubToolWriteMesh(obj, meshOut, &st); });
}

int zub_modeChecksurf(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kCheck, kTakesSol | kInRequired, ".surfOK", argc, argv, options,
                    [](zub_object *obj, std::string &meshOut, const std::string &fieldOut, bool fields,
                       const OneMeshArgs &, ZubInt_Status &) {
                      // A mesh without vertices is not written: then nothing of the pair is touched.
                      const bool written = obj->nbrVer > 0;
                      const int rc = zub_CheckSurfMesh(obj, meshOut.c_str(), fields ? fieldOut.c_str() : nullptr, 1, 1);
                      if (rc == 0 && written && !fields) zubToolRetireFields(fieldOut, meshOut);
                      if (rc == 0 && written && fields) zubToolRetireShadowingFields(fieldOut);
                      if (rc == 0 && written) zubToolRetireShadowingMesh(meshOut);
                      return rc;
                    });
}

int zub_modeAddedges(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kEdges, 0, ".e", argc, argv, options,
                    [](zub_object *obj, std::string &meshOut, const std::string &, bool, const OneMeshArgs &,
                       ZubInt_Status &) { return writtenBy(zub_AddEdges(obj, &meshOut[0]), obj, meshOut); });
}

int zub_modeAddcorners(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kCorners, 0, ".c", argc, argv, options,
                    [](zub_object *obj, std::string &meshOut, const std::string &, bool, const OneMeshArgs &,
                       ZubInt_Status &) { return writtenBy(zub_AddCorners(obj, &meshOut[0]), obj, meshOut); });
}
