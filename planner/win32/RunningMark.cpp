#include "RunningMark.h"

#include <windows.h>

#include <vector>

namespace {

std::wstring ParentOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

std::wstring LongPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    return length > 0 && length < buffer.size() ? std::wstring(buffer.data(), length) : path;
}

void HoldMark(const std::wstring& folder) {
    // Never released: the handle goes with the process. A name another
    // program holds, or a namespace we may not use, only loses the mark.
    CreateMutexW(nullptr, FALSE, RunningMarkName(folder).c_str());
}

}  // namespace

std::wstring RunningMarkName(const std::wstring& folder) {
    std::wstring path = LongPath(folder);
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    if (!path.empty()) CharUpperW(&path[0]);
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    if (path.size() > kMarkPathLength) path = path.substr(path.size() - kMarkPathLength);
    return L"Global\\Lastora running in " + path;
}

void MarkRunningFolders() {
    std::vector<wchar_t> buffer(32768);
    const DWORD program = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (program > 0 && program < buffer.size()) HoldMark(ParentOf(std::wstring(buffer.data(), program)));
    const DWORD current = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (current > 0 && current < buffer.size()) HoldMark(std::wstring(buffer.data(), current));
}
