// The banner and every help text of the command line. Texts are data: the general usage text
// is one table of formatted lines, each mode's usage text one table of lines; the printers
// walk them. Console output is byte-exact, scripts and tests compare it.
#include <cstdio>
#include <ctime>

#include "app/app.h"

namespace {

// The build's one web address (ZUB_WEB_SITE of the top CMakeLists.txt).
const char kWebSite[] = ZUB_WEB_SITE;
// Carries its own line breaks at both ends, the first of which leaves a blank line above the text.
// It goes out through printf("%s"), since zubLine would add a second break after it.
const char kFarewell[] = "\n  Thank you for using Zubel 4\n";

// Walks a table until its null entry, so a table handed in here must end with nullptr or the loop
// runs past the array. The entries hold no line break, because zubLine adds one to each; a table
// whose entries already end in \n, such as kHelp, would come out double spaced.
void printLines(const char *const *lines) {
  for (; *lines; lines++) zubLine(*lines);
}

// Lines that several usage texts of the batch tools share.
const char L1[] = "  where xxx.mesh[b] is the input mesh files";
// L1 and L2 both open with "  where ", eight characters, and L3 to L5 start with eight blanks so
// that their options line up beneath. A usage text therefore takes one "where" line and puts it
// before the others. Option names are padded to the width of -ascii, so these lines suit only the
// tables whose longest option has six characters.
const char L2[] = "  where -in    is required to define the input mesh files";
const char L3[] = "        -out   is optional to define the output mesh file";
const char L4[] = "        -sol   is optional to define the input solution files";
const char L5[] = "        -ascii is optional to set ascii output (binary by default otherwise)";
// Two blanks, not an empty string: the line that closes each mode's table and sets it apart from
// what is printed next. Trimming the blanks changes the output.
const char L6[] = "  ";

// Unlike the mode tables below, these entries end in their own \n, and some start with one to
// leave a blank line above a heading. printHelp writes them as they are. Some long entries are two
// adjacent literals that the compiler joins, as with "(capping mode)\n", which continues the line
// before it.
const char *const kHelp[] = {
    "** Required input (one of 5 options) \n",
    " -in       file       : name of the input mesh file, format .mesh[b] \n",
    " -cadfast  file       : name of the input CAD file, CAD format: .igs, .iges, .stp, .step or .brep \n",
    " -cad      file       : name of the input CAD file (tessellation + uv parameters), CAD formats \n",
    " -cadtess  file       : name of the input CAD file (tessellation + uv parameters), CAD formats \n",
    " -cadedges file       : name of the input CAD file (tessellation + edges), CAD formats  \n",
    "\n** Optional (when using -in first)\n",
    " -sol      file       : name of the input solution file, format .sol[b]  \n",
    " -state    file       : name of the input state file, format .state  \n",
    "\n** Usage examples \n",
    " zubel4 -in xxx.mesh[b] (-sol xxx.sol[b]) \n",
    " zubel4 -cad      xxx[.igs / .stp / ...] \n",
    " zubel4 -cadtess  xxx[.igs / .stp / ...] \n",
    " zubel4 -cadfast  xxx[.igs / .stp / ...] \n",
    " zubel4 -cadedges xxx[.igs / .stp / ...] \n",
    "\n** Other modes (instead of -in), launch a mode without argument to get the help (example zubel4 -seq)  \n",
    " -help or -h          : print this message \n",
    " -helpmodes           : print the help of all modes \n",
    " \n",
    " -demo                : demonstration scenes (also -demofull and -poly) \n",
    " -images              : images generator \n",
    " -movie               : movie generator (a zubel.movie file is needed) \n",
    " -seq                 : state sequences \n",
    " \n",
    " -addcorners          : add corners (that belong to at least 3 surface ids) \n",
    " -addedges            : add missing edges in a 2D mesh \n",
    " -capping             : capping \n",
    " -checksurf           : surface reconstruction \n",
    " -concatenate         : concatenate several meshes into one \n",
    " -convert             : CGNS converter \n",
    " -duplicate           : duplicate meshes \n",
    " -extr                : surface extraction (with a plane) \n",
    " -mergevertices       : merge duplicated vertices \n",
    " -minimesh            : minimesh around an entity to a given level \n",
    " -normalsveredg       : normals at edges vertices generator in 2D \n",
    " -plotline            : plot over line \n",
    " -rad                 : radial distance \n",
    " -solana              : analytic solution generator \n",
    "\n** Keywords in default.zubel (not case sensitive)\n",
    "  Palette             : 5 reals to define the range of the palette \n",
    "  Colormap            : a string to define the colormap \n",
    "  CutPlaneEquation    : the number of planes, and then for each plane, 4 reals to define the plane \n",
    "  CutPlaneNormal      : the number of planes, and then for each plane, a point of the plane and one normal\n",
    "  CapPlaneEquation    : the number of planes, and then for each plane, 4 reals to define the plane         "
    "(capping mode)\n",
    "  CapPlaneNormal      : the number of planes, and then for each plane, a point of the plane and one normal "
    "(capping mode)\n",
    "  Numberofsubisolines : an integer to define the number of subisolines\n",
    "  Isolines            : an integer to define the number of isolines, and then the lists of isolines\n",
    "  Isosurfaces         : an integer to define the number of isosurfaces, and then the lists of isosurfaces\n",
    "  Displayfield        : an integer to define which field is displayed\n",
    "  WarpVec             : an integer to define which field is displayed, then a real to define warp scale \n",
    "  Checksurf           : an integer to able/disable the surface reconstruction\n",
    "  Scrolling           : an integer to able/disable the mouse wheel scrolling\n",
    "  Boundingbox         : 6 reals (xmin, xmax, ymin, ymax, zmin, zmax) to define the bounding box\n",
    "  RefColor            : an integer for the number of colors, then for each color three integers between 0 "
    "and 255 to define the rgb\n",
    "  Coordpalette        : 8 reals (4 points x,y) to define the palette coordinates \n",
    nullptr};

// Spells out its own lines instead of using L2 and L4, as -nameseq is eight characters long and
// the descriptions have to line up after it.
const char *const kSeqState[] = {
    "  The format is zubel4 -seq -in xxx.mesh[b] (-sol xxx.sol[b] -nameseq xxx)",
    "  where -in      is required to define the input mesh files",
    "        -sol     is optional to define the input solution files",
    "        -nameseq is optional to define the state sequences file name (otherwise looking for zubel.seq) ",
    L6,
    nullptr};
// The list file follows -images directly, so this text has no -in line.
const char *const kImages[] = {
    "  The format is zubel4 -images xxx",
    "  where -images is required to define the input file containing all mesh / solution / state / image names",
    L6, nullptr};
const char *const kConvert[] = {
    "  The format is zubel4 -convert xxx.cgns (-ascii) (-checksurf)",
    "  no -in needed",
    "  several cgns files can be provided (xxx.cgns or xxx.hdf), each converted beside itself",
    "  -out is optional to name the output of one cgns file",
    "  -ascii is optional to set ascii output (binary by default otherwise)",
    "  -checksurf is optional to launch the surface reconstruction  (not used by default otherwise)",
    L6,
    nullptr};
// The padding follows -connected, the longest option here with ten characters, so the shared
// six-character lines would not line up.
const char *const kCapping[] = {
    "  The format is zubel4 -capping -in xxx.mesh[b] -plane a b c d (-sol xxx.sol[b] -out xxx)",
    "  where -in        is required to define the input mesh files",
    "        -plane     is required to define the parameters of the plane: a b c d ",
    "        -sol       is optional to define the input solution files",
    "        -out       is optional to define the output file",
    "        -ascii     is optional to set ascii output (binary by default otherwise)",
    "        -connected is optional to group the reference of elements as connected components",
    L6,
    nullptr};
const char *const kExtrSurf[] = {
    "  The format is zubel4 -extr -in xxx.mesh[b] -dat xxx.dat (-sol xxx.sol[b] -out xxx)",
    "  where -in  is required to define the input mesh files",
    "        -dat is required to define the parameters files",
    "        -sol is optional to define the input solution files",
    "        -out is optional to define the output file",
    L6,
    nullptr};
// The last line before the closing one tells the reader that the output names are fixed, which is
// why the format line offers no -out.
const char *const kPlotLine[] = {
    "  The format is zubel4 -plotline -in xxx.mesh[b] -p1 x1 y1 z1 -p2 x2 y2 z2 (-sol xxx.sol[b])",
    "  where -in  is required to define the input mesh files",
    "        -p1  is required to define the point 1 coordinates: x1 y1 z1 ",
    "        -p2  is required to define the point 2 coordinates: x2 y2 z2 ",
    "        -sol is optional to define the input solution files",
    "        the output files are line.dat and edges.mesh, in the working directory (-out names no file)",
    L6,
    nullptr};
// The -in, -sol and -ascii lines have the same wording as L2, L4 and L5 but are separate literals,
// so a change to the shared lines does not reach this text.
const char *const kRadial[] = {
    "  The format is zubel4 -rad -in xxx.mesh[b] -axis a b c -cent cx cy cz -dist d (-sol xxx.sol[b] -out xxx)",
    "  where -in    is required to define the input mesh files",
    "        -axis  is required to define the axis ",
    "        -cent  is required to define the center ",
    "        -dist  is required to define the distance to the axis ",
    "        -sol   is optional to define the input solution files",
    "        -out   is optional to define the output file",
    "        -ascii is optional to set ascii output (binary by default otherwise)",
    L6,
    nullptr};
// The -ref example combines single numbers and an inclusive range: 1,2-10,150 stands for eleven
// references, namely 1, the nine from 2 to 10, and 150.
const char *const kNormals[] = {
    "  The format is zubel4 -normalsveredg -in xxx.mesh[b] -ref ids (-dist d)",
    "  where -in   is required to define the input mesh files",
    "        -ref  is required to define the references (example 1,2-10,150 to have references 1 2 to 10 and 150)",
    "        -dist is optional to define the distance (1 by default)",
    L6,
    nullptr};
// The single quotes are part of the printed text. The keyword list runs over two further lines,
// indented to sit under the description and not under the option names.
const char *const kSolAna[] = {
    "  The format is zubel4 -solana -in xxx.mesh[b] ('-keyword par_1 ... par_n' -out xxx)",
    "  where -in  is required to define the input mesh files",
    "        '-keyword' is required to define the keyword of the analytical solution",
    "                   -test, -Mode L, -GaussRad L, -GaussRad1 L, -SolQ1, -SolQ2, -SolP1, -SolP2, -PlaneWave L,",
    "                   -SolLos or -Test L",
    "        'par_1 ... par_n' are parameters associated to the keyword (L a length, not 0)",
    "        -out is optional to define the solution output file name (test.sol otherwise)",
    L6,
    nullptr};
// The nested parentheses give three accepted forms of a list line: a mesh, a mesh and a field, or
// a mesh, a field and an image. An image name thus comes only after a field.
const char *const kMovie[] = {
    "  The format is zubel4 -movie (-state xxx)",
    "  where zubel.movie is required to list the images, one per line: mesh (field (image))",
    "        -state is optional to define the state file of every image (zubel.state otherwise)",
    L6,
    nullptr};
// One text serves three switches, which is why kModeHelps has a single row for them, titled -demo.
const char *const kDemo[] = {
    "  The format is zubel4 -demo, zubel4 -demofull or zubel4 -poly",
    "  where -demo     shows edges, triangles and quadrilaterals of degree 1 to 4 with fields of degree 1",
    "        -demofull shows them with fields of degree 1 to 10",
    "        -poly     shows a triangulated polygon",
    L6,
    nullptr};
// The mesh follows the mode name directly, so the text opens with L1, which describes xxx.mesh[b],
// and not with L2, which describes -in.
const char *const kMergeVertices[] = {
    "  The format is zubel4 -mergevertices xxx.mesh[b] (-dist d -out xxx -ascii)", L1, L3,
    "        -dist  is optional to define the distance (0 by default)", L5, L6, nullptr};
// Used by printHelpBasicIO only. It has no row in kModeHelps, so printHelpModes does not show it.
const char *const kBasicIO[] = {"  The format is zubel4 -in xxx.mesh[b] (-out xxx -ascii)", L1, L3, L5, L6, nullptr};
// Has its own -out line because this mode's output covers mesh and solution files, while L3 speaks
// of a mesh file alone.
const char *const kCheckSurf[] = {
    "  The format is zubel4 -checksurf -in xxx.mesh[b] (-sol xxx.sol[b] -out xxx -ascii)", L2, L4,
    "        -out   is optional to define the output mesh/sol files", L5, L6, nullptr};
const char *const kMinimesh[] = {
    "  The format is zubel4 -minimesh -in xxx.mesh[b] -typ Typ -num Num -lvl Lvl (-sol xxx.sol[b] -out xxx -ascii)",
    L2,
    "        -typ   is required to define the type of element",
    "        -num   is required to define the index of initial element or vertex",
    "        -lvl   is required to define the level of minimesh",
    L4,
    L3,
    L5,
    L6,
    nullptr};
const char *const kConcatenate[] = {
    "  The format is zubel4 -concatenate -in file1.mesh[b] file2.mesh[b] ... filen.mesh[b]  (-out xxx -ascii)",
    "  where file1.mesh[b] file2.mesh[b] ... filen.mesh[b] are the input mesh files", L3, L5, L6, nullptr};
// The first two literals have no comma between them and form one entry. A comma there would make
// printLines break the format line in the middle, before "-out xxx)".
const char *const kDuplicate[] = {
    "  The format is zubel4 -duplicate -in xxx.mesh[b] -axis a b c -cent cx cy cz -angle a1 ... an (-sol xxx.sol[b] "
    "-out xxx)",
    L2,
    "        -axis  is required to define the axis ",
    "        -cent  is required to define the center ",
    "        -angle is required to define the angles in degrees, one copy per angle ",
    L4,
    "        -out   is optional to define the output file",
    L5,
    L6,
    nullptr};
// Differs from kBasicIO and kAddCorners in the format line only; the rest is the same run of
// shared lines.
const char *const kAddEdges[] = {"  The format is zubel4 -addedges xxx.mesh[b] (-out xxx -ascii)", L1, L3, L5, L6,
                                 nullptr};
const char *const kAddCorners[] = {"  The format is zubel4 -addcorners xxx.mesh[b] (-out xxx -ascii)", L1, L3, L5,
                                   L6, nullptr};

// The modes of printHelpModes, in order: the thirteen it always had, then those it lacked.
struct ModeHelp {
  // Holds no line break, as printHelpModes prints it with zubLine.
  const char *title;
  // Called without a null check, so each row must name a printer. The printers are defined further
  // down and can be named here because app/app.h declares them.
  void (*usage)();
};
// The row order is the output order. The first thirteen rows end with -minimesh and five follow,
// from -concatenate to -demo. The loop takes its length from the array, so no null row closes it.
// The short mode list in kHelp is separate text: a new mode needs a line there as well as a row
// here.
const ModeHelp kModeHelps[] = {
    {"-checksurf: surface reconstruction (add missing surfaces to the mesh/solution files)", printHelpCheckSurf},
    {"-seq : state sequences (to generate images from a list of state files)", printHelpSeqState},
    {"-images: images generator (to generate images in a generic): ", printHelpImages},
    {"-convert: CGNS converter", printHelpConvert},
    {"-capping: capping (intersection between volume elements and a plane)", printHelpCapping},
    {"-mergevertices: merge duplicated vertices in a mesh", printHelpMergeVertices},
    {"-addedges: add missing edges in a 2D mesh", printHelpAddEdges},
    {"-addcorners: add corners (that belong to at least 3 surface ids)", printHelpAddCorners},
    {"-extr: surface extraction (with a plane)", printHelpExtrSurf},
    {"-plotline: plotline", printHelpPlotLine},
    {"-rad: radial distance", printHelpRadial},
    {"-normalsveredg: normals at edges vertices generator in 2D", printHelpNormalsVerticesEdges},
    {"-minimesh: minimesh around an entity to a given level", printHelpMinimesh},
    {"-concatenate: concatenate several meshes into one", printHelpConcatenate},
    {"-duplicate: duplicate meshes (copies turned about an axis)", printHelpDuplicate},
    {"-solana: analytic solution generator (a field at the vertices)", printHelpSolAna},
    {"-movie: movie generator (to generate images from the list zubel.movie)", printHelpMovie},
    {"-demo: demonstration scenes", printHelpDemo},
};

}  // namespace

