#include "AtomicFile.h"
#include "FileSystem.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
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
        if (length < 0 || length == static_cast<ssize_t>(sizeof target)) return false;
        std::string next(target, static_cast<size_t>(length));
        path = (next.front() == '/') ? next : FolderOf(path) + "/" + next;
    }
    return false;
}

// Root may write anything, so the permission bits themselves decide: a file or
// folder without any write bit is treated as write-protected.
bool HasWriteBit(const struct stat& info) { return (info.st_mode & 0222) != 0; }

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

Status MissingOrFailed() { return (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Failed; }

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.identity = static_cast<uint64_t>(info.st_ino);
    stamp.size = static_cast<uint64_t>(info.st_size);
    stamp.writeTime = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

int CreateTemporary(const std::string& target, mode_t mode, std::string& tempPath) {
    std::string stem = FolderOf(target) + "/." + NameOf(target) + ".tmp" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < kMaxTempAttempts; ++attempt) {
        tempPath = stem + std::to_string(attempt);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

Status StampOf(const std::string& path, FileStamp& stamp) {
    struct stat info;
    if (stat(NativePath(path).c_str(), &info) != 0) return MissingOrFailed();
    if (!S_ISREG(info.st_mode)) return Status::Failed;
    stamp = StampFrom(info);
    return Status::Ok;
}

Status ReadAll(const std::string& path, std::string& contents, FileStamp& stamp) {
    contents.clear();
    int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return MissingOrFailed();
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Status::Failed;
    }
    stamp = StampFrom(info);
    // One byte more than the size, so that the loop sees the end at once.
    contents.resize(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == contents.size()) contents.resize(contents.size() * 2);
        ssize_t got = read(fd, &contents[filled], contents.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            close(fd);
            contents.resize(filled);
            return got == 0 ? Status::Ok : Status::Failed;
        }
        filled += static_cast<size_t>(got);
    }
}

bool ReplaceAll(const std::string& path, std::string_view contents, FileStamp& written) {
    std::string target = NativePath(path);
    if (!ResolveLinks(target)) return false;

    struct stat original;
    bool exists = stat(target.c_str(), &original) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && (!S_ISREG(original.st_mode) || !HasWriteBit(original))) return false;
    struct stat folder;
    if (stat(FolderOf(target).c_str(), &folder) != 0 || !HasWriteBit(folder)) return false;

    // A new file gets the usual permissions (the umask applies); a replaced one
    // gets the original's owner and mode below.
    std::string tempPath;
    int fd = CreateTemporary(target, exists ? 0600 : 0666, tempPath);
    if (fd < 0) return false;
    bool ok = true;
    if (exists) {
        if (original.st_uid != geteuid() || original.st_gid != getegid()) {
            (void)fchown(fd, original.st_uid, original.st_gid);  // only root may; others keep their own
        }
        ok = fchmod(fd, original.st_mode & 07777) == 0;
    }
    // Flushed before the rename, so that a crash cannot leave the new name on
    // data that never reached the disk. The rename keeps inode and write time.
    struct stat info;
    ok = ok && WriteFully(fd, contents) && fsync(fd) == 0 && fstat(fd, &info) == 0;
    if (ok) written = StampFrom(info);
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}

}  // namespace atomic_file
