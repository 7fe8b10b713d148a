// Scene building: one mesh object turned into the whole scene of the viewer, family by family,
// in the one order that decides which objects exist and which fall-backs apply.
#include <cstdio>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

// Installs a mesh and rebuilds the scene around it: box, dimension and palettes first, then cuts,
// surfaces, edges, polygons and points. The running total gathers what the builders return, and a
// zero total triggers two fall-backs at different moments, so moving a builder across either test
// changes the outcome. Volume tables are gathered once per degree and shared by the cut and
// surface builders. The result is null only when no mesh is installed; a mesh without vertices is
// returned with no scene built.
zub_object* ZubMeshViewer::displayObject(zub_object* object, bool verbose) {
  ZubInt_Status status = {};
  replaceMeshObject(object);
  if (!obj) return nullptr;
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  if (nbrVer < 1) {
    std::printf(" zub_displayObject : Mesh with no vertices\n");
  } else {
    updateContext();
    // A box the parameter file gave is kept, and the file that gave it named (the library's
    // own line names "default.zubel" whatever file it was).
    bool boxed = true;
    if (bboxFromFile)
      std::printf("  Use bounding box given in %s file \n", bboxFile.c_str());
    else
      boxed = zub_ComputeMeshBoundingBox(obj, bbox, 0, &status) == 0;
    // The box is printed when it came from a file or was computed without error, and only in
    // verbose mode.
    if (boxed && verbose)
      std::printf("  x:[%lg %lg] y:[%lg %lg] z:[%lg %lg]\n", bbox[0], bbox[1], bbox[2], bbox[3],
                  bbox[4], bbox[5]);
    int meshDim = 3;
    zub_GetDimension(obj, &meshDim, &status);
    setDim(meshDim);
    setBoundingBox(bbox);
    createCenterScene();
    CreateCutBBox();

    // A scene built without a load (a reload of a fresh viewer) gets the default palettes.
    if (!solPalette) solPalette.reset(new ZubDrawPalette(cm, numberOfSubIsolines));
    // An existing palette is kept, so a rebuild does not reset it. The viewer goes on owning it;
    // the calls below receive a plain pointer.
    if (!jacPalette) jacPalette.reset(new ZubDrawPalette(cm, numberOfJacSubIsolines));
    if (!valPalette) valPalette.reset(new ZubDrawPalette(cm, 0));
    addPalette(solPalette.get());
    addJacPalette(jacPalette.get());
    addValPalette(valPalette.get());
    attachData(scenePalette, 4, (const float(*)[3])crdPal, 1, idxPal, nullptr, nullptr);

    const int nbrVerFields = zub_GetVerSolutionFieldMax(obj);
    nbrVerSol = nbrVerFields;
    // Asking for field 5 of 3 falls back to field 1. With no fields at all the requested number is
    // left as it is.
    if (ithVerSol > nbrVerSol && nbrVerSol > 0) {
      ithVerSol = 1;
      std::printf("  Solution at vertices: \n");
      std::printf("  Warning: wrong displayfield given (larger than the number of fields) \n");
      std::printf("  Display Solution Field %d instead\n", 1);
      std::printf("  Note that the first field is displayed with displayfield equal to 1\n");
    }
    nbrEltSol = zub_GetEltSolutionFieldMax(obj);
    if (ithEltSol > nbrEltSol && nbrEltSol > 0) {
      ithEltSol = 1;
      std::printf("  Solution at elements: \n");
      std::printf("  Warning: wrong displayfield given (larger than the number of fields) \n");
      std::printf("  Display Solution Field %d instead\n", 1);
      std::printf("  Note that the first field is displayed with displayfield equal to 1\n");
    }
    resetPaletteParameters(nbrVerSol, nbrEltSol);
    zub_SetVerSolutionFieldNames(obj, (char(*)[kSolNameSize])verSolNames);
    zub_SetEltSolutionFieldNames(obj, (char(*)[kSolNameSize])eltSolNames);
    // Vertex fields take precedence over element fields; if neither exists, solLocation keeps its
    // former value.
    if (nbrVerSol >= 1)
      solLocation = 1;
    else if (nbrEltSol >= 1)
      solLocation = 2;

    // Coordinates, 1-based. A mesh kept in single precision is widened for the builders.
    int nbrNod = 0;
    // crd may point into this vector, so it has to live until the last builder has run.
    std::vector<double> widened;
    double(*crd)[3] = (double(*)[3])obj->verCrd;
    if (!obj->verCrd && obj->verCrdFlt) {
      // Row 0 is unused and stays zero. Copying starts at index 3, the x of vertex 1, and the
      // array holds nbrVer + 1 rows.
      widened.assign(3 * ((size_t)nbrVer + 1), 0.0);
      for (size_t i = 3; i < widened.size(); i++) widened[i] = obj->verCrdFlt[i];
      crd = (double(*)[3])widened.data();
    }
    zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);

    int total = 0;
    // The reconstruction runs before the entity counts are read, so the counts used below are
    // those after it.
    if (checkSurfOn) {
      total += setSurfaceFromVolume(nbrVer, crd, &status);
      srfCheckDone = true;
    }

    // rows[d] describes degree d + 1. volTotal is only added to here, so the row type has to start
    // it at zero.
    ZubDegreeRow rows[4];
    bool anyVolume = false;
    for (int d = 0; d < 4; d++) {
      const ZubDegreeTables& t = kZubDegreeTables[d];
      ZubDegreeRow& r = rows[d];
      for (int k = 0; k < 4; k++) {
        r.volTypes[k] = t.volTypes[k];
        r.volSolTypes[k] = t.volSolTypes[k];
        zub_GetNumberOfEntities(obj, t.volTypes[k], &r.volCounts[k], &status);
        r.volTotal += r.volCounts[k];
      }
      for (int k = 0; k < 2; k++) {
        r.usrCutTypes[k] = t.usrCutTypes[k];
        r.srfTypes[k] = t.srfTypes[k];
      }
      anyVolume = anyVolume || r.volTotal > 0;
    }
    auto count = [&](int typ) {
      int n = 0;
      zub_GetNumberOfEntities(obj, typ, &n, &status);
      return n;
    };

    // The warning is for meshes with volume elements, and srfCheckDone keeps later rebuilds from
    // repeating it.
    if (!checkSurfOn && !srfCheckDone) {
      if (anyVolume) {
        std::printf("  %%%% WARNING: the surface reconstruction is not active.\n");
        printTerm(
            "WARNING: the surface reconstruction is not active.\nMake sure that no surface entity "
            "is missing in the mesh/solution files\nIf it is the case, you may launch the surface "
            "reconstruction mode from utilities");
      }
      srfCheckDone = true;
    }
    // Slots are numbered consecutively from 2: with two cut planes, one cap plane and one
    // isosurface, the cuts take 2 and 3, the cap 4 and the isosurface 5. Each plane is four
    // numbers.
    for (int i = 0; i < nbrUsrCutPlanes; i++)
      for (int d = 0; d < 4; d++)
        if (rows[d].volTotal > 0)
          total += updateCutPlaneObjects(nbrVer, crd, bbox, usrCutPlanes + 4 * i, i + 2, d + 1,
                                         rows[d].volCounts, rows[d].volTypes, rows[d].volSolTypes,
                                         rows[d].usrCutTypes, rows[d].srfTypes, &status);
    // Cap planes and isosurfaces are built from degree-1 volume elements only, while cut planes
    // cover all four degrees.
    if (rows[0].volTotal > 0) {
      for (int j = 0; j < nbrUsrCapPlanes; j++)
        total += addCapPlaneObjects(bbox, usrCapPlanes + 4 * j, nbrUsrCutPlanes + 2 + j, 1,
                                    rows[0].volCounts, rows[0].volTypes, rows[0].volSolTypes,
                                    rows[0].usrCutTypes, rows[0].srfTypes, &status);
      for (int k = 0; k < nbrIsosurfaces; k++)
        total += updateIsosurfacesObjects(bbox, isosurfaces[k],
                                          nbrUsrCutPlanes + nbrUsrCapPlanes + 2 + k, 1,
                                          rows[0].volCounts, rows[0].volTypes,
                                          rows[0].usrCutTypes, rows[0].srfTypes, &status);
    }
    if (allFacesOn)
      for (int d = 0; d < 4; d++)
        if (rows[d].volTotal > 0)
          total += updateAllFacesVolumeObjects(nbrVer, crd, bbox, allFacesSlot(), d + 1,
                                               rows[d].volCounts, rows[d].volTypes,
                                               rows[d].volSolTypes, rows[d].usrCutTypes,
                                               rows[d].srfTypes, &status);

    const double tObjects = myTimer.elapsed() / 1000.0;
    // The links must be ready first, because the surface builders below receive them in
    // srfVolLinks.
    linkSurfacesForElementField();
    total += addSTLObjectsLst(nbrVer, crd, bbox, count(EntTyp::Triangle), srfVolLinks[0],
                              rows[0].volCounts, rows[0].volTypes, rows[0].volSolTypes, verbose,
                              &status);
    struct SurfaceStep {
      int typ, deg;
    };
    // Degree-1 triangles are absent because addSTLObjectsLst has just handled them.
    const SurfaceStep surfaces[] = {
        {EntTyp::P2Triangle, 2},      {EntTyp::P3Triangle, 3},      {EntTyp::P4Triangle, 4},
        {EntTyp::Quadrilateral, 1},   {EntTyp::Q2Quadrilateral, 2}, {EntTyp::Q3Quadrilateral, 3},
        {EntTyp::Q4Quadrilateral, 4}};
    for (const SurfaceStep& s : surfaces) {
      // A surface is paired with the volume elements of its own degree: deg 2 uses rows[1].
      ZubDegreeRow& r = rows[s.deg - 1];
      total += addSurfaceObjectsLst(nbrVer, crd, bbox, s.typ, count(s.typ),
                                    srfVolLinks[zubSurfaceLinkSlot(s.typ)], r.volCounts,
                                    r.volTypes, r.volSolTypes, verbose, &status);
    }
    // At this point total covers cuts and surfaces only. If they gave nothing, edge rendering is
    // turned on before the edge objects are built.
    if (total == 0) setRenEdgeOn(true);
    for (int typ : {EntTyp::Edge, EntTyp::P2Edge, EntTyp::P3Edge, EntTyp::P4Edge})
      total += addEdgeObjectsLst(nbrVer, crd, bbox, typ, count(typ), verbose, &status);
    total += addBoundaryPolygons(nbrVer, crd, &status);
    if (verbose)
      std::printf("\n  Add Objects done in  %5.2f s \n", myTimer.elapsed() / 1000.0 - tObjects);

    // The vertex object is not counted in total. It is filled from crd + 1, so its index 0 is
    // vertex 1, which is what reportPicking relies on.
    ZubDrawObject* vertices = makeObject(kDrawVertex, 0);
    addObject(vertices);
    attachData(vertices, nbrVer, (const double(*)[3])(crd + 1), 0, nullptr, nullptr, bbox);

    // This second test also counts edges and boundary polygons, so a mesh of edges alone can turn
    // edge rendering on without being reported as empty.
    if (total == 0) {
      std::printf("  %% No surface entities found !\n");
      printTerm("No surface entities found !\n");
    }
    addCornerObjectsLst(nbrVer, crd, bbox, EntTyp::Corner, count(EntTyp::Corner), &status);
    addRidgeObjectsLst(nbrVer, crd, bbox, EntTyp::Ridge, count(EntTyp::Ridge), &status);
    if (bottom) {
      connectBottom();
      setScene();
    }
    QWidget* main = mainWindow();
    // Warping rebuilds the scene through this same method, so the warpOn test stops a rebuild from
    // starting another warp. restoreCoordinates keeps the flag set during its rebuild for that
    // reason.
    if (warpField > 0 && !warpOn && main && zubViewerShell().setwarpVec)
      zubViewerShell().setwarpVec(main);
  }
  // This lies outside the vertex test, so it also runs for a mesh with no vertices.
  if (renumInfo) zub_EvaluateRenumbering(obj, &status);
  return obj;
}
