// What golf costs at the terminal: CPU and bytes while idle at the menu, and the time to the
// first menu frame next to an ncurses program that only draws one frame. Prints table rows.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  long ticks = CpuTicks(term.Pid());
  uint64_t bytes = term.BytesWritten();
  auto start = Clock::now();
  term.Pump(std::chrono::seconds(seconds));
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  double cpu = static_cast<double>(CpuTicks(term.Pid()) - ticks) / sysconf(_SC_CLK_TCK);
  double rate = static_cast<double>(term.BytesWritten() - bytes) / elapsed;
  Row("CPU while idle at the menu for " + std::to_string(seconds) + " s",
      Format("%.2f s", cpu) + " (in ticks of " + Format("%.2f s", 1.0 / sysconf(_SC_CLK_TCK)) + ")",
      "< 0.05 s");
  Row("Bytes written per second idle at the menu", Format("%.1f B/s", rate),
      "<= 40 per clock tick (1 a second)");
  term.Send(Keys::Esc);
  term.WaitForExit();
}

// Median milliseconds from starting the program to the condition on its screen. The folder and
// its data file are made before the clock starts.
double StartTime(const std::vector<std::string>& command, const std::string& golfDat,
                 const std::function<bool(Terminal&)>& ready, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    std::string folder = MakeTempFolder();
    if (!golfDat.empty()) WriteFileBytes(folder + "/GOLF.DAT", golfDat);
    TerminalOptions options;
    options.Command = command;
    options.Folder = folder;
    double elapsed = -1;
    {
      auto start = Clock::now();
      Terminal term(options);
      if (term.WaitFor([&] { return ready(term); }, 10s)) {
        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      }
      term.Send(Keys::Esc);
      term.WaitForExit();
    }
    RemoveFolder(folder);
    if (elapsed < 0) return -1;
    times.push_back(elapsed);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The menu's last corner and the clock first, which is cheap; then the whole frame.
bool MenuShown(Terminal& term, int count) {
  return term.TextAt(20, 76, 1) == "┘" && term.TextAt(2, 67, 1) == ":" &&
         WaitForMenuCount(term, count, 0ms);
}

std::string Milliseconds(double ms) {
  return ms < 0 ? "failed" : Format("%.1f ms", ms);
}

void StartUp(int runs) {
  double golf = StartTime(
      {GolfBinary()}, ClubFile(1000), [](Terminal& t) { return MenuShown(t, 1000); }, runs);
  double empty = StartTime(
      {GolfBinary()}, "", [](Terminal& t) { return MenuShown(t, 0); }, runs);
  double minimal = StartTime(
      {MINIMAL_NCURSES}, "",
      [](Terminal& t) { return t.TextAt(13, 39, 5) == "READY" && t.TextAt(25, 80, 1) == "╝"; },
      runs);
  std::string median = " (median of " + std::to_string(runs) + ")";
  Row("Start to first menu frame, 1000 records" + median, Milliseconds(golf), "");
  Row("Start to first menu frame, empty file" + median, Milliseconds(empty), "");
  Row("Start to first frame of a minimal ncurses program" + median, Milliseconds(minimal), "");
  Row("Start-up ratio golf (1000 records) / minimal",
      golf > 0 && minimal > 0 ? Format("%.2f", golf / minimal) : std::string("failed"), "<= 1.5");
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  Idle(seconds);
  StartUp(9);
  return 0;
}
