// The solution writer: the fields of an object grouped by list and degree, one field keyword
// per group, then Iterations, Time and the field names (ReferenceStrings).
//
// As the mesh writer, it writes a temporary next to the target and renames it only when every
// keyword, line and the close succeeded; an I/O failure gives status 2 and keeps the old file.
#include "meshlib/meshio_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Writes an object's fields to a solution file in passes over its lists. zub_WriteSolutionLibKmf
// picks the passes from solDeg; they hand a list, a keyword and a degree to writeSolutionKwd,
// which collects the records of that degree and writes them side by side under one header.
// SolWriter carries the file and the first write failure through the passes. Refused data and
// failed writes are kept apart, since they end in different messages.
// zub_WriteSolutionLibKmfFromArray writes one keyword straight from a caller's array.
bool isPlainKwd(int kwd) { return kwd == 26 || (kwd >= 62 && kwd <= 68) || kwd == 218 || kwd == 219; }

bool isFirstDegreeHOKwd(int kwd) {
  return kwd == 104 || kwd == 107 || kwd == 110 || kwd == 113 || kwd == 116 || kwd == 119 ||
         kwd == 122;
}

// Plain keywords hold degree 0 and the high-order keywords of degree-1 elements hold 1 and up, so
// a constant field on such elements goes under the plain keyword and is not written twice. Other
// keywords take any degree.
int kwdAcceptsSolDeg(int deg, int kwd) {
  if (isPlainKwd(kwd)) return deg == 0;
  if (isFirstDegreeHOKwd(kwd)) return deg >= 1;
  return 1;
}

int kwdHasHOHeader(int kwd, int deg) { return (isPlainKwd(kwd) && deg == 0) ? 0 : 1; }

// ioOk is cleared by failed writes alone; data refused by writeSolutionKwd shows just in its
// return value.
struct SolWriter {
  KmfHandle h;
  int dim;
  ZubInt_Status *status;
  bool ioOk;
  int failedKwd;
  int error = 0;  // errno of the system write that failed, 0 for none
};

// Keeps the first failure. The error number is read at once, before a later call can change it.
void ioFail(SolWriter &w, int kwd) {
  if (w.ioOk) {
    w.failedKwd = kwd;
    w.error = KmfErrorNumber();
  }
  w.ioOk = false;
}

