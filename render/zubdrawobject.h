// Draw objects: one drawable set of entities of one draw kind and one reference. They hold
// what is shown and picked, never geometry or OpenGL names (those belong to the buffer object
// the scene keeps for each registered draw object).
//   ZubDrawObject             state every kind has
//   ZubDrawObjectWithPalette  + palettes, sub-object list, surface-to-volume links, polygon
//                             parents and one normal per entity (faces, polygons, custom kinds)
//   ZubDrawObjectWithList     + a sub-object list only (mesh edges and CAD patches)
// The concrete classes, one per kind, are declared in render/zubdrawclasses.h.
#pragma once

#include <vector>

class QOpenGLFunctions_4_0_Core;
struct zub_RefList;
class ZubDrawPalette;

class ZubDrawObject {
 public:
  ZubDrawObject(int typ, int ref);
  virtual ~ZubDrawObject();
  ZubDrawObject(const ZubDrawObject&) = delete;
  ZubDrawObject& operator=(const ZubDrawObject&) = delete;

  virtual ZubDrawPalette* getPalette() { return nullptr; }
  virtual void attachPalette(ZubDrawPalette*) {}
  virtual ZubDrawPalette* getJacPalette() { return nullptr; }
  virtual ZubDrawPalette* getValPalette() { return nullptr; }
  virtual void attachJacPalette(ZubDrawPalette*) {}
  virtual void attachValPalette(ZubDrawPalette*) {}
  virtual int getNbrObjects() { return 0; }
  virtual ZubDrawObject** getObjectsList() { return nullptr; }
  virtual void setObjectsList(int, ZubDrawObject**) {}
  virtual void setSurfaceToVolumeArrays(const int (*)[3]) {}
  virtual void getSurfaceToVolumeArrays(int** typ, int** id, int** fac);
  virtual void getVolumeTypAndId(int, int*, int*, int*) {}
  virtual void setPolygonParent(const int (*)[2]) {}
  virtual void getPolygonParent(int, int*) {}
  virtual void setNormals(const float (*)[3]) {}
  virtual void getNormals(float (**out)[3]);

  int getTyp() const { return typ; }
  int getRef() const { return ref; }
  int getNbrEnt() const { return nbrEnt; }
  int getOffset() const { return offset; }
  const int* getIdxEnt() const { return idxEnt; }
  void setRef(int r) { ref = r; }
  void setNbrEnt(int n) { nbrEnt = n; }
  void setOffset(int o) { offset = o; }
  void setIdxEnt(int* idx) { idxEnt = idx; }
  bool getVisibility() const { return visible; }
  bool getHighLight() const { return highLight; }
  bool getVolSurf() const { return volSurf; }
  bool getRefPicked() const { return refPicked; }
  void setVisible(bool b) { visible = b; }
  void setHighLight(bool b) { highLight = b; }
  void setVolSurf(bool b) { volSurf = b; }
  void setRefPicked(bool b) { refPicked = b; }

  bool isPicked(int id) const { return !picked.empty() && picked[0] == id; }
  // At most one entity is picked: a new pick replaces the previous one.
  void addPicked(int id);
  void unPicked() { picked.clear(); }
  const std::vector<int>& getPickedIds() const { return picked; }
  // A multiple selection keeps several picked entities: appended, never replaced.
  void appendPicked(int id) { picked.push_back(id); }
  // Drops position pos of the multi-pick list and of the picked list, each where it exists.
  void removeMultiPicked(int pos);
  void recordPicked(int x, int y, int id);
  void recordMultiPicked(int x, int y, int id);
  const std::vector<int>& getMultiPicked() const { return multiPicked; }
  // Position of id in the multi-pick list into *pos; false (pos untouched) when absent.
  bool isMultiPicked(int id, int* pos) const;
  int idPicked() const { return pickId; }
  int xWinPicked() const { return xWin; }
  int yWinPicked() const { return yWin; }
  void setidPicked(int id) { pickId = id; }

  void setGLfunc(QOpenGLFunctions_4_0_Core* f);
  bool checkGLfunc() const { return glFunc != nullptr; }
  QOpenGLFunctions_4_0_Core* getGLfunc() const { return glFunc; }

