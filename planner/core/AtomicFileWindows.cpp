// The safe write's system calls on Windows. Every name goes to the system
// as UTF-16 ("W" functions, all there since Windows XP), with the long-path
// prefix "\\?\": a folder named outside the 8-bit code page and a temporary
// name longer than MAX_PATH then work wherever the file's own name does.
// Inside, targets travel as UTF-8.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "AtomicFileSystem.h"

namespace atomic_file {
namespace sys {
namespace {

constexpr int kMaxTempAttempts = 100;

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
// Our temporary files are hidden and temporary until complete: a leftover
// that has lost the temporary mark holds a whole file.
constexpr DWORD kHiddenTemporary = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring WideFrom(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::wstring Wide(const std::string& utf8) {
    return WideFrom(utf8, CP_UTF8);
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
    return text;
}

Fault FaultOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return Fault::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Fault::Missing;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return Fault::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return Fault::Refused;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return Fault::TooLong;
        default:
            return Fault::Other;
    }
}

Fault LastFault() {
    return FaultOf(GetLastError());
}

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// "C:\x" and "\\server\share\x" in their long-path forms.
std::wstring WithLongPathPrefix(const std::wstring& full) {
    if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The file a handle is open on, by its full path: a symbolic link's target,
// so that the write goes there and the link stays. GetFinalPathNameByHandleW
// comes with Vista, the first Windows with symbolic links to files; it is
// looked up at run time so that the program still starts on XP, where a name
// is its file. (Wine shows a Unix link as a plain file and gives its target
// here too.)
bool FinalPathOf(HANDLE file, std::wstring& path) {
    using FinalPathGetter = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const FinalPathGetter getFinalPath = reinterpret_cast<FinalPathGetter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    if (!getFinalPath) return false;
    std::wstring final(1024, L'\0');
    DWORD length = getFinalPath(file, &final[0], static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = getFinalPath(file, &final[0], static_cast<DWORD>(final.size()), 0);
    }
    if (length == 0 || length >= final.size()) return false;
    final.resize(length);
    path = final;
    return true;
}

// Size and write time only: the file index needs an open handle, and the
// creation time moves with file name tunnelling when a file is replaced.
FileStamp StampFrom(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    FileStamp stamp;
    stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.writeTime = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                           data.ftLastWriteTime.dwLowDateTime);
    return stamp;
}

int64_t TimeValue(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTimeOf(int64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return time;
}

Status StampByName(const std::wstring& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return LastFault() == Fault::Missing ? Status::Missing : Status::Failed;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Failed;
    stamp = StampFrom(data);
    return Status::Ok;
}

bool WriteFully(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 16u << 20));
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0) return false;
        contents.remove_prefix(written);
    }
    return true;
}

Status ReadOpened(HANDLE file, uint64_t size, uint64_t sizeLimit, std::string& contents) {
    // Only a file on disk: whatever else opens under the name (a pipe, a
    // device) is never read as one.
    if (GetFileType(file) != FILE_TYPE_DISK) return Status::Failed;
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > sizeLimit) return Status::Failed;  // grew past the limit meanwhile
            contents.resize(static_cast<size_t>(std::min<uint64_t>(sizeLimit + 1, uint64_t{filled} * 2)));
        }
        DWORD want = static_cast<DWORD>(std::min<size_t>(contents.size() - filled, 1u << 20));
        DWORD got = 0;
        if (!ReadFile(file, &contents[filled], want, &got, nullptr)) return Status::Failed;
        if (got == 0) break;
        filled += got;
    }
    contents.resize(filled);
    return Status::Ok;
}

Status ReadByName(const std::wstring& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    contents.clear();
    // Stamped by name before opening: cheaper than asking the handle, and a
    // change during the read then shows as a changed stamp.
    Status status = StampByName(path, stamp);
    if (status != Status::Ok) return status;
    // Kept far below the largest size_t (32 bits here), so that no size below can wrap.
    sizeLimit = std::min<uint64_t>(sizeLimit, SIZE_MAX / 4);
    if (stamp.size > sizeLimit) return Status::Failed;
    // Sharing delete lets another writer replace the file meanwhile.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastFault() == Fault::Missing ? Status::Missing : Status::Failed;
    status = ReadOpened(file, stamp.size, sizeLimit, contents);
    CloseHandle(file);
    if (status != Status::Ok) contents.clear();
    return status;
}

