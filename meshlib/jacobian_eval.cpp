// Value of a Bernstein polynomial at one reference point by repeated linear interpolation.
// The scratch is thread-local heap storage, two levels at a time: the parallel jacobian loops
// call these from worker threads whose stacks must not hold (n+1)^5 doubles.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "meshlib/jacobian_tables.h"
#include "meshlib/meshlib.h"

namespace {
// Evaluates Bernstein polynomials by reducing their coefficients one degree at a time until a
// single value is left. Tensor shapes collapse one direction after another in place, while
// triangles and tetrahedra alternate between two buffers, following step lists that are built once
// per degree and shared by all threads. Prisms combine both: a triangle reduction in each layer,
// then a line reduction across the layers. The buffers belong to the thread and are reused by each
// call, so a result must be copied out before the next evaluation on that thread.
thread_local std::vector<double> tScratchA, tScratchB;

// The buffer only grows, so repeated calls of one degree do not allocate again. Growing may move
// the storage, which makes a pointer from an earlier call on the same vector invalid. Old contents
// remain, so callers fill what they read.
double *scratch(std::vector<double> &v, size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}
// Number of positions of a triangle level, for example 3 * 4 / 2 = 6 for degree 2.
int triSize(int n) { return (n + 1) * (n + 2) / 2; }
int tetSize(int n) { return (n + 1) * (n + 2) * (n + 3) / 6; }

// The steps of the triangle and tetrahedron reductions of degree n, in their loop order, each a
// target position of level q followed by the positions of level q + 1 that it combines; built
// once per degree from the position rules.
enum { MAX_TABLE_DEGREE = 16 };
// One flag per degree lets threads build different degrees independently, while threads asking for
// the same degree wait until its list is complete.
std::once_flag gTriOnce[MAX_TABLE_DEGREE + 1], gTetOnce[MAX_TABLE_DEGREE + 1];
std::vector<int> gTriSteps[MAX_TABLE_DEGREE + 1], gTetSteps[MAX_TABLE_DEGREE + 1];

// n indexes the arrays directly and must lie in 0 to MAX_TABLE_DEGREE. For n = 2 the list holds
// three steps for level 1 and then one for level 0, 16 ints in all. For n = 0 it is empty.
const int *triSteps(int n) {
  std::call_once(gTriOnce[n], [n] {
    std::vector<int> &s = gTriSteps[n];
    for (int r = 1; r <= n; r++) {
      const int q = n - r;
      for (int i = 0; i <= q; i++)
        for (int j = 0; j <= q - i; j++) {
          const int k = q - i - j;
          // The order inside a step is fixed: the target, then the sources weighted by u, v and w.
          // The evaluators read them by place.
          s.insert(s.end(), {posTri(q, i, j, k), posTri(q + 1, i + 1, j, k), posTri(q + 1, i, j + 1, k),
                             posTri(q + 1, i, j, k + 1)});
        }
    }
  });
  return gTriSteps[n].data();
}

// Same layout as the triangle list with five ints per step, the fourth source being weighted by t.
// For n = 2 there are four steps for level 1 and one for level 0.
const int *tetSteps(int n) {
  std::call_once(gTetOnce[n], [n] {
    std::vector<int> &s = gTetSteps[n];
    for (int r = 1; r <= n; r++) {
      const int q = n - r;
      for (int i = 0; i <= q; i++)
        for (int j = 0; j <= q - i; j++)
          for (int k = 0; k <= q - i - j; k++) {
            const int l = q - i - j - k;
            s.insert(s.end(), {posTet(q, i, j, k, l), posTet(q + 1, i + 1, j, k, l), posTet(q + 1, i, j + 1, k, l),
                               posTet(q + 1, i, j, k + 1, l), posTet(q + 1, i, j, k, l + 1)});
          }
    }
  });
  return gTetSteps[n].data();
}

// One direction of a tensor array reduced in place: level r keeps indices 0..n-r, ascending,
// so entry f+1 is still of the previous level when entry f reads it.
void reduceLine(double *c, int n, int stride, double u) {
  // With values 1, 3, 5 and u = 0.5, the first round leaves 2, 4 and the second leaves 3 in c[0].
  // The entries behind c[0] are leftovers of earlier levels.
  for (int r = 1; r <= n; r++)
    for (int f = 0; f <= n - r; f++) c[f * stride] = (1 - u) * c[f * stride] + u * c[(f + 1) * stride];
}
}  // namespace

double zub_EvaluateJacOnQuadrilateral(const double *coef, int n, double u, double v) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m);
  // posQua(n, i, j) is i * m + j and posHex(n, i, j, k) is (i * m + j) * m + k: plain copies.
  for (int i = 0; i < m * m; i++) c[i] = coef[i];
  // Each column collapses into row 0, so the n + 1 values left for the v direction are contiguous.
  for (int j = 0; j <= n; j++) reduceLine(c + j, n, m, u);
  reduceLine(c, n, 1, v);
  return c[0];
}

