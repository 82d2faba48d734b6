#pragma once
#include <windows.h>

// Windows looks for a DLL named without a folder in the program's own folder
// first, and Lastora lives in an aircraft folder, which comes from downloaded
// add-ons: a DLL placed there must never be loaded in place of Windows' own.

// Takes the program's folder and the current folder out of the search for
// DLLs, as far as this Windows allows, and loads the system's own copies of
// the DLLs that system DLLs take by name. Called first thing at start.
void NarrowDllSearch();

// The system's own DLL of that name ("oleacc.dll"), loaded by its full path
// in the system folder; nullptr when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
