#pragma once
// One name's facts (attributes, size, times and file index) read from its
// folder's listing, through a handle to the folder that stays open: one
// system call where opening the file itself takes three, and no handle on the
// file that could stand in another program's way. The folder's handle lets
// others do anything with the folder and its files.
#include <windows.h>

#include <cstdint>
#include <string>

namespace safe_write::sys {

struct FolderEntry {
    DWORD attributes = 0;
    uint64_t size = 0;
    FILETIME written{};
    FILETIME created{};
    uint32_t volumeSerial = 0;
    uint64_t fileIndex = 0;
};

// True with the entry of `name` in `folder` (full paths as the system takes
// them); false where the listing cannot tell (no such name, a name with
// wildcards, a folder that cannot be opened or listed), and the caller then
// asks the name itself.
bool ReadFolderEntry(const std::wstring& folder, const std::wstring& name, FolderEntry& entry);

}  // namespace safe_write::sys
