// The polygon mesh of the tests: two unit cubes side by side (x from 0 to 2) as two polyhedra
// bounded by eleven inner polygons (the shared face taken reversed by the second), with ten
// boundary polygons, and beside them every list a mesh adapter keeps: corners, required
// vertices, edges, ridges, required edges, normals and tangents with their links to vertices;
// fields at the vertices, the boundary polygons (a scalar and a vector) and the polyhedra.
//
// The record is written as files (text, or binary of versions 2 to 4, through the byte-by-byte
// writer of tests/meshlib), read back from a mesh object through the file library's getters,
// and described as text, so that a test compares what comes back with what went in. The
// results of an append and of a vertex merge are computed here from the records alone.
#ifndef ZUB_TESTS_COMMON_POLYGON_MESH_H
#define ZUB_TESTS_COMMON_POLYGON_MESH_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "tests/meshlib/meshio_fixtures.h"

namespace polytest {

// Items of one part (polygons by their vertices, polyhedra by their faces) with a reference
// each.
struct Items {
  std::vector<std::vector<int>> items;
  std::vector<int> refs;
};

struct PolyMesh {
  std::vector<double> xyz;  // 3 per vertex
  std::vector<int> vertexRefs;
  std::vector<int> corners, requiredVertices;
  std::vector<int> edges, edgeRefs;  // edges: 2 per edge
  std::vector<int> ridges, requiredEdges;
  std::vector<double> normals, tangents;       // 3 per vector
  std::vector<int> normalLinks, tangentLinks;  // (vertex, vector) pairs
  Items boundary, inner, polyhedra;
  std::vector<double> vertexField;     // a scalar per vertex
  std::vector<double> boundaryScalar;  // a scalar per boundary polygon
  std::vector<double> boundaryVector;  // 3 per boundary polygon
  std::vector<double> polyhedronField; // a scalar per polyhedron
  int vertices() const { return (int)vertexRefs.size(); }
};

inline PolyMesh twoCubes() {
  PolyMesh m;
  // Vertex 1 + i + 3j + 6k at (i, j, k); its reference is 1 + i.
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 3; i++) {
        m.xyz.insert(m.xyz.end(), {(double)i, (double)j, (double)k});
        m.vertexRefs.push_back(1 + i);
      }
  const std::vector<std::vector<int>> left = {{1, 4, 10, 7}, {2, 5, 11, 8}, {1, 2, 8, 7},
                                              {4, 5, 11, 10}, {1, 2, 5, 4}, {7, 8, 11, 10}};
  const std::vector<std::vector<int>> right = {{3, 6, 12, 9}, {2, 3, 9, 8}, {5, 6, 12, 11}, {2, 3, 6, 5},
                                               {8, 9, 12, 11}};
  m.inner.items = left;
  m.inner.items.insert(m.inner.items.end(), right.begin(), right.end());
  for (int i = 0; i < 11; i++) m.inner.refs.push_back(101 + i);
  // Every face but the shared one (inner polygon 2) is on the boundary.
  for (int i = 0; i < 11; i++)
    if (i != 1) m.boundary.items.push_back(m.inner.items[(size_t)i]);
  for (int i = 0; i < 10; i++) m.boundary.refs.push_back(1 + i);
  m.polyhedra.items = {{1, 2, 3, 4, 5, 6}, {-2, 7, 8, 9, 10, 11}};
  m.polyhedra.refs = {7, 8};
  m.corners = {3, 10};
  m.requiredVertices = {1, 12, 6};
  m.edges = {1, 2, 2, 3, 3, 6};
  m.edgeRefs = {1, 1, 2};
  m.ridges = {2};
  m.requiredEdges = {1, 3};
  m.normals = {0, 0, 1, 1, 0, 0};
  m.normalLinks = {5, 1, 3, 2};
  m.tangents = {1, 0, 0, 0, 0.5, 0, 0, 0, -1};
  m.tangentLinks = {2, 1, 6, 2, 6, 3};
  for (int v = 1; v <= 12; v++) m.vertexField.push_back(1.5 * v);
  for (int p = 1; p <= 10; p++) {
    m.boundaryScalar.push_back(0.25 + p);
    m.boundaryVector.insert(m.boundaryVector.end(), {(double)p, 2.0 * p, -0.5 * p});
  }
  m.polyhedronField = {10.25, 20.5};
  return m;
}

