// Surface extraction by cut planes (-extr): the degree-1 triangles of chosen references are cut
// by the planes of an extraction parameter file; the cut segments of each plane are joined
// into chains and written as a data file per plane and one mesh of cut edges.
//
// The walk of a plane visits the open chains first (from the lowest chain end, then each time
// the unused end nearest to where the last chain stopped), then the closed loops, each from the
// point its rule picks. A data file separates two chains by a line of NaN and closes each loop
// by writing its first point once more.
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "meshlib/meshlib.h"
#include "viewer/viewer_tools.h"

namespace {

struct Plane {
  double a, b, c, d;
};

struct Extraction {
  std::vector<Plane> planes;
  int nbrLists = 0;
  std::vector<std::vector<int>> refs;
  double scale = 1;
  bool hasPlanes = false;  // a plane count was read
  // Why the file cannot be used, as "keyword CutPlaneEquation: ..."; empty when it can.
  std::string error;
};

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  std::string text;
  va_list ap;
  va_start(ap, format);
  zubAppendFormat(text, format, ap);
  va_end(ap);
  return text;
}

// Keeps the first reading error of the file.
void fail(Extraction& e, const std::string& why) {
  if (e.error.empty()) e.error = why;
}

// A count read with readCountValue (its console lines); on failure, what is wrong with it in
// e.error: `what` names the count, perItem the fewest numbers each counted item takes.
bool readCount(ZubTokens& tk, const char* k, const char* keyword, const char* what, int perItem,
               int* n, Extraction& e) {
  const size_t left = tk.remaining();
  *n = 0;
  if (readCountValue(k, tk, perItem, n)) return true;
  const std::string head = std::string("keyword ") + keyword + ": the " + what + " count ";
  if (left == 0)
    fail(e, head + "is missing");
  else if (*n < 0)
    fail(e, head + formatted("%d is negative", *n));
  else if ((long long)*n * perItem > (long long)(left - 1))
    fail(e, head + formatted("%d asks for %s%lld numbers and %zu follow", *n, perItem > 1 ? "" : "at least ",
                             (long long)*n * perItem, left - 1));
  else
    fail(e, head + "is not a whole number");
  return false;
}

// Reads the extraction parameter file's text; messages in tk. The first reading error is kept
// in e.error (a count that cannot be read also ends the reading).
void readExtraction(ZubTokens& tk, Extraction& e) {
  std::string kw;
  bool atEnd = false;
  while (tk.next(kw, &atEnd) && !atEnd) {
    lowerCaseToken(kw);
    if (kw[0] == '#') continue;
    const char* k = kw.c_str();
    if (kw == "cutplaneequation") {
      e.planes.clear();
      int n = 0;
      if (!readCount(tk, k, "CutPlaneEquation", "plane", 4, &n, e)) return;
      e.hasPlanes = true;
      for (int i = 0; i < n; i++) {
        double v[4];
        int j = 0;
        for (; j < 4 && readDoubleValue(k, tk, &v[j]); j++) v[j] = (double)(float)v[j];
        if (j < 4) {
          tk.say("Warning: missing value for keyword cutplaneequation\n");
          fail(e, formatted("keyword CutPlaneEquation: coefficient %d of plane %d is missing or not a number",
                            j + 1, i));
          break;
        }
        e.planes.push_back({v[0], v[1], v[2], v[3]});
      }
    } else if (kw == "reference") {
      int n = 0;
      e.nbrLists = 0;
      e.refs.clear();
      if (!readCount(tk, k, "Reference", "list", 1, &n, e)) return;
      e.nbrLists = n;
      e.refs.assign((size_t)n, {});
      for (int i = 0; i < n; i++) {
        int m = 0;
        const bool read = readIntValue(k, tk, &m);
        if (!read || (m > 0 && (size_t)m > tk.remaining())) {
          tk.say("Warning: missing value for keyword reference\n");
          fail(e, read ? formatted("keyword Reference: list %d counts %d references and %zu numbers follow", i, m,
                                   tk.remaining())
                       : formatted("keyword Reference: the reference count of list %d is missing or not a whole "
                                   "number", i));
          break;
        }
        int j = 0;
        for (int r; j < m && readIntValue(k, tk, &r); j++) e.refs[i].push_back(r);
        if (j < m) {
          tk.say("Warning: missing value for keyword reference\n");
          fail(e, formatted("keyword Reference: reference %d of list %d is not a whole number", j + 1, i));
          break;
        }
      }
    } else if (kw == "frominch") {
      tk.say("  Values for cut plane are given in inches \n");
      e.scale = 0.0254;
    }
  }
  if (!e.hasPlanes) fail(e, "keyword CutPlaneEquation: absent, the file gives no plane to cut by");
}

