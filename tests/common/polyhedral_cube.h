// The unit cube as two polyhedra (references 7 and 8) on its six faces, the second one with the
// faces reversed; the faces are also boundary polygons (reference 3). Vertex (i, j, k) is
// 1 + i + 2 j + 4 k. `extra`, when given, is one more boundary polygon (reference 3) after the
// six faces. Text of the mesh-file format.
#pragma once

#include <algorithm>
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

// The cells of a block: cubes or, each cube split along its diagonal from (0, 0) to (1, 1) in x
// and y, two prisms; written as the mesh format's elements or as polyhedra.
enum class BlockCells { Hexahedra, PolyhedralCubes, Prisms, PolyhedralPrisms };

// A block of nx x ny x nz unit cells (scaled by `scale`), cell (i, j, k) of reference
// 1 + (i + j + k) % 2, its outer faces of reference 3: boundary quadrilaterals and triangles
// with elements, boundary polygons with polyhedra (each face of a polyhedron an inner polygon,
// listed once and shared by its two cells, + when its corners turn about the outward normal of
// the first cell that has it). Vertex (i, j, k) is 1 + i + (nx + 1)(j + (ny + 1) k). Text of the
// mesh-file format.
inline std::string polyhedralBlock(int nx, int ny, int nz, BlockCells cells, double scale = 1) {
  auto v = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  const bool polyhedra = cells == BlockCells::PolyhedralCubes || cells == BlockCells::PolyhedralPrisms;
  const bool prisms = cells == BlockCells::Prisms || cells == BlockCells::PolyhedralPrisms;
  // Each cell: its element row and its faces, corners turning about the outward normal.
  struct Cell {
    std::vector<int> nodes;
    std::vector<std::vector<int>> faces;
    int ref;
  };
  std::vector<Cell> all;
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        auto c = [&](int di, int dj, int dk) { return v(i + di, j + dj, k + dk); };
        const int ref = 1 + (i + j + k) % 2;
        if (!prisms) {
          all.push_back({{c(0, 0, 0), c(1, 0, 0), c(1, 1, 0), c(0, 1, 0), c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)},
                         {{c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)},
                          {c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1)},
                          {c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)},
                          {c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)},
                          {c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)},
                          {c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)}},
                         ref});
          continue;
        }
        // Triangles (0, 0) (1, 0) (1, 1) and (0, 0) (1, 1) (0, 1), counterclockwise from +z.
        const int tri[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        for (const auto& t : tri) {
          int b[3], u[3];
          for (int q = 0; q < 3; q++) b[q] = c(t[q][0], t[q][1], 0), u[q] = c(t[q][0], t[q][1], 1);
          all.push_back({{b[0], b[1], b[2], u[0], u[1], u[2]},
                         {{b[0], b[2], b[1]},
                          {u[0], u[1], u[2]},
                          {b[0], b[1], u[1], u[0]},
                          {b[1], b[2], u[2], u[1]},
                          {b[2], b[0], u[0], u[2]}},
                         ref});
        }
      }
  // Faces by their sorted corners: the first cell's orientation, the number of cells.
  std::vector<std::vector<int>> keys, faces;
  std::vector<int> uses;
  std::vector<std::vector<int>> signedFaces(all.size());
  for (size_t e = 0; e < all.size(); e++)
    for (const auto& f : all[e].faces) {
      std::vector<int> key = f;
      std::sort(key.begin(), key.end());
      size_t at = 0;
      while (at < keys.size() && keys[at] != key) at++;
      if (at == keys.size()) keys.push_back(key), faces.push_back(f), uses.push_back(0);
      uses[at]++;
      signedFaces[e].push_back(uses[at] == 1 ? (int)at + 1 : -(int)at - 1);
    }
  std::ostringstream out;
  out.precision(17);
  out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << (nx + 1) * (ny + 1) * (nz + 1) << "\n";
  for (int k = 0; k <= nz; k++)
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i <= nx; i++) out << scale * i << " " << scale * j << " " << scale * k << " 0\n";
  std::vector<std::vector<int>> outer;
  for (size_t f = 0; f < faces.size(); f++)
    if (uses[f] == 1) outer.push_back(faces[f]);
  auto polygons = [&out](const char* headers, const char* vertices, const std::vector<std::vector<int>>& list) {
    out << headers << "\n" << list.size() << "\n";
    size_t first = 1;
    for (const auto& f : list) out << first << " 3\n", first += f.size();
    out << vertices << "\n" << first - 1 << "\n";
    for (const auto& f : list) {
      for (size_t q = 0; q < f.size(); q++) out << (q ? " " : "") << f[q];
      out << "\n";
    }
  };
  if (polyhedra) {
    polygons("BoundaryPolygonHeaders", "BoundaryPolygonVertices", outer);
    polygons("InnerPolygonHeaders", "InnerPolygonVertices", faces);
    out << "PolyhedraHeaders\n" << all.size() << "\n";
    size_t first = 1;
    for (size_t e = 0; e < all.size(); e++) out << first << " " << all[e].ref << "\n", first += signedFaces[e].size();
    out << "PolyhedraFaces\n" << first - 1 << "\n";
    for (const auto& l : signedFaces) {
      for (size_t q = 0; q < l.size(); q++) out << (q ? " " : "") << l[q];
      out << "\n";
    }
  } else {
    out << (prisms ? "Prisms\n" : "Hexahedra\n") << all.size() << "\n";
    for (const Cell& c : all) {
      for (int n : c.nodes) out << n << " ";
      out << c.ref << "\n";
    }
    for (size_t corners : {3, 4}) {
      std::vector<std::vector<int>> shape;
      for (const auto& f : outer)
        if (f.size() == corners) shape.push_back(f);
      if (shape.empty()) continue;
      out << (corners == 3 ? "Triangles\n" : "Quadrilaterals\n") << shape.size() << "\n";
      for (const auto& f : shape) {
        for (int n : f) out << n << " ";
        out << "3\n";
      }
    }
  }
  out << "End\n";
  return out.str();
}
