// The modes of the entry point that read their options and hand the work to the mesh library
// or a launcher: CGNS conversion, capping, radial distance and the analytic-field generator.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/tool_frame.h"

namespace {

// A CGNS file to convert: its own name holds ".cgns" or ".hdf", the names the reader dispatch
// sends to the CGNS reader. A folder named run.cgns.d does not make the files in it CGNS files.
bool isCgnsInput(const std::string &path) { return zub_IsCgnsName(path.c_str()) != 0; }

// The outputs of a CGNS file are named from its own name without its last extension, and lie
// beside it: dir/case.cgns gives dir/case.meshb, my.cgnsdata.cgns my.cgnsdata.meshb.
std::string convertBase(const std::string &path) {
  const std::string own = zubOwnName(path);
  const size_t dot = own.rfind('.');
  return path.substr(0, path.size() - own.size() + (dot == std::string::npos ? own.size() : dot));
}

// The reader dispatch sends every file whose own name holds ".cgns" or ".hdf" to the CGNS
// reader: an output so named cannot be read back as the mesh-file format, and a line says so.
void noteCgnsLikeName(const std::string &written) {
  if (zub_IsCgnsName(written.c_str()))
    std::printf("  Note: %s holds \".cgns\" or \".hdf\" in its name, and this program reads such a file as a "
                "CGNS file: rename it (or convert with -out) to open it\n",
                written.c_str());
}

// The reader's message for a file that holds no field to read (no flow solution of real values
// at the vertices or the cells): such a file converts to a mesh alone. Any other failure of the
// field read is a file whose fields cannot be read.
bool holdsNoField(const ZubInt_Status &status) {
  return std::strncmp(status.msg, "  No Solution field is given in CGNS file", 41) == 0;
}

// A section written as out, with its fields beside it, from the mesh in and the fields sol:
// -1 when it writes over and removes none of them, else kExitUsage after the line.
int refuseSectionOverInputs(const std::string &in, const std::string &sol, const std::string &out) {
  ZubRunFiles files;
  files.mesh(in);
  files.fields(sol);
  files.writes(zubMeshOutputNames(out, zubFieldsBeside(out)));
  return files.refuse();
}

}  // namespace

