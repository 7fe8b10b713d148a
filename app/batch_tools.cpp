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
  // A distance: 0 merges vertices at the same place only; a negative one names none.
  if (distAt && zubReadNumbers(argc, argv, distAt, 1, &a.dist, kFiniteNonNegative) != 0) return kExitUsage;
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

// What an operation is handed besides the mesh: its output names, whether fields were read, the
// command line's values, every name a run that writes nothing takes away, and the status
// record.
struct OneMeshRun {
  std::string meshOut, fieldOut;
  bool fields = false;
  OneMeshArgs args;
  std::vector<ZubOutputName> outputs;
  ZubInt_Status status{};
};

// The common road: start, scan, names, the refusal of an output that is an input, read,
// operation, closing line. A mode that takes -sol writes the fields it reads beside its mesh.
template <class Operation>
int runOneMesh(const ZubToolSpec &spec, unsigned flags, const char *suffix, int argc, char **argv,
               zub_optionsIO *options, Operation operation) {
  const int started = zubToolStart(spec, argc);
  if (started >= 0) return started;
  OneMeshRun run;
  OneMeshArgs &a = run.args;
  const int scanned = scanOneMesh(argc, argv, flags, a);
  if (scanned >= 0) return scanned;
  run.meshOut = zubMeshOutput(a.out, a.in, suffix, a.ascii);
  run.fieldOut = zubFieldOutput(a.out, a.sol, suffix, a.ascii);
  run.outputs = zubMeshOutputNames(run.meshOut, flags & kTakesSol ? run.fieldOut : "");
  ZubRunFiles files;
  files.mesh(a.in);
  if (flags & kTakesSol) files.fields(a.sol);
  files.writes(run.outputs);
  if (const int refused = files.refuse(); refused >= 0) return refused;
  run.outputs = files.unwritten(run.outputs);
  ZubInt_Status &status = run.status;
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
  run.fields = fields > 0;
  const int rc = operation(obj, run);
  zubToolFree(obj);
  return zubToolFinish(rc != 0 ? kExitFailed : kExitOk, spec.closing);
}

// rc of an operation that writes obj to its mesh output when it has vertices: a mesh without
// vertices is not written, and what an earlier run left under the run's names goes instead.
int writtenBy(int rc, zub_object *obj, const OneMeshRun &run) {
  if (rc == 0 && obj->nbrVer <= 0) zubToolRetireUnwritten(run.outputs);
  return rc;
}

}  // namespace

// The merge writes no fields: its mesh is written only when a vertex merged. Nothing to merge
// writes nothing, and the files of an earlier run under its names go.
int zub_modeMergeVertices(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kMerge, kTakesDist, ".merge", argc, argv, options, [](zub_object *obj, OneMeshRun &run) {
    const int before = obj->nbrVer;
    const int rc = zub_MergeVertices(obj, &run.meshOut[0], run.args.dist);
    if (rc == 0 && obj->nbrVer >= before) zubToolRetireUnwritten(run.outputs);
    return rc;
  });
}

int zub_modeBasicIO(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kBasic, 0, ".o", argc, argv, options,
                    [](zub_object *obj, OneMeshRun &run) { return zubToolWriteMesh(obj, run.meshOut, &run.status); });
}

int zub_modeChecksurf(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kCheck, kTakesSol | kInRequired, ".surfOK", argc, argv, options,
                    [](zub_object *obj, OneMeshRun &run) {
                      const int rc = zub_CheckSurfMesh(obj, run.meshOut.c_str(),
                                                       run.fields ? run.fieldOut.c_str() : nullptr, 1, 1);
                      return writtenBy(rc, obj, run);
                    });
}

int zub_modeAddedges(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kEdges, 0, ".e", argc, argv, options, [](zub_object *obj, OneMeshRun &run) {
    return writtenBy(zub_AddEdges(obj, &run.meshOut[0]), obj, run);
  });
}

int zub_modeAddcorners(int argc, char **argv, zub_optionsIO *options) {
  return runOneMesh(kCorners, 0, ".c", argc, argv, options,
                    [](zub_object *obj, OneMeshRun &run) {
                      return writtenBy(zub_AddCorners(obj, &run.meshOut[0]), obj, run);
                    });
}