// Writes the text as it stands, so a percent sign in a help line is printed and not read as a
// format. The text must not be null.
void zubLine(const char *text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  // Flushing after each line makes it appear at once even when stdout is a pipe or a file, where
  // the library would otherwise hold it in its buffer.
  std::fflush(stdout);
}

// Builds the two variable lines in buffers first, so that they can be padded as a whole to the
// width of the frame.
void printZubelHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own structure, where plain localtime would return a buffer shared by the
  // whole process.
  localtime_r(&now, &local);
  char years[64];
  // tm_year counts from 1900, so 125 gives 2025. With a four-digit year the text has 44
  // characters, which fits both the buffer and the 58-character field below.
  std::snprintf(years, sizeof years, "Copyright (c) the Zubel developers 2011-%d", local.tm_year + 1900);
  char site[64];
  // The words before the address take 18 characters, which leaves 40 for the address in the
  // 58-character field. An address of 41 to 45 characters pushes the right bar outwards, and a
  // longer one is cut by snprintf at the 63 characters the buffer holds.
  std::snprintf(site, sizeof site, "More information: %s", kWebSite);
  // A framed line is a bar, 67 characters and a bar; its text starts after nine blanks.
  std::printf(" \n");
  // The top rule ends with a blank before its line break and the bottom rule does not. Both are
  // part of the expected bytes, so the two lines are not interchangeable.
  std::printf(" ------------------------------------------------------------------- \n");
  std::printf("|                                                                   |\n");
  std::printf("|         Zubel, Release 4                                          |\n");
  // Nine blanks and a left-aligned field of 58 make the 67 characters between the bars.
  std::printf("|         %-58s|\n", years);
  // Needs no padded field because the widths are fixed: __DATE__ always has 11 characters and
  // __TIME__ has 8. With the 9 blanks, the 17 of "Version compiled " and the 4 of " at " that
  // makes 49, and 18 blanks fill the line to 67. The stamp is the moment this source file was
  // compiled, so a build that recompiles only other files keeps the old one.
  std::printf("|         Version compiled %s at %s                  |\n", __DATE__, __TIME__);
  std::printf("|         %-58s|\n", site);
  std::printf("|                                                                   |\n");
  std::printf(" -------------------------------------------------------------------\n");
  std::printf(" \n");
  // The printf calls above only fill the stdout buffer; one flush at the end sends the whole
  // banner.
  std::fflush(stdout);
}

