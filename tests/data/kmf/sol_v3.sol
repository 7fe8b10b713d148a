MeshVersionFormatted 3
Dimension 2
SolAtVertices
2
2 1 2
1.5 10 20
-2.5 30 40
HOSolAtTrianglesP1
1
1 1
1 3
0.25 0.5 0.75
Iterations
12
Time
0.5
End
