// A thin bar of triangles, x in [-1, 1], y in [0, 1], z in [0, kThick], seen from above in a
// square view by states that cut it with a plane and give a bounding box of their own: the
// mesh, its field, the state text with the plane's and the box's keys in either order, and the
// columns where the cut bar's ends must show on the view's middle row, computed from the view's
// projection (camera 3 units from the centre, field of view 30 degrees, the box's largest side
// one unit). The bar straddles x = 0: a plane moved through the origin cuts it in the middle.
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace boxedplane {

constexpr int kSide = 400;
constexpr double kThick = 0.05;

struct Case {
  const char* name;
  std::vector<double> box;  // the state's BoundingBox; empty: the state gives none
  double plane[4];          // a x + b y + c z + d = 0, the side a x + ... > 0 cut away
};

inline std::string numbers(const double* v, int n)
{
  std::string s;
  char word[32];
  for (int i = 0; i < n; i++) {
    std::snprintf(word, sizeof word, "%s%.17g", i ? " " : "", v[i]);
    s += word;
  }
  return s;
}

// The corners of the bottom, counter-clockwise from (-1, 0, 0), then those of the top; the six
// sides of two triangles each. The bar, its box and its plane may be scaled about the origin
// as one: the view, which takes the box's largest side as its unit, then shows the same.
inline std::string meshText(double scale = 1)
{
  static const int square[4][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}};
  std::string text = "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n";
  for (double z : {0.0, kThick})
    for (const auto& c : square) {
      const double p[3] = {c[0] * scale, c[1] * scale, z * scale};
      text += numbers(p, 3) + " 1\n";
    }
  return text +
         "Triangles\n12\n1 3 2 1\n1 4 3 1\n5 6 7 1\n5 7 8 1\n1 2 6 1\n1 6 5 1\n"
         "4 7 3 1\n4 8 7 1\n1 8 4 1\n1 5 8 1\n2 3 7 1\n2 7 6 1\nEnd\n";
}

// x at the vertices (the list modes name a field); the states show none of it.
inline std::string fieldText()
{
  std::string text = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n";
  for (double x : {-1, 1, 1, -1, -1, 1, 1, -1}) text += std::to_string(x) + "\n";
  return text + "End\n";
}

// Looked at from +z, x to the right and y up, centred on the bar's middle, without lines,
// texts, palette or shading; the plane's and the box's keys in the order asked, all of it
// scaled as the bar.
inline std::string stateText(const Case& c, bool planeFirst, double scale = 1)
{
  const double centre[3] = {0, 0.5 * scale, kThick / 2 * scale};
  const std::string view = "WindowSize\n" + std::to_string(kSide) + " " + std::to_string(kSide) +
                           "\nRotation\n1 0 0 0\nTranslation\n0 0 0\nFovy\n30\nCenter\n" +
                           numbers(centre, 3) +
                           "\nSolOn\n0\nLineOn\n0\nTextOn\n0\nPalOn\n0\nShaMod\n3\nUseCutPlane\n1\n";
  const double plane[4] = {c.plane[0], c.plane[1], c.plane[2], c.plane[3] * scale};
  std::vector<double> box = c.box;
  for (double& b : box) b *= scale;
  const std::string planeKey = "CutPlaneEquation\n" + numbers(plane, 4) + "\n";
  const std::string boxKey = box.empty() ? std::string()
                                         : "UseBoundingBox\n1\nBoundingBox\n" + numbers(box.data(), 6) + "\n";
  return planeFirst ? view + planeKey + boxKey : view + boxKey + planeKey;
}

// The column (in pixels, from the view's left side) where the point (x, 0.5, z) shows, the
// view scaled by the largest side of `box`.
inline double column(double x, double z, const std::vector<double>& box)
{
  const double side = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4]});
  const double X = x / side, Z = (z - kThick / 2) / side;
  const double ndc = X / (std::tan(15 * M_PI / 180) * (3 - Z));
  return (ndc + 1) / 2 * kSide;
}

// What a picture shows of the bar on the view's middle row against where the state's plane
// leaves its ends (on that row, the plane meets y = 0.5 at one x), with the view scaled by
// `inForce` (the box the view holds: the state's, else the one before it): "" when both ends
// lie within two pixels of the columns that the top and bottom of the bar give them.
inline std::string wrongEnds(const QImage& picture, const Case& c, const std::vector<double>& inForce)
{
  if (picture.size() != QSize(kSide, kSide))
    return "a picture of " + std::to_string(picture.width()) + " x " + std::to_string(picture.height());
  const double* p = c.plane;
  const double cutAt = -(p[1] * 0.5 + p[2] * kThick / 2 + p[3]) / p[0];
  const double ends[2] = {p[0] < 0 ? std::max(cutAt, -1.0) : -1.0, p[0] > 0 ? std::min(cutAt, 1.0) : 1.0};
  const QColor background = picture.pixelColor(0, 0);
  auto drawn = [&](int x) {
    const QColor q = picture.pixelColor(x, kSide / 2);
    return std::abs(q.red() - background.red()) + std::abs(q.green() - background.green()) +
               std::abs(q.blue() - background.blue()) > 24;
  };
  int first = -1, last = -1;
  for (int x = 0; x < kSide; x++)
    if (drawn(x)) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0) return "nothing of the bar on the middle row";
  // A pixel shows what covers its middle: the first one drawn starts half a pixel right of
  // the left end, the last one ends half a pixel left of the right end.
  const double seen[2] = {first + 0.5, last + 0.5};
  std::string wrong;
  for (int k = 0; k < 2; k++) {
    // An end beyond the view's side shows as the bar reaching that side.
    auto at = [&](double z) { return std::min(std::max(column(ends[k], z, inForce), 0.0), (double)kSide); };
    const double a = at(0), b = at(kThick);
    if (seen[k] < std::min(a, b) - 2 || seen[k] > std::max(a, b) + 2)
      wrong += std::string(k == 0 ? "left" : "right") + " end at column " + std::to_string(seen[k]) +
               ", not at x = " + std::to_string(ends[k]) + " (" + std::to_string(a) + "); ";
  }
  return wrong;
}

// The cases: a state box larger than the bar's, smaller, and off to either side, each with a
// plane inside it, where it crosses the bar and where it leaves it whole; planes turned either
// way, and one oblique.
inline std::vector<Case> cases()
{
  return {
      {"larger box, plane past the bar", {-2, 3, -1, 2, -1, 1}, {1, 0, 0, -2}},
      {"larger box, plane across the bar", {-2, 3, -1, 2, -1, 1}, {1, 0, 0, -0.5}},
      {"larger box, oblique plane past the bar", {-2, 3, -1, 2, -1, 1}, {1, 1, 0, -2.5}},
      {"smaller box, plane across the bar", {-0.6, 0.6, 0.2, 0.8, 0, kThick}, {-1, 0, 0, 0.25}},
      {"box off to the right, plane past the bar", {0.5, 4.5, 0, 1, 0, kThick}, {1, 0, 0, -3}},
      {"box off to the right, plane across the bar", {0.5, 4.5, 0, 1, 0, kThick}, {1, 0, 0, -0.75}},
      {"box off to the left, plane past the bar", {-4.5, -0.5, 0, 1, 0, kThick}, {-1, 0, 0, -3}},
  };
}

}  // namespace boxedplane
