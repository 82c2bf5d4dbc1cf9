#pragma once

#include <optional>
#include <string>

// The nearest code-page-437 text for a character the code page lacks, as glibc's iconv
// transliterates it (//TRANSLIT) in the C.UTF-8 locale, whatever locale the program runs in:
// "ł" gives "l", "Ó" gives "O", "Œ" gives "OE". Nothing for a character it knows no letters for
// (an emoji), or when the system lacks that locale. A capital written as several letters takes
// the case of next, the character after it ("Þ" before "ó" gives "Th", before "Ó" "TH").
std::optional<std::string> NearestCp437(char32_t codePoint, char32_t next = 0);