// Eight hex digits that differ between processes and between calls: the
// process id mixed with the clock and a counter. CREATE_NEW settles clashes.
std::wstring UniqueTag() {
    static volatile LONG calls = 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    DWORD mixed = GetCurrentProcessId() * 2654435761u ^ now.dwLowDateTime ^ (GetTickCount() << 12) ^
                  (static_cast<DWORD>(InterlockedIncrement(&calls)) * 40503u);
    wchar_t tag[9];
    for (int digit = 7; digit >= 0; --digit, mixed >>= 4) tag[digit] = L"0123456789abcdef"[mixed & 15];
    tag[8] = L'\0';
    return tag;
}

std::wstring TempInfix() {
    return Wide(std::string(kTempInfix));
}
std::wstring TempEnding() {
    return Wide(std::string(kTempEnding));
}

wchar_t UpperAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (UpperAscii(text[i]) != UpperAscii(start[i])) return false;
    }
    return true;
}

struct Leftover {
    std::wstring path;
    DWORD attributes;
    int64_t writeTime;
};

std::vector<Leftover> FindLeftovers(const std::string& target) {
    std::vector<Leftover> found;
    const std::wstring wide = Wide(target);
    const std::wstring folder = FolderOf(wide) + L"\\";
    const std::wstring prefix = wide.substr(folder.size()) + TempInfix();
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((wide + TempInfix() + L"*" + TempEnding()).c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        std::wstring_view name = entry.cFileName;
        // The search also matches short names; only our own long names count.
        if (StartsWithNoCase(name, prefix) && name.size() > prefix.size() + kTempEnding.size() &&
            !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            found.push_back({folder + entry.cFileName, entry.dwFileAttributes, TimeValue(entry.ftLastWriteTime)});
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return found;
}

}  // namespace

Fault Resolve(const std::string& path, std::string& target) {
    const std::wstring given = WideFrom(path, CP_ACP);
    DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (length == 0) return LastFault();
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(given.c_str(), length, &full[0], nullptr);
    if (length == 0 || length >= full.size()) return Fault::Other;
    full.resize(length);
    full = WithLongPathPrefix(full);
    // Opened for nothing but its name, sharing everything, so that no other
    // program's handle stands in the way.
    HANDLE file = CreateFileW(full.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        std::wstring final;
        if (FinalPathOf(file, final)) full = WithLongPathPrefix(final);
        CloseHandle(file);
    }
    target = Utf8(full);
    return Fault::None;
}

Fault LookAt(const std::string& target, Facts& facts) {
    facts = Facts();
    const std::wstring wide = Wide(target);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return LastFault();
        // A missing file is no fault; a missing folder is.
        DWORD folder = GetFileAttributesW(FolderOf(wide).c_str());
        return folder != INVALID_FILE_ATTRIBUTES && (folder & FILE_ATTRIBUTE_DIRECTORY) ? Fault::None : Fault::Missing;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Fault::NotAFile;
    facts.exists = true;
    facts.writable = !(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    facts.stamp = StampFrom(data);
    facts.mode = data.dwFileAttributes;
    facts.created = TimeValue(data.ftCreationTime);
    return Fault::None;
}

Fault ReadTarget(const std::string& target, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    Status status = ReadByName(Wide(target), sizeLimit, contents, stamp);
    if (status == Status::Ok) return Fault::None;
    if (status == Status::Missing) return Fault::Missing;
    // A holder that shares no reading (the simulator while it loads the
    // aircraft) makes the open fail with a sharing violation.
    return LastFault() == Fault::InUse ? Fault::InUse : Fault::Other;
}

// A named mutex for the file, so that nothing is left in the folder, not even
// where the folder takes no new file. Its name carries a hash of the file's
// full path, in the global namespace so that planners in other log-on sessions
// meet it too (mutexes there need no privilege, from XP on). A holder's
// ending, crash or not, abandons it, and the next waiter then owns it.
Lock::Lock(const std::string& target, uint32_t waitMs) {
    // FNV-1a over the path in upper case: Windows names ignore case.
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : Wide(target)) {
        c = c == L'/' ? L'\\' : UpperAscii(c);
        hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Global\\lastora-save-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
                  static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    // Another user's planner, holding the mutex, may refuse us access to it:
    // the write then fails rather than risk undoing theirs.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex) {
        result_ = Fault::InUse;
        return;
    }
    DWORD waited = WaitForSingleObject(mutex, waitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        result_ = Fault::InUse;
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(mutex);
    result_ = Fault::None;
}

Lock::~Lock() {
    if (handle_ == -1) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

Fault WriteTemporary(const std::string& target, const Facts* like, std::string_view contents, std::string& tempPath) {
    const std::wstring stem = Wide(target) + TempInfix();
    std::wstring wide;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kMaxTempAttempts; ++attempt) {
        wide = stem + UniqueTag() + TempEnding();
        file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kHiddenTemporary, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return LastFault();
    }
    if (file == INVALID_HANDLE_VALUE) return Fault::Other;
    tempPath = Utf8(wide);
    // Flushed before it takes the file's place: otherwise a power cut after
    // the rename could leave the file's name on data never written.
    bool ok = WriteFully(file, contents) && FlushFileBuffers(file);
    if (ok && like) {
        FILETIME created = FileTimeOf(like->created);
        SetFileTime(file, &created, nullptr, nullptr);
    }
    ok = CloseHandle(file) && ok;
    // Only now whole: the file's own attributes replace the temporary mark.
    DWORD kept = like ? (like->mode & kKeptAttributes) : FILE_ATTRIBUTE_ARCHIVE;
    ok = ok && SetFileAttributesW(wide.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    if (!ok) DeleteFileW(wide.c_str());
    return ok ? Fault::None : Fault::Other;
}

// MoveFileEx replaces the file in one step: the old file is never moved
// aside first (as ReplaceFile does), so a crash leaves the old or the new one
// under the name. Windows refuses it while another program holds the file
// open without sharing deletion, with a sharing violation or access denied.
Fault Rename(const std::string& from, const std::string& to, bool replace) {
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), flags)) return Fault::None;
    DWORD error = GetLastError();
    if (replace && error == ERROR_ACCESS_DENIED) return Fault::InUse;
    return FaultOf(error);
}

