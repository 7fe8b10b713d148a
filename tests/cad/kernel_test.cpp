// The CAD kernel on models made here with OpenCASCADE's own builders and writers: a box, a
// cylinder, a box with a hole, a cube with rounded edges and a sphere, written as STEP, IGES and
// BREP. Expected values come from the shapes' dimensions: face counts, boxes, areas and volumes
// worked out by hand, and the exact surfaces the tessellations' points must lie on.
#include "cad/cad_internal.h"
#include "tests/cad/fixtures.h"

using namespace cadtest;

TEST(CadKernel, LoadsStepIgesAndBrepWithTheirFacesAndBoxes) {
  struct Case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    int faces, edges;
    double box[6];
  };
  const Case cases[] = {
      {"box", boxShape, 6, 12, {1, 2, 3, 11, 42, 8}},
      // Lateral face and two caps; the edges are the two circles and the seam.
      {"cylinder", cylinderShape, 3, 3, {-1, -1, 0, 1, 1, 2}},
      // Six plate faces and the hole's wall.
      {"plate", plateWithHole, 7, 15, {-2, -2, 0, 2, 2, 1}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    for (const char* suffix : {"step", "iges", "brep"}) {
      const std::string name = dir.file(std::string(c.name) + "." + suffix);
      writeShape(c.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      const std::vector<egObject*> bodies = bodiesOf(model);
      ASSERT_EQ(bodies.size(), 1u) << name;
      EXPECT_EQ(countOf(bodies[0], ZUB_CAD_FACE), c.faces) << name;
      EXPECT_EQ(countOf(bodies[0], ZUB_CAD_EDGE), c.edges) << name;
      double box[6];
      ASSERT_EQ(zub_CadGetBoundingBox(model, box), ZUB_CAD_SUCCESS);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << name << " " << i;
    }
  }
}

TEST(CadKernel, RefusesWhatItCannotRead) {
  TempDir dir;
  Kernel kernel;
  const std::string native = dir.file("part.egads");
  std::ofstream(native) << "binary model";
  const std::string garbage = dir.file("broken.step");
  std::ofstream(garbage) << "ISO-10303-21;\nthis is not a model\n";
  const std::string fifo = dir.file("pipe.step");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string name;
    int status;
  } cases[] = {
      {native, ZUB_CAD_UNSUPPORTED},
      {dir.file("model.obj"), ZUB_CAD_NOTFOUND},
      {dir.file("missing.step"), ZUB_CAD_NOTFOUND},
      {dir.path, ZUB_CAD_NOTFOUND},
      // A FIFO is never opened: reading it would block.
      {fifo, ZUB_CAD_NOTFOUND},
      {garbage, ZUB_CAD_READERR},
  };
  for (const auto& c : cases) {
    egObject* model = nullptr;
    EXPECT_EQ(zub_CadLoadModel(kernel.context, 1, c.name.c_str(), &model), c.status) << c.name;
    EXPECT_EQ(model, nullptr);
  }
}

TEST(CadKernel, ReadingPrintsNothing) {
  TempDir dir;
  for (const char* name : {"box.step", "box.iges"}) {
    writeShape(boxShape(), dir.file(name));
    Kernel kernel;
    testing::internal::CaptureStdout();
    egObject* model = kernel.load(dir.file(name));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(out, "") << name;
  }
}

TEST(CadKernel, TessellationLiesOnTheCylinderWithinSagAndSide) {
  TempDir dir;
  writeShape(cylinderShape(), dir.file("c.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("c.brep")))[0];
  const double side = 0.2, sag = 0.005;
  egObject* tess = tessellate(body, side, sag, 15);
  ASSERT_NE(tess, nullptr);
  int nface = 0;
  egObject** faces = nullptr;
  ASSERT_EQ(zub_CadGetBodyTopos(body, ZUB_CAD_FACE, &nface, &faces), ZUB_CAD_SUCCESS);
  for (int f = 1; f <= nface; ++f) {
    int npts, ntri;
    const double *xyz, *uv;
    const int* tris;
    ASSERT_EQ(zub_CadGetTessFace(tess, f, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_SUCCESS);
    ASSERT_GT(ntri, 0);
    double range[4];
    int periodic;
    ASSERT_EQ(zub_CadGetRange(faces[f - 1], range, &periodic), ZUB_CAD_SUCCESS);
    for (int i = 0; i < npts; ++i) {
      const double* p = &xyz[3 * i];
      const double r = std::hypot(p[0], p[1]);
      // Each point lies on the cylinder: on the wall or on a cap.
      const bool onWall = std::fabs(r - 1) < 1e-7;
      const bool onCap = (std::fabs(p[2]) < 1e-7 || std::fabs(p[2] - 2) < 1e-7) && r < 1 + 1e-7;
      EXPECT_TRUE(onWall || onCap) << p[0] << " " << p[1] << " " << p[2];
      // Its surface parameters evaluate to it.
      double eval[18];
      ASSERT_EQ(zub_CadEvaluate(faces[f - 1], &uv[2 * i], eval), ZUB_CAD_SUCCESS);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(eval[k], p[k], 1e-9);
      EXPECT_GE(uv[2 * i], range[0] - 1e-9);
      EXPECT_LE(uv[2 * i], range[1] + 1e-9);
    }
    for (int t = 0; t < ntri; ++t) {
      const double* v[3];
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(tris[3 * t + k], 1);
        ASSERT_LE(tris[3 * t + k], npts);
        v[k] = &xyz[3 * (tris[3 * t + k] - 1)];
      }
      for (int k = 0; k < 3; ++k) {
        const double* a = v[k];
        const double* b = v[(k + 1) % 3];
        EXPECT_LE(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])),
                  side * (1 + 1e-9));
      }
      // The centroid of a wall triangle sits inside the wall by no more than the sag.
      const double cx = (v[0][0] + v[1][0] + v[2][0]) / 3, cy = (v[0][1] + v[1][1] + v[2][1]) / 3;
      if (std::fabs(std::hypot(v[0][0], v[0][1]) - 1) < 1e-7 && std::fabs(std::hypot(v[1][0], v[1][1]) - 1) < 1e-7 &&
          std::fabs(std::hypot(v[2][0], v[2][1]) - 1) < 1e-7) {
        EXPECT_LE(1 - std::hypot(cx, cy), sag);
      }
    }
  }
  zub_CadFree(faces);
  // Every face there and turned outward: the triangles enclose the cylinder's volume, less
  // what the chords cut off the round wall (at most 2 pi r sag h).
  const double volume = enclosedVolume(body, tess);
  EXPECT_LE(volume, 2 * kPi + 1e-9);
  EXPECT_GE(volume, 2 * kPi - 2 * kPi * sag * 2);
  // Edge segments are no longer than the side, and lie on the circles or the seam.
  const int nedge = countOf(body, ZUB_CAD_EDGE);
  for (int e = 1; e <= nedge; ++e) {
    int npts;
    const double *xyz, *t;
    ASSERT_EQ(zub_CadGetTessEdge(tess, e, &npts, &xyz, &t), ZUB_CAD_SUCCESS);
    ASSERT_GE(npts, 2);
    for (int i = 0; i < npts; ++i) EXPECT_NEAR(std::hypot(xyz[3 * i], xyz[3 * i + 1]), 1.0, 1e-9);
    for (int i = 1; i < npts; ++i) {
      const double* a = &xyz[3 * (i - 1)];
      const double* b = &xyz[3 * i];
      EXPECT_LE(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2])),
                side * (1 + 1e-9));
    }
  }
  int npts;
  const double *xyz, *uv;
  const int* tris;
  int ntri;
  EXPECT_EQ(zub_CadGetTessFace(tess, 0, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_INDEX);
  EXPECT_EQ(zub_CadGetTessFace(tess, nface + 1, &npts, &xyz, &uv, &ntri, &tris), ZUB_CAD_INDEX);
  EXPECT_EQ(zub_CadGetTessEdge(tess, nedge + 1, &npts, &xyz, &uv), ZUB_CAD_INDEX);
}

