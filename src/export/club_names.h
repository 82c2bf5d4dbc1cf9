#pragma once

#include <string>
#include <string_view>

// The club a data file belongs to when no --club names it: the name of the file's folder
// ("north" for north/GOLF.DAT, the current folder's name for GOLF.DAT).
std::string FolderName(const std::string& path);

// A text fit to stand in the outputs as a title or a club's name: UTF-8 without control
// characters, since the page and the JSON say they are UTF-8 and a control byte would reach a
// reader's terminal from the CSV.
bool IsShownText(std::string_view text);
