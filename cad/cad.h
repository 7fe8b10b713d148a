// The CAD kernel of zubel4: opening IGES, STEP and BREP models, their topology, tessellation of
// faces (with surface parameters) and edges, surface evaluation, transforms, box solids and the
// solid boolean, and saving. Backed by OpenCASCADE; nothing of OpenCASCADE shows in this header.
//
// Objects. Every object is an `egObject` handle created inside a context (`zub_CadOpen`). The
// context owns every object made in it: `zub_CadClose` releases them all, `zub_CadDeleteObject`
// releases one earlier (a model with its bodies, faces and edges; a body with its faces and
// edges). Faces and edges handed out by `zub_CadGetBodyTopos` belong to their body and stay
// valid while the body lives. A tessellation owns the arrays `zub_CadGetTessFace` and
// `zub_CadGetTessEdge` return.
//
// Indices: faces and edges of a tessellation are numbered from 1, in the order
// `zub_CadGetBodyTopos` lists them; triangles hold 1-based point numbers within their face.
//
// Status: every call returns 0 on success and one of the negative ZUB_CAD_* codes on failure;
// outputs are left untouched (pointers null) on failure. Nothing is printed: OpenCASCADE's own
// console output is silenced when the first context opens.
#pragma once

enum {
  ZUB_CAD_SUCCESS = 0,
  ZUB_CAD_NOTFOUND = -1,     // no such file, or not a regular file
  ZUB_CAD_NULLOBJ = -2,      // a null handle or output address
  ZUB_CAD_BADOBJ = -3,       // a handle of the wrong class for the call
  ZUB_CAD_INDEX = -4,        // a face or edge index out of range
  ZUB_CAD_UNSUPPORTED = -5,  // a file format, solid type or operation this kernel has not
  ZUB_CAD_READERR = -6,      // the file could not be read as a model
  ZUB_CAD_WRITERR = -7,      // the file could not be written (nothing is left in its place)
  ZUB_CAD_GEOMERR = -8,      // the geometry operation failed (degenerate input, empty result)
  ZUB_CAD_RANGERR = -9,      // a parameter out of its range
  ZUB_CAD_MEMERR = -10,      // more memory than the process can still get
};

// Object classes (egObject::oclass).
enum {
  ZUB_CAD_CONTEXT = 0,
  ZUB_CAD_TRANSFORM = 1,
  ZUB_CAD_TESSELLATION = 2,
  ZUB_CAD_EDGE = 21,
  ZUB_CAD_FACE = 23,
  ZUB_CAD_BODY = 25,
  ZUB_CAD_MODEL = 26,
};

// Solid types of zub_CadMakeSolidBody and operations of zub_CadSolidBoolean.
enum { ZUB_CAD_BOX = 1 };
enum { ZUB_CAD_INTERSECTION = 2 };

struct ZubCadData;

// A handle. `mtype` of a face is its orientation sense within its body: +1 when the face's
// normal is the surface's (u, v) normal, -1 when it is reversed. The rest is private.
struct egObject {
  int oclass = 0;
  int mtype = 0;
  egObject* context = nullptr;
  ZubCadData* data = nullptr;
};

// Opens a context into *context.
int zub_CadOpen(egObject** context);
// Releases the context and every object made in it.
int zub_CadClose(egObject* context);

