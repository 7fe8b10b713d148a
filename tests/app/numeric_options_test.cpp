// The words of the command line, option by option: a word that is no number, NaN, an
// infinity and a value out of the option's range end the run with the malformed-line status 2,
// nothing written, and a last line that names the option and the word (or the check the mode
// always had); so does a word that no option of the mode takes (a value too many, a mesh named
// twice, a mistyped option). Beside them, the legal values a script gives, negative numbers
// among them, and the options that take lists (-in of the concatenation and of the window,
// -angle), still run.
#include <set>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

void writeInputs(const WorkDir &dir) {
  dir.write("cube.mesh", cubeOfTetrahedra());
  dir.write("cube.sol", cubeVertexField());
  dir.write("dup.mesh", trianglesWithDuplicates());
  dir.write("sq.mesh", planarSquare());
  dir.write("sq.sol", planarSquareField());
}
const std::set<std::string> kInputs = {"cube.mesh", "cube.sol", "dup.mesh", "sq.mesh", "sq.sol"};

std::set<std::string> outputs(const WorkDir &dir) {
  std::set<std::string> left;
  for (const std::string &f : dir.files())
    if (!kInputs.count(f)) left.insert(f);
  return left;
}

std::vector<std::string> line(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Refusal {
  std::vector<std::string> args;
  const char *last;  // the last line of the run
};

void PrintTo(const Refusal &c, std::ostream *os) {
  for (const std::string &a : c.args) *os << a << " ";
}

class NumericOption : public testing::TestWithParam<Refusal> {};

TEST_P(NumericOption, RefusesTheWordWithStatusTwoAndWritesNothing) {
  const Refusal &c = GetParam();
  WorkDir dir;
  writeInputs(dir);
  Outcome r = zubel4(dir.path, c.args);
  EXPECT_EQ(r.status, 2) << r.out;
  const std::string last = std::string(c.last) + "\n";
  ASSERT_GE(r.out.size(), last.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
  EXPECT_EQ(outputs(dir), std::set<std::string>{});
}

const std::vector<std::string> kCap = {"-capping", "-in", "cube.mesh", "-plane"};
const std::vector<std::string> kRad = {"-rad", "-in", "cube.mesh"};
const std::vector<std::string> kPlot = {"-plotline", "-in", "sq.mesh"};
const std::vector<std::string> kNormals = {"-normalsveredg", "-in", "sq.mesh"};
const std::vector<std::string> kMini = {"-minimesh", "cube.mesh", "-typ", "Tet"};
const std::vector<std::string> kDup = {"-duplicate", "-in", "cube.mesh"};
const std::vector<std::string> kSolana = {"-solana", "-in", "cube.mesh"};

INSTANTIATE_TEST_SUITE_P(
    Batch, NumericOption,
    testing::ValuesIn(std::vector<Refusal>{
        // -capping -plane: a word, then the checks the mode has for the values of numbers.
        {line(kCap, {"1", "0", "O", "-0.5"}), "  ERROR: -plane takes 4 numbers, not \"O\""},
        {line(kCap, {"1", "0", "0", "-0.5x"}), "  ERROR: -plane takes 4 numbers, not \"-0.5x\""},
        {line(kCap, {"1", "0", "0", "-x"}), "  ERROR: -plane takes 4 numbers, and \"-x\" stands where number 4 goes"},
        {line(kCap, {"1", "0", "0"}), "  ERROR: -plane takes 4 numbers, and the line ends before number 4"},
        // Numbers are written in decimal: no hexadecimal form, no blank.
        {line(kCap, {"0", "0", "0x1", "-0.5"}), "  ERROR: -plane takes 4 numbers, not \"0x1\""},
        {line(kCap, {"0", "0", "1", " -0.5"}), "  ERROR: -plane takes 4 numbers, not \" -0.5\""},
        {line(kCap, {"0", "0", "1", "-0.5 "}), "  ERROR: -plane takes 4 numbers, not \"-0.5 \""},
        {line(kCap, {"1,0", "0", "0", "1"}), "  ERROR: -plane takes 4 numbers, not \"1,0\""},
        {line(kCap, {"1", "0", "0", "nan"}),
         "  ERROR: -plane names no plane (1 0 0 nan): a coefficient is not a finite number"},
        {line(kCap, {"1", "-inf", "0", "0"}),
         "  ERROR: -plane names no plane (1 -inf 0 0): a coefficient is not a finite number"},
        {line(kCap, {"1", "0", "0", "1e309"}),
         "  ERROR: -plane names no plane (1 0 0 1e309): a coefficient is not a finite number"},
        {line(kCap, {"0", "0", "0", "1"}), "  ERROR: -plane names no plane (0 0 0 1): its normal is zero"},
        // -rad: -dist, -axis and -cent.
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "abc"}),
         "  ERROR: -dist takes a number, not \"abc\""},
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "nan"}),
         "  ERROR: -dist names no distance (a finite number, 0 or more)"},
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "-1e-300"}),
         "  ERROR: -dist names no distance (a finite number, 0 or more)"},
        {line(kRad, {"-axis", "0", "0", "z", "-cent", "0", "0", "0", "-dist", "0.5"}),
         "  ERROR: -axis takes 3 numbers, not \"z\""},
        {line(kRad, {"-axis", "0", "0", "inf", "-cent", "0", "0", "0", "-dist", "0.5"}),
         "  ERROR: -axis names no direction"},
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "O", "0", "-dist", "0.5"}),
         "  ERROR: -cent takes 3 finite numbers, not \"O\""},
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "nan", "0", "-dist", "0.5"}),
         "  ERROR: -cent takes 3 finite numbers, not \"nan\""},
        {line(kRad, {"-axis", "0", "0", "1", "-cent", "1e999", "0", "0", "-dist", "0.5"}),
         "  ERROR: -cent takes 3 finite numbers, not \"1e999\""},
        // -plotline -p1 -p2.
        {line(kPlot, {"-p1", "0", "1", "x", "-p2", "2", "1", "0"}), "  ERROR: -p1 takes 3 numbers, not \"x\""},
        {line(kPlot, {"-p1", "0", "1", "0", "-p2", "2", "1", "0.5.1"}), "  ERROR: -p2 takes 3 numbers, not \"0.5.1\""},
        {line(kPlot, {"-p1", "0", "1", "nan", "-p2", "2", "1", "0"}),
         "  ERROR: -p1 names no point (0 1 nan): a coordinate is not a finite number"},
        // -normalsveredg -dist and -ref.
        {line(kNormals, {"-ref", "2", "-dist", "abc"}), "  ERROR: -dist takes a finite number, not \"abc\""},
        {line(kNormals, {"-ref", "2", "-dist", "nan"}), "  ERROR: -dist takes a finite number, not \"nan\""},
        {line(kNormals, {"-ref", "2", "-dist", "-inf"}), "  ERROR: -dist takes a finite number, not \"-inf\""},
        {line(kNormals, {"-ref", "2", "-dist", "1e400"}), "  ERROR: -dist takes a finite number, not \"1e400\""},
        {line(kNormals, {"-ref", "abc"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"abc\""},
        {line(kNormals, {"-ref", "1.5"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"1.5\""},
        {line(kNormals, {"-ref", "2,x"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"2,x\""},
        {line(kNormals, {"-ref", "1-2-3"}),
         "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"1-2-3\""},
        {line(kNormals, {"-ref", "2147483648"}),
         "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"2147483648\""},
        {line(kNormals, {"-ref", "3-1"}), "  ERROR: -ref names no reference"},
        // A value that is missing is named with what the option takes.
        {line(kNormals, {"-ref", "-dist", "0.1"}),
         "  ERROR: -ref takes references such as 1,2-10,150 right after it, and \"-dist\" stands there"},
        {{"-minimesh", "cube.mesh", "-typ", "-num", "1", "-lvl", "1"},
         "  ERROR: -typ takes a type such as Ver, Tri or Tet right after it, and \"-num\" stands there"},
        // An empty place in the list, and a word written as a number of another base.
        {line(kNormals, {"-ref", "1,,2"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"1,,2\""},
        {line(kNormals, {"-ref", ",1"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \",1\""},
        {line(kNormals, {"-ref", "1,2,"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"1,2,\""},
        {line(kNormals, {"-ref", "1, ,2"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"1, ,2\""},
        {line(kNormals, {"-ref", "0x10"}), "  ERROR: -ref takes integers and ranges such as 1,2-10,150, not \"0x10\""},
        // A word beginning with '-' that no list begins with, and no list at all.
        {line(kNormals, {"-ref", "-"}), "  ERROR: -ref takes references such as 1,2-10,150 right after it, and \"-\" stands there"},
        {line(kNormals, {"-ref", "-x"}), "  ERROR: -ref takes references such as 1,2-10,150 right after it, and \"-x\" stands there"},
        {line(kNormals, {"-ref"}), "  ERROR: -ref takes references such as 1,2-10,150 right after it, and the line ends there"},
        // -mergevertices -dist: a finite distance, 0 or more.
        {{"-mergevertices", "dup.mesh", "-dist", "abc"}, "  ERROR: -dist takes a finite number, 0 or more, not \"abc\""},
        {{"-mergevertices", "dup.mesh", "-dist", "1e-3x"}, "  ERROR: -dist takes a finite number, 0 or more, not \"1e-3x\""},
        {{"-mergevertices", "dup.mesh", "-dist", "nan"}, "  ERROR: -dist takes a finite number, 0 or more, not \"nan\""},
        {{"-mergevertices", "dup.mesh", "-dist", "inf"}, "  ERROR: -dist takes a finite number, 0 or more, not \"inf\""},
        {{"-mergevertices", "dup.mesh", "-dist", "0x1p-20"},
         "  ERROR: -dist takes a finite number, 0 or more, not \"0x1p-20\""},
        {{"-mergevertices", "dup.mesh", "-dist", " 1e-6"}, "  ERROR: -dist takes a finite number, 0 or more, not \" 1e-6\""},
        {{"-mergevertices", "dup.mesh", "-dist", "-1"}, "  ERROR: -dist takes a finite number, 0 or more, not \"-1\""},
        {{"-mergevertices", "dup.mesh", "-dist", "-0.5"}, "  ERROR: -dist takes a finite number, 0 or more, not \"-0.5\""},
        {{"-mergevertices", "dup.mesh", "-dist", "-1e-300"},
         "  ERROR: -dist takes a finite number, 0 or more, not \"-1e-300\""},
        {{"-mergevertices", "dup.mesh", "-dist"},
         "  ERROR: -dist takes a finite number, 0 or more, and the line ends there"},
        // The mesh after its option: what stands where the mesh goes is named.
        {{"-mergevertices", "-dist", "1e-6", "dup.mesh"},
         "  ERROR: -mergevertices takes a file name right after it, and \"-dist\" stands there"},
        {{"-mergevertices", "dup.mesh", "-out"}, "  ERROR: -out takes a file name right after it, and the line ends there"},
        {{"-mergevertices", "dup.mesh", "-out", "-ascii"},
         "  ERROR: -out takes a file name right after it, and \"-ascii\" stands there"},
        // -minimesh -num and -lvl: integers within the int range.
        {line(kMini, {"-num", "abc", "-lvl", "1"}), "  ERROR: -num takes an integer, not \"abc\""},
        {line(kMini, {"-num", "1.5", "-lvl", "1"}), "  ERROR: -num takes an integer, not \"1.5\""},
        {line(kMini, {"-num", "nan", "-lvl", "1"}), "  ERROR: -num takes an integer, not \"nan\""},
        {line(kMini, {"-num", "inf", "-lvl", "1"}), "  ERROR: -num takes an integer, not \"inf\""},
        {line(kMini, {"-num", "2147483648", "-lvl", "1"}),
         "  ERROR: -num takes an integer from -2147483648 to 2147483647, not \"2147483648\""},
        {line(kMini, {"-num", "0x10", "-lvl", "1"}), "  ERROR: -num takes an integer, not \"0x10\""},
        // A count of layers: 0 or more.
        {line(kMini, {"-num", "1", "-lvl", "2.7"}), "  ERROR: -lvl takes an integer, 0 or more, not \"2.7\""},
        {line(kMini, {"-num", "1", "-lvl", "two"}), "  ERROR: -lvl takes an integer, 0 or more, not \"two\""},
        {line(kMini, {"-num", "1", "-lvl", "-1"}), "  ERROR: -lvl takes an integer, 0 or more, not \"-1\""},
        {line(kMini, {"-num", "6", "-lvl", "-3"}), "  ERROR: -lvl takes an integer, 0 or more, not \"-3\""},
        {line(kMini, {"-num", "1", "-lvl", "-1e10"}), "  ERROR: -lvl takes an integer from 0 to 2147483647, not \"-1e10\""},
        {line(kMini, {"-num", "1", "-lvl", "0x2"}), "  ERROR: -lvl takes an integer, 0 or more, not \"0x2\""},
        // -duplicate: the angles to the next option, -cent, -axis.
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "9O"}),
         "  ERROR: -angle takes finite numbers, not \"9O\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "x"}),
         "  ERROR: -angle takes finite numbers, not \"x\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "nan"}),
         "  ERROR: -angle takes finite numbers, not \"nan\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-inf"}),
         "  ERROR: -angle takes finite numbers, not \"-inf\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-9O"}),
         "  ERROR: -angle takes finite numbers, not \"-9O\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "0x5A"}),
         "  ERROR: -angle takes finite numbers, not \"0x5A\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "-ascii"}),
         "  ERROR: -angle takes finite numbers, and \"-ascii\" stands there"},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "nan", "0", "-angle", "90"}),
         "  ERROR: -cent takes 3 finite numbers, not \"nan\""},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "O", "0", "0", "-angle", "90"}),
         "  ERROR: -cent takes 3 finite numbers, not \"O\""},
        {line(kDup, {"-axis", "0", "O", "1", "-cent", "0", "0", "0", "-angle", "90"}),
         "  ERROR: -axis takes 3 numbers, not \"O\""},
        {line(kDup, {"-axis", "0", "nan", "1", "-cent", "0", "0", "0", "-angle", "90"}),
         "  ERROR: -axis names no direction"},
        // -solana: the length of an analytic keyword.
        {line(kSolana, {"-Mode", "abc"}), "  ERROR: -Mode takes a finite number other than 0, not \"abc\""},
        {line(kSolana, {"-Mode", "0"}), "  ERROR: -Mode takes a finite number other than 0, not \"0\""},
        {line(kSolana, {"-GaussRad", "nan"}), "  ERROR: -GaussRad takes a finite number other than 0, not \"nan\""},
        {line(kSolana, {"-PlaneWave", "inf"}),
         "  ERROR: -PlaneWave takes a finite number other than 0, not \"inf\""},
        {line(kSolana, {"-Mode", "0x2"}), "  ERROR: -Mode takes a finite number other than 0, not \"0x2\""},
        // The CAD modes: the tessellation angle, side and sag after the file, checked before
        // anything is opened, each as the single-precision number the tessellation takes.
        {{"-cad", "box.brep", "30", "abc", "0.01"},
         "  ERROR: the tessellation side (argument 4) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"abc\""},
        {{"-cadtess", "box.brep", "nan", "0.1", "0.01", "-out", "b"},
         "  ERROR: the tessellation angle (argument 3) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"nan\""},
        {{"-cadfast", "box.brep", "15", "-0.1", "0.01"},
         "  ERROR: the tessellation side (argument 4) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"-0.1\""},
        {{"-cadedges", "box.brep", "15", "0.1", "0"},
         "  ERROR: the tessellation sag (argument 5) takes "
         "a number from 1.4012984643248171e-45 (the least number of single precision above 0) to "
         "3.4028234663852886e+38, not \"0\""},
        {{"-cad", "box.brep", "15", "0.1", "1e-50"},
         "  ERROR: the tessellation sag (argument 5) takes "
         "a number from 1.4012984643248171e-45 (the least number of single precision above 0) to "
         "3.4028234663852886e+38, not \"1e-50\""},
        {{"-cad", "box.brep", "1e300", "0.1", "0.01"},
         "  ERROR: the tessellation angle (argument 3) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"1e300\""},
        // Just past the largest single-precision number.
        {{"-cad", "box.brep", "15", "3.4028236e38", "0.01"},
         "  ERROR: the tessellation side (argument 4) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"3.4028236e38\""},
        {{"-cad", "box.brep", "0x10", "0.1", "0.01"},
         "  ERROR: the tessellation angle (argument 3) takes "
         "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision), not \"0x10\""},
        {{"-cad", "box.brep", "15", "0.1", "0x1p-7"},
         "  ERROR: the tessellation sag (argument 5) takes "
         "a number from 1.4012984643248171e-45 (the least number of single precision above 0) to "
         "3.4028234663852886e+38, not \"0x1p-7\""},
        {{"-cad", "box.brep", "15", "0.1"},
         "  ERROR: the tessellation takes three numbers after the CAD file (angle, side and sag), and the line "
         "gives 2"},
        {{"-cad", "box.brep", "15", "-out", "b"},
         "  ERROR: the tessellation takes three numbers after the CAD file (angle, side and sag), and the line "
         "gives 1"},
        {{"-cad", "-0", "box.brep"}, "  ERROR: -cad takes a file name right after it, and \"-0\" stands there"},
    }));

