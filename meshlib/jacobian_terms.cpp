// Product-rule tables of the jacobian determinant in the Bernstein basis, and the accumulation
// of the control coefficients of one element. Each table is generated from its nested-loop
// rule on first use of its family and degree (one-time guard per table, thread-safe); row
// order is part of the rule: the accumulation caches the cross product of consecutive terms of
// one combination and the first vector of consecutive combinations of one first row.
#include <cstdint>
#include <mutex>
#include <vector>

#include "meshlib/jacobian_tables.h"
#include "meshlib/meshlib.h"

namespace {

// Builds, for each element family and degree, the list of products that make up the jacobian
// determinant, and applies it to control points. A table is a chain of indices: a term names a
// pair combination, the combination names two difference rows, and a difference row names two
// control points; volume terms name a third row. The builders push these in loop order with exact
// integer weights, then build resolves the multi-indices into array positions and publishes
// pointers to the result. Tables are created on first request and only read afterwards, so a table
// must be requested before its coefficients are accumulated.
typedef std::vector<int> MI;

// Exact in 64 bits up to 20!. The largest argument the tables need is 11, from the degree 3p - 1
// at p = 4.
int64_t factorial(int n) {
  int64_t f = 1;
  for (int i = 2; i <= n; i++) f *= i;
  return f;
}
// Returns 0 outside the range of r; inside it, for example, binomial(4, 2) = 24 / (2 * 2) = 6.
int64_t binomial(int n, int r) {
  if (r < 0 || r > n) return 0;
  return factorial(n) / (factorial(r) * factorial(n - r));
}
// Factorial of the sum divided by the product of the factorials: (2, 1, 0) gives 6 / 2 = 3. This
// is the coefficient of a Bernstein polynomial on a simplex.
int64_t multinomial(const MI &a) {
  int s = 0;
  int64_t d = 1;
  for (int v : a) s += v, d *= factorial(v);
  return factorial(s) / d;
}

// Multi-indices of degree q with c components, ascending in the first component, then the
// second, ...; the last one is the remainder.
void lexRec(int q, int c, MI &cur, std::vector<MI> &out) {
  // With one component left its value is forced, since the sum must be q. Each push is paired with
  // a pop, so cur returns to the caller unchanged.
  if ((int)cur.size() == c - 1) {
    int s = 0;
    for (int v : cur) s += v;
    cur.push_back(q - s);
    out.push_back(cur);
    cur.pop_back();
    return;
  }
  int s = 0;
  for (int v : cur) s += v;
  for (int a = 0; a <= q - s; a++) {
    cur.push_back(a);
    lexRec(q, c, cur, out);
    cur.pop_back();
  }
}
// For q = 1 and c = 3 the result is (0,0,1), (0,1,0), (1,0,0). For q = 0 it is the single all-zero
// index, so a loop over it still runs once.
std::vector<MI> lex(int q, int c) {
  std::vector<MI> out;
  MI cur;
  lexRec(q, c, cur, out);
  return out;
}
// Tensor indices with bounds hi[d], first component slowest.
std::vector<MI> box(const MI &hi) {
  std::vector<MI> out;
  MI cur(hi.size(), 0);
  for (;;) {
    // Counts like an odometer: the last component moves fastest, and a component at its bound
    // returns to 0 and carries to the left. Bounds {0, 1} give (0,0) and (0,1), and a carry past
    // the first component ends the list.
    out.push_back(cur);
    int d = (int)hi.size() - 1;
    while (d >= 0 && cur[d] == hi[d]) cur[d--] = 0;
    if (d < 0) return out;
    cur[d]++;
  }
}
// The length of a decides the length of the result, so b needs at least as many components.
MI add(const MI &a, const MI &b) {
  MI r(a);
  for (size_t i = 0; i < r.size(); i++) r[i] += b[i];
  return r;
}
MI unit(int c, int k) {
  MI r(c, 0);
  r[k] = 1;
  return r;
}

// Owns the storage of one table. pub holds raw pointers into these vectors, so they must not grow
// after build has set it, and a copy of the struct would still point into the original.
struct Built {
  JacobianTermTable pub;
  std::vector<signed char> diffPairs;
  std::vector<int> pairCombos, terms, nodeMap;
  std::vector<double> weights;
  // Resolved positions: per difference row the two offsets 3 * node of A and B in the control
  // points; per term its third difference row (volumes) and its target coefficient.
  std::vector<int> pairOffsets, termThird, termTarget;

