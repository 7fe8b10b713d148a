// The value-range filters of the Quality, Jacobian and Solution panels, the export of the
// mesh the solution filter keeps and the switch of the filtered-vertex display.
//
// Each filter reads its range and print counts from its panel on every run, selects the
// entities whose value lies in the range (a tolerance relative to each bound; for the solution
// filter, whose entities carry several values, those with a value in it: [min, max] meets the
// range, so the elements crossing a narrow band are kept with those ending in it), writes the
// number found into the panel's result label, lists the first of them on standard output and,
// from a Show button, asks the viewer to display them. Two rules go beyond reading the texts:
// - A bound whose text is the six-digit form of the extremum the viewer keeps (what the
//   extrema commands write into the edits) stands for that full extremum: the rounded text
//   would otherwise leave out the very element that holds it.
// - Fields of several components are reduced to one value per node before anything is
//   compared, the value the extrema commands report: the length of a vector, the determinant
//   of a symmetric or full matrix.
#include <QLabel>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "render/zubdrawobject.h"
#include "render/zubtables.h"
#include "viewer/degree_tables.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Relative tolerances of the range test.
constexpr double kQualityTolerance = 1e-6;
constexpr double kJacobianTolerance = 1e-4;
constexpr double kSolutionTolerance = 1e-6;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Volume kinds of degrees 1 to 4 with their field codes, in the order the filters walk them.
struct VolumeKind {
  int typ;
  int solTyp;
};
const VolumeKind kVolumeKinds[16] = {
    {EntTyp::Tetrahedron, SolTyp::Tetrahedron},     {EntTyp::Pyramid, SolTyp::Pyramid},
    {EntTyp::Prism, SolTyp::Prism},                 {EntTyp::Hexahedron, SolTyp::Hexahedron},
    {EntTyp::P2Tetrahedron, SolTyp::P2Tetrahedron}, {EntTyp::P2Pyramid, SolTyp::P2Pyramid},
    {EntTyp::P2Prism, SolTyp::P2Prism},             {EntTyp::Q2Hexahedron, SolTyp::Q2Hexahedron},
    {EntTyp::P3Tetrahedron, SolTyp::P3Tetrahedron}, {EntTyp::P3Pyramid, SolTyp::P3Pyramid},
    {EntTyp::P3Prism, SolTyp::P3Prism},             {EntTyp::Q3Hexahedron, SolTyp::Q3Hexahedron},
    {EntTyp::P4Tetrahedron, SolTyp::P4Tetrahedron}, {EntTyp::P4Pyramid, SolTyp::P4Pyramid},
    {EntTyp::P4Prism, SolTyp::P4Prism},             {EntTyp::Q4Hexahedron, SolTyp::Q4Hexahedron},
};
// Surface kinds of degrees 1 to 4, walked by the jacobian filter of a two-dimensional mesh.
const int kSurfaceKinds[8] = {EntTyp::Triangle,   EntTyp::Quadrilateral,
                              EntTyp::P2Triangle, EntTyp::Q2Quadrilateral,
                              EntTyp::P3Triangle, EntTyp::Q3Quadrilateral,
                              EntTyp::P4Triangle, EntTyp::Q4Quadrilateral};

// A range as the console prints it: each bound in the shortest form that reads back.
std::string rangeText(const char* open, double lo, const char* between, double hi, const char* close)
{
  return open + zubNumberText(lo) + between + zubNumberText(hi) + close;
}

// Inclusive with a tolerance t relative to each bound; never true for NaN.
bool inRange(double v, double lo, double hi, double t)
{
  return v >= lo - t * std::fabs(lo) && v <= hi + t * std::fabs(hi);
}

// Whether the values [mn, mx] of an entity meet the range [lo, hi] (same tolerance): an element
// that crosses the whole range holds values inside it as well as one whose extreme lies inside.
// An entity without values (mn > mx, as the extrema of NaN values only leave it) meets nothing.
bool meetsRange(double mn, double mx, double lo, double hi, double t)
{
  return mn <= mx && mx >= lo - t * std::fabs(lo) && mn <= hi + t * std::fabs(hi);
}

