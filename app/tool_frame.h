// Private header of app/: the frame the batch mesh tools share (launch and usage, reading a
// mesh and its fields, output names, writing with its console lines).
#ifndef ZUB_APP_TOOL_FRAME_H
#define ZUB_APP_TOOL_FRAME_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"

// One batch tool: its console lines, its usage text and the fewest arguments it runs with.
struct ZubToolSpec {
  const char *launch;
  const char *closing;
  void (*usage)();
  int minArgc;
};

// Launch line; with fewer than spec.minArgc arguments "  ERROR: missing arguments" and the
// usage text (returns kExitUsage); otherwise the usage text and -1 (go on).
int zubToolStart(const ZubToolSpec &spec, int argc);

// Checks that each required option is present (value index above 0), in order; the first
// missing prints its line. -1 to go on, else kExitUsage.
int zubCheckRequired(std::initializer_list<std::pair<int, const char *>> required);

// A new mesh object with the read options, the mesh read into it with the console lines of
// the tools and its summary. Null (after the failure line) when the object cannot be made or
// the mesh cannot be read; the caller owns the object.
zub_object *zubToolReadMesh(const char *name, zub_optionsIO *options, ZubInt_Status *status);
// Reads the fields of name onto obj with the console lines of the tools and prints their
// summary. 1 when read, 0 when not read and optional, -1 when required and not read.
int zubToolReadFields(zub_object *obj, const char *name, bool required, ZubInt_Status *status);

// After zubToolReadFields gave 0 for the fields of mesh: empty when the mesh has no field file,
// else why the one it has cannot be read, as a reason of the fields left out ("the field file
// of b.mesh cannot be read: Invalid number of solution ...", the message on one line).
std::string zubFieldsUnreadable(const ZubInt_Status &status, const std::string &mesh);

// The end of a batch run. Every file the run wrote waits, complete, under a temporary name
// beside its target (the entry point opens the thread's output group around each batch
// mode): with rc kExitOk they all replace their targets together and the closing line
// follows; a target that cannot be replaced ends the run with kExitFailed after
// "  ## ERROR: cannot replace <name>: <reason>; no output of the run was replaced", every
// output left as it was. Any other rc removes the waiting files and is returned as it is.
int zubToolFinish(int rc, const char *closing);

// Scales v (three components) in place to unit length, through its largest component so that
// no square overflows or underflows; for a length that neither does, the result is v / |v| to
// the bit. False, v unchanged, when v gives no direction: zero, or a component not finite.
bool zubUnitDirection(double *v);

// Mesh and field writes with their console lines (the line of a write printed once the file is
// in place, zub_ReportOutput); 0 or kExitFailed. What an earlier run left beside them, where a
// reader would take it for this run's, goes when the run's files are put in place
// (zub_PlaceOutputOf).
int zubToolWriteMesh(zub_object *obj, const std::string &name, ZubInt_Status *status);
int zubToolWriteFields(zub_object *obj, const std::string &name, ZubInt_Status *status);

// Every name rule below looks at the file's own name, the part of the path after its last '/':
// a folder named run.meshes/ or f.sol.d/ neither cuts a name nor gives it a form.
std::string zubOwnName(const std::string &path);
bool zubOwnNameHolds(const std::string &path, const char *word);

// name up to the first ".mesh" of its own name; fieldbase also stops at a first ".sol" when
// there is no ".mesh".
std::string zubBase(const std::string &name);
std::string zubFieldBase(const std::string &name);
// Name of the fields written beside a mesh output: cut before ".mesh" (else ".sol"), then,
// unless what is left still holds ".sol", ".sol" beside a text mesh (a name ending in ".mesh")
// and ".solb" beside any other: the fields take the form of their mesh.
std::string zubFieldsBeside(const std::string &meshOut);

// The names, in their order, that the readers may open for a mesh named name (zub_OpenMesh:
// name, then, unless its own name holds ".mesh" or it is a CGNS name, name.meshb and
// name.mesh) and, in the mesh-file format, for fields named name (zub_OpenSolution: name cut
// before ".mesh", when that holds ".sol", else it with ".solb" and with ".sol").
std::vector<std::string> zubMeshReaderNames(const std::string &name);
std::vector<std::string> zubFieldReaderNames(const std::string &name);

