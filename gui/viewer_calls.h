// The operations of a window's mesh viewer that the main window and its bottom bar call. The
// main window holds its viewer as the scene window it is (ZubSceneWindow) and reaches the
// viewer's own operations through these functions only, so the shell builds and runs whether
// or not the mesh viewer library is linked: viewer_standin.cpp answers with the least the
// shell needs (reading a mesh and its fields, one vertex object and one object per kind and
// reference of degree-1 edges, triangles and quadrilaterals) until the viewer's own
// operations replace it.
//
// Names are 8-bit strings (UTF-8); no length limit applies to them.
#pragma once

#include <QSurfaceFormat>

class ZubBottom;
class ZubSceneWindow;
class ZubTerm;
struct ZubInt_Status;
struct zub_object;

namespace zubviewer {

// A new viewer. Embedded (in a main window): it neither shows itself nor waits for its
// context; the main window does both.
ZubSceneWindow* create(QSurfaceFormat format, bool embedded);
// The terminal and the bottom bar of the main window; the viewer reaches its main window as
// the bar's parent widget. Neither is owned.
void setTerm(ZubSceneWindow* viewer, ZubTerm* term);
void setBottom(ZubSceneWindow* viewer, ZubBottom* bottom);
// The viewer's mesh object; null before the first load.
zub_object* getObj(ZubSceneWindow* viewer);
// Releases every draw object of the scene and empties the picked stacks; the pick id becomes
// 0. The mesh object is kept.
void freeScene(ZubSceneWindow* viewer);
// Loads a mesh and its fields and builds the scene; the mesh name is recorded as a recent file
// of the main window whatever the outcome. initialView resets the view to the new box.
// Returns the mesh object.
zub_object* displayMesh(ZubSceneWindow* viewer, const char* mesh, const char* solution,
                        bool initialView);
// Replaces the fields of the loaded mesh by those of a file.
void addSolution(ZubSceneWindow* viewer, const char* name);
// Builds every draw object of obj (verbose: with the console messages), then refills the
// bottom bar. Does not render.
void displayObject(ZubSceneWindow* viewer, zub_object* obj, bool verbose);
// Reads a state file into the view.
void loadState(ZubSceneWindow* viewer, const char* name, bool verbose);
// Writes the mesh of the visible elements (clean: only the vertices they use); the result of
// zub_WriteMesh, 0 on success.
int writeVisibleElements(ZubSceneWindow* viewer, const char* name, bool clean,
                         ZubInt_Status* status);
// Appends one line to the window's terminal (nothing without a terminal).
void printTerm(ZubSceneWindow* viewer, const char* text);
int getPickId(ZubSceneWindow* viewer);
void setPickId(ZubSceneWindow* viewer, int id);
// Mini-mesh: the centre markers, a new mini-mesh, its scene.
void createCenterScene(ZubSceneWindow* viewer);
void initializeMiniMesh(ZubSceneWindow* viewer);
void displayElementsMiniMesh(ZubSceneWindow* viewer);
// The bounding box of the visible surface and edge elements.
void setBBoxFromVisible(ZubSceneWindow* viewer);
// The faces of volume elements (one type) or of polyhedra as custom surface objects.
void showVolumeElements(ZubSceneWindow* viewer, int type, int count, const int* elements,
                        int ref);
void showPolyhedraVolumeElements(ZubSceneWindow* viewer, int count, const int* polyhedra);
// Field bookkeeping of the scene: numbers of fields and current fields (1-based) at the
// vertices and at the elements; the solution-propagation and keys-propagation switches.
int nbrVerSol(ZubSceneWindow* viewer);
int nbrEltSol(ZubSceneWindow* viewer);
int ithVerSol(ZubSceneWindow* viewer);
int ithEltSol(ZubSceneWindow* viewer);
bool propSol(ZubSceneWindow* viewer);
bool propKeys(ZubSceneWindow* viewer);
void setPropSol(ZubSceneWindow* viewer, bool on);
void setPropKeys(ZubSceneWindow* viewer, bool on);

}  // namespace zubviewer
