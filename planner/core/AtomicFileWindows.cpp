#include "AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace atomic_file {
namespace {

constexpr int kMaxTempAttempts = 100;
// A reader that keeps the file open without sharing deletion (the simulator,
// an editor, most C runtimes' fopen) blocks the replace for as long as its
// read takes: retry for about a second before calling the write failed.
constexpr int kMaxMoveAttempts = 20;
constexpr DWORD kMoveRetryMs = 50;
// Another writer holds the lock for milliseconds; waiting this long means it
// hangs, and the write fails rather than the planner.
constexpr DWORD kLockWaitMs = 10000;

// Our temporary files are hidden and temporary until complete.
constexpr DWORD kHiddenTemporary = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY;

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

Status MissingOrFailed() {
    DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Status::Missing : Status::Failed;
}

std::string FolderPrefixOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Size and write time only: the file index needs an open handle, and the
// creation time moves with file name tunnelling when a file is replaced.
FileStamp StampFrom(uint64_t size, const FILETIME& writeTime) {
    FileStamp stamp;
    stamp.size = size;
    stamp.writeTime =
        static_cast<int64_t>((static_cast<uint64_t>(writeTime.dwHighDateTime) << 32) | writeTime.dwLowDateTime);
    return stamp;
}

FileStamp StampFrom(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return StampFrom((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, data.ftLastWriteTime);
}

bool WriteFully(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1u << 20));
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

// Eight hex digits that differ between processes and between calls: the
// process id mixed with the clock and a counter. CREATE_NEW settles clashes.
std::string UniqueTag() {
    static volatile LONG calls = 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    DWORD mixed = GetCurrentProcessId() * 2654435761u ^ now.dwLowDateTime ^ (GetTickCount() << 12) ^
                  (static_cast<DWORD>(InterlockedIncrement(&calls)) * 40503u);
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08lx", static_cast<unsigned long>(mixed));
    return tag;
}

// A new name for a temporary file beside `target`.
std::string TemporaryNameFor(const std::string& target) {
    return target + std::string(kTempInfix) + UniqueTag() + std::string(kTempEnding);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(start[i])) return false;
    }
    return true;
}

