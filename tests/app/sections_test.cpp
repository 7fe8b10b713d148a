// The sections of -capping and -rad as a user runs them on graded meshes and pipes: the files
// written are read back here by a reader of the test's own (both forms of the file), not the
// mesh library's, and judged by hand values: the plane's z or the cylinder's chords, the area of
// the box's or the pipe's section, every side of a triangle shared but on the mesh's boundary.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/common/hybrid_meshes.h"

using namespace apptest;

namespace {

using P = std::array<double, 3>;

// The vertices, triangles and edges of a written mesh (1-based rows as in the file).
struct Written {
  bool ok = false;
  std::vector<P> ver;
  std::vector<std::array<int, 3>> tri;
  std::vector<std::array<int, 2>> edg;
  P at(int v) const { return ver[(size_t)v - 1]; }
};

// The text form: keywords and their lines; the keywords other than these three are passed by
// their counts of ints or reals per line as the format gives them (orderings of degree 1).
Written readText(const std::string &text) {
  Written w;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "MeshVersionFormatted" || word == "Dimension") {
      in >> word;
    } else if (word == "Vertices") {
      size_t n = 0;
      in >> n;
      w.ver.resize(n);
      for (P &p : w.ver) in >> p[0] >> p[1] >> p[2] >> word;
    } else if (word == "Triangles" || word == "Edges") {
      size_t n = 0;
      in >> n;
      for (size_t i = 0; i < n; i++) {
        int a, b, c = 0, ref;
        in >> a >> b;
        if (word == "Triangles") in >> c;
        in >> ref;
        if (word == "Triangles")
          w.tri.push_back({a, b, c});
        else
          w.edg.push_back({a, b});
      }
    } else if (word == "End") {
      w.ok = !in.fail();
      return w;
    } else {
      return w;  // a keyword this reader does not know: the test says so
    }
  }
  return w;
}

// The binary form of versions 2 to 4: the code 1, the version, then each keyword's code, the
// position of the next keyword, its count and its lines (ints of 4 bytes, 8 from version 4;
// reals of 8; positions of 4 bytes in version 2, 8 after).
Written readBinary(const std::string &bytes) {
  Written w;
  size_t at = 0;
  auto take = [&](size_t n) -> const char * {
    if (at + n > bytes.size()) return nullptr;
    const char *p = bytes.data() + at;
    at += n;
    return p;
  };
  auto int32 = [&](int32_t *v) {
    const char *p = take(4);
    if (p) std::memcpy(v, p, 4);
    return p != nullptr;
  };
  int32_t code = 0, version = 0;
  if (!int32(&code) || !int32(&version) || code != 1 || version < 2 || version > 4) return w;
  const size_t intSize = version >= 4 ? 8 : 4, posSize = version >= 3 ? 8 : 4;
  auto integer = [&](int64_t *v) {
    const char *p = take(intSize);
    if (!p) return false;
    if (intSize == 8) {
      std::memcpy(v, p, 8);
    } else {
      int32_t s;
      std::memcpy(&s, p, 4);
      *v = s;
    }
    return true;
  };
  for (;;) {
    int64_t kw = 0, next = 0;
    if (!integer(&kw)) return w;
    if (kw == 54) break;  // End
    const char *pos = take(posSize);
    if (!pos) return w;
    if (posSize == 8) {
      std::memcpy(&next, pos, 8);
    } else {
      int32_t s;
      std::memcpy(&s, pos, 4);
      next = s;
    }
    int64_t n = 0;
    if (kw == 4) {  // Vertices
      if (!integer(&n)) return w;
      for (int64_t i = 0; i < n; i++) {
        P p;
        const char *c = take(24);
        int64_t ref;
        if (!c || !integer(&ref)) return w;
        std::memcpy(p.data(), c, 24);
        w.ver.push_back(p);
      }
    } else if (kw == 5 || kw == 6) {  // Edges, Triangles
      if (!integer(&n)) return w;
      const int width = kw == 5 ? 2 : 3;
      for (int64_t i = 0; i < n; i++) {
        int64_t v[4];
        for (int k = 0; k <= width; k++)
          if (!integer(&v[k])) return w;
        if (kw == 5)
          w.edg.push_back({(int)v[0], (int)v[1]});
        else
          w.tri.push_back({(int)v[0], (int)v[1], (int)v[2]});
      }
    }
    if (next <= 0 || (size_t)next > bytes.size()) break;
    at = (size_t)next;
  }
  w.ok = true;
  return w;
}

