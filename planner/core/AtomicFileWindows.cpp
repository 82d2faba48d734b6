#include "AtomicFile.h"

#include <windows.h>

namespace atomic_file {
namespace {

constexpr int kMaxTempAttempts = 100;
// A reader that keeps the file open without sharing deletion (the simulator,
// an editor, most C runtimes' fopen) blocks the replace for as long as its
// read takes: retry for about a second before calling the write failed.
constexpr int kMaxMoveAttempts = 20;
constexpr DWORD kMoveRetryMs = 50;

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

Status MissingOrFailed() {
    DWORD error = GetLastError();
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? Status::Missing : Status::Failed;
}

// Size and write time only: the file index needs an open handle, and the
// creation time moves with file name tunnelling when a file is replaced.
FileStamp StampFrom(uint64_t size, const FILETIME& writeTime) {
    FileStamp stamp;
    stamp.size = size;
    stamp.writeTime = static_cast<int64_t>((static_cast<uint64_t>(writeTime.dwHighDateTime) << 32) |
                                           writeTime.dwLowDateTime);
    return stamp;
}

bool WriteFully(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr)) return false;
        contents.remove_prefix(written);
    }
    return true;
}

HANDLE CreateTemporary(const std::string& path, DWORD attributes, std::string& tempPath) {
    std::string stem = path + ".tmp" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
        tempPath = stem + std::to_string(attempt);
        HANDLE file = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool MoveOver(const std::string& from, const std::string& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        DWORD error = GetLastError();
        bool heldOpen = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!heldOpen || attempt == kMaxMoveAttempts) return false;
        Sleep(kMoveRetryMs);
    }
}

}  // namespace

Status StampOf(const std::string& path, FileStamp& stamp) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return MissingOrFailed();
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Failed;
    stamp = StampFrom((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, data.ftLastWriteTime);
    return Status::Ok;
}

Status ReadAll(const std::string& path, std::string& contents, FileStamp& stamp) {
    contents.clear();
    // Stamped by name before opening: cheaper than asking the handle, and a
    // change during the read then shows as a changed stamp.
    Status status = StampOf(path, stamp);
    if (status != Status::Ok) return status;
    // Sharing delete lets another writer rename its replacement over the file meanwhile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return MissingOrFailed();
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(stamp.size) + 1);
    size_t filled = 0;
    bool ok = true;
    for (;;) {
        if (filled == contents.size()) contents.resize(contents.size() * 2);
        DWORD got = 0;
        ok = ReadFile(file, &contents[filled], static_cast<DWORD>(contents.size() - filled), &got, nullptr) != 0;
        if (!ok || got == 0) break;
        filled += got;
    }
    CloseHandle(file);
    contents.resize(filled);
    return ok ? Status::Ok : Status::Failed;
}

bool ReplaceAll(const std::string& path, std::string_view contents, FileStamp& written) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;

    DWORD kept = exists ? (attributes & kKeptAttributes) : 0;
    std::string tempPath;
    HANDLE file = CreateTemporary(path, kept ? kept : FILE_ATTRIBUTE_NORMAL, tempPath);
    if (file == INVALID_HANDLE_VALUE) return false;
    // No FlushFileBuffers (see the header): the rename alone already keeps
    // readers from ever seeing a truncated or half-written file.
    FILETIME writeTime;
    bool ok = WriteFully(file, contents) && GetFileTime(file, nullptr, nullptr, &writeTime);
    if (ok) written = StampFrom(contents.size(), writeTime);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveOver(tempPath, path);
    if (!ok) DeleteFileA(tempPath.c_str());
    return ok;
}

}  // namespace atomic_file
