#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "safewrite/SafeWrite.h"

// An INI file named by a path, behaving as a Windows private profile file:
// sections and keys match without regard to case, the first of duplicates
// counts, values are trimmed of blanks and one pair of enclosing quotes, and
// whatever is missing reads as empty. Opening only remembers the path.
//
// A write sets one or more keys' values in the file at once, in one change of
// the file, and keeps every other byte as it was. Writers take turns, each
// starting from the file as it is then, so no writer undoes another's key. The
// file is replaced atomically and durably (safewrite/SafeWrite.h): a crash or a power
// cut leaves all of a write's keys or none. Only where the folder takes no new
// file or another program holds the file without letting it be replaced is
// it written in place, as the Windows profile functions write it, with a
// rollback journal that puts the old contents back at the next read where
// the write did not finish (safewrite/SafeWrite.h). NULs at the file's end are
// dropped by a write. A failed write
// throws PlannerError "Unable to write to <path as given>", followed, where
// the reason is known, by a line that says what to do.
//
// Opened with KeepOriginal, the first write into an existing file keeps a copy
// of it as it was, named after it with kOriginalCopySuffix, unless such a copy
// exists already; the copy is never written again.
//
// A file that starts with a UTF-16 byte order mark is read and written in
// UTF-16. A file larger than kMaxBytes, or one that cannot be read for any
// reason (no plain file, no memory), reads as empty, as a missing key does,
// and refuses writes.
//
// An object keeps the text it last read or wrote and uses it again while the
// file's stamp (size, write time, identity) shows it unchanged, so a procedure's
// reads cost one read of the file and every read or write still sees the file
// as it is now. A file written within its file system's time resolution of
// the read is read again, since a change in that tick could keep its stamp.
class ProfileFile {
public:
    // Real aircraft files hold tens of kilobytes; this is hundreds of times
    // more, small enough to load at once anywhere, with no size arithmetic
    // near wrapping, not even in 32 bits.
    static constexpr uint64_t kMaxBytes = 16u << 20;

    // "Aircraft.cfg.before-lastora": the user's way back to the file as it
    // was before the planner first wrote into it.
    static constexpr const char* kOriginalCopySuffix = ".before-lastora";

    enum Original { JustWrite, KeepOriginal };

    explicit ProfileFile(std::string path, Original original = JustWrite);

    const std::string& Path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key) const;
    // The value read by the profile number rule; `fallback` when it fails.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;
    // Why the file reads as empty though it is there ("" when it reads, is
    // missing, or is held for now by another program): too large, or
    // unreadable. A line that says so and what to do, without a final period.
    std::string ReadProblem() const;
    // Whether the file is not read because an unfinished write's journal
    // waits to be put back into it (the pilot hears of it at start).
    bool JournalWaits() const;

    // Settles what unfinished writes in place left, of every file, once at
    // start (safe_write::LookThroughJournals).
    static void SettleJournals();
    // What the pilot must be told of journals found since the last call,
    // each a text without a final period.
    static std::vector<std::string> JournalNotices();
    static std::string JournalNoticeText(const safe_write::JournalNotice& notice);

    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    // Sets every entry's key, in order, in one change of the file.
    void Write(const std::vector<Entry>& entries);
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);

    // The error a failed write throws.
    static std::string WriteErrorText(const std::string& path, safe_write::Failure failure,
                                      const safe_write::WriteDetails& details = {});

private:
    struct Snapshot {
        std::string contents;                                     // as in the file
        std::string text;                                         // as the INI parser reads it
        safe_write::Status status = safe_write::Status::Missing;  // Ok or Missing
        safe_write::FileStamp stamp;
        bool settled = false;  // the stamp can vouch for the contents
    };

    // The file's text as it is now; nothing when the file cannot be read.
    const std::string* CurrentText() const;
    bool SnapshotIsCurrent() const;

    std::string path_;
    Original original_;
    bool wroteBefore_ = false;
    mutable std::optional<Snapshot> snapshot_;
};
