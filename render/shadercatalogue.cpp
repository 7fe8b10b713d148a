/*
 * Holds a constant table of shader programs and turns a row of it into a compiled program. A
 * caller gets a row by index or by name and passes it on with the window's options.
 * zubCompileShaderProgram first merges those options with the row's own, then picks the stages,
 * swapping the evaluation stage and dropping the geometry stage on Apple renderers where the row
 * has such a variant. Stage names become resource paths only at that point, so the embedded GLSL
 * resources must be registered before the first compile. The table is read-only, and the functions
 * keep no state between calls.
 */
#include "render/shadercatalogue.h"

#include <QString>
#include <cstring>

#include "render/render.h"

namespace {

// Volume tetrahedra (kind 66) have no program here: their stages do not exist, and a program
// whose sources are missing must never be compiled (a failed compile ends the process).
const ZubShaderProgramDesc kPrograms[] = {
    // name, vs, tcs, tes, gs, fs, appleTes, stl, pntSphere, windowOptions
    {"P1TriSha", "tri_stl.vs", nullptr, nullptr, nullptr, "tri.fs", nullptr, 1, false, true},
    {"P2TriSha", "tripk.vs", "trip2.tcs", "trip2_gs.tes", "tripk.gs", "tri.fs", "trip2.tes", 0, false, true},
    {"P3TriSha", "tripk.vs", "trip3.tcs", "trip3_gs.tes", "tripk.gs", "tri.fs", "trip3.tes", 0, false, true},
    {"P4TriSha", "tripk.vs", "trip4.tcs", "trip4_gs.tes", "tripk.gs", "tri.fs", "trip4.tes", 0, false, true},
    {"Q1QuaSha", "quaqk.vs", "quaq1.tcs", "quaq1_gs.tes", "quaqk.gs", "qua.fs", "quaq1.tes", 0, false, true},
    {"Q2QuaSha", "quaqk.vs", "quaq2.tcs", "quaq2_gs.tes", "quaqk.gs", "qua.fs", "quaq2.tes", 0, false, true},
    {"Q3QuaSha", "quaqk.vs", "quaq3.tcs", "quaq3_gs.tes", "quaqk.gs", "qua.fs", "quaq3.tes", 0, false, true},
    {"Q4QuaSha", "quaqk.vs", "quaq4.tcs", "quaq4_gs.tes", "quaqk.gs", "qua.fs", "quaq4.tes", 0, false, true},
    {"EdgSha", "tri.vs", nullptr, nullptr, "edg.gs", "edg.fs", nullptr, 0, false, true},
    {"P2EdgSha", "edgpk.vs", "edgp2.tcs", "edgp2_gs.tes", "edgpk.gs", "edg.fs", "edgp2.tes", 0, false, true},
    {"P3EdgSha", "edgpk.vs", "edgp3.tcs", "edgp3_gs.tes", "edgpk.gs", "edg.fs", "edgp3.tes", 0, false, true},
    {"P4EdgSha", "edgpk.vs", "edgp4.tcs", "edgp4_gs.tes", "edgpk.gs", "edg.fs", "edgp4.tes", 0, false, true},
    {"PolygonSha", "tri_stl.vs", nullptr, nullptr, nullptr, "tri.fs", nullptr, 1, false, true},
    {"PolyhedraSha", "tri_stl.vs", nullptr, nullptr, nullptr, "tri.fs", nullptr, 1, false, true},
    {"PatSha", "patch.vs", nullptr, nullptr, nullptr, "patch.fs", nullptr, 0, false, true},
    {"PalSha", "pal.vs", nullptr, nullptr, "pal.gs", "pal.fs", nullptr, 0, false, true},
    {"ClipSha", "tri.vs", nullptr, nullptr, "edg.gs", "clip.fs", nullptr, 0, false, true},
    {"PntSha", "pnt.vs", nullptr, nullptr, nullptr, "pnt.fs", nullptr, 0, false, true},
    {"CrnSha", "pnt.vs", nullptr, nullptr, nullptr, "pnt.fs", nullptr, 0, true, true},
    {"ScnSha", "pnt.vs", nullptr, nullptr, nullptr, "pnt.fs", nullptr, 0, true, true},
    {"PntCustomSha", "pnt.vs", nullptr, nullptr, nullptr, "pnt.fs", nullptr, 0, false, true},
    {"PntPickSha", "pnt.vs", nullptr, nullptr, nullptr, "pnt.fs", nullptr, 0, true, true},
    {"RidSha", "black.vs", nullptr, nullptr, nullptr, "rgb.fs", nullptr, 0, false, true},
    {"NormalsSha", "black.vs", nullptr, nullptr, nullptr, "rgb.fs", nullptr, 0, false, true},
    {"CADBoxSha", "black.vs", nullptr, nullptr, nullptr, "black.fs", nullptr, 0, false, true},
    {"MetSha", "met.vs", nullptr, nullptr, nullptr, "met.fs", nullptr, 0, false, true},
    {"AxisSha", "axis.vs", nullptr, nullptr, nullptr, "axis.fs", nullptr, 0, false, true},
    {"VecArrowSha", "arrow.vs", nullptr, nullptr, nullptr, "arrow.fs", nullptr, 0, false, true},
    {"TextSha", "font.vs", nullptr, nullptr, nullptr, "font.fs", nullptr, 0, false, false},
    {"VecTriSha", "test/vectri.vs", nullptr, nullptr, nullptr, "test/vectri.fs", nullptr, 0, false, true},
};

// A null source gives a null QString, which is how an absent stage is passed to compile.
QString resourcePath(const char* source) {
  return source ? QString(":/glsl/") + QString::fromLatin1(source) : QString();
}

}  // namespace

