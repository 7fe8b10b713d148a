// Surface extraction by cut planes (-extr): the degree-1 triangles of chosen references are cut
// by the planes of an extraction parameter file; the cut segments of each plane are joined
// into chains and written as a data file per plane and one mesh of cut edges.
//
// A cut point is the crossing of a mesh edge, shared by the triangles around that edge, or a
// vertex lying on the plane (within the library's on-level tolerance), shared by every triangle
// around it; a triangle that only touches the plane at a vertex gives no segment, and a mesh
// edge lying in the plane gives one segment however many triangles hold it.
//
// Planes are held in double precision as written, and every coordinate and value of the files
// is written with the digits that read back, so a mesh in any units is cut where its planes say
// and written as it is.
//
// The walk of a plane visits the open chains first (from the lowest chain end, then each time
// the unused end nearest to where the last chain stopped), then the closed loops, each from the
// point its rule picks. A data file separates two chains by a line of NaN and closes each loop
// by writing its first point once more.
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>

#include "meshlib/meshlib.h"
#include "support/support.h"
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

// A token that is a whole number beyond the int range: it is named as written, not as the
// bound the reader holds it at.
bool beyondInt(const std::string& token) { return zub_ReadWholeInt(token.c_str(), nullptr) == 2; }

// A count read with readCountValue (its console lines); on failure, what is wrong with it in
// e.error: `what` names the count, perItem the fewest numbers each counted item takes.
bool readCount(ZubTokens& tk, const char* k, const char* keyword, const char* what, int perItem,
               int* n, Extraction& e) {
  const size_t left = tk.remaining();
  const std::string token = tk.peek();
  *n = 0;
  if (readCountValue(k, tk, perItem, n)) return true;
  const std::string head = std::string("keyword ") + keyword + ": the " + what + " count ";
  if (left == 0)
    fail(e, head + "is missing");
  else if (beyondInt(token))
    fail(e, head + token + " is out of range");
  else if (*n < 0)
    fail(e, head + formatted("%d is negative", *n));
  else if ((long long)*n * perItem > (long long)(left - 1))
    fail(e, head + formatted("%d asks for %s%lld numbers and %zu follow", *n, perItem > 1 ? "" : "at least ",
                             (long long)*n * perItem, left - 1));
  else
    fail(e, head + "is not a whole number");
  return false;
}

