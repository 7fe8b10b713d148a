// Fields in the scene: a field file added to the loaded mesh, the displayed field changed and
// re-attached to every family of group objects that carries fields, and the extrema report.
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Whether the current field of the displayed kind exists.
bool fieldInRange(int location, int ithVer, int nbrVer, int ithElt, int nbrElt) {
  // Field indices count from 1, so a count of 0 rejects every index; a location other than 1
  // (vertices) or 2 (elements) has no field to show.
  if (location == 1) return ithVer >= 1 && ithVer <= nbrVer;
  if (location == 2) return ithElt >= 1 && ithElt <= nbrElt;
  return false;
}

}  // namespace

// Returns true once the new fields are in obj and shown. On each failure after the argument check
// the user is told, and obj ends up with the fields it had before.
bool ZubMeshViewer::addSolution(const char* fileName) {
  if (!obj || !fileName) return false;
  ZubInt_Status status = {};
  const double t0 = myTimer.elapsed() / 1000.0;
  // The fields wait aside in an empty record while the file is read: a file that cannot be
  // read gives them back untouched, one that is read replaces them all.
  zub_object* held = nullptr;
  // The spare record is made before anything moves, so running out of memory here leaves the
  // fields in obj.
  const int created = zub_NewInterface(&held);
  if (created != 0 || !held) {
    std::printf(" zub_NewInterface  status %d \n", created);
    reportFileFailure(ZubFileAction::Open, "Solution", fileName, "no memory to read the fields");
    return false;
  }
  zub_SwapSolutions(obj, held);
  const int r = zub_OpenSolution(obj, fileName, &status);
  if (r != 0) {
    // The swap back has to come before the free: the old fields sit in held at this point and
    // would be released with it. After the swap, held takes away whatever the failed read left in
    // obj.
    zub_SwapSolutions(obj, held);
    zub_FreeInterface(&held);
    std::printf("  zub_OpenSolution failed error %3d : %s\n", r, status.msg);
    reportFileFailure(ZubFileAction::Open, "Solution", fileName, status.msg);
    zub_PrintSolutionInfo(obj, &status);
    return false;
  }
  // The read succeeded, so the record is released together with the previous file's fields.
  zub_FreeInterface(&held);
  std::printf("  Open solution in     %5.2f s \n", myTimer.elapsed() / 1000.0 - t0);
  std::printf("  %%%% %s OPENED\n", status.fileName);
  printTerm(QString::asprintf("Solution File %s OPENED", status.fileName));
  solNam = fileName;
  zub_PrintSolutionInfo(obj, &status);
  showObjectFields();
  return true;
}

// Empties obj of its fields by swapping them into a new record and freeing that record. When no
// record can be made it returns false and the fields stay as they were.
bool ZubMeshViewer::dropObjectFields() {
  if (!obj) return false;
  zub_object* none = nullptr;
  if (zub_NewInterface(&none) != 0 || !none) return false;
  zub_SwapSolutions(obj, none);
  zub_FreeInterface(&none);
  showObjectFields();
  // No field is left in the scene: the palette bar, which would name the one before, goes too.
  solExist = false;
  return true;
}

// Brings the viewer in line with the fields obj holds now, after a file is added or the fields are
// dropped: counts and names first, then the uploads, which depend on them.
void ZubMeshViewer::showObjectFields() {
  solScaled = solShifted = false;
  setMaxDegSol(zub_GetSolutionDegMax(obj));
  nbrVerSol = zub_GetVerSolutionFieldMax(obj);
  nbrEltSol = zub_GetEltSolutionFieldMax(obj);
  resetPaletteParameters(nbrVerSol, nbrEltSol);
  // Vertex fields win when a file has both kinds: 3 vertex and 2 element fields give location 1, 0
  // and 2 give location 2. With neither, the location keeps its old value and the range check
  // further down fails on the zero count.
  if (nbrVerSol >= 1)
    solLocation = 1;
  else if (nbrEltSol >= 1)
    solLocation = 2;
  zub_SetVerSolutionFieldNames(obj, (char(*)[kSolNameSize])verSolNames);
  zub_SetEltSolutionFieldNames(obj, (char(*)[kSolNameSize])eltSolNames);
  // Step 0 keeps the index and uploads that field again from the new data. If index 5 was shown
  // and the new file has 3 fields, this call returns early and the block below clears the colours.
  updateSolution(0);
  // A file that holds fewer fields than the index shown leaves nothing to show: the colours of
  // the previous file go too, and so does the palette bar's range.
  if (!fieldInRange(solLocation, ithVerSol, nbrVerSol, ithEltSol, nbrEltSol)) {
    // The keys of solutionObjects are the group objects that carry values; taking the palette off
    // their buffers is enough here, and the carriers stay in the map.
    for (auto it = solutionObjects.constBegin(); it != solutionObjects.constEnd(); ++it)
      if (ZubBufferObject* buf = getBuffer(it.key())) buf->setPal(nullptr);
    if (ZubDrawPalette* pal = getpal()) pal->resetPalette();
  }
  if (bottom) {
    connectBottom();
    setScene();
  }
  QWidget* main = mainWindow();
  if (warpOn && main && zubViewerShell().resetAndApplyWarp)
    zubViewerShell().resetAndApplyWarp(main);
}