// The count follows the table, so adding a row needs no change here.
int zubShaderProgramCount() { return (int)(sizeof(kPrograms) / sizeof(kPrograms[0])); }

// The index is not checked: it must lie between 0 and zubShaderProgramCount() - 1. The reference
// points into the static table and stays valid for the whole run.
const ZubShaderProgramDesc& zubShaderProgram(int index) { return kPrograms[index]; }

// The match is exact and case-sensitive, and an unknown name gives null, so test the result before
// using it.
const ZubShaderProgramDesc* zubFindShaderProgram(const char* name) {
  if (!name) return nullptr;
  for (const ZubShaderProgramDesc& desc : kPrograms)
    if (!std::strcmp(desc.name, name)) return &desc;
  return nullptr;
}

ZubCompilationOption zubProgramOptions(const ZubShaderProgramDesc& desc,
                                       const ZubCompilationOption& window) {
  ZubCompilationOption opt = window;
  if (!desc.windowOptions) {
    // Clearing works on the local copy, so the window's options keep their values for the next
    // program.
    opt.sol = opt.jac = opt.val = opt.deg = opt.jacDeg = 0;
    opt.appleRenderer = false;
  }
  // These two come from the row whatever the window holds. They matter where rows share sources:
  // PntSha and CrnSha both use pnt.vs and pnt.fs and differ only in pntSphere.
  opt.stl = desc.stl;
  opt.pntSphere = desc.pntSphere;
  return opt;
}

bool zubCompileShaderProgram(GLSLProgram& program, const ZubShaderProgramDesc& desc,
                             const ZubCompilationOption& window) {
  // The options are set before compile, which builds the program with them.
  program.setOptions(zubProgramOptions(desc, window));
  // Both conditions are needed: on an Apple renderer P2TriSha switches to trip2.tes and loses
  // tripk.gs, while P1TriSha, with a null appleTes, keeps its usual stages.
  const bool apple = window.appleRenderer && desc.appleTes;
  const char* tes = apple ? desc.appleTes : desc.tes;
  const char* gs = apple ? nullptr : desc.gs;
  // compile takes the fragment stage second and the geometry stage third, before the tessellation
  // stages, unlike the column order of the table. All are strings, so a swapped pair would still
  // build in C++. The control stage is the same in both variants.
  return program.compile(desc.name, resourcePath(desc.vs), resourcePath(desc.fs), resourcePath(gs),
                         resourcePath(desc.tcs), resourcePath(tes));
}