// Reads a model from `name`: .step/.stp, .iges/.igs, .brep (case ignored). The native form of
// other kernels (.egads) and any other suffix give ZUB_CAD_UNSUPPORTED; a name that is not a
// regular file ZUB_CAD_NOTFOUND (a FIFO or device is never opened); a file that does not hold a
// shape ZUB_CAD_READERR. `flags` is accepted and unused. The bodies of the model are its solids,
// then its shells outside solids, then faces outside shells, then edges outside faces.
// A file cut short is refused with ZUB_CAD_READERR before a reader takes a part of it: an IGES
// file whose last line is not its Terminate line or whose Terminate line counts other numbers
// of Start, Global, Directory and Parameter lines than it holds, a BREP file that ends before
// its shapes or the model after them; a fault inside OpenCASCADE's reader (a damaged file) is
// trapped and refused the same way. zub_CadGetReadError then says why.
int zub_CadLoadModel(egObject* context, int flags, const char* name, egObject** model);
// Why the last zub_CadLoadModel in the context refused its file with ZUB_CAD_READERR, as a
// clause to follow "cannot be read: " ("it ends before its Terminate line: the file is cut
// short"); empty after a success, another status, or a file in which the reader found no model.
// The text belongs to the context and lasts until its next load.
int zub_CadGetReadError(egObject* context, const char** reason);
// Writes a model to `name`, format by suffix as for loading, through a temporary file in the
// same folder renamed into place: a failed write leaves an existing file unchanged. With
// ZUB_CAD_WRITERR errno holds the system's reason when the temporary could not be made or
// renamed, and 0 when the writer refused the model.
int zub_CadSaveModel(egObject* model, const char* name);

// Axis-aligned bounding box (xmin, ymin, zmin, xmax, ymax, zmax) of a model, body, face or edge,
// tight to the geometry (not to a tessellation).
int zub_CadGetBoundingBox(egObject* object, double box[6]);
// Faces of a model (of all its bodies, each shape once) into *faces, and into *loose those that
// share no edge with another face (an edge of their own only, or one they meet on twice, as a
// seam): a solid has none, an IGES file of separate faces nothing else.
int zub_CadGetLooseFaces(egObject* model, int* loose, int* faces);
// Bodies of a model: count and an array owned by the model (valid while the model lives).
int zub_CadGetTopology(egObject* model, int* nbody, egObject*** bodies);
// Faces (ZUB_CAD_FACE) or edges (ZUB_CAD_EDGE) of a body, in a stable order, each shape once:
// count and a newly allocated array to release with zub_CadFree.
int zub_CadGetBodyTopos(egObject* body, int oclass, int* count, egObject*** list);
// Parameter range of a face (umin, umax, vmin, vmax) or edge (tmin, tmax); *periodic gets 1 for
// periodic in u (or t), 2 in v, 3 in both, 0 otherwise.
int zub_CadGetRange(egObject* object, double range[4], int* periodic);
// Evaluation of a face at (u, v): result[0..2] the point, [3..5] the derivative along u,
// [6..8] along v, [9..11] d2/du2, [12..14] d2/dudv, [15..17] d2/dv2.
int zub_CadEvaluate(egObject* face, const double uv[2], double result[18]);

// Tessellates a body: params = (largest side, largest sag, largest angle in degrees). A side of
// 0 allows any length; an angle of 0 leaves out the angle criterion; the sag must be > 0.
// Every triangle side and edge segment ends up no longer than the side (when non-zero), every
// point lies on its surface or curve, and triangles turn like their face (counter-clockwise seen
// from outside a solid); splitting a side never turns a triangle over against the surface's
// normal, at a pole too, nor along a curved edge that bulges past a thin triangle's far side
// (the triangles there are rearranged before, their points kept). Faces that share an edge have the same points on it, to the bit, so
// merging coincident points closes the surface of a solid; no triangle has two corners at one
// point. The two sides of a face's seam get the same points too, whether the seam is one edge
// or two distinct edges on one curve (as an IGES file of separate faces gives it, at any size
// of the model). Faces that share no edge (an IGES file of separate faces) are tessellated
// apart and meet nowhere: nothing is sewn (see zub_CadGetLooseFaces and
// zub_CadGetTessOpenEdges). Each face's triangles are judged against the face's own area (see
// zub_CadGetTessFaceArea); a face that misses it is meshed again with a tenth of the sag inside
// it, then a hundredth, its edges' points kept (so that its neighbours still meet it), until it
// no longer does (a sphere of IGES faces on which the mesher closed the seam with no inner
// point). Where OpenCASCADE's mesher gives up on part of a face for good (a face the reader left
// with its (u, v) a period off), the splitting ends after as many passes as the longest side
// asks and a few more, sides there may stay longer than the side, and the face keeps the
// triangles of the sag asked and is said to miss its area. ZUB_CAD_GEOMERR when the mesher left a
// face without a triangulation (a face without bounds, or its own allocation failed).
// ZUB_CAD_MEMERR, before the memory runs out, when the triangles would take more than the
// memory the process can still get at 512 bytes each (the tessellation, a mesh made of it and
// its draw buffers), less those of the other tessellations alive in the context: the least of
// the system's available memory, what the address-space limit (ulimit -v) leaves, what a memory
// cgroup leaves, and the environment's ZUB_CAD_MEMORY (a whole number of bytes, 2e9 too), which
// can only lower it.
int zub_CadMakeTessBody(egObject* body, const double params[3], egObject** tess);
// Face `index` (from 1) of a tessellation: point count, coordinates (3 per point), surface
// parameters (2 per point), triangle count and triangles (3 per triangle, 1-based points).
int zub_CadGetTessFace(egObject* tess, int index, int* npts, const double** xyz, const double** uv,
                       int* ntri, const int** tris);