  // Appends A and then B and returns the row index: with three components a row is 6 values, so
  // the first call gives 6 / 6 - 1 = 0. Components never exceed the degree, at most 4, and fit a
  // signed char.
  int pushPair(const MI &a, const MI &b) {
    for (int v : a) diffPairs.push_back((signed char)v);
    for (int v : b) diffPairs.push_back((signed char)v);
    return (int)(diffPairs.size() / (2 * a.size())) - 1;
  }
  int pushCombo(int i1, int i2) {
    pairCombos.push_back(i1);
    pairCombos.push_back(i2);
    return (int)pairCombos.size() / 2 - 1;
  }
  // A negative third marks a planar term and is left out of the row. A row therefore has 1 + c
  // ints for planar families and 2 + c for volumes.
  void pushTerm(int c, int third, const MI &g, int64_t num, int64_t den) {
    terms.push_back(c);
    if (third >= 0) terms.push_back(third);
    for (int v : g) terms.push_back(v);
    // Both are exact in double (below 2^53): one correctly rounded division.
    weights.push_back((double)num / (double)den);
  }
};

// Both arrays are indexed by the family constant, so their order must match it. The number of
// components is that of one multi-index: barycentric for triangles and tetrahedra, one index per
// direction for tensor shapes, and three plus a layer for prisms.
const int kLatticeKind[5] = {ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET, ZUB_LAT_PRI, ZUB_LAT_HEX};
const int kComponents[5] = {3, 2, 4, 4, 3};

// Position of a multi-index within the element's own control net of degree p. The determinant has
// a higher degree and gets its positions separately in build.
int elementPosition(int family, int p, const int *m) {
  switch (family) {
    case ZUB_JAC_TRI: return posTri(p, m[0], m[1], m[2]);
    case ZUB_JAC_QUA: return posQua(p, m[0], m[1]);
    case ZUB_JAC_TET: return posTet(p, m[0], m[1], m[2], m[3]);
    case ZUB_JAC_PRI: return posPri(p, m[0], m[1], m[2], m[3]);
    default: return posHex(p, m[0], m[1], m[2]);
  }
}

// The derivative along edge k of a degree-p simplex is p times the sum of P(b + e_k) - P(b + e_0)
// over the indices b of degree p - 1. Multiplying these sums gives one term per combination of
// indices.
void buildSimplex(Built &t, int p, int c) {
  const std::vector<MI> B = lex(p - 1, c);
  const int64_t p2 = (int64_t)p * p;
  for (const MI &b1 : B) {
    const int i1 = t.pushPair(add(b1, unit(c, 1)), add(b1, unit(c, 0)));
    for (const MI &b2 : B) {
      // Rows are pushed again for each outer index, so equal differences occur several times. For
      // a triangle with p = 2 there are 3 + 9 = 12 rows and 9 terms.
      const int i2 = t.pushPair(add(b2, unit(c, 2)), add(b2, unit(c, 0)));
      const int cc = t.pushCombo(i1, i2);
      if (c == 3) {
        const MI g = add(b1, b2);
        // A product of Bernstein polynomials is one polynomial of the summed index times a ratio
        // of multinomials. For p = 2, b1 = (1,0,0) and b2 = (0,1,0) give g = (1,1,0) and the
        // weight 4 * 1 * 1 / 2 = 2.
        t.pushTerm(cc, -1, g, p2 * multinomial(b1) * multinomial(b2), multinomial(g));
        continue;
      }
      for (const MI &b3 : B) {
        const int i3 = t.pushPair(add(b3, unit(c, 3)), add(b3, unit(c, 0)));
        const MI g = add(add(b1, b2), b3);
        t.pushTerm(cc, i3, g, p2 * p * multinomial(b1) * multinomial(b2) * multinomial(b3), multinomial(g));
      }
    }
  }
}

// Quadrilateral (dims 2) and hexahedron (dims 3): each difference listed once.
void buildTensor(Built &t, int p, int dims) {
  std::vector<std::vector<MI>> dirs;
  for (int d = 0; d < dims; d++) {
    MI hi(dims, p);
    // A derivative lowers the degree only in its own direction, so that bound is p - 1 and the
    // others stay p.
    hi[d] = p - 1;
    dirs.push_back(box(hi));
  }
  for (int d = 0; d < dims; d++)
    for (const MI &a : dirs[d]) t.pushPair(add(a, unit(dims, d)), a);
  const int nU = (int)dirs[0].size(), nV = (int)dirs[1].size();
  const int jac = dims * p - 1;
  for (int ia = 0; ia < nU; ia++)
    for (int ib = 0; ib < nV; ib++) {
      const int cc = t.pushCombo(ia, nU + ib);
      const MI &a = dirs[0][ia], &b = dirs[1][ib];
      if (dims == 2) {
        const MI g = add(a, b);
        // Each direction contributes its own binomials. For p = 2, a = (0,1) and b = (1,0) give 4
        // * 2 * 2 = 16 over binomial(3,1)^2 = 9, so the weight is 16 / 9.
        int64_t num = (int64_t)p * p * binomial(p - 1, a[0]) * binomial(p, b[0]) * binomial(p, a[1]) *
                      binomial(p - 1, b[1]);
        int64_t den = binomial(jac, g[0]) * binomial(jac, g[1]);
        t.pushTerm(cc, -1, g, num, den);
        continue;
      }
      for (int ic = 0; ic < (int)dirs[2].size(); ic++) {
        const MI &cv = dirs[2][ic];
        const MI g = add(add(a, b), cv);
        int64_t num = (int64_t)p * p * p, den = 1;
        for (int d = 0; d < 3; d++) {
          // In each direction exactly one of the three factors is the differentiated one and has
          // degree p - 1. The degrees therefore sum to 3p - 1, the degree used in the denominator.
          num *= binomial(d == 0 ? p - 1 : p, a[d]) * binomial(d == 1 ? p - 1 : p, b[d]) *
                 binomial(d == 2 ? p - 1 : p, cv[d]);
          den *= binomial(jac, g[d]);
        }
        t.pushTerm(cc, nU + nV + ic, g, num, den);
      }
    }
}

void buildPrism(Built &t, int p) {
  // S1 holds the indices of the two derivatives within the triangle, of degree p - 1 there and p
  // across the layers. S2 holds those of the derivative across the layers, where the degrees are
  // the other way round.
  std::vector<std::pair<MI, int>> S1, S2;
  for (const MI &tt : lex(p - 1, 3))
    for (int l = 0; l <= p; l++) S1.push_back({tt, l});
  for (const MI &tt : lex(p, 3))
    for (int l = 0; l < p; l++) S2.push_back({tt, l});
  auto with = [](const MI &tt, int l) {
    MI r(tt);
    r.push_back(l);
    return r;
  };
  for (auto &s1 : S1) {
    const int i1 = t.pushPair(with(add(s1.first, unit(3, 1)), s1.second), with(add(s1.first, unit(3, 0)), s1.second));
    for (auto &s2 : S1) {
      const int i2 =
          t.pushPair(with(add(s2.first, unit(3, 2)), s2.second), with(add(s2.first, unit(3, 0)), s2.second));
      const int cc = t.pushCombo(i1, i2);
      for (auto &s3 : S2) {
        // The layer derivative is the difference between the same triangle index on two
        // neighbouring layers, so S2 stops at l = p - 1.
        const int i3 = t.pushPair(with(s3.first, s3.second + 1), with(s3.first, s3.second));
        const MI tg = add(add(s1.first, s2.first), s3.first);
        const int lg = s1.second + s2.second + s3.second;
        int64_t num = (int64_t)p * p * p * multinomial(s1.first) * multinomial(s2.first) * multinomial(s3.first) *
                      binomial(p, s1.second) * binomial(p, s2.second) * binomial(p - 1, s3.second);
        // The triangle degrees sum to 3p - 2 but the layer degrees to 3p - 1, so the two
        // directions are normalized separately. With p = 1 the 2 * 2 * 3 = 12 terms fall on 3 * 3
        // = 9 coefficients.
        int64_t den = multinomial(tg) * binomial(3 * p - 1, lg);
        t.pushTerm(cc, i3, with(tg, lg), num, den);
      }
    }
  }
}

Built *build(int family, int p) {
  Built *t = new Built();
  const int c = kComponents[family];
  switch (family) {
    case ZUB_JAC_TRI: buildSimplex(t[0], p, 3); break;
    case ZUB_JAC_TET: buildSimplex(t[0], p, 4); break;
    case ZUB_JAC_QUA: buildTensor(t[0], p, 2); break;
    case ZUB_JAC_HEX: buildTensor(t[0], p, 3); break;
    default: buildPrism(t[0], p); break;
  }
  const int kind = kLatticeKind[family];
  const int nbrNod = zub_LatticeSize(kind, p), w = zub_LatticeWidth(kind);
  const int *rows = zub_LatticeRows(kind, p);
  t->nodeMap.assign(nbrNod, -1);
  // Inverts the lattice listing: the rows give the multi-index of each local node, and the map
  // gives the node for a position.
  for (int n = 0; n < nbrNod; n++) t->nodeMap[elementPosition(family, p, rows + n * w)] = n;
  for (size_t r = 0; r < t->diffPairs.size(); r += c) {
    int m[4];
    for (int i = 0; i < c; i++) m[i] = t->diffPairs[r + i];
    // A and B alternate, c components each, so two consecutive entries belong to one row. The
    // factor 3 turns a node into the offset of its x coordinate.
    t->pairOffsets.push_back(3 * t->nodeMap[elementPosition(family, p, m)]);
  }
  const int width = t->weights.empty() ? 0 : (int)(t->terms.size() / t->weights.size());
  const bool volume = family == ZUB_JAC_TET || family == ZUB_JAC_PRI || family == ZUB_JAC_HEX;
  for (size_t r = 0; r < t->terms.size(); r += width) {
    // The target index follows the combination, and in volumes also the third row, so it starts at
    // 1 or 2.
    const int *g = &t->terms[r + (volume ? 2 : 1)];
    t->termThird.push_back(volume ? t->terms[r + 1] : -1);
    int target;
    switch (family) {
      case ZUB_JAC_TRI: target = posTri(2 * p - 2, g[0], g[1], g[2]); break;
      case ZUB_JAC_QUA: target = posQua(2 * p - 1, g[0], g[1]); break;
      case ZUB_JAC_TET: target = posTet(3 * p - 3, g[0], g[1], g[2], g[3]); break;
      // Prism targets use the mixed-degree layout, so the coefficients must be brought to one
      // degree before they are evaluated as a prism polynomial.
      case ZUB_JAC_PRI: target = posMultiDegPri(3 * p - 2, 3 * p - 1, g[0], g[1], g[2], g[3]); break;
      default: target = posHex(3 * p - 1, g[0], g[1], g[2]); break;
    }
    t->termTarget.push_back(target);
  }
  JacobianTermTable &pub = t->pub;
  pub.family = family;
  pub.degree = p;
  pub.components = c;
  pub.diffPairCount = (int)(t->diffPairs.size() / (2 * c));
  pub.pairComboCount = (int)t->pairCombos.size() / 2;
  pub.termCount = (int)t->weights.size();
  pub.termWidth = pub.termCount ? (int)(t->terms.size() / pub.termCount) : 0;
  // Taken last, once all vectors have their final size, because growth would move the storage.
  pub.diffPairs = t->diffPairs.data();
  pub.pairCombos = t->pairCombos.data();
  pub.terms = t->terms.data();
  pub.weights = t->weights.data();
  pub.nodeMap = t->nodeMap.data();
  // Only degrees 1 to 10 have an entry; the other slots are null.
  for (int d = 0; d < 12; d++) pub.lattices[d] = (d >= 1 && d <= 10) ? zub_LatticeRows(kind, d) : nullptr;
  return t;
}

// The second index is the degree itself, so slot 0 stays empty.
std::once_flag gOnce[5][5];
Built *gTables[5][5];
std::once_flag gPyrOnce[5];
std::vector<int> gPyrMap[5];

// Difference vector P(A) - P(B) of one diffPairs row.
template <int C, typename Pos>
inline void diff(const signed char *row, const double *ctrl, const int *nodeMap, Pos pos, double *v) {
  // row holds A and row + C holds B; both pass through the position rule and the node map to reach
  // the coordinates.
  const int a = 3 * nodeMap[pos(row)], b = 3 * nodeMap[pos(row + C)];
  v[0] = ctrl[a] - ctrl[b];
  v[1] = ctrl[a + 1] - ctrl[b + 1];
  v[2] = ctrl[a + 2] - ctrl[b + 2];
}

// The five accumulation operations share one loop: C components per multi-index, W ints per
// term row, volume or planar, and the two position rules.
template <int C, int W, bool Volume, typename Pos, typename Target>
void accumulate(double *coef, const double *ctrl, const signed char *diffPairs, const int *pairCombos,
                int termCount, const int *terms, const double *weights, const int *nodeMap, Pos pos,
                Target target) {
  // No combination or row has index -1, so the first term computes both vectors.
  int cachedCombo = -1, cachedFirst = -1;
  double a[3] = {0, 0, 0}, b[3], n[3] = {0, 0, 0}, d[3];
  for (int t = 0; t < termCount; t++) {
    const int *row = terms + (size_t)t * W;
    const int c = row[0];
    // The cached vectors are tied to their indices, so terms in another order would still use the
    // right ones. They would only be recomputed more often, and the sums would be rounded in a
    // different order.
    if (c != cachedCombo) {
      const int f = pairCombos[2 * c];
      if (f != cachedFirst) {
        diff<C>(diffPairs + (size_t)f * 2 * C, ctrl, nodeMap, pos, a);
        cachedFirst = f;
      }
      diff<C>(diffPairs + (size_t)pairCombos[2 * c + 1] * 2 * C, ctrl, nodeMap, pos, b);
      n[0] = a[1] * b[2] - a[2] * b[1];
      n[1] = a[2] * b[0] - a[0] * b[2];
      n[2] = a[0] * b[1] - a[1] * b[0];
    }
    cachedCombo = c;
    if (Volume) {
      diff<C>(diffPairs + (size_t)row[1] * 2 * C, ctrl, nodeMap, pos, d);
      // The cross product of the first two differences times the third is their 3 x 3 determinant.
      // Several terms can share a target, so the value is added.
      coef[target(row + 2)] += weights[t] * (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]);
    } else {
      // Planar elements use only the z component of the cross product, so their z coordinates have
      // no influence and the sign follows the orientation in the xy plane.
      coef[target(row + 1)] += weights[t] * n[2];
    }
  }
}