TEST(CadKernel, TessellationsEncloseTheirSolids) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double volume, sagLoss;
  } cases[] = {
      {"box", boxShape, 10 * 40 * 5, 0},
      // The hole's chords add a little volume: up to the hole's wall area times the sag.
      {"plate", plateWithHole, 16 - kPi, 2 * kPi * 1 * 0.01},
  };
  TempDir dir;
  for (const auto& c : cases) {
    writeShape(c.make(), dir.file("m.brep"));
    Kernel kernel;
    egObject* body = bodiesOf(kernel.load(dir.file("m.brep")))[0];
    // Side 0: any length; angle 0: no angle criterion.
    for (const double side : {0.0, 1.0}) {
      egObject* tess = tessellate(body, side, 0.01, side > 0 ? 15 : 0);
      ASSERT_NE(tess, nullptr);
      const double volume = enclosedVolume(body, tess);
      EXPECT_GE(volume, c.volume - 1e-7) << c.name;
      EXPECT_LE(volume, c.volume + c.sagLoss + 1e-7) << c.name;
      EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
    }
  }
}

TEST(CadKernel, EvaluationGivesDerivativesAndFaceSense) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("b.brep")))[0];
  int nface;
  egObject** faces;
  ASSERT_EQ(zub_CadGetBodyTopos(body, ZUB_CAD_FACE, &nface, &faces), ZUB_CAD_SUCCESS);
  double box[6];
  ASSERT_EQ(zub_CadGetBoundingBox(body, box), ZUB_CAD_SUCCESS);
  const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  for (int f = 0; f < nface; ++f) {
    EXPECT_TRUE(faces[f]->mtype == 1 || faces[f]->mtype == -1);
    double range[4];
    int periodic;
    ASSERT_EQ(zub_CadGetRange(faces[f], range, &periodic), ZUB_CAD_SUCCESS);
    EXPECT_EQ(periodic, 0);
    const double uv[2] = {(range[0] + range[1]) / 2, (range[2] + range[3]) / 2};
    double r[18];
    ASSERT_EQ(zub_CadEvaluate(faces[f], uv, r), ZUB_CAD_SUCCESS);
    // Plane faces: second derivatives vanish; the sense-corrected normal points away from the
    // box's centre.
    for (int k = 9; k < 18; ++k) EXPECT_NEAR(r[k], 0, 1e-12);
    const double n[3] = {r[4] * r[8] - r[5] * r[7], r[5] * r[6] - r[3] * r[8], r[3] * r[7] - r[4] * r[6]};
    const double out = faces[f]->mtype * (n[0] * (r[0] - centre[0]) + n[1] * (r[1] - centre[1]) + n[2] * (r[2] - centre[2]));
    EXPECT_GT(out, 0) << "face " << f + 1;
  }
  zub_CadFree(faces);
}

