// Lastora.exe, vandrel.gau and the installer's vandrel-panel.exe must start on
// every Windows from XP SP3 on:
// each import is one the team allows (allowed-imports.txt, with its reason),
// by name, and the header asks for no newer Windows than XP.
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "PeImports.h"

namespace {

struct Binary {
    const char* Name;
    const char* Path;
};

const Binary kBinaries[] = {
    {"Lastora.exe", LASTORA_EXE},
    {"vandrel.gau", VANDREL_GAU},
    {"vandrel-panel.exe", VANDREL_PANEL_EXE},
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// DLL names compare regardless of case, as the loader compares them.
using Entry = std::pair<std::string, std::string>;

std::map<Entry, std::string> AllowList() {
    std::ifstream in(ALLOW_LIST);
    EXPECT_TRUE(in) << "cannot read " << ALLOW_LIST;
    std::map<Entry, std::string> allowed;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string dll, function, reason;
        if (!(fields >> dll) || dll[0] == '#') continue;
        fields >> function;
        std::getline(fields >> std::ws, reason);
        EXPECT_FALSE(reason.empty()) << "allowed-imports.txt line " << number << " gives no reason: " << line;
        EXPECT_TRUE(allowed.emplace(Entry{Upper(dll), function}, reason).second)
            << "allowed-imports.txt line " << number << " repeats " << dll << " " << function;
    }
    return allowed;
}

TEST(ImportCheck, EveryImportIsAllowedAndByName) {
    const auto allowed = AllowList();
    for (const Binary& binary : kBinaries) {
        SCOPED_TRACE(binary.Name);
        const PeImports file = ReadPeImports(binary.Path);
        EXPECT_FALSE(file.HasDelayImports) << binary.Name << " has delay-load imports, which this check cannot read";
        for (const PeImport& import : file.Imports) {
            if (import.Function.empty()) {
                ADD_FAILURE() << binary.Name << " imports ordinal " << import.Ordinal << " of " << import.Dll
                              << ": older Windows versions number their exports differently; import by name";
                continue;
            }
            EXPECT_TRUE(allowed.count({Upper(import.Dll), import.Function}))
                << binary.Name << " imports " << import.Dll << " " << import.Function
                << ", which tools/imports/allowed-imports.txt does not allow.\n"
                << "If Windows XP SP3 exports it by name (its documentation names Windows XP or older as the "
                   "minimum, and it is not ordinal-only), add the line\n  "
                << import.Dll << "  " << import.Function << "  <why we need it>\n"
                << "Otherwise load it at run time with GetProcAddress and keep working without it.";
        }
    }
}

// A reader that found nothing would let anything through.
TEST(ImportCheck, ReadsThePlannersWindowImports) {
    const PeImports lastora = ReadPeImports(LASTORA_EXE);
    std::set<Entry> imports;
    for (const PeImport& import : lastora.Imports) imports.insert({Upper(import.Dll), import.Function});
    EXPECT_TRUE(imports.count({"USER32.DLL", "CreateWindowExA"}));
    EXPECT_TRUE(imports.count({"KERNEL32.DLL", "GetModuleHandleA"}));
}

// Windows XP is version 5.1; it refuses a program whose header asks for more.
TEST(ImportCheck, SubsystemVersionIsOneXpAccepts) {
    for (const Binary& binary : kBinaries) {
        const PeImports file = ReadPeImports(binary.Path);
        const int version = file.MajorSubsystemVersion * 100 + file.MinorSubsystemVersion;
        EXPECT_LE(version, 501) << binary.Name << " asks for Windows " << file.MajorSubsystemVersion << "."
                                << file.MinorSubsystemVersion;
        EXPECT_GE(version, 400) << binary.Name;
    }
}

}  // namespace