// Turns off display switches only: the fields in obj, the shown index and the uploaded values are
// left alone.
void ZubMeshViewer::dropFieldDisplays() {
  ren.SolOn = 0;
  ren.IsoOn = 0;
  ren.MetOn = false;
  ren.CutoffBelowOn = false;
  ren.CutoffAboveOn = false;
  showVecArrows = false;
}

// Moves the shown index by step and uploads that field again to the groups that carry it; step 0
// is a plain refresh. The order matters: index, then palette reset, then uploads, then the cut.
void ZubMeshViewer::updateSolution(int step) {
  if (!obj || miniMeshOn) return;
  updateContext();
  // The arrows and metric glyphs are drawn from the field shown: made again at the next frame,
  // also when no field is left to show (the fields dropped after a series file that could not
  // be read), so that the arrows of the field before go with it.
  vecArrowsReady = metrixReady = false;
  // Only the index of the displayed kind moves. With vertex field 3 of 3 shown, a step of 1 gives
  // t = 4 and the method returns with the index still 3 and the uploads unchanged.
  const int t = (solLocation == 1 ? ithVerSol : ithEltSol) + step;
  if (!((solLocation == 1 && t >= 1 && t <= nbrVerSol) ||
        (solLocation == 2 && t >= 1 && t <= nbrEltSol)))
    return;
  if (solLocation == 1)
    ithVerSol = t;
  else
    ithEltSol = t;
  updateBottom();
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  if (nbrVer < 1) return;
  // One row per degree, 1 to 4, so rows[d] describes degree d + 1. The types are copied out of the
  // constant tables because the update methods take plain int pointers, and volTotal lets the
  // loops below skip degrees without volume elements.
  ZubDegreeRow rows[4];
  for (int d = 0; d < 4; d++) {
    const ZubDegreeTables& tab = kZubDegreeTables[d];
    for (int k = 0; k < 4; k++) {
      rows[d].volTypes[k] = tab.volTypes[k];
      rows[d].volSolTypes[k] = tab.volSolTypes[k];
      zub_GetNumberOfEntities(obj, tab.volTypes[k], &rows[d].volCounts[k], &status);
      rows[d].volTotal += rows[d].volCounts[k];
    }
    for (int k = 0; k < 2; k++) {
      rows[d].usrCutTypes[k] = tab.usrCutTypes[k];
      rows[d].srfTypes[k] = tab.srfTypes[k];
    }
  }
  solTime = obj->time;
  solIteration = obj->iter;
  double(*crd)[3] =
      (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  // The reset comes before the uploads, which are handed this palette; done later it would discard
  // the range of the field just shown.
  if (ZubDrawPalette* pal = getpal()) pal->resetPalette();
  if (checkSurfOn)
    for (int d = 0; d < 4; d++)
      if (rows[d].volTotal > 0)
        updateSurfaceFromVolumeSolution(nbrVer, rows[d].volCounts, rows[d].volTypes,
                                        rows[d].volSolTypes, rows[d].srfTypes, &status);
  // Each plane is four doubles. Cut planes take slots from 2 upwards and cap planes follow them:
  // with 3 cut planes, the cuts use 2, 3 and 4 and the first cap uses 5.
  for (int i = 0; i < nbrUsrCutPlanes; i++)
    for (int d = 0; d < 4; d++)
      if (rows[d].volTotal > 0)
        updateCutPlaneObjects(nbrVer, crd, bbox, usrCutPlanes + 4 * i, i + 2, d + 1,
                              rows[d].volCounts, rows[d].volTypes, rows[d].volSolTypes,
                              rows[d].usrCutTypes, rows[d].srfTypes, &status);
  // Caps are updated from the degree 1 volume elements only, hence rows[0] and the fixed degree 1.
  for (int j = 0; j < nbrUsrCapPlanes; j++)
    if (rows[0].volTotal > 0)
      updateCapPlaneObjects(bbox, usrCapPlanes + 4 * j, j + 2 + nbrUsrCutPlanes, 1,
                            rows[0].volCounts, rows[0].volTypes, rows[0].volSolTypes,
                            rows[0].usrCutTypes, rows[0].srfTypes, &status);
  if (allFacesOn)
    for (int d = 0; d < 4; d++)
      if (rows[d].volTotal > 0)
        updateAllFacesVolumeObjects(nbrVer, crd, bbox, allFacesSlot(), d + 1,
                                    rows[d].volCounts, rows[d].volTypes, rows[d].volSolTypes,
                                    rows[d].usrCutTypes, rows[d].srfTypes, &status);
  const int surfaces[8] = {EntTyp::Triangle,      EntTyp::P2Triangle,      EntTyp::P3Triangle,
                           EntTyp::P4Triangle,    EntTyp::Quadrilateral,   EntTyp::Q2Quadrilateral,
                           EntTyp::Q3Quadrilateral, EntTyp::Q4Quadrilateral};
  // Must run before the loop, which passes srfVolLinks on to reach the volume element under a
  // surface element.
  linkSurfacesForElementField();
  for (int typ : surfaces) {
    int n = 0;
    zub_GetNumberOfEntities(obj, typ, &n, &status);
    // The degree picks the row, so a surface element is matched with volume elements of its own
    // degree: P3Triangle has degree 3 and uses rows[2].
    ZubDegreeRow& r = rows[zub_MshTyp2Deg(typ) - 1];
    updateSurfaceSolutionLst(nbrVer, typ, n, srfVolLinks[zubSurfaceLinkSlot(typ)], r.volCounts,
                             r.volTypes, r.volSolTypes, &status);
  }
  // The boundary polygons (slot 1); the faces of the polyhedra the cut plane crosses (slot 2)
  // are rebuilt with the cut below, and those shown on request (slot 3) carry no field.
  attachPolygonField(polygonObjects.value(-16 + 4 + 1, nullptr));
  // A visible cut is rebuilt at once. A hidden one is only marked stale, since its values still
  // belong to the field shown before.
  if (getuseCutPlane()) {
    if (getCapping())
      updateCappingPlaneEntities();
    else
      updateCutPlaneEntities();
    cutStale = false;
  } else {
    cutStale = true;
  }
}

// Uploads the current field to the group of one surface type. The return value is the valid count
// of the last reference record, not the sum: records of 10, 4 and 6 valid entities upload 20 and
// return 6.
int ZubMeshViewer::updateSurfaceSolutionLst(int nbrVer, int typ, int nbrEnt, int (*links)[6],
                                            int* volCounts, int* volTypes, int* volSolTypes,
                                            ZubInt_Status* status) {
  if (nbrEnt <= 0) return 0;
  const int deg = zub_MshTyp2Deg(typ);
  // The key must match the one used by the jacobian display for the same surfaceObjects map. It is
  // typ - 255 for degree 1 and typ itself for degree 4.
  const int key = 85 * deg + typ - 340;
  ZubDrawObject* group = surfaceObjects.value(key, nullptr);
  if (!group) std::printf("warning compobj not found key %d \n", key);
  // The values are gathered through this grouping because the group object lists its entities in
  // the same order, reference after reference; mesh order would colour the wrong elements.
  ZubRefGrouping g = zubGroupByReference(obj, typ, nbrVer, status);
  ZubSurfaceField f = gatherSurfaceField(g, typ, nbrVer, links, volCounts, volTypes, volSolTypes,
                                         ZubMismatchStyle::Short, ZubMismatchStyle::Long,
                                         ZubMismatchStyle::Long, status);
  int total = 0, nbrInvalid = 0, last = 0;
  for (int r = 0; r < g.nbrRef; r++) {
    total += g.list[r].nbrValid;
    nbrInvalid += g.list[r].nbrInvalid;
    last = g.list[r].nbrValid;
  }
  if (f.ok) {
    // The gathered rows count from 1, so the upload starts one row of f.w values in.
    if (group)
      attachData(solutionCarrier(group), group, getpal(), f.values.data() + f.w, total, f.w, true);
    else
      attachData((ZubDrawSolution*)nullptr, nullptr, getpal(), f.values.data() + f.w, total, f.w,
                 true);
  } else if (group) {
    // A plain lookup, so a group that has had no values gets no carrier just to be cleared. Null
    // palette and data with width 0 detach the old field, and the count is kept at 1 or more.
    if (ZubDrawSolution* carrier = solutionObjects.value(group, nullptr))
      attachData(carrier, group, nullptr, nullptr, total > 0 ? total : 1, 0, true);
  }
  zubReportInvalid(ZubObjTyp2DrawTyp(typ), {}, nbrInvalid, g.nodes, g.stride, false, false);
  // The list and the reference array of the grouping belong to this method, and each has its own
  // way of being released.
  zub_FreeRefList(g.list);
  std::free(g.refs);
  return last;
}

// Colours the boundary faces extracted from the volume elements. An element field reaches a face
// through its parent element, a vertex field through the face's own nodes. The result counts the
// faces visited, with or without values.
int ZubMeshViewer::updateSurfaceFromVolumeSolution(int nbrVer, int* volCounts, int* volTypes,
                                                   int* volSolTypes, int* srfTypes,
                                                   ZubInt_Status* status) {
  int handled = 0;
  for (int k = 0; k < 4; k++) {
    if (volCounts[k] <= 0) continue;
    const int d = zub_MshTyp2Deg(volTypes[k]);
    // Degree d from 1 to 4 and kind k from 0 to 3 give distinct keys from -12 (d = 1, k = 0) to 3
    // (d = 4, k = 3). The jacobian display uses the same formula on these maps.
    const int key = 4 * d + k - 16;
    for (int shape = 0; shape < 2; shape++) {
      ZubDrawObject* group = (shape == 0 ? srfTriObjects : srfQuaObjects).value(key, nullptr);
      if (!group) continue;
      int n = 0;
      int* nodes = nullptr;
      int(*parents)[3] = nullptr;
      if (!getSurfaceFromVolumeData(group, &n, &nodes, &parents)) continue;
      double* values = nullptr;
      int npf = 0;
      // Tells a missing field from one that is there but gave no values: only the first clears the
      // group below, the second leaves it with what it carried.
      bool exists = false;
      int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
      double tim = 0;
      if (solLocation == 2) {
        double* F = zub_GetSolutionsArray(obj, volSolTypes[k], ithEltSol, &nbrEnt, &kind, &ite,
                                          &tim, &deg, &nbrNod, status);
        exists = F != nullptr;
        if (F && nbrEnt != volCounts[k]) {
          std::printf("error\n");
        } else if (F) {
          bool made = false;
          // reduceField can hand back its input or a new array; made says which, and only a new
          // one is freed. F stays with the object.
          double* s = reduceField(F, kind, nbrEnt, nbrNod, &made);
          values = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
              deg, volSolTypes[k], s, srfTypes[shape], n, parents, status);
          if (made) std::free(s);
          // An element field has its own degree, deg, which sets the values per face; the vertex
          // field below uses the mesh degree d instead.
          npf = zub_SolTyp2NbrNod(shape == 0 ? SolTyp::Triangle : SolTyp::Quadrilateral, deg);
        }
      } else if (solLocation == 1) {
        double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, ithVerSol, &nbrEnt, &kind, &ite,
                                          &tim, &deg, &nbrNod, status);
        exists = F != nullptr;
        if (F && nbrEnt != nbrVer) {
          std::printf("error\n");
        } else if (F) {
          // Nodes of a face of degree d: for d = 2 a triangle has 3 * 4 / 2 = 6 and a
          // quadrilateral 3 * 3 = 9.
          npf = shape == 0 ? (d + 1) * (d + 2) / 2 : (d + 1) * (d + 1);
          double* E = zub_GetSolAtCreatedElementsFromSolAtVertices(obj, F, nbrEnt, kind, nodes,
                                                                   npf, n);
          bool made = false;
          // When no new array is made, values is E itself and is released at the end of the loop
          // body; when one is made, E has to go here.
          values = reduceField(E, kind, n, npf, &made);
          if (made) std::free(E);
        }
      }
      if (values) {
        attachData(solutionCarrier(group), group, getpal(), values + npf, n, npf, true);
      } else if (!exists) {
        if (ZubDrawSolution* carrier = solutionObjects.value(group, nullptr))
          attachData(carrier, group, nullptr, nullptr, n > 0 ? n : 1, 0, true);
      }
      // Relies on attachData being done with the array when it returns.
      std::free(values);
      std::free(nodes);
      std::free(parents);
      handled += n;
    }
  }
  return handled;
}

