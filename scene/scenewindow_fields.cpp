// Field upload: solution, jacobian and per-element value fields of a draw object become
// Bezier control values in a texture buffer of its buffer object, with the palette that
// colours them.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "bezier/bezier.h"
#include "scene/zubscenewindow.h"

namespace {

// Field degree by npe for one element shape: npe of degree d is count(d).
int degreeOf(int npe, int (*count)(int)) {
  // Tries degrees 0 to 10 in rising order and returns the first whose node count is npe. A count
  // that fits no degree, or a degree above 10, falls through to -1, which the callers treat as a
  // rejected field.
  for (int d = 0; d <= 10; d++)
    if (count(d) == npe) return d;
  return -1;
}
// The same npe means different degrees on different shapes: 6 nodes are degree 5 on an edge and
// degree 2 on a triangle, since 3 * 4 / 2 = 6, and fit no quad degree, since the counts go 1, 4,
// 9.
int edgeNodes(int d) { return d + 1; }
int triangleNodes(int d) { return (d + 1) * (d + 2) / 2; }
int quadNodes(int d) { return (d + 1) * (d + 1); }

// Both ends of a range are included, so a single kind is written as {36, 36}.
bool inRanges(int kind, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& r : ranges)
    if (kind >= r.first && kind <= r.second) return true;
  return false;
}

// The three field kinds differ only in names, messages and the buffer slots they fill.
enum FieldKind { kSolution, kJacobian, kValue };

// Message texts of one field kind; checkField(), fieldKindOk() and the attachData() overloads
// print them.
struct FieldWords {
  const char* provideBoth;
  const char* provideField;
  const char* objectWord;  // " warning : attachData: <word> object "
  const char* notType;
  const char* invalidEntities;
  const char* invalidNodes;
};

// Indexed by FieldKind, so the rows must stay in the order of that enum.
const FieldWords kFieldWords[3] = {
    {"please provide a ZubDrawObject and a ZubDrawSolution", "please provide a ZubDrawSolution",
     "solution", " : this is not a solution type", " Invalid number of entities for solution object ",
     " Invalid number of nodes for solution object"},
    {"please provide a ZubDrawObject and a ZubDrawJacobian", "please provide  a ZubDrawJacobian",
     "jacobian", " : this is not a jacobian type", " Invalid number of entities for jacobian object ",
     " Invalid number of nodes for jacobian object"},
    {"please provide a ZubDrawObject and a ZubDrawValue", "please provide a ZubDrawValue", "value",
     " : this is not a value type", " Invalid number of entities for value object ",
     " Invalid number of nodes for value object"},
};

// Step 1 of every field upload: both objects given; -1 after the message.
int checkField(FieldKind fk, ZubDrawObject* field, ZubDrawObject* obj) {
  const FieldWords& w = kFieldWords[fk];
  if (!field || !obj) {
    std::cout << w.provideBoth << std::endl;
    if (!field) std::cout << w.provideField << std::endl;
    if (!obj) std::cout << "please provide a ZubDrawObject" << std::endl;
    return -1;
  }
  return 0;
}

}  // namespace

// Degree of a field with npe values per element on an object of this kind, or -1 if the count does
// not fit. The kind selects the shape's counting rule; the ranges do not overlap, so the order of
// the tests does not matter. Kind 8 with npe 6 gives 2, kind 12 with npe 6 gives -1. Degree 0
// means one value per element.
int ZubSolDeg(int kind, int npe) {
  if (inRanges(kind, {{3, 5}, {36, 36}, {77, 80}})) return degreeOf(npe, edgeNodes);
  if (inRanges(kind, {{7, 9}, {37, 37}, {40, 43}, {49, 52}, {57, 60}, {69, 72}}))
    return degreeOf(npe, triangleNodes);
  if (inRanges(kind, {{11, 13}, {38, 38}, {44, 47}, {53, 56}, {61, 64}, {73, 76}}))
    return degreeOf(npe, quadNodes);
  // This kind accepts two node counts for degree 1, so it cannot go through degreeOf(), which
  // expects one count per degree.
  if (kind == 65) return npe == 1 ? 0 : (npe == 6 || npe == 9) ? 1 : -1;
  if (kind == 81 || kind == 83 || kind == 84) {
    if (npe == 1) return 0;
    if (npe == 3) return 1;
    std::printf("Warning ZubSolDeg case not defined for type %s \n", ZubDrawTyp2Str(kind));
    return -1;
  }
  return -1;
}