Written readWritten(const WorkDir &dir, const std::string &name) {
  const std::string bytes = dir.read(name);
  Written w = name.size() > 6 && name.compare(name.size() - 6, 6, ".meshb") == 0 ? readBinary(bytes) : readText(bytes);
  for (const auto &t : w.tri)
    for (int v : t) w.ok = w.ok && v >= 1 && v <= (int)w.ver.size();
  return w;
}

// m in the binary form, version 3, written here: the vertices and the element kinds with
// their references (1, boundary faces 9).
std::string binaryOf(const HybridMesh &m) {
  std::string out;
  auto put32 = [&](int32_t v) { out.append((const char *)&v, 4); };
  auto put64 = [&](int64_t v) { out.append((const char *)&v, 8); };
  auto block = [&](int32_t kw, const std::string &body) {
    put32(kw);
    put64((int64_t)(out.size() + 8 + body.size()));
    out += body;
  };
  put32(1);
  put32(3);
  std::string body;
  int32_t three = 3;
  body.append((const char *)&three, 4);
  block(3, body);  // Dimension
  body.clear();
  int32_t n = (int32_t)m.pts.size(), zero = 0, ref;
  body.append((const char *)&n, 4);
  for (const P &p : m.pts) {
    body.append((const char *)p.data(), 24);
    body.append((const char *)&zero, 4);
  }
  block(4, body);  // Vertices
  static const std::map<int, int32_t> kKeyword = {{5, 6}, {7, 7}, {8, 8}, {9, 49}, {10, 9}, {11, 10}};
  for (const auto &kind : m.elements) {
    if (kind.second.empty()) continue;
    body.clear();
    n = (int32_t)kind.second.size();
    ref = kind.first <= 7 ? 9 : 1;
    body.append((const char *)&n, 4);
    for (const auto &row : kind.second) {
      for (int v : row) {
        const int32_t one = v + 1;
        body.append((const char *)&one, 4);
      }
      body.append((const char *)&ref, 4);
    }
    block(kKeyword.at(kind.first), body);
  }
  put32(54);
  put64(0);
  return out;
}

// The pipe of hexahedra between radii 0.5 and 1.5 (two cells across, 16 sectors) and z from 0
// to 1 (one cell), scaled by s and moved by `move` along z.
HybridMesh pipe(double s, double move) {
  HybridMesh m;
  const double r[3] = {0.5, 1, 1.5};
  auto id = [](int i, int j, int k) { return i + 3 * ((j % 16) + 16 * k); };
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 16; j++)
      for (int i = 0; i < 3; i++) {
        const double t = 2 * M_PI * j / 16;
        m.point({s * r[i] * std::cos(t), s * r[i] * std::sin(t), s * k + move});
      }
  for (int j = 0; j < 16; j++)
    for (int i = 0; i < 2; i++)
      m.elements[11].push_back({id(i, j, 0), id(i + 1, j, 0), id(i + 1, j + 1, 0), id(i, j + 1, 0), id(i, j, 1),
                                id(i + 1, j, 1), id(i + 1, j + 1, 1), id(i, j + 1, 1)});
  m.addBoundary();
  return m;
}

double triangleArea(const P &a, const P &b, const P &c) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// What the tests judge of a section: its area, its triangles with the corners of an earlier one,
// its sides of one triangle whose ends do not both lie where `onBoundary` says (cracks), and its
// triangles with two corners at one place; all by the coordinates of the points.
struct Judged {
  double area = 0;
  int repeated = 0, open = 0, collapsed = 0;
};
template <class OnBoundary>
Judged judge(const Written &w, OnBoundary onBoundary) {
  Judged j;
  std::map<std::array<P, 3>, int> seen;
  std::map<std::pair<P, P>, int> sides;
  for (const auto &t : w.tri) {
    const P a = w.at(t[0]), b = w.at(t[1]), c = w.at(t[2]);
    j.area += triangleArea(a, b, c);
    std::array<P, 3> key = {a, b, c};
    std::sort(key.begin(), key.end());
    j.repeated += seen[key]++ > 0;
    j.collapsed += a == b || b == c || c == a;
    for (const auto &s : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
      sides[s.first < s.second ? s : std::make_pair(s.second, s.first)]++;
  }
  for (const auto &s : sides) j.open += s.second == 1 && !onBoundary(s.first.first, s.first.second);
  return j;
}

}  // namespace

