// `nuvari --plot`: the plotter runs isolated from the current folder, draws into exactly the file
// named, refuses names that are no file, leaves the previous plot whole when it fails, and a run
// whose data cannot be written whole is an error. The size limits are set by bash's `ulimit -f`
// (RLIMIT_FSIZE, in KiB) with SIGXFSZ ignored, so that a write beyond it fails with EFBIG.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/tool_run.h"
#include "tests/support/component_fixture.h"
#include "tests/support/row_name.h"

namespace {

using cli_testing::Shell;

// The plotter as the tool picks it.
std::string Plotter() {
  const char* configured = std::getenv("NUVARI_PYTHON");
  return configured != nullptr && *configured != '\0' ? configured : "/usr/bin/python3";
}

bool PlotterHasMatplotlib() {
  return testing_support::RunProgram(Plotter(), {"-I", "-c", "import matplotlib"}).exit_code == 0;
}

// A text as one word of bash.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

// The size a PNG file's header gives, or 0 x 0 when the file is no PNG.
PngSize SizeOfPng(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
    return v;
  };
  return {word(16), word(20)};
}

// The tool's figure: 9 x 7 inches at 100 dots per inch.
void ExpectTheToolsPng(const std::string& path) {
  const PngSize size = SizeOfPng(path);
  EXPECT_EQ(size.width, 900u) << path;
  EXPECT_EQ(size.height, 700u) << path;
}

class PlotTest : public testing_support::Nuvari1Test {
 protected:
  void SetUp() override {
    Nuvari1Test::SetUp();
    folder_ = testing_support::MakeTemporaryFolder();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    testing_support::RemoveTree(folder_);
    Nuvari1Test::TearDown();
  }
  // Runs `nuvari ARGS` in the scratch folder after the shell lines `before`.
  testing_support::ProgramRun Nuvari(const std::string& args, const std::string& before = "") {
    return Shell("cd " + Quoted(folder_) + " || exit 99\n" + before + "\nnuvari " + args);
  }

  std::string folder_;
};

// A file the plotter would take from the current folder: a module shadowing one the script
// imports (it leaves a mark and claims success), or matplotlib's settings (a cropped figure).
struct PlantedFile {
  const char* name;
  const char* file;
  const char* text;
};
constexpr PlantedFile kPlantedFiles[] = {
    {"CsvModule", "csv.py", "open('ran', 'w').write('csv.py')\nimport sys\nsys.exit(0)\n"},
    {"MatplotlibModule", "matplotlib.py",
     "open('ran', 'w').write('matplotlib.py')\nimport sys\nsys.exit(0)\n"},
    {"MatplotlibSettings", "matplotlibrc", "savefig.bbox: tight\nsavefig.format: svg\n"},
};

void PrintTo(const PlantedFile& row, std::ostream* out) { *out << row.name; }

class PlantedFileTest : public PlotTest, public testing::WithParamInterface<PlantedFile> {};

TEST_P(PlantedFileTest, PlotterIgnoresWhatTheCurrentFolderHolds) {
  if (!PlotterHasMatplotlib()) GTEST_SKIP() << "no matplotlib for " << Plotter();
  WriteBytes(folder_ + "/" + GetParam().file, GetParam().text);
  const testing_support::ProgramRun run =
      Nuvari("sun --place Chicago --days 30 --plot day.png >/dev/null");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_FALSE(Exists(folder_ + "/ran")) << ReadBytes(folder_ + "/ran") << " ran";
  ExpectTheToolsPng(folder_ + "/day.png");
}

INSTANTIATE_TEST_SUITE_P(Plot, PlantedFileTest, testing::ValuesIn(kPlantedFiles),
                         testing_support::RowName());

// A plotter that exits 0 and draws nothing is a failure, not a plot.
TEST_F(PlotTest, SuccessMeansAPngWasWritten) {
  const testing_support::ProgramRun run =
      Nuvari("sun --place Chicago --days 3 --plot day.png", "export NUVARI_PYTHON=/bin/true");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.error_output,
            "nuvari: --plot: the plotter /bin/true reported success but wrote no PNG file\n");
  EXPECT_EQ(Entries(folder_), std::set<std::string>{});
}

