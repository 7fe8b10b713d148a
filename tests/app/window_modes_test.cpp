// The window modes of zubel4 run as a user starts them, on the test's display (Xvfb with
// llvmpipe): -in with linked windows and -0, the list-file screenshot modes with their images
// and their sizes,
// failures that must end with status 1 without waiting on anything, and the shipped curved
// example rendered by -movie.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <QImage>
#include <gp_Trsf.hxx>
#include <algorithm>
#include <cmath>
#include <map>

#include "tests/app/app_fixture.h"
#include "tests/common/capped_cube.h"

using namespace apptest;

namespace {

int count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

void writeMeshes(const WorkDir &dir) {
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  dir.write("quads.mesh", fourQuadrilaterals());
  dir.write("quads.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n9\n1 1\n1\n2\n3\n4\n5\n6\n7\n8\n9\nEnd\n");
  dir.write("file", "a regular file: nothing can be written below it\n");
  // State files the runs name; empty, they change nothing of the view.
  dir.write("v1.state", "");
  dir.write("v2.state", "");
}

// The format an image file is written in, by its first bytes; "" when none of the three.
std::string magic(const WorkDir &dir, const std::string &name) {
  const std::string b = dir.read(name);
  if (b.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "png";
  if (b.rfind("\xff\xd8\xff", 0) == 0) return "jpg";
  if (b.rfind("BM", 0) == 0) return "bmp";
  return "";
}

// Every image a run wrote has the format its name asks for and the size of a new window's
// 3-D view, 800 x 600 (the states these runs name ask for no size).
void expectImages(const WorkDir &dir, const std::vector<std::pair<std::string, std::string>> &images) {
  for (const auto &im : images) {
    ASSERT_TRUE(dir.has(im.first)) << im.first;
    EXPECT_EQ(magic(dir, im.first), im.second) << im.first;
    QImage picture(QString::fromStdString(dir.at(im.first)));
    EXPECT_EQ(picture.size(), QSize(800, 600)) << im.first;
  }
}

TEST(Interactive, TwoLinkedWindowsRenderOnceAndEnd) {
  WorkDir dir;
  writeMeshes(dir);
  Outcome r = zubel4(dir.path, {"-in", "cube.mesh", "quads.mesh", "-0"}, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(count(r.out, "Thank you for using Zubel 4"), 1) << r.out;
  EXPECT_EQ(count(r.out, "OPENED"), 4) << r.out;  // two meshes and the field file of each
  // The union of the unit cube and the 2 x 2 square at z = 0, shared by both windows.
  EXPECT_NE(r.out.find("  Set new bounding box:\n  x:[0 2] y:[0 2] z:[0 1]\n"), std::string::npos) << r.out;
}

TEST(Interactive, AFileThatCannotBeReadEndsWithOne) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"-in", "cube.mesh", "-0"}, 0},  // no cube.state: the default state may be absent
      {{"-in", "cube.mesh", "-state", "v1", "-0"}, 0},
      {{"-in", "missing.mesh", "-0"}, 1},
      {{"-in", "cube.mesh", "missing.mesh", "-0"}, 1},
      {{"-in", "cube.mesh", "-sol", "none.sol", "-0"}, 1},
      {{"-in", "cube.mesh", "-state", "view", "-0"}, 1},
      {{"-in", "cube.mesh", "-sols", "none.txt", "-0"}, 1},
      {{"-in", "cube.mesh", "-sols", "series.txt", "-0"}, 0},
      // A file of the series that cannot be read: the series plays on, the run fails.
      {{"-in", "cube.mesh", "-sols", "ghost.txt", "-0"}, 1},
      {{"-in", "cube.mesh", "-state"}, 2},
      // The error routine shows its window beside the message and closes it.
      {{"-foo", "bar"}, 2},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    writeMeshes(dir);
    dir.write("series.txt", "cube.sol\ncube.sol\n");
    dir.write("ghost.txt", "ghost.sol\ncube.sol\n");
    Outcome r = zubel4(dir.path, c.args, onDisplay());
    EXPECT_EQ(r.status, c.status) << c.args.back() << " " << c.args[1] << "\n" << r.out;
  }
}

// The window finds the fields, the parameter file and the state of a mesh beside it from the
// mesh's own name: a folder named case.meshes/ is not cut, and the files of the working folder
// named from it (case.sol of as many vertices, case.zubel, case.state) are not read. A state
// named in a folder named like a mesh is cut in its own name too.
TEST(Interactive, AMeshInAFolderNamedLikeAMeshTakesTheFilesBesideIt) {
  WorkDir dir;
  ASSERT_EQ(mkdir(dir.at("case.meshes").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.at("runs.mesh").c_str(), 0755), 0);
  dir.write("case.meshes/wing.mesh", cubeOfTetrahedra());
  dir.write("case.meshes/wing.sol", cubeVertexField());
  for (const char *name : {"case.meshes/wing.zubel", "case.meshes/wing.state", "runs.mesh/v.state", "case.zubel",
                           "case.state"})
    dir.write(name, "");
  dir.write("case.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n9\n9\n9\n9\n9\n9\n9\n9\nEnd\n");
  const Outcome beside = zubel4(dir.path, {"-in", "case.meshes/wing.mesh", "-0"}, onDisplay());
  EXPECT_EQ(beside.status, 0) << beside.out;
  for (const char *line : {"\n  %% case.meshes/wing.sol OPENED\n", "\n  % case.meshes/wing.zubel OPENED\n",
                           "\n  Opening case.meshes/wing.state \n"})
    EXPECT_NE(beside.out.find(line), std::string::npos) << line << beside.out;
  for (const char *name : {" case.sol", " case.zubel", " case.state"})
    EXPECT_EQ(beside.out.find(name), std::string::npos) << name << beside.out;
  const Outcome named = zubel4(dir.path, {"-in", "case.meshes/wing.mesh", "-state", "runs.mesh/v", "-0"}, onDisplay());
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_NE(named.out.find("\n  Opening runs.mesh/v.state \n"), std::string::npos) << named.out;
}

