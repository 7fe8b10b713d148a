// The dispatch of the entry point once the application stands: one argument (help texts, the
// reminder of a mode's arguments, the error routine) or a mode with its arguments. The modes
// are rows of one table: name, reminder line, usage printer, run function.
#include <cstdio>
#include <cstring>

#include "app/app.h"

namespace {

// Batch tools receive the whole line; the entry point prints the banner before them.
using Tool = int (*)(int, char **, zub_optionsIO *);
using Mode = int (*)(int, char **);

struct ModeRow {
  const char *name;
  const char *reminder;  // launch line of the reminder printed when the mode stands alone
  void (*usage)();
  Tool tool;  // a batch mesh tool, or
  Mode mode;  // a mode of the entry point; neither: a window mode not built in this program
};

// In the order the entry point tries them.
const ModeRow kModes[] = {
    {"-checksurf", "  Launching the surface reconstruction mode ", printHelpCheckSurf, zub_modeChecksurf, nullptr},
    {"-movie", nullptr, nullptr, nullptr, nullptr},
    {"-seq", "  Launching the state sequences mode ", printHelpSeqState, nullptr, nullptr},
    {"-images", "  Launching the images generator", printHelpImages, nullptr, nullptr},
    {"-convert", "  Launching the convert mode ", printHelpConvert, nullptr, zubModeConvert},
    {"-extr", "  Launching the surface extraction mode ", printHelpExtrSurf, nullptr, nullptr},
    {"-plotline", "  Launching the Plot over Line mode ", printHelpPlotLine, nullptr, nullptr},
    {"-mergevertices", "  Launching the merge of duplicated vertices", printHelpMergeVertices,
     zub_modeMergeVertices, nullptr},
    {"-minimesh", "  Launching the minimesh", printHelpMinimesh, zub_modeMinimesh, nullptr},
    {"-concatenate", "  Launching the concatenation of meshes ", printHelpConcatenate, zub_modeConcatenate,
     nullptr},
    {"-duplicate", "  Launching the duplication of meshes ", printHelpDuplicate, zub_modeDuplicate, nullptr},
    {"-addedges", "  Launching the addition of edges", printHelpAddEdges, zub_modeAddedges, nullptr},
    {"-addcorners", "  Launching the addition of corners", printHelpAddCorners, zub_modeAddcorners, nullptr},
    {"-capping", "  Launching the Capping mode ", printHelpCapping, nullptr, zubModeCapping},
    {"-rad", "  Launching the Radial distance mode ", printHelpRadial, nullptr, zubModeRadial},
    {"-normalsveredg", "  Launching the normals at edges vertices generator", printHelpNormalsVerticesEdges,
     nullptr, nullptr},
    {"-solana", "  Launching the solution generator mode ", printHelpSolAna, nullptr, zubModeSolAna},
    {"-cadfast", nullptr, nullptr, nullptr, nullptr},
    {"-cad", nullptr, nullptr, nullptr, nullptr},
    {"-cadtess", nullptr, nullptr, nullptr, nullptr},
    {"-cadedges", nullptr, nullptr, nullptr, nullptr},
};

const ModeRow *findMode(const char *name) {
  for (const ModeRow &row : kModes)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

// The windows, the list-file modes, the extraction modes, the CAD display and the
// demonstration scenes need the viewer, which this program does not contain yet.
int notBuilt(const char *what) {
  std::printf("zubel4: %s needs the viewer window, which is not built yet.\n", what);
  std::fflush(stdout);
  return kExitFailed;
}

// An unusable command line. The message and the short help go to the console; no window is
// opened for them.
int errorRoutine() {
  std::printf("\n  Check the input, unknown / missing parameters \n\n");
  printHelp();
  std::printf("\n  Thank you for using Zubel 4\n");
  std::fflush(stdout);
  return kExitUsage;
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
  for (const char *windowMode : {"-movie", "-demo", "-demofull", "-poly"})
    if (std::strcmp(arg, windowMode) == 0) return notBuilt(arg);
  const ModeRow *row = findMode(arg);
  if (row && row->reminder) {
    printZubelHeader();
    std::printf("%s\n  ERROR: missing arguments\n", row->reminder);
    std::fflush(stdout);
    row->usage();
    return kExitUsage;
  }
  return errorRoutine();
}

}  // namespace

int zubRunCommandLine(int argc, char **argv) {
  if (argc < 2) return notBuilt("starting without arguments");
  if (argc == 2) return oneArgument(argv[1]);
  if (std::strcmp(argv[1], "-in") == 0) return notBuilt("-in");
  const ModeRow *row = findMode(argv[1]);
  if (!row) return errorRoutine();
  if (row->tool) {
    printZubelHeader();
    return row->tool(argc, argv, nullptr);
  }
  if (row->mode) return row->mode(argc, argv);
  return notBuilt(row->name);
}
