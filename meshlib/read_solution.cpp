// The solution reader: the fields of a solution file onto the mesh already held by an object,
// one zub_solution record per entry of each field keyword's type list.
//
// The file is checked against the mesh and against itself: line counts against the entity
// counts, the high-order header (degree and node count) against the element kind, every block
// read. A damaged file ends the call with status 2 instead of loading garbage.
#include "meshlib/meshio_tables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool isHighOrderRow(const ZubSolutionKeyword &row) { return row.posKwd != 0; }

const char *fieldKeywordName(int kwd) {
  if (kwd == 218) return "KmfSolAtBoundaryPolygons";
  if (kwd == 219) return "KmfSolAtPolyhedra";
  return zub_KeywordName(kwd);
}

const ZubSolutionKeyword *solutionRow(int kwd) {
  for (const ZubSolutionKeyword &row : zubSolutionKeywords)
    if (row.kwd == kwd) return &row;
  return nullptr;
}

// Each field keyword of the file that holds no line, which gives no field: said, since a
// field was written there. Kept out of line: inlined, it changed the code of the reader's loop
// that copies every value (one instruction more a value).
__attribute__((noinline)) void sayFieldsOfNoLine(KmfHandle h, const char *file) {
  for (const ZubSolutionKeyword &row : zubSolutionKeywords)
    if (KmfHasKwd(h, row.kwd) && KmfStatKwd(h, row.kwd) == 0)
      printf("  Warning: keyword %s of solution file %s holds no line: no field is read from it\n",
             fieldKeywordName(row.kwd), file);
}

struct SolReader {
  zub_object *obj;
  KmfHandle h;
  const char *file;
  ZubInt_Status *status;
  int64_t fileSize;
  bool ioError;  // a block read failed or a type code is unknown: the file is damaged
};

// Builds the records of one keyword (null when it makes none). Sets r.ioError when the block
// read fails or a type code is not one of the four kinds; the records made are then released.
zub_solution *readSolutionKwd(SolReader &r, int kwd, int typeCount, int fieldCount, double tim,
                              const int *types, int n, int deg, int nodes, int dim, int ite) {
  // A type code outside 1-4 gives its field no width: its values would be read as those of the
  // next field, or not at all.
  for (int e = 0; e < typeCount; e++)
    if (types[e] < 1 || types[e] > 4) {
      r.ioError = true;
      setStatusMessage(r.status, "Invalid type %d of field %d for %s (1 scalar, 2 vector, 3 symmetric matrix, "
                       "4 matrix)\nin solution file %s\n",
                       types[e], e + 1, fieldKeywordName(kwd), r.file);
      return nullptr;
    }
  if (fieldCount <= 0) {
    printf("Warning: the size of the solution is invalid \n");
    printf("Please check your solution file \n");
    printf("In particular, check that your type of each solution is good \n");
    printf("1 for a scalar, 2 for a vector, 3 for symmetric matrix and 4 for a full matrix");
    printf(" \n");
    return nullptr;
  }
  int width[KmfMaxTypes];
  int F = 0;
  for (int e = 0; e < typeCount; e++) {
    width[e] = zub_KindWidth(dim, types[e]);
    F += width[e];
  }
  if ((int64_t)nodes * F != fieldCount) {
    setStatusMessage(r.status, "Invalid size of solution for Type %s : %d and it should be %d \n"
                     "in solution file %s\n",
                     fieldKeywordName(kwd), nodes * F, fieldCount, r.file);
    return nullptr;
  }
  int64_t lines = (int64_t)(n + 1) * fieldCount;
  if (r.fileSize >= 0 && (int64_t)n * fieldCount > r.fileSize) {
    r.ioError = true;
    setStatusMessage(r.status, "Cannot read keyword %s in solution file %s\n"
                     "a line count is larger than the data the file holds\n",
                     zub_KeywordName(kwd), r.file);
    return nullptr;
  }
  double *tmp = (double *)malloc((size_t)lines * sizeof(double));
  if (!tmp) {
    r.ioError = true;
    setStatusMessage(r.status, "Allocation failed for solution-arrays, size %lg Mb\n",
                     (double)lines * 8 / 1048576.0);
    return nullptr;
  }
  zub_solution *first = nullptr, *last = nullptr;
  for (int e = 0; e < typeCount; e++) {
    zub_solution *s = zub_addsol(last);
    double *vals = s ? (double *)calloc((size_t)(n + 1) * nodes * (width[e] ? width[e] : 1),
                                        sizeof(double))
                     : nullptr;
    if (!s || !vals) {
      free(vals);
      if (s && !first) zub_freesol(s);
      zub_freesol(first);
      free(tmp);
      r.ioError = true;
      setStatusMessage(r.status, "Allocation failed for solution-arrays, size %lg Mb\n",
                       (double)(n + 1) * nodes * width[e] * 8 / 1048576.0);
      return nullptr;
    }
    if (!first) first = s;
    last = s;
    s->own = 1;
    s->dim = dim;
    s->nbrEnt = n;
    s->kind = types[e];
    s->name[0] = '\0';
    s->sol = vals;
    s->ite = ite;
    s->deg = deg;
    s->nbrNod = nodes;
    s->tim = tim;
  }
  if (!KmfGetBlock(r.h, kwd, 1, n, 0, nullptr, nullptr, KmfDoubleVec, fieldCount,
                   &tmp[fieldCount], &tmp[(int64_t)n * fieldCount])) {
    zub_freesol(first);
    free(tmp);
    r.ioError = true;
    setStatusMessage(r.status, "Cannot read keyword %s in solution file %s\n%s\n",
                     zub_KeywordName(kwd), r.file, KmfErrorText());
    return nullptr;
  }
  int offset = 0;
  zub_solution *s = first;
  for (int e = 0; e < typeCount; e++, s = s->next) {
    int w = width[e];
    for (int64_t k = 1; k <= n; k++)
      for (int j = 0; j < nodes; j++) {
        const double *src = &tmp[k * fieldCount + (int64_t)j * F + offset];
        double *dst = &s->sol[(k * nodes + j) * w];
        for (int c = 0; c < w; c++) dst[c] = src[c];
        // The file's 3-D symmetric matrix is xx xy yy xz yz zz; the program reads it as the
        // upper triangle row by row, xx xy xz yy yz zz.
        if (w == 6) {
          double t = dst[2];
          dst[2] = dst[3];
          dst[3] = t;
        }
      }
    offset += w;
  }
  free(tmp);
  return first;
}

}  // namespace

