/*
 * Names a club after its data file's folder, and decides whether a text may stand as a title or a
 * club's name.
 */
#include "export/club_names.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "text/cp437.h"

std::string FolderName(const std::string& path) {
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(path, error);
  if (error) whole = path;
  // Lexically, so that "./GOLF.DAT" and "x/../GOLF.DAT" name the folder rather than "." or "..".
  const std::filesystem::path folder = whole.lexically_normal().parent_path();
  const std::string name = folder.filename().string();
  // The root folder has no last part: for /GOLF.DAT the name is empty, so "/" itself is returned.
  return name.empty() ? folder.string() : name;
}

bool IsShownText(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    std::optional<char32_t> cp = DecodeUtf8(text, at);
    if (!cp || IsControlCharacter(*cp)) return false;
  }
  return true;
}