QString resultLabel(const char* text, int count, double lo, double hi)
{
  return QString(text).arg(count, 0, 10, QChar(' ')).arg(lo, 0, 'g', -1, QChar(' ')).arg(
      hi, 0, 'g', -1, QChar(' '));
}

const char* kindName(int typ) { return ZubDrawTyp2Str(ZubObjTyp2DrawTyp(typ)); }

// Smallest and largest of n values in single precision; NaN values change neither.
void floatExtrema(const double* values, int n, float* lo, float* hi)
{
  *lo = kInf;
  *hi = -kInf;
  for (int j = 0; j < n; j++) {
    const float f = (float)values[j];
    if (f < *lo) *lo = f;
    if (f > *hi) *hi = f;
  }
}

// One field reduced to one value per node: values[e * nodes + m] for entity e from 1, node m.
// count is 0 when the list has no such field or the field's kind is unknown.
struct NodeValues {
  std::vector<double> values;
  int count = 0;
  int nodes = 0;
};

NodeValues nodeValues(zub_object* mesh, int solTyp, int index)
{
  NodeValues r;
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  ZubInt_Status status = {};
  double* field = zub_GetSolutionsArray(mesh, solTyp, index, &nbrEnt, &kind, &ite, &tim, &deg,
                                        &nbrNod, &status);
  if (!field || nbrEnt <= 0 || kind < 1 || kind > 4) return r;
  const int nodes = std::max(1, nbrNod);
  double* reduced = nullptr;
  if (kind == 2)
    reduced = zub_GetSolutionsNormArray(mesh, 0, field, nbrEnt, nodes);
  else if (kind != 1)
    reduced = zub_GetSolutionsDetArray(mesh, field, nbrEnt, nodes, kind);
  const double* s = kind == 1 ? field : reduced;
  if (!s) return r;
  r.values.assign(s, s + ((size_t)nbrEnt + 1) * (size_t)nodes);
  std::free(reduced);
  r.count = nbrEnt;
  r.nodes = nodes;
  return r;
}

// One selected entity of the solution filter.
struct Selected {
  int id;
  int typ;
  float lo, hi;
};

void flush() { std::fflush(stdout); }

// Shows the selected elements of one kind: surface elements as themselves (a two-dimensional
// mesh has no volume faces to show them by), volume elements by their faces.
void showSelected(ZubMeshViewer* v, int typ, const std::vector<int>& ids)
{
  if (ids.empty()) return;
  if (zubSurfaceRefSlot(typ) >= 0)
    v->showSurfaceElements(typ, (int)ids.size(), ids.data(), 0);
  else
    v->showVolumeElements(typ, (int)ids.size(), ids.data(), 0);
}

}  // namespace

void ZubMeshViewerWidget::filterQalSlot() { showElementsQal(false); }
void ZubMeshViewerWidget::showElementsQalSlot() { showElementsQal(true); }
void ZubMeshViewerWidget::filterJacSlot() { showElementsJac(false); }
void ZubMeshViewerWidget::showElementsJacSlot() { showElementsJac(true); }
void ZubMeshViewerWidget::filterSolSlot() { showElementsSol(false, nullptr); }
void ZubMeshViewerWidget::showElementsSolSlot() { showElementsSol(true, nullptr); }

bool ZubMeshViewerWidget::filterRange(const char* what, QZubLineEdit* minEdit,
                                      QZubLineEdit* maxEdit, double fullMin, double fullMax,
                                      double* lo, double* hi)
{
  QZubLineEdit* const edits[2] = {minEdit, maxEdit};
  const double full[2] = {fullMin, fullMax};
  double* const bounds[2] = {lo, hi};
  for (int k = 0; k < 2; k++) {
    double typed = 0;
    const std::string field = std::string(what) + (k == 0 ? " Min" : " Max");
    if (!typedNumber(edits[k], field.c_str(), "nothing is filtered", &typed)) return false;
    // The edit shows the extremum as the panels show numbers (six significant digits): the
    // extremum itself.
    const bool shown =
        std::isfinite(full[k]) && typed == QString("%1").arg(full[k], 0, 'g', 6).toDouble();
    *bounds[k] = shown ? full[k] : typed;
  }
  return true;
}

