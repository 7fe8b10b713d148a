// CAD models in the viewer: a model opened by the CAD kernel, every body tessellated, the faces
// and edges gathered into one ordinary mesh object (a triangle reference per face, an edge
// reference per edge) and shown with the viewer's draw objects; the scaling and box cut that
// replace the model; and the CAD box drawn in the scene.
//
// The viewer owns its CAD context and model: a model replaced by a transform or a cut, and the
// context of a previous file, are released here (the kernel would otherwise keep them all).
//
// The CAD box starts as the model's own box, from its exact geometry: the tessellation's lies
// inside a curved model (its chords cut across the curves), and a cut by it would trim the
// model. A box that holds the whole model keeps the model whole without a boolean, which would
// cut along every face the box touches (a sphere's extreme points, a torus's top circle).
#include <QOpenGLFunctions_4_0_Core>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "cad/cad.h"
#include "support/support.h"
#include "viewer/degree_tables.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Why the kernel refused the model file `name`: the system's reason where the file is not
// there or cannot be opened, the kernel's own where it found the file cut short or its reader
// failed on it (`kernel`, empty otherwise), else in the words of the kernel's status.
std::string loadFailure(int status, const char* name, const char* kernel) {
  struct stat st;
  switch (status) {
    case ZUB_CAD_NOTFOUND:
      if (stat(name, &st) != 0) return std::strerror(errno);
      return S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    case ZUB_CAD_UNSUPPORTED: return "a file format the CAD reader does not read";
    case ZUB_CAD_READERR:
      if (stat(name, &st) == 0 && st.st_size == 0) return "the file is empty";
      if (access(name, R_OK) != 0) return std::strerror(errno);
      if (kernel && *kernel) return kernel;
      return "the CAD reader found no model in the file (cut short, or not of the format its "
             "extension names)";
    default: return "the CAD reader failed";
  }
}

// Why the kernel could not tessellate a body, in the words of its status.
const char* tessellationFailure(int status) {
  switch (status) {
    case ZUB_CAD_GEOMERR:
      return "the mesher left a face of it without triangles (out of memory, or a surface it "
             "cannot mesh)";
    case ZUB_CAD_MEMERR: return "it would take more memory than is left";
    default: return "the CAD kernel failed";
  }
}

// Why the kernel could not write a model file; `error` is the errno the write left.
const char* saveFailure(int status, int error) {
  switch (status) {
    case ZUB_CAD_UNSUPPORTED:
      return "a file format the CAD writer does not write (STEP, IGES or BREP by its extension)";
    case ZUB_CAD_WRITERR: return error ? std::strerror(error) : "the CAD writer failed";
    default: return "the CAD writer failed";
  }
}

constexpr const char* kTessellationHelp[] = {
    "  angle:   maximum interior dihedral angle (in degrees) between triangle facets "
    "(or Edge segment tangents for a WIREBODY tessellation), note that a zero ignores this phase.",
    "  relSide: maximum length of an EDGE segment or triangle side (in physical space). "
    "A zero is flag that allows for any length.",
    "  relSag:  curvature-based value that looks locally at the deviation between the "
    "centroid of the discrete object and the underlying geometry. "
    "Any deviation larger than the input value will cause the tessellation to be enhanced in "
    "those regions. ",
};

// The default tessellation of a model of bounding box `box`: side 0.025 L, sag 0.001 L,
// angle 15, with L the largest extent (x, then y if strictly larger, then z).
void defaultParameters(const double box[6], double params[3]) {
  double size = box[3] - box[0];
  if (box[4] - box[1] > size) size = box[4] - box[1];
  if (box[5] - box[2] > size) size = box[5] - box[2];
  params[0] = 0.025 * size;
  params[1] = 0.001 * size;
  params[2] = 15.0;
}

// Whether the CAD box (corner, extents) holds the model's box (xmin, ymin, zmin, xmax, ymax,
// zmax). The box's far side is corner + extent, which for the model's own box read back from
// its fields may fall an ulp or two short of the model's bound: that much is let through.
bool boxHoldsModel(const double box[6], const double model[6]) {
  for (int k = 0; k < 3; k++) {
    const double slack = 4 * DBL_EPSILON * std::max(std::fabs(model[k]), std::fabs(model[k + 3]));
    if (!(box[k] <= model[k] + slack) || !(box[k] + box[k + 3] >= model[k + 3] - slack)) return false;
  }
  return true;
}

