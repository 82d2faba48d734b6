#include "AtomicFile.h"
#include "FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomic_file {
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

// Follows symbolic links so that the rename replaces the target, not the link.
// A dangling link resolves to the missing target, which is then created.
bool ResolveLinks(std::string& path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char target[PATH_MAX];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) return false;
        std::string next(target, static_cast<size_t>(length));
        path = (next.front() == '/') ? next : FolderOf(path) + "/" + next;
    }
    return false;
}

// The user must be allowed to write it, by its owner and mode; and as root may
// write anything, the permission bits themselves decide too: a file or folder
// without any write bit is treated as write-protected.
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

Status MissingOrFailed() {
    return (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Failed;
}

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.identity = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.writeTime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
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

Status ReadNative(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    contents.clear();
    // Not blocking: opening a pipe for reading would otherwise wait for a
    // writer; and a terminal must not become the planner's.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return MissingOrFailed();
    Status status = ReadOpened(fd, sizeLimit, contents, stamp);
    close(fd);
    if (status != Status::Ok) contents.clear();
    return status;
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

// Removes the temporary files that interrupted writes of this file left. Run
// under the folder's lock, so no live writer's temporary file is among them.
void RemoveLeftovers(const std::string& target) {
    const std::string prefix = TempPrefix(target);
    DIR* folder = opendir(FolderOf(target).c_str());
    if (!folder) return;
    while (const dirent* entry = readdir(folder)) {
        std::string_view name = entry->d_name;
        if (name.size() > prefix.size() + kTempEnding.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.substr(name.size() - kTempEnding.size()) == kTempEnding) {
            unlinkat(dirfd(folder), entry->d_name, 0);
        }
    }
    closedir(folder);
}

// Writes `contents` to a new temporary file beside `target`, with the owner and
// mode of `like` (or the usual permissions of a new file, the umask applying),
// flushed to disk. Removed again on failure.
bool WriteTemporary(const std::string& target, const struct stat* like, std::string_view contents,
                    std::string& tempPath, struct stat& info) {
    const std::string stem = FolderOf(target) + "/" + TempPrefix(target);
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kMaxTempAttempts; ++attempt) {
        tempPath = stem + UniqueTag() + std::string(kTempEnding);
        fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    if (like) {
        if (like->st_uid != geteuid() || like->st_gid != getegid()) {
            (void)fchown(fd, like->st_uid, like->st_gid);  // only root may; others keep their own
        }
        ok = fchmod(fd, like->st_mode & 07777) == 0;
    }
    ok = ok && WriteFully(fd, contents) && fsync(fd) == 0 && fstat(fd, &info) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}

// The lock that writers take turns by: flock on the file's folder itself, so
// that no lock file is left behind. The system drops it when the process
// ends, crash or not. The folder's descriptor also syncs the folder.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        int locked;
        do locked = flock(fd_, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        // A file system without locks (some network ones) still saves, as
        // before there were locks.
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The copy of the original, made once: an existing copy is never touched.
bool KeepOriginal(const std::string& target, const std::string& copyPath, const struct stat& original,
                  std::string_view contents, int folderFd) {
    struct stat existing;
    if (lstat(copyPath.c_str(), &existing) == 0) return true;
    if (errno != ENOENT) return false;
    std::string tempPath;
    struct stat info;
    if (!WriteTemporary(target, &original, contents, tempPath, info)) return false;
    // Under the lock, so no other writer makes the copy meanwhile.
    if (rename(tempPath.c_str(), copyPath.c_str()) != 0) {
        unlink(tempPath.c_str());
        return false;
    }
    return fsync(folderFd) == 0;  // the copy is on disk before the file changes
}

}  // namespace

Status StampOf(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return MissingOrFailed();
    if (!S_ISREG(info.st_mode)) return Status::Failed;
    stamp = StampFrom(info);
    return Status::Ok;
}

Status ReadAll(const std::string& path, uint64_t sizeLimit, std::string& contents, FileStamp& stamp) {
    return ReadNative(NativePath(path), sizeLimit, contents, stamp);
}

bool UpdateFile(const std::string& path, const Update& update, FileStamp& written) {
    std::string target;
    if (update.resolvedPath && !update.resolvedPath->empty()) {
        target = *update.resolvedPath;
    } else {
        target = NativePath(path);
        if (!ResolveLinks(target)) return false;
        if (update.resolvedPath) *update.resolvedPath = target;
    }
    const std::string folder = FolderOf(target);
    struct stat folderInfo;
    if (stat(folder.c_str(), &folderInfo) != 0 || !MayWrite(folder, folderInfo)) return false;
    FolderLock lock(folder);
    if (!lock.Held()) return false;

    // Looked at before opening it, so that a pipe or device is never opened.
    struct stat original;
    bool exists = stat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && (!S_ISREG(original.st_mode) || !MayWrite(target, original))) return false;
    std::string current;
    if (exists) {
        if (update.removeLeftovers) RemoveLeftovers(target);
        FileStamp stamp;
        if (update.knownStamp && *update.knownStamp == StampFrom(original)) {
            current = *update.knownContents;
        } else if (ReadNative(target, update.sizeLimit, current, stamp) != Status::Ok) {
            return false;
        }
    }
    std::string updated;
    if (!update.change(current, updated) || updated.size() > update.sizeLimit) return false;
    if (exists && !update.originalCopySuffix.empty() &&
        !KeepOriginal(target, target + update.originalCopySuffix, original, current, lock.Fd())) {
        return false;
    }

    std::string tempPath;
    struct stat info;
    if (!WriteTemporary(target, exists ? &original : nullptr, updated, tempPath, info)) return false;
    if (rename(tempPath.c_str(), target.c_str()) != 0) {
        unlink(tempPath.c_str());
        return false;
    }
    // The rename reaches the disk only with its folder: unsynced, a power cut
    // could bring back the old name or leave none.
    if (fsync(lock.Fd()) != 0) return false;
    written = StampFrom(info);
    return true;
}

}  // namespace atomic_file