// A series list as solvers write it, a time after each name, plays every file it names; a name
// holding a blank is read whole where its first word names no file. -0 plays the series once.
TEST(Interactive, ASeriesListOfNamesAndTimesPlaysEveryFile) {
  WorkDir dir;
  writeMeshes(dir);
  for (const char *name : {"b1.sol", "b2.sol", "my field.sol"}) dir.write(name, cubeVertexField());
  dir.write("times.txt", "b1.sol 0.0\nb2.sol 0.5\nmy field.sol\n");
  const Outcome r = zubel4(dir.path, {"-in", "cube.mesh", "-sols", "times.txt", "-0"}, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  Successfully open times.txt and 3 files will be used \n"), std::string::npos) << r.out;
  for (const char *line : {"\n  %% b1.sol OPENED\n", "\n  %% b2.sol OPENED\n", "\n  %% my field.sol OPENED\n"})
    EXPECT_EQ(count(r.out, line), 1) << line << r.out;
  EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
}

struct ListCase {
  const char *name;
  const char *listName;
  const char *list;
  std::vector<std::string> args;
  int status;
  std::vector<std::pair<std::string, std::string>> images;  // written, with their format
  std::vector<std::string> absent;                          // not written
  const char *said = nullptr;                               // a line the run prints
};

void PrintTo(const ListCase &c, std::ostream *os) { *os << c.name; }

class ListModes : public testing::TestWithParam<ListCase> {};

TEST_P(ListModes, WriteOneImagePerLineThatCouldBeLoaded) {
  const ListCase &c = GetParam();
  WorkDir dir;
  writeMeshes(dir);
  if (c.listName) dir.write(c.listName, c.list);
  Outcome r = zubel4(dir.path, c.args, onDisplay());
  EXPECT_EQ(r.status, c.status) << r.out;
  expectImages(dir, c.images);
  for (const std::string &name : c.absent) EXPECT_FALSE(dir.has(name)) << name;
  if (c.said) {
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListModes,
    testing::Values(
        ListCase{"Movie", "zubel.movie", "cube.mesh cube.sol a.png\n\n   \nquads.mesh quads.mesh b.bmp\ncube.mesh cube.sol\n", {"-movie"}, 0,
                 {{"a.png", "png"}, {"b.bmp", "bmp"}, {"cube.sol.jpg", "jpg"}}, {}},
        ListCase{"MovieOneName", "zubel.movie", "cube.mesh\n", {"-movie", "-state", "v1"}, 0,
                 {{"cube.mesh.jpg", "jpg"}}, {}},
        ListCase{"Sequence", "views.seq", "v1.state a.png\nv2.state\n", {"-seq", "-in", "cube.mesh", "-nameseq", "views.seq"},
                 0, {{"a.png", "png"}, {"v2.state.jpg", "jpg"}}, {}},
        ListCase{"Images", "list.txt",
                 "cube.mesh cube.sol v1.state a.png\ncube.mesh cube.sol v2.state b.jpg\n",
                 {"-images", "list.txt"}, 0, {{"a.png", "png"}, {"b.jpg", "jpg"}}, {}},
        // A line short of its four names gives no image; the list goes on; status 1.
        ListCase{"ImagesShortLine", "list.txt",
                 "cube.mesh cube.sol v1.state a.png\nshort line\ncube.mesh cube.sol v2.state b.jpg\n",
                 {"-images", "list.txt"}, 1, {{"a.png", "png"}, {"b.jpg", "jpg"}}, {"line.jpg"}},
        // A line of more names than its list takes is drawn from the names it takes, the rest
        // left aside and said (a name holds no blank: "my pic.png" gives the image "my.jpg").
        ListCase{"ImagesSurplusName", "list.txt",
                 "cube.mesh cube.sol v1.state my pic.png\ncube.mesh cube.sol v2.state b.jpg 0.5\n",
                 {"-images", "list.txt"}, 0, {{"my.jpg", "jpg"}, {"b.jpg", "jpg"}}, {"pic.png"},
                 "  %% list.txt line 1: 5 names, and a line names a mesh, a field, a state and an image (a name "
                 "holds no blank): \"pic.png\" is left aside\n"},
        ListCase{"MovieSurplusName", "zubel.movie", "cube.mesh cube.sol my pic.png\nquads.mesh quads.mesh b.png 1 2\n",
                 {"-movie"}, 0, {{"my.jpg", "jpg"}, {"b.png", "png"}}, {"pic.png"},
                 "  %% zubel.movie line 2: 5 names, and a line names a mesh, and a field and an image when it "
                 "gives them (a name holds no blank): \"1 2\" is left aside\n"},
        ListCase{"SequenceSurplusName", "zubel.seq", "v1.state my pic.png\nv2.state b.png\n", {"-seq", "-in", "cube.mesh"},
                 0, {{"my.jpg", "jpg"}, {"b.png", "png"}}, {"pic.png"},
                 "  %% zubel.seq line 1: 3 names, and a line names a state, and an image when it gives one (a "
                 "name holds no blank): \"pic.png\" is left aside\n"},
        ListCase{"ImagesNameOfAFolder", "list.txt", "cube.mesh cube.sol v1.state ./\ncube.mesh cube.sol v2.state b.png\n",
                 {"-images", "list.txt"}, 1, {{"b.png", "png"}}, {".jpg"},
                 "  ## ERROR: list.txt line 1: the image name \"./\" names a folder, not a file, no image written\n"},
        // An image's ending says its form in any case.
        ListCase{"ImagesEndingsInCapitals", "list.txt",
                 "cube.mesh cube.sol v1.state shot.PNG\ncube.mesh cube.sol v2.state b.JPG\ncube.mesh cube.sol v1.state c.Bmp\n",
                 {"-images", "list.txt"}, 0, {{"shot.PNG", "png"}, {"b.JPG", "jpg"}, {"c.Bmp", "bmp"}},
                 {"shot.PNG.jpg", "b.JPG.jpg", "c.Bmp.jpg"}},
        // A line whose mesh cannot be read gives no image; the list goes on; status 1.
        ListCase{"MovieMissingMesh", "zubel.movie", "missing.mesh missing.mesh a.png\ncube.mesh cube.mesh b.png\n",
                 {"-movie"}, 1, {{"b.png", "png"}}, {"a.png"}},
        ListCase{"ImagesMissingMesh", "list.txt",
                 "missing.mesh cube.sol v1.state a.png\ncube.mesh cube.sol v1.state b.png\n", {"-images", "list.txt"}, 1,
                 {{"b.png", "png"}}, {"a.png"}},
        // So does a field or a state file that a line names and that cannot be read.
        ListCase{"MovieMissingField", "zubel.movie", "cube.mesh none.sol a.png\nquads.mesh quads.mesh b.png\n", {"-movie"}, 1,
                 {{"b.png", "png"}}, {"a.png"}},
        // A field file read for the line before does not count for a mesh it does not fit.
        ListCase{"MovieFieldOfAnotherMesh", "zubel.movie", "quads.mesh quads.sol a.png\ncube.mesh quads.sol b.png\n",
                 {"-movie"}, 1, {{"a.png", "png"}}, {"b.png"}},
        ListCase{"SequenceMissingState", "zubel.seq", "none.state a.png\nv1.state b.png\n", {"-seq", "-in", "cube.mesh"},
                 1, {{"b.png", "png"}}, {"a.png"}},
        ListCase{"ImagesMissingState", "list.txt", "cube.mesh cube.sol none.state a.png\ncube.mesh cube.sol v1.state b.png\n",
                 {"-images", "list.txt"}, 1, {{"b.png", "png"}}, {"a.png"}},
        // A state file named on the command line must exist; the default one may be absent.
        ListCase{"MovieMissingNamedState", "zubel.movie", "cube.mesh cube.mesh a.png\n", {"-movie", "-state", "view"}, 1, {},
                 {"a.png"}},
        // An image that cannot be written: the list goes on; status 1.
        ListCase{"MovieFailedWrite", "zubel.movie", "cube.mesh cube.mesh file/a.png\nquads.mesh quads.mesh b.png\n", {"-movie"}, 1,
                 {{"b.png", "png"}}, {}, "  ## ERROR: the image file/a.png cannot be written: Not a directory\n"},
        // A missing list file ends the run with 1 and opens no box that would wait for a user.
        ListCase{"MovieNoList", nullptr, "", {"-movie"}, 1, {}, {}},
        ListCase{"SequenceNoList", nullptr, "", {"-seq", "-in", "cube.mesh", "-nameseq", "none.seq"}, 1, {}, {}},
        ListCase{"ImagesNoList", nullptr, "", {"-images", "none.txt"}, 1, {}, {}}),
    [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// An image the system refuses to write, past the file-size cap (ulimit -f) or in a read-only
// folder, is named with the system's reason; the image that stood there is left byte for byte
// and nothing else is left in the folder. Status 1.
TEST(ListModeWrites, AnImageThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  const struct {
    const char *image;
    long fileLimit;
    bool unprivileged;
    const char *reason;
  } cases[] = {
      // 800 x 600 pixels of four bytes: some 1.9 MB.
      {"old.bmp", 100000, false, "File too large"},
      {"ro/old.bmp", 0, true, "Permission denied"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.image);
    WorkDir dir;
    writeMeshes(dir);
    ASSERT_EQ(mkdir(dir.at("ro").c_str(), 0755), 0);
    dir.write(c.image, "the image of an earlier run\n");
    dir.write("list.txt", std::string("cube.mesh cube.sol v1.state ") + c.image + "\n");
    chmod(dir.at("ro").c_str(), 0555);
    const std::vector<std::string> before = dir.tree();
    RunOptions opt = onDisplay();
    opt.fileLimit = c.fileLimit;
    opt.unprivileged = c.unprivileged;
    const Outcome r = zubel4(dir.path, {"-images", "list.txt"}, opt);
    chmod(dir.at("ro").c_str(), 0755);
    if (r.status == kNoDrop) GTEST_SKIP() << "the superuser's power to write anywhere cannot be given up here";
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(count(r.out, std::string("  ## ERROR: the image ") + c.image + " cannot be written: " + c.reason + "\n"), 1)
        << r.out;
    // The settings the window keeps go to the run's folder too (XDG_CONFIG_HOME).
    std::vector<std::string> after = dir.tree();
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string &f) { return f.rfind("Unknown Organization/", 0) == 0; }),
                after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(dir.read(c.image), "the image of an earlier run\n");
  }
}

// Every file a list run opens, named on a line or not, is an input that no image writes over,
// under any name: each line below names as its image a symbolic or a hard link to one such file
// (the mesh, by its name or by a name its reader completes; the fields found beside it or
// named; the state file; the parameter file of the mesh, or default.zubel for a mesh without
// one; the list file). Each is refused with its line, status 1, and the folder is left byte for
// byte, every link still a link. A last line's image is a link to a file the run does not
// read: the picture replaces the link, and the file it pointed to is left as it was.
TEST(ListModeWrites, NoImageReachesAFileTheRunOpensThroughALink) {
  struct Run {
    const char *label;
    std::vector<std::string> args;
    const char *listName;
    // Each line's words before its image, and the file its image is a link to.
    std::vector<std::pair<std::string, std::string>> lines;
  };
  const std::vector<Run> runs = {
      {"movie",
       {"-movie", "-state", "v"},
       "zubel.movie",
       {{"w.meshb w.meshb", "w.meshb"},
        {"w w", "w.meshb"},
        {"w.meshb w.meshb", "w.solb"},
        {"w.meshb f.solb", "f.solb"},
        {"w.meshb w.meshb", "v.state"},
        {"w.meshb w.meshb", "w.zubel"},
        {"u.meshb u.meshb", "default.zubel"},
        {"w.meshb w.meshb", "zubel.movie"}}},
      {"images",
       {"-images", "list.txt"},
       "list.txt",
       {{"w.meshb w.meshb v.state", "w.meshb"},
        {"w w v.state", "w.meshb"},
        {"w.meshb w.meshb v.state", "w.solb"},
        {"w.meshb f.solb v.state", "f.solb"},
        {"w.meshb w.meshb v.state", "v.state"},
        {"w.meshb w.meshb v.state", "w.zubel"},
        {"u.meshb u.meshb v.state", "default.zubel"},
        {"w.meshb w.meshb v.state", "list.txt"}}},
      {"sequence, a mesh named without its extension and fields named",
       {"-seq", "-in", "w", "-sol", "f.solb", "-nameseq", "views.seq"},
       "views.seq",
       {{"v.state", "w.meshb"}, {"v.state", "f.solb"}, {"v.state", "v.state"}, {"v.state", "w.zubel"},
        {"v.state", "views.seq"}}},
      {"sequence, fields found beside the mesh",
       {"-seq", "-in", "u.meshb", "-nameseq", "views.seq"},
       "views.seq",
       {{"v.state", "u.meshb"}, {"v.state", "u.solb"}, {"v.state", "default.zubel"}}},
  };
  for (const Run &run : runs)
    for (bool symbolic : {true, false}) {
      SCOPED_TRACE(std::string(run.label) + (symbolic ? ", symbolic links" : ", hard links"));
      WorkDir dir;
      EarlierPair{"w"}.write(dir);
      // The binary pair alone, so that the name w reaches w.meshb; f.solb and u.solb copies of
      // its fields.
      ASSERT_EQ(std::remove(dir.at("w.mesh").c_str()), 0);
      ASSERT_EQ(std::remove(dir.at("w.sol").c_str()), 0);
      for (const char *copy : {"f.solb", "u.solb"}) dir.write(copy, dir.read("w.solb"));
      dir.write("u.meshb", dir.read("w.meshb"));
      dir.write("w.zubel", "Colormap viridis\n");
      dir.write("default.zubel", "Colormap viridis\n");
      dir.write("v.state", "");
      dir.write("other.txt", "a file the run does not read\n");
      std::string list;
      for (size_t k = 0; k < run.lines.size(); k++) list += run.lines[k].first + " i" + std::to_string(k + 1) + ".png\n";
      list += run.lines[0].first + " kept.png\n";
      dir.write(run.listName, list);
      auto makeLink = [&](const std::string &target, const std::string &name) {
        const int made = symbolic ? symlink(target.c_str(), dir.at(name).c_str())
                                  : link(dir.at(target).c_str(), dir.at(name).c_str());
        ASSERT_EQ(made, 0) << name;
      };
      for (size_t k = 0; k < run.lines.size(); k++) makeLink(run.lines[k].second, "i" + std::to_string(k + 1) + ".png");
      makeLink("other.txt", "kept.png");
      // Every name with its bytes, and where each symbolic link points.
      auto snapshot = [&dir] {
        std::map<std::string, std::string> files;
        for (const std::string &name : dir.files()) {
          if (name == "kept.png" || name == "Unknown Organization") continue;
          char to[4096];
          const ssize_t n = readlink(dir.at(name).c_str(), to, sizeof to);
          files[name] = (n >= 0 ? "-> " + std::string(to, (size_t)n) + "\n" : std::string()) + dir.read(name);
        }
        return files;
      };
      const std::map<std::string, std::string> before = snapshot();
      const Outcome r = zubel4(dir.path, run.args, onDisplay());
      EXPECT_EQ(r.status, 1) << r.out;
      for (size_t k = 0; k < run.lines.size(); k++)
        EXPECT_EQ(count(r.out, "  ## ERROR: the image i" + std::to_string(k + 1) + ".png would overwrite " +
                                   run.lines[k].second + ", an input of the run: no image written\n"),
                  1)
            << run.lines[k].second << "\n" << r.out;
      EXPECT_TRUE(snapshot() == before) << r.out;
      struct stat st;
      ASSERT_EQ(lstat(dir.at("kept.png").c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_nlink, 1u);
      EXPECT_EQ(magic(dir, "kept.png"), "png");
    }
}

// A thread that cannot be started ends the run with status 1 and one line, whichever library
// starts it, and nothing waits for it. The stack a run is given is the one each of its threads
// reserves: at 2 GiB no thread fits in 600,000 KB (ulimit -v 600000), and the first one the
// window starts (Qt's reader of the display's events) is refused; in 3.5 GiB that one fits and
// the next (the OpenGL driver's) is refused. The vertex merge copes with the workers it cannot
// start: it merges on the calling thread, and the run ends with 0 and writes the mesh a run
// without the limits writes. The run is killed after two minutes: a run that waits fails.
TEST(ThreadStarts, AThreadThatCannotBeStartedEndsTheRunWithOne) {
#ifdef ZUB_SANITIZER_BUILD
  GTEST_SKIP() << "the sanitizers start threads of their own and reserve address space far beyond the limits";
#endif
  const long kGiB = 1L << 30;
  const struct {
    const char *label;
    std::vector<std::string> args;
    bool display;  // the merge runs as a script runs it
    long addressSpace;
    int status;
  } cases[] = {
      {"no thread fits", {"-movie"}, true, 600000L * 1024, 1},
      {"one thread fits", {"-movie"}, true, 7 * kGiB / 2, 1},
      {"the merge's workers", {"-mergevertices", "twice.mesh", "-out", "limited"}, false, 600000L * 1024, 0},
  };
  WorkDir dir;
  writeMeshes(dir);
  dir.write("zubel.movie", "cube.mesh cube.mesh a.png\n");
  // 200,000 vertices, each place twice: enough for the merge to run on several threads.
  std::string twice = "MeshVersionFormatted 2\nDimension 3\nVertices\n200000\n";
  for (int copy = 0; copy < 2; copy++)
    for (int i = 0; i < 100000; i++)
      twice += std::to_string(i % 100) + " " + std::to_string(i / 100 % 100) + " " + std::to_string(i / 10000) + " 0\n";
  dir.write("twice.mesh", twice + "End\n");
  const Outcome free = zubel4(dir.path, {"-mergevertices", "twice.mesh", "-out", "free"});
  ASSERT_EQ(free.status, 0) << free.out;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    RunOptions opt;
    opt.display = c.display;
    opt.timeoutSeconds = 120;
    opt.stack = 2 * kGiB;
    opt.addressSpace = c.addressSpace;
    const Outcome r = zubel4(dir.path, c.args, opt);
    EXPECT_EQ(r.signal, 0) << r.out;
    EXPECT_EQ(r.status, c.status) << r.out;
    const char *line = "\n  ## ERROR: a thread of the run cannot be started: Resource temporarily unavailable; the run ends\n";
    EXPECT_EQ(count("\n" + r.out, line), c.status == 1 ? 1 : 0) << r.out;
    EXPECT_FALSE(dir.has("a.png"));
  }
  EXPECT_TRUE(dir.read("limited.meshb") == dir.read("free.meshb"));
  Mesh merged(dir.at("limited.meshb"));
  ASSERT_EQ(merged.rc, 0) << merged.st.msg;
  EXPECT_EQ(merged.count(1), 100000);
}

// States that ask for a window size: every image of a list has the size its state asks for,
// the first one included, whether the size changes from line to line or stays; a state that
// asks for none keeps the size of the line before. The mesh is drawn in the middle of each
// picture, so the picture is the view at that size and not a part of a larger or smaller one.
struct SizedListCase {
  const char *name;
  const char *listName;
  const char *list;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, QSize>> images;
};

void PrintTo(const SizedListCase &c, std::ostream *os) { *os << c.name; }

class SizedLists : public testing::TestWithParam<SizedListCase> {};

// The middle of what differs from the top-left pixel (the background), in pixels.
QPointF middleOfDrawing(const QImage &picture) {
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  const QRgb background = picture.pixel(0, 0);
  for (int j = 0; j < picture.height(); j++)
    for (int i = 0; i < picture.width(); i++)
      if (picture.pixel(i, j) != background) {
        left = std::min(left, i), right = std::max(right, i);
        top = std::min(top, j), bottom = std::max(bottom, j);
      }
  return QPointF((left + right + 1) / 2.0, (top + bottom + 1) / 2.0);
}

TEST_P(SizedLists, EveryImageHasTheSizeItsStateAsks) {
  const SizedListCase &c = GetParam();
  WorkDir dir;
  writeMeshes(dir);
  // Seen along z, the meshes' boxes lie symmetric about the middle of the view.
  dir.write("small.state", "WindowSize\n640 480\nRotation\n1 0 0 0\n");
  dir.write("wide.state", "WindowSize\n900 500\nRotation\n1 0 0 0\n");
  // A side beyond the largest framebuffer and the other below the smallest view, 160.
  dir.write("long.state", "WindowSize\n100000 1\nRotation\n1 0 0 0\n");
  dir.write("tall.state", "WindowSize\n1 100000\nRotation\n1 0 0 0\n");
  dir.write(c.listName, c.list);
  Outcome r = zubel4(dir.path, c.args, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  // The largest framebuffer side is the platform's (16384 on llvmpipe): read from the line the
  // run gives a side cut to it, which must name the same for both sides.
  int largest = 0;
  const size_t at = r.out.find("largest framebuffer of this OpenGL (");
  if (at != std::string::npos) {
    int high = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "largest framebuffer of this OpenGL (%d x %d)", &largest, &high), 2);
    EXPECT_EQ(high, largest);
    EXPECT_GE(largest, 4096);
  }
  for (const auto &im : c.images) {
    ASSERT_TRUE(dir.has(im.first)) << im.first;
    const QImage picture(QString::fromStdString(dir.at(im.first)));
    // A side of 0 in the table stands for the largest framebuffer side.
    const QSize expected(im.second.width() ? im.second.width() : largest,
                         im.second.height() ? im.second.height() : largest);
    EXPECT_EQ(picture.size(), expected) << im.first;
    const QPointF middle = middleOfDrawing(picture);
    EXPECT_NEAR(middle.x(), picture.width() / 2.0, 2) << im.first;
    EXPECT_NEAR(middle.y(), picture.height() / 2.0, 2) << im.first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SizedLists,
    testing::Values(
        SizedListCase{"Sequence", "views.seq", "small.state a.png\nsmall.state b.png\nwide.state c.png\nv1.state d.png\nsmall.state e.png\n",
                      {"-seq", "-in", "cube.mesh", "-nameseq", "views.seq"},
                      {{"a.png", {640, 480}}, {"b.png", {640, 480}}, {"c.png", {900, 500}}, {"d.png", {900, 500}}, {"e.png", {640, 480}}}},
        SizedListCase{"MovieSmall", "zubel.movie", "cube.mesh cube.sol a.png\nquads.mesh quads.sol b.png\n",
                      {"-movie", "-state", "small"}, {{"a.png", {640, 480}}, {"b.png", {640, 480}}}},
        SizedListCase{"MovieWide", "zubel.movie", "cube.mesh cube.sol a.png\ncube.mesh cube.sol b.png\n",
                      {"-movie", "-state", "wide.state"}, {{"a.png", {900, 500}}, {"b.png", {900, 500}}}},
        SizedListCase{"Images", "list.txt",
                      "cube.mesh cube.sol small.state a.png\ncube.mesh cube.sol small.state b.png\n"
                      "cube.mesh cube.sol wide.state c.png\nquads.mesh quads.sol small.state d.png\n"
                      "quads.mesh quads.sol v1.state e.png\n",
                      {"-images", "list.txt"},
                      {{"a.png", {640, 480}}, {"b.png", {640, 480}}, {"c.png", {900, 500}}, {"d.png", {640, 480}}, {"e.png", {640, 480}}}},
        // Each side is brought into range on its own, and the next line has its own size.
        SizedListCase{"ImagesCutAndRaisedSides", "list.txt",
                      "cube.mesh cube.sol long.state a.png\ncube.mesh cube.sol small.state b.png\n"
                      "cube.mesh cube.sol tall.state c.png\ncube.mesh cube.sol small.state d.png\n",
                      {"-images", "list.txt"},
                      {{"a.png", {0, 160}}, {"b.png", {640, 480}}, {"c.png", {160, 0}}, {"d.png", {640, 480}}}}),
    [](const testing::TestParamInfo<SizedListCase> &info) { return std::string(info.param.name); });

// State files that cannot be read whole are read with what they give: -state x -0 and an
// -images list end with 0, each line's image is written, and each problem is one line naming
// the file, the key (or word) and what was done. The images are those of the files' readable
// part; a file whose keys are all right prints no such line.
TEST(StateFiles, ReadProblemsAreNamedAndTheRestIsDrawn) {
  const std::string skipped = ": the key is skipped, the setting is kept; reading goes on";
  const struct {
    const char *name, *text;
    std::string line;       // the line after "  %% <name>: ", "" for none
    const char *sameAs;     // the state whose picture this one's is
  } cases[] = {
      // In list order: a state that sets no size keeps the one of the line before.
      {"none.state", "Rotation\n1 0 0 0\n", "", nullptr},
      {"cut.state", "Rotation\n1 0 0 0\nWindowSize\n64", "windowsize: MISSING INTEGER VALUE" + skipped,
       "none.state"},
      {"word.state", "WindowSize\n640 abc\nRotation\n1 0 0 0\n",
       "windowsize: ERROR WHILE READING INTEGER VALUE(abc)" + skipped, "none.state"},
      {"good.state", "#### Generated by Zubel 4 - Thu Dec 17 06:58:43 2026\n \nWindowSize\n640 480\n"
                     "Rotation\n1 0 0 0\n", "", nullptr},
      {"key.state", "WindowSize\n640 480\nRotation\n1 0 0 0\nF",
       "the file is cut at the word \"F\" (no line end after it): the word is skipped", "good.state"},
      {"foo.state", "Foo\n3\nWindowSize\n640 480\nRotation\n1 0 0 0\n",
       "unknown key \"Foo\": skipped, with its values up to the next key", "good.state"},
  };
  WorkDir dir;
  writeMeshes(dir);
  std::string list;
  for (const auto &c : cases) {
    dir.write(c.name, c.text);
    list += std::string("cube.mesh cube.sol ") + c.name + " " + c.name + ".png\n";
  }
  dir.write("list.txt", list);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Outcome r = zubel4(dir.path, {"-in", "cube.mesh", "-state", c.name, "-0"}, onDisplay());
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string named = std::string("  %% ") + c.name + ": ";
    EXPECT_EQ(count(r.out, named), c.line.empty() ? 0 : 1) << r.out;
    if (!c.line.empty()) {
      EXPECT_EQ(count(r.out, named + c.line + "\n"), 1) << r.out;
    }
  }
  Outcome r = zubel4(dir.path, {"-images", "list.txt"}, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string named = std::string("  %% ") + c.name + ": ";
    EXPECT_EQ(count(r.out, named), c.line.empty() ? 0 : 1) << r.out;
    if (!c.line.empty()) {
      EXPECT_EQ(count(r.out, named + c.line + "\n"), 1) << r.out;
    }
    const QImage picture(QString::fromStdString(dir.at(std::string(c.name) + ".png")));
    ASSERT_FALSE(picture.isNull());
    if (c.sameAs) {
      EXPECT_TRUE(picture == QImage(QString::fromStdString(dir.at(std::string(c.sameAs) + ".png"))))
          << "not the picture of " << c.sameAs;
    }
  }
  EXPECT_EQ(QImage(QString::fromStdString(dir.at("good.state.png"))).size(), QSize(640, 480));
  EXPECT_EQ(QImage(QString::fromStdString(dir.at("none.state.png"))).size(), QSize(800, 600));
}

// A unit cube of tetrahedra with its boundary triangles and, beside it, a curved P2 triangle,
// with a field at the vertices: every key of the table below changes its picture.
const char *const kViewMesh =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n14\n"
    "0 0 0 1\n1 0 0 1\n1 1 0 1\n0 1 0 1\n0 0 1 1\n1 0 1 1\n1 1 1 1\n0 1 1 1\n"
    "1.2 0 0 2\n2.2 0 0 2\n1.2 1 0 2\n1.7 -0.3 0 2\n1.9 0.7 0 2\n1 0.5 0 2\n"
    "Triangles\n12\n1 3 2 1\n1 4 3 1\n5 6 7 2\n5 7 8 2\n1 2 6 3\n1 6 5 3\n"
    "4 7 3 4\n4 8 7 4\n1 8 4 5\n1 5 8 5\n2 3 7 6\n2 7 6 6\n"
    "TrianglesP2\n1\n9 10 11 12 13 14 7\n"
    "Tetrahedra\n6\n1 2 3 7 1\n1 3 4 7 1\n1 4 8 7 1\n1 8 5 7 1\n1 5 6 7 1\n1 6 2 7 1\nEnd\n";
const char *const kViewField =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n14\n1 1\n"
    "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nEnd\n";

// Every key the view keeps, at a value it can draw; a case's state is this one with one key
// given another value, last.
const std::vector<std::pair<std::string, std::string>> kBaseView = {
    {"WindowSize", "320 240"},
    {"Rotation", "0.906308 0.243999 0.243999 0.243999"},
    {"Translation", "0 0 0"},
    {"Center", "1.1 0.35 0.5"},
    {"Fovy", "30"},
    {"UseCutPlane", "1"},
    {"CutPlaneEquation", "-1 0 0 0.5"},
    {"SolOn", "1"},
    {"IsoOn", "1"},
    {"CurSol", "1"},
    {"IthSol", "1"},
    {"LineOn", "1"},
    {"TessOn", "1"},
    {"TessLevel", "4"},
    {"ShaMod", "0"},
    {"RenMod", "7"},
    {"WireSiz", "0.5"},
    {"IsoSiz", "0.75"},
    {"CutoffBelowOn", "1"},
    {"CutoffBelowVal", "-inf"},
    {"UseBoundingBox", "1"},
    {"BoundingBox", "0 2.2 -0.3 1 0 1"},
    {"UsePalette", "1"},
    {"Palette", "1 4 7 10 14"},
};

std::string viewState(const std::string &key, const std::string &value) {
  std::string text;
  for (const auto &kv : kBaseView)
    if (kv.first != key) text += kv.first + "\n" + kv.second + "\n";
  return key.empty() ? text : text + key + "\n" + value + "\n";
}

// A state that cuts a volume mesh and caps it shows the field it names on the cap, over
// tetrahedra with and without boundary faces alike: the cap's greys at points of it are the
// field's values there under the grey palette, a state after another included, and no line
// says the field was left out.
TEST(StateFiles, ACapColoursTheFieldOfItsState) {
  WorkDir dir;
  dir.write("faces.mesh", cappedcube::meshText(true));
  dir.write("bare.mesh", cappedcube::meshText(false));
  dir.write("cube.sol", cappedcube::fieldText());
  dir.write("vertex.state", cappedcube::stateText(1));
  dir.write("element.state", cappedcube::stateText(2));
  const struct {
    const char *line;
    int curSol;
  } lines[] = {
      {"bare.mesh cube.sol vertex.state a.png", 1},   {"faces.mesh cube.sol vertex.state b.png", 1},
      {"bare.mesh cube.sol element.state c.png", 2},  {"faces.mesh cube.sol element.state d.png", 2},
      {"bare.mesh cube.sol vertex.state e.png", 1},   {"bare.mesh cube.sol element.state f.png", 2},
  };
  std::string list;
  for (const auto &l : lines) list += std::string(l.line) + "\n";
  dir.write("list.txt", list);
  const Outcome r = zubel4(dir.path, {"-images", "list.txt"}, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("not applied"), std::string::npos) << r.out;
  for (const auto &l : lines) {
    const std::string image = std::string(l.line).substr(std::string(l.line).rfind(' ') + 1);
    SCOPED_TRACE(l.line);
    EXPECT_EQ(cappedcube::wrongSamples(QImage(QString::fromStdString(dir.at(image))), l.curSol), "");
  }
}


// Each key with values that are not numbers, not finite, 0, negative and huge, through an
// -images list in one window: a value the view cannot draw is named on one line with the file
// and the key and the picture is the one of the state before it (the value is not taken), or,
// for a value brought into range, the picture of a file that gives the value used; a value that
// can be drawn gives no line. The line after each case gives the base view again, and draws it
// as the first line did: nothing of a refused value stays in the window for the next state.
TEST(StateFiles, ValuesTheViewCannotDrawAreNamedAndLeftOut) {
  const struct {
    const char *key, *value;
    std::string note;     // after "  %% <file>: ", "" for none
    const char *used;     // the value whose picture this one is; null: the base view's
    bool differs = false;  // a value drawn as given: its picture is not the base view's
  } cases[] = {
      {"Rotation", "nan 0 0 0", "Rotation nan 0 0 0 is not a rotation: the rotation is kept", nullptr},
      {"Rotation", "inf 0 0 0", "Rotation inf 0 0 0 is not a rotation: the rotation is kept", nullptr},
      {"Rotation", "0 0 0 0", "Rotation 0 0 0 0 is not a rotation: the rotation is kept", nullptr},
      {"Rotation", "1e300 0 0 0", "Rotation 1e+300 0 0 0 is not a rotation: the rotation is kept", nullptr},
      {"Rotation", "2 0 0 0", "Rotation 2 0 0 0 is not of length 1: 1 0 0 0 used", "1 0 0 0", true},
      {"Rotation", "1e30 0 1e30 0",
       "Rotation 1e+30 0 1e+30 0 is not of length 1: 0.7071067690849304 0 0.7071067690849304 0 used",
       "0.7071067690849304 0 0.7071067690849304 0", true},
      // The same turn as the base view's.
      {"Rotation", "-0.906308 -0.243999 -0.243999 -0.243999", "", nullptr},
      {"Translation", "nan 0 0", "Translation nan 0 0 cannot be drawn: the translation is kept", nullptr},
      {"Translation", "0 inf 0", "Translation 0 inf 0 cannot be drawn: the translation is kept", nullptr},
      {"Translation", "1e300 0 0",
       "Translation 1e+300 0 0 reaches 2^24 = 16777216 sizes of the mesh (the largest side of its box): the "
       "translation is kept",
       nullptr},
      {"Translation", "0 4e7 0",
       "Translation 0 4e+07 0 reaches 2^24 = 16777216 sizes of the mesh (the largest side of its box): the "
       "translation is kept",
       nullptr},
      {"Translation", "-0.3 0 0", "", nullptr, true},
      {"Center", "nan 0 0", "Center nan 0 0 cannot be drawn: the centre is kept", nullptr},
      {"Center", "0 -inf 0", "Center 0 -inf 0 cannot be drawn: the centre is kept", nullptr},
      {"Center", "1e300 0 0", "Center 1e+300 0 0 cannot be drawn: the centre is kept", nullptr},
      {"Center", "0 0 0", "", nullptr, true},
      {"CutPlaneEquation", "nan 0 0 0", "CutPlaneEquation nan 0 0 0 is not a plane: the cut plane is kept",
       nullptr},
      {"CutPlaneEquation", "1 0 0 inf", "CutPlaneEquation 1 0 0 inf is not a plane: the cut plane is kept",
       nullptr},
      {"CutPlaneEquation", "0 0 0 0", "CutPlaneEquation 0 0 0 0 is not a plane: the cut plane is kept",
       nullptr},
      {"CutPlaneEquation", "1e300 0 0 0",
       "CutPlaneEquation 1e+300 0 0 0 is not a plane: the cut plane is kept", nullptr},
      {"CutPlaneEquation", "-1 0 0 0.7", "", nullptr, true},
      {"BoundingBox", "nan 2.2 -0.3 1 0 1",
       "BoundingBox nan 2.2 -0.3 1 0 1 cannot be drawn: the bounding box is kept", nullptr},
      {"BoundingBox", "0 inf -0.3 1 0 1",
       "BoundingBox 0 inf -0.3 1 0 1 cannot be drawn: the bounding box is kept", nullptr},
      {"BoundingBox", "-1e300 1e300 -0.3 1 0 1",
       "BoundingBox -1e+300 1e+300 -0.3 1 0 1 cannot be drawn: the bounding box is kept", nullptr},
      // Finite in single precision, but 1 / 9e37 is no normal float: the view drew nothing.
      {"BoundingBox", "0 9e37 -0.3 1 0 1", "BoundingBox 0 9e+37 -0.3 1 0 1 cannot be drawn: the bounding box is kept",
       nullptr},
      {"BoundingBox", "0 4.4 -0.3 1 0 1", "", nullptr, true},
      {"WireSiz", "nan", "WireSiz nan is not a line width: the line width is kept", nullptr},
      {"WireSiz", "inf", "WireSiz inf is not a line width: the line width is kept", nullptr},
      {"WireSiz", "-3", "WireSiz -3 is not a line width: the line width is kept", nullptr},
      {"WireSiz", "1e300", "WireSiz 1e+300 is not a line width: the line width is kept", nullptr},
      {"WireSiz", "0", "", nullptr, true},
      {"WireSiz", "3", "", nullptr, true},
      {"IsoSiz", "nan", "IsoSiz nan is not a line width: the isoline width is kept", nullptr},
      {"IsoSiz", "-0.5", "IsoSiz -0.5 is not a line width: the isoline width is kept", nullptr},
      {"IsoSiz", "1e300", "IsoSiz 1e+300 is not a line width: the isoline width is kept", nullptr},
      {"IsoSiz", "2", "", nullptr, true},
      {"Fovy", "nan", "Fovy nan is not an angle: the field of view is kept", nullptr},
      // Not a finite number, as read: refused as nan is, not brought to 179.
      {"Fovy", "inf", "Fovy inf is not an angle: the field of view is kept", nullptr},
      {"Fovy", "1e400", "Fovy inf is not an angle: the field of view is kept", nullptr},
      {"Fovy", "0", "Fovy 0 is outside 1e-09 ... 179: 1e-09 used", "1e-9", true},
      {"Fovy", "-3", "Fovy -3 is outside 1e-09 ... 179: 1e-09 used", "1e-9", true},
      {"Fovy", "1e300", "Fovy 1e+300 is outside 1e-09 ... 179: 179 used", "179", true},
      {"TessLevel", "0", "TessLevel 0 is outside 1 ... 125: 1 used", "1", true},
      {"TessLevel", "-3", "TessLevel -3 is outside 1 ... 125: 1 used", "1", true},
      {"TessLevel", "200", "TessLevel 200 is outside 1 ... 125: 125 used", "125", true},
      {"TessLevel", "300", "TessLevel 300 is outside 1 ... 125: 125 used", "125", true},
      {"TessLevel", "2147483647", "TessLevel 2147483647 is outside 1 ... 125: 125 used", "125", true},
      {"TessLevel", "nan", "tesslevel: ERROR WHILE READING INTEGER VALUE(nan): the setting is kept", nullptr},
      {"ShaMod", "-1", "ShaMod -1 is outside 0 ... 3: the shading is kept", nullptr},
      {"ShaMod", "200", "ShaMod 200 is outside 0 ... 3: the shading is kept", nullptr},
      {"ShaMod", "2", "", nullptr, true},
      {"RenMod", "100", "RenMod 100 is outside 0 ... 7: the surface rendering is kept", nullptr},
      {"RenMod", "-1", "RenMod -1 is outside 0 ... 7: the surface rendering is kept", nullptr},
      {"RenMod", "1", "", nullptr, true},
      {"CutoffBelowVal", "nan", "CutoffBelowVal nan is not a number: the cut-off value is kept", nullptr},
      {"CutoffBelowVal", "7", "", nullptr, true},
      {"Palette", "nan 4 7 10 14", "Palette nan 4 7 10 14 has a level that is not a finite number: the palette is kept",
       nullptr},
      {"Palette", "1 4 7 10 inf", "Palette 1 4 7 10 inf has a level that is not a finite number: the palette is kept",
       nullptr},
      {"Palette", "-1e300 4 7 10 1e300",
       "Palette -1e+300 4 7 10 1e+300 has a level that is not a finite number: the palette is kept", nullptr},
      {"Palette", "-5 -4 -3 -2 -1", "", nullptr, true},
  };
  WorkDir dir;
  dir.write("view.mesh", kViewMesh);
  dir.write("view.sol", kViewField);
  dir.write("base.state", viewState("", ""));
  std::string list = "view.mesh view.sol base.state base.png\n";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    const auto &c = cases[i];
    const std::string n = std::to_string(i);
    dir.write("case" + n + ".state", viewState(c.key, c.value));
    list += "view.mesh view.sol case" + n + ".state case" + n + ".png\n";
    if (c.used) {
      dir.write("used" + n + ".state", viewState(c.key, c.used));
      list += "view.mesh view.sol used" + n + ".state used" + n + ".png\n";
    }
    list += "view.mesh view.sol base.state base" + n + ".png\n";
  }
  dir.write("list.txt", list);
  Outcome r = zubel4(dir.path, {"-images", "list.txt"}, onDisplay());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(count(r.out, "  %% base.state: "), 0) << r.out;
  const QImage base(QString::fromStdString(dir.at("base.png")));
  ASSERT_EQ(base.size(), QSize(320, 240));
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    const auto &c = cases[i];
    const std::string n = std::to_string(i);
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    const std::string named = "  %% case" + n + ".state: ";
    EXPECT_EQ(count(r.out, named), c.note.empty() ? 0 : 1) << r.out;
    if (!c.note.empty()) {
      EXPECT_EQ(count(r.out, named + c.note + "\n"), 1) << r.out;
    }
    const QImage drawn(QString::fromStdString(dir.at("case" + n + ".png")));
    const QImage expected = c.used ? QImage(QString::fromStdString(dir.at("used" + n + ".png"))) : base;
    if (c.used) {
      EXPECT_EQ(count(r.out, "  %% used" + n + ".state: "), 0) << r.out;
    }
    if (c.used || !c.differs) {
      EXPECT_TRUE(drawn == expected) << "not the picture of the value used";
    }
    // The key shows: a value drawn as given changes the picture.
    if (c.differs) {
      EXPECT_FALSE(drawn == base) << "the key changes nothing in this picture";
    }
    EXPECT_TRUE(QImage(QString::fromStdString(dir.at("base" + n + ".png"))) == base)
        << "the state after it is not drawn as the first base view";
  }
}