// Whether the CAD box and the model's box share any point.
bool boxMeetsModel(const double box[6], const double model[6]) {
  for (int k = 0; k < 3; k++)
    if (!(box[k] <= model[k + 3]) || !(box[k] + box[k + 3] >= model[k])) return false;
  return true;
}

}  // namespace

bool ZubMeshViewer::getCADModelBox(double box[6]) const {
  double b[6];
  if (!cadModel || zub_CadGetBoundingBox(cadModel, b) != ZUB_CAD_SUCCESS) return false;
  const double cad[6] = {b[0], b[1], b[2], b[3] - b[0], b[4] - b[1], b[5] - b[2]};
  std::copy(cad, cad + 6, box);
  return true;
}

// A CAD operation that failed, in the terminal panel as a file failure is: what, then why.
void ZubMeshViewer::reportCADFailure(const char* operation, const char* reason) {
  printTerm(QString::asprintf("CAD %s FAILED\n%s", operation, reason));
}

float (*ZubMeshViewer::ComputeNormals(egObject* face, int nPoints, const double* uv))[3] {
  auto* normals = static_cast<float(*)[3]>(std::calloc((size_t)nPoints + 1, sizeof(float[3])));
  if (!normals) return nullptr;
  const float sense = face->mtype < 0 ? -1.0f : 1.0f;
  for (int i = 1; i <= nPoints; i++) {
    double r[18];
    if (zub_CadEvaluate(face, &uv[2 * (i - 1)], r) != ZUB_CAD_SUCCESS) {
      std::printf(" EG EVALUATE FAILS \n");
      continue;
    }
    const double* du = &r[3];
    const double* dv = &r[6];
    float n[3] = {(float)(du[1] * dv[2] - du[2] * dv[1]), (float)(du[2] * dv[0] - du[0] * dv[2]),
                  (float)(du[0] * dv[1] - du[1] * dv[0])};
    const float length = sense * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int c = 0; c < 3; c++) normals[i][c] = std::fabs(length) > 1e-10f ? n[c] / length : 0.0f;
  }
  return normals;
}

zub_object* ZubMeshViewer::displayFileCAD(int argc, char** argv, int mode, bool initialView) {
  updateContext();
  const char* name = argc > 2 && argv[2] ? argv[2] : "";
  // The model is read in a context of its own first: a file that cannot be read leaves the
  // scene, the mesh object and the model the window shows as they were (a viewer that held no
  // mesh object yet gets an empty one).
  auto refused = [&](const char* reason) -> zub_object* {
    if (!obj) renewMeshObject();
    reportFileFailure(ZubFileAction::Open, "CAD", name, reason);
    return nullptr;
  };
  egObject* context = nullptr;
  if (zub_CadOpen(&context) != ZUB_CAD_SUCCESS) {
    std::printf("EGADS: Open file failed \n");
    return refused("the CAD kernel could not be started");
  }
  const double t0 = myTimer.elapsed() / 1000.0;
  egObject* model = nullptr;
  const int loaded = zub_CadLoadModel(context, 1, name, &model);
  std::printf("  Load Model done in   %5.2f s \n", myTimer.elapsed() / 1000.0 - t0);
  if (loaded != ZUB_CAD_SUCCESS) {
    const char* kernel = nullptr;
    if (zub_CadGetReadError(context, &kernel) != ZUB_CAD_SUCCESS) kernel = nullptr;
    const std::string reason = loadFailure(loaded, name, kernel);
    zub_CadClose(context);
    std::printf("EGADS: load Model failed \n");
    std::printf("  ## ERROR: the CAD file %s cannot be read: %s\n", name, reason.c_str());
    return refused(reason.c_str());
  }
  // The model replaces whatever the scene shows: its draw objects would point into the mesh
  // object released below, and the palette the tessellation mode makes would replace one the
  // scene still holds.
  if (!sceneObjects.isEmpty()) freeScene();
  renewMeshObject();
  // The new file's context and model replace those of the previous one.
  releaseCAD();
  egadsContext = context;
  cadModel = model;
  std::printf("  %%%% %s OPENED\n", name);
  printTerm(QString::asprintf("CAD File %s OPENED", name));
  cadNam = name;
  double box[6];
  if (zub_CadGetBoundingBox(cadModel, box) != ZUB_CAD_SUCCESS) return obj;
  double params[3];
  defaultParameters(box, params);
  // Positional values replace all three, as absolute lengths, read in single precision (the
  // command line has checked them as decimal numbers; a word that is none keeps its default).
  if (argc >= 6) {
    const int from[3] = {4, 5, 3};
    for (int k = 0; k < 3; k++) {
      double v = 0;
      if (zub_ReadDecimal(argv[from[k]], &v)) params[k] = (float)v;
    }
  }
  zub_object* shown = displayModelCAD(obj, cadModel, params, mode);
  (void)shown;
  // Only the tessellation with parameters carries fields: over the others no field display
  // stays on.
  if (zub_GetVerSolutionFieldMax(obj) < 1 && zub_GetEltSolutionFieldMax(obj) < 1)
    dropFieldDisplays();
  if (initialView) {
    initView();
    initCutPlane();
    setuseCutPlane(false);
    double c[3] = {0.5 * (bbox[0] + bbox[1]), 0.5 * (bbox[2] + bbox[3]), 0.5 * (bbox[4] + bbox[5])};
    updateCenterScene(c);
  }
  renderNow();
  return obj;
}

