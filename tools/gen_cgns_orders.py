#!/usr/bin/env python3
"""Writes cgns/node_orders.inc, the node permutations between the CGNS element types the
reader stores and the program's own node numbering, from the CGNS standard's node places.

    python3 tools/gen_cgns_orders.py            (run from anywhere; writes the file in place)
    python3 tools/gen_cgns_orders.py --check    (exit 1 when the committed file differs)

cgns/orders.tsv is the CGNS standard's node order of 17 high-order types (SIDS, "Unstructured
Grid Element Numbering Conventions"), every node with its place on the CGNS reference element
as exact fractions. The types it does not list follow the standard's rule for them: the
degree-1 types are the corners, TRI_6, QUAD_9, TETRA_10 and BAR_3 the corners and then the
midpoints of the edges in the edge order of the listed types, QUAD_9's centre last. The
generator checks that rule against the three quadratic types the table does list (PYRA_14,
PENTA_18, HEXA_27).

The program's numbering is the lattice rule of tools/bezier/lattice.py (the same rule as the
mesh library's, which a test compares). Mesh vertex v is CGNS corner N(v+1) for every kind,
so a lattice point goes to the CGNS reference element by the map that carries the vertices
onto the corners (affine, and for the pyramid affine on every layer). Each stored node then
takes the one CGNS node at the same place. Nodes the table marks "disputed" (face and volume
nodes that the standard's note text puts at sub-triangle centroids, its figures on the
lattice) are matched by their lattice place, the table's x, y, z columns: every CGNS node of a
type sits on the uniform lattice, which is what makes the match one-to-one.
"""
import os
import sys
from fractions import Fraction as Fr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "bezier"))
import lattice  # noqa: E402

TABLE = os.path.join(ROOT, "cgns", "orders.tsv")
OUT = os.path.join(ROOT, "cgns", "node_orders.inc")

# Every type the reader stores: (name, kind of the program's numbering, degree, the listed
# type whose corners and edges give an unlisted one).
TYPES = [
    ("NODE", None, 0, None),
    ("BAR_2", "edge", 1, "BAR_4"), ("BAR_3", "edge", 2, "BAR_4"),
    ("BAR_4", "edge", 3, None), ("BAR_5", "edge", 4, None),
    ("TRI_3", "triangle", 1, "TRI_10"), ("TRI_6", "triangle", 2, "TRI_10"),
    ("TRI_10", "triangle", 3, None), ("TRI_15", "triangle", 4, None),
    ("QUAD_4", "quadrilateral", 1, "QUAD_16"), ("QUAD_9", "quadrilateral", 2, "QUAD_16"),
    ("QUAD_16", "quadrilateral", 3, None), ("QUAD_25", "quadrilateral", 4, None),
    ("TETRA_4", "tetrahedron", 1, "TETRA_20"), ("TETRA_10", "tetrahedron", 2, "TETRA_20"),
    ("TETRA_20", "tetrahedron", 3, None), ("TETRA_35", "tetrahedron", 4, None),
    ("PYRA_5", "pyramid", 1, "PYRA_30"), ("PYRA_14", "pyramid", 2, None),
    ("PYRA_30", "pyramid", 3, None), ("PYRA_55", "pyramid", 4, None),
    ("PENTA_6", "prism", 1, "PENTA_40"), ("PENTA_18", "prism", 2, None),
    ("PENTA_40", "prism", 3, None), ("PENTA_75", "prism", 4, None),
    ("HEXA_8", "hexahedron", 1, "HEXA_64"), ("HEXA_27", "hexahedron", 2, None),
    ("HEXA_64", "hexahedron", 3, None), ("HEXA_125", "hexahedron", 4, None),
]
# The listed quadratic types against which the rule for the unlisted ones is checked.
RULE_CHECKS = [("PYRA_14", "PYRA_30"), ("PENTA_18", "PENTA_40"), ("HEXA_27", "HEXA_64")]


