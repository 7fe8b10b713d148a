#!/usr/bin/env python3
"""Writes render/colormap_tables.cpp, the fifteen colormap tables of the render library.

    python3 tools/gen_colormaps.py /usr/lib/python3/dist-packages/matplotlib/_cm_listed.py \
        > render/colormap_tables.cpp

magma, inferno, plasma and viridis are the published 256-entry tables, read (as data, with
ast) from the matplotlib module given on the command line (Debian's python3-matplotlib).
coolwarm is Moreland's diverging map, interpolated in Msh space between the Msh colours
(80, 1.08, -1.1) and (80, 1.08, 0.5), 257 samples. cubehelixblue is Green's cubehelix scheme
(start 2.6, no rotation, hue 1, no intensity exponent), 101 samples rounded to 0.001.
The small tables are written as exact fractions n/255, rounded once by the compiler.
"""
import ast
import math
import sys


def listed_tables(path):
    tree = ast.parse(open(path, encoding="utf-8").read())
    tables = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and len(node.targets) == 1:
            target = node.targets[0]
            if isinstance(target, ast.Name) and target.id.startswith("_") and target.id.endswith("_data"):
                name = target.id[1:-5]
                if name in ("magma", "inferno", "plasma", "viridis"):
                    tables[name] = ast.literal_eval(node.value)
    return tables


# --- Moreland's cool-warm map --------------------------------------------------------------
_XYZ_FROM_RGB = [[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722], [0.0193, 0.1192, 0.9505]]
_RGB_FROM_XYZ = [[3.2406, -1.5372, -0.4986], [-0.9689, 1.8758, 0.0415], [0.0557, -0.2040, 1.0570]]
_WHITE = (0.9505, 1.0, 1.089)


def _lab_finv(t):
    return t ** 3 if t > 0.20689 else (t - 16.0 / 116.0) / 7.787


def _to_srgb(c):
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1.0 / 2.4) - 0.055


def _msh_to_rgb(m, s, h):
    L, a, b = m * math.cos(s), m * math.sin(s) * math.cos(h), m * math.sin(s) * math.sin(h)
    fy = (L + 16.0) / 116.0
    fx, fz = fy + a / 500.0, fy - b / 200.0
    xyz = (_lab_finv(fx) * _WHITE[0], _lab_finv(fy) * _WHITE[1], _lab_finv(fz) * _WHITE[2])
    lin = [sum(_RGB_FROM_XYZ[i][j] * xyz[j] for j in range(3)) for i in range(3)]
    return [_to_srgb(c) for c in lin]


def _adjust_hue(m_sat, s_sat, h_sat, m_unsat):
    if m_sat >= m_unsat:
        return h_sat
    spin = s_sat * math.sqrt(m_unsat * m_unsat - m_sat * m_sat) / (m_sat * math.sin(s_sat))
    return h_sat + spin if h_sat > -math.pi / 3 else h_sat - spin


def coolwarm(n):
    cold, warm = (80.0, 1.08, -1.1), (80.0, 1.08, 0.5)
    out = []
    for i in range(n):
        x = i / (n - 1)
        (m1, s1, h1), (m2, s2, h2) = cold, warm
        # Diverging through white: each half runs between one end and an unsaturated middle.
        mid = max(m1, m2, 88.0)
        if x < 0.5:
            m2, s2, h2, x = mid, 0.0, 0.0, 2 * x
        else:
            m1, s1, h1, x = mid, 0.0, 0.0, 2 * x - 1
        if s1 < 0.05 and s2 > 0.05:
            h1 = _adjust_hue(m2, s2, h2, m1)
        elif s2 < 0.05 and s1 > 0.05:
            h2 = _adjust_hue(m1, s1, h1, m2)
        out.append(_msh_to_rgb((1 - x) * m1 + x * m2, (1 - x) * s1 + x * s2, (1 - x) * h1 + x * h2))
    return out


