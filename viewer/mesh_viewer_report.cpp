// The picking report: which entity a pick names (a vertex, an element, the volume element
// behind a face, a polygon, a polyhedron), recorded in pickId and pickKind, and the text that
// describes it: its nodes and reference, the field values there, the eigen-decomposition of
// metric fields at a vertex, the jacobian bounds and the quality of the element, the angles of
// a degree-1 triangle and the coordinates of the element's corners. The text goes to standard
// output and to the terminal panel. A face of a volume element widens the highlight to every
// displayed face of that element, a polygon or polyhedron triangle to its whole polygon.
//
// Every index read from a draw object or a mesh array is checked against the array it reads:
// a pick that names nothing valid reports nothing.
#include <QString>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "bezier/bezier.h"
#include "kmf/kmf.h"
#include "support/support.h"
#include "viewer/degree_tables.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

// Assembles every picking report as one string with the printf-style append below, then sends it
// to standard output and, through printTerm, to the panel. reportPicking first turns the 0-based
// index inside a draw object into a 1-based mesh number, then appends the optional sections that
// the preference and rendering flags ask for, and prints last. Polygons and polyhedra print their
// own text and return during the first stage, since they have no node row for the common report.
// Mesh arrays are indexed from 1, so the row of entity e starts at e times the row width.
void zubAppendf(std::string& text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the writing pass needs its own copy, taken before the
  // first vsnprintf.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative n is a formatting error and zero adds nothing; in both cases the text stays as it
  // was.
  if (n > 0) {
    const size_t at = text.size();
    // vsnprintf also writes a closing null, so one byte more is reserved and then cut off.
    // Appending "123" to "ab" gives n = 3: the size goes from 2 to 6, then back to 5.
    text.resize(at + (size_t)n + 1);
    std::vsnprintf(&text[at], (size_t)n + 1, format, again);
    text.resize(at + (size_t)n);
  }
  va_end(again);
}

// A null text is ignored. The bytes are read as Latin-1, while the std::string messages reach the
// panel through fromStdString, which reads UTF-8.
void ZubMeshViewer::printTerm(const char* text) {
  if (text) printTerm(QString::fromLatin1(text));
}

// Both the panel and the shell's hook must exist; without either the text is dropped, so callers
// need not test for a panel.
void ZubMeshViewer::printTerm(const QString& text) {
  if (term && zubViewerShell().appendTerm) zubViewerShell().appendTerm(term, text);
}

// The console line gets an indent and a newline that the panel text does not, and the flush makes
// it appear at once even when standard output is buffered.
void ZubMeshViewer::say(const std::string& line) {
  std::printf("  %s\n", line.c_str());
  std::fflush(stdout);
  printTerm(QString::fromStdString(line));
}

// The doubled percent signs print as "%%" on the console. The kind of file is named in the panel
// only.
void ZubMeshViewer::sayOfFile(const char* kind, const char* name, const std::string& what) {
  std::printf("  %%%% %s: %s\n", name, what.c_str());
  printTerm(QString::fromStdString(std::string(kind) + " File " + name + ": " + what));
}

// This goes to the panel only; nothing is written to standard output here.
void ZubMeshViewer::reportFileFailure(ZubFileAction action, const char* kind, const char* name,
                                      const char* reason) {
  printTerm(QString::fromStdString(zubFileFailureText(action, kind, name, reason)));
}

// An empty name stands for no failure, so a record can be passed on without a test. A recorded
// failure is reported as a failed write.
void ZubMeshViewer::reportFileFailure(const ZubFileFailure& failure) {
  if (failure.name.empty()) return;
  reportFileFailure(ZubFileAction::Write, failure.kind.c_str(), failure.name.c_str(),
                    failure.reason.c_str());
}

