#include "FileSystem.h"

#include "safewrite/SafeWrite.h"

// Looked at through the safe write's system, as the files are read.
bool IsRegularFile(const std::string& path) {
    safe_write::FileStamp stamp;
    return safe_write::StampOf(path, stamp) == safe_write::Status::Ok;
}
