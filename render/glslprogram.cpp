/*
 * Turns GLSL sources into one linked OpenGL program and then feeds it uniforms. compile() sends
 * the stages in order through compileShaderFromFile to compileShaderFromString, which attaches
 * each compiled shader to a program object created on first need; link() completes it. These steps
 * share the handle, the linked flag and logString, which carries failure text to the messages
 * printed before exit. The order of use is setGLfunc, options, compile(), use(), then the
 * setUniform calls.
 */
#include "render/glslprogram.h"

#include <QFile>
#include <QOpenGLFunctions_4_0_Core>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Indexed by GLSLShader::GLSLShaderType, so the entries must follow that enum; reordering either
// side would create shaders of the wrong kind.
const GLenum kStageTypes[5] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER,
                               GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER};

// Indexed by the private Stage enum, whose order differs from GLSLShaderType: fragment is 4 here
// but 1 in kStageTypes. The three %s take program name, path and log.
const char* const kStageMessages[5] = {
    "  GLSL programm error: %s: Vertex shader(%s) failed to compile !\n%s",
    "  GLSL programm error: %s: Tessellation control shader(%s) failed to compile !\n%s",
    "  GLSL programm error: %s: Tessellation evaluation shader(%s) failed to compile !\n%s",
    "  GLSL programm error: %s: Geometry shader(%s) failed to compile !\n%s",
    "  GLSL programm error: %s: Fragment shader(%s) failed to compile !\n%s",
};

// Degree lines are cumulative: degree 3 yields Deg2 and Deg3, degree 1 or less yields nothing, and
// 12 stops at Deg10.
void appendDegreeLines(std::string& out, int degree) {
  for (int d = 2; d <= 10 && d <= degree; d++) out += "#define Deg" + std::to_string(d) + "\n";
}

}  // namespace

// Example: jac = 1, jacDeg = 3, deg = 2 and the rest off gives the version line, JAC, HO, Deg2,
// Deg3 and Deg2 again. The switches stl, sol, jac and val count as on at exactly 1.
std::string zubFragmentPreamble(const ZubCompilationOption& opt, const char* name) {
  // GLSL allows nothing but comments and white space ahead of #version, so this line comes first
  // and a fragment source must not bring its own.
  std::string out = "#version 410\n";
  if (opt.stl == 1) {
    out += "#define STL\n";
    if (name && (!std::strcmp(name, "PolygonSha") || !std::strcmp(name, "PolyhedraSha")))
      out += "#define POLYGON\n";
  }
  if (opt.sol == 1) out += "#define SOL\n";
  if (opt.jac == 1) out += "#define JAC\n";
  if (opt.val == 1) out += "#define VAL\n";
  if (opt.deg > 1 || opt.jac == 1) out += "#define HO\n";
  // The jacobian's and the solution's degree lines may repeat each other; an identical
  // redefinition is valid GLSL.
  if (opt.jac == 1) appendDegreeLines(out, opt.jacDeg);
  appendDegreeLines(out, opt.deg);
  if (opt.appleRenderer) out += "#define AppleRenderer\n";
  if (opt.pntSphere) out += "#define PntSphere\n";
  return out;
}

GLSLProgram::GLSLProgram() : handle(0), linked(false), solexist(false), glfunc(nullptr) {
  initCompilationOption();
}

void GLSLProgram::initCompilationOption() {
  options.sol = options.jac = options.val = options.deg = options.jacDeg = options.stl = 0;
  options.appleRenderer = false;
  options.pntSphere = false;
}

// Asks the file system, so Qt resource paths are not found here; those go through the QString
// overload, which asks QFile.
bool GLSLProgram::fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Later calls succeed at once, so the stages all attach to the same program until reset() sets
// handle back to 0.
bool GLSLProgram::createProgramObject() {
  if (handle >= 1) return true;
  handle = (int)glfunc->glCreateProgram();
  if (handle == 0) {
    logString = "Unable to create shader program.";
    return false;
  }
  return true;
}