// A plane a x + b y + c z + d = 0 as read, held in double precision (in place); empty, or why
// it is no plane. Its coefficients are not rounded: a plane through a layer of vertices, such
// as x = 0.0001 in a mesh in metres of a part in tenths of millimetres, holds them exactly as
// written, at any scale. A plane whose every coefficient is zero or between 1e-38 and 3e38 (the
// range of single precision, far inside that of double) is kept as written; any other (1e200
// or 1e-200 would make the squared normal overflow or underflow) is first scaled to a unit
// normal, through its largest normal component so that no square overflows, and then cuts
// where its equation says.
std::string checkPlane(double v[4]) {
  for (int c = 0; c < 4; c++)
    if (!std::isfinite(v[c])) return formatted("has a coefficient that is not a finite number (coefficient %d)", c + 1);
  if (v[0] == 0 && v[1] == 0 && v[2] == 0) return "has a zero normal (a, b and c all 0)";
  bool asGiven = true;
  for (int c = 0; c < 4; c++)
    asGiven = asGiven && (v[c] == 0 || (std::fabs(v[c]) >= FLT_MIN && std::fabs(v[c]) <= FLT_MAX));
  if (asGiven) return "";
  const int exponent = std::ilogb(std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])}));
  double sum = 0;
  for (int c = 0; c < 4; c++) v[c] = std::scalbn(v[c], -exponent);
  for (int c = 0; c < 3; c++) sum += v[c] * v[c];
  const double length = std::sqrt(sum);
  for (int c = 0; c < 4; c++) v[c] /= length;
  if (!std::isfinite(v[3])) return "lies farther from the origin than double precision holds";
  return "";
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
        std::string written;  // the four coefficients as the file gives them
        int j = 0;
        for (; j < 4; j++) {
          written += (j ? " " : "") + tk.peek();
          if (!readDoubleValue(k, tk, &v[j])) break;
        }
        if (j < 4) {
          tk.say("Warning: missing value for keyword cutplaneequation\n");
          fail(e, formatted("keyword CutPlaneEquation: coefficient %d of plane %d is missing or not a number",
                            j + 1, i));
          break;
        }
        const std::string why = checkPlane(v);
        if (!why.empty()) {
          fail(e, formatted("keyword CutPlaneEquation: plane %d (%s) %s", i, written.c_str(), why.c_str()));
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
        const std::string token = tk.peek();
        const bool read = readIntValue(k, tk, &m);
        // A negative count is no count of references: the numbers after it would be passed
        // over as words and the list taken as empty.
        if (read && m < 0) {
          fail(e, formatted("keyword Reference: the reference count %d of list %d is negative", m, i));
          break;
        }
        if (!read || (size_t)m > tk.remaining()) {
          tk.say("Warning: missing value for keyword reference\n");
          if (read)
            fail(e, formatted("keyword Reference: list %d counts %d references and %zu numbers follow", i, m,
                              tk.remaining()));
          else if (beyondInt(token))
            fail(e, formatted("keyword Reference: the reference count %s of list %d is out of range", token.c_str(), i));
          else
            fail(e, formatted("keyword Reference: the reference count of list %d is missing or not a whole number", i));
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

// The chain ends not yet used, for the question "which one is nearest to this point" asked once
// per finished chain: a k-d tree over the ends with a count of the unused ones per node, so a
// question visits a few leaves instead of every end (a surface cut into many open chains, a
// triangle soup or many references, would otherwise take time in the square of the chains).
// It gives the end a scan in end order gives: the smallest squared distance, and of equal
// distances the first end. A box's distance bound is computed with the same operations as a
// point's distance, and rounding is monotone, so the bound never exceeds the distance of any end
// inside the box and no subtree that could hold the answer is skipped.
class UnusedEnds {
 public:
  // An empty tree (nearest() always -1) unless `build`.
  UnusedEnds(const PlaneCut& pc, bool build)
      : leafOf(pc.ends.size(), -1), usedFlag(pc.ends.size(), 0) {
    if (!build || pc.ends.empty()) return;
    items.resize(pc.ends.size());
    for (size_t i = 0; i < items.size(); i++) items[i] = {pc.xyz[pc.ends[i]], (int)i};
    nodes.reserve(4 * items.size() / kLeafSize + 2);
    this->build(0, (int)items.size(), -1);
  }
  void use(int end) {
    if (usedFlag[end]) return;
    usedFlag[end] = 1;
    for (int k = leafOf[end]; k >= 0; k = nodes[k].parent) nodes[k].unused--;
  }
  // The unused end (index into pc.ends) nearest to point q, -1 when none is left.
  int nearest(const std::array<double, 3>& q) const {
    int best = -1;
    double bestD = 0;
    if (!nodes.empty()) search(0, q, best, bestD);
    return best;
  }

 private:
  struct Item {
    std::array<double, 3> x;
    int end;
  };
  struct Node {
    std::array<double, 3> lo, hi;
    int first, last;  // items of the subtree
    int child[2];     // -1 for a leaf
    int parent;
    int unused;
  };
  enum { kLeafSize = 8 };

  int build(int first, int last, int parent) {
    const int k = (int)nodes.size();
    nodes.push_back({});
    Node nd{items[first].x, items[first].x, first, last, {-1, -1}, parent, last - first};
    for (int i = first + 1; i < last; i++)
      for (int c = 0; c < 3; c++) {
        nd.lo[c] = std::min(nd.lo[c], items[i].x[c]);
        nd.hi[c] = std::max(nd.hi[c], items[i].x[c]);
      }
    if (last - first <= kLeafSize) {
      for (int i = first; i < last; i++) leafOf[items[i].end] = k;
    } else {
      int axis = 0;
      for (int c = 1; c < 3; c++)
        if (nd.hi[c] - nd.lo[c] > nd.hi[axis] - nd.lo[axis]) axis = c;
      const int mid = (first + last) / 2;
      std::nth_element(items.begin() + first, items.begin() + mid, items.begin() + last,
                       [axis](const Item& a, const Item& b) { return a.x[axis] < b.x[axis]; });
      nd.child[0] = build(first, mid, k);
      nd.child[1] = build(mid, last, k);
    }
    nodes[k] = nd;
    return k;
  }

  static double boxDist2(const Node& nd, const std::array<double, 3>& q) {
    double d[3];
    for (int c = 0; c < 3; c++)
      d[c] = q[c] < nd.lo[c] ? nd.lo[c] - q[c] : q[c] > nd.hi[c] ? q[c] - nd.hi[c] : 0;
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  }

  void search(int k, const std::array<double, 3>& q, int& best, double& bestD) const {
    const Node& nd = nodes[k];
    if (nd.unused == 0 || (best >= 0 && boxDist2(nd, q) > bestD)) return;
    if (nd.child[0] < 0) {
      for (int i = nd.first; i < nd.last; i++) {
        const int e = items[i].end;
        if (usedFlag[e]) continue;
        const double d = dist2(items[i].x, q);
        if (best < 0 || d < bestD || (d == bestD && e < best)) best = e, bestD = d;
      }
      return;
    }
    const int a = nd.child[0], b = nd.child[1];
    const bool bFirst = boxDist2(nodes[b], q) < boxDist2(nodes[a], q);
    search(bFirst ? b : a, q, best, bestD);
    search(bFirst ? a : b, q, best, bestD);
  }

  std::vector<Item> items;  // the ends with their coordinates, grouped by node
  std::vector<int> leafOf;  // leaf node of each end
  std::vector<Node> nodes;
  std::vector<char> usedFlag;
};

// Every point's coordinates are finite: distances order them, so the tree may answer.
bool finitePoints(const PlaneCut& pc) {
  for (const auto& x : pc.xyz)
    if (!std::isfinite(x[0]) || !std::isfinite(x[1]) || !std::isfinite(x[2])) return false;
  return true;
}

// Walks one plane's points; false after the Warning2 lines.
bool walk(PlaneCut& pc) {
  const int n = (int)pc.xyz.size();
  std::vector<int> pos((size_t)n, -1);
  std::vector<char> used(pc.ends.size(), 0);
  pc.order.clear();
  pc.chainStart.assign((size_t)n, 0);
  pc.closesLoop.assign((size_t)n, 0);
  std::vector<int> endOf((size_t)n, -1);  // index in pc.ends of a point that ends chains
  for (size_t i = 0; i < pc.ends.size(); i++) endOf[pc.ends[i]] = (int)i;
  // With a coordinate that is not finite, distances do not order the ends (a NaN is never
  // smaller): the plain scan in end order then decides, as it always has.
  const bool tree = finitePoints(pc);
  UnusedEnds unused(pc, tree);
  auto markUsed = [&](int e) {
    used[e]++;
    unused.use(e);
  };
  auto nearestUnused = [&](const std::array<double, 3>& q) {
    if (tree) return unused.nearest(q);
    int best = -1;
    double bestD = 0;
    for (size_t i = 0; i < pc.ends.size(); i++) {
      if (used[i]) continue;
      const double d = dist2(pc.xyz[pc.ends[i]], q);
      if (best < 0 || d < bestD) best = (int)i, bestD = d;
    }
    return best;
  };
  auto other = [&](int seg, int p) {
    return pc.segments[seg][0] == p ? pc.segments[seg][1] : pc.segments[seg][0];
  };
  int start = 0, leave = 0;
  if (!pc.ends.empty()) {
    start = pc.ends[0];
    markUsed(0);
  }
  leave = pc.ball[start][0];
  int firstFree = 0;  // no point below it is without a position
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
      if (out < 0 && endOf[next] >= 0) markUsed(endOf[next]);
      cur = next;
      seg = out;
    }
    if ((int)pc.order.size() >= n) return true;
    // Next chain: the unused end nearest to the last point placed, else the first free loop.
    const int best = nearestUnused(pc.xyz[pc.order.back()]);
    if (best >= 0) {
      markUsed(best);
      start = pc.ends[best];
      leave = pc.ball[start][0];
      continue;
    }
    while (pos[firstFree] >= 0) firstFree++;
    const int p = firstFree;
    const int q = pc.ball[p][0] >= 0 ? other(pc.ball[p][0], p) : p;
    start = pos[q] >= 0 ? p : q;
    leave = pc.ball[start][0];
  }
}

