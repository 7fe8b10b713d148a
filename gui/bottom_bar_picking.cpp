// Picking by number from the bottom bar's input line: a plain number picks entity N of the
// chosen kind, "ref" with a list highlights the objects of the chosen kind whose reference is
// listed, "ver" with a number picks that vertex and writes its ball (the elements of the
// chosen kind that hold it) to the console and the terminal.
#include <QString>
#include <cstdio>
#include <string>

#include "gui/bottom_bar.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

namespace {

bool isListedKind(int kind, std::initializer_list<int> kinds)
{
  for (int k : kinds)
    if (k == kind) return true;
  return false;
}

// One line of the ball: standard output with a line end, and the terminal.
void ballLine(ZubMeshViewer* scene, const std::string& line)
{
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  scene->printTerm(line.c_str());
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) std::vsnprintf(&out[0], (size_t)n + 1, fmt, args);
  va_end(args);
  return out;
}

// The list after "ref" or "ver" read by the grammar of typed lists (uti_NextListPiece), as the
// Mesh Modifications panel and -ref read theirs: a piece it cannot read ("1.5" is no range 1 to
// 5, "0x10" no range 0 to 10) or an empty place between commas is said, and nothing is done.
bool readableList(ZubMeshViewer* scene, const QByteArray& rest, const char* what)
{
  // Without the blank after "ref" or "ver": a place in the list is counted in the list shown.
  const std::string all = rest.trimmed().toStdString();
  size_t at = 0;
  for (uti_ListPiece p; uti_NextListPiece(all.c_str(), &at, &p);) {
    if (p.exact) continue;
    const std::string where = p.length == 0 ? "at character " + std::to_string(p.start + 1) + ", an empty place between commas"
                                            : "at \"" + all.substr(p.start, p.length) + "\"";
    scene->say("The list \"" + all + "\" cannot be read " + where +
               ": a list holds integers and ranges such as 1,2-10,150; " + what);
    return false;
  }
  return true;
}

}  // namespace

int ZubBottom::pickKindNodes(int kind)
{
  if (kind == kDrawVertex) return 1;
  if (kind == kDrawCustomPolygon || kind == kDrawPolygon || kind == kDrawPolyhedron) {
    ZubDrawTyp2Siz(kind);
    return 0;
  }
  // The entity type whose draw kind this is (the reverse lookup prints nothing for codes
  // without one).
  for (int typ = EntTyp::Corner; typ <= EntTyp::P4Prism; typ++)
    if (ZubObjTyp2DrawTyp(typ) == kind) {
      ZubInt_Status status;
      const int n = zub_MshTyp2Siz(typ, &status);
      return n > 0 ? n : 0;
    }
  return 0;
}

void ZubBottom::validRegExp()
{
  const QString text = inputEdit->text();
  entityNumber = text.toInt();
  ZubMeshViewer* w = scene();
  if (!w) return;
  w->resetRefPicked();
  setPicking();
  if (entityNumber >= 1) {
    if (isListedKind(pickKind, {0, 3, 4, 5, 7, 8, 9, 11, 12, 13, 36, 37, 38, 83})) {
      findElemFromNum();
    } else if ((pickKind >= 14 && pickKind <= 29) || pickKind == 84) {
      addVolElemFromNum();
      findElemFromNum();
    } else {
      ZubMessage box(tr("Please select a type of element for picking"), QMessageBox::Warning,
                     Qt::PlainText);
    }
    w->renderNow();
  }
  const QByteArray bytes = inputEdit->text().toUtf8();
  if (bytes.contains("ref"))
    referenceCommand(bytes);
  else if (bytes.contains("ver"))
    vertexBallCommand(bytes);
  setFocus();
}

