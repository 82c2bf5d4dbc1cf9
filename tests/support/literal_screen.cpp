/*
 * Checks a screen against a picture written as text and explains each difference in a test
 * failure. ReadPicture parses the text into a Picture, Shown turns a ScreenModel into a
 * ShownScreen, and Compared holds one against the other. SameScreen builds its Picture from a
 * second screen instead, so both kinds of check share one report. Compared indexes rows and
 * columns without checking them, so its callers must first make sure that the sizes and row
 * numbers fit. A picture that cannot be parsed fails the test before anything is compared.
 */
#include "support/literal_screen.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace {

// Gives one code point per glyph, so that string positions are screen columns.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 is a continuation byte with no lead. A sequence cut off by the end of the text is
    // treated alike, which keeps the loop below within bounds. Only one byte is skipped, so
    // decoding picks up again at the next one.
    if (length == 0 || i + length > text.size()) {
      out += U'\uFFFD';  // shown as such in the report, so a stray byte is easy to spot
      ++i;
      continue;
    }
    // The shift leaves just the payload bits of the lead byte. For E2 94 82 the length is 3 and
    // the mask 0x0F, giving 2; the next two bytes make it 0x94 and then 0x2502, the vertical box
    // line.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = point << 6 | (text[i + k] & 0x3F);
    out += point;
    i += length;
  }
  return out;
}

std::string EncodeUtf8(const std::u32string& points) {
  std::string out;
  for (char32_t point : points) AppendUtf8(out, point);
  return out;
}

// One screen row as expected, and the colours of the cells that are checked.
struct PictureRow {
  int Row;
  std::u32string Glyphs;
  std::string Colours;  // a letter per checked cell, blank for the others; empty: none checked
};

// A nonempty Error means the other fields are not to be used. The cursor's row and column are set
// together, and when they are empty the cursor is not checked.
struct Picture {
  std::vector<PictureRow> Rows;
  std::optional<int> CursorRow, CursorColumn;
  std::string Error;
};

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(' ') == line.npos;
}

// Tells lines apart by their marks: a final '|' makes a screen row, a '^' makes a cursor line, and
// whatever else remains is a colour line. Marks belong to the nearest row above them.
Picture ReadPicture(int firstRow, int lastRow, std::string_view text, const ColourKey& colours) {
  std::vector<std::string_view> lines;
  // The <= lets a text that ends in a newline yield one last empty line; it is trimmed below, as
  // is the empty line after the opening of a raw string.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && IsBlankLine(lines.back())) lines.pop_back();

  Picture p;
  // Line numbers in errors count from the first line left after trimming, not from the start of
  // the literal.
  auto fail = [&](size_t line, const std::string& what) {
    p.Error = "picture line " + std::to_string(line + 1) + ": " + what;
    return p;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // This is the ASCII bar. The box-drawing bar ends in byte 0x82 in UTF-8, so a row's own border
    // is not taken for the closing mark.
    if (!line.empty() && line.back() == '|') {
      PictureRow row{firstRow + static_cast<int>(p.Rows.size()),
                     DecodeUtf8(line.substr(0, line.size() - 1)), ""};
      // Counts code points, not bytes: a box-drawing glyph takes three bytes but fills one column.
      if (row.Glyphs.size() != ScreenColumns) {
        return fail(i, "a row needs 80 glyphs before its '|', this one has " +
                           std::to_string(row.Glyphs.size()));
      }
      // Keeps Compared inside the screen. With firstRow 24 and lastRow 25, a third row would be
      // number 26 and is refused here.
      if (row.Row > lastRow) {
        return fail(i, "the picture runs below row " + std::to_string(lastRow));
      }
      p.Rows.push_back(row);
      continue;
    }
    if (p.Rows.empty()) return fail(i, "a mark line needs a row above it");
    if (line.size() > ScreenColumns) return fail(i, "a mark line is longer than 80 columns");
    const size_t caret = line.find('^');
    // Any '^' makes this a cursor line, so '^' cannot serve as a colour letter.
    if (caret != line.npos) {
      if (line.find_first_not_of(" ^") != line.npos || line.find('^', caret + 1) != line.npos) {
        return fail(i, "a cursor line holds blanks and one '^'");
      }
      if (p.CursorRow) return fail(i, "the cursor is marked twice");
      p.CursorRow = p.Rows.back().Row;
      // The index counts from 0 and columns from 1, so a '^' after nine blanks marks column 10.
      p.CursorColumn = static_cast<int>(caret) + 1;
      continue;
    }
    for (char letter : line) {
      // A letter missing from the key is an error here, because Compared would pass over its cell
      // without checking it.
      if (letter != ' ' && !colours.count(letter)) {
        return fail(i, std::string("no colours for the letter '") + letter + "'");
      }
    }
    if (!p.Rows.back().Colours.empty()) return fail(i, "a row has two colour lines");
    p.Rows.back().Colours = std::string(line);
  }
  if (p.Rows.empty()) p.Error = "the picture has no rows";
  return p;
}