void zubReduceHexahedronInU(const double *coef, int n, double u, double *plane) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m * m);
  for (int i = 0; i < m * m * m; i++) c[i] = coef[i];
  // Each (j, k) line runs through the array with stride m * m and ends in the plane i = 0, which
  // is the first m * m entries.
  for (int j = 0; j <= n; j++)
    for (int k = 0; k <= n; k++) reduceLine(c + j * m + k, n, m * m, u);
  for (int i = 0; i < m * m; i++) plane[i] = c[i];
}

double zubEvaluateHexahedronPlane(const double *plane, int n, double v, double w) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m);
  // The reduction destroys its input, and the caller reuses the plane for other samples, so it
  // works on a copy.
  for (int i = 0; i < m * m; i++) c[i] = plane[i];
  for (int k = 0; k <= n; k++) reduceLine(c + k, n, m, v);
  reduceLine(c, n, 1, w);
  return c[0];
}

double zub_EvaluateJacOnHexahedron(const double *coef, int n, double u, double v, double w) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m * m);
  for (int i = 0; i < m * m * m; i++) c[i] = coef[i];
  for (int j = 0; j <= n; j++)
    for (int k = 0; k <= n; k++) reduceLine(c + j * m + k, n, m * m, u);
  // Only the plane i = 0 is still meaningful here, so v and w are reduced inside it. The order u,
  // v, w matches the two-step version and keeps the rounding identical.
  for (int k = 0; k <= n; k++) reduceLine(c + k, n, m, v);
  reduceLine(c, n, 1, w);
  return c[0];
}

double zub_EvaluateJacOnTriangle(const double *coef, int n, double u, double v, double w) {
  const double sum = u + v + w;
  // The weights must be barycentric. The tolerance absorbs the rounding of lattice fractions, and
  // a point outside it ends the whole process.
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnTrinagle : u = %f, v = %f, w = %f \n", u, v, w);
    printf("ERROR u + v + w = %f \n", sum);
    printf("ERROR u + v + w should be equal to 1 \n");
    exit(1);
  }
  double *prev = scratch(tScratchA, (size_t)triSize(n)), *next = scratch(tScratchB, (size_t)triSize(n));
  for (int i = 0; i < triSize(n); i++) prev[i] = coef[i];
  if (n <= MAX_TABLE_DEGREE) {
    const int *st = triSteps(n);
    // Level q uses the next triSize(q) steps of the list, so st moves on without being reset.
    // After the swap prev holds the level just computed, and after level 0 its only entry is the
    // result.
    for (int q = n - 1; q >= 0; q--) {
      for (const int *end = st + 4 * triSize(q); st < end; st += 4)
        next[st[0]] = u * prev[st[1]] + v * prev[st[2]] + w * prev[st[3]];
      std::swap(prev, next);
    }
    return prev[0];
  }
  // Higher degrees have no step list, so the positions are computed on the fly in the same loop
  // order.
  for (int r = 1; r <= n; r++) {
    const int q = n - r;
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++) {
        const int k = q - i - j;
        next[posTri(q, i, j, k)] = u * prev[posTri(q + 1, i + 1, j, k)] + v * prev[posTri(q + 1, i, j + 1, k)] +
                                   w * prev[posTri(q + 1, i, j, k + 1)];
      }
    std::swap(prev, next);
  }
  return prev[0];
}

double zub_EvaluateJacOnTetrahedron(const double *coef, int n, double u, double v, double w, double t) {
  const double sum = u + v + w + t;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnTetrahedra : u = %f, v = %f, w = %f, t = %f \n", u, v, w, t);
    printf("ERROR u + v + w + t = %f \n", sum);
    printf("ERROR u + v + w + t should be equal to 1 \n");
    exit(1);
  }
  double *prev = scratch(tScratchA, (size_t)tetSize(n)), *next = scratch(tScratchB, (size_t)tetSize(n));
  for (int i = 0; i < tetSize(n); i++) prev[i] = coef[i];
  if (n <= MAX_TABLE_DEGREE) {
    const int *st = tetSteps(n);
    // Works like the triangle loop, with tetSize(q) steps of five ints for each level.
    for (int q = n - 1; q >= 0; q--) {
      for (const int *end = st + 5 * tetSize(q); st < end; st += 5)
        next[st[0]] = u * prev[st[1]] + v * prev[st[2]] + w * prev[st[3]] + t * prev[st[4]];
      std::swap(prev, next);
    }
    return prev[0];
  }
  for (int r = 1; r <= n; r++) {
    const int q = n - r;
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++)
        for (int k = 0; k <= q - i - j; k++) {
          const int l = q - i - j - k;
          next[posTet(q, i, j, k, l)] =
              u * prev[posTet(q + 1, i + 1, j, k, l)] + v * prev[posTet(q + 1, i, j + 1, k, l)] +
              w * prev[posTet(q + 1, i, j, k + 1, l)] + t * prev[posTet(q + 1, i, j, k, l + 1)];
        }
    std::swap(prev, next);
  }
  return prev[0];
}