zub_object* ZubMeshViewer::displayModelCAD(zub_object* mesh, egObject* model, double* params,
                                           int mode) {
  std::printf("\n  Discretization using angle = %lf,  relSide = %lf,  relSag = %lf\n", params[2],
              params[0], params[1]);
  for (const char* line : kTessellationHelp) std::printf("%s\n", line);
  std::printf(" \n");
  const double t0 = myTimer.elapsed() / 1000.0;
  ZubInt_Status status = {};
  cadTessRefused = false;
  cadBodiesLeftOut = 0;

  // The scene is prepared before the model is asked anything.
  cadMode = mode;
  cadSceneOn = true;
  if (mode == 1) {
    // Fast mode picks whole patches: a click toggles the patch's highlight instead of
    // marking one of its triangles; freeScene gives single entities back.
    pickTargets.pickEntities = false;
    setHighlightPickedEntity(false);
    setPickToggleHighLight(true);
  }
  if (mode == 0) {
    const float levels[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    solPalette.reset(new ZubDrawPalette(levels, coolwarm, 9, true));
    scenePalette = solPalette.get();
    addPalette(solPalette.get());
    initcrdPal();
    attachData(scenePalette, 4, (const float(*)[3])crdPal, 1, idxPal, nullptr, nullptr);
  }
  setDim(3);
  initView();
  initCutPlane();
  solLocation = 1;
  ithVerSol = 1;
  nbrVerSol = mode == 0 ? 2 : 0;
  nbrEltSol = 0;
  ithEltSol = 0;
  resetPaletteParameters(nbrVerSol, 0);
  if (mode == 0) {
    setVerSolName(1, "Parameter u");
    setVerSolName(2, "Parameter v");
  }
  cutReady = false;
  ren.setFaceRendering(2);
  ren.setEdgeRendering(2);

  int nbody = 0;
  egObject** bodies = nullptr;
  const int topo = zub_CadGetTopology(model, &nbody, &bodies);
  if (topo != ZUB_CAD_SUCCESS) {
    std::printf("  EG_getTopology = %d\n", topo);
    // An empty mesh object stays: the viewer is never left without one.
    return nullptr;
  }
  std::printf("  EG_getTopology:     nBodies = %d\n", nbody);
  int nface = 0, nedge = 0;
  for (int i = 0; i < nbody; i++) {
    int n = 0;
    egObject** list = nullptr;
    int s = zub_CadGetBodyTopos(bodies[i], ZUB_CAD_FACE, &n, &list);
    if (s != ZUB_CAD_SUCCESS) {
      std::printf(" EG_getBodyTopos FAILS %d = %d \n", i, s);
      return mesh;
    }
    zub_CadFree(list);
    nface += n;
    s = zub_CadGetBodyTopos(bodies[i], ZUB_CAD_EDGE, &n, &list);
    if (s != ZUB_CAD_SUCCESS) {
      std::printf(" EG_getBodyTopos FAILS %d = %d \n", i, s);
      return mesh;
    }
    zub_CadFree(list);
    nedge += n;
  }

  // Gathered per face and per edge over every body; the point arrays stay the kernel's until
  // the tessellations are deleted below.
  std::vector<egObject*> tessellations(nbody, nullptr);
  std::vector<double*> facCrd, facPar, edgCrd;
  std::vector<float*> facNor;
  std::vector<int> facNbrVer, facNbrTri, facRef, edgNbrVer, edgRef;
  int openEdges = 0;
  std::vector<int*> facTri;
  std::vector<double> ranges;
  facCrd.reserve(nface);
  edgCrd.reserve(nedge);
  bool failed = false;
  auto release = [&]() {
    for (egObject* t : tessellations)
      if (t) zub_CadDeleteObject(t);
    for (float* n : facNor) std::free(n);
  };
  for (int i = 0; i < nbody && !failed; i++) {
    const int made = zub_CadMakeTessBody(bodies[i], params, &tessellations[i]);
    if (made != ZUB_CAD_SUCCESS) {
      tessellations[i] = nullptr;
      std::printf(" EG_makeTessBody %d = %d\n", i, made);
      // Past the memory left the whole model is refused: leaving the body out would show a
      // model with a hole as if it were whole, and the next bodies would not fit either.
      if (made == ZUB_CAD_MEMERR) {
        cadTessRefused = true;
        failed = true;
        break;
      }
      // The others are shown; the body left out is named, so that a written tessellation is
      // never taken for the whole model.
      cadBodiesLeftOut++;
      const QString line = QString::asprintf("body %d of %d could not be tessellated: %s", i + 1, nbody,
                                             tessellationFailure(made));
      std::printf("  ## ERROR: %s\n", line.toUtf8().constData());
      reportCADFailure("tessellation", line.toUtf8().constData());
      continue;
    }
    int open = 0;
    if (zub_CadGetTessOpenEdges(tessellations[i], &open) == ZUB_CAD_SUCCESS) openEdges += open;
    int n = 0;
    egObject** faces = nullptr;
    int s = zub_CadGetBodyTopos(bodies[i], ZUB_CAD_FACE, &n, &faces);
    if (s != ZUB_CAD_SUCCESS) {
      std::printf(" EG_getBodyTopos FAILS %d = %d \n", i, s);
      failed = true;
      break;
    }
    for (int j = 1; j <= n; j++) {
      int npts = 0, ntri = 0;
      const double *xyz = nullptr, *uv = nullptr;
      const int* tris = nullptr;
      s = zub_CadGetTessFace(tessellations[i], j, &npts, &xyz, &uv, &ntri, &tris);
      if (s != ZUB_CAD_SUCCESS) {
        std::printf(" EG_getTessFace FAILS %d = %d \n", i, s);
        failed = true;
        break;
      }
      // A face whose triangles miss its own area by more than the sag allows is shown as the
      // mesher left it, and said: part of it is missing (or doubled).
      double faceArea = 0, tessArea = 0;
      int misses = 0;
      if (zub_CadGetTessFaceArea(tessellations[i], j, &faceArea, &tessArea, &misses) == ZUB_CAD_SUCCESS &&
          misses) {
        const QString line = QString::asprintf(
            "face %d: its triangles have an area of %.6g, the face one of %.6g: further apart than the "
            "sag %g allows: part of the face is missing, or covered twice",
            (int)facCrd.size() + 1, tessArea, faceArea, params[1]);
        std::printf("  %%%% %s\n", line.toUtf8().constData());
        printTerm(line);
      }
      float(*normals)[3] = ComputeNormals(faces[j - 1], npts, uv);
      if (!normals) {
        // The mesh builder reads one normal array per face: a face without one is left out.
        std::printf(" NORMALS ALLOCATION FAILED\n");
        continue;
      }
      double range[4];
      int periodic = 0;
      s = zub_CadGetRange(faces[j - 1], range, &periodic);
      if (s != ZUB_CAD_SUCCESS) {
        std::printf(" EG_getRange FAILS %d = %d \n", i, s);
        std::free(normals);
        failed = true;
        break;
      }
      facRef.push_back((int)facCrd.size() + 1);
      facCrd.push_back(const_cast<double*>(xyz));
      facPar.push_back(const_cast<double*>(uv));
      facNor.push_back(&normals[0][0]);
      facNbrVer.push_back(npts);
      facNbrTri.push_back(ntri);
      facTri.push_back(const_cast<int*>(tris));
      ranges.insert(ranges.end(), range, range + 4);
    }
    zub_CadFree(faces);
    if (failed) break;
    egObject** edges = nullptr;
    s = zub_CadGetBodyTopos(bodies[i], ZUB_CAD_EDGE, &n, &edges);
    if (s != ZUB_CAD_SUCCESS) {
      std::printf(" EG_getBodyTopos FAILS %d = %d \n", i, s);
      failed = true;
      break;
    }
    zub_CadFree(edges);
    for (int m = 1; m <= n; m++) {
      int npts = 0;
      const double *xyz = nullptr, *t = nullptr;
      s = zub_CadGetTessEdge(tessellations[i], m, &npts, &xyz, &t);
      if (s != ZUB_CAD_SUCCESS) {
        std::printf(" EG_getTessEdge FAILS %d = %d \n", i, s);
        failed = true;
        break;
      }
      edgRef.push_back((int)edgCrd.size() + 1);
      edgCrd.push_back(const_cast<double*>(xyz));
      edgNbrVer.push_back(npts);
    }
  }
  if (failed) {
    release();
    if (!cadTessRefused) return mesh;
    std::printf("  ## ERROR: the tessellation with side %g, sag %g and angle %g would take more "
                "memory than is left: nothing is shown (a larger side or sag makes fewer "
                "triangles)\n",
                params[0], params[1], params[2]);
    reportCADFailure("tessellation", "it would take more memory than is left: a larger side or "
                                     "sag makes fewer triangles");
    return nullptr;
  }
  const int nbrFac = (int)facCrd.size();
  const int nbrEdg = mode == 2 ? (int)edgCrd.size() : 0;
  zub_CreateTessMeshFromMultipleArrays(mesh, nbrFac, nbrEdg, facCrd.data(), facNor.data(),
                                       facNbrVer.data(), facNbrTri.data(), facTri.data(),
                                       facRef.data(), edgNbrVer.data(), edgCrd.data(),
                                       edgRef.data(), &status);
  if (mode == 0 || mode == 1) {
    zub_CreateTessSolutionFromMultipleArrays(mesh, nbrFac, facPar.data(), ranges.data(),
                                             facNbrVer.data());
    zub_PrintMeshInfo(mesh, &status);
  } else {
    nbrVerSol = 0;
    ithVerSol = 0;
    zub_MergeVertices(mesh, nullptr, 0.0);
    setRenEdgeOn(true);
    renderNow();
  }
  release();
  std::printf("  Pre-Process CAD done in   %5.2f s \n", myTimer.elapsed() / 1000.0 - t0);
  std::printf("  Number of faces to display %d\n", nface);
  displayObjectCAD(mesh, mode);
  // Faces are never sewn: faces that share no edge (an IGES file of separate faces) keep each
  // its own points on its border, and no merge closes them; nor does anything close a model's
  // one face along edges it meets nowhere else (its border, or a seam whose two edges part).
  int loose = 0, faces = 0;
  QString note;
  if (zub_CadGetLooseFaces(model, &loose, &faces) == ZUB_CAD_SUCCESS && faces > 1 && loose > 0)
    note = QString::asprintf(
        "%d of the %d faces share no edge with another face: they are not sewn, and the "
        "tessellation is open along their edges",
        loose, faces);
  else if (faces == 1 && openEdges > 0)
    note = QString::asprintf(
        "the model's one face meets itself along none of %d of its edges: it is not sewn, and "
        "the tessellation is open along them",
        openEdges);
  if (!note.isEmpty()) {
    std::printf("  %%%% %s\n", note.toUtf8().constData());
    printTerm(note);
  }
  return mesh;
}

zub_object* ZubMeshViewer::displayObjectCAD(zub_object* mesh, int mode) {
  ZubInt_Status status = {};
  replaceMeshObject(mesh);
  updateContext();
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  if (nbrVer < 1) {
    std::printf(" No CAD to display\n");
  } else {
    double box[6];
    zub_ComputeMeshBoundingBoxVertices(obj, box, &status);
    setBoundingBox(box);
    // The CAD box (corner, then extents) starts as the model's box, the one the CAD panel
    // shows and cuts by until the user types another; the tessellation's without a model.
    double cad[6] = {box[0], box[2], box[4], box[1] - box[0], box[3] - box[2], box[5] - box[4]};
    getCADModelBox(cad);
    setCADBoundingBox(cad);
    double(*crd)[3] = (double(*)[3])obj->verCrd;
    int nbrEdg = 0, nbrTri = 0;
    zub_GetNumberOfEntities(obj, EntTyp::Edge, &nbrEdg, &status);
    zub_GetNumberOfEntities(obj, EntTyp::Triangle, &nbrTri, &status);
    int placed = 0;
    if (mode == 1) {
      placed = addPatchObjectsLst(nbrVer, crd, bbox, (float(*)[3])obj->norCrdFlt, nbrTri, &status);
    } else {
      addEdgeObjectsLst(nbrVer, crd, bbox, EntTyp::Edge, nbrEdg, true, &status);
      ZubDegreeRow row;
      for (int k = 0; k < 4; k++) {
        row.volTypes[k] = kZubDegreeTables[0].volTypes[k];
        row.volSolTypes[k] = kZubDegreeTables[0].volSolTypes[k];
      }
      placed = addSTLObjectsLst(nbrVer, crd, bbox, nbrTri, nullptr, row.volCounts, row.volTypes,
                                row.volSolTypes, true, &status);
      ZubDrawObject* vertices = makeObject(kDrawVertex, 0);
      addObject(vertices);
      attachData(vertices, nbrVer, (const double(*)[3])(crd + 1), 0, nullptr, nullptr, bbox);
    }
    if (placed == 0) {
      std::printf("  %% No surface entities found !\n");
      printTerm("No surface entities found !\n");
    }
  }
  double box[6];
  getBoundingBox(box);
  sceneCenterObj = static_cast<ZubDrawSceneCenter*>(makeObject(kDrawSceneCenter, 1));
  addObject(sceneCenterObj);
  sceneCenterObj->setVisible(false);
  double c[3] = {0.5 * (box[0] + box[1]), 0.5 * (box[2] + box[3]), 0.5 * (box[4] + box[5])};
  centerScene(c, box);
  renderNow();
  CreateCutBBox();
  std::printf("  x:[%lg %lg] y:[%lg %lg] z:[%lg %lg]\n", box[0], box[1], box[2], box[3], box[4],
              box[5]);
  if (bottom) {
    connectBottom();
    setScene();
  }
  return obj;
}

int ZubMeshViewer::addPatchObjectsLst(int nVer, double (*xyz)[3], double* box,
                                      float (*normals)[3], int nTri, ZubInt_Status* status) {
  if (nTri <= 0) return 0;
  int nbrRef = 0;
  int* refs = nullptr;
  const int* tri = obj->triIdx;
  zub_RefList* groups =
      zub_GetListOfReferences(EntTyp::Triangle, nVer, nTri, tri + 3, tri + 3 * (size_t)nTri,
                              obj->triRef + 1, obj->triRef + nTri, &nbrRef, &refs, status);
  if (!groups) nbrRef = 0;
  int* idx = ownIndexArray(3 * ((size_t)nTri + 1));
  ZubDrawObject** list = ownObjectList((size_t)nbrRef + 1);
  int placed = 0, invalid = 0;
  for (int g = 0; g < nbrRef; g++) {
    ZubDrawObject* o = makeObject(kDrawPatch, groups[g].ref);
    o->setOffset(placed);
    for (int k = 0; k < groups[g].nbrValid; k++) {
      const int t = groups[g].valid[k];
      for (int c = 0; c < 3; c++) idx[3 * placed + c] = tri[3 * t + c] - 1;
      placed++;
    }
    invalid += groups[g].nbrInvalid;
    o->setNbrEnt(groups[g].nbrValid);
    o->setIdxEnt(idx);
    o->setVisible(true);
    o->setVolSurf(true);
    list[g] = o;
  }
  ZubDrawObject* holder = makeObject(kDrawPatch, -1);
  addObject(holder);
  addDrawObject(holder);
  holder->setObjectsList(nbrRef, list);
  holder->setVisible(true);
  holder->setVolSurf(true);
  updateVBO(holder, box, nVer, xyz + 1, (const float(*)[3])(normals + 1), placed, idx);
  zub_FreeRefList(groups);
  std::free(refs);
  if (invalid > 0)
    std::printf(" %s: %d topologically invalid entities are filtered !\n", "Patch ", invalid);
  return placed;
}

zub_object* ZubMeshViewer::calldisplayModelCAD(egObject* model) {
  double box[6];
  if (zub_CadGetBoundingBox(model, box) != ZUB_CAD_SUCCESS) {
    std::printf("EG_getBoundingBox failed \n");
    return obj;
  }
  double params[3];
  defaultParameters(box, params);
  std::printf("\n  Clearing scene \n");
  freeScene();
  std::printf("\n");
  renewMeshObject();
  displayModelCAD(obj, model, params, cadMode);
  renderNow();
  return obj;
}

bool ZubMeshViewer::scaleCAD(double* transform) {
  const char* kScaling = "Scaling";
  if (!cadModel) {
    std::printf("No CAD model found \n");
    reportCADFailure(kScaling, "no CAD model is open");
    return false;
  }
  egObject *mapping = nullptr, *mapped = nullptr, *copy = nullptr;
  if (zub_CadMakeTransform(egadsContext, transform, &mapping) != ZUB_CAD_SUCCESS) {
    std::printf(" EG_makeTransform FAILS \n");
    reportCADFailure(kScaling, "the factor gives no transform: it must be a number other than 0");
    return false;
  }
  if (zub_CadCopyObject(cadModel, mapping, &mapped) != ZUB_CAD_SUCCESS) {
    std::printf(" EG_copyObject FAILS \n");
    zub_CadDeleteObject(mapping);
    reportCADFailure(kScaling, "the CAD kernel could not map the model");
    return false;
  }
  if (zub_CadCopyObject(mapped, nullptr, &copy) != ZUB_CAD_SUCCESS) {
    std::printf(" EG_copyObject FAILS \n");
    zub_CadDeleteObject(mapping);
    zub_CadDeleteObject(mapped);
    reportCADFailure(kScaling, "the CAD kernel could not copy the mapped model");
    return false;
  }
  if (zub_CadDeleteObject(mapping) != ZUB_CAD_SUCCESS) std::printf(" EG_deleteObject FAILS \n");
  if (zub_CadDeleteObject(mapped) != ZUB_CAD_SUCCESS) std::printf(" EG_deleteObject FAILS \n");
  replaceModel(copy);
  calldisplayModelCAD(cadModel);
  return true;
}

bool ZubMeshViewer::solidBooleanCAD(double* box) {
  const char* kSolidBody = "Solid Body";
  if (!cadModel) {
    std::printf("No CAD model found \n");
    reportCADFailure(kSolidBody, "no CAD model is open");
    return false;
  }
  egObject *solid = nullptr, *result = nullptr, *copy = nullptr;
  if (zub_CadMakeSolidBody(egadsContext, ZUB_CAD_BOX, box, &solid) != ZUB_CAD_SUCCESS) {
    std::printf(" EG_makeSolidBody FAILS \n");
    const bool corner = std::isfinite(box[0]) && std::isfinite(box[1]) && std::isfinite(box[2]);
    reportCADFailure(kSolidBody, corner ? "the box's extents dx, dy and dz must be numbers above 0"
                                        : "the box's corner x, y and z must be finite numbers");
    return false;
  }
  double model[6];
  const bool bounded = zub_CadGetBoundingBox(cadModel, model) == ZUB_CAD_SUCCESS;
  const bool whole = bounded && boxHoldsModel(box, model);
  const int s = whole ? ZUB_CAD_SUCCESS
                      : zub_CadSolidBoolean(cadModel, solid, ZUB_CAD_INTERSECTION, &result);
  zub_CadDeleteObject(solid);
  if (s != ZUB_CAD_SUCCESS) {
    std::printf(" EG_solidBoolean FAILS %d \n", s);
    reportCADFailure(kSolidBody, bounded && !boxMeetsModel(box, model)
                                     ? "the box holds no part of the model"
                                     : "the CAD kernel found no part of the model in the box");
    return false;
  }
  if (zub_CadCopyObject(whole ? cadModel : result, nullptr, &copy) != ZUB_CAD_SUCCESS) {
    std::printf(" EG_copyObject FAILS \n");
    if (result) zub_CadDeleteObject(result);
    reportCADFailure(kSolidBody, "the CAD kernel could not copy the model's part in the box");
    return false;
  }
  if (result) zub_CadDeleteObject(result);
  replaceModel(copy);
  calldisplayModelCAD(cadModel);
  return true;
}

// The viewer's mesh object emptied and replaced by a new one; when no new one can be made the
// emptied one stays, so the viewer always holds a mesh object.
void ZubMeshViewer::renewMeshObject() {
  if (obj) freeMeshObject(obj);
  meshEdits.clear();
  zub_object* fresh = nullptr;
  const int created = zub_NewInterface(&fresh);
  if (created != 0) std::printf(" zub_NewInterface  status %d \n", created);
  if (fresh)
    replaceMeshObject(fresh);
  else
    setScene();
}

void ZubMeshViewer::replaceModel(egObject* model) {
  if (cadModel) zub_CadDeleteObject(cadModel);
  cadModel = model;
}

void ZubMeshViewer::releaseCAD() {
  if (egadsContext) zub_CadClose(egadsContext);
  egadsContext = nullptr;
  cadModel = nullptr;
}

int ZubMeshViewer::saveModelCAD(const char* name) {
  if (!cadModel) {
    std::printf("No CAD model found \n");
    return ZUB_CAD_NULLOBJ;
  }
  // Only an errno the save itself set names its reason: one left by an earlier call would
  // name another failure.
  errno = 0;
  const int saved = zub_CadSaveModel(cadModel, name);
  const int error = errno;
  if (saved != ZUB_CAD_SUCCESS)
    reportFileFailure(ZubFileAction::Write, "CAD", name, saveFailure(saved, error));
  return saved;
}

void ZubMeshViewer::showBoxCAD(GLSLProgram program) {
  if (!glFunc) return;
  QOpenGLFunctions_4_0_Core* gl = glFunc;
  GLuint vao = 0, vbo = 0;
  gl->glGenVertexArrays(1, &vao);
  gl->glBindVertexArray(vao);
  gl->glGenBuffers(1, &vbo);
  gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  program.use();
  double centre[4];
  ZubBufferObject::boundingBox2Scaling(bbox, centre);
  const double s = scaling[3];
  program.setUniform("scaling", (float)(s / centre[3]));
  program.setUniform("trans", (float)(s * (centre[0] - scaling[0])), (float)(s * (centre[1] - scaling[1])),
                     (float)(s * (centre[2] - scaling[2])));
  program.setUniform("MVP", ren.ProjectionMatrix * ren.ModelViewMatrix);
  const double x = cadBox[0], y = cadBox[1], z = cadBox[2];
  const double X = x + cadBox[3], Y = y + cadBox[4], Z = z + cadBox[5];
  const double segments[24][3] = {
      {x, y, z}, {X, y, z}, {x, y, z}, {x, Y, z}, {X, y, z}, {X, Y, z}, {x, Y, z}, {X, Y, z},
      {x, y, Z}, {X, y, Z}, {x, y, Z}, {x, Y, Z}, {X, y, Z}, {X, Y, Z}, {x, Y, Z}, {X, Y, Z},
      {x, y, z}, {x, y, Z}, {X, y, z}, {X, y, Z}, {x, Y, z}, {x, Y, Z}, {X, Y, z}, {X, Y, Z}};
  float data[24][3];
  for (int i = 0; i < 24; i++)
    for (int c = 0; c < 3; c++) data[i][c] = (float)((segments[i][c] - scaling[c]) * s);
  gl->glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl->glDrawArrays(GL_LINES, 0, 24);
  gl->glBindVertexArray(0);
  gl->glDeleteBuffers(1, &vbo);
  gl->glDeleteVertexArrays(1, &vao);
}
