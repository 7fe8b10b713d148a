// The banner and the help texts byte for byte (build date, time and year masked), the
// reminder a mode given alone prints, and the error routine for an unusable line.
#include <ctime>
#include <regex>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

std::string golden(const std::string &name) {
  std::ifstream f(std::string(ZUB_TEST_DATA) + "/app/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string masked(const std::string &out) {
  static const std::regex year("2011-[0-9]{4}");
  static const std::regex compiled("compiled [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} at [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(std::regex_replace(out, year, "2011-YEAR"), compiled, "compiled Mmm dd yyyy at hh:mm:ss");
}

const char kBannerLines = 10;

std::string bannerOf(const std::string &text) {
  size_t at = 0;
  for (int k = 0; k < kBannerLines; k++) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

TEST(HelpTexts, HelpAndModesAreByteExact) {
  WorkDir dir;
  const struct {
    const char *arg, *golden;
  } cases[] = {{"-h", "help_full.txt"}, {"-help", "help_full.txt"}, {"-helpmodes", "help_modes.txt"}};
  for (const auto &c : cases) {
    Outcome r = zubel4(dir.path, {c.arg});
    EXPECT_EQ(r.status, 0) << c.arg;
    EXPECT_EQ(masked(r.out), golden(c.golden)) << c.arg;
  }
  EXPECT_TRUE(dir.files().empty());
}

TEST(HelpTexts, BannerCarriesThisYearAndFramedLinesAre69Wide) {
  WorkDir dir;
  Outcome r = zubel4(dir.path, {"-h"});
  const std::string banner = bannerOf(r.out);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_NE(banner.find("2011-" + std::to_string(local.tm_year + 1900) + " "), std::string::npos) << banner;
  std::istringstream lines(banner);
  std::string line;
  int framed = 0;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] == '|') {
      framed++;
      EXPECT_EQ(line.size(), 69u) << line;
      EXPECT_EQ(line.back(), '|') << line;
    }
  EXPECT_EQ(framed, 6);
  // The build date and time the banner names are the compiler's forms: "Apr 17 2024", "09:05:01".
  EXPECT_TRUE(std::regex_search(banner, std::regex("Version compiled [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} at "
                                                   "[0-9]{2}:[0-9]{2}:[0-9]{2} ")))
      << banner;
}

// Every mode of the command line has its line in -h and its title and usage in -helpmodes, and
// no help offers a CAD form the program cannot open (it reads STEP, IGES and BREP only).
TEST(HelpTexts, HelpNamesEveryModeAndOnlyFilesThatOpen) {
  WorkDir dir;
  const std::string full = zubel4(dir.path, {"-h"}).out, modes = zubel4(dir.path, {"-helpmodes"}).out;
  for (const char *mode : {"-movie", "-seq", "-images", "-convert", "-checksurf", "-extr", "-plotline", "-capping",
                           "-rad", "-normalsveredg", "-solana", "-mergevertices", "-concatenate", "-duplicate",
                           "-minimesh", "-addedges", "-addcorners", "-demo"}) {
    std::string padded = std::string("\n ") + mode;
    padded.resize(23, ' ');
    EXPECT_NE(full.find(padded + ": "), std::string::npos) << mode;
    // A title is the mode and a colon ("-seq :" has a blank before it).
    const bool titled = modes.find(std::string("\n") + mode + ":") != std::string::npos ||
                        modes.find(std::string("\n") + mode + " :") != std::string::npos;
    EXPECT_TRUE(titled) << mode;
    EXPECT_NE(modes.find(std::string("The format is zubel4 ") + mode), std::string::npos) << mode;
  }
  for (const std::string &text : {full, modes}) EXPECT_EQ(text.find(".egads"), std::string::npos);
}

// A mode given alone: banner, launch line, the missing-arguments line and the mode's usage;
// nothing is read or written and the status says the line was incomplete.
struct Reminder {
  const char *mode, *launch, *usage;
};
void PrintTo(const Reminder &r, std::ostream *os) { *os << r.mode; }

class ModeAlone : public testing::TestWithParam<Reminder> {};

TEST_P(ModeAlone, RemindsItsArguments) {
  const Reminder &c = GetParam();
  WorkDir dir;
  Outcome r = zubel4(dir.path, {c.mode});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(masked(r.out), bannerOf(golden("help_full.txt")) + c.launch + "\n  ERROR: missing arguments\n" + golden(c.usage));
  EXPECT_TRUE(dir.files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeAlone,
    testing::Values(
        Reminder{"-checksurf", "  Launching the surface reconstruction mode ", "usage_CheckSurf.txt"},
        Reminder{"-solana", "  Launching the solution generator mode ", "usage_SolAna.txt"},
        Reminder{"-seq", "  Launching the state sequences mode ", "usage_SeqState.txt"},
        Reminder{"-convert", "  Launching the convert mode ", "usage_Convert.txt"},
        Reminder{"-extr", "  Launching the surface extraction mode ", "usage_ExtrSurf.txt"},
        Reminder{"-plotline", "  Launching the Plot over Line mode ", "usage_PlotLine.txt"},
        Reminder{"-capping", "  Launching the Capping mode ", "usage_Capping.txt"},
        Reminder{"-rad", "  Launching the Radial distance mode ", "usage_Radial.txt"},
        Reminder{"-images", "  Launching the images generator", "usage_Images.txt"},
        Reminder{"-mergevertices", "  Launching the merge of duplicated vertices", "usage_MergeVertices.txt"},
        Reminder{"-concatenate", "  Launching the concatenation of meshes ", "usage_Concatenate.txt"},
        Reminder{"-duplicate", "  Launching the duplication of meshes ", "usage_Duplicate.txt"},
        Reminder{"-minimesh", "  Launching the minimesh", "usage_Minimesh.txt"},
        Reminder{"-addedges", "  Launching the addition of edges", "usage_AddEdges.txt"},
        Reminder{"-addcorners", "  Launching the addition of corners", "usage_AddCorners.txt"},
        Reminder{"-normalsveredg", "  Launching the normals at edges vertices generator",
                 "usage_NormalsVerticesEdges.txt"}));

// An unusable line prints the message and the short help on the console, opens no window
// (there is no display) and ends with the usage status.
TEST(HelpTexts, UnusableLineRunsTheErrorRoutine) {
  const std::string full = golden("help_full.txt");
  const std::string farewell = "\n  Thank you for using Zubel 4\n";
  const std::string help = full.substr(bannerOf(full).size(), full.size() - bannerOf(full).size() - farewell.size());
  const std::vector<std::vector<std::string>> cases = {{"-in"}, {"-cad"}, {"-foo"}, {"-foo", "bar"}, {"mesh.meshb"}};
  WorkDir dir;
  for (const auto &args : cases) {
    Outcome r = zubel4(dir.path, args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "\n  Check the input, unknown / missing parameters \n\n" + help + farewell) << args[0];
  }
}

}  // namespace