def read_table(path):
    """type -> list of (place, kind, entity) in CGNS order."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        head = f.readline().rstrip("\n").split("\t")
        for line in f:
            d = dict(zip(head, line.rstrip("\n").split("\t")))
            place = tuple(Fr(d[c]) for c in ("x", "y", "z"))
            rows.setdefault(d["type"], []).append((int(d["index"]), place, d["kind"], d["entity"]))
    table = {}
    for name, r in rows.items():
        if [i for i, _, _, _ in r] != list(range(1, len(r) + 1)):
            sys.exit("%s: indices are not 1..%d in order" % (name, len(r)))
        table[name] = [(p, k, e) for _, p, k, e in r]
    return table


def by_rule(rows, degree, quad):
    """Places of a degree-1 or degree-2 type from the rows of a listed type of its shape:
    the corners, then (degree 2) each edge's midpoint in edge order, a quadrilateral's centre
    last. An edge's midpoint is the middle of its first and last listed node."""
    corners = [p for p, k, _ in rows if k == "corner"]
    out = list(corners)
    if degree == 2:
        edges = []
        for _, k, e in rows:
            if k == "edge" and e not in edges:
                edges.append(e)
        for e in edges:
            pts = [p for p, _, ee in rows if ee == e]
            out.append(tuple((a + b) / 2 for a, b in zip(pts[0], pts[-1])))
        if quad:
            out.append(tuple(sum(c) / len(corners) for c in zip(*corners)))
    return out


def reference_place(kind, pt, d):
    """The place on the CGNS reference element of lattice point pt of degree d."""
    if kind == "edge":
        return (Fr(pt[1], d), Fr(0), Fr(0))
    if kind == "triangle":
        return (Fr(pt[1], d), Fr(pt[2], d), Fr(0))
    if kind == "quadrilateral":
        return (Fr(pt[0], d), Fr(pt[1], d), Fr(0))
    if kind in ("tetrahedron", "prism"):
        return (Fr(pt[1], d), Fr(pt[2], d), Fr(pt[3], d))
    if kind == "pyramid":
        # Layer k is a square of side d - k centred under the apex (1/2, 1/2, 1).
        i, j, k = pt
        return (Fr(2 * i + k, 2 * d), Fr(2 * j + k, 2 * d), Fr(k, d))
    return tuple(Fr(c, d) for c in pt)


def permutation(name, kind, degree, places):
    """CGNS position (0-based) of each stored node, in the program's node order."""
    if kind is None:
        return [0]
    mesh = [reference_place(kind, pt, degree) for pt in lattice.numbering(kind, degree)]
    where = {}
    for q, p in enumerate(places):
        if p in where:
            sys.exit("%s: CGNS nodes %d and %d share a place" % (name, where[p] + 1, q + 1))
        where[p] = q
    if len(mesh) != len(places) or set(mesh) != set(where):
        sys.exit("%s: the CGNS places are not the program's lattice of degree %d" % (name, degree))
    return [where[p] for p in mesh]


def generate():
    table = read_table(TABLE)
    listed = {name for name, _, _, src in TYPES if src is None and name != "NODE"}
    if set(table) != listed:
        sys.exit("orders.tsv holds %s, expected %s" % (sorted(table), sorted(listed)))
    for quadratic, source in RULE_CHECKS:
        derived = by_rule(table[source], 2, False)
        given = [p for p, k, _ in table[quadratic] if k in ("corner", "edge")]
        if derived != given:
            sys.exit("the rule for unlisted quadratic types does not give %s's corners and edges"
                     % quadratic)
    lines = [
        "// Generated by tools/gen_cgns_orders.py from cgns/orders.tsv: do not edit. Regenerate with",
        "//   python3 tools/gen_cgns_orders.py",
        "// Node orders of the CGNS element types the readers store: entry p of a type's table is",
        "// the CGNS position (0-based) of the node the program stores at position p of its own",
        "// numbering. Both orders name the same places on the reference element.",
        "",
    ]
    for name, kind, degree, source in TYPES:
        if kind is None:
            places = [(Fr(0), Fr(0), Fr(0))]
        elif source is None:
            places = [p for p, _, _ in table[name]]
        else:
            places = by_rule(table[source], degree, kind == "quadrilateral")
        perm = permutation(name, kind, degree, places)
        same = " (as stored)" if perm == list(range(len(perm))) else ""
        lines.append("// %s%s" % (name, same))
        lines.append("static const unsigned char kOrder_%s[%d] = {" % (name, len(perm)))
        for at in range(0, len(perm), 20):
            lines.append("    " + ", ".join(str(q) for q in perm[at:at + 20]) + ",")
        lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    text = generate()
    if "--check" in sys.argv[1:]:
        try:
            with open(OUT, encoding="utf-8") as f:
                if f.read() == text:
                    return 0
        except OSError:
            pass
        print("stale: cgns/node_orders.inc")
        return 1
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
