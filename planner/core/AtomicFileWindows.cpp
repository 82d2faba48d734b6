// The safe write's system calls on Windows. Every name goes to the system
// as UTF-16 ("W" functions, all there since Windows XP), with the long-path
// prefix "\\?\" once resolved: a folder named outside the 8-bit code page and
// a temporary name longer than MAX_PATH then work wherever the file's own
// name does.
#include <windows.h>

#include <cstdio>
#include <map>

#include "AtomicFileSystem.h"
#include "FolderEntryWindows.h"

namespace atomic_file::sys {
namespace {

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Fault FaultOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return Fault::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Fault::Missing;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return Fault::Exists;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return Fault::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return Fault::Refused;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return Fault::TooLong;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Fault::DiskFull;
        default:
            return Fault::Other;
    }
}

Fault LastFault() {
    return FaultOf(GetLastError());
}

Fault Done(BOOL ok) {
    return ok ? Fault::None : LastFault();
}

// "C:\x" and "\\server\share\x" in their long-path forms.
std::wstring WithLongPathPrefix(const std::wstring& full) {
    if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The file a handle is open on, by its full path: a symbolic link's target,
// so that the write goes there and the link stays. GetFinalPathNameByHandleW
// comes with Vista, the first Windows with symbolic links to files; it is
// looked up at run time so that the program still starts on XP, where a name
// is its file. (Wine shows a Unix link as a plain file and gives its target
// here too.)
bool FinalPathOf(HANDLE file, std::wstring& path) {
    using FinalPathGetter = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const FinalPathGetter getFinalPath = reinterpret_cast<FinalPathGetter>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
    if (!getFinalPath) return false;
    std::wstring final(1024, L'\0');
    DWORD length = getFinalPath(file, &final[0], static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = getFinalPath(file, &final[0], static_cast<DWORD>(final.size()), 0);
    }
    if (length == 0 || length >= final.size()) return false;
    final.resize(length);
    path = final;
    return true;
}

int64_t TimeValue(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FileTimeOf(int64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return time;
}

HANDLE HandleOf(Handle file) {
    return reinterpret_cast<HANDLE>(file);
}

// A name opened for nothing but its facts, sharing everything so that no
// other program's handle stands in the way and ours stands in nobody's; a
// folder too (backup semantics opens folders, and grants nothing without the
// privilege).
HANDLE OpenForFacts(const Path& path) {
    return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The folder that holds `path`.
Path FolderOf(const Path& path) {
    size_t separator = path.find_last_of(L"\\/");
    return separator == Path::npos ? Path(L".") : path.substr(0, separator);
}

// Only a file on disk: whatever else opens under the name (a pipe, a
// device) is never read or written as one.
Fault OpenDiskFile(const Path& path, DWORD access, Handle& file) {
    HANDLE opened =
        CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return LastFault();
    if (GetFileType(opened) != FILE_TYPE_DISK) {
        CloseHandle(opened);
        return Fault::NotAFile;
    }
    file = reinterpret_cast<Handle>(opened);
    return Fault::None;
}

class WindowsSystem : public System {
public:
    const Naming& Names() const override {
        static const Naming naming{L'\\', false, true};
        return naming;
    }

    // The program's names are in the 8-bit code page, as the Windows profile
    // functions take them.
    Path Native(const std::string& given) const override {
        if (given.empty()) return Path();
        int length = MultiByteToWideChar(CP_ACP, 0, given.data(), static_cast<int>(given.size()), nullptr, 0);
        Path wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(CP_ACP, 0, given.data(), static_cast<int>(given.size()), &wide[0], length);
        return wide;
    }

    Fault Resolve(const Path& native, Path& target) override {
        DWORD length = GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
        if (length == 0) return LastFault();
        std::wstring full(length, L'\0');
        length = GetFullPathNameW(native.c_str(), length, &full[0], nullptr);
        if (length == 0 || length >= full.size()) return Fault::Other;
        full.resize(length);
        full = WithLongPathPrefix(full);
        // Opened for nothing but its name, sharing everything, so that no
        // other program's handle stands in the way.
        HANDLE file = CreateFileW(full.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            std::wstring final;
            if (FinalPathOf(file, final)) full = WithLongPathPrefix(final);
            CloseHandle(file);
        }
        target = full;
        return Fault::None;
    }

    // The volume serial and file index tell a replacement from the file
    // itself. Read from the folder's listing where it can tell (one call),
    // else from a handle on the file; where none can be had (a file about to
    // be deleted), the attributes alone serve, with no identity.
    Fault LookAt(const Path& path, Facts& facts) override {
        facts = Facts();
        const size_t split = path.find_last_of(L"\\/");
        FolderEntry entry;
        if (split != Path::npos && split > 0 && path[split - 1] != L':' &&
            ReadFolderEntry(path.substr(0, split), path.substr(split + 1), entry)) {
            FillFacts(entry.attributes, static_cast<DWORD>(entry.size >> 32), static_cast<DWORD>(entry.size),
                      entry.written, entry.created, facts);
            facts.stamp.device = entry.volumeSerial;
            facts.stamp.identity = entry.fileIndex;
            return Fault::None;
        }
        HANDLE file = OpenForFacts(path);
        if (file == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) return Fault::None;
            if (error == ERROR_PATH_NOT_FOUND) return Fault::Missing;
            return LookAtAttributes(path, facts);
        }
        BY_HANDLE_FILE_INFORMATION info;
        const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
        const BOOL known = onDisk && GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        if (!onDisk) {
            facts.kind = Kind::Other;
            return Fault::None;
        }
        if (!known) return LookAtAttributes(path, facts);
        FillFacts(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime,
                  info.ftCreationTime, facts);
        facts.stamp.device = info.dwVolumeSerialNumber;
        facts.stamp.identity = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        return Fault::None;
    }

    Fault OpenToRead(const Path& path, Handle& file) override { return OpenDiskFile(path, GENERIC_READ, file); }
    // Shares reading and writing as a holder that lets us write must.
    Fault OpenToWrite(const Path& path, Handle& file) override { return OpenDiskFile(path, GENERIC_WRITE, file); }

    Fault CreateNew(const Path& path, const Facts* like, Handle& file) override {
        DWORD kept = like ? (like->mode & kKeptAttributes) : FILE_ATTRIBUTE_ARCHIVE;
        HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     kept ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return LastFault();
        if (like) {
            FILETIME time = FileTimeOf(like->created);
            SetFileTime(created, &time, nullptr, nullptr);
        }
        file = reinterpret_cast<Handle>(created);
        return Fault::None;
    }

    Fault Read(Handle file, char* buffer, size_t size, size_t& got) override {
        DWORD count = 0;
        if (!ReadFile(HandleOf(file), buffer, static_cast<DWORD>(size), &count, nullptr)) return LastFault();
        got = count;
        return Fault::None;
    }

    // An offset given on a handle opened for synchronous access writes there.
    Fault Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD count = 0;
        if (!WriteFile(HandleOf(file), data, static_cast<DWORD>(size), &count, &at)) return LastFault();
        written = count;
        return Fault::None;
    }

    // SetEndOfFile allocates the room it lengthens a file by (NTFS marks the
    // new bytes as not yet written and reads them as zeros; FAT writes the
    // zeros), or fails with a full disk; the only way on XP.
    Fault Reserve(Handle file, uint64_t size) override {
        LARGE_INTEGER length;
        if (!GetFileSizeEx(HandleOf(file), &length)) return LastFault();
        if (static_cast<uint64_t>(length.QuadPart) >= size) return Fault::None;
        return SetLength(file, size);
    }

    Fault SetLength(Handle file, uint64_t length) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(length);
        if (!SetFilePointerEx(HandleOf(file), at, nullptr, FILE_BEGIN)) return LastFault();
        return Done(SetEndOfFile(HandleOf(file)));
    }
    Fault Flush(Handle file) override { return Done(FlushFileBuffers(HandleOf(file))); }
    Fault Close(Handle file) override { return Done(CloseHandle(HandleOf(file))); }

    // MoveFileEx replaces the file in one step: the old file is never moved
    // aside first (as ReplaceFile does), so a crash leaves the old or the new
    // one under the name. Write-through promises the disk only for a move
    // done as a copy and a delete; SyncRename makes it durable. Windows
    // refuses it while another program holds the file open, with a sharing
    // violation or access denied (NTFS before Windows 10 1709 even where the
    // holder shares deletion).
    Fault Rename(const Path& from, const Path& to, bool replace) override {
        DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) return Fault::None;
        DWORD error = GetLastError();
        if (replace && error == ERROR_ACCESS_DENIED) return Fault::InUse;
        return FaultOf(error);
    }

    // No folder can be flushed on Windows: the renamed file is, by a handle
    // of its own, and with it its metadata and the log that holds its new name
    // (FlushFileBuffers on NTFS and FAT alike).
    Fault SyncRename(const Path&, const Path& renamed) override {
        HANDLE file = CreateFileW(renamed.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return LastFault();
        Fault fault = Done(FlushFileBuffers(file));
        CloseHandle(file);
        return fault;
    }

    Fault Remove(const Path& path) override { return Done(DeleteFileW(path.c_str())); }

    // Long names only: the short ones are the system's, never ours.
    Fault List(const Path& folder, std::vector<Path>& names) override {
        names.clear();
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return LastFault();
        do {
            names.emplace_back(entry.cFileName);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return Fault::None;
    }

    // A named mutex for the file's folder, as POSIX locks the folder, so that
    // nothing is left in it, not even where it takes no new file. Its name
    // carries the folder's volume serial and file index, which every way of
    // naming the folder (another case, a short name, a SUBST drive, a link)
    // shares, from XP on; where the folder cannot be opened, its path in upper
    // case. In the global namespace so that planners in other log-on sessions
    // meet it too (mutexes there need no privilege, from XP on). A holder's
    // ending, crash or not, abandons it, and the next waiter then owns it.
    Fault Lock(const Path& target, uint32_t waitMs, Handle& lock) override {
        char name[80];
        const Path folder = FolderOf(target);
        Facts facts;
        if (LookAt(folder, facts) == Fault::None && facts.kind == Kind::Folder && facts.stamp.identity != 0) {
            std::snprintf(name, sizeof name, "Global\\lastora-save-%08lx-%08lx%08lx",
                          static_cast<unsigned long>(facts.stamp.device),
                          static_cast<unsigned long>(facts.stamp.identity >> 32),
                          static_cast<unsigned long>(facts.stamp.identity & 0xFFFFFFFFu));
        } else {
            // FNV-1a over the path in upper case: Windows names ignore case.
            uint64_t hash = 14695981039346656037ull;
            for (wchar_t c : folder) {
                if (c == L'/') c = L'\\';
                if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
                hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
            }
            std::snprintf(name, sizeof name, "Global\\lastora-save-path-%08lx%08lx",
                          static_cast<unsigned long>(hash >> 32), static_cast<unsigned long>(hash & 0xFFFFFFFFu));
        }
        // Another user's planner, holding the mutex, may refuse us access to
        // it: the write then fails rather than risk undoing theirs.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
        if (!mutex) return Fault::InUse;
        DWORD waited = WaitForSingleObject(mutex, waitMs);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            CloseHandle(mutex);
            return Fault::InUse;
        }
        lock = reinterpret_cast<Handle>(mutex);
        return Fault::None;
    }

    void Unlock(Handle lock) override {
        ReleaseMutex(HandleOf(lock));
        CloseHandle(HandleOf(lock));
    }

    void Pause(uint32_t ms) override { Sleep(ms); }

    int64_t Now() override {
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        return TimeValue(now);
    }

    // NTFS keeps write times in 100 ns, set from the system clock, which
    // ticks every 15.6 ms; FAT keeps two seconds, and a volume we cannot name
    // is taken for one. Asked once a volume.
    int64_t TimeResolution(const Path& path, uint64_t device) override {
        constexpr int64_t kClockTick = 200000;
        constexpr int64_t kFat = 20000000;
        static CRITICAL_SECTION* guard = [] {
            auto* section = new CRITICAL_SECTION;
            InitializeCriticalSection(section);
            return section;
        }();
        static auto* known = new std::map<uint64_t, int64_t>();
        EnterCriticalSection(guard);
        auto found = known->find(device);
        int64_t resolution = found != known->end() ? found->second : 0;
        LeaveCriticalSection(guard);
        if (resolution != 0) return resolution;
        wchar_t volume[MAX_PATH + 1] = {};
        wchar_t system[MAX_PATH + 1] = {};
        if (!GetVolumePathNameW(path.c_str(), volume, MAX_PATH) ||
            !GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH)) {
            return kFat;  // not known now: the safe side, not kept
        }
        resolution = std::wstring(system) == L"NTFS" ? kClockTick : kFat;
        EnterCriticalSection(guard);
        (*known)[device] = resolution;
        LeaveCriticalSection(guard);
        return resolution;
    }

    uint32_t Entropy() override {
        static volatile LONG calls = 0;
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        return GetCurrentProcessId() * 2654435761u ^ now.dwLowDateTime ^ (GetTickCount() << 12) ^
               (static_cast<DWORD>(InterlockedIncrement(&calls)) * 40503u);
    }

private:
    static void FillFacts(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written,
                          const FILETIME& created, Facts& facts) {
        facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
        facts.writable = facts.kind == Kind::File && !(attributes & FILE_ATTRIBUTE_READONLY);
        facts.stamp.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
        facts.stamp.writeTime = TimeValue(written);
        facts.mode = attributes;
        facts.created = TimeValue(created);
    }

    static Fault LookAtAttributes(const Path& path, Facts& facts) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND ? Fault::None : FaultOf(error);
        }
        FillFacts(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime,
                  data.ftCreationTime, facts);
        return Fault::None;
    }
};

}  // namespace

System& Real() {
    static WindowsSystem system;
    return system;
}

}  // namespace atomic_file::sys
