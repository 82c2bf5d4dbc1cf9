/*
 * Checks which terminal types are refused and what the refusal says. RefusalFor loads the type's
 * terminfo entry and asks TerminalTypeRefusal while TERM and the entry are still in place, then
 * puts TERM back for the next look-up.
 */
#include "terminal/terminal_type.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// TERM set for one look-up of its entry, as curses makes it when it starts, and put back.
std::optional<std::string> RefusalFor(const char* type) {
  const char* saved = std::getenv("TERM");
  // A copy, because the setenv below may invalidate the pointer that getenv returned.
  std::string before = saved ? saved : "";
  setenv("TERM", type, 1);
  int error = 0;
  // With a place for the error, setupterm returns on an unknown type; given a null pointer there
  // it would print a message and end the program.
  bool loaded = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
  std::optional<std::string> refusal = TerminalTypeRefusal(loaded);
  // Only a successful look-up leaves an entry to free.
  if (loaded) del_curterm(cur_term);
  if (saved) {
    setenv("TERM", before.c_str(), 1);
  } else {
    unsetenv("TERM");
  }
  return refusal;
}

TEST(TerminalType, TerminalsWithCursorAddressingAreTaken) {
  for (const char* type : {"xterm-256color", "linux", "vt100", "screen"}) {
    EXPECT_EQ(RefusalFor(type), std::nullopt) << type;
  }
}

TEST(TerminalType, UnknownTypesAndThoseThatCannotPlaceTheCursorAreRefusedByName) {
  for (const char* type : {"dumb", "no-such-terminal", ""}) {
    std::optional<std::string> refusal = RefusalFor(type);
    ASSERT_TRUE(refusal.has_value()) << type;
    EXPECT_NE(refusal->find(std::string("(TERM=") + type + ")"), std::string::npos) << *refusal;
  }
}

TEST(TerminalType, ControlBytesInTheTypeAreShownNotSent) {
  // The literal is split after \x9b because a hex escape would otherwise take in the 2 as another
  // digit. The backslash at the end is expected as \x5c, so it cannot be mistaken for the start of
  // an escape in the message.
  std::optional<std::string> refusal = RefusalFor(
      "\x1b]0;owned\x07\x9b"
      "2J\\");
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("(TERM=\\x1b]0;owned\\x07\\x9b2J\\x5c)"), std::string::npos) << *refusal;
  for (unsigned char byte : *refusal) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << int(byte);
}

}  // namespace