// The header positions of the items of a part, from 1.
inline std::vector<int> firstPositions(const Items &part) {
  std::vector<int> first;
  int at = 1;
  for (const auto &item : part.items) {
    first.push_back(at);
    at += (int)item.size();
  }
  return first;
}

inline int listLength(const Items &part) {
  int n = 0;
  for (const auto &item : part.items) n += (int)item.size();
  return n;
}

// Every value of the record as text, one list a line, for comparisons that show what differs.
inline std::string describe(const PolyMesh &m) {
  std::string d;
  auto reals = [&](const char *name, const std::vector<double> &v) {
    d += name;
    char b[64];
    for (double x : v) {
      std::snprintf(b, sizeof b, " %.17g", x);
      d += b;
    }
    d += "\n";
  };
  auto ints = [&](const char *name, const std::vector<int> &v) {
    d += name;
    for (int x : v) d += " " + std::to_string(x);
    d += "\n";
  };
  auto items = [&](const char *name, const Items &part) {
    d += name;
    for (size_t i = 0; i < part.items.size(); i++) {
      d += " [";
      for (int x : part.items[i]) d += " " + std::to_string(x);
      d += " ] r" + std::to_string(i < part.refs.size() ? part.refs[i] : -1);
    }
    d += "\n";
  };
  reals("coordinates", m.xyz);
  ints("vertex references", m.vertexRefs);
  ints("corners", m.corners);
  ints("required vertices", m.requiredVertices);
  ints("edges", m.edges);
  ints("edge references", m.edgeRefs);
  ints("ridges", m.ridges);
  ints("required edges", m.requiredEdges);
  reals("normals", m.normals);
  ints("normal links", m.normalLinks);
  reals("tangents", m.tangents);
  ints("tangent links", m.tangentLinks);
  items("boundary polygons", m.boundary);
  items("inner polygons", m.inner);
  items("polyhedra", m.polyhedra);
  reals("vertex field", m.vertexField);
  reals("boundary scalar", m.boundaryScalar);
  reals("boundary vector", m.boundaryVector);
  reals("polyhedron field", m.polyhedronField);
  return d;
}

// Where the files are written to: the text form, or the binary form of a version through the
// byte-by-byte writer. A keyword starts with its line count (and, for a field keyword, the
// kinds of its fields); each line ends after its values.
struct TextSink {
  std::string s;
  bool lineStart = true;
  explicit TextSink(int version) : s("MeshVersionFormatted " + std::to_string(version) + "\nDimension 3\n") {}
  void start(int code, size_t lines, const std::vector<int> &kinds = {}) {
    s += std::string(KmfKwdFmt[code][0]) + "\n" + std::to_string(lines) + "\n";
    if (!kinds.empty()) {
      s += std::to_string(kinds.size());
      for (int k : kinds) s += " " + std::to_string(k);
      s += "\n";
    }
  }
  void put(const std::string &value) {
    s += (lineStart ? "" : " ") + value;
    lineStart = false;
  }
  void putInt(int v) { put(std::to_string(v)); }
  void putReal(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    put(b);
  }
  void endLine() {
    s += "\n";
    lineStart = true;
  }
  std::string finish() { return s + "End\n"; }
};

struct BinarySink {
  meshio_test::BinaryWriter w;
  explicit BinarySink(int version) : w(version, 3) {}
  void start(int code, size_t lines, const std::vector<int> &kinds = {}) {
    w.startKeyword(code, (int64_t)lines);
    if (!kinds.empty()) w.solHeader(kinds);
  }
  void putInt(int v) { w.putInt(v); }
  void putReal(double v) { w.putReal(v); }
  void endLine() {}
  std::string finish() { return w.finish(); }
};