namespace {

// Kind check of step 5: the field object must be a field carrier (kind 32).
bool fieldKindOk(const FieldWords& w, ZubDrawObject* field, ZubDrawObject* obj) {
  if (field->getTyp() == 32) return true;
  std::cout << " warning : attachData: " << w.objectWord << " object " << (void*)field
            << " is of type " << ZubDrawTyp2Str(field->getTyp());
  // If the target is itself a field carrier, the two arguments may have been swapped, and the
  // message says so.
  if (obj->getTyp() == 32)
    std::cout << " and object " << (void*)obj << " is of type " << ZubDrawTyp2Str(obj->getTyp())
              << " : these types are not compatible or not in the right order";
  else
    std::cout << w.notType;
  std::cout << std::endl;
  return false;
}

// The nodal palette array of the values widened to the range the converted field reaches
// inside its elements.
float* refinedLevels(int n, const double* values, int deg, const OpenGL_field_array* f) {
  // f must already hold Bezier values when this runs. The intermediate array is released here; the
  // returned one belongs to the caller, who releases it with std::free.
  float* nodal = ZubDrawObject::createPaletteArray(n, values);
  float* refined =
      ZubDrawObject::refinePaletteArray(nodal, deg, f->val, f->nbrEnt, f->idx, f->nbrNod);
  std::free(nodal);
  return refined;
}

}  // namespace

