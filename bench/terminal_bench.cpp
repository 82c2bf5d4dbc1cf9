// What golf costs at the terminal: CPU and bytes while idle at the menu, the time to the first
// menu frame next to an ncurses program that only draws one frame, a key's way to the screen, and
// the whole purge as the operator waits for it. Prints table rows.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "durable_floor.h"
#include "harness/golf_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// utime + stime of a running process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0;
  long stime = 0;
  // After the name: state is field 3, utime field 14, stime field 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stol(field);
    if (n == 15) stime = std::stol(field);
  }
  return utime + stime;
}

void Row(const std::string& measure, const std::string& result, const std::string& target) {
  std::printf("| %s | %s | %s |\n", measure.c_str(), result.c_str(), target.c_str());
  std::fflush(stdout);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void Idle(int seconds) {
  Terminal term;
  if (!WaitForMenu(term, 10s)) {
    Row("Idle at the menu", "no menu appeared", "");
    return;
  }
  term.Pump(1500ms);  // past the first tick, which may still carry the menu's last bytes
  long ticks = CpuTicks(term.Pid());
  uint64_t bytes = term.BytesWritten();
  auto start = Clock::now();
  term.Pump(std::chrono::seconds(seconds));
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  double cpu = static_cast<double>(CpuTicks(term.Pid()) - ticks) / sysconf(_SC_CLK_TCK);
  // The clock ticks once a second.
  double perTick = static_cast<double>(term.BytesWritten() - bytes) / elapsed;
  Row("CPU while idle at the menu, per second (over " + std::to_string(seconds) + " s)",
      Format("%.4f s", cpu / elapsed) + " (" + Format("%.2f s", cpu) + " in all, in ticks of " +
          Format("%.2f s", 1.0 / sysconf(_SC_CLK_TCK)) + ")",
      "< 0.001 s");
  Row("Terminal bytes per clock tick at the menu", Format("%.1f B", perTick), "<= 4");
  term.Send(KeyScript{keys::Esc});
  term.WaitForExit();
}

// Milliseconds from starting the program to the condition on its screen. The folder and its data
// file are made before the clock starts.
double StartOnce(const std::vector<std::string>& command, const std::optional<std::string>& golfDat,
                 const std::function<bool(Terminal&)>& ready) {
  std::string folder = MakeTempFolder();
  if (golfDat) WriteFileBytes(folder + "/GOLF.DAT", *golfDat);
  TerminalOptions options;
  options.Command = command;
  options.Folder = folder;
  double elapsed = -1;
  {
    auto start = Clock::now();
    Terminal term(options);
    // The clock stops once the output that completes the frame is in the terminal, before the
    // test of it: the test reads the whole menu but two cells of the bare program's frame, and
    // its time is the bench's own, not the program's.
    auto read = start;
    if (term.WaitFor(
            [&] {
              read = Clock::now();
              return ready(term);
            },
            10s)) {
      elapsed = std::chrono::duration<double, std::milli>(read - start).count();
    }
    term.Send(KeyScript{keys::Esc});
    term.WaitForExit();
  }
  RemoveFolder(folder);
  return elapsed;
}

double Median(std::vector<double> times) {
  if (times.empty() || std::find(times.begin(), times.end(), -1.0) != times.end()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The menu's last corner and the clock first, which is cheap; then the whole frame.
bool MenuShown(Terminal& term, int count) {
  return term.TextAt(20, 76, 1) == "┘" && term.TextAt(2, 67, 1) == ":" &&
         WaitForMenuCount(term, count, 0ms);
}

std::string Milliseconds(double ms) {
  return ms < 0 ? "failed" : Format("%.2f ms", ms);
}

// golf and the bare ncurses program are started in turn, so that both meet the same machine.
void StartUp(int runs) {
  const std::string club = ClubFile(1000);
  std::vector<double> golf, empty, minimal;
  for (int i = 0; i < runs; ++i) {
    golf.push_back(StartOnce({GolfBinary()}, club, [](Terminal& t) { return MenuShown(t, 1000); }));
    minimal.push_back(StartOnce({MINIMAL_NCURSES}, std::nullopt, [](Terminal& t) {
      return t.TextAt(13, 39, 5) == "READY" && t.TextAt(25, 80, 1) == "╝";
    }));
    // An empty GOLF.DAT that is there: a missing one is made first, and synced.
    empty.push_back(
        StartOnce({GolfBinary()}, std::string(), [](Terminal& t) { return MenuShown(t, 0); }));
  }
  double g = Median(golf), m = Median(minimal);
  std::string median = " (median of " + std::to_string(runs) + ", alternated)";
  Row("Start to first menu frame, 1000 records" + median, Milliseconds(g), "");
  Row("Start to first menu frame, empty file" + median, Milliseconds(Median(empty)), "");
  Row("Start to first frame of a bare ncurses program" + median, Milliseconds(m), "");
  Row("Start-up ratio golf (1000 records) / bare ncurses",
      g > 0 && m > 0 ? Format("%.2f", g / m) : std::string("failed"), "<= 1.25");
}

// Time and terminal bytes from one key to the screen it leads to, median over a few keys.
void Latency(const std::string& measure, Terminal& term, std::string_view key,
             const std::function<bool(Terminal&, int)>& shown, int times) {
  std::vector<double> ms;
  uint64_t bytes = 0;
  for (int i = 0; i < times; ++i) {
    uint64_t before = term.BytesWritten();
    auto start = Clock::now();
    term.Send(key);
    if (!term.WaitFor([&] { return shown(term, i); }, 5s)) {
      Row(measure, "failed", "");
      return;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    term.Pump(20ms);  // the rest of the same update
    bytes += term.BytesWritten() - before;
  }
  Row(measure + " (median of " + std::to_string(times) + ")",
      Milliseconds(Median(ms)) + ", " + Format("%.0f B", double(bytes) / times), "watched");
}

void Latencies() {
  {
    Terminal term(WithGolfDat(ClubFile(50)));
    if (!WaitForMenu(term)) return Row("Add form latency", "no menu appeared", "");
    term.Send("1");
    term.WaitForTextAnywhere("Press <Esc> to return to Main Menu");
    term.Send(KeyScript{keys::Enter});
    term.WaitForTextAnywhere("Key Name:");
    const int row = term.CursorRow(), col = term.CursorCol();
    Latency(
        "Key to screen in the add form: one typed character", term, "K",
        [&](Terminal& t, int i) { return t.TextAt(row, col + i, 1) == "K"; }, 20);
  }
  {
    Terminal term(WithGolfDat(ClubFile(50)));
    if (!WaitForMenu(term)) return Row("Record sheet latency", "no menu appeared", "");
    term.Send("2");
    term.WaitForTextAnywhere("Browse through Records");
    term.Send(KeyScript{keys::Enter});
    if (!term.WaitForTextAnywhere("Record Number: 1 of 50", 5s)) {
      return Row("Key to screen in browse: PgDn to the next record sheet", "failed", "");
    }
    Latency(
        "Key to screen in browse: PgDn to the next record sheet", term, TerminalKeys::PgDn,
        [](Terminal& t, int i) {
          return t.AllText().find("Record Number: " + std::to_string(i + 2) + " of 50") !=
                 std::string::npos;
        },
        20);
  }
}

// A folder with a GOLF.DAT of these bytes, both on the disk as a club's long-kept file is: a
// file written just before would have its first sync take its writing out too.
std::string SettledFolder(const std::string& golfDat) {
  std::string folder = MakeTempFolder();
  WriteFileBytes(folder + "/GOLF.DAT", golfDat);
  for (const std::string& path : {folder + "/GOLF.DAT", folder}) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
  }
  return folder;
}

// Milliseconds of the least a durable purge of the club does, in a settled folder of its own.
double FloorOnce(const std::string& club, const FloorWork& work) {
  const std::string folder = SettledFolder(club);
  auto start = Clock::now();
  DoDurableFloor(folder, work);
  double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  RemoveFolder(folder);
  return elapsed;
}

// The whole purge as the operator waits for it, screen included: from Enter at the warning to
// "Press any key to continue..." on the terminal, over 1000 golfers, half of them marked. Each
// run has a fresh folder, made before the clock starts. The durable floor is timed in turn with
// it, so that both meet the same machine: the disk's syncs are shared with whatever else runs.
void Purge(int runs) {
  const std::string club = HalfMarkedClubFile(1000);
  const FloorWork work = FloorWorkOf(club);
  const std::string done = "Press any key to continue...";
  const std::string measure =
      "Purge of 1000 golfers through the terminal, Enter to \"Press any key\"";
  std::vector<double> ms;
  std::vector<double> floor;
  for (int i = 0; i < runs; ++i) {
    floor.push_back(FloorOnce(club, work));
    TerminalOptions options;
    options.Folder = SettledFolder(club);
    {
      Terminal term(options);
      if (!WaitForMenuCount(term, 1000)) return Row(measure, "no menu appeared", "");
      term.Send("7");
      if (!term.WaitForTextAnywhere("Press <ESC> to return to Main Menu", 5s)) {
        return Row(measure, "no warning appeared", "");
      }
      auto start = Clock::now();
      auto read = start;
      term.Send(KeyScript{keys::Enter});
      // As at start-up: the clock stops once the output that shows the text is in the terminal.
      if (!term.WaitFor(
              [&] {
                read = Clock::now();
                return term.TextAt(23, 27, static_cast<int>(done.size())) == done;
              },
              20s)) {
        return Row(measure, "failed", "");
      }
      ms.push_back(std::chrono::duration<double, std::milli>(read - start).count());
      term.Send(" ");
      term.Send(KeyScript{keys::Esc});
      term.WaitForExit();
    }
    RemoveFolder(options.Folder);
  }
  const std::string median = " (median of " + std::to_string(runs) + ", alternated)";
  const double purge = Median(ms), least = Median(floor);
  Row(measure + median, Milliseconds(purge), "");
  Row("The least a durable purge of the same club does" + median, Milliseconds(least), "");
  Row("Purge through the terminal against the durable floor",
      purge > 0 && least > 0 ? Format("%.1f x", purge / least) : std::string("failed"),
      "at most 3 x");
}

}  // namespace

// With the argument "purge", only the purge row; else a number of seconds idle (10).
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "purge") {
    Purge(15);
    return 0;
  }
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  Idle(seconds);
  StartUp(15);
  Latencies();
  Purge(15);
  return 0;
}
