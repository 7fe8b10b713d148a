// ZubMeshViewer: the scene window of one main window, specialised for one mesh. It loads a
// mesh file and its field file into a zub_object, turns every element kind, degree and
// reference of it into draw objects of its scene (one group object per kind and degree that
// holds the geometry and the field, one per-reference object per reference that stands for a
// range of it), shows one field at a time through the solution palette, plays series of
// field files and forwards to its main window, terminal panel and bottom bar.
//
// The viewer owns every draw object, field carrier, index array and object list it creates:
// freeScene takes them out of the scene and deletes them. It owns its mesh object too
// (released on every load and on destruction) and its three palettes.
//
// Files, by concern: mesh_viewer.cpp (construction, forwarding, freeScene, ownership),
// mesh_viewer_load.cpp (displayMesh, reloadObject, palettes), mesh_viewer_scene.cpp
// (displayObject), mesh_viewer_lists.cpp (per-reference lists of surfaces, edges, corners,
// ridges and volumes), mesh_viewer_stl.cpp (degree-1 triangle and vector-field lists),
// mesh_viewer_fields.cpp (fields in the scene), mesh_viewer_series.cpp (series of field files
// and warp), mesh_viewer_centre.cpp (markers, centres, bounding box), mesh_viewer_settings.cpp
// (parameter and state files), mesh_viewer_tools.cpp (extraction tools, visible elements,
// values on cut volume faces, summary), mesh_viewer_faces.cpp (what the builders of derived
// faces share), mesh_viewer_cut.cpp (cut plane and user cut planes), mesh_viewer_capping.cpp
// (capping, user capping planes, isosurfaces), mesh_viewer_polygons.cpp (polygons and
// polyhedra), mesh_viewer_volume_faces.cpp (surfaces from volume elements, all faces),
// mesh_viewer_subsets.cpp (shown element subsets), mesh_viewer_minimesh.cpp (mini-mesh,
// shrink, edge visibility).
//
// Where two descriptions name one member differently, these names are used:
//   series names       solFileNames is a list of strings (not 256-character slots)
//   file names         mshNam, solNam, cadNam are strings (not 2,048-character arrays)
//   reference lists    srfRefLst, edgRefLst hold zub_RefList*; their values stay with them
//                      (srfRefVal, edgRefVal)
//   user-cut groups    the objects of reference j of plane slot s are filed under list group
//                      j * userSlotBound() + s (every slot, reference pair apart); the
//                      all-faces view takes the slot allFacesSlot(), after every other slot
//   parameter file     numberOfSubIsolines, numberOfJacSubIsolines, nbrIsolines, isolines,
//                      nbrJacIsolines, jacIsolines, nbrIsosurfaces, isosurfaces (not
//                      nbrSubIsolines, nbrUsrIsolines, usrIsolines ...); warpField, scrolling
//                      (not warpithSol, scrollOn); the state file's current solution kind is
//                      solLocation (not curSol), its UseBoundingBox switch useBoundingBox
//   picked entity      pickId, pickKind (not idEltPicked, typEltPicked)
//   report switches    solPref, angPref, metPref, verEltPref (not solButton, angButton,
//                      metButton, verEltButton)
//   reconstruction on  checkSurfOn (not surfaceFromVolumeOn)
//   surface vertices   the mesh object's nbrSrfVer, srfVer (not nbrVerSurf, lstVerSurf)
// Analysis and overlays: mesh_viewer_report.cpp (picking reports), mesh_viewer_pick.cpp
// (element and edge picking, custom edges), mesh_viewer_jacobian.cpp, mesh_viewer_quality.cpp,
// mesh_viewer_overlays.cpp (the overlay hooks) over overlays.h (their records and geometry).
#pragma once

#include <QSurfaceFormat>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"
#include "viewer/viewer_tools.h"

class ZubTerm;
class ZubBottom;
struct ZubRefGrouping;
struct ZubSurfaceField;
struct ZubListRequest;
struct ZubFaceFamily;
struct ZubFaceRefs;
enum class ZubMismatchStyle;
class QWidget;
struct egObject;

// The reference record a pick names, for the pick report and the references panel alike: the
// index in `lists` (nbrRef records, as zub_GetListOfReferences makes them) of the record of the
// picked object's reference, -1 when there is none. A pick always lands on a per-reference
// object: the identifier render gives its ranges to the members of a container, never to the
// container itself. Records built from one type carry distinct references; were a reference
// listed twice, the last record would be named.
int zubPickedRefList(const ZubDrawObject* picked, const zub_RefList* lists, int nbrRef);

class ZubMeshViewer : public ZubSceneWindow {
  Q_OBJECT

 public:
  // embedded: a main window embeds and shows the viewer. false (batch and demonstration
  // launchers): the viewer shows itself and waits for its OpenGL context before returning.
  ZubMeshViewer(QSurfaceFormat format, bool embedded);
  ~ZubMeshViewer() override;

