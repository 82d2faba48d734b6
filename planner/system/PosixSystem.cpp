// The safe write's system calls on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>

#include "SystemCalls.h"

namespace safe_write::sys {
namespace {

constexpr int kMaxLinkHops = 40;

Error ErrorOf(int error) {
    switch (error) {
        case 0:
            return Error::None;
        case ENOENT:
        case ENOTDIR:
            return Error::Missing;
        case EEXIST:
            return Error::Exists;
        case EACCES:
        case EPERM:
        case EROFS:
            return Error::Refused;
        case ENAMETOOLONG:
            return Error::TooLong;
        case EISDIR:
            return Error::NotAFile;
        case ENOSPC:
        case EDQUOT:
            return Error::DiskFull;
        default:
            return Error::Other;
    }
}

Error LastError() {
    return ErrorOf(errno);
}

std::string FolderOf(const std::string& path) {
    return sys::FolderOf(path, '/');
}

// The user must be allowed to write it, by its owner and mode; and as root may
// write anything, the permission bits themselves decide too: a file without
// any write bit is treated as write-protected.
bool MayWrite(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.identity = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.writeTime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

// A read(2) or write(2), made again when a signal cut it short.
template <typename Call>
Error Transferred(Call call, size_t& count) {
    for (;;) {
        ssize_t done = call();
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return LastError();
        count = static_cast<size_t>(done);
        return Error::None;
    }
}

Error Opened(int fd, Handle& file) {
    if (fd < 0) return LastError();
    file = fd;
    return Error::None;
}

class PosixSystem : public System {
public:
    const Naming& Names() const override {
        static const Naming naming{'/', true, false};
        return naming;
    }

    Path Native(const std::string& given) const override { return NativePath(given); }

    // Follows symbolic links so that the rename replaces the target, not the
    // link. A dangling link resolves to the missing target, which is then
    // created.
    Error Resolve(const Path& native, Path& target) override {
        target = native;
        for (int hop = 0; hop < kMaxLinkHops; ++hop) {
            struct stat info;
            if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Error::None;
            char next[PATH_MAX];
            ssize_t length = readlink(target.c_str(), next, sizeof next);
            if (length <= 0 || length == static_cast<ssize_t>(sizeof next)) return Error::Other;
            std::string link(next, static_cast<size_t>(length));
            if (link.front() != '/') link.insert(0, FolderOf(target) + "/");
            target = link;
        }
        return Error::Other;
    }

    Error LookAt(const Path& path, Facts& facts) override {
        facts = Facts();
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            Error fault = LastError();
            if (fault != Error::Missing) return fault;
            // ENOTDIR or a missing folder on the way: the folder is missing.
            struct stat folder;
            return stat(FolderOf(path).c_str(), &folder) == 0 ? Error::None : Error::Missing;
        }
        facts.kind = S_ISREG(info.st_mode) ? Kind::File : S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
        facts.writable = facts.kind == Kind::File && MayWrite(path, info);
        facts.stamp = StampFrom(info);
        facts.mode = info.st_mode & 07777;
        facts.owner = info.st_uid;
        facts.group = info.st_gid;
        return Error::None;
    }

    bool Exists(const Path& path) override {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }

    // Not blocking: opening a pipe would otherwise wait for its other end;
    // and a terminal must not become the planner's.
    Error OpenToRead(const Path& path, Handle& file) override { return OpenPlain(path, O_RDONLY, file); }
    Error OpenToWrite(const Path& path, Handle& file) override { return OpenPlain(path, O_WRONLY, file); }

    Error CreateNew(const Path& path, const Facts* like, Handle& file) override {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
        Error fault = Opened(fd, file);
        if (fault != Error::None || !like) return fault;
        if (like->owner != geteuid() || like->group != getegid()) {
            (void)fchown(fd, like->owner, like->group);  // only root may; others keep their own
        }
        if (fchmod(fd, like->mode) == 0) return Error::None;
        fault = LastError();
        close(fd);
        unlink(path.c_str());
        return fault;
    }

    Error Read(Handle file, char* buffer, size_t size, size_t& got) override {
        return Transferred([&] { return read(static_cast<int>(file), buffer, size); }, got);
    }

    Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override {
        if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return Error::TooLarge;
        return Transferred([&] { return pwrite(static_cast<int>(file), data, size, static_cast<off_t>(offset)); },
                           written);
    }

    // Linux secures the room without lengthening the file, so that nothing
    // but old or new text is ever seen in it. posix_fallocate is no fallback:
    // it lengthens the file, and where the file system lacks fallocate, glibc
    // emulates it by reading and writing a byte of each block, which a file
    // opened for writing only refuses.
    Error Reserve(Handle file, uint64_t size) override {
        if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return Error::TooLarge;
#ifdef FALLOC_FL_KEEP_SIZE
        int kept;
        while ((kept = fallocate(static_cast<int>(file), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size))) != 0 &&
               errno == EINTR) {
        }
        if (kept == 0) return Error::None;
        if (errno != EOPNOTSUPP && errno != ENOSYS) return LastError();
#else
        (void)file;
#endif
        return Error::Unsupported;
    }

