#pragma once
// A system for the safe write that keeps two folders in memory, the program's
// and the user's journal folder, and follows POSIX's or Windows' rules, as
// harsh as they are allowed to be, so that a test can end the program after
// any system call (a kill keeps what the system has cached; a power cut keeps
// what was flushed, and of the rest each length change independently and
// each 512-byte sector of each write, whole or not at all, and each
// folder's names as some prefix of their changes), refuse any call with
// an error the real systems give, fill the disk, cut writes short, let
// another writer change the file between two calls, or hold a file open as
// another program would. Under Windows' rules names ignore case and a long
// name has a short (8.3) one too. The journal folder's files are named in
// Files with kJournal before their names.
//
// A sector is written whole or not at all, as drives promise: NVMe's atomic
// write unit on power loss is at least one block, and an ATA drive's sector
// cut short fails its own check and reads as an error, never as other text.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "system/SystemCalls.h"

using Files = std::map<std::string, std::string>;  // name -> contents
using Ids = std::map<std::string, uint64_t>;       // name -> the file system's id of its file

// What the disk holds: the files, and the id of each, which a file keeps
// from one start to the next and a new file gets afresh.
struct Disk {
    Files files;
    Ids ids;
    bool operator<(const Disk& other) const { return std::tie(files, ids) < std::tie(other.files, other.ids); }
};

// Before the name of a file in the journal folder, in Files.
inline const std::string kJournal = "journal:";

// Thrown from every call once the program has ended.
struct ProgramEnded {};

class SimulatedSystem : public safe_write::sys::System {
public:
    enum class Rules { Posix, Windows };
    using Error = safe_write::sys::Error;
    using Handle = safe_write::sys::Handle;
    using Path = safe_write::sys::Path;

    // The folder holds `files`, all of them on the disk, each with an id of
    // its own; or what `disk` holds, with its ids.
    SimulatedSystem(Rules rules, const Files& files);
    SimulatedSystem(Rules rules, const Disk& disk);

    // The folder's own path, and the short name of it that Windows gives.
    const std::string& Folder() const { return folder_; }
    std::string ShortFolder() const;

    // What the folder holds now, as programs see it.
    Files Seen() const;

    // Ends the program when it makes call number `call` + 1: calls 1 to
    // `call` take effect, nothing after.
    void EndAfter(int call) { endAfter_ = call; }
    bool Ended() const { return ended_; }
    // What programs see now, with the files' ids.
    Disk State() const;
    // The folder as a kill leaves it: the system still writes what it cached.
    Disk AfterKill() const { return State(); }
    // The folders a power cut may leave, now: every combination of what was
    // not yet flushed reaching the disk or not, or, where they are more than
    // `limit`, that many of them chosen at random from `seed`.
    std::vector<Disk> AfterPowerCut(size_t limit = 64, uint32_t seed = 1) const;

    int Calls() const { return calls_; }
    // Call number `call` fails with `fault` and does nothing.
    void Refuse(int call, Error fault) { refusals_[call] = fault; }
    // Runs `writer`, another program that takes turns with ours, just before
    // call number `call`; while ours holds its lock the writer waits for it,
    // and runs from RunWaitingWriters().
    void Between(int call, std::function<void()> writer);
    void RunWaitingWriters();

    // Names that another program holds open, sharing reading and writing;
    // Windows refuses to replace them, and to remove them unless the holder
    // shares deletion too.
    std::set<std::string> held;
    std::set<std::string> heldSharingDelete;
    // A folder where the user may change files but add none.
    bool takesNewFiles = true;
    // The journal folder is there (else the first journal makes it), and
    // the disk it is on: 1 is the program folder's.
    bool journalFolderExists = true;
    bool journalFolderRefused = false;  // and may not be made
    uint64_t journalDisk = 1;
    // Sizes that the folder's listing gives for these names, whatever the
    // files hold: NTFS updates a listing's size lazily.
    std::map<std::string, uint64_t> listedSizes;
    // Names that cannot be read (a failing disk, a scanner that locks them).
    std::set<std::string> unreadable;
    // Bytes the disk has free beyond what the files hold at the start; the
    // journal folder's own disk, where it is another.
    std::optional<uint64_t> freeBytes;
    std::optional<uint64_t> journalDiskFree;
    // Every write of more than a byte writes only half of it.
    bool shortWrites = false;
    // The file system secures no room ahead of a write (NFS, FAT, Wine).
    bool reservesNoRoom = false;
    // Files opened for writing after a rename put them in place: a save that
    // has replaced a file must not write it again.
    int writesAfterRename = 0;
    // The temporary names tried, in order.
    std::vector<std::string> created;
    // The tag that the next temporary name will carry.
    std::string NextTag() const;
    // Another program's write into a file in place, as the Windows profile
    // functions write (a copy keeps its write time: `writeTime` sets it).
    void WriteInPlace(const std::string& name, const std::string& contents);
    void SetWriteTime(const std::string& name, int64_t writeTime);
    int64_t WriteTimeOf(const std::string& name) const;
    // Time passes.
    void Later(int64_t ticks) { clock_ += ticks; }