  // --- accessors and forwarding to the main window -----------------------------------------
  zub_object* getObj() const { return obj; }
  const char* getMshNam() const { return mshNam.c_str(); }
  const char* getSolNam() const { return solNam.c_str(); }
  // True while a state file's ScaleSol or SubSol has changed the vertex field in memory.
  bool fieldChangedByState() const { return solScaled || solShifted; }
  // The changes made in memory to the mesh object since its file was read (one line each, as
  // the editing commands word them), which reading the file again discards; a new mesh object
  // starts the list afresh.
  void noteMeshEdit(const std::string& what) { meshEdits.push_back(what); }
  const std::vector<std::string>& getMeshEdits() const { return meshEdits; }
  int getPickId() const { return pickId; }
  void setPickId(int id) { pickId = id; }
  int getcm() const { return (int)cm; }
  // The colormap in use, given to the solution palette as well (when there is one).
  void setcm(int c) {
    cm = (colormap)c;
    setpalcm(cm);
  }
  void setTerm(ZubTerm* t) { term = t; }
  void setBottom(ZubBottom* b) { bottom = b; }
  ZubTerm* getTerm() const { return term; }
  ZubBottom* getBottom() const { return bottom; }
  // The main window: the bottom bar's parent widget; null without one.
  QWidget* mainWindow() const;
  void connectBottom();
  void setScene();
  void resetWindow();
  // Appends a paragraph to the terminal panel; nothing without one. The C string is read as
  // Latin-1; texts that hold file names (UTF-8) come as a QString.
  void printTerm(const char* text);
  void printTerm(const QString& text);
  // A report line of a command (UTF-8, no line end): on the console after two blanks, then in
  // the terminal panel as it is.
  void say(const std::string& line);
  // A line of a settings file's own (a value it cannot be taken at, a key it could not read):
  // "  %% <name>: <what>" on the console, "<kind> File <name>: <what>" in the terminal panel
  // (kind "State" or "Parameter").
  void sayOfFile(const char* kind, const char* name, const std::string& what);
  // A file of `kind` ("Mesh", "Solution", "State", "CAD", "Image"; name and reason in UTF-8)
  // that could not be opened or written: the terminal panel gets zubFileFailureText's report,
  // "<kind> File <name> NOT OPENED" (or "NOT WRITTEN") and the reason on the lines after it.
  // What the window shows stays as it is.
  void reportFileFailure(ZubFileAction action, const char* kind, const char* name,
                         const char* reason);
  // The same for a file a tool or a launcher noted as not written; nothing for a record that
  // names no file.
  void reportFileFailure(const ZubFileFailure& failure);
  // A CAD operation ("Scaling", "Solid Body", "tessellation") that failed: the terminal panel
  // gets "CAD <operation> FAILED" and the reason on the line after it.
  void reportCADFailure(const char* operation, const char* reason);

  // --- loading and scene building ----------------------------------------------------------
  // Loads meshFile and solFile (never null; an empty name only fails to open) into a new mesh
  // object, reads the parameter file, makes the palettes, builds the scene and renders. The
  // mesh file is read first: the scene and the mesh object it replaces go only once it has
  // opened. The mesh object on success; null when the mesh could not be read (the scene, the
  // mesh object and the names stay as they were, and the terminal panel says why; a viewer
  // that held no mesh object gets an empty one) or no mesh object could be made. Fields that
  // cannot be read leave the mesh without fields; the terminal panel says why when their file
  // was found, was named apart from the mesh, or held the fields shown before from the same
  // mesh file (a reload). solFile is what a later reload reads, whether it was read or not.
  zub_object* displayMesh(const char* meshFile, const char* solFile, bool resetView);
  // Rebuilds the scene from `object` (taken over when it is not the current one) and renders.
  void reloadObject(zub_object* object, bool verbose);
  // The scene of `object` (taken over when it is not the current one): boxes, markers,
  // palettes, field bookkeeping, surfaces, edges, vertices, corners, ridges. Returns obj.
  zub_object* displayObject(zub_object* object, bool verbose);
  // Removes every object from the scene and deletes what the viewer made.
  void freeScene();