// Cut points, segments and the walk of one plane.
struct PlaneCut {
  std::vector<std::array<double, 3>> xyz;
  std::vector<double> values;  // C per point
  std::vector<std::array<int, 3>> segments;  // points from 0, triangle reference
  std::vector<std::array<int, 2>> ball;      // first two segments of each point, -1 empty
  std::vector<int> ends;                     // chain ends, ascending
  std::vector<int> order;                    // position -> point
  std::vector<char> chainStart;              // position begins a chain after the first
  std::vector<char> closesLoop;              // position ends a loop back to its chain's start
};

double dist2(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

// Walks one plane's points; false after the Warning2 lines.
bool walk(PlaneCut& pc) {
  const int n = (int)pc.xyz.size();
  std::vector<int> pos((size_t)n, -1);
  std::vector<char> used(pc.ends.size(), 0);
  pc.order.clear();
  pc.chainStart.assign((size_t)n, 0);
  pc.closesLoop.assign((size_t)n, 0);
  auto endIndex = [&](int p) {
    for (size_t i = 0; i < pc.ends.size(); i++)
      if (pc.ends[i] == p) return (int)i;
    return -1;
  };
  auto other = [&](int seg, int p) {
    return pc.segments[seg][0] == p ? pc.segments[seg][1] : pc.segments[seg][0];
  };
  int start = 0, leave = 0;
  if (!pc.ends.empty()) {
    start = pc.ends[0];
    used[0] = 1;
  }
  leave = pc.ball[start][0];
  while (true) {
    // One chain from `start`, leaving through segment `leave`.
    if (!pc.order.empty()) pc.chainStart[pc.order.size()] = 1;
    pos[start] = (int)pc.order.size();
    pc.order.push_back(start);
    int cur = start, seg = leave;
    while (seg >= 0) {
      const int next = other(seg, cur);
      // A point reached through a segment it did not record (a third segment at a point) has
      // no way on: the walk fails.
      int out;
      if (pc.ball[next][0] == seg) {
        out = pc.ball[next][1];
      } else if (pc.ball[next][1] == seg) {
        out = pc.ball[next][0];
      } else {
        std::printf("Warning2: second vertex not found \n");
        std::printf("BallVer[jPlane][%d] = %d %d \n", next, pc.ball[next][0], pc.ball[next][1]);
        return false;
      }
      if (pos[next] >= 0) {
        if (next == start) pc.closesLoop[pc.order.size() - 1] = 1;
        break;
      }
      pos[next] = (int)pc.order.size();
      pc.order.push_back(next);
      if (out < 0) {
        const int e = endIndex(next);
        if (e >= 0) used[e]++;
      }
      cur = next;
      seg = out;
    }
    if ((int)pc.order.size() >= n) return true;
    // Next chain: the unused end nearest to the last point placed, else the first free loop.
    int best = -1;
    double bestD = 0;
    for (size_t i = 0; i < pc.ends.size(); i++) {
      if (used[i]) continue;
      const double d = dist2(pc.xyz[pc.ends[i]], pc.xyz[pc.order.back()]);
      if (best < 0 || d < bestD) best = (int)i, bestD = d;
    }
    if (best >= 0) {
      used[best]++;
      start = pc.ends[best];
      leave = pc.ball[start][0];
      continue;
    }
    int p = 0;
    while (pos[p] >= 0) p++;
    const int q = pc.ball[p][0] >= 0 ? other(pc.ball[p][0], p) : p;
    start = pos[q] >= 0 ? p : q;
    leave = pc.ball[start][0];
  }
}

}  // namespace

