/*
 * Takes shader programs through compile, link, uniform upload and reset, first without a GL
 * function table and then on the context of the fixture. The stages are passed in the order
 * vertex, fragment, geometry, tessellation control, tessellation evaluation, with a null path for
 * a stage that is left out. Once a table is set, a failing compile prints a message and ends the
 * process with code 1. Those tests therefore run it in a child process and read what it printed
 * from a file.
 */
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <cstdio>
#include <fstream>
#include <string>

#include "gltest.h"

namespace {

using GLSLProgramTest = GLTest;

// The two sources declare just what the uniform test needs. The fragment output uses both rgb and
// UsrIso[99], because GL drops a uniform that does not affect the result, and its value could then
// not be read back.
const char* kVertex = "#version 410\nlayout(location = 0) in vec3 VertexPosition;\n"
                      "void main() { gl_Position = vec4(VertexPosition, 1.0); }\n";
// Fragment sources carry no #version line: the preamble gives it.
const char* kFragment = "uniform float UsrIso[100];\nuniform vec3 rgb;\n"
                        "layout(location = 0) out vec4 FragColor;\n"
                        "void main() { FragColor = vec4(rgb, UsrIso[99]); }\n";

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the path is handed to a compiler. An existing file of the same name is overwritten.
std::string writeTemp(const char* name, const char* text) {
  std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(GLSLProgramNoContext, EverythingIsInertWithoutFunctionTable) {
  GLSLProgram program;
  EXPECT_FALSE(program.checkGLfunc());
  EXPECT_FALSE(program.compile("x", QString(":/glsl/tri.vs"), QString(":/glsl/clip.fs"), QString(),
                               QString(), QString()));
  // Location 0 is also valid in a linked program, so this result does not reveal a missing table;
  // checkGLfunc does.
  EXPECT_EQ(program.getUniformLocation("MVP"), 0);
  EXPECT_FALSE(program.validate());
  EXPECT_FALSE(program.link());
  program.use();
  program.setUniform("MVP", 1.0f);
  program.reset();
  EXPECT_EQ(program.getHandle(), 0);
}

TEST_F(GLSLProgramTest, FilesCompileLinkAndTakeUniformsByName) {
  const std::string vs = writeTemp("prog.vs", kVertex);
  const std::string fs = writeTemp("prog.fs", kFragment);
  GLSLProgram program;
  program.setGLfunc(gl);
  ASSERT_TRUE(program.compile("FileSha", vs.c_str(), fs.c_str(), nullptr, nullptr, nullptr));
  // compile has already linked the program, so no separate call to link is needed.
  EXPECT_TRUE(program.isLinked());
  EXPECT_TRUE(program.validate());
  EXPECT_GT(program.getHandle(), 0);
  program.use();
  // 150 values: only the first 100 reach the array.
  float values[150];
  // Each value equals its index, so reading 99 back from the last element shows that it landed in
  // its own place.
  for (int i = 0; i < 150; i++) values[i] = (float)i;
  program.setUniform("UsrIso", 150, values);
  EXPECT_EQ(gl->glGetError(), (GLenum)GL_NO_ERROR);
  float last = -1.f;
  // glGetUniformfv reads a single array element, so the location is looked up with the index in
  // the name.
  gl->glGetUniformfv((GLuint)program.getHandle(), program.getUniformLocation("UsrIso[99]"), &last);
  EXPECT_EQ(last, 99.f);
  // A name the program does not declare is skipped without a GL error or a message.
  testing::internal::CaptureStdout();
  program.setUniform("NotDeclared", 1.0f);
  program.setUniform("MVP", QMatrix4x4());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(gl->glGetError(), (GLenum)GL_NO_ERROR);
  program.setUniform("rgb", 0.25f, 0.5f, 0.75f);
  float rgb[3] = {0, 0, 0};
  gl->glGetUniformfv((GLuint)program.getHandle(), program.getUniformLocation("rgb"), rgb);
  EXPECT_EQ(rgb[1], 0.5f);

  // GL keeps a deleted program alive while it is current, so it is unbound before the reset. The
  // query below can then show that use() on an empty program binds nothing.
  gl->glUseProgram(0);
  program.reset();
  EXPECT_EQ(program.getHandle(), 0);
  EXPECT_FALSE(program.isLinked());
  program.use();  // nothing to use until the next compile
  GLint current = -1;
  gl->glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);
}

TEST_F(GLSLProgramTest, OneTessellationStageAloneIsLeftOut) {
  GLSLProgram program;
  program.setGLfunc(gl);
  // A control stage without an evaluation stage compiles neither.
  ASSERT_TRUE(program.compile("NoTess", QString(":/glsl/tripk.vs"), QString(":/glsl/black.fs"),
                              QString(), QString(":/glsl/trip2.tcs"), QString()));
  // Two attached shaders are the vertex and the fragment stage; had the lone control stage been
  // kept, there would be three.
  GLint count = 0;
  gl->glGetProgramiv((GLuint)program.getHandle(), GL_ATTACHED_SHADERS, &count);
  EXPECT_EQ(count, 2);
  program.reset();
}

TEST_F(GLSLProgramTest, StageCompilersRefuseUnknownStageTypes) {
  GLSLProgram program;
  program.setGLfunc(gl);
  ZubCompilationOption opt;
  program.initCompilationOption();
  opt = program.getOptions();
  // Unlike compile, the single-stage calls return false and let the process go on. The bad stage
  // type leaves the log empty while the missing file fills it, so the log has to be read to tell
  // the two apart.
  EXPECT_FALSE(program.compileShaderFromString(opt, "x", kVertex, (GLSLShader::GLSLShaderType)5));
  EXPECT_EQ(program.log(), "");
  EXPECT_FALSE(program.compileShaderFromFile(opt, "x", QString(":/glsl/none.vs"),
                                             GLSLShader::VERTEX));
  EXPECT_EQ(program.log(), "File not found.");
  program.reset();
}

TEST_F(GLSLProgramTest, MissingVertexResourceEndsTheProcess) {
  GLSLProgram program;
  program.setGLfunc(gl);
  // The failure never returns to the caller, so it must run in the child that EXPECT_EXIT starts.
  // The empty pattern accepts whatever is written to stderr.
  EXPECT_EXIT(program.compile("LostSha", QString(":/glsl/missing.vs"), QString(":/glsl/black.fs"),
                              QString(), QString(), QString()),
              testing::ExitedWithCode(1), "");
}

TEST_F(GLSLProgramTest, FailureMessagesNameProgramStageAndLog) {
  // The messages go to standard output; the child's output is checked through a file.
  const struct {
    const char* what;
    // A null QString leaves a stage out, whereas QString("") counts as a given path and fails as a
    // file that is not found; the second case depends on that difference.
    QString vs, fs, gs;
    const char* expected;
  } cases[] = {
      {"missing vertex", ":/glsl/missing.vs", ":/glsl/black.fs", QString(),
       "  GLSL programm error: LostSha: Vertex shader(:/glsl/missing.vs) failed to compile !\n"
       "File not found."},
      {"empty geometry path", ":/glsl/black.vs", ":/glsl/black.fs", QString(""),
       "  GLSL programm error: LostSha: Geometry shader() failed to compile !\nFile not found."},
      {"mandatory stages", QString(), ":/glsl/black.fs", QString(),
       "  GLSL programm error: LostSha: vertex and fragment shaders are mandatory to compile a "
       "GLSL programm \n"},
  };
  for (const auto& c : cases) {
    // Reopening with "w" empties the file, so each case reads just its own message although they
    // share one name.
    const std::string out = testing::TempDir() + "glsl_failure.txt";
    // stdout is redirected inside the child, so the parent's own output is untouched. Ending
    // through exit flushes the stream, which makes the file complete by the time the parent reads
    // it.
    EXPECT_EXIT(
        {
          std::freopen(out.c_str(), "w", stdout);
          GLSLProgram program;
          program.setGLfunc(gl);
          program.compile("LostSha", c.vs, c.fs, c.gs, QString(), QString());
        },
        testing::ExitedWithCode(1), "")
        << c.what;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

TEST_F(GLSLProgramTest, FragmentThatDoesNotCompileEndsWithTheDriverLog) {
  const std::string vs = writeTemp("ok.vs", kVertex);
  // The file exists and can be read, so the failure comes from the GLSL compiler and not from the
  // file lookup.
  const std::string fs = writeTemp("bad.fs", "void main() { this is not glsl; }\n");
  const std::string out = testing::TempDir() + "glsl_bad.txt";
  EXPECT_EXIT(
      {
        std::freopen(out.c_str(), "w", stdout);
        GLSLProgram program;
        program.setGLfunc(gl);
        program.compile("BadSha", vs.c_str(), fs.c_str(), nullptr, nullptr, nullptr);
      },
      testing::ExitedWithCode(1), "");
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The log text differs between drivers, so just the fixed head is compared, and the length check
  // then shows that something follows it.
  const std::string head = "  GLSL programm error: BadSha: Fragment shader(" + fs +
                           ") failed to compile !\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_GT(text.size(), head.size());  // the driver's log follows
}

TEST_F(GLSLProgramTest, FailedLinkEndsTheProcess) {
  // A fragment stage without main compiles (it could be a library) but cannot link.
  const std::string vs = writeTemp("ok2.vs", kVertex);
  // Every stage passes its own compilation here, so the message names the program but no stage and
  // no path.
  const std::string fs = writeTemp("unlinked.fs", "float helper(float x) { return 2.0 * x; }\n");
  const std::string out = testing::TempDir() + "glsl_link.txt";
  EXPECT_EXIT(
      {
        std::freopen(out.c_str(), "w", stdout);
        GLSLProgram program;
        program.setGLfunc(gl);
        program.compile("LinkSha", vs.c_str(), fs.c_str(), nullptr, nullptr, nullptr);
      },
      testing::ExitedWithCode(1), "");
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string head = "  GLSL programm error: LinkSha: Shader failed to link!\n";
  // Again just the head is compared, since a linker log is worded by the driver.
  EXPECT_EQ(text.substr(0, head.size()), head);
}

}  // namespace
