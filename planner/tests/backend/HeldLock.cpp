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
    if (atomic_file::sys::Resolve(path, target_) != atomic_file::sys::Fault::None) return;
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
    while (thread_ && !ready_) atomic_file::sys::Pause(1);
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
    atomic_file::sys::Lock lock(target_, 10000);
    held_ = lock.Result() == atomic_file::sys::Fault::None;
    ready_ = true;
    while (held_ && !release_) atomic_file::sys::Pause(1);
}
