// Queries of a model's topology and geometry: bounding boxes, bodies, the faces and edges of a
// body, parameter ranges and surface evaluation.
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cstdlib>
#include <cstring>

#include "cad/cad_internal.h"

// Answers read-only questions about egObject handles by passing their stored shapes to Open
// CASCADE and returning a ZUB_CAD_* status. The zub_ entry points turn away null arguments first
// and then a handle of the wrong class, and report their results through output pointers. Face and
// edge handles come from zub_CadGetBodyTopos, which has zubCadMakeTopos build them on first use
// and keep them in the body. Those handles can then be given to the range, evaluation and bounding
// box queries.
static bool isShape(const egObject* object) {
  return object->oclass == ZUB_CAD_MODEL || object->oclass == ZUB_CAD_BODY ||
         object->oclass == ZUB_CAD_FACE || object->oclass == ZUB_CAD_EDGE;
}

int zub_CadGetBoundingBox(egObject* object, double box[6]) {
  if (!object || !box) return ZUB_CAD_NULLOBJ;
  if (!isShape(object)) return ZUB_CAD_BADOBJ;
  try {
    Bnd_Box bounds;
    // Tight to the geometry, with no tolerance added: a 10-unit box measures 10.
    BRepBndLib::AddOptimal(object->data->shape, bounds, false, false);
    // A shape without geometry leaves the box void, and Bnd_Box::Get throws on a void box.
    if (bounds.IsVoid()) return ZUB_CAD_GEOMERR;
    // Get widens the box by its gap on every side, so the gap is cleared first. The output order
    // is the three minima, then the three maxima.
    bounds.SetGap(0.0);
    bounds.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  return ZUB_CAD_SUCCESS;
}

// Lends the model's own array: the pointer leads into its bodies vector, so the caller must not
// free it, and it goes stale if that vector reallocates.
int zub_CadGetTopology(egObject* model, int* nbody, egObject*** bodies) {
  if (!model || !nbody || !bodies) return ZUB_CAD_NULLOBJ;
  if (model->oclass != ZUB_CAD_MODEL) return ZUB_CAD_BADOBJ;
  *nbody = static_cast<int>(model->data->bodies.size());
  *bodies = model->data->bodies.data();
  return ZUB_CAD_SUCCESS;
}

// Counts the faces that share no edge with another face. Sharing is topological: two faces that
// merely touch, each with its own edge, are both loose. A closed box gives 0 loose of 6.
int zub_CadGetLooseFaces(egObject* model, int* loose, int* faces) {
  if (!model || !loose || !faces) return ZUB_CAD_NULLOBJ;
  if (model->oclass != ZUB_CAD_MODEL) return ZUB_CAD_BADOBJ;
  try {
    const TopoDS_Shape& shape = model->data->shape;
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, TopAbs_FACE, all);
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    int count = 0;
    for (int f = 1; f <= all.Extent(); ++f) {
      const TopoDS_Shape& face = all(f);
      bool shares = false;
      for (TopExp_Explorer it(face, TopAbs_EDGE); it.More() && !shares; it.Next()) {
        const TopTools_ListOfShape* owners = facesOfEdge.Seek(it.Current());
        if (!owners) continue;
        // The owners include the face itself, so it must be skipped; the seam edge of a cylinder,
        // owned by that one face, does not count as shared.
        for (const TopoDS_Shape& other : *owners)
          if (!other.IsSame(face)) shares = true;
      }
      count += !shares;
    }
    *loose = count;
    *faces = all.Extent();
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  return ZUB_CAD_SUCCESS;
}

void zubCadMakeTopos(egObject* body) {
  ZubCadData* data = body->data;
  if (data->toposMade) return;
  data->toposMade = true;
  // The maps hold a shared edge once, so a box yields 12 edges although its six faces visit 24.
  // Their indices start at 1, so map index 1 becomes element 0 of the body's list.
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(data->shape, TopAbs_FACE, faces);
  TopExp::MapShapes(data->shape, TopAbs_EDGE, edges);
  for (int i = 1; i <= faces.Extent(); ++i) {
    egObject* face = zubCadNewObject(body->context, ZUB_CAD_FACE);
    face->data->shape = faces(i);
    face->data->owner = body;
    // The map keeps the orientation of the first occurrence, the one the body uses.
    face->mtype = faces(i).Orientation() == TopAbs_REVERSED ? -1 : 1;
    data->faces.push_back(face);
  }
  for (int i = 1; i <= edges.Extent(); ++i) {
    egObject* edge = zubCadNewObject(body->context, ZUB_CAD_EDGE);
    edge->data->shape = edges(i);
    edge->data->owner = body;
    // A degenerated edge has collapsed to a point, as at a sphere's pole; mtype 0 marks it.
    edge->mtype = BRep_Tool::Degenerated(TopoDS::Edge(edges(i))) ? 0 : 1;
    data->edges.push_back(edge);
  }
}

// The caller owns the returned array and releases it with free, but the handles in it are the
// body's cached ones, so repeated calls give the same pointers.
int zub_CadGetBodyTopos(egObject* body, int oclass, int* count, egObject*** list) {
  if (!body || !count || !list) return ZUB_CAD_NULLOBJ;
  if (body->oclass != ZUB_CAD_BODY) return ZUB_CAD_BADOBJ;
  if (oclass != ZUB_CAD_FACE && oclass != ZUB_CAD_EDGE) return ZUB_CAD_UNSUPPORTED;
  zubCadMakeTopos(body);
  const std::vector<egObject*>& items = oclass == ZUB_CAD_FACE ? body->data->faces : body->data->edges;
  // The extra slot keeps the request above zero bytes, so a null result means failure even for an
  // empty list.
  auto** array = static_cast<egObject**>(std::malloc((items.size() + 1) * sizeof(egObject*)));
  if (!array) return ZUB_CAD_GEOMERR;
  if (!items.empty()) std::memcpy(array, items.data(), items.size() * sizeof(egObject*));
  *count = static_cast<int>(items.size());
  *list = array;
  return ZUB_CAD_SUCCESS;
}

// A face fills range with umin, umax, vmin, vmax; an edge writes only the first two entries. In
// periodic, bit 1 stands for u and bit 2 for v: a cylinder gives 1, a torus 3.
int zub_CadGetRange(egObject* object, double range[4], int* periodic) {
  if (!object || !range || !periodic) return ZUB_CAD_NULLOBJ;
  try {
    if (object->oclass == ZUB_CAD_FACE) {
      const TopoDS_Face& face = TopoDS::Face(object->data->shape);
      BRepTools::UVBounds(face, range[0], range[1], range[2], range[3]);
      // Passing false leaves the surface unrestricted by the face's bounds, so periodicity is that
      // of the underlying surface even for a partial patch.
      BRepAdaptor_Surface surface(face, false);
      *periodic = (surface.IsUPeriodic() ? 1 : 0) | (surface.IsVPeriodic() ? 2 : 0);
      return ZUB_CAD_SUCCESS;
    }
    if (object->oclass == ZUB_CAD_EDGE) {
      const TopoDS_Edge& edge = TopoDS::Edge(object->data->shape);
      // The range is read from the edge itself here, since a degenerated edge need not have a 3D
      // curve.
      if (BRep_Tool::Degenerated(edge)) {
        BRep_Tool::Range(edge, range[0], range[1]);
        *periodic = 0;
        return ZUB_CAD_SUCCESS;
      }
      BRepAdaptor_Curve curve(edge);
      range[0] = curve.FirstParameter();
      range[1] = curve.LastParameter();
      *periodic = curve.IsPeriodic() ? 1 : 0;
      return ZUB_CAD_SUCCESS;
    }
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  return ZUB_CAD_BADOBJ;
}

int zub_CadEvaluate(egObject* face, const double uv[2], double result[18]) {
  if (!face || !uv || !result) return ZUB_CAD_NULLOBJ;
  if (face->oclass != ZUB_CAD_FACE) return ZUB_CAD_BADOBJ;
  try {
    BRepAdaptor_Surface surface(TopoDS::Face(face->data->shape), false);
    gp_Pnt p;
    gp_Vec du, dv, duu, dvv, duv;
    surface.D2(uv[0], uv[1], p, du, dv, duu, dvv, duv);
    // D2 returns dvv before duv, while the result puts duv first: with i = 4, duv lands in
    // result[12] to result[14]. Face orientation is not applied, so du and dv follow the surface
    // even on a reversed face.
    const gp_XYZ values[6] = {p.XYZ(), du.XYZ(), dv.XYZ(), duu.XYZ(), duv.XYZ(), dvv.XYZ()};
    for (int i = 0; i < 6; ++i) {
      result[3 * i] = values[i].X();
      result[3 * i + 1] = values[i].Y();
      result[3 * i + 2] = values[i].Z();
    }
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  return ZUB_CAD_SUCCESS;
}
