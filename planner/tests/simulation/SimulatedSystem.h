#pragma once
// A system for the safe write that keeps one folder in memory and follows
// POSIX's or Windows' rules, so that a test can end the program after any
// system call (a kill keeps what the system has cached; a power cut keeps only
// what reached the disk), refuse any call with an error the real systems
// give, let another writer change the file between two calls, or hold a file
// open as another program would.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AtomicFileSystem.h"

using Files = std::map<std::string, std::string>;  // name -> contents

// Thrown from every call once the program has ended.
struct ProgramEnded {};

class SimulatedSystem : public atomic_file::sys::System {
public:
    enum class Rules { Posix, Windows };
    using Fault = atomic_file::sys::Fault;
    using Handle = atomic_file::sys::Handle;
    using Path = atomic_file::sys::Path;

    // The folder holds `files`, all of them on the disk.
    SimulatedSystem(Rules rules, const Files& files);

    // What the folder holds now, as programs see it.
    Files Seen() const;

    // Ends the program when it makes call number `call` + 1: calls 1 to
    // `call` take effect, nothing after.
    void EndAfter(int call) { endAfter_ = call; }
    bool Ended() const { return ended_.has_value(); }
    // The folder as the end left it: after a kill the system still writes
    // what it cached; after a power cut only what was flushed is there.
    Files AfterKill() const { return ended_ ? ended_->killed : Seen(); }
    Files AfterPowerCut() const;

    int Calls() const { return calls_; }
    // Call number `call` fails with `fault` and does nothing.
    void Refuse(int call, Fault fault) { refusals_[call] = fault; }
    // Runs `writer`, another program that takes turns with ours, just before
    // call number `call`; while ours holds its lock the writer waits for it,
    // and runs from RunWaitingWriters().
    void Between(int call, std::function<void()> writer);
    void RunWaitingWriters();

    // Names that another program holds open, sharing reading and writing but
    // not deletion (Windows refuses to replace or remove them).
    std::set<std::string> held;
    // A folder where the user may change files but add none.
    bool takesNewFiles = true;
    // The temporary names tried, in order.
    std::vector<std::string> created;
    // The tag that the next temporary name will carry.
    std::string NextTag() const;

    // System
    const atomic_file::sys::Naming& Names() const override;
    Path Native(const std::string& given) const override;
    Fault Resolve(const Path& native, Path& target) override;
    Fault LookAt(const Path& path, atomic_file::sys::Facts& facts) override;
    Fault OpenToRead(const Path& path, Handle& file) override;
    Fault OpenToWrite(const Path& path, Handle& file) override;
    Fault CreateNew(const Path& path, const atomic_file::sys::Facts* like, Handle& file) override;
    Fault Read(Handle file, char* buffer, size_t size, size_t& got) override;
    Fault Write(Handle file, const char* data, size_t size, size_t& written) override;
    Fault SetEnd(Handle file) override;
    Fault Flush(Handle file) override;
    Fault Close(Handle file) override;
    Fault Rename(const Path& from, const Path& to, bool replace) override;
    Fault SyncFolder(const Path& folder) override;
    Fault Remove(const Path& path) override;
    Fault List(const Path& folder, std::vector<Path>& names) override;
    Fault Lock(const Path& target, uint32_t waitMs, Handle& lock) override;
    void Unlock(Handle lock) override;
    void Pause(uint32_t) override {}
    uint32_t Entropy() override { return 0x5eed0000u + tags_++; }

private:
    struct Node {
        std::string data;     // as programs see it
        std::string durable;  // as it is on the disk
        bool readOnly = false;
        uint64_t id = 0;
        int64_t writeTime = 0;
    };
    using NodePtr = std::shared_ptr<Node>;
    struct Open {
        NodePtr node;
        size_t position = 0;
    };
    struct End {
        Files killed;
        Files powerCut;
    };

    // Every call starts here: the call's number, the end, a refusal or a
    // writer that comes between. A value means: return it, do nothing.
    std::optional<Fault> Enter(bool mayThrow = true);
    // The name within our folder, or nothing for a path elsewhere.
    std::optional<std::string> NameIn(const Path& path) const;
    Files PowerCutView() const;
    NodePtr NewNode();

    Rules rules_;
    std::string folder_;
    std::map<std::string, NodePtr> names_;    // as programs see them
    std::map<std::string, NodePtr> durable_;  // as on the disk
    std::map<Handle, Open> open_;
    std::map<std::string, int> locks_;           // target -> holder
    std::map<Handle, std::string> lockHandles_;  // lock -> target
    Handle nextHandle_ = 100;
    uint64_t nextId_ = 1;
    int64_t clock_ = 1;
    uint32_t tags_ = 0;
    int process_ = 1;
    int calls_ = 0;
    int endAfter_ = -1;
    std::optional<End> ended_;
    std::map<int, Fault> refusals_;
    std::map<int, std::function<void()>> writers_;
    std::vector<std::function<void()>> waiting_;
};
