#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The key texts of the PC keyboard for what the terminal delivers: one character for a key that
// has one, or a zero character followed by the PC scan code. Kept free of the terminal so that
// the table is tested on its own.

// A character typed (get_wch gave OK). Empty when the character has no code-page-437 byte, or
// only a control byte's: such a key is refused with the bell.
std::string KeyTextForCharacter(char32_t typed);

// A function key (get_wch gave KEY_CODE_YES): arrows, PgUp, F1 and so on. A key the PC keyboard
// has no scan code for becomes a zero character and scan code 0, so every key gets an answer.
std::string KeyTextForKeyCode(int keyCode);

// Alt with a key, which a terminal sends as Esc followed by the key: the PC keyboard's Alt scan
// code for the key's place on the keyboard (Alt+A 30, Alt+1 120, Shift makes no difference), a
// blank for Alt+Space as on the PC, and scan code 0 for a key that has no Alt code.
std::string AltKeyTextForCharacter(char32_t typed);
std::string AltKeyTextForKeyCode(int keyCode);

// Keys that terminfo knows only by name (Ctrl+arrows and the like), whose codes the terminal
// device learns at start-up; nullopt for a name without a PC key.
std::optional<std::string> KeyTextForKeyName(std::string_view terminfoName);
std::span<const std::string_view> ExtendedKeyNames();
