#!/usr/bin/env python3
"""Generates the double-precision one-element conversion kernels (`..._Double`) and the weight
tables of the dispatcher's own degree-5 and degree-6 edge, triangle and quadrilateral
conversions.

Usage: python3 tools/bezier/double_family.py [--check]
  writes bezier/generated/double_<kind>_<degree>.cpp (one translation unit per kernel) and
  bezier/generated/dispatch_tables.cpp; with --check it writes nothing and exits 1 when a
  committed file differs from what it would write.

Every formula comes from the exact block solve of the collocation system (solve.rows): vertices
copied, then each edge, face and interior from its closure's stored control values and its own
nodal values. Before anything is written, W.A = I is checked exactly for every element
(solve.verify), the node lists are compared with the program's lists of these elements, and a
set of rows is compared, term by term and in order, with hand-checked coefficients.

Constants are the doubles nearest to the exact fractions (float(Fraction) rounds correctly);
every formula is one left-to-right sum of constant-times-value products, closure terms first.
"""
import os
import re
import sys
from fractions import Fraction as Fr

# Run from the test suite, possibly on a read-only source tree: write no byte code.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from lattice import numbering  # noqa: E402
from solve import rows, verify  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT_DIR = os.path.join(ROOT, 'bezier', 'generated')
COMMAND = 'python3 tools/bezier/double_family.py'

# name, kind, degree
DOUBLE_KERNELS = [
    ('P2TriangleLagrangeToBezier_Double', 'triangle', 2),
    ('P3TriangleLagrangeToBezier_Double', 'triangle', 3),
    ('P4TriangleLagrangeToBezier_Double', 'triangle', 4),
    ('Q2QuadrilateralLagrangeToBezier_Double', 'quadrilateral', 2),
    ('Q3QuadrilateralLagrangeToBezier_Double', 'quadrilateral', 3),
    ('Q4QuadrilateralLagrangeToBezier_Double', 'quadrilateral', 4),
    ('P2TetrahedronLagrangeToBezier_Double', 'tetrahedron', 2),
    ('P3TetrahedronLagrangeToBezier_Double', 'tetrahedron', 3),
    ('P4TetrahedronLagrangeToBezier_Double', 'tetrahedron', 4),
    ('Q2HexahedronLagrangeToBezier_Double', 'hexahedron', 2),
    ('Q3HexahedronLagrangeToBezier_Double', 'hexahedron', 3),
    ('Q4HexahedronLagrangeToBezier_Double', 'hexahedron', 4),
    ('P2PrismLagrangeToBezier_Double', 'prism', 2),
    ('P3PrismLagrangeToBezier_Double', 'prism', 3),
    ('P4PrismLagrangeToBezier_Double', 'prism', 4),
    ('P2PyramidLagrangeToBezier_Double', 'pyramid', 2),
    ('P3PyramidLagrangeToBezier_Double', 'pyramid', 3),
    ('P4PyramidLagrangeToBezier_Double', 'pyramid', 4),
]

VERTICES = {'edge': 2, 'triangle': 3, 'quadrilateral': 4, 'tetrahedron': 4, 'pyramid': 5,
            'prism': 6, 'hexahedron': 8}


def F(text):
    return Fr(text.replace('\u2212', '-'))


# ---- independent checks --------------------------------------------------------------------