bool GLSLProgram::compileShaderFromString(ZubCompilationOption opt, const char* name,
                                          const std::string& source,
                                          GLSLShader::GLSLShaderType type) {
  if (!checkGLfunc()) return false;
  if (!createProgramObject()) return false;
  if ((int)type < 0 || (int)type > 4) return false;
  GLuint shader = glfunc->glCreateShader(kStageTypes[type]);
  if (type == GLSLShader::FRAGMENT) {
    std::string preamble = zubFragmentPreamble(opt, name);
    const char* texts[2] = {preamble.c_str(), source.c_str()};
    // OpenGL joins the two strings in order and copies them, so preamble may go out of scope
    // afterwards.
    glfunc->glShaderSource(shader, 2, texts, nullptr);
  } else {
    const char* text = source.c_str();
    glfunc->glShaderSource(shader, 1, &text, nullptr);
  }
  glfunc->glCompileShader(shader);
  GLint status = 0;
  glfunc->glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (status) {
    // The shader name is not kept: the program holds the shader from here on, and reset() gets it
    // back through glGetAttachedShaders.
    glfunc->glAttachShader((GLuint)handle, shader);
    return true;
  }
  logString.clear();
  GLint length = 0;
  glfunc->glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length > 0) {
    std::vector<char> text((size_t)length + 1, 0);
    GLsizei written = 0;
    glfunc->glGetShaderInfoLog(shader, length, &written, text.data());
    logString = text.data();
  }
  // The failed shader is deleted here; the caller ends the process anyway.
  glfunc->glDeleteShader(shader);
  return false;
}

bool GLSLProgram::compileShaderFromFile(ZubCompilationOption opt, const char* name,
                                        const QString& path, GLSLShader::GLSLShaderType type) {
  if (!QFile::exists(path)) {
    logString = "File not found.";
    return false;
  }
  if (!checkGLfunc()) return false;
  if (!createProgramObject()) return false;
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  QByteArray bytes = file.readAll();
  file.close();
  return compileShaderFromString(opt, name, std::string(bytes.constData(), (size_t)bytes.size()),
                                 type);
}

bool GLSLProgram::compileShaderFromFile(ZubCompilationOption opt, const char* name,
                                        const char* path, GLSLShader::GLSLShaderType type) {
  if (!path || !fileExists(path)) {
    logString = "File not found.";
    return false;
  }
  if (!checkGLfunc()) return false;
  if (!createProgramObject()) return false;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in) return false;
  std::string source;
  char c;
  while (in.get(c)) source += c;
  return compileShaderFromString(opt, name, source, type);
}

// name and path may be null and are then printed as empty text, since %s needs a real string.
void GLSLProgram::stageFailure(Stage stage, const char* name, const char* path,
                               const std::string& log) {
  std::printf(kStageMessages[stage], name ? name : "", path ? path : "", log.c_str());
  std::fflush(stdout);
  std::exit(1);
}

// Returns false only when no function table is set; other failures end the process. A null QString
// means the stage is absent, whereas an empty but non-null one is looked up as a file and fails.
// To build again, call reset() first: while linked is set, link() returns at once and newly
// attached shaders have no effect.
bool GLSLProgram::compile(const char* name, const QString& vs, const QString& fs,
                          const QString& gs, const QString& tcs, const QString& tes) {
  if (!checkGLfunc()) return false;
  if (vs.isNull() || fs.isNull()) {
    std::printf("  GLSL programm error: %s: vertex and fragment shaders are mandatory to compile a "
                "GLSL programm \n",
                name ? name : "");
    std::fflush(stdout);
    std::exit(1);
  }
  // Stage order: vertex, both tessellation stages (only as a pair), geometry, fragment.
  struct Step {
    const QString* path;
    GLSLShader::GLSLShaderType type;
    Stage stage;
  };
  // With tcs given and tes null, both tessellation steps get a null path and are skipped.
  const bool tess = !tcs.isNull() && !tes.isNull();
  const Step steps[5] = {{&vs, GLSLShader::VERTEX, kVertex},
                         {tess ? &tcs : nullptr, GLSLShader::TESS_CONTROL, kTessControl},
                         {tess ? &tes : nullptr, GLSLShader::TESS_EVALUATION, kTessEval},
                         {gs.isNull() ? nullptr : &gs, GLSLShader::GEOMETRY, kGeometry},
                         {&fs, GLSLShader::FRAGMENT, kFragment}};
  for (const Step& step : steps) {
    if (!step.path) continue;
    if (!compileShaderFromFile(options, name, *step.path, step.type))
      stageFailure(step.stage, name, step.path->toLocal8Bit().constData(), logString);
  }
  if (!link()) {
    std::printf("  GLSL programm error: %s: Shader failed to link!\n%s", name ? name : "",
                logString.c_str());
    std::fflush(stdout);
    std::exit(1);
  }
  return true;
}

