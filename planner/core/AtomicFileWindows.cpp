#include "AtomicFile.h"

#include <windows.h>

namespace atomic_file {
namespace {

constexpr int kMaxTempAttempts = 100;

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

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

}  // namespace

ReadResult ReadAll(const std::string& path, std::string& contents) {
    contents.clear();
    // Sharing delete lets another writer rename its replacement over the file meanwhile.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? ReadResult::Missing
                                                                                 : ReadResult::Failed;
    }
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != 0;
    // One byte more than the size, so that the loop sees the end at once.
    if (ok) contents.resize(static_cast<size_t>(size.QuadPart) + 1);
    size_t filled = 0;
    while (ok) {
        if (filled == contents.size()) contents.resize(contents.size() * 2);
        DWORD got = 0;
        ok = ReadFile(file, &contents[filled], static_cast<DWORD>(contents.size() - filled), &got, nullptr) != 0;
        if (ok && got == 0) break;
        filled += got;
    }
    CloseHandle(file);
    contents.resize(filled);
    return ok ? ReadResult::Read : ReadResult::Failed;
}

bool ReplaceAll(const std::string& path, std::string_view contents) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;

    DWORD kept = exists ? (attributes & kKeptAttributes) : 0;
    std::string tempPath;
    HANDLE file = CreateTemporary(path, kept ? kept : FILE_ATTRIBUTE_NORMAL, tempPath);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteFully(file, contents) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExA(tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileA(tempPath.c_str());
    return ok;
}

}  // namespace atomic_file
