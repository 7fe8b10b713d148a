// Ordering the vertices of a set of polylines: the walk starts at the polyline end nearest to a
// point, follows the edges, and at the end of a polyline jumps to the nearest end of one not
// yet walked.
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {

const int kNone = -2;  // an edge end that names no vertex

struct Chain {
  int nbrVer;
  const double *crd;
  const int *edges;
  int *ball;     // two edge slots per vertex
  int *order;
  int *pos;
  int nbrEnd;
  int *ends;     // (vertex, use counter) pairs

  // Vertex number (from 0) of end k (0, 1) of edge e; kNone when it names no vertex in range.
  int endOf(int e, int k) const {
    const int v = edges[3 * e + k];
    return v >= 1 && v <= nbrVer ? v - 1 : kNone;
  }
  // The other vertex of edge e seen from v; kNone when the edge has no other vertex, -1 when v
  // is not a vertex of e.
  int otherEnd(int e, int v) const {
    const int a = endOf(e, 0), b = endOf(e, 1);
    if (v == a) return b;
    if (v == b) return a;
    return -1;
  }
  double dist2(int a, int b) const {
    double s = 0;
    for (int c = 0; c < 3; c++) {
      const double d = crd[3 * a + c] - crd[3 * b + c];
      s += d * d;
    }
    return s;
  }
  int *counterOf(int v) {
    for (int k = 0; k < nbrEnd; k++)
      if (ends[2 * k] == v) return &ends[2 * k + 1];
    return nullptr;
  }
  // The unused end nearest to vertex v (first of equal distances), or -1.
  int nearestUnused(int v) const {
    int best = -1;
    double bestD = 0;
    for (int k = 0; k < nbrEnd; k++) {
      if (ends[2 * k + 1] != 0) continue;
      const double d = dist2(v, ends[2 * k]);
      if (best < 0 || d < bestD) {
        best = ends[2 * k];
        bestD = d;
      }
    }
    return best;
  }
  void place(int v, int i) {
    order[i] = v;
    pos[v] = i;
  }
  void printBall(int v) const { printf("(*BallVer))[%d] = %d %d \n", v, ball[2 * v], ball[2 * v + 1]); }

  // Starts the walk at c and returns when it stops.
  void walk(int c) {
    int i = 0;
    bool first = true;
    while (i < nbrVer) {
      int e = ball[2 * c];
      int n = e >= 0 ? otherEnd(e, c) : kNone;
      if (n == -1) {
        if (first) {
          printf("Warning1: second vertex not found \n");
        } else {
          printf("Warning3: second vertex not found \n");
          printBall(c);
        }
        return;
      }
      first = false;
      if (n == kNone) {
        // A vertex on no edge (or only on an edge without a second vertex) is a polyline of one
        // point: placed on its own, then the walk jumps on from it.
        place(c, i);
        const int next = nearestUnused(c);
        if (next < 0) return;
        (*counterOf(next))++;
        c = next;
        i++;
        continue;
      }
      bool jumped = false;
      while (i < nbrVer) {
        place(c, i);
        place(n, i + 1);
        int after;
        if (ball[2 * n] == e)
          after = ball[2 * n + 1];
        else if (ball[2 * n + 1] == e)
          after = ball[2 * n];
        else {
          printf("Warning2: second vertex not found \n");
          printBall(n);
          return;
        }
        const int nextN = after >= 0 ? otherEnd(after, n) : kNone;
        if (after == -1 || nextN == kNone) {
          if (int *counter = counterOf(n)) (*counter)++;
          const int next = nearestUnused(n);
          if (next < 0) return;
          (*counterOf(next))++;
          c = next;
          i += 2;
          jumped = true;
          break;
        }
        if (nextN == -1) {
          printf("Warning3: second vertex not found \n");
          printBall(n);
          return;
        }
        e = after;
        c = n;
        n = nextN;
        i++;
      }
      if (!jumped) return;
    }
  }
};

}  // namespace

int zub_RenumberListVerticesEdgesFromPoint(const double point[3], int nbrVer, const double *crd, int nbrEdg,
                                           const int *edges, int **BallVer, int **order, int **positions,
                                           int *nbrEnd, int **endList) {
  if (nbrVer <= 0 || nbrEdg <= 0) return 0;
  Chain ch{};
  ch.nbrVer = nbrVer;
  ch.crd = crd;
  ch.edges = edges;
  const size_t n1 = (size_t)nbrVer + 1;
  ch.ball = (int *)malloc(sizeof(int) * 2 * n1);
  ch.order = (int *)malloc(sizeof(int) * n1);
  ch.pos = (int *)malloc(sizeof(int) * n1);
  if (!ch.ball || !ch.order || !ch.pos) {
    free(ch.ball);
    free(ch.order);
    free(ch.pos);
    return 0;
  }
  for (size_t k = 0; k < n1; k++) ch.ball[2 * k] = ch.ball[2 * k + 1] = ch.order[k] = ch.pos[k] = -1;

  for (int e = 0; e < nbrEdg; e++) {
    for (int k = 0; k < 2; k++) {
      const int raw = edges[3 * e + k];
      if (k == 1 && raw <= 0) continue;  // an edge with its first vertex only
      const int v = ch.endOf(e, k);
      if (v == kNone) {
        printf("WARNING: edge %d names vertex %d, outside 1 to %d: ignored \n", e, raw, nbrVer);
        continue;
      }
      if (ch.ball[2 * v] < 0) {
        ch.ball[2 * v] = e;
      } else if (ch.ball[2 * v + 1] < 0) {
        ch.ball[2 * v + 1] = e;
      } else {
        printf(k == 0 ? "WARNING: a vertex belongs to more than 2 edges !! \n"
                      : "WARNING2: a vertex belongs to more than 2 edges !! \n");
        printf("Contact Hotline \n");
      }
    }
  }

  for (int v = 0; v < nbrVer; v++)
    if (ch.ball[2 * v + 1] < 0) ch.nbrEnd++;
  printf("  %d vertices belong to less than 2 edges\n", ch.nbrEnd);
  ch.ends = (int *)malloc(sizeof(int) * 2 * ((size_t)ch.nbrEnd + 1));
  if (!ch.ends) {
    free(ch.ball);
    free(ch.order);
    free(ch.pos);
    return 0;
  }
  for (int v = 0, k = 0; v < nbrVer; v++)
    if (ch.ball[2 * v + 1] < 0) {
      ch.ends[2 * k] = v;
      ch.ends[2 * k + 1] = 0;
      k++;
    }

  int start = 0;
  if (ch.nbrEnd > 0) {
    double best = 0;
    for (int k = 0; k < ch.nbrEnd; k++) {
      const double *p = &crd[3 * ch.ends[2 * k]];
      double d = 0;
      for (int c = 0; c < 3; c++) d += (p[c] - point[c]) * (p[c] - point[c]);
      if (k == 0 || d < best) {
        best = d;
        start = k;
      }
    }
    ch.ends[2 * start + 1]++;
    start = ch.ends[2 * start];
  }
  ch.walk(start);

  *BallVer = ch.ball;
  *order = ch.order;
  *positions = ch.pos;
  *nbrEnd = ch.nbrEnd;
  *endList = ch.ends;
  return 0;
}
