/*
 * Runs scripted operator sessions against the program's screens and records what GOLF.DAT holds
 * along the way, so that a broken run can be judged against an unbroken one. SeedFolder prepares
 * the folder, then RunSession feeds the steps' keys one at a time and adds a point to the trace at
 * each wait. PointsAround and DataAtStepStart look up moments in that trace by file call or by
 * step. After a broken run, RestartAndRead starts up afresh and FolderBreaks holds what is left
 * against the trace. Files are named relative to the current folder, so the caller must stand in a
 * scratch folder first.
 */
#include "reliability/session.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "screens/add_records.h"
#include "screens/browse_records.h"
#include "screens/change_records.h"
#include "screens/correct_scores.h"
#include "screens/filter_data.h"
#include "screens/view_record.h"
#include "shell/main_menu.h"
#include "support/file_faults.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace fs = std::filesystem;

namespace {

KeyScript AddKeys(const std::string& key, const std::vector<std::string>& entries) {
  KeyScript script;
  script.Key(" ").Line(key);  // past the entry screen
  for (const std::string& entry : entries) script.Line(entry);
  return script.Key("Y");  // store it
}

// Esc at the menu: the data file is closed.
void End(SharedState& s) {
  CloseFile(s.Files, DataFileNumber);
}

// The rows one after the other, as a long line wraps over them.
std::string AllRows(const ScreenModel& screen) {
  // Rows are joined with no separator, so a message that runs from the end of one row into the
  // next can be found with a single search.
  std::string all;
  for (int row = 1; row <= ScreenRows; ++row) all += RowText(screen, row);
  return all;
}

}  // namespace

std::vector<SessionStep> StandardSession() {
  // The steps build on one another, so their order matters. The browse step counts on NICKLAUS J
  // and SNEAD S having been added: from HOGAN B one PgDn reaches NICKLAUS J, the next PALMER A,
  // and three PgUp go back over NICKLAUS J and HOGAN B and wrap to SNEAD S. The purge, step 8,
  // thus finds PALMER A and SNEAD S marked, and the steps after it use golfers who stayed or came
  // later.
  return {
      {"add NICKLAUS J", AddRecords,
       AddKeys("nicklaus j", {"05-01-26", "Nicklaus", "Jack", "2", "78", "72", "81", "72"})},
      // Changes at both ends of a record (names near its start, counts and scores near its
      // end), so that a torn write of it is neither the old record nor the new.
      {"change PLAYER G: a new date, key name and total, S", ChangeRecords,
       KeyScript()
           .Key(keys::Enter)
           .Line("player g")
           .Key("x")
           .Line("2")
           .Line("05-02-26")
           .Key("x")
           .Line("1")
           .Line("player gary")
           .Key("x")
           .Line("5")
           .Line("9")
           .Key("s")
           .Key(keys::Esc)},
      {"add SNEAD S", AddRecords,
       AddKeys("snead s", {"05-03-26", "Snead", "Sam", "1", "75", "70"})},
      {"change HOGAN B: a first name and a score added, S", ChangeRecords,
       KeyScript()
           .Key(keys::Enter)
           .Line("hogan b")
           .Key("x")
           .Line("4")
           .Line("Benny")
           .Key("x")
           .Line("6")
           .Line("71")
           .Line("72")
           .Key(" ")  // past the new score
           .Key("n")  // no other score
           .Key("S")
           .Key(keys::Esc)},
      {"correct PALMER A: a score, S, the new handicap", CorrectScores,
       KeyScript()
           .Key(keys::Enter)
           .Line("palmer a")
           .Key("x")
           .Line("1")
           .Line("79")
           .Line("Yes")
           .Line("")  // no course rating
           .Key("S")
           .Key(" ")  // after the new handicap, stored with the scores
           .Key(keys::Esc)},
      {"view NICKLAUS J and mark it", ViewRecord,
       KeyScript().Key(keys::Enter).Line("nicklaus j").Key("m").Key(" ").Key(keys::Esc)},
      // In key order: HOGAN B, NICKLAUS J, PALMER A, PLAYER GARY, SNEAD S.
      {"browse: unmark NICKLAUS J, mark PALMER A and SNEAD S", BrowseRecords,
       KeyScript()
           .Key(keys::Enter)
           .Key(keys::PgDn)
           .Key("U")
           .Key(" ")
           .Key(keys::PgDn)
           .Key("M")
           .Key(" ")
           .Key(keys::PgUp)
           .Key(keys::PgUp)
           .Key(keys::PgUp)  // round to the last
           .Key("m")
           .Key(" ")
           .Key(keys::Esc)},
      {"purge", FilterData, KeyScript().Key(keys::Enter).Key(" "), true},
      {"add ZAHARIAS B to the purged file", AddRecords,
       AddKeys("zaharias b", {"05-06-26", "Zaharias", "Babe", "1", "77", "72"})},
      {"change HOGAN B in the purged file: a first name, S", ChangeRecords,
       KeyScript()
           .Key(keys::Enter)
           .Line("hogan b")
           .Key("x")
           .Line("4")
           .Line("Benjamin")
           .Key("S")
           .Key(keys::Esc)},
      // The file's last record, changed at both ends: a rewrite in place, under the journal,
      // like any other.
      {"change ZAHARIAS B, the last record: a first name and a total, S", ChangeRecords,
       KeyScript()
           .Key(keys::Enter)
           .Line("zaharias b")
           .Key("x")
           .Line("4")
           .Line("Mildred")
           .Key("x")
           .Line("5")
           .Line("3")
           .Key("S")
           .Key(keys::Esc)},
      {"end", End, {}},
  };
}