TEST(CadKernel, ScalingCopiesMapTheModel) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.step"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("b.step"));
  const struct {
    double m[12];
    double box[6];
  } cases[] = {
      {{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0}, {2, 4, 6, 22, 84, 16}},
      {{1, 0, 0, 5, 0, 1, 0, -2, 0, 0, 1, 1}, {6, 0, 4, 16, 40, 9}},
      // Not a similarity: stretched along x only.
      {{3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {3, 2, 3, 33, 42, 8}},
  };
  for (const auto& c : cases) {
    egObject *transform = nullptr, *mapped = nullptr, *copy = nullptr;
    ASSERT_EQ(zub_CadMakeTransform(kernel.context, c.m, &transform), ZUB_CAD_SUCCESS);
    ASSERT_EQ(zub_CadCopyObject(model, transform, &mapped), ZUB_CAD_SUCCESS);
    ASSERT_EQ(zub_CadCopyObject(mapped, nullptr, &copy), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadDeleteObject(transform), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadDeleteObject(mapped), ZUB_CAD_SUCCESS);
    double box[6];
    ASSERT_EQ(zub_CadGetBoundingBox(copy, box), ZUB_CAD_SUCCESS);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
    egObject* body = bodiesOf(copy)[0];
    egObject* tess = tessellate(body, 0, 0.01, 15);
    const double volume = (c.box[3] - c.box[0]) * (c.box[4] - c.box[1]) * (c.box[5] - c.box[2]);
    EXPECT_NEAR(enclosedVolume(body, tess), volume, 1e-6 * volume);
  }
  const double singular[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  egObject* transform = nullptr;
  EXPECT_EQ(zub_CadMakeTransform(kernel.context, singular, &transform), ZUB_CAD_GEOMERR);
  EXPECT_EQ(transform, nullptr);
}

TEST(CadKernel, BoxIntersectionKeepsThePartInside) {
  TempDir dir;
  writeShape(boxShape(), dir.file("b.brep"));  // (1, 2, 3) to (11, 42, 8)
  Kernel kernel;
  egObject* model = kernel.load(dir.file("b.brep"));
  const struct {
    double cut[6];
    int status;
    double box[6];
  } cases[] = {
      {{6, 0, 0, 100, 100, 100}, ZUB_CAD_SUCCESS, {6, 2, 3, 11, 42, 8}},
      {{0, 0, 0, 100, 100, 100}, ZUB_CAD_SUCCESS, {1, 2, 3, 11, 42, 8}},
      {{50, 50, 50, 1, 1, 1}, ZUB_CAD_GEOMERR, {}},
  };
  for (const auto& c : cases) {
    egObject *solid = nullptr, *result = nullptr;
    ASSERT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, c.cut, &solid), ZUB_CAD_SUCCESS);
    EXPECT_EQ(zub_CadSolidBoolean(model, solid, ZUB_CAD_INTERSECTION, &result), c.status);
    if (c.status != ZUB_CAD_SUCCESS) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    double box[6];
    ASSERT_EQ(zub_CadGetBoundingBox(result, box), ZUB_CAD_SUCCESS);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], c.box[i], 1e-6) << i;
  }
  const double flat[6] = {0, 0, 0, 1, 0, 1};
  egObject* solid = nullptr;
  EXPECT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, flat, &solid), ZUB_CAD_RANGERR);
  const double unit[6] = {0, 0, 0, 1, 1, 1};
  EXPECT_EQ(zub_CadMakeSolidBody(kernel.context, 2, unit, &solid), ZUB_CAD_UNSUPPORTED);
  ASSERT_EQ(zub_CadMakeSolidBody(kernel.context, ZUB_CAD_BOX, unit, &solid), ZUB_CAD_SUCCESS);
  egObject* result = nullptr;
  EXPECT_EQ(zub_CadSolidBoolean(model, solid, 1, &result), ZUB_CAD_UNSUPPORTED);
}

TEST(CadKernel, SavesThroughATemporaryAndReadsBack) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("p.brep"));
  for (const char* name : {"out.step", "out.STP", "out.iges", "out.brep"}) {
    ASSERT_EQ(zub_CadSaveModel(model, dir.file(name).c_str()), ZUB_CAD_SUCCESS) << name;
    egObject* back = kernel.load(dir.file(name));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(countOf(bodiesOf(back)[0], ZUB_CAD_FACE), 7) << name;
  }
  // A failed write leaves what was there.
  const std::string keep = dir.file("keep.step");
  std::ofstream(keep) << "old content";
  EXPECT_EQ(zub_CadSaveModel(model, (dir.file("keep.step") + "/x.step").c_str()), ZUB_CAD_WRITERR);
  EXPECT_EQ(zub_CadSaveModel(model, dir.file("no/such/folder.step").c_str()), ZUB_CAD_WRITERR);
  EXPECT_EQ(zub_CadSaveModel(model, dir.file("model.egads").c_str()), ZUB_CAD_UNSUPPORTED);
  EXPECT_EQ(slurp(keep), "old content");
  // No temporary is left behind.
  std::string listing;
  FILE* ls = popen(("ls -A '" + dir.path + "'").c_str(), "r");
  char line[256];
  while (fgets(line, sizeof line, ls)) listing += line;
  pclose(ls);
  EXPECT_EQ(listing.find(".zubcad"), std::string::npos) << listing;
}

