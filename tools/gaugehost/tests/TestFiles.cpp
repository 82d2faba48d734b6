#include "TestFiles.h"

#include <windows.h>

#include <fstream>

namespace gaugehost_test {

std::string BesideTestProgram(const std::string& name) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + name;
}

std::string TemporaryFile(const std::string& name, const std::string& contents) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

}  // namespace gaugehost_test