// If two letters share a pair, the one that sorts first is returned, as the map is walked in key
// order.
char LetterFor(const CellColours& cell, const ColourKey& colours) {
  for (const auto& [letter, pair] : colours) {
    if (pair == cell) return letter;
  }
  return '?';
}

CellColours ColoursOf(const Cell& cell) {
  return {cell.Foreground, cell.Background};
}

// Report lines open with 12 characters, such as two blanks, "expected", a blank and '|'. Column 1
// thus needs 12 blanks before the '^', which is 11 + 1.
std::string Marker(int column) {
  return std::string(11 + column, ' ') + "^";
}

// The colours a letter stands for; a letter the key lacks (the '?' of a report) for none.
std::optional<CellColours> ColoursOf(char letter, const ColourKey& colours) {
  auto found = colours.find(letter);
  if (found == colours.end()) return std::nullopt;
  return found->second;
}

// Each row, colour line and cursor of the picture held against the screen.
testing::AssertionResult Compared(const ShownScreen& screen, const Picture& p,
                                  const ColourKey& colours) {
  // Differences are gathered over all the rows, so one run shows them together. An empty report at
  // the end means success.
  std::ostringstream report;
  for (const PictureRow& expected : p.Rows) {
    const std::u32string& actual = screen.Glyphs[expected.Row - 1];
    const std::vector<CellColours>& cells = screen.Colours[expected.Row - 1];
    if (actual != expected.Glyphs) {
      // The search needs no bound: both strings are 80 glyphs long and already known to differ.
      int column = 1;
      while (actual[column - 1] == expected.Glyphs[column - 1]) ++column;
      report << "row " << expected.Row << " differs from column " << column << ":\n"
             << "  expected |" << EncodeUtf8(expected.Glyphs) << "|\n"
             << "  actual   |" << EncodeUtf8(actual) << "|\n"
             << Marker(column) << "\n";
    }
    if (expected.Colours.empty()) continue;
    std::string letters;
    int first = 0;
    for (int c = 1; c <= ScreenColumns; ++c) {
      const CellColours& cell = cells[c - 1];
      // Cells past the end of a short colour line count as blank, so "nnn" checks columns 1 to 3
      // only.
      const char want =
          c <= static_cast<int>(expected.Colours.size()) ? expected.Colours[c - 1] : ' ';
      const std::optional<CellColours> pair = ColoursOf(want, colours);
      // Shows the actual colour only where one was expected, so this line can be read directly
      // against the expected one.
      letters += want == ' ' ? ' ' : LetterFor(cell, colours);
      if (pair && *pair != cell && first == 0) first = c;
    }
    while (!letters.empty() && letters.back() == ' ') letters.pop_back();
    if (first != 0) {
      // The raw numbers are given as well, since a pair outside the key appears only as '?' in the
      // letters.
      const CellColours& cell = cells[first - 1];
      report << "row " << expected.Row << " colours differ from column " << first
             << " (there foreground " << cell.Foreground << " on background " << cell.Background
             << "; '?' is a pair the colour key lacks):\n"
             << "  expected  " << expected.Colours << "\n"
             << "  actual    " << letters << "\n"
             << Marker(first) << "\n";
    }
  }
  if (p.CursorRow && (screen.CursorRow != *p.CursorRow || screen.CursorColumn != *p.CursorColumn)) {
    report << "cursor expected at row " << *p.CursorRow << ", column " << *p.CursorColumn
           << "; it is at row " << screen.CursorRow << ", column " << screen.CursorColumn << "\n";
  }
  if (report.str().empty()) return testing::AssertionSuccess();
  // front and back need at least one row, which ReadPicture insists on and SameScreen always
  // supplies.
  return testing::AssertionFailure() << "the screen (rows " << p.Rows.front().Row << " to "
                                     << p.Rows.back().Row << ") differs:\n"
                                     << report.str();
}

}  // namespace

