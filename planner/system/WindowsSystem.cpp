// The safe write's system calls on Windows. Every name goes to the system
// as UTF-16 ("W" functions, all there since Windows XP), with the long-path
// prefix "\\?\" once resolved: a folder named outside the 8-bit code page and
// a temporary name longer than MAX_PATH then work wherever the file's own
// name does.
#include <windows.h>

#include <cstdio>
#include <map>

#include "SystemCalls.h"
#include "FolderEntryWindows.h"
#include "KernelStatus.h"
#include "SystemLibrary.h"

namespace safe_write::sys {
namespace {

// The original's visible attributes travel to the replacement; read-only never
// gets here and the rest are the file system's own.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Error ErrorOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS:
            return Error::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return Error::Missing;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return Error::Exists;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return Error::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return Error::Refused;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return Error::TooLong;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Error::DiskFull;
        default:
            return Error::Other;
    }
}

Error LastError() {
    return ErrorOf(GetLastError());
}

Error Done(BOOL ok) {
    return ok ? Error::None : LastError();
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

Path FolderOf(const Path& path) {
    return sys::FolderOf(path, L'\\');
}

// Only a file on disk: whatever else opens under the name (a pipe, a
// device) is never read or written as one.
Error OpenDiskFile(const Path& path, DWORD access, Handle& file) {
    HANDLE opened =
        CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return LastError();
    if (GetFileType(opened) != FILE_TYPE_DISK) {
        CloseHandle(opened);
        return Error::NotAFile;
    }
    file = reinterpret_cast<Handle>(opened);
    return Error::None;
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

    Error Resolve(const Path& native, Path& target) override {
        DWORD length = GetFullPathNameW(native.c_str(), 0, nullptr, nullptr);
        if (length == 0) return LastError();
        std::wstring full(length, L'\0');
        length = GetFullPathNameW(native.c_str(), length, &full[0], nullptr);
        if (length == 0 || length >= full.size()) return Error::Other;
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
        return Error::None;
    }

    // The volume serial and file index tell a replacement from the file
    // itself. Read from the folder's listing where it can tell (one call),
    // else from a handle on the file; where none can be had (a file about to
    // be deleted), the attributes alone serve, with no identity.
    Error LookAt(const Path& path, Facts& facts) override {
        facts = Facts();
        const size_t split = path.find_last_of(L"\\/");
        FolderEntry entry;
        if (split != Path::npos && split > 0 && path[split - 1] != L':' &&
            ReadFolderEntry(path.substr(0, split), path.substr(split + 1), entry)) {
            FillFacts(entry.attributes, static_cast<DWORD>(entry.size >> 32), static_cast<DWORD>(entry.size),
                      entry.written, entry.created, facts);
            facts.stamp.device = entry.volumeSerial;
            facts.stamp.identity = entry.fileIndex;
            return Error::None;
        }
        HANDLE file = OpenForFacts(path);
        if (file == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND) return Error::None;
            if (error == ERROR_PATH_NOT_FOUND) return Error::Missing;
            return LookAtAttributes(path, facts);
        }
        BY_HANDLE_FILE_INFORMATION info;
        const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
        const BOOL known = onDisk && GetFileInformationByHandle(file, &info);
        CloseHandle(file);
        if (!onDisk) {
            facts.kind = Kind::Other;
            return Error::None;
        }
        if (!known) return LookAtAttributes(path, facts);
        FillFacts(info.dwFileAttributes, info.nFileSizeHigh, info.nFileSizeLow, info.ftLastWriteTime,
                  info.ftCreationTime, facts);
        facts.stamp.device = info.dwVolumeSerialNumber;
        facts.stamp.identity = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        return Error::None;
    }

    bool Exists(const Path& path) override { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    Error OpenToRead(const Path& path, Handle& file) override { return OpenDiskFile(path, GENERIC_READ, file); }
    // Shares reading and writing as a holder that lets us write must.
    Error OpenToWrite(const Path& path, Handle& file) override { return OpenDiskFile(path, GENERIC_WRITE, file); }

    Error CreateNew(const Path& path, const Facts* like, Handle& file) override {
        DWORD kept = like ? (like->mode & kKeptAttributes) : FILE_ATTRIBUTE_ARCHIVE;
        // Deletion shared, so that the file can be moved while our handle
        // stays open on it, to flush its new name by; nothing else shared.
        HANDLE created = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     kept ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE) return LastError();
        if (like) {
            FILETIME time = FileTimeOf(like->created);
            SetFileTime(created, &time, nullptr, nullptr);
        }
        file = reinterpret_cast<Handle>(created);
        return Error::None;
    }

    Error Read(Handle file, char* buffer, size_t size, size_t& got) override {
        DWORD count = 0;
        if (!ReadFile(HandleOf(file), buffer, static_cast<DWORD>(size), &count, nullptr)) return LastError();
        got = count;
        return Error::None;
    }

    // An offset given on a handle opened for synchronous access writes there.
    Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD count = 0;
        if (!WriteFile(HandleOf(file), data, static_cast<DWORD>(size), &count, &at)) return LastError();
        written = count;
        return Error::None;
    }

    // The file's allocation size, set through ntdll (documented for drivers,
    // there since NT and looked up at run time): room on the disk without a
    // new length, where SetEndOfFile would lengthen the file with zeros that
    // a crash could leave. Setting an allocation below the file's size would
    // cut it, so only a larger one is asked for.
    Error Reserve(Handle file, uint64_t size) override {
        using SetInformation = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
        static const SetInformation setInformation = NtFunction<SetInformation>("NtSetInformationFile");
        constexpr int kFileAllocationInformation = 19;
        constexpr auto kDiskFull = static_cast<LONG>(0xC000007F);
        constexpr auto kQuotaExceeded = static_cast<LONG>(0xC0000044);
        LARGE_INTEGER length;
        if (!GetFileSizeEx(HandleOf(file), &length)) return LastError();
        if (static_cast<uint64_t>(length.QuadPart) >= size) return Error::None;
        if (!setInformation) return Error::Unsupported;
        IoStatus status{};
        LARGE_INTEGER allocation;
        allocation.QuadPart = static_cast<LONGLONG>(size);
        const LONG result =
            setInformation(HandleOf(file), &status, &allocation, sizeof allocation, kFileAllocationInformation);
        if (result >= 0) return Error::None;
        if (result == kDiskFull || result == kQuotaExceeded) return Error::DiskFull;
        // Not supported by this file system, or by Wine: the journal covers a
        // disk that fills up during the write.
        return Error::Unsupported;
    }

    Error SetLength(Handle file, uint64_t length) override {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(length);
        if (!SetFilePointerEx(HandleOf(file), at, nullptr, FILE_BEGIN)) return LastError();
        return Done(SetEndOfFile(HandleOf(file)));
    }
    Error Flush(Handle file) override { return Done(FlushFileBuffers(HandleOf(file))); }
    Error Close(Handle file) override { return Done(CloseHandle(HandleOf(file))); }

    // MoveFileEx replaces the file in one step: the old file is never moved
    // aside first (as ReplaceFile does), so a crash leaves the old or the new
    // one under the name. Write-through promises the disk only for a move
    // done as a copy and a delete; SyncNames makes it durable. Windows
    // refuses it while another program holds the file open, with a sharing
    // violation or access denied (NTFS before Windows 10 1709 even where the
    // holder shares deletion).
    Error Rename(const Path& from, const Path& to, bool replace) override {
        DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) return Error::None;
        DWORD error = GetLastError();
        if (replace && error == ERROR_ACCESS_DENIED) return Error::InUse;
        return ErrorOf(error);
    }

    // No folder can be flushed on Windows: the file moved or made there is,
    // by the handle still open on it, and with it its metadata and the log
    // that holds its new name (FlushFileBuffers on NTFS and FAT alike). No
    // second opening, which a reader that came meanwhile could refuse.
    Error SyncNames(const Path&, Handle moved) override { return Done(FlushFileBuffers(HandleOf(moved))); }

    Error Remove(const Path& path) override { return Done(DeleteFileW(path.c_str())); }

    // Long names only: the short ones are the system's, never ours.
    Error List(const Path& folder, std::vector<Path>& names) override {
        names.clear();
        WIN32_FIND_DATAW entry;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE) return LastError();
        do {
            names.emplace_back(entry.cFileName);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return Error::None;
    }

    // Each missing folder made in turn; a new folder's name goes to the disk
    // with the first file flushed in it.
    Error MakeFolder(const Path& folder) override {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Error::None : Error::NotAFile;
        const Path parent = FolderOf(folder);
        if (parent.size() < folder.size() && parent.size() > 7) {  // not past "\\?\C:\"
            Error error = MakeFolder(parent);
            if (error != Error::None) return error;
        }
        if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return Error::None;
        return LastError();
    }

    // The 128-bit id of FILE_ID_INFO (Windows 8 on, NTFS and ReFS; ReFS
    // ids do not fit the 64-bit index), else the volume serial and index.
    // GetFileInformationByHandleEx comes with Vista and is looked up at run
    // time; XP has the index alone.
    Error Identify(const Path& path, FileIdentity& identity) override {
        identity = FileIdentity();
        HANDLE file = OpenForFacts(path);
        if (file == INVALID_HANDLE_VALUE) return LastError();
        Error error = FullPathOf(file, path, identity.fullPath);
        struct FileIdInfo {
            ULONGLONG volumeSerial;
            BYTE id[16];
        } idInfo{};
        using InformationGetter = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);
        static const auto getInformation = reinterpret_cast<InformationGetter>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx")));
        constexpr int kFileIdInfo = 18;
        BY_HANDLE_FILE_INFORMATION info;
        if (error != Error::None) {
            // no id without the path
        } else if (getInformation && getInformation(file, kFileIdInfo, &idInfo, sizeof idInfo)) {
            identity.volume = idInfo.volumeSerial;
            for (int i = 0; i < 8; ++i) {
                identity.idLow |= static_cast<uint64_t>(idInfo.id[i]) << (8 * i);
                identity.idHigh |= static_cast<uint64_t>(idInfo.id[8 + i]) << (8 * i);
            }
        } else if (GetFileInformationByHandle(file, &info)) {
            identity.volume = info.dwVolumeSerialNumber;
            identity.idLow = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        } else {
            error = LastError();
        }
        CloseHandle(file);
        return error;
    }

    bool SamePath(const Path& one, const Path& other) const override {
        if (one.size() != other.size()) return false;
        if (one.empty()) return true;
        Path a = one;
        Path b = other;
        CharUpperBuffW(&a[0], static_cast<DWORD>(a.size()));
        CharUpperBuffW(&b[0], static_cast<DWORD>(b.size()));
        return a == b;
    }

    std::string Shown(const Path& path) const override {
        Path plain = path;
        if (plain.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
            plain = L"\\\\" + plain.substr(8);
        } else if (plain.compare(0, 4, L"\\\\?\\") == 0) {
            plain = plain.substr(4);
        }
        if (plain.empty()) return std::string();
        const int size = static_cast<int>(plain.size());
        const int length = WideCharToMultiByte(CP_ACP, 0, plain.data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0) return std::string();
        std::string text(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(CP_ACP, 0, plain.data(), size, &text[0], length, nullptr, nullptr);
        return text;
    }

    Path TimeTag() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // Put together by hand: the C runtime's wide printf is one import more.
        Path text;
        auto put = [&](unsigned value, size_t width) {
            Path digits(width, L'0');
            for (size_t at = width; at-- > 0; value /= 10) digits[at] = static_cast<wchar_t>(L'0' + value % 10);
            text += digits;
        };
        put(now.wYear, 4);
        put(now.wMonth, 2);
        put(now.wDay, 2);
        text += L'-';
        put(now.wHour, 2);
        put(now.wMinute, 2);
        put(now.wSecond, 2);
        return text;
    }

    // "Lastora\Journal" in the user's local application data, which stays
    // on this machine and is the user's own. Windows from Vista on names it
    // in LOCALAPPDATA for every program it starts; XP only through the shell
    // (SHGetFolderPathW: "Local Settings\Application Data" in the profile),
    // whose library takes a fifth of a second to load under Wine, too long
    // for the first read of a start. Asked once.
    Path JournalFolder() override {
        static const Path folder = [] {
            wchar_t found[MAX_PATH] = {};
            const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", found, MAX_PATH);
            const bool named = length > 2 && length < MAX_PATH && (found[1] == L':' || found[0] == L'\\');
            if (!named) {
                using FolderPathGetter = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
                const auto getFolderPath = reinterpret_cast<FolderPathGetter>(
                    reinterpret_cast<void*>(GetProcAddress(LoadSystemLibrary(L"shell32.dll"), "SHGetFolderPathW")));
                constexpr int kLocalAppData = 0x001c;  // CSIDL_LOCAL_APPDATA
                constexpr int kCreate = 0x8000;        // CSIDL_FLAG_CREATE
                found[0] = L'\0';
                if (!getFolderPath || getFolderPath(nullptr, kLocalAppData | kCreate, nullptr, 0, found) < 0 ||
                    !found[0])
                    return Path();
            }
            return WithLongPathPrefix(found) + L"\\Lastora\\Journal";
        }();
        return folder;
    }

    // The file's final path where this Windows gives it (Vista on: links
    // followed, long names), else its full path in long names.
    static Error FullPathOf(HANDLE file, const Path& path, Path& full) {
        std::wstring final;
        if (FinalPathOf(file, final)) {
            full = WithLongPathPrefix(final);
            return Error::None;
        }
        DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        if (length == 0) return LastError();
        std::wstring absolute(length, L'\0');
        length = GetFullPathNameW(path.c_str(), length, &absolute[0], nullptr);
        if (length == 0 || length >= absolute.size()) return Error::Other;
        absolute.resize(length);
        absolute = WithLongPathPrefix(absolute);
        const DWORD longLength = GetLongPathNameW(absolute.c_str(), nullptr, 0);
        if (longLength == 0) return LastError();
        std::wstring longName(longLength, L'\0');
        const DWORD got = GetLongPathNameW(absolute.c_str(), &longName[0], longLength);
        if (got == 0 || got >= longLength) return Error::Other;
        longName.resize(got);
        full = longName;
        return Error::None;
    }

    // A named mutex for the file's folder, as POSIX locks the folder, so that
    // nothing is left in it, not even where it takes no new file. Its name
    // carries the folder's volume serial and file index, which every way of
    // naming the folder (another case, a short name, a SUBST drive, a link)
    // shares, from XP on; where the folder cannot be looked at, its long
    // path in upper case, or no save where even that cannot be had. In the global namespace so that planners in other
    // log-on sessions meet it too (mutexes there need no privilege, from XP on). A holder's ending, crash or not,
    // abandons it, and the next waiter then owns it.
    Error Lock(const Path& target, uint32_t waitMs, Handle& lock) override {
        char name[80];
        const Path folder = FolderOf(target);
        Facts facts;
        if (LookAt(folder, facts) == Error::None && facts.kind == Kind::Folder && facts.stamp.identity != 0) {
            std::snprintf(name, sizeof name, "Global\\lastora-save-%08lx-%08lx%08lx",
                          static_cast<unsigned long>(facts.stamp.device),
                          static_cast<unsigned long>(facts.stamp.identity >> 32),
                          static_cast<unsigned long>(facts.stamp.identity & 0xFFFFFFFFu));
        } else {
            // FNV-1a over the folder's long path in upper case, which every
            // spelling of it on this drive letter shares.
            Path named;
            if (!LongUpperPath(folder, named)) return Error::Other;
            const uint64_t hash = PathHash(named, false);
            std::snprintf(name, sizeof name, "Global\\lastora-save-path-%08lx%08lx",
                          static_cast<unsigned long>(hash >> 32), static_cast<unsigned long>(hash & 0xFFFFFFFFu));
        }
        // Another user's planner, holding the mutex, may refuse us access to
        // it: the write then fails rather than risk undoing theirs.
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
        if (!mutex) return Error::InUse;
        DWORD waited = WaitForSingleObject(mutex, waitMs);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
            CloseHandle(mutex);
            return Error::InUse;
        }
        lock = reinterpret_cast<Handle>(mutex);
        return Error::None;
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
    int64_t TimeResolution(const Path& path, const FileStamp& stamp) override {
        // Only a stamp read from the file has its volume's serial: the
        // fallback's zero names no volume, and is never kept.
        const bool named = stamp.identity != 0;
        const uint64_t device = stamp.device;
        constexpr int64_t kClockTick = 200000;
        constexpr int64_t kFat = 20000000;
        static CRITICAL_SECTION* guard = [] {
            auto* section = new CRITICAL_SECTION;
            InitializeCriticalSection(section);
            return section;
        }();
        static auto* known = new std::map<uint64_t, int64_t>();
        EnterCriticalSection(guard);
        auto found = named ? known->find(device) : known->end();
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
        if (!named) return resolution;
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
    // The path's long form (no 8.3 names) in upper case by the system's own
    // case mapping, for all of Unicode, as names are compared.
    static bool LongUpperPath(const Path& path, Path& upper) {
        std::wstring slashed = path;
        for (wchar_t& c : slashed) {
            if (c == L'/') c = L'\\';
        }
        const DWORD length = GetLongPathNameW(slashed.c_str(), nullptr, 0);
        if (length == 0) return false;
        upper.assign(length, L'\0');
        const DWORD got = GetLongPathNameW(slashed.c_str(), &upper[0], length);
        if (got == 0 || got >= length) return false;
        upper.resize(got);
        CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
        return true;
    }

    static void FillFacts(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written,
                          const FILETIME& created, Facts& facts) {
        facts.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
        facts.writable = facts.kind == Kind::File && !(attributes & FILE_ATTRIBUTE_READONLY);
        facts.stamp.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
        facts.stamp.writeTime = TimeValue(written);
        facts.mode = attributes;
        facts.created = TimeValue(created);
    }

    static Error LookAtAttributes(const Path& path, Facts& facts) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
            DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND ? Error::None : ErrorOf(error);
        }
        FillFacts(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime,
                  data.ftCreationTime, facts);
        return Error::None;
    }
};

}  // namespace

System& Real() {
    static WindowsSystem system;
    return system;
}

}  // namespace safe_write::sys
