// Octree benchmark: build time and nearest-item queries per second, against brute force on a
// sample of the same queries (whose answers are also checked): nearest vertex of random points
// in a cloud of random vertices, nearest triangle of points near a triangulated sheet.
//   bench_support_okt [vertex count] [vertex query count] [triangle query count]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "support/support.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Squared distance, with no root taken: the brute-force searches compare and return squares, so
// Run has to square the octree's distance before comparing.
double Dist2(const double *a, const double *b) {
  double s = 0;
  for (int k = 0; k < 3; k++) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

// Passes the addresses of the first and second item of each array. The vertex list must therefore
// hold at least two vertices, while the triangle list may be empty or hold one, since the guards
// then pass null. Triangle indices count from 1.
OktHandle Build(const std::vector<double> &xyz, const std::vector<int> &tri) {
  const int nv = int(xyz.size() / 3), nt = int(tri.size() / 3);
  return OktNewOctree(nv, &xyz[0], &xyz[3], 0, nullptr, nullptr, nt, nt ? &tri[0] : nullptr,
                      nt > 1 ? &tri[3] : nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0,
                      nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 1, 1);
}

// Runs the queries through the octree, then a sample of them by brute force; returns false
// when a sampled answer differs.
bool Run(const char *what, int kind, OktHandle h, const std::vector<double> &queries,
         int sample, double (*brute)(const double *, void *), void *data) {
  // sample must be at least 1 and at most nq, because it divides the brute-force time and indexes
  // the same queries and distances.
  const int nq = int(queries.size() / 3);
  std::vector<double> dist(nq);
  double t0 = Now();
  long found = 0;
  for (int q = 0; q < nq; q++)
    found += OktGetNearest(h, kind, &queries[3 * q], &dist[q], nullptr, nullptr, 0, 0) > 0;
  double tOkt = Now() - t0;
  t0 = Now();
  bool ok = true;
  for (int q = 0; q < sample; q++) {
    double best = brute(&queries[3 * q], data);
    // The tolerance is absolute for small squared distances and relative for large ones, so a best
    // near zero does not demand an exact match.
    if (std::fabs(best - dist[q] * dist[q]) > 1e-9 * (1 + best)) ok = false;
  }
  // Scales the sampled time to the full query count: 200 samples in 0.4 s stand for 2000 s at
  // 1,000,000 queries.
  double tBrute = (Now() - t0) / sample * nq;
  std::printf("  %-10s %8d queries: octree %.3f s (%.3g queries/s); brute force %.3g queries/s "
              "(%d sampled, extrapolated %.1f s); speed-up %.0fx; sample %s; found %ld\n",
              what, nq, tOkt, nq / tOkt, nq / tBrute, sample, tBrute, tBrute / tOkt,
              ok ? "agrees" : "DIFFERS", found);
  return ok;
}

// Carries the coordinates through brute's void pointer. It points to the vector object, not its
// elements, so it stays valid when main swaps new contents into xyz.
struct VertexData {
  const std::vector<double> *xyz;
};

double BruteVertex(const double *p, void *data) {
  const std::vector<double> &xyz = *static_cast<VertexData *>(data)->xyz;
  double best = 1e300;
  for (size_t i = 0; i < xyz.size(); i += 3) best = std::fmin(best, Dist2(p, &xyz[i]));
  return best;
}

struct TriangleData {
  const std::vector<double> *xyz;
  const std::vector<int> *tri;
};

double SegDist2(const double *p, const double *a, const double *b) {
  double ab[3], ap[3], nab = 0, t = 0;
  for (int k = 0; k < 3; k++) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
    nab += ab[k] * ab[k];
    t += ab[k] * ap[k];
  }
  // Clamping keeps the foot point on the segment. For a = (0,0,0), b = (2,0,0), p = (3,1,0), t is
  // 6/4, cut to 1, so q = b and the result is 2. If a and b coincide, 0/0 is NaN, which fmin
  // drops, and q becomes a.
  t = std::fmax(0.0, std::fmin(1.0, t / nab));
  double q[3] = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
  return Dist2(p, q);
}