// The CAD display modes on a box written by OpenCASCADE: -0 ends once the model is drawn, -out
// writes its tessellation and ends, a model that cannot be read ends with 1.
TEST(CADModes, EndOrWriteTheTessellation) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool written;  // box.meshb
  } cases[] = {
      {{"-cad", "box.brep", "-out", "box"}, 0, true},
      {{"-cadtess", "box.brep", "-out", "box.meshb"}, 0, true},
      {{"-cad", "box.brep", "-0", "-out", "box"}, 0, false},
      {{"-cadfast", "box.brep", "-0"}, 0, false},
      {{"-cadedges", "box.brep", "-0"}, 0, false},
      {{"-cad", "missing.brep", "-0"}, 1, false},
      {{"-cad", "missing.brep", "-out", "box"}, 1, false},
      {{"-cad", "box.brep", "-out", "file/box"}, 1, false},
      {{"-cad", "box.brep", "-out"}, 2, false},
      // The tessellation angle, side and sag after the file, with the options after them.
      {{"-cad", "box.brep", "20", "0.25", "0.01", "-out", "box"}, 0, true},
      {{"-cadfast", "box.brep", "20", "0.25", "1e-3", "-0"}, 0, false},
      {{"-cad", "box.brep", "20", "0.25", "-out", "box"}, 2, false},
      {{"-cad", "box.brep", "20", "x", "0.01", "-out", "box"}, 2, false},
  };
  for (const auto &c : cases) {
    WorkDir dir;
    writeMeshes(dir);
    BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 1, 1).Shape(), dir.at("box.brep").c_str());
    Outcome r = zubel4(dir.path, c.args, onDisplay());
    std::string line;
    for (const std::string &a : c.args) line += a + " ";
    EXPECT_EQ(r.status, c.status) << line << "\n" << r.out;
    EXPECT_EQ(dir.has("box.meshb"), c.written) << line;
    if (c.written) {
      Mesh m(dir.at("box.meshb"));
      EXPECT_EQ(m.rc, 0) << line;
      EXPECT_GT(m.count(5), 0) << line;  // the faces' triangles
    }
  }
  // The side after the file reaches the tessellation: a side ten times the default one (a
  // fortieth of the box's size) gives fewer triangles.
  int triangles[2] = {0, 0};
  const std::vector<std::string> lines[2] = {{"-cad", "box.brep", "-out", "box"},
                                             {"-cad", "box.brep", "15", "0.5", "0.002", "-out", "box"}};
  for (int k = 0; k < 2; k++) {
    WorkDir dir;
    BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 1, 1).Shape(), dir.at("box.brep").c_str());
    Outcome r = zubel4(dir.path, lines[k], onDisplay());
    ASSERT_EQ(r.status, 0) << r.out;
    Mesh m(dir.at("box.meshb"));
    triangles[k] = m.count(5);
  }
  EXPECT_GT(triangles[1], 0);
  EXPECT_LT(triangles[1], triangles[0]);
}

