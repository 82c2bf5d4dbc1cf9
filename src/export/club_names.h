#pragma once

#include <string>

// The club a data file belongs to when no --club names it: the name of the file's folder
// ("north" for north/GOLF.DAT, the current folder's name for GOLF.DAT).
std::string FolderName(const std::string& path);
