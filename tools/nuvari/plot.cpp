/*
 * Draws a run of days as a PNG by handing it to a Python child process. DrawRun writes the report
 * as CSV into a new temporary folder, starts the interpreter on the embedded script, waits for it
 * and turns a failure into a short message. The script looks columns up by header name, so field
 * keys such as date, rise_time and day_length_hours must match on both sides. The temporary files
 * go away whether or not the drawing worked.
 */
#include "tools/nuvari/plot.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

// POSIX leaves this declaration to the program; the child is given the same environment.
extern char** environ;

namespace nuvari_cli {

namespace {

// The plotting program: argv[1] the CSV run, argv[2] the PNG file, argv[3] sun or moon,
// argv[4] the title. Nothing of the user's reaches it but as these arguments.
constexpr char kScript[] = R"PY(
import csv, math, sys
from datetime import date
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt

data, out, kind, title = sys.argv[1:5]
with open(data, newline="") as f:
    rows = list(csv.DictReader(f))
days = [date.fromisoformat(r["date"]) for r in rows]

def clock_hours(text):
    if not text:
        return math.nan
    h, m, s = (int(x) for x in text[11:19].split(":"))
    return h + m / 60 + s / 3600

def number(text):
    return float(text) if text else math.nan

fig, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(9, 7))
if kind == "sun":
    top.plot(days, [number(r["day_length_hours"]) for r in rows])
    top.set_ylabel("day length (hours)")
    events = (("rise_time", "sunrise"), ("set_time", "sunset"),
              ("dawn_time", "twilight begins"), ("dusk_time", "twilight ends"))
else:
    top.plot(days, [number(r["illuminated_percent"]) for r in rows])
    top.set_ylabel("illuminated (per cent)")
    top.set_ylim(0, 100)
    events = (("rise_time", "moonrise"), ("set_time", "moonset"))
for key, label in events:
    bottom.plot(days, [clock_hours(r[key]) for r in rows], ".", markersize=3, label=label)
bottom.set_ylabel("local clock time (hours)")
bottom.set_ylim(0, 24)
bottom.set_yticks(range(0, 25, 3))
bottom.legend(loc="upper right", fontsize="small")
for axes in (top, bottom):
    axes.grid(True, alpha=0.3)
fig.suptitle(title)
fig.autofmt_xdate()
fig.savefig(out, dpi=100)
)PY";

// A file that cannot be opened reads as empty text, which DrawRun reports as "it failed".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string DrawRun(const Report& report, const std::string& file) {
  // The script draws any kind but sun as the moon, so other commands have to stop here.
  if (report.command != "sun" && report.command != "moon") {
    return "--plot draws the runs of 'sun' and 'moon' only";
  }
  const char* configured = std::getenv("NUVARI_PYTHON");
  const std::string python =
      configured != nullptr && *configured != '\0' ? configured : "/usr/bin/python3";

  const char* base = std::getenv("TMPDIR");
  std::string folder =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/nuvari-plot-XXXXXX";
  // Replaces the X's in place and makes a folder open to its owner alone; the file paths can be
  // built only after this.
  if (::mkdtemp(folder.data()) == nullptr) {
    return fmt::format("cannot make a temporary folder: {}", std::strerror(errno));
  }
  const std::string data = folder + "/run.csv", errors = folder + "/errors";
  // The unnamed stream closes at the end of this statement, so the CSV is complete before the
  // child starts.
  std::ofstream(data, std::ios::binary) << RenderCsv(report);
  std::string title = report.heading.empty() ? report.command : report.heading.front();

  // After -c, Python counts its own arguments from sys.argv[1], so the script finds data, file,
  // command and title at 1 to 4.
  std::vector<std::string> words = {python, "-c", kScript, data, file, report.command, title};
  std::vector<char*> argv;
  // The pointers refer to the strings in words, which must stay unchanged until the spawn; the
  // null ends the list.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output is discarded to keep it out of the report on ours; its errors go
  // to a file to be read back.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  // This call does not search PATH, so NUVARI_PYTHON must be a path to the program. It returns the
  // error number itself, hence strerror(spawned) below and not errno.
  const int spawned = posix_spawn(&child, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::string problem;
  if (spawned != 0) {
    problem = fmt::format(
        "cannot run the plotter {}: {}; install python3 with matplotlib "
        "(python3-matplotlib) or set NUVARI_PYTHON",
        python, std::strerror(spawned));
  } else {
    int status = 0;
    // A signal can interrupt the wait, which is then begun again.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      const std::string said = ReadFile(errors);
      if (said.find("No module named") != std::string::npos) {
        problem = fmt::format(
            "the plotter {} has no matplotlib; install python3-matplotlib or "
            "set NUVARI_PYTHON to a python that has it",
            python);
      } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        // Status 127 is how a child reports that the program could not be executed after the spawn
        // itself had succeeded.
        problem = fmt::format("cannot run the plotter {}", python);
      } else {
        std::string last = said;
        while (!last.empty() && last.back() == '\n') last.pop_back();
        // A Python traceback ends with the exception, so the last line is kept: from "Traceback
        // ...\nValueError: x" it is "ValueError: x".
        const auto line = last.rfind('\n');
        if (line != std::string::npos) last = last.substr(line + 1);
        problem = fmt::format("the plotter {} could not draw {}: {}", python, file,
                              last.empty() ? "it failed" : last);
      }
    }
  }
  // Both files go first, since rmdir removes only an empty folder.
  std::remove(data.c_str());
  std::remove(errors.c_str());
  ::rmdir(folder.c_str());
  return problem;
}

}  // namespace nuvari_cli
