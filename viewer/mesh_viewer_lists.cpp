// Per-reference draw-object lists: one entity kind and degree of the mesh object becomes one
// group object (reference -1) holding the geometry and, for surfaces, the field of all its
// valid entities, and one per-reference object for each reference, standing for a range of
// the group object's entities. Entities naming a node outside the vertex range are left out
// and reported.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/zubmeshviewer.h"

// --- references and reports ----------------------------------------------------------------

ZubRefGrouping zubGroupByReference(zub_object* obj, int typ, int bound, ZubInt_Status* status) {
  ZubRefGrouping g;
  int nbrNod = 0;
  // Node rows count from 1: row 0 of the array is unused, so entity e starts at nodes + stride *
  // e. The rest of the builders rely on this numbering.
  g.nodes = (const int*)zub_GetIndicesArray(obj, typ, &g.count, &nbrNod, status);
  g.stride = nbrNod;
  const int* refs = zub_GetReferenceArray(obj, typ, status);
  if (!g.nodes || !refs || g.count <= 0) {
    g.count = 0;
    return g;
  }
  // The bounds handed over are the first and the last rows themselves, not one past the end. With
  // a stride of 3 and 4 entities they are nodes + 3 and nodes + 12, beside refs + 1 and refs + 4.
  g.list = zub_GetListOfReferences(typ, bound, g.count, g.nodes + g.stride,
                                   g.nodes + (size_t)g.stride * g.count, refs + 1, refs + g.count,
                                   &g.nbrRef, &g.refs, status);
  // Callers loop to nbrRef and index the list without testing it, so a missing list has to mean
  // zero references.
  if (!g.list) g.nbrRef = 0;
  return g;
}

// Prints the total and then, if lines is set, one row per entity number in firstInvalid. That
// vector may hold fewer entries than nbrInvalid, and its numbers index nodes from row 1.
void zubReportInvalid(int kind, const std::vector<int>& firstInvalid, int nbrInvalid,
                      const int* nodes, int stride, bool lines, bool cornerSplit) {
  if (nbrInvalid <= 0) return;
  const char* name = ZubDrawTyp2Str(kind);
  std::printf(" %s: %d topologically invalid entities are filtered !\n", name, nbrInvalid);
  if (!lines) return;
  // With cornerSplit a ';' parts the corner nodes from the others: 3 corners in a stride of 6
  // print nodes 0 to 2, then ';', then nodes 3 to 5. Without it corners equals stride and no ';'
  // appears.
  const int corners = cornerSplit ? ZubDrawTyp2SizP1(kind) : stride;
  for (int e : firstInvalid) {
    const int* n = nodes + (size_t)stride * e;
    std::printf(" INVALID %s %9d : [%9d", name, e, n[0]);
    for (int k = 1; k < corners && k < stride; k++) std::printf(" %9d", n[k]);
    if (stride > corners) {
      std::printf("  ;");
      for (int k = corners; k < stride; k++) std::printf(" %9d", n[k]);
    }
    std::printf("] \n");
  }
  // Ten is also the most entity numbers that buildReferenceLists collects, so the dots stand for
  // entities counted but not printed.
  if (nbrInvalid > 10) std::printf(" ... \n");
}

// --- fields of surface lists ----------------------------------------------------------------

double* ZubMeshViewer::reduceField(double* values, int kind, int nbrEnt, int nbrNod, bool* made) {
  *made = false;
  // Values of kind 1 come back as the same pointer with made left false, so the caller must not
  // free them on account of this call. For the other kinds made is true and the caller has to free
  // the result.
  if (!values || kind == 1) return values;
  *made = true;
  if (kind == 2) return zub_GetSolutionsNormArray(obj, vecComp, values, nbrEnt, nbrNod);
  return zub_GetSolutionsDetArray(obj, values, nbrEnt, nbrNod, kind);
}

