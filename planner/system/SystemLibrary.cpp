#include "SystemLibrary.h"

#include <string>

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, from Windows 8's headers (and 7's with KB2533623).
const DWORD kSearchSystem32 = 0x00000800;

template <typename Function>
Function KernelFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Whether SetDefaultDllDirectories took: then every load without a folder
// searches the system folder alone, and a DLL loaded by its full path finds
// the DLLs it needs there too.
bool defaultDirectoriesSet = false;

}  // namespace

void NarrowDllSearch() {
    // XP SP1 and later: "" takes the current folder out of the search. Both
    // are looked up rather than imported, so that XP without them still starts.
    if (const auto setDllDirectory = KernelFunction<BOOL(WINAPI*)(LPCWSTR)>("SetDllDirectoryW")) setDllDirectory(L"");
    // Windows 8, and 7 and Vista with KB2533623: the program's folder goes too.
    if (const auto setDefault = KernelFunction<BOOL(WINAPI*)(DWORD)>("SetDefaultDllDirectories"))
        defaultDirectoriesSet = setDefault(kSearchSystem32) != FALSE;
    // Lastora no longer uses msimg32.dll, but the system's theme library
    // does, by name: Wine's by a delayed import that searches the program's
    // folder whatever was set above, and XP's search has no way around it.
    // Windows gives a DLL that is loaded already to whoever names it without
    // a folder, so the system's copy, loaded here first, is the one they get.
    LoadSystemLibrary(L"msimg32.dll");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // Where the default folders could not be set (XP, an unpatched Vista or
    // 7), the altered search makes the DLLs it imports come from its own
    // folder, the system folder, rather than from the program's.
    return LoadLibraryExW(path.c_str(), nullptr, defaultDirectoriesSet ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH);
}
