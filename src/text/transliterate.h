#pragma once

#include <optional>
#include <string>

// The nearest code-page-437 text for a character the code page lacks, as glibc's iconv
// transliterates it (//TRANSLIT) in the C.UTF-8 locale, whatever locale the program runs in:
// "ł" gives "l", "Ó" gives "O", "Œ" gives "OE". Nothing for a character it knows no letters for
// (an emoji), or when the system lacks that locale.
std::optional<std::string> NearestCp437(char32_t codePoint);
