// The tools that append meshes into one: concatenation of several files and duplication of a
// mesh by rotations about an axis. Both accumulate into the first object and write it with
// its fields beside it: every field that has a value for every entity of the result; the
// others are named in one line, and the mesh is written all the same.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/tool_frame.h"

namespace {

const ZubToolSpec kConcatenate = {"  Launching the concatenation of meshes ",
                                  "  Thank you for using the concatenation of meshes of Zubel 4",
                                  printHelpConcatenate, 3};
const ZubToolSpec kDuplicate = {"  Launching the duplication of meshes ",
                                "  Thank you for using the duplication of meshes of Zubel 4", printHelpDuplicate, 3};

// Degrees to radians with pi / 180 to the last digit, for the line that prints the angle; the
// copies are turned by the cosine and sine of the angle in degrees, exact at quarter turns (a
// factor rounded to ten digits made them miss the angle asked for by 1e-9 of their radius, and
// their seams did not merge).
const double kDegreeToRadian = 3.14159265358979323846 / 180.0;

// The fields an append left out, gathered over the run for its one line.
struct LeftOutFields {
  std::string entries;
  void add(const char *more) {
    if (more[0]) entries += (entries.empty() ? "" : ", ") + std::string(more);
  }
  void print() const {
    if (!entries.empty()) std::printf("  Fields left out: %s\n", entries.c_str());
  }
};

// Appends added (read from name; receiving names what it is appended to) to into, notes in
// left the fields that could not cover the result, and releases added. 0, or kExitFailed after
// the library's line and one naming the file when memory runs out.
// receivingNone and addedNone say why one of them has no field when its field file cannot be
// read (empty: it has none).
int appendAndRelease(zub_object *into, zub_object *added, const std::string &receiving, const std::string &name,
                     LeftOutFields &left, const std::string &receivingNone = "", const std::string &addedNone = "") {
  std::vector<char> leftOut(65536);
  const int rc = zub_AppendObject(into, added, 0, receiving.c_str(), name.c_str(), leftOut.data(), leftOut.size(),
                                  receivingNone.c_str(), addedNone.c_str());
  zubToolFree(added);
  if (rc == 0) {
    left.add(leftOut.data());
    return kExitOk;
  }
  std::printf("  ## ERROR: %s cannot be appended, nothing written\n", name.c_str());
  std::fflush(stdout);
  return kExitFailed;
}

// The line of the fields left out, the mesh of the accumulating object, then its fields
// beside it when it has any (in the form of the mesh unless the name says ".sol"), then the
// closing line.
int writeAccumulated(const ZubToolSpec &spec, zub_object *obj, const std::string &meshOut, const LeftOutFields &left,
                     ZubInt_Status *status) {
  left.print();
  std::fflush(stdout);
  int rc = zubToolWriteMesh(obj, meshOut, status);
  if (rc != kExitOk) return rc;
  zub_PrintMeshInfo(obj, status);
  if (zubHasFields(obj)) {
    rc = zubToolWriteFields(obj, zubFieldsBeside(meshOut), status);
    if (rc != kExitOk) return rc;
    zub_PrintSolutionInfo(obj, status);
  }
  return zubToolFinish(kExitOk, spec.closing);
}

}  // namespace