std::vector<SessionStep> FirstRunSession() {
  // HAGEN W is marked and JONES B is not, so the purge has one record to move out and one to keep.
  // SessionTest asserts that DELETED.DTA is not empty, so a plan has to purge somebody.
  return {
      {"add HAGEN W", AddRecords,
       AddKeys("hagen w", {"06-01-26", "Hagen", "Walter", "1", "74", "72"})},
      {"add JONES B", AddRecords,
       AddKeys("jones b", {"06-02-26", "Jones", "Bobby", "1", "70", "72"})},
      {"view HAGEN W and mark it", ViewRecord,
       KeyScript().Key(keys::Enter).Line("hagen w").Key("M").Key(" ").Key(keys::Esc)},
      {"purge", FilterData, KeyScript().Key(keys::Enter).Key(" "), true},
      {"end", End, {}},
  };
}

// StandardSession types these three keys in lower case, so a key changed here has to be changed
// there too.
std::vector<uint8_t> SessionSeed() {
  // PALMER A's handicap is stale, so that the correction's save changes it.
  std::vector<uint8_t> bytes = DataFileBytes(
      {MakeGolfer("PALMER A", "04-12-26", "Palmer", "Arnold", {{80, 72}, {77, 71}}, 20),
       MakeGolfer("HOGAN B", "04-13-26", "Hogan", "Ben", {{74, 72}}, 2),
       MakeGolfer("PLAYER G", "04-14-26", "Player", "Gary", {{76, 72}}, 4)});
  // A torn append of an earlier run, which the next add covers.
  bytes.insert(bytes.end(), 100, 0x5A);
  return bytes;
}

// A const at namespace scope is local to its source file by default; the extern declarations in
// the header are what let the tests take the addresses of these plans.
const SessionPlan StandardPlan = {"Standard", StandardSession, true};
const SessionPlan FirstRunPlan = {"FirstRun", FirstRunSession, false};

void PrintTo(const SessionPlan* plan, std::ostream* out) {
  *out << plan->Name;
}

// The binary search relies on Calls not falling from one point to the next. With counts 0, 4, 4,
// 9, n = 4 gives the 0 and the first 4, n = 5 the second 4 and the 9, and n = 10 the 9 and null.
Around PointsAround(const SessionTrace& trace, long n) {
  auto after =
      std::lower_bound(trace.Points.begin(), trace.Points.end(), n,
                       [](const TracePoint& point, long calls) { return point.Calls < calls; });
  // There must be a point with a count below n. The seeded folder is marked at 0 calls, so n from
  // 1 up qualifies. The pointers lead into the trace, which has to outlive them.
  const TracePoint* before = &*std::prev(after);
  return {before, after == trace.Points.end() ? nullptr : &*after};
}

const std::vector<uint8_t>& DataAtStepStart(const SessionTrace& trace, size_t step) {
  // RunSession marks a step's start before it raises the number, so the first point found here is
  // the step's first key wait, or its end if it never waits. That is the starting data as long as
  // the step writes nothing before it first waits.
  for (const TracePoint& point : trace.Points) {
    if (point.Step == step) return point.Data;
  }
  return trace.Points.back().Data;
}

void SeedFolder(const SessionPlan& plan) {
  // Removes whatever the current folder holds, subfolders with their contents included.
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  if (plan.Seeded) WriteBytes("GOLF.DAT", SessionSeed());
}

