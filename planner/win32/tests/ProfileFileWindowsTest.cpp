// The planner's profile files where only the Windows build shows the fault,
// and what the system's own profile functions make of the files we write.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/PlannerError.h"
#include "core/ProfileFile.h"
#include "TestFolder.h"

namespace {

using namespace std::string_literals;

const std::string kOriginal = "[WEIGHT_AND_BALANCE]\r\nempty_weight=45750\r\n";

// ASCII text in UTF-16 little-endian code units, after the byte order mark.
std::string Utf16(const std::string& ascii) {
    std::string units = "\xFF\xFE";
    for (char c : ascii) units += std::string{c, '\0'};
    return units;
}

DWORD AttributesOf(const std::string& path) {
    return GetFileAttributesA(path.c_str());
}

using UnixName = char*(CDECL*)(const WCHAR*);

// Wine's own, absent on Windows.
UnixName WineUnixName() {
    return reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

// Under Wine: a Linux system call on the Unix name of `path` (and `text`).
// i386 numbers: 83 makes a symbolic link at the name pointing to the text,
// 10 removes the name.
constexpr long kLinuxSymlink = 83;
constexpr long kLinuxUnlink = 10;
bool LinuxCall(long number, const std::string& path, const std::string& text = "") {
    UnixName unixName = WineUnixName();
    WCHAR wide[MAX_PATH];
    if (!unixName || !MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return false;
    char* name = unixName(wide);
    if (!name) return false;
    long result = -1;
    if (number == kLinuxSymlink) {
        asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(text.c_str()), "c"(name) : "memory");
    } else {
        asm volatile("int $0x80" : "=a"(result) : "a"(number), "b"(name) : "memory");
    }
    HeapFree(GetProcessHeap(), 0, name);
    return result == 0;
}

TEST(ProfileFileOnWindows, FileOf4GiBLessOneByteReadsAsDefaultsAndIsNotWiped) {
    TestFolder folder;
    const std::string path = folder.FilePath("Aircraft.cfg");
    folder.Write("Aircraft.cfg", kOriginal);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    size.QuadPart = 0xFFFFFFFF;
    EXPECT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);

    ProfileFile aircraft(path);
    EXPECT_EQ(aircraft.ReadInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308), 43308);
    EXPECT_THROW(aircraft.WriteInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308), PlannerError);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 0xFFFFFFFFu);
    std::string head(kOriginal.size(), '\0');
    file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    DWORD got = 0;
    ReadFile(file, &head[0], static_cast<DWORD>(head.size()), &got, nullptr);
    CloseHandle(file);
    EXPECT_EQ(head, kOriginal);
}

// Each file gets one write of FUEL/LEFTMAIN; the system's profile functions
// must then read the value written, and read every file as we do.
TEST(ProfileFileOnWindows, TheSystemsProfileFunctionsReadWhatWeReadAndWrite) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"UTF-16", Utf16("[FUEL]\r\nLEFTMAIN=1\r\nLEFTAUX=7\r\n")},
        {"UTF-16, key missing", Utf16("[FUEL]\r\nLEFTAUX=7\r\n")},
        {"UTF-16, section missing", Utf16("[WEIGHT_AND_BALANCE]\r\nLEFTAUX=7\r\n")},
        {"key line without '='", "[FUEL]\r\nLEFTMAIN\r\nLEFTMAIN=1\r\nLEFTAUX=7\r\n"},
        {"single quotes", "[FUEL]\r\nLEFTMAIN='1'\r\nLEFTAUX = '007'\r\n"},
    };
    TestFolder folder;
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file name of its own each: the system may cache what it read.
        const std::string path = folder.FilePath("case" + std::to_string(++number) + ".cfg");
        folder.Write("case" + std::to_string(number) + ".cfg", c.text);
        ProfileFile ours(path);
        char theirs[64];
        for (const char* key : {"LEFTMAIN", "LEFTAUX"}) {
            GetPrivateProfileStringA("FUEL", key, "", theirs, sizeof theirs, path.c_str());
            EXPECT_EQ(ours.ReadString("FUEL", key), theirs) << key;
        }
        ours.WriteString("FUEL", "LEFTMAIN", "5");
        const std::string after = folder.FilePath("case" + std::to_string(number) + "b.cfg");
        CopyFileA(path.c_str(), after.c_str(), FALSE);
        EXPECT_EQ(GetPrivateProfileIntA("FUEL", "LEFTMAIN", -1, after.c_str()), 5);
        EXPECT_EQ(ours.ReadInteger("FUEL", "LEFTMAIN", -1), 5);
    }
}