bool ZubMeshViewerWidget::filterCount(QZubLineEdit* edit, const char* field, int* count)
{
  double n = 0;
  if (!typedNumber(edit, field, "nothing is filtered", &n)) return false;
  n = std::trunc(n);
  *count = !(n > 0) ? 0 : n >= (double)INT_MAX ? INT_MAX : (int)n;
  return true;
}

void ZubMeshViewerWidget::showElementsQal(bool show)
{
  ZubMeshViewer* v = meshViewer;
  zub_object* mesh = v->getObj();
  double lo = 0, hi = 0;
  int print = 0;
  if (!filterRange("Quality", qal1Min, qal1Max, v->getQualMin(), v->getQualMax(), &lo, &hi) ||
      !filterCount(qal1n, "Quality elements to print", &print))
    return;
  ZubInt_Status status = {};
  int nbrTet = 0;
  if (mesh) zub_GetNumberOfEntities(mesh, EntTyp::Tetrahedron, &nbrTet, &status);
  // The viewer's array is read only while the mesh object still holds it (a new mesh
  // releases it).
  const double* quality = v->getQualDim() == 3 ? v->getQualValues() : nullptr;
  if (quality && (!mesh || quality != zub_GetValuesArrray(mesh, EntTyp::Tetrahedron, &status)))
    quality = nullptr;
  std::vector<int> ids;
  for (int e = 1; quality && e <= nbrTet; e++)
    if (inRange(quality[e], lo, hi, kQualityTolerance)) ids.push_back(e);
  const int found = (int)ids.size();
  if (qal1FilLabel)
    qal1FilLabel->setText(
        resultLabel("Quality 1:   %1 elements whose quality is between [ %2 , %3 ]", found, lo, hi));
  if (print > 0) {
    std::printf(" \n");
    std::printf("Here are %d elements whose quality is between  %s \n", print,
                rangeText("[ ", lo, " , ", hi, " ]").c_str());
    for (int i = 0; i < std::min(print, found); i++)
      std::printf("Element %12d    ->    Quality    %.17g\n", ids[i], quality[ids[i]]);
  }
  flush();
  if (show && found > 0)
    v->showVolumeElements(EntTyp::Tetrahedron, found, ids.data(), mesh->tetRef[ids[0]]);
  v->renderNow();
}

