// The conversion of CGNS files: where its outputs go and what they are named, and the fields it
// carries or refuses, with the folder before and after each run.
#include <map>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/cgns/cgns_fixture.h"

using namespace apptest;

namespace {

bool contains(const std::string &out, const std::string &text) { return out.find(text) != std::string::npos; }

// What a file holds: one tetrahedron (vertices 1 to 4) with a vertex field p = 1.5, 2.5, 3.5,
// 4.5; with `boundary` also its four faces in one MIXED section after it and a cell-centred
// field q = 7.25. `badField`: the faces come first and the zone counts two cells, so q holds
// two values for the one cell, numbered 5: neither one value per cell nor one per element
// number.
struct CgnsContent {
  bool boundary = false;
  bool badField = false;
};

void writeCgns(const std::string &path, const CgnsContent &c = {}) {
  cgnstest::Writer w(path);
  const int z = w.zoneAt({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, c.badField ? 2 : 1);
  const std::vector<cgsize_t> faces = {CGNS_ENUMV(TRI_3), 1, 3, 2, CGNS_ENUMV(TRI_3), 1, 2, 4,
                                       CGNS_ENUMV(TRI_3), 2, 3, 4, CGNS_ENUMV(TRI_3), 1, 4, 3};
  if (c.badField) w.mixed(z, 1, faces, 4);
  w.section(z, CGNS_ENUMV(TETRA_4), c.badField ? 5 : 1, c.badField ? 5 : 1, {1, 2, 3, 4});
  if (c.boundary && !c.badField) w.mixed(z, 2, faces, 4);
  int s = 0, f = 0;
  const double p[4] = {1.5, 2.5, 3.5, 4.5}, q[2] = {7.25, 8};
  EXPECT_EQ(cg_sol_write(w.fn, w.base, z, "Nodes", CGNS_ENUMV(Vertex), &s), 0) << cg_get_error();
  EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "p", p, &f), 0) << cg_get_error();
  if (c.boundary) {
    EXPECT_EQ(cg_sol_write(w.fn, w.base, z, "Cells", CGNS_ENUMV(CellCenter), &s), 0) << cg_get_error();
    EXPECT_EQ(cg_field_write(w.fn, w.base, z, s, CGNS_ENUMV(RealDouble), "q", q, &f), 0) << cg_get_error();
  }
}

struct NameCase {
  const char *label;
  std::vector<std::string> folders;           // made before the run
  std::map<std::string, std::string> before;  // files made before the run; "<cgns>" a CGNS file
  std::vector<std::string> args;
  int status;
  std::vector<std::string> after;  // every file and folder after the run
};

}  // namespace

// The outputs are named from the file's own name without its last extension, beside the
// input; -out names them for one file. A folder whose name holds ".cgns" is no part of the name,
// and a file of the working folder named like it stays as it was.
TEST(Convert, NamesItsOutputsFromTheFilesOwnName) {
  const NameCase cases[] = {
      {"a file in a folder named like a CGNS file",
       {"run.cgns.d"},
       {{"run.cgns.d/case.cgns", "<cgns>"}, {"run.meshb", "an earlier file"}},
       {"-convert", "run.cgns.d/case.cgns"},
       0,
       {"run.cgns.d/", "run.cgns.d/case.cgns", "run.cgns.d/case.meshb", "run.cgns.d/case.solb", "run.meshb"}},
      {"a plain name", {}, {{"case.cgns", "<cgns>"}}, {"-convert", "case.cgns"}, 0,
       {"case.cgns", "case.meshb", "case.solb"}},
      {"an HDF5 file named .hdf", {}, {{"case.hdf", "<cgns>"}}, {"-convert", "case.hdf", "-ascii"}, 0,
       {"case.hdf", "case.mesh", "case.sol"}},
      {"a name of two dots in a folder", {"d"}, {{"d/case.v2.cgns", "<cgns>"}}, {"-convert", "d/case.v2.cgns"}, 0,
       {"d/", "d/case.v2.cgns", "d/case.v2.meshb", "d/case.v2.solb"}},
      // ".cgns" inside the name stays in it: two such files keep two outputs.
      {"a name holding .cgns before its extension", {}, {{"my.cgnsdata.cgns", "<cgns>"}},
       {"-convert", "my.cgnsdata.cgns", "-ascii"}, 0, {"my.cgnsdata.cgns", "my.cgnsdata.mesh", "my.cgnsdata.sol"}},
      {"two names that differ after .cgns", {}, {{"a.cgns1.cgns", "<cgns>"}, {"a.cgns2.cgns", "<cgns>"}},
       {"-convert", "a.cgns1.cgns", "a.cgns2.cgns"}, 0,
       {"a.cgns1.cgns", "a.cgns1.meshb", "a.cgns1.solb", "a.cgns2.cgns", "a.cgns2.meshb", "a.cgns2.solb"}},
      {"-out", {"d"}, {{"d/case.cgns", "<cgns>"}}, {"-convert", "d/case.cgns", "-out", "conv.mesh", "-ascii"}, 0,
       {"conv.mesh", "conv.sol", "d/", "d/case.cgns"}},
      // The value of -out is a name, not a file to convert.
      {"-out named like a CGNS file", {}, {{"case.cgns", "<cgns>"}}, {"-convert", "case.cgns", "-out", "other.cgns"}, 0,
       {"case.cgns", "other.cgns.meshb", "other.cgns.solb"}},
      {"-out for two files", {}, {{"a.cgns", "<cgns>"}, {"b.cgns", "<cgns>"}},
       {"-convert", "a.cgns", "b.cgns", "-out", "c"}, 2, {"a.cgns", "b.cgns"}},
      {"two files of one output name", {}, {{"a.cgns", "<cgns>"}, {"a.hdf", "<cgns>"}},
       {"-convert", "a.cgns", "a.hdf"}, 2, {"a.cgns", "a.hdf"}},
      {"a mesh file in a folder named like a CGNS file", {"run.cgns.d"}, {{"run.cgns.d/m.meshb", "not read"}},
       {"-convert", "run.cgns.d/m.meshb"}, 2, {"run.cgns.d/", "run.cgns.d/m.meshb"}},
  };
  for (const NameCase &c : cases) {
    SCOPED_TRACE(c.label);
    WorkDir dir;
    for (const std::string &f : c.folders) ASSERT_EQ(mkdir(dir.at(f).c_str(), 0755), 0);
    for (const auto &f : c.before)
      if (f.second == "<cgns>")
        writeCgns(dir.at(f.first));
      else
        dir.write(f.first, f.second);
    const Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(dir.tree(), c.after) << r.out;
    for (const auto &f : c.before) {
      if (f.second == "<cgns>") continue;
      EXPECT_EQ(dir.read(f.first), f.second) << f.first;
    }
  }
}

