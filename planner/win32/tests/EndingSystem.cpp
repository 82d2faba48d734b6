// Linked into LastoraEnding.exe, a test build of Lastora.exe: the same
// program, its safe write's system calls passing through here, so that a test
// can end it at one moment of a save, as a crash would end it there, on any
// Windows and any emulator, with no debugger. LASTORA_END_AT="before 2" ends
// the program just before its second rename, "after 2" just after that
// rename has returned, "change 7" just after its seventh call that changes a
// file (made, written, secured, cut, flushed, renamed, removed) has returned.
// LASTORA_CALLS names a file that each such call is written into, one line
// each ("write C:\...\Aircraft.cfg"), flushed at once.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "EndingProgram.h"
#include "safewrite/SafeWrite.h"
#include "system/SystemCalls.h"

namespace {

using namespace safe_write::sys;

class EndingSystem : public System {
public:
    EndingSystem() {
        char setting[32] = {};
        char calls[MAX_PATH] = {};
        if (GetEnvironmentVariableA(kCallsVariable, calls, sizeof calls)) {
            calls_ = CreateFileA(calls, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
        }
        if (GetEnvironmentVariableA(kEndAtVariable, setting, sizeof setting)) {
            const char* number = std::strchr(setting, ' ');
            at_ = std::strncmp(setting, "after ", 6) == 0    ? At::AfterRename
                  : std::strncmp(setting, "before ", 7) == 0 ? At::BeforeRename
                  : std::strncmp(setting, "change ", 7) == 0 ? At::AfterChange
                                                             : At::Nowhere;
            call_ = number ? std::atoi(number + 1) : 0;
        }
        if (at_ != At::Nowhere || calls_ != INVALID_HANDLE_VALUE) Use(this);
    }

    Error Rename(const Path& from, const Path& to, bool replace) override {
        const bool last = ++renames_ == call_;
        // The code a crash leaves no time for: ended from outside at once.
        if (last && at_ == At::BeforeRename) TerminateProcess(GetCurrentProcess(), kEndedAtRename);
        Error error = real_.Rename(from, to, replace);
        if (last && at_ == At::AfterRename) TerminateProcess(GetCurrentProcess(), kEndedAtRename);
        return Changed("rename", to, error);
    }

    Error OpenToWrite(const Path& path, Handle& file) override {
        Error error = real_.OpenToWrite(path, file);
        if (error == Error::None) paths_[file] = path;
        return error;
    }
    Error CreateNew(const Path& path, const Facts* like, Handle& file) override {
        Error error = real_.CreateNew(path, like, file);
        if (error == Error::None) paths_[file] = path;
        return Changed("make", path, error);
    }
    Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override {
        return Changed("write", paths_[file], real_.Write(file, offset, data, size, written));
    }
    Error Reserve(Handle file, uint64_t size) override {
        return Changed("reserve", paths_[file], real_.Reserve(file, size));
    }
    Error SetLength(Handle file, uint64_t length) override {
        return Changed("cut", paths_[file], real_.SetLength(file, length));
    }
    Error Flush(Handle file) override { return Changed("flush", paths_[file], real_.Flush(file)); }
    Error SyncNames(const Path& folder, Handle moved) override {
        return Changed("sync names", paths_[moved], real_.SyncNames(folder, moved));
    }
    Error Remove(const Path& path) override { return Changed("remove", path, real_.Remove(path)); }
    Error MakeFolder(const Path& folder) override { return Changed("make folder", folder, real_.MakeFolder(folder)); }

    const Naming& Names() const override { return real_.Names(); }
    Path Native(const std::string& given) const override { return real_.Native(given); }
    Error Resolve(const Path& native, Path& target) override { return real_.Resolve(native, target); }
    Error LookAt(const Path& path, Facts& facts) override { return real_.LookAt(path, facts); }
    bool Exists(const Path& path) override { return real_.Exists(path); }
    Error OpenToRead(const Path& path, Handle& file) override { return real_.OpenToRead(path, file); }
    Error Read(Handle file, char* buffer, size_t size, size_t& got) override {
        return real_.Read(file, buffer, size, got);
    }
    Error Close(Handle file) override {
        paths_.erase(file);
        return real_.Close(file);
    }
    Error List(const Path& folder, std::vector<Path>& names) override { return real_.List(folder, names); }
    Path JournalFolder() override { return real_.JournalFolder(); }
    Error Identify(const Path& path, FileIdentity& identity) override { return real_.Identify(path, identity); }
    bool SamePath(const Path& one, const Path& other) const override { return real_.SamePath(one, other); }
    std::string Shown(const Path& path) const override { return real_.Shown(path); }
    Path TimeTag() override { return real_.TimeTag(); }
    Error Lock(const Path& target, uint32_t waitMs, Handle& lock) override { return real_.Lock(target, waitMs, lock); }
    void Unlock(Handle lock) override { real_.Unlock(lock); }
    void Pause(uint32_t ms) override { real_.Pause(ms); }
    int64_t Now() override { return real_.Now(); }
    int64_t TimeResolution(const Path& path, const safe_write::FileStamp& stamp) override {
        return real_.TimeResolution(path, stamp);
    }
    uint32_t Entropy() override { return real_.Entropy(); }

private:
    enum class At { Nowhere, BeforeRename, AfterRename, AfterChange };

    // A call that changed a file (or tried to): written down, and the
    // program ended after it where it is the one asked for.
    Error Changed(const char* what, const Path& path, Error error) {
        if (calls_ != INVALID_HANDLE_VALUE) {
            const int length = WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), nullptr, 0,
                                                   nullptr, nullptr);
            std::string line(static_cast<size_t>(length), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path.c_str(), static_cast<int>(path.size()), &line[0], length, nullptr,
                                nullptr);
            line = std::string(what) + " " + line + "\r\n";
            DWORD written = 0;
            WriteFile(calls_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        }
        if (at_ == At::AfterChange && ++changes_ == call_) TerminateProcess(GetCurrentProcess(), kEndedAtRename);
        return error;
    }

    System& real_ = Real();
    At at_ = At::Nowhere;
    int call_ = 0;
    int renames_ = 0;
    int changes_ = 0;
    HANDLE calls_ = INVALID_HANDLE_VALUE;
    std::map<Handle, Path> paths_;
};

EndingSystem endingSystem;

}  // namespace