# The program's node lists of some of these elements, as printed with their definitions.
NODE_LISTS = {
    ('tetrahedron', 4): '0 (4,0,0,0), 1 (0,4,0,0), 2 (0,0,4,0), 3 (0,0,0,4), 4 (3,1,0,0), 5 (2,2,0,0), 6 (1,3,0,0), 7 (0,3,1,0), 8 (0,2,2,0), 9 (0,1,3,0), 10 (1,0,3,0), 11 (2,0,2,0), 12 (3,0,1,0), 13 (3,0,0,1), 14 (2,0,0,2), 15 (1,0,0,3), 16 (0,3,0,1), 17 (0,2,0,2), 18 (0,1,0,3), 19 (0,0,3,1), 20 (0,0,2,2), 21 (0,0,1,3), 22 (2,1,1,0), 23 (1,2,1,0), 24 (1,1,2,0), 25 (2,1,0,1), 26 (1,2,0,1), 27 (1,1,0,2), 28 (0,2,1,1), 29 (0,1,2,1), 30 (0,1,1,2), 31 (1,0,2,1), 32 (2,0,1,1), 33 (1,0,1,2), 34 (1,1,1,1)',
    ('hexahedron', 3): '0 (0,0,0), 1 (3,0,0), 2 (3,3,0), 3 (0,3,0), 4 (0,0,3), 5 (3,0,3), 6 (3,3,3), 7 (0,3,3), 8 (1,0,0), 9 (2,0,0), 10 (3,1,0), 11 (3,2,0), 12 (2,3,0), 13 (1,3,0), 14 (0,2,0), 15 (0,1,0), 16 (1,0,3), 17 (2,0,3), 18 (3,1,3), 19 (3,2,3), 20 (2,3,3), 21 (1,3,3), 22 (0,2,3), 23 (0,1,3), 24 (0,0,1), 25 (0,0,2), 26 (3,0,1), 27 (3,0,2), 28 (3,3,1), 29 (3,3,2), 30 (0,3,1), 31 (0,3,2), 32 (1,1,0), 33 (2,1,0), 34 (2,2,0), 35 (1,2,0), 36 (1,1,3), 37 (2,1,3), 38 (2,2,3), 39 (1,2,3), 40 (1,0,1), 41 (2,0,1), 42 (2,0,2), 43 (1,0,2), 44 (3,1,1), 45 (3,2,1), 46 (3,2,2), 47 (3,1,2), 48 (2,3,1), 49 (1,3,1), 50 (1,3,2), 51 (2,3,2), 52 (0,2,1), 53 (0,1,1), 54 (0,1,2), 55 (0,2,2), 56 (1,1,1), 57 (2,1,1), 58 (2,2,1), 59 (1,2,1), 60 (1,1,2), 61 (2,1,2), 62 (2,2,2), 63 (1,2,2)',
    ('prism', 4): '0 (4,0,0,0), 1 (0,4,0,0), 2 (0,0,4,0), 3 (4,0,0,4), 4 (0,4,0,4), 5 (0,0,4,4), 6 (3,1,0,0), 7 (2,2,0,0), 8 (1,3,0,0), 9 (0,3,1,0), 10 (0,2,2,0), 11 (0,1,3,0), 12 (1,0,3,0), 13 (2,0,2,0), 14 (3,0,1,0), 15 (3,1,0,4), 16 (2,2,0,4), 17 (1,3,0,4), 18 (0,3,1,4), 19 (0,2,2,4), 20 (0,1,3,4), 21 (1,0,3,4), 22 (2,0,2,4), 23 (3,0,1,4), 24 (4,0,0,1), 25 (4,0,0,2), 26 (4,0,0,3), 27 (0,4,0,1), 28 (0,4,0,2), 29 (0,4,0,3), 30 (0,0,4,1), 31 (0,0,4,2), 32 (0,0,4,3), 33 (2,1,1,0), 34 (1,2,1,0), 35 (1,1,2,0), 36 (2,1,1,4), 37 (1,2,1,4), 38 (1,1,2,4), 39 (3,1,0,1), 40 (1,3,0,1), 41 (1,3,0,3), 42 (3,1,0,3), 43 (2,2,0,1), 44 (1,3,0,2), 45 (2,2,0,3), 46 (3,1,0,2), 47 (2,2,0,2), 48 (0,3,1,1), 49 (0,1,3,1), 50 (0,1,3,3), 51 (0,3,1,3), 52 (0,2,2,1), 53 (0,1,3,2), 54 (0,2,2,3), 55 (0,3,1,2), 56 (0,2,2,2), 57 (1,0,3,1), 58 (3,0,1,1), 59 (3,0,1,3), 60 (1,0,3,3), 61 (2,0,2,1), 62 (3,0,1,2), 63 (2,0,2,3), 64 (1,0,3,2), 65 (2,0,2,2), 66 (2,1,1,1), 67 (1,2,1,1), 68 (1,1,2,1), 69 (2,1,1,3), 70 (1,2,1,3), 71 (1,1,2,3), 72 (2,1,1,2), 73 (1,2,1,2), 74 (1,1,2,2)',
    ('pyramid', 3): '0 (0,0,0), 1 (3,0,0), 2 (3,3,0), 3 (0,3,0), 4 (0,0,3), 5 (1,0,0), 6 (2,0,0), 7 (3,1,0), 8 (3,2,0), 9 (2,3,0), 10 (1,3,0), 11 (0,2,0), 12 (0,1,0), 13 (0,0,1), 14 (0,0,2), 15 (2,0,1), 16 (1,0,2), 17 (2,2,1), 18 (1,1,2), 19 (0,2,1), 20 (0,1,2), 21 (1,1,0), 22 (2,1,0), 23 (2,2,0), 24 (1,2,0), 25 (1,0,1), 26 (2,1,1), 27 (1,2,1), 28 (0,1,1), 29 (1,1,1)',
    ('pyramid', 4): '0 (0,0,0), 1 (4,0,0), 2 (4,4,0), 3 (0,4,0), 4 (0,0,4), 5 (1,0,0), 6 (2,0,0), 7 (3,0,0), 8 (4,1,0), 9 (4,2,0), 10 (4,3,0), 11 (3,4,0), 12 (2,4,0), 13 (1,4,0), 14 (0,3,0), 15 (0,2,0), 16 (0,1,0), 17 (0,0,1), 18 (0,0,2), 19 (0,0,3), 20 (3,0,1), 21 (2,0,2), 22 (1,0,3), 23 (3,3,1), 24 (2,2,2), 25 (1,1,3), 26 (0,3,1), 27 (0,2,2), 28 (0,1,3), 29 (1,1,0), 30 (3,1,0), 31 (3,3,0), 32 (1,3,0), 33 (2,1,0), 34 (3,2,0), 35 (2,3,0), 36 (1,2,0), 37 (2,2,0), 38 (1,0,1), 39 (2,0,1), 40 (1,0,2), 41 (3,1,1), 42 (3,2,1), 43 (2,1,2), 44 (2,3,1), 45 (1,3,1), 46 (1,2,2), 47 (0,2,1), 48 (0,1,1), 49 (0,1,2), 50 (1,1,1), 51 (2,1,1), 52 (2,2,1), 53 (1,2,1), 54 (1,1,2)',
    ('quadrilateral', 6): '0 (0,0), 1 (6,0), 2 (6,6), 3 (0,6), 4 (1,0), 5 (2,0), 6 (3,0), 7 (4,0), 8 (5,0), 9 (6,1), 10 (6,2), 11 (6,3), 12 (6,4), 13 (6,5), 14 (5,6), 15 (4,6), 16 (3,6), 17 (2,6), 18 (1,6), 19 (0,5), 20 (0,4), 21 (0,3), 22 (0,2), 23 (0,1), 24 (1,1), 25 (5,1), 26 (5,5), 27 (1,5), 28 (2,1), 29 (3,1), 30 (4,1), 31 (5,2), 32 (5,3), 33 (5,4), 34 (4,5), 35 (3,5), 36 (2,5), 37 (1,4), 38 (1,3), 39 (1,2), 40 (2,2), 41 (4,2), 42 (4,4), 43 (2,4), 44 (3,2), 45 (4,3), 46 (3,4), 47 (2,3), 48 (3,3)',
    ('triangle', 6): '0 (6,0,0), 1 (0,6,0), 2 (0,0,6), 3 (5,1,0), 4 (4,2,0), 5 (3,3,0), 6 (2,4,0), 7 (1,5,0), 8 (0,5,1), 9 (0,4,2), 10 (0,3,3), 11 (0,2,4), 12 (0,1,5), 13 (1,0,5), 14 (2,0,4), 15 (3,0,3), 16 (4,0,2), 17 (5,0,1), 18 (4,1,1), 19 (1,4,1), 20 (1,1,4), 21 (3,2,1), 22 (2,3,1), 23 (1,3,2), 24 (1,2,3), 25 (2,1,3), 26 (3,1,2), 27 (2,2,2)',
}

