// Outputs replaced together: files placed while a group is open wait beside their targets and
// replace them all at the commit, or none of them; outside a group a file replaces its target
// at once. Each case starts from targets with known contents (or none) in a fresh directory.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"
#include "meshio_fixtures.h"
#include "support/support.h"

namespace {

// The test's directory: its entries and the finished temporaries the writers leave.
struct Dir : meshio_test::TempDir {
  std::string at(const std::string &name) const { return file(name); }
  void write(const std::string &name, const std::string &text) const { meshio_test::writeFile(at(name), text); }
  // Every entry with its contents ("<dir>" for a directory).
  std::map<std::string, std::string> entries() const {
    std::map<std::string, std::string> all;
    FILE *p = popen(("ls -1A '" + path() + "'").c_str(), "r");
    char line[4096];
    while (p && std::fgets(line, sizeof line, p)) {
      std::string name = line;
      name.pop_back();
      struct stat st;
      const bool isDir = stat(at(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      all[name] = isDir ? "<dir>" : meshio_test::readFile(at(name));
    }
    if (p) pclose(p);
    return all;
  }
  // A finished temporary for target holding text, as the writers leave it.
  std::string temporary(const std::string &target, const std::string &text) const {
    std::string name = at(target) + ".XXXXXX";
    const int fd = mkstemp(&name[0]);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, text.data(), text.size()), (ssize_t)text.size());
    close(fd);
    return name;
  }
};

// What a run of a group does: each placed file (target, contents), then something done
// before the commit, and what the directory holds after it.
struct Case {
  const char *name;
  std::map<std::string, std::string> before;  // "<dir>" makes a directory
  std::vector<std::pair<std::string, std::string>> placed;
  std::function<void(const Dir &, const std::vector<std::string> &temporaries)> meanwhile;
  int status;                                 // of the commit
  std::map<std::string, std::string> after;   // the whole directory
  const char *failed;                         // the target the message names, or null
  std::vector<std::string> retired = {};      // targets retired before the files are placed
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class OutputGroup : public testing::TestWithParam<Case> {};

TEST_P(OutputGroup, ReplacesEveryTargetOrNone) {
  const Case &c = GetParam();
  Dir dir;
  for (const auto &b : c.before) {
    if (b.second == "<dir>")
      ASSERT_EQ(mkdir(dir.at(b.first).c_str(), 0755), 0);
    else
      dir.write(b.first, b.second);
  }
  zub_OpenOutputGroup();
  for (const std::string &r : c.retired) {
    const auto was = c.before.find(r);
    EXPECT_EQ(zub_RetireOutput(dir.at(r).c_str()), was != c.before.end() && was->second != "<dir>" ? 1 : 0) << r;
  }
  std::vector<std::string> temporaries;
  for (const auto &p : c.placed) {
    temporaries.push_back(dir.temporary(p.first, p.second));
    EXPECT_EQ(zub_PlaceOutput(temporaries.back().c_str(), dir.at(p.first).c_str()), 1);
  }
  // Nothing is replaced before the commit.
  for (const auto &b : c.before) EXPECT_EQ(dir.entries()[b.first], b.second) << b.first;
  if (c.meanwhile) c.meanwhile(dir, temporaries);
  ZubInt_Status st{};
  EXPECT_EQ(zub_CloseOutputGroup(1, &st), c.status);
  EXPECT_EQ(dir.entries(), c.after);
  if (c.failed) {
    EXPECT_EQ(std::string(st.fileName), dir.at(c.failed));
    EXPECT_NE(std::string(st.msg).find("cannot replace " + dir.at(c.failed) + ": "), std::string::npos) << st.msg;
    EXPECT_NE(std::string(st.msg).find("; no output of the run was replaced\n"), std::string::npos) << st.msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutputGroup,
    testing::Values(
        Case{"AllReplaced", {{"a", "old a"}}, {{"a", "new a"}, {"b", "new b"}}, nullptr, 0,
             {{"a", "new a"}, {"b", "new b"}}, nullptr},
        // The last version of a target placed twice replaces it; the earlier one is gone.
        Case{"TargetPlacedTwice", {{"a", "old a"}}, {{"a", "first"}, {"a", "second"}}, nullptr, 0,
             {{"a", "second"}}, nullptr},
        // A directory in the way is found before anything moves.
        Case{"SecondTargetADirectory", {{"a", "old a"}, {"b", "<dir>"}}, {{"a", "new a"}, {"b", "new b"}}, nullptr,
             2, {{"a", "old a"}, {"b", "<dir>"}}, "b"},
        // The second file is gone when its turn comes: the first target gets its old contents
        // back, the third (new) target is not made.
        Case{"RenameFailsHalfWay", {{"a", "old a"}}, {{"a", "new a"}, {"b", "new b"}, {"c", "new c"}},
             [](const Dir &, const std::vector<std::string> &t) { std::remove(t[1].c_str()); }, 2,
             {{"a", "old a"}}, "b"},
        Case{"NewTargetsRemovedOnFailure", {}, {{"a", "new a"}, {"b", "new b"}},
             [](const Dir &, const std::vector<std::string> &t) { std::remove(t[1].c_str()); }, 2, {}, "b"},
        // A target the run does not write this time goes in the step that replaces the others.
        Case{"RetiredTargetGoesAtTheCommit", {{"m", "old m"}, {"s", "old s"}}, {{"m", "new m"}}, nullptr, 0,
             {{"m", "new m"}}, nullptr, {"s"}},
        // ... and comes back with them when a replacement fails.
        Case{"RetiredTargetComesBackOnFailure", {{"m", "old m"}, {"s", "old s"}}, {{"m", "new m"}, {"n", "new n"}},
             [](const Dir &, const std::vector<std::string> &t) { std::remove(t[1].c_str()); }, 2,
             {{"m", "old m"}, {"s", "old s"}}, "n", {"s"}},
        // Nothing there, or a directory: nothing goes.
        Case{"RetiringNothingOrADirectory", {{"d", "<dir>"}}, {{"m", "new m"}}, nullptr, 0,
             {{"d", "<dir>"}, {"m", "new m"}}, nullptr, {"s", "d"}},
        // The last word on a target decides: written after being retired, it is written.
        Case{"RetiredThenWritten", {{"s", "old s"}}, {{"s", "new s"}}, nullptr, 0, {{"s", "new s"}}, nullptr,
             {"s"}}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(OutputGroupUse, OutsideAGroupAFileReplacesItsTargetAtOnce) {
  Dir dir;
  dir.write("a", "old");
  const std::string t = dir.temporary("a", "new");
  EXPECT_EQ(zub_PlaceOutput(t.c_str(), dir.at("a").c_str()), 1);
  EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"a", "new"}}));
  // A target that cannot be replaced: 0 and the temporary removed.
  ASSERT_EQ(mkdir(dir.at("d").c_str(), 0755), 0);
  const std::string u = dir.temporary("d", "file");
  EXPECT_EQ(zub_PlaceOutput(u.c_str(), dir.at("d").c_str()), 0);
  EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"a", "new"}, {"d", "<dir>"}}));
}

