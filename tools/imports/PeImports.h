#pragma once
// Reads what a 32-bit Windows program or DLL asks the loader for: the
// functions it imports from each DLL, and the oldest Windows version its
// header says it runs on.
#include <cstdint>
#include <string>
#include <vector>

struct PeImport {
    std::string Dll;
    std::string Function;  // empty for an import by ordinal
    std::uint16_t Ordinal = 0;
};

struct PeImports {
    std::uint16_t MajorSubsystemVersion = 0;
    std::uint16_t MinorSubsystemVersion = 0;
    std::vector<PeImport> Imports;
    bool HasDelayImports = false;
};

// Throws std::runtime_error naming the fault when the file is not a 32-bit PE file.
PeImports ReadPeImports(const std::string& path);
// The same for a file's bytes; `name` opens the messages.
PeImports ReadPeImports(std::vector<std::uint8_t> bytes, const std::string& name);
