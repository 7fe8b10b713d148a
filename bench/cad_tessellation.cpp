// Tessellation of CAD bodies made here with OpenCASCADE, through the kernel's own call: a plate
// with 8 x 8 holes (many faces meeting on curved edges), a cylinder with a bore across it, both
// placed by rotations (the faces in frames of their own), a pyramid of 2,000 faces whose apex
// is a vertex of every one of them, a sphere (its sides from the poles split on meridians and
// every split checked against the surface's normal), and a torus written as IGES faces (its
// seam two edges whose points are joined). Each case is run several times; the median time
// and the triangle count are printed.
// Usage: bench_cad_tessellation [runs] (default 5).
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Trsf.hxx>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cad/cad.h"

namespace {

TopoDS_Shape placed(const TopoDS_Shape& shape, const gp_Pnt& origin, const gp_Dir& axis, double angle) {
  gp_Trsf rotation;
  rotation.SetRotation(gp_Ax1(origin, axis), angle);
  return BRepBuilderAPI_Transform(shape, rotation, false).Shape();
}

TopoDS_Shape plateWithHoles() {
  TopTools_ListOfShape arguments, tools;
  arguments.Append(placed(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 8, 8, 1).Shape(), gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1), 0.2));
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 8; j++)
      tools.Append(placed(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0.5 + i, 0.5 + j, -1), gp_Dir(0, 0, 1)), 0.25, 3).Shape(),
                          gp_Pnt(0, 0, 0), gp_Dir(1, 1, 1), 0.2));
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  return cut.Shape();
}

TopoDS_Shape crossedCylinders() {
  const TopoDS_Shape body = placed(BRepPrimAPI_MakeCylinder(1.0, 4.0).Shape(), gp_Pnt(0.1, 0.2, 0), gp_Dir(1, 0.1, 0.3), 0.37);
  const TopoDS_Shape bore = placed(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -2), gp_Dir(0, 0, 1)), 0.5, 4.0).Shape(),
                                   gp_Pnt(0, 0, 2), gp_Dir(0.3, 1, 0.2), 1.1);
  return BRepAlgoAPI_Cut(body, bore).Shape();
}

// A pyramid over a regular polygon of n sides: n triangular faces and the base.
TopoDS_Shape pyramid(int n) {
  BRepBuilderAPI_MakePolygon base;
  for (int i = 0; i < n; i++) {
    const double a = 2 * M_PI * i / n;
    base.Add(gp_Pnt(std::cos(a), std::sin(a), 0));
  }
  base.Close();
  BRepOffsetAPI_ThruSections loft(true, true);
  loft.AddWire(base.Wire());
  loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 1)).Vertex());
  loft.Build();
  return loft.Shape();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char folder[] = "/tmp/zubbenchcadXXXXXX";
  if (!mkdtemp(folder)) return 1;
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::vector<double> sides;
    double sag;
    // The file the model is written to: BREP, or IGES faces (OpenCASCADE's default form).
    const char* file;
  };
  const Case cases[] = {
      {"plate 8x8 holes", plateWithHoles, {0.2, 0.05}, 0.004, "model.brep"},
      {"crossed cylinders", crossedCylinders, {0.05, 0.02}, 0.004, "model.brep"},
      {"pyramid 2000 faces", [] { return pyramid(2000); }, {0.0, 0.05}, 0.002, "model.brep"},
      {"sphere", [] { return BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 1.5).Shape(); }, {0.05, 0.01}, 0.005, "model.brep"},
      {"torus of IGES faces", [] { return BRepPrimAPI_MakeTorus(2.0, 0.5).Shape(); }, {0.05, 0.02}, 0.005, "model.igs"},
  };
  egObject* context = nullptr;
  zub_CadOpen(&context);
  for (const Case& c : cases) {
    const std::string file = std::string(folder) + "/" + c.file;
    if (std::string(c.file) == "model.igs") {
      IGESControl_Controller::Init();
      IGESControl_Writer writer("MM", 0);
      writer.AddShape(c.make());
      writer.ComputeModel();
      if (!writer.Write(file.c_str())) return 1;
    } else {
      BRepTools::Write(c.make(), file.c_str());
    }
    egObject* model = nullptr;
    if (zub_CadLoadModel(context, 1, file.c_str(), &model) != ZUB_CAD_SUCCESS) return 1;
    int nbody = 0;
    egObject** bodies = nullptr;
    zub_CadGetTopology(model, &nbody, &bodies);
    for (double side : c.sides) {
      std::vector<double> times, checks;
      long triangles = 0;
      for (int r = 0; r < runs; r++) {
        const double params[3] = {side, c.sag, 15};
        const auto t0 = std::chrono::steady_clock::now();
        egObject* tess = nullptr;
        if (zub_CadMakeTessBody(bodies[0], params, &tess) != ZUB_CAD_SUCCESS) return 1;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        int nface = 0;
        egObject** faces = nullptr;
        zub_CadGetBodyTopos(bodies[0], ZUB_CAD_FACE, &nface, &faces);
        zub_CadFree(faces);
        triangles = 0;
        for (int f = 1; f <= nface; f++) {
          int npts = 0, ntri = 0;
          const double *xyz = nullptr, *uv = nullptr;
          const int* tris = nullptr;
          zub_CadGetTessFace(tess, f, &npts, &xyz, &uv, &ntri, &tris);
          triangles += ntri;
        }
        // The viewer asks every face shown whether its triangles miss its area (judged as the
        // tessellation is made, whose time holds it; here the asking alone).
        const auto c0 = std::chrono::steady_clock::now();
        for (int f = 1; f <= nface; f++) {
          double faceArea = 0, tessArea = 0;
          int misses = 0;
          zub_CadGetTessFaceArea(tess, f, &faceArea, &tessArea, &misses);
        }
        checks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - c0).count());
        zub_CadDeleteObject(tess);
      }
      std::sort(times.begin(), times.end());
      std::sort(checks.begin(), checks.end());
      std::printf("%-20s side %-5g %9ld triangles  median %.3f s  area check %.3f s\n", c.name, side, triangles,
                  times[times.size() / 2], checks[checks.size() / 2]);
    }
    zub_CadDeleteObject(model);
  }
  zub_CadClose(context);
  std::remove((std::string(folder) + "/model.brep").c_str());
  std::remove((std::string(folder) + "/model.igs").c_str());
  rmdir(folder);
  return 0;
}
