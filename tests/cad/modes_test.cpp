// The CAD display modes as a user runs them, on the test's display: a body the kernel cannot
// tessellate is named, and a run that writes the tessellation then fails and leaves the file
// as it was; a CAD file that cannot be read is named with the reason; a face the mesher gave up
// on is said, and a splitting that did not end before ends. The models are made here with
// OpenCASCADE.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include "tests/app/app_fixture.h"
#include "tests/cad/fixtures.h"

using apptest::onDisplay;
using apptest::Outcome;
using apptest::WorkDir;

namespace {

bool holds(const Outcome& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

}  // namespace

// A box and a plane without bounds, as two bodies of one BREP file: the mesher cannot mesh
// the plane, and the second body is left out. Written with -out, the run ends with 1 and the
// file named keeps what it held (or stays absent); shown and ended with -0, the box is shown.
TEST(CadModes, ABodyThatCannotBeTessellatedFailsTheWrite) {
  const std::string named =
      "  ## ERROR: body 2 of 2 could not be tessellated: the mesher left a face of it without triangles "
      "(out of memory, or a surface it cannot mesh)\n";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* line;  // the run's own failure line, if any
  } cases[] = {
      {{"-cad", "parts.brep", "15", "0.5", "0.05", "-out", "keep.mesh"}, 1,
       "  ## ERROR: 1 of the model's bodies could not be tessellated: keep.mesh is not written\n"},
      {{"-cad", "parts.brep", "15", "0.5", "0.05", "-out", "new"}, 1,
       "  ## ERROR: 1 of the model's bodies could not be tessellated: new.meshb is not written\n"},
      {{"-cad", "parts.brep", "15", "0.5", "0.05", "-0"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    BRep_Builder builder;
    TopoDS_Compound parts;
    builder.MakeCompound(parts);
    builder.Add(parts, BRepPrimAPI_MakeBox(2, 1, 1).Shape());
    builder.Add(parts, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY())).Face());
    cadtest::writeShape(parts, dir.at("parts.brep"));
    const std::string earlier = "an earlier output, not a mesh\n";
    dir.write("keep.mesh", earlier);
    const Outcome r = apptest::zubel4(dir.path, c.args, onDisplay());
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(holds(r, named)) << r.out;
    if (c.line) {
      EXPECT_TRUE(holds(r, c.line)) << r.out;
    }
    EXPECT_EQ(dir.read("keep.mesh"), earlier);
    EXPECT_FALSE(dir.has("new.meshb"));
  }
}

// A file that is not there, a folder, an empty file, a STEP file that is none, IGES and BREP
// files cut short, an IGES file its reader faults on and a name without a CAD extension: each run ends
// with 1, the console names the file and why it cannot be read after the kernel's own line, and
// the output named keeps what it held. The first half of the IGES faces of the cylinder with a
// bore across it gave one face of six over keep.mesh with status 0, the first half of a
// sphere's BREP file never ended, the damaged IGES file crashed (status 139).
TEST(CadModes, AFileThatCannotBeReadIsNamedWithTheReason) {
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.step", "No such file or directory"},
      {"folder.step", "it is a folder, not a file"},
      {"empty.step", "the file is empty"},
      {"none.step", "the CAD reader found no model in the file (cut short, or not of the format its extension names)"},
      {"cut.igs", "it ends before its Terminate line: the file is cut short"},
      {"cut.brep", "it ends after 0 of its 9 shapes: the file is cut short"},
      {"damaged.iges", "OpenCASCADE's reader met a fault in it (Segmentation fault): the file is damaged"},
      {"box.txt", "a file format the CAD reader does not read"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    ASSERT_EQ(mkdir(dir.at("folder.step").c_str(), 0755), 0);
    dir.write("empty.step", "");
    dir.write("none.step", "ISO-10303-21;\nthis is not a model\nEND-ISO-10303-21;\n");
    cadtest::writeShape(BRepPrimAPI_MakeBox(2, 1, 1).Shape(), dir.at("box.igs"));
    for (const char* suffix : {"igs", "iges", "brep"}) {
      const std::string whole = std::string("whole.") + suffix;
      // Half a BREP file of a sphere (whose reader never ended on it).
      cadtest::writeShape(std::string(suffix) == "brep" ? cadtest::unitSphere() : cadtest::placedCrossedCylinders(),
                          dir.at(whole));
      const std::string text = dir.read(whole);
      dir.write(std::string("cut.") + suffix, text.substr(0, text.size() / 2));
    }
    // The IGES solids with the shell's first face a point: "514,<faces>,<first face>,...".
    std::string damaged = dir.read("whole.iges");
    const size_t shell = damaged.find("\n514,") + 1, first = damaged.find(',', shell + 4) + 1;
    const size_t end = damaged.find(',', first);
    damaged.replace(first, end - first, "1" + std::string(end - first - 1, ','));
    dir.write("damaged.iges", damaged);
    dir.write("box.txt", dir.read("box.igs"));
    const std::string earlier = "an earlier output, not a mesh\n";
    dir.write("keep.mesh", earlier);
    const Outcome r = apptest::zubel4(dir.path, {"-cad", c.name, "30", "0.5", "0.1", "-out", "keep.mesh"}, onDisplay());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(holds(r, std::string("EGADS: load Model failed \n  ## ERROR: the CAD file ") + c.name +
                             " cannot be read: " + c.reason + "\n"))
        << r.out;
    EXPECT_EQ(dir.read("keep.mesh"), earlier) << c.name;
  }
}

// IGES faces the mesher gives up on. A box with a hole at the size 1e4: the reader leaves the
// hole's wall with a (u, v) a period off along one circle, and the side 500 split its triangles
// without end. A cylinder with a bore along its axis at 1e3 (`-cad bore.igs 30 0 1`): the
// outer wall keeps 58 % of its area, said nowhere before. Each run ends, writes the
// tessellation, and says the face whose triangles miss its area; at the size 1 no face is said,
// nor of a sphere at 1e4 with a sag of 300, which kept 0.1 % of its area (it is meshed again
// with a finer sag).
TEST(CadModes, AFaceTheMesherGaveUpOnIsSaid) {
  const struct {
    std::function<TopoDS_Shape()> make;
    double scale;
    const char *side, *sag;
    const char* said;  // the line's start, or null where none is
  } cases[] = {
      {cadtest::boxWithHole, 1e4, "500", "50", "  %% face 7: its triangles have an area of "},
      {cadtest::boxWithHole, 1, "0.05", "0.005", nullptr},
      {[] {
         const TopoDS_Shape body = BRepPrimAPI_MakeCylinder(1, 2).Shape();
         return BRepAlgoAPI_Cut(body, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 0.5, 4).Shape()).Shape();
       },
       1e3, "0", "1", "  %% face 1: its triangles have an area of "},
      {[] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, 1e4, "0", "300", nullptr},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(0, 0, 0), c.scale);
    cadtest::writeShape(BRepBuilderAPI_Transform(c.make(), scaling, true).Shape(), dir.at("model.igs"));
    const Outcome r = apptest::zubel4(dir.path, {"-cad", "model.igs", "30", c.side, c.sag, "-out", "model"}, onDisplay());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(dir.has("model.meshb"));
    EXPECT_EQ(holds(r, "its triangles have an area of "), c.said != nullptr) << r.out;
    if (c.said) {
      EXPECT_TRUE(holds(r, c.said)) << r.out;
      EXPECT_TRUE(holds(r, "allows: part of the face is missing, or covered twice\n")) << r.out;
    }
  }
}