// The tessellation is a mesh written without fields: where an earlier run left a mesh and its
// fields of its name in both forms, the field files its readers would take are gone, each
// named on its line, and so is the binary mesh beside a text one (EarlierPair).
TEST(CADModes, TheTessellationLeavesNoFieldsOfAnEarlierRunUnderItsName) {
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    WorkDir dir;
    BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 1, 1).Shape(), dir.at("box.brep").c_str());
    const std::string model = dir.read("box.brep");
    const EarlierPair earlier{"tess"};
    earlier.write(dir);
    const Outcome r = zubel4(dir.path, {"-cad", "box.brep", "-out", text ? "tess.mesh" : "tess"}, onDisplay());
    ASSERT_EQ(r.status, 0) << r.out;
    earlier.expectGone(dir, r.out, text);
    EXPECT_EQ(dir.read("box.brep"), model);
    // The settings the window keeps go to the run's folder (XDG_CONFIG_HOME).
    std::vector<std::string> files = dir.files();
    files.erase(std::remove(files.begin(), files.end(), "Unknown Organization"), files.end());
    EXPECT_EQ(files, text ? (std::vector<std::string>{"box.brep", "tess.mesh"})
                          : (std::vector<std::string>{"box.brep", "tess.mesh", "tess.meshb"}));
  }
}

