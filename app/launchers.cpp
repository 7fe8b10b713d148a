// The capping, radial-distance and surface-check launchers: read (when not handed an object),
// compute with the mesh library, write the result and its fields, report on the console; a
// window that runs the capping is also handed the file not written and why, for its terminal.
// The sections are those of degree-1 volume elements: what they cannot carry (elements of
// higher degree, fields other than at vertices or one value per element) is named in one line.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/tool_frame.h"
#include "viewer/viewer_tools.h"

namespace {

// Degree-1 volume kinds in the order their sections are stacked: tetrahedra, pyramids,
// prisms, hexahedra.
const int kVolumeKinds[] = {8, 9, 10, 11};

// Field lists other than the vertex fields, with their list codes: corners, the element kinds
// of degrees 1 to 4, the boundary polygons and the polyhedra.
std::vector<std::pair<int, zub_solution *>> elementFieldLists(zub_object *src) {
  std::vector<std::pair<int, zub_solution *>> lists;
  for (int solTyp = 101; solTyp <= 129; solTyp++) lists.emplace_back(solTyp, zub_GetSolutionByTyp(src, solTyp));
  lists.emplace_back(135, src->bndPolSol);
  lists.emplace_back(136, src->polyhSol);
  return lists;
}

// The files a command-line run reads: the mesh, and the fields named or beside it.
ZubRunFiles commandLineFiles(const char *mesh, const char *sol) {
  ZubRunFiles files;
  if (mesh) {
    files.mesh(mesh);
    files.fields(sol ? sol : mesh);
  }
  return files;
}

// Reads the mesh and its fields for a launcher that was given names. Null after a failed
// read (or a failed explicit field read); fields are optional when sol is the mesh name.
zub_object *readForLauncher(const char *mesh, const char *sol, ZubInt_Status *status) {
  if (!mesh) {
    std::printf("  Error no input file, no mesh read \n");
    std::fflush(stdout);
    return nullptr;
  }
  zub_object *obj = zubToolReadMesh(mesh, nullptr, status);
  if (!obj) return nullptr;
  const std::string fieldName = sol ? sol : mesh;
  if (zubToolReadFields(obj, fieldName.c_str(), zubFieldsRequired(mesh, fieldName), status) < 0) {
    zubToolFree(obj);
    return nullptr;
  }
  return obj;
}

// The shape a section cuts: the level the conformal surface follows, and the connected-
// components switch of the capping.
struct SectionShape {
  ZubConformalLevel level{};
  bool connected = false;
};

// What the console lines of a section say: its mode and its shape.
struct SectionWords {
  const char *mode;   // "capping"
  const char *shape;  // "plane"
};

// The elements of degree 2 to 4 that a section leaves out, as "679 TetrahedraP2, ...", empty
// when there are none.
std::string leftOutElements(zub_object *src) {
  char list[512];
  zub_ListElementsOfKinds(src, ZUB_FAMILY_VOLUMES, 2, 4, list, sizeof list);
  return list;
}

// The element fields a section can carry: a triangle lies in one element, so a field with one
// value per element (degree 0) gives each triangle its element's value. Field j goes over when
// every volume kind with triangles holds a j-th such field of the same kind (scalar, vector,
// ...) with a value for each of its elements. Returns the chosen records, by kind.
std::vector<std::vector<zub_solution *>> selectCarriedFields(zub_object *src, const std::vector<int> &kinds) {
  std::vector<std::vector<zub_solution *>> byKind;
  size_t carried = ~(size_t)0;
  for (int typ : kinds) {
    ZubInt_Status local{};
    int count = 0;
    zub_GetNumberOfEntities(src, typ, &count, &local);
    std::vector<zub_solution *> fields;
    for (zub_solution *f = zub_GetSolutionByTyp(src, zub_EntTyp2SolTyp(typ, &local)); f; f = f->next)
      if (f->nbrNod == 1 && f->deg == 0 && f->sol && f->nbrEnt >= count) fields.push_back(f);
    if (!byKind.empty())
      for (size_t j = 0; j < fields.size() && j < byKind[0].size(); j++)
        if (fields[j]->kind != byKind[0][j]->kind) fields.resize(j);
    if (fields.size() < carried) carried = fields.size();
    byKind.push_back(fields);
  }
  for (auto &fields : byKind) fields.resize(carried == ~(size_t)0 ? 0 : carried);
  return byKind;
}

// Attaches to result, whose triangles have the parent rows parents (type, element), the
// chosen element fields as triangle fields (selectCarriedFields, by kind in the order of
// kinds). Stops at the first field that cannot be made.
void attachToTriangles(zub_object *result, const std::vector<int> &kinds,
                       const std::vector<std::vector<zub_solution *>> &byKind,
                       const std::vector<std::pair<int, int>> &parents) {
  const size_t carried = byKind.empty() ? 0 : byKind[0].size();
  ZubInt_Status local{};
  for (size_t j = 0; j < carried; j++) {
    const zub_solution *first = byKind[0][j];
    const int comps = zub_FieldTyp2Siz(result->dim, first->kind);
    double *values = (double *)std::calloc(((size_t)result->nbrTri + 1) * comps, sizeof(double));
    if (!values) return;
    for (int t = 1; t <= result->nbrTri && t <= (int)parents.size(); t++) {
      const std::pair<int, int> &par = parents[t - 1];
      size_t k = 0;
      while (k < kinds.size() && kinds[k] != par.first) k++;
      if (k == kinds.size()) continue;
      const double *from = byKind[k][j]->sol + (size_t)comps * par.second;
      for (int c = 0; c < comps; c++) values[(size_t)comps * t + c] = from[c];
    }
    if (zub_AttachOwnedSolution(result, 5, first->kind, result->nbrTri, 0, 1, first->tim, comps, first->ite, values,
                                &local) != 0)
      return;
  }
}

// Names in one line the fields of src, other than those at vertices, that the section does
// not carry: each keyword once. One value per element of a kind without triangles has
// nothing to go to and is not named.
void nameFieldsLeftOut(zub_object *src, const std::vector<int> &kinds,
                       const std::vector<std::vector<zub_solution *>> &byKind) {
  ZubInt_Status local{};
  std::vector<std::string> left;
  for (const auto &list : elementFieldLists(src))
    for (zub_solution *f = list.second; f; f = f->next) {
      bool went = false;
      for (const auto &fields : byKind)
        for (const zub_solution *g : fields) went = went || g == f;
      bool volume = false, cut = false;
      for (int typ : kVolumeKinds) volume = volume || zub_EntTyp2SolTyp(typ, &local) == list.first;
      for (int typ : kinds) cut = cut || zub_EntTyp2SolTyp(typ, &local) == list.first;
      if (f->deg == 0 && volume && !cut) continue;
      // The keyword the field is written under; the corners' fields have none.
      const char *keyword = zub_FieldListKeyword(list.first, f->deg);
      const std::string name = keyword ? keyword : "the fields at corners";
      bool named = went;
      for (const std::string &n : left) named = named || n == name;
      if (!named) left.push_back(name);
    }
  if (left.empty()) return;
  std::string line = "  Fields left out:";
  for (size_t i = 0; i < left.size(); i++) line += (i ? ", " : " ") + left[i];
  std::printf("%s (a section carries the fields at vertices and one value per cut volume element)\n",
              line.c_str());
}

// Notes in *failure, when the caller asked for it, the file that was not written and why.
void noteFailure(ZubFileFailure *failure, const char *kind, const std::string &name, const std::string &reason) {
  if (failure) *failure = {kind, name, reason};
}

// The run wrote nothing as there was nothing to write: one console line says why, and the
// window that ran it is told the same of the mesh file. A run of the command line (the files it
// reads in *run) takes away a section of an earlier run under the names of this one, in either
// form, and its fields, each with its line: the next reader of out must not take them for this
// run's. A window's save (no *run) leaves the file chosen, which may be the mesh it shows, and
// its terminal says nothing was written.
void nothingWritten(const std::string &why, const char *out, const ZubRunFiles *run, ZubFileFailure *failure) {
  std::printf("  No file written: %s\n", why.c_str());
  std::fflush(stdout);
  noteFailure(failure, "Mesh", out, why);
  if (run)
    zubToolRetireUnwritten(run->unwritten(zubMeshOutputNames(out, zubFieldsBeside(out))));
}

// A new empty object for a section; null, after its console line and the note in *failure,
// when it cannot be made.
zub_object *newSection(const char *out, ZubFileFailure *failure) {
  zub_object *obj = nullptr;
  const int made = zub_NewInterface(&obj);
  if (made == 0 && obj) return obj;
  std::printf(" zub_NewInterface  status %d \n", made);
  noteFailure(failure, "Mesh", out, "no memory for the section");
  zubToolFree(obj);
  return nullptr;
}

// The section of every cut degree-1 volume kind, joined into one object, with the parent
// element of each of its triangles.
struct Section {
  zub_object *obj = nullptr;
  std::vector<int> kinds;                     // the kinds whose sections have triangles
  std::vector<std::pair<int, int>> parents;  // type and element of each triangle
};

// Cuts every degree-1 volume kind of src in one library call (the elements of every kind are
// selected first, so that each face and vertex on the shape is decided over all of them) into
// section->obj (made here, released by the caller). kExitOk, or kExitFailed after its lines and
// the note in *failure.
int buildSection(const char *out, zub_object *src, const SectionShape &shape, ZubInt_Status *status,
                 ZubFileFailure *failure, Section *section) {
  section->obj = newSection(out, failure);
  if (!section->obj) return kExitFailed;
  int *triPar = nullptr;
  if (zub_GetSurfMeshConformalOfKinds(src, &shape.level, shape.connected ? 1 : 0, section->obj, &triPar, status) !=
      0) {
    std::printf("  %s", status->msg);
    noteFailure(failure, "Mesh", out, status->msg);
    return kExitFailed;
  }
  for (int t = 1; t <= section->obj->nbrTri; t++) section->parents.emplace_back(triPar[3 * t], triPar[3 * t + 1]);
  for (int typ : kVolumeKinds)
    for (const auto &p : section->parents)
      if (p.first == typ) {
        section->kinds.push_back(typ);
        break;
      }
  std::free(triPar);
  return kExitOk;
}

// Writes the section and its fields beside it. They replace their targets together, and what
// an earlier run left beside them goes in the same step (zub_PlaceOutputOf): a window's save
// opens an output group of its own for them, and a target that cannot be replaced leaves both
// files as they were; a batch run's group is open already and commits them with the rest of
// its files. kExitOk, or kExitFailed with the note in *failure.
int writeSection(const char *out, zub_object *result, ZubInt_Status *status, ZubFileFailure *failure) {
  zub_OpenOutputGroup();
  const std::string fields = zubFieldsBeside(out);
  int rc = zubToolWriteMesh(result, out, status);
  if (rc != kExitOk) noteFailure(failure, "Mesh", out, status->msg);
  zub_PrintMeshInfo(result, status);
  if (rc == kExitOk && zubHasFields(result)) {
    rc = zubToolWriteFields(result, fields, status);
    if (rc != kExitOk) noteFailure(failure, "Solution", fields, status->msg);
    zub_PrintSolutionInfo(result, status);
  }
  std::fflush(stdout);
  ZubInt_Status placed{};
  if (zub_CloseOutputGroup(rc == kExitOk, &placed) != 0) {
    std::printf("  ## ERROR: %s", placed.msg);
    std::fflush(stdout);
    noteFailure(failure, zubSameFile(placed.fileName, fields) ? "Solution" : "Mesh", placed.fileName, placed.msg);
    rc = kExitFailed;
  }
  return rc;
}

// Steps shared by the capping and the radial launcher once the shape line is printed. A file
// not written is noted in *failure when it is given; with the files of a command-line run, a
// run with nothing to write removes the earlier files under its names (nothingWritten).
int sectionAndWrite(const char *out, zub_object *src, const SectionShape &shape, const SectionWords &words,
                    const ZubRunFiles *run, ZubInt_Status *status, ZubFileFailure *failure) {
  const std::string leftOut = leftOutElements(src);
  if (zub_CountElementsOfKinds(src, ZUB_FAMILY_VOLUMES, 1, 1) == 0) {
    const std::string none = " mode cuts degree-1 volume elements only and the mesh has none";
    nothingWritten("the " + (words.mode + none) + (leftOut.empty() ? "" : " (left out: " + leftOut + ")"), out,
                   run, failure);
    return kExitOk;
  }
  if (!leftOut.empty())
    std::printf("  Left out: %s (the %s mode cuts degree-1 volume elements only)\n", leftOut.c_str(), words.mode);
  Section section;
  int rc = buildSection(out, src, shape, status, failure, &section);
  if (rc == kExitOk && section.obj->nbrTri <= 0) {
    nothingWritten(std::string("the ") + words.shape + " cuts no degree-1 volume element", out, run, failure);
  } else if (rc == kExitOk) {
    const auto byKind = selectCarriedFields(src, section.kinds);
    attachToTriangles(section.obj, section.kinds, byKind, section.parents);
    nameFieldsLeftOut(src, section.kinds, byKind);
    std::fflush(stdout);
    rc = writeSection(out, section.obj, status, failure);
  }
  std::fflush(stdout);
  zubToolFree(section.obj);
  return rc;
}

}  // namespace