int zubModeConvert(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the convert mode ");
  printHelpConvert();
  bool ascii = false, checkSurf = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "-ascii") == 0) {
      ascii = true;
      std::printf("Output will be in ascii format \n");
    } else if (std::strcmp(argv[i], "-checksurf") == 0) {
      checkSurf = true;
      std::printf("Surface reconstruction mode will be used \n");
    }
  }
  std::fflush(stdout);
  const int outAt = zubOptionIndex(argc, argv, "-out");
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  // Files that are not CGNS files are passed over (below); a word that begins with '-' and is
  // no option of the mode is refused.
  if (zubCheckWords(argc, argv, {{"-out", 1}, {"-ascii", 0}, {"-checksurf", 0}}, 0, true) != 0) return kExitUsage;
  // The files to convert and their outputs, all named before anything is read: -out names the
  // output of one file, and two files may not give one output, the second replacing the first.
  std::vector<std::pair<std::string, std::string>> jobs;  // input, output base
  for (int i = 2; i < argc; i++) {
    if (i == outAt || !isFileArgument(argv[i]) || !isCgnsInput(argv[i])) continue;
    jobs.push_back({argv[i], outAt ? zubBase(argv[outAt]) : convertBase(argv[i])});
  }
  if (outAt && jobs.size() > 1) {
    std::printf("  ERROR: -out names the output of one cgns file, and the line gives %d\n", (int)jobs.size());
    std::fflush(stdout);
    return kExitUsage;
  }
  // Outputs are compared as files: case.cgns and ./case.hdf give one case.meshb.
  for (size_t a = 0; a < jobs.size(); a++)
    for (size_t b = 0; b < a; b++)
      if (zubSameFile(jobs[a].second + (ascii ? ".mesh" : ".meshb"), jobs[b].second + (ascii ? ".mesh" : ".meshb"))) {
        std::printf("  ERROR: %s and %s would both be converted to %s\n", jobs[b].first.c_str(), jobs[a].first.c_str(),
                    (jobs[a].second + (ascii ? ".mesh" : ".meshb")).c_str());
        std::fflush(stdout);
        return kExitUsage;
      }
  // No conversion writes over or removes a file the line converts.
  auto outputsOf = [ascii](const std::string &base) {
    return zubMeshOutputNames(base + (ascii ? ".mesh" : ".meshb"), base + (ascii ? ".sol" : ".solb"));
  };
  ZubRunFiles files;
  for (const auto &job : jobs) {
    files.mesh(job.first);
    files.writes(outputsOf(job.second));
  }
  if (const int refused = files.refuse(); refused >= 0) return refused;
  for (const auto &job : jobs) {
    const char *input = job.first.c_str();
    std::printf("Case of cgns file: %s\n", input);
    const std::string meshOut = job.second + (ascii ? ".mesh" : ".meshb");
    const std::string solOut = job.second + (ascii ? ".sol" : ".solb");
    noteCgnsLikeName(meshOut);
    ZubInt_Status status{};
    zub_object *obj = zubToolReadMesh(input, nullptr, &status);
    if (!obj) return kExitFailed;
    // The fields live in the same file; a file without fields converts to a mesh alone, one
    // whose fields cannot be read is not converted.
    const int rc = zub_OpenSolution(obj, input, &status);
    if (rc != 0)
      std::printf(" zub_OpenSolution failed error %3d : %s\n", rc, status.msg);
    else
      std::printf("  %%%% %s OPENED\n", status.fileName);
    zub_PrintSolutionInfo(obj, &status);
    std::fflush(stdout);
    if (rc != 0 && !holdsNoField(status)) {
      std::printf("  ## ERROR: the fields of %s cannot be read; nothing is converted\n", input);
      std::fflush(stdout);
      zubToolFree(obj);
      return kExitFailed;
    }
    const bool fields = rc == 0;
    int written;
    if (checkSurf) {
      written = launchCheckSurfMode(obj, meshOut.c_str(), fields ? solOut.c_str() : nullptr);
      // A mesh without vertices is not written: no earlier conversion stays under its names.
      if (written == 0 && obj->nbrVer <= 0) zubToolRetireUnwritten(files.unwritten(outputsOf(job.second)));
    } else {
      written = zub_WriteMesh(obj, meshOut.c_str(), &status);
      if (written != 0)
        std::printf(" zub_WriteMesh failed error %3d : %s\n", written, status.msg);
      else
        zub_ReportOutput("  %%%% Mesh written in %s\n", status.fileName);
      if (written == 0 && fields) {
        written = zub_WriteSolution(obj, solOut.c_str(), -1, &status);
        if (written != 0)
          std::printf(" zub_WriteSolution failed error %3d : %s\n", written, status.msg);
        else
          zub_ReportOutput("  %%%% Solution written in %s\n", status.fileName);
      }
    }
    zubToolFree(obj);
    std::printf("\n");
    std::fflush(stdout);
    if (written != 0) return kExitFailed;
  }
  // Nothing to convert: the line named no CGNS file, and says which files it passed over.
  if (jobs.empty()) {
    std::string passed;
    int count = 0;
    for (int i = 2; i < argc; i++)
      if (i != outAt && isFileArgument(argv[i])) passed += std::string(count++ ? ", " : "") + argv[i];
    const std::string why = count == 0 ? "the line names no CGNS file"
                            : passed + (count > 1 ? " are not CGNS files" : " is not a CGNS file") +
                                  " (a name holding .cgns or .hdf)";
    zubLine(("  ERROR: nothing to convert: " + why).c_str());
    return kExitUsage;
  }
  return zubToolFinish(kExitOk, "  Thank you for using the convert mode of Zubel 4");
}