// The plotter starts in a folder of its own; a relative NUVARI_PYTHON is still one of the current
// folder.
TEST_F(PlotTest, RelativePlotterIsOneOfTheCurrentFolder) {
  if (!PlotterHasMatplotlib()) GTEST_SKIP() << "no matplotlib for " << Plotter();
  ASSERT_EQ(::mkdir((folder_ + "/bin").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(Plotter().c_str(), (folder_ + "/bin/python").c_str()), 0);
  const testing_support::ProgramRun run = Nuvari(
      "sun --place Chicago --days 30 --plot day.png >/dev/null", "export NUVARI_PYTHON=bin/python");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  ExpectTheToolsPng(folder_ + "/day.png");
}

// Names that are no file to write are refused as a wrong command line, before any answer and
// before anything is drawn (the plotting library would have added ".png" to each).
struct RefusedName {
  const char* name;
  const char* file;  // "@" stands for the scratch folder
  const char* problem;
};
constexpr RefusedName kRefusedNames[] = {
    {"Empty", "", "is empty"},
    {"Folder", "@", "is a folder"},
    {"FolderAndSlash", "@/sub/", "names a folder"},
    {"NewNameAndSlash", "@/new/", "names a folder"},
    {"Device", "/dev/full", "is a device, a pipe or a socket"},
    {"Pipe", "@/pipe", "is a device, a pipe or a socket"},
    {"MissingFolder", "@/none/day.png", "is in a folder that does not exist"},
    {"ThroughAFile", "@/file/day.png", "runs through something that is not a folder"},
};

void PrintTo(const RefusedName& row, std::ostream* out) { *out << row.name; }

class RefusedNameTest : public PlotTest, public testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedNameTest, NameThatIsNoFileIsRefused) {
  std::string file = GetParam().file;
  if (file.starts_with("@")) file = folder_ + file.substr(1);
  ASSERT_EQ(::mkdir((folder_ + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo((folder_ + "/pipe").c_str(), 0600), 0);
  WriteBytes(folder_ + "/file", "a file");
  std::string stem = file;
  while (stem.size() > 1 && stem.back() == '/') stem.pop_back();
  const bool stem_png_was_there = Exists(stem + ".png");
  const std::set<std::string> before = Entries(folder_);

  const testing_support::ProgramRun run =
      Nuvari("sun --place Chicago --days 3 --plot " + Quoted(file));
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.error_output, "nuvari: --plot: '" + file + "' " + GetParam().problem +
                                  "; expected the path of a file to write, such as day.png\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Entries(folder_), before);
  if (!stem_png_was_there && Exists(stem + ".png")) {
    ADD_FAILURE() << "drew into " << stem << ".png";
    std::remove((stem + ".png").c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Plot, RefusedNameTest, testing::ValuesIn(kRefusedNames),
                         testing_support::RowName());

// The PNG goes into the file named, whatever its extension (or none); through a symbolic link it
// goes into the file the link names, and the link stays. A new file has the permissions the
// umask leaves; a replaced one keeps its own.
TEST_F(PlotTest, PlotIsWrittenIntoTheFileNamed) {
  if (!PlotterHasMatplotlib()) GTEST_SKIP() << "no matplotlib for " << Plotter();
  for (const char* name : {"day", "day.svg", "day.png.pdf"}) {
    SCOPED_TRACE(name);
    const testing_support::ProgramRun run = Nuvari(
        std::string("moon --place Chicago --days 30 --plot ") + name + " >/dev/null", "umask 027");
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    ExpectTheToolsPng(folder_ + "/" + name);
    EXPECT_EQ(Entries(folder_), std::set<std::string>{name});
    struct stat status {};
    ASSERT_EQ(::stat((folder_ + "/" + name).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    std::remove((folder_ + "/" + name).c_str());
  }

  WriteBytes(folder_ + "/drawn.png", "old");
  ASSERT_EQ(::chmod((folder_ + "/drawn.png").c_str(), 0604), 0);
  ASSERT_EQ(::symlink("drawn.png", (folder_ + "/latest.png").c_str()), 0);
  const testing_support::ProgramRun run =
      Nuvari("sun --place Chicago --days 30 --plot latest.png >/dev/null");
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  ExpectTheToolsPng(folder_ + "/drawn.png");
  std::error_code error;
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/latest.png", error));
  struct stat status {};
  ASSERT_EQ(::stat((folder_ + "/drawn.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_EQ(Entries(folder_), (std::set<std::string>{"drawn.png", "latest.png"}));
}

// A plot that cannot be written whole (here a 20 KiB limit on a plot of about 50 KB) leaves the
// previous plot as it was, and no temporary file behind.
TEST_F(PlotTest, FailedPlotLeavesThePreviousOneWhole) {
  if (!PlotterHasMatplotlib()) GTEST_SKIP() << "no matplotlib for " << Plotter();
  const testing_support::ProgramRun good =
      Nuvari("sun --place Chicago --days 30 --plot day.png >/dev/null");
  ASSERT_EQ(good.exit_code, 0) << good.error_output;
  const std::string previous = ReadBytes(folder_ + "/day.png");
  ASSERT_GT(previous.size(), 30u * 1024);

  const testing_support::ProgramRun cut = Nuvari(
      "moon --place Chicago --days 30 --plot day.png >/dev/null", "trap '' XFSZ; ulimit -f 20");
  EXPECT_EQ(cut.exit_code, 1);
  EXPECT_TRUE(cut.error_output.starts_with("nuvari: --plot: the plotter ")) << cut.error_output;
  EXPECT_NE(cut.error_output.find("File too large"), std::string::npos) << cut.error_output;
  const std::string after = ReadBytes(folder_ + "/day.png");
  EXPECT_TRUE(after == previous) << "a plot of " << previous.size() << " bytes became one of "
                                 << after.size();
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"day.png"});
}

// The run's data cut short (a 300 KiB limit on 3660 days of about 750 KB; the plot itself, about
// 100 KB, would fit) is an error, not a plot of the first years under the title of all of them.
TEST_F(PlotTest, RunDataCutShortIsAnError) {
  if (!PlotterHasMatplotlib()) GTEST_SKIP() << "no matplotlib for " << Plotter();
  ASSERT_EQ(::mkdir((folder_ + "/tmp").c_str(), 0700), 0);
  const testing_support::ProgramRun run =
      Nuvari("sun --place Chicago --date 2026-01-01 --days 3660 --plot day.png >/dev/null",
             "export TMPDIR=tmp; trap '' XFSZ; ulimit -f 300");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(
      run.error_output.starts_with("nuvari: --plot: cannot write the run into the temporary file "))
      << run.error_output;
  EXPECT_NE(run.error_output.find(": File too large\n"), std::string::npos) << run.error_output;
  EXPECT_EQ(Entries(folder_), std::set<std::string>{"tmp"});
  EXPECT_EQ(Entries(folder_ + "/tmp"), std::set<std::string>{});
}

}  // namespace