double BruteTriangle(const double *p, void *data) {
  const TriangleData *d = static_cast<TriangleData *>(data);
  const std::vector<double> &x = *d->xyz;
  double best = 1e300;
  for (size_t t = 0; t < d->tri->size(); t += 3) {
    const double *a = &x[3 * ((*d->tri)[t] - 1)], *b = &x[3 * ((*d->tri)[t + 1] - 1)],
                 *c = &x[3 * ((*d->tri)[t + 2] - 1)];
    double ab[3], ac[3], n[3], ap[3];
    for (int k = 0; k < 3; k++) {
      ab[k] = b[k] - a[k];
      ac[k] = c[k] - a[k];
      ap[k] = p[k] - a[k];
    }
    n[0] = ab[1] * ac[2] - ab[2] * ac[1];
    n[1] = ab[2] * ac[0] - ab[0] * ac[2];
    n[2] = ab[0] * ac[1] - ab[1] * ac[0];
    double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    // n is not normalised, so h is measured in lengths of n and h * n is the offset from the
    // plane. With n = (0,0,4) and p one unit above, h = 4/16 and the offset is (0,0,1). A triangle
    // without area gives NaN, fails the edge test below and falls back to its edges.
    double h = (ap[0] * n[0] + ap[1] * n[1] + ap[2] * n[2]) / nn;
    double q[3] = {p[0] - h * n[0], p[1] - h * n[1], p[2] - h * n[2]};
    // Inside when q lies on the inner side of the three edges.
    const double *v[3] = {a, b, c};
    bool inside = true;
    for (int e = 0; e < 3 && inside; e++) {
      const double *u = v[e], *w = v[(e + 1) % 3];
      double uw[3] = {w[0] - u[0], w[1] - u[1], w[2] - u[2]};
      double uq[3] = {q[0] - u[0], q[1] - u[1], q[2] - u[2]};
      double c3[3] = {uw[1] * uq[2] - uw[2] * uq[1], uw[2] * uq[0] - uw[0] * uq[2],
                      uw[0] * uq[1] - uw[1] * uq[0]};
      // The sign is taken against the triangle's own normal, so either winding works; zero counts
      // as inside, which keeps points on an edge.
      inside = c3[0] * n[0] + c3[1] * n[1] + c3[2] * n[2] >= 0;
    }
    double d2 = inside ? Dist2(p, q)
                       : std::fmin(SegDist2(p, a, b), std::fmin(SegDist2(p, b, c), SegDist2(p, c, a)));
    best = std::fmin(best, d2);
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const int nv = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int nq = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int ntq = argc > 3 ? std::atoi(argv[3]) : 100000;
  // The fixed seed repeats the same points on every run. All point sets draw from this one
  // generator in turn, so changing a count also changes the sets drawn after it.
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  bool ok = true;

  // Random vertices in the unit cube.
  std::vector<double> xyz(3 * size_t(nv));
  for (double &x : xyz) x = u(rng);
  std::vector<double> queries(3 * size_t(nq));
  // Queries span -0.1 to 1.1, so some lie outside the cube that holds the vertices.
  for (double &x : queries) x = u(rng) * 1.2 - 0.1;
  double t0 = Now();
  OktHandle h = Build(xyz, {});
  double tb = Now() - t0;
  if (!h) {
    std::printf("build failed\n");
    return 1;
  }
  std::printf("vertices: %d, build %.3f s (%.3g items/s)\n", nv, tb, nv / tb);
  VertexData vd = {&xyz};
  ok &= Run("vertex", 1, h, queries, 200, BruteVertex, &vd);
  // Freeing also yields the byte count printed here, so this must follow the queries; h is dead
  // until the next Build.
  std::printf("  memory %.1f MB\n", OktFreeOctree(h) / 1e6);

  // The same vertices stored in Morton order, as a renumbered mesh holds them: the queries then
  // read the coordinate array with far fewer cache misses.
  {
    // Moves bit b to bit 3b, leaving two gaps for the other axes: 5 (binary 101) becomes 65.
    auto spread = [](uint64_t x) {
      uint64_t r = 0;
      for (int b = 0; b < 21; b++) r |= ((x >> b) & 1u) << (3 * b);
      return r;
    };
    std::vector<std::pair<uint64_t, int>> order(nv);
    for (int i = 0; i < nv; i++) {
      uint64_t code = 0;
      // Scales to 21 bits per axis, 63 in the code. This relies on coordinates lying within 0 to
      // 1.
      for (int a = 0; a < 3; a++) code |= spread(uint64_t(xyz[3 * i + a] * 2097151.0)) << a;
      order[i] = {code, i};
    }
    std::sort(order.begin(), order.end());
    std::vector<double> sorted(xyz.size());
    for (int i = 0; i < nv; i++)
      for (int a = 0; a < 3; a++) sorted[3 * i + a] = xyz[3 * order[i].second + a];
    // The first octree is already freed, so none is in use while its coordinates change places.
    xyz.swap(sorted);
  }
  t0 = Now();
  h = Build(xyz, {});
  tb = Now() - t0;
  if (!h) {
    std::printf("build failed\n");
    return 1;
  }
  std::printf("vertices in Morton order: build %.3f s (%.3g items/s)\n", tb, nv / tb);
  ok &= Run("vertex", 1, h, queries, 200, BruteVertex, &vd);
  OktFreeOctree(h);

  // A wavy triangulated sheet of about the same number of vertices.
  const int n = int(std::sqrt(double(nv))) - 1;
  // n counts cells per side: 1,000,000 vertices give n = 999 and a 1000 x 1000 grid. At least 4
  // vertices are needed for one cell.
  std::vector<double> sheet;
  std::vector<int> tri;
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      double x = double(i) / n, y = double(j) / n;
      sheet.insert(sheet.end(), {x, y, 0.2 * std::sin(6 * x) * std::cos(5 * y)});
    }
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      // Indices start at 1 and a row holds n + 1 vertices. With n = 2, i = 1, j = 0: a = 4, b = 7,
      // giving triangles 4 7 8 and 4 8 5.
      int a = i * (n + 1) + j + 1, b = a + n + 1;
      tri.insert(tri.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  t0 = Now();
  h = Build(sheet, tri);
  tb = Now() - t0;
  if (!h) {
    std::printf("build failed\n");
    return 1;
  }
  std::printf("sheet: %zu vertices + %zu triangles, build %.3f s (%.3g items/s)\n",
              sheet.size() / 3, tri.size() / 3, tb, (sheet.size() + tri.size()) / 3 / tb);
  // Points near the sheet, as when projecting one surface onto another.
  std::vector<double> nearSheet(3 * size_t(ntq));
  for (int q = 0; q < ntq; q++) {
    double x = u(rng), y = u(rng);
    nearSheet[3 * q] = x;
    nearSheet[3 * q + 1] = y;
    // Shifts the point off the sheet's formula by at most 0.01 in z, either way.
    nearSheet[3 * q + 2] = 0.2 * std::sin(6 * x) * std::cos(5 * y) + 0.02 * (u(rng) - 0.5);
  }
  TriangleData td = {&sheet, &tri};
  // Only 20 samples, as each brute-force query visits every triangle, nearly two million at the
  // default size.
  ok &= Run("triangle", 3, h, nearSheet, 20, BruteTriangle, &td);
  std::printf("  memory %.1f MB\n", OktFreeOctree(h) / 1e6);
  return ok ? 0 : 1;
}