TEST(OutputGroupUse, OutsideAGroupARetiredTargetGoesAtOnce) {
  Dir dir;
  dir.write("s", "old");
  ASSERT_EQ(mkdir(dir.at("d").c_str(), 0755), 0);
  EXPECT_EQ(zub_RetireOutput(dir.at("s").c_str()), 1);
  EXPECT_EQ(zub_RetireOutput(dir.at("d").c_str()), 0);
  EXPECT_EQ(zub_RetireOutput(dir.at("none").c_str()), 0);
  EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"d", "<dir>"}}));
}

// A discarded group removes nothing it was to retire.
TEST(OutputGroupUse, DiscardingOrClosingWithoutCommitLeavesEveryTarget) {
  Dir dir;
  dir.write("a", "old");
  for (bool discard : {true, false}) {
    zub_OpenOutputGroup();
    const std::string t = dir.temporary("a", "new");
    zub_PlaceOutput(t.c_str(), dir.at("a").c_str());
    dir.write("s", "old s");
    zub_RetireOutput(dir.at("s").c_str());
    if (discard) zub_DiscardOutputGroup();
    ZubInt_Status st{};
    EXPECT_EQ(zub_CloseOutputGroup(discard ? 1 : 0, &st), 0);
    EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"a", "old"}, {"s", "old s"}})) << discard;
  }
}

