#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The glyph of every code-page-437 byte as a Unicode code point (control codes have glyphs too).
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is the code point, if any. Plain ASCII 32-126 maps to itself.
std::optional<uint8_t> UnicodeToCp437(char32_t codePoint);

// C0 and C1 control codes and DEL: nothing a text of a record may hold, nor a terminal be sent.
bool IsControlCharacter(char32_t codePoint);

// Where the run of printable ASCII that starts at text[from] ends: such bytes are the same in
// UTF-8 and code page 437, and nearly every key and name is nothing else.
size_t PrintableAsciiEnd(std::string_view text, size_t from);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The code point of the UTF-8 sequence at text[at], with at moved past it; nothing, with at moved
// one byte on, where the bytes are not UTF-8 (overlong forms, surrogates and values past Unicode
// are not).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& at);

// A run of code-page-437 bytes as UTF-8, glyph by glyph.
std::string Cp437ToUtf8(const std::string& bytes);