// Removes the temporary files that interrupted writes of this file left. Run
// under the file's lock, so no live writer's temporary file is among them.
void RemoveLeftovers(const std::string& target) {
    const std::string folder = FolderPrefixOf(target);
    const std::string prefix = target.substr(folder.size()) + std::string(kTempInfix);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((target + std::string(kTempInfix) + "*" + std::string(kTempEnding)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string_view name = found.cFileName;
        // The search also matches short names; only our own long names count.
        if (StartsWithNoCase(name, prefix) && name.size() > prefix.size() + kTempEnding.size() &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileA((folder + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// Writes `contents` to a new hidden, temporary file beside `target`, flushed
// to disk, and only then gives it `attributes` when they are not 0. Removed
// again on failure.
bool WriteTemporary(const std::string& target, std::string_view contents, DWORD attributes, std::string& tempPath) {
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kMaxTempAttempts; ++attempt) {
        tempPath = TemporaryNameFor(target);
        file = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kHiddenTemporary, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    // Flushed before it takes the file's place: otherwise a power cut after
    // the replace could leave the file's name on data never written.
    bool ok = WriteFully(file, contents) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && (attributes == 0 || SetFileAttributesA(tempPath.c_str(), attributes));
    if (!ok) DeleteFileA(tempPath.c_str());
    return ok;
}

bool HeldOpen(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// The file a handle is open on, by its full path: a symbolic link's target,
// so that the write goes there and the link stays. GetFinalPathNameByHandleA
// comes with Vista, the first Windows with symbolic links to files; it is
// looked up at run time so that the program still starts on XP, where a name
// is its file. (Wine shows a Unix link as a plain file and gives its target
// here too.)
std::string FinalPathOf(HANDLE file, const std::string& path) {
    using FinalPathGetter = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
    static const FinalPathGetter getFinalPath = reinterpret_cast<FinalPathGetter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
    if (!getFinalPath) return path;
    std::string final(MAX_PATH * 4, '\0');
    DWORD length = getFinalPath(file, &final[0], static_cast<DWORD>(final.size()), 0);
    if (length == 0 || length >= final.size()) return path;
    final.resize(length);
    // "\\?\C:\..." and "\\?\UNC\server\..." back to the names the A functions take.
    if (final.compare(0, 8, "\\\\?\\UNC\\") == 0) return "\\\\" + final.substr(8);
    if (final.compare(0, 4, "\\\\?\\") == 0) return final.substr(4);
    return final;
}

// Opens the file as its replace will, for deletion, and gives the path of the
// file itself (FinalPathOf). Waits while a reader holds it open without
// sharing deletion, which would make the replace fail (and Wine's
// ReplaceFile leave an empty "rf*.tmp" file in the folder each time it fails).
Status Examine(const std::string& path, std::string& finalPath) {
    for (int attempt = 1;; ++attempt) {
        HANDLE file = CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            finalPath = FinalPathOf(file, path);
            CloseHandle(file);
            return Status::Ok;
        }
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return Status::Missing;
        if (!HeldOpen(error) || attempt >= kMaxMoveAttempts) return Status::Failed;
        Sleep(kMoveRetryMs);
    }
}

// Puts the temporary file in the file's place. An existing file is replaced
// by ReplaceFile, which keeps the replaced file's security, creation time and
// alternate streams (a rename would drop them); NTFS logs the swap, so a
// crash leaves the old or the new file. A new file is renamed into place,
// written through to disk. A reader that opened the file meanwhile without
// sharing deletion is waited for, as in Examine.
bool PutInPlace(const std::string& tempPath, const std::string& target, bool exists) {
    std::string examined;
    // The old file moves aside under one of our leftovers' names and is then
    // deleted; a crash in between leaves it for the next save to remove.
    // (Given no such name, Wine's ReplaceFile makes a temporary file of its
    // own for it, which costs more and stays behind when the replace fails.)
    std::string oldAside;
    for (int attempt = 1;; ++attempt) {
        if (attempt > 1 && exists) {
            Status now = Examine(target, examined);
            // Gone from its name: a replace that failed halfway moved it aside.
            if (now == Status::Missing) exists = false;
            if (now == Status::Failed) return false;
        }
        bool done;
        if (exists) {
            oldAside = TemporaryNameFor(target);
            done = ReplaceFileA(target.c_str(), tempPath.c_str(), oldAside.c_str(), 0, nullptr, nullptr);
        } else {
            done = MoveFileExA(tempPath.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        }
        if (done) {
            if (!oldAside.empty()) DeleteFileA(oldAside.c_str());
            return true;
        }
        DWORD error = GetLastError();
        // _2: the old file went aside, the new one kept its temporary name:
        // finish with a rename. Without _2 both kept their names: try again.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            exists = false;
            continue;
        }
        if (!(HeldOpen(error) || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT) || attempt >= kMaxMoveAttempts)
            return false;
        Sleep(kMoveRetryMs);
    }
}

// The lock that writers take turns by: a named mutex for the file, so that
// nothing is left in the folder. Its name carries a hash of the file's full
// path, in the global namespace so that planners in other log-on sessions
// meet it too (mutexes there need no privilege, from XP on). A holder's
// ending, crash or not, abandons it, and the next waiter then owns it.
class FileLock {
public:
    explicit FileLock(const std::string& target) {
        char full[MAX_PATH * 2];
        DWORD length = GetFullPathNameA(target.c_str(), sizeof full, full, nullptr);
        if (length == 0 || length >= sizeof full) return;
        // FNV-1a over the path in upper case: Windows names ignore case.
        uint64_t hash = 14695981039346656037ull;
        for (DWORD i = 0; i < length; ++i) {
            char c = full[i] == '/' ? '\\' : full[i];
            hash = (hash ^ static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c)) * 1099511628211ull;
        }
        char name[64];
        std::snprintf(name, sizeof name, "Global\\lastora-save-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
                      static_cast<unsigned long>(hash & 0xFFFFFFFFu));
        // Another user's planner, holding the mutex, may refuse us access to
        // it: the write then fails rather than risk undoing theirs.
        mutex_ = CreateMutexA(nullptr, FALSE, name);
        if (!mutex_) return;
        DWORD waited = WaitForSingleObject(mutex_, kLockWaitMs);
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~FileLock() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return held_; }

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

// The copy of the original, made once: the final rename never replaces an
// existing copy.
bool KeepOriginal(const std::string& target, const std::string& copyPath, std::string_view contents, DWORD attributes) {
    if (GetFileAttributesA(copyPath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    std::string tempPath;
    if (!WriteTemporary(target, contents, attributes, tempPath)) return false;
    if (MoveFileExA(tempPath.c_str(), copyPath.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileA(tempPath.c_str());
    return false;
}

}  // namespace

Status StampOf(const std::string& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return MissingOrFailed();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Failed;
    stamp = StampFrom(data);
    return Status::Ok;
}

Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    contents.clear();
    // Stamped by name before opening: cheaper than asking the handle, and a
    // change during the read then shows as a changed stamp.
    Status status = StampOf(path, stamp);
    if (status != Status::Ok) return status;
    // Kept far below the largest size_t (32 bits here), so that no size below can wrap.
    sizeLimit = std::min<uint64_t>(sizeLimit, SIZE_MAX / 4);
    if (stamp.size > sizeLimit) return Status::Failed;
    // Sharing delete lets another writer replace the file meanwhile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return MissingOrFailed();
    status = ReadOpened(file, stamp.size, sizeLimit, contents);
    CloseHandle(file);
    if (status != Status::Ok) contents.clear();
    return status;
}

bool UpdateFile(const std::string& path, const Update& update, FileStamp& written) {
    const DWORD kRefused = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
    std::string target = path;
    if (update.resolvedPath && !update.resolvedPath->empty()) {
        target = *update.resolvedPath;
    } else {
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        // Refused at once rather than after waiting for a reader (Examine).
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kRefused)) return false;
        if (attributes != INVALID_FILE_ATTRIBUTES && Examine(path, target) == Status::Failed) return false;
        if (update.resolvedPath) *update.resolvedPath = target;
    }
    FileLock lock(target);
    if (!lock.Held()) return false;

    // Looked at under the lock: another writer may have changed or made the
    // file meanwhile.
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool exists = GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &data);
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    DWORD attributes = exists ? data.dwFileAttributes : 0;
    if (attributes & kRefused) return false;
    std::string current;
    if (exists) {
        if (update.removeLeftovers) RemoveLeftovers(target);
        FileStamp stamp = StampFrom(data);
        if (update.knownStamp && stamp == *update.knownStamp) {
            current = *update.knownContents;
        } else if (ReadAll(target, update.sizeLimit, current, stamp) != Status::Ok) {
            return false;
        }
    }
    std::string updated;
    if (!update.change(current, updated) || updated.size() > update.sizeLimit) return false;
    // A file marked temporary is one a save of ours put in place and could not
    // finish (below): its hidden and temporary marks are ours, not the user's.
    if (exists && (attributes & FILE_ATTRIBUTE_TEMPORARY))
        attributes &= ~(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY);
    DWORD kept = exists ? (attributes & kKeptAttributes) : FILE_ATTRIBUTE_ARCHIVE;
    if (kept == 0) kept = FILE_ATTRIBUTE_NORMAL;
    if (exists && !update.originalCopySuffix.empty() &&
        !KeepOriginal(target, target + update.originalCopySuffix, current, kept)) {
        return false;
    }

    std::string tempPath;
    // A new file is renamed into place and so needs its final attributes
    // before; a replaced one keeps the file's attributes, which are checked
    // and, where the system did not carry them over, set afterwards.
    if (!WriteTemporary(target, updated, exists ? 0 : kept, tempPath)) return false;
    if (!PutInPlace(tempPath, target, exists)) {
        // A replace that failed halfway may have left the new contents under
        // the temporary name alone: that file then stays.
        if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) DeleteFileA(tempPath.c_str());
        return false;
    }
    if (!GetFileAttributesExA(target.c_str(), GetFileExInfoStandard, &data)) return false;
    constexpr DWORD kChecked = kKeptAttributes | FILE_ATTRIBUTE_TEMPORARY;
    if ((data.dwFileAttributes & kChecked) != (kept & kChecked)) {
        if (!SetFileAttributesA(target.c_str(), kept)) return false;
        return StampOf(target, written) == Status::Ok;
    }
    written = StampFrom(data);
    return true;
}

}  // namespace atomic_file
