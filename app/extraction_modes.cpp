// The extraction modes of the entry point: the cuts of a surface by the planes of a parameter
// file (-extr), the vertex fields along a segment (-plotline) and the normals at the vertices of
// 2-D boundary edges (-normalsveredg). Each reads the mesh (and its fields) into a mesh object
// of its own and hands it to the viewer's window-free extraction tool (viewer/viewer_tools.h,
// the code behind ZubMeshViewer's static extraction members), which writes its files through a
// temporary renamed into place. No window and no OpenGL context is needed.
//
// A mesh that cannot be read, a field file named with -sol that cannot be read, or a tool that
// fails (a parameter file it cannot read, a file it cannot write) end the run with status 1;
// the farewell line is printed only after a run that succeeded. The files of a run replace
// their targets together once the tool has written them all (zubToolFinish).
//
// Without a field at the vertices -extr and -plotline write their mesh of edges alone; one
// line says which files were not written and why (no field file, a field file found beside
// the mesh that cannot be read, or one without fields at the vertices). A file of their set
// that a run does not write (also a plane's data file, or the mesh of edges, without a point,
// and the data files under the prefix of planes beyond the parameter file's count) is removed,
// when an earlier run left one, in the step that puts the run's own files in place, and the
// line says so. Both modes write the mesh of edges under one name, so a run of one replaces,
// or removes, the other's.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/tool_frame.h"
#include "support/support.h"
#include "viewer/viewer_tools.h"

