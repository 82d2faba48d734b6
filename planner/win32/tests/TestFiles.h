#pragma once
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Small helpers of the programs that drive Lastora.exe from outside.

// An aircraft file with the limits alone, and settings with a short splash
// screen and a plan.
inline const char* const kPlainAircraft =
    "[WEIGHT_AND_BALANCE]\r\nmax_gross_weight = 73000\r\nempty_weight = 43308\r\n"
    "Cargo_Capacity = 11442\r\nFuel_Capacity = 18250\r\n";
inline const char* const kPlainSettings =
    "[tool_settings]\r\nstart_screen_delay=300\r\n\r\n[settings]\r\nCargo_Weight=5000\r\nFuel_Weight=18250\r\n";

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

// Text without the blanks and line ends around it.
inline std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Profile file names (sections, keys) match as Windows matches them: without regard to case.
inline bool SameName(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}
