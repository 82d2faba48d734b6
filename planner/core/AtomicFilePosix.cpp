// The safe write's system calls on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "AtomicFileSystem.h"
#include "FileSystem.h"

namespace atomic_file {
namespace sys {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTempAttempts = 100;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Fault FaultOf(int error) {
    switch (error) {
        case 0:
            return Fault::None;
        case ENOENT:
        case ENOTDIR:
            return Fault::Missing;
        case EACCES:
        case EPERM:
        case EROFS:
            return Fault::Refused;
        case ENAMETOOLONG:
            return Fault::TooLong;
        case EISDIR:
            return Fault::NotAFile;
        default:
            return Fault::Other;
    }
}

Fault LastFault() {
    return FaultOf(errno);
}

// The user must be allowed to write it, by its owner and mode; and as root may
// write anything, the permission bits themselves decide too: a file without
// any write bit is treated as write-protected.
bool MayWrite(const std::string& path, const struct stat& info) {
    return (info.st_mode & 0222) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool WriteFully(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.identity = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.writeTime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

Status MissingOrFailed() {
    return LastFault() == Fault::Missing ? Status::Missing : Status::Failed;
}

Status ReadOpened(int fd, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return Status::Failed;
    // Kept far below the largest size_t, so that no size below can wrap.
    sizeLimit = std::min<uint64_t>(sizeLimit, SIZE_MAX / 4);
    if (static_cast<uint64_t>(info.st_size) > sizeLimit) return Status::Failed;
    stamp = StampFrom(info);
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) {
            if (filled > sizeLimit) return Status::Failed;  // grew past the limit meanwhile
            contents.resize(static_cast<size_t>(std::min<uint64_t>(sizeLimit + 1, uint64_t{filled} * 2)));
        }
        ssize_t got = read(fd, &contents[filled], contents.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Status::Failed;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    contents.resize(filled);
    return Status::Ok;
}

// Eight hex digits that differ between processes and between calls: the
// process id mixed with the clock and a counter. O_EXCL settles clashes.
std::string UniqueTag() {
    static std::atomic<uint32_t> calls{0};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint32_t mixed = static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec) ^
                     (static_cast<uint32_t>(now.tv_sec) << 12) ^ (++calls * 40503u);
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", mixed);
    return tag;
}

std::string TempPrefix(const std::string& target) {
    return "." + NameOf(target) + std::string(kTempInfix);
}

// The rename reaches the disk only with its folder: unsynced, a power cut
// could bring back the old name or leave none.
Fault SyncFolder(const std::string& path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastFault();
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced ? Fault::None : Fault::Other;
}

}  // namespace

// Follows symbolic links so that the rename replaces the target, not the link.
// A dangling link resolves to the missing target, which is then created.
Fault Resolve(const std::string& path, std::string& target) {
    target = NativePath(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return Fault::None;
        char next[PATH_MAX];
        ssize_t length = readlink(target.c_str(), next, sizeof next);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof next)) return Fault::Other;
        std::string link(next, static_cast<size_t>(length));
        target = (link.front() == '/') ? link : FolderOf(target) + "/" + link;
    }
    return Fault::Other;
}

