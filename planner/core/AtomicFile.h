#pragma once
#include <string>
#include <string_view>

// Whole-file access for small settings files that must never be left half
// written. Paths are Windows style (".\Aircraft.cfg"); other systems see the
// backslashes as '/'.
namespace atomic_file {

enum class ReadResult { Read, Missing, Failed };

// Reads the whole file into `contents`. Missing means there is no such file
// (or folder); Failed means it exists but could not be read.
ReadResult ReadAll(const std::string& path, std::string& contents);

// Replaces the file's contents, or creates the file: writes a temporary file
// beside it and renames it over the original, so a reader sees either the old
// or the new contents and a crash leaves no truncated file. Keeps the file's
// permissions and, for a symbolic link, writes through to its target. Fails,
// leaving everything as it was, for a write-protected file (no write
// permission bit, or the read-only attribute) or a folder that cannot be
// written.
bool ReplaceAll(const std::string& path, std::string_view contents);

}  // namespace atomic_file