// accumulate() over resolved positions.
template <bool Volume>
void accumulateResolved(const Built &t, const double *ctrl, double *coef) {
  const int *pairCombos = t.pairCombos.data(), *offsets = t.pairOffsets.data();
  const int *third = t.termThird.data(), *target = t.termTarget.data();
  const double *weights = t.weights.data();
  const int termCount = (int)t.weights.size();
  const auto diff = [&](int pair, double *v) {
    const int a = offsets[2 * pair], b = offsets[2 * pair + 1];
    v[0] = ctrl[a] - ctrl[b];
    v[1] = ctrl[a + 1] - ctrl[b + 1];
    v[2] = ctrl[a + 2] - ctrl[b + 2];
  };
  int cachedCombo = -1, cachedFirst = -1;
  double a[3] = {0, 0, 0}, b[3], n[3] = {0, 0, 0}, d[3];
  for (int k = 0; k < termCount; k++) {
    // Only the combination index is read from the row; the third row and the target come from the
    // resolved arrays, which run parallel to the weights.
    const int c = t.terms[(size_t)k * t.pub.termWidth];
    if (c != cachedCombo) {
      const int f = pairCombos[2 * c];
      if (f != cachedFirst) {
        diff(f, a);
        cachedFirst = f;
      }
      diff(pairCombos[2 * c + 1], b);
      n[0] = a[1] * b[2] - a[2] * b[1];
      n[1] = a[2] * b[0] - a[0] * b[2];
      n[2] = a[0] * b[1] - a[1] * b[0];
    }
    cachedCombo = c;
    if (Volume) {
      diff(third[k], d);
      coef[target[k]] += weights[k] * (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]);
    } else {
      coef[target[k]] += weights[k] * n[2];
    }
  }
}

}  // namespace

