#include "console/line_editor.h"

#include <algorithm>
#include <vector>

#include "console/keys.h"
#include "console/screen_ops.h"

namespace {

struct Spot {
  int Row = 1;
  int Column = 1;
  bool BeyondEnd = false;
};

struct Entry {
  std::string Text;
  size_t Cursor = 0;    // index into Text, 0 to its length
  size_t Shown = 0;     // characters on screen, so that shortening blanks the rest
  bool Insert = false;  // overwrite at first
  Spot Start;
};

Spot Here(const Console& con) {
  return {con.Model.CursorRow, con.Model.CursorColumn, con.Model.CursorBeyondEnd};
}

void GoTo(Console& con, const Spot& spot) {
  con.Model.CursorRow = spot.Row;
  con.Model.CursorColumn = spot.Column;
  con.Model.CursorBeyondEnd = spot.BeyondEnd;
}

// Rows 1 to 24 moved up if the screen scrolled since before; the recorded spots follow them.
void FollowScroll(const Console& con, int before, std::vector<Spot>& spots) {
  if (con.ScrollCount == before) return;
  for (Spot& s : spots) {
    if (s.Row <= 24) s.Row = s.Row > 1 ? s.Row - 1 : 1;
  }
}

void WriteTracked(Console& con, uint8_t c, std::vector<Spot>& spots) {
  int before = con.ScrollCount;
  ScreenWriteChar(con, c);
  FollowScroll(con, before, spots);
}

// Draws the entry from its start and puts the cursor at its editing position.
void Render(Console& con, Entry& e) {
  GoTo(con, e.Start);
  std::vector<Spot> spots;  // where each character went, then where the next one would go
  spots.reserve(e.Text.size() + 1);
  for (unsigned char c : e.Text) {
    // The spot of a character is where it lands, after any wrap.
    if (con.Model.CursorBeyondEnd) {
      int before = con.ScrollCount;
      ScreenEndLine(con);
      FollowScroll(con, before, spots);
    }
    spots.push_back(Here(con));
    WriteTracked(con, c, spots);
  }
  spots.push_back(Here(con));
  for (size_t i = e.Text.size(); i < e.Shown; ++i) WriteTracked(con, ' ', spots);
  e.Shown = e.Text.size();
  con.LastEntry.Widest = std::max(con.LastEntry.Widest, e.Text.size());
  e.Start = e.Text.empty() ? spots.back() : spots.front();
  GoTo(con, spots[e.Cursor]);
}

}  // namespace

std::optional<std::string> EditLine(Console& con) {
  Entry e;
  e.Start = Here(con);
  con.LastEntry = {e.Start.Row, e.Start.Column, e.Start.BeyondEnd, con.ScrollCount, 0};
  const int shapeFirst = con.Model.CursorFirstLine;
  const int shapeLast = con.Model.CursorLastLine;
  for (;;) {
    std::string key;
    while ((key = PollKey(con)).empty()) WaitForKey(con);
    if (key == EnterKey) break;
    if (key == EscKey) {
      e.Text.clear();
      e.Cursor = 0;
      Render(con, e);
      con.Model.CursorFirstLine = shapeFirst;
      con.Model.CursorLastLine = shapeLast;
      return std::nullopt;
    }
    if (key == CtrlCKey) {
      e.Cursor = e.Text.size();
      Render(con, e);
      throw BreakRequested{};
    }
    if (key == BackspaceKey) {
      if (e.Cursor > 0) e.Text.erase(--e.Cursor, 1);
    } else if (IsExtendedKey(key)) {
      switch (static_cast<uint8_t>(key[1])) {
        case scan::Left:
          if (e.Cursor > 0) --e.Cursor;
          break;
        case scan::Right:
          if (e.Cursor < e.Text.size()) ++e.Cursor;
          break;
        case scan::Home:
          e.Cursor = 0;
          break;
        case scan::End:
          e.Cursor = e.Text.size();
          break;
        case scan::Del:
          if (e.Cursor < e.Text.size()) e.Text.erase(e.Cursor, 1);
          break;
        case scan::Ins:  // a block cursor shows insert mode
          e.Insert = !e.Insert;
          con.Model.CursorFirstLine = e.Insert ? 0 : shapeFirst;
          con.Model.CursorLastLine = e.Insert ? 13 : shapeLast;
          break;
        default:
          Beep(con);
          break;
      }
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) {
      bool grows = e.Insert || e.Cursor == e.Text.size();
      if (grows && e.Text.size() >= MaxEntryLength) {
        Beep(con);
      } else if (grows) {
        e.Text.insert(e.Cursor++, 1, key[0]);
      } else {
        e.Text[e.Cursor++] = key[0];
      }
    } else {
      Beep(con);
    }
    Render(con, e);
  }
  e.Cursor = e.Text.size();
  Render(con, e);
  con.Model.CursorFirstLine = shapeFirst;
  con.Model.CursorLastLine = shapeLast;
  return e.Text;
}
