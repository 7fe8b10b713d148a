#!/bin/sh
# The whole -mergevertices run on a surface given twice, as a mesh concatenated with itself
# gives it, side by side for several builds of zubel4 in one sitting: a grid of M x M squares
# (2 M^2 triangles and every side as an edge) written by awk, concatenated with itself by the
# first build into twice.meshb, then merged back by each build in turn (exact and box merge,
# binary output), whole processes timed from outside: medians of REPS runs (default 3) of the
# elapsed seconds and the peak resident memory. Runs alternate between the builds.
#   bench/merge_mode.sh M REPS ZUBEL4 [ZUBEL4 ...]
# M = 600 gives 720,000 triangles given twice.
set -eu
M=$1
REPS=$2
shift 2
BUILDS=""
for z in "$@"; do BUILDS="$BUILDS $(readlink -f "$z")"; done
set -- $BUILDS
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
awk -v m="$M" 'BEGIN {
  print "MeshVersionFormatted 2"; print "Dimension 3"
  print "Vertices"; print (m + 1) * (m + 1)
  for (j = 0; j <= m; j++) for (i = 0; i <= m; i++) print i, j, 0, 0
  print "Triangles"; print 2 * m * m
  for (j = 0; j < m; j++) for (i = 0; i < m; i++) {
    a = 1 + i + (m + 1) * j; b = a + 1; c = a + m + 1; d = c + 1
    print a, b, d, 1; print a, d, c, 2
  }
  print "Edges"; print 2 * m * (m + 1)
  for (j = 0; j <= m; j++) for (i = 0; i <= m; i++) {
    a = 1 + i + (m + 1) * j
    if (i < m) print a, a + 1, 3
    if (j < m) print a, a + m + 1, 4
  }
  print "End"
}' > grid.mesh
"$1" -concatenate -in grid.mesh grid.mesh -out twice.meshb > /dev/null 2>&1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for dist in 0 0.25; do
  : > times
  for r in $(seq "$REPS"); do
    n=0
    for z in "$@"; do
      n=$((n + 1))
      rm -f out.meshb
      /usr/bin/time -f "$n %e %M" -a -o times "$z" -mergevertices twice.meshb -dist "$dist" -out out.meshb > log.$n 2>&1
      grep -q "Mesh written" log.$n || { echo "$z did not write its mesh" >&2; exit 1; }
    done
  done
  n=0
  for z in "$@"; do
    n=$((n + 1))
    s=$(awk -v n=$n '$1 == n { print $2 }' times | median)
    kb=$(awk -v n=$n '$1 == n { print $3 }' times | median)
    printf -- "-mergevertices -dist %-4s %-40s %6.2f s  peak %6.1f MB\n" "$dist" "$z" "$s" "$(echo "$kb" | awk '{ print $1 / 1024 }')"
  done
done