// Only the family and degree of the argument are read, and the arrays come from the stored table.
// A table with changed weights or a different node map has to go through the functions that take
// the arrays as parameters.
void zub_AccumulateJacobianCoefficients(const JacobianTermTable *table, const double *ctrl, double *coef) {
  const Built &t = *gTables[table->family][table->degree];
  if (table->family == ZUB_JAC_TRI || table->family == ZUB_JAC_QUA)
    accumulateResolved<false>(t, ctrl, coef);
  else
    accumulateResolved<true>(t, ctrl, coef);
}

// Returns null outside families 0 to 4 and degrees 1 to 4, and for degree-1 triangles and
// tetrahedra. Otherwise the first caller builds the table while concurrent callers wait, and the
// pointer is the same on each call.
const JacobianTermTable *zub_GetJacobianTermTable(int family, int p) {
  if (family < 0 || family > 4 || p < 1 || p > 4) return nullptr;
  if ((family == ZUB_JAC_TRI || family == ZUB_JAC_TET) && p < 2) return nullptr;
  std::call_once(gOnce[family][p], [&] { gTables[family][p] = build(family, p); });
  return &gTables[family][p]->pub;
}

// Maps a pyramid lattice position to the local node there, or returns null for degrees outside 1
// to 4. The vector is filled once and not resized later, so the returned pointer stays valid.
const int *zub_GetPyramidNodeMap(int p) {
  if (p < 1 || p > 4) return nullptr;
  std::call_once(gPyrOnce[p], [&] {
    const int n = zub_LatticeSize(ZUB_LAT_PYR, p);
    const int *rows = zub_LatticeRows(ZUB_LAT_PYR, p);
    gPyrMap[p].assign(n, -1);
    for (int k = 0; k < n; k++) gPyrMap[p][posPyr(p, rows[3 * k], rows[3 * k + 1], rows[3 * k + 2])] = k;
  });
  return gPyrMap[p].data();
}

