#pragma once
#include <string>

// While Lastora runs it holds a named mutex for the folder of its program and
// for the folder it works in; the installer and its uninstaller look for it
// (tools/release/installer/Setup.nsi makes the same name), so that "running"
// means running, not a Lastora.exe that cannot be opened for writing (a
// read-only file, one a virus scanner holds). Windows closes the handles as
// the process ends, however it ends.
void MarkRunningFolders();

// "Global\Lastora running in C:/PROGRAM FILES/.../ORVANTA": the folder's long
// path (GetLongPathNameW), in capitals (CharUpperW), without a final
// backslash, its backslashes as slashes (a mutex name takes none after its
// namespace), and only its last kMarkPathLength characters, so that the name
// stays within the system's limit of MAX_PATH.
std::wstring RunningMarkName(const std::wstring& folder);

constexpr size_t kMarkPathLength = 200;
