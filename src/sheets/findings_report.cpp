// What golf-import says, as the terminal may be sent it.

#include "sheets/findings_report.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "text/text_rules.h"

std::string ShownToTerminal(const std::string& text) {
  std::string out;
  auto escape = [&out](unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    out += escaped;
  };
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A run of printable ASCII, most of any line, is taken as it is.
    size_t plain = i;
    while (plain < text.size() && static_cast<unsigned char>(text[plain]) >= 0x20 &&
           static_cast<unsigned char>(text[plain]) < 0x7F) {
      ++plain;
    }
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) {
        escape(lead);
      } else {
        out += static_cast<char>(lead);
      }
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    bool sound = length > 0 && lead < 0xF5 && i + length <= text.size();
    for (size_t k = 1; sound && k < length; ++k)
      sound = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // Overlong three- and four-byte forms are caught by their second byte; C1 is U+0080-U+009F.
    if (sound && length == 3 && lead == 0xE0)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0xA0;
    if (sound && length == 4 && lead == 0xF0)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0x90;
    if (sound && length == 2 && lead == 0xC2)
      sound = static_cast<unsigned char>(text[i + 1]) >= 0xA0;
    if (!sound) {
      // A C1 control is two bytes, both shown; anything else that is not UTF-8, byte by byte.
      const size_t bytes = (length == 2 && lead == 0xC2 && i + 1 < text.size()) ? 2 : 1;
      for (size_t k = 0; k < bytes; ++k) escape(static_cast<unsigned char>(text[i + k]));
      i += bytes;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  return out;
}

void ImportReport::Finding(const ::Finding& f, bool note) {
  std::string text = "golf-import: " + f.File;
  if (f.Line > 0) text += ':' + std::to_string(f.Line);
  text += note ? ": note: " : ": ";
  if (!f.Golfer.empty()) text += f.Golfer + ": ";
  if (!f.Column.empty()) text += f.Column + ": ";
  Entries.push_back({f.Line, false, text + f.Message});
}

void ImportReport::Print(std::ostream& out, std::ostream& err) {
  // Findings of the file as a whole come last, after the golfers.
  std::stable_sort(Entries.begin(), Entries.end(), [](const Entry& a, const Entry& b) {
    return (a.Line == 0 ? LONG_MAX : a.Line) < (b.Line == 0 ? LONG_MAX : b.Line);
  });
  for (const Entry& entry : Entries) {
    if (entry.ToOut) {
      out << ShownToTerminal(entry.Text) << "\n";
    } else {
      out.flush();
      err << ShownToTerminal(entry.Text) << "\n";
    }
  }
  out.flush();
}

std::string RefusedLine(int golfers, size_t refusals, size_t held, bool missing) {
  std::string text = "golf-import: ";
  if (golfers > 0) {
    text += Counted(golfers, "golfer", "golfers") + " refused, " +
            Counted(long(refusals), "reason", "reasons");
  } else {
    text += Counted(long(refusals), "refusal", "refusals");
  }
  return text + "; nothing was written (" +
         (missing ? std::string("there is no GOLF.DAT here")
                  : "GOLF.DAT holds " + std::to_string(held)) +
         ")\n";
}
