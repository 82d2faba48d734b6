#pragma once
#include <windows.h>

#include <string>

// Copies `area` of the screen (screen coordinates) into a 24-bit bitmap file
// at `path`; false when the file cannot be written.
bool SaveScreenBitmap(const RECT& area, const std::string& path);
