// The command line of zubel4: banner and help texts, the option scan, the batch mesh tools,
// the capping, radial-distance and surface-check launchers, the extraction modes and the mode
// table of the entry point. Nothing here needs a window or an OpenGL context.
//
// Exit status of every mode: 0 success (also a run that has nothing to do, such as a merge
// that removes no vertex or a plane that cuts nothing); 2 a malformed command line (a required
// option missing, a value missing or standing where an option name is, fewer numbers than an
// option takes, an unknown mode or type keyword, an output that would replace or remove a file
// the run reads); 1 a well-formed run that failed (an input
// that cannot be read, an explicit field file that cannot be read, a seed out of range, an
// output that cannot be written). A failed read ends a mode before anything is written.
#ifndef ZUB_APP_APP_H
#define ZUB_APP_APP_H

#include <cstdio>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

struct ZubFileFailure;  // viewer/viewer_tools.h

// Exit statuses of the modes.
enum ZubExit { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// ---- banner and help texts (standard output, in call order) ----
void printZubelHeader();  // framed banner with the current year and the build date and time
void printHelp();         // general usage text
void printHelpFull();     // banner, general usage text, farewell
void printHelpModes();    // banner, each mode's title with its usage text, farewell
void printHelpSeqState();
void printHelpImages();
void printHelpConvert();
void printHelpCapping();
void printHelpExtrSurf();
void printHelpPlotLine();
void printHelpRadial();
void printHelpNormalsVerticesEdges();
void printHelpSolAna();
void printHelpMovie();
void printHelpDemo();  // -demo, -demofull, -poly
void printHelpMergeVertices();
void printHelpBasicIO();
void printHelpCheckSurf();
void printHelpMinimesh();
void printHelpConcatenate();
void printHelpDuplicate();
void printHelpAddEdges();
void printHelpAddCorners();
void printHelpzubpp();

// Writes text, a line feed, and flushes standard output: the form of every console line that
// carries no format of its own.
void zubLine(const char *text);

// ---- option scan ----
// 1 when the argument exists and does not begin with '-' (an empty text counts), else 0.
int isFileArgument(const char *arg);
// 1 for an argument that can stand as a value: a file argument, or a number such as -90 or
// -1e-3 (a negative number is a value, not an option name), or a word that begins as a
// negative number does (-0.5x: a value the number checks refuse).
int isValueArgument(const char *arg);
// Position of the value of option name: the index after its last exact occurrence among
// argv[1 .. argc-1]; 0 when absent. A flag is present when the result is above 0.
int zubOptionIndex(int argc, char **argv, const char *name);
// What the numbers of an option must be besides whole words that read as numbers (NaN and the
// infinities are such words): rules the value as read, before any narrowing.
struct ZubNumberRule {
  bool finite = false;       // NaN and the infinities refused
  bool integer = false;      // a whole number within the int range (so finite)
  bool nonNegative = false;  // 0 or more
  bool positive = false;     // above 0
  bool nonZero = false;      // anything but 0
};
// The rules the options take (fields in the order of the record).
inline constexpr ZubNumberRule kFiniteNumber{true};
inline constexpr ZubNumberRule kIntegerNumber{false, true};
inline constexpr ZubNumberRule kFiniteNonNegative{true, false, true};
inline constexpr ZubNumberRule kFinitePositive{true, false, false, true};
inline constexpr ZubNumberRule kFiniteNonZero{true, false, false, false, true};
inline constexpr ZubNumberRule kIntegerNonNegative{false, true, true};
// True when all of word is one number written in decimal, the grammar of every number people
// write to the program (zub_ReadDecimal: "1e-3", "-90", ".5", "nan", "inf"; not "9O", " 1",
// "1 ", "1,5", "0x10" or "0x1p-20"); its value in *value when value is given.
bool zubIsNumber(const char *word, double *value);
// True when v keeps rule.
bool zubNumberFits(const ZubNumberRule &rule, double v);
// The refusal of word as a value of option: "  ERROR: <option> takes <what>, not \"<word>\"\n",
// what saying the count (0 for a list) and the rule ("4 numbers", "3 finite numbers", "an
// integer", "a finite number, 0 or more"). Returns 2.
int zubRefuseNumber(const char *option, const char *word, int count, const ZubNumberRule &rule);
// word as a value of option under rule, into *out (when given): 0, or 2 after the refusal.
int zubCheckNumber(const char *option, const char *word, int count, const ZubNumberRule &rule, double *out);
// Reads count numbers from argv[at ..] (zubIsNumber) into out; the option is argv[at - 1]. 0, or
// 2 after "Argument missing, please check your command \n" and the line naming what is missing
// ("  ERROR: -plane takes 4 numbers, and \"-out\" stands where number 3 goes", "... and the
// line ends before number 2"; for one number "... and \"-x\" stands there") when one of them
// is missing or is an option name, or after zubCheckNumber's line for the first word that is
// no number or breaks the rule (by default any number, NaN and the infinities included: the
// mode says what those name).
int zubReadNumbers(int argc, char **argv, int at, int count, double *out, const ZubNumberRule &rule = {});
// 0 when argv[at] is a usable file name (at > 0 and below argc, not an option name); else 2
// after "Argument missing, please check your command \n" and the line naming what is missing:
// "  ERROR: <argv[at - 1]> takes a file name right after it, and \"<argv[at]>\" stands there"
// (or "and the line ends there"). Absent options (at 0) pass.
int zubCheckFileValue(int argc, char **argv, int at);
// zubCheckFileValue for a value that is no file name (an element type, a list of references):
// argv[at] must be a value argument (isValueArgument: a negative number is one), else 2 after
// "Argument missing, please check your command \n" and "  ERROR: <argv[at - 1]> takes <what>
// right after it, and ..." as there.
int zubCheckWordValue(int argc, char **argv, int at, const char *what);
// True when name names a file in a folder: its last part (after the last '/') is neither empty
// nor "." nor ".." ("", ".", "..", "dir/" and "dir/.." name folders).
bool zubNamesFile(const std::string &name);
// zubCheckFileValue for a file the run writes, which must also name a file (zubNamesFile), else
// 2 after "  ERROR: <option> takes a file name, not \"<word>\" (...)". Absent options (at 0)
// pass.
int zubCheckOutputValue(int argc, char **argv, int at);
// An option of a mode and the words it takes after its name: a count (0 for a flag), or a list
// (kNumberList: values while they are value arguments; kFileList: while they are file
// arguments). A list, or a count, ends early at an option name of the mode.
enum : int { kFileList = -2, kNumberList = -1 };
struct ZubOptionWords {
  const char *name;
  int values;
};
// Every word of the line is taken: argv[1] (the mode, or an option of the table such as -in),
// `leading` words right after the mode (a mesh named without -in, the CAD file and its
// parameters), the options of the table with their values, and, with looseFiles, any file
// argument. 0, or 2 after the line naming the first word that nothing takes:
// "  ERROR: <mode> has no option <word>" for a word that begins with '-' and is no value, else
// "  ERROR: <mode> takes no word \"<word>\" after <the words before it>".
int zubCheckWords(int argc, char **argv, const std::vector<ZubOptionWords> &options, int leading = 0,
                  bool looseFiles = false);
// name cut before the first occurrence of cut in its own name, the part after its last '/'
// (all of name when that holds none): the folders are never cut.
std::string zubCutBefore(const std::string &name, const char *cut);

// ---- batch mesh tools (argv[1] is the switch; options: read options for every object) ----
int zub_modeMergeVertices(int argc, char **argv, zub_optionsIO *options);
int zub_modeBasicIO(int argc, char **argv, zub_optionsIO *options);
int zub_modeChecksurf(int argc, char **argv, zub_optionsIO *options);
int zub_modeMinimesh(int argc, char **argv, zub_optionsIO *options);
int zub_modeConcatenate(int argc, char **argv, zub_optionsIO *options);
int zub_modeDuplicate(int argc, char **argv, zub_optionsIO *options);
int zub_modeAddedges(int argc, char **argv, zub_optionsIO *options);
int zub_modeAddcorners(int argc, char **argv, zub_optionsIO *options);

// ---- launchers ----
// Cap the degree-1 volume elements (tetrahedra, pyramids, prisms, hexahedra, in that order) by
// the plane a x + b y + c z + d = 0 and write the section under out (form by extension) with
// its vertex fields as out cut before ".mesh" (else ".sol") + ".solb". Without obj the mesh
// and the fields are read from mesh and sol first; fields are optional when sol names the
// same text as mesh. With connected, each section's references become its connected
// components. 0 (also when nothing is cut: nothing written), 1 when a read or a write failed.
// A run that read its mesh and has nothing to write removes the files an earlier run left
// under out and beside it; handed obj, it leaves them. A file not written (the mesh, with the
// one-line reason when there is nothing to write, or the fields) is noted in *failure when it
// is given, for a window's terminal; the console lines are the same either way.
int launchCappingSave(const char *out, double *plane, bool connected, const char *mesh, const char *sol,
                      zub_object *obj, ZubFileFailure *failure);
// The same for the cylinder of radius dist around the axis through centre (the axis is
// normalised in place, however short or long, unless it is zero or not finite).
int launchRadialSave(const char *out, double *axis, double *centre, double dist, const char *mesh,
                     const char *sol, zub_object *obj);
// Reconstructs the missing boundary faces of obj with their fields; writes the mesh when
// meshOut is given and the fields too when solOut is. 0, or 1 when a requested write failed.
int launchCheckSurfMode(zub_object *obj, const char *meshOut, const char *solOut);

// ---- list files of the screenshot modes ----
// Reads the next whole line of file (no length limit; the line feed is dropped) and splits it
// at white space into names (no length limit either). False at the end of the file.
bool zubReadListLine(FILE *file, std::vector<std::string> *names);

// ---- demonstration scenes ----
// cos(pi r), r the distance in the x-y plane from corners[0], at the nodes of a straight-sided
// triangle (kind 3, three corners) or quadrilateral (kind 4, four corners) of degree deg (1 to
// 10), in the program's node numbering. A new malloc'd array of one value per node that the
// caller frees; any other kind ends the program with status 1.
double *solDemo(const double (*corners)[3], int kind, int deg);

// ---- modes of the entry point ----
int zubModeConvert(int argc, char **argv);
int zubModeCapping(int argc, char **argv);
int zubModeRadial(int argc, char **argv);
int zubModeSolAna(int argc, char **argv);
// -extr, -plotline, -normalsveredg: the mesh read by the mode, then the viewer's extraction
// tool on it.
int zubModeExtrSurf(int argc, char **argv);
int zubModePlotLine(int argc, char **argv);
int zubModeNormalsVerticesEdges(int argc, char **argv);


#endif