// The mesh file: every list of the record that is not empty, under its keyword.
template <class Sink>
std::string meshFile(const PolyMesh &m, Sink out) {
  auto ints = [&](int code, const std::vector<int> &v, size_t width) {
    if (v.empty()) return;
    out.start(code, v.size() / width);
    for (size_t i = 0; i < v.size(); i++) {
      out.putInt(v[i]);
      if ((i + 1) % width == 0) out.endLine();
    }
  };
  auto vectors = [&](int code, const std::vector<double> &v) {
    if (v.empty()) return;
    out.start(code, v.size() / 3);
    for (size_t i = 0; i < v.size(); i++) {
      out.putReal(v[i]);
      if ((i + 1) % 3 == 0) out.endLine();
    }
  };
  out.start(KmfVertices, (size_t)m.vertices());
  for (int v = 0; v < m.vertices(); v++) {
    for (int c = 0; c < 3; c++) out.putReal(m.xyz[3 * (size_t)v + c]);
    out.putInt(m.vertexRefs[(size_t)v]);
    out.endLine();
  }
  ints(KmfCorners, m.corners, 1);
  ints(KmfRequiredVertices, m.requiredVertices, 1);
  std::vector<int> edges;
  for (size_t e = 0; e < m.edgeRefs.size(); e++) edges.insert(edges.end(), {m.edges[2 * e], m.edges[2 * e + 1], m.edgeRefs[e]});
  ints(KmfEdges, edges, 3);
  ints(KmfRidges, m.ridges, 1);
  ints(KmfRequiredEdges, m.requiredEdges, 1);
  vectors(KmfNormals, m.normals);
  ints(KmfNormalAtVertices, m.normalLinks, 2);
  vectors(KmfTangents, m.tangents);
  ints(KmfTangentAtVertices, m.tangentLinks, 2);
  auto part = [&](int headers, int list, const Items &p) {
    if (p.items.empty()) return;
    const std::vector<int> first = firstPositions(p);
    std::vector<int> hdr, all;
    for (size_t i = 0; i < first.size(); i++) hdr.insert(hdr.end(), {first[i], p.refs[i]});
    for (const auto &item : p.items) all.insert(all.end(), item.begin(), item.end());
    ints(headers, hdr, 2);
    ints(list, all, 1);
  };
  part(KmfBoundaryPolygonHeaders, KmfBoundaryPolygonVertices, m.boundary);
  part(KmfInnerPolygonHeaders, KmfInnerPolygonVertices, m.inner);
  part(KmfPolyhedraHeaders, KmfPolyhedraFaces, m.polyhedra);
  return out.finish();
}

// The field file: SolAtVertices (a scalar), SolAtBoundaryPolygons (a scalar and a vector),
// SolAtPolyhedra (a scalar); each keyword only when the record has its values.
template <class Sink>
std::string fieldFile(const PolyMesh &m, Sink out) {
  auto scalars = [&](int code, const std::vector<double> &v) {
    if (v.empty()) return;
    out.start(code, v.size(), {1});
    for (double x : v) {
      out.putReal(x);
      out.endLine();
    }
  };
  scalars(KmfSolAtVertices, m.vertexField);
  if (!m.boundaryScalar.empty()) {
    out.start(KmfSolAtBoundaryPolygons, m.boundaryScalar.size(), {1, 2});
    for (size_t p = 0; p < m.boundaryScalar.size(); p++) {
      out.putReal(m.boundaryScalar[p]);
      for (int c = 0; c < 3; c++) out.putReal(m.boundaryVector[3 * p + c]);
      out.endLine();
    }
  }
  scalars(KmfSolAtPolyhedra, m.polyhedronField);
  return out.finish();
}

// The text form holds its values the same way in versions 2 to 4: only the header differs.
inline std::string meshText(const PolyMesh &m, int version) { return meshFile(m, TextSink(version)); }
inline std::string meshBinary(const PolyMesh &m, int version) { return meshFile(m, BinarySink(version)); }
inline std::string fieldText(const PolyMesh &m, int version) { return fieldFile(m, TextSink(version)); }
inline std::string fieldBinary(const PolyMesh &m, int version) { return fieldFile(m, BinarySink(version)); }