TEST(ProfileFileOnWindows, SymbolicLinkIsWrittenThrough) {
    TestFolder folder;
    // Wine's own CreateSymbolicLink makes nothing: the link is a Unix one, as
    // a Linux user of the simulator has them.
    if (!WineUnixName()) GTEST_SKIP() << "Unix links need Wine";
    folder.Write("real.cfg", kOriginal);
    ASSERT_TRUE(LinuxCall(kLinuxSymlink, folder.FilePath("Aircraft.cfg"), "real.cfg"));
    ProfileFile(folder.FilePath("Aircraft.cfg"), ProfileFile::KeepOriginal)
        .WriteInteger("WEIGHT_AND_BALANCE", "empty_weight", 43308);
    const std::string written = "[WEIGHT_AND_BALANCE]\r\nempty_weight=43308\r\n";
    EXPECT_EQ(folder.Read("real.cfg"), written) << "the link was replaced instead of its target";
    EXPECT_EQ(folder.Read("Aircraft.cfg"), written);
    EXPECT_EQ(folder.Read("real.cfg.before-lastora"), kOriginal) << "the copy is kept beside the file itself";
    EXPECT_EQ(folder.Snapshot().size(), 3u);
    LinuxCall(kLinuxUnlink, folder.FilePath("Aircraft.cfg"));  // Wine's DeleteFile would remove the target
}

struct Writer {
    std::string path;
    std::string prefix;
    int rounds = 0;
    int failed = 0;
};

DWORD WINAPI WriteRounds(void* argument) {
    Writer& writer = *static_cast<Writer*>(argument);
    for (int round = 0; round < writer.rounds; ++round) {
        try {
            ProfileFile(writer.path, ProfileFile::KeepOriginal)
                .WriteInteger("FUEL", writer.prefix + std::to_string(round), round);
        } catch (const PlannerError&) {
            ++writer.failed;
        }
    }
    return 0;
}

// Two writers at once, each with keys of its own: no write undoes another's.
// The lock is a named mutex, which two threads meet as two processes would.
TEST(ProfileFileOnWindows, TwoWritersOfDifferentKeysLoseNone) {
    constexpr int kRounds = 150;
    TestFolder folder;
    folder.Write("Aircraft.cfg", kOriginal);
    Writer writers[] = {{folder.FilePath("Aircraft.cfg"), "a", kRounds},
                        {folder.FilePath("Aircraft.cfg"), "b", kRounds}};
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) threads[i] = CreateThread(nullptr, 0, WriteRounds, &writers[i], 0, nullptr);
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE thread : threads) CloseHandle(thread);

    ProfileFile file(folder.FilePath("Aircraft.cfg"));
    int lost = 0;
    for (const Writer& writer : writers) {
        EXPECT_EQ(writer.failed, 0);
        for (int round = 0; round < kRounds; ++round) {
            if (file.ReadInteger("FUEL", writer.prefix + std::to_string(round), -1) != round) ++lost;
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(folder.Read("Aircraft.cfg.before-lastora"), kOriginal);
    EXPECT_EQ(folder.Snapshot().size(), 2u) << "no lock or temporary file left";
}

TEST(ProfileFileOnWindows, TheReplacementKeepsTheFilesAttributes) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", kOriginal);
    const std::string path = folder.FilePath("Aircraft.cfg");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    ProfileFile(path, ProfileFile::KeepOriginal).WriteInteger("WEIGHT_AND_BALANCE", "empty_weight", 1);
    EXPECT_EQ(folder.Read("Aircraft.cfg"), "[WEIGHT_AND_BALANCE]\r\nempty_weight=1\r\n");
    EXPECT_EQ(AttributesOf(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(AttributesOf(folder.FilePath("Aircraft.cfg.before-lastora")) & FILE_ATTRIBUTE_TEMPORARY, 0u)
        << "the copy is no leftover";
}

}  // namespace