// Returns 0 when the records are written or none has this degree, 2 when they are refused or a
// write fails. The records are checked before the header goes out, so a refused group leaves
// nothing half written.
int writeSolutionKwd(SolWriter &w, zub_solution *list, int kwd, int deg, double *maxTim,
                     int *maxIte) {
  if (!list) return 0;
  if (!w.h) {
    setStatusMessage(w.status, "Wrong OutSol     parameter on input\n");
    return 2;
  }
  if (deg < 0) {
    setStatusMessage(w.status, "Wrong SolDeg     parameter on input\n");
    return 2;
  }
  if (!maxTim) {
    setStatusMessage(w.status, "NULL (Tim)       parameter on input\n");
    return 2;
  }
  if (!maxIte) {
    setStatusMessage(w.status, "NULL (Ite)       parameter on input\n");
    return 2;
  }
  if (!w.status) return 2;
  if (!kwdAcceptsSolDeg(deg, kwd)) {
    setStatusMessage(w.status, "Mismatch of a solution of degree %d with solution keyword\n", deg);
    return 2;
  }
  std::vector<zub_solution *> group;
  // One header announces a single entity count and node count for the group, so each record must
  // agree with the first one found.
  for (zub_solution *s = list; s; s = s->next) {
    if (s->deg != deg) continue;
    if (!group.empty() && s->nbrNod != group[0]->nbrNod) {
      setStatusMessage(w.status, "ERROR : Different number of nodes for solutions of same degree "
                                 "at the same element\n");
      return 2;
    }
    if (!group.empty() && s->nbrEnt != group[0]->nbrEnt) {
      setStatusMessage(w.status, "ERROR : Different number of entities for solutions of same "
                                 "degree at the same element\n");
      return 2;
    }
    // A kind the format does not know would be announced as a scalar without values.
    if (s->kind < 1 || s->kind > 4) {
      setStatusMessage(w.status, "Invalid solution kind %d for keyword %s\n", s->kind,
                       zub_KeywordName(kwd));
      return 2;
    }
    group.push_back(s);
  }
  if (group.empty()) return 0;
  std::vector<int> types;
  std::vector<int> widths;
  // Doubles per node over the group: a scalar and a 3-D symmetric matrix give 1 + 6 = 7.
  int F = 0;
  for (zub_solution *s : group) {
    types.push_back(s->kind);
    widths.push_back(zub_KindWidth(w.dim, s->kind));
    F += widths.back();
    // Both maxima run on across calls. The caller starts them at 0, so negative values are not
    // kept.
    if (s->tim > *maxTim) *maxTim = s->tim;
    if (s->ite > *maxIte) *maxIte = s->ite;
  }
  int n = group[0]->nbrEnt, nodes = group[0]->nbrNod;
  int ok;
  if (kwdHasHOHeader(kwd, deg))
    ok = KmfSetKwd(w.h, kwd, n, (int)group.size(), types.data(), deg, nodes);
  else
    ok = KmfSetKwd(w.h, kwd, n, (int)group.size(), types.data());
  if (!ok) {
    ioFail(w, kwd);
    return 2;
  }
  std::vector<double> line((size_t)nodes * F);
  // Entities count from 1, and the stored arrays keep an unused entry for entity 0.
  for (int64_t k = 1; k <= n; k++) {
    size_t at = 0;
    // A line goes node by node, with the fields of the group next to each other within a node.
    for (int j = 0; j < nodes; j++)
      for (size_t e = 0; e < group.size(); e++) {
        int wd = widths[e];
        // With 4 nodes and width 3, entity 2, node 1 starts at (2 * 4 + 1) * 3 = 27. k is 64-bit,
        // which keeps the product from overflowing an int.
        const double *src = &group[e]->sol[(k * nodes + j) * wd];
        for (int c = 0; c < wd; c++) line[at + c] = src[c];
        // Back to the file's order of a 3-D symmetric matrix: xx xy yy xz yz zz.
        if (wd == 6) std::swap(line[at + 2], line[at + 3]);
        at += wd;
      }
    if (!KmfSetLin(w.h, kwd, line.data())) {
      ioFail(w, kwd);
      return 2;
    }
  }
  return 0;
}

// The keyword under which the names of a list's records are stored: the high-order keyword
// of the list (the P1/Q1 one for a degree-1 element list), SolAtVertices for vertices.
int nameKeywordOfList(int solTyp) {
  if (solTyp == 100) return 62;
  for (const ZubSolutionKeyword &row : zubSolutionKeywords)
    if (row.posKwd && row.solTyp == solTyp) return row.kwd;
  return 0;
}

// The 29 lists that carry names: vertices, then edges to hexahedra, degrees 1 to 4 each.
void namedLists(int out[29]) {
  // 29 is 1 + 7 kinds * 4 degrees. Codes of one kind are 7 apart, so tetrahedra (kind 3) give 105,
  // 112, 119 and 126.
  out[0] = 100;
  int k = 1;
  for (int kind = 0; kind < 7; kind++)
    for (int d = 0; d < 4; d++) out[k++] = 102 + 7 * d + kind;
}

// Highest degree of the fields, not of the elements carrying them. Vertex and polygon lists are
// left out.
int solutionDegMax(zub_object *obj) {
  int m = 0;
  for (int t = 102; t <= 129; t++)
    for (zub_solution *s = *zub_SolutionListHead(obj, t); s; s = s->next)
      if (s->deg > m) m = s->deg;
  return m;
}

}  // namespace

// Must visit the same lists with the same test as zub_GetSolutionFieldNamesAndKwd, whose arrays
// are sized by this count.
int zub_CountNumberOfFieldNames(zub_object *obj) {
  if (!obj) return 0;
  int lists[29];
  namedLists(lists);
  int n = 0;
  for (int t : lists)
    for (zub_solution *s = *zub_SolutionListHead(obj, t); s; s = s->next)
      if (s->name[0]) n++;
  return n;
}