// Finds one row of w values per entity, from the vertex field, the surface's own field or the
// fields of the linked volumes, then repacks the rows reference by reference. That is the order in
// which buildReferenceLists numbers the drawn entities, so both must walk the same grouping.
// Without a field, or after a count mismatch, ok stays false and nothing is attached.
ZubSurfaceField ZubMeshViewer::gatherSurfaceField(const ZubRefGrouping& g, int typ, int nbrVer,
                                                  int (*links)[6], int* volCounts,
                                                  int* volTypes, int* volSolTypes,
                                                  ZubMismatchStyle vertexStyle,
                                                  ZubMismatchStyle otherStyle,
                                                  ZubMismatchStyle perRefStyle,
                                                  ZubInt_Status* status) {
  ZubSurfaceField f;
  // The style settles only what is printed; any style other than Short or Long prints nothing. The
  // callers set f.mismatch themselves, so a silent mismatch still rejects the field.
  auto mismatch = [](ZubMismatchStyle style, int a, int b) {
    if (style == ZubMismatchStyle::Short)
      std::printf("error\n");
    else if (style == ZubMismatchStyle::Long)
      std::printf("error invalid number of solution: %d != %d \n", a, b);
  };
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  double* source = nullptr;  // one row of w values per entity, rows from 1
  std::vector<double*> temporaries;
  bool relookup = false;  // the vertex and element fields are fetched again per reference
  int relookupType = 0, relookupIndex = 0, relookupCount = 0;
  if (solLocation == 1) {
    double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, ithVerSol, &nbrEnt, &kind, &ite, &tim,
                                      &deg, &nbrNod, status);
    if (F) {
      relookup = true;
      relookupType = SolTyp::Vertex;
      relookupIndex = ithVerSol;
      relookupCount = nbrVer;
      if (nbrEnt != nbrVer) {
        mismatch(vertexStyle, nbrEnt, nbrVer);
        f.mismatch = true;
      } else {
        f.w = zub_MshTyp2Siz(typ, status);
        double* E = zub_GetSolAtElementsFromSolAtVertices(obj, F, nbrEnt, kind, g.nodes, f.w,
                                                           g.count);
        // E is registered before the reduction because a field of kind 1 makes source the same
        // pointer as E. Since made is then false, E is freed once and not twice.
        temporaries.push_back(E);
        bool made = false;
        source = reduceField(E, kind, g.count, f.w, &made);
        if (made) temporaries.push_back(source);
      }
    }
  } else if (solLocation == 2) {
    const int solTyp = zub_EntTyp2SolTyp(typ, status);
    double* F = zub_GetSolutionsArray(obj, solTyp, ithEltSol, &nbrEnt, &kind, &ite, &tim, &deg,
                                      &nbrNod, status);
    if (F) {
      relookup = true;
      relookupType = solTyp;
      relookupIndex = ithEltSol;
      relookupCount = g.count;
      if (nbrEnt != g.count) {
        mismatch(otherStyle, nbrEnt, g.count);
        f.mismatch = true;
      } else {
        f.w = nbrNod;
        // F itself never joins the temporaries; only an array that the reduction made is freed at
        // the end.
        bool made = false;
        source = reduceField(F, kind, g.count, nbrNod, &made);
        if (made) temporaries.push_back(source);
      }
    } else if (links) {
      // The volume kinds of the surface's degree, then those of other degrees its links name
      // (degree-1 triangles given as the boundary of P2 tetrahedra).
      std::vector<int> types(volTypes, volTypes + 4), solTypes(volSolTypes, volSolTypes + 4),
          counts(volCounts, volCounts + 4);
      // Link rows also count from 1, and column 0 holds the volume type, with zero or less meaning
      // none. Searching the growing vector adds each further type once, and the three vectors stay
      // parallel so that index k means the same type in all of them.
      for (int j = 1; j <= g.count; j++) {
        const int t = links[j][0];
        if (t <= 0 || std::find(types.begin(), types.end(), t) != types.end()) continue;
        // The count of an extra type reports into its own status, which keeps the caller's status
        // untouched by this lookup.
        ZubInt_Status local = {};
        int n = 0;
        zub_GetNumberOfEntities(obj, t, &n, &local);
        types.push_back(t);
        solTypes.push_back(zub_EntTyp2SolTyp(t, &local));
        counts.push_back(n);
      }
      const int nbrKinds = (int)types.size();
      std::vector<double*> vol((size_t)nbrKinds, nullptr);
      std::vector<int> degs((size_t)nbrKinds, -1);
      int maxDeg = -1;
      bool oneDegree = true;
      for (int k = 0; k < nbrKinds; k++) {
        double* V = zub_GetSolutionsArray(obj, solTypes[k], ithEltSol, &nbrEnt, &kind, &ite,
                                          &tim, &deg, &nbrNod, status);
        // A type without a field keeps a null entry and degree -1, so the arrays passed on still
        // line up with types.
        if (!V) continue;
        if (nbrEnt != counts[k]) {
          mismatch(otherStyle, nbrEnt, counts[k]);
          f.mismatch = true;
          continue;
        }
        bool made = false;
        vol[k] = reduceField(V, kind, counts[k], nbrNod, &made);
        if (made) temporaries.push_back(vol[k]);
        // This has to run before maxDeg is raised. For degrees 1 then 2 it compares 2 with 1 and
        // clears the flag; after the update it would compare 2 with 2 and miss the difference.
        oneDegree = oneDegree && (maxDeg < 0 || deg == maxDeg);
        degs[k] = deg;
        if (deg > maxDeg) maxDeg = deg;
      }
      // maxDeg is still -1 when no volume type had a usable field. A mismatch in a single type
      // drops the field for the whole surface.
      if (maxDeg >= 0 && !f.mismatch) {
        // Fields of several degrees are each read at their own degree and raised to the
        // largest: read at the largest, the lower ones would be read past their rows.
        double* S = oneDegree ? zub_GetSurfaceSolutionFromVolumeSolution(
                                    maxDeg, solTypes.data(), vol.data(), types.data(), nbrKinds,
                                    typ, g.count, links, status)
                              : zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(
                                    degs.data(), maxDeg, maxDeg, solTypes.data(), vol.data(),
                                    types.data(), nbrKinds, typ, g.count, links, status);
        temporaries.push_back(S);
        source = S;
        // The row width follows the degree of the field, not that of the geometry, so it may
        // differ from the entity's node count.
        f.w = zub_SolTyp2NbrNod(zub_EntTyp2SolTyp(typ, status), maxDeg);
      }
    }
  }
  // Per reference: its rows, in the order of the group object's entities.
  if (source && f.w > 0) f.values.assign((size_t)f.w * (size_t)(g.count + 1), 0.0);
  // Row 0 stays zero, and row runs on across references instead of restarting. With w = 3 and
  // valid entities {2, 5} then {1}, rows 1, 2 and 3 hold entities 2, 5 and 1, the last starting at
  // values[9].
  size_t row = 1;
  for (int r = 0; r < g.nbrRef; r++) {
    // This second lookup only repeats the mismatch message for each reference; neither the values
    // nor f.mismatch depend on it.
    if (relookup) {
      int n = 0, kd = 0, it = 0, dg = 0, nn = 0;
      double tm = 0;
      if (zub_GetSolutionsArray(obj, relookupType, relookupIndex, &n, &kd, &it, &tm, &dg, &nn,
                                status) &&
          n != relookupCount)
        mismatch(perRefStyle, n, relookupCount);
    }
    if (!source || f.w <= 0) continue;
    const zub_RefList& rec = g.list[r];
    for (int i = 0; i < rec.nbrValid; i++, row++)
      std::memcpy(&f.values[row * f.w], source + (size_t)rec.valid[i] * f.w,
                  sizeof(double) * f.w);
  }
  f.ok = source && f.w > 0 && !f.mismatch;
  // source may point into one of these arrays, so they can go only after the rows are copied into
  // f.values.
  for (double* t : temporaries) std::free(t);
  return f;
}