    // System
    const safe_write::sys::Naming& Names() const override;
    Path Native(const std::string& given) const override;
    Error Resolve(const Path& native, Path& target) override;
    Error LookAt(const Path& path, safe_write::sys::Facts& facts) override;
    bool Exists(const Path& path) override;
    Error OpenToRead(const Path& path, Handle& file) override;
    Error OpenToWrite(const Path& path, Handle& file) override;
    Error CreateNew(const Path& path, const safe_write::sys::Facts* like, Handle& file) override;
    Error Read(Handle file, char* buffer, size_t size, size_t& got) override;
    Error Write(Handle file, uint64_t offset, const char* data, size_t size, size_t& written) override;
    Error Reserve(Handle file, uint64_t size) override;
    Error SetLength(Handle file, uint64_t length) override;
    Error Flush(Handle file) override;
    Error Close(Handle file) override;
    Error Rename(const Path& from, const Path& to, bool replace) override;
    Error SyncNames(const Path& folder, Handle moved) override;
    Error Remove(const Path& path) override;
    Error List(const Path& folder, std::vector<Path>& names) override;
    Error MakeFolder(const Path& folder) override;
    Path JournalFolder() override { return journalFolder_; }
    Error Identify(const Path& path, safe_write::sys::FileIdentity& identity) override;
    bool SamePath(const Path& one, const Path& other) const override { return Same(one, other); }
    std::string Shown(const Path& path) const override { return path; }
    Path TimeTag() override { return "20261218-120000"; }
    Error Lock(const Path& target, uint32_t waitMs, Handle& lock) override;
    void Unlock(Handle lock) override;
    void Pause(uint32_t) override {}
    int64_t Now() override { return clock_; }
    int64_t TimeResolution(const Path&, const safe_write::FileStamp&) override {
        return rules_ == Rules::Windows ? kWindowsTimeStep : 1;
    }
    uint32_t Entropy() override { return 0x5eed0000u + tags_++; }

    // Write times are whole multiples of this under Windows' rules (FAT's
    // two seconds), and of 1 under POSIX's.
    static constexpr int64_t kWindowsTimeStep = 64;

private:
    // A change of a file's contents not yet flushed.
    struct Change {
        bool isWrite = true;
        uint64_t offset = 0;  // a write's
        std::string bytes;    // a write's
        uint64_t length = 0;  // a length change's
    };
    struct Node {
        std::string data;     // as programs see it
        std::string durable;  // as the last flush left it on the disk
        std::vector<Change> pending;
        uint64_t allocated = 0;  // bytes of the disk it takes
        int folder = 0;          // 0 the program's, 1 the journal folder
        bool readOnly = false;
        uint64_t id = 0;
        int64_t writeTime = 0;
        std::string shortName;  // Windows' 8.3 name, where the name is longer
        bool renamed = false;   // put in place by a rename of this program's
    };
    using NodePtr = std::shared_ptr<Node>;
    using Names_ = std::map<std::string, NodePtr>;
    struct Open {
        NodePtr node;
        size_t position = 0;
    };

    // Every call starts here: the call's number, the end, a refusal or a
    // writer that comes between. A value means: return it, do nothing.
    std::optional<Error> Enter(bool mayThrow = true);
    // The name within our folder, or nothing for a path elsewhere.
    std::optional<std::string> NameIn(const Path& path) const;
    // The entry a name (in any case, or a short name) stands for.
    Names_::iterator Find(const std::string& name);
    Names_::const_iterator Find(const std::string& name) const;
    bool Same(const std::string& one, const std::string& other) const;
    NodePtr NewNode(const std::string& name);
    void Touch(Node& node);
    // Which folder a name is in: 0 the program's, 1 the journal folder.
    static int FolderIndex(const std::string& name) { return name.compare(0, kJournal.size(), kJournal) == 0; }
    Names_ NamesIn(int folder) const;
    // A folder's names changed: a change the disk may or may not have yet.
    void NamesChanged(const std::string& name);
    // The bytes the files in a folder (0 the program's, 1 the journal
    // folder) take, or in both (-1).
    uint64_t Used(int folder = -1) const;
    bool SharedDisk() const { return journalDisk == 1; }
    // How many more bytes the node's disk can give it, beyond what it has;
    // nothing where the disk is not filling up.
    std::optional<uint64_t> Room(const Node& node) const;
    // Makes `node` take `size` bytes of the disk; false where it has no room.
    bool Allocate(Node& node, uint64_t size);
    static std::string Applied(const Node& node, const std::vector<int>& choices);
    static size_t Sectors(const Change& change);

    Rules rules_;
    std::string folder_;
    std::string journalFolder_;
    Names_ names_;  // as programs see them, in both folders
    struct FolderNames {
        Names_ durable;               // as the last sync left them on the disk
        std::vector<Names_> pending;  // each change since, in order
    };
    FolderNames folders_[2];
    std::map<Handle, Open> open_;
    int lockHolder_ = 0;  // one lock for the folder, as both systems key it
    int lockDepth_ = 0;
    Handle nextHandle_ = 100;
    uint64_t capacity_[2] = {0, 0};  // what each disk's files took at the start
    int64_t clock_ = kWindowsTimeStep;
    uint32_t tags_ = 0;
    int shortNames_ = 0;
    int process_ = 1;
    int calls_ = 0;
    int endAfter_ = -1;
    bool ended_ = false;
    std::map<int, Error> refusals_;
    std::map<int, std::function<void()>> writers_;
    std::vector<std::function<void()>> waiting_;
};
