// CAD files cut short or damaged, made here with OpenCASCADE's writers: two boxes and the
// cylinder with a bore across it, as IGES faces (.igs), IGES solids (.iges), STEP and BREP. A
// reader that takes a part of a model, faults or never ends must not be what the caller sees:
// each load runs in a child process, so that a crash or a hang of the old reader shows as a
// failure here instead of ending the test program. The expected counts of lines come from the
// file itself, counted here by its column 73.
#include <signal.h>

#include "tests/cad/fixtures.h"

using namespace cadtest;

namespace {

inline TopoDS_Shape twoBoxes() {
  BRep_Builder builder;
  TopoDS_Compound both;
  builder.MakeCompound(both);
  builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 1, 1, 1).Shape());
  builder.Add(both, BRepPrimAPI_MakeBox(gp_Pnt(2, 0, 0), 1, 2, 1).Shape());
  return both;
}

// What a load in a child process gave: its status, the faces of the model, the kernel's
// reason, and how the child ended (exit 0, or the signal that ended it).
struct Load {
  int status = 1, faces = -1, signal = 0;
  bool exited = false;
  std::string reason;
};

void noSignal(int) {}

// Loads `name` in a child that ends within a minute. With `then`, the child also checks that
// the load kept the handlers of SIGINT and SIGSEGV the test set before it, and loads `then`
// after it (its faces count for the Load).
Load loadInChild(const std::string& name, const std::string& then = "") {
  int pipe[2];
  EXPECT_EQ(::pipe(pipe), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe[0]);
    alarm(60);
    struct sigaction handler = {};
    handler.sa_handler = noSignal;
    sigaction(SIGINT, &handler, nullptr);
    // A fault no trap catches ends the child with its own status.
    struct sigaction fault = {};
    fault.sa_handler = [](int) { _exit(77); };
    sigaction(SIGSEGV, &fault, nullptr);
    egObject* context = nullptr;
    zub_CadOpen(&context);
    egObject* model = nullptr;
    int status = zub_CadLoadModel(context, 1, name.c_str(), &model);
    const char* why = "";
    zub_CadGetReadError(context, &why);
    std::string out = std::to_string(status) + "\n" + why + "\n";
    if (model) {
      int loose = 0, faces = 0;
      zub_CadGetLooseFaces(model, &loose, &faces);
      out += std::to_string(faces) + "\n";
    }
    if (!then.empty()) {
      struct sigaction now;
      sigaction(SIGINT, nullptr, &now);
      if (now.sa_handler != noSignal) _exit(20);
      sigaction(SIGSEGV, nullptr, &now);
      if (now.sa_handler != fault.sa_handler) _exit(21);
      egObject* second = nullptr;
      if (zub_CadLoadModel(context, 1, then.c_str(), &second) != ZUB_CAD_SUCCESS) _exit(22);
      int loose = 0, faces = 0;
      zub_CadGetLooseFaces(second, &loose, &faces);
      out += std::to_string(faces) + "\n";
    }
    if (write(pipe[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(23);
    _exit(0);
  }
  close(pipe[1]);
  std::string got;
  char buffer[512];
  for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Load load;
  load.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  load.signal = WIFSIGNALED(status) ? WTERMSIG(status) : (WIFEXITED(status) ? -WEXITSTATUS(status) : 0);
  std::istringstream lines(got);
  std::string line;
  if (std::getline(lines, line)) load.status = std::stoi(line);
  std::getline(lines, load.reason);
  while (std::getline(lines, line)) load.faces = std::stoi(line);
  return load;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Cut at a quarter, half, 80 % and 95 % of its bytes, every form is refused and says it is cut
// short (the IGES reader took one face of four, or faulted in the solids' form; the BREP reader
// never ended); so is a file that lost only its last line (the IGES Terminate line, the BREP
// model's reference, END-ISO-10303-21;). The whole files load with all their faces.
TEST(CadFiles, AFileCutShortIsRefusedWithTheReason) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    int faces;
  } models[] = {{"boxes", twoBoxes, 12}, {"cut", placedCrossedCylinders, 6}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"igs", "iges", "step", "brep"}) {
      const std::string whole = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), whole);
      const Load all = loadInChild(whole);
      EXPECT_TRUE(all.exited) << whole;
      EXPECT_EQ(all.status, ZUB_CAD_SUCCESS) << whole;
      EXPECT_EQ(all.faces, m.faces) << whole;
      const std::string text = slurp(whole);
      std::vector<std::string> cuts;
      for (const int percent : {25, 50, 80, 95}) cuts.push_back(text.substr(0, text.size() * percent / 100));
      std::vector<std::string> lines = linesOf(text);
      // A BREP file's reference to its model ends it without an end of line.
      while (!lines.empty() && lines.back().find_first_not_of(" \r") == std::string::npos) lines.pop_back();
      lines.pop_back();
      cuts.push_back(joined(lines));
      for (size_t k = 0; k < cuts.size(); ++k) {
        const std::string name = dir.file(std::string("part") + std::to_string(k) + "." + suffix);
        std::ofstream(name, std::ios::binary) << cuts[k];
        const Load cut = loadInChild(name);
        SCOPED_TRACE(whole + " cut " + std::to_string(k));
        EXPECT_TRUE(cut.exited) << "ended by " << cut.signal;
        EXPECT_EQ(cut.status, ZUB_CAD_READERR);
        EXPECT_EQ(cut.faces, -1);
        EXPECT_TRUE(endsWith(cut.reason, ": the file is cut short")) << cut.reason;
      }
    }
  }
}

