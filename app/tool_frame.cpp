// The frame of the batch mesh tools: launch and usage lines, reading a mesh and its fields,
// output names and writes, each with the console lines scripts look for.
#include "app/tool_frame.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int zubToolStart(const ZubToolSpec &spec, int argc) {
  zubLine(spec.launch);
  if (argc < spec.minArgc) {
    zubLine("  ERROR: missing arguments");
    spec.usage();
    return kExitUsage;
  }
  spec.usage();
  return -1;
}

// Stops at the first missing option, so one line is printed however many are absent; the order of
// the list therefore decides which one the user hears about.
int zubCheckRequired(std::initializer_list<std::pair<int, const char *>> required) {
  for (const auto &r : required)
    if (r.first == 0) {
      zubLine(r.second);
      return kExitUsage;
    }
  return -1;
}

zub_object *zubToolReadMesh(const char *name, zub_optionsIO *options, ZubInt_Status *status) {
  zub_object *obj = nullptr;
  const int made = zub_NewInterface(&obj);
  if (made != 0 || !obj) {
    std::printf(" zub_NewInterface  status %d \n", made);
    std::fflush(stdout);
    return nullptr;
  }
  // The object releases its read options with itself: each object gets its own copy.
  if (options) {
    // The copy is byte for byte: a pointer held inside the options would be shared by the caller's
    // record and the object's.
    obj->optIO = (zub_optionsIO *)std::malloc(sizeof *options);
    if (obj->optIO) std::memcpy(obj->optIO, options, sizeof *options);
  }
  const int rc = zub_OpenMesh(obj, name, status);
  if (rc != 0) {
    std::printf(" zub_OpenMesh failed error %3d : %s\n", rc, status->msg);
    std::fflush(stdout);
    // The caller gets only null on this path and could not release the object, so it goes here.
    zub_FreeInterface(&obj);
    return nullptr;
  }
  std::printf("  %%%% %s OPENED\n", status->fileName);
  zub_PrintMeshInfo(obj, status);
  std::fflush(stdout);
  return obj;
}

int zubToolReadFields(zub_object *obj, const char *name, bool required, ZubInt_Status *status) {
  const int rc = zub_OpenSolution(obj, name, status);
  int read = 1;
  if (rc != 0) {
    std::printf("  zub_OpenSolution failed error %3d : %s\n", rc, status->msg);
    read = required ? -1 : 0;
  } else {
    std::printf("  %%%% %s OPENED\n", status->fileName);
  }
  // An optional field file that failed (0) still gets the summary printed; only a required one
  // (-1) skips it.
  if (read >= 0) zub_PrintSolutionInfo(obj, status);
  std::fflush(stdout);
  return read;
}

std::string zubFieldsUnreadable(const ZubInt_Status &status, const std::string &mesh) {
  // Both tests rest on the exact wording the reader leaves in status.msg: if that wording changes,
  // an absent field file is reported as one that cannot be read.
  const std::string msg = status.msg;
  // The reader's search found neither name: there is no field file, not a damaged one.
  if (msg.rfind("Cannot open solution file", 0) == 0 && msg.find("No such file or directory") != std::string::npos)
    return "";
  std::string oneLine;
  size_t at = 0;
  while (at < msg.size()) {
    size_t end = msg.find('\n', at);
    if (end == std::string::npos) end = msg.size();
    std::string line = msg.substr(at, end - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) oneLine += (oneLine.empty() ? "" : " ") + line;
    at = end + 1;
  }
  return "the field file of " + mesh + " cannot be read: " + oneLine;
}

int zubToolFinish(int rc, const char *closing) {
  std::fflush(stdout);
  if (rc != kExitOk) {
    zub_DiscardOutputGroup();
    return rc;
  }
  ZubInt_Status status{};
  // The run itself succeeded here, yet a failed commit turns its result into kExitFailed, so a
  // caller must return this function's value and not its own rc.
  if (zub_CommitOutputGroup(&status) != 0) {
    std::printf("  ## ERROR: %s", status.msg);
    std::fflush(stdout);
    return kExitFailed;
  }
  if (closing) zubLine(closing);
  return kExitOk;
}