int zubModeCapping(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the capping mode ");
  printHelpCapping();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int planeAt = zubOptionIndex(argc, argv, "-plane");
  const int solAt = zubOptionIndex(argc, argv, "-sol");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const bool ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  const bool connected = zubOptionIndex(argc, argv, "-connected") > 0;
  const int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"}, {planeAt, "  ERROR: -plane is missing"}});
  if (checked >= 0) return checked;
  double plane[4];
  for (int at : {inAt, solAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  if (zubReadNumbers(argc, argv, planeAt, 4, plane) != 0) return kExitUsage;
  if (zubCheckWords(argc, argv,
                    {{"-in", 1}, {"-plane", 4}, {"-sol", 1}, {"-out", 1}, {"-ascii", 0}, {"-connected", 0}}) != 0)
    return kExitUsage;
  // An infinite or NaN coefficient, or a zero normal, is no plane to cut by.
  const bool finite = std::isfinite(plane[0]) && std::isfinite(plane[1]) && std::isfinite(plane[2]) &&
                      std::isfinite(plane[3]);
  if (!finite || (plane[0] == 0 && plane[1] == 0 && plane[2] == 0)) {
    const std::string given = std::string(argv[planeAt]) + " " + argv[planeAt + 1] + " " + argv[planeAt + 2] + " " +
                              argv[planeAt + 3];
    zubLine(("  ERROR: -plane names no plane (" + given + "): " +
             (finite ? "its normal is zero" : "a coefficient is not a finite number")).c_str());
    return kExitUsage;
  }
  const std::string in = argv[inAt], sol = solAt ? argv[solAt] : in;
  const std::string out =
      (outAt ? zubBase(argv[outAt]) : zubBase(in) + ".capping") + (ascii ? ".mesh" : ".meshb");
  if (const int refused = refuseSectionOverInputs(in, sol, out); refused >= 0) return refused;
  const int rc = launchCappingSave(out.c_str(), plane, connected, in.c_str(), sol.c_str(), nullptr, nullptr);
  return zubToolFinish(rc, "  Thank you for using the capping mode of Zubel 4");
}

int zubModeRadial(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the radial distance mode ");
  printHelpRadial();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int distAt = zubOptionIndex(argc, argv, "-dist");
  const int axisAt = zubOptionIndex(argc, argv, "-axis");
  const int centAt = zubOptionIndex(argc, argv, "-cent");
  const int solAt = zubOptionIndex(argc, argv, "-sol");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const bool ascii = zubOptionIndex(argc, argv, "-ascii") > 0;
  const int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"},
                                     {axisAt, "  ERROR: -axis is missing"},
                                     {centAt, "  ERROR: -cent is missing"},
                                     {distAt, "  ERROR: -dist is missing"}});
  if (checked >= 0) return checked;
  double dist = 0, axis[3], centre[3];
  for (int at : {inAt, solAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  if (zubReadNumbers(argc, argv, distAt, 1, &dist) != 0 || zubReadNumbers(argc, argv, axisAt, 3, axis) != 0 ||
      zubReadNumbers(argc, argv, centAt, 3, centre, kFiniteNumber) != 0)
    return kExitUsage;
  if (zubCheckWords(argc, argv,
                    {{"-in", 1}, {"-dist", 1}, {"-axis", 3}, {"-cent", 3}, {"-sol", 1}, {"-out", 1}, {"-ascii", 0}}) != 0)
    return kExitUsage;
  // A zero axis has no direction to measure the distance from (it would cut by a sphere).
  double direction[3] = {axis[0], axis[1], axis[2]};
  if (!zubUnitDirection(direction)) {
    zubLine("  ERROR: -axis names no direction");
    return kExitUsage;
  }
  // Nor does a radius that is not a number, infinite or negative name a cylinder.
  if (!(std::isfinite(dist) && dist >= 0)) {
    zubLine("  ERROR: -dist names no distance (a finite number, 0 or more)");
    return kExitUsage;
  }
  const std::string in = argv[inAt], sol = solAt ? argv[solAt] : in;
  const std::string out = (outAt ? zubBase(argv[outAt]) : zubBase(in) + ".rad") + (ascii ? ".mesh" : ".meshb");
  if (const int refused = refuseSectionOverInputs(in, sol, out); refused >= 0) return refused;
  const int rc = launchRadialSave(out.c_str(), axis, centre, dist, in.c_str(), sol.c_str(), nullptr);
  return zubToolFinish(rc, "  Thank you for using the radial distance mode of Zubel 4");
}

namespace {

// The field a -solana line asks for: -test (the test field of length 1, as it always was), or
// one of the analytic keywords as an option, with its length when it takes one.
struct AnalyticAsked {
  std::string keyword;  // "" for -test
  double length = 1.0;
};

// The keyword options of the line, "-test" first. -1 to go on, else the exit status after the
// line that says what is wrong: no keyword, several, or a length that is no finite number but 0.
int askedField(int argc, char **argv, AnalyticAsked *asked) {
  std::vector<std::string> given;
  std::string all = "-test";
  if (zubOptionIndex(argc, argv, "-test") > 0) given.push_back("-test");
  int takesLength = 0;
  std::vector<std::string> keywords;  // the keyword options, each with the words it takes
  std::vector<int> lengths;
  for (int i = 0; const char *keyword = zub_GetAnalyticalKeyword(i, &takesLength); i++) {
    const std::string option = std::string("-") + keyword;
    keywords.push_back(option);
    lengths.push_back(takesLength);
    all += std::string(", ") + option + (takesLength ? " L" : "");
    const int at = zubOptionIndex(argc, argv, option.c_str());
    if (at == 0) continue;
    given.push_back(option);
    asked->keyword = keyword;
    if (takesLength && zubReadNumbers(argc, argv, at, 1, &asked->length, kFiniteNonZero) != 0) return kExitUsage;
  }
  if (given.empty()) {
    zubLine(("  ERROR: no analytic field asked: give one of " + all).c_str());
    return kExitUsage;
  }
  if (given.size() > 1) {
    std::string list;
    for (size_t k = 0; k < given.size(); k++) list += (k ? k + 1 < given.size() ? ", " : " and " : "") + given[k];
    zubLine(("  ERROR: one analytic field at a time: " + list + " given").c_str());
    return kExitUsage;
  }
  // A line without a field asked is told the keywords first; then every word must be taken.
  std::vector<ZubOptionWords> words = {{"-in", 1}, {"-out", 1}, {"-test", 0}};
  for (size_t k = 0; k < keywords.size(); k++) words.push_back({keywords[k].c_str(), lengths[k]});
  if (zubCheckWords(argc, argv, words) != 0) return kExitUsage;
  return -1;
}

// The field file: the -out value when it ends in ".sol" or ".solb" (the form follows), else cut
// before ".mesh" with ".sol" added; without -out "test.sol".
std::string solAnaOutput(const char *out) {
  if (!out) return "test.sol";
  const std::string name = out;
  auto endsWith = [&](const char *end) {
    const size_t n = std::strlen(end);
    return name.size() > n && name.compare(name.size() - n, n, end) == 0;
  };
  if (endsWith(".sol") || endsWith(".solb")) return name;
  return zubBase(name) + ".sol";
}

}  // namespace

int zubModeSolAna(int argc, char **argv) {
  printZubelHeader();
  if (argc < 4) {
    zubLine("  ERROR: missing arguments");
    printHelpSolAna();
    return kExitUsage;
  }
  printHelpSolAna();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"}});
  if (checked >= 0) return checked;
  for (int at : {inAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  AnalyticAsked asked;
  const int usable = askedField(argc, argv, &asked);
  if (usable >= 0) return usable;
  const std::string out = solAnaOutput(outAt ? argv[outAt] : nullptr);
  // The field file written is the mesh's to have: its fields are no input of the run, the
  // mesh is.
  ZubRunFiles files;
  files.mesh(argv[inAt], false);
  files.writes({out, out, "replace"});
  char binary[3][1024];
  const int companions = zub_OutputCompanions(out.c_str(), ZUB_OUTPUT_FIELDS, binary);
  for (int k = 0; k < companions; k++) files.writes({binary[k], out, "remove"});
  if (const int refused = files.refuse(); refused >= 0) return refused;
  zub_object *obj = nullptr;
  const int made = zub_NewInterface(&obj);
  ZubInt_Status status{};
  const int opened = obj ? zub_OpenMesh(obj, argv[inAt], &status) : made;
  if (!obj || opened != 0) {
    // The reader's message names the file and what is wrong with it, as in the other modes.
    if (!obj)
      std::printf(" zub_NewInterface  status %d \n", made);
    else
      std::printf(" zub_OpenMesh failed error %3d : %s\n", opened, status.msg);
    std::printf("Error while opening the mesh \n");
    std::fflush(stdout);
    zubToolFree(obj);
    return kExitFailed;
  }
  const int written = asked.keyword.empty()
                          ? zub_CreateAnalyticalSolutionAtVertices(obj, out.c_str(), "test", 3, 1.0, &status)
                          : zub_CreateAnalyticalFieldAtVertices(obj, out.c_str(), asked.keyword.c_str(),
                                                                asked.length, &status);
  // The line of the write comes once the file is in place, as the other modes' do; a text
  // field file takes away the binary one of its name, which readers would open first.
  if (written != 0)
    std::printf(" zub_WriteSolution failed error %3d : %s\n", written, status.msg);
  else
    zub_ReportOutput("  %%%% Solution written in %s\n", out.c_str());
  std::fflush(stdout);
  zubToolFree(obj);
  return zubToolFinish(written != 0 ? kExitFailed : kExitOk,
                       "  Thank you for using the solution generator mode of Zubel 4");
}