    Error SetLength(Handle file, uint64_t length) override {
        if (length > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return Error::TooLarge;
        return ftruncate(static_cast<int>(file), static_cast<off_t>(length)) == 0 ? Error::None : LastError();
    }

    Error Flush(Handle file) override {
        return fsync(static_cast<int>(file)) == 0 ? Error::None : LastError();
    }

    Error Close(Handle file) override {
        return close(static_cast<int>(file)) == 0 ? Error::None : LastError();
    }

    // rename(2) replaces an existing file in one step; `replace` needs no flag
    // here since every caller holds the lock and looked for the name first.
    Error Rename(const Path& from, const Path& to, bool) override {
        return rename(from.c_str(), to.c_str()) == 0 ? Error::None : LastError();
    }

    // The folder's own fsync puts its names on the disk.
    Error SyncNames(const Path& folder, Handle) override {
        return SyncFolder(folder);
    }

    Error Remove(const Path& path) override {
        return unlink(path.c_str()) == 0 ? Error::None : LastError();
    }

    Error List(const Path& folder, std::vector<Path>& names) override {
        names.clear();
        DIR* listing = opendir(folder.c_str());
        if (!listing) return LastError();
        while (const dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
        closedir(listing);
        return Error::None;
    }

    // Each missing folder made private to the user (the journals hold
    // copies of the user's files), and its name synced into its parent.
    Error MakeFolder(const Path& folder) override {
        struct stat info;
        if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? Error::None : Error::NotAFile;
        const std::string parent = FolderOf(folder);
        if (parent != folder) {
            Error error = MakeFolder(parent);
            if (error != Error::None) return error;
        }
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
        return SyncFolder(parent);
    }

    Error Identify(const Path& path, FileIdentity& identity) override {
        identity = FileIdentity();
        char* full = realpath(path.c_str(), nullptr);
        if (!full) return LastError();
        identity.fullPath = full;
        free(full);
        struct stat info;
        if (stat(identity.fullPath.c_str(), &info) != 0) return LastError();
        identity.volume = static_cast<uint64_t>(info.st_dev);
        identity.idLow = static_cast<uint64_t>(info.st_ino);
        return Error::None;
    }

    bool SamePath(const Path& one, const Path& other) const override {
        return one == other;
    }

    std::string Shown(const Path& path) const override {
        return path;
    }

    Path TimeTag() override {
        const time_t now = time(nullptr);
        struct tm local;
        char text[32] = "00000000-000000";
        if (localtime_r(&now, &local)) strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
        return text;
    }

    // $XDG_STATE_HOME/lastora/journal, by default under ~/.local/state.
    Path JournalFolder() override {
        const char* state = std::getenv("XDG_STATE_HOME");
        if (state && state[0] == '/') return std::string(state) + "/lastora/journal";
        const char* home = std::getenv("HOME");
        std::string homeFolder = home && home[0] == '/' ? home : "";
        if (homeFolder.empty()) {
            const passwd* user = getpwuid(geteuid());
            if (!user || !user->pw_dir || user->pw_dir[0] != '/') return Path();
            homeFolder = user->pw_dir;
        }
        return homeFolder + "/.local/state/lastora/journal";
    }

    // flock on the file's folder itself, so that no lock file is left behind,
    // not even where the folder takes no new file. Polled, so that a writer
    // that hangs makes ours fail in time rather than hang too.
    Error Lock(const Path& target, uint32_t waitMs, Handle& lock) override {
        int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastError();
        constexpr uint32_t kPollMs = 5;
        for (uint32_t waited = 0;; waited += kPollMs) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            // A file system without locks (some network ones) still saves, as
            // before there were locks.
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            if (waited >= waitMs) {
                close(fd);
                return Error::InUse;
            }
            Pause(kPollMs);
        }
        lock = fd;
        return Error::None;
    }

    void Unlock(Handle lock) override {
        close(static_cast<int>(lock));
    }

    void Pause(uint32_t ms) override {
        struct timespec time = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        while (nanosleep(&time, &time) != 0 && errno == EINTR) {
        }
    }

    int64_t Now() override {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // FAT (vfat, exFAT) keeps write times in two seconds or ten
    // milliseconds; others in nanoseconds, set from the kernel's coarse clock,
    // which ticks at least every 10 ms. Asked once a file system.
    int64_t TimeResolution(const Path& path, const FileStamp& stamp) override {
        const uint64_t device = stamp.device;
        constexpr int64_t kClockTick = 20000000;
        constexpr int64_t kFat = 2000000000;
        static std::mutex guard;
        static std::map<uint64_t, int64_t> known;
        std::lock_guard<std::mutex> lock(guard);
        auto found = known.find(device);
        if (found != known.end()) return found->second;
        struct statfs info;
        if (statfs(path.c_str(), &info) != 0) return kFat;  // not known now: the safe side, not kept
        constexpr long kMsdos = 0x4d44;
        constexpr long kExfat = 0x2011BAB0;
        const long type = static_cast<long>(info.f_type);
        return known[device] = type == kMsdos || type == kExfat ? kFat : kClockTick;
    }

    uint32_t Entropy() override {
        static std::atomic<uint32_t> calls{0};
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec) ^
               (static_cast<uint32_t>(now.tv_sec) << 12) ^ (++calls * 40503u);
    }

private:
    static Error SyncFolder(const Path& folder) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastError();
        Error error = fsync(fd) == 0 ? Error::None : LastError();
        close(fd);
        return error;
    }

    // A pipe or device that took the name after it was looked at is not used.
    static Error OpenPlain(const Path& path, int access, Handle& file) {
        int fd = open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return LastError();
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return Error::NotAFile;
        }
        file = fd;
        return Error::None;
    }
};

}  // namespace

System& Real() {
    static PosixSystem system;
    return system;
}

}  // namespace safe_write::sys
