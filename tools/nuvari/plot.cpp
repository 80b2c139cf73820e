#include "tools/nuvari/plot.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace nuvari_cli {

namespace {

// The plotting program: argv[1] the CSV of the records, argv[2] the PNG file, argv[3] sun, moon
// or sky, argv[4] the title, argv[5] the number of records, argv[6] the CSV of the Sun's
// stretches of night, twilight and daylight (sun only, else empty). Nothing of the user's
// reaches it but as these arguments.
constexpr char kScript[] = R"PY(
import csv, math, sys
from datetime import date
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from matplotlib.patches import Patch

data, out, kind, title, expected, extra = sys.argv[1:7]
with open(data, newline="") as f:
    rows = list(csv.DictReader(f))
if len(rows) != int(expected) or (rows and None in rows[-1].values()):
    sys.exit(f"the data holds {len(rows)} of its {expected} records")

def clock_hours(text):
    if not text:
        return math.nan
    h, m, s = (int(x) for x in text[11:19].split(":"))
    return h + m / 60 + s / 3600

def number(text):
    return float(text) if text else math.nan

def clock_axis(axes):
    axes.set_ylabel("local clock time (hours)")
    axes.set_ylim(0, 24)
    axes.set_yticks(range(0, 25, 3))

if kind == "sun":
    # Each day a column from midnight to midnight, in the colour of the Sun's state: night,
    # astronomical, nautical and civil twilight, daylight.
    with open(extra, newline="") as f:
        stretches = list(csv.reader(f))
    colours = ("#0b1a3a", "#27477a", "#4f79b5", "#8fb4e3", "#fbe7a1")
    names = ("night", "astronomical twilight", "nautical twilight", "civil twilight", "daylight")
    by_state = [([], [], []) for _ in colours]
    for day, start, end, state in stretches:
        x, bottom, height = by_state[int(state)]
        x.append(date.fromisoformat(day))
        bottom.append(float(start))
        height.append(float(end) - float(start))
    fig, axes = plt.subplots(figsize=(9, 7))
    for (x, bottom, height), colour in zip(by_state, colours):
        if x:
            axes.bar(x, height, bottom=bottom, width=1.0, color=colour, linewidth=0)
    days = [date.fromisoformat(r["date"]) for r in rows]
    axes.plot(days, [clock_hours(r["transit_time"]) for r in rows], ".", color="#c0392b",
              markersize=2, label="noon")
    clock_axis(axes)
    handles = [Patch(color=c, label=n) for c, n in zip(colours, names)]
    handles.append(axes.get_lines()[0])
    axes.legend(handles=handles, loc="upper right", fontsize="small", framealpha=0.9)
    axes.margins(x=0)
    fig.autofmt_xdate()
elif kind == "moon":
    days = [date.fromisoformat(r["date"]) for r in rows]
    fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(9, 7))
    top.plot(days, [number(r["illuminated_percent"]) for r in rows])
    top.set_ylabel("illuminated (per cent)")
    top.set_ylim(0, 100)
    for key, label in (("rise_time", "moonrise"), ("transit_time", "transit"),
                       ("set_time", "moonset")):
        bottom.plot(days, [clock_hours(r[key]) for r in rows], ".", markersize=3, label=label)
    clock_axis(bottom)
    bottom.legend(loc="upper right", fontsize="small")
    for axes in (top, bottom):
        axes.grid(True, alpha=0.3)
    fig.autofmt_xdate()
