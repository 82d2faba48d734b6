#include "RollbackJournal.h"

#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "LittleEndian.h"

namespace atomic_file::journal {

namespace {

// "LASTORA-JOURNAL1", the device, identity and length of the file, its path
// (each character in 32 bits), the old contents, and a CRC-32 of all of it.
constexpr std::string_view kMagic = "LASTORA-JOURNAL1";
constexpr size_t kFixedSize = kMagic.size() + 8 + 8 + 8 + 4;
constexpr size_t kCheckSize = 4;
// The largest file the safe write takes, with room for the rest.
constexpr uint64_t kLargestJournal = 64u << 20;

void Put64(std::vector<uint8_t>& out, uint64_t value) {
    little_endian::Put32(out, static_cast<uint32_t>(value & 0xFFFFFFFFu));
    little_endian::Put32(out, static_cast<uint32_t>(value >> 32));
}

uint64_t Read64(const uint8_t* at) {
    return little_endian::Read32(at) | static_cast<uint64_t>(little_endian::Read32(at + 4)) << 32;
}

uint32_t CheckSum(const uint8_t* data, size_t size) {
    uLong sum = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB at a time; a journal is far smaller.
    sum = crc32(sum, data, static_cast<uInt>(size));
    return static_cast<uint32_t>(sum);
}

std::string Written(const Path& target, const FileStamp& stamp, std::string_view old) {
    std::vector<uint8_t> head(kMagic.begin(), kMagic.end());
    Put64(head, stamp.device);
    Put64(head, stamp.identity);
    Put64(head, old.size());
    little_endian::Put32(head, static_cast<uint32_t>(target.size()));
    for (sys::Char c : target) little_endian::Put32(head, static_cast<uint32_t>(c));
    std::string bytes(head.begin(), head.end());
    bytes.append(old);
    std::vector<uint8_t> check;
    little_endian::Put32(check, CheckSum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    bytes.append(check.begin(), check.end());
    return bytes;
}

struct Kept {
    uint64_t device = 0;
    uint64_t identity = 0;
    Path target;
    std::string old;
};

// False for an empty or torn journal.
bool Parsed(const std::string& bytes, Kept& kept) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < kFixedSize + kCheckSize || bytes.compare(0, kMagic.size(), kMagic) != 0) return false;
    const size_t body = bytes.size() - kCheckSize;
    if (CheckSum(data, body) != little_endian::Read32(data + body)) return false;
    kept.device = Read64(data + kMagic.size());
    kept.identity = Read64(data + kMagic.size() + 8);
    const uint64_t length = Read64(data + kMagic.size() + 16);
    const uint64_t pathLength = little_endian::Read32(data + kMagic.size() + 24);
    if (pathLength > body / 4 || length != body - kFixedSize - pathLength * 4) return false;
    size_t at = kFixedSize;
    for (uint64_t i = 0; i < pathLength; ++i, at += 4)
        kept.target += static_cast<sys::Char>(little_endian::Read32(data + at));
    kept.old = bytes.substr(at, static_cast<size_t>(length));
    return true;
}

// The journal is for this file: the same identity, or where the system gives
// none, the same path.
bool IsFor(const Kept& kept, const Path& target, const FileStamp& stamp) {
    if (stamp.identity != 0) return kept.device == stamp.device && kept.identity == stamp.identity;
    return kept.identity == 0 && kept.target == target;
}

template <typename Number>
Path Hex(Number value) {
    static const char kDigits[] = "0123456789abcdef";
    Path text(sizeof(Number) * 2, '0');
    for (size_t digit = text.size(); digit-- > 0; value = static_cast<Number>(value >> 4)) {
        text[digit] = static_cast<sys::Char>(kDigits[value & 15]);
    }
    return text;
}

// Emptied on the disk first: an empty journal is never put back, whether or
// not the removal that follows reaches the disk.
Error Emptied(sys::System& system, steps::OpenFile& file, const Path& path) {
    Error error = system.SetLength(file.Get(), 0);
    if (error == Error::None) error = system.Flush(file.Get());
    const Error closed = file.Close();
    if (error == Error::None) error = closed;
    if (error == Error::None) system.Remove(path);
    return error;
}

}  // namespace