std::optional<ShownFailure> RunSession(const std::vector<SessionStep>& steps, SessionTrace* trace) {
  ScriptedDevice device;
  Console con(device);
  SharedState state(con);
  std::deque<std::string> script;
  size_t step = 0;
  // The step number is captured by reference, so a point takes the one current when it is made.
  // Without a trace this does nothing, and the session runs the same way.
  auto mark = [&] {
    if (trace) {
      trace->Points.push_back({FileHooks.Calls, step, WholeRecords(FileBytes("GOLF.DAT"))});
    }
  };
  mark();
  // One key at each wait, so that every wait is a moment of the trace.
  device.AtKeyWait = [&] {
    mark();
    // With no keys left nothing is queued, and a wait past the step's keys surfaces as the
    // ScriptExhausted handled below.
    if (script.empty()) return;
    Queue(device, {script.front()});
    script.pop_front();
  };
  try {
    StartUp(state);
    for (const SessionStep& s : steps) {
      mark();  // the calls up to here are the previous step's
      ++step;
      script.assign(s.Keys.Keys.begin(), s.Keys.Keys.end());
      s.Screen(state);
      // The next step's assign would silently drop leftover keys, so a screen that returned early
      // has to be caught here.
      if (!script.empty()) throw std::runtime_error(s.What + ": the screen ended before its keys");
    }
  } catch (const Failure& failure) {
    ShownFailure shown{failure, 0, "", false};
    // The old hook would go on feeding the failed step's keys to the report. This one reads the
    // screen and the table of open files while the report still waits, answers with one key and
    // then removes itself.
    device.AtKeyWait = [&] {
      shown.Screen = AllRows(con.Model);
      shown.FilesClosedAtWait = state.Files.Open.empty();
      Queue(device, {"q"});
      device.AtKeyWait = nullptr;
    };
    shown.Status = FailureReport(con, state.Files, failure);
    return shown;
  } catch (const ScriptExhausted&) {
    // An exception thrown in one handler does not reach the next one, so the files are closed here
    // and not left to the catch-all.
    CloseAllFiles(state.Files);
    throw std::runtime_error(steps[step - 1].What + ": the screen waited past its keys");
  } catch (...) {
    CloseAllFiles(state.Files);
    throw;
  }
  // No further loop pass marks the end of the last step. SessionTest takes this point's count as
  // the number of calls in the whole run.
  mark();
  if (trace)
    trace->Deleted = [] {
      std::vector<uint8_t> bytes = FileBytes("DELETED.DTA");
      return std::string(bytes.begin(), bytes.end());
    }();
  CloseAllFiles(state.Files);
  return std::nullopt;
}

std::vector<uint8_t> RestartAndRead() {
  // New objects carry nothing over from the broken run, so start-up works from what is on disk. A
  // failure in it goes straight to the caller.
  ScriptedDevice device;
  Console con(device);
  SharedState state(con);
  StartUp(state);
  CloseAllFiles(state.Files);
  return WholeRecords(FileBytes("GOLF.DAT"));
}

std::vector<uint8_t> WholeRecords(std::vector<uint8_t> bytes) {
  // Two and a half records come back as two; less than one record comes back empty.
  bytes.resize(bytes.size() - bytes.size() % GolferRecordLength);
  return bytes;
}

std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so the names are sorted to compare alike from run
  // to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  // "a", CR LF, "b" gives two lines, the second without an ending. Text that ends in CR LF adds no
  // empty line after it, and empty text gives no lines.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end + 2 - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> FolderBreaks(const SessionTrace& trace,
                                      const std::vector<SessionStep>& steps, size_t step,
                                      const std::vector<uint8_t>& data) {
  std::vector<std::string> breaks;
  size_t purge = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    // Numbered from 1 to match TracePoint::Step, which leaves 0 to mean that the session has no
    // purge.
    if (steps[k].Purge) purge = k + 1;
  }
  for (const std::string& name : FolderNames()) {
    if (name == "GOLF.DAT" || name == "DELETED.DTA") continue;
    if (name == "GOLFFILT.DAT" && purge != 0 && data == DataAtStepStart(trace, purge)) continue;
    breaks.push_back(name + " left");
  }

  std::vector<uint8_t> deletedBytes = FileBytes("DELETED.DTA");
  const std::vector<std::string> deleted =
      TextLines(std::string(deletedBytes.begin(), deletedBytes.end()));
  const std::vector<std::string> purged = TextLines(trace.Deleted);
  for (const std::string& line : deleted) {
    // A kill in mid-append leaves the line it cut short.
    auto cut = [&](const std::string& whole) { return whole.starts_with(line); };
    // A remnant such as "PALM passes as the start of the line for PALMER A. So does a line cut
    // between CR and LF, since it then ends in a bare CR.
    if (!line.ends_with("\r\n") && &line == &deleted.back() &&
        std::any_of(purged.begin(), purged.end(), cut)) {
      continue;
    }
    if (std::find(purged.begin(), purged.end(), line) == purged.end()) {
      breaks.push_back("DELETED.DTA holds \"" + line + "\"");
    }
  }
  // A purged golfer is the one whose key opens the line.
  for (const std::string& line :
       purge != 0 && step >= purge ? purged : std::vector<std::string>{}) {
    // For a line that opens with "PLAYER GARY" in quotes, the closing quote is at index 12, so 11
    // characters are taken from index 1.
    const std::string key = line.substr(1, line.find('"', 1) - 1);
    bool kept = false;
    for (size_t at = 0; at + GolferRecordLength <= data.size(); at += GolferRecordLength) {
      std::string stored(reinterpret_cast<const char*>(&data[at]), 30);
      kept |= TrimTrailingBlanks(stored) == key;
    }
    // The whole line is looked for, ending included: a golfer whose line was cut short must still
    // be in GOLF.DAT.
    if (!kept && std::find(deleted.begin(), deleted.end(), line) == deleted.end()) {
      breaks.push_back(key + " is neither in GOLF.DAT nor in DELETED.DTA");
    }
  }
  return breaks;
}
