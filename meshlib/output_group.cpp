// Outputs replaced together. Every writer of the system finishes a file under a temporary name
// beside its target and hands both names to zub_PlaceOutput. Outside a group the temporary is
// renamed over the target at once; inside one it waits, complete, until the group is
// committed, and then every target of the group is replaced, or none is.
//
// The group is the calling thread's: the batch modes that write several files (a mesh and its
// fields, a data file per plane and a mesh of edges) open it around their run, so a run that
// fails part way leaves every output as it was. The console lines that tell of the outputs
// wait with them and are printed once they are in place.
//
// Every temporary is on the process's list of temporaries (support.h) until it is renamed or
// removed, and the replacement of a group is one run of steps on that list: a signal that ends
// the program leaves no temporary, and finds the group's targets all replaced or none.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

// A target and the complete temporary that replaces it, or no temporary: a target the run
// retires, removed at the commit. kind says what a placed file is (ZUB_OUTPUT_...).
struct HeldOutput {
  std::string temporary, target;
  int kind = ZUB_OUTPUT_FILE;
};

void removeTemporaries(std::vector<HeldOutput> &held) {
  for (const HeldOutput &h : held)
    if (!h.temporary.empty()) zub_RemoveTemporary(h.temporary.c_str());
  held.clear();
}