bool GLSLProgram::compile(const char* name, const char* vs, const char* fs, const char* gs,
                          const char* tcs, const char* tes) {
  if (!checkGLfunc()) return false;
  if (!vs || !fs) {
    std::printf("  GLSL programm error: %s: vertex and fragment shaders are mandatory to compile a "
                "GLSL programm \n",
                name ? name : "");
    std::fflush(stdout);
    std::exit(1);
  }
  struct Step {
    const char* path;
    GLSLShader::GLSLShaderType type;
    Stage stage;
  };
  const bool tess = tcs && tes;
  const Step steps[5] = {{vs, GLSLShader::VERTEX, kVertex},
                         {tess ? tcs : nullptr, GLSLShader::TESS_CONTROL, kTessControl},
                         {tess ? tes : nullptr, GLSLShader::TESS_EVALUATION, kTessEval},
                         {gs, GLSLShader::GEOMETRY, kGeometry},
                         {fs, GLSLShader::FRAGMENT, kFragment}};
  for (const Step& step : steps) {
    if (!step.path) continue;
    if (!compileShaderFromFile(options, name, step.path, step.type))
      stageFailure(step.stage, name, step.path, logString);
  }
  if (!link()) {
    std::printf("  GLSL programm error: %s: Shader failed to link!\n%s", name ? name : "",
                logString.c_str());
    std::fflush(stdout);
    std::exit(1);
  }
  return true;
}

// Links once; the linked flag short-circuits later calls. Stages must be attached, and attribute
// or fragment data locations bound, beforehand, since OpenGL applies those bindings at link time.
bool GLSLProgram::link() {
  if (!checkGLfunc()) return false;
  if (linked) return true;
  if (handle <= 0) return false;
  glfunc->glLinkProgram((GLuint)handle);
  GLint status = 0;
  glfunc->glGetProgramiv((GLuint)handle, GL_LINK_STATUS, &status);
  if (status) {
    linked = true;
    return true;
  }
  logString.clear();
  GLint length = 0;
  glfunc->glGetProgramiv((GLuint)handle, GL_INFO_LOG_LENGTH, &length);
  if (length > 0) {
    std::vector<char> text((size_t)length + 1, 0);
    GLsizei written = 0;
    glfunc->glGetProgramInfoLog((GLuint)handle, length, &written, text.data());
    logString = text.data();
  }
  return false;
}

// Frees the program and its shaders so compile() can start afresh. Options, logString, solexist
// and the function table stay. The handle is cleared in this object alone: a copy still holds the
// old number.
void GLSLProgram::reset() {
  if (handle <= 0 || !checkGLfunc()) return;
  GLsizei count = 0;
  GLuint names[10] = {0};
  glfunc->glGetAttachedShaders((GLuint)handle, 10, &count, names);
  if (count > 10) return;
  for (GLsizei i = 0; i < count; i++) {
    if (names[i] == 0) std::printf("shaders[%d] does not exist \n", (int)i);
    // A shader still attached is just flagged for deletion here; it goes away when the program is
    // deleted below.
    glfunc->glDeleteShader(names[i]);
  }
  glfunc->glDeleteProgram((GLuint)handle);
  handle = 0;
  // Without this the next link() would return early on a new program that was not linked.
  linked = false;
}

// Does nothing for an unlinked program, which leaves the previously current program in use.
void GLSLProgram::use() {
  if (checkGLfunc() && handle > 0 && linked) glfunc->glUseProgram((GLuint)handle);
}

// Returns -1 for a name that is no active uniform, and 0 without a function table. As 0 is also a
// real location, the setters test the table first.
int GLSLProgram::getUniformLocation(const char* name) {
  if (!checkGLfunc()) return 0;
  return glfunc->glGetUniformLocation((GLuint)handle, name);
}

// Belongs between the first compileShaderFromFile or compileShaderFromString call, which creates
// the program object, and link(). compile() does both steps and leaves no gap for it.
void GLSLProgram::bindAttribLocation(GLuint location, const char* name) {
  if (checkGLfunc()) glfunc->glBindAttribLocation((GLuint)handle, location, name);
}

void GLSLProgram::bindFragDataLocation(GLuint location, const char* name) {
  if (checkGLfunc()) glfunc->glBindFragDataLocation((GLuint)handle, location, name);
}

// Every setter looks the name up afresh and skips names the program does not declare, so
// one set of setters serves every program.
#define ZUB_UNIFORM_LOCATION(name)      \
  if (!checkGLfunc()) return;           \
  const int loc = getUniformLocation(name); \
  if (loc < 0) return