// --- the list builders -------------------------------------------------------------------------

int ZubMeshViewer::buildReferenceLists(const ZubListRequest& q, ZubInt_Status* status) {
  int nbrEdg = 0, edgNod = 0;
  const int* edges = nullptr;
  // A ridge names an edge, not a vertex, so its entries are checked against the number of edges
  // instead.
  int bound = q.nbrVer;
  if (q.ridges) {
    edges = (const int*)zub_GetIndicesArray(obj, EntTyp::Edge, &nbrEdg, &edgNod, status);
    bound = nbrEdg;
  }
  ZubRefGrouping g = zubGroupByReference(obj, q.typ, bound, status);
  const int kind = q.kind;
  const int outStride = q.ridges ? 2 : g.stride;
  if (q.volumeMessages && q.count > 0) std::printf("nbrEnt = %d \n", q.count);
  // Unlike the source rows, the rows written here count from 0: the first valid entity lands at
  // the start of the array.
  int* reordered = ownIndexArray((size_t)outStride * ((size_t)g.count + 1));
  ZubDrawObject** perRef = ownObjectList((size_t)g.nbrRef);
  ZubSurfaceField field;
  if (q.withField)
    field = gatherSurfaceField(g, q.typ, q.nbrVer, q.links, q.volCounts, q.volTypes,
                               q.volSolTypes, q.vertexStyle, q.otherStyle, q.perRefStyle, status);
  if (q.volumeMessages) std::printf("nbrRef = %d \n", g.nbrRef);
  std::vector<double> flat;
  // Each triangle takes 3 corners of 5 numbers: three coordinates and two weights.
  if (q.flatTriangles) flat.reserve((size_t)15 * g.count);
  std::vector<int> firstInvalid;
  int total = 0, nbrInvalid = 0;
  int refMin = 0, refMax = 0;
  for (int r = 0; r < g.nbrRef; r++) {
    const zub_RefList& rec = g.list[r];
    ZubDrawObject* o = makeObject(kind, g.refs[r]);
    perRef[r] = o;
    if (!o) continue;
    if (q.registerPerRef) addObject(o);
    // The offset is taken before the inner loop advances total. References with 4 and 3 valid
    // entities get offsets 0 and 4, and the group then spans 7.
    o->setOffset(total);
    for (int i = 0; i < rec.nbrValid; i++) {
      const int e = rec.valid[i];
      int* out = reordered + (size_t)outStride * total;
      if (q.ridges) {
        // Edge rows count from 1 with two nodes each, so edge 1 is read from entries 2 and 3. The
        // ridge is thereby drawn from the edge's two vertices.
        const int edge = g.nodes[e];
        out[0] = edges[2 * (size_t)edge];
        out[1] = edges[2 * (size_t)edge + 1];
      } else {
        std::memcpy(out, g.nodes + (size_t)g.stride * e, sizeof(int) * g.stride);
      }
      if (q.flatTriangles) {
        static const double kWeights[3][2] = {{1, 0}, {0, 1}, {0, 0}};
        for (int c = 0; c < 3; c++) {
          const double* p = q.crd[g.nodes[(size_t)g.stride * e + c]];
          flat.insert(flat.end(), {p[0], p[1], p[2], kWeights[c][0], kWeights[c][1]});
        }
      }
      total++;
    }
    o->setNbrEnt(rec.nbrValid);
    // The object receives the whole shared array, not a slice of it; its offset and entity count
    // mark out its range.
    if (q.indexPerRef) o->setIdxEnt(reordered);
    o->setVisible(q.perRefVisible);
    // At most ten invalid entities are remembered over all references together, while nbrInvalid
    // goes on counting the rest.
    for (int i = 0; i < rec.nbrInvalid && (int)firstInvalid.size() < 10; i++)
      firstInvalid.push_back(rec.invalid[i]);
    nbrInvalid += rec.nbrInvalid;
    if (r == 0 || g.refs[r] < refMin) refMin = g.refs[r];
    if (r == 0 || g.refs[r] > refMax) refMax = g.refs[r];
  }
  // The group comes after the loop because it needs the final total and the filled list of
  // per-reference objects.
  ZubDrawObject* group = makeObject(kind, -1);
  if (group) {
    addObject(group);
    addDrawObject(group);
    group->setObjectsList(g.nbrRef, perRef);
    group->setVisible(true);
    if (q.volumeMessages) std::printf("attachData vol \n");
    if (q.flatTriangles)
      attachData(group, obj, 3 * total, (double(*)[5])flat.data(), nullptr, q.box);
    else
      attachData(group, q.nbrVer, (const double(*)[3])(q.crd + 1), total, reordered, nullptr,
                 q.box);
    // Lets the calling builder file the group in its own table by degree and type; the call is
    // made before this method returns.
    if (q.fileGroup) q.fileGroup(this, group);
  }
  // refLine is used as a printf format, so it must take one string and three ints, in this order.
  if (q.verbose && q.refLine)
    std::printf(q.refLine, ZubDrawTyp2Str(kind), g.nbrRef, refMin, refMax);
  if (group && field.ok && q.withField && q.attachField) {
    // Adding field.w skips the unused row 0, so the first row attached belongs to the first drawn
    // entity.
    ZubDrawSolution* carrier = solutionCarrier(group);
    attachData(carrier, group, getpal(), field.values.data() + field.w, total, field.w, true);
  }
  zubReportInvalid(kind, firstInvalid, nbrInvalid, g.nodes, g.stride, q.invalidLines,
                   q.cornerSplit);
  // The three keep pointers are set together or not at all. When set, the list and the reference
  // values pass to the caller's slots, to be freed there before the next build; otherwise they are
  // freed here.
  if (q.keepList) {
    *q.keepList = g.list;
    *q.keepRefs = g.refs;
    *q.keepNbrRef = g.nbrRef;
  } else {
    zub_FreeRefList(g.list);
    std::free(g.refs);
  }
  // The result counts the entities placed in the group, so it falls below the requested count when
  // some were filtered.
  return total;
}

