// Runs zubel4 as a script does (no display, a working directory of the test's own) and writes
// the small input files the tests read: meshes in the text form, a field file, a CGNS file.
#ifndef ZUB_TESTS_APP_FIXTURE_H
#define ZUB_TESTS_APP_FIXTURE_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "meshlib/meshlib.h"

extern char **environ;

namespace apptest {

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended the program, 0 when it exited
  std::string out;  // standard output
};

// A fresh directory for one test, removed with what the test left in it.
struct WorkDir {
  std::string path;
  WorkDir() {
    char name[] = "/tmp/zub-app-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~WorkDir() {
    if (!path.empty()) {
      std::string cmd = "rm -rf '" + path + "'";
      if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path.c_str());
    }
  }
  std::string at(const std::string &name) const { return path + "/" + name; }
  bool has(const std::string &name) const {
    struct stat st;
    return stat(at(name).c_str(), &st) == 0;
  }
  void write(const std::string &name, const std::string &text) const {
    std::ofstream f(at(name), std::ios::binary);
    f << text;
  }
  std::string read(const std::string &name) const {
    std::ifstream f(at(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Every file of the directory, sorted.
  std::vector<std::string> files() const { return lines("ls -1 '" + path + "'"); }
  // Every file and folder below the directory, by its path from it, folders with a trailing
  // '/', sorted.
  std::vector<std::string> tree() const {
    return lines("cd '" + path + "' && find . -mindepth 1 \\( -type d -printf '%P/\\n' \\) -o -printf '%P\\n' | sort");
  }
  // The lines a shell command prints.
  static std::vector<std::string> lines(const std::string &cmd) {
    std::vector<std::string> v;
    FILE *p = popen(cmd.c_str(), "r");
    char line[4096];
    while (p && std::fgets(line, sizeof line, p)) {
      std::string s = line;
      if (!s.empty() && s.back() == '\n') s.pop_back();
      v.push_back(s);
    }
    if (p) pclose(p);
    return v;
  }
};

// How a run is made: with or without the display of the test, a cap on file sizes, a time
// limit.
struct RunOptions {
  // False: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed from the environment, as on a
  // machine without a display.
  bool display = false;
  // Positive: caps the size of every file the program writes (root included), as ulimit -f
  // does: SIGXFSZ keeps its default action, and the program itself must make a write past the
  // cap fail with its reason instead of ending.
  long fileLimit = 0;
  // The run is killed after this many seconds (its status is then -1): a run that waits on a
  // window, a box or the event loop fails the test instead of hanging it.
  unsigned timeoutSeconds = 300;
  // True: the superuser's power to write where the permissions of a folder refuse it is taken
  // away (its capabilities), so that a read-only folder refuses the run as it refuses a user.
  // A run that cannot give it up ends with kNoDrop before it starts.
  bool unprivileged = false;
  // Positive: the address space of the run (ulimit -v) and the size of its stack, which is also
  // the stack each of its threads reserves, in bytes.
  long addressSpace = 0, stack = 0;
};

// A window mode's run on the test's display, killed after four minutes.
inline RunOptions onDisplay() {
  RunOptions opt;
  opt.display = true;
  opt.timeoutSeconds = 240;
  return opt;
}

// The status of a run that could not give up the superuser's power to write anywhere.
inline constexpr int kNoDrop = 126;

// A run of zubel4 started and not yet waited for: its standard output read as it comes.
struct Started {
  pid_t pid = -1;
  int out = -1;
  std::string text;  // the output read so far
  // Reads the output until it holds `what`; false when the output ends first.
  bool readUntil(const std::string &what) {
    char buf[4096];
    while (text.find(what) == std::string::npos) {
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return false;
      text.append(buf, size_t(n));
    }
    return true;
  }
  // Sends sig (none for 0), reads the rest of the output and waits for the end of the run;
  // with readRest false the output is closed unread instead, as by a reader that has gone.
  Outcome finish(int sig = 0, bool readRest = true) {
    Outcome r;
    if (pid < 0) return r;
    if (sig) kill(pid, sig);
    char buf[65536];
    ssize_t n;
    while (readRest && (n = read(out, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out);
    int st = 0;
    waitpid(pid, &st, 0);
    pid = -1;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.signal = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    r.out = text;
    return r;
  }
};

// zubel4 with the arguments, in dir, started; standard error is dropped (Qt's own notes).
inline Started start(const std::string &dir, const std::vector<std::string> &args, const RunOptions &opt) {
  std::vector<std::string> env;
  for (char **e = environ; *e; e++) {
    std::string s = *e;
    if (!opt.display && (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                         s.rfind("QT_QPA_PLATFORM=", 0) == 0))
      continue;
    if (s.rfind("XDG_CONFIG_HOME=", 0) == 0) continue;
    env.push_back(s);
  }
  // Settings (recent files, preferences) go to the run's own directory.
  env.push_back("XDG_CONFIG_HOME=" + dir);
  std::vector<char *> envp, argv;
  for (std::string &s : env) envp.push_back(&s[0]);
  envp.push_back(nullptr);
  std::vector<std::string> all = {ZUBEL4};
  all.insert(all.end(), args.begin(), args.end());
  for (std::string &s : all) argv.push_back(&s[0]);
  argv.push_back(nullptr);
  int fds[2];
  Started run;
  if (pipe(fds) != 0) return run;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(127);
    // The signals a user's shell leaves: the test program's own dispositions are not passed on.
    for (int s : {SIGXFSZ, SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    for (const auto &limit : {std::make_pair(RLIMIT_FSIZE, opt.fileLimit), std::make_pair(RLIMIT_AS, opt.addressSpace),
                              std::make_pair(RLIMIT_STACK, opt.stack)}) {
      if (limit.second <= 0) continue;
      struct rlimit lim = {(rlim_t)limit.second, (rlim_t)limit.second};
      if (setrlimit(limit.first, &lim) != 0) _exit(127);
    }
    // Out of the bounding set, the powers are not given back to the superuser by execve.
    if (opt.unprivileged && geteuid() == 0 &&
        (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE) != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH) != 0))
      _exit(kNoDrop);
    alarm(opt.timeoutSeconds);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  run.pid = pid;
  run.out = fds[0];
  return run;
}

// zubel4 with the arguments, in dir, run to its end.
inline Outcome zubel4(const std::string &dir, const std::vector<std::string> &args, const RunOptions &opt) {
  return start(dir, args, opt).finish();
}

// As a script runs it: no display.
inline Outcome zubel4(const std::string &dir, const std::vector<std::string> &args, long fileLimit = 0) {
  RunOptions opt;
  opt.fileLimit = fileLimit;
  return zubel4(dir, args, opt);
}

// The unit cube of six tetrahedra around the diagonal 1-7, reference 1.
inline const char *cubeOfTetrahedra() {
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n"
         "0 0 0 1\n1 0 0 1\n1 1 0 1\n0 1 0 1\n0 0 1 1\n1 0 1 1\n1 1 1 1\n0 1 1 1\n"
         "Tetrahedra\n6\n1 2 3 7 1\n1 3 4 7 1\n1 4 8 7 1\n1 8 5 7 1\n1 5 6 7 1\n1 6 2 7 1\nEnd\n";
}
// One scalar per vertex of the cube: the value of vertex i is i.
inline const char *cubeVertexField() {
  return "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n1\n2\n3\n4\n5\n6\n7\n8\nEnd\n";
}
// Two unit hexahedra side by side along x (twelve vertices), references 1 and 2.
inline const char *twoHexahedra() {
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n12\n"
         "0 0 0 0\n1 0 0 0\n2 0 0 0\n0 1 0 0\n1 1 0 0\n2 1 0 0\n"
         "0 0 1 0\n1 0 1 0\n2 0 1 0\n0 1 1 0\n1 1 1 0\n2 1 1 0\n"
         "Hexahedra\n2\n1 2 5 4 7 8 11 10 1\n2 3 6 5 8 9 12 11 2\nEnd\n";
}
// One degree-2 tetrahedron: corners, then the mid-side nodes.
inline const char *oneP2Tetrahedron() {
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
         "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0.5 0 0 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n"
         "TetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 3\nEnd\n";
}
// A 3 x 3 grid of vertices, four quadrilaterals of references 1 to 4 around the centre 5.
inline const char *fourQuadrilaterals() {
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n9\n"
         "0 0 0 0\n1 0 0 0\n2 0 0 0\n0 1 0 0\n1 1 0 0\n2 1 0 0\n0 2 0 0\n1 2 0 0\n2 2 0 0\n"
         "Quadrilaterals\n4\n1 2 5 4 1\n2 3 6 5 2\n4 5 8 7 3\n5 6 9 8 4\nEnd\n";
}
// Two triangles whose shared side is stored twice: vertices 3 and 5, 2 and 4 coincide.
inline const char *trianglesWithDuplicates() {
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
         "0 0 0 0\n1 0 0 0\n0 1 0 0\n1 0 0 0\n0 1 0 0\n1 1 0 0\n"
         "Triangles\n2\n1 2 3 1\n4 6 5 1\nEnd\n";
}

// The planar square [0,2] x [0,2]: triangles 1 2 3 and 1 3 4 of reference 1, its four sides
// as edges of references 1 (bottom) to 4 (left), each side running clockwise.
inline const char *planarSquare() {
  return "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n2 0 0\n2 2 0\n0 2 0\n"
         "Triangles\n2\n1 2 3 1\n1 3 4 1\nEdges\n4\n2 1 1\n3 2 2\n4 3 3\n1 4 4\nEnd\n";
}
// The field x at the square's vertices.
inline const char *planarSquareField() {
  return "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n1 1\n0\n2\n2\n0\nEnd\n";
}

// A mesh read back through the mesh library.
struct Mesh {
  zub_object *obj = nullptr;
  ZubInt_Status st{};
  int rc = -1;
  explicit Mesh(const std::string &path) {
    zub_NewInterface(&obj);
    rc = zub_OpenMesh(obj, path.c_str(), &st);
  }
  ~Mesh() { zub_FreeInterface(&obj); }
  int count(int typ) {
    int n = -1;
    zub_GetNumberOfEntities(obj, typ, &n, &st);
    return n;
  }
};

// The console holds line, whole.
inline bool printsLine(const std::string &out, const std::string &line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// What an earlier run left under one name, in both forms: the cube of tetrahedra with a field
// of as many values at its vertices, as base.mesh with base.sol and as base.meshb with base.solb
// (the binary pair written by the mesh library). A reader of a new mesh of that name that finds
// one of the field files takes it for the new mesh's, and says nothing when the counts agree.
struct EarlierPair {
  std::string base;
  void write(const WorkDir &dir) const {
    dir.write(base + ".mesh", cubeOfTetrahedra());
    dir.write(base + ".sol", cubeVertexField());
    Mesh m(dir.at(base + ".mesh"));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    ASSERT_EQ(zub_OpenSolution(m.obj, dir.at(base + ".sol").c_str(), &m.st), 0) << m.st.msg;
    ASSERT_EQ(zub_WriteMesh(m.obj, dir.at(base + ".meshb").c_str(), &m.st), 0) << m.st.msg;
    ASSERT_EQ(zub_WriteSolution(m.obj, dir.at(base + ".solb").c_str(), -1, &m.st), 0) << m.st.msg;
  }
  // After a run that wrote the mesh of that name without fields, in the text form or not: both
  // field files are gone, each named on its line, and so is the binary mesh beside a text one
  // (a reader given the name without its extension would open it first); the text mesh beside
  // a binary one stays as it was. The new mesh reads, and its reader finds no field file.
  void expectGone(const WorkDir &dir, const std::string &out, bool text) const {
    const std::string mesh = base + (text ? ".mesh" : ".meshb");
    for (const char *ext : {".solb", ".sol"}) {
      EXPECT_TRUE(printsLine(out, "  %% Solution file " + base + ext + " removed: this run writes no fields beside " + mesh))
          << ext << "\n" << out;
      EXPECT_FALSE(dir.has(base + ext)) << ext;
    }
    const std::string binary = "  %% Mesh file " + base + ".meshb removed: readers would take it before " + base +
                               ".mesh, written by this run";
    EXPECT_EQ(printsLine(out, binary), text) << out;
    if (!text) {
      EXPECT_EQ(dir.read(base + ".mesh"), cubeOfTetrahedra());
    }
    Mesh m(dir.at(mesh));
    ASSERT_EQ(m.rc, 0) << m.st.msg;
    EXPECT_NE(zub_OpenSolution(m.obj, dir.at(mesh).c_str(), &m.st), 0) << m.st.fileName;
  }
};

}  // namespace apptest

#endif
