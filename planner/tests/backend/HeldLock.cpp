#include "HeldLock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

#ifdef _WIN32
DWORD WINAPI HoldOn(void* lock) {
    static_cast<HeldLock*>(lock)->Hold();
    return 0;
}
#else
void* HoldOn(void* lock) {
    static_cast<HeldLock*>(lock)->Hold();
    return nullptr;
}
#endif

}  // namespace

HeldLock::HeldLock(const std::string& path) {
    safe_write::sys::System& system = safe_write::sys::Real();
    if (system.Resolve(system.Native(path), target_) == safe_write::sys::Error::None) Start();
}

HeldLock::HeldLock(AsGiven, const safe_write::sys::Path& path) : target_(path) {
    Start();
}

void HeldLock::Start() {
    safe_write::sys::System& system = safe_write::sys::Real();
#ifdef _WIN32
    thread_ = CreateThread(nullptr, 0, HoldOn, this, 0, nullptr);
#else
    auto* thread = new pthread_t;
    if (pthread_create(thread, nullptr, HoldOn, this) == 0) {
        thread_ = thread;
    } else {
        delete thread;
    }
#endif
    while (thread_ && !ready_) system.Pause(1);
}

HeldLock::~HeldLock() {
    release_ = true;
    if (!thread_) return;
#ifdef _WIN32
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
#else
    auto* thread = static_cast<pthread_t*>(thread_);
    pthread_join(*thread, nullptr);
    delete thread;
#endif
}

void HeldLock::Hold() {
    safe_write::sys::System& system = safe_write::sys::Real();
    safe_write::sys::Handle lock = -1;
    held_ = system.Lock(target_, 10000, lock) == safe_write::sys::Error::None;
    ready_ = true;
    while (held_ && !release_) system.Pause(1);
    if (held_) system.Unlock(lock);
}