// An inner opening only counts: the outer closing replaces the files.
TEST(OutputGroupUse, OnlyTheLastClosingCommits) {
  Dir dir;
  zub_OpenOutputGroup();
  zub_OpenOutputGroup();
  const std::string t = dir.temporary("a", "new");
  zub_PlaceOutput(t.c_str(), dir.at("a").c_str());
  ZubInt_Status st{};
  EXPECT_EQ(zub_CloseOutputGroup(1, &st), 0);
  EXPECT_EQ(dir.entries().count("a"), 0u);
  EXPECT_EQ(zub_CloseOutputGroup(1, &st), 0);
  EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"a", "new"}}));
}

// The lines that tell of the outputs: at once outside a group; inside one, printed in their
// order by the commit that puts the files in place, after nothing else, and dropped by a
// discard or a commit that fails.
TEST(OutputGroupUse, ReportLinesComeWithTheFilesInPlace) {
  const struct {
    const char *label;
    bool group, blocked, discard;
    std::string printedBefore, printedAtEnd;
  } cases[] = {
      {"outside a group", false, false, false, "  line 1 a\n  line 2\n", ""},
      {"a group that commits", true, false, false, "", "  line 1 a\n  line 2\n"},
      {"a group whose commit fails", true, true, false, "", ""},
      {"a discarded group", true, false, true, "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Dir dir;
    if (c.blocked) {
      ASSERT_EQ(mkdir(dir.at("a").c_str(), 0755), 0);
    }
    if (c.group) zub_OpenOutputGroup();
    const std::string t = dir.temporary("a", "new");
    zub_PlaceOutput(t.c_str(), dir.at("a").c_str());
    testing::internal::CaptureStdout();
    zub_ReportOutput("  line %d %s\n", 1, "a");
    zub_ReportOutput("  line 2\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printedBefore);
    testing::internal::CaptureStdout();
    ZubInt_Status st{};
    if (c.discard) zub_DiscardOutputGroup();
    if (c.group) {
      EXPECT_EQ(zub_CloseOutputGroup(1, &st), c.blocked ? 2 : 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printedAtEnd);
    // A later group starts with no line of this one.
    zub_OpenOutputGroup();
    testing::internal::CaptureStdout();
    EXPECT_EQ(zub_CloseOutputGroup(1, &st), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

// A run that ends the program part way (a fatal error) leaves its targets and no temporary.
TEST(OutputGroupDeathTest, EndingTheProgramPartWayLeavesNoTemporary) {
  Dir dir;
  dir.write("a", "old");
  EXPECT_EXIT(
      {
        zub_OpenOutputGroup();
        const std::string t = dir.temporary("a", "new");
        zub_PlaceOutput(t.c_str(), dir.at("a").c_str());
        std::exit(1);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EQ(dir.entries(), (std::map<std::string, std::string>{{"a", "old"}}));
}

// The library's writers go through the group: a mesh and its fields written in a group that
// fails leave the files that were there.
TEST(OutputGroupUse, MeshAndFieldWritersWaitForTheCommit) {
  Dir dir;
  dir.write("m.mesh", "old mesh");
  ASSERT_EQ(mkdir(dir.at("m.sol").c_str(), 0755), 0);
  zub_object *obj = nullptr;
  ASSERT_EQ(zub_NewInterface(&obj), 0);
  dir.write("in.mesh", "MeshVersionFormatted 2\nDimension 3\nVertices\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
                       "Triangles\n1\n1 2 3 1\nEnd\n");
  dir.write("in.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n3\n1 1\n1\n2\n3\nEnd\n");
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMesh(obj, dir.at("in.mesh").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenSolution(obj, dir.at("in.sol").c_str(), &st), 0) << st.msg;
  zub_OpenOutputGroup();
  EXPECT_EQ(zub_WriteMesh(obj, dir.at("m.mesh").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(zub_WriteSolution(obj, dir.at("m.sol").c_str(), -1, &st), 0) << st.msg;
  EXPECT_EQ(zub_CloseOutputGroup(1, &st), 2);
  std::map<std::string, std::string> entries = dir.entries();
  entries.erase("in.mesh"), entries.erase("in.sol");
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"m.mesh", "old mesh"}, {"m.sol", "<dir>"}}));
  zub_FreeInterface(&obj);
}

// A signal that ends the run while its mesh and fields wait, complete, under their temporary
// names (a scheduler's time limit before the commit) removes them: the files that were there
// stay as they were, and nothing else is left.
TEST(OutputGroupDeathTest, ASignalBeforeTheCommitLeavesTheTargetsAndNoTemporary) {
  Dir dir;
  dir.write("m.meshb", "old mesh");
  dir.write("in.mesh", "MeshVersionFormatted 2\nDimension 3\nVertices\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
                       "Triangles\n1\n1 2 3 1\nEnd\n");
  dir.write("in.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n3\n1 1\n1\n2\n3\nEnd\n");
  const std::map<std::string, std::string> before = dir.entries();
  EXPECT_EXIT(
      {
        zub_RemoveTemporariesOnEndingSignals();
        zub_object *obj = nullptr;
        ZubInt_Status st{};
        if (zub_NewInterface(&obj) != 0 || zub_OpenMesh(obj, dir.at("in.mesh").c_str(), &st) != 0 ||
            zub_OpenSolution(obj, dir.at("in.sol").c_str(), &st) != 0)
          std::exit(3);
        zub_OpenOutputGroup();
        if (zub_WriteMesh(obj, dir.at("m.meshb").c_str(), &st) != 0 ||
            zub_WriteSolution(obj, dir.at("m.solb").c_str(), -1, &st) != 0)
          std::exit(4);
        // Both wait: one temporary each.
        if (dir.entries().size() != before.size() + 2) std::exit(5);
        raise(SIGTERM);
        std::exit(6);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(dir.entries(), before);
}

}  // namespace

// What a group's commit takes away beside the meshes and field files placed in it: the field
// files a reader of each mesh would take unless the group writes one of them, and the binary file
// of a text one; each with its line, after the waiting ones. Names the group writes or retires,
// directories, files of another kind of output and a group that is never committed are left.
TEST(OutputGroupUse, MeshesAndFieldFilesTakeAwayWhatAReaderWouldTakeForThem) {
  struct Placed {
    const char *target;
    int kind;
  };
  const struct {
    const char *label;
    std::vector<std::string> before;  // files of an earlier run ("/" at the end: a folder)
    std::vector<Placed> placed;
    std::vector<const char *> retired;
    bool group;
    std::vector<std::string> after;  // what is left of before, beside the files placed
    std::vector<std::string> lines;  // the commit's lines, "@" standing for the folder
  } cases[] = {
      {"a binary mesh without fields",
       {"m.solb", "m.sol", "m.mesh"},
       {{"m.meshb", ZUB_OUTPUT_MESH}},
       {},
       true,
       {"m.mesh"},
       {"  %% Solution file @m.solb removed: this run writes no fields beside @m.meshb",
        "  %% Solution file @m.sol removed: this run writes no fields beside @m.meshb"}},
      {"a text mesh without fields",
       {"m.meshb", "m.solb", "m.sol"},
       {{"m.mesh", ZUB_OUTPUT_MESH}},
       {},
       true,
       {},
       {"  %% Mesh file @m.meshb removed: readers would take it before @m.mesh, written by this run",
        "  %% Solution file @m.solb removed: this run writes no fields beside @m.mesh",
        "  %% Solution file @m.sol removed: this run writes no fields beside @m.mesh"}},
      // The text field file of a binary mesh is never opened for it once the binary one is there.
      {"a binary mesh with its fields", {"m.sol"}, {{"m.meshb", ZUB_OUTPUT_MESH}, {"m.solb", ZUB_OUTPUT_FIELDS}}, {},
       true, {"m.sol"}, {}},
      {"a text mesh with its text fields",
       {"m.meshb", "m.solb"},
       {{"m.mesh", ZUB_OUTPUT_MESH}, {"m.sol", ZUB_OUTPUT_FIELDS}},
       {},
       true,
       {},
       {"  %% Mesh file @m.meshb removed: readers would take it before @m.mesh, written by this run",
        "  %% Solution file @m.solb removed: readers would take it before @m.sol, written by this run"}},
      {"text fields alone", {"f.solb", "f.mesh"}, {{"f.sol", ZUB_OUTPUT_FIELDS}}, {}, true, {"f.mesh"},
       {"  %% Solution file @f.solb removed: readers would take it before @f.sol, written by this run"}},
      // Fields named apart from the mesh: those beside it go all the same.
      {"fields under another name",
       {"m.solb"},
       {{"m.meshb", ZUB_OUTPUT_MESH}, {"f.m.solb", ZUB_OUTPUT_FIELDS}},
       {},
       true,
       {},
       {"  %% Solution file @m.solb removed: this run writes no fields beside @m.meshb"}},
      // A name whose own name holds ".sol" once cut is the one field file its readers open.
      {"a mesh named like a field file", {"m.sol", "m.sol.solb"}, {{"m.sol.meshb", ZUB_OUTPUT_MESH}}, {}, true,
       {"m.sol.solb"}, {"  %% Solution file @m.sol removed: this run writes no fields beside @m.sol.meshb"}},
      {"a folder in the place of a field file", {"m.solb/"}, {{"m.meshb", ZUB_OUTPUT_MESH}}, {}, true, {"m.solb/"}, {}},
      // The run's own retirement keeps its own line; the commit adds none.
      {"a field file the run retires", {"m.solb", "m.sol"}, {{"m.meshb", ZUB_OUTPUT_MESH}}, {"m.solb"}, true, {},
       {"  %% Solution file @m.sol removed: this run writes no fields beside @m.meshb"}},
      {"a file of another kind", {"m.solb", "d.meshb"}, {{"d.mesh", ZUB_OUTPUT_FILE}}, {}, true, {"m.solb", "d.meshb"},
       {}},
      // Outside a group a write touches nothing else (the window's saves of a mesh alone).
      {"outside a group", {"m.solb", "m.meshb"}, {{"m.mesh", ZUB_OUTPUT_MESH}}, {}, false, {"m.solb", "m.meshb"}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Dir dir;
    std::map<std::string, std::string> expected;
    for (const std::string &b : c.before) {
      if (b.back() == '/') {
        ASSERT_EQ(mkdir(dir.at(b.substr(0, b.size() - 1)).c_str(), 0755), 0);
      } else {
        dir.write(b, "earlier " + b);
      }
    }
    for (const std::string &a : c.after)
      expected[a.back() == '/' ? a.substr(0, a.size() - 1) : a] = a.back() == '/' ? "<dir>" : "earlier " + a;
    if (c.group) zub_OpenOutputGroup();
    for (const char *r : c.retired) zub_RetireOutput(dir.at(r).c_str());
    for (const Placed &p : c.placed) {
      const std::string t = dir.temporary(p.target, std::string("new ") + p.target);
      EXPECT_EQ(zub_PlaceOutputOf(t.c_str(), dir.at(p.target).c_str(), p.kind), 1);
      expected[p.target] = std::string("new ") + p.target;
    }
    testing::internal::CaptureStdout();
    ZubInt_Status st{};
    if (c.group) {
      EXPECT_EQ(zub_CloseOutputGroup(1, &st), 0) << st.msg;
    }
    // The lines name the files as the writers were given them, with the folder ("@" here).
    std::string lines;
    for (std::string line : c.lines) {
      for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, dir.path() + "/");
      lines += line + "\n";
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), lines);
    EXPECT_EQ(dir.entries(), expected);
  }
}