// Checks the arguments, registers the field, converts it, settles the palette and then fills the
// solution slot of the texture. values must hold nbrEnt * npe numbers, one per node of each
// element.
void ZubSceneWindow::attachData(ZubDrawSolution* solObj, ZubDrawObject* obj,
                                ZubDrawPalette* palObj, const double* values, int nbrEnt,
                                int npe, bool updateSrf) {
  const FieldWords& w = kFieldWords[kSolution];
  if (checkField(kSolution, solObj, obj) < 0) return;
  makeCurrentForGL();
  if (nbrEnt == 0 || solLocation == 0) return;
  auto it = objectBuffers.constFind(obj);
  if (it == objectBuffers.constEnd()) {
    std::cout << " warning : attachData solution: object " << (void*)obj << " of type "
              << ZubDrawTyp2Str(obj->getTyp()) << " is not present in the scene " << std::endl;
    return;
  }
  ZubBufferObject* buf = it.value();
  // A call with neither palette nor values takes the palette off the buffer. It is handled before
  // the kind and count checks because there is no field to check.
  if (!palObj && !values) {
    if (buf) buf->setPal(nullptr);
    return;
  }
  if (!fieldKindOk(w, solObj, obj)) return;
  if (nbrEnt != obj->getNbrEnt()) {
    std::cout << w.invalidEntities << nbrEnt << " != " << obj->getNbrEnt() << std::endl;
    return;
  }
  // The degree follows from the kind of the geometry object, since the field object has kind 32
  // whatever the element shape.
  const int deg = ZubSolDeg(obj->getTyp(), npe);
  if (deg < 0) {
    std::cout << w.invalidNodes << std::endl;
    return;
  }
  // Every caller passes values; without them there is nothing to colour.
  if (!values || !buf) return;
  // The count and degree checks come before this insertion, so a field they reject leaves the
  // registration and the shader state unchanged.
  solutionObjects.insert(obj, solObj);
  solExist = true;
  if (!sol) {
    resetShaderCompilation();
    sol = true;
  }
  std::unique_ptr<OpenGL_field_array> f(
      ZubBufferObject::toOpenGL_array(values, nbrEnt, nullptr, npe));
  if (!f) return;
  buf->setSolDeg(deg);
  // The maximum only rises here: with a maximum of 2, a degree 3 field forces a recompilation, and
  // a degree 1 field after it does not.
  if (deg > maxDegSol) {
    // Programs compiled for a lower degree would evaluate the new field with too few terms.
    setMaxDegSol(deg);
    resetShaderCompilation();
  }
  // Converts in place. Up to degree 1 nodal and control values coincide, so nothing needs doing.
  // On a quadratic edge with end values 0 and middle value 1, the middle control value becomes 2 *
  // 1 - (0 + 0) / 2 = 2.
  if (deg > 1) LagrangeToBezier(f->nbrVal, deg, f->val, 1, f->nbrEnt, f->idx, f->nbrNod);
  // This kind is coloured by the window's own scenePalette, so palObj and updateSrf have no effect
  // on it.
  if (obj->getTyp() == 65) {
    buf->setPal(scenePalette);
    buf->updateTexture(glFunc, f->nbrVal, f->val, 0, nullptr, 0, nullptr);
    return;
  }
  // Stays null for a forced palette with a degree above 1; the branches below do not read it then,
  // and std::free accepts null.
  float* a = nullptr;
  if (palObj && deg > 1) {
    // Nodal extremes do not bound a high-order field between its nodes: widen them.
    if (!palObj->getIsForced()) a = refinedLevels(nbrEnt * npe, values, deg, f.get());
  } else {
    a = ZubDrawObject::createPaletteArray(nbrEnt * npe, values);
  }
  float* mixed = nullptr;
  if (palObj && !palObj->getIsForced()) {
    if (palObj->getIsSet()) {
      // Mixing starts from getPalSrf(), while fieldPalette() starts from getPal(). The surface
      // levels are updated at the end only if updateSrf is set.
      mixed = ZubDrawObject::mixPaletteArrays(palObj->getPalSrf(), a);
      palObj->setPaletteFromArray(mixed);
    } else {
      palObj->setPaletteFromArray(a);
    }
    obj->attachPalette(palObj);
  } else if (palObj) {
    obj->attachPalette(palObj);
  } else {
    ZubDrawPalette* made = new ZubDrawPalette();
    made->setPaletteFromArray(a);
    ownPalettes.append(made);
    obj->attachPalette(made);
  }
  // Read back from the object, so this one line serves a mixed, forced or newly made palette.
  buf->setPal(obj->getPalette());
  buf->updateTexture(glFunc, f->nbrVal, f->val, 0, nullptr, 0, nullptr);
  if (updateSrf && palObj) palObj->updatePalSrf();
  std::free(a);
  std::free(mixed);
}

// Unlike the solution overload, this one registers the field before looking up the buffer, so a
// call without values still records the jacobian but uploads nothing.
void ZubSceneWindow::attachData(ZubDrawJacobian* jac, ZubDrawObject* obj, ZubDrawPalette* palObj,
                                const double* values, int nbrEnt, int npe) {
  const FieldWords& w = kFieldWords[kJacobian];
  if (checkField(kJacobian, jac, obj) < 0) return;
  makeCurrentForGL();
  if (nbrEnt == 0) return;
  if (!fieldKindOk(w, jac, obj)) return;
  if (nbrEnt != obj->getNbrEnt()) {
    std::cout << w.invalidEntities << nbrEnt << " != " << obj->getNbrEnt() << std::endl;
    return;
  }
  const int deg = ZubSolDeg(obj->getTyp(), npe);
  if (deg < 0) {
    std::cout << w.invalidNodes << std::endl;
    return;
  }
  jacobianObjects.insert(obj, jac);
  if (!jacExist) {
    resetShaderCompilation();
    jacExist = true;
  }
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf || !values) return;
  std::unique_ptr<OpenGL_field_array> f(
      ZubBufferObject::toOpenGL_array(values, nbrEnt, nullptr, npe));
  if (!f) return;
  buf->setJacDeg(deg);
  if (deg > maxDegJac) {
    // Same reason as for solutions: the programs must evaluate this many terms.
    setMaxDegJac(deg);
    resetShaderCompilation();
  }
  if (deg > 1) LagrangeToBezier(f->nbrVal, deg, f->val, 1, f->nbrEnt, f->idx, f->nbrNod);
  // Computed even for a forced palette, in which case fieldPalette() ignores the levels.
  float* a = palObj && deg > 1 ? refinedLevels(nbrEnt * npe, values, deg, f.get())
                                : ZubDrawObject::createPaletteArray(nbrEnt * npe, values);
  obj->attachJacPalette(fieldPalette(palObj, a));
  buf->setPalJac(obj->getJacPalette());
  // The three count and pointer pairs are solution, jacobian and value, in that order; this call
  // fills the second.
  buf->updateTexture(glFunc, 0, nullptr, f->nbrVal, f->val, 0, nullptr);
  std::free(a);
}