void zub_ComputeTriangleControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                            const int *pairCombos, int termCount, const int *terms,
                                            const double *weights, const int *nodeMap) {
  const int n = 2 * p - 2;
  // The template arguments are 3 components and 4 ints per row, the combination and a three-part
  // target. The same arithmetic as the resolved version runs here on arrays supplied by the
  // caller, and coef must be zeroed beforehand.
  accumulate<3, 4, false>(
      coef, ctrl, diffPairs, pairCombos, termCount, terms, weights, nodeMap,
      [p](const signed char *m) { return posTri(p, m[0], m[1], m[2]); },
      [n](const int *g) { return posTri(n, g[0], g[1], g[2]); });
}

void zub_ComputeQuadControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                        const int *pairCombos, int termCount, const int *terms,
                                        const double *weights, const int *nodeMap) {
  const int n = 2 * p - 1;
  accumulate<2, 3, false>(
      coef, ctrl, diffPairs, pairCombos, termCount, terms, weights, nodeMap,
      [p](const signed char *m) { return posQua(p, m[0], m[1]); }, [n](const int *g) { return posQua(n, g[0], g[1]); });
}

void zub_ComputeTetraControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                         const int *pairCombos, int termCount, const int *terms,
                                         const double *weights, const int *nodeMap) {
  const int n = 3 * p - 3;
  // A row has 6 ints: the combination, the third difference row and a four-part target.
  accumulate<4, 6, true>(
      coef, ctrl, diffPairs, pairCombos, termCount, terms, weights, nodeMap,
      [p](const signed char *m) { return posTet(p, m[0], m[1], m[2], m[3]); },
      [n](const int *g) { return posTet(n, g[0], g[1], g[2], g[3]); });
}