// IGES files whose sections disagree with their Terminate line or whose Directory points past
// the Parameter lines are refused, each with the numbers that disagree: a Parameter line taken
// out of the middle, a Directory entry taken out, and a file cut short given a Terminate line
// that counts what is left (the reader took 5 faces of 12 so).
TEST(CadFiles, AnIgesFileWhoseSectionsDisagreeIsRefused) {
  TempDir dir;
  const std::string whole = dir.file("boxes.igs");
  writeShape(twoBoxes(), whole);
  const std::vector<std::string> lines = linesOf(slurp(whole));
  auto section = [&](char letter) {
    std::vector<size_t> at;
    for (size_t k = 0; k < lines.size(); ++k)
      if (lines[k].size() >= 73 && lines[k][72] == letter) at.push_back(k);
    return at;
  };
  const size_t s = section('S').size(), g = section('G').size(), d = section('D').size(), p = section('P').size();
  ASSERT_EQ(section('T').size(), 1u);
  ASSERT_EQ(section('T')[0], lines.size() - 1);
  auto without = [&](size_t k) {
    std::vector<std::string> kept = lines;
    kept.erase(kept.begin() + static_cast<long>(k));
    return kept;
  };
  auto counts = [&](size_t ds, size_t ps) {
    return "its Terminate line counts " + std::to_string(s) + " Start, " + std::to_string(g) + " Global, " +
           std::to_string(d) + " Directory and " + std::to_string(p) + " Parameter lines, the file holds " +
           std::to_string(s) + ", " + std::to_string(g) + ", " + std::to_string(ds) + " and " + std::to_string(ps) +
           ": it is cut short or damaged";
  };
  // The first half of the Parameter lines, with a Terminate line of what is left.
  std::vector<std::string> half(lines.begin(), lines.begin() + static_cast<long>(section('P')[p / 2]));
  char counted[64];
  std::snprintf(counted, sizeof counted, "S%7zuG%7zuD%7zuP%7zu", s, g, d, p / 2);
  half.push_back(std::string(counted) + std::string(40, ' ') + "T      1");
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string reason;  // whole, or its beginning
    bool whole;
  } cases[] = {
      {"parameter", without(section('P')[p / 2]), counts(d, p - 1), true},
      {"directory", without(section('D')[d / 2]), counts(d - 1, p), true},
      {"half", half, "its Directory entry ", false},
  };
  for (const auto& c : cases) {
    const std::string name = dir.file(std::string(c.name) + ".igs");
    std::ofstream(name, std::ios::binary) << joined(c.lines);
    const Load load = loadInChild(name);
    EXPECT_TRUE(load.exited) << c.name << " ended by " << load.signal;
    EXPECT_EQ(load.status, ZUB_CAD_READERR) << c.name;
    if (c.whole) {
      EXPECT_EQ(load.reason, c.reason) << c.name;
    } else {
      EXPECT_EQ(load.reason.rfind(c.reason, 0), 0u) << c.name << ": " << load.reason;
      EXPECT_TRUE(endsWith(load.reason, "the file holds " + std::to_string(p / 2) + ": it is cut short or damaged"))
          << load.reason;
    }
  }
}

// An IGES file of two solids whose first shell names a point entity for its first face: its
// sections agree, and OpenCASCADE's reader faults on the face that is none (status 139 before).
// The fault is trapped: the file is refused naming it, whatever part of the model the reader
// went on to make; the handlers of SIGINT and SIGSEGV set before the load are those after it,
// and the whole file then loads in the same process.
TEST(CadFiles, AFaultInsideTheReaderRefusesTheFile) {
  TempDir dir;
  const std::string whole = dir.file("boxes.iges");
  writeShape(twoBoxes(), whole);
  std::vector<std::string> lines = linesOf(slurp(whole));
  // The shell's parameters "514,6,<first face>,..." and the point "402" of Directory line 1.
  ASSERT_EQ(lines[0].size(), 80u);
  bool changed = false;
  for (std::string& line : lines) {
    if (line.size() != 80 || line[72] != 'P' || line.rfind("514,", 0) != 0) continue;
    const size_t first = line.find(',', 4) + 1, end = line.find(',', first);
    std::string data = line.substr(0, first) + "1" + line.substr(end, 64 - end);
    data.resize(64, ' ');
    line = data + line.substr(64);
    changed = true;
    break;
  }
  ASSERT_TRUE(changed);
  const std::string damaged = dir.file("damaged.iges");
  std::ofstream(damaged, std::ios::binary) << joined(lines);
  const Load load = loadInChild(damaged, whole);
  EXPECT_TRUE(load.exited) << "ended by " << load.signal;
  EXPECT_EQ(load.status, ZUB_CAD_READERR);
  EXPECT_EQ(load.reason, "OpenCASCADE's reader met a fault in it (Segmentation fault): the file is damaged");
  EXPECT_EQ(load.faces, 12);
}
