"""Node lattices and the recursive node numbering of every element kind.

API (all pure functions, exact integers):
  KINDS                         the kind names: 'edge', 'triangle', 'quadrilateral',
                                'tetrahedron', 'pyramid', 'prism', 'hexahedron'.
  numbering(kind, d)            list of lattice points (tuples of ints) in node order.
                                edge (i0,i1), triangle (i0,i1,i2), quadrilateral (i,j),
                                tetrahedron (i0,i1,i2,i3), pyramid (i,j,k),
                                prism (i0,i1,i2,m), hexahedron (i,j,k).
  entities(kind, d)             the element's entities in node order, each an Entity:
                                dim (0 vertex, 1 edge, 2 face, 3 interior), cycle (node
                                indices of the entity's vertices in its local order; the
                                face sides are cycle[i] -> cycle[i+1]) and own (node indices
                                of the block, in node order).
  side_nodes(points, a, b)      node indices strictly inside the segment from node a to b,
                                walked from a to b.

The numbering rule: vertices, then the inner nodes of every edge (from its first vertex to
its second), of every face (ordered again as a triangle or quadrilateral of lower degree on
the face's inner corners), then the interior (a tetrahedron, pyramid or hexahedron of lower
degree; for the prism its inner layers 1, d-1, 2, d-2, ...). The mesh library holds the same
rule in C++; a test compares the two.
"""
from collections import namedtuple

KINDS = ('edge', 'triangle', 'quadrilateral', 'tetrahedron', 'pyramid', 'prism', 'hexahedron')

Entity = namedtuple('Entity', 'dim cycle own')


def _add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def _sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def _scale(a, k):
    return tuple(x * k for x in a)


