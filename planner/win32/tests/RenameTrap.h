#pragma once
#include <windows.h>

#include <atomic>

// Attaches to a running program as a debugger and ends it at one moment of
// one of its renames: just before its n-th call of MoveFileExW starts, or
// just after that call has returned, so that a test can see what a crash
// there leaves on disk. The program's import of MoveFileExW is pointed at a
// small stub holding a breakpoint, so the system's own code stays untouched.
class RenameTrap {
public:
    enum class Moment { Before, After };

    RenameTrap(DWORD processId, int call, Moment moment);
    ~RenameTrap();  // detaches, unless the program has ended
    RenameTrap(const RenameTrap&) = delete;
    RenameTrap& operator=(const RenameTrap&) = delete;

    // Whether the trap is set: attached and the import redirected.
    bool Armed() const { return armed_; }
    // Waits until the program has ended; true when the trap ended it.
    bool WaitUntilSprung(DWORD timeoutMs);
    int CallsSeen() const { return calls_; }

private:
    static DWORD WINAPI Run(void* trap);
    void Debug();
    bool Redirect(HANDLE process, BYTE* image);

    DWORD processId_;
    int call_;
    Moment moment_;
    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    std::atomic<bool> armed_{false};
    std::atomic<bool> sprung_{false};
    std::atomic<bool> ended_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> calls_{0};
    BYTE* entryStub_ = nullptr;
    BYTE* returnStub_ = nullptr;
};
