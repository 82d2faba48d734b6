#pragma once
// Holds a file's save lock on another thread, as another planner would, until
// released: a Windows mutex is the thread's own, so the holder must be another
// thread for this one to wait on it.
#include <atomic>
#include <string>

#include "system/SystemCalls.h"

class HeldLock {
public:
    explicit HeldLock(const std::string& path);
    // A full path, taken as given, as a system that cannot resolve a path to
    // the file's own takes it.
    struct AsGiven {};
    HeldLock(AsGiven, const safe_write::sys::Path& path);
    ~HeldLock();  // releases the lock and waits for the holder to end
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool Held() const { return held_; }

    // Run on the holder's thread.
    void Hold();

private:
    void Start();

    safe_write::sys::Path target_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    void* thread_ = nullptr;
};
