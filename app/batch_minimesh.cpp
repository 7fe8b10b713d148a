// The mini-mesh tool: the elements within a few layers of one vertex or element, with the
// boundary faces the cut exposes and their fields.
#include <cstdio>
#include <string>

#include "app/tool_frame.h"

namespace {

const ZubToolSpec kMinimesh = {"  Launching the minimesh ", "  Thank you for using the minimesh mode of Zubel 4",
                               printHelpMinimesh, 3};

// The seed outside the entities of its kind, in the words of -typ: the range the mesh has, or,
// for a kind it lacks, the kinds it has with their ranges.
void seedOutOfRange(zub_object *obj, const char *keyword, int seed, int count) {
  if (count > 0) {
    std::printf("  Entity %d out of range: the mesh has %s 1 to %d\n", seed, keyword, count);
    return;
  }
  std::string kinds;
  int typ = 0;
  for (int i = 0; const char *word = zub_GetCommandLineTypKeyword(i, &typ); i++) {
    int n = 0;
    ZubInt_Status status{};
    if (zub_GetNumberOfEntities(obj, typ, &n, &status) != 0 || n < 1) continue;
    kinds += (kinds.empty() ? "" : ", ") + std::string(word) + " 1 to " + std::to_string(n);
  }
  if (kinds.empty()) kinds = "none";
  std::printf("  Entity %d out of range: the mesh has no %s; -typ can name %s\n", seed, keyword,
              kinds.c_str());
}

}  // namespace

int zub_modeMinimesh(int argc, char **argv, zub_optionsIO *options) {
  const int started = zubToolStart(kMinimesh, argc);
  if (started >= 0) return started;
  int inAt = zubOptionIndex(argc, argv, "-in");
  int solAt = zubOptionIndex(argc, argv, "-sol");
  const int typAt = zubOptionIndex(argc, argv, "-typ");
  const int numAt = zubOptionIndex(argc, argv, "-num");
  const int lvlAt = zubOptionIndex(argc, argv, "-lvl");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const bool ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  if (inAt == 0) inAt = 2;
  const struct {
    int at;
    const char *message;
  } required[] = {{typAt, "  ERROR: -typ is missing \n"},
                  {numAt, "  ERROR: -num is missing \n"},
                  {lvlAt, "  ERROR: -lvl is missing \n"}};
  for (const auto &r : required)
    if (r.at == 0) {
      std::printf("%s", r.message);
      std::fflush(stdout);
      return kExitUsage;
    }
  const bool solGiven = solAt > 0;
  if (!solGiven) solAt = inAt;
  for (int at : {inAt, solAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckWordValue(argc, argv, typAt, "a type such as Ver, Tri or Tet") != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  double num = 0, lvl = 0;
  // Whole numbers within the int range (2.7 layers is no count of layers), and a count of
  // layers is 0 or more.
  if (zubReadNumbers(argc, argv, numAt, 1, &num, kIntegerNumber) != 0 ||
      zubReadNumbers(argc, argv, lvlAt, 1, &lvl, kIntegerNonNegative) != 0)
    return kExitUsage;
  const bool inGiven = zubOptionIndex(argc, argv, "-in") > 0;
  if (zubCheckWords(argc, argv,
                    {{"-in", 1}, {"-sol", 1}, {"-typ", 1}, {"-num", 1}, {"-lvl", 1}, {"-out", 1}, {"-ascii", 0}},
                    inGiven ? 0 : 1) != 0)
    return kExitUsage;
  const int typ = zub_GetTypFromCommandLine(argv[typAt]);
  if (typ < 0) return kExitUsage;
  const std::string in = argv[inAt], sol = argv[solAt];
  const char *out = outAt ? argv[outAt] : nullptr;
  const std::string meshOut = zubMeshOutput(out, in, ".o", ascii);
  const std::string fieldOut = zubFieldOutput(out, sol, ".o", ascii);
  ZubRunFiles files;
  files.mesh(in);
  files.fields(sol);
  files.writes(zubMeshOutputNames(meshOut, fieldOut));
  if (const int refused = files.refuse(); refused >= 0) return refused;

  ZubInt_Status status{};
  zub_object *obj = zubToolReadMesh(in.c_str(), options, &status);
  if (!obj) return kExitFailed;
  const int fields = zubToolReadFields(obj, sol.c_str(), solGiven && zubFieldsRequired(in, sol), &status);
  int rc = fields < 0 ? kExitFailed : kExitOk;
  if (rc == kExitOk) {
    // The seed must name an entity of its type; a type without entities has none to name.
    int count = 0;
    zub_GetNumberOfEntities(obj, typ, &count, &status);
    const int seed = (int)num;
    if (seed < 1 || seed > count) {
      seedOutOfRange(obj, argv[typAt], seed, count);
      rc = kExitFailed;
    } else {
      // Rings beyond the vertex count add nothing: the count bounds the growth steps.
      int layers = (int)lvl;
      if (layers > obj->nbrVer + 1) layers = obj->nbrVer + 1;
      if (zub_ModifyObjectToMinimesh(obj, typ, seed, layers, &status) != 0) {
        std::printf("  %s", status.msg);
        rc = kExitFailed;
      }
    }
    std::fflush(stdout);
  }
  if (rc == kExitOk) {
    zub_CheckSurfMesh(obj, meshOut.c_str(), fields > 0 ? fieldOut.c_str() : nullptr, 0, 0);
    rc = zubToolWriteMesh(obj, meshOut, &status);
    if (rc == kExitOk) zub_PrintMeshInfo(obj, &status);
  }
  // Every vertex stays in the mini-mesh, numbered as in the input, so the fields at vertices
  // go with it as they are, beside the element fields of the elements kept.
  if (rc == kExitOk && zubHasFields(obj)) {
    rc = zubToolWriteFields(obj, fieldOut, &status);
    if (rc == kExitOk) zub_PrintSolutionInfo(obj, &status);
  }
  zubToolFree(obj);
  return zubToolFinish(rc, kMinimesh.closing);
}