void zubEvaluateTetrahedronPoints(const double *coef, int n, int count, const double *u, const double *v,
                                  const double *w, const double *t, double *out) {
  // Level q is held as tetSize(q) rows of count values, the points along each row; the first
  // step reads the coefficients, common to all points, directly.
  const size_t S = (size_t)count;
  const int *st = tetSteps(n);
  // Degree 0 has no reduction step that would write out, so the constant is copied to each point.
  if (n == 0) {
    for (size_t k = 0; k < S; k++) out[k] = coef[0];
    return;
  }
  // The coefficients are never copied into a buffer, so the largest stored level is n - 1. For n =
  // 9 and 220 points that is 165 * 220 = 36,300 values per buffer.
  double *prev = scratch(tScratchA, (size_t)tetSize(n - 1) * S), *next = scratch(tScratchB, (size_t)tetSize(n - 1) * S);
  for (const int *end = st + 5 * tetSize(n - 1); st < end; st += 5) {
    // For n = 1 the first step already produces level 0, so it writes to out and the loop below
    // does not run. out must not overlap the coordinate arrays.
    double *__restrict o = (n == 1 ? out : prev) + (size_t)st[0] * S;
    const double a = coef[st[1]], b = coef[st[2]], c = coef[st[3]], d = coef[st[4]];
    for (size_t k = 0; k < S; k++) o[k] = u[k] * a + v[k] * b + w[k] * c + t[k] * d;
  }
  for (int q = n - 2; q >= 0; q--) {
    // The last level has a single row of count values, so it goes straight to out without a final
    // copy.
    double *target = q == 0 ? out : next;
    for (const int *end = st + 5 * tetSize(q); st < end; st += 5) {
      double *__restrict o = target + (size_t)st[0] * S;
      const double *__restrict a = prev + (size_t)st[1] * S, *__restrict b = prev + (size_t)st[2] * S;
      const double *__restrict c = prev + (size_t)st[3] * S, *__restrict d = prev + (size_t)st[4] * S;
      for (size_t k = 0; k < S; k++) o[k] = u[k] * a[k] + v[k] * b[k] + w[k] * c[k] + t[k] * d[k];
    }
    std::swap(prev, next);
  }
}

double zub_EvaluateJacOnPrism(const double *coef, int n, double u1, double u2, double u3, double t) {
  const double sum = u1 + u2 + u3;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnPrism : u1 = %f, u2 = %f, u3 = %f \n", u1, u2, u3);
    printf("ERROR u1 + u2 + u3 = %f \n", sum);
    printf("ERROR u1 + u2 + u3 should be equal to 1 \n");
    exit(1);
  }
  // Layer l of each level is held at l * triSize(n); the triangle reduction runs per layer.
  const size_t layer = (size_t)triSize(n);
  double *prev = scratch(tScratchA, layer * (n + 1)), *next = scratch(tScratchB, layer * (n + 1));
  for (int l = 0; l <= n; l++)
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++) {
        const int k = n - i - j;
        // The coefficients are regrouped so that each layer is a plain triangle array, which lets
        // one step list serve all layers.
        prev[l * layer + posTri(n, i, j, k)] = coef[posPri(n, i, j, k, l)];
      }
  if (n <= MAX_TABLE_DEGREE) {
    const int *st = triSteps(n);
    for (int q = n - 1; q >= 0; q--) {
      const int *end = st + 4 * triSize(q);
      for (int l = 0; l <= n; l++) {
        const double *p = prev + l * layer;
        double *o = next + l * layer;
        for (const int *s = st; s < end; s += 4) o[s[0]] = u1 * p[s[1]] + u2 * p[s[2]] + u3 * p[s[3]];
      }
      // The list advances only after all layers of this level have used the same steps.
      st = end;
      std::swap(prev, next);
    }
  } else {
    for (int r = 1; r <= n; r++) {
      const int q = n - r;
      for (int l = 0; l <= n; l++)
        for (int i = 0; i <= q; i++)
          for (int j = 0; j <= q - i; j++) {
            const int k = q - i - j;
            const double *p = prev + l * layer;
            next[l * layer + posTri(q, i, j, k)] = u1 * p[posTri(q + 1, i + 1, j, k)] +
                                                   u2 * p[posTri(q + 1, i, j + 1, k)] +
                                                   u3 * p[posTri(q + 1, i, j, k + 1)];
          }
      std::swap(prev, next);
    }
  }
  double *val = next;  // free buffer now
  // Each layer has collapsed to its first entry. Gathering these n + 1 values gives a contiguous
  // line that can be reduced along t.
  for (int l = 0; l <= n; l++) val[l] = prev[l * layer];
  reduceLine(val, n, 1, t);
  return val[0];
}
