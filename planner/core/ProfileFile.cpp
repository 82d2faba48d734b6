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
    return status == snapshot_->status && (status == Status::Missing || now == snapshot_->stamp);
}

const std::string* ProfileFile::CurrentText() const {
    if (SnapshotIsCurrent()) return &snapshot_->text;
    snapshot_.reset();
    try {
        Snapshot fresh;
        fresh.status = atomic_file::ReadAll(path_, kMaxBytes, fresh.contents, fresh.stamp);
        if (fresh.status == Status::Failed) return nullptr;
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

void ProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Snapshot written;
    atomic_file::Update update;
    update.sizeLimit = kMaxBytes;
    // Once per object, that is per procedure, is enough for both: the copy of
    // the original is made once ever, and leftovers come from crashes.
    if (original_ == KeepOriginal && !wroteBefore_) update.originalCopySuffix = kOriginalCopySuffix;
    update.removeLeftovers = !wroteBefore_;
    update.resolvedPath = &resolvedPath_;
    std::optional<Snapshot> last = std::move(snapshot_);
    snapshot_.reset();
    if (last && last->status == Status::Ok) {
        update.knownStamp = &last->stamp;
        update.knownContents = &last->contents;
    }
    update.change = [&](const std::string& current, std::string& updated) {
        utf16::Encoding encoding = utf16::EncodingOf(current);
        utf16::EightBit text = utf16::ToEightBit(current, encoding);
        text.text = ini::WithValue(text.text, section, key, value);
        updated = utf16::FromEightBit(text, encoding);
        written.contents = updated;
        written.text = std::move(text.text);
        return true;
    };
    bool ok = false;
    try {
        ok = atomic_file::UpdateFile(path_, update, written.stamp);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) throw PlannerError("Unable to write to " + path_);
    written.status = Status::Ok;
    snapshot_ = std::move(written);
    wroteBefore_ = true;
}

void ProfileFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}