namespace {

// One value as the file holds it: the shortest text that reads back as it ("0.23", not
// "0.23000000000000001").
void appendValue(std::string& text, double v) { text += "   " + zubNumberText(v); }

void appendValues(std::string& text, const double* v, int w) {
  for (int k = 0; k < w; k++) appendValue(text, v[k]);
}

// The values of one entity of a field (w values of kind `kind` in a mesh of dimension d) in
// the order the field file holds them. The reader keeps a 3-D symmetric matrix as the upper
// triangle row by row, xx xy xz yy yz zz; the file has xx xy yy xz yz zz.
void appendFileValues(std::string& text, const double* v, int w, int kind, int d) {
  // Only 3-D metrics need reordering. A 2-D metric, a scalar, a vector or a width that is not a
  // multiple of six is written in its stored order.
  if (kind != 3 || d != 3 || w % 6 != 0) {
    appendValues(text, v, w);
    return;
  }
  // Each entry is the stored position to print next: position 3 (yy) comes before position 2 (xz).
  static const int kFileOrder[6] = {0, 1, 3, 2, 4, 5};
  // An element field may hold several nodes of six values. With w = 12 the second node starts at
  // v[6], and its third printed value is v[9].
  for (int node = 0; node < w; node += 6)
    for (int k : kFileOrder) appendValue(text, v[node + k]);
}

// An unknown kind gives an empty label, so the values then follow the field number directly.
const char* kindLabel(int kind) {
  switch (kind) {
    case 1: return " (Scalar):";
    case 2: return " (Vector):";
    case 3: return " (Metric):";
    case 4: return " (Matrix):";
    default: return "";
  }
}

// Smallest and largest of n values in single precision (strict comparisons).
void floatRange(const double* v, int n, float* lo, float* hi) {
  *lo = std::numeric_limits<float>::infinity();
  *hi = -std::numeric_limits<float>::infinity();
  // A NaN fails both comparisons and is passed over. With n = 0 the range stays inverted,
  // +infinity to -infinity, which is why callers test n first.
  for (int k = 0; k < n; k++) {
    const float f = (float)v[k];
    if (f < *lo) *lo = f;
    if (f > *hi) *hi = f;
  }
}

// The surface kinds whose elements carry a row of links to the volume element under them.
bool linkedSurfaceKind(int kind) {
  switch (kind) {
    case kDrawTriangle: case kDrawP2Triangle: case kDrawP3Triangle: case kDrawP4Triangle:
    case kDrawQuadrilateral: case kDrawQ2Quadrilateral: case kDrawQ3Quadrilateral:
    case kDrawQ4Quadrilateral:
      return true;
    default:
      return false;
  }
}

}  // namespace