// A word that nothing on the line takes, refused before anything is read or a window opens.
INSTANTIATE_TEST_SUITE_P(
    Words, NumericOption,
    testing::ValuesIn(std::vector<Refusal>{
        // A distance given without -dist: the merge would run with 0.
        {{"-mergevertices", "dup.mesh", "1e-6"}, "  ERROR: -mergevertices takes no word \"1e-6\" after dup.mesh"},
        // The mesh named twice, by place and by -in.
        {{"-mergevertices", "dup.mesh", "-in", "dup.mesh"}, "  ERROR: -mergevertices takes no word \"dup.mesh\" after -mergevertices"},
        {{"-mergevertices", "dup.mesh", "-dist", "0.1", "-asci"}, "  ERROR: -mergevertices has no option -asci"},
        {{"-addedges", "sq.mesh", "-sol", "sq.sol"}, "  ERROR: -addedges has no option -sol"},
        {{"-addcorners", "sq.mesh", "-out", "c", "d"}, "  ERROR: -addcorners takes no word \"d\" after -out c"},
        {{"-checksurf", "-in", "cube.mesh", "cube.sol"}, "  ERROR: -checksurf takes no word \"cube.sol\" after -in cube.mesh"},
        {{"-minimesh", "cube.mesh", "-typ", "Tet", "-num", "1", "-lvl", "1", "2"},
         "  ERROR: -minimesh takes no word \"2\" after -lvl 1"},
        {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "-asci"}, "  ERROR: -concatenate has no option -asci"},
        {{"-concatenate", "-in", "cube.mesh", "-out", "a", "b"}, "  ERROR: -concatenate takes no word \"b\" after -out a"},
        // Four numbers for three.
        {line(kDup, {"-axis", "0", "0", "1", "0", "-cent", "0", "0", "0", "-angle", "90"}),
         "  ERROR: -duplicate takes no word \"0\" after -axis 0 0 1"},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-7", "-angle", "90"}),
         "  ERROR: -duplicate takes no word \"-7\" after -cent 0 0 0"},
        {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-ascii", "-mirror"}),
         "  ERROR: -duplicate has no option -mirror"},
        {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "0"},
         "  ERROR: -capping takes no word \"0\" after -plane 1 0 0 -0.5"},
        {{"-capping", "-in", "cube.mesh", "-plane", "1", "0", "0", "-0.5", "-asci"}, "  ERROR: -capping has no option -asci"},
        {{"-rad", "-in", "cube.mesh", "-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "0.6"},
         "  ERROR: -rad takes no word \"0.6\" after -dist 0.5"},
        {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "cube.mesh"},
         "  ERROR: -extr takes no word \"cube.mesh\" after -dat cut.dat"},
        {{"-plotline", "-in", "sq.mesh", "-p1", "0", "1", "0", "-p2", "2", "1", "0", "5"},
         "  ERROR: -plotline takes no word \"5\" after -p2 2 1 0"},
        {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "3"}, "  ERROR: -normalsveredg takes no word \"3\" after -ref 1"},
        {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1", "-ascii"}, "  ERROR: -normalsveredg has no option -ascii"},
        {{"-solana", "-in", "cube.mesh", "-SolP1", "2"}, "  ERROR: -solana takes no word \"2\" after -SolP1"},
        {{"-solana", "-in", "cube.mesh", "-Mode", "2", "-ascii"}, "  ERROR: -solana has no option -ascii"},
        // A file that is no CGNS file is passed over; an unknown option is not.
        {{"-convert", "cube.mesh", "-asci"}, "  ERROR: -convert has no option -asci"},
        // The CAD modes: a seventh word after the file and its three parameters; -out where the
        // mode writes nothing. Refused before the model is opened.
        {{"-cad", "sphere.brep", "15", "0.1", "0.01", "7"},
         "  ERROR: -cad takes no word \"7\" after sphere.brep 15 0.1 0.01"},
        {{"-cadfast", "sphere.brep", "-out", "s"}, "  ERROR: -cadfast has no option -out"},
        // The window modes, refused before a window opens.
        {{"-in", "cube.mesh", "-stat", "v"}, "  ERROR: -in has no option -stat"},
        {{"-in", "cube.mesh", "-state", "v", "w"}, "  ERROR: -in takes no word \"w\" after -state v"},
        {{"-seq", "-in", "cube.mesh", "-nameseq", "s", "t"}, "  ERROR: -seq takes no word \"t\" after -nameseq s"},
        {{"-images", "list.txt", "more.txt"}, "  ERROR: -images takes no word \"more.txt\" after -images list.txt"},
        {{"-movie", "-state", "v", "-loop"}, "  ERROR: -movie has no option -loop"},
    }));

