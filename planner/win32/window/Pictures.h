#pragma once
#include <windows.h>

#include <string>

// The windows' pictures, kept compressed in the resources (RCDATA under the
// picture's name). Each is unpacked the first time a window asks for it and
// lives for the run; nullptr when the program holds no such picture.
HBITMAP GetPicture(const std::string& name);