TEST(CadKernel, BodiesOfACompoundAreNumberedInOrder) {
  TempDir dir;
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, boxShape());
  builder.Add(compound, cylinderShape());
  writeShape(compound, dir.file("two.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("two.brep"));
  const std::vector<egObject*> bodies = bodiesOf(model);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(countOf(bodies[0], ZUB_CAD_FACE), 6);
  EXPECT_EQ(countOf(bodies[1], ZUB_CAD_FACE), 3);
  // A model's body lives as long as its model.
  EXPECT_EQ(zub_CadDeleteObject(bodies[0]), ZUB_CAD_BADOBJ);
  EXPECT_EQ(zub_CadDeleteObject(model), ZUB_CAD_SUCCESS);
  EXPECT_EQ(zub_CadDeleteObject(nullptr), ZUB_CAD_NULLOBJ);
}

// Neighbouring faces must meet point for point on their shared edges, straight or curved, and at
// a seam or a pole of one face, whatever splitting the side length asks for: none (0, and 10,
// longer than any side), only on straight edges, or on every edge. Exact surfaces, areas and
// volumes by hand: the hole's wall has radius 0.5; the rounded cube is the set of points at
// 0.3 from the cube [0.3, 1.7]^3 (b = 1.4: six b x b squares, twelve quarter cylinders of
// length b, eight eighth spheres); the sphere has radius 1.
TEST(CadKernel, TessellatedSolidsCloseAlongCurvedEdges) {
  constexpr double r = 0.3, b = 1.4;
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    // Distance to the exact surface near it, negative inside.
    std::function<double(const double*)> distance;
    double area, volume, curvedArea, smallestRadius;
  } models[] = {
      {"hole", boxWithHole,
       [](const double* p) {
         const double box = std::max({std::fabs(p[0] - 1) - 1, std::fabs(p[1] - 1) - 1, std::fabs(p[2] - 0.5) - 0.5});
         return std::max(box, 0.5 - std::hypot(p[0] - 1, p[1] - 1));
       },
       16 + kPi / 2, 4 - kPi / 4, kPi, 0.5},
      {"rounded", roundedCube,
       [](const double* p) {
         double d2 = 0;
         for (int k = 0; k < 3; ++k) {
           const double d = std::max({0.3 - p[k], p[k] - 1.7, 0.0});
           d2 += d * d;
         }
         return std::sqrt(d2) - 0.3;
       },
       6 * b * b + 6 * kPi * r * b + 4 * kPi * r * r,
       b * b * b + 6 * b * b * r + 3 * kPi * r * r * b + 4 * kPi * r * r * r / 3, 6 * kPi * r * b + 4 * kPi * r * r, r},
      {"sphere", unitSphere, [](const double* p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 1; },
       4 * kPi, 4 * kPi / 3, 4 * kPi, 1.0},
  };
  // With a sag of 0.01 and no angle criterion the mesher cuts the round edges into chords of
  // 0.094 (rounds), 0.136 (hole) and 0.196 (the sphere's seam): sides of 0.3 split only the
  // straight edges, 0.12 the hole and the seam too, 0.08 every edge. Last, the defaults of a
  // model of size 2 (chords of 7.5 degrees, split on the hole and the seam), on one form.
  const struct {
    double side, sag, angle;
    bool bothForms;
  } sizes[] = {{0, 0.01, 0, true},    {10, 0.01, 0, true},   {0.3, 0.01, 0, true},
               {0.12, 0.01, 0, true}, {0.08, 0.01, 0, true}, {0.05, 0.002, 15, false}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"step", "brep"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      egObject* body = bodiesOf(model)[0];
      for (const auto& p : sizes) {
        if (!p.bothForms && std::string(suffix) != "step") continue;
        const double side = p.side, sag = p.sag;
        SCOPED_TRACE(name + " side " + std::to_string(side) + " sag " + std::to_string(sag));
        egObject* tess = tessellate(body, side, sag, p.angle);
        ASSERT_NE(tess, nullptr);
        const Surface s = gather(body, tess);
        // Closed with a tolerance far below the sag, and every merged pair equal to the bit, as
        // a merge of coincident vertices with distance 0 needs; the edges run along the
        // triangles' sides.
        const Closure c = closureOf(s, 1e-9);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_EQ(c.inexact, 0);
        EXPECT_EQ(c.segmentsOff, 0);
        // Points on the exact surface; facets within the sag of it (the mesher keeps its own
        // deflection only roughly, hence twice).
        int offSurface = 0, offSag = 0;
        for (size_t i = 0; i < s.xyz.size(); i += 3) offSurface += std::fabs(m.distance(&s.xyz[i])) > 1e-6;
        double area = 0, volume = 0, longest = 0;
        for (size_t t = 0; t < s.tris.size(); t += 3) {
          const double* v[3] = {&s.xyz[3 * s.tris[t]], &s.xyz[3 * s.tris[t + 1]], &s.xyz[3 * s.tris[t + 2]]};
          double e[3][3], centroid[3];
          for (int k = 0; k < 3; ++k) {
            centroid[k] = (v[0][k] + v[1][k] + v[2][k]) / 3;
            for (int j = 0; j < 3; ++j) e[j][k] = v[(j + 1) % 3][k] - v[j][k];
          }
          for (int j = 0; j < 3; ++j) longest = std::max(longest, std::sqrt(e[j][0] * e[j][0] + e[j][1] * e[j][1] + e[j][2] * e[j][2]));
          const double n[3] = {e[0][1] * e[1][2] - e[0][2] * e[1][1], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                               e[0][0] * e[1][1] - e[0][1] * e[1][0]};
          area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
          volume += (n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2]) / 6;
          offSag += std::fabs(m.distance(centroid)) > 2 * sag;
        }
        EXPECT_EQ(offSurface, 0);
        EXPECT_EQ(offSag, 0);
        if (side > 0 && side < 10) {
          EXPECT_LE(longest, side * (1 + 1e-9));
        }
        // Chords within the sag of the curved faces: the volume moves by at most the sag over
        // their area, the area by the relative lean of a facet, 2 sag / radius.
        EXPECT_NEAR(volume, m.volume, sag * m.curvedArea);
        EXPECT_NEAR(area, m.area, 2 * sag / m.smallestRadius * m.curvedArea);
        EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
      }
    }
  }
}

// An edge inside a face, with the face's triangles on both sides of it: a 2 x 2 square with a
// circle of radius 0.5 drawn in it. Both sides' triangles get the same points on the circle,
// and the only sides of one triangle are on the square's border.
TEST(CadKernel, EdgesInsideAFaceAreSplitOnceForBothSides) {
  const TopoDS_Face plate = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face();
  const TopoDS_Edge circle = BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 0.5)).Edge();
  TopoDS_Face face = TopoDS::Face(plate.EmptyCopied());
  BRep_Builder builder;
  for (TopExp_Explorer it(plate, TopAbs_WIRE); it.More(); it.Next()) builder.Add(face, it.Current());
  builder.Add(face, BRepBuilderAPI_MakeWire(circle).Wire().Oriented(TopAbs_INTERNAL));
  TempDir dir;
  writeShape(face, dir.file("drawn.brep"));
  Kernel kernel;
  egObject* model = kernel.load(dir.file("drawn.brep"));
  ASSERT_NE(model, nullptr);
  egObject* body = bodiesOf(model)[0];
  ASSERT_EQ(countOf(body, ZUB_CAD_FACE), 1);
  auto onSquare = [](const double* p) { return std::fabs(std::fabs(p[0]) - 1) < 1e-12 || std::fabs(std::fabs(p[1]) - 1) < 1e-12; };
  // The mesher's chords on the circle are 0.1 long: the side of 0.3 splits only the square's
  // border, 0.05 the circle too.
  for (const double side : {0.0, 0.3, 0.05}) {
    SCOPED_TRACE("side " + std::to_string(side));
    egObject* tess = tessellate(body, side, 0.01, 0);
    ASSERT_NE(tess, nullptr);
    const Surface s = gather(body, tess);
    const Closure c = closureOf(s, 1e-9, onSquare);
    EXPECT_EQ(c.usedOnce, 0);
    EXPECT_EQ(c.usedMore, 0);
    EXPECT_EQ(c.collapsed, 0);
    EXPECT_EQ(c.segmentsOff, 0);
    int offCircle = 0;
    for (size_t i = 3 * s.facePoints; i < s.xyz.size(); i += 3) {
      if (!onSquare(&s.xyz[i])) offCircle += std::fabs(std::hypot(s.xyz[i], s.xyz[i + 1]) - 0.5) > 1e-12;
    }
    EXPECT_EQ(offCircle, 0);
    EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
  }
}