void zub_GetSolutionFieldNamesAndKwd(zub_object *obj, char (*names)[2048], int *kwds,
                                     int *positions) {
  if (!obj || !names || !kwds) return;
  int lists[29];
  namedLists(lists);
  int i = 0;
  for (int t : lists) {
    // Unnamed records count too: if the first of two has no name, the second is reported at
    // position 2.
    int pos = 1;
    for (zub_solution *s = *zub_SolutionListHead(obj, t); s; s = s->next, pos++) {
      if (!s->name[0]) continue;
      // Cuts a longer name to 2047 characters and keeps it null-terminated.
      snprintf(names[i], 2048, "%s", s->name);
      kwds[i] = nameKeywordOfList(t);
      if (positions) positions[i] = pos;
      i++;
    }
  }
}

int zub_WriteSolutionsStrings(KmfHandle h, zub_object *obj) {
  int n = zub_CountNumberOfFieldNames(obj);
  if (n == 0) return 0;
  char(*names)[2048] = (char(*)[2048])malloc((size_t)n * 2048);
  if (!names) return 2;
  std::vector<int> kwds(n), pos(n);
  zub_GetSolutionFieldNamesAndKwd(obj, names, kwds.data(), pos.data());
  int rc = KmfSetKwd(h, 199, n) ? 0 : 2;
  for (int i = 0; i < n && !rc; i++)
    if (!KmfSetLin(h, 199, kwds[i], pos[i], (const char *)names[i])) rc = 2;
  free(names);
  return rc;
}