// Edge `index` (from 1): point count, coordinates and curve parameters (1 per point), from the
// curve's first parameter to its last. The points of an edge of a face are that face's points
// on it, to the bit: its segments are sides of the triangles.
int zub_CadGetTessEdge(egObject* tess, int index, int* npts, const double** xyz, const double** t);
// Edges of the tessellated body that only one face has, once, and along which the tessellation
// therefore stays open: a face's own border, or the two sides of a seam given as two edges that
// do not run on one curve within a billionth of the face's size or their own tolerance. A
// closed solid has none, nor a sphere or torus whose seam is one edge or two such twins.
int zub_CadGetTessOpenEdges(egObject* tess, int* open);

// The area of face `index` (from 1) of a tessellation as the face's own geometry has it
// (*faceArea, OpenCASCADE's integral over the face, on a plane the integral along its edges)
// and as its triangles have it (*tessArea), and *misses 1 when the triangles miss the face's
// area by more than the sag allows, else 0: more than the face, or less by more than twice the
// sag times the face's largest curvature (averaged over it) times its area (facets within the
// sag of the surface; where the sag is coarse, 1 - cos of the angle asked bounds that product)
// and the strips along the border between its curves and their chords account for; nothing is
// let through for the triangles' own shape. A mesher that gave up on part of a face (a face
// the reader left with its (u, v) a period off, or closed on nothing) misses it so. Judged when
// the tessellation is made; ZUB_CAD_GEOMERR where the face's integral failed.
int zub_CadGetTessFaceArea(egObject* tess, int index, double* faceArea, double* tessArea, int* misses);

// A transform from 12 values, a 3 x 4 matrix row by row (three coefficients, then the
// translation). Singular matrices give ZUB_CAD_GEOMERR.
int zub_CadMakeTransform(egObject* context, const double matrix[12], egObject** transform);
// A copy of a model or body, mapped by `transform` when it is not null.
int zub_CadCopyObject(egObject* object, egObject* transform, egObject** copy);
// A solid body of `type` (only ZUB_CAD_BOX: corner x, y, z and extents dx, dy, dz, all > 0).
int zub_CadMakeSolidBody(egObject* context, int type, const double data[6], egObject** body);
// The boolean `operation` (only ZUB_CAD_INTERSECTION) of a model and a solid body, as a new
// model. An empty intersection is ZUB_CAD_GEOMERR.
int zub_CadSolidBoolean(egObject* model, egObject* body, int operation, egObject** result);

// Releases one object (and what it owns). A context is released with zub_CadClose.
int zub_CadDeleteObject(egObject* object);
// Releases an array returned by zub_CadGetBodyTopos.
void zub_CadFree(void* pointer);

// Version of this kernel and the name and version of the geometry library under it
// ("OpenCASCADE 7.6.3"); the string is static.
void zub_CadRevision(int* major, int* minor, const char** library);