int zub_AttachSolutionName(zub_object *obj, int kwd, int index, const char *name) {
  const ZubSolutionKeyword *row = solutionRow(kwd);
  if (!obj || !name) return 2;
  if (row && (kwd == 218 || kwd == 219) && !obj->polStr) return 2;
  if (!row) {
    printf(" ERROR: Keyword %s (= %d) is not of solution type\n", zub_KeywordName(kwd), kwd);
    return 2;
  }
  zub_solution *s = *zub_SolutionListHead(obj, row->solTyp);
  for (int i = 1; s && i < index; i++) s = s->next;
  if (index < 1 || !s) {
    printf(" ERROR: Solution # %d corresponding to keyword %s (= %d) does not exists\n", index,
           zub_KeywordName(kwd), kwd);
    return 2;
  }
  snprintf(s->name, sizeof s->name, "%s", name);
  return 0;
}

int zub_ReadSolutionsStrings(KmfHandle h, zub_object *obj, int textForm) {
  int64_t n = KmfStatKwd(h, 199);
  if (n <= 0 || !KmfGotoKwd(h, 199)) return 0;
  // The text form gives a string field as the rest of its line, the separator blank after the
  // index included; the writer puts exactly one there, so it is not part of the name.
  for (int64_t i = 0; i < n; i++) {
    int kwd = 0, index = 0;
    char text[300];
    text[0] = '\0';
    if (!KmfGetLin(h, 199, &kwd, &index, text)) break;
    text[sizeof text - 1] = '\0';
    if (!solutionRow(kwd)) continue;
    char *cut = strchr(text, '\n');
    if (cut) *cut = '\0';
    const char *name = text;
    if (textForm && name[0] == ' ') name++;
    zub_AttachSolutionName(obj, kwd, index, name);
  }
  return 0;
}