# Rows checked term by term, in summation order: (kind, degree, node) -> 'B3 -5/6, L4 9/2, ...'.
ORDERED_ROWS = {
    # tetrahedron degree 4, first own node of face 1 (0,1,3)
    ('tetrahedron', 4, 25): 'B0 -23/48, B1 7/48, B3 7/48, B4 -7/8, B5 -7/16, B6 1/8, B16 7/24, B17 5/16, B18 7/24, B15 1/8, B14 -7/16, B13 -7/8, L25 8, L26 -8/3, L27 -8/3',
    # hexahedron degree 3, interior node nearest vertex 0
    ('hexahedron', 3, 56): 'B0 -125/216, B1 25/108, B2 -5/54, B3 25/108, B4 25/108, B5 -5/54, B6 1/27, B7 -5/54, B8 -25/36, B10 5/18, B13 5/18, B15 -25/36, B16 5/18, B18 -1/9, B21 -1/9, B23 5/18, B24 -25/36, B26 5/18, B28 -1/9, B30 5/18, B32 -5/6, B36 1/3, B40 -5/6, B44 1/3, B49 1/3, B53 -5/6, L56 27, L57 -27/2, L58 27/4, L59 -27/2, L60 -27/2, L61 27/4, L62 -27/8, L63 27/4',
    # hexahedron degree 4, first own node of face 2, and the interior node (1,1,1)
    ('hexahedron', 4, 62): 'B0 -169/144, B1 -13/48, B5 -1/16, B4 -13/48, B8 -13/12, B35 -1/4, B20 -1/4, B32 -13/12, L62 16, L63 16/3, L64 16/9, L65 16/3, L66 -12, L67 -4, L68 -4, L69 -12, L70 9',
    ('hexahedron', 4, 98): 'B0 -2197/1728, B1 -169/576, B2 -13/192, B3 -169/576, B4 -169/576, B5 -13/192, B6 -1/64, B7 -13/192, B8 -169/144, B11 -13/48, B16 -13/48, B19 -169/144, B20 -13/48, B23 -1/16, B28 -1/16, B31 -13/48, B32 -169/144, B35 -13/48, B38 -1/16, B41 -13/48, B44 -13/12, B53 -1/4, B62 -13/12, B71 -1/4, B81 -1/4, B90 -13/12, L98 64, L99 64/3, L100 64/9, L101 64/3, L102 64/3, L103 64/9, L104 64/27, L105 64/9, L106 -48, L107 -16, L108 -16, L109 -48, L110 -16, L111 -16/3, L112 -16/3, L113 -16, L114 -48, L115 -16, L116 -16/3, L117 -16, L118 36, L119 12, L120 36, L121 12, L122 12, L123 36, L124 -27',
    # prism degree 3, first own node of F2; prism degree 4, interior node 66
    ('prism', 3, 26): 'B0 -25/36, B1 5/18, B4 -1/9, B3 5/18, B6 -5/6, B20 1/3, B12 1/3, B18 -5/6, L26 9, L27 -9/2, L28 9/4, L29 -9/2',
    ('prism', 4, 66): 'B0 -299/576, B1 91/576, B2 91/576, B3 -23/192, B4 7/192, B5 7/192, B6 -91/96, B7 -91/192, B8 13/96, B9 91/288, B10 65/192, B11 91/288, B12 13/96, B13 -91/192, B14 -91/96, B15 -7/32, B16 -7/64, B17 1/32, B18 7/96, B19 5/64, B20 7/96, B21 1/32, B22 -7/64, B23 -7/32, B24 -23/48, B27 7/48, B30 7/48, B33 -13/12, B36 -1/4, B39 -7/8, B40 1/8, B43 -7/16, B48 7/24, B49 7/24, B52 5/16, B57 1/8, B58 -7/8, B61 -7/16, L66 32, L67 -32/3, L68 -32/3, L69 32/3, L70 -32/9, L71 -32/9, L72 -24, L73 8, L74 8',
    # pyramid degree 3: a triangle face and the interior; degree 4: interior node 50
    ('pyramid', 3, 26): 'B1 -1/6, B2 -1/6, B4 -1/6, B7 -1/2, B8 -1/2, B17 -1/2, B18 -1/2, B16 -1/2, B15 -1/2, L26 9/2',
    ('pyramid', 3, 29): 'B0 -1/24, B1 -1/24, B2 -1/24, B3 -1/24, B4 -1/3, B5 -1/8, B6 -1/8, B7 -1/8, B8 -1/8, B9 -1/8, B10 -1/8, B11 -1/8, B12 -1/8, B13 -1/4, B14 -1/2, B15 -1/4, B16 -1/2, B17 -1/4, B18 -1/2, B19 -1/4, B20 -1/2, B21 -3/8, B22 -3/8, B23 -3/8, B24 -3/8, B25 -1/2, B26 -1/2, B27 -1/2, B28 -1/2, L29 9',
    ('pyramid', 4, 50): 'B0 -1325/5184, B1 535/5184, B2 -305/5184, B3 535/5184, B4 55/288, B5 -1205/2592, B6 -367/1728, B7 283/2592, B8 475/2592, B9 113/1728, B10 -197/2592, B11 -197/2592, B12 113/1728, B13 475/2592, B14 283/2592, B15 -367/1728, B16 -1205/2592, B17 -205/288, B18 -41/64, B19 -17/288, B20 25/96, B21 15/64, B22 55/288, B23 -37/288, B24 -1/64, B25 55/288, B26 25/96, B27 15/64, B28 55/288, B29 -547/648, B30 125/648, B31 -67/648, B32 125/648, B33 -167/432, B34 25/432, B35 25/432, B36 -167/432, B37 -55/288, B38 -41/48, B39 -1/48, B40 -7/24, B41 5/16, B42 -1/48, B43 5/24, B44 -1/48, B45 5/16, B46 5/24, B47 -1/48, B48 -41/48, B49 -7/24, L50 22, L51 -10, L52 6, L53 -10, L54 -32/9',
    ('pyramid', 4, 38): 'B0 -23/48, B1 7/48, B4 7/48, B5 -7/8, B6 -7/16, B7 1/8, B20 7/24, B21 5/16, B22 7/24, B19 1/8, B18 -7/16, B17 -7/8, L38 8, L39 -8/3, L40 -8/3',
    # quadrilateral degree 4, inner node (1,1)
    ('quadrilateral', 4, 16): 'B0 -169/144, B1 -13/48, B2 -1/16, B3 -13/48, B4 -13/12, B7 -1/4, B12 -1/4, B15 -13/12, L16 16, L17 16/3, L18 16/9, L19 16/3, L20 -12, L21 -4, L22 -4, L23 -12, L24 9',
    # triangle degree 4, inner node nearest vertex 0
    ('triangle', 4, 12): 'B0 -23/48, B1 7/48, B2 7/48, B3 -7/8, B4 -7/16, B5 1/8, B6 7/24, B7 5/16, B8 7/24, B9 1/8, B10 -7/16, B11 -7/8, L12 8, L13 -8/3, L14 -8/3',
}

