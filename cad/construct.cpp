// Making new shapes: transforms, copies (mapped or not), box solids and the intersection of a
// model with a solid.
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Mat.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

#include "cad/cad_internal.h"

// The twelve values are three rows of four: entries 3, 7 and 11 are the translation, the other
// nine the linear part. The output pointer is written only on success.
int zub_CadMakeTransform(egObject* context, const double m[12], egObject** transform) {
  if (!context || !m || !transform) return ZUB_CAD_NULLOBJ;
  if (context->oclass != ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  const gp_Mat linear(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]);
  const double det = linear.Determinant();
  // A NaN or infinity among the nine linear entries carries into the determinant, so this test
  // refuses it together with a singular map, before the division by the cube root below.
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return ZUB_CAD_GEOMERR;
  // A similarity (the columns orthogonal and of one length) is kept as such, so that copies
  // keep their exact surfaces; any other affine map reshapes them.
  const double scale = std::cbrt(det);
  gp_Mat normalised = linear;
  normalised.Divide(scale);
  // Divided by the cube root of its determinant, a similarity becomes a pure rotation, whose
  // product with its transpose is the identity. Scaling by 2, 2, 2 gives determinant 8, root 2 and
  // the identity; scaling by 1, 1, 8 has the same root but gives 0.25 at (1, 1) and fails.
  const gp_Mat product = normalised * normalised.Transposed();
  // Mirrors need this sign test: scaling by -1, 1, 1 has root -1, and the division leaves 1, -1,
  // -1, which would pass the loop as a rotation.
  bool similarity = scale > 0;
  for (int i = 1; i <= 3 && similarity; ++i)
    for (int j = 1; j <= 3 && similarity; ++j)
      if (std::fabs(product(i, j) - (i == j ? 1.0 : 0.0)) > 1e-12) similarity = false;
  egObject* object = zubCadNewObject(context, ZUB_CAD_TRANSFORM);
  object->data->gtrsf = gp_GTrsf(linear, gp_XYZ(m[3], m[7], m[11]));
  object->data->similarity = similarity;
  *transform = object;
  return ZUB_CAD_SUCCESS;
}

// Without a transform this is a plain duplicate. The copy is registered in the source object's
// context.
int zub_CadCopyObject(egObject* object, egObject* transform, egObject** copy) {
  if (!object || !copy) return ZUB_CAD_NULLOBJ;
  if (object->oclass != ZUB_CAD_MODEL && object->oclass != ZUB_CAD_BODY) return ZUB_CAD_BADOBJ;
  if (transform && transform->oclass != ZUB_CAD_TRANSFORM) return ZUB_CAD_BADOBJ;
  TopoDS_Shape shape;
  try {
    if (!transform) {
      BRepBuilderAPI_Copy copier(object->data->shape);
      shape = copier.Shape();
    } else if (transform->data->similarity) {
      const gp_GTrsf& g = transform->data->gtrsf;
      gp_Trsf trsf;
      // The fourth column is the translation. SetValues splits the uniform scale from the
      // rotation, so a similarity that also enlarges fits in a gp_Trsf.
      trsf.SetValues(g.Value(1, 1), g.Value(1, 2), g.Value(1, 3), g.Value(1, 4), g.Value(2, 1), g.Value(2, 2),
                     g.Value(2, 3), g.Value(2, 4), g.Value(3, 1), g.Value(3, 2), g.Value(3, 3), g.Value(3, 4));
      BRepBuilderAPI_Transform mapper(object->data->shape, trsf, true);
      if (!mapper.IsDone()) return ZUB_CAD_GEOMERR;
      shape = mapper.Shape();
    } else {
      // A gp_Trsf cannot hold unequal scaling or shear: a cylinder stretched across its axis is no
      // longer a cylinder.
      BRepBuilderAPI_GTransform mapper(object->data->shape, transform->data->gtrsf, true);
      if (!mapper.IsDone()) return ZUB_CAD_GEOMERR;
      shape = mapper.Shape();
    }
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  if (shape.IsNull()) return ZUB_CAD_GEOMERR;
  if (object->oclass == ZUB_CAD_MODEL) {
    *copy = zubCadNewModel(object->context, shape);
  } else {
    // No owner is set, unlike on the bodies zubCadNewModel makes.
    egObject* body = zubCadNewObject(object->context, ZUB_CAD_BODY);
    body->data->shape = shape;
    *copy = body;
  }
  return ZUB_CAD_SUCCESS;
}

// The data are a corner, then the lengths along x, y and z: 1, 2, 3, 10, 20, 30 spans (1, 2, 3) to
// (11, 22, 33).
int zub_CadMakeSolidBody(egObject* context, int type, const double data[6], egObject** body) {
  if (!context || !data || !body) return ZUB_CAD_NULLOBJ;
  if (context->oclass != ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  if (type != ZUB_CAD_BOX) return ZUB_CAD_UNSUPPORTED;
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(data[i])) return ZUB_CAD_RANGERR;
  if (!(data[3] > 0 && data[4] > 0 && data[5] > 0)) return ZUB_CAD_RANGERR;
  try {
    BRepPrimAPI_MakeBox maker(gp_Pnt(data[0], data[1], data[2]), data[3], data[4], data[5]);
    egObject* object = zubCadNewObject(context, ZUB_CAD_BODY);
    object->data->shape = maker.Solid();
    *body = object;
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  return ZUB_CAD_SUCCESS;
}

// The result is a separate model in the first operand's context. An intersection with edges or
// vertices but no face counts as empty.
int zub_CadSolidBoolean(egObject* model, egObject* body, int operation, egObject** result) {
  if (!model || !body || !result) return ZUB_CAD_NULLOBJ;
  if (model->oclass != ZUB_CAD_MODEL || body->oclass != ZUB_CAD_BODY) return ZUB_CAD_BADOBJ;
  if (operation != ZUB_CAD_INTERSECTION) return ZUB_CAD_UNSUPPORTED;
  TopoDS_Shape shape;
  try {
    BRepAlgoAPI_Common common(model->data->shape, body->data->shape);
    if (!common.IsDone() || common.HasErrors()) return ZUB_CAD_GEOMERR;
    shape = common.Shape();
  } catch (const Standard_Failure&) {
    return ZUB_CAD_GEOMERR;
  }
  // Nothing of the model inside the solid is a failure: there would be no model to show.
  if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More()) return ZUB_CAD_GEOMERR;
  *result = zubCadNewModel(model->context, shape);
  return ZUB_CAD_SUCCESS;
}