  // Per-reference lists: the number of valid entities drawn.
  int addSurfaceObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ, int count,
                           int (*links)[6], int* volCounts, int* volTypes, int* volSolTypes,
                           bool verbose, ZubInt_Status* status);
  int addEdgeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ, int count,
                        bool verbose, ZubInt_Status* status);
  int addCornerObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ, int count,
                          ZubInt_Status* status);
  int addRidgeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ, int count,
                         ZubInt_Status* status);
  int addVolumeObjectsLst(int nbrVer, double (*crd)[3], double* box, int typ, int count,
                          ZubInt_Status* status);
  int addSTLObjectsLst(int nbrVer, double (*crd)[3], double* box, int count, int (*links)[6],
                       int* volCounts, int* volTypes, int* volSolTypes, bool verbose,
                       ZubInt_Status* status);
  int addSTLVecObjectsLst(int nbrVer, double (*crd)[3], double* box, int count,
                          ZubInt_Status* status);

  // --- fields --------------------------------------------------------------------------------
  // Reads the field file onto the mesh object, replacing its fields; true when it was read. A
  // file that cannot be read leaves the fields, the palettes and the field display as they
  // were, and the terminal panel says why.
  bool addSolution(const char* fileName);
  // The mesh object's fields all go, and the scene shows it without one (no colours, the
  // palettes and field counts reset) as after a file holding no field; false without a mesh.
  bool dropObjectFields();
  // A mesh without a field was loaded: every display that draws a field goes off (field
  // colours, isolines, metrics, vector arrows and the field cut-offs), so none of them outlives
  // the field it showed. The panels and the bottom bar's field lists follow at the next
  // render.
  void dropFieldDisplays();
  void updateSolution(int step) override;
  int updateSurfaceSolutionLst(int nbrVer, int typ, int nbrEnt, int (*links)[6], int* volCounts,
                               int* volTypes, int* volSolTypes, ZubInt_Status* status);
  int updateSurfaceFromVolumeSolution(int nbrVer, int* volCounts, int* volTypes,
                                      int* volSolTypes, int* srfTypes, ZubInt_Status* status);
  void performSolutionMinMax();

  // --- series of field files and warp --------------------------------------------------------
  // The series of field files named by a list, one a line (blank lines are passed over): the
  // first blank-separated word of a line, the rest of the line (a time, a step) left aside; a
  // name holding blanks only where its first word names no file and the whole line, without
  // the blanks around it, names one. Names are used as they stand (relative to the working
  // folder). False when the list cannot be opened; a list of no name leaves the series as it
  // was.
  bool readSolutionsFilesNames(const char* listFile);
  int getNbrSolFiles() const { return nbrSolFiles; }
  int getISolFile() const { return iSolFile; }
  void setISolFile(int i) { iSolFile = i; }
  const std::vector<std::string>& getSolFileNames() const { return solFileNames; }
  // Shows every file from the current one to the last (from the first when the current one is
  // the last), each read and rendered before the next; false when one of them could not be
  // read. allSolPlayAll is the same for the scene window's player.
  bool playSeries();
  void allSolPlayAll() override;
  void allSolsPrev() override;
  void allSolsNext() override;
  // Makes slot i of the series current and reads its file; a file that cannot be read leaves
  // no field shown (the index names it: the field of the file before would be shown under
  // another file's number), and gives false. Does nothing to the fields without a series
  // (true).
  bool showSeriesFile(int i);
  void applyCrdWarp();
  // The warp itself, for the main window's warp command: prints "  Warp with vector field %d
  // with scaling <s> \n" (s by zubFixedText); when vertex field `field` is a vector field of
  // the mesh's dimension with one vector per vertex, keeps the unwarped coordinates in the mesh
  // object (once, in its warpCrd), moves every vertex of the unwarped mesh by scaling times its
  // vector, sets the warp-applied flag, rebuilds the scene and renders (true). Any other field
  // changes nothing, the flag included (false). restoreCoordinates puts the kept coordinates
  // back, rebuilds the scene without rendering and clears the flag (false when there is nothing
  // to restore).
  // A factor that takes the mesh's box to kZubLargestDrawn or beyond (warpedExtent) is refused
  // the same way, after the line "Warp: the factor <s> " + zubWarpBeyondText + ": the mesh is
  // not warped".
  bool warpCoordinates(int field, double scaling);
  bool restoreCoordinates();
  // The extent (zubBoxExtent) of the mesh's box warped by `scaling` times vertex field `field`
  // from the unwarped coordinates: infinite when a coordinate is not a number, 0 when the
  // field is no warp field.
  double warpedExtent(int field, double scaling) const;
  bool getWarpOn() const { return warpOn; }
  void setWarpOn(bool on) { warpOn = on; }
  int getWarpField() const { return warpField; }
  void setWarpField(int field) { warpField = field; }
  double getWarpScale() const { return warpScale; }
  void setWarpScale(double s) { warpScale = s; }

  // --- centres and bounding box ----------------------------------------------------------------
  void createCenterScene();
  void CreateCutBBox();
  void updateCenterScene(double* p);
  void centerScene(double* p, double* box) override;
  void centerPlaneObj(double* p, double* box) override;
  void centerwPlaneObj(double* p, double* box);
  void setCenterPlanePicked(double* p) override;
  // The mean of the vertices of the last picked entity, written to `out` and made the plane
  // centre; false, writing nothing, when the mesh does not hold that entity.
  bool computeCenterPlanePicked(ZubDrawObject* o, double* out);
  void setBBoxFromVisible();
  void resetVerticesOnSurf() override;
  // The distinct vertices of the visible surface and edge objects, first seen first: their
  // count and a new array (the caller frees it), also kept as the mesh object's cache.
  int zub_GetListOfVerticesSurf(int* count, int** list);
  ZubDrawSceneCenter* getSceneCenterObj() const { return sceneCenterObj; }
  ZubDrawSceneCenter* getPlaneCenterObj() const { return planeCenterObj; }
  ZubDrawSceneCenter* getPlaneObjCenterObj() const { return planeObjCenterObj; }

  // --- forwarding hooks --------------------------------------------------------------------
  // The bar's field lists on the field the view draws: the current one of the displayed
  // location while field colours or isolines are on over a scene that holds that field, row 0
  // ("NoSolution") in both lists otherwise.
  void updateBottom() override;
  // Run at the start of every render: the refresh of the main window's panels, then
  // updateBottom.
  void updateMenuWidgets() override;
  void callkelfin() override {}
  void resizeWindow(int w, int h) override;
  void showContextMenu() override;
  void deleteContextMenu() override;
  void setVectorSolution() override;
  void setVolumeObjects() override;

  // --- cut plane, capping and the other derived surfaces --------------------------------------
  // None of these renders except the mini-mesh display, the shrink rebuild and the surface
  // reconstruction.
  void setClipPlane(double* point, double* normal) override;
  void setClipPlane(double a, double b, double c, double d) override;
  void updateClipPlane(double a, double b, double c, double d) override;
  void updateCutPlaneEntities() override;
  void updateCappingPlaneEntities() override;
  void updatePolygonCutPlaneEntities();
  void updatePolygonNormal() override;
  // Tessellated polygons in slot 1 (kind 83), 2 (84) or 3 (81): n, or 0 when nothing was made.
  int addTessellatedPolygon(int kind, int slot, int n, int (*ver)[3], double (*crd)[3],
                            int (*tags)[3], int (*parents)[3], double (*normals)[3]);
  // The displayed field on the triangles of a polygon slot's group (built by
  // addTessellatedPolygon), or no colours when the field has no values there.
  void attachPolygonField(ZubDrawObject* group);
  int addSurfaceFromVolumeObjects(int nbrVer, double (*crd)[3], int* volCounts, int* volTypes,
                                  int* volSolTypes, int* faceCodes, int (*triLinks)[6],
                                  int (*quaLinks)[6], ZubInt_Status* status);
  void launchSurfaceReconstruction();
  // While an element field is displayed: the link arrays of the surface kinds that have none,
  // made for every degree whose volume kinds carry element fields, so that a surface element
  // without a field of its own shows the value of the volume element it bounds.
  void linkSurfacesForElementField();
  void displayAllFacesVolumeObjects() override;
  int showVolumeElements(int typ, int n, const int* ids, int ref);
  int showPolyhedraVolumeElements(int n, const int* ids);
  int showSurfaceElements(int typ, int n, const int* ids, int ref);
  // The vertices a filter selected, as points: every custom-point object leaves the scene
  // (deleted when the viewer made it), then one of reference -1 shows the `count` vertices
  // whose 1-based numbers `ids` lists. The scene draws it while VerFilSolOn is on. No render.
  // An empty selection leaves no point object and gives null.
  ZubDrawObject* showFilteredVertices(int count, const int* ids);
  void initializeMiniMesh();
  void oneMoreVisibleMiniMesh() override;
  void oneLessVisibleMiniMesh() override;
  void displayElementsMiniMesh();
  void updateShrink() override;
  void setedgesvisible() override;
  // Plane slots of the user-cut lists: user cut planes from 2, then user capping planes, then
  // isosurfaces, then the all-faces view; userSlotBound() is one more than the last.
  int allFacesSlot() const;
  int userSlotBound() const { return allFacesSlot() + 1; }
  int userListGroup(int slot, int j) const { return j * userSlotBound() + slot; }
  bool getAllFacesOn() const { return allFacesOn; }
  // Parameter-file settings of the derived surfaces (copied; n planes of 4 doubles).
  void setUserPlanes(int nCut, const double* cut, int nCap, const double* cap);
  void setIsosurfaces(int n, const double* values);
  void setCheckSurfOn(int on) { checkSurfOn = on; }

  // --- what the viewer made (for tests and the reports) -----------------------------------------
  int ownedObjectCount() const { return (int)ownedObjects.size(); }
  zub_RefList* getSrfRefLst(int slot) const { return srfRefLst[slot]; }
  int getNbrSrfRefLst(int slot) const { return nbrSrfRefLst[slot]; }
  zub_RefList* getEdgRefLst(int slot) const { return edgRefLst[slot]; }
  int getNbrEdgRefLst(int slot) const { return nbrEdgRefLst[slot]; }
  double getSolMin() const { return solMin; }
  double getSolMax() const { return solMax; }
  void setSolMinMax(double lo, double hi) {
    solMin = lo;
    solMax = hi;
  }

  // --- parameter and state files (mesh_viewer_settings.cpp) -----------------------------------
  // Name of the colormap ("rainbow" .. "murelwhite"); "Unknown " outside the table.
  const char* getcmName();
  // What a state file of this window holds now.
  ZubStateValues stateValues();
  // Writes the state file `name` (nothing without a mesh of vertices); a failed write keeps
  // the previous file and says so.
  void writeState(char* name, bool verbose) override;
  // Reads a state file into the window and brings the scene in line; does not render after
  // re-hiding the listed objects.
  void loadState(const char* name, bool verbose);
  // The sizes a window of this view can take, as a state's WindowSize is brought into them:
  // the largest framebuffer of the context, the smallest view, the size now (zubStateIntoRange).
  ZubStateLimits windowSizeLimits();

  // --- tools (mesh_viewer_tools.cpp) --------------------------------------------------------
  // The batch extraction tools; they use no state of a viewer (viewer_tools.h says what each
  // writes). 0 when they ran, 1 when an output could not be written or nothing was written
  // after a failure; PlotOverLine 2 for a mesh of another dimension than 2 or 3. The plots
  // note a file they could not write in *failure when given.
  static int ExtrSurf(zub_object* mesh, const char* datFile, const char* prefix);
  static int ExtrNormalsFromEdgesAtVertices2D(zub_object* mesh, int nbrRef, const int* refs,
                                              double dist, const char* outName);
  static int PlotOverLine(zub_object* mesh, const double* p1, const double* p2, const char* name,
                          ZubFileFailure* failure = nullptr);
  static int PlotOverLine2D(zub_object* mesh, const double* p1, const double* p2,
                            const char* name, ZubFileFailure* failure = nullptr);
  static int PlotOverLine3D(zub_object* mesh, const double* p1, const double* p2,
                            const char* name, ZubFileFailure* failure = nullptr);
  // The mesh of the visible surface and edge reference groups (the clean form keeps only the
  // vertices the written elements use, renumbered in order of first use, every kind
  // renumbered); the result of zub_WriteMesh. While the mini-mesh is shown, what it shows:
  // its surface and volume elements, without corners, edges, ridges or polygons. The lists
  // beside the elements follow: ridges and required edges the edges written (renumbered as they
  // are), required vertices and the links of normals and tangents the vertices written; what
  // they leave out is said in one line (say) before the write. The viewer's mesh and scene are
  // not changed.
  int zub_WriteVisibleElements(char const* name, ZubInt_Status* status);
  int zub_WriteVisibleElementsClean(char const* name, ZubInt_Status* status);
  // The per-element values of the volume elements cut by the current plane, on the cut-face
  // objects of each kind and degree (group -1); nothing is rendered.
  void updateVolumeValues();
  // The mesh summary (dimension, entity counts) appended to the terminal panel; 0.
  int printMeshTermInfo(zub_object* mesh, ZubInt_Status* status);
  // The "Set Uniform Arrows" button: does nothing.
  void updateUniformVecArrows() {}

  // --- CAD models (mesh_viewer_cad.cpp) -------------------------------------------------------
  // Opens the CAD file argv[2] (the command line's layout), tessellates it with the default
  // parameters of its size (or argv[3..5] = angle, side, sag when argc >= 6) and shows it in
  // `mode` (0 tessellation with u and v fields, 1 fast patches, 2 triangles and edges), in
  // place of whatever the scene showed (emptied first). The viewer's mesh object afterwards;
  // null when the file could not be read, the scene, mesh object and model staying as they
  // were.
  zub_object* displayFileCAD(int argc, char** argv, int mode, bool initView);
  // Tessellates `model` into the empty `mesh` and shows it; null when its topology cannot be
  // read or the kernel refused a tessellation that would pass the memory left (the viewer
  // keeps an empty mesh object, and getCADTessRefused tells the second). A model whose faces
  // are not all sewn together is said to stay open, on the console and in the terminal.
  zub_object* displayModelCAD(zub_object* mesh, egObject* model, double* params, int mode);
  zub_object* displayObjectCAD(zub_object* mesh, int mode);
  int addPatchObjectsLst(int nVer, double (*xyz)[3], double* box, float (*normals)[3], int nTri,
                         ZubInt_Status* status);
  // Unit normals of a face's points (1-based, entry 0 unused; the caller frees); null when
  // the array cannot be allocated.
  float (*ComputeNormals(egObject* face, int nPoints, const double* uv))[3];
  // Replace the model by its image under a 3 x 4 transform, or by its part inside the box
  // (x, y, z, dx, dy, dz), and show it again; the replaced model is released. A box that holds
  // the whole model keeps it whole. True when the model was replaced; a failure changes
  // nothing and is said on the console and in the terminal panel.
  bool scaleCAD(double* transform);
  bool solidBooleanCAD(double* box);
  zub_object* calldisplayModelCAD(egObject* model);
  void showBoxCAD(GLSLProgram program) override;
  // Writes the model (format by suffix): 0, or a negative kernel status; refused without one. A
  // write that failed is reported in the terminal panel, with its reason.
  int saveModelCAD(const char* name);
  egObject* getCADModel() const { return cadModel; }
  // The model's own box from its exact geometry, as the CAD box is given: corner x, y, z, then
  // extents dx, dy, dz; false without a model.
  bool getCADModelBox(double box[6]) const;
  // Whether the last CAD display was refused because its tessellation would pass the memory
  // left (nothing is shown then).
  bool getCADTessRefused() const { return cadTessRefused; }
  // How many bodies the last CAD display left out because the kernel could not tessellate
  // them (the others are shown); each is named on the console and in the terminal panel.
  int getCADBodiesLeftOut() const { return cadBodiesLeftOut; }
  int getCADMode() const { return cadMode; }
  bool getCADSceneOn() const { return cadSceneOn; }

  // --- operations the analysis, settings and CAD parts of the viewer fill in ----------------
  virtual int setSurfaceFromVolume(int nbrVer, double (*crd)[3], ZubInt_Status* status);
  virtual int updateCutPlaneObjects(int nbrVer, double (*crd)[3], double* box, double* plane,
                                    int slot, int deg, int* volCounts, int* volTypes,
                                    int* volSolTypes, int* usrCutTypes, int* srfTypes,
                                    ZubInt_Status* status);
  virtual int addCapPlaneObjects(double* box, double* plane, int slot, int deg, int* volCounts,
                                 int* volTypes, int* volSolTypes, int* usrCutTypes,
                                 int* srfTypes, ZubInt_Status* status);
  virtual int updateCapPlaneObjects(double* box, double* plane, int slot, int deg,
                                    int* volCounts, int* volTypes, int* volSolTypes,
                                    int* usrCutTypes, int* srfTypes, ZubInt_Status* status);
  virtual int updateIsosurfacesObjects(double* box, double isovalue, int slot, int deg,
                                       int* volCounts, int* volTypes, int* usrCutTypes,
                                       int* srfTypes, ZubInt_Status* status);
  virtual int updateAllFacesVolumeObjects(int nbrVer, double (*crd)[3], double* box, int slot,
                                          int deg, int* volCounts, int* volTypes,
                                          int* volSolTypes, int* usrCutTypes, int* srfTypes,
                                          ZubInt_Status* status);
  virtual int addBoundaryPolygons(int nbrVer, double (*crd)[3], ZubInt_Status* status);
  // 1 with the face count of `o` and new malloc'ed arrays of its face node lists and
  // (volume type, element, local face) triples, which the caller frees; 0 (outputs untouched)
  // for an object without surface-to-volume links.
  virtual int getSurfaceFromVolumeData(ZubDrawObject* o, int* nbrFac, int** nodes,
                                       int (**parents)[3]);

  // --- analysis (jacobian, quality) ----------------------------------------------------------
  // Values of the jacobian fields on the 2-D surfaces, the 3-D surfaces and boundary faces,
  // and the faces the cut plane crosses; none renders.
  void add2DJacobian();
  void add3DSurfaceJacobian();
  void updateVolumeJacobian();
  // Forget the jacobian fields (jacDim -1, extrema reset) and the per-element values.
  void resetJacobian(zub_object* o);
  void resetValues(zub_object* o);
  int getJacDim() const { return jacDim; }
  double getJacMin() const { return jacMin; }
  double getJacMax() const { return jacMax; }
  int getQualDim() const { return qualDim; }
  double getQualMin() const { return qualMin; }
  double getQualMax() const { return qualMax; }
  double getQualMean() const { return qualMean; }
  const double* getQualValues() const { return qualValues; }
  int getJacMode() const { return jacMode; }
  int getValMode() const { return valMode; }

  // --- picking --------------------------------------------------------------------------------
  // Shows nEdg edges of degree deg (deg + 1 vertex numbers each in edgNodes, 1-based, over the
  // nVer vertices of xyz, 1-based) as the custom edges of that degree, with the reference of
  // `o`; nbrEnt becomes the holder's entity count. Renders.
  void displayCustomEdges(ZubDrawObject* o, double (*xyz)[3], int nVer, int deg, int nbrEnt,
                          int nEdg, int* edgNodes);
  int getPickKind() const { return pickKind; }
  void setPreferences(int sol, int ang, int met, int verElt) {
    solPref = sol;
    angPref = ang;
    metPref = met;
    verEltPref = verElt;
  }
  // One report switch at a time, as the Preferences boxes set them (any non-zero is on).
  void setSolPref(int v) { solPref = v; }
  void setAngPref(int v) { angPref = v; }
  void setMetPref(int v) { metPref = v; }
  void setVerEltPref(int v) { verEltPref = v; }
  int getSolPref() const { return solPref; }
  int getAngPref() const { return angPref; }
  int getMetPref() const { return metPref; }
  int getVerEltPref() const { return verEltPref; }

  // --- overlays (mesh_viewer_overlays.cpp) ---------------------------------------------------
  void displayVerticesNumber(GLSLProgram program) override;
  void displayVertexPicked(GLSLProgram program) override;
  void updateMetrix() override;
  void displayVerticesMetrix(GLSLProgram program) override;
  void displayVerticesMatrices(GLSLProgram program) override;
  void updateMatrices() override {}
  void displayAxis(GLSLProgram program) override;
  void updateAllNormals() override;
  void updateVerNormals() override;
  void displayNormals(GLSLProgram program) override;
  void updateVecArrows() override;
  void displayVecArrows(GLSLProgram program) override;
  void createVecArrowsRecord() override;
  void createMetrixRecords() override;
  void createNormalRecords() override;
  // Size of each vertex (1-based, nbrVer + 1 entries of *size): the length of the last surface
  // edge that touches it, 0 for vertices on none. Returns 0.
  int zub_GetSizeEltVerticesSurf(double** size);

 public slots:
  void reportPicking(ZubDrawObject* picked);
  void setEltPicking(ZubDrawObject* picked);
  void setEdgPicking(ZubDrawObject* picked);
  void performShowCenter();
  void performShowPlaneCenter();
  void performJacobianComputation();
  void performJacobianMinMax();
  // The answers to the keys J and j: the kind asked for, whichever kind was shown before.
  void keyJacobianFull();
  void keyJacobianMinimal();
  void performQuality();
  void performQualityMinMax();
  void centerScene(ZubDrawObject* o, double* box = nullptr);
  void animateSolPlayAll() override;
  // Reads the parameter file of meshFile (its path cut at ".mesh" plus ".zubel", else
  // "default.zubel") into the viewer's settings, the palette out-parameters (set only by the
  // file's palette keywords) and the options' reference colours, printing its report.
  void ReadParameterFile(char* meshFile, int* palFlag, float* pal5, int* jacPalFlag,
                         float* jacPal5, ZubRenderOption& options, bool verbose);

 protected:
  // A new draw object of `kind` with `ref`, owned by the viewer (null for kinds without a
  // class, after the factory's warning).
  ZubDrawObject* makeObject(int kind, int ref);
  // The field carrier of a group object: the solution table's entry, else a new one the viewer
  // owns, registered with the scene.
  ZubDrawSolution* solutionCarrier(ZubDrawObject* group);
  // Arrays handed to draw objects, which keep the pointers: the viewer frees them in freeScene.
  int* ownIndexArray(size_t n);
  ZubDrawObject** ownObjectList(size_t n);
  // Makes the palette of one family (solution or jacobian) from what the parameter file gave.
  ZubDrawPalette* makePalette(int palFlag, const float* levels, int nbrIso, float* iso,
                              int nbrSubIso, const char* what);
  // Values of one field reduced to one per node: the field's own array for scalars, else a
  // new array the caller frees (*made true).
  double* reduceField(double* values, int kind, int nbrEnt, int nbrNod, bool* made);
  // One list builder run: per-reference objects, group object, geometry, field, report.
  int buildReferenceLists(const ZubListRequest& q, ZubInt_Status* status);
  // The displayed field of surface type `typ`, gathered per reference.
  ZubSurfaceField gatherSurfaceField(const ZubRefGrouping& g, int typ, int nbrVer,
                                     int (*links)[6], int* volCounts, int* volTypes,
                                     int* volSolTypes, ZubMismatchStyle vertexStyle,
                                     ZubMismatchStyle otherStyle, ZubMismatchStyle perRefStyle,
                                     ZubInt_Status* status);
  int writeVisibleElements(char const* name, bool clean, ZubInt_Status* status);
  // The vectors of vertex field `field` when it can warp the mesh (a vector of the mesh's
  // dimension per vertex, the coordinates at hand), with the vertex count and dimension; null
  // otherwise.
  const double* warpVectors(int field, int* nbrVer, int* meshDim) const;
  void renewMeshObject();
  // `next` becomes the viewer's mesh object and the previous one is freed with all it owns,
  // the record of the edits made to it in memory too.
  // The bottom bar, which keeps the object it picks in, is handed the new one at once (its
  // lists refilled from it), so that no road which stops before the scene is built leaves it
  // reading the freed one. The field counts are the new object's.
  void replaceMeshObject(zub_object* next);
  void replaceModel(egObject* model);
  void releaseCAD();
  // Per-reference and group objects of one family of derived faces (found again or made,
  // registered and filed; the per-reference objects get reference, offset, count, visibility
  // and the volume-surface mark, the group object its list). *created tells whether the group
  // object is new.
  ZubDrawObject* buildFaceObjects(const ZubFaceFamily& f, const ZubFaceRefs& r, bool* created);
  // The displayed field on faces of volume elements of type volTyp (nFaces faces of npfNodes
  // nodes, rows from 0, and their CutFacParent records): one scalar per face node, rows from
  // face 1 (values[npf * f ..]); false when there is none. Element fields are picked from the
  // element (transfer code srfTyp), vertex fields gathered at the face nodes.
  bool faceField(int nbrVer, int volSolTyp, int volCount, int srfTyp, bool triangle, int deg,
                 int nFaces, const int* nodes, const int (*parents)[3],
                 std::vector<double>* values, int* npf, ZubInt_Status* status);
  // Attaches rows from face 1 of `values` to `group`.
  void attachFaceField(ZubDrawObject* group, const std::vector<double>& values, int npf,
                       bool refresh);
  // Removes from the scene, then deletes, the objects the viewer made that `which` selects,
  // with their field carriers and the arrays they hold.
  void discardObjects(const std::function<bool(ZubDrawObject*)>& which);
  // Arrays held by one draw object (its object list, its shared index array), freed when the
  // object is discarded or the scene freed.
  ZubDrawObject** holdObjectList(const ZubDrawObject* holder, size_t n);
  int* holdIndexArray(const ZubDrawObject* holder, size_t n);
  int buildCutShape(int volTyp, int volSolTyp, int volCount, int srfTyp, bool triangle,
                    const ZubFaceFamily& family, int nbrVer, double (*crd)[3], double* box,
                    int nFaces, int* nodes, int* parents, int npf, bool flat, const char* what,
                    bool totalLine, bool refresh, ZubInt_Status* status);
  int capPlaneObjects(double* box, double* plane, int slot, int* volCounts, int* volTypes,
                      int* volSolTypes, int* usrCutTypes, bool update, ZubInt_Status* status);
  // showVolumeElements; allGroups: the objects of earlier calls stay, and the faces keep
  // one object per reference of their elements (the mini-mesh shows every group this way).
  int showVolumeFaces(int typ, int n, const int* ids, int ref, bool allGroups);
  int allFacesOfKind(int nbrVer, double (*crd)[3], double* box, int slot, int deg, int k,
                     int volCount, int volTyp, int volSolTyp, const int* faceCodes,
                     const int* srfTypes, ZubInt_Status* status);

  // The command of both jacobian slots (minimal: one value per element).
  void runJacobian(bool minimal);
  // The fields the mesh object holds now, put on the scene: field counts, palettes, the field
  // shown, its colours on every family of objects, the bottom bar and the warp.
  void showObjectFields();
  void keyJacobian(bool minimal);
  // The dimension the jacobian is computed in: the scene's, except for a mesh recorded in 3-D
  // without volume elements whose vertices all lie in one plane z = constant (as Gmsh writes
  // planar meshes), whose triangles and quadrilaterals take the 2-D jacobian.
  int jacobianDimension() const;
  // resetJacobian without its console line.
  void dropJacobian(zub_object* o);
  // Run by freeScene: no jacobian, quality, extrema or display of them stays behind.
  void forgetAnalysis();
  // Releases the overlay records with their GL objects (the window's context current).
  void releaseOverlayRecords();
  // Centre of the pick in `o` (rule shared by the centring operations); false when the pick
  // names no entity. viewCentre: a Patch pick counts as a triangle.
  bool pickedCentre(ZubDrawObject* o, bool viewCentre, double* c);

  // The finest tessellation belongs to the small mesh that asked for it: the level it replaced
  // comes back with the next mesh, unless the user has changed the level meanwhile.
  void chooseTessLevel();
  bool tessLevelRaised = false;
  int tessLevelBeforeRaise = 0;
  // The terminal panel names the volume kinds whose section the capping leaves open once per
  // mesh object, not at every move of the plane.
  bool openSectionsSaid = false;

  zub_object* obj = nullptr;
  ZubTerm* term = nullptr;
  ZubBottom* bottom = nullptr;
  ZubDrawSceneCenter* sceneCenterObj = nullptr;
  std::string mshNam, solNam, cadNam;
  std::vector<std::string> meshEdits;
  bool cadSceneOn = false;
  int (*srfVolLinks[8])[6] = {};
  bool srfCheckDone = false;
  bool allFacesOn = false;
  int nbrUsrCutPlanes = 0;
  int nbrUsrCapPlanes = 0;
  double* usrCutPlanes = nullptr;
  double* usrCapPlanes = nullptr;
  int numberOfSubIsolines = 9;
  int numberOfJacSubIsolines = 9;
  int nbrIsolines = 0;
  int nbrJacIsolines = 0;
  int nbrIsosurfaces = 0;
  float* isolines = nullptr;
  float* jacIsolines = nullptr;
  double* isosurfaces = nullptr;
  colormap cm = rainbow;
  int pickId = 0;
  int pickKind = -1;
  int centerPickId = -1;
  int centerPickKind = -1;
  int checkSurfOn = 0;
  ZubDrawSceneCenter* planeCenterObj = nullptr;
  ZubDrawSceneCenter* planeObjCenterObj = nullptr;
  zub_RefList* srfRefLst[8] = {};
  zub_RefList* edgRefLst[4] = {};
  int nbrSrfRefLst[8] = {};
  int nbrEdgRefLst[4] = {};
  int* srfRefVal[8] = {};
  int* edgRefVal[4] = {};
  egObject* egadsContext = nullptr;
  egObject* cadModel = nullptr;
  bool cadTessRefused = false;
  int cadBodiesLeftOut = 0;
  int cadMode = 0;
  std::vector<std::string> solFileNames;
  int nbrSolFiles = -1;
  int iSolFile = -1;
  double jacMin = std::numeric_limits<double>::infinity();
  double jacMax = -std::numeric_limits<double>::infinity();
  double solMin = std::numeric_limits<double>::infinity();
  double solMax = -std::numeric_limits<double>::infinity();
  double qualMin = std::numeric_limits<double>::infinity();
  double qualMax = -std::numeric_limits<double>::infinity();
  double qualMean = std::numeric_limits<double>::infinity();
  int jacDim = -1;
  int qualDim = -1;
  double* qualValues = nullptr;
  int solPref = 0, angPref = 0, metPref = 0, verEltPref = 0;

  // A parameter file gave a whole bounding box: every later load keeps bbox.
  bool bboxFromFile = false;
  std::string bboxFile;  // the parameter file that gave the box, while bboxFromFile
  // Reference-colour arrays handed to display options, kept for the viewer's life (copies of
  // the options point at them).
  std::vector<std::unique_ptr<int[]>> refColorArrays;

  // What the viewer made. Objects and arrays stay alive while the scene points at them.
  std::vector<std::unique_ptr<ZubDrawObject>> ownedObjects;
  std::vector<std::unique_ptr<int[]>> ownedIndexArrays;
  std::vector<std::unique_ptr<ZubDrawObject*[]>> ownedObjectLists;
  std::map<const ZubDrawObject*, std::vector<std::shared_ptr<void>>> heldArrays;
  std::unique_ptr<ZubDrawPalette> solPalette, jacPalette, valPalette;
};