// A folder the tessellation may not be written in (read-only, the superuser's power to write
// anywhere given up): the line names the file with the system's reason, the run ends with 1
// and the folder is left as it was.
TEST(CADModes, AReadOnlyFolderIsNamedWithTheSystemsReason) {
  WorkDir dir;
  BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 1, 1).Shape(), dir.at("box.brep").c_str());
  ASSERT_EQ(mkdir(dir.at("ro").c_str(), 0555), 0);
  RunOptions opt = onDisplay();
  opt.unprivileged = true;
  const Outcome r = zubel4(dir.path, {"-cad", "box.brep", "-out", "ro/box"}, opt);
  chmod(dir.at("ro").c_str(), 0755);
  if (r.status == kNoDrop) GTEST_SKIP() << "the superuser's power to write anywhere cannot be given up here";
  EXPECT_EQ(r.status, 1) << r.out;
  const size_t named = r.out.find("ro/box.meshb");
  ASSERT_NE(named, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Permission denied\n", named), std::string::npos) << r.out;
  EXPECT_EQ(WorkDir::lines("ls -A '" + dir.at("ro") + "'"), std::vector<std::string>{});
}

// Sets ZUB_CAD_MEMORY for the runs started during the life of the object.
struct MemoryLimit {
  explicit MemoryLimit(const char* bytes) { setenv("ZUB_CAD_MEMORY", bytes, 1); }
  ~MemoryLimit() { unsetenv("ZUB_CAD_MEMORY"); }
};