Path PathFor(sys::System& system, const Path& target, const sys::Facts& facts) {
    const Path folder = system.JournalFolder();
    if (folder.empty()) return Path();
    const FileStamp& stamp = facts.stamp;
    if (stamp.identity != 0) {
        return steps::Joined(
            system, folder, Hex(stamp.device) + steps::Widened("-") + Hex(stamp.identity) + steps::Widened(".journal"));
    }
    // FNV-1a over the path, in one case where the system ignores it.
    uint64_t hash = 14695981039346656037ull;
    for (sys::Char c : target) {
        if (system.Names().ignoresCase && c >= 'a' && c <= 'z') c = static_cast<sys::Char>(c - 'a' + 'A');
        hash = (hash ^ static_cast<uint32_t>(c)) * 1099511628211ull;
    }
    return steps::Joined(system, folder, steps::Widened("path-") + Hex(hash) + steps::Widened(".journal"));
}

uint64_t Entry::SizeFor(const Path& target, std::string_view old) {
    return kFixedSize + target.size() * 4 + old.size() + kCheckSize;
}

Error Entry::Begin(const Path& path, const Path& target, const sys::Facts& facts, std::string_view old) {
    path_ = path;
    const Path folder = steps::FolderOf(system_, path);
    Error error = system_.MakeFolder(folder);
    if (error != Error::None) return error;
    file_.Opened(error = system_.CreateNew(path, nullptr, file_.Slot()));
    if (error == Error::Exists) {
        // A journal that an earlier start could not remove: it was looked at
        // and found empty or torn, or it would have been put back.
        system_.Remove(path);
        file_.Opened(error = system_.CreateNew(path, nullptr, file_.Slot()));
    }
    if (error != Error::None) return error;
    error = steps::WriteAll(system_, file_.Get(), Written(target, facts.stamp, old));
    if (error == Error::None) error = system_.Flush(file_.Get());
    if (error == Error::None) error = system_.SyncNames(folder, file_.Get());
    if (error != Error::None) {
        file_.Close();
        system_.Remove(path);
    }
    return error;
}

Error Entry::End() {
    if (!file_.IsOpen()) return Error::None;
    return Emptied(system_, file_, path_);
}

// Files this thread found without a journal, with the stamp they had then.
// While a file keeps a settled stamp, no write in place has touched it since,
// and a journal made for it meanwhile (by a writer ended before its first
// overwrite) would put back only what it holds: reading it again needs no
// second look. Forgotten when another system is put in use.
std::atomic<uint32_t> systemsUsed{0};
struct CheckedFiles {
    uint32_t systemsUsed = 0;
    std::map<std::pair<uint64_t, uint64_t>, FileStamp> unchanged;
};
thread_local CheckedFiles checked;

void ForgetChecks() {
    ++systemsUsed;
}

bool MayBeWaiting(sys::System& system, const Path& target, const sys::Facts& facts) {
    const FileStamp& stamp = facts.stamp;
    if (checked.systemsUsed != systemsUsed) checked = CheckedFiles{systemsUsed, {}};
    const auto key = std::make_pair(stamp.device, stamp.identity);
    if (stamp.identity != 0) {
        auto found = checked.unchanged.find(key);
        if (found != checked.unchanged.end() && found->second == stamp) return false;
    }
    const Path path = PathFor(system, target, facts);
    if (path.empty()) return false;
    if (system.Exists(path)) return true;
    if (stamp.identity != 0 && system.Now() - stamp.writeTime > system.TimeResolution(target, stamp)) {
        checked.unchanged[key] = stamp;
    }
    return false;
}

Recovery Recover(sys::System& system, const Path& target, sys::Facts& facts, std::string& old) {
    const Path path = PathFor(system, target, facts);
    if (path.empty() || !system.Exists(path)) return Recovery::None;
    std::string bytes;
    sys::Facts journalFacts;
    if (steps::ReadWhole(system, path, kLargestJournal, bytes, journalFacts) != Error::None) return Recovery::None;
    Kept kept;
    if (!Parsed(bytes, kept) || !IsFor(kept, target, facts.stamp)) {
        system.Remove(path);
        return Recovery::None;
    }
    old = std::move(kept.old);
    steps::OpenFile file(system);
    Error error;
    file.Opened(error = system.OpenToWrite(target, file.Slot()));
    if (error == Error::None) error = steps::WriteOver(system, file.Get(), facts.stamp.size, old);
    if (error == Error::None) error = file.Close();
    if (error != Error::None) return Recovery::Pending;
    steps::OpenFile journal(system);
    journal.Opened(error = system.OpenToWrite(path, journal.Slot()));
    // A journal left full puts the same contents back once more: no harm.
    if (error == Error::None) Emptied(system, journal, path);
    if (system.LookAt(target, facts) != Error::None) facts = sys::Facts();
    return Recovery::PutBack;
}

}  // namespace atomic_file::journal