// A triangle the plane cuts and the keys of its two cut points.
struct CutTriangle {
  int t;
  uint64_t keys[2];
};

// The cut points of a triangle (its nodes nd, their sides s: 1 above the plane, -1 below, 0 on
// it) as keys, in local edge order (vertex 1-2, 2-3, 3-1), each once: an edge whose ends lie on
// either side of the plane gives its crossing, keyed by its two vertices in ascending order
// (lower one in the high word); an edge from a vertex on the plane to one off it gives that
// vertex, keyed by the vertex alone (high word 0, which no edge key has). Returns their count:
// 2 for a cut triangle, less for one that only touches the plane at a vertex, lies in it or
// misses it.
int cutKeys(const int* nd, const int* s, uint64_t keys[2]) {
  int k = 0;
  for (int l = 0; l < 3; l++) {
    int A = nd[l], B = nd[(l + 1) % 3], sa = s[l], sb = s[(l + 1) % 3];
    if (A > B) std::swap(A, B), std::swap(sa, sb);
    uint64_t key;
    if (sa * sb < 0)
      key = ((uint64_t)(uint32_t)A << 32) | (uint32_t)B;
    else if (sa == 0 && sb != 0)
      key = (uint32_t)A;
    else if (sb == 0 && sa != 0)
      key = (uint32_t)B;
    else
      continue;
    bool known = false;
    for (int j = 0; j < k; j++) known = known || keys[j] == key;
    if (known) continue;
    if (k == 2) return 3;
    keys[k++] = key;
  }
  return k;
}