int ZubMeshViewer::addSurfaceObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ,
                                        int count, int (*links)[6], int* volCounts,
                                        int* volTypes, int* volSolTypes, bool verbose,
                                        ZubInt_Status* status) {
  if (count == 0) return 0;
  ZubListRequest q(nbrVer, crd, box, typ, ZubObjTyp2DrawTyp(typ), count);
  q.links = links;
  q.volCounts = volCounts;
  q.volTypes = volTypes;
  q.volSolTypes = volSolTypes;
  q.verbose = verbose;
  q.withField = true;
  q.refLine = "  Number of references list created %16s %9d [%9d, %9d] \n";
  // A type without a positive slot keeps no list, and buildReferenceLists frees the one it made.
  const int slot = zubSurfaceRefSlot(typ);
  if (slot > 0) {
    // The slot still owns the list of an earlier build, which would leak if it were simply
    // overwritten. The cleared fields leave no dangling pointer until the new list is stored.
    zub_FreeRefList(srfRefLst[slot]);
    std::free(srfRefVal[slot]);
    srfRefLst[slot] = nullptr;
    srfRefVal[slot] = nullptr;
    nbrSrfRefLst[slot] = 0;
    q.keepList = &srfRefLst[slot];
    q.keepRefs = &srfRefVal[slot];
    q.keepNbrRef = &nbrSrfRefLst[slot];
  }
  const int deg = zub_MshTyp2Deg(typ);
  q.fileGroup = [deg, typ](ZubMeshViewer* v, ZubDrawObject* group) {
    v->addDrawSurface(deg, typ, -1, group);
  };
  return buildReferenceLists(q, status);
}