void ZubMeshViewerWidget::showElementsJac(bool show)
{
  ZubMeshViewer* v = meshViewer;
  zub_object* mesh = v->getObj();
  double lo = 0, hi = 0;
  int print = 0;
  if (!filterRange("Jacobian", jac1Min, jac1Max, v->getJacMin(), v->getJacMax(), &lo, &hi) ||
      !filterCount(jacn, "Jacobian elements to print", &print))
    return;
  const int jacDim = mesh ? v->getJacDim() : -1;
  std::vector<int> kinds;
  if (jacDim == 2) kinds.assign(std::begin(kSurfaceKinds), std::end(kSurfaceKinds));
  if (jacDim == 3)
    for (const VolumeKind& k : kVolumeKinds) kinds.push_back(k.typ);
  const bool plane = jacDim == 2;

  // The jacobian value of every element of one kind, in order; empty when the kind has no
  // scalar jacobian field. In 2-D the refined lower bound of the element's field, in 3-D the
  // smallest nodal value (single precision).
  auto values = [&](int typ) {
    std::vector<float> out;
    int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0, count = 0;
    double tim = 0;
    ZubInt_Status status = {};
    zub_GetNumberOfEntities(mesh, typ, &count, &status);
    const double* jac = zub_GetJacobiansArray(mesh, typ, 1, &nbrEnt, &kind, &ite, &tim, &deg,
                                              &nbrNod, &status);
    if (!jac || kind != 1 || count <= 0 || nbrNod <= 0) return out;
    const int n = nbrNod;
    // The refinement knows edges, triangles and quadrilaterals by their node count only;
    // another count keeps the nodal minimum.
    const bool refinable = plane && (deg <= 1 || n == (deg + 1) * (deg + 2) / 2 ||
                                     n == (deg + 1) * (deg + 1) || n == deg + 1);
    std::vector<float> nodal((size_t)n);
    std::vector<int> order((size_t)n);
    for (int j = 0; j < n; j++) order[(size_t)j] = j;
    for (int e = 1; e <= std::min(count, nbrEnt); e++) {
      float mn = kInf, mx = -kInf;
      for (int j = 0; j < n; j++) {
        nodal[(size_t)j] = (float)jac[(size_t)n * e + j];
        mn = std::min(mn, nodal[(size_t)j]);
        mx = std::max(mx, nodal[(size_t)j]);
      }
      float value = mn;
      if (refinable) {
        const float mid = (mn + mx) / 2;
        const float palette[5] = {mn, (mn + mid) / 2, mid, (mid + mx) / 2, mx};
        if (float* refined = ZubDrawObject::refinePaletteArray(palette, deg, nodal.data(), 1,
                                                               order.data(), n)) {
          value = refined[0];
          std::free(refined);
        }
      }
      out.push_back(value);
    }
    return out;
  };

  int found = 0;
  for (int typ : kinds)
    for (float value : values(typ))
      if (inRange(value, lo, hi, kJacobianTolerance)) found++;
  std::printf("  %d elements whose jacobian is between %s\n", found,
              rangeText("[", lo, ", ", hi, "]").c_str());
  if (jacFilLabel)
    jacFilLabel->setText(
        resultLabel("Jacobian:   %1 elements whose jacobian is between [ %2 , %3 ]", found, lo, hi));
  if (print > 0) {
    std::printf(" \n");
    std::printf("Here are %d elements whose jacobian is between  %s \n", print,
                rangeText("[ ", lo, " , ", hi, " ]").c_str());
  }
  int listed = 0;
  for (int typ : kinds) {
    const std::vector<float> kindValues = values(typ);
    std::vector<int> ids;
    for (size_t i = 0; i < kindValues.size(); i++) {
      if (!inRange(kindValues[i], lo, hi, kJacobianTolerance)) continue;
      ids.push_back((int)i + 1);
      if (listed < print) {
        std::printf("Element %16s %9d    ->    Jacobian    %.17g\n", kindName(typ), (int)i + 1,
                    (double)kindValues[i]);
        listed++;
      }
    }
    flush();
    if (show) showSelected(v, typ, ids);
  }
  flush();
  v->renderNow();
}