// Every whole number of the command line is read by one rule, the README's: a number written in
// decimal whose value is whole, whatever its notation ("1.", "10e-1", "2e9"); "1e-400", which
// reads as 0 in double precision, is none. -lvl (0 or more), -num (an entity of the mesh) and
// -ref (a list of references) each take or refuse the same words, a whole number beyond the
// int range refused for its size.
TEST(NumericOptions, WholeNumbersAreReadByOneRule) {
  enum Kind { Whole, NotWhole, Beyond };
  enum Ref { RefNumber, RefRefused, RefNone, RefList };
  const struct {
    const char *word;
    Kind kind;
    long long value;
    Ref ref;
  } cases[] = {
      {"1", Whole, 1, RefNumber},
      {"1.", Whole, 1, RefNumber},
      {"1.0", Whole, 1, RefNumber},
      {"1e0", Whole, 1, RefNumber},
      {"10e-1", Whole, 1, RefNumber},
      {"2e9", Whole, 2000000000, RefNumber},
      {"-0", Whole, 0, RefNumber},
      {"+3", Whole, 3, RefNumber},
      {"1e-400", NotWhole, 0, RefRefused},
      {"0x10", NotWhole, 0, RefRefused},
      {"1,5", NotWhole, 0, RefList},
      {"", NotWhole, 0, RefNone},
      {" ", NotWhole, 0, RefNone},
      {"inf", NotWhole, 0, RefRefused},
      {"nan", NotWhole, 0, RefRefused},
      {"\xe2\x88\x92" "3", NotWhole, 0, RefRefused},  // the Unicode minus
      {"9223372036854775807", Beyond, 0, RefRefused},
      {"9223372036854775808", Beyond, 0, RefRefused},
      {"18446744073709551615", Beyond, 0, RefRefused},
      {"18446744073709551616", Beyond, 0, RefRefused},
      {"1e400", Beyond, 0, RefRefused},
  };
  auto lastLine = [](std::string out) {
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out.substr(out.rfind('\n') + 1);  // npos + 1: the whole of one line
  };
  // A run over fresh inputs, and the files it left beside them.
  std::set<std::string> made;
  auto run = [&](const std::vector<std::string> &args) {
    WorkDir dir;
    writeInputs(dir);
    const Outcome r = zubel4(dir.path, args);
    made = outputs(dir);
    return r;
  };
  auto refused = [&](const Outcome &r, const std::string &last) {
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(lastLine(r.out), last);
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("\"") + c.word + "\"");
    const std::string word = c.word, quoted = ", not \"" + word + "\"";
    Outcome r = run(line(kMini, {"-num", "1", "-lvl", word}));
    if (c.kind == Whole)
      EXPECT_EQ(r.status, 0) << r.out;
    else
      refused(r, "  ERROR: -lvl takes an integer" + std::string(c.kind == Beyond ? " from 0 to 2147483647" : ", 0 or more") +
                     quoted);
    r = run(line(kMini, {"-num", word, "-lvl", "0"}));
    if (c.kind == Whole && c.value >= 1 && c.value <= 6) {
      EXPECT_EQ(r.status, 0) << r.out;
    } else if (c.kind == Whole) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(lastLine(r.out), "  Entity " + std::to_string(c.value) + " out of range: the mesh has Tet 1 to 6");
    } else {
      refused(r, "  ERROR: -num takes an integer" + std::string(c.kind == Beyond ? " from -2147483648 to 2147483647" : "") +
                     quoted);
    }
    r = run(line(kNormals, {"-ref", word}));
    if (c.ref == RefRefused) {
      refused(r, "  ERROR: -ref takes integers and ranges such as 1,2-10,150" + quoted);
    } else if (c.ref == RefNone) {
      refused(r, "  ERROR: -ref names no reference");
    } else {
      // The square's edges carry the references 1 to 4: normals are written for those.
      EXPECT_EQ(r.status, 0) << r.out;
      const bool edges = c.ref == RefList || (c.value >= 1 && c.value <= 4);
      EXPECT_EQ(made.count("normals.mesh"), edges ? 1u : 0u) << r.out;
    }
  }
}

