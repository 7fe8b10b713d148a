// ZubBottom: the one-row strip under the terminal of each main window. From left to right it
// chooses the field shown at the vertices, the field shown at the elements, the kind of entity
// to pick by number, takes a number or a picking command ("12", "ref 1-3,7", "ver 7"), and
// opens one of six tool windows. After every scene build the viewer hands it the mesh object;
// the bar refills its lists from it and connects its controls. The bar reaches its main window
// as its parent widget and the scene through the main window's getWindow().
//
// bottom_bar.cpp holds the lists, the field choice and the connections; bottom_bar_picking.cpp
// the input line (picking by number, references, vertex balls); bottom_bar_lookup.cpp the
// entity lookup by kind and number.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QZubComboBox;
class QZubLineEdit;
class ZubMeshViewerWidget;
class ZubMeshViewer;
class ZubSceneWindow;
struct zub_object;

class ZubBottom : public QWidget {
  Q_OBJECT

 public:
  ZubBottom();

  void clearWidget();
  void setSceneAndBoxes(zub_object* obj);
  void setObj(zub_object* obj) { meshObject = obj; }
  zub_object* getObj() const { return meshObject; }
  void setBoxes(zub_object* obj);
  void setPickBox(zub_object* obj);
  void setSolVerBox(zub_object* obj);
  void setSolEltBox();
  virtual void connectButton();
  void disconnectButton();
  void resetBottom() { disconnectButton(); }
  void resetSelMenu();

  // Nodes per entity of a pick kind: the node count of its entity type, for every kind and
  // degree (10 for a P2 tetrahedron, 27 for a Q2 hexahedron); 1 for the vertex kind. The
  // polygon kinds (81, 83, 84) give 0 after the draw-kind table's warning; any other code
  // without an entity type gives 0 and prints nothing.
  static int pickKindNodes(int kind);

  // Entity lookup by kind and number.
  int geoCheckBound(zub_object* obj, int number, int kind);
  void findElemFromNum();
  void addVolElemFromNum();

  int getPickKind() const { return pickKind; }
  void setPickKind(int k) { pickKind = k; }
  int getEntityNumber() const { return entityNumber; }
  void setEntityNumber(int n) { entityNumber = n; }
  QZubComboBox* getSolVerBox() const { return solVerBox; }
  QZubComboBox* getSolEltBox() const { return solEltBox; }
  QZubComboBox* getSelMenuBox() const { return selMenuBox; }
  QZubComboBox* getPickBox() const { return pickBox; }
  QZubLineEdit* getInputEdit() const { return inputEdit; }

 private slots:
  void setVerSolution(int iFld);
  void setEltSolution(int iFld);
  void setPicking();
  void setMenu(int menu);
  void validRegExp();

 private:
  ZubMeshViewerWidget* mainWindow() const;
  // The scene window (the viewer) of the main window; null without a main window.
  ZubMeshViewer* scene() const;
  void setSolution(int iFld, int location);
  // Step 2 of a field choice on one scene window.
  static void applySolution(ZubSceneWindow* w, int iFld, int location);
  void referenceCommand(const QByteArray& text);
  void vertexBallCommand(const QByteArray& text);
  // A number beyond the `count` entities of a pick kind: said on the console and in the
  // terminal panel, and in a message box when `withBox`.
  void outOfBound(int kind, int count, bool withBox);

  QZubComboBox* solVerBox = nullptr;
  QZubComboBox* solEltBox = nullptr;
  QZubComboBox* selMenuBox = nullptr;
  int pickKind = -1;
  int entityNumber = 0;
  QHBoxLayout* bottomLayout = nullptr;
  QZubComboBox* pickBox = nullptr;
  QZubLineEdit* inputEdit = nullptr;
  int nbrSolVer = 0;
  int nbrSolElt = 0;
  zub_object* meshObject = nullptr;
};
