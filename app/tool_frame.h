// Private header of app/: the frame the batch mesh tools share (launch and usage, reading a
// mesh and its fields, output names, writing with its console lines).
#ifndef ZUB_APP_TOOL_FRAME_H
#define ZUB_APP_TOOL_FRAME_H

#include <initializer_list>
#include <string>
#include <utility>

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

// A run that writes a mesh without fields: `fields`, the name its fields would take, and every
// other name under which the readers look for the fields of meshOut (".solb", then ".sol"),
// left by an earlier run, go when the run's files replace their targets (zub_RetireOutput),
// each with a line that says so, printed once it is gone.
void zubToolRetireFields(const std::string &fields, const std::string &meshOut);
// A run that writes its fields in the text form (`written`, a name ending in ".sol"): the
// binary file of that name left by an earlier run, which the readers of the mesh beside it
// would take first, goes the same way, with its line. Nothing for any other name.
void zubToolRetireShadowingFields(const std::string &written);

// A run that writes its mesh in the text form (`written`, a name ending in ".mesh"): the
// binary mesh of that name left by an earlier run, which a reader given the name without its
// extension would open first, goes the same way, with its line. Nothing for any other name.
void zubToolRetireShadowingMesh(const std::string &written);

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
// in place, zub_ReportOutput); 0 or kExitFailed. A field file written in the text form takes
// away the binary one of its name (zubToolRetireShadowingFields).
int zubToolWriteMesh(zub_object *obj, const std::string &name, ZubInt_Status *status);
int zubToolWriteFields(zub_object *obj, const std::string &name, ZubInt_Status *status);

// name up to its first ".mesh"; fieldbase also stops at a first ".sol" when there is no
// ".mesh".
std::string zubBase(const std::string &name);
std::string zubFieldBase(const std::string &name);
// Name of the fields written beside a mesh output: cut before ".mesh" (else ".sol"), then,
// unless what is left still holds ".sol", ".sol" beside a text mesh (a name ending in ".mesh")
// and ".solb" beside any other: the fields take the form of their mesh.
std::string zubFieldsBeside(const std::string &meshOut);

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