# Rows of the dispatcher's faces checked as sets of (value, coefficient).
UNORDERED_ROWS = {
    ('triangle', 5, 15): 'L15 25/2, L16 25/12, L17 25/12, L18 -25/4, L19 25/16, L20 -25/4, B0 -203/240, B1 -7/60, B2 -7/60, B3 -139/120, B4 -11/30, B5 2/15, B6 -1/30, B7 -1/5, B8 -1/5, B9 -1/5, B10 -1/5, B11 -1/30, B12 2/15, B13 -11/30, B14 -139/120',
    ('triangle', 5, 18): 'L15 -275/36, L16 -275/36, L17 25/9, L18 425/24, L19 -25/8, L20 -25/8, B0 161/360, B1 161/360, B2 -11/72, B3 37/180, B4 -37/45, B5 -37/45, B6 37/180, B7 127/180, B8 23/45, B9 8/45, B10 -23/180, B11 -23/180, B12 8/45, B13 23/45, B14 127/180',
    ('triangle', 6, 18): 'B0 -9547/7776, B1 7367/77760, B2 7367/77760, B3 -3575/2592, B4 -1583/5184, B5 485/3888, B6 -215/5184, B7 25/2592, B8 979/6480, B9 371/2592, B10 259/1944, B11 371/2592, B12 979/6480, B13 25/2592, B14 -215/5184, B15 485/3888, B16 -1583/5184, B17 -3575/2592, L18 18, L19 -9/5, L20 -9/5, L21 -12, L22 6, L23 -6/5, L24 -6/5, L25 6, L26 -12, L27 9/2',
    ('triangle', 6, 21): 'B0 15067/17280, B1 -1003/2592, B2 1399/10368, B3 433/1728, B4 -3935/3456, B5 -1891/2592, B6 841/3456, B7 -95/1728, B8 -335/576, B9 -535/1152, B10 -9/32, B11 -95/1152, B12 65/576, B13 5/108, B14 -53/432, B15 5/81, B16 265/432, B17 125/108, L18 -153/10, L19 36/5, L20 -27/10, L21 171/5, L22 -108/5, L23 18/5, L24 9/5, L25 27/5, L26 -9/5, L27 -189/20',
    ('triangle', 6, 27): 'B0 -2389/4860, B1 -2389/4860, B2 -2389/4860, B3 -91/324, B4 347/648, B5 445/486, B6 347/648, B7 -91/324, B8 -91/324, B9 347/648, B10 445/486, B11 347/648, B12 -91/324, B13 -91/324, B14 347/648, B15 445/486, B16 347/648, B17 -91/324, L18 48/5, L19 48/5, L20 48/5, L21 -12, L22 -12, L23 -12, L24 -12, L25 -12, L26 -12, L27 207/5',
    ('quadrilateral', 5, 20): 'L20 25, L24 -25, L31 -25, L32 25, L34 100/9, L22 25/16, B4 -77/60, B19 -77/60, B8 1/5, B15 1/5, B0 -5929/3600, B1 77/300, B3 77/300, B2 -1/25',
    ('edge', 6, 2): 'B0 -29/20, B1 -1/6, L2 6, L3 -15/2, L4 20/3, L5 -15/4, L6 6/5',
    ('edge', 6, 4): 'B0 -227/200, B1 -227/200, L2 189/25, L3 -837/40, L4 30, L5 -837/40, L6 189/25',
}


