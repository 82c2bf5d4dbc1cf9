#include "sheets/sheet_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include "text/cp437.h"

namespace {

struct Marked {
  std::string_view Mark;
  const char* Encoding;
  const char* Shown;
};

// UTF-32's marks first: the little-endian one begins as UTF-16's does.
constexpr Marked Marks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", "UTF-32"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE", "UTF-32"},
    {std::string_view("\xFF\xFE", 2), "UTF-16LE", "UTF-16"},
    {std::string_view("\xFE\xFF", 2), "UTF-16BE", "UTF-16"},
};

// The reader takes its sheet beside the bytes it was converted from, so the UTF-8 may be only a
// little larger than they are: the import's memory stays within its bound of the input's size.
constexpr size_t LargerByAtMost = 4u << 20;

// The bytes converted from encoding to UTF-8 by glibc's iconv: measured first, then written
// into a string of that size, so a large sheet costs its UTF-8 once. Nothing, with the offset
// of the first byte that is not of the encoding in bad, when some is not; nothing, with the
// size measured, when that is more than LargerByAtMost over the bytes'.
std::optional<std::string> Converted(std::string_view bytes, const char* encoding, size_t& bad,
                                     size_t& size) {
  iconv_t cd = iconv_open("UTF-8", encoding);
  if (cd == iconv_t(-1)) {
    bad = 0;
    return std::nullopt;
  }
  std::string out;
  bool sound = true;
  for (int pass = 0; pass < 2 && sound; ++pass) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char scratch[16384];
    size_t written = 0;
    while (inLeft > 0) {
      char* to = pass == 0 ? scratch : out.data() + written;
      size_t toLeft = pass == 0 ? sizeof scratch : out.size() - written;
      const size_t room = toLeft;
      const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
      written += room - toLeft;
      if (done != size_t(-1)) continue;
      if (errno == E2BIG && pass == 0) continue;
      // EILSEQ, or EINVAL for a character cut off at the end.
      bad = bytes.size() - inLeft;
      sound = false;
      break;
    }
    if (sound) size = written;
    if (pass == 0 && sound && written > bytes.size() + LargerByAtMost) break;
    if (pass == 0 && sound) out.resize(written);
  }
  iconv_close(cd);
  if (!sound || out.size() != size) return std::nullopt;
  return out;
}

// Whether bytes hold anything but UTF-8, and whether they hold any UTF-8 beyond ASCII.
void Utf8Shape(std::string_view bytes, bool& other, bool& utf8) {
  other = utf8 = false;
  for (size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    if (DecodeUtf8(bytes, at)) {
      utf8 = true;
    } else {
      other = true;
    }
  }
}

std::string Megabytes(size_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

std::string TooLarge(const char* encoding, size_t bytes, size_t size) {
  return std::string("too large to be read as ") + encoding + ": as UTF-8 it takes " +
         Megabytes(size) + ", more than its own " + Megabytes(bytes) +
         " and 4 MB; save the sheet as CSV UTF-8";
}

// The first text of a sheet beyond ASCII, with its line, for the note that says how it was
// read: whoever sees "Müller" read wrong knows to save the sheet again.
std::string FirstLetters(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  if (at == text.size()) return "";
  constexpr std::string_view Ends = ",;\t\"\r\n";
  size_t begin = text.find_last_of(Ends, at);
  begin = begin == std::string_view::npos ? 0 : begin + 1;
  size_t end = text.find_first_of(Ends, at);
  if (end == std::string_view::npos) end = text.size();
  if (end - begin > 40) end = begin + 40;
  while (end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  long line = 1;
  for (size_t i = 0; i < begin; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++line;
  }
  return "; the first so read, line " + std::to_string(line) + ": \"" +
         std::string(text.substr(begin, end - begin)) + "\"";
}

}  // namespace

SheetEncoding SheetAsUtf8(std::string_view bytes) {
  SheetEncoding sheet;
  for (const Marked& marked : Marks) {
    if (bytes.substr(0, marked.Mark.size()) != marked.Mark) continue;
    size_t bad = 0;
    size_t size = 0;
    sheet.Text = Converted(bytes.substr(marked.Mark.size()), marked.Encoding, bad, size);
    if (!sheet.Text && size > 0) {
      sheet.Problem = TooLarge(marked.Shown, bytes.size(), size);
    } else if (!sheet.Text) {
      sheet.Problem = std::string("not ") + marked.Shown + " as its byte-order mark says (byte " +
                      std::to_string(bad + marked.Mark.size() + 1) +
                      " is not; save the sheet as CSV UTF-8)";
    }
    // JSON is UTF-8 by its standard: not read as a CSV sheet.
    const size_t first = sheet.Text ? sheet.Text->find_first_not_of(" \t\r\n") : 0;
    if (sheet.Text && first != std::string::npos && (*sheet.Text)[first] == '[') {
      sheet.Text.reset();
      sheet.Problem = std::string("JSON in ") + marked.Shown +
                      ", which JSON never is: save it as UTF-8, as its standard says";
    }
    return sheet;
  }
  bool other = false;
  bool utf8 = false;
  Utf8Shape(bytes, other, utf8);
  // UTF-8 beside other bytes is a sheet of mixed texts: no one reading is right for all.
  if (!other || utf8) return sheet;
  size_t bad = 0;
  size_t size = 0;
  sheet.Text = Converted(bytes, "WINDOWS-1252", bad, size);
  if (!sheet.Text && size > 0)
    sheet.Problem = "not UTF-8, and " + TooLarge("Windows-1252", bytes.size(), size);
  if (!sheet.Text) return sheet;
  sheet.Note =
      "read as Windows-1252: the sheet is not UTF-8 text, and every byte of it is a "
      "Windows-1252 character, as Excel's \"CSV (Comma delimited)\" writes them" +
      FirstLetters(*sheet.Text);
  return sheet;
}

bool SheetTextOf(std::string_view& text, std::string& converted, const std::string& name,
                 std::vector<Finding>& refusals, std::vector<Finding>& notes) {
  SheetEncoding encoding = SheetAsUtf8(text);
  if (!encoding.Problem.empty()) {
    refusals.push_back({name, 0, "", encoding.Problem});
    return false;
  }
  if (!encoding.Note.empty()) notes.push_back({name, 0, "", encoding.Note});
  if (encoding.Text) {
    converted = std::move(*encoding.Text);
    text = converted;
  }
  return true;
}