def _div(a, n):
    assert all(x % n == 0 for x in a), (a, n)
    return tuple(x // n for x in a)


def segment(a, b, n):
    """The n-1 points strictly inside the segment a-b of degree n, from a to b."""
    if n < 2:
        return []
    step = _div(_sub(b, a), n)
    return [_add(a, _scale(step, t)) for t in range(1, n)]


def _inner_corner(p, q, r, n):
    """One lattice step inside from corner p along both sides p-q and p-r."""
    return _add(_add(p, _div(_sub(q, p), n)), _div(_sub(r, p), n))


def triangle(c1, c2, c3, n):
    """Triangle order of degree n on corners c1, c2, c3."""
    if n < 0:
        return []
    if n == 0:
        return [c1]
    pts = [c1, c2, c3]
    pts += segment(c1, c2, n) + segment(c2, c3, n) + segment(c3, c1, n)
    if n >= 3:
        pts += triangle(_inner_corner(c1, c2, c3, n), _inner_corner(c2, c3, c1, n),
                        _inner_corner(c3, c1, c2, n), n - 3)
    return pts


def quadrilateral(c1, c2, c3, c4, n):
    """Quadrilateral order of degree n on corners c1..c4 in cyclic order."""
    if n < 0:
        return []
    if n == 0:
        return [c1]
    pts = [c1, c2, c3, c4]
    pts += segment(c1, c2, n) + segment(c2, c3, n) + segment(c3, c4, n) + segment(c4, c1, n)
    if n >= 2:
        pts += quadrilateral(_inner_corner(c1, c2, c4, n), _inner_corner(c2, c3, c1, n),
                             _inner_corner(c3, c4, c2, n), _inner_corner(c4, c1, c3, n), n - 2)
    return pts


def _face_inner(corners, n):
    """Inner points of a face of degree n given by its corner cycle."""
    k = len(corners)
    inner = [_inner_corner(corners[i], corners[(i + 1) % k], corners[i - 1], n) for i in range(k)]
    if k == 3:
        return triangle(*inner, n - 3) if n >= 3 else []
    return quadrilateral(*inner, n - 2) if n >= 2 else []


# Topology tables: edges (first, second vertex) and faces (vertex cycles), in node order.
TOPOLOGY = {
    'edge': ((), ()),
    'triangle': (((0, 1), (1, 2), (2, 0)), ()),
    'quadrilateral': (((0, 1), (1, 2), (2, 3), (3, 0)), ()),
    'tetrahedron': (((0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3)),
                    ((0, 1, 2), (0, 1, 3), (1, 2, 3), (2, 0, 3))),
    'pyramid': (((0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4)),
                ((0, 1, 2, 3), (0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4))),
    'prism': (((0, 1), (1, 2), (2, 0), (3, 4), (4, 5), (5, 3), (0, 3), (1, 4), (2, 5)),
              ((0, 1, 2), (3, 4, 5), (0, 1, 4, 3), (1, 2, 5, 4), (2, 0, 3, 5))),
    'hexahedron': (((0, 1), (1, 2), (2, 3), (3, 0), (4, 5), (5, 6), (6, 7), (7, 4),
                    (0, 4), (1, 5), (2, 6), (3, 7)),
                   ((0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6),
                    (3, 0, 4, 7))),
}


def _unit_vertices(kind):
    if kind == 'edge':
        return [(1, 0), (0, 1)]
    if kind == 'triangle':
        return [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
    if kind == 'quadrilateral':
        return [(0, 0), (1, 0), (1, 1), (0, 1)]
    if kind == 'tetrahedron':
        return [(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1)]
    if kind == 'pyramid':
        return [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1)]
    if kind == 'prism':
        return [(1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (1, 0, 0, 1), (0, 1, 0, 1), (0, 0, 1, 1)]
    if kind == 'hexahedron':
        return [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
    raise ValueError(kind)


def _element(kind, verts, n):
    """Node order of an element of degree n with vertex lattice points verts, grouped by
    entity: returns a list of (dim, vertex cycle indices or None, points)."""
    if n < 0:
        return []
    if n == 0:
        return [(3, None, [verts[0]])]
    edges, faces = TOPOLOGY[kind]
    groups = [(0, (v,), [verts[v]]) for v in range(len(verts))]
    if kind == 'edge':
        return groups + [(1, (0, 1), segment(verts[0], verts[1], n))]
    groups += [(1, e, segment(verts[e[0]], verts[e[1]], n)) for e in edges]
    if kind in ('triangle', 'quadrilateral'):
        groups.append((2, tuple(range(len(verts))), _face_inner(verts, n)))
        return groups
    groups += [(2, f, _face_inner([verts[v] for v in f], n)) for f in faces]
    if kind == 'tetrahedron' or kind == 'hexahedron':
        nbrs = {v: [] for v in range(len(verts))}
        for a, b in edges:
            nbrs[a].append(b)
            nbrs[b].append(a)
        inner = []
        for v in range(len(verts)):
            p = verts[v]
            for w in nbrs[v]:
                p = _add(p, _div(_sub(verts[w], verts[v]), n))
            inner.append(p)
        sub = _element(kind, inner, n - (4 if kind == 'tetrahedron' else 2))
    elif kind == 'pyramid':
        u = _div(_sub(verts[1], verts[0]), n)
        v = _div(_sub(verts[3], verts[0]), n)
        w = _div(_sub(verts[4], verts[0]), n)
        p = _add(_add(_add(verts[0], u), v), w)
        m = n - 3
        inner = [p, _add(p, _scale(u, m)), _add(p, _scale(_add(u, v), m)), _add(p, _scale(v, m)),
                 _add(p, _scale(w, m))]
        sub = _element(kind, inner, m) if m >= 0 else []
    else:  # prism: inner layers 1, n-1, 2, n-2, ... each in the end faces' inner order
        tri = _face_inner([verts[0][:3], verts[1][:3], verts[2][:3]], n)
        layers, lo, hi = [], 1, n - 1
        while lo <= hi:
            layers.append(lo)
            if hi != lo:
                layers.append(hi)
            lo, hi = lo + 1, hi - 1
        pts = [t + (m,) for m in layers for t in tri]
        sub = [(3, None, pts)] if pts else []
    return groups + [(3, None, [p for g in sub for p in g[2]])] if sub else groups


def numbering(kind, d):
    """Lattice points of the element of kind and degree d, in node order."""
    verts = [_scale(v, d) for v in _unit_vertices(kind)]
    return [p for g in _element(kind, verts, d) for p in g[2]]


def entities(kind, d):
    """Entities in node order: Entity(dim, cycle, own); cycle holds vertex node indices
    (vertices are nodes 0..nv-1), own the node indices of the entity's block."""
    verts = [_scale(v, d) for v in _unit_vertices(kind)]
    out, k = [], 0
    for dim, cyc, pts in _element(kind, verts, d):
        if not pts:
            continue
        out.append(Entity(dim, tuple(cyc) if cyc is not None else None, tuple(range(k, k + len(pts)))))
        k += len(pts)
    return out


def side_nodes(points, a, b, index=None):
    """Node indices strictly inside the straight lattice segment from node a to node b."""
    if index is None:
        index = {p: i for i, p in enumerate(points)}
    pa, pb = points[a], points[b]
    diff = _sub(pb, pa)
    n = 0
    for x in diff:
        if x:
            n = abs(x) if n == 0 else _gcd(n, abs(x))
    return [index[p] for p in segment(pa, pb, n)] if n else []


def _gcd(a, b):
    while b:
        a, b = b, a % b
    return a
