// vandrel.gau as a file: its exports, imports, entry routine and resources.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "TestFiles.h"
#include "VandrelModule.h"

namespace vandrel_test {
namespace {

class ModuleFile : public ::testing::Test {
protected:
    // A loaded module's handle is the address its image is mapped at, so adding an offset from the
    // file's headers gives a usable pointer. The helpers and tests below rely on this.
    const char* Base() const { return reinterpret_cast<const char*>(module.Handle()); }
    const IMAGE_NT_HEADERS32& Nt() const {
        return *reinterpret_cast<const IMAGE_NT_HEADERS32*>(
            Base() + reinterpret_cast<const IMAGE_DOS_HEADER*>(Base())->e_lfanew);
    }
    const IMAGE_DATA_DIRECTORY& Directory(int index) const { return Nt().OptionalHeader.DataDirectory[index]; }

    VandrelModule module;
};

TEST_F(ModuleFile, IsSmallerThan12KiB) {
    std::ifstream file(gaugehost_test::BesideTestProgram("vandrel.gau"), std::ios::binary | std::ios::ate);
    // Needed before the size check: tellg gives -1 for a file that did not open, and that would
    // pass as smaller than the limit.
    ASSERT_TRUE(file);
    EXPECT_LT(static_cast<long>(file.tellg()), 12 * 1024);
}

// The host finds the two records by name, so the names must be free of C++ decoration, which
// extern "C" in the module sees to.
TEST_F(ModuleFile, ExportsLinkageAndImportTableByTheirPlainNamesOnly) {
    const auto& exports = *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
        Base() + Directory(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(Base() + exports.AddressOfNames);
    std::set<std::string> exported;
    for (DWORD i = 0; i < exports.NumberOfNames; ++i) exported.insert(Base() + names[i]);
    EXPECT_EQ(exported, (std::set<std::string>{"ImportTable", "Linkage"}));
    // The name list leaves out functions exported by number alone; this count includes them, so an
    // unnamed extra would show here.
    EXPECT_EQ(exports.NumberOfFunctions, 2u);
}

TEST_F(ModuleFile, ImportsNothing) {
    const IMAGE_DATA_DIRECTORY& imports = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // No import directory at all already proves the point. If there is one, its first descriptor
    // must be the zero one that ends the list.
    if (imports.VirtualAddress == 0) return;
    const auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(Base() + imports.VirtualAddress);
    EXPECT_EQ(descriptor->Name, 0u) << "imports from " << Base() + descriptor->Name;
}

TEST_F(ModuleFile, EntryRoutineReportsSuccessForEveryReason) {
    using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    // The entry is called by hand, detach reasons included, while the module stays loaded. That
    // works because the routine does nothing but return 1; one with real set-up or teardown would
    // need another test.
    const auto entry = reinterpret_cast<Entry>(const_cast<char*>(Base() + Nt().OptionalHeader.AddressOfEntryPoint));
    for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
        EXPECT_TRUE(entry(module.Handle(), reason, nullptr)) << "reason " << reason;
}

TEST_F(ModuleFile, CarriesItsVersionResource) {
    const std::string path = gaugehost_test::BesideTestProgram("vandrel.gau");
    DWORD ignored = 0;
    // The size is 0 when the file has no version resource, which leaves the string empty and stops
    // the test on the next line.
    std::string info(GetFileVersionInfoSizeA(path.c_str(), &ignored), '\0');
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    // The results start as null and 0 so that an item that is not found can be told apart. A found
    // item points into info, which must therefore stay alive and unchanged.
    auto query = [&](const char* item) -> std::pair<void*, UINT> {
        void* value = nullptr;
        UINT length = 0;
        VerQueryValueA(info.data(), item, &value, &length);
        return {value, length};
    };
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query("\\").first);
    ASSERT_NE(fixed, nullptr);
    // The high half is the major number and the low half the minor one, so this is 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    const auto product = query("\\StringFileInfo\\040904b0\\ProductName");
    ASSERT_NE(product.first, nullptr);
    EXPECT_STREQ(static_cast<const char*>(product.first), "vandrel");
    const auto translation = query("\\VarFileInfo\\Translation");
    ASSERT_EQ(translation.second, 4u);
    // The language 0x0409 is stored before the code page 0x04B0; read as one little-endian word,
    // the pair appears the other way round from the 040904b0 in the string table's path.
    EXPECT_EQ(WordAt(translation.first, 0), 0x04B00409u);
}

// The bitmaps' headers and pixels are checked on the kept files (BitmapTest);
// here, that the module holds those files whole, under the ids the gauge uses.
TEST_F(ModuleFile, HoldsTheThreeBitmapFilesInUsEnglishAndNo8193) {
    struct Case {
        int id;
        DWORD size;  // the kept .bmp file's size without its 14-byte file header
    };
    for (const Case& c :
         {Case{4096, 1078 + 80 * 24 - 14}, Case{8192, 1078 + 28 * 6 - 14}, Case{8195, 1078 + 28 * 6 - 14}}) {
        // Asks for US English by name, and takes the type before the id; FindResourceA below takes
        // them in the opposite order.
        HRSRC found = FindResourceExA(module.Handle(), RT_BITMAP, MAKEINTRESOURCEA(c.id),
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(SizeofResource(module.Handle(), found), c.size) << c.id;
    }
    // FindResourceA does not ask for a particular language, so this covers more than a missing US
    // English entry.
    EXPECT_EQ(FindResourceA(module.Handle(), MAKEINTRESOURCEA(8193), RT_BITMAP), nullptr);
}

}  // namespace
}  // namespace vandrel_test
