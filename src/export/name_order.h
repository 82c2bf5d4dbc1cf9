#pragma once

#include <string>
#include <string_view>

// The order of the board's names, as readers of Latin alphabets expect it: ICU's root
// collation, so that Böhm stands among the B's and Núñez among the N's whatever locales the
// machine has. Negative, 0 or positive, as strcmp. Texts in UTF-8.
int CompareNames(std::string_view a, std::string_view b);

// The letter a name is found under in the letter links: its first character without its
// accents, in capitals ("B" for "böhm", "N" for "Ní Bhriain"); another character as it is.
// Empty for a blank text.
std::string IndexLetter(std::string_view utf8);
