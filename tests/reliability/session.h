#pragma once

// A scripted session over the whole data path, for the crash and fault tests: start-up as the
// program makes it, then steps, each a menu function with the keys the operator gives it, one
// key at each wait. The trace of a run holds GOLF.DAT at every key wait: what the screen has
// shown as done by then must last.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "screens/shared_state.h"
#include "support/file_faults.h"
#include "support/key_script.h"
#include "support/temp_folder.h"
#include "text/failure.h"

struct SessionStep {
  std::string What;
  std::function<void(SharedState&)> Screen;
  KeyScript Keys;      // as the operator types them
  bool Purge = false;  // the step that replaces GOLF.DAT by a filtered copy
};

// A session and the folder it starts on.
struct SessionPlan {
  const char* Name;
  std::vector<SessionStep> (*Steps)();
  bool Seeded;  // GOLF.DAT of SessionSeed(); otherwise an empty folder
};

// Adds, changes (with S, with a score added), a correction, marks and unmarks in view and browse,
// a purge, then an add and a change in the purged file: on a GOLF.DAT of three golfers.
std::vector<SessionStep> StandardSession();
// The first run in an empty folder: GOLF.DAT made, golfers added, one marked and purged.
std::vector<SessionStep> FirstRunSession();
std::vector<uint8_t> SessionSeed();
extern const SessionPlan StandardPlan;
extern const SessionPlan FirstRunPlan;
// A test's parameter by its name.
void PrintTo(const SessionPlan* plan, std::ostream* out);

// GOLF.DAT at one moment of the reference run.
struct TracePoint {
  long Calls = 0;             // file calls made by then
  size_t Step = 0;            // the step whose calls lead up to this point, from 1; 0 for start-up
  std::vector<uint8_t> Data;  // whole records only
};

struct SessionTrace {
  // The folder as seeded (calls 0), the start of each step, each key wait, and the end.
  std::vector<TracePoint> Points;
  std::string Deleted;  // DELETED.DTA at the end
};

// The two moments around file call n: the last point before it and the first at or after it.
// The data must be the one or the other after a crash at that call.
struct Around {
  const TracePoint* Before;
  const TracePoint* After;
};
Around PointsAround(const SessionTrace& trace, long n);
// GOLF.DAT when the step began.
const std::vector<uint8_t>& DataAtStepStart(const SessionTrace& trace, size_t step);

// The failure report a failed session ended with.
struct ShownFailure {
  Failure What;
  int Status = 0;
  std::string Screen;              // rows 1 to 25 of the report as it waited, end to end
  bool FilesClosedAtWait = false;  // every file was closed while the report waited
};

// Makes the folder of the plan (and nothing else there).
void SeedFolder(const SessionPlan& plan);
// Runs the steps in the current folder under the file hooks as they are set. A failure ends the
// run with the failure report, whose key the session gives; a screen that waits past its keys,
// or returns before them, is thrown on (std::runtime_error).
std::optional<ShownFailure> RunSession(const std::vector<SessionStep>& steps,
                                       SessionTrace* trace = nullptr);
// Start-up after the session (as the next run of the program makes it), which must not fail;
// gives GOLF.DAT's whole records afterwards.
std::vector<uint8_t> RestartAndRead();

std::vector<uint8_t> WholeRecords(std::vector<uint8_t> bytes);
// The file names in the current folder.
std::vector<std::string> FolderNames();
// The lines of a DELETED.DTA text, each with its CR LF; a cut last line as it is.
std::vector<std::string> TextLines(const std::string& text);
// Where the folder breaks what a crash or a failure may leave after the next start: only
// GOLF.DAT, DELETED.DTA, and GOLFFILT.DAT while GOLF.DAT is still as before the purge; DELETED.DTA
// of the purge's lines (the last may be cut short); once the purge has begun (step, from 1), every
// purged golfer in GOLF.DAT or in DELETED.DTA. Empty when it holds.
std::vector<std::string> FolderBreaks(const SessionTrace& trace,
                                      const std::vector<SessionStep>& steps, size_t step,
                                      const std::vector<uint8_t>& data);

// Where every crash and fault test starts, its parameter a way to break a run and the plan: a
// fresh folder with the plan's files, and the session run once as planned, for its trace and the
// number of file calls it makes. Each broken run seeds the folder again.
template <class Breaking>
class SessionTest : public testing::TestWithParam<std::tuple<Breaking, const SessionPlan*>> {
 protected:
  void SetUp() override {
    const SessionPlan& plan = *std::get<1>(this->GetParam());
    Steps = plan.Steps();
    SeedFolder(plan);
    ResetFileHooks();
    ASSERT_FALSE(RunSession(Steps, &Trace));
    ASSERT_NE(Trace.Deleted, "") << "the session purged nobody";
    Calls = Trace.Points.back().Calls;
  }

  const SessionPlan& Plan() const { return *std::get<1>(this->GetParam()); }

  TempFolder Folder;
  std::vector<SessionStep> Steps;
  SessionTrace Trace;
  long Calls = 0;  // in the run as planned
};