// k keeps the kind of the draw object that was hit, while pickKind and pickId describe the entity
// reported. The two differ for a face of a volume element, and the later sections choose between
// them on purpose.
void ZubMeshViewer::reportPicking(ZubDrawObject* picked) {
  if (!obj || !picked) return;
  ZubInt_Status status = {};
  int nbrVer = 0, d = 3;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  zub_GetDimension(obj, &d, &status);
  const double* crd = obj->verCrd;
  const int k = picked->getTyp();
  const int i = picked->idPicked();

  // --- step 1: the picked entity ------------------------------------------------------------
  const int* nodes = nullptr;  // node rows of the element reported (1-based)
  int npe = 0, count = 0;
  zub_RefList* madeLists = nullptr;
  int* madeRefs = nullptr;
  // Frees only what this call built. Lists borrowed from srfRefLst belong to the viewer and never
  // go into madeLists, so each exit after the lists are built can call this.
  auto release = [&]() {
    zub_FreeRefList(madeLists);
    std::free(madeRefs);
  };

  // A hit on a face is reported as its volume element: T is the element's mesh type, E its number,
  // and from here on pickKind names the element rather than the face.
  if (ZubDrawTypIsVolumeFace(k)) {
    int T = -1, E = -1;
    if (!zubPickedVolumeElement(picked, i, &T, &E)) return;
    pickId = E;
    pickKind = ZubObjTyp2DrawTyp(T);
    // The node table is that of the volume type, so the common report lists the nodes of the whole
    // element and not just those of the face.
    nodes = (const int*)zub_GetIndicesArray(obj, T, &count, &npe, &status);
    // Every displayed face of that element: the picked object's, then the other face kinds'.
    auto sameElement = [&](ZubDrawObject* o, int j) {
      // The -1 defaults keep a face whose element is not filled in from matching.
      int t = -1, e = -1, f = -1;
      o->getVolumeTypAndId(j, &t, &e, &f);
      return t == T && e == E;
    };
    // Face i is already in the selection, hence the j != i test.
    for (int j = 0; j < picked->getNbrEnt(); j++)
      if (j != i && sameElement(picked, j)) picked->appendPicked(j);
    for (const auto& range : pickArray) {
      ZubDrawObject* o = range.second;
      // Skipping the kind of the picked object keeps its faces, added by the loop above, from
      // being appended twice.
      if (!o || o->getTyp() == k || !ZubDrawTypIsVolumeFace(o->getTyp())) continue;
      for (int j = 0; j < o->getNbrEnt(); j++)
        if (sameElement(o, j)) o->appendPicked(j);
    }
    needUpdateRefVao();
  } else if (k == kDrawVertex) {
    // pickId is set in step 2, where the index is turned into a vertex number.
    pickKind = kDrawVertex;
  } else if (k == kDrawPolygon) {
    pickKind = kDrawPolygon;
    KmfPolyhedralStructure* pol = obj->polStr;
    if (!pol || pol->NmbBndHdr < 1) return;
    int P = 0;
    picked->getPolygonParent(i, &P);
    pickId = P;
    int L[KmfMaxPolygonSize];
    // n is the number of sides. It gates the text here and bounds the search for the polygon's
    // other triangles below.
    const int n = KmfGetBoundaryPolygon(pol, P, L);
    if (n > 0) {
      std::string text;
      zubAppendf(text, " Polygon (%d-sides) %9d", n, P);
      zubAppendf(text, " : [%9d", L[0]);
      for (int s = 1; s < n; s++) zubAppendf(text, " %9d", L[s]);
      text += "]";
      zubAppendf(text, "   Ref %d", picked->getRef());
      text += "\n";
      std::printf("%s", text.c_str());
      printTerm(text.c_str());
    }
    // The polygon's triangles lie next to each other, at most n - 1 away from the picked one.
    const std::vector<int> ids = picked->getPickedIds();
    // The selection is brought back to its first id before it is widened again, so triangles added
    // by an earlier widening are not kept.
    picked->unPicked();
    if (!ids.empty()) picked->addPicked(ids[0]);
    auto parentIs = [&](int j) {
      int q = -1;
      picked->getPolygonParent(j, &q);
      return q == P;
    };
    // For n = 5 and i = 10 this tests 11 to 14 and 9 to 6. The parent test drops triangles of
    // neighbouring polygons, and the bounds test handles both ends of the object.
    for (int s = 1; s < n; s++) {
      if (i + s < picked->getNbrEnt() && parentIs(i + s)) picked->appendPicked(i + s);
      if (i - s >= 0 && i - s < picked->getNbrEnt() && parentIs(i - s))
        picked->appendPicked(i - s);
    }
    return;
  } else if (k == kDrawPolyhedron || k == kDrawCustomPolygon) {
    pickKind = k;
    KmfPolyhedralStructure* pol = obj->polStr;
    if (!pol) return;
    int P = 0;
    picked->getPolygonParent(i, &P);
    pickId = P;
    int F[KmfMaxPolygonSize], L[KmfMaxPolygonSize];
    // F receives the polyhedron's faces as polygon numbers; the vertices of each are fetched into
    // L one face at a time.
    const int m = KmfGetPolyhedron(pol, P, F);
    if (m > 0) {
      std::string text;
      zubAppendf(text, " Polyhedron (%d-faces) %9d", m, P);
      zubAppendf(text, " : [%9d", F[0]);
      for (int f = 1; f < m; f++) zubAppendf(text, " %9d", F[f]);
      text += "]";
      zubAppendf(text, "   Ref %d", picked->getRef());
      text += "\n";
      for (int f = 0; f < m; f++) {
        const int nv = KmfGetInnerPolygon(pol, F[f], L);
        // The number printed is the rank of the face within the polyhedron, from 1. Its polygon
        // number F[f] stands at the same rank in the list of the first line.
        zubAppendf(text, "       Face (%d-sides) %9d", nv, f + 1);
        if (nv > 0) zubAppendf(text, " : [%9d", L[0]);
        for (int s = 1; s < nv; s++) zubAppendf(text, " %9d", L[s]);
        text += nv > 0 ? "]" : " : []";
        text += "\n";
      }
      std::printf("%s", text.c_str());
      printTerm(text.c_str());
    }
    const std::vector<int> ids = picked->getPickedIds();
    picked->unPicked();
    if (!ids.empty()) picked->addPicked(ids[0]);
    // No distance bound is assumed here, unlike for a polygon, so the whole object is searched for
    // triangles with the same parent.
    for (int j = 0; j < picked->getNbrEnt(); j++) {
      if (j == i) continue;
      int q = -1;
      picked->getPolygonParent(j, &q);
      if (q == P) picked->appendPicked(j);
    }
    needUpdateRefVao();
    return;
  } else if (k >= kDrawCustomEdge && k <= kDrawCustomEdge + 3) {
    pickKind = k;
    return;
  } else {
    // A patch is looked up in the triangle table, whereas other kinds are converted to their own
    // mesh type.
    const int T = k == kDrawPatch ? EntTyp::Triangle : ZubDraw2MshType(k);
    nodes = (const int*)zub_GetIndicesArray(obj, T, &count, &npe, &status);
    const int* refs = zub_GetReferenceArray(obj, T, &status);
    const zub_RefList* lists = nullptr;
    int nbrRef = 0;
    // Degree-1 triangles use the reference lists the viewer already keeps. For other kinds the
    // lists are built for this pick alone and freed on the way out.
    if (k == kDrawTriangle) {
      lists = srfRefLst[0];
      nbrRef = nbrSrfRefLst[0];
    } else if (nodes && refs && count > 0) {
      // The pointers mark the first and last rows, and row 0 is unused. With npe = 3 and count =
      // 10 the first row starts at nodes[3] and the last at nodes[30].
      madeLists = zub_GetListOfReferences(T, nbrVer, count, nodes + npe,
                                          nodes + (size_t)npe * count, refs + 1, refs + count,
                                          &nbrRef, &madeRefs, &status);
      lists = madeLists;
      if (!madeLists) nbrRef = 0;
    }
    if (!lists || nbrRef <= 0) {
      release();
      return;
    }
    // sel is the reference list the draw object stands for; a negative value means none matches.
    // The index must also lie within that list's valid entries.
    const int sel = zubPickedRefList(picked, lists, nbrRef);
    if (sel < 0 || i < 0 || i >= lists[sel].nbrValid) {
      release();
      return;
    }
    pickKind = k;
    // A draw object numbers its elements from 0 within its reference, and valid translates that to
    // the mesh number: i = 4 takes the fifth entry.
    pickId = lists[sel].valid[i];
  }

  // --- step 2: the common report ------------------------------------------------------------
  const bool vertex = pickKind == kDrawVertex;
  // The vertex object is filled starting from vertex 1, so its index 0 is vertex 1.
  if (vertex) pickId = i + 1;
  // The sections below read row and crd at pickId without repeating this range test, so it must
  // stay ahead of them.
  if (vertex ? (pickId < 1 || pickId > nbrVer || !crd)
             : (!nodes || npe <= 0 || pickId < 1 || pickId > count)) {
    release();
    return;
  }
  // With npe = 4, element 7 starts at nodes[28]. The cast makes the product in size_t, so a large
  // mesh does not overflow an int.
  const int* row = vertex ? nullptr : nodes + (size_t)npe * pickId;
  // If the degree-1 size is unknown or exceeds the row, all nodes count as corners, which keeps
  // the loops over corners inside the row.
  int corners = vertex ? 1 : ZubDrawTyp2SizP1(pickKind);
  if (corners <= 0 || corners > npe) corners = npe;
  auto validVertex = [&](int v) { return v >= 1 && v <= nbrVer && crd; };

  std::string text;
  if (vertex) {
    zubAppendf(text, " %-16s %9d", ZubDrawTyp2Str(kDrawVertex), pickId);
    zubAppendf(text, " : [%le", crd[3 * (size_t)pickId]);
    // Coordinates are stored three per vertex even in a 2-D mesh; d limits only how many are
    // printed.
    for (int c = 1; c < d && c < 3; c++) zubAppendf(text, " %le", crd[3 * (size_t)pickId + c]);
    text += "]";
  } else if (pickKind == kDrawPatch) {
    // A patch is identified by its reference number, which is why the Ref suffix is left out for
    // it further down.
    zubAppendf(text, " %s number %9d", ZubDrawTyp2Str(kDrawPatch), picked->getRef());
    text += " picked";
  } else {
    zubAppendf(text, " %-16s %9d", ZubDrawTyp2Str(pickKind), pickId);
    zubAppendf(text, " : [%9d", row[0]);
    for (int c = 1; c < corners; c++) zubAppendf(text, " %9d", row[c]);
    // The remaining nodes go on a second line: with corners = 3 and npe = 6, row[3] to row[5]
    // appear there.
    if (corners != npe) {
      zubAppendf(text, "  \n %29s", " ");
      for (int c = corners; c < npe; c++) zubAppendf(text, " %9d", row[c]);
    }
    text += "]";
  }
  if (pickKind != kDrawPatch) zubAppendf(text, "   Ref %d", picked->getRef());
  if ((k == kDrawEdge || k == kDrawP2Edge || k == kDrawP3Edge || k == kDrawP4Edge) && npe >= 2 &&
      validVertex(row[0]) && validVertex(row[1])) {
    // This is the straight distance between the row's first two nodes, so for a curved edge it is
    // the chord and not the arc length.
    const double* a = crd + 3 * (size_t)row[0];
    const double* b = crd + 3 * (size_t)row[1];
    const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                 (b[2] - a[2]) * (b[2] - a[2]));
    zubAppendf(text, "     Length %.17g", len);
  }
  text += "\n";

  // Field values at the entity.
  if ((solPref || ren.SolOn != 0) && solExist) {
    int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
    double tim = 0;
    if (vertex) {
      for (int f = 1; f <= nbrVerSol; f++) {
        const double* v = zub_GetSolutionsArray(obj, SolTyp::Vertex, f, &nbrEnt, &kind, &ite,
                                                &tim, &deg, &nbrNod, &status);
        const int w = zub_GetSolSize(d, kind, nbrNod);
        // A missing field, or one with fewer entries than the picked number, is skipped without
        // stopping the remaining fields.
        if (!v || w <= 0 || pickId > nbrEnt) continue;
        zubAppendf(text, " Solution %d", f);
        text += kindLabel(kind);
        appendFileValues(text, v + (size_t)w * pickId, w, kind, d);
        text += "\n";
      }
    } else {
      // A type without a solution counterpart gives S <= 0, and the loop does not run.
      const int S = zub_EntTyp2SolTyp(ZubDraw2MshType(pickKind), &status);
      for (int f = 1; S > 0 && f <= nbrEltSol; f++) {
        const double* v =
            zub_GetSolutionsArray(obj, S, f, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, &status);
        const int w = zub_GetSolSize(d, kind, nbrNod);
        // Element fields above degree 2 are not listed. Otherwise w covers all nodes of the
        // element, so one row holds the whole entity.
        if (!v || deg > 2 || nbrNod <= 0 || w <= 0 || pickId > nbrEnt) continue;
        zubAppendf(text, " Solution %d", f);
        text += kindLabel(kind);
        appendFileValues(text, v + (size_t)w * pickId, w, kind, d);
        text += "\n";
      }
    }
  }

  // Eigen-decomposition of the metric fields at a vertex.
  if (vertex && (metPref || ren.SolOn != 0 || ren.MetOn)) {
    for (int f = 1; f <= nbrVerSol; f++) {
      int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
      double tim = 0;
      const double* v = zub_GetSolutionsArray(obj, SolTyp::Vertex, f, &nbrEnt, &kind, &ite, &tim,
                                              &deg, &nbrNod, &status);
      if (!v || kind != 3 || pickId > nbrEnt) continue;
      // Falling back to one node keeps a node count of zero from reaching the row width.
      const int w = zub_GetSolSize(d, kind, nbrNod > 0 ? nbrNod : 1);
      const double* m = v + (size_t)w * pickId;
      if (d == 2) {
        double lambda[2] = {0, 0}, vec[4] = {0, 0, 0, 0};
        mtxEigen2(m, lambda, vec);
        zubAppendf(text, " EigenValues   (Metric Field %d)   %le   %le \n", f, lambda[0], lambda[1]);
        zubAppendf(text, " EigenVector 1 (Metric Field %d)   %le   %le \n", f, vec[0], vec[1]);
        zubAppendf(text, " EigenVector 2 (Metric Field %d)   %le   %le \n", f, vec[2], vec[3]);
      } else {
        double lambda[3] = {0, 0, 0}, vec[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
        mtxEigen3(m, lambda, vec);
        zubAppendf(text, " EigenValues   (Metric Field %d)   %le   %le   %le \n", f, lambda[0],
                   lambda[1], lambda[2]);
        // Eigenvector e occupies vec[3e] to vec[3e + 2], so the second one starts at vec[3].
        for (int e = 0; e < 3; e++)
          zubAppendf(text, " EigenVector %d (Metric Field %d)   %le   %le   %le \n", e + 1, f,
                     vec[3 * e], vec[3 * e + 1], vec[3 * e + 2]);
      }
    }
  }

  // The volume element under a picked surface element, from the reconstruction's links.
  int linkT = 0, linkE = 0;
  // The test is on k, because pickKind has already been changed to the volume element's kind.
  const bool volumeFace = ZubDrawTypIsVolumeFace(k);
  if (!vertex && d == 3 && !volumeFace && linkedSurfaceKind(k)) {
    const int slot = zubSurfaceLinkSlot(ZubDraw2MshType(k));
    int nbrSrf = 0;
    zub_GetNumberOfEntities(obj, ZubDraw2MshType(k), &nbrSrf, &status);
    // A link row holds the volume element's type, then its number. linkE stays 0 when there is no
    // link, and the sections below test for that.
    if (slot >= 0 && srfVolLinks[slot] && pickId <= nbrSrf) {
      linkT = srfVolLinks[slot][pickId][0];
      linkE = srfVolLinks[slot][pickId][1];
    }
  }

  if (ren.JacOn && !vertex) {
    int nbrEnt = 0, kind = 0, ite = 0, deg = 0, n = 0;
    double tim = 0;
    // In 2-D the element carries its own jacobian. In 3-D it belongs to the volume element,
    // reached directly from a face or through the link from a surface element.
    if (d == 2 || (d == 3 && volumeFace)) {
      const int T = ZubDraw2MshType(pickKind);
      const double* v =
          zub_GetJacobiansArray(obj, T, 1, &nbrEnt, &kind, &ite, &tim, &deg, &n, &status);
      if (v && kind == 1 && n > 0 && pickId <= nbrEnt) {
        const double* e = v + (size_t)n * pickId;
        float lo = 0, hi = 0;
        floatRange(e, n, &lo, &hi);
        if (d == 2) {
          // Bounds of the field between its nodes: the Bezier form of the element's values.
          std::vector<float> bez(e, e + n);
          std::vector<int> idx((size_t)n);
          // The values were copied out for this element alone, so its nodes are simply numbered 0
          // to n - 1.
          for (int q = 0; q < n; q++) idx[q] = q;
          // At degree 1 the Bezier coefficients equal the nodal values, so no conversion is
          // needed.
          if (deg > 1) LagrangeToBezier(n, deg, bez.data(), 1, 1, idx.data(), n);
          const float mid = 0.5f * (lo + hi);
          // Five evenly spaced levels: lo = 0 and hi = 1 give 0, 0.25, 0.5, 0.75 and 1. The first
          // and last come back as the refined bounds.
          const float levels[5] = {lo, 0.5f * (lo + mid), mid, 0.5f * (mid + hi), hi};
          float* refined =
              ZubDrawObject::refinePaletteArray(levels, deg, bez.data(), 1, idx.data(), n);
          // Without a refined array the nodal range stands. The array is owned here and must be
          // freed.
          if (refined) {
            lo = refined[0];
            hi = refined[4];
            std::free(refined);
          }
        }
        zubAppendf(text, " Jacobian (Elt %d) [%f %f] \n", pickId, lo, hi);
      }
    } else if (linkE > 0) {
      const double* v =
          zub_GetJacobiansArray(obj, linkT, 1, &nbrEnt, &kind, &ite, &tim, &deg, &n, &status);
      if (v && kind == 1 && n > 0 && linkE <= nbrEnt) {
        float lo = 0, hi = 0;
        // For a linked element the range is that of the stored values, with no Bezier step.
        floatRange(v + (size_t)n * linkE, n, &lo, &hi);
        zubAppendf(text, " Jacobian (Volume element %s %9d) [%15.7e %15.7e] \n",
                   ZubDrawTyp2Str(ZubObjTyp2DrawTyp(linkT)), linkE, lo, hi);
      }
    }
  }

  if (ren.ValOn && d == 3 && !vertex) {
    if (volumeFace) {
      const int T = ZubDraw2MshType(pickKind);
      const double* v = zub_GetValuesArrray(obj, T, &status);
      int n = 0;
      zub_GetNumberOfEntities(obj, T, &n, &status);
      // There is one quality value per element, indexed by the element number itself.
      if (v && pickId <= n) zubAppendf(text, " Quality  (Elt %d) : %f \n", pickId, v[pickId]);
    } else if (linkE > 0) {
      const double* v = zub_GetValuesArrray(obj, linkT, &status);
      int n = 0;
      zub_GetNumberOfEntities(obj, linkT, &n, &status);
      if (v && linkE <= n)
        zubAppendf(text, " Quality (Volume element %s %9d) : %15.7e \n",
                   ZubDrawTyp2Str(ZubObjTyp2DrawTyp(linkT)), linkE, v[linkE]);
    }
  }

  if (angPref && k == kDrawTriangle && npe >= 3 && validVertex(row[0]) && validVertex(row[1]) &&
      validVertex(row[2])) {
    const double* A = crd + 3 * (size_t)row[0];
    const double* B = crd + 3 * (size_t)row[1];
    const double* C = crd + 3 * (size_t)row[2];
    auto unit = [](const double* from, const double* to, double* u) {
      for (int c = 0; c < 3; c++) u[c] = to[c] - from[c];
      const double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      for (int c = 0; c < 3; c++) u[c] /= l;
    };
    double u[3], v[3], w[3];
    // The edges run head to tail, A to B, B to C, C to A, so at each corner one edge arrives and
    // the other leaves.
    unit(A, B, u);
    unit(B, C, v);
    unit(C, A, w);
    zubAppendf(text, " %-29s", "Angle");
    // The angles follow the order of the nodes: u and w meet at A, u and v at B, v and w at C.
    zubAppendf(text, " %9.2f", zubAngle(u, w));
    zubAppendf(text, " %9.2f", zubAngle(u, v));
    zubAppendf(text, " %9.2f", zubAngle(v, w));
    text += "\n";
  }

  // Only corners are listed, not higher-degree nodes, and a node number outside the mesh is passed
  // over.
  if (verEltPref && !vertex) {
    for (int c = 0; c < corners; c++) {
      const int v = row[c];
      if (!validVertex(v)) continue;
      zubAppendf(text, " Vertex %9d", v);
      zubAppendf(text, " : [%le", crd[3 * (size_t)v]);
      for (int q = 1; q < d && q < 3; q++) zubAppendf(text, " %le", crd[3 * (size_t)v + q]);
      text += "] \n";
    }
  }

  // --- step 3: output -------------------------------------------------------------------------
  std::fputs(text.c_str(), stdout);
  printTerm(text.c_str());
  release();
}