ShownScreen Shown(const ScreenModel& screen) {
  ShownScreen shown;
  for (int r = 1; r <= ScreenRows; ++r) {
    std::u32string& glyphs = shown.Glyphs.emplace_back();
    std::vector<CellColours>& cells = shown.Colours.emplace_back();
    for (int c = 1; c <= ScreenColumns; ++c) {
      // Cells hold CP437 codes while pictures are Unicode, so glyphs are converted here before the
      // two can be compared.
      glyphs += Cp437ToUnicode(screen.At(r, c).Char);
      cells.push_back(ColoursOf(screen.At(r, c)));
    }
  }
  shown.CursorRow = screen.CursorRow;
  shown.CursorColumn = screen.CursorColumn;
  return shown;
}

const ColourKey& ProgramColours() {
  // Built once and kept until the program ends, so the reference stays valid wherever it is used
  // as a default argument.
  static const ColourKey key = {{'n', {7, 0}}, {'r', {0, 7}}, {'b', {0, 1}}};
  return key;
}

testing::AssertionResult ScreenMatches(const ShownScreen& screen, int firstRow,
                                       std::string_view picture, const ColourKey& colours) {
  // Taken from the screen itself, since a shown screen may have a different number of rows from
  // the model.
  const int rows = static_cast<int>(screen.Glyphs.size());
  if (firstRow < 1 || firstRow > rows) {
    return testing::AssertionFailure() << "no screen row " << firstRow;
  }
  // Each row's width is checked before Compared runs, because it reads 80 columns from every row
  // it visits.
  for (const std::u32string& row : screen.Glyphs) {
    if (row.size() != ScreenColumns) {
      return testing::AssertionFailure()
             << "the screen is " << row.size() << " columns wide; a picture is 80";
    }
  }
  const Picture p = ReadPicture(firstRow, rows, picture, colours);
  if (!p.Error.empty()) return testing::AssertionFailure() << p.Error;
  return Compared(screen, p, colours);
}

testing::AssertionResult ScreenMatches(const ScreenModel& screen, int firstRow,
                                       std::string_view picture, const ColourKey& colours) {
  return ScreenMatches(Shown(screen), firstRow, picture, colours);
}

testing::AssertionResult ScreenMatches(const ScreenModel& screen, std::string_view picture,
                                       const ColourKey& colours) {
  return ScreenMatches(screen, 1, picture, colours);
}

testing::AssertionResult SameScreen(const ScreenModel& actual, const ScreenModel& expected,
                                    Checked what, const ColourKey& colours) {
  // Pairs the key has no letter for are compared too, under digits of their own.
  ColourKey key = colours;
  // The first unknown pair becomes '0', the next '1', up to '9'. Once added, a pair is found by
  // LetterFor and takes no second digit. A key passed in should not use digits itself, as its
  // entries would be replaced.
  char digit = '0';
  for (const auto& row : expected.Cells) {
    for (const Cell& cell : row) {
      if (LetterFor(ColoursOf(cell), key) == '?' && digit <= '9') {
        key[digit++] = {cell.Foreground, cell.Background};
      }
    }
  }
  // The cursor fields stay empty, so the cursor positions of the two screens are not compared.
  Picture p;
  for (int r = 1; r <= ScreenRows; ++r) {
    PictureRow row{r, {}, {}};
    for (int c = 1; c <= ScreenColumns; ++c) {
      row.Glyphs += Cp437ToUnicode(expected.At(r, c).Char);
      // For Checked::Glyphs the colour string stays empty, which Compared takes to mean that the
      // row's colours are not checked.
      if (what == Checked::GlyphsAndColours) {
        row.Colours += LetterFor(ColoursOf(expected.At(r, c)), key);
      }
    }
    p.Rows.push_back(row);
  }
  return Compared(Shown(actual), p, key);
}
