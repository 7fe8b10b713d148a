// Contexts and object lifetime of the CAD kernel: every object is registered in its context and
// released with it, or earlier by zub_CadDeleteObject with what it owns.
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_Version.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <cstdlib>
#include <mutex>

#include "cad/cad_internal.h"

#if defined(ZUB_SANITIZER_BUILD)
// OpenCASCADE's data-exchange sessions and message tables are process-wide objects it never
// releases; the leak checker is told to look past allocations made inside its libraries. Weak,
// so that a program linking this library may give its own list (zubel4 does, with this line).
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libTK\n"; }
#endif

void zubCadSilence() {
  static std::once_flag once;
  std::call_once(once, [] {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    messenger->ChangePrinters().Clear();
  });
}

egObject* zubCadNewObject(egObject* context, int oclass) {
  auto* object = new egObject;
  object->oclass = oclass;
  object->context = context;
  object->data = new ZubCadData;
  context->data->objects.insert(object);
  return object;
}

static egObject* newBody(egObject* context, egObject* model, const TopoDS_Shape& shape) {
  egObject* body = zubCadNewObject(context, ZUB_CAD_BODY);
  body->data->shape = shape;
  body->data->owner = model;
  model->data->bodies.push_back(body);
  return body;
}

// Bodies in a fixed order: solids; shells not in a solid; faces not in a shell; edges not in a
// face. A shape reached twice through shared sub-shapes is taken once.
egObject* zubCadNewModel(egObject* context, const TopoDS_Shape& shape) {
  egObject* model = zubCadNewObject(context, ZUB_CAD_MODEL);
  model->data->shape = shape;
  // Each kind, outside the kind before it; TopAbs_SHAPE avoids nothing.
  static const TopAbs_ShapeEnum kinds[][2] = {{TopAbs_SOLID, TopAbs_SHAPE},
                                              {TopAbs_SHELL, TopAbs_SOLID},
                                              {TopAbs_FACE, TopAbs_SHELL},
                                              {TopAbs_WIRE, TopAbs_FACE},
                                              {TopAbs_EDGE, TopAbs_WIRE}};
  TopTools_IndexedMapOfShape seen;
  for (const auto& kind : kinds)
    for (TopExp_Explorer ex(shape, kind[0], kind[1]); ex.More(); ex.Next())
      if (seen.FindIndex(ex.Current()) == 0) {
        seen.Add(ex.Current());
        newBody(context, model, ex.Current());
      }
  return model;
}

int zub_CadOpen(egObject** context) {
  if (!context) return ZUB_CAD_NULLOBJ;
  zubCadSilence();
  auto* object = new egObject;
  object->oclass = ZUB_CAD_CONTEXT;
  object->context = object;
  object->data = new ZubCadData;
  *context = object;
  return ZUB_CAD_SUCCESS;
}

static void release(egObject* object) {
  delete object->data;
  delete object;
}

int zub_CadClose(egObject* context) {
  if (!context) return ZUB_CAD_NULLOBJ;
  if (context->oclass != ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  for (egObject* object : context->data->objects) release(object);
  release(context);
  return ZUB_CAD_SUCCESS;
}

// Releases an object and what it owns, unregistering each from the context.
static void releaseTree(egObject* object) {
  ZubCadData* data = object->data;
  for (egObject* child : data->bodies) releaseTree(child);
  for (egObject* child : data->faces) releaseTree(child);
  for (egObject* child : data->edges) releaseTree(child);
  object->context->data->objects.erase(object);
  release(object);
}

int zub_CadDeleteObject(egObject* object) {
  if (!object) return ZUB_CAD_NULLOBJ;
  if (object->oclass == ZUB_CAD_CONTEXT) return ZUB_CAD_BADOBJ;
  // Faces, edges and a model's bodies live as long as what owns them.
  if (object->data->owner) return ZUB_CAD_BADOBJ;
  releaseTree(object);
  return ZUB_CAD_SUCCESS;
}

void zub_CadFree(void* pointer) { std::free(pointer); }

void zub_CadRevision(int* major, int* minor, const char** library) {
  if (major) *major = 1;
  if (minor) *minor = 0;
  if (library) *library = "OpenCASCADE " OCC_VERSION_COMPLETE;
}