def parse_terms(text):
    out = []
    for item in text.split(','):
        name, value = item.split()
        out.append((name[0], int(name[1:]), F(value)))
    return out


def row_of(kind, d, node):
    for r in rows(kind, d):
        if r.node == node:
            return r
    raise KeyError((kind, d, node))


def check_everything():
    for (kind, d), text in NODE_LISTS.items():
        want = [tuple(int(x) for x in m.group(2).split(','))
                for m in re.finditer(r'(\d+) \(([\d,]+)\)', text)]
        assert numbering(kind, d) == want, ('node list', kind, d)
    for (kind, d, node), text in ORDERED_ROWS.items():
        got = [(t.src, t.node, t.coef) for t in row_of(kind, d, node).terms]
        assert got == parse_terms(text), ('row', kind, d, node, got)
    for (kind, d, node), text in UNORDERED_ROWS.items():
        got = {(t.src, t.node): t.coef for t in row_of(kind, d, node).terms}
        for src, n, coef in parse_terms(text):
            assert got.get((src, n)) == coef, ('row', kind, d, node, src, n, got.get((src, n)))
        if kind != 'quadrilateral':
            assert len(got) == len(parse_terms(text)), ('row size', kind, d, node)
    for _, kind, d in DOUBLE_KERNELS:
        verify(kind, d)
    for kind, d in (('edge', 6), ('triangle', 5), ('triangle', 6), ('quadrilateral', 5),
                    ('quadrilateral', 6)):
        verify(kind, d)