// Solids placed by locations, and booleans of them (as DRAW's trotate and bcut make them): each
// face keeps the mesher's points in its own frame, and differently placed faces share edges. The
// surfaces close under a merge of the points equal to the bit, at every splitting, on both
// forms; a rounded cube and a sphere, placed, keep their blends' corners and poles closed too.
// The crossed cylinders also at a thousandth and at 10^5 times their size, the sizes scaled.
TEST(CadKernel, PlacedSolidsCloseUnderAnExactMerge) {
  auto scaled = [](const TopoDS_Shape& shape, double factor) {
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(0, 0, 0), factor);
    return BRepBuilderAPI_Transform(shape, scaling, true).Shape();
  };
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double scale;
  } models[] = {
      {"crossed", placedCrossedCylinders, 1},
      {"small", [&] { return placed(scaled(placedCrossedCylinders(), 1e-3), gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0), 0.3); }, 1e-3},
      {"large", [&] { return placed(scaled(placedCrossedCylinders(), 1e5), gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0), 0.3); }, 1e5},
      {"hole", placedBoxWithHole, 1},
      {"rounded", [] { return placed(roundedCube(), gp_Pnt(1, 1, 1), gp_Dir(2, -1, 1), 0.9); }, 1},
      {"sphere", [] { return placed(unitSphere(), gp_Pnt(0.3, 0, 0), gp_Dir(0.2, 1, 0.4), 2.1); }, 1},
  };
  const struct {
    double side, sag, angle;
  } sizes[] = {{0, 0.01, 0}, {0.3, 0.01, 0}, {0.1, 0.004, 15}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"brep", "step"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* body = bodiesOf(kernel.load(name))[0];
      for (const auto& p : sizes) {
        // The scaled copies on one form and without the finest sides, for time.
        if (m.scale != 1 && (std::string(suffix) != "brep" || p.side == 0.1)) continue;
        SCOPED_TRACE(name + " side " + std::to_string(p.side));
        egObject* tess = tessellate(body, p.side * m.scale, p.sag * m.scale, p.angle);
        ASSERT_NE(tess, nullptr);
        const Closure c = closureOf(gather(body, tess), 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_EQ(c.segmentsOff, 0);
        EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
      }
    }
  }
}

// Faces that share no edge with another face: none in a solid, every one in an IGES file of
// separate faces (OpenCASCADE's default IGES form, .igs here), whose tessellation then stays
// open along every edge; a sphere's one face meets only itself, at its seam.
TEST(CadKernel, CountsTheFacesThatShareNoEdge) {
  TempDir dir;
  BRep_Builder builder;
  TopoDS_Compound boxAndSquare;
  builder.MakeCompound(boxAndSquare);
  builder.Add(boxAndSquare, boxShape());
  builder.Add(boxAndSquare, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face());
  const struct {
    const char* name;
    TopoDS_Shape shape;
    int loose, faces;
  } cases[] = {
      {"hole.igs", boxWithHole(), 7, 7},        {"hole.iges", boxWithHole(), 0, 7},
      {"hole.step", boxWithHole(), 0, 7},       {"sphere.brep", unitSphere(), 1, 1},
      {"two.brep", boxAndSquare, 1, 7},         {"cylinder.igs", cylinderShape(), 3, 3},
  };
  for (const auto& c : cases) {
    writeShape(c.shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr) << c.name;
    int loose = -1, faces = -1;
    ASSERT_EQ(zub_CadGetLooseFaces(model, &loose, &faces), ZUB_CAD_SUCCESS) << c.name;
    EXPECT_EQ(loose, c.loose) << c.name;
    EXPECT_EQ(faces, c.faces) << c.name;
  }
  Kernel kernel;
  egObject* model = kernel.load(dir.file("hole.igs"));
  // One body per face, each closed on nothing: its border sides are used once.
  int open = 0;
  for (egObject* body : bodiesOf(model)) {
    egObject* tess = tessellate(body, 0.3, 0.01, 15);
    ASSERT_NE(tess, nullptr);
    open += closureOf(gather(body, tess), 0).usedOnce;
  }
  EXPECT_GT(open, 0);
  int loose = 0, faces = 0;
  EXPECT_EQ(zub_CadGetLooseFaces(bodiesOf(model)[0], &loose, &faces), ZUB_CAD_BADOBJ);
  EXPECT_EQ(zub_CadGetLooseFaces(nullptr, &loose, &faces), ZUB_CAD_NULLOBJ);
}