// zub_CutOnLevelTolerance(obj, 1) of a mesh whose nbrVer vertices are crd (from 1): the
// library's tolerance of the box of the vertices, which is that of a mesh of the box's two
// corners. The box is made here in one loop of plain comparisons, with the library's rule (a NaN
// coordinate never widens it, a NaN bound is replaced): the library's own box goes through calls
// per vertex and coordinate, which cost as much as a plane's cut.
double unitOnLevelTolerance(const double* crd, int nbrVer) {
  double lo[3], hi[3];
  for (int c = 0; c < 3; c++) lo[c] = hi[c] = crd[3 + c];
  for (int v = 2; v <= nbrVer; v++)
    for (int c = 0; c < 3; c++) {
      const double x = crd[3 * v + c];
      if (x < lo[c] || lo[c] != lo[c]) lo[c] = x;
      if (x > hi[c] || hi[c] != hi[c]) hi[c] = x;
    }
  double corners[9] = {0, 0, 0, lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
  zub_object box;
  initMeshObject(&box);
  box.dim = 3;
  box.nbrVer = box.maxVer = 2;
  box.verCrd = corners;
  const double tol = zub_CutOnLevelTolerance(&box, 1);
  box.verCrd = nullptr;
  box.nbrVer = box.maxVer = 0;
  return tol;
}

// Why the parameter file `name` cannot be read, as the system says it (zubReadTextFile takes
// regular files only).
std::string unreadableReason(const char* name) {
  struct stat st;
  if (stat(name, &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  FILE* f = std::fopen(name, "rb");
  if (!f) return std::strerror(errno);
  std::fclose(f);
  return std::strerror(EIO);
}

// The data files an earlier run left under `prefix` that a run cutting by P planes does not
// write: the names "<prefix>_<k>.dat" in the prefix's folder with k >= P, k written as the
// tool writes a plane number (decimal digits, no leading zero), in ascending k. A folder that
// cannot be listed gives none.
std::vector<std::string> dataFilesBeyond(const std::string& prefix, int P) {
  const size_t slash = prefix.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : prefix.substr(0, slash + 1);
  const std::string head = prefix.substr(folder.size()) + "_";
  std::vector<std::pair<long long, std::string>> found;
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return {};
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() <= head.size() + 4 || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - 4, 4, ".dat") != 0)
      continue;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - 4);
    if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos ||
        (digits.size() > 1 && digits[0] == '0'))
      continue;
    const long long k = std::stoll(digits);
    if (k >= P && k <= INT_MAX) found.push_back({k, folder + name});
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.second);
  return names;
}

}  // namespace

std::vector<std::string> zubExtrDataFiles(const std::string& prefix) { return dataFilesBeyond(prefix, 0); }

