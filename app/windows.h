// The modes of zubel4 that open windows: the interactive start (no argument, or -in with one
// window per mesh), the error routine, the list-file screenshot modes (-movie, -seq, -images),
// the CAD display modes and the demonstration scenes, with the vertex-merge launcher of the
// main window. Library zub_app_windows, built over the main window and the viewer.
//
// Exit statuses follow app/app.h: 0 success, 2 a malformed command line, 1 a well-formed run
// that failed (a mesh that cannot be read, a field or state file named on the command line or
// in a list that cannot be read, a screenshot that cannot be written, no OpenGL context).
// Nothing in a batch run waits on a message box or the event loop.
#ifndef ZUB_APP_WINDOWS_H
#define ZUB_APP_WINDOWS_H

#include <QSurfaceFormat>
#include <string>
#include <vector>

class ZubMeshViewer;

// The one surface format of the run: OpenGL 4.5 core, 24-bit depth, 16 samples.
QSurfaceFormat zubSurfaceFormat();
// True when an OpenGL 4 context of format can be made on this platform. Otherwise prints
// why ("  ## ERROR: ...") and returns false, at once: a machine without a display (Qt's
// offscreen platform) has none.
bool zubOpenGLAvailable(const QSurfaceFormat &format);
// The same test without a message.
bool zubOpenGLWorks(const QSurfaceFormat &format);

// The entry point's dispatch after start-up: one argument (help, reminders, the one-argument
// window modes), -in, or a mode with its arguments. Returns the exit status.
int zubRunCommandLine(int argc, char **argv);

// No argument: one empty main window whose terminal asks for a file; the event loop.
int zubStartEmpty(const QSurfaceFormat &format);
// -in: one linked main window per mesh, fields, state, solution list; with -0 renders each
// window once and ends without the event loop.
int zubModeInteractive(int argc, char **argv, const QSurfaceFormat &format);
// An unusable command line: the message and the short help, shown beside a main window when
// a display with OpenGL exists (it closes before the routine returns). Returns kExitUsage.
int zubErrorRoutine(const QSurfaceFormat &format);

// -movie, -seq, -images: a main window, then the list launcher.
int zubModeMovie(int argc, char **argv, const QSurfaceFormat &format);
int zubModeSeq(int argc, char **argv, const QSurfaceFormat &format);
int zubModeImages(int argc, char **argv, const QSurfaceFormat &format);
// -cad, -cadtess, -cadfast, -cadedges: the CAD file of argv[2] in a main window.
int zubModeCAD(int argc, char **argv, const QSurfaceFormat &format);
// -demo, -demofull, -poly: a demonstration scene, then the event loop.
int zubModeDemo(const char *name);

// List launchers. Each line of the list is rendered into viewer (a temporary stand-alone
// viewer when null) and written as an image. Status: 0 when every listed image was written;
// 1 when the list file cannot be opened, or when some line failed (its mesh, a named field or
// state file that cannot be read: no image for that line; an image that cannot be written),
// the other lines being done all the same. With askUser (the main window's menu commands) a
// missing list file is also told in a message box; the command line never opens one.
//   launchMovieMode: the list "zubel.movie": mesh [field [image]]; stateFile loaded before
//                    every frame, required only when the caller names it (stateRequired).
//   launchSeqState:  the list listFile: state [image]; the mesh is loaded beforehand (loaded:
//                    the names of the mesh and of its fields, whose files, as the viewer
//                    reads them, no image replaces either).
//   launchImages:    the list listFile: mesh field state image; a line of one to three names
//                    is a failed line (named with its number); a line reloads only what
//                    differs from the line before.
int launchMovieMode(ZubMeshViewer *viewer, const char *stateFile, bool stateRequired = false,
                    bool askUser = false);
int launchSeqState(ZubMeshViewer *viewer, const char *listFile, bool askUser = false,
                   const std::vector<std::string> &loaded = {});
int launchImages(ZubMeshViewer *viewer, const char *listFile);
// Merges the coincident vertices of the viewer's mesh (written to outName when given and
// vertices were removed) and shows the displayed field again. A null viewer does nothing.
void launchMergeVertices(ZubMeshViewer *viewer, const char *outName);
// Before the first window: the embedded shaders, fonts and images, and the launchers of the
// main window's commands (movie frames, state sequences, surface reconstruction, capping,
// vertex merge: zubInstallWindowLaunchers).
void zubPrepareWindows();
void zubInstallWindowLaunchers();

// The demonstration scenes, each in a new stand-alone viewer, drawn once. The viewer owns
// what the scene is made of; the caller owns the viewer.
ZubMeshViewer *windowDemo(bool full);
ZubMeshViewer *windowPolygons();

#endif