// A seam given as two edges, one per side, as an IGES file of separate faces (.igs) gives a
// sphere's and a torus's: the two sides take the same points, so the surface closes under a
// merge of the points equal to the bit, as the same models in BREP (one seam edge used twice)
// do. Areas against the closed forms (4 pi r^2, 4 pi^2 R r), within the facets' lean
// 2 sag / r.
TEST(CadKernel, SeamsGivenAsTwoEdgesClose) {
  const struct {
    const char* name;
    std::function<TopoDS_Shape()> make;
    double area, radius;
    int openEdges;
  } models[] = {
      {"sphere", unitSphere, 4 * kPi, 1.0, 0},
      {"torus", [] { return BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0.5, -1, 2), gp::DZ()), 2.0, 0.5).Shape(); },
       4 * kPi * kPi * 2.0 * 0.5, 0.5, 0},
  };
  const struct {
    double side, sag;
  } sizes[] = {{0, 0.01}, {0.3, 0.002}, {0.125, 0.005}};
  TempDir dir;
  for (const auto& m : models) {
    for (const char* suffix : {"igs", "brep"}) {
      const std::string name = dir.file(std::string(m.name) + "." + suffix);
      writeShape(m.make(), name);
      Kernel kernel;
      egObject* model = kernel.load(name);
      ASSERT_NE(model, nullptr) << name;
      for (const auto& p : sizes) {
        SCOPED_TRACE(name + " side " + std::to_string(p.side) + " sag " + std::to_string(p.sag));
        int open = 0;
        double area = 0;
        Surface all;
        for (egObject* body : bodiesOf(model)) {
          egObject* tess = tessellate(body, p.side, p.sag, 15);
          ASSERT_NE(tess, nullptr);
          int edges = -1;
          ASSERT_EQ(zub_CadGetTessOpenEdges(tess, &edges), ZUB_CAD_SUCCESS);
          open += edges;
          const Surface s = gather(body, tess);
          const int base = static_cast<int>(all.xyz.size() / 3);
          all.xyz.insert(all.xyz.end(), s.xyz.begin(), s.xyz.end());
          for (int v : s.tris) all.tris.push_back(base + v);
          for (size_t t = 0; t < s.tris.size(); t += 3) {
            const double* a = &s.xyz[3 * s.tris[t]];
            const double* b = &s.xyz[3 * s.tris[t + 1]];
            const double* c = &s.xyz[3 * s.tris[t + 2]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            area += 0.5 * std::sqrt(std::pow(u[1] * w[2] - u[2] * w[1], 2) + std::pow(u[2] * w[0] - u[0] * w[2], 2) +
                                      std::pow(u[0] * w[1] - u[1] * w[0], 2));
          }
          EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
        }
        EXPECT_EQ(open, m.openEdges);
        const Closure c = closureOf(all, 0);
        EXPECT_EQ(c.usedOnce, 0);
        EXPECT_EQ(c.usedMore, 0);
        EXPECT_EQ(c.collapsed, 0);
        EXPECT_NEAR(area, m.area, 2 * p.sag / m.radius * m.area);
      }
    }
  }
  // A face open along its border, and a cylinder of separate faces: its wall's seam closes,
  // its circles, where the wall meets the caps it shares no edge with, stay open, 2 + 1 + 1.
  const struct {
    const char* name;
    TopoDS_Shape shape;
    int open;
  } opened[] = {{"square.igs", BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), -1, 1, -1, 1).Face(), 4},
                {"cylinder.igs", cylinderShape(), 4},
                {"cylinder.brep", cylinderShape(), 0}};
  for (const auto& c : opened) {
    writeShape(c.shape, dir.file(c.name));
    Kernel kernel;
    egObject* model = kernel.load(dir.file(c.name));
    ASSERT_NE(model, nullptr) << c.name;
    int edges = 0;
    for (egObject* body : bodiesOf(model)) {
      egObject* tess = tessellate(body, 0.1, 0.01, 15);
      ASSERT_NE(tess, nullptr);
      int n = -1;
      ASSERT_EQ(zub_CadGetTessOpenEdges(tess, &n), ZUB_CAD_SUCCESS);
      edges += n;
    }
    EXPECT_EQ(edges, c.open) << c.name;
  }
  Kernel kernel;
  int open = 0;
  EXPECT_EQ(zub_CadGetTessOpenEdges(nullptr, &open), ZUB_CAD_NULLOBJ);
  EXPECT_EQ(zub_CadGetTessOpenEdges(kernel.context, &open), ZUB_CAD_BADOBJ);
}

// Sets ZUB_CAD_MEMORY for the life of the object.
struct MemoryLimit {
  explicit MemoryLimit(const std::string& bytes) { setenv("ZUB_CAD_MEMORY", bytes.c_str(), 1); }
  ~MemoryLimit() { unsetenv("ZUB_CAD_MEMORY"); }
};

size_t triangleCount(egObject* body, egObject* tess) { return gather(body, tess).tris.size() / 3; }

// A value of ZUB_CAD_MEMORY that is no whole number of bytes is named on one line, once while
// it stays the same, and bounds nothing; a whole one says nothing and bounds.
TEST(CadKernel, NamesAMemoryLimitItDoesNotTake) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  const double params[3] = {0.2, 0.05, 15};
  auto twice = [&](const std::string& bytes) {
    MemoryLimit limit(bytes);
    testing::internal::CaptureStdout();
    for (int k = 0; k < 2; k++) {
      egObject* made = nullptr;
      EXPECT_EQ(zub_CadMakeTessBody(body, params, &made), ZUB_CAD_SUCCESS) << bytes;
      if (made) zub_CadDeleteObject(made);
    }
    return testing::internal::GetCapturedStdout();
  };
  EXPECT_EQ(twice("2.5GB"), "  ZUB_CAD_MEMORY=2.5GB is not taken: it is no whole number of bytes (such as 2000000000 "
                            "or 2e9)\n");
  EXPECT_EQ(twice("2e9"), "");
  EXPECT_EQ(twice("1e-3"), "  ZUB_CAD_MEMORY=1e-3 is not taken: it is no whole number of bytes (such as 2000000000 "
                           "or 2e9)\n");
  // Numbers are written in decimal, with no blank.
  for (const char* word : {"0x10", "0x1p20", " 2e9", "2e9 "})
    EXPECT_EQ(twice(word), std::string("  ZUB_CAD_MEMORY=") + word +
                               " is not taken: it is no whole number of bytes (such as 2000000000 or 2e9)\n");
  // The one rule of whole numbers: any decimal notation of a whole number of bytes bounds the
  // tessellation (one of a few bytes refuses it); one beyond 64 bits or negative is named as
  // outside the range of sizes, and a word that is no whole number (one that underflows to 0 in
  // double precision among them) as no number of bytes; neither bounds.
  enum Outcome { Bounds, Taken, NotWhole, Outside };
  const struct {
    const char* bytes;
    Outcome outcome;
  } cases[] = {
      {"1", Bounds},          {"1.", Bounds},         {"1.0", Bounds},        {"1e0", Bounds},
      {"10e-1", Bounds},      {"-0", Bounds},         {"+3", Bounds},         {"2e9", Taken},
      {"9223372036854775807", Taken}, {"9223372036854775808", Taken}, {"18446744073709551615", Taken},
      {"18446744073709551616", Outside}, {"1e400", Outside}, {"-5", Outside},
      {"1e-400", NotWhole},   {"0x10", NotWhole},     {"1,5", NotWhole},      {"", NotWhole},
      {" ", NotWhole},        {"inf", NotWhole},      {"nan", NotWhole},      {"\xe2\x88\x92" "3", NotWhole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("ZUB_CAD_MEMORY=\"") + c.bytes + "\"");
    MemoryLimit limit(c.bytes);
    testing::internal::CaptureStdout();
    egObject* made = nullptr;
    const int status = zub_CadMakeTessBody(body, params, &made);
    const std::string out = testing::internal::GetCapturedStdout();
    if (made) zub_CadDeleteObject(made);
    EXPECT_EQ(status, c.outcome == Bounds ? ZUB_CAD_MEMERR : ZUB_CAD_SUCCESS);
    const std::string head = std::string("  ZUB_CAD_MEMORY=") + c.bytes + " is not taken: ";
    const std::string line = c.outcome == NotWhole ? head + "it is no whole number of bytes (such as 2000000000 or 2e9)\n"
                             : c.outcome == Outside ? head + "it is outside 0 ... 18446744073709551615 bytes\n"
                                                    : "";
    EXPECT_EQ(out, line);
  }
}