// Prints the general text without banner or farewell; printHelpFull adds those around it.
void printHelp() {
  // The "%s" format keeps the table as plain data, and no line break is added since the entries
  // bring theirs.
  for (const char *const *line = kHelp; *line; line++) std::printf("%s", *line);
  std::printf("\n");
  std::printf("** See the user guide in the web site %s for more information\n", kWebSite);
  std::fflush(stdout);
}

// The banner comes first and the farewell last. Each step flushes its own output, so the final
// flush is for the farewell.
void printHelpFull() {
  printZubelHeader();
  printHelp();
  std::printf("%s", kFarewell);
  std::fflush(stdout);
}

// Prints banner, modes and farewell in that order. Nothing has to separate one mode from the next
// here, because each usage text closes with the L6 line.
void printHelpModes() {
  printZubelHeader();
  for (const ModeHelp &m : kModeHelps) {
    zubLine(m.title);
    m.usage();
  }
  std::printf("%s", kFarewell);
  std::fflush(stdout);
}

// The tables are local to this file, so these wrappers are how other files reach them. They take
// no arguments and return nothing, which is the signature ModeHelp::usage needs; changing one that
// has a row in kModeHelps breaks that table.
void printHelpSeqState() { printLines(kSeqState); }
void printHelpImages() { printLines(kImages); }
void printHelpConvert() { printLines(kConvert); }
void printHelpCapping() { printLines(kCapping); }
void printHelpExtrSurf() { printLines(kExtrSurf); }
void printHelpPlotLine() { printLines(kPlotLine); }
void printHelpRadial() { printLines(kRadial); }
void printHelpNormalsVerticesEdges() { printLines(kNormals); }
void printHelpSolAna() { printLines(kSolAna); }
void printHelpMovie() { printLines(kMovie); }
void printHelpDemo() { printLines(kDemo); }
void printHelpMergeVertices() { printLines(kMergeVertices); }
void printHelpBasicIO() { printLines(kBasicIO); }
void printHelpCheckSurf() { printLines(kCheckSurf); }
void printHelpMinimesh() { printLines(kMinimesh); }
void printHelpConcatenate() { printLines(kConcatenate); }
void printHelpDuplicate() { printLines(kDuplicate); }
void printHelpAddEdges() { printLines(kAddEdges); }
void printHelpAddCorners() { printLines(kAddCorners); }