// True when a and b name one file: the same text, or, when both exist, the same device and
// inode (another spelling, a link), or, when neither exists, the same own name in the same
// folder (case.meshb and ./case.meshb).
bool zubSameFile(const std::string &a, const std::string &b);

// A name a run may replace or remove, with the output that makes it do so (the name shown) and
// the verb of the refusal: "replace" for a file the run writes, "remove" for one the writing of
// output takes away, "replace or remove" for one that goes either way with what the run reads.
struct ZubOutputName {
  std::string target, output;
  const char *verb;
};
// Every name a run writing the mesh meshOut (and, unless fieldOut is empty, the fields fieldOut,
// written or, without fields, removed) may replace or remove: the mesh, the field file, and
// what the commit of the run takes away beside them (zub_OutputCompanions: the binary mesh of a
// text one, the field files the readers of the mesh would take, the binary one of a text field
// file). Every mode that writes a mesh declares them, whatever it does with fields.
std::vector<ZubOutputName> zubMeshOutputNames(const std::string &meshOut, const std::string &fieldOut = "");

// The files of a batch run, declared before anything is read: what it reads and every name it
// may write or remove. No run writes over or removes a file it reads.
class ZubRunFiles {
 public:
  // A mesh read as name: name and every file its reader may open; with fields, the field files
  // its reader would take beside it too (a mode that leaves them aside must not lose them).
  void mesh(const std::string &name, bool fields = true);
  // Fields read as name, and every file their reader may open.
  void fields(const std::string &name);
  // A file read as it is named (a parameter file).
  void file(const std::string &name);
  // Names the run may replace or remove.
  void writes(const ZubOutputName &name) { outputs.push_back(name); }
  void writes(const std::vector<ZubOutputName> &names) { outputs.insert(outputs.end(), names.begin(), names.end()); }
  // -1 when no output is an input; else kExitUsage after the line naming the first such output
  // and the input: "  ERROR: the output <output> would <verb> <input>, an input of the run:
  // nothing is read or written".
  int refuse() const;
  // The names a run that writes nothing takes away (zubToolRetireUnwritten): names, and beside
  // each binary mesh among them the text mesh of its name, which a reader given the name
  // without its extension opens once the binary one is gone (its fields go with names), unless
  // the run reads it.
  std::vector<ZubOutputName> unwritten(std::vector<ZubOutputName> names) const;
  // The input that name reaches, as it was declared (zubSameFile: under that name or another,
  // a symbolic or a hard link); "" for none.
  std::string inputAt(const std::string &name) const;

 private:
  std::vector<std::string> inputs;
  // Looked up by each image of a list run, whose inputs grow with its lines: the names
  // declared, the file each one that exists is (device and inode, as declared), and the
  // inputs that did not exist then, which only zubSameFile can place.
  std::set<std::string> declared;
  std::map<std::pair<uint64_t, uint64_t>, std::string> existing;
  std::vector<std::string> toCome;
  std::vector<ZubOutputName> outputs;
};

// A run that writes nothing (nothing to cut, merge or write) takes away what an earlier run
// left under the names it would have written, so that no reader takes it for this run's:
// each name of names that holds a file goes when the run's files are put in place, with
// "  %% <Mesh|Solution> file <name> removed: this run writes no mesh".
void zubToolRetireUnwritten(const std::vector<ZubOutputName> &names);

// Output names of a tool: with -out its base, else the input's base (fieldbase for fields)
// and the suffix; then the text or binary extension.
std::string zubMeshOutput(const char *out, const std::string &input, const char *suffix, bool ascii);
std::string zubFieldOutput(const char *out, const std::string &input, const char *suffix, bool ascii);

// True when the field name differs from the mesh name, so the user named a field file that
// must be read.
bool zubFieldsRequired(const std::string &mesh, const std::string &sol);

// True when obj holds at least one field, at its vertices or at its elements.
bool zubHasFields(zub_object *obj);

// Releases a mesh object made by the tools (null does nothing).
void zubToolFree(zub_object *obj);

#endif
