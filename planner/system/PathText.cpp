#include "PathText.h"

namespace safe_write::sys {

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

Path Widened(std::string_view ascii) {
    return Path(ascii.begin(), ascii.end());
}

Path FolderOf(const Path& path, Char separator) {
    // Windows takes '/' between names too.
    const size_t at = separator == '\\' ? path.find_last_of(Widened("\\/")) : path.rfind(separator);
    if (at == Path::npos) return Widened(".");
    return path.substr(0, at == 0 ? 1 : at);
}

Path Joined(const Path& folder, Char separator, const Path& name) {
    return folder + separator + name;
}

uint64_t PathHash(const Path& text, bool ignoresCase) {
    uint64_t hash = 14695981039346656037ull;
    for (Char c : text) {
        if (ignoresCase && c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
        hash = (hash ^ static_cast<uint32_t>(c)) * 1099511628211ull;
    }
    return hash;
}

}  // namespace safe_write::sys
