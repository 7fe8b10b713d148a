"""Exact block solve of the collocation system, and the exact check of the result.

API:
  Term(src, node, coef)     one term of a row: src 'B' (a control value already stored in
                            the output) or 'L' (an input value), node index, exact Fraction.
  Row(node, terms)          the formula of one non-vertex node, terms in summation order,
                            zero coefficients left out.
  rows(kind, d)             the rows of every non-vertex node, in node order (cached).
  verify(kind, d, rows)     checks W.A = I exactly: applying the rows to the values of every
                            basis function at the nodes gives that function's unit vector.
                            Raises AssertionError otherwise.

Term order (every family): an edge node reads its first vertex, its second vertex, then the
edge's inputs in node order; a face node reads the face's vertices in the face's local order,
then the inner nodes of each side walked from the side's first vertex to its second, the sides
in the face's cyclic order, then the face's inputs in node order; an interior node reads every
boundary node in increasing node index, then the interior inputs in node order. Within a block
the coefficients are the rows of inverse(M(P,P)) and -(inverse(M(P,P)) M(P,Q)).
"""
from collections import namedtuple
from fractions import Fraction
from functools import lru_cache
from math import gcd

from basis import phi
from lattice import numbering, entities, side_nodes

Term = namedtuple('Term', 'src node coef')
Row = namedtuple('Row', 'node terms')


def _common_denominator(values):
    den = 1
    for v in values:
        if v.denominator != 1:
            den = den * v.denominator // _gcd(den, v.denominator)
    return den


def _gcd(a, b):
    while b:
        a, b = b, a % b
    return a


def _int_matrix(mat):
    """Matrix of Fractions -> (integer matrix, common denominator)."""
    den = _common_denominator(v for row in mat for v in row)
    return [[int(v * den) for v in row] for row in mat], den


def inverse(mat):
    """Exact inverse by Gauss-Jordan elimination over integer rows, each row divided by the
    gcd of its entries after every step so that its numbers stay as small as the inverse's
    own; many times faster than eliminating in Fractions, and the same result (the inverse is
    unique)."""
    n = len(mat)
    ai, den = _int_matrix(mat)
    a = [row + [int(i == j) for j in range(n)] for i, row in enumerate(ai)]
    for col in range(n):
        piv = next(r for r in range(col, n) if a[r][col] != 0)
        a[col], a[piv] = a[piv], a[col]
        pr = a[col]
        p = pr[col]
        for r in range(n):
            f = a[r][col]
            if r != col and f:
                g = gcd(p, f)
                pg, fg = p // g, f // g
                row = [pg * x - fg * y for x, y in zip(a[r], pr)]
                h = gcd(*row)
                a[r] = [v // h for v in row] if h > 1 else row
    # The left block is diagonal: inverse(mat) = den * inverse(ai), row i = right / a[i][i].
    return [[Fraction(v * den, a[i][i]) for v in a[i][n:]] for i in range(n)]


def _matmul_exact(a, b):
    """Exact product of two Fraction matrices through integer arithmetic."""
    ai, da = _int_matrix(a)
    bi, db = _int_matrix(b)
    bt = list(zip(*bi))
    den = da * db
    return [[Fraction(sum(x * y for x, y in zip(row, col)), den) for col in bt] for row in ai]


def closure_order(kind, d, ent, pts, index):
    """Closure node indices of an entity, in summation order (see the module docstring)."""
    first = ent.own[0]
    if ent.dim == 1:
        return list(ent.cycle)
    if ent.dim == 2:
        cyc = list(ent.cycle)
        order = list(cyc)
        for i, a in enumerate(cyc):
            order += side_nodes(pts, a, cyc[(i + 1) % len(cyc)], index)
        return order
    return list(range(first))


@lru_cache(maxsize=None)
def rows(kind, d):
    pts = numbering(kind, d)
    index = {p: i for i, p in enumerate(pts)}
    out = []
    for ent in entities(kind, d):
        if ent.dim == 0:
            continue
        own = list(ent.own)
        # Every node before the block may be read; closure_order fixes the order, and the
        # nodes outside the closure must come out with zero coefficients (checked by verify).
        before = closure_order(kind, d, ent, pts, index)
        a_pp = [[phi(kind, d, pts[q], pts[p]) for q in own] for p in own]
        a_pq = [[phi(kind, d, pts[q], pts[p]) for q in before] for p in own]
        inv = inverse(a_pp)
        prod = _matmul_exact(inv, a_pq) if before else [[] for _ in own]
        for r, p in enumerate(own):
            terms = [Term('B', q, -prod[r][c]) for c, q in enumerate(before) if prod[r][c] != 0]
            terms += [Term('L', q, inv[r][c]) for c, q in enumerate(own) if inv[r][c] != 0]
            out.append(Row(p, tuple(terms)))
    return tuple(out)


def verify(kind, d, rws=None):
    """Exact check W.A = I. By induction over the node order: if every earlier row maps the
    values of basis function q to the unit vector e_q, a row maps them to
    sum_L coef * M[node][q] + sum_B coef * [node == q]; this must be [row node == q] for every
    q of the element (the later ones included, which checks that the later functions vanish
    on the block)."""
    if rws is None:
        rws = rows(kind, d)
    pts = numbering(kind, d)
    n = len(pts)
    nv = sum(1 for e in entities(kind, d) if e.dim == 0)
    assert [r.node for r in rws] == list(range(nv, n)), 'rows must cover the non-vertex nodes'
    # the vertex rows are copies: M restricted to vertex rows must be the identity there
    for v in range(nv):
        for q in range(n):
            assert phi(kind, d, pts[q], pts[v]) == (1 if q == v else 0), (kind, d, v, q)
    mat = [[phi(kind, d, q, p) for q in pts] for p in pts]
    mi, mden = _int_matrix(mat)
    for row in rws:
        lag = [t for t in row.terms if t.src == 'L']
        cden = _common_denominator(t.coef for t in lag)
        acc = [0] * n
        for t in lag:
            c = int(t.coef * cden)
            acc = [x + c * m for x, m in zip(acc, mi[t.node])]
        bsum = [Fraction(0)] * n
        for t in row.terms:
            if t.src == 'B':
                assert t.node < row.node, 'a row may only read stored values'
                bsum[t.node] += t.coef
        den = cden * mden
        for q in range(n):
            assert Fraction(acc[q], den) + bsum[q] == (1 if q == row.node else 0), (kind, d, row.node, q)
    return True