// An output whose name still holds ".cgns" would be read back as a CGNS file: a line says so,
// and none is printed for a plain name.
TEST(Convert, NotesAnOutputNamedLikeACgnsFile) {
  WorkDir dir;
  writeCgns(dir.at("my.cgnsdata.cgns"));
  writeCgns(dir.at("case.cgns"));
  Outcome r = zubel4(dir.path, {"-convert", "my.cgnsdata.cgns"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  Note: my.cgnsdata.meshb holds \".cgns\" or \".hdf\" in its name, and this program "
                              "reads such a file as a CGNS file: rename it (or convert with -out) to open it\n"))
      << r.out;
  r = zubel4(dir.path, {"-convert", "case.cgns"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "Note:")) << r.out;
}

// A file whose boundary faces lie in a MIXED section after its tetrahedron: both fields reach
// the outputs, each value on its entity.
TEST(Convert, CarriesTheFieldsOfAFileWithAMixedBoundary) {
  WorkDir dir;
  writeCgns(dir.at("t.cgns"), {true, false});
  const Outcome r = zubel4(dir.path, {"-convert", "t.cgns", "-ascii"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "  %% INFO CGNS File Reader: 1 Fields at vertices and 1 Fields at elements are detected\n"))
      << r.out;
  Mesh m(dir.at("t.mesh"));
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  EXPECT_EQ(m.count(8), 1);
  EXPECT_EQ(m.count(5), 4);
  ASSERT_EQ(zub_OpenSolution(m.obj, dir.at("t.sol").c_str(), &m.st), 0) << m.st.msg;
  ASSERT_NE(m.obj->verSol, nullptr);
  EXPECT_EQ(std::vector<double>(m.obj->verSol->sol + 1, m.obj->verSol->sol + 5), (std::vector<double>{1.5, 2.5, 3.5, 4.5}));
  ASSERT_NE(m.obj->tetSol, nullptr);
  EXPECT_EQ(m.obj->tetSol->sol[1], 7.25);
  EXPECT_EQ(m.obj->triSol, nullptr);
}

// Fields the file holds and the reader refuses: the run ends with 1 and converts nothing, and
// the outputs of an earlier conversion stay as they were (a mesh written alone would take the
// earlier field file away).
TEST(Convert, FieldsThatCannotBeReadFailTheRun) {
  WorkDir dir;
  writeCgns(dir.at("t.cgns"), {true, true});
  dir.write("t.meshb", "earlier mesh");
  dir.write("t.solb", "earlier fields");
  const Outcome r = zubel4(dir.path, {"-convert", "t.cgns"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "  ## ERROR: the fields of t.cgns cannot be read; nothing is converted\n")) << r.out;
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"t.cgns", "t.meshb", "t.solb"}));
  EXPECT_EQ(dir.read("t.meshb"), "earlier mesh");
  EXPECT_EQ(dir.read("t.solb"), "earlier fields");
}