int zubExtrSurf(zub_object* obj, const char* datFile, const char* prefix) {
  std::string text;
  if (!datFile || !zubReadTextFile(datFile, text)) {
    std::printf("\n  Please provide a parameters file with -dat \n \n");
    return 1;
  }
  std::printf("  %% %s OPENED\n", datFile);
  Extraction e;
  {
    ZubTokens tk(text);
    readExtraction(tk, e);
    std::fputs(tk.console.c_str(), stdout);
  }
  if (!e.error.empty()) {
    std::printf("  ## ERROR: extraction parameter file %s, %s\n", datFile, e.error.c_str());
    return 1;
  }
  const int P = (int)e.planes.size();
  if (e.nbrLists != P) {
    std::printf("ERROR: the number of cut plane is different in the definition in the references \n");
    return 1;
  }
  for (Plane& p : e.planes) p.d *= e.scale;
  std::printf(" Parameters read: \n");
  std::printf("  %d cut plane equations \n", P);
  for (int p = 0; p < P; p++) {
    const Plane& q = e.planes[p];
    std::printf("  Eq %d: %f %f %f %f \n", p, q.a, q.b, q.c, q.d);
    std::printf("  Number of references for this plane: %d \n", (int)e.refs[p].size());
  }
  ZubInt_Status st = {};
  int nbrVer = 0;
  if (!obj || zub_GetNumberOfVertices(obj, &nbrVer, &st) != 0 || nbrVer < 1) return 0;
  if (!obj->verCrd) {
    std::printf("  ## ERROR: the vertex coordinates are not held in double precision\n");
    return 1;
  }
  std::printf("  For now, only triangles of degree 1 are considered \n");
  int nbrTri = 0, npe = 0;
  int* tri = (int*)zub_GetIndicesArray(obj, 5, &nbrTri, &npe, &st);
  int* triRef = zub_GetReferenceArray(obj, 5, &st);
  int nbrRef = 0;
  int* refValues = nullptr;
  zub_RefList* refList = nullptr;
  if (tri && triRef && nbrTri > 0)
    refList = zub_GetListOfReferences(5, nbrVer, nbrTri, tri + 3, tri + 3 * nbrTri, triRef + 1,
                                      triRef + nbrTri, &nbrRef, &refValues, &st);
  const int F = zub_GetVerSolutionFieldMax(obj);
  std::printf("\n  Number of solution fields = %d \n \n", F);
  int dim = 3;
  zub_GetDimension(obj, &dim, &st);
  const ZubVertexFields fields = zubVertexFields(obj, dim, nbrVer, F);
  const std::vector<const double*>& fieldValues = fields.values;
  const std::vector<int>& widths = fields.widths;
  const int C = fields.columns;
  const double* crd = obj->verCrd;

  std::vector<PlaneCut> cuts((size_t)P);
  std::vector<double> level((size_t)nbrVer + 1);
  for (int p = 0; p < P; p++) {
    const Plane& q = e.planes[p];
    PlaneCut& pc = cuts[p];
    for (int v = 1; v <= nbrVer; v++)
      level[v] = q.a * crd[3 * v] + q.b * crd[3 * v + 1] + q.c * crd[3 * v + 2] + q.d;
    auto positive = [&](int v) { return level[v] > 0; };
    if (refList) {
      std::vector<int> cut;
      for (int r = 0; r < nbrRef; r++) {
        bool selected = false;
        for (int x : e.refs[p]) selected = selected || x == refList[r].ref;
        if (!selected) continue;
        for (int j = 0; j < refList[r].nbrValid; j++) {
          const int t = refList[r].valid[j];
          const int* nd = tri + 3 * t;
          const int pos = positive(nd[0]) + positive(nd[1]) + positive(nd[2]);
          if (pos > 0 && pos < 3) cut.push_back(t);
        }
      }
      std::printf(" For Plane %d, number of surface entities cut = %d \n", p, (int)cut.size());
      std::unordered_map<uint64_t, int> made;
      for (int t : cut) {
        const int* nd = tri + 3 * t;
        int seg[2], k = 0;
        for (int l = 0; l < 3; l++) {
          int A = nd[l], B = nd[(l + 1) % 3];
          sortTwo(&A, &B);
          if (positive(A) == positive(B)) continue;
          const uint64_t key = ((uint64_t)(uint32_t)A << 32) | (uint32_t)B;
          auto it = made.find(key);
          int id;
          if (it != made.end()) {
            id = it->second;
          } else {
            const double df = level[B] - level[A];
            const double s = std::fabs(df) > 0 ? std::fabs(level[A] / df) : 0;
            id = (int)pc.xyz.size();
            pc.xyz.push_back({crd[3 * A] + s * (crd[3 * B] - crd[3 * A]),
                              crd[3 * A + 1] + s * (crd[3 * B + 1] - crd[3 * A + 1]),
                              crd[3 * A + 2] + s * (crd[3 * B + 2] - crd[3 * A + 2])});
            for (int f = 0; f < F; f++)
              for (int c = 0; c < widths[f]; c++) {
                const double va = fieldValues[f][widths[f] * A + c];
                const double vb = fieldValues[f][widths[f] * B + c];
                pc.values.push_back(va + s * (vb - va));
              }
            made.emplace(key, id);
          }
          if (k < 2) seg[k++] = id;
        }
        pc.segments.push_back({seg[0], seg[1], triRef[t]});
      }
    }
    pc.ball.assign(pc.xyz.size(), {-1, -1});
    for (size_t s = 0; s < pc.segments.size(); s++)
      for (int k = 0; k < 2; k++) {
        std::array<int, 2>& b = pc.ball[pc.segments[s][k]];
        if (b[0] < 0) {
          b[0] = (int)s;
        } else if (b[1] < 0) {
          b[1] = (int)s;
        } else {
          std::printf("WARNING: a vertex belongs to more than 2 edges !! \n");
          std::printf("Contact Hotline \n");
        }
      }
    for (size_t i = 0; i < pc.ball.size(); i++)
      if (pc.ball[i][1] < 0) pc.ends.push_back((int)i);
    std::printf("  %d vertices belong to less than 2 edges\n", (int)pc.ends.size());
    if (!pc.xyz.empty() && !walk(pc)) {
      zub_FreeRefList(refList);
      std::free(refValues);
      return 1;
    }
  }
  zub_FreeRefList(refList);
  std::free(refValues);

  if (C >= 1) {
    for (int p = 0; p < P; p++) {
      const PlaneCut& pc = cuts[p];
      if (pc.xyz.empty()) {
        std::printf("No point found for plane %d \n", p);
        continue;
      }
      const std::string name = std::string(prefix ? prefix : "sol") + "_" + std::to_string(p) + ".dat";
      std::printf("Writing %s for plane %d \n", name.c_str(), p);
      ZubSafeOutput out(name);
      if (!out.file()) {
        std::printf("Error opening file!\n");
        return 1;
      }
      out.print("# X Y Z Sol\n");
      auto point = [&](int i) {
        out.print("%f %f %f ", pc.xyz[i][0], pc.xyz[i][1], pc.xyz[i][2]);
        for (int c = 0; c < C; c++) out.print("%f ", pc.values[(size_t)C * i + c]);
        out.print("  \n");
      };
      std::vector<char> isEnd(pc.xyz.size(), 0);
      for (int x : pc.ends) isEnd[x] = 1;
      size_t loopStart = 0;
      for (size_t k = 0; k < pc.order.size(); k++) {
        if (k >= 1 && ((isEnd[pc.order[k - 1]] && isEnd[pc.order[k]]) ||
                       (pc.chainStart[k] && !isEnd[pc.order[k]]))) {
          out.print("NaN NaN NaN ");
          for (int c = 0; c < C; c++) out.print("NaN ");
          out.print("  \n");
        }
        if (pc.chainStart[k]) loopStart = k;
        point(pc.order[k]);
        if (pc.closesLoop[k]) point(pc.order[loopStart]);
      }
      if (!out.commit()) {
        std::printf("Error opening file!\n");
        return 1;
      }
    }
  }

  size_t nbrPts = 0, nbrEnds = 0, nbrSeg = 0;
  for (const PlaneCut& pc : cuts)
    nbrPts += pc.xyz.size(), nbrEnds += pc.ends.size(), nbrSeg += pc.segments.size();
  if (nbrPts == 0) return 0;
  std::printf("  Writing mesh of edges: edges.mesh\n");
  ZubSafeOutput out("edges.mesh");
  if (!out.file()) {
    std::printf("Error opening file!\n");
    return 1;
  }
  out.print("MeshVersionFormatted 3\n  \nDimension\n3\n\n");
  out.print("Vertices \n%d \n", (int)nbrPts);
  for (const PlaneCut& pc : cuts)
    for (const auto& x : pc.xyz) out.print("%f %f %f %d \n", x[0], x[1], x[2], 1);
  out.print("\nCorners \n%d \n", (int)nbrEnds);
  size_t offset = 0;
  for (const PlaneCut& pc : cuts) {
    for (int x : pc.ends) out.print("%d \n", x + 1 + (int)offset);
    offset += pc.xyz.size();
  }
  out.print("\nEdges \n%d \n", (int)nbrSeg);
  offset = 0;
  for (const PlaneCut& pc : cuts) {
    for (const auto& s : pc.segments)
      out.print("%d %d %d\n", s[0] + 1 + (int)offset, s[1] + 1 + (int)offset, s[2]);
    offset += pc.xyz.size();
  }
  out.print("\nEnd \n\n");
  if (!out.commit()) {
    std::printf("Error opening file!\n");
    return 1;
  }
  return 0;
}
