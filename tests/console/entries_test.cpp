/*
 * Runs InputNumber, InputText and InputLine against a scripted keyboard and then reads the screen
 * model. Keys are queued on the device first, the input call takes them from there, and the test
 * compares the returned value, the text left in con.Model and often the cursor. The Entries tests
 * start with marked rows below the prompt, so that a skipped row can be told from a written one.
 * The LineEditor tests start on a blank screen and look at editing keys, the length limit and
 * scrolling.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/line_editor.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

// The device is declared before the console because members are initialised in that order and con
// is built from it. Some loops call SetUp again to give the next case the same screen.
struct Entries : ::testing::Test {
  ScriptedDevice device;
  Console con{device};
  void SetUp() override {
    ClearScreen(con);
    // Something on the rows below the entry, to show what is overwritten and what is kept.
    for (int r = 9; r <= 14; ++r) {
      // The marks must reach row 14: the longest entry tested ends on row 11, which puts its "Redo
      // from start" on row 14.
      MoveCursor(con, r, 1);
      PrintText(con, Channel::Screen, std::string(30, '#'), Ending::NewLine);
    }
    MoveCursor(con, 8, 7);
  }
  std::string Row(int r) { return TextAt(con.Model, r, 1, 30); }
};

// What Row gives once text is written over the marks. The text may have at most 30 characters, or
// the unsigned subtraction wraps and the string constructor throws.
std::string Padded(const std::string& text) {
  return text + std::string(30 - text.size(), '#');
}

}  // namespace

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; an empty entry counts as 0 and
// is not refused.
TEST_F(Entries, InputNumberTakesOneRoundedNumber) {
  struct Case {
    const char* Typed;
    int16_t Number;
  } cases[] = {{"2.5", 2}, {"3.5", 4}, {"", 0}, {"  -17  ", -17}, {"1E2", 100}, {"32767", 32767}};
  for (const Case& c : cases) {
    MoveCursor(con, 8, 7);
    Queue(device, KeyScript().Line(c.Typed));
    EXPECT_EQ(InputNumber(con, "Count", true), c.Number) << c.Typed;
    EXPECT_EQ(con.Model.CursorRow, 9);
    EXPECT_EQ(con.Model.CursorColumn, 1);
  }
  // The last case, 32767, is still on the row: columns 7 to 14 hold the prompt, the "? " that the
  // true argument asks for, and the first digit.
  EXPECT_EQ(TextAt(con.Model, 8, 7, 14), "Count? 3");
}

TEST_F(Entries, OverflowIsReportedBelowTheSkippedRowAndTheNumberAskedAgain) {
  Queue(device, KeyScript().Line("40000").Line("12"));
  EXPECT_EQ(InputNumber(con, "Score:", false), 12);
  EXPECT_EQ(TextAt(con.Model, 8, 7, 17), "Score:40000");
  EXPECT_EQ(Row(9), std::string(30, '#'));  // skipped, unchanged
  EXPECT_EQ(Row(10), Padded("Overflow"));
  EXPECT_EQ(Row(11), Padded("Redo from start"));
  EXPECT_EQ(Row(12), Padded("Score:12"));
  EXPECT_EQ(con.Model.CursorRow, 13);
}

// Past a double's range: too large is out of range as 40000 is, too small is 0.
TEST_F(Entries, ANumberPastADoubleIsOverflowOrZero) {
  // An entry holds at most 255 characters: the digits take an exponent to pass a double.
  const std::string digits400 = std::string(250, '9') + "e150";
  struct Case {
    std::string Typed;
    bool Overflow;
  } cases[] = {{"1e400", true},   {"-1e400", true},   {digits400, true},     {"1.8E308", true},
               {"1e-400", false}, {"-1e-400", false}, {"0.0000e999", false}, {"4.9e-324", false}};
  for (const Case& c : cases) {
    SetUp();
    Queue(device, c.Overflow ? KeyScript().Line(c.Typed).Line("12") : KeyScript().Line(c.Typed));
    const std::optional<int16_t> number = InputNumber(con, "Score:", false);
    // The prompt and the entry from column 7 of row 8 on, over as many rows as they take.
    const int last = 8 + (6 + int(c.Typed.size()) - 74 + 79) / 80;
    // "1e400" gives last = 8 + 16 / 80 = 8. The 254 characters of digits400 and the prompt overrun
    // the 74 columns left on row 8 by 186, so last = 8 + 265 / 80 = 11.
    if (c.Overflow) {
      EXPECT_EQ(number, 12) << c.Typed;
      EXPECT_EQ(Row(last + 1), std::string(30, '#')) << c.Typed;
      EXPECT_EQ(Row(last + 2), Padded("Overflow")) << c.Typed;
      EXPECT_EQ(Row(last + 3), Padded("Redo from start")) << c.Typed;
    } else {
      EXPECT_EQ(number, 0) << c.Typed;
      EXPECT_EQ(Row(10), std::string(30, '#')) << c.Typed;
    }
  }
}

// Unlike an overflow, this prints one message row, so the prompt returns on row 11 and not 12.
TEST_F(Entries, TextAfterTheNumberIsRedoFromStart) {
  for (const char* bad : {"12abc", "1,2", "abc", "- 4"}) {
    SetUp();
    Queue(device, KeyScript().Line(bad).Line("7"));
    EXPECT_EQ(InputNumber(con, "N:", false), 7) << bad;
    EXPECT_EQ(Row(9), std::string(30, '#')) << bad;
    EXPECT_EQ(Row(10), Padded("Redo from start")) << bad;
    EXPECT_EQ(Row(11), Padded("N:7")) << bad;
  }
}

TEST_F(Entries, InputTextTakesOneItem) {
  struct Case {
    const char* Typed;
    const char* Text;
  } cases[] = {{"  word  ", "word"},
               {"\"a, b\"", "a, b"},
               {"  \" x \"  ", " x "},
               {"\"open quote", "open quote"},
               {"", ""},
               {"two words", "two words"}};
  for (const Case& c : cases) {
    MoveCursor(con, 8, 7);
    Queue(device, KeyScript().Line(c.Typed));
    EXPECT_EQ(InputText(con, "Choice", false), c.Text) << c.Typed;
  }
}

TEST_F(Entries, InputTextRefusesAnUnquotedCommaAndTextAfterAQuote) {
  for (const char* bad : {"a,b", "\"a\" b"}) {
    SetUp();
    Queue(device, KeyScript().Line(bad).Line("ok"));
    EXPECT_EQ(InputText(con, "T", true), "ok") << bad;
    EXPECT_EQ(Row(10), Padded("Redo from start")) << bad;
  }
}

TEST_F(Entries, InputLineKeepsTheEntryAsTyped) {
  Queue(device, KeyScript().Line("  Smith, J.  "));
  EXPECT_EQ(InputLine(con, " (3)   Last Name: "), "  Smith, J.  ");
  EXPECT_EQ(TextAt(con.Model, 8, 7, 37), " (3)   Last Name:   Smith, J.  ");
}

// Esc gives nullopt, which callers can tell from an empty entry (0 or ""), and blanks what was
// typed while the prompt stays.
TEST_F(Entries, EscEndsAnyEntryAtOnce) {
  Queue(device, KeyScript().Text("abc").Key(keys::Esc));
  EXPECT_EQ(InputLine(con, "Key: "), std::nullopt);
  EXPECT_EQ(TextAt(con.Model, 8, 7, 14), "Key:    ");

  Queue(device, KeyScript().Text("12").Key(keys::Esc));
  EXPECT_EQ(InputNumber(con, "N", false), std::nullopt);

  Queue(device, KeyScript().Text("ab").Key(keys::Esc));
  EXPECT_EQ(InputText(con, "T", false), std::nullopt);

  Queue(device, KeyScript().Line("5"));
  EXPECT_EQ(InputNumber(con, "N", false), 5);
}

TEST_F(Entries, CtrlCInAnEntryIsABreak) {
  Queue(device, KeyScript().Text("ab\x03"));
  EXPECT_THROW(InputLine(con, "Key: "), BreakRequested);
}

TEST(LineEditor, EditingKeys) {
  using namespace keys;
  struct Case {
    const char* Name;
    KeyScript Keys;
    const char* Entry;
  } cases[] = {
      {"backspace", {"a", "b", "c", Backspace, "d"}, "abd"},
      {"backspace at the start", {Backspace, "x"}, "x"},
      {"overwrite at first", {"a", "b", "c", Left, Left, "X"}, "aXc"},
      {"insert", {"a", "c", Left, Ins, "b"}, "abc"},
      {"insert toggles back", {"a", "c", Left, Ins, Ins, "b"}, "ab"},
      {"home and end", {"b", "c", Home, Ins, "a", End, "d"}, "abcd"},
      {"delete", {"a", "b", "c", Home, Del, Right, Del}, "b"},
      {"right stops at the end", {"a", Right, Right, "b"}, "ab"},
      {"left stops at the start", {"a", Left, Left, "b"}, "b"},
  };
  for (const Case& c : cases) {
    ScriptedDevice device;
    Console con{device};
    ClearScreen(con);
    MoveCursor(con, 5, 1);
    Queue(device, c.Keys + KeyScript{Enter});
    EXPECT_EQ(InputLine(con, ""), c.Entry) << c.Name;
    // Reading six columns also shows that characters removed from the entry are gone from the
    // screen.
    EXPECT_EQ(TextAt(con.Model, 5, 1, 6),
              std::string(c.Entry) + std::string(6 - strlen(c.Entry), ' '))
        << c.Name;
  }
}

TEST(LineEditor, At255CharactersAFurtherKeyRingsTheBellAndIsIgnored) {
  ScriptedDevice device;
  Console con{device};
  ClearScreen(con);
  MoveCursor(con, 5, 1);
  Queue(device, KeyScript()
                    .Text(std::string(255, 'k'))
                    .Text("X")
                    .Key(keys::Home)
                    .Text("o")  // overwriting does not lengthen the entry
                    .Key(keys::Enter));
  EXPECT_EQ(InputLine(con, ""), "o" + std::string(254, 'k'));
  EXPECT_EQ(device.Beeps, 1);
  // The entry ran over four rows: 80 + 80 + 80 + 15.
  EXPECT_EQ(TextAt(con.Model, 8, 1, 16), std::string(15, 'k') + " ");
  // Enter was pressed with the cursor back on row 5, yet the cursor goes below the entry's last
  // row, 8.
  EXPECT_EQ(con.Model.CursorRow, 9);
}

// From column 70, eleven characters fit on row 24 and "BCDE" wraps; Backspace then takes the E.
// The two scrolls move the halves up to rows 22 and 23.
TEST(LineEditor, AnEntryThatReachesTheBottomScrollsWithTheScreen) {
  ScriptedDevice device;
  Console con{device};
  ClearScreen(con);
  MoveCursor(con, 24, 70);
  Queue(device, KeyScript().Text("0123456789ABCDE").Key(keys::Backspace).Key(keys::Enter));
  EXPECT_EQ(InputLine(con, ""), "0123456789ABCD");
  // One scroll when the entry wrapped, one more for the line end after it.
  EXPECT_EQ(TextAt(con.Model, 22, 70, 80), "0123456789A");
  EXPECT_EQ(TextAt(con.Model, 23, 1, 4), "BCD ");
  EXPECT_EQ(con.Model.CursorRow, 24);
}