else:
    # The sky as seen from the place: the zenith in the middle, the horizon the rim, north up
    # and east to the left, as on a chart held overhead.
    fig = plt.figure(figsize=(9, 7))
    axes = fig.add_subplot(projection="polar")
    axes.set_theta_zero_location("N")
    axes.set_theta_direction(1)
    axes.set_rlim(0, 90)
    axes.set_rticks([30, 60, 90])
    axes.set_yticklabels(["60\u00b0", "30\u00b0", "0\u00b0"])
    axes.set_xticks([math.radians(a) for a in range(0, 360, 45)])
    axes.set_xticklabels(["N", "NE", "E", "SE", "S", "SW", "W", "NW"])
    axes.set_facecolor("#0b1a3a")
    for r in rows:
        theta = math.radians(float(r["azimuth"]))
        radius = 90 - float(r["altitude"])
        name = r["object"]
        style = {"Sun": ("#f5b700", 160), "Moon": ("#dddddd", 120)}.get(name, ("#ffffff", 30))
        axes.scatter([theta], [radius], s=style[1], color=style[0], zorder=3)
        axes.annotate(name, (theta, radius), xytext=(6, 6), textcoords="offset points",
                      color="#ffffff", fontsize="small")
    axes.grid(True, alpha=0.4, color="#8fb4e3")
fig.suptitle(title)
fig.savefig(out, dpi=100, format="png")
)PY";

// A file that cannot be opened reads as empty text, which DrawRun reports as "it failed".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error);
  return error ? path : whole.string();
}

// The file the plot replaces: the name itself, or what a symbolic link of that name leads to
// (the link stays, the file it names gets the plot). Throws the reason it cannot be written.
std::string TargetOf(const std::string& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
  char* resolved = ::realpath(file.c_str(), nullptr);
  if (resolved == nullptr) {
    throw std::runtime_error(
        fmt::format("cannot follow the link {}: {}", file, std::strerror(errno)));
  }
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// Throws unless `path` is missing or a regular file: a plot never replaces a folder or a device.
void CheckReplaceable(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw std::runtime_error(fmt::format("{} is not a regular file", path));
  }
}

// The permissions of the finished plot: those of the file it replaces, else a new file's.
mode_t ModeFor(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes all of `text` into a new file; a short write (a full disk, a size limit) throws.
void WriteNewFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category());
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      throw std::system_error(error, std::generic_category());
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) throw std::system_error(errno, std::generic_category());
}

// A file of the folder of `target`, made empty and private, into which the plotter draws; the
// finished plot is renamed over `target`, so the old file stays whole until the new one is.
class TemporaryPlot {
 public:
  explicit TemporaryPlot(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    path_ = Absolute(folder) + "/.nuvari-plot-XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      throw std::runtime_error(
          fmt::format("cannot write into the folder {}: {}", folder, std::strerror(errno)));
    }
  }
  ~TemporaryPlot() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryPlot(const TemporaryPlot&) = delete;
  TemporaryPlot& operator=(const TemporaryPlot&) = delete;

  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  // Puts the drawn file in place of `target`, its data on the disk first.
  void Replace(const std::string& target) {
    if (::fsync(fd_) != 0) {
      throw std::runtime_error(fmt::format("cannot write {}: {}", path_, std::strerror(errno)));
    }
    CheckReplaceable(target);
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      throw std::runtime_error(fmt::format("cannot replace {}: {}", target, std::strerror(errno)));
    }
    path_.clear();
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Whether the plotter's file is a whole PNG: its signature first and its end chunk last.
bool HoldsPng(int fd) {
  constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  constexpr char kEnd[] = "IEND\xae\x42\x60\x82";
  struct stat status {};
  if (::fstat(fd, &status) != 0 || status.st_size < 16) return false;
  char head[8] = {}, tail[8] = {};
  return ::pread(fd, head, 8, 0) == 8 && ::pread(fd, tail, 8, status.st_size - 8) == 8 &&
         std::memcmp(head, kSignature, 8) == 0 && std::memcmp(tail, kEnd, 8) == 0;
}

