#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Small helpers of the programs that drive Lastora.exe from outside.

// The file's bytes as they are; "" when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A setting the driving script passes in the environment; "" when unset.
inline std::string ScriptSetting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