# --- cubehelix -----------------------------------------------------------------------------
def cubehelix(n, start=2.6, rotations=0.0, hue=1.0):
    out = []
    for i in range(n):
        lam = i / (n - 1)
        phi = 2 * math.pi * (start / 3 + rotations * lam)
        a = hue * lam * (1 - lam) / 2
        rgb = (lam + a * (-0.14861 * math.cos(phi) + 1.78277 * math.sin(phi)),
               lam + a * (-0.29227 * math.cos(phi) - 0.90649 * math.sin(phi)),
               lam + a * (1.97294 * math.cos(phi)))
        out.append([math.floor(c * 1000 + 0.5) / 1000 for c in rgb])
    return out


SMALL = {
    "rainbow": [(0, 0, 255), (0, 255, 255), (0, 255, 0), (255, 255, 0), (255, 0, 0)],
    "grayscale": [(255, 255, 255), (0, 0, 0)],
    "rainbowdesaturated": [(71, 71, 219), (0, 0, 92), (0, 255, 255), (0, 128, 0), (255, 255, 0),
                           (255, 97, 0), (107, 0, 0), (224, 77, 77)],
    "cfmap_tecplot": [(0, 0, 0), (0, 191, 255), (127, 255, 0), (255, 0, 64), (255, 255, 255)],
    "nato1": [(0, 0, 124), (0, 0, 255), (0, 124, 255), (0, 255, 255), (0, 255, 0), (255, 255, 0),
              (255, 124, 0), (255, 0, 0), (124, 0, 0)],
    "nato2": [(0, 0, 124), (0, 0, 255), (0, 124, 255), (0, 255, 255), (255, 255, 255),
              (255, 255, 0), (255, 124, 0), (255, 0, 0), (124, 0, 0)],
    "murelwhite": [(255, 255, 255), (0, 255, 255), (0, 255, 0), (255, 255, 0), (255, 0, 0),
                   (124, 0, 0)],
}
# jet is given in halves and units, not in 255ths.
JET = [(0, 0, 0.5), (0, 0, 1), (0, 0.5, 1), (0, 1, 1), (0.5, 1, 0.5), (1, 1, 0), (1, 0.5, 0),
       (1, 0, 0), (0.5, 0, 0)]

ORDER = ["rainbow", "grayscale", "coolwarm", "magma", "inferno", "plasma", "viridis", "jet",
         "cubehelixblue", "cubehelixbluerev", "rainbowdesaturated", "cfmap_tecplot", "nato1",
         "nato2", "murelwhite"]


def fraction_entry(rgb):
    return ", ".join("%d.0f / 255.0f" % c if c not in (0, 255) else ("0.0f" if c == 0 else "1.0f")
                     for c in rgb)


def float_entry(rgb):
    return ", ".join(repr(float(c)) + "f" for c in rgb)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_colormaps.py <matplotlib/_cm_listed.py>")
    listed = listed_tables(sys.argv[1])
    helix = cubehelix(101)
    entries = {}
    for name in ORDER:
        if name in SMALL:
            entries[name] = [fraction_entry(e) for e in SMALL[name]]
        elif name == "jet":
            entries[name] = [float_entry(e) for e in JET]
        elif name == "coolwarm":
            entries[name] = [float_entry(e) for e in coolwarm(257)]
        elif name == "cubehelixblue":
            entries[name] = [float_entry(e) for e in helix]
        elif name == "cubehelixbluerev":
            entries[name] = [float_entry(e) for e in reversed(helix)]
        else:
            table = listed[name]
            assert len(table) == 256, name
            entries[name] = [float_entry(e) for e in table]
    out = ["// Generated by tools/gen_colormaps.py; do not edit. Regenerate with",
           "//   python3 tools/gen_colormaps.py <matplotlib/_cm_listed.py> > render/colormap_tables.cpp",
           '#include "render/render.h"', "", "namespace {"]
    for name in ORDER:
        out.append("const float k_%s[%d * 3] = {" % (name, len(entries[name])))
        out.extend("    %s," % e for e in entries[name])
        out.append("};")
    out.append("}  // namespace")
    out.append("")
    out.append("const int colormapSizes[kZubColormapCount] = {%s};"
               % ", ".join(str(len(entries[n])) for n in ORDER))
    out.append("const float* const colormapTables[kZubColormapCount] = {")
    out.extend("    k_%s," % n for n in ORDER)
    out.append("};")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