// Triangle sides of a mesh file that belong to one triangle only.
int openSides(const std::string& file) {
  Mesh m(file);
  EXPECT_EQ(m.rc, 0) << file;
  std::map<std::pair<int, int>, int> uses;
  for (int t = 1; t <= m.obj->nbrTri; t++)
    for (int k = 0; k < 3; k++) {
      const int a = m.obj->triIdx[3 * t + k], b = m.obj->triIdx[3 * t + (k + 1) % 3];
      uses[std::minmax(a, b)]++;
    }
  int once = 0;
  for (const auto& side : uses) once += side.second == 1;
  return once;
}

// ZUB_CAD_MEMORY lowers the memory left to 1 MB, room for 2048 triangles: side 0.05 on the
// 2 x 1 x 1 box needs some 10,000. The run says why, writes nothing and ends with 1, also with
// -0; the defaults (side 0.05 too) fit without the limit.
TEST(CADModes, ATessellationPastTheMemoryLeftEndsWithOne) {
  WorkDir dir;
  BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 1, 1).Shape(), dir.at("box.brep").c_str());
  const std::string said =
      "  ## ERROR: the tessellation with side 0.05, sag 0.002 and angle 15 would take more memory "
      "than is left: nothing is shown (a larger side or sag makes fewer triangles)\n";
  const struct {
    std::vector<std::string> args;
    bool limited;
    int status;
  } cases[] = {
      {{"-cad", "box.brep", "-out", "box"}, true, 1},
      {{"-cadedges", "box.brep", "-0"}, true, 1},
      {{"-cad", "box.brep", "-out", "box"}, false, 0},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line + (c.limited ? "(limited)" : ""));
    std::remove(dir.at("box.meshb").c_str());
    Outcome r;
    if (c.limited) {
      MemoryLimit limit("1048576");
      r = zubel4(dir.path, c.args, onDisplay());
    } else {
      r = zubel4(dir.path, c.args, onDisplay());
    }
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.out.find(said) != std::string::npos, c.limited) << r.out;
    EXPECT_EQ(dir.has("box.meshb"), c.status == 0 && c.args[2] == "-out");
  }
}

