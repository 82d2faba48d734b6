#include "RollbackJournal.h"

#include <zlib.h>

#include <vector>

#include "LittleEndian.h"

namespace safe_write::journal {

namespace {

// "LASTORA-JOURNAL2"; the file's volume and 128-bit id; the old and the new
// text's lengths; its full path (each character in 32 bits); the old text,
// the new one; a CRC-32 of all of it.
constexpr std::string_view kMagic = "LASTORA-JOURNAL2";
// What every journal of this planner's starts with, of any version.
constexpr std::string_view kFamily = "LASTORA-JOURNAL";
constexpr size_t kFixedSize = kMagic.size() + size_t{8} * 5 + 4;
constexpr size_t kCheckSize = 4;
constexpr std::string_view kEnding = ".journal";
constexpr std::string_view kAsideInfix = ".set-aside-";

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

std::string Written(const Kept& kept) {
    std::vector<uint8_t> head(kMagic.begin(), kMagic.end());
    Put64(head, kept.file.volume);
    Put64(head, kept.file.idHigh);
    Put64(head, kept.file.idLow);
    Put64(head, kept.old.size());
    Put64(head, kept.written.size());
    little_endian::Put32(head, static_cast<uint32_t>(kept.file.fullPath.size()));
    for (sys::Char c : kept.file.fullPath) little_endian::Put32(head, static_cast<uint32_t>(c));
    std::string bytes(head.begin(), head.end());
    bytes.append(kept.old);
    bytes.append(kept.written);
    std::vector<uint8_t> check;
    little_endian::Put32(check, CheckSum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    bytes.append(check.begin(), check.end());
    return bytes;
}

bool EndsWith(const Path& name, std::string_view ending) {
    return name.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), name.end() - static_cast<ptrdiff_t>(ending.size()));
}

}  // namespace

Read Parse(const std::string& bytes, Kept& kept) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < kFixedSize + kCheckSize || bytes.compare(0, kMagic.size(), kMagic) != 0) {
        // Another version's journal holds text this one cannot check: the
        // first version's names its file after its device, id and length.
        const bool family = bytes.size() > kMagic.size() && bytes.compare(0, kFamily.size(), kFamily) == 0;
        if (!family || bytes.compare(0, kMagic.size(), kMagic) == 0) return Read::Torn;
        constexpr size_t kFirstPath = kMagic.size() + 24;
        const uint64_t pathLength = bytes.size() >= kFirstPath + 4 ? little_endian::Read32(data + kFirstPath) : 0;
        kept.file.fullPath.clear();
        for (uint64_t i = 0; i < pathLength && kFirstPath + 4 + (i + 1) * 4 <= bytes.size(); ++i)
            kept.file.fullPath += static_cast<sys::Char>(little_endian::Read32(data + kFirstPath + 4 + i * 4));
        return Read::Foreign;
    }
    const size_t body = bytes.size() - kCheckSize;
    if (CheckSum(data, body) != little_endian::Read32(data + body)) return Read::Torn;
    const uint8_t* at = data + kMagic.size();
    kept.file.volume = Read64(at);
    kept.file.idHigh = Read64(at + 8);
    kept.file.idLow = Read64(at + 16);
    const uint64_t oldLength = Read64(at + 24);
    const uint64_t newLength = Read64(at + 32);
    const uint64_t pathLength = little_endian::Read32(at + 40);
    const uint64_t room = body - kFixedSize;
    if (pathLength > room / 4 || oldLength > room || newLength > room ||
        oldLength + newLength != room - pathLength * 4) {
        return Read::Torn;
    }
    size_t offset = kFixedSize;
    kept.file.fullPath.clear();
    for (uint64_t i = 0; i < pathLength; ++i, offset += 4)
        kept.file.fullPath += static_cast<sys::Char>(little_endian::Read32(data + offset));
    kept.old = bytes.substr(offset, static_cast<size_t>(oldLength));
    kept.written = bytes.substr(offset + static_cast<size_t>(oldLength), static_cast<size_t>(newLength));
    return Read::Whole;
}

Path PathFor(sys::System& system, const Path& target, const sys::Facts& facts) {
    const Path folder = system.JournalFolder();
    if (folder.empty()) return Path();
    const FileStamp& stamp = facts.stamp;
    if (stamp.identity != 0) {
        return steps::Joined(
            system, folder,
            sys::Hex(stamp.device) + steps::Widened("-") + sys::Hex(stamp.identity) + steps::Widened(kEnding));
    }
    // Named after the full path, never a relative one: ".\Aircraft.cfg" of
    // every aircraft folder would share it.
    sys::FileIdentity identity;
    if (system.Identify(target, identity) != Error::None || identity.fullPath.empty()) return Path();
    return steps::Joined(system, folder,
                         steps::Widened("path-") +
                             sys::Hex(sys::PathHash(identity.fullPath, system.Names().ignoresCase)) +
                             steps::Widened(kEnding));
}

uint64_t Entry::SizeFor(const Kept& kept) {
    return kFixedSize + kept.file.fullPath.size() * 4 + kept.old.size() + kept.written.size() + kCheckSize;
}

Error Entry::Begin(const Path& path, const Kept& kept) {
    path_ = path;
    const Path folder = steps::FolderOf(system_, path);
    Error error = system_.MakeFolder(folder);
    if (error != Error::None) return error;
    file_.Opened(error = system_.CreateNew(path, nullptr, file_.Slot()));
    if (error != Error::None) return error;
    error = steps::WriteAll(system_, file_.Get(), Written(kept));
    if (error == Error::None) error = system_.Flush(file_.Get());
    if (error == Error::None) error = system_.SyncNames(folder, file_.Get());
    if (error != Error::None) {
        // Never finished, so nothing was overwritten: ours to remove.
        file_.Close();
        system_.Remove(path);
    }
    return error;
}

Error Entry::End() {
    if (!file_.IsOpen()) return Error::None;
    return Emptied(system_, file_, path_);
}

Error Emptied(sys::System& system, steps::OpenFile& file, const Path& path) {
    Error error = system.SetLength(file.Get(), 0);
    if (error == Error::None) error = system.Flush(file.Get());
    const Error closed = file.Close();
    if (error == Error::None) error = closed;
    if (error == Error::None) system.Remove(path);
    return error;
}

Error SetAside(sys::System& system, const Path& path, Path& aside) {
    const Path stem = EndsWith(path, kEnding) ? path.substr(0, path.size() - kEnding.size()) : path;
    const Path when = stem + steps::Widened(kAsideInfix) + system.TimeTag();
    // Looked for first: POSIX's rename replaces whatever has the name.
    Error error = Error::Exists;
    for (int attempt = 1; error == Error::Exists && attempt <= 100; ++attempt) {
        aside =
            when + (attempt == 1 ? Path() : steps::Widened("-" + std::to_string(attempt))) + steps::Widened(kEnding);
        if (!system.Exists(aside)) error = system.Rename(path, aside, false);
    }
    if (error != Error::None) return error;
    // The new name on the disk, so that a power cut cannot bring the old one
    // back beside a file that another program has changed since (Windows
    // flushes it by a handle that may write).
    steps::OpenFile file(system);
    file.Opened(error = system.OpenToWrite(aside, file.Slot()));
    if (error == Error::None) error = system.SyncNames(steps::FolderOf(system, aside), file.Get());
    return error;
}

bool IsWriteJournal(const Path& name) {
    return name.size() > kEnding.size() && EndsWith(name, kEnding) &&
           name.find(steps::Widened(kAsideInfix)) == Path::npos;
}

}  // namespace safe_write::journal