int zub_OpenSolutionLibKmf(zub_object *obj, const char *solutionName, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!solutionName) {
    setStatusMessage(status, "NULL (Solution Name) parameter on input\n");
    return 2;
  }
  if (!status) return 2;

  // The field file next to a mesh is found from the mesh's own name: case.mesh and
  // case.meshb both give case. The cut and the test for ".sol" look at the file's own name
  // only: run.meshes/case.mesh gives run.meshes/case, never run.
  char work[1024];
  snprintf(work, sizeof work, "%s", solutionName);
  char *own = work + (zub_OwnFileName(work) - work);
  if (char *cut = strstr(own, ".mesh")) *cut = '\0';
  const bool namesSol = strstr(own, ".sol") != nullptr;

  char opened[1100];
  char cause[256] = "";
  int version = 0, dim = 0;
  snprintf(opened, sizeof opened, "%s", work);
  KmfHandle h = KmfOpenMesh(opened, 1, &version, &dim);
  if (!h) zub_KeepOpenCause(cause, sizeof cause);
  if (!h && !namesSol) {
    for (const char *ext : {".solb", ".sol"}) {
      snprintf(opened, sizeof opened, "%s%s", work, ext);
      h = KmfOpenMesh(opened, 1, &version, &dim);
      if (h) break;
      zub_KeepOpenCause(cause, sizeof cause);
    }
  }
  if (!h) {
    // The names tried, in their order: a name holding ".sol" alone, else it and its two
    // extensions.
    if (namesSol)
      setStatusMessage(status, "Cannot open solution file %s\n%s\n", work, cause);
    else
      setStatusMessage(status, "Cannot open solution file %s, %s.solb or %s.sol\n%s\n", work, work, work, cause);
    return 2;
  }
  setStatusFileName(status, "%s", opened);

  if (dim != obj->dim) {
    setStatusMessage(status, "Invalid solution dimension %d should be %d \nin solution file %s\n",
                     dim, obj->dim, opened);
    KmfCloseMesh(h);
    return 2;
  }
  SolReader r{obj, h, opened, status, zub_FileSize(opened), false};

  // Nothing reaches the object before the whole file has been read: the new lists wait here,
  // one per list head, and a failure releases them and leaves the object as it was. The plain
  // and the high-order keyword of a degree-1 element kind (SolAtTetrahedra and
  // HOSolAtTetrahedraP1) fill the same list: the records of the second follow those of the
  // first, in the order the writer gives them back and the names count them.
  struct Staged {
    zub_solution **head;
    zub_solution *list;
  };
  std::vector<Staged> staged;
  auto stagedList = [&](zub_solution **head) -> zub_solution ** {
    for (Staged &s : staged)
      if (s.head == head) return &s.list;
    return nullptr;
  };
  auto stage = [&](zub_solution **head, zub_solution *list) {
    if (zub_solution **slot = stagedList(head)) {
      zub_solution *tail = *slot;
      while (tail && tail->next) tail = tail->next;
      if (tail)
        tail->next = list;
      else
        *slot = list;
    } else {
      staged.push_back({head, list});
    }
  };
  auto abandon = [&]() {
    for (Staged &s : staged) zub_freesol(s.list);
    KmfCloseMesh(h);
    return 2;
  };

  double tim = 0;
  if (KmfStatKwd(h, KmfTime) && !(KmfGotoKwd(h, KmfTime) && KmfGetLin(h, KmfTime, &tim))) {
    setStatusMessage(status, "Cannot read keyword Time in solution file %s\n%s\n", opened,
                     KmfErrorText());
    return abandon();
  }
  int ite = 0;
  if (KmfStatKwd(h, KmfIterations) &&
      !(KmfGotoKwd(h, KmfIterations) && KmfGetLin(h, KmfIterations, &ite))) {
    setStatusMessage(status, "Cannot read keyword Iterations in solution file %s\n%s\n", opened,
                     KmfErrorText());
    return abandon();
  }

  int types[KmfMaxTypes];
  for (const ZubSolutionKeyword &row : zubSolutionKeywords) {
    if ((row.kwd == 218 || row.kwd == 219) &&
        (!obj->polStr || zub_EntityCountOfType(obj, row.entTyp) == 0))
      continue;
    int typeCount = 0, fieldCount = 0, deg = 0, nodes = 1;
    int64_t n = KmfStatKwd(h, row.kwd, &typeCount, &fieldCount, types, &deg, &nodes);
    if (!isHighOrderRow(row)) {
      deg = 0;
      nodes = 1;
    }
    int expected = zub_EntityCountOfType(obj, row.entTyp);
    if (n > 0 && n != expected) {
      setStatusMessage(status, "Invalid number of solution  %d should be %d for %s \nin solution "
                       "file %s\n",
                       n > INT_MAX ? INT_MAX : (int)n, expected, fieldKeywordName(row.kwd), opened);
      return abandon();
    }
    zub_solution **head = zub_SolutionListHead(obj, row.solTyp);
    if (n > 0) {
      // The high-order header must describe a field of this element kind: the node count is
      // the one of the declared degree, and the degree one the conversions know.
      if (isHighOrderRow(row) &&
          (deg < 0 || deg > 10 || nodes != zub_SolTyp2NbrNod(row.solTyp, deg))) {
        setStatusMessage(status,
                         "Invalid degree %d or number of nodes %d for %s in solution file %s\n",
                         deg, nodes, zub_KeywordName(row.kwd), opened);
        return abandon();
      }
      zub_solution *first = readSolutionKwd(r, row.kwd, typeCount, fieldCount, tim, types,
                                            (int)n, deg, nodes, dim, ite);
      if (r.ioError) return abandon();
      // The object's list will hold this file's records; what it held before is released.
      stage(head, first);
      if (isHighOrderRow(row)) {
        int64_t p = KmfStatKwd(h, row.posKwd);
        if (p > 0 && p != nodes) {
          setStatusMessage(status,
                           "Invalid number of solution reference nodes  %d should be %d for %s \n"
                           "in solution file %s\n",
                           p > INT_MAX ? INT_MAX : (int)p, nodes, zub_KeywordName(row.posKwd), opened);
          return abandon();
        }
        // Only this keyword's records are given at the listed node positions.
        if (p > 0 && first) zub_ConvertHOSolutionInZubelBasis(h, row.posKwd, first);
      }
    }
  }
  sayFieldsOfNoLine(h, opened);
  for (Staged &s : staged) {
    zub_freesol(*s.head);
    *s.head = s.list;
  }
  obj->time = tim;
  obj->iter = ite;
  zub_ReadSolutionsStrings(h, obj, !zub_IsBinaryName(opened));
  KmfCloseMesh(h);
  return 0;
}
