#include "FolderEntryWindows.h"

#include <map>

#include "KernelStatus.h"

namespace safe_write::sys {
namespace {

// The documented kernel interface to a folder's listing (ZwQueryDirectoryFile),
// there from Windows NT on, found at run time in ntdll.
struct CountedString {
    USHORT length;
    USHORT capacity;
    PWSTR text;
};
// FILE_ID_BOTH_DIR_INFORMATION, as far as we read it.
struct IdBothEntry {
    ULONG nextOffset;
    ULONG index;
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER endOfFile;
    LARGE_INTEGER allocationSize;
    ULONG attributes;
    ULONG nameBytes;
    ULONG extendedAttributesSize;
    CCHAR shortNameBytes;
    WCHAR shortName[12];
    LARGE_INTEGER fileId;
    WCHAR name[1];
};
constexpr int kIdBothDirectoryInformation = 37;
using QueryDirectory = LONG(WINAPI*)(HANDLE, HANDLE, void*, void*, IoStatus*, void*, ULONG, int, BOOLEAN,
                                     CountedString*, BOOLEAN);

QueryDirectory QueryFunction() {
    static const auto query = NtFunction<QueryDirectory>("NtQueryDirectoryFile");
    return query;
}

struct OpenFolder {
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint32_t volumeSerial = 0;
};

// A listing's handle keeps the name it was first asked for (Windows ignores
// the name in later calls on it, even when the scan restarts), so one handle
// is kept for each name looked up, for the program's life: a planner looks up
// a handful. Shared by threads, so guarded.
CRITICAL_SECTION* Guard() {
    static CRITICAL_SECTION* guard = [] {
        auto* section = new CRITICAL_SECTION;
        InitializeCriticalSection(section);
        return section;
    }();
    return guard;
}

bool FolderHandle(const std::wstring& folder, const std::wstring& name, OpenFolder& open) {
    static auto* folders = new std::map<std::wstring, OpenFolder>();
    const std::wstring key = folder + L'\\' + name;
    EnterCriticalSection(Guard());
    auto found = folders->find(key);
    const bool known = found != folders->end();
    if (known) open = found->second;
    LeaveCriticalSection(Guard());
    if (known) return open.handle != INVALID_HANDLE_VALUE;
    open.handle =
        CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    if (open.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(open.handle, &info)) {
        if (open.handle != INVALID_HANDLE_VALUE) CloseHandle(open.handle);
        return false;  // not kept: the folder may come later
    }
    open.volumeSerial = info.dwVolumeSerialNumber;
    EnterCriticalSection(Guard());
    auto kept = folders->emplace(key, open);
    LeaveCriticalSection(Guard());
    if (!kept.second) {  // another thread was first
        CloseHandle(open.handle);
        open = kept.first->second;
    }
    return true;
}

}  // namespace

bool ReadFolderEntry(const std::wstring& folder, const std::wstring& name, FolderEntry& entry) {
    QueryDirectory query = QueryFunction();
    // A listing takes these as wildcards; no file's name holds them.
    if (!query || name.empty() || name.size() > 255 || name.find_first_of(L"*?<>\"") != std::wstring::npos) {
        return false;
    }
    // Kept by its full path: the current folder may change.
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length == 0 || length >= full.size()) return false;
    full.resize(length);
    OpenFolder open;
    if (!FolderHandle(full, name, open)) return false;
    std::wstring mask = name;
    CountedString counted{static_cast<USHORT>(mask.size() * sizeof(wchar_t)),
                          static_cast<USHORT>(mask.size() * sizeof(wchar_t)), &mask[0]};
    alignas(8) char buffer[sizeof(IdBothEntry) + 512 * sizeof(WCHAR)];
    IoStatus io{};
    // The scan restarts each time; the handle is synchronous, so the call
    // returns with its answer.
    EnterCriticalSection(Guard());
    const LONG status = query(open.handle, nullptr, nullptr, nullptr, &io, buffer, sizeof buffer,
                              kIdBothDirectoryInformation, TRUE, &counted, TRUE);
    LeaveCriticalSection(Guard());
    const auto* found = reinterpret_cast<const IdBothEntry*>(buffer);
    // A link's entry is the link's own: its target's facts need the name.
    if (status != 0 || (found->attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    entry.attributes = found->attributes;
    entry.size = static_cast<uint64_t>(found->endOfFile.QuadPart);
    entry.written.dwLowDateTime = found->lastWriteTime.LowPart;
    entry.written.dwHighDateTime = static_cast<DWORD>(found->lastWriteTime.HighPart);
    entry.created.dwLowDateTime = found->creationTime.LowPart;
    entry.created.dwHighDateTime = static_cast<DWORD>(found->creationTime.HighPart);
    entry.volumeSerial = open.volumeSerial;
    entry.fileIndex = static_cast<uint64_t>(found->fileId.QuadPart);
    return true;
}

}  // namespace safe_write::sys