// The rule: a tessellation of N triangles needs N x 512 bytes of the memory left, less what the
// other tessellations alive in the context hold; past that it is refused with ZUB_CAD_MEMERR and
// nothing is made. The limit is lowered here through ZUB_CAD_MEMORY, which never raises it.
TEST(CadKernel, RefusesATessellationPastTheMemoryLeft) {
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  const double params[3] = {0.05, 0.01, 15};
  egObject* tess = tessellate(body, params[0], params[1], params[2]);
  ASSERT_NE(tess, nullptr);
  const size_t n = triangleCount(body, tess);
  ASSERT_GT(n, 10000u);
  EXPECT_EQ(zub_CadDeleteObject(tess), ZUB_CAD_SUCCESS);
  const struct {
    std::string bytes;
    int status;
  } cases[] = {
      {std::to_string(512 * n), ZUB_CAD_SUCCESS},
      {std::to_string(512 * n - 1), ZUB_CAD_MEMERR},
      // Below the mesher's own triangles, before any splitting.
      {std::to_string(512 * 100), ZUB_CAD_MEMERR},
      {"0", ZUB_CAD_MEMERR},
      // A whole number written as a decimal number is a number of bytes too.
      {std::to_string(512 * n) + ".0", ZUB_CAD_SUCCESS},
      {std::to_string(512 * n - 1) + ".0e0", ZUB_CAD_MEMERR},
      {"1e3", ZUB_CAD_MEMERR},
      {"5.12e4", ZUB_CAD_MEMERR},
      // Not a whole number of bytes: no limit of its own.
      {"lots", ZUB_CAD_SUCCESS},
      {"-1", ZUB_CAD_SUCCESS},
      {"1.5", ZUB_CAD_SUCCESS},
      {"1e400", ZUB_CAD_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ZUB_CAD_MEMORY=" + c.bytes);
    MemoryLimit limit(c.bytes);
    egObject* made = nullptr;
    EXPECT_EQ(zub_CadMakeTessBody(body, params, &made), c.status);
    if (c.status != ZUB_CAD_SUCCESS) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(triangleCount(body, made), n);
    EXPECT_EQ(zub_CadDeleteObject(made), ZUB_CAD_SUCCESS);
  }
  // A tessellation alive in the context takes its share.
  egObject* first = tessellate(body, params[0], params[1], params[2]);
  ASSERT_NE(first, nullptr);
  for (const size_t share : {2 * n - 1, 2 * n}) {
    MemoryLimit limit(std::to_string(512 * share));
    egObject* second = nullptr;
    EXPECT_EQ(zub_CadMakeTessBody(body, params, &second), share == 2 * n ? ZUB_CAD_SUCCESS : ZUB_CAD_MEMERR) << share;
    if (second) {
      EXPECT_EQ(zub_CadDeleteObject(second), ZUB_CAD_SUCCESS);
    }
  }
}

// The memory a cgroup leaves, read from a tree of files made here as the kernel lays them out:
// version 2 (memory.max less memory.current), version 1 (memory.limit_in_bytes less
// memory.usage_in_bytes) on a host of version 1 alone and on a hybrid one, whose unified
// hierarchy has no memory controller, and a container whose mount shows only its own cgroup.
TEST(CadKernel, ReadsTheMemoryLeftByACgroupOfEitherVersion) {
  const struct {
    const char* name;
    std::string cgroup, mountinfo;
    std::vector<std::pair<std::string, std::string>> files;
    size_t left;
  } cases[] = {
      {"version 2", "0::/user/job\n",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/user/job/memory.max", "4000000000\n"}, {"/sys/fs/cgroup/user/job/memory.current", "1000000000\n"}},
       3000000000u},
      {"version 2 without a limit", "0::/user/job\n",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/user/job/memory.max", "max\n"}, {"/sys/fs/cgroup/user/job/memory.current", "1000\n"}},
       SIZE_MAX},
      {"version 2 past its limit", "0::/\n",
       "30 1 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/memory.max", "1000\n"}, {"/sys/fs/cgroup/memory.current", "2000\n"}},
       0},
      {"version 1", "4:memory:/batch/run\n3:cpu,cpuacct:/batch/run\n",
       "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
       "41 36 0:37 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n",
       {{"/sys/fs/cgroup/memory/batch/run/memory.limit_in_bytes", "2147483648\n"},
        {"/sys/fs/cgroup/memory/batch/run/memory.usage_in_bytes", "147483648\n"}},
       2000000000u},
      {"hybrid", "4:memory,hugetlb:/batch\n0::/batch\n",
       "36 27 0:32 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n"
       "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory,hugetlb\n",
       {{"/sys/fs/cgroup/memory/batch/memory.limit_in_bytes", "1000000\n"},
        {"/sys/fs/cgroup/memory/batch/memory.usage_in_bytes", "1\n"}},
       999999u},
      // The container's mount has its own cgroup at its root: the path is read below it.
      {"container", "9:memory:/docker/abc\n",
       "50 40 0:36 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       {{"/sys/fs/cgroup/memory/memory.limit_in_bytes", "536870912\n"},
        {"/sys/fs/cgroup/memory/memory.usage_in_bytes", "0\n"}},
       536870912u},
      // A mount whose root is a name the path only starts with is another cgroup's.
      {"container beside a longer name", "9:memory:/docker/abc\n",
       "49 40 0:36 /docker/ab /mnt/other ro - cgroup cgroup rw,memory\n"
       "50 40 0:36 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
       {{"/mnt/otherc/memory.limit_in_bytes", "1000\n"}, {"/mnt/otherc/memory.usage_in_bytes", "0\n"},
        {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "536870912\n"},
        {"/sys/fs/cgroup/memory/memory.usage_in_bytes", "0\n"}},
       536870912u},
      // Version 1 without a limit gives a huge number: it bounds nothing the system does not.
      {"version 1 without a limit", "4:memory:/\n",
       "40 36 0:36 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n",
       {{"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
        {"/sys/fs/cgroup/memory/memory.usage_in_bytes", "771712\n"}},
       9223372036854000000u},
      {"no memory cgroup", "3:cpu:/\n", "", {}, SIZE_MAX},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string proc = dir.file("proc"), root = dir.file("root");
    ASSERT_EQ(std::system(("mkdir -p '" + proc + "/self'").c_str()), 0);
    std::ofstream(proc + "/self/cgroup") << c.cgroup;
    std::ofstream(proc + "/self/mountinfo") << c.mountinfo;
    for (const auto& f : c.files) {
      const std::string path = root + f.first;
      ASSERT_EQ(std::system(("mkdir -p '" + path.substr(0, path.find_last_of('/')) + "'").c_str()), 0);
      std::ofstream(path) << f.second;
    }
    EXPECT_EQ(zubCadCgroupLeft(proc, root), c.left) << c.name;
  }
}