// A graded mesh, 1000 wide with vertex layers at z = 0, 1e-8, 2e-8, 1e-6, 1e-3, 1 and
// 1000 (the first cells 1e-11 of its extent), cut as a user cuts it, the mesh in either form,
// the section in either form: between the first layers (z = 5e-9 and, negated, 1.5e-8) every
// point has the plane's z; 1e-13 of its thinner cell layer off the layer z = 1e-8, in the mesh
// scaled by 1e-8, the cap is that layer; a cell of centred pyramids, whose centres' edges are all
// long, cut a quarter of a layer from them; and x + y + z = 1000 + 5e-9, half a layer from the
// middle column's vertices. Each cap covers its section once (w^2; the tilted one
// sqrt 3 / 2 (c^2 - 3 (c - 1)^2) w^2 for c = 1 + 5e-12), is closed inside the box and, but for
// the tilted plane's corners of the box (a corner 5e-9 off the plane, 1e-11 of its cells, is on
// it), lies on its plane to a rounding; the horizontal ones trace their rim, 4 w, once.
TEST(BatchSections, CapsOfAGradedMeshLieOnTheirPlaneAndAreClosed) {
  WorkDir dir;
  const std::vector<double> layers = {0, 1e-8, 2e-8, 1e-6, 1e-3, 1, 1000};
  auto scaled = [&](double s) {
    std::vector<double> z;
    for (double v : layers) z.push_back(v * s);
    return z;
  };
  dir.write("g.mesh", hybrid::layers(1000, layers, false).text());
  dir.write("g.meshb", binaryOf(hybrid::layers(1000, layers, false)));
  dir.write("small.mesh", hybrid::layers(1e-5, scaled(1e-8), false).text());
  dir.write("centred.mesh", hybrid::layers(1000, layers, true).text());
  const double c = 1 + 5e-12;
  const struct {
    const char *in;
    std::vector<std::string> plane;
    const char *out;  // the section's file, by -ascii or not
    double w;
    P normal;
    double level;  // the plane n . x = level
    double onLayer; // the layer the cap is, or NAN for the plane itself
    double area;
  } cases[] = {
      {"g.mesh", {"0", "0", "1", "-5e-9"}, "g.capping.mesh", 1000, {0, 0, 1}, 5e-9, NAN, 1e6},
      {"g.meshb", {"0", "0", "-1", "1.5e-8"}, "g.capping.meshb", 1000, {0, 0, 1}, 1.5e-8, NAN, 1e6},
      {"small.mesh", {"0", "0", "1", "-1.0000000000001e-16"}, "small.capping.mesh", 1e-5, {0, 0, 1}, 1e-16,
       scaled(1e-8)[1], 1e-10},
      {"centred.mesh", {"0", "0", "1", "-2.5e-9"}, "centred.capping.meshb", 1000, {0, 0, 1}, 2.5e-9, NAN, 1e6},
      {"g.mesh", {"1", "1", "1", "-1000.000000005"}, "g.capping.mesh", 1000, {1, 1, 1}, 1000.000000005, NAN,
       std::sqrt(3.0) / 2 * (c * c - 3 * (c - 1) * (c - 1)) * 1e6},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::string(k.in) + " -plane " + k.plane[0] + " " + k.plane[1] + " " + k.plane[2] + " " + k.plane[3]);
    std::vector<std::string> args = {"-capping", "-in", k.in, "-plane"};
    args.insert(args.end(), k.plane.begin(), k.plane.end());
    const std::string out = k.out;
    if (out.back() == 'h') args.push_back("-ascii");
    std::remove(dir.at(out).c_str());
    const Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
    const Written sec = readWritten(dir, out);
    ASSERT_TRUE(sec.ok) << dir.read(out).substr(0, 200);
    ASSERT_FALSE(sec.tri.empty());
    const double w = k.w, top = layers.back() * w / 1000;
    const Judged j = judge(sec, [&](const P &a, const P &b) {
      for (int d = 0; d < 3; d++)
        for (double f : {0.0, d < 2 ? w : top})
          if (std::fabs(a[d] - f) <= 1e-12 * w && std::fabs(b[d] - f) <= 1e-12 * w) return true;
      return false;
    });
    EXPECT_EQ(j.repeated, 0);
    EXPECT_EQ(j.open, 0);
    EXPECT_EQ(j.collapsed, 0);
    EXPECT_NEAR(j.area, k.area, 1e-10 * k.area);
    const double len = std::sqrt(k.normal[0] * k.normal[0] + k.normal[1] * k.normal[1] + k.normal[2] * k.normal[2]);
    const bool tilted = k.normal[0] != 0;
    int off = 0;  // points off their place, the first named
    for (const P &p : sec.ver) {
      const double d = std::fabs(k.normal[0] * p[0] + k.normal[1] * p[1] + k.normal[2] * p[2] - k.level) / len;
      const bool corner = (p[0] == 0 || p[0] == w) && (p[1] == 0 || p[1] == w) && (p[2] == 0 || p[2] == top);
      const bool placed = !std::isnan(k.onLayer) ? p[2] == k.onLayer
                                                 : d <= (tilted ? (corner ? 1e-8 * top : 4e-16 * (w + top))
                                                                : 4e-16 * k.level);
      if (!placed && off++ == 0) ADD_FAILURE() << "a point off its place: " << p[0] << " " << p[1] << " " << p[2];
    }
    EXPECT_EQ(off, 0);
    if (!tilted) {
      double rim = 0;
      for (const auto &e : sec.edg) {
        const P a = sec.at(e[0]), b = sec.at(e[1]);
        rim += std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
      }
      EXPECT_NEAR(rim, 4 * w, 1e-12 * w);
    }
  }
}