# ---- emission --------------------------------------------------------------------------------

def constant(value):
    """The double nearest to an exact fraction, as a C++ literal that reads back to it."""
    text = repr(float(value))
    assert float(text) == float(value)
    return text


def header(what):
    return ('// Generated by %s: do not edit; run it again to regenerate.\n'
            '// %s\n' % (COMMAND, what))


def kernel_source(name, kind, d):
    pts = numbering(kind, d)
    nv = VERTICES[kind]
    out = [header('%s: %s of degree %d, %d nodes; vertices copied, then every other node from '
                  'its closure (stored control values, B) and its own nodal values (L).'
                  % (name, kind, d, len(pts))),
           '#include "bezier/bezier.h"\n',
           '\n',
           'extern "C" void %s(int ncomp, const double *lagrange, double *bezier)\n{\n' % name,
           '  const int s = ncomp;\n',
           '  for (int c = 0; c < ncomp; c++) {\n',
           '    const double *L = lagrange + c;\n',
           '    double *B = bezier + c;\n']
    for v in range(nv):
        out.append('    B[%d * s] = L[%d * s];\n' % (v, v))
    for row in rows(kind, d):
        parts = []
        for k, t in enumerate(row.terms):
            value = '%s[%d * s]' % (t.src, t.node)
            if k == 0:
                parts.append('%s * %s' % (constant(t.coef), value))
            else:
                sign = '-' if t.coef < 0 else '+'
                parts.append('%s %s * %s' % (sign, constant(abs(t.coef)), value))
        out.append('    B[%d * s] = %s;\n' % (row.node, ('\n        ').join(parts)))
    out.append('  }\n}\n')
    return ''.join(out)


