#!/bin/sh
# Side by side, in one run and on the same cores: zubel4's list modes against Gmsh's Print on
# the same curved mesh, whole processes timed from outside.
#   first picture:        zubel4 -movie -state view (one line: read, build, frame, PNG)
#                         gmsh print_1.geo          (merge, one Print, exit)
#   each further image:   (time of 11 images - time of 1) / 10; zubel4 -seq with one state file
#                         per line, each turning the view 3 degrees further; Gmsh Print in a loop
#                         of 11, each after turning its view 3 degrees further.
# Runs alternate between the programs; medians of REPS runs (default 3) are printed.
#   bench/list_modes_vs_gmsh.sh ZUBEL4 MESH FIELD [REPS]
# MESH is a .mesh file of curved triangles (for instance a sphere meshed by Gmsh with
# Mesh.ElementOrder = 2), FIELD its vertex field. Needs xvfb-run and gmsh; run it pinned, e.g.
# taskset -c 2-7. Gmsh prints at 1024 x 768, surface faces, 4 sub-edges per curved edge, no field.
set -eu
ZUBEL4=$(readlink -f "$1")
MESH=$(readlink -f "$2")
FIELD=$(readlink -f "$3")
REPS=${4:-3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
ln -s "$MESH" mesh.mesh
ln -s "$FIELD" mesh.sol

# zubel4: one state per line, the field shown, the view turned about the vertical.
state() {
  awk -v d="$1" 'BEGIN { h = d * 3.14159265358979 / 360; printf "WindowSize\n1024 768\nRotation\n%f 0 %f 0\nSolOn\n1\nColormap\nviridis\n", cos(h), sin(h) }'
}
state 0 > view.state
echo "mesh.mesh mesh.sol first.png" > zubel.movie
: > seq_11.seq
for i in 0 1 2 3 4 5 6 7 8 9 10; do
  state $((3 * i)) > "s$i.state"
  echo "s$i.state z$i.png" >> seq_11.seq
done
head -n 1 seq_11.seq > seq_1.seq

# Gmsh: the same mesh, prints in a loop; its rotation options act with the trackball off.
gmsh_script() {
  {
    echo 'Merge "mesh.mesh";'
    # The window's width holds the 200-pixel menu tree beside the 1024 pixels of graphics.
    echo 'General.GraphicsWidth = 1224; General.GraphicsHeight = 768;'
    echo 'Mesh.SurfaceFaces = 1; Mesh.NumSubEdges = 4; General.Trackball = 0;'
    i=0
    while [ "$i" -lt "$1" ]; do
      echo "General.RotationY = $((3 * i)); Print \"g$i.png\";"
      i=$((i + 1))
    done
    echo 'Exit;'
  } > "print_$1.geo"
}
gmsh_script 1
gmsh_script 11

seconds() {
  start=$(date +%s.%N)
  xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" "$@" > last.log 2>&1 || { echo "failed: $*" >&2; tail -20 last.log >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

zf="" z1="" z11="" gf="" g11=""
r=1
while [ "$r" -le "$REPS" ]; do
  zf="$zf $(seconds "$ZUBEL4" -movie -state view)"
  gf="$gf $(seconds gmsh print_1.geo)"
  z1="$z1 $(seconds "$ZUBEL4" -seq -in mesh.mesh -sol mesh.sol -nameseq seq_1.seq)"
  z11="$z11 $(seconds "$ZUBEL4" -seq -in mesh.mesh -sol mesh.sol -nameseq seq_11.seq)"
  g11="$g11 $(seconds gmsh print_11.geo)"
  echo "run $r: zubel4 first$zf | seq 1$z1 | seq 11$z11 ; gmsh first$gf | 11$g11" >&2
  r=$((r + 1))
done
ZF=$(echo "$zf" | median); GF=$(echo "$gf" | median)
Z1=$(echo "$z1" | median); Z11=$(echo "$z11" | median); G11=$(echo "$g11" | median)
ZN=$(echo "($Z11 - $Z1) / 10" | bc -l); GN=$(echo "($G11 - $GF) / 10" | bc -l)
echo "$(gmsh --version 2>&1 | head -n 1) against zubel4, medians of $REPS runs, load $(cut -d' ' -f1 /proc/loadavg)"
printf "first picture:      zubel4 %6.2f s   gmsh %6.2f s   gmsh / zubel4 %5.2f\n" "$ZF" "$GF" "$(echo "$GF / $ZF" | bc -l)"
printf "each further image: zubel4 %6.2f s   gmsh %6.2f s   gmsh / zubel4 %5.2f\n" "$ZN" "$GN" "$(echo "$GN / $ZN" | bc -l)"
printf "picture sizes: zubel4 %s, gmsh %s\n" "$(file -b z0.png | cut -d, -f2)" "$(file -b g0.png | cut -d, -f2)"