  // Palette arrays: five floats [min, q1, mid, q3, max], the inner levels at the quarters of
  // the range. Each producer returns a new malloc'd array (or null) that the caller frees.
  static float* createPaletteArray(int n, const float* v);
  static float* createPaletteArray(int n, const double* v);
  static float* mixPaletteArrays(const float* a, const float* b);
  // The range of a widened to the values a high-order field of degree deg takes between its
  // nodes: bez holds its Bezier control values, idx npe 0-based node numbers per element for
  // nbrEnt elements, in the program's node numbering. The element shape follows from npe
  // (edge, then triangle, then quadrilateral). Degrees 0 and 1 only recompute the inner
  // levels; a degree above 10 or below 0 gives null; an npe that fits no shape ends the
  // program.
  static float* refinePaletteArray(const float* a, int deg, const float* bez, int nbrEnt,
                                   const int* idx, int npe);
  // Spreads an empty or nearly empty range in place so that it can be coloured.
  static void correctDegeneratePalette(float* a);

  // Entities of draw kind typ grouped by reference (see render/reflists.cpp).
  static zub_RefList* getListOfReferences(int typ, int nbrVer, int n, const int* firstNodes,
                                          const int* lastNodes, const int* firstRef,
                                          const int* lastRef, int* nbrRef, int** refs);

  // Centre of the picked entity as the viewer stored it; up to date while hasPickedCrd is set
  // (a new pick clears it).
  bool hasPickedCrd = false;
  double pickedCrd[3] = {0, 0, 0};

 protected:
  int typ;
  int ref;
  bool visible = true;
  bool highLight = false;
  bool volSurf = false;
  bool refPicked = false;
  std::vector<int> picked;
  int offset = 0;
  int nbrEnt = 0;
  int* idxEnt = nullptr;  // borrowed: node lists of the whole family
  int xWin = -1;
  int yWin = -1;
  int pickId = -1;
  std::vector<int> multiPicked;
  QOpenGLFunctions_4_0_Core* glFunc = nullptr;
};

// Base of the kinds that stand for several per-reference objects without carrying palettes.
class ZubDrawObjectWithList : public ZubDrawObject {
 public:
  ZubDrawObjectWithList(int typ, int ref) : ZubDrawObject(typ, ref) {}
  int getNbrObjects() override { return nbrObj; }
  ZubDrawObject** getObjectsList() override { return objLst; }
  void setObjectsList(int n, ZubDrawObject** lst) override {
    nbrObj = n;
    objLst = lst;
  }

 protected:
  int nbrObj = 0;
  ZubDrawObject** objLst = nullptr;  // borrowed
};

class ZubDrawObjectWithPalette : public ZubDrawObject {
 public:
  ZubDrawObjectWithPalette(int typ, int ref) : ZubDrawObject(typ, ref) {}
  ~ZubDrawObjectWithPalette() override;

  ZubDrawPalette* getPalette() override { return palette; }
  void attachPalette(ZubDrawPalette* p) override { palette = p; }
  ZubDrawPalette* getJacPalette() override { return jacPalette; }
  ZubDrawPalette* getValPalette() override { return valPalette; }
  void attachJacPalette(ZubDrawPalette* p) override { jacPalette = p; }
  void attachValPalette(ZubDrawPalette* p) override { valPalette = p; }
  int getNbrObjects() override { return nbrObj; }
  ZubDrawObject** getObjectsList() override { return objLst; }
  void setObjectsList(int n, ZubDrawObject** lst) override {
    nbrObj = n;
    objLst = lst;
  }
  // Takes the object's own rows (offset .. offset + nbrEnt - 1) of the family's triples.
  void setSurfaceToVolumeArrays(const int (*triples)[3]) override;
  void getSurfaceToVolumeArrays(int** typ, int** id, int** fac) override;
  void getVolumeTypAndId(int i, int* typ, int* id, int* fac) override;
  // Parents share the volume-id store with the surface-to-volume link: the later call wins.
  void setPolygonParent(const int (*pairs)[2]) override;
  void getPolygonParent(int i, int* parent) override;
  // Copies rows 0 .. nbrEnt - 1 (the caller passes the object's own rows).
  void setNormals(const float (*nor)[3]) override;
  void getNormals(float (**out)[3]) override { *out = normals; }

 protected:
  int nbrObj = 0;
  ZubDrawObject** objLst = nullptr;  // borrowed
  int* volId = nullptr;
  int* volTyp = nullptr;
  int* volFac = nullptr;
  ZubDrawPalette* palette = nullptr;     // borrowed
  ZubDrawPalette* jacPalette = nullptr;  // borrowed
  ZubDrawPalette* valPalette = nullptr;  // borrowed
  float (*normals)[3] = nullptr;
};