int ZubMeshViewer::addEdgeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ,
                                     int count, bool verbose, ZubInt_Status* status) {
  if (count <= 0) return 0;
  ZubListRequest q(nbrVer, crd, box, typ, ZubObjTyp2DrawTyp(typ), count);
  q.verbose = verbose;
  // Per-reference edges start with the current edge setting; setedgesvisible applies later changes
  // to the same objects through the group's list.
  q.perRefVisible = ren.EdgeOn;
  q.cornerSplit = false;
  q.refLine = "  Number of references list created %16s %9d [%9d, %9d] \n";
  const int deg = zub_MshTyp2Deg(typ);
  // Only degrees 1 to 4 have a slot, at index degree - 1; lists of other degrees are freed after
  // the build.
  if (deg >= 1 && deg <= 4) {
    const int slot = deg - 1;
    zub_FreeRefList(edgRefLst[slot]);
    std::free(edgRefVal[slot]);
    q.keepList = &edgRefLst[slot];
    q.keepRefs = &edgRefVal[slot];
    q.keepNbrRef = &nbrEdgRefLst[slot];
  }
  q.fileGroup = [deg, typ](ZubMeshViewer* v, ZubDrawObject* group) {
    v->addDrawEdge(deg, typ, 0, group);
  };
  return buildReferenceLists(q, status);
}

int ZubMeshViewer::addCornerObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ,
                                       int count, ZubInt_Status* status) {
  if (count <= 0) return 0;
  ZubListRequest q(nbrVer, crd, box, typ, kDrawCorner, count);
  // The per-reference corner objects are not passed to addObject and are handed on only through
  // the group's list.
  q.registerPerRef = false;
  return buildReferenceLists(q, status);
}

int ZubMeshViewer::addRidgeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ,
                                      int count, ZubInt_Status* status) {
  if (count <= 0) return 0;
  ZubListRequest q(nbrVer, crd, box, typ, kDrawRidge, count);
  // Makes the builder replace each edge number by that edge's two vertices and check against the
  // edge count.
  q.ridges = true;
  return buildReferenceLists(q, status);
}

int ZubMeshViewer::addVolumeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ,
                                       int count, ZubInt_Status* status) {
  std::printf("addVolumeObjectsLst \n");
  int total = 0;
  if (count > 0) {
    ZubListRequest q(nbrVer, crd, box, typ, kDrawVolTetrahedron, count);
    q.volumeMessages = true;
    q.perRefStyle = ZubMismatchStyle::Silent;  // a mismatch is told once
    q.invalidLines = false;
    // The field is gathered but, with attachField off, not attached: what remains of it is the
    // message about a wrong number of values.
    q.withField = true;
    q.attachField = false;
    total = buildReferenceLists(q, status);
  }
  std::printf("addVolumeObjectsLst done\n");
  return total;
}

void ZubMeshViewer::setVolumeObjects() {
  if (!obj) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0, nbrTet = 0;
  double(*crd)[3] = (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  zub_GetNumberOfEntities(obj, EntTyp::Tetrahedron, &nbrTet, &status);
  std::printf("setVolumeObjects \n");
  // The flag makes this a one-time build: later calls skip it while the flag stays set, even if
  // the mesh had no tetrahedra.
  if (!volumeObjects) addVolumeObjectsLst(nbrVer, crd, bbox, EntTyp::Tetrahedron, nbrTet, &status);
  volumeObjects = true;
}