// An output name must name a file: "", ".", "..", or a name whose last part is empty, "." or
// ".." would have the run write hidden files of extensions alone (".meshb", "out/.meshb",
// "out/_0.dat"). Refused in every mode that writes, before anything is read or written.
TEST(NumericOptions, OutputNamesThatNameAFolderAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char *word;
  } cases[] = {
      {{"-mergevertices", "dup.mesh", "-out", ""}, ""},
      {line(kMini, {"-num", "1", "-lvl", "1", "-out", "."}), "."},
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "-out", ".."}, ".."},
      {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-out", "./"}), "./"},
      {{"-checksurf", "-in", "cube.mesh", "-out", "out/"}, "out/"},
      {line(kCap, {"1", "0", "0", "-0.5", "-out", "out/"}), "out/"},
      {line(kRad, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-dist", "0.5", "-out", "out/.."}), "out/.."},
      {line(kSolana, {"-Mode", "2", "-out", "out/."}), "out/."},
      {{"-extr", "-in", "sq.mesh", "-dat", "cut.dat", "-out", "out/"}, "out/"},
      {{"-convert", "case.cgns", "-out", "out/"}, "out/"},
      {{"-cad", "box.brep", "-out", "out/"}, "out/"},
  };
  for (const auto &c : cases) {
    std::string text;
    for (const std::string &a : c.args) text += "\"" + a + "\" ";
    SCOPED_TRACE(text);
    WorkDir dir;
    writeInputs(dir);
    ASSERT_EQ(mkdir(dir.at("out").c_str(), 0755), 0);
    const std::vector<std::string> before = dir.tree();
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 2) << r.out;
    const std::string last = std::string("  ERROR: -out takes a file name, not \"") + c.word +
                             "\" (a name whose last part is empty, \".\" or \"..\" names a folder)\n";
    ASSERT_GE(r.out.size(), last.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
    EXPECT_EQ(dir.tree(), before);
  }
}

// The legal counterparts: negative numbers, exponents, integers written as reals, the lists
// that end at the next option, every word of a list; each runs and writes its outputs.
TEST(NumericOptions, LegalValuesRun) {
  const struct {
    std::vector<std::string> args;
    std::set<std::string> outputs;
  } cases[] = {
      {line(kCap, {"1", "0", "0", "-0.5"}), {"cube.capping.meshb", "cube.capping.solb"}},
      {line(kCap, {"2E0", "-0", "+0", "-1"}), {"cube.capping.meshb", "cube.capping.solb"}},
      {line(kRad, {"-axis", "0", "0", "-1", "-cent", "-1", "-0.0", "0", "-dist", "1.5"}),
       {"cube.rad.meshb", "cube.rad.solb"}},
      {line(kPlot, {"-p1", "-1e-1", "1", "0", "-p2", "2", "1", "-0"}), {"line.dat", "edges.mesh"}},
      {line(kNormals, {"-ref", "1,2-3 4", "-dist", "-0.1"}), {"normals_vertices_edges.dat", "normals.mesh"}},
      {{"-mergevertices", "dup.mesh", "-dist", "-0"}, {"dup.merge.meshb"}},
      {{"-mergevertices", "dup.mesh", "-dist", "1e-300"}, {"dup.merge.meshb"}},
      {line(kMini, {"-num", "1.0", "-lvl", "0"}), {"cube.o.meshb", "cube.o.solb"}},
      {line(kMini, {"-num", "6", "-lvl", "2.0"}), {"cube.o.meshb", "cube.o.solb"}},
      {line(kDup, {"-axis", "0", "0", "1", "-cent", "-1", "0", "0", "-angle", "-90", "1e1", "-ascii"}),
       {"cube.merge.mesh", "cube.merge.sol"}},
      {line(kSolana, {"-Mode", "-2"}), {"test.sol"}},
      // Lists take all their words; an option given twice, the last one counts.
      {{"-concatenate", "-in", "cube.mesh", "cube.mesh", "cube.mesh", "-ascii"}, {"cube.merge.mesh", "cube.merge.sol"}},
      {line(kDup, {"-axis", "0", "0", "1", "-cent", "0", "0", "0", "-angle", "90", "-90", "180", "-out", "d"}),
       {"d.meshb", "d.solb"}},
      {{"-mergevertices", "-in", "dup.mesh", "-dist", "1", "-dist", "0", "-ascii"}, {"dup.merge.mesh"}},
      {{"-solana", "-in", "cube.mesh", "-Mode", "2", "-out", "w"}, {"w.sol"}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1,2-3 4", "-dist", "-0.1", "-out", "n"},
       {"normals_vertices_edges.dat", "normals.mesh"}},
      // Blanks around the places of a reference list, a range joined by another character.
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "1, 2 ,3:4"}, {"normals_vertices_edges.dat", "normals.mesh"}},
      // A list that begins with a negative reference is a list, not an option, as in the panels.
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "-1,1"}, {"normals_vertices_edges.dat", "normals.mesh"}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "-3--1,2"}, {"normals_vertices_edges.dat", "normals.mesh"}},
      {{"-normalsveredg", "-in", "sq.mesh", "-ref", "-2147483648 3"}, {"normals_vertices_edges.dat", "normals.mesh"}},
  };
  for (const auto &c : cases) {
    std::string text;
    for (const std::string &a : c.args) text += a + " ";
    SCOPED_TRACE(text);
    WorkDir dir;
    writeInputs(dir);
    Outcome r = zubel4(dir.path, c.args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(outputs(dir), c.outputs);
  }
}

}  // namespace