Fault LookAt(const std::string& target, Facts& facts) {
    facts = Facts();
    struct stat info;
    if (stat(target.c_str(), &info) != 0) {
        Fault fault = LastFault();
        if (fault != Fault::Missing) return fault;
        // A missing file is no fault; a missing folder is.
        struct stat folder;
        return stat(FolderOf(target).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? Fault::None : Fault::Missing;
    }
    // Looked at before it is ever opened, so that a pipe or device is not.
    if (!S_ISREG(info.st_mode)) return Fault::NotAFile;
    facts.exists = true;
    facts.writable = MayWrite(target, info);
    facts.stamp = StampFrom(info);
    facts.mode = info.st_mode & 07777;
    facts.owner = info.st_uid;
    facts.group = info.st_gid;
    return Fault::None;
}

Fault ReadTarget(const std::string& target, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    contents.clear();
    // Not blocking: opening a pipe for reading would otherwise wait for a
    // writer; and a terminal must not become the planner's.
    int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return LastFault();
    Status status = ReadOpened(fd, sizeLimit, contents, stamp);
    close(fd);
    if (status != Status::Ok) contents.clear();
    return status == Status::Ok ? Fault::None : Fault::Other;
}

// flock on the file's folder itself, so that no lock file is left behind, not
// even where the folder takes no new file. Polled, so that a writer that
// hangs makes ours fail in time rather than hang too.
Lock::Lock(const std::string& target, uint32_t waitMs) {
    int fd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result_ = LastFault();
        return;
    }
    handle_ = fd;
    constexpr uint32_t kPollMs = 5;
    for (uint32_t waited = 0;; waited += kPollMs) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        // A file system without locks (some network ones) still saves, as
        // before there were locks.
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= waitMs) {
            result_ = Fault::InUse;
            return;
        }
        Pause(kPollMs);
    }
    result_ = Fault::None;
}

Lock::~Lock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

Fault WriteTemporary(const std::string& target, const Facts* like, std::string_view contents, std::string& tempPath) {
    const std::string stem = FolderOf(target) + "/" + TempPrefix(target);
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kMaxTempAttempts; ++attempt) {
        tempPath = stem + UniqueTag() + std::string(kTempEnding);
        fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return LastFault();
    }
    if (fd < 0) return Fault::Other;
    bool ok = true;
    if (like) {
        if (like->owner != geteuid() || like->group != getegid()) {
            (void)fchown(fd, like->owner, like->group);  // only root may; others keep their own
        }
        ok = fchmod(fd, like->mode) == 0;
    }
    ok = ok && WriteFully(fd, contents) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok) unlink(tempPath.c_str());
    return ok ? Fault::None : Fault::Other;
}

// rename(2) replaces an existing file in one step; `replace` needs no flag
// here since every caller holds the lock and looked for the name first.
Fault Rename(const std::string& from, const std::string& to, bool) {
    if (rename(from.c_str(), to.c_str()) != 0) return LastFault();
    return SyncFolder(to);
}

Fault WriteInPlace(const std::string& target, std::string_view contents) {
    int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return LastFault();
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && WriteFully(fd, contents) &&
              ftruncate(fd, static_cast<off_t>(contents.size())) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    return ok ? Fault::None : Fault::Other;
}

void Remove(const std::string& path) {
    unlink(path.c_str());
}

void Pause(uint32_t ms) {
    struct timespec time = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&time, &time) != 0 && errno == EINTR) {
    }
}

std::vector<std::string> Leftovers(const std::string& target) {
    std::vector<std::string> found;
    const std::string prefix = TempPrefix(target);
    const std::string folderPath = FolderOf(target);
    DIR* folder = opendir(folderPath.c_str());
    if (!folder) return found;
    while (const dirent* entry = readdir(folder)) {
        std::string_view name = entry->d_name;
        if (name.size() > prefix.size() + kTempEnding.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.substr(name.size() - kTempEnding.size()) == kTempEnding) {
            found.push_back(folderPath + "/" + entry->d_name);
        }
    }
    closedir(folder);
    return found;
}

// rename(2) never leaves the name empty, so no leftover here is ever the only
// copy of a file.
std::vector<std::string> WholeLeftovers(const std::string&) {
    return {};
}

}  // namespace sys

Status StampOf(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return sys::MissingOrFailed();
    if (!S_ISREG(info.st_mode)) return Status::Failed;
    stamp = sys::StampFrom(info);
    return Status::Ok;
}

Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    sys::Fault fault = sys::ReadTarget(NativePath(path), sizeLimit, contents, stamp);
    if (fault == sys::Fault::None) return Status::Ok;
    return fault == sys::Fault::Missing ? Status::Missing : Status::Failed;
}

}  // namespace atomic_file
