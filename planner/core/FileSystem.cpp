#include "FileSystem.h"

#include "AtomicFile.h"

std::string NativePath(const std::string& path) {
#ifdef _WIN32
    return path;
#else
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
#endif
}

// Looked at through the safe write's system, as the files are read.
bool IsRegularFile(const std::string& path) {
    atomic_file::FileStamp stamp;
    return atomic_file::StampOf(path, stamp) == atomic_file::Status::Ok;
}