// Prints one text in three stretches that treat line breaks differently, so a line moved from one
// table to the other must gain or lose its \n.
void printHelpzubpp() {
  zubLine("  Usage : ");
  // These entries end in \n and are written unchanged by the loop below. The array is static and
  // constant, so it is not rebuilt on each call.
  static const char *const formatted[] = {
      " -in                  : basic operations with no read (-nr) \n",
      " -addcorners          : add corners (that belong to at least 3 surface ids) \n",
      " -addedges            : add missing edges in a 2D mesh \n",
      " -checksurf           : surface reconstruction \n",
      " -concatenate         : concatenate several meshes into one \n",
      " -duplicate           : duplicate meshes \n",
      " -mergevertices       : merge duplicated vertices \n",
      " -minimesh            : minimesh \n",
      nullptr};
  for (const char *const *line = formatted; *line; line++) std::printf("%s", *line);
  static const char *const tail[] = {" ",
                                     "  TODO : ",
                                     " - Basic operations with no write (or remove)",
                                     " - Modify references",
                                     " - Scale meshes",
                                     " - Do operations between several fields to compute new field",
                                     " - Remove invalid elements",
                                     " - Remove elements with negative reference",
                                     " ",
                                     "  TOADD (already in zubel4): ",
                                     " - Surface extraction with a plane  ",
                                     " - Plot over line  ",
                                     " ",
                                     "  Thank you for using zubpp",
                                     " ",
                                     nullptr};
  // Sends the option list out before the remaining lines, which zubLine flushes one at a time.
  std::fflush(stdout);
  printLines(tail);
}
