// The system's open and save dialogs, in wide characters so that any folder name works.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace maker {

/// The files picked in the open dialog (UTF-8 paths; none when it was cancelled).
std::vector<std::string> AskForPhotos(HWND owner);
/// The file to write, picked in the save dialog with "Install.exe" offered ("" when cancelled).
std::string AskWhereToSave(HWND owner);

}  // namespace maker
