"""Bernstein bases of every element kind, evaluated exactly (fractions.Fraction).

API:
  phi(kind, d, q, p)   value of the basis function of lattice point q at the node of lattice
                       point p (both as returned by lattice.numbering), exact.
  matrix(kind, d)      the collocation matrix M[a][b] = phi(kind, d, point b, point a) over
                       the element's nodes in node order (list of lists of Fraction).

Simplices use d!/(q0!...) * prod (p_k/d)^q_k; the quadrilateral and hexahedron the tensor
product of the one-dimensional C(d,k) t^k (1-t)^(d-k); the prism the triangle's function
times the segment's in the layer; the pyramid the rational collapsed basis
C(d,k) C(d-k,i) C(d-k,j) xi^i (1-xi)^(d-k-i) eta^j (1-eta)^(d-k-j) zeta^k (1-zeta)^(d-k)
with xi = x/(1-z), eta = y/(1-z), zeta = z, whose only function at the apex is the apex's.
"""
from fractions import Fraction
from functools import lru_cache
from math import comb, factorial

from lattice import numbering


@lru_cache(maxsize=None)
def bern1(n, i, t):
    """C(n,i) t^i (1-t)^(n-i) for a Fraction t."""
    return comb(n, i) * t ** i * (1 - t) ** (n - i)


def _simplex(d, q, p):
    val = Fraction(factorial(d))
    for qk, pk in zip(q, p):
        if qk:
            if pk == 0:
                return Fraction(0)
            val = val / factorial(qk) * Fraction(pk, d) ** qk
    return val


def phi(kind, d, q, p):
    if kind in ('edge', 'triangle', 'tetrahedron'):
        return _simplex(d, q, p)
    if kind in ('quadrilateral', 'hexahedron'):
        val = Fraction(1)
        for qa, pa in zip(q, p):
            val *= bern1(d, qa, Fraction(pa, d))
            if not val:
                break
        return val
    if kind == 'prism':
        tri = _simplex(d, q[:3], p[:3])
        return tri * bern1(d, q[3], Fraction(p[3], d)) if tri else tri
    if kind == 'pyramid':
        i, j, k = q
        x, y, z = p
        if z == d:
            return Fraction(1 if k == d else 0)
        m = d - k
        return (bern1(m, i, Fraction(x, d - z)) * bern1(m, j, Fraction(y, d - z))
                * bern1(d, k, Fraction(z, d)))
    raise ValueError(kind)


def matrix(kind, d):
    pts = numbering(kind, d)
    return [[phi(kind, d, q, p) for q in pts] for p in pts]
