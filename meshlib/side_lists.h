// Private to the mesh library: the lists of an object beside its elements (ridges, required
// vertices and edges, the links of normals and tangents), the vectors the links name, and the
// three parts of the polygon structure, as tables for the procedures that carry all of them
// (append, copy) so that a list added to the object is added once.
#ifndef ZUB_MESHLIB_SIDE_LISTS_H
#define ZUB_MESHLIB_SIDE_LISTS_H

#include <cstddef>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

// What a number in a list beside the elements names.
enum ZubNamed { zubNamesVertex, zubNamesEdge, zubNamesNormal, zubNamesTangent, zubNamedKinds };

// A list of rows of `width` numbers, counted from 1.
struct ZubSideList {
  int zub_object::*nbr;
  int zub_object::*max;   // null member: the list keeps no capacity
  int *zub_object::*idx;
  int *zub_object::*ref;  // null member: no reference
  int width;
  ZubNamed names[2];      // what each column of a row names
  const char *label;      // of the allocation message
};
const ZubSideList zubSideLists[] = {
    {&zub_object::nbrRid, &zub_object::maxRid, &zub_object::ridIdx, &zub_object::ridRef, 1,
     {zubNamesEdge, zubNamesEdge}, "ridges"},
    {&zub_object::nbrReqVer, nullptr, &zub_object::reqVer, nullptr, 1, {zubNamesVertex, zubNamesVertex},
     "required-vertex"},
    {&zub_object::nbrReqEdg, nullptr, &zub_object::reqEdg, nullptr, 1, {zubNamesEdge, zubNamesEdge},
     "required-edge"},
    {&zub_object::nbrNorAtVer, nullptr, &zub_object::norAtVer, nullptr, 2, {zubNamesVertex, zubNamesNormal},
     "normal"},
    {&zub_object::nbrTanAtVer, nullptr, &zub_object::tanAtVer, nullptr, 2, {zubNamesVertex, zubNamesTangent},
     "tangent"},
};
const size_t zubSideListCount = sizeof zubSideLists / sizeof zubSideLists[0];

// The vectors the links name: three doubles each.
struct ZubVectorList {
  int zub_object::*nbr;
  int zub_object::*max;  // null member: no capacity
  double *zub_object::*crd;
  const char *label;
};
const ZubVectorList zubVectorLists[] = {{&zub_object::nbrNor, &zub_object::maxNor, &zub_object::norCrd, "normal"},
                                        {&zub_object::nbrTan, nullptr, &zub_object::tanCrd, "tangent"}};
const size_t zubVectorListCount = sizeof zubVectorLists / sizeof zubVectorLists[0];

// The three parts of a polygon structure: a count of items, their headers (first position in
// the list, reference), the list and what its entries name.
struct ZubPolygonPart {
  int KmfPolyhedralStructure::*count;
  int (*KmfPolyhedralStructure::*hdr)[2];
  int KmfPolyhedralStructure::*length;
  int *KmfPolyhedralStructure::*list;
  bool faces;  // entries are inner polygon numbers (negative: taken reversed), else vertices
};
const ZubPolygonPart zubPolygonParts[] = {
    {&KmfPolyhedralStructure::NmbBndHdr, &KmfPolyhedralStructure::BndHdrTab, &KmfPolyhedralStructure::NmbBndVer,
     &KmfPolyhedralStructure::BndVerTab, false},
    {&KmfPolyhedralStructure::NmbInnHdr, &KmfPolyhedralStructure::InnHdrTab, &KmfPolyhedralStructure::NmbInnVer,
     &KmfPolyhedralStructure::InnVerTab, false},
    {&KmfPolyhedralStructure::NmbVolHdr, &KmfPolyhedralStructure::VolHdrTab, &KmfPolyhedralStructure::NmbVolFac,
     &KmfPolyhedralStructure::VolFacTab, true},
};

#endif  // ZUB_MESHLIB_SIDE_LISTS_H
