// The catalogue of shader programs the scene builds from the embedded GLSL sources: one row
// per program name with its stages (resource paths under ":/glsl/") and its options.
#pragma once

#include "render/glslprogram.h"

struct ZubShaderProgramDesc {
  const char* name;  // the name compile() receives and its error messages print
  const char* vs;
  const char* tcs;   // null: no tessellation stages
  const char* tes;   // evaluation stage feeding the geometry stage
  const char* gs;    // null: no geometry stage
  const char* fs;
  // Apple drivers: curved programs drop the geometry stage and evaluate straight into the
  // fragment stage through this evaluation stage instead (null: same stages on every driver).
  const char* appleTes;
  int stl;             // straight triangles with one normal per triangle
  bool pntSphere;      // points drawn as discs
  bool windowOptions;  // false: compiled with every option cleared (text)
};

int zubShaderProgramCount();
const ZubShaderProgramDesc& zubShaderProgram(int index);
// The row of a program name, or null.
const ZubShaderProgramDesc* zubFindShaderProgram(const char* name);
// The compilation options of a program: the window's (or all cleared), plus the row's own
// stl and pntSphere.
ZubCompilationOption zubProgramOptions(const ZubShaderProgramDesc& desc,
                                       const ZubCompilationOption& window);
// Fills the program's options and compiles it from the resource tree, in the Apple variant
// when window.appleRenderer is set. Ends the process on a build failure (as compile does);
// returns false only when the program has no OpenGL function table.
bool zubCompileShaderProgram(GLSLProgram& program, const ZubShaderProgramDesc& desc,
                             const ZubCompilationOption& window);
