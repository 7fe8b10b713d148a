// The unit cube cut by the plane x = 0.5 and capped, the cap seen face-on from the side the cut
// takes away, in a square view: the mesh (six tetrahedra, with or without the cube's boundary
// triangles), its fields, the state file that asks for the cap, and the grey the cap shows at
// points of it, computed from the fields and the grey palette forced over [0, 2].
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace cappedcube {

// Vertex 1 + i + 2j + 4k at (i, j, k). Tetrahedron t (from 0) is {p : p[a] >= p[b] >= p[c]} for
// the t-th ordering (a, b, c) of the axes: the path from (0,0,0) along a, then b, then c.
inline std::vector<std::array<int, 3>> orderings()
{
  std::array<int, 3> axes = {0, 1, 2};
  std::vector<std::array<int, 3>> all;
  do all.push_back(axes);
  while (std::next_permutation(axes.begin(), axes.end()));
  return all;
}

inline std::array<int, 3> corner(int vertex) { return {(vertex - 1) & 1, ((vertex - 1) >> 1) & 1, ((vertex - 1) >> 2) & 1}; }

inline std::string meshText(bool boundaryFaces)
{
  std::string vertices = "Vertices\n8\n", tetrahedra = "Tetrahedra\n6\n", triangles;
  int nbrTri = 0;
  for (int v = 1; v <= 8; v++) {
    const std::array<int, 3> p = corner(v);
    vertices += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " 0\n";
  }
  for (const std::array<int, 3>& o : orderings()) {
    std::array<int, 4> tet = {1, 0, 0, 0};
    int bits = 0;
    for (int k = 0; k < 3; k++) tet[k + 1] = 1 + (bits |= 1 << o[k]);
    // The path's volume has the sign of the ordering: an odd one has two vertices swapped.
    if (((o[0] > o[1]) + (o[0] > o[2]) + (o[1] > o[2])) % 2 == 1) std::swap(tet[2], tet[3]);
    for (int v : tet) tetrahedra += std::to_string(v) + " ";
    tetrahedra += "1\n";
    // Its faces on the cube's sides: three corners sharing a coordinate.
    for (int skip = 0; skip < 4; skip++) {
      std::vector<int> face;
      for (int k = 0; k < 4; k++)
        if (k != skip) face.push_back(tet[k]);
      for (int axis = 0; axis < 3; axis++) {
        const int c = corner(face[0])[axis];
        if (corner(face[1])[axis] == c && corner(face[2])[axis] == c) {
          triangles += std::to_string(face[0]) + " " + std::to_string(face[1]) + " " + std::to_string(face[2]) + " " +
                       std::to_string(2 * axis + c + 1) + "\n";
          nbrTri++;
        }
      }
    }
  }
  std::string text = "MeshVersionFormatted 2\nDimension 3\n" + vertices;
  if (boundaryFaces) text += "Triangles\n" + std::to_string(nbrTri) + "\n" + triangles;
  return text + tetrahedra + "End\n";
}

// Field 1 at the vertices: x + y. Field 1 of the tetrahedra: 1.6 where y >= x, 0.4 elsewhere;
// a tetrahedron lies where y >= x when its ordering takes y before x.
inline double vertexValue(double x, double y) { return x + y; }
inline double tetrahedraValue(bool yAboveX) { return yAboveX ? 1.6 : 0.4; }
inline double tetrahedronValue(const std::array<int, 3>& ordering)
{
  return tetrahedraValue(std::find(ordering.begin(), ordering.end(), 1) < std::find(ordering.begin(), ordering.end(), 0));
}
inline std::string fieldText()
{
  std::string text = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n";
  for (int v = 1; v <= 8; v++) text += std::to_string(vertexValue(corner(v)[0], corner(v)[1])) + "\n";
  text += "SolAtTetrahedra\n6\n1 1\n";
  for (const std::array<int, 3>& o : orderings()) text += std::to_string(tetrahedronValue(o)) + "\n";
  return text + "End\n";
}

constexpr int kSide = 400;

// The view of kSide x kSide turned a quarter about y, so that it looks along +x; the cut keeps
// x >= 0.5, behind the cap; field `curSol` (1 at the vertices, 2 of the tetrahedra) in greys
// from white at 0 to black at 2; no lighting, mesh lines, palette bar or texts.
inline std::string stateText(int curSol)
{
  return "WindowSize\n" + std::to_string(kSide) + " " + std::to_string(kSide) +
         "\nRotation\n0.70710678 0 0.70710678 0\nUseCutPlane\n1\nCapping\n1\n"
         "CutPlaneEquation\n-1 0 0 0.5\nSolOn\n1\nCurSol\n" +
         std::to_string(curSol) +
         "\nIthSol\n1\nUsePalette\n1\nPalette\n0 0.5 1 1.5 2\nColormap\ngrayscale\nShaMod\n3\n"
         "LineOn\n0\nPalOn\n0\nTextOn\n0\n";
}

struct Sample {
  int column, row;  // in the view, from its top-left pixel
  int grey;
};

// Points (0.5, y, z) of the cap, away from the edges of the tetrahedra's values, where the
// camera at 3 units from the centre of the unit box with a field of view of 30 degrees puts
// them: y up, z across (left or right: the fields do not depend on z).
inline std::vector<Sample> samples(int curSol)
{
  const double unit = kSide / (6 * std::tan(15 * M_PI / 180));
  std::vector<Sample> out;
  for (double y : {0.15, 0.35, 0.65, 0.85})
    for (double z : {0.25, 0.75}) {
      const double value = curSol == 1 ? vertexValue(0.5, y) : tetrahedraValue(y >= 0.5);
      out.push_back({(int)std::lround(kSide / 2 + (z - 0.5) * unit), (int)std::lround(kSide / 2 - (y - 0.5) * unit),
                     (int)std::lround(255 * (1 - value / 2))});
    }
  return out;
}

// The samples a picture of the view does not show within 4 of their grey in each channel, one
// text each ("at <column>, <row>: <r> <g> <b> for <grey>"); a picture of another size shows
// none of them.
inline std::string wrongSamples(const QImage& picture, int curSol)
{
  if (picture.size() != QSize(kSide, kSide))
    return "a picture of " + std::to_string(picture.width()) + " x " + std::to_string(picture.height());
  std::string wrong;
  for (const Sample& p : samples(curSol)) {
    const QColor c = picture.pixelColor(p.column, p.row);
    if (std::abs(c.red() - p.grey) > 4 || std::abs(c.green() - p.grey) > 4 || std::abs(c.blue() - p.grey) > 4)
      wrong += "at " + std::to_string(p.column) + ", " + std::to_string(p.row) + ": " + std::to_string(c.red()) + " " +
               std::to_string(c.green()) + " " + std::to_string(c.blue()) + " for " + std::to_string(p.grey) + "; ";
  }
  return wrong;
}

}  // namespace cappedcube