def table_source():
    """Weight tables of the dispatcher's degree-5 and degree-6 conversions, term order as the
    dispatcher fixes it (see bezier/dispatch_formulas.h)."""
    tables = []

    def reorder(row, order):
        coef = {(t.src, t.node): t.coef for t in row.terms}
        terms = [(src, n, coef.pop((src, n))) for src, n in order if (src, n) in coef]
        assert not coef, ('terms left out', row.node, coef)
        return terms

    # Edge of degree 6: V0, V1, then L2 to L6.
    edge = []
    for row in rows('edge', 6):
        edge.append((row.node, reorder(row, [('B', 0), ('B', 1)] + [('L', k) for k in range(2, 7)])))
    tables.append(('kEdgeP6', edge, set()))

    # Triangle of degree 5, inner nodes: six inner L (15, 18, 16, 19, 17, 20 for nodes 15-17;
    # 15 to 20 for nodes 18-20), then V0 to V2, then P3 to P14.
    tri5 = []
    for row in rows('triangle', 5):
        if row.node < 15:
            continue
        inner = [15, 18, 16, 19, 17, 20] if row.node < 18 else list(range(15, 21))
        order = [('L', k) for k in inner] + [('B', k) for k in range(0, 15)]
        tri5.append((row.node, reorder(row, order)))
    tables.append(('kTriangleP5Inner', tri5, set()))

    # Quadrilateral of degree 5, inner nodes: vertices, the four edge nodes in line (ascending),
    # then the inner L in node order. The integer weights (+-25, in the inner corner nodes
    # 20-23 only) multiply in single precision.
    quad5 = []
    for row in rows('quadrilateral', 5):
        if row.node < 20:
            continue
        order = [('B', k) for k in range(0, 20)] + [('L', k) for k in range(20, 36)]
        quad5.append((row.node, reorder(row, order)))
    single = set()
    for node, terms in quad5:
        for src, n, coef in terms:
            if src == 'L' and coef.denominator == 1:
                assert abs(coef) == 25 and 20 <= node <= 23, (node, n, coef)
                single.add((node, n))
    tables.append(('kQuadrilateralQ5Inner', quad5, single))

    # Triangle and quadrilateral of degree 6, all non-vertex nodes: edge nodes as the degree-6
    # edge (first vertex, second vertex, inner L), inner nodes with the closure in node order
    # then the inner L in node order.
    for name, kind in (('kTriangleP6', 'triangle'), ('kQuadrilateralQ6', 'quadrilateral')):
        rws = []
        for row in rows(kind, 6):
            rws.append((row.node, [(t.src, t.node, t.coef) for t in row.terms]))
        tables.append((name, rws, set()))

    out = [header('Weight tables of the dispatcher\'s own conversions of degree-6 edges, '
                  'degree-5 and -6 triangles and quadrilaterals, from the exact collocation '
                  'inverses; constants are the nearest doubles of the exact weights.'),
           '#include "bezier/dispatch_formulas.h"\n\n',
           'namespace bezier_dispatch {\n']
    for name, rws, single in tables:
        nv = 2 if name == 'kEdgeP6' else (3 if 'Triangle' in name else 4)
        out.append('\nnamespace {\n')
        out.append('const Row %sRows[%d] = {\n' % (name, len(rws)))
        out.append(''.join('    {%d, %d},\n' % (node, len(terms)) for node, terms in rws))
        out.append('};\n')
        count = sum(len(terms) for _, terms in rws)
        out.append('const Term %sTerms[%d] = {\n' % (name, count))
        for node, terms in rws:
            out.append('    // node %d\n' % node)
            for src, n, coef in terms:
                # Vertex values are read from the input (the same numbers as their stored
                # copies); every other B is a control value stored by an earlier row.
                stored = 1 if (src == 'B' and n >= nv) else 0
                out.append('    {%s, %d, %d, %d},\n'
                           % (constant(coef), n, stored, 1 if (node, n) in single else 0))
        out.append('};\n}  // namespace\n')
        out.append('const Table %s = {%d, %sRows, %sTerms};\n' % (name, len(rws), name, name))
    out.append('\n}  // namespace bezier_dispatch\n')
    return ''.join(out)


def outputs():
    files = {}
    for name, kind, d in DOUBLE_KERNELS:
        files['double_%s_%d.cpp' % (kind, d)] = kernel_source(name, kind, d)
    files['dispatch_tables.cpp'] = table_source()
    return files


def main(argv):
    check_only = '--check' in argv[1:]
    check_everything()
    stale = []
    for fname, text in sorted(outputs().items()):
        path = os.path.join(OUT_DIR, fname)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(fname)
        if not check_only:
            os.makedirs(OUT_DIR, exist_ok=True)
            tmp = path + '.tmp'
            with open(tmp, 'w') as f:
                f.write(text)
            os.replace(tmp, path)
    if check_only and stale:
        print('double_family: out of date: ' + ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
