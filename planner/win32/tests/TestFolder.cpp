#include "TestFolder.h"

#include "TestFiles.h"

#include <windows.h>

#include <fstream>
#include <sstream>

namespace {

template <typename Each>
void ForEachFile(const std::string& folder, Each each) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) each(std::string(found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

TestFolder::TestFolder() {
    static int made = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "lastora-ui-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TestFolder::~TestFolder() {
    ForEachFile(path_, [&](const std::string& name) {
        SetFileAttributesA(FilePath(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(FilePath(name).c_str());
    });
    RemoveDirectoryA(path_.c_str());
}

void TestFolder::Write(const std::string& name, const std::string& contents) const {
    std::ofstream(FilePath(name), std::ios::binary) << contents;
}

std::string TestFolder::Read(const std::string& name) const {
    return ReadWholeFile(FilePath(name));
}

bool TestFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(FilePath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void TestFolder::SetReadOnly(const std::string& name, bool readOnly) const {
    SetFileAttributesA(FilePath(name).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

std::map<std::string, std::string> TestFolder::Snapshot() const {
    std::map<std::string, std::string> files;
    ForEachFile(path_, [&](const std::string& name) { files[name] = Read(name); });
    return files;
}

// The test reads the files itself rather than through Wine's profile
// functions, which can race with the program's file replacement.
std::string TestFolder::Profile(const std::string& file, const std::string& section, const std::string& key) const {
    std::istringstream lines(Read(file));
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            inSection = line.back() == ']' && SameName(line.substr(1, line.size() - 2), section);
            continue;
        }
        const size_t equals = line.find('=');
        if (inSection && equals != std::string::npos && SameName(Trim(line.substr(0, equals)), key))
            return Trim(line.substr(equals + 1));
    }
    return "";
}

std::string TestFolder::Sections(const std::string& file) const {
    std::istringstream lines(Read(file));
    std::string line, list;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.size() < 2 || line.front() != '[' || line.back() != ']') continue;
        if (!list.empty()) list += ",";
        list += line.substr(1, line.size() - 2);
    }
    return list;
}
