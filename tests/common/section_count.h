// Counts of a section surface by the coordinates of its points, not by the numbers its builder
// gave them: what a reader of the written file sees. Triangles and edges are given as their
// corners' coordinates (three, two per entity).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

struct SectionCount {
  int triangles = 0;
  int repeated = 0;     // triangles with the corners of an earlier one
  int openSides = 0;    // sides of one triangle only
  int untraced = 0;     // open sides no edge traces
  int tracedTwice = 0;  // edges traced more than once
  int tracedInside = 0; // edges along a side of two triangles
  int tracedAlone = 0;  // edges along no side of a triangle
  double area = 0;
};

inline SectionCount countSection(const std::vector<std::array<double, 3>> &tri,
                                 const std::vector<std::array<double, 3>> &edg) {
  using P = std::array<double, 3>;
  using Side = std::pair<P, P>;
  auto side = [](const P &a, const P &b) { return a < b ? Side{a, b} : Side{b, a}; };
  SectionCount c;
  std::set<std::array<P, 3>> seen;
  std::map<Side, int> sides;
  for (size_t t = 0; 3 * t + 2 < tri.size(); t++) {
    const P &a = tri[3 * t], &b = tri[3 * t + 1], &d = tri[3 * t + 2];
    std::array<P, 3> key = {a, b, d};
    std::sort(key.begin(), key.end());
    c.triangles++;
    c.repeated += !seen.insert(key).second;
    sides[side(a, b)]++, sides[side(b, d)]++, sides[side(d, a)]++;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    c.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  }
  std::map<Side, int> traced;
  for (size_t e = 0; 2 * e + 1 < edg.size(); e++) traced[side(edg[2 * e], edg[2 * e + 1])]++;
  for (const auto &s : sides)
    if (s.second == 1) {
      c.openSides++;
      c.untraced += !traced.count(s.first);
    }
  for (const auto &e : traced) {
    c.tracedTwice += e.second > 1;
    auto s = sides.find(e.first);
    c.tracedInside += s != sides.end() && s->second > 1;
    c.tracedAlone += s == sides.end();
  }
  return c;
}
