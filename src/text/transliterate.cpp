#include "text/transliterate.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <algorithm>

#include "text/cp437.h"

namespace {

// iconv takes its transliteration table from the thread's LC_CTYPE; the C and POSIX locales
// have none, so the one glibc ships with every system is set for the call alone.
locale_t TransliterationLocale() {
  static const locale_t locale = [] {
    for (const char* name : {"C.UTF-8", "C.utf8"}) {
      if (locale_t made = newlocale(LC_CTYPE_MASK, name, locale_t(0))) return made;
    }
    return locale_t(0);
  }();
  return locale;
}

}  // namespace

std::optional<std::string> NearestCp437(char32_t codePoint, char32_t next) {
  const locale_t locale = TransliterationLocale();
  if (locale == locale_t(0) || codePoint < 0x80) return std::nullopt;
  std::string in;
  AppendUtf8(in, codePoint);
  const locale_t previous = uselocale(locale);
  iconv_t convert = iconv_open("CP437//TRANSLIT", "UTF-8");
  std::string out(16, '\0');
  bool done = false;
  if (convert != iconv_t(-1)) {
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    done = iconv(convert, &from, &fromLeft, &to, &toLeft) != size_t(-1) && fromLeft == 0;
    out.resize(out.size() - toLeft);
    iconv_close(convert);
  }
  uselocale(previous);
  // A character the table does not know comes out as the locale's "?".
  if (!done || out.empty() || out.find('?') != std::string::npos) return std::nullopt;
  for (char c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  // A capital written as several letters takes the case of the letters after it: "Þórsdóttir"
  // as "Thórsdóttir", "ÞÓR" as "THÓR".
  const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (out.size() > 1 && std::all_of(out.begin(), out.end(), capital) && next != 0 &&
      iswlower_l(static_cast<wint_t>(next), locale)) {
    for (size_t k = 1; k < out.size(); ++k) out[k] = static_cast<char>(out[k] - 'A' + 'a');
  }
  return out;
}