int zub_modeConcatenate(int argc, char **argv, zub_optionsIO *options) {
  const int started = zubToolStart(kConcatenate, argc);
  if (started >= 0) return started;
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const bool ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  if (inAt == 0) {
    zubLine("  ERROR: -in is missing");
    return kExitUsage;
  }
  // The first file must be a file name, and something must follow it.
  if (zubCheckFileValue(argc, argv, inAt) != 0 || zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  // One mesh is concatenated too: it is written alone, in the form asked for.
  if (zubCheckWords(argc, argv, {{"-in", kFileList}, {"-out", 1}, {"-ascii", 0}}) != 0) return kExitUsage;
  int n = 0;
  while (inAt + n < argc && isFileArgument(argv[inAt + n])) n++;
  const std::string first = argv[inAt];
  const std::string meshOut = zubMeshOutput(outAt ? argv[outAt] : nullptr, first, ".merge", ascii);
  ZubRunFiles files;
  for (int k = 0; k < n; k++) files.mesh(argv[inAt + k]);
  files.writes(zubMeshOutputNames(meshOut, zubFieldsBeside(meshOut)));
  if (const int refused = files.refuse(); refused >= 0) return refused;

  ZubInt_Status status{};
  zub_object *obj = zubToolReadMesh(first.c_str(), options, &status);
  if (!obj) return kExitFailed;
  const std::string firstNone =
      zubToolReadFields(obj, first.c_str(), false, &status) == 0 ? zubFieldsUnreadable(status, first) : "";
  int rc = kExitOk;
  LeftOutFields left;
  for (int k = 1; k < n && rc == kExitOk; k++) {
    const std::string name = argv[inAt + k];
    zub_object *next = zubToolReadMesh(name.c_str(), options, &status);
    if (!next) {
      rc = kExitFailed;
      break;
    }
    const std::string none =
        zubToolReadFields(next, name.c_str(), false, &status) == 0 ? zubFieldsUnreadable(status, name) : "";
    rc = appendAndRelease(obj, next, k == 1 ? first : "the meshes before " + name, name, left,
                          k == 1 ? firstNone : "", none);
  }
  if (rc == kExitOk) rc = writeAccumulated(kConcatenate, obj, meshOut, left, &status);
  zubToolFree(obj);
  return rc;
}

int zub_modeDuplicate(int argc, char **argv, zub_optionsIO *options) {
  const int started = zubToolStart(kDuplicate, argc);
  if (started >= 0) return started;
  static const char *const names[] = {"-in", "-sol", "-axis", "-cent", "-angle", "-out", "-ascii"};
  const int inAt = zubOptionIndex(argc, argv, "-in");
  int solAt = zubOptionIndex(argc, argv, "-sol");
  const int axisAt = zubOptionIndex(argc, argv, "-axis");
  const int centAt = zubOptionIndex(argc, argv, "-cent");
  const int angleAt = zubOptionIndex(argc, argv, "-angle");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const bool ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  const struct {
    int at;
    const char *line;
  } required[] = {{inAt, "  ERROR: -in is missing"},
                  {axisAt, "  ERROR: -axis is missing"},
                  {centAt, "  ERROR: -cent is missing"},
                  {angleAt, "  ERROR: -angle is missing"}};
  for (const auto &r : required)
    if (r.at == 0) {
      zubLine(r.line);
      return kExitUsage;
    }
  if (zubCheckFileValue(argc, argv, inAt) != 0 || zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  const bool solGiven = solAt > 0;
  if (!solGiven) solAt = inAt;
  // The angles run from the value of -angle to the end of the line, an option name of the mode
  // or any other argument that begins with '-' and is no number. Negative numbers are angles;
  // every other word among them must be a finite number.
  std::vector<double> angles;
  for (int at = angleAt; at < argc; at++) {
    bool isName = false;
    for (const char *name : names) isName |= std::strcmp(argv[at], name) == 0;
    if (isName || !isValueArgument(argv[at])) break;
    double angle = 0;
    if (zubCheckNumber("-angle", argv[at], 0, kFiniteNumber, &angle) != 0) return kExitUsage;
    angles.push_back(angle);
  }
  if (zubCheckWords(argc, argv,
                    {{"-in", 1}, {"-sol", 1}, {"-axis", 3}, {"-cent", 3}, {"-angle", kNumberList}, {"-out", 1},
                     {"-ascii", 0}}) != 0)
    return kExitUsage;
  std::printf("NbrAngles %d \n", (int)angles.size());
  std::fflush(stdout);
  double axis[3], centre[3];
  if (angles.empty()) {
    const std::string where =
        angleAt < argc ? "\"" + std::string(argv[angleAt]) + "\" stands there" : "the line ends there";
    std::printf("Argument missing, please check your command \n  ERROR: -angle takes finite numbers, and %s\n",
                where.c_str());
    std::fflush(stdout);
    return kExitUsage;
  }
  if (zubCheckFileValue(argc, argv, solAt) != 0 || zubReadNumbers(argc, argv, axisAt, 3, axis) != 0 ||
      zubReadNumbers(argc, argv, centAt, 3, centre, kFiniteNumber) != 0)
    return kExitUsage;
  // A zero axis names no rotation; a short or long one is turned into a unit direction without
  // underflow or overflow (a rotation about a vector that is not of unit length is no rotation).
  if (!zubUnitDirection(axis)) {
    zubLine("  ERROR: -axis names no direction");
    return kExitUsage;
  }
  std::printf("  Normalized Axis parameters: %.17g %.17g %.17g \n", axis[0], axis[1], axis[2]);
  std::printf("  Center parameters: %.17g %.17g %.17g \n", centre[0], centre[1], centre[2]);
  std::fflush(stdout);
  const std::string in = argv[inAt], sol = argv[solAt];
  const bool solRequired = solGiven && zubFieldsRequired(in, sol);
  const std::string meshOut = zubMeshOutput(outAt ? argv[outAt] : nullptr, in, ".merge", ascii);
  ZubRunFiles files;
  files.mesh(in);
  files.fields(sol);
  files.writes(zubMeshOutputNames(meshOut, zubFieldsBeside(meshOut)));
  if (const int refused = files.refuse(); refused >= 0) return refused;

  ZubInt_Status status{};
  zub_object *obj = zubToolReadMesh(in.c_str(), options, &status);
  if (!obj) return kExitFailed;
  // A 2-D mesh is written without its z: a copy turned about another axis than z would be
  // written flat onto the plane, with no area, so such a line names no duplication.
  if (obj->dim == 2 && (axis[0] != 0 || axis[1] != 0)) {
    // The axis as typed: its unit direction would show digits the user never gave.
    std::printf("  ERROR: -axis %s %s %s turns the 2-D mesh %s out of its plane: a 2-D mesh turns "
                "about the z axis only (0 0 1)\n",
                argv[axisAt], argv[axisAt + 1], argv[axisAt + 2], in.c_str());
    std::fflush(stdout);
    zubToolFree(obj);
    return kExitUsage;
  }
  const int fields = zubToolReadFields(obj, sol.c_str(), solRequired, &status);
  int rc = fields < 0 ? kExitFailed : kExitOk;
  LeftOutFields left;
  for (size_t k = 0; k < angles.size() && rc == kExitOk; k++) {
    zub_object *copy = zubToolReadMesh(in.c_str(), options, &status);
    if (!copy || zubToolReadFields(copy, sol.c_str(), solRequired, &status) < 0) {
      zubToolFree(copy);
      rc = kExitFailed;
      break;
    }
    const double radians = angles[k] * kDegreeToRadian;
    std::printf("Angle (degree): %g\n", angles[k]);
    std::printf("Angle (radian): %g\n", radians);
    std::fflush(stdout);
    zub_RotateObjectByDegrees(copy, axis, centre, angles[k]);
    char copyName[128];
    std::snprintf(copyName, sizeof copyName, "the copy turned by %g degrees", angles[k]);
    rc = appendAndRelease(obj, copy, k == 0 ? in : "the input and its earlier copies", copyName, left);
  }
  if (rc == kExitOk) rc = writeAccumulated(kDuplicate, obj, meshOut, left, &status);
  zubToolFree(obj);
  return rc;
}
