#include "ProfileFile.h"

#include "IniText.h"
#include "NumberRule.h"
#include "PlannerError.h"
#include "Utf16Text.h"

#include <new>

using atomic_file::Status;

namespace {

// The text the INI parser reads: UTF-16 files as 8-bit text.
std::string DecodedText(const std::string& contents) {
    return utf16::ToEightBit(contents, utf16::EncodingOf(contents)).text;
}

}  // namespace

ProfileFile::ProfileFile(std::string path, Original original) : path_(std::move(path)), original_(original) {}

bool ProfileFile::SnapshotIsCurrent() const {
    if (!snapshot_) return false;
    atomic_file::FileStamp now;
    Status status = atomic_file::StampOf(path_, now);
    return status == snapshot_->status &&
           (status == Status::Missing || (snapshot_->settled && now == snapshot_->stamp));
}

const std::string* ProfileFile::CurrentText() const {
    if (SnapshotIsCurrent()) return &snapshot_->text;
    snapshot_.reset();
    try {
        Snapshot fresh;
        fresh.status = atomic_file::ReadAll(path_, kMaxBytes, fresh.contents, fresh.stamp);
        if (fresh.status != Status::Ok && fresh.status != Status::Missing) return nullptr;
        fresh.settled = atomic_file::StampIsSettled(path_, fresh.stamp);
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

std::string ProfileFile::ReadProblem() const {
    if (CurrentText()) return "";
    atomic_file::FileStamp stamp;
    if (atomic_file::StampOf(path_, stamp) == Status::Ok && stamp.size > kMaxBytes) return TooLargeText();
    // Held for now by a program that lets nobody read it: no lasting problem,
    // and a save says that the file is in use.
    std::string contents;
    if (atomic_file::ReadAll(path_, kMaxBytes, contents, stamp) == Status::InUse) return "";
    return "The planner cannot read the file: it is no plain file, or Windows refused to read it";
}

namespace {

// "12 KB", rounded up: what a pilot frees on a disk is counted in those.
std::string Kilobytes(uint64_t bytes) {
    return std::to_string((bytes + 1023) / 1024) + " KB";
}

}  // namespace

std::string ProfileFile::WriteErrorText(const std::string& path, atomic_file::Failure failure,
                                        const atomic_file::WriteDetails& details) {
    const std::string text = "Unable to write to " + path;
    std::string roomText;  // a text made for this failure
    const char* whatToDo = nullptr;
    switch (failure) {
        case atomic_file::Failure::InUse:
            whatToDo =
                "The file is in use by another program: close it (for example the aircraft in the simulator) and "
                "save again";
            break;
        case atomic_file::Failure::MayNotChange:
            whatToDo =
                "The folder or the file may not be changed: clear the file's read-only mark, or start the planner "
                "from a folder you may change";
            break;
        case atomic_file::Failure::PathTooLong:
            whatToDo =
                "The folder's path is too long: move the aircraft's folder higher up and start the planner there";
            break;
        case atomic_file::Failure::DiskFull:
            roomText = "The disk is full: the save needs at least " + Kilobytes(details.roomNeeded) +
                       " more free on it. Make room on the disk and save again";
            whatToDo = roomText.c_str();
            break;
        case atomic_file::Failure::TooLarge:
            roomText = TooLargeText();
            whatToDo = roomText.c_str();
            break;
        case atomic_file::Failure::NotOnDisk:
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
    atomic_file::Update update;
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
    atomic_file::Failure failure = atomic_file::Failure::Other;
    atomic_file::WriteDetails details;
    try {
        failure = atomic_file::UpdateFile(path_, update, written.stamp, details);
    } catch (const std::bad_alloc&) {
        failure = atomic_file::Failure::Other;
    }
    if (failure != atomic_file::Failure::None) throw PlannerError(WriteErrorText(path_, failure, details));
    written.status = Status::Ok;
    written.settled = atomic_file::StampIsSettled(path_, written.stamp);
    snapshot_ = std::move(written);
    wroteBefore_ = true;
}

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Write({{section, key, value}});
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