void ZubSceneWindow::attachData(ZubDrawValue* val, ZubDrawObject* obj, ZubDrawPalette* palObj,
                                const double* values, int nbrEnt, int npe) {
  const FieldWords& w = kFieldWords[kValue];
  if (checkField(kValue, val, obj) < 0) return;
  makeCurrentForGL();
  if (nbrEnt == 0) return;
  if (!fieldKindOk(w, val, obj)) return;
  if (nbrEnt != obj->getNbrEnt()) {
    std::cout << w.invalidEntities << nbrEnt << " != " << obj->getNbrEnt() << std::endl;
    return;
  }
  const int deg = ZubSolDeg(obj->getTyp(), npe);
  if (deg < 0) {
    std::cout << w.invalidNodes << std::endl;
    return;
  }
  valueObjects.insert(obj, val);
  // The first value field resets the compiled programs; later ones find valExist set and keep
  // them.
  if (!valExist) {
    resetShaderCompilation();
    valExist = true;
  }
  ZubBufferObject* buf = findBuffer(obj, "attachData");
  if (!buf || !values) return;
  std::unique_ptr<OpenGL_field_array> f(
      ZubBufferObject::toOpenGL_array(values, nbrEnt, nullptr, npe));
  if (!f) return;
  buf->setValDeg(deg);
  if (deg > 1) LagrangeToBezier(f->nbrVal, deg, f->val, 1, f->nbrEnt, f->idx, f->nbrNod);
  // The count is per element node, not per distinct vertex: 100 triangles with 6 nodes give 600
  // values.
  float* a = palObj && deg > 1 ? refinedLevels(nbrEnt * npe, values, deg, f.get())
                                : ZubDrawObject::createPaletteArray(nbrEnt * npe, values);
  obj->attachValPalette(fieldPalette(palObj, a));
  buf->setPalVal(obj->getValPalette());
  buf->updateTexture(glFunc, 0, nullptr, 0, nullptr, f->nbrVal, f->val);
  std::free(a);
}

// The palette a jacobian or value field attaches: the caller's, its levels widened to the
// field's unless they are forced, or one made for the field and owned by the window.
ZubDrawPalette* ZubSceneWindow::fieldPalette(ZubDrawPalette* palObj, const float* levels) {
  // levels stays the property of the caller, which frees it after this returns; only the mixed
  // array made below is freed here.
  if (!palObj) {
    ZubDrawPalette* made = new ZubDrawPalette();
    made->setPaletteFromArray(levels);
    ownPalettes.append(made);
    return made;
  }
  if (!palObj->getIsForced()) {
    if (palObj->getIsSet()) {
      float* mixed = ZubDrawObject::mixPaletteArrays(palObj->getPal(), levels);
      palObj->setPaletteFromArray(mixed);
      std::free(mixed);
    } else {
      // A palette without levels has nothing to mix with, so it takes the field's levels as they
      // are.
      palObj->setPaletteFromArray(levels);
    }
  }
  return palObj;
}