// Writes mesh and fields as name.mesh and name.sol (text) or name.meshb and name.solb.
inline void writeFiles(const std::string &base, const PolyMesh &m, int version, bool binary, bool fields = true) {
  meshio_test::writeFile(base + (binary ? ".meshb" : ".mesh"), binary ? meshBinary(m, version) : meshText(m, version));
  if (fields)
    meshio_test::writeFile(base + (binary ? ".solb" : ".sol"), binary ? fieldBinary(m, version) : fieldText(m, version));
}

// What an object holds of the record, read through the file library's getters.
inline PolyMesh fromObject(const zub_object *o) {
  PolyMesh m;
  for (int v = 1; v <= o->nbrVer; v++) {
    m.xyz.insert(m.xyz.end(), {o->verCrd[3 * v], o->verCrd[3 * v + 1], o->verCrd[3 * v + 2]});
    m.vertexRefs.push_back(o->verRef[v]);
  }
  m.corners.assign(o->corIdx + 1, o->corIdx + 1 + o->nbrCor);
  if (o->nbrReqVer > 0) m.requiredVertices.assign(o->reqVer + 1, o->reqVer + 1 + o->nbrReqVer);
  for (int e = 1; e <= o->nbrEdg; e++) {
    m.edges.insert(m.edges.end(), {o->edgIdx[2 * e], o->edgIdx[2 * e + 1]});
    m.edgeRefs.push_back(o->edgRef[e]);
  }
  if (o->nbrRid > 0) m.ridges.assign(o->ridIdx + 1, o->ridIdx + 1 + o->nbrRid);
  if (o->nbrReqEdg > 0) m.requiredEdges.assign(o->reqEdg + 1, o->reqEdg + 1 + o->nbrReqEdg);
  if (o->nbrNor > 0) m.normals.assign(o->norCrd + 3, o->norCrd + 3 + 3 * o->nbrNor);
  if (o->nbrNorAtVer > 0) m.normalLinks.assign(o->norAtVer + 2, o->norAtVer + 2 + 2 * o->nbrNorAtVer);
  if (o->nbrTan > 0) m.tangents.assign(o->tanCrd + 3, o->tanCrd + 3 + 3 * o->nbrTan);
  if (o->nbrTanAtVer > 0) m.tangentLinks.assign(o->tanAtVer + 2, o->tanAtVer + 2 + 2 * o->nbrTanAtVer);
  if (const KmfPolyhedralStructure *p = o->polStr) {
    int list[KmfMaxPolygonSize];
    for (int i = 1; i <= p->NmbBndHdr; i++) {
      const int n = KmfGetBoundaryPolygon(p, i, list);
      m.boundary.items.emplace_back(list, list + n);
      m.boundary.refs.push_back(p->BndHdrTab[i][1]);
    }
    for (int i = 1; i <= p->NmbInnHdr; i++) {
      const int n = KmfGetInnerPolygon(p, i, list);
      m.inner.items.emplace_back(list, list + n);
      m.inner.refs.push_back(p->InnHdrTab[i][1]);
    }
    for (int i = 1; i <= p->NmbVolHdr; i++) {
      const int n = KmfGetPolyhedron(p, i, list);
      m.polyhedra.items.emplace_back(list, list + n);
      m.polyhedra.refs.push_back(p->VolHdrTab[i][1]);
    }
  }
  if (const zub_solution *s = o->verSol) m.vertexField.assign(s->sol + 1, s->sol + 1 + s->nbrEnt);
  if (const zub_solution *s = o->bndPolSol) {
    m.boundaryScalar.assign(s->sol + 1, s->sol + 1 + s->nbrEnt);
    if (const zub_solution *v = s->next) m.boundaryVector.assign(v->sol + 3, v->sol + 3 + 3 * v->nbrEnt);
  }
  if (const zub_solution *s = o->polyhSol) m.polyhedronField.assign(s->sol + 1, s->sol + 1 + s->nbrEnt);
  return m;
}

