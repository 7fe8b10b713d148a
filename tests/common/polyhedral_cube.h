// The unit cube as two polyhedra (references 7 and 8) on its six faces, the second one with the
// faces reversed; the faces are also boundary polygons (reference 3). Vertex (i, j, k) is
// 1 + i + 2 j + 4 k. `extra`, when given, is one more boundary polygon (reference 3) after the
// six faces. Text of the mesh-file format.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::string twoPolyhedralCubes(const std::vector<int>& extra = {}) {
  const std::string faces = "1 2 4 3\n5 6 8 7\n1 2 6 5\n3 4 8 7\n1 3 7 5\n2 4 8 6\n";
  std::string headers;
  for (int f = 0; f < 6; f++) headers += std::to_string(1 + 4 * f) + " 3\n";
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n";
  for (int v = 0; v < 8; v++)
    mesh += std::to_string(v & 1) + " " + std::to_string((v >> 1) & 1) + " " +
            std::to_string((v >> 2) & 1) + " 0\n";
  std::string extraHeader, extraVertices;
  if (!extra.empty()) {
    extraHeader = "25 3\n";
    for (size_t i = 0; i < extra.size(); i++) extraVertices += (i ? " " : "") + std::to_string(extra[i]);
    extraVertices += "\n";
  }
  return mesh + "BoundaryPolygonHeaders\n" + std::to_string(extra.empty() ? 6 : 7) + "\n" + headers + extraHeader +
         "BoundaryPolygonVertices\n" + std::to_string(24 + extra.size()) + "\n" + faces + extraVertices +
         "InnerPolygonHeaders\n6\n" + headers + "InnerPolygonVertices\n24\n" + faces +
         "PolyhedraHeaders\n2\n1 7\n7 8\nPolyhedraFaces\n12\n1 2 3 4 5 6\n-1 -2 -3 -4 -5 -6\nEnd\n";
}

// Two unit cubes side by side along x, [0, 1] and [1, 2] (scaled by `scale`), as polyhedra
// (references 7 and 8) sharing the inner polygon x = 1; the ten outer faces are boundary
// polygons (reference 3), those of the second cube only when `secondBoundary`, each listing its
// corners from another one than its inner polygon does (as files written by other programs do). Vertex
// (i, j, k), i in 0..2, is 1 + i + 3 j + 6 k. Text of the mesh-file format.
inline std::string polyhedralCubesSideBySide(bool secondBoundary = true, double scale = 1) {
  auto v = [](int i, int j, int k) { return std::to_string(1 + i + 3 * j + 6 * k); };
  // Per cube: z = 0, z = 1, y = 0, y = 1, x = x0, x = x0 + 1.
  auto faces = [&](int x0) {
    const int x1 = x0 + 1;
    return std::vector<std::string>{v(x0, 0, 0) + " " + v(x0, 1, 0) + " " + v(x1, 1, 0) + " " + v(x1, 0, 0),
                                    v(x0, 0, 1) + " " + v(x1, 0, 1) + " " + v(x1, 1, 1) + " " + v(x0, 1, 1),
                                    v(x0, 0, 0) + " " + v(x1, 0, 0) + " " + v(x1, 0, 1) + " " + v(x0, 0, 1),
                                    v(x0, 1, 0) + " " + v(x0, 1, 1) + " " + v(x1, 1, 1) + " " + v(x1, 1, 0),
                                    v(x0, 0, 0) + " " + v(x0, 0, 1) + " " + v(x0, 1, 1) + " " + v(x0, 1, 0),
                                    v(x1, 0, 0) + " " + v(x1, 1, 0) + " " + v(x1, 1, 1) + " " + v(x1, 0, 1)};
  };
  const std::vector<std::string> a = faces(0), b = faces(1);
  // Inner polygons: the six faces of the first cube, then the second's but its face x = 1.
  std::vector<std::string> inner(a.begin(), a.end());
  inner.insert(inner.end(), {b[0], b[1], b[2], b[3], b[5]});
  // A boundary polygon lists the corners of its inner polygon from the second on: its triangles
  // cut the square along the other diagonal.
  auto turned = [](const std::string& f) {
    const size_t blank = f.find(' ');
    return f.substr(blank + 1) + " " + f.substr(0, blank);
  };
  std::vector<std::string> boundary;
  for (int f = 0; f < 5; f++) boundary.push_back(turned(a[f]));
  if (secondBoundary)
    for (int f : {0, 1, 2, 3, 5}) boundary.push_back(turned(b[f]));
  auto block = [](const char* headers, const char* vertices, const std::vector<std::string>& list) {
    std::string h = std::string(headers) + "\n" + std::to_string(list.size()) + "\n", l;
    for (size_t f = 0; f < list.size(); f++) {
      h += std::to_string(1 + 4 * f) + " 3\n";
      l += list[f] + "\n";
    }
    return h + vertices + "\n" + std::to_string(4 * list.size()) + "\n" + l;
  };
  std::ostringstream crd;
  crd.precision(17);
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 3; i++) crd << scale * i << " " << scale * j << " " << scale * k << " 0\n";
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n12\n" + crd.str() +
         block("BoundaryPolygonHeaders", "BoundaryPolygonVertices", boundary) +
         block("InnerPolygonHeaders", "InnerPolygonVertices", inner) +
         "PolyhedraHeaders\n2\n1 7\n7 8\nPolyhedraFaces\n12\n1 2 3 4 5 6\n7 8 9 10 11 -6\nEnd\n";
}
