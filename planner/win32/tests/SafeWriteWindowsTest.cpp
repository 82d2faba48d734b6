// The safe replace on Windows, where another program's open handle can block
// renaming a file over the original, and the order in which a write reaches
// the disk.
#include <windows.h>

#include <cstring>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "HeldLock.h"
#include "safewrite/SafeWrite.h"
#include "system/SystemCalls.h"
#include "core/ProfileFile.h"
#include "TestFolder.h"

namespace {

bool Replace(const std::string& path, const std::string& contents) {
    safe_write::Update update;
    update.sizeLimit = 1 << 20;
    update.change = [&](const std::string&, std::string& updated) {
        updated = contents;
        return true;
    };
    safe_write::FileStamp stamp;
    return safe_write::UpdateFile(path, update, stamp) == safe_write::Failure::None;
}

// A holder that lets others write but not delete (as the simulator or an
// editor may hold the file) gets the save written into the file itself, as
// the Windows profile functions write it; one that lets others only read
// stops both, and the file stays as it was.
TEST(SafeWriteOnWindows, FileHeldOpenThroughoutIsWrittenInPlaceWhereTheHolderLetsOthersWrite) {
    const struct {
        const char* holder;
        DWORD sharing;
        bool saved;
    } cases[] = {
        {"sharing reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {"sharing reading only", FILE_SHARE_READ, false},
    };
    safe_write::Timings quick;
    quick.retryDelayMs = 1;
    safe_write::SetTimings(quick);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        TestFolder folder;
        folder.Write("Aircraft.cfg", "old contents");
        HANDLE holder = CreateFileA(folder.FilePath("Aircraft.cfg").c_str(), GENERIC_READ | GENERIC_WRITE, c.sharing,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_EQ(Replace(folder.FilePath("Aircraft.cfg"), "new"), c.saved);
        CloseHandle(holder);
        EXPECT_EQ(folder.Snapshot(),
                  (std::map<std::string, std::string>{{"Aircraft.cfg", c.saved ? "new" : "old contents"}}));
    }
    safe_write::SetTimings(safe_write::Timings());
}

// Points this program's import of a kernel32 function at `replacement` and
// returns what it pointed at. The planner's code is linked into the program,
// so its calls go through these imports.
void* PatchImport(const char* function, void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        if (lstrcmpiA(reinterpret_cast<char*>(base + module->Name), "kernel32.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) != 0) continue;
            DWORD protection;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

// The file system calls that decide durability, as the planner makes them.
std::vector<std::string> events;
std::map<HANDLE, std::string> openNames;
decltype(&CreateFileW) realCreateFile;
decltype(&FlushFileBuffers) realFlush;
decltype(&MoveFileExW) realMove;
decltype(&WriteFile) realWrite;
decltype(&SetEndOfFile) realSetEnd;

std::map<HANDLE, std::wstring> openPaths;

// A file's name, or "temporary" for one of the planner's temporary files,
// "journal" for a rollback journal.
std::string Described(const wchar_t* path) {
    std::string name;
    for (const wchar_t* c = path; *c; ++c) name += static_cast<char>(*c < 128 ? *c : '?');
    name = name.substr(name.find_last_of("\\/") + 1);
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0) return "journal";
    size_t infix = name.find(".lastora-");
    bool temporary =
        infix != std::string::npos && name.size() == infix + 9 + 8 + 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
    return temporary ? "temporary" : name;
}

HANDLE WINAPI RecordCreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model) {
    HANDLE file = realCreateFile(name, access, share, security, disposition, flags, model);
    if (file != INVALID_HANDLE_VALUE) {
        openNames[file] = Described(name);
        openPaths[file] = name;
    }
    if (file != INVALID_HANDLE_VALUE && disposition == CREATE_NEW) events.push_back("create " + Described(name));
    return file;
}
BOOL WINAPI RecordFlush(HANDLE file) {
    events.push_back("flush " + openNames[file]);
    return realFlush(file);
}
// Writes and length changes into the files themselves (written in place).
BOOL WINAPI RecordWrite(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED at) {
    if (openNames[file] != "temporary") events.push_back("write " + openNames[file]);
    return realWrite(file, data, size, written, at);
}
BOOL WINAPI RecordSetEnd(HANDLE file) {
    if (openNames[file] != "temporary") events.push_back("set end " + openNames[file]);
    return realSetEnd(file);
}
// A handle open on a moved file is named by its new name from then on.
BOOL WINAPI RecordMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    events.push_back(std::string(flags & MOVEFILE_WRITE_THROUGH ? "move written through " : "move ") + Described(from) +
                     " to " + Described(to));
    const BOOL moved = realMove(from, to, flags);
    for (auto& [file, path] : openPaths) {
        if (moved && path == from) {
            path = to;
            openNames[file] = Described(to);
        }
    }
    return moved;
}

class Recording {
public:
    Recording() {
        realCreateFile = reinterpret_cast<decltype(realCreateFile)>(
            PatchImport("CreateFileW", reinterpret_cast<void*>(RecordCreateFile)));
        realFlush = reinterpret_cast<decltype(realFlush)>(
            PatchImport("FlushFileBuffers", reinterpret_cast<void*>(RecordFlush)));
        realMove =
            reinterpret_cast<decltype(realMove)>(PatchImport("MoveFileExW", reinterpret_cast<void*>(RecordMove)));
        realWrite =
            reinterpret_cast<decltype(realWrite)>(PatchImport("WriteFile", reinterpret_cast<void*>(RecordWrite)));
        realSetEnd =
            reinterpret_cast<decltype(realSetEnd)>(PatchImport("SetEndOfFile", reinterpret_cast<void*>(RecordSetEnd)));
        events.clear();
    }
    ~Recording() {
        PatchImport("CreateFileW", reinterpret_cast<void*>(realCreateFile));
        PatchImport("FlushFileBuffers", reinterpret_cast<void*>(realFlush));
        PatchImport("MoveFileExW", reinterpret_cast<void*>(realMove));
        PatchImport("WriteFile", reinterpret_cast<void*>(realWrite));
        PatchImport("SetEndOfFile", reinterpret_cast<void*>(realSetEnd));
    }
    bool Patched() const { return realCreateFile && realFlush && realMove && realWrite && realSetEnd; }
};

// The move is written through, but Windows promises that only for a move done
// as a copy: the moved file is flushed after it, by the handle still open on
// it (a second opening could be refused by a reader that came meanwhile).
TEST(SafeWriteOnWindows, DataIsFlushedBeforeItTakesTheFilesPlaceAndTheMoveAfterIt) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", "[FUEL]\r\nLEFTMAIN=1\r\n");
    {
        Recording recording;
        ASSERT_TRUE(recording.Patched());
        ProfileFile(folder.FilePath("Aircraft.cfg"), ProfileFile::KeepOriginal)
            .Write({{"FUEL", "LEFTMAIN", "2"}, {"FUEL", "LEFTAUX", "2"}});
        ProfileFile(folder.FilePath("Lastora.cfg")).WriteString("settings", "Fuel_Weight", "1");
    }
    EXPECT_EQ(events, (std::vector<std::string>{
                          "create temporary",
                          "flush temporary",
                          "move written through temporary to Aircraft.cfg.before-lastora",
                          "flush Aircraft.cfg.before-lastora",
                          "create temporary",
                          "flush temporary",
                          "move written through temporary to Aircraft.cfg",
                          "flush Aircraft.cfg",
                          "create temporary",
                          "flush temporary",
                          "move written through temporary to Lastora.cfg",
                          "flush Lastora.cfg",
                      }));
}

// Written in place (another program holds the file), the old contents go to
// a rollback journal on the disk first (flushed, then flushed as the file
// that carries its new name); a longer file is never lengthened ahead of its
// contents (its room is secured through ntdll, unseen here); the new
// contents are on the disk before the file's end is set, by its own handle
// (a listed size may be stale), then the end; only then is the journal
// emptied on the disk.
TEST(SafeWriteOnWindows, InPlaceTheJournalComesFirstAndGoesOnlyOnceTheNewContentsAreOnTheDisk) {
    const std::vector<std::string> kept = {"create journal", "write journal", "flush journal", "flush journal"};
    const std::vector<std::string> emptied = {"set end journal", "flush journal"};
    auto around = [&](std::vector<std::string> inPlace) {
        inPlace.insert(inPlace.begin(), kept.begin(), kept.end());
        inPlace.insert(inPlace.end(), emptied.begin(), emptied.end());
        return inPlace;
    };
    const struct {
        const char* what;
        std::string contents;
        std::vector<std::string> events;
    } cases[] = {
        {"a longer file", "new and longer contents",
         around({"write Aircraft.cfg", "flush Aircraft.cfg", "set end Aircraft.cfg", "flush Aircraft.cfg"})},
        {"a shorter file", "new",
         around({"write Aircraft.cfg", "flush Aircraft.cfg", "set end Aircraft.cfg", "flush Aircraft.cfg"})},
    };
    safe_write::Timings quick;
    quick.retryDelayMs = 1;
    safe_write::SetTimings(quick);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        folder.Write("Aircraft.cfg", "old contents");
        HANDLE holder =
            CreateFileA(folder.FilePath("Aircraft.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        {
            Recording recording;
            ASSERT_TRUE(recording.Patched());
            EXPECT_TRUE(Replace(folder.FilePath("Aircraft.cfg"), c.contents));
        }
        CloseHandle(holder);
        std::vector<std::string> inPlace;
        for (const std::string& event : events) {
            if (event.find("temporary") == std::string::npos) inPlace.push_back(event);
        }
        EXPECT_EQ(inPlace, c.events);
        EXPECT_EQ(folder.Read("Aircraft.cfg"), c.contents);
    }
    safe_write::SetTimings(safe_write::Timings());
}

// Two planners take turns by a lock that knows the folder by what it is: on
// Windows XP the path is used as given, and a short name, or another case,
// names the same folder.
TEST(SafeWriteOnWindows, TheLockIsTheFoldersWhateverItsPathIsCalled) {
    TestFolder folder;
    folder.Write("Aircraft.cfg", "old contents");
    wchar_t shortPath[MAX_PATH] = {};
    const std::wstring longPath = safe_write::sys::Real().Native(folder.Path());
    ASSERT_GT(GetShortPathNameW(longPath.c_str(), shortPath, MAX_PATH), 0u);
    ASSERT_NE(std::wstring(shortPath), longPath) << "the folder has a short name";
    std::wstring upper = longPath;
    CharUpperW(&upper[0]);
    for (const std::wstring& spelling : {std::wstring(shortPath), upper}) {
        HeldLock other(HeldLock::AsGiven(), spelling + L"\\Aircraft.cfg");
        ASSERT_TRUE(other.Held());
        safe_write::sys::Handle lock = -1;
        EXPECT_EQ(safe_write::sys::Real().Lock(longPath + L"\\Lastora.cfg", 100, lock), safe_write::sys::Error::InUse);
    }
}

// A replace that stops halfway: the new contents are in a temporary file
// when the rename fails. What the system answers decides what follows.
std::vector<DWORD> moveFailures;  // the next renames' errors, in order; 0: let it through
int inPlaceWrites = 0;

BOOL WINAPI FailingMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (!moveFailures.empty()) {
        DWORD error = moveFailures.front();
        moveFailures.erase(moveFailures.begin());
        if (error != 0) {
            SetLastError(error);
            return FALSE;
        }
    }
    return realMove(from, to, flags);
}