// A mesh read from a file (and its fields when a field name is given), as the record.
inline PolyMesh readBack(const std::string &mesh, const std::string &fields = "") {
  zub_object *o = nullptr;
  zub_NewInterface(&o);
  ZubInt_Status st{};
  PolyMesh m;
  if (zub_OpenMesh(o, mesh.c_str(), &st) == 0 && (fields.empty() || zub_OpenSolution(o, fields.c_str(), &st) == 0))
    m = fromObject(o);
  else
    m.corners = {-1};  // a record no mesh has: the read failed
  zub_FreeInterface(&o);
  return m;
}

// b appended to a: every list of b after a's, its vertex, edge, normal, tangent and inner
// polygon numbers moved past those of a; polygon and polyhedron references kept.
inline PolyMesh appended(const PolyMesh &a, const PolyMesh &b) {
  PolyMesh r = a;
  const int nv = a.vertices(), ne = (int)a.edgeRefs.size(), nn = (int)a.normals.size() / 3,
            nt = (int)a.tangents.size() / 3, ni = (int)a.inner.items.size();
  auto add = [](std::vector<int> &to, const std::vector<int> &from, std::vector<int> shifts) {
    for (size_t i = 0; i < from.size(); i++) to.push_back(from[i] + shifts[i % shifts.size()]);
  };
  r.xyz.insert(r.xyz.end(), b.xyz.begin(), b.xyz.end());
  r.vertexRefs.insert(r.vertexRefs.end(), b.vertexRefs.begin(), b.vertexRefs.end());
  add(r.corners, b.corners, {nv});
  add(r.requiredVertices, b.requiredVertices, {nv});
  add(r.edges, b.edges, {nv});
  r.edgeRefs.insert(r.edgeRefs.end(), b.edgeRefs.begin(), b.edgeRefs.end());
  add(r.ridges, b.ridges, {ne});
  add(r.requiredEdges, b.requiredEdges, {ne});
  r.normals.insert(r.normals.end(), b.normals.begin(), b.normals.end());
  add(r.normalLinks, b.normalLinks, {nv, nn});
  r.tangents.insert(r.tangents.end(), b.tangents.begin(), b.tangents.end());
  add(r.tangentLinks, b.tangentLinks, {nv, nt});
  for (size_t i = 0; i < b.boundary.items.size(); i++) {
    r.boundary.items.emplace_back();
    add(r.boundary.items.back(), b.boundary.items[i], {nv});
    r.boundary.refs.push_back(b.boundary.refs[i]);
  }
  for (size_t i = 0; i < b.inner.items.size(); i++) {
    r.inner.items.emplace_back();
    add(r.inner.items.back(), b.inner.items[i], {nv});
    r.inner.refs.push_back(b.inner.refs[i]);
  }
  for (size_t i = 0; i < b.polyhedra.items.size(); i++) {
    r.polyhedra.items.emplace_back();
    for (int f : b.polyhedra.items[i]) r.polyhedra.items.back().push_back(f > 0 ? f + ni : f - ni);
    r.polyhedra.refs.push_back(b.polyhedra.refs[i]);
  }
  r.vertexField.insert(r.vertexField.end(), b.vertexField.begin(), b.vertexField.end());
  r.boundaryScalar.insert(r.boundaryScalar.end(), b.boundaryScalar.begin(), b.boundaryScalar.end());
  r.boundaryVector.insert(r.boundaryVector.end(), b.boundaryVector.begin(), b.boundaryVector.end());
  r.polyhedronField.insert(r.polyhedronField.end(), b.polyhedronField.begin(), b.polyhedronField.end());
  return r;
}