namespace {

// The mesh, and the fields when sol is given, read into a new object with their console lines.
// Null (the object released) when the mesh, or a field file the user named, cannot be read;
// fields looked for under the mesh's own name may be absent. *fieldFile (when given) receives
// the name of the field file read, "" when none was.
zub_object *readInput(const std::string &mesh, const std::string *sol, ZubInt_Status *status,
                      std::string *fieldFile = nullptr) {
  zub_object *obj = zubToolReadMesh(mesh.c_str(), nullptr, status);
  const int read = obj && sol ? zubToolReadFields(obj, sol->c_str(), zubFieldsRequired(mesh, *sol), status) : 0;
  if (read < 0) {
    zubToolFree(obj);
    return nullptr;
  }
  if (fieldFile) *fieldFile = read > 0 ? status->fileName : "";
  return obj;
}

// The file a field read of name takes (the reader's order, zubFieldReaderNames), the first that
// is a regular file; "" for none.
std::string fieldFileFound(const std::string &name) {
  for (const std::string &t : zubFieldReaderNames(name)) {
    struct stat st;
    if (stat(t.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return t;
  }
  return "";
}

// Why obj has no field at its vertices after the field file fieldFile was read ("" when the
// fields of sol could not be read); "" when it has one.
std::string noVertexFieldReason(zub_object *obj, const std::string &sol, const std::string &fieldFile) {
  if (zub_GetVerSolutionFieldMax(obj) > 0) return "";
  if (!fieldFile.empty()) return fieldFile + " holds no field at the vertices";
  // A CGNS file holds its fields itself: one that gives none has none to give.
  if (zub_IsCgnsName(sol.c_str())) return sol + " holds no field at the vertices";
  const std::string found = fieldFileFound(sol);
  if (found.empty()) return "no field file found for " + sol;
  return "the field file " + found + " cannot be read";
}

// Output name of the modes that write one data file: the -out value cut before its first
// ".dat", else the mesh base; then ".dat".
std::string dataOutput(int outAt, char **argv, const std::string &mesh) {
  return (outAt ? zubCutBefore(argv[outAt], ".dat") : zubBase(mesh)) + ".dat";
}

// -1 when none of the outputs (data files with the name shown for them, and the mesh of the
// tool, each replaced or removed as the run goes, the mesh with what its writing takes away
// beside it) is a file the run reads, the mesh, the fields beside it or named with -sol, or the
// parameter file; else kExitUsage after the line naming the output and the input.
int refuseOverInputs(const std::string &mesh, const std::string *sol, const char *parameters,
                     const std::vector<std::pair<std::string, std::string>> &data, const char *meshOut) {
  ZubRunFiles files;
  files.mesh(mesh);
  if (sol) files.fields(*sol);
  if (parameters) files.file(parameters);
  std::vector<ZubOutputName> outputs = zubMeshOutputNames(meshOut);
  outputs[0].verb = "replace or remove";
  files.writes(outputs);
  for (const auto &o : data) files.writes({o.first, o.second, "replace or remove"});
  return files.refuse();
}

// The tool's status (0 ran, 1 failed, 2 a mesh of another dimension) as the run's end.
int finish(int rc, const char *farewell) { return zubToolFinish(rc != 0 ? kExitFailed : kExitOk, farewell); }

// "; line.dat of an earlier run removed" for those of names among removed, "" for none. The
// mesh of edges is written under one name by both modes, so the one removed may be the other
// mode's: the line says so.
std::string removedText(const std::vector<std::string> &removed, const std::vector<std::string> &names) {
  std::string list;
  bool shared = false;
  for (const std::string &n : names)
    if (std::find(removed.begin(), removed.end(), n) != removed.end()) {
      list += (list.empty() ? "" : ", ") + n;
      shared = shared || n == "edges.mesh";
    }
  if (list.empty()) return "";
  return "; " + list + " of an earlier run removed" + (shared ? " (both -extr and -plotline write edges.mesh)" : "");
}

// The end of a run whose tool returned rc and did not write `unwritten`: the run's files
// replace their targets, and those an earlier run left under the names in unwritten (a
// regular file or a link; a directory is no output and stays) are removed in the same step,
// or all stay when that step fails (zub_RetireOutput). Then the lines of what was not written:
// "<head> not written: <why>" for the files left out for want of a field (when why, the reason
// the mode found, is not empty), with the removed ones named; one line for each other file
// removed; and the farewell.
int finishRun(int rc, const char *farewell, const std::vector<ZubUnwrittenOutput> &unwritten, const char *head,
              const std::string &why) {
  if (rc != 0) return finish(rc, farewell);
  std::vector<std::string> removed;
  for (const ZubUnwrittenOutput &u : unwritten)
    if (zub_RetireOutput(u.name.c_str())) removed.push_back(u.name);
  const int status = zubToolFinish(kExitOk, nullptr);
  if (status != kExitOk) return status;
  std::vector<std::string> fieldless;
  for (const ZubUnwrittenOutput &u : unwritten)
    if (u.noField && !why.empty()) fieldless.push_back(u.name);
  if (!why.empty()) std::printf("  %s not written: %s%s\n", head, why.c_str(), removedText(removed, fieldless).c_str());
  for (const ZubUnwrittenOutput &u : unwritten) {
    const std::string gone = u.noField && !why.empty() ? "" : removedText(removed, {u.name});
    if (!gone.empty()) std::printf("  %s not written: %s%s\n", u.name.c_str(), u.why.c_str(), gone.c_str());
  }
  zubLine(farewell);
  return kExitOk;
}

// The vertices of a mesh for the normals in the x-y plane share one z, by the rule of the
// tools that work in the plane (zub_WorkingDimension: a plane mesh may be written with
// Dimension 3, its z rounded). False after a line naming the lowest and the highest.
bool sharesOneZ(zub_object *obj, const std::string &mesh) {
  if (!obj->verCrd || zub_WorkingDimension(obj) == 2) return true;  // without coordinates the tool refuses it
  int low = 1, high = 1;
  for (int v = 2; v <= obj->nbrVer; v++) {
    if (obj->verCrd[3 * v + 2] < obj->verCrd[3 * low + 2]) low = v;
    if (obj->verCrd[3 * v + 2] > obj->verCrd[3 * high + 2]) high = v;
  }
  // One z to the bit: a mesh that holds volume elements too, flat ones, which the rule above
  // does not take as planar.
  if (obj->verCrd[3 * low + 2] == obj->verCrd[3 * high + 2]) return true;
  std::printf("  ## ERROR: the vertices of %s do not share one z (vertex %d at z = %.17g, vertex %d at "
              "z = %.17g): the normals of its edges are computed in the x-y plane\n",
              mesh.c_str(), low, obj->verCrd[3 * low + 2], high, obj->verCrd[3 * high + 2]);
  return false;
}

// The value of -ref read by the grammar of the lists people type (uti_NextListPiece): integers
// and ranges (two integers joined by one character, 5-8, -3--1) separated by blanks or commas.
// A word that reads as another number (1.5, 1e3) is refused, as is any piece the grammar cannot
// read, among them an empty place between two commas or before or after the list's commas
// (1,,2 or 1,2,), where a reference was meant and none is written.
bool isReferenceList(const std::string &list) {
  size_t at = 0;
  for (uti_ListPiece piece; uti_NextListPiece(list.c_str(), &at, &piece);)
    if (!piece.exact) return false;
  return true;
}

}  // namespace

int zubModeExtrSurf(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the surface extraction mode ");
  printHelpExtrSurf();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int solAt = zubOptionIndex(argc, argv, "-sol");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const int datAt = zubOptionIndex(argc, argv, "-dat");
  const int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"}, {datAt, "  ERROR: -dat is missing"}});
  if (checked >= 0) return checked;
  for (int at : {inAt, solAt, outAt, datAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  if (zubCheckWords(argc, argv, {{"-in", 1}, {"-sol", 1}, {"-out", 1}, {"-dat", 1}}) != 0) return kExitUsage;
  const std::string mesh = argv[inAt], sol = solAt ? argv[solAt] : mesh;
  const char *prefix = outAt ? argv[outAt] : "sol";
  // The data files of every plane number under the prefix may be written or removed.
  std::vector<std::pair<std::string, std::string>> outputs;
  for (const std::string &name : zubExtrDataFiles(prefix)) outputs.push_back({name, std::string(prefix) + "_<plane>.dat"});
  if (const int refused = refuseOverInputs(mesh, &sol, argv[datAt], outputs, "edges.mesh"); refused >= 0)
    return refused;
  ZubInt_Status status{};
  std::string fieldFile;
  zub_object *obj = readInput(mesh, &sol, &status, &fieldFile);
  if (!obj) return kExitFailed;
  std::vector<ZubUnwrittenOutput> unwritten;
  const int rc = zubExtrSurf(obj, argv[datAt], prefix, &unwritten);
  if (const std::string leftOut = zubExtrLeftOutText(obj); rc == 0 && !leftOut.empty())
    std::printf("  %s\n", leftOut.c_str());
  const std::string why = noVertexFieldReason(obj, sol, fieldFile);
  zubToolFree(obj);
  const std::string head = std::string("Data files ") + prefix + "_<plane>.dat";
  return finishRun(rc, "  Thank you for using the surface extraction mode of Zubel 4", unwritten, head.c_str(), why);
}

int zubModePlotLine(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the Plot over Line mode ");
  printHelpPlotLine();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int solAt = zubOptionIndex(argc, argv, "-sol");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const int p1At = zubOptionIndex(argc, argv, "-p1");
  const int p2At = zubOptionIndex(argc, argv, "-p2");
  int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"}});
  if (checked >= 0) return checked;
  // The values are checked before the two points are required.
  double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
  for (int at : {inAt, solAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  if ((p1At && zubReadNumbers(argc, argv, p1At, 3, p1) != 0) || (p2At && zubReadNumbers(argc, argv, p2At, 3, p2) != 0))
    return kExitUsage;
  checked = zubCheckRequired({{p1At, "  ERROR: -p1 is missing"}, {p2At, "  ERROR: -p2 is missing"}});
  if (checked >= 0) return checked;
  // -out is taken, and the tool says it writes its files under their own names.
  if (zubCheckWords(argc, argv, {{"-in", 1}, {"-sol", 1}, {"-out", 1}, {"-p1", 3}, {"-p2", 3}}) != 0)
    return kExitUsage;
  // A point with a coordinate that is no finite number, or two equal points, make no segment.
  auto given = [&](int at) { return std::string(argv[at]) + " " + argv[at + 1] + " " + argv[at + 2]; };
  for (const auto &p : {std::make_pair("-p1", p1At), std::make_pair("-p2", p2At)}) {
    const double *x = p.second == p1At ? p1 : p2;
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) {
      zubLine(("  ERROR: " + std::string(p.first) + " names no point (" + given(p.second) +
               "): a coordinate is not a finite number").c_str());
      return kExitUsage;
    }
  }
  if (p1[0] == p2[0] && p1[1] == p2[1] && p1[2] == p2[2]) {
    zubLine(("  ERROR: -p1 and -p2 are the same point (" + given(p1At) + "): the segment has no length").c_str());
    return kExitUsage;
  }
  const std::string mesh = argv[inAt], sol = solAt ? argv[solAt] : mesh;
  const std::string out = dataOutput(outAt, argv, mesh);
  // The tool writes under its own names, whatever -out says.
  if (const int refused = refuseOverInputs(mesh, &sol, nullptr, {{"line.dat", "line.dat"}}, "edges.mesh"); refused >= 0)
    return refused;
  ZubInt_Status status{};
  std::string fieldFile;
  zub_object *obj = readInput(mesh, &sol, &status, &fieldFile);
  if (!obj) return kExitFailed;
  // A 2-D mesh is crossed in the x-y plane: points that differ in z alone are one point there.
  // A planar mesh written in 3-D is crossed in its plane too (zub_WorkingDimension).
  if (zub_WorkingDimension(obj) == 2 && p1[0] == p2[0] && p1[1] == p2[1]) {
    zubLine(("  ERROR: -p1 and -p2 are the same point in the x-y plane of the 2-D mesh " + mesh + " (" +
             given(p1At) + " and " + given(p2At) + "): the segment has no length there")
                .c_str());
    zubToolFree(obj);
    return kExitUsage;
  }
  std::vector<ZubUnwrittenOutput> unwritten;
  const int rc = zubPlotOverLine(obj, p1, p2, out.c_str(), nullptr, &unwritten);
  // 2: the mesh is neither planar nor a volume; the tool has said nothing of it.
  if (rc == 2)
    std::printf("  ## ERROR: a plot over a line needs a mesh of dimension 2 or 3\n");
  else if (const std::string leftOut = zubPlotLeftOutText(obj); !leftOut.empty())
    std::printf("  %s\n", leftOut.c_str());
  const std::string why = noVertexFieldReason(obj, sol, fieldFile);
  zubToolFree(obj);
  return finishRun(rc, "  Thank you for using the plot over line mode of Zubel 4", unwritten, "line.dat", why);
}

int zubModeNormalsVerticesEdges(int argc, char **argv) {
  printZubelHeader();
  zubLine("  Launching the normals at edges vertices generator");
  printHelpNormalsVerticesEdges();
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int refAt = zubOptionIndex(argc, argv, "-ref");
  const int distAt = zubOptionIndex(argc, argv, "-dist");
  const int outAt = zubOptionIndex(argc, argv, "-out");
  const int checked = zubCheckRequired({{inAt, "  ERROR: -in is missing"}, {refAt, "  ERROR: -ref is missing"}});
  if (checked >= 0) return checked;
  double dist = 1.0;
  for (int at : {inAt, outAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  // References may be negative: -ref -1 is the list of reference -1, as 1,-1 holds it.
  if (zubCheckWordValue(argc, argv, refAt, "references such as 1,2-10,150") != 0) return kExitUsage;
  if (zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  // A negative distance draws the normals inward.
  if (distAt && zubReadNumbers(argc, argv, distAt, 1, &dist, kFiniteNumber) != 0) return kExitUsage;
  if (zubCheckWords(argc, argv, {{"-in", 1}, {"-ref", 1}, {"-dist", 1}, {"-out", 1}}) != 0) return kExitUsage;
  if (!isReferenceList(argv[refAt])) {
    std::printf("  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"%s\"\n", argv[refAt]);
    std::fflush(stdout);
    return kExitUsage;
  }
  int nbrRef = 0;
  int *refs = uti_String2Array(argv[refAt], &nbrRef);
  // A list such as "8-5" or ",": no reference to extract.
  if (nbrRef < 1) {
    std::free(refs);
    zubLine("  ERROR: -ref names no reference");
    return kExitUsage;
  }
  const std::string mesh = argv[inAt];
  const std::string out = dataOutput(outAt, argv, mesh);
  // The tool writes under its own names, whatever -out says.
  const char *const data = "normals_vertices_edges.dat", *const edges = "normals.mesh";
  if (const int refused = refuseOverInputs(mesh, nullptr, nullptr, {{data, data}}, edges); refused >= 0) {
    std::free(refs);
    return refused;
  }
  ZubInt_Status status{};
  zub_object *obj = readInput(mesh, nullptr, &status);
  if (!obj || !sharesOneZ(obj, mesh)) {
    zubToolFree(obj);
    std::free(refs);
    return kExitFailed;
  }
  std::vector<ZubUnwrittenOutput> unwritten;
  const int rc = zubExtrNormalsFromEdgesAtVertices2D(obj, nbrRef, refs, dist, out.c_str(), &unwritten);
  zubToolFree(obj);
  std::free(refs);
  return finishRun(rc, "  Thank you for using the normals at edges vertices generator of Zubel 4", unwritten, "", "");
}