// The pipe of hexahedra between radii 0.5 and 1.5 cut by the cylinder of radius 1 about its
// axis: each point lies on a chord of the cylinder between two sectors (the points of an edge
// from radius 0.5 to 1.5 at a distance interpolated to 1), so the section is the prism of 16
// chords, 32 sin(pi / 16) R H (within the rounding of the heights of cells far along z), closed
// but for its two rims. So it is with the pipe moved 1e8 along its axis, the centre 1e9 or (an
// axis 0 0 2 as typed, its direction) 1e12 along it, and the pipe of radius 1e-5 at z = 1000:
// the faces of the section at the origin, its area, every point at its chord's distance from
// the axis.
TEST(BatchSections, APipeIsCutAlikeWhereverAlongItsAxisItAndTheCentreLie) {
  WorkDir dir;
  const struct {
    double s, move;
    std::vector<std::string> rest;  // -axis, -cent, -dist
  } cases[] = {
      {1, 0, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1"}},
      {1, 1e8, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1"}},
      {1, 0, {"-axis", "0", "0", "1", "-cent", "0", "0", "1e9", "-dist", "1"}},
      {1, 0, {"-axis", "0", "0", "2", "-cent", "0", "0", "1e12", "-dist", "1"}},
      {1e-5, 1000, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1e-5"}},
  };
  size_t faces = 0;
  for (const auto &k : cases) {
    std::string what = "pipe scaled " + std::to_string(k.s) + " moved " + std::to_string(k.move);
    for (const std::string &a : k.rest) what += " " + a;
    SCOPED_TRACE(what);
    dir.write("pipe.mesh", pipe(k.s, k.move).text());
    std::vector<std::string> args = {"-rad", "-in", "pipe.mesh", "-ascii"};
    args.insert(args.end(), k.rest.begin(), k.rest.end());
    std::remove(dir.at("pipe.rad.mesh").c_str());
    const Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    const Written sec = readWritten(dir, "pipe.rad.mesh");
    ASSERT_TRUE(sec.ok) << r.out;
    ASSERT_FALSE(sec.tri.empty()) << r.out;
    if (faces == 0) faces = sec.tri.size();
    EXPECT_EQ(sec.tri.size(), faces);
    const double R = k.s, H = k.s, z0 = k.move;
    const Judged j = judge(sec, [&](const P &a, const P &b) {
      return (a[2] == z0 && b[2] == z0) || (a[2] == z0 + H && b[2] == z0 + H);
    });
    EXPECT_EQ(j.repeated, 0);
    EXPECT_EQ(j.open, 0);
    // The heights of the cells are those of the coordinates at z0, within their rounding.
    const double area = 32 * std::sin(M_PI / 16) * R * H;
    EXPECT_NEAR(j.area, area, (1e-12 + 4 * DBL_EPSILON * z0 / H) * area);
    for (const P &p : sec.ver) {
      const double d = std::hypot(p[0], p[1]);
      ASSERT_GE(d, R * std::cos(M_PI / 16) * (1 - 1e-12)) << p[0] << " " << p[1] << " " << p[2];
      ASSERT_LE(d, R * (1 + 1e-12)) << p[0] << " " << p[1] << " " << p[2];
      ASSERT_GE(p[2], z0);
      ASSERT_LE(p[2], z0 + H);
    }
  }
}

// A box over a wall whose first cells are 1e-6 thick (layers 0, 1e-6, 2e-6, 1e-5, 1e-3, 0.1
// and 1), its vertex layer y = 0 left off the plane by 1e-12 each way by turns, as a mesher's
// rounding leaves a symmetry plane, cut by -capping -plane 0 1 0 0; and a pipe over the same
// wall whose vertex layer at radius 1 is left off alike, cut by -rad at radius 1. Whatever the
// kinds, and where two kinds meet on the layer, the section written is the layer's own faces:
// two triangles of each quadrilateral's corners (read back to the bit), nothing else, covering
// the faces once.
TEST(BatchSections, ALevelAcrossTheThinCellsOfAWallIsTheVertexLayerARoundingOffIt) {
  WorkDir dir;
  const struct {
    bool pipe;
    int below, above;
    const char *in;
  } cases[] = {{false, 11, 11, "box.mesh"}, {false, 10, 10, "box.meshb"}, {false, 8, 8, "box.mesh"},
               {false, 11, 8, "box.meshb"}, {true, 11, 11, "pipe.mesh"},  {true, 10, 8, "pipe.meshb"}};
  for (const auto &k : cases) {
    hybrid::AcrossLayers g{k.pipe ? 8 : 3, k.pipe, {}, k.below, k.above};
    g.across = k.pipe ? std::vector<double>{0.5, 0.99, 1, 1.01, 1.5} : std::vector<double>{-1, -0.01, 0, 0.01, 1};
    HybridMesh h = hybrid::acrossLayers(g);
    hybrid::moveLayer(h, g, [](int i, int z) { return (i + z) % 2 ? 1e-12 : -1e-12; });
    const std::string in = k.in;
    SCOPED_TRACE(in + ", kinds " + std::to_string(k.below) + " and " + std::to_string(k.above));
    dir.write(in, in.back() == 'b' ? binaryOf(h) : h.text());
    std::vector<std::string> args = {"-capping", "-in", in, "-plane", "0", "1", "0", "0", "-ascii"};
    if (k.pipe) args = {"-rad", "-in", in, "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "1", "-ascii"};
    const std::string out = in.substr(0, in.find('.')) + (k.pipe ? ".rad.mesh" : ".capping.mesh");
    std::remove(dir.at(out).c_str());
    const Outcome r = zubel4(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.out;
    const Written sec = readWritten(dir, out);
    ASSERT_TRUE(sec.ok) << r.out;
    const std::vector<std::array<int, 4>> faces = hybrid::layerFaces(g);
    EXPECT_EQ(sec.tri.size(), 2 * faces.size());
    double faceArea = 0;
    for (const auto &q : faces)
      faceArea +=
          triangleArea(h.pts[q[0]], h.pts[q[1]], h.pts[q[2]]) + triangleArea(h.pts[q[0]], h.pts[q[2]], h.pts[q[3]]);
    const Judged j = judge(sec, [&](const P &a, const P &b) {
      const bool wall = (a[2] == 0 && b[2] == 0) || (a[2] == 1 && b[2] == 1);
      return wall || (!k.pipe && a[0] == b[0] && (a[0] == 0 || a[0] == 1));
    });
    EXPECT_EQ(j.repeated, 0);
    EXPECT_EQ(j.open, 0);
    EXPECT_NEAR(j.area, faceArea, 1e-12 * faceArea);
    int stray = 0;  // triangles not of one face's corners
    for (const auto &t : sec.tri) {
      bool inOne = false;
      for (const auto &q : faces) {
        int corners = 0;
        for (int v : t)
          for (int c : q) corners += sec.at(v) == h.pts[c];
        inOne = inOne || corners == 3;
      }
      stray += !inOne;
    }
    EXPECT_EQ(stray, 0);
  }
}