// All three components are checked before the first write to v, which is what leaves v unchanged
// on false.
bool zubUnitDirection(double *v) {
  double largest = 0;
  for (int c = 0; c < 3; c++) {
    if (!std::isfinite(v[c])) return false;
    largest = std::fmax(largest, std::fabs(v[c]));
  }
  // Has to come before ilogb, which has no real exponent to give for zero.
  if (largest == 0) return false;
  // A power of two scales exactly: the quotients are those of v / |v| wherever |v| is
  // representable.
  const int exponent = std::ilogb(largest);
  // After scaling, the largest component lies in [1, 2), so the sum of squares stays between 1 and
  // 12. For (3, 4, 0) the exponent is 2, the scaled values are 0.75, 1 and 0, the sum 1.5625, the
  // length 1.25 and the result (0.6, 0.8, 0).
  double scaled[3], sum = 0;
  for (int c = 0; c < 3; c++) {
    scaled[c] = std::scalbn(v[c], -exponent);
    sum += scaled[c] * scaled[c];
  }
  const double length = std::sqrt(sum);
  for (int c = 0; c < 3; c++) v[c] = scaled[c] / length;
  return true;
}

int zubToolWriteMesh(zub_object *obj, const std::string &name, ZubInt_Status *status) {
  const int rc = zub_WriteMesh(obj, name.c_str(), status);
  // The name written is the one given: the status record keeps only its first 511 characters.
  if (rc != 0)
    std::printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", rc, status->msg);
  else
    zub_ReportOutput("  %%%% Mesh written in %s\n", name.c_str());
  std::fflush(stdout);
  return rc != 0 ? kExitFailed : kExitOk;
}

int zubToolWriteFields(zub_object *obj, const std::string &name, ZubInt_Status *status) {
  const int rc = zub_WriteSolution(obj, name.c_str(), -1, status);
  if (rc != 0) {
    std::printf(" zub_WriteSolution failed error %3d : %s\n", rc, status->msg);
  } else {
    zub_ReportOutput("  %%%% Solution written in %s\n", name.c_str());
  }
  std::fflush(stdout);
  return rc != 0 ? kExitFailed : kExitOk;
}

std::string zubOwnName(const std::string &path) { return zub_OwnFileName(path.c_str()); }

bool zubOwnNameHolds(const std::string &path, const char *word) {
  return std::strstr(zub_OwnFileName(path.c_str()), word) != nullptr;
}

std::string zubBase(const std::string &name) { return zubCutBefore(name, ".mesh"); }

// ".mesh" is tried first so that a ".sol" inside a mesh name survives: a.sol.meshb gives a.sol,
// not a.
std::string zubFieldBase(const std::string &name) {
  return zubOwnNameHolds(name, ".mesh") ? zubCutBefore(name, ".mesh") : zubCutBefore(name, ".sol");
}

std::string zubFieldsBeside(const std::string &meshOut) {
  std::string s = zubFieldBase(meshOut);
  // The size test keeps size() - 5 from wrapping on short names. out.mesh gives out.sol, out.meshb
  // and a bare out give out.solb, and f.sol.mesh gives f.sol with nothing added.
  const bool text = meshOut.size() >= 5 && meshOut.compare(meshOut.size() - 5, 5, ".mesh") == 0;
  if (!zubOwnNameHolds(s, ".sol")) s += text ? ".sol" : ".solb";
  return s;
}

std::vector<std::string> zubMeshReaderNames(const std::string &name) {
  if (zub_IsCgnsName(name.c_str()) || zubOwnNameHolds(name, ".mesh")) return {name};
  return {name, name + ".meshb", name + ".mesh"};
}

std::vector<std::string> zubFieldReaderNames(const std::string &name) {
  // The two rows of 1024 characters are the room the call has to fill, and n is taken as the
  // number of rows filled, so it must not exceed 2.
  char names[2][1024];
  const int n = zub_FieldFilesOfMesh(name.c_str(), names);
  return std::vector<std::string>(names, names + n);
}