// A cylinder with a cylinder bored across it, each placed by a rotation (a location, as DRAW's
// trotate places a shape), cut and written as BREP: the faces of the two solids share the
// intersection curves. Its tessellation, merged with -mergevertices -dist 0, has no open side.
TEST(CADModes, ABooleanOfPlacedSolidsClosesUnderAnExactMerge) {
  WorkDir dir;
  auto placed = [](const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& axis, double angle) {
    gp_Trsf rotation;
    rotation.SetRotation(gp_Ax1(origin, axis), angle);
    return BRepBuilderAPI_Transform(shape, rotation, false).Shape();
  };
  const TopoDS_Shape body = placed(BRepPrimAPI_MakeCylinder(1.0, 4.0).Shape(), gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3), 0.37);
  const TopoDS_Shape bore = placed(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -2), gp_Dir(0, 0, 1)), 0.5, 4.0).Shape(),
                                   gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2), 1.1);
  ASSERT_TRUE(BRepTools::Write(BRepAlgoAPI_Cut(body, bore).Shape(), dir.at("crossed.brep").c_str()));
  Outcome r = zubel4(dir.path, {"-cad", "crossed.brep", "20", "0.2", "0.01", "-out", "crossed"}, onDisplay());
  ASSERT_EQ(r.status, 0) << r.out;
  r = zubel4(dir.path, {"-mergevertices", "crossed.meshb", "-dist", "0", "-out", "merged"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_GT(openSides(dir.at("crossed.meshb")), 0);
  EXPECT_EQ(openSides(dir.at("merged.meshb")), 0);
}

// The shipped example, drawn by -movie, shows curved sides: its outer boundary is a circle
// through eight vertices, and the picture covers points between each straight chord and the
// circle. The scale is read from the picture: the ring spans the disc of radius 1, whose
// leftmost, rightmost, lowest and highest points are vertices.
// The shipped example's files copied into dir.
void copyExample(const WorkDir &dir) {
  for (const char *f : {"annulus_p3.meshb", "annulus_p3.solb", "annulus_p3.state"}) {
    std::ifstream in(std::string(ZUB_EXAMPLE_DIR) + "/" + f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    ASSERT_FALSE(s.str().empty()) << f;
    dir.write(f, s.str());
  }
}

// The picture of the example and where the ring lies in it: its centre and outer radius in
// pixels, read from the extent of what is not background below the palette bar and its labels
// (the top 15 % of the picture).
struct Ring {
  QImage picture;
  QRgb background = 0;
  double cx = 0, cy = 0, radius = 0;
};

void findRing(const std::string &path, Ring *ring) {
  ring->picture = QImage(QString::fromStdString(path));
  const QImage &picture = ring->picture;
  ASSERT_FALSE(picture.isNull());
  ring->background = picture.pixel(2, picture.height() - 3);
  int x0 = picture.width(), x1 = -1, y0 = picture.height(), y1 = -1;
  for (int y = picture.height() * 15 / 100; y < picture.height(); y++)
    for (int x = 0; x < picture.width(); x++)
      if (picture.pixel(x, y) != ring->background) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  ASSERT_GT(x1, x0);
  ring->cx = 0.5 * (x0 + x1), ring->cy = 0.5 * (y0 + y1), ring->radius = 0.25 * ((x1 - x0) + (y1 - y0));
  EXPECT_NEAR(x1 - x0, y1 - y0, 4) << "the ring is round on screen: " << x0 << " " << x1 << " " << y0 << " " << y1;
}

TEST(ShippedExample, MovieShowsItsCurvedBoundary) {
  WorkDir dir;
  copyExample(dir);
  dir.write("zubel.movie", "annulus_p3.meshb annulus_p3.meshb annulus.png\n");
  Outcome r = zubel4(dir.path, {"-movie"}, onDisplay());
  ASSERT_EQ(r.status, 0) << r.out;
  Ring ring;
  findRing(dir.at("annulus.png"), &ring);
  const QImage &picture = ring.picture;
  const QRgb background = ring.background;
  const double cx = ring.cx, cy = ring.cy, radius = ring.radius;
  // Between two boundary vertices (every 45 degrees) the chord lies at cos(22.5) = 0.924 of the
  // radius; the point at 0.965 lies outside every chord and inside the circle.
  const double pi = 3.141592653589793;
  for (int k = 0; k < 8; k++) {
    const double a = (22.5 + 45 * k) * pi / 180;
    const int x = (int)std::lround(cx + 0.965 * radius * std::cos(a));
    const int y = (int)std::lround(cy - 0.965 * radius * std::sin(a));
    EXPECT_NE(picture.pixel(x, y), background) << "between vertices " << k << " and " << k + 1;
    // Just outside the circle there is nothing.
    const int xo = (int)std::lround(cx + 1.06 * radius * std::cos(a));
    const int yo = (int)std::lround(cy - 1.06 * radius * std::sin(a));
    EXPECT_EQ(picture.pixel(xo, yo), background) << "outside, at " << k;
  }
}

// With the example's own state file the field cos(pi x) cos(pi y) is shown in the rainbow
// colours: near -1 (blue) just inside the outer circle on the axes, where cos(pi r) is about
// -1, and near 0.3 to 0.45 (yellow to red) just outside the inner circle (radius 0.35). Each
// place is judged on the 5 x 5 pixels around it, so a mesh line through it does not decide.
TEST(ShippedExample, MovieWithItsStateShowsTheFieldColours) {
  WorkDir dir;
  copyExample(dir);
  dir.write("zubel.movie", "annulus_p3.meshb annulus_p3.solb annulus.png\n");
  Outcome r = zubel4(dir.path, {"-movie", "-state", "annulus_p3"}, onDisplay());
  ASSERT_EQ(r.status, 0) << r.out;
  Ring ring;
  findRing(dir.at("annulus.png"), &ring);
  auto share = [&](double rr, double degrees, bool (*looks)(QRgb)) {
    const double a = degrees * 3.141592653589793 / 180;
    const int x = (int)std::lround(ring.cx + rr * ring.radius * std::cos(a));
    const int y = (int)std::lround(ring.cy - rr * ring.radius * std::sin(a));
    int n = 0;
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++) n += looks(ring.picture.pixel(x + dx, y + dy)) ? 1 : 0;
    return n;
  };
  auto blue = [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 60; };
  auto warm = [](QRgb c) { return qRed(c) > 180 && qBlue(c) < 60; };
  for (int k = 0; k < 4; k++) {
    // Off the straight element sides, which lie every 45 degrees.
    const double a = 90 * k + 8;
    EXPECT_GE(share(0.95, a, blue), 15) << "outer, at " << a << " degrees";
    EXPECT_GE(share(0.40, a, warm), 15) << "inner, at " << a << " degrees";
  }
}

}  // namespace