BOOL WINAPI CountingWrite(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED at) {
    if (openNames[file] != "temporary" && openNames[file] != "journal") ++inPlaceWrites;
    return realWrite(file, data, size, written, at);
}

TEST(SafeWriteOnWindows, AReplaceThatStopsHalfwayIsRetriedWrittenInPlaceOrUndone) {
    const DWORD kHeld = ERROR_SHARING_VIOLATION;
    const struct {
        const char* what;
        std::vector<DWORD> failures;
        bool saved;
        int inPlace;
    } cases[] = {
        {"a reader lets go after a moment", {kHeld, kHeld, 0}, true, 0},
        {"a holder keeps the file without letting it be replaced", std::vector<DWORD>(20, kHeld), true, 1},
        {"the holder answers access denied", std::vector<DWORD>(20, ERROR_ACCESS_DENIED), true, 1},
        {"the disk is full", {ERROR_DISK_FULL}, false, 0},
    };
    safe_write::Timings quick;
    quick.retryDelayMs = 1;
    safe_write::SetTimings(quick);
    realMove = reinterpret_cast<decltype(realMove)>(PatchImport("MoveFileExW", reinterpret_cast<void*>(FailingMove)));
    realCreateFile = reinterpret_cast<decltype(realCreateFile)>(
        PatchImport("CreateFileW", reinterpret_cast<void*>(RecordCreateFile)));
    realWrite = reinterpret_cast<decltype(realWrite)>(PatchImport("WriteFile", reinterpret_cast<void*>(CountingWrite)));
    ASSERT_TRUE(realMove && realCreateFile && realWrite);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        folder.Write("Aircraft.cfg", "old contents");
        moveFailures = c.failures;
        inPlaceWrites = 0;
        EXPECT_EQ(Replace(folder.FilePath("Aircraft.cfg"), "new"), c.saved);
        EXPECT_EQ(inPlaceWrites, c.inPlace);
        EXPECT_EQ(folder.Snapshot(),
                  (std::map<std::string, std::string>{{"Aircraft.cfg", c.saved ? "new" : "old contents"}}))
            << "no temporary file left";
    }
    PatchImport("MoveFileExW", reinterpret_cast<void*>(realMove));
    PatchImport("CreateFileW", reinterpret_cast<void*>(realCreateFile));
    PatchImport("WriteFile", reinterpret_cast<void*>(realWrite));
    safe_write::SetTimings(safe_write::Timings());
}

}  // namespace
