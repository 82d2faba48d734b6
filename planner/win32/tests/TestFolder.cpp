#include "TestFolder.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <vector>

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
    std::ifstream in(FilePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

std::string TestFolder::Profile(const std::string& file, const std::string& section, const std::string& key) const {
    char value[512] = "";
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, FilePath(file).c_str());
    return value;
}

std::string TestFolder::Sections(const std::string& file) const {
    std::vector<char> names(4096, '\0');
    DWORD length = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), FilePath(file).c_str());
    std::string list;
    for (DWORD i = 0; i < length;) {
        std::string name(&names[i]);
        if (name.empty()) break;
        if (!list.empty()) list += ",";
        list += name;
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return list;
}
