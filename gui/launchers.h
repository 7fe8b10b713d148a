// The batch launchers of the command line that the main window runs inside a window (movie
// frames, state sequences, surface reconstruction, capping, vertex merge). They belong to the
// command line's library (zub_app), which is built on top of this one: the program entry
// installs them with zubSetLaunchers before its first window.
// A launcher nobody provides prints that its mode is not available in this build and does
// nothing else.
#pragma once

class ZubMeshViewer;
struct ZubFileFailure;
struct zub_object;

struct ZubLaunchers {
  // Movie frames from the list file "zubel.movie" with the given viewer and state file.
  void (*launchMovieMode)(ZubMeshViewer* viewer, const char* stateFile);
  // State sequence from the named sequence file with the given viewer.
  void (*launchSeqState)(ZubMeshViewer* viewer, const char* sequenceFile);
  // Surface reconstruction of the object in place; files only when names are given.
  int (*launchCheckSurfMode)(zub_object* obj, const char* meshOut, const char* solOut);
  // Capping of the object by the plane a, b, c, d, written to out. When no file, or not every
  // file, was written, *failure (when given) names the first file not written and says why
  // (viewer/viewer_tools.h), for the window's terminal.
  int (*launchCappingSave)(const char* out, double* plane, bool connected, const char* mesh,
                           const char* sol, zub_object* obj, ZubFileFailure* failure);
  // Coincident vertices of the viewer's mesh merged (written to out when given), the displayed
  // field shown again.
  void (*launchMergeVertices)(ZubMeshViewer* viewer, const char* out);
};

// Installs the launchers (a null member keeps the current one).
void zubSetLaunchers(const ZubLaunchers& launchers);
const ZubLaunchers& zubLaunchers();
