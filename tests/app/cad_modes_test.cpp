// The CAD display modes run as a user starts them, on models OpenCASCADE makes here: a
// tessellation that would take more memory than is left ends the run with 1 before it is made,
// and a boolean of placed solids comes out closed under an exact merge of its vertices.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <gp_Trsf.hxx>

#include <map>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

RunOptions onDisplay() {
  RunOptions opt;
  opt.display = true;
  opt.timeoutSeconds = 240;
  return opt;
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

}  // namespace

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