// For vertex fields, reports each one with the vertices where its extrema lie; for element fields,
// reports only the one shown, over all volume types.
void ZubMeshViewer::performSolutionMinMax() {
  if (!obj) return;
  ZubInt_Status status = {};
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  if (solLocation == 1) {
    for (int i = 1; i <= nbrVerSol; i++) {
      double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, i, &nbrEnt, &kind, &ite, &tim, &deg,
                                        &nbrNod, &status);
      if (!F) continue;
      if (nbrEnt != nbrVer) {
        std::printf("error\n");
        continue;
      }
      bool made = false;
      double* s = reduceField(F, kind, nbrEnt, 1, &made);
      // Starting from the infinities, the first finite value sets both ends, which is why the two
      // tests are independent. Values 4, 2, 7 give [2, 7] at vertices 2 and 3. Ties keep the
      // lowest vertex number, and a NaN fails both tests.
      double lo = INFINITY, hi = -INFINITY;
      int iLo = 0, iHi = 0;
      for (int v = 1; v <= nbrEnt; v++) {
        if (s[v] < lo) {
          lo = s[v];
          iLo = v;
        }
        if (s[v] > hi) {
          hi = s[v];
          iHi = v;
        }
      }
      if (made) std::free(s);
      std::printf("  Extrema Solution %d : [%.17g, %.17g]", i, lo, hi);
      std::printf("  Min vertex %d, Max vertex %d\n", iLo, iHi);
      // All vertex fields are printed, but solMin and solMax follow the displayed one alone.
      if (i == ithVerSol) {
        solMin = lo;
        solMax = hi;
      }
    }
  }
  if (solLocation == 2) {
    const int t = ithEltSol;
    for (int d = 0; d < 4; d++) {
      for (int k = 0; k < 4; k++) {
        const int typ = kZubDegreeTables[d].volTypes[k];
        int count = 0;
        zub_GetNumberOfEntities(obj, typ, &count, &status);
        if (count <= 0) continue;
        double* F = zub_GetSolutionsArray(obj, kZubDegreeTables[d].volSolTypes[k], t, &nbrEnt,
                                          &kind, &ite, &tim, &deg, &nbrNod, &status);
        if (!F) continue;
        if (nbrEnt != count) {
          std::printf("error\n");
          continue;
        }
        // This leaves the whole method, so the closing extrema line is not printed for a field
        // that is not scalar.
        if (kind != 1) {
          std::printf("case not scalar for elements not implemented yet \n");
          return;
        }
        for (int e = 1; e <= nbrEnt; e++) {
          float lo = FLT_MAX, hi = -FLT_MAX;
          for (int n = 0; n < nbrNod; n++) {
            // Rows count from 1: with 4 nodes per element, node 1 of element 2 is at 2 * 4 + 1 =
            // 9. The cast widens the product before it can overflow an int.
            const float v = (float)F[(size_t)e * nbrNod + n];
            lo = std::fmin(lo, v);
            hi = std::fmax(hi, v);
          }
          if (lo < solMin) solMin = lo;
          if (hi > solMax) solMax = hi;
        }
      }
    }
    std::printf("  Extrema Solution %d : [%.17g, %.17g]\n", t, solMin, solMax);
  }
}