void ZubBottom::referenceCommand(const QByteArray& text)
{
  ZubMeshViewer* w = scene();
  const QVector<QPair<int, ZubDrawObject*>> picks = w->getPickArray();
  const QByteArray rest = QString::fromUtf8(text).remove("ref", Qt::CaseInsensitive).toUtf8();
  if (!readableList(w, rest, "nothing is highlighted")) return;
  int count = 0;
  int* values = uti_String2Array(rest.constData(), &count);
  uti_HybridHashTable* set = count > 0 ? uti_NewHybridHashTable(2 * count, 2 * count) : nullptr;
  for (int i = 0; i < count && set; i++)
    if (!uti_HybridHashTabFind(set, 0, 1, &values[i])) uti_AddHybridHashTab(set, 0, 1, 1, &values[i]);
  std::free(values);
  zub_object* obj = getObj();
  ZubDrawObject* last = nullptr;
  double centre[3] = {0, 0, 0};
  for (const auto& entry : picks) {
    ZubDrawObject* o = entry.second;
    const int ref = o->getRef();
    if (!set || !uti_HybridHashTabFind(set, 0, 1, &ref) || o->getTyp() != pickKind) continue;
    o->setRefPicked(true);
    w->getRefPickedObjects().push(o);
    std::printf(" Reference %d of type %s highlighted in lighe blue \n", ref,
                ZubDrawTyp2Str(o->getTyp()));
    std::fflush(stdout);
    if (!last && obj && obj->verCrd && o->getIdxEnt()) {
      // The mean of the nodes of all its entities, a node shared by several entities counted
      // once per entity.
      const int siz = pickKindNodes(o->getTyp());
      long n = 0;
      for (int k = 0; siz > 0 && k < o->getNbrEnt(); k++)
        for (int j = 0; j < siz; j++) {
          const int v = o->getIdxEnt()[(size_t)(o->getOffset() + k) * siz + j];
          if (v < 1 || v > obj->nbrVer) continue;
          for (int c = 0; c < 3; c++) centre[c] += obj->verCrd[3 * v + c];
          n++;
        }
      for (int c = 0; c < 3 && n > 0; c++) centre[c] /= (double)n;
    }
    last = o;
  }
  uti_FreeHybridHashTable(set);
  if (last) {
    last->hasPickedCrd = true;
    for (int c = 0; c < 3; c++) last->pickedCrd[c] = centre[c];
    w->setPickId(1);
    w->getPickedStack().push(last);
  }
  setFocus();
  w->needUpdateRefVao();
  w->renderNow();
}

void ZubBottom::vertexBallCommand(const QByteArray& text)
{
  ZubMeshViewer* w = scene();
  const QVector<QPair<int, ZubDrawObject*>> picks = w->getPickArray();
  const QByteArray rest = QString::fromUtf8(text).remove("ver", Qt::CaseInsensitive).toUtf8();
  if (!readableList(w, rest, "no vertex is picked")) return;
  int count = 0;
  int* values = uti_String2Array(rest.constData(), &count);
  if (count <= 0) {
    std::free(values);
    return;
  }
  const int v = values[0];
  std::free(values);
  // A vertex the mesh does not hold has neither coordinates nor reference: refused like the
  // other out-of-bound picks.
  zub_object* obj = getObj();
  if (!geoCheckBound(obj, v, 0)) {
    outOfBound(kDrawVertex, obj ? obj->nbrVer : 0, true);
    return;
  }
  const double* crd = &obj->verCrd[3 * v];
  w->getPickedStack().clear();
  w->setPickMode(1);
  for (const auto& entry : picks) {
    ZubDrawObject* o = entry.second;
    o->unPicked();
    if (o->getTyp() != pickKind || !o->getIdxEnt()) continue;
    const int siz = pickKindNodes(pickKind);
    for (int k = 0; k < o->getNbrEnt(); k++)
      for (int j = 0; j < siz; j++) {
        if (o->getIdxEnt()[(size_t)(o->getOffset() + k) * siz + j] != v) continue;
        // Appended: every element of the ball stays picked, not only the last one found.
        o->appendPicked(k);
        w->getPickedStack().push(o);
        o->recordMultiPicked(0, 0, k);
        break;
      }
  }
  w->needUpdateRefVao();
  w->resetRefPicked();
  w->setPickId(v - 1);
  ZubDrawObject* vertexObject = nullptr;
  for (const auto& entry : picks)
    if (entry.second->getTyp() == 0) vertexObject = entry.second;
  if (!vertexObject) {
    std::printf("Warning: objPick (vertex) has not been found \n");
    std::fflush(stdout);
  } else {
    if (!vertexObject->isPicked(v - 1)) {
      vertexObject->addPicked(v - 1);
      w->getPickedStack().push(vertexObject);
      vertexObject->recordPicked(0, 0, v - 1);
      vertexObject->hasPickedCrd = true;
      for (int c = 0; c < 3; c++) vertexObject->pickedCrd[c] = crd[c];
      vertexObject->setRef(obj->verRef ? obj->verRef[v] : 0);
    }
    vertexObject->setVisible(true);
    w->needUpdateRefVao();
    emit w->pickingDone(vertexObject);
  }
  ballLine(w, format("%s Ball of Vertex %11d:", "", v));
  // The vertex kind has no node lists (its index array holds coordinates): header only.
  if (pickKind == 0) return;
  const int typ = ZubDraw2MshType(pickKind);
  if (typ <= 0) return;
  ZubInt_Status status;
  int nbrEnt = 0, nbrNod = 0;
  const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &nbrEnt, &nbrNod, &status);
  if (!nodes || nbrNod <= 0) return;
  for (int m = 1; m <= nbrEnt; m++) {
    const int* element = &nodes[(size_t)m * nbrNod];
    for (int j = 0; j < nbrNod; j++) {
      if (element[j] != v) continue;
      std::string line = format("  -> %s %-16s %9d", "", ZubDrawTyp2Str(pickKind), m);
      line += format(" : [%9d", element[0]);
      for (int k = 1; k < nbrNod; k++) line += format(" %9d", element[k]);
      line += "] ";
      ballLine(w, line);
    }
  }
}