bool ZubMeshViewerWidget::showElementsSol(bool show, zub_object* target)
{
  ZubMeshViewer* v = meshViewer;
  zub_object* mesh = v->getObj();
  double lo = 0, hi = 0;
  int printElements = 0, printVertices = 0;
  if (!filterRange("Solution", solMin, solMax, v->getSolMin(), v->getSolMax(), &lo, &hi) ||
      !filterCount(soln, "Solution elements to print", &printElements) ||
      !filterCount(solnver, "Solution vertices to print", &printVertices))
    return false;
  if (hi < lo) {
    std::printf("#ERROR min given %f is greater than max given %f \n", lo, hi);
    flush();
    return false;
  }
  ZubInt_Status status = {};
  int nbrVer = 0;
  zub_GetNumberOfVertices(mesh, &nbrVer, &status);
  const int location = v->getSolLocation();
  const int solIndex = location == 2 ? v->getIthEltSol() : v->getIthVerSol();
  const NodeValues atVertices =
      mesh ? nodeValues(mesh, SolTyp::Vertex, v->getIthVerSol()) : NodeValues();
  auto selected = [&](float mn, float mx) { return meetsRange(mn, mx, lo, hi, kSolutionTolerance); };

  // Element pass.
  std::vector<Selected> elements;
  for (const VolumeKind& k : kVolumeKinds) {
    int nbrElt = 0, npe = 0;
    const int* idx = mesh ? (const int*)zub_GetIndicesArray(mesh, k.typ, &nbrElt, &npe, &status)
                          : nullptr;
    if (!idx || nbrElt <= 0) continue;
    int* targetIdx = nullptr;
    if (target) {
      int count = 0, nodes = 0;
      targetIdx = (int*)zub_GetIndicesArray(target, k.typ, &count, &nodes, &status);
      if (count != nbrElt || nodes != npe) targetIdx = nullptr;
    }
    // n values per element, element e from position n * e, over the first `covered` elements.
    const double* values = nullptr;
    double* gathered = nullptr;
    NodeValues atElements;
    int n = 0, covered = 0;
    if (location == 1 && atVertices.count > 0) {
      if (atVertices.count != nbrVer) std::printf("error\n");
      // A vertex field holds one node per vertex: its first node stands for the vertex.
      std::vector<double> perVertex((size_t)atVertices.count + 1);
      for (int i = 1; i <= atVertices.count; i++)
        perVertex[(size_t)i] = atVertices.values[(size_t)i * atVertices.nodes];
      n = zub_MshTyp2Siz(k.typ, &status);
      gathered = zub_GetSolAtElementsFromSolAtVertices(mesh, perVertex.data(), atVertices.count,
                                                       1, idx, npe, nbrElt);
      values = gathered;
      covered = nbrElt;
    } else if (location == 2) {
      atElements = nodeValues(mesh, k.solTyp, v->getIthEltSol());
      if (atElements.count > 0) {
        if (atElements.count != nbrElt) std::printf("error\n");
        n = atElements.nodes;
        values = atElements.values.data();
        covered = std::min(nbrElt, atElements.count);
      }
    }
    if (!values) continue;
    std::vector<int> ids;
    for (int e = 1; e <= covered; e++) {
      float mn, mx;
      floatExtrema(values + (size_t)n * e, n, &mn, &mx);
      if (selected(mn, mx)) {
        ids.push_back(e);
        elements.push_back({e, k.typ, mn, mx});
      } else if (targetIdx) {
        std::memset(targetIdx + (size_t)npe * e, 0, sizeof(int) * (size_t)npe);
      }
    }
    std::free(gathered);
    if (show) showSelected(v, k.typ, ids);
  }
  const int nbrElements = (int)elements.size();
  std::printf("  %d elements whose solution is between %s\n", nbrElements,
              rangeText("[", lo, ", ", hi, "]").c_str());
  if (solFilEltLabel)
    solFilEltLabel->setText(resultLabel(
        "Solution:   %1 elements whose solution is between [ %2 , %3 ]", nbrElements, lo, hi));

  if (target) {
    printElements = printVertices = 0;
    // The kept vertices become the corners of the target.
    target->nbrCor = 0;
    target->maxCor = nbrVer;
    target->corIdx = (int*)freeAndMalloc(sizeof(int) * ((size_t)nbrVer + 1), target->corIdx);
    target->corRef = (int*)freeAndMalloc(sizeof(int) * ((size_t)nbrVer + 1), target->corRef);
    if (!target->corIdx || !target->corRef) {
      std::free(target->corIdx);
      std::free(target->corRef);
      target->corIdx = target->corRef = nullptr;
      target->maxCor = 0;
    } else {
      std::memset(target->corIdx, 0, sizeof(int) * ((size_t)nbrVer + 1));
      std::memset(target->corRef, 0, sizeof(int) * ((size_t)nbrVer + 1));
    }
  }

  // Vertex pass.
  std::vector<Selected> vertices;
  if (atVertices.count > 0) {
    if (atVertices.count != nbrVer) std::printf("error\n");
    for (int i = 1; i <= std::min(nbrVer, atVertices.count); i++) {
      float mn, mx;
      floatExtrema(&atVertices.values[(size_t)i * atVertices.nodes], atVertices.nodes, &mn, &mx);
      if (!selected(mn, mx)) continue;
      vertices.push_back({i, EntTyp::Vertex, mn, mx});
      if (target && target->corIdx) target->corIdx[++target->nbrCor] = i;
    }
  }
  if (show) {
    std::vector<int> ids;
    for (const Selected& s : vertices) ids.push_back(s.id);
    v->showFilteredVertices((int)ids.size(), ids.data());
  }
  if (target) zub_RemoveInvalidElements(target, 0, &status);

  if (printElements > 0) {
    std::printf(" Here are %d elements whose solution is between  %s \n", printElements,
                rangeText("[ ", lo, " , ", hi, " ]").c_str());
    for (int i = 0; i < std::min(printElements, nbrElements); i++) {
      const Selected& s = elements[(size_t)i];
      std::printf(" Element %16s %9d    ->    Solution %d extrema: [%15.7e %15.7e] \n",
                  kindName(s.typ), s.id, solIndex, (double)s.lo, (double)s.hi);
    }
    std::printf(" \n");
  }
  const int nbrVertices = (int)vertices.size();
  std::printf("  %d vertices whose solution is between %s\n", nbrVertices,
              rangeText("[", lo, ", ", hi, "]").c_str());
  if (solFilVerLabel)
    solFilVerLabel->setText(resultLabel(
        "Solution:   %1 vertices whose solution is between [ %2 , %3 ]", nbrVertices, lo, hi));
  if (printVertices > 0) {
    std::printf(" Here are %d vertices whose solution is between  %s \n", printVertices,
                rangeText("[ ", lo, " , ", hi, " ]").c_str());
    for (int i = 0; i < std::min(printVertices, nbrVertices); i++) {
      const Selected& s = vertices[(size_t)i];
      std::printf(" Vertex %9d    ->    Solution %d extrema: [%15.7e %15.7e] \n", s.id, solIndex,
                  (double)s.lo, (double)s.hi);
    }
    std::printf(" \n");
  }
  flush();
  v->renderNow();
  return true;
}