int launchCappingSave(const char *out, double *plane, bool connected, const char *mesh, const char *sol,
                      zub_object *obj, ZubFileFailure *failure) {
  ZubInt_Status status{};
  zub_object *owned = nullptr;
  if (!obj) {
    owned = obj = readForLauncher(mesh, sol, &status);
    if (!obj) {
      noteFailure(failure, "Mesh", out, mesh ? status.msg : "no mesh to cut");
      return kExitFailed;
    }
  }
  std::printf("  CutPlane plane parameters: %.17g %.17g %.17g %.17g \n", plane[0], plane[1], plane[2], plane[3]);
  SectionShape shape;
  for (int c = 0; c < 4; c++) shape.level.plane[c] = plane[c];
  shape.connected = connected;
  const ZubRunFiles files = commandLineFiles(mesh, sol);
  const int rc = sectionAndWrite(out, obj, shape, {"capping", "plane"}, owned ? &files : nullptr, &status, failure);
  zubToolFree(owned);
  return rc;
}

int launchRadialSave(const char *out, double *axis, double *centre, double dist, const char *mesh, const char *sol,
                     zub_object *obj) {
  ZubInt_Status status{};
  zub_object *owned = nullptr;
  if (!obj) {
    owned = obj = readForLauncher(mesh, sol, &status);
    if (!obj) return kExitFailed;
  }
  std::printf("  Center parameters: %.17g %.17g %.17g \n", centre[0], centre[1], centre[2]);
  std::printf("  Axis   parameters: %.17g %.17g %.17g \n", axis[0], axis[1], axis[2]);
  if (zubUnitDirection(axis))
    std::printf("  Normalized Axis parameters: %.17g %.17g %.17g \n", axis[0], axis[1], axis[2]);
  SectionShape shape;
  shape.level.radial = 1;
  for (int c = 0; c < 3; c++) shape.level.A[c] = axis[c], shape.level.C[c] = centre[c];
  shape.level.R = dist;
  const ZubRunFiles files = commandLineFiles(mesh, sol);
  const int rc =
      sectionAndWrite(out, obj, shape, {"radial distance", "cylinder"}, owned ? &files : nullptr, &status, nullptr);
  zubToolFree(owned);
  return rc;
}

int launchCheckSurfMode(zub_object *obj, const char *meshOut, const char *solOut) {
  std::printf("  Launching Surface Reconstruction Mode. This may take a while\n \n");
  std::fflush(stdout);
  const std::clock_t start = std::clock();
  const int rc = zub_CheckSurfMesh(obj, meshOut, solOut, meshOut ? 1 : 0, 1);
  std::printf("  Total time to reconstruct the surface and add it %5.2f s \n",
              (double)(std::clock() - start) / CLOCKS_PER_SEC);
  std::fflush(stdout);
  return rc != 0 ? kExitFailed : kExitOk;
}