// glUniform calls write to the program in current use, while the location comes from this object's
// handle; use() must therefore have been called on this object before a setter.
void GLSLProgram::setUniform(const char* name, float x, float y, float z) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform3f(loc, x, y, z);
}
void GLSLProgram::setUniform(const char* name, float x, float y, float z, float w) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform4f(loc, x, y, z, w);
}
void GLSLProgram::setUniform(const char* name, const QVector2D& v) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform2f(loc, v.x(), v.y());
}
void GLSLProgram::setUniform(const char* name, const QVector3D& v) {
  setUniform(name, v.x(), v.y(), v.z());
}
void GLSLProgram::setUniform(const char* name, const QVector4D& v) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform4f(loc, v.x(), v.y(), v.z(), v.w());
}
// QMatrix4x4 stores its data column by column, as OpenGL expects, so no transpose is asked for.
void GLSLProgram::setUniform(const char* name, const QMatrix4x4& m) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniformMatrix4fv(loc, 1, GL_FALSE, m.constData());
}
void GLSLProgram::setUniform(const char* name, const QGenericMatrix<3, 3, float>& m) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniformMatrix3fv(loc, 1, GL_FALSE, m.constData());
}
void GLSLProgram::setUniform(const char* name, float v) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform1f(loc, v);
}
void GLSLProgram::setUniform(const char* name, int v) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform1i(loc, v);
}
void GLSLProgram::setUniform(const char* name, bool v) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform1i(loc, v ? 1 : 0);
}
// At most 100 floats are sent: n = 150 uploads the first 100, and later array elements keep their
// values. values must hold at least the clipped count.
void GLSLProgram::setUniform(const char* name, int n, float* values) {
  ZUB_UNIFORM_LOCATION(name);
  float copy[100];
  if (n > 100) n = 100;
  if (n <= 0 || !values) return;
  std::memcpy(copy, values, sizeof(float) * (size_t)n);
  glfunc->glUniform1fv(loc, n, copy);
}
// The count sent is the smallest of n, 100 and the vector's size: n = 5 with three values sends
// three.
void GLSLProgram::setUniform(const char* name, int n, std::vector<int> values) {
  ZUB_UNIFORM_LOCATION(name);
  int copy[100];
  if (n > 100) n = 100;
  // Never read past the vector: the count given may exceed what the caller filled.
  if (n > (int)values.size()) n = (int)values.size();
  if (n <= 0) return;
  for (int i = 0; i < n; i++) copy[i] = values[(size_t)i];
  glfunc->glUniform1iv(loc, n, copy);
}
// No clipping here, unlike the two overloads above: values must hold at least n ints.
void GLSLProgram::setUniform(const char* name, int n, int* values) {
  ZUB_UNIFORM_LOCATION(name);
  glfunc->glUniform1iv(loc, n, values);
}
#undef ZUB_UNIFORM_LOCATION

void GLSLProgram::printActiveUniforms() {
  if (!checkGLfunc() || handle <= 0) return;
  GLint maxLength = 0, count = 0;
  glfunc->glGetProgramiv((GLuint)handle, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
  std::vector<char> buffer((size_t)maxLength + 1, 0);
  glfunc->glGetProgramiv((GLuint)handle, GL_ACTIVE_UNIFORMS, &count);
  std::printf(" Location | Name\n");
  std::printf("------------------------------------------------\n");
  for (GLint i = 0; i < count; i++) {
    GLsizei written = 0;
    GLint size = 0;
    GLenum type = 0;
    glfunc->glGetActiveUniform((GLuint)handle, (GLuint)i, maxLength, &written, &size, &type,
                               buffer.data());
    // Index i and location are separate numberings; a uniform inside a uniform block shows -1.
    int location = glfunc->glGetUniformLocation((GLuint)handle, buffer.data());
    std::printf(" %-8d | %s\n", location, buffer.data());
  }
}

void GLSLProgram::printActiveAttribs() {
  if (!checkGLfunc() || handle <= 0) return;
  GLint maxLength = 0, count = 0;
  glfunc->glGetProgramiv((GLuint)handle, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
  std::vector<char> buffer((size_t)maxLength + 1, 0);
  glfunc->glGetProgramiv((GLuint)handle, GL_ACTIVE_ATTRIBUTES, &count);
  std::printf(" Index | Name\n");
  std::printf("------------------------------------------------\n");
  for (GLint i = 0; i < count; i++) {
    GLsizei written = 0;
    GLint size = 0;
    GLenum type = 0;
    glfunc->glGetActiveAttrib((GLuint)handle, (GLuint)i, maxLength, &written, &size, &type,
                              buffer.data());
    int location = glfunc->glGetAttribLocation((GLuint)handle, buffer.data());
    std::printf(" %-5d | %s\n", location, buffer.data());
  }
}