// Shares reading and writing as a holder that lets us write must, and writes
// the whole contents with one call, as WritePrivateProfileString does.
Fault WriteInPlace(const std::string& target, std::string_view contents) {
    HANDLE file = CreateFileW(Wide(target).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastFault();
    bool ok = GetFileType(file) == FILE_TYPE_DISK && WriteFully(file, contents) && SetEndOfFile(file) &&
              FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    return ok ? Fault::None : Fault::Other;
}

void Remove(const std::string& path) {
    DeleteFileW(Wide(path).c_str());
}

void Pause(uint32_t ms) {
    Sleep(ms);
}

std::vector<std::string> Leftovers(const std::string& target) {
    std::vector<std::string> paths;
    for (const Leftover& leftover : FindLeftovers(target)) paths.push_back(Utf8(leftover.path));
    return paths;
}

std::vector<std::string> WholeLeftovers(const std::string& target) {
    std::vector<Leftover> whole = FindLeftovers(target);
    whole.erase(std::remove_if(whole.begin(), whole.end(),
                               [](const Leftover& l) { return (l.attributes & FILE_ATTRIBUTE_TEMPORARY) != 0; }),
                whole.end());
    std::sort(whole.begin(), whole.end(),
              [](const Leftover& a, const Leftover& b) { return a.writeTime > b.writeTime; });
    std::vector<std::string> paths;
    for (const Leftover& leftover : whole) paths.push_back(Utf8(leftover.path));
    return paths;
}

}  // namespace sys

// The program's own names (".\Aircraft.cfg") are read as it gives them,
// relative to the current folder, as the Windows profile functions read them.
Status StampOf(const std::string& path, FileStamp& stamp) {
    return sys::StampByName(sys::WideFrom(path, CP_ACP), stamp);
}

Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    return sys::ReadByName(sys::WideFrom(path, CP_ACP), sizeLimit, contents, stamp);
}

}  // namespace atomic_file