// The working copy keeps every entity and field of the window's mesh, and the lists beside
// the elements (ridges, required vertices and edges, normals and tangents with their links,
// polygons and polyhedra), whose numbers hold since no vertex is renumbered; the solution
// filter prunes its volume elements and makes the kept vertices its corners, and the boundary
// of what remains is completed before the write. Edges that name a vertex twice are dropped
// with the filter's clean-up: the ridges and required edges that name them are said to go. A
// range the filter refuses writes nothing.
void ZubMeshViewerWidget::writeFilSolMesh()
{
  const QString answer = askSaveName("Choose an output mesh name",
                                     "KMF Mesh (*.meshb *.mesh);;All Files (*.*)", true);
  if (answer.isEmpty()) return;
  const QByteArray name = zubMeshOutputName(answer).toUtf8();
  zub_object* work = nullptr;
  const int made = zub_NewInterface(&work);
  if (made != 0) {
    std::printf(" zub_NewInterface  status %d \n", made);
    flush();
    return;
  }
  auto notWritten = [&](const char* why) {
    std::printf(" Filtered mesh not written in %s: %s\n", name.constData(), why);
    flush();
    meshViewer->reportFileFailure(ZubFileAction::Write, "Mesh", name.constData(), why);
    zub_FreeInterface(&work);
  };
  zub_object* source = meshViewer->getObj();
  // Copy mode 0 is the whole copy: surface elements and corners as well.
  zub_CopyZubObject(source, work, 0);
  if (source && zub_CopySideLists(source, work) != 0)
    return notWritten("not enough memory to copy the lists beside the elements");
  if (!showElementsSol(false, work)) return notWritten("the filter range is empty");
  zub_CheckSurfMesh(work, nullptr, nullptr, 0, 0);
  const std::string leftOut = zubListsLeftOutText(source, work, nullptr);
  if (!leftOut.empty()) meshViewer->say(leftOut);
  ZubInt_Status status = {};
  const int result = zub_WriteMesh(work, name.constData(), &status);
  zubReportMeshWrite(meshViewer, name, result, status);
  zub_PrintMeshInfo(work, &status);
  flush();
  zub_FreeInterface(&work);
}

void ZubMeshViewerWidget::setPntSolFilOn(int state)
{
  bool on = false;
  if (state == Qt::Checked || state == Qt::Unchecked) {
    on = state == Qt::Checked;
    meshViewer->setRenVerFilSolOn(on);
  } else {
    std::printf("%%Warning: Menu: unknown check box status: %d \n", state);
    flush();
  }
  meshViewer->renderNow();
  if (meshViewer->getPropKeys() == 0) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    if (w->VerSolFilOnBox) w->VerSolFilOnBox->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
}
