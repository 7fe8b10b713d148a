// The dispatch of the entry point once the application stands: no argument (one empty
// window), one argument (help texts, the reminder of a mode's arguments, the one-argument
// window modes, the error routine), -in, or a mode with its arguments. The modes are rows of
// one table: name, reminder line, usage printer, run function. A batch mode runs inside an
// output group: its files replace their targets together, or none does.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/windows.h"

namespace {

// Batch tools receive the whole line; the entry point prints the banner before them.
using Tool = int (*)(int, char **, zub_optionsIO *);
using Mode = int (*)(int, char **);
using WindowMode = int (*)(int, char **, const QSurfaceFormat &);

struct ModeRow {
  const char *name;
  const char *reminder;  // launch line of the reminder printed when the mode stands alone
  void (*usage)();
  Tool tool;  // a batch mesh tool, or
  Mode mode;  // a mode of the entry point, or
  WindowMode window;  // a mode that opens a window
};

// In the order the entry point tries them.
const ModeRow kModes[] = {
    {"-checksurf", "  Launching the surface reconstruction mode ", printHelpCheckSurf, zub_modeChecksurf, nullptr, nullptr},
    {"-movie", nullptr, nullptr, nullptr, nullptr, zubModeMovie},
    {"-seq", "  Launching the state sequences mode ", printHelpSeqState, nullptr, nullptr, zubModeSeq},
    {"-images", "  Launching the images generator", printHelpImages, nullptr, nullptr, zubModeImages},
    {"-convert", "  Launching the convert mode ", printHelpConvert, nullptr, zubModeConvert, nullptr},
    {"-extr", "  Launching the surface extraction mode ", printHelpExtrSurf, nullptr, zubModeExtrSurf, nullptr},
    {"-plotline", "  Launching the Plot over Line mode ", printHelpPlotLine, nullptr, zubModePlotLine, nullptr},
    {"-mergevertices", "  Launching the merge of duplicated vertices", printHelpMergeVertices,
     zub_modeMergeVertices, nullptr, nullptr},
    {"-minimesh", "  Launching the minimesh", printHelpMinimesh, zub_modeMinimesh, nullptr, nullptr},
    {"-concatenate", "  Launching the concatenation of meshes ", printHelpConcatenate, zub_modeConcatenate,
     nullptr, nullptr},
    {"-duplicate", "  Launching the duplication of meshes ", printHelpDuplicate, zub_modeDuplicate, nullptr, nullptr},
    {"-addedges", "  Launching the addition of edges", printHelpAddEdges, zub_modeAddedges, nullptr, nullptr},
    {"-addcorners", "  Launching the addition of corners", printHelpAddCorners, zub_modeAddcorners, nullptr, nullptr},
    {"-capping", "  Launching the Capping mode ", printHelpCapping, nullptr, zubModeCapping, nullptr},
    {"-rad", "  Launching the Radial distance mode ", printHelpRadial, nullptr, zubModeRadial, nullptr},
    {"-normalsveredg", "  Launching the normals at edges vertices generator", printHelpNormalsVerticesEdges,
     nullptr, zubModeNormalsVerticesEdges, nullptr},
    {"-solana", "  Launching the solution generator mode ", printHelpSolAna, nullptr, zubModeSolAna, nullptr},
    {"-cadfast", nullptr, nullptr, nullptr, nullptr, zubModeCAD},
    {"-cad", nullptr, nullptr, nullptr, nullptr, zubModeCAD},
    {"-cadtess", nullptr, nullptr, nullptr, nullptr, zubModeCAD},
    {"-cadedges", nullptr, nullptr, nullptr, nullptr, zubModeCAD},
};

const ModeRow *findMode(const char *name) {
  for (const ModeRow &row : kModes)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

int oneArgument(const char *arg) {
  if (std::strcmp(arg, "-help") == 0 || std::strcmp(arg, "-h") == 0) {
    printHelpFull();
    return kExitOk;
  }
  if (std::strcmp(arg, "-helpmodes") == 0) {
    printHelpModes();
    return kExitOk;
  }
  if (std::strcmp(arg, "-movie") == 0) {
    char *argv[] = {nullptr, const_cast<char *>(arg), nullptr};
    return zubModeMovie(2, argv, zubSurfaceFormat());
  }
  for (const char *demo : {"-demo", "-demofull", "-poly"})
    if (std::strcmp(arg, demo) == 0) return zubModeDemo(arg);
  const ModeRow *row = findMode(arg);
  if (row && row->reminder) {
    printZubelHeader();
    std::printf("%s\n  ERROR: missing arguments\n", row->reminder);
    std::fflush(stdout);
    row->usage();
    return kExitUsage;
  }
  return zubErrorRoutine(zubSurfaceFormat());
}

}  // namespace

int zubRunCommandLine(int argc, char **argv) {
  zubPrepareWindows();
  if (argc < 2) return zubStartEmpty(zubSurfaceFormat());
  if (argc == 2) return oneArgument(argv[1]);
  if (std::strcmp(argv[1], "-in") == 0) return zubModeInteractive(argc, argv, zubSurfaceFormat());
  const ModeRow *row = findMode(argv[1]);
  if (!row) return zubErrorRoutine(zubSurfaceFormat());
  if (row->window) return row->window(argc, argv, zubSurfaceFormat());
  // The files a batch mode writes wait, complete, until its run has ended well; the mode puts
  // them in place before its closing line (zubToolFinish). What still waits when it returns
  // (nothing, for a mode that ended well) goes or stays with its status.
  zub_OpenOutputGroup();
  int rc;
  if (row->tool) {
    printZubelHeader();
    rc = row->tool(argc, argv, nullptr);
  } else {
    rc = row->mode(argc, argv);
  }
  ZubInt_Status status{};
  if (zub_CloseOutputGroup(rc == kExitOk, &status) != 0) {
    std::printf("  ## ERROR: %s", status.msg);
    std::fflush(stdout);
    rc = kExitFailed;
  }
  return rc;
}
