// GLSLProgram: one OpenGL shader program built from GLSL sources held as Qt resources (or
// files). Only the fragment stage gets a preamble ("#version 410" and the #define lines of
// the compilation options); the other stages carry their own #version line. A program that
// cannot be built ends the process with status 1. OpenGL is reached only through the
// QOpenGLFunctions_4_0_Core table handed over by setGLfunc; until then nothing calls OpenGL.
// The class is a value type: copies name the same program and own nothing.
#pragma once

#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <string>
#include <vector>

class QOpenGLFunctions_4_0_Core;
typedef unsigned int GLuint;

namespace GLSLShader {
enum GLSLShaderType { VERTEX = 0, FRAGMENT = 1, GEOMETRY = 2, TESS_CONTROL = 3, TESS_EVALUATION = 4 };
}

struct ZubCompilationOption {
  int sol;
  int jac;
  int val;
  int deg;
  int jacDeg;
  int stl;
  bool appleRenderer;
  bool pntSphere;
};

// The fragment preamble of a program named `name` compiled with `opt`: "#version 410\n"
// followed by the #define lines, in the fixed order the fragment sources rely on.
std::string zubFragmentPreamble(const ZubCompilationOption& opt, const char* name);

class GLSLProgram {
 public:
  GLSLProgram();

  void setGLfunc(QOpenGLFunctions_4_0_Core* f) { glfunc = f; }
  bool checkGLfunc() const { return glfunc != nullptr; }
  void initCompilationOption();
  ZubCompilationOption& getOptions() { return options; }
  void setOptions(const ZubCompilationOption& o) { options = o; }

  bool compile(const char* name, const QString& vs, const QString& fs, const QString& gs,
               const QString& tcs, const QString& tes);
  bool compile(const char* name, const char* vs, const char* fs, const char* gs, const char* tcs,
               const char* tes);
  bool compileShaderFromFile(ZubCompilationOption opt, const char* name, const QString& path,
                             GLSLShader::GLSLShaderType type);
  bool compileShaderFromFile(ZubCompilationOption opt, const char* name, const char* path,
                             GLSLShader::GLSLShaderType type);
  bool compileShaderFromString(ZubCompilationOption opt, const char* name,
                               const std::string& source, GLSLShader::GLSLShaderType type);
  bool link();
  void reset();
  void use();

  std::string log() const { return logString; }
  int getHandle() const { return handle; }
  bool isLinked() const { return linked; }
  bool validate() const { return glfunc ? linked : false; }
  static bool fileExists(const std::string& path);

  int getUniformLocation(const char* name);
  void bindAttribLocation(GLuint location, const char* name);
  void bindFragDataLocation(GLuint location, const char* name);

  void setUniform(const char* name, float x, float y, float z);
  void setUniform(const char* name, float x, float y, float z, float w);
  void setUniform(const char* name, const QVector2D& v);
  void setUniform(const char* name, const QVector3D& v);
  void setUniform(const char* name, const QVector4D& v);
  void setUniform(const char* name, const QMatrix4x4& m);
  void setUniform(const char* name, const QGenericMatrix<3, 3, float>& m);
  void setUniform(const char* name, float v);
  void setUniform(const char* name, int v);
  void setUniform(const char* name, bool v);
  void setUniform(const char* name, int n, float* values);
  void setUniform(const char* name, int n, std::vector<int> values);
  void setUniform(const char* name, int n, int* values);

  void setsolexist(bool b) { solexist = b; }
  bool getsolexist() const { return solexist; }

  void printActiveUniforms();
  void printActiveAttribs();

 private:
  enum Stage { kVertex, kTessControl, kTessEval, kGeometry, kFragment };
  [[noreturn]] static void stageFailure(Stage stage, const char* name, const char* path,
                                        const std::string& log);
  bool createProgramObject();

  int handle;
  bool linked;
  std::string logString;
  bool solexist;
  ZubCompilationOption options;
  QOpenGLFunctions_4_0_Core* glfunc;
};