namespace {

// stat follows symbolic links, so a link is described by the file it leads to; zubSameFile and the
// input lookup depend on this to see through links.
bool statOf(const std::string &name, struct stat *st) { return !name.empty() && stat(name.c_str(), st) == 0; }

// The folder a name lies in, as a path stat takes: "." for a name without one.
std::string folderOf(const std::string &name) {
  // The trailing slash stays: out/a.mesh gives "out/", and /a.mesh gives "/" rather than an empty
  // name.
  const std::string folder = name.substr(0, name.size() - zubOwnName(name).size());
  return folder.empty() ? "." : folder;
}

// A folder or a pipe that happens to bear a candidate name is not counted as a file the reader may
// open.
bool isRegularFile(const std::string &name) {
  struct stat st;
  return statOf(name, &st) && S_ISREG(st.st_mode);
}

}  // namespace

bool zubSameFile(const std::string &a, const std::string &b) {
  if (a == b) return true;
  struct stat sa, sb;
  // Both results are needed, so neither call is short-circuited: when just one of the names
  // exists, they cannot be the same file.
  const bool hasA = statOf(a, &sa), hasB = statOf(b, &sb);
  if (hasA || hasB) return hasA && hasB && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Files to come: one name in one folder, however the folder is spelt.
  if (zubOwnName(a) != zubOwnName(b)) return false;
  // sa and sb are reused for the two folders. If either folder does not exist, the names count as
  // different.
  return statOf(folderOf(a), &sa) && statOf(folderOf(b), &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::vector<ZubOutputName> zubMeshOutputNames(const std::string &meshOut, const std::string &fieldOut) {
  std::vector<ZubOutputName> names = {{meshOut, meshOut, "replace"}};
  // Each name once (the binary field file of a text one is also the first the readers of a
  // text mesh look for), in the order the refusal names them: the binary mesh a text one takes
  // away, the field file and its binary file, then the field files beside the mesh.
  auto add = [&names](const std::string &target, const std::string &output, const char *verb) {
    // The first entry for a target wins and keeps its verb, so the order of the calls to add
    // matters: the field file goes in before the companions of the mesh, or it would be listed as
    // "remove" instead of "replace or remove".
    for (const ZubOutputName &name : names)
      if (name.target == target) return;
    names.push_back({target, output, verb});
  };
  char beside[3][1024], binary[3][1024];
  const int n = zub_OutputCompanions(meshOut.c_str(), ZUB_OUTPUT_MESH, beside);
  // A text mesh is recognised by its first companion being its own name plus "b": out.mesh with
  // out.meshb. That entry is added at once, and the last loop then starts at 1.
  const bool text = n > 0 && meshOut + "b" == beside[0];
  if (text) add(beside[0], meshOut, "remove");
  if (!fieldOut.empty()) {
    add(fieldOut, fieldOut, "replace or remove");
    const int m = zub_OutputCompanions(fieldOut.c_str(), ZUB_OUTPUT_FIELDS, binary);
    for (int k = 0; k < m; k++) add(binary[k], fieldOut, "remove");
  }
  for (int k = text ? 1 : 0; k < n; k++) add(beside[k], meshOut, "remove");
  return names;
}

void ZubRunFiles::mesh(const std::string &name, bool withFields) {
  // The name is declared even when no such file exists, while the reader's other candidates count
  // only if they are there now. Repeats are harmless, since file() drops them.
  file(name);
  for (const std::string &n : zubMeshReaderNames(name))
    if (isRegularFile(n)) file(n);
  if (withFields) fields(name);
}

void ZubRunFiles::fields(const std::string &name) {
  file(name);
  // A CGNS file holds its fields itself.
  if (zub_IsCgnsName(name.c_str())) return;
  for (const std::string &n : zubFieldReaderNames(name))
    if (isRegularFile(n)) file(n);
}

void ZubRunFiles::file(const std::string &name) {
  // insert reports false for a name already declared. Two names of one existing file both enter
  // inputs, but existing keeps the first, which is the one inputAt returns.
  if (!declared.insert(name).second) return;
  inputs.push_back(name);
  struct stat st;
  if (statOf(name, &st))
    existing.emplace(std::make_pair((uint64_t)st.st_dev, (uint64_t)st.st_ino), name);
  else
    toCome.push_back(name);
}

std::string ZubRunFiles::inputAt(const std::string &name) const {
  struct stat st;
  if (statOf(name, &st)) {
    const auto at = existing.find(std::make_pair((uint64_t)st.st_dev, (uint64_t)st.st_ino));
    if (at != existing.end()) return at->second;
  }
  // Reached too when name exists now but its input did not when it was declared: such an input is
  // in toCome, not in the device and inode map.
  for (const std::string &in : toCome)
    if (zubSameFile(name, in)) return in;
  return "";
}

std::vector<ZubOutputName> ZubRunFiles::unwritten(std::vector<ZubOutputName> names) const {
  // The count is taken before the loop because names grows inside it; the text names appended are
  // not examined themselves.
  const size_t declared = names.size();
  for (size_t i = 0; i < declared; i++) {
    // This reference points into names and is void once push_back moves the elements, so it must
    // not be read after the append below.
    const std::string &target = names[i].target;
    const size_t n = target.size();
    if (n < 6 || target.compare(n - 6, 6, ".meshb") != 0) continue;
    // out.meshb has 9 characters, and its first 8 give out.mesh.
    const std::string text = target.substr(0, n - 1);
    bool listed = false;
    for (const ZubOutputName &name : names) listed = listed || name.target == text;
    if (!listed && inputAt(text).empty()) names.push_back({text, names[i].output, "remove"});
  }
  return names;
}

// Compares every target with every input but shows the output that causes the loss: writing
// out.mesh while reading out.meshb prints that out.mesh would remove out.meshb.
int ZubRunFiles::refuse() const {
  for (const ZubOutputName &out : outputs)
    for (const std::string &in : inputs)
      if (zubSameFile(out.target, in)) {
        std::printf("  ERROR: the output %s would %s %s, an input of the run: nothing is read or written\n",
                    out.output.c_str(), out.verb, in.c_str());
        std::fflush(stdout);
        return kExitUsage;
      }
  return -1;
}

void zubToolRetireUnwritten(const std::vector<ZubOutputName> &names) {
  for (const ZubOutputName &n : names)
    if (zub_RetireOutput(n.target.c_str()))
      zub_ReportOutput("  %%%% %s file %s removed: this run writes no mesh\n",
                       zubOwnNameHolds(n.target, ".mesh") ? "Mesh" : "Solution", n.target.c_str());
}

std::string zubMeshOutput(const char *out, const std::string &input, const char *suffix, bool ascii) {
  // The suffix applies only without out, and the extension comes from ascii alone: an out of
  // cut.mesh with ascii false gives cut.meshb.
  std::string s = out ? zubBase(out) : zubBase(input) + suffix;
  return s + (ascii ? ".mesh" : ".meshb");
}

std::string zubFieldOutput(const char *out, const std::string &input, const char *suffix, bool ascii) {
  std::string s = out ? zubBase(out) : zubFieldBase(input) + suffix;
  return s + (ascii ? ".sol" : ".solb");
}

// Compares text, not files. The interactive mode passes the mesh name as the field name when there
// is no -sol, which makes the fields optional; ./b.mesh beside b.mesh would count as named by the
// user.
bool zubFieldsRequired(const std::string &mesh, const std::string &sol) { return mesh != sol; }

// Takes the pointer by value, so the caller's own copy is not reset and must not be used
// afterwards.
void zubToolFree(zub_object *obj) {
  if (obj) zub_FreeInterface(&obj);
}

bool zubHasFields(zub_object *obj) {
  return obj && (zub_GetVerSolutionFieldMax(obj) > 0 || zub_GetEltSolutionFieldMax(obj) > 0);
}
