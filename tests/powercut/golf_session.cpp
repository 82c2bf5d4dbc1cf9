// golf driven through a terminal for the power-cut runs: an Add, a key name changed, a purge, or
// a start and quit (the start after a power cut, which recovers what golf's journals hold).
//
//   powercut_golf add|change|purge|start FOLDER [STOP-FILE]
//
// Exit 0: the whole session went through and golf ended by itself with status 0. Exit 1: it did
// not (the power went, or a screen did not come); golf's screen is on standard error. A wait
// ends early once STOP-FILE exists: the power is gone and nothing more will come.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/golf_run.h"
#include "harness/vterm_harness.h"

namespace {

std::string StopFile;

bool Stopped() {
  return !StopFile.empty() && access(StopFile.c_str(), F_OK) == 0;
}

// Waits for the text anywhere on the screen; false at once when the power is gone.
bool See(Terminal& term, std::string_view text) {
  bool seen =
      term.WaitFor([&] { return term.AllText().find(text) != std::string::npos || Stopped(); }, 5s);
  return seen && !Stopped();
}

bool Answer(Terminal& term, std::string_view prompt, const std::string& entry) {
  if (!See(term, prompt)) return false;
  term.Send(KeyScript().Line(entry));
  return true;
}

bool AddGolfer(Terminal& term) {
  if (!See(term, "There are")) return false;
  term.Send("1");
  if (!See(term, "A D D    R E C O R D S")) return false;
  term.Send(" ");
  return Answer(term, "Key Name: ", "newman lee") && Answer(term, "Date: ", "12-01-26") &&
         Answer(term, "Last Name: ", "Newman") && Answer(term, "First Name: ", "Lee") &&
         Answer(term, "How many scores to Enter?: ", "2") && Answer(term, "Score 1 :", "90") &&
         Answer(term, "Course Rating:", "72") && Answer(term, "Score 2 :", "86") &&
         Answer(term, "Course Rating:", "70") &&
         See(term, "Is this correct and ready to put in file?") &&
         (term.Send("y"), See(term, "There are currently"));
}

// A key name changed through Change Records: a record written in place, under golf's journal.
bool ChangeKey(Terminal& term) {
  if (!See(term, "There are")) return false;
  term.Send("3");
  if (!See(term, "C H A N G E    R E C O R D S")) return false;
  term.Send(KeyScript{keys::Enter});
  if (!Answer(term, "Key Name: ", "anderson tom")) return false;
  if (!See(term, "Press <S> to save this record as shown.")) return false;
  term.Send("x");
  if (!Answer(term, "Enter <6> to add scores:? ", "1")) return false;
  if (!Answer(term, "New Key Name: ", "zz new name")) return false;
  if (!See(term, "ZZ NEW NAME")) return false;
  term.Send("s");
  if (!See(term, "Press <Enter> to change records")) return false;
  term.Send(KeyScript{keys::Esc});
  return See(term, "There are currently");
}

bool Purge(Terminal& term) {
  if (!See(term, "There are")) return false;
  term.Send("7");
  if (!See(term, ">>> W A R N I N G <<<")) return false;
  term.Send(KeyScript{keys::Enter});
  if (!See(term, "Press any key to continue...")) return false;
  term.Send(" ");
  return See(term, "There are currently");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: powercut_golf add|change|purge|start FOLDER [STOP-FILE]\n");
    return 2;
  }
  const std::string what = argv[1];
  if (argc > 3) StopFile = argv[3];
  TerminalOptions options;
  options.Folder = argv[2];
  Terminal term(options);
  bool done = what == "add"      ? AddGolfer(term)
              : what == "purge"  ? Purge(term)
              : what == "change" ? ChangeKey(term)
                                 : true;
  if (done) done = See(term, "There are");
  if (done) {
    term.Send(KeyScript{keys::Esc});
    ExitStatus status = term.WaitForExit(5s);
    done = status.Exited && status.Code == 0;
  }
  if (!done) std::fprintf(stderr, "%s\n", term.Screen().c_str());
  return done ? 0 : 1;
}
