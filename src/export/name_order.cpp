/*
 * Orders names by ICU's root collation and finds the letter a name is listed under. Both work on
 * UTF-8 directly and fall back to plain bytes where ICU or the text fails them, so neither reports
 * an error.
 */
#include "export/name_order.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/utf8.h>

#include <string>

namespace {

// The root collation, opened once; nothing where ICU cannot open it, and then byte order.
UCollator* RootCollator() {
  // Opened at the first call and shared by all later ones; a failed opening is kept too and not
  // tried again.
  static UCollator* const collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("", &status);
    return U_FAILURE(status) ? nullptr : opened;
  }();
  return collator;
}

void AppendUtf8(std::string& out, UChar32 cp) {
  char bytes[U8_MAX_LENGTH];
  int32_t length = 0;
  UBool error = false;
  U8_APPEND(bytes, length, U8_MAX_LENGTH, cp, error);
  if (!error) out.append(bytes, static_cast<size_t>(length));
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  UCollator* collator = RootCollator();
  if (collator != nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size()), &status);
    if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
  }
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

std::string IndexLetter(std::string_view utf8) {
  const size_t at = utf8.find_first_not_of(' ');
  if (at == std::string_view::npos) return "";
  int32_t offset = static_cast<int32_t>(at);
  UChar32 cp = 0;
  U8_NEXT(utf8.data(), offset, static_cast<int32_t>(utf8.size()), cp);
  // U8_NEXT gives a negative value for ill-formed UTF-8; the single byte then stands as its own
  // letter.
  if (cp < 0) return std::string(utf8.substr(at, 1));
  // The first of its canonical decomposition is the letter without its accents.
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  UChar parts[8];
  const int32_t length =
      U_SUCCESS(status) ? unorm2_getDecomposition(nfd, cp, parts, 8, &status) : 0;
  // A character without a decomposition gives a negative length and stays as it is. For é the
  // parts are U+0065 and U+0301, so e is taken and E returned.
  if (U_SUCCESS(status) && length > 0) {
    UChar32 base = 0;
    int32_t k = 0;
    U16_NEXT(parts, k, length, base);
    cp = base;
  }
  std::string letter;
  AppendUtf8(letter, u_toupper(cp));
  return letter;
}
