// Linked into LastoraEnding.exe, a test build of Lastora.exe: the same
// program, its safe write's system calls passing through here, so that a test
// can end it at one moment of one rename, as a crash would end it there, on
// any Windows and any emulator, with no debugger. LASTORA_END_AT="before 2"
// ends the program just before its second rename, "after 2" just after that
// rename has returned.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "EndingProgram.h"
#include "core/AtomicFileSystem.h"

namespace {

using namespace atomic_file::sys;

class EndingSystem : public System {
public:
    EndingSystem() {
        char setting[32] = {};
        if (!GetEnvironmentVariableA(kEndAtVariable, setting, sizeof setting)) return;
        after_ = std::strncmp(setting, "after ", 6) == 0;
        if (!after_ && std::strncmp(setting, "before ", 7) != 0) return;
        call_ = std::atoi(std::strchr(setting, ' ') + 1);
        Use(this);
    }

    Error Rename(const Path& from, const Path& to, bool replace) override {
        const bool last = ++renames_ == call_;
        // The code a crash leaves no time for: ended from outside at once.
        if (last && !after_) TerminateProcess(GetCurrentProcess(), kEndedAtRename);
        Error fault = real_.Rename(from, to, replace);
        if (last) TerminateProcess(GetCurrentProcess(), kEndedAtRename);
        return fault;
    }

    const Naming& Names() const override { return real_.Names(); }
    Path Native(const std::string& given) const override { return real_.Native(given); }
    Error Resolve(const Path& native, Path& target) override { return real_.Resolve(native, target); }
    Error LookAt(const Path& path, Facts& facts) override { return real_.LookAt(path, facts); }
    Error OpenToRead(const Path& path, Handle& file) override { return real_.OpenToRead(path, file); }
    Error OpenToWrite(const Path& path, Handle& file) override { return real_.OpenToWrite(path, file); }
    Error CreateNew(const Path& path, const Facts* like, Handle& file) override {
        return real_.CreateNew(path, like, file);
    }
    Error Read(Handle file, char* buffer, size_t size, size_t& got) override {
        return real_.Read(file, buffer, size, got);
    }
    Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override {
        return real_.Write(file, offset, data, size, written);
    }
    Error Reserve(Handle file, uint64_t size) override { return real_.Reserve(file, size); }
    Error SetLength(Handle file, uint64_t length) override { return real_.SetLength(file, length); }
    Error Flush(Handle file) override { return real_.Flush(file); }
    Error Close(Handle file) override { return real_.Close(file); }
    Error SyncNames(const Path& folder, Handle moved) override { return real_.SyncNames(folder, moved); }
    Error Remove(const Path& path) override { return real_.Remove(path); }
    Error List(const Path& folder, std::vector<Path>& names) override { return real_.List(folder, names); }
    Error MakeFolder(const Path& folder) override { return real_.MakeFolder(folder); }
    Path JournalFolder() override { return real_.JournalFolder(); }
    Error Lock(const Path& target, uint32_t waitMs, Handle& lock) override { return real_.Lock(target, waitMs, lock); }
    void Unlock(Handle lock) override { real_.Unlock(lock); }
    void Pause(uint32_t ms) override { real_.Pause(ms); }
    int64_t Now() override { return real_.Now(); }
    int64_t TimeResolution(const Path& path, const atomic_file::FileStamp& stamp) override {
        return real_.TimeResolution(path, stamp);
    }
    uint32_t Entropy() override { return real_.Entropy(); }

private:
    System& real_ = Real();
    bool after_ = false;
    int call_ = 0;
    int renames_ = 0;
};

EndingSystem endingSystem;

}  // namespace