// A cgroup table that is no small regular file bounds nothing and never hangs the read: a FIFO
// no one writes (its open would wait for a writer), /dev/zero (a line without end), a file
// past the bound whose first word alone would be a sound limit. A mountinfo of that kind falls
// back to the usual mount point, where the layout still gives its figure.
TEST(CadKernel, ReadsNoCgroupTableThatIsNoSmallRegularFile) {
  const std::string folder = "/sys/fs/cgroup/job";
  const struct {
    const char* name;
    std::string file;  // below the fake /proc or the fake root
    const char* kind;  // "fifo", "zero" or "huge"
    size_t left;
  } cases[] = {
      {"memory.max a FIFO", "root" + folder + "/memory.max", "fifo", SIZE_MAX},
      {"memory.max /dev/zero", "root" + folder + "/memory.max", "zero", SIZE_MAX},
      {"memory.max past the bound", "root" + folder + "/memory.max", "huge", SIZE_MAX},
      {"memory.current a FIFO", "root" + folder + "/memory.current", "fifo", SIZE_MAX},
      {"cgroup a FIFO", "proc/self/cgroup", "fifo", SIZE_MAX},
      {"cgroup /dev/zero", "proc/self/cgroup", "zero", SIZE_MAX},
      {"cgroup past the bound", "proc/self/cgroup", "huge", SIZE_MAX},
      {"mountinfo a FIFO", "proc/self/mountinfo", "fifo", 3000000000u},
      {"mountinfo /dev/zero", "proc/self/mountinfo", "zero", 3000000000u},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string proc = dir.file("proc"), root = dir.file("root");
    ASSERT_EQ(std::system(("mkdir -p '" + proc + "/self' '" + root + folder + "'").c_str()), 0);
    // A mount elsewhere than the fallback, so that a mountinfo read whole would miss the files.
    std::ofstream(proc + "/self/cgroup") << "0::/job\n";
    std::ofstream(proc + "/self/mountinfo") << "30 1 0:26 / /elsewhere rw - cgroup2 cgroup2 rw\n";
    std::ofstream(root + folder + "/memory.max") << "4000000000\n";
    std::ofstream(root + folder + "/memory.current") << "1000000000\n";
    const std::string path = dir.file(c.file);
    ASSERT_EQ(std::remove(path.c_str()), 0) << c.name;
    if (std::string(c.kind) == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << c.name;
    } else if (std::string(c.kind) == "zero") {
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << c.name;
    } else {
      std::ofstream huge(path);
      huge << (c.file == "proc/self/cgroup" ? "0::/job\n" : "4000000000\n");
      huge << std::string(2 << 20, ' ') << "\n";
    }
    EXPECT_EQ(zubCadCgroupLeft(proc, root), c.left) << c.name;
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUB_SKIP_RLIMIT 1
#endif

// Under an address-space limit (ulimit -v) 256 MiB above what the process holds, a side of
// 0.002 on the plate (some 50 million triangles, 25 GB once shown) is refused before the
// memory runs out, in a child process; a side of 0.2 still tessellates there.
TEST(CadKernel, RefusesATessellationUnderAnAddressSpaceLimit) {
#ifdef ZUB_SKIP_RLIMIT
  GTEST_SKIP() << "sanitizers reserve address space of their own";
#else
  TempDir dir;
  writeShape(plateWithHole(), dir.file("p.brep"));
  Kernel kernel;
  egObject* body = bodiesOf(kernel.load(dir.file("p.brep")))[0];
  countOf(body, ZUB_CAD_FACE);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    size_t pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm || std::fscanf(statm, "%zu", &pages) != 1) _exit(10);
    std::fclose(statm);
    const rlim_t held = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const struct rlimit limit = {held + (256u << 20), held + (256u << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(11);
    const double fine[3] = {0.002, 0.01, 15}, coarse[3] = {0.2, 0.01, 15};
    egObject* tess = nullptr;
    if (zub_CadMakeTessBody(body, fine, &tess) != ZUB_CAD_MEMERR || tess) _exit(12);
    if (zub_CadMakeTessBody(body, coarse, &tess) != ZUB_CAD_SUCCESS) _exit(13);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the tessellation crashed or hung, signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

TEST(CadKernel, RevisionNamesTheGeometryLibrary) {
  int major = -1, minor = -1;
  const char* library = nullptr;
  zub_CadRevision(&major, &minor, &library);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(std::string(library).rfind("OpenCASCADE 7.", 0), 0u);
}