void zub_ComputePrismControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                         const int *pairCombos, int termCount, const int *terms,
                                         const double *weights, const int *nodeMap) {
  // Triangle and layer degree differ, so coef needs 3p layers of 3p * (3p - 1) / 2 entries: 9 for
  // p = 1 and 90 for p = 2.
  const int nt = 3 * p - 2, nl = 3 * p - 1;
  accumulate<4, 6, true>(
      coef, ctrl, diffPairs, pairCombos, termCount, terms, weights, nodeMap,
      [p](const signed char *m) { return posPri(p, m[0], m[1], m[2], m[3]); },
      [nt, nl](const int *g) { return posMultiDegPri(nt, nl, g[0], g[1], g[2], g[3]); });
}

void zub_ComputeHexaControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                        const int *pairCombos, int termCount, const int *terms,
                                        const double *weights, const int *nodeMap) {
  const int n = 3 * p - 1;
  // Three indices per position and 5 ints per row; coef receives (3p)^3 values, 27 for p = 1.
  accumulate<3, 5, true>(
      coef, ctrl, diffPairs, pairCombos, termCount, terms, weights, nodeMap,
      [p](const signed char *m) { return posHex(p, m[0], m[1], m[2]); },
      [n](const int *g) { return posHex(n, g[0], g[1], g[2]); });
}