// solDeg selects the content: -2 the vertex fields, -1 the passes for all degrees present, 0 the
// degree-0 fields, and a positive value the fields of that degree under the high-order keywords.
int zub_WriteSolutionLibKmf(zub_object *obj, const char *solutionFile, int solDeg,
                            ZubInt_Status *status) {
  if (solDeg < -2) {
    setStatusMessage(status, "Wrong SolDeg     parameter on input\n");
    return 2;
  }
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!solutionFile) {
    setStatusMessage(status, "NULL (SolFile)   parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  double maxTim = 0.0;
  int maxIte = 0;
  char tmp[1024], cause[256];
  KmfHandle h = zub_OpenSafeWrite(solutionFile, tmp, obj->dim, cause, sizeof cause);
  if (!h) {
    setStatusMessage(status, "Cannot open solution file %s\n%s\n", solutionFile, cause);
    return 2;
  }
  setStatusFileName(status, "%s", solutionFile);
  SolWriter w{h, obj->dim, status, true, 0};
  int result = 0;

  static const int plain[8][2] = {{63, 102}, {64, 103}, {65, 104}, {66, 105},
                                  {26, 106}, {67, 107}, {68, 108}, {62, 100}};
  // With stopOnError false, a refused list is passed over and the next ones are still tried.
  auto plainPass = [&](bool stopOnError) {
    for (const auto &p : plain) {
      int rc = writeSolutionKwd(w, *zub_SolutionListHead(obj, p[1]), p[0], 0, &maxTim, &maxIte);
      if (rc && stopOnError) return rc;
    }
    return 0;
  };
  auto polygonPass = [&]() {
    if (!obj->polStr) return 0;
    int rc = writeSolutionKwd(w, obj->bndPolSol, 218, 0, &maxTim, &maxIte);
    if (!rc) rc = writeSolutionKwd(w, obj->polyhSol, 219, 0, &maxTim, &maxIte);
    return rc;
  };
  // Return codes are dropped, so a keyword that does not take degree d is passed over; a failed
  // write is still remembered in w.ioOk.
  auto highOrderPass = [&](int d) {
    for (const ZubSolutionKeyword &row : zubSolutionKeywords)
      if (row.posKwd)
        writeSolutionKwd(w, *zub_SolutionListHead(obj, row.solTyp), row.kwd, d, &maxTim, &maxIte);
  };

  if (solDeg == -2) {
    writeSolutionKwd(w, obj->verSol, 62, 0, &maxTim, &maxIte);
  } else if (solDeg == -1) {
    result = plainPass(true);
    if (!result) {
      int dmax = solutionDegMax(obj);
      for (int d = 0; d <= dmax; d++) highOrderPass(d);
      result = polygonPass();
    }
  } else if (solDeg == 0) {
    plainPass(false);
    result = polygonPass();
    if (!result) highOrderPass(0);
  } else {
    highOrderPass(solDeg);
  }
  if (!result && w.ioOk) {
    // An iteration or time of 0 counts as not set, and its keyword is left out.
    if (maxIte != 0 && !(KmfSetKwd(h, KmfIterations, 1) && KmfSetLin(h, KmfIterations, maxIte)))
      ioFail(w, KmfIterations);
    if (maxTim != 0.0 || std::isnan(maxTim)) {
      if (!(KmfSetKwd(h, KmfTime, 1) && KmfSetLin(h, KmfTime, maxTim))) ioFail(w, KmfTime);
    }
    if (w.ioOk && zub_WriteSolutionsStrings(h, obj)) ioFail(w, KmfReferenceStrings);
  }
  int closed = KmfCloseMesh(h);
  if (w.ioOk && !closed) ioFail(w, KmfEnd);
  // A refused keyword of the plain or polygon pass ends the call like the old writer did, but
  // the partial file no longer replaces the target.
  bool ok = w.ioOk && result == 0;
  if (!zub_EndSafeWrite(solutionFile, tmp, ok, ZUB_OUTPUT_FIELDS)) {
    // A failed write names its keyword and a failed replacement names the target; for refused data
    // the message set by writeSolutionKwd is kept.
    if (!w.ioOk)
      setStatusMessage(status, "Cannot write keyword %s to solution file %s%s%s\n", zub_KeywordName(w.failedKwd),
                       solutionFile, w.error ? ": " : "", w.error ? strerror(w.error) : "");
    else if (ok)
      setStatusMessage(status, "Cannot replace solution file %s\n", solutionFile);
    return 2;
  }
  return 0;
}

// values holds lineCount lines of nodes * F doubles from index 0, already in the file's order:
// unlike in writeSolutionKwd, no entry is skipped and no matrix reordered.
int zub_WriteSolutionLibKmfFromArray(const char *solutionFile, int dim, int typeCount,
                                     int *types, int keyword, int lineCount, int headerSelector,
                                     int degree, int nodes, double *values,
                                     ZubInt_Status *status) {
  if (!solutionFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (!types) {
    setStatusMessage(status, "NULL (SolTyp)    parameter on input\n");
    return 2;
  }
  if (!values) {
    setStatusMessage(status, "NULL (Sol)       parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  char tmp[1024], cause[256];
  KmfHandle h = zub_OpenSafeWrite(solutionFile, tmp, dim, cause, sizeof cause);
  if (!h) {
    setStatusMessage(status, "Cannot open solution file %s\n%s\n", solutionFile, cause);
    return 2;
  }
  int F = 0;
  for (int i = 0; i < typeCount; i++) F += zub_KindWidth(dim, types[i]);
  int ok;
  if (degree >= 1 || headerSelector > 1)
    ok = KmfSetKwd(h, keyword, lineCount, typeCount, types, degree, nodes);
  else
    ok = KmfSetKwd(h, keyword, lineCount, typeCount, types);
  for (int64_t i = 0; ok && i < lineCount; i++)
    ok = KmfSetLin(h, keyword, values + i * nodes * F);
  // Read before closing, which could replace the number.
  const int error = ok ? 0 : KmfErrorNumber();
  int closed = KmfCloseMesh(h);
  if (!zub_EndSafeWrite(solutionFile, tmp, ok && closed, ZUB_OUTPUT_FIELDS)) {
    // If the writes went well, it was the close or the replacement that failed, so the number is
    // taken now.
    const int why = error ? error : KmfErrorNumber();
    setStatusMessage(status, "Cannot write keyword %s to solution file %s%s%s\n", zub_KeywordName(keyword),
                     solutionFile, why ? ": " : "", why ? strerror(why) : "");
    return 2;
  }
  return 0;
}