// What the plotter said on failing: matplotlib missing, or its last line.
std::string PlotterFailure(const std::string& python, const std::string& file, int status,
                           const std::string& said) {
  if (said.find("No module named") != std::string::npos) {
    return fmt::format(
        "the plotter {} has no matplotlib; install python3-matplotlib or "
        "set NUVARI_PYTHON to a python that has it",
        python);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    return fmt::format("cannot run the plotter {}", python);
  }
  std::string last = said;
  while (!last.empty() && last.back() == '\n') last.pop_back();
  const auto line = last.rfind('\n');
  if (line != std::string::npos) last = last.substr(line + 1);
  return fmt::format("the plotter {} could not draw {}: {}", python, file,
                     last.empty() ? "it failed" : last);
}

// A private folder for the run's data and the plotter's messages, removed with what it holds.
class DataFolder {
 public:
  DataFolder() {
    const char* base = std::getenv("TMPDIR");
    path_ = Absolute(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuvari-plot-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr) {
      throw std::runtime_error(
          fmt::format("cannot make a temporary folder: {}", std::strerror(errno)));
    }
  }
  ~DataFolder() {
    std::remove(data().c_str());
    std::remove(extra().c_str());
    std::remove(errors().c_str());
    ::rmdir(path_.c_str());
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string data() const { return path_ + "/run.csv"; }
  std::string extra() const { return path_ + "/extra.csv"; }
  std::string errors() const { return path_ + "/errors"; }

 private:
  std::string path_;
};

// Runs the plotter isolated (-I: neither the current folder nor PYTHON* variables reach its
// module path) in the data folder (so no matplotlibrc of the user's current folder is read), with
// the run's data and the temporary plot file as arguments. Returns its wait status.
int RunPlotter(const std::string& python, const DataFolder& folder, const std::string& out,
               const Report& report, std::size_t days) {
  std::string title = report.heading.empty() ? report.command : report.heading.front();
  const std::string extra = report.plot_data.empty() ? "" : folder.extra();
  std::vector<std::string> words = {
      python, "-I", "-c", kScript, folder.data(), out, report.command, title, std::to_string(days),
      extra};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, folder.errors().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  // The plotter starts in the data folder: a relative name of it is one of the current folder.
  const std::string program = python.starts_with('/') ? python : Absolute(python);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    throw std::runtime_error(
        fmt::format("cannot run the plotter {}: {}; install python3 with matplotlib "
                    "(python3-matplotlib) or set NUVARI_PYTHON",
                    python, std::strerror(spawned)));
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

void Draw(const Report& report, const std::string& file) {
  if (report.command != "sun" && report.command != "moon" && report.command != "sky") {
    throw std::runtime_error("--plot draws the runs of 'sun' and 'moon' and the sky only");
  }
  const char* configured = std::getenv("NUVARI_PYTHON");
  const std::string python =
      configured != nullptr && *configured != '\0' ? configured : "/usr/bin/python3";

  const std::string target = TargetOf(file);
  CheckReplaceable(target);
  const DataFolder folder;
  const auto write = [](const std::string& path, const std::string& text) {
    try {
      WriteNewFile(path, text);
    } catch (const std::system_error& e) {
      throw std::runtime_error(fmt::format("cannot write the run into the temporary file {}: {}",
                                           path, std::strerror(e.code().value())));
    }
  };
  write(folder.data(), RenderCsv(report));
  if (!report.plot_data.empty()) write(folder.extra(), report.plot_data);
  TemporaryPlot plot(target);
  if (::fchmod(plot.fd(), ModeFor(target)) != 0) {
    throw std::runtime_error(fmt::format("cannot write {}: {}", plot.path(), std::strerror(errno)));
  }
  const int status = RunPlotter(python, folder, plot.path(), report, report.records.size());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(PlotterFailure(python, file, status, ReadFile(folder.errors())));
  }
  if (!HoldsPng(plot.fd())) {
    throw std::runtime_error(
        fmt::format("the plotter {} reported success but wrote no PNG file", python));
  }
  plot.Replace(target);
}

}  // namespace

std::string DrawRun(const Report& report, const std::string& file) {
  try {
    Draw(report, file);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return {};
}

}  // namespace nuvari_cli