// Something other than a directory is there: a file (or a link) a retirement removes.
bool holdsFile(const std::string &name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Forgets what waits for a target (its temporary removed): the last word on a target counts.
void forget(std::vector<HeldOutput> &held, const char *target) {
  for (size_t i = 0; i < held.size(); i++)
    if (held[i].target == target) {
      if (!held[i].temporary.empty()) zub_RemoveTemporary(held[i].temporary.c_str());
      held.erase(held.begin() + (long)i);
      return;
    }
}

struct OutputGroup {
  int depth = 0;
  std::vector<HeldOutput> held;
  std::vector<std::string> lines;  // zub_ReportOutput's lines, printed by the commit
  // A run that ends the program part way (exit after a fatal error) leaves no temporary
  // behind: exit destroys the calling thread's objects too.
  ~OutputGroup() { removeTemporaries(held); }
};

thread_local OutputGroup group;

// A second name for the present target, a hard link beside it, so that the target can be put
// back when a later replacement of the group fails. Empty when the target does not exist or
// the file system keeps no second name (the target is then replaced without a way back).
std::string keepPresent(const std::string &target) {
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return "";
  for (int attempt = 0; attempt < 16; attempt++) {
    std::string name = target + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return "";
    close(fd);
    std::remove(name.c_str());
    if (link(target.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) return "";
  }
  return "";
}

int failedReplacement(ZubInt_Status *status, const std::string &target, int error) {
  if (status) {
    setStatusFileName(status, "%s", target.c_str());
    setStatusMessage(status, "cannot replace %s: %s; no output of the run was replaced\n",
                     target.c_str(), std::strerror(error));
  }
  return 2;
}

}  // namespace

void zub_OpenOutputGroup(void) { group.depth++; }

void zub_ReportOutput(const char *format, ...) {
  va_list ap, again;
  va_start(ap, format);
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::vector<char> text(n > 0 ? (size_t)n + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  const std::string line(text.data());
  if (group.depth > 0) {
    group.lines.push_back(line);
    return;
  }
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

int zub_PlaceOutput(const char *temporary, const char *target) {
  return zub_PlaceOutputOf(temporary, target, ZUB_OUTPUT_FILE);
}

int zub_PlaceOutputOf(const char *temporary, const char *target, int kind) {
  if (!temporary || !target) return 0;
  if (group.depth == 0) {
    if (zub_RenameTemporary(temporary, target) == 0) return 1;
    const int error = errno;
    zub_RemoveTemporary(temporary);
    errno = error;
    return 0;
  }
  // A target written twice in one run takes its last version, as it would without the group.
  forget(group.held, target);
  group.held.push_back({temporary, target, kind});
  return 1;
}

int zub_OutputCompanions(const char *name, int kind, char names[3][1024]) {
  if (!name || (kind != ZUB_OUTPUT_MESH && kind != ZUB_OUTPUT_FIELDS)) return 0;
  const size_t n = std::strlen(name);
  if (n + 2 > 1024) return 0;
  int count = 0;
  const char *text = kind == ZUB_OUTPUT_MESH ? ".mesh" : ".sol";
  const size_t e = std::strlen(text);
  if (n >= e && std::strcmp(name + n - e, text) == 0) {
    std::memcpy(names[count], name, n);
    std::memcpy(names[count] + n, "b", 2);
    count++;
  }
  if (kind == ZUB_OUTPUT_MESH) {
    char fields[2][1024];
    const int found = zub_FieldFilesOfMesh(name, fields);
    if (found == 0) return 0;
    for (int k = 0; k < found; k++) std::memcpy(names[count++], fields[k], sizeof fields[k]);
  }
  return count;
}

int zub_RetireOutput(const char *target) {
  if (!target) return 0;
  if (group.depth > 0) forget(group.held, target);
  if (!holdsFile(target)) return 0;
  if (group.depth == 0) {
    std::remove(target);
    return 1;
  }
  group.held.push_back({"", target});
  return 1;
}

namespace {

// What the run's meshes and field files take away beside them (zub_OutputCompanions): each such
// name that holds a file and that the group neither writes nor retires joins it as a retired
// target, with its line after the waiting ones. The field files of a mesh go only when the
// group writes none of them: a written one is the mesh's, and what its readers would take
// before it is the binary file of a text one, which goes with it.
void addCompanions(std::vector<HeldOutput> &held, std::vector<std::string> &lines) {
  auto listed = [&](const std::string &name, bool placedOnly) {
    for (const HeldOutput &h : held)
      if (h.target == name && (!placedOnly || !h.temporary.empty())) return true;
    return false;
  };
  auto retire = [&](const std::string &name, const std::string &line) {
    if (listed(name, false) || !holdsFile(name)) return;
    held.push_back({"", name});
    lines.push_back(line);
  };
  const size_t placed = held.size();
  for (size_t i = 0; i < placed; i++) {
    // A copy: retire() grows the list.
    const HeldOutput h = held[i];
    char names[3][1024];
    const int count = h.temporary.empty() ? 0 : zub_OutputCompanions(h.target.c_str(), h.kind, names);
    const bool mesh = h.kind == ZUB_OUTPUT_MESH;
    int k = 0;
    if (k < count && std::strcmp(names[k], (h.target + "b").c_str()) == 0) {
      retire(names[k], std::string("  %% ") + (mesh ? "Mesh" : "Solution") + " file " + names[k] +
                           " removed: readers would take it before " + h.target + ", written by this run\n");
      k++;
    }
    bool fieldsWritten = false;
    for (int j = k; j < count; j++) fieldsWritten = fieldsWritten || listed(names[j], true);
    for (int j = k; j < count && !fieldsWritten; j++)
      retire(names[j], std::string("  %% Solution file ") + names[j] + " removed: this run writes no fields beside " +
                           h.target + "\n");
  }
}

// The replacement of every waiting target, or of none (zub_CommitOutputGroup without its lines).
int replaceHeld(std::vector<HeldOutput> &held, ZubInt_Status *status) {
  // A directory is never replaced by a file: found before anything moves. One that took the
  // place of a retired file is no output of the run and stays.
  for (size_t i = held.size(); i-- > 0;)
    if (held[i].temporary.empty() && !holdsFile(held[i].target)) held.erase(held.begin() + (long)i);
  for (const HeldOutput &h : held) {
    struct stat st;
    if (lstat(h.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      const std::string target = h.target;
      removeTemporaries(held);
      return failedReplacement(status, target, EISDIR);
    }
  }
  std::vector<std::string> kept(held.size());
  for (size_t i = 0; i < held.size(); i++) kept[i] = keepPresent(held[i].target);
  size_t done = 0;
  int error = 0;
  for (; done < held.size(); done++) {
    const HeldOutput &h = held[done];
    const bool failed = h.temporary.empty() ? std::remove(h.target.c_str()) != 0 && errno != ENOENT
                                            : zub_RenameTemporary(h.temporary.c_str(), h.target.c_str()) != 0;
    if (failed) {
      error = errno;
      break;
    }
  }
  if (done < held.size()) {
    // Put back what was replaced or removed: the kept name over the target, or no target
    // where there was none.
    for (size_t i = 0; i < done; i++) {
      if (!kept[i].empty())
        std::rename(kept[i].c_str(), held[i].target.c_str());
      else if (!held[i].temporary.empty())
        std::remove(held[i].target.c_str());
      kept[i].clear();
    }
    const std::string target = held[done].target;
    held.erase(held.begin(), held.begin() + (long)done);
    removeTemporaries(held);
    for (const std::string &k : kept)
      if (!k.empty()) std::remove(k.c_str());
    return failedReplacement(status, target, error);
  }
  for (const std::string &k : kept)
    if (!k.empty()) std::remove(k.c_str());
  return 0;
}

}  // namespace

int zub_CommitOutputGroup(ZubInt_Status *status) {
  std::vector<HeldOutput> held;
  held.swap(group.held);
  std::vector<std::string> lines;
  lines.swap(group.lines);
  addCompanions(held, lines);
  // One run of steps: a signal waits for it (the lines, which may wait on a full pipe, come
  // after it).
  zub_BeginTemporarySteps();
  const int rc = replaceHeld(held, status);
  zub_EndTemporarySteps();
  if (rc != 0) return rc;
  for (const std::string &line : lines) std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

void zub_DiscardOutputGroup(void) {
  removeTemporaries(group.held);
  group.lines.clear();
}

int zub_CloseOutputGroup(int commit, ZubInt_Status *status) {
  if (group.depth > 0) group.depth--;
  if (!commit) {
    zub_DiscardOutputGroup();
    return 0;
  }
  return group.depth > 0 ? 0 : zub_CommitOutputGroup(status);
}
