// Starts a program in a folder and reports, on one line, the milliseconds
// from its start until its window with the given caption shows and answers
// messages, and its peak working set in KiB by then. The program is then
// ended. startwatch <program> <folder> <caption>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

// Travels through EnumWindows as its LPARAM; found stays null until Match accepts a window.
struct Search {
    DWORD processId;
    const char* caption;
    HWND found;
};

// Accepts a visible window of the process whose caption equals the wanted one. FALSE ends the
// enumeration at the first match, TRUE moves on to the next window. The buffer holds 255
// characters and the terminator, so a longer caption cannot match.
BOOL CALLBACK Match(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[256] = "";
    if (owner == search->processId && IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) &&
        lstrcmpA(text, search->caption) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // For example, 25,000,000 ticks at 10,000,000 per second give 2500 ms.
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: startwatch <program> <folder> <caption>\n");
        return 2;
    }
    // The quotes keep a path with spaces together as the program name, because CreateProcessA gets
    // no separate application name.
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    LARGE_INTEGER start, shown;
    // Read before CreateProcessA, so that creating the process counts towards the time.
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, argv[2], &startup, &info)) {
        std::fprintf(stderr, "startwatch: cannot start %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    Search search{info.dwProcessId, argv[3], nullptr};
    for (;;) {
        EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        // Both the pause between searches, about a millisecond, and the check that the program has
        // not already ended.
        if (WaitForSingleObject(info.hProcess, 1) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "startwatch: %s ended without showing \"%s\"\n", argv[1], argv[3]);
            return 1;
        }
    }
    DWORD_PTR ignored = 0;
    // WM_NULL does nothing in the window, but the call returns only when its thread has handled
    // the message or 60 seconds have passed. The clock is therefore read after it.
    SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    QueryPerformanceCounter(&shown);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    // Must come before the program is ended, so the peak covers its start up to this point.
    GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory);
    std::printf("%.0f %lu\n", Milliseconds(start, shown), static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
    TerminateProcess(info.hProcess, 0);
    // TerminateProcess only starts the ending; this waits up to ten seconds for the process to be
    // gone.
    WaitForSingleObject(info.hProcess, 10000);
    return 0;
}