int zubExtrSurf(zub_object* obj, const char* datFile, const char* prefix,
                std::vector<ZubUnwrittenOutput>* unwritten) {
  std::string text;
  if (!datFile || !zubReadTextFile(datFile, text)) {
    std::printf("\n  Please provide a parameters file with -dat \n \n");
    if (datFile)
      std::printf("  ## ERROR: extraction parameter file %s cannot be read: %s\n", datFile,
                  unreadableReason(datFile).c_str());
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
    // The digits that read back: a plane of a mesh at 1e-8 is not "0.000000".
    std::printf("  Eq %d: %s %s %s %s \n", p, zubNumberText(q.a).c_str(), zubNumberText(q.b).c_str(),
                zubNumberText(q.c).c_str(), zubNumberText(q.d).c_str());
    std::printf("  Number of references for this plane: %d \n", (int)e.refs[p].size());
  }
  auto dataFile = [&](int p) { return std::string(prefix ? prefix : "sol") + "_" + std::to_string(p) + ".dat"; };
  auto notWritten = [&](const std::string& name, const std::string& why, bool noField = false) {
    if (unwritten) unwritten->push_back({name, why, noField});
  };
  // The data files of planes beyond those of this run, which an earlier run by more planes
  // under the same prefix left, are of the run's set too: the caller removes them with the
  // others it does not write, named after the planes' own files.
  auto notWrittenBeyond = [&] {
    if (unwritten)
      for (const std::string& name : dataFilesBeyond(prefix ? prefix : "sol", P))
        notWritten(name, formatted("the parameter file gives %d plane%s", P, P == 1 ? "" : "s"));
  };
  ZubInt_Status st = {};
  int nbrVer = 0;
  if (!obj || zub_GetNumberOfVertices(obj, &nbrVer, &st) != 0 || nbrVer < 1) {
    for (int p = 0; p < P; p++) notWritten(dataFile(p), "the mesh has no vertex");
    notWrittenBeyond();
    notWritten("edges.mesh", "the mesh has no vertex");
    return 0;
  }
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
  // The mesh's extent, for the on-plane tolerance, is the same for every plane.
  const double unitTol = unitOnLevelTolerance(crd, nbrVer);
  std::vector<signed char> side((size_t)nbrVer + 1);
  for (int p = 0; p < P; p++) {
    const Plane& q = e.planes[p];
    PlaneCut& pc = cuts[p];
    // A level is computed where it is needed, always by the same operations, so the side of a
    // vertex and the crossing of an edge agree to the bit.
    auto level = [&](int v) { return q.a * crd[3 * v] + q.b * crd[3 * v + 1] + q.c * crd[3 * v + 2] + q.d; };
    // Sides: above the plane, below it (a NaN level too), or on it. A vertex within the
    // library's on-level tolerance of the plane is on it: one cut point, at the vertex, for
    // every triangle around it, as a mesher's rounding of a vertex layer must not split it.
    const double scaledTol = unitTol * std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
    const double tol = std::isfinite(scaledTol) ? scaledTol : 0;
    for (int v = 1; v <= nbrVer; v++) {
      const double f = level(v);
      side[v] = f > tol ? 1 : std::fabs(f) <= tol ? 0 : -1;
    }
    if (refList) {
      std::vector<CutTriangle> cut;
      // A mesh edge lying in the plane is held by the triangles on both of its sides: the
      // first one visited gives its segment, the others are not counted as cut.
      std::unordered_set<uint64_t> inPlane;
      for (int r = 0; r < nbrRef; r++) {
        bool selected = false;
        for (int x : e.refs[p]) selected = selected || x == refList[r].ref;
        if (!selected) continue;
        for (int j = 0; j < refList[r].nbrValid; j++) {
          CutTriangle c;
          c.t = refList[r].valid[j];
          const int* nd = tri + 3 * c.t;
          const int sides[3] = {side[nd[0]], side[nd[1]], side[nd[2]]};
          // Three vertices on one side: the plane misses the triangle, or holds all of it.
          if (sides[0] == sides[1] && sides[1] == sides[2]) continue;
          if (cutKeys(nd, sides, c.keys) != 2) continue;
          const uint64_t lo = std::min(c.keys[0], c.keys[1]), hi = std::max(c.keys[0], c.keys[1]);
          if ((hi >> 32) == 0 && !inPlane.insert(lo << 32 | hi).second) continue;
          cut.push_back(c);
        }
      }
      std::printf(" For Plane %d, number of surface entities cut = %d \n", p, (int)cut.size());
      std::unordered_map<uint64_t, int> made;
      for (const CutTriangle& c : cut) {
        int seg[2];
        for (int k = 0; k < 2; k++) {
          const uint64_t key = c.keys[k];
          auto it = made.find(key);
          if (it != made.end()) {
            seg[k] = it->second;
            continue;
          }
          seg[k] = (int)pc.xyz.size();
          const int A = (int)(key >> 32), B = (int)(uint32_t)key;
          if (A == 0) {
            // A vertex on the plane is itself the point.
            pc.xyz.push_back({crd[3 * B], crd[3 * B + 1], crd[3 * B + 2]});
            for (int f = 0; f < F; f++)
              for (int cc = 0; cc < widths[f]; cc++)
                pc.values.push_back(fieldValues[f][widths[f] * B + cc]);
          } else {
            // An edge is crossed from its lower end.
            const double fa = level(A), df = level(B) - fa;
            const double s = std::fabs(df) > 0 ? std::fabs(fa / df) : 0;
            pc.xyz.push_back({crd[3 * A] + s * (crd[3 * B] - crd[3 * A]),
                              crd[3 * A + 1] + s * (crd[3 * B + 1] - crd[3 * A + 1]),
                              crd[3 * A + 2] + s * (crd[3 * B + 2] - crd[3 * A + 2])});
            for (int f = 0; f < F; f++)
              for (int cc = 0; cc < widths[f]; cc++) {
                const double va = fieldValues[f][widths[f] * A + cc];
                const double vb = fieldValues[f][widths[f] * B + cc];
                pc.values.push_back(va + s * (vb - va));
              }
          }
          made.emplace(key, seg[k]);
        }
        pc.segments.push_back({seg[0], seg[1], triRef[c.t]});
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

  for (int p = 0; C < 1 && p < P; p++) notWritten(dataFile(p), "no field at the vertices", true);
  if (C >= 1) {
    for (int p = 0; p < P; p++) {
      const PlaneCut& pc = cuts[p];
      if (pc.xyz.empty()) {
        std::printf("No point found for plane %d \n", p);
        notWritten(dataFile(p), formatted("no point found for plane %d", p));
        continue;
      }
      const std::string name = dataFile(p);
      std::printf("Writing %s for plane %d \n", name.c_str(), p);
      ZubSafeOutput out(name);
      if (!out.file()) {
        zubOutputFailureLines(out);
        return 1;
      }
      out.print("# X Y Z Sol\n");
      auto point = [&](int i) {
        for (double x : pc.xyz[i]) out.number(x);
        for (int c = 0; c < C; c++) out.number(pc.values[(size_t)C * i + c]);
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
        zubOutputFailureLines(out);
        return 1;
      }
    }
  }

  notWrittenBeyond();
  size_t nbrPts = 0, nbrEnds = 0, nbrSeg = 0;
  for (const PlaneCut& pc : cuts)
    nbrPts += pc.xyz.size(), nbrEnds += pc.ends.size(), nbrSeg += pc.segments.size();
  if (nbrPts == 0) {
    notWritten("edges.mesh", "no plane has a point");
    return 0;
  }
  std::printf("  Writing mesh of edges: edges.mesh\n");
  ZubSafeOutput out("edges.mesh", ZUB_OUTPUT_MESH);
  if (!out.file()) {
    zubOutputFailureLines(out);
    return 1;
  }
  out.print("MeshVersionFormatted 2\n  \nDimension\n3\n\n");
  out.print("Vertices \n%d \n", (int)nbrPts);
  for (const PlaneCut& pc : cuts)
    for (const auto& x : pc.xyz) {
      for (double c : x) out.number(c);
      out.print("%d \n", 1);
    }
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
    zubOutputFailureLines(out);
    return 1;
  }
  return 0;
}

std::string zubExtrLeftOutText(zub_object* obj) {
  const int quads = zub_CountElementsOfKinds(obj, ZUB_FAMILY_QUADRILATERALS, 1, 4);
  const int curved = zub_CountElementsOfKinds(obj, ZUB_FAMILY_TRIANGLES, 2, 4);
  std::string text;
  if (quads > 0) text = formatted("%d quadrilateral%s", quads, quads > 1 ? "s" : "");
  if (curved > 0)
    text += (text.empty() ? "" : " and ") + formatted("%d triangle%s of degree 2 to 4", curved, curved > 1 ? "s" : "");
  return text.empty() ? text : text + " left out: the surface extraction cuts degree-1 triangles only";
}