// The record after vertex v took number newNumber[v] (1-based table, the survivors in their
// order; 0 for a vertex dropped, which nothing may name): coordinates, references and vertex
// values of the survivors, every vertex number mapped, required vertices kept once each.
inline PolyMesh renumbered(const PolyMesh &m, const std::vector<int> &newNumber) {
  PolyMesh r = m;
  int kept = 0;
  for (int v = 1; v <= m.vertices(); v++) kept = std::max(kept, newNumber[(size_t)v]);
  r.xyz.assign(3 * (size_t)kept, 0.0);
  r.vertexRefs.assign((size_t)kept, 0);
  if (!m.vertexField.empty()) r.vertexField.assign((size_t)kept, 0.0);
  for (int v = m.vertices(); v >= 1; v--) {  // the lowest old number of a survivor decides
    if (newNumber[(size_t)v] == 0) continue;
    const size_t k = (size_t)newNumber[(size_t)v] - 1;
    for (int c = 0; c < 3; c++) r.xyz[3 * k + c] = m.xyz[3 * (size_t)(v - 1) + c];
    r.vertexRefs[k] = m.vertexRefs[(size_t)v - 1];
    if (!m.vertexField.empty()) r.vertexField[k] = m.vertexField[(size_t)v - 1];
  }
  auto map = [&](std::vector<int> &list, size_t every) {
    for (size_t i = 0; i < list.size(); i += every) list[i] = newNumber[(size_t)list[i]];
  };
  map(r.edges, 1);
  for (auto &item : r.boundary.items) map(item, 1);
  for (auto &item : r.inner.items) map(item, 1);
  // Lists of vertices name a vertex once, the first entry that names it after the renumbering
  // staying (a link keeps its vector).
  auto once = [&](const std::vector<int> &list, size_t every) {
    std::vector<int> kept, seen;
    for (size_t i = 0; i < list.size(); i += every) {
      const int n = newNumber[(size_t)list[i]];
      if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
      seen.push_back(n);
      kept.push_back(n);
      kept.insert(kept.end(), list.begin() + (long)i + 1, list.begin() + (long)(i + every));
    }
    return kept;
  };
  r.corners = once(m.corners, 1);
  r.requiredVertices = once(m.requiredVertices, 1);
  r.normalLinks = once(m.normalLinks, 2);
  r.tangentLinks = once(m.tangentLinks, 2);
  // Edges whose two vertices became those of an earlier edge (and were not before) are that
  // edge: it stays with its reference; the ridges and required edges name it, each once.
  const int ne = (int)m.edgeRefs.size();
  auto ends = [](const std::vector<int> &e, int k) {
    return std::make_pair(std::min(e[2 * (size_t)k], e[2 * (size_t)k + 1]),
                          std::max(e[2 * (size_t)k], e[2 * (size_t)k + 1]));
  };
  std::vector<int> edgeNumber((size_t)ne + 1, 0);
  std::vector<int> edges, edgeRefs;
  for (int k = 0; k < ne; k++) {
    // The first edge with these vertices, which stays.
    int twin = -1;
    for (int j = 0; j < k && twin < 0; j++)
      if (ends(r.edges, j) == ends(r.edges, k)) twin = j;
    if (twin >= 0 && ends(m.edges, twin) != ends(m.edges, k)) {
      edgeNumber[(size_t)k + 1] = edgeNumber[(size_t)twin + 1];
      continue;
    }
    edges.insert(edges.end(), {r.edges[2 * (size_t)k], r.edges[2 * (size_t)k + 1]});
    edgeRefs.push_back(m.edgeRefs[(size_t)k]);
    edgeNumber[(size_t)k + 1] = (int)edgeRefs.size();
  }
  auto edgesOnce = [&](const std::vector<int> &list) {
    std::vector<int> kept, from;
    for (int e : list) {
      const int n = edgeNumber[(size_t)e];
      const auto at = std::find(kept.begin(), kept.end(), n);
      if (at != kept.end() && from[(size_t)(at - kept.begin())] != e) continue;
      kept.push_back(n);
      from.push_back(e);
    }
    return kept;
  };
  r.ridges = edgesOnce(m.ridges);
  r.requiredEdges = edgesOnce(m.requiredEdges);
  r.edges = edges;
  r.edgeRefs = edgeRefs;
  return r;
}

}  // namespace polytest

#endif  // ZUB_TESTS_COMMON_POLYGON_MESH_H
