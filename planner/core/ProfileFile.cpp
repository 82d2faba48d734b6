#include "ProfileFile.h"

#include "IniText.h"
#include "NumberRule.h"
#include "PlannerError.h"
#include "Utf16Text.h"

#include <new>

using safe_write::Status;

namespace {

// The text the INI parser reads: UTF-16 files as 8-bit text.
std::string DecodedText(const std::string& contents) {
    return utf16::ToEightBit(contents, utf16::EncodingOf(contents)).text;
}

}  // namespace

ProfileFile::ProfileFile(std::string path, Original original) : path_(std::move(path)), original_(original) {}

bool ProfileFile::SnapshotIsCurrent() const {
    if (!snapshot_) return false;
    safe_write::FileStamp now;
    Status status = safe_write::StampOf(path_, now);
    return status == snapshot_->status &&
           (status == Status::Missing || (snapshot_->settled && now == snapshot_->stamp));
}

const std::string* ProfileFile::CurrentText() const {
    if (SnapshotIsCurrent()) return &snapshot_->text;
    snapshot_.reset();
    try {
        Snapshot fresh;
        fresh.status = safe_write::ReadAll(path_, kMaxBytes, fresh.contents, fresh.stamp);
        if (fresh.status != Status::Ok && fresh.status != Status::Missing) return nullptr;
        fresh.settled = safe_write::StampIsSettled(path_, fresh.stamp);
        fresh.text = DecodedText(fresh.contents);
        snapshot_ = std::move(fresh);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return &snapshot_->text;
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key) const {
    const std::string* text = CurrentText();  // an unreadable file reads as empty
    std::optional<std::string_view> raw = text ? ini::FindRawValue(*text, section, key) : std::nullopt;
    return raw ? std::string(ini::CleanValue(*raw)) : std::string();
}

int32_t ProfileFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const {
    return ParseInteger(ReadString(section, key)).value_or(fallback);
}

namespace {

std::string TooLargeText() {
    return "The file is too large for the planner: it reads and writes files of up to " +
           std::to_string(ProfileFile::kMaxBytes >> 20) + " MB";
}

}  // namespace

namespace {

// Why a journal cannot be put back now, as a pilot can mend it.
std::string JournalCauseText(safe_write::Failure cause) {
    switch (cause) {
        case safe_write::Failure::InUse:
            return "another program holds the file; close it (for example the aircraft in the simulator)";
        case safe_write::Failure::MayNotChange:
            return "the file may not be changed; clear its read-only mark";
        case safe_write::Failure::DiskFull:
            return "the disk is full; make room on it";
        default:
            return "the file or the journal could not be read or written";
    }
}

std::string WaitingText(const std::string& journal, safe_write::Failure cause) {
    return "A save of the planner's into it was cut short, and the planner cannot put the file back as it was "
           "before that save: " +
           JournalCauseText(cause) + ", then start the planner again. Its text from before that save is kept in " +
           journal;
}

}  // namespace

std::string ProfileFile::JournalNoticeText(const safe_write::JournalNotice& notice) {
    if (notice.kind == safe_write::JournalNotice::Kind::SetAside) {
        return "Another program changed, replaced or removed " + notice.file +
               " after a save of the planner's into it was cut short. The file is left as that program left it; "
               "its text from before that save is kept in " +
               notice.journal;
    }
    return "A save of the planner's into " + notice.file +
           " was cut short, and the planner cannot put the file back as it was before that save: " +
           JournalCauseText(notice.cause) +
           ", then start the planner again. Until then the planner saves nothing "
           "into that file. Its text from before that save is kept in " +
           notice.journal;
}

void ProfileFile::SettleJournals() {
    safe_write::LookThroughJournals();
}

std::vector<std::string> ProfileFile::JournalNotices() {
    std::vector<std::string> texts;
    for (const safe_write::JournalNotice& notice : safe_write::TakeJournalNotices())
        texts.push_back(JournalNoticeText(notice));
    return texts;
}

bool ProfileFile::JournalWaits() const {
    std::string contents;
    safe_write::FileStamp stamp;
    return !CurrentText() && safe_write::ReadAll(path_, kMaxBytes, contents, stamp) == Status::Waiting;
}

std::string ProfileFile::ReadProblem() const {
    if (CurrentText()) return "";
    safe_write::FileStamp stamp;
    if (safe_write::StampOf(path_, stamp) == Status::Ok && stamp.size > kMaxBytes) return TooLargeText();
    // Held for now by a program that lets nobody read it: no lasting problem,
    // and a save says that the file is in use.
    std::string contents;
    safe_write::JournalNotice waiting;
    const Status status = safe_write::ReadAll(path_, kMaxBytes, contents, stamp, &waiting);
    if (status == Status::InUse) return "";
    if (status == Status::Waiting) return WaitingText(waiting.journal, waiting.cause);
    return "The planner cannot read the file: it is no plain file, or Windows refused to read it";
}

namespace {

// "12 KB", rounded up: what a pilot frees on a disk is counted in those.
std::string Kilobytes(uint64_t bytes) {
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

std::string ProfileFile::WriteErrorText(const std::string& path, safe_write::Failure failure,
                                        const safe_write::WriteDetails& details) {
    const std::string text = "Unable to write to " + path;
    std::string roomText;  // a text made for this failure
    const char* whatToDo = nullptr;
    switch (failure) {
        case safe_write::Failure::InUse:
            whatToDo =
                "The file is in use by another program: close it (for example the aircraft in the simulator) and "
                "save again";
            break;
        case safe_write::Failure::MayNotChange:
            whatToDo =
                "The folder or the file may not be changed: clear the file's read-only mark, or start the planner "
                "from a folder you may change";
            break;
        case safe_write::Failure::PathTooLong:
            whatToDo =
                "The folder's path is too long: move the aircraft's folder higher up and start the planner there";
            break;
        case safe_write::Failure::DiskFull:
            roomText = (details.fullDisk.empty() ? std::string("The disk is full")
                                                 : "The disk that holds " + details.fullDisk + " is full") +
                       ": the save needs at least " + Kilobytes(details.roomNeeded) +
                       " more free on it. Make room on " + (details.fullDisk.empty() ? "the" : "that") +
                       " disk and save again";
            whatToDo = roomText.c_str();
            break;
        case safe_write::Failure::Waiting:
            roomText = WaitingText(details.journal, details.cause);
            whatToDo = roomText.c_str();
            break;
        case safe_write::Failure::NoJournal:
            roomText =
                "The planner must write into the file in place here, and could not make the folder "
                "that keeps the journal of such a write" +
                (details.journal.empty() ? std::string(" (Windows names no folder of yours for it)")
                                         : ", " + details.journal) +
                ": check that you may write there, and save again";
            whatToDo = roomText.c_str();
            break;
        case safe_write::Failure::TooLarge:
            roomText = TooLargeText();
            whatToDo = roomText.c_str();
            break;
        case safe_write::Failure::NotOnDisk:
            whatToDo =
                "The new contents are in the file, but the system could not confirm that they are on the disk: save "
                "again before the computer is switched off";
            break;
        default:
            break;
    }
    // The error box ends the whole text with a period.
    std::string said = whatToDo ? text + ".\n" + whatToDo : text;
    if (details.putBackLater) {
        said += ".\nThe file could not be put back as it was at once: the planner puts it back when it next starts";
    }
    return said;
}

void ProfileFile::Write(const std::vector<Entry>& entries) {
    Snapshot written;
    safe_write::Update update;
    update.sizeLimit = kMaxBytes;
    // The copy of the original is made once ever, so asking once per object
    // (that is per procedure) is enough.
    if (original_ == KeepOriginal && !wroteBefore_) update.originalCopySuffix = kOriginalCopySuffix;
    snapshot_.reset();
    update.change = [&](const std::string& current, std::string& updated) {
        utf16::Encoding encoding = utf16::EncodingOf(current);
        utf16::EightBit text = utf16::ToEightBit(current, encoding);
        // NULs at the end are no text: what an interrupted write that had
        // lengthened the file first (as older planners did) leaves behind.
        text.text.erase(text.text.find_last_not_of('\0') + 1);
        for (const Entry& entry : entries) text.text = ini::WithValue(text.text, entry.section, entry.key, entry.value);
        updated = utf16::FromEightBit(text, encoding);
        written.contents = updated;
        written.text = std::move(text.text);
        return true;
    };
    safe_write::Failure failure = safe_write::Failure::Other;
    safe_write::WriteDetails details;
    try {
        failure = safe_write::UpdateFile(path_, update, written.stamp, details);
    } catch (const std::bad_alloc&) {
        failure = safe_write::Failure::Other;
    }
    if (failure != safe_write::Failure::None) throw PlannerError(WriteErrorText(path_, failure, details));
    written.status = Status::Ok;
    written.settled = safe_write::StampIsSettled(path_, written.stamp);
    snapshot_ = std::move(written);
    wroteBefore_ = true;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Write({{section, key, value}});
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
