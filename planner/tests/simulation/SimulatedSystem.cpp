#include "SimulatedSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

using safe_write::sys::Facts;
using safe_write::sys::Kind;

namespace {

constexpr size_t kSector = 512;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whether Windows keeps the name as its own short name: at most eight
// characters, a dot and three, with no further dot.
bool IsShortName(const std::string& name) {
    const size_t dot = name.find('.');
    const size_t stem = dot == std::string::npos ? name.size() : dot;
    return stem >= 1 && stem <= 8 &&
           (dot == std::string::npos || (name.size() - dot - 1 <= 3 && name.find('.', dot + 1) == std::string::npos));
}

// The file system's ids: each new file takes the next, whatever its name.
uint64_t nextId = 1000;

}  // namespace

SimulatedSystem::SimulatedSystem(Rules rules, const Files& files) : SimulatedSystem(rules, Disk{files, {}}) {}

SimulatedSystem::SimulatedSystem(Rules rules, const Disk& disk)
    : rules_(rules),
      folder_(rules == Rules::Posix ? "/fly" : "C:\\Flight Plans"),
      journalFolder_(rules == Rules::Posix ? "/home/pilot/.local/state/lastora/journal"
                                           : "C:\\Documents and Settings\\pilot\\Local Settings\\Application "
                                             "Data\\Lastora\\Journal") {
    for (const auto& [name, contents] : disk.files) {
        NodePtr node = NewNode(name);
        // A file keeps its id from one start to the next.
        auto id = disk.ids.find(name);
        if (id != disk.ids.end()) node->id = id->second;
        node->data = node->durable = contents;
        node->allocated = contents.size();
        names_[name] = node;
    }
    for (int folder : {0, 1}) folders_[folder].durable = NamesIn(folder);
    for (int folder : {0, 1}) capacity_[folder] = Used(folder);
}

Disk SimulatedSystem::State() const {
    Disk disk{Seen(), {}};
    for (const auto& [name, node] : names_) disk.ids[name] = node->id;
    return disk;
}

SimulatedSystem::Names_ SimulatedSystem::NamesIn(int folder) const {
    Names_ names;
    for (const auto& entry : names_) {
        if (FolderIndex(entry.first) == folder) names.insert(entry);
    }
    return names;
}

void SimulatedSystem::NamesChanged(const std::string& name) {
    const int folder = FolderIndex(name);
    folders_[folder].pending.push_back(NamesIn(folder));
}

std::string SimulatedSystem::ShortFolder() const {
    return "C:\\FLIGHT~1";
}

SimulatedSystem::NodePtr SimulatedSystem::NewNode(const std::string& name) {
    auto node = std::make_shared<Node>();
    node->id = nextId++;
    node->folder = FolderIndex(name);
    Touch(*node);
    if (rules_ == Rules::Windows && !IsShortName(name)) {
        std::string stem;
        for (char c : name.substr(0, name.find('.'))) {
            if (std::isalnum(static_cast<unsigned char>(c)) && stem.size() < 6) stem += c;
        }
        const size_t dot = name.rfind('.');
        const std::string ending = dot == std::string::npos ? "" : "." + name.substr(dot + 1, 3);
        node->shortName = Upper(stem + "~" + std::to_string(++shortNames_) + ending);
    }
    return node;
}

// The write time as the file system keeps it: FAT's whole two seconds under
// Windows' rules, so that two writes may share one.
void SimulatedSystem::Touch(Node& node) {
    const int64_t step = rules_ == Rules::Windows ? kWindowsTimeStep : 1;
    node.writeTime = clock_ / step * step;
}

Files SimulatedSystem::Seen() const {
    Files files;
    for (const auto& [name, node] : names_) files[name] = node->data;
    return files;
}

bool SimulatedSystem::Same(const std::string& one, const std::string& other) const {
    return rules_ == Rules::Windows ? Upper(one) == Upper(other) : one == other;
}

SimulatedSystem::Names_::iterator SimulatedSystem::Find(const std::string& name) {
    if (rules_ == Rules::Posix) return names_.find(name);
    return std::find_if(names_.begin(), names_.end(), [&](const auto& entry) {
        return Same(entry.first, name) || (!entry.second->shortName.empty() && Same(entry.second->shortName, name));
    });
}

SimulatedSystem::Names_::const_iterator SimulatedSystem::Find(const std::string& name) const {
    return const_cast<SimulatedSystem*>(this)->Find(name);
}

void SimulatedSystem::WriteInPlace(const std::string& name, const std::string& contents) {
    Node& node = *Find(name)->second;
    node.data = node.durable = contents;
    node.pending.clear();
    node.allocated = std::max<uint64_t>(node.allocated, contents.size());
    Touch(node);
}

void SimulatedSystem::SetWriteTime(const std::string& name, int64_t writeTime) {
    Find(name)->second->writeTime = writeTime;
}

int64_t SimulatedSystem::WriteTimeOf(const std::string& name) const {
    return Find(name)->second->writeTime;
}

uint64_t SimulatedSystem::Used(int folder) const {
    std::set<const Node*> counted;
    uint64_t used = 0;
    auto count = [&](const NodePtr& node) {
        const bool onDisk = folder < 0 || node->folder == folder;
        if (onDisk && counted.insert(node.get()).second) used += node->allocated;
    };
    for (const auto& entry : names_) count(entry.second);
    for (const auto& entry : open_) count(entry.second.node);
    return used;
}

std::optional<uint64_t> SimulatedSystem::Room(const Node& node) const {
    const int disk = SharedDisk() ? 0 : node.folder;
    const std::optional<uint64_t>& free = disk == 0 ? freeBytes : journalDiskFree;
    if (!free) return std::nullopt;
    const uint64_t capacity = SharedDisk() ? capacity_[0] + capacity_[1] : capacity_[disk];
    const uint64_t used = Used(SharedDisk() ? -1 : disk);
    return capacity + *free > used ? capacity + *free - used : 0;
}

bool SimulatedSystem::Allocate(Node& node, uint64_t size) {
    if (size <= node.allocated) return true;
    const std::optional<uint64_t> room = Room(node);
    if (room && size - node.allocated > *room) return false;
    node.allocated = size;
    return true;
}

void SimulatedSystem::Between(int call, std::function<void()> writer) {
    writers_[call] = std::move(writer);
}

void SimulatedSystem::RunWaitingWriters() {
    std::vector<std::function<void()>> waiting;
    waiting.swap(waiting_);
    for (auto& writer : waiting) {
        process_ = 2;
        writer();
        process_ = 1;
    }
}

std::string SimulatedSystem::NextTag() const {
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", 0x5eed0000u + tags_);
    return tag;
}

std::optional<SimulatedSystem::Error> SimulatedSystem::Enter(bool mayThrow) {
    ++clock_;
    if (process_ != 1) return std::nullopt;  // the other writer is not counted
    if (ended_) {
        if (mayThrow) throw ProgramEnded();
        return Error::None;  // a handle closed while the program unwinds: nothing happens
    }
    ++calls_;
    auto writer = writers_.find(calls_);
    if (writer != writers_.end()) {
        if (lockHolder_ == 1) {
            waiting_.push_back(writer->second);
        } else {
            process_ = 2;
            writer->second();
            process_ = 1;
        }
    }
    if (endAfter_ >= 0 && calls_ > endAfter_) {
        ended_ = true;
        if (mayThrow) throw ProgramEnded();
        return Error::None;
    }
    auto refusal = refusals_.find(calls_);
    if (refusal != refusals_.end()) return refusal->second;
    return std::nullopt;
}

std::optional<std::string> SimulatedSystem::NameIn(const Path& path) const {
    const char separator = Names().separator;
    size_t split = path.rfind(separator);
    if (split == Path::npos) return std::nullopt;
    // The program's own names are relative to its folder; Windows knows the
    // folder by its short name too.
    const std::string folder = path.substr(0, split);
    if (Same(folder, journalFolder_)) return kJournal + path.substr(split + 1);
    if (!Same(folder, folder_) && folder != "." && !(rules_ == Rules::Windows && Same(folder, ShortFolder()))) {
        return std::nullopt;
    }
    return path.substr(split + 1);
}

const safe_write::sys::Naming& SimulatedSystem::Names() const {
    static const safe_write::sys::Naming posix{'/', true, false};
    static const safe_write::sys::Naming windows{'\\', false, true};
    return rules_ == Rules::Posix ? posix : windows;
}

SimulatedSystem::Path SimulatedSystem::Native(const std::string& given) const {
    Path native = given;
    if (rules_ == Rules::Posix) std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// The program runs in our folder. Windows gives an existing file's own name
// (its final path), in whatever case or length it was asked for.
SimulatedSystem::Error SimulatedSystem::Resolve(const Path& native, Path& target) {
    if (auto refused = Enter()) return *refused;
    target = native;
    std::optional<std::string> name = NameIn(native);
    if (!name) return Error::None;
    auto found = rules_ == Rules::Windows ? Find(*name) : names_.end();
    target = folder_ + Names().separator + (found == names_.end() ? *name : found->first);
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::LookAt(const Path& path, Facts& facts) {
    if (auto refused = Enter()) return *refused;
    facts = Facts();
    if (Same(path, journalFolder_)) {
        facts.kind = journalFolderExists ? Kind::Folder : Kind::Missing;
        facts.stamp.device = journalDisk;
        return Error::None;
    }
    if (Same(path, folder_) || path == "." || (rules_ == Rules::Windows && Same(path, ShortFolder()))) {
        facts.kind = Kind::Folder;
        facts.stamp.device = 1;
        return Error::None;
    }
    std::optional<std::string> name = NameIn(path);
    if (!name) return Error::Missing;
    auto found = Find(*name);
    if (found == names_.end()) return Error::None;
    const Node& node = *found->second;
    facts.kind = Kind::File;
    facts.writable = !node.readOnly;
    auto listed = listedSizes.find(found->first);
    const uint64_t size = listed != listedSizes.end() ? listed->second : node.data.size();
    facts.stamp = {node.folder == 1 ? journalDisk : 1, node.id, size, node.writeTime};
    facts.mode = 0644;
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Identify(const Path& path, safe_write::sys::FileIdentity& identity) {
    if (auto refused = Enter()) return *refused;
    identity = safe_write::sys::FileIdentity();
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Error::Missing;
    const bool journal = FolderIndex(found->first) == 1;
    identity.fullPath =
        (journal ? journalFolder_ : folder_) + Names().separator + found->first.substr(journal ? kJournal.size() : 0);
    identity.volume = journal ? journalDisk : 1;
    identity.idLow = found->second->id;
    return Error::None;
}

bool SimulatedSystem::Exists(const Path& path) {
    if (Enter()) return false;
    std::optional<std::string> name = NameIn(path);
    return name && Find(*name) != names_.end();
}

SimulatedSystem::Error SimulatedSystem::OpenToRead(const Path& path, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Error::Missing;
    if (unreadable.count(found->first)) return Error::Other;
    file = nextHandle_++;
    open_[file] = {found->second, 0};
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::OpenToWrite(const Path& path, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Error::Missing;
    if (found->second->readOnly) return Error::Refused;
    if (found->second->renamed) ++writesAfterRename;
    file = nextHandle_++;
    open_[file] = {found->second, 0};
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::CreateNew(const Path& path, const Facts*, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    if (!name) return Error::Missing;
    created.push_back(*name);
    if (Find(*name) != names_.end()) return Error::Exists;
    if (!takesNewFiles && FolderIndex(*name) == 0) return Error::Refused;
    if (!journalFolderExists && FolderIndex(*name) == 1) return Error::Missing;
    NodePtr node = NewNode(*name);
    names_[*name] = node;
    NamesChanged(*name);
    file = nextHandle_++;
    open_[file] = {node, 0};
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Read(Handle file, char* buffer, size_t size, size_t& got) {
    if (auto refused = Enter()) return *refused;
    Open& open = open_.at(file);
    got = std::min(size, open.node->data.size() - std::min(open.position, open.node->data.size()));
    std::copy_n(open.node->data.data() + open.position, got, buffer);
    open.position += got;
    return Error::None;
}

// Short where asked to be, or where the disk fills up within it: the bytes
// that fit are written; a write that fits none fails with a full disk.
SimulatedSystem::Error SimulatedSystem::Write(Handle file, uint64_t offset, const char* data, size_t size,
                                              size_t& written) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    if (shortWrites && size > 1) size = (size + 1) / 2;
    if (const std::optional<uint64_t> free = Room(node)) {
        const uint64_t room = *free + node.allocated;
        if (offset + size > room) size = room > offset ? static_cast<size_t>(room - offset) : 0;
        if (size == 0) return Error::DiskFull;
    }
    Allocate(node, offset + size);
    if (node.data.size() < offset + size) node.data.resize(offset + size);
    std::copy_n(data, size, &node.data[offset]);
    node.pending.push_back({true, offset, std::string(data, size), 0});
    Touch(node);
    written = size;
    return Error::None;
}

// Room secured without a new length, where the file system can.
SimulatedSystem::Error SimulatedSystem::Reserve(Handle file, uint64_t size) {
    if (auto refused = Enter()) return *refused;
    if (reservesNoRoom) return Error::Unsupported;
    return Allocate(*open_.at(file).node, size) ? Error::None : Error::DiskFull;
}

SimulatedSystem::Error SimulatedSystem::SetLength(Handle file, uint64_t length) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    if (length > node.data.size() && rules_ == Rules::Windows && !Allocate(node, length)) return Error::DiskFull;
    node.data.resize(length);
    if (length < node.allocated) node.allocated = length;
    node.pending.push_back({false, 0, "", length});
    Touch(node);
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Flush(Handle file) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    node.durable = node.data;
    node.pending.clear();
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Close(Handle file) {
    if (auto refused = Enter(false)) {
        if (!ended_) open_.erase(file);
        return *refused;
    }
    open_.erase(file);
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Rename(const Path& from, const Path& to, bool replace) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> fromName = NameIn(from);
    std::optional<std::string> toName = NameIn(to);
    auto source = fromName ? Find(*fromName) : names_.end();
    if (!toName || source == names_.end()) return Error::Missing;
    auto existing = Find(*toName);
    if (rules_ == Rules::Windows) {
        if (existing != names_.end() && !replace) return Error::Exists;
        // Any holder stands in the way of a replace, even one that shares
        // deletion (NTFS before Windows 10 1709).
        for (const auto& entry : {source, existing}) {
            if (entry == names_.end()) continue;
            if (held.count(entry->first) || heldSharingDelete.count(entry->first)) return Error::InUse;
        }
    }
    NodePtr node = source->second;
    names_.erase(source);
    existing = Find(*toName);
    if (existing != names_.end()) names_.erase(existing);
    names_[*toName] = node;
    node->renamed = true;
    NamesChanged(*toName);
    return Error::None;
}

// POSIX syncs the folder: its names reach the disk. Windows flushes the file
// moved or made there: its data, and the log that holds the folder's name
// changes so far.
SimulatedSystem::Error SimulatedSystem::SyncNames(const Path& folder, Handle moved) {
    if (auto refused = Enter()) return *refused;
    int index = 0;
    if (Same(folder, journalFolder_)) {
        index = 1;
    } else if (!Same(folder, folder_)) {
        return Error::Missing;
    }
    if (rules_ == Rules::Windows) {
        auto found = open_.find(moved);
        if (found == open_.end()) return Error::Other;
        found->second.node->durable = found->second.node->data;
        found->second.node->pending.clear();
    }
    folders_[index].durable = NamesIn(index);
    folders_[index].pending.clear();
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::Remove(const Path& path) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Error::Missing;
    if (rules_ == Rules::Windows && held.count(found->first)) return Error::InUse;
    const std::string removed = found->first;
    names_.erase(found);
    NamesChanged(removed);
    return Error::None;
}

SimulatedSystem::Error SimulatedSystem::List(const Path& folder, std::vector<Path>& names) {
    if (auto refused = Enter()) return *refused;
    const bool journal = Same(folder, journalFolder_);
    if ((!journal && !Same(folder, folder_)) || (journal && !journalFolderExists)) return Error::Missing;
    names.clear();
    for (const auto& entry : names_) {
        if (FolderIndex(entry.first) == static_cast<int>(journal))
            names.push_back(entry.first.substr(journal ? kJournal.size() : 0));
    }
    return Error::None;
}

// The journal folder is made, and its name synced into its parent, as the
// real systems make it.
SimulatedSystem::Error SimulatedSystem::MakeFolder(const Path& folder) {
    if (auto refused = Enter()) return *refused;
    if (Same(folder, journalFolder_) && !journalFolderExists) {
        if (journalFolderRefused) return Error::Refused;
        journalFolderExists = true;
    }
    return Same(folder, journalFolder_) || Same(folder, folder_) ? Error::None : Error::Refused;
}

SimulatedSystem::Error SimulatedSystem::Lock(const Path&, uint32_t, Handle& lock) {
    if (auto refused = Enter()) return *refused;
    if (lockHolder_ != 0 && lockHolder_ != process_) return Error::InUse;
    lockHolder_ = process_;
    ++lockDepth_;
    lock = nextHandle_++;
    return Error::None;
}

void SimulatedSystem::Unlock(Handle) {
    if (Enter(false)) return;
    if (--lockDepth_ == 0) lockHolder_ = 0;
}

size_t SimulatedSystem::Sectors(const Change& change) {
    if (!change.isWrite || change.bytes.empty()) return 1;
    const size_t first = static_cast<size_t>(change.offset) / kSector;
    const size_t last = (static_cast<size_t>(change.offset) + change.bytes.size() - 1) / kSector;
    return last - first + 1;
}

// The node's contents on the disk with each pending change reaching it as
// `choices` says, one choice for a length change (0 not at all, 1 yes) and
// one for each sector a write touches (0 not at all, 1 whole).
std::string SimulatedSystem::Applied(const Node& node, const std::vector<int>& choices) {
    std::string contents = node.durable;
    size_t choice = 0;
    for (const Change& change : node.pending) {
        if (!change.isWrite) {
            if (choices[choice++] != 0) contents.resize(change.length);
            continue;
        }
        const size_t start = static_cast<size_t>(change.offset);
        const size_t end = start + change.bytes.size();
        const size_t sectors = Sectors(change);
        const size_t firstSector = start / kSector;
        bool reached = false;
        for (size_t i = 0; i < sectors; ++i) reached = reached || choices[choice + i] != 0;
        if (reached && contents.size() < end) contents.resize(end);
        for (size_t i = 0; i < sectors; ++i, ++choice) {
            const size_t sectorStart = (firstSector + i) * kSector;
            const size_t sectorEnd = sectorStart + kSector;
            if (choices[choice] == 1) {
                const size_t from = std::max(start, sectorStart), to = std::min(end, sectorEnd);
                std::copy(change.bytes.begin() + static_cast<long>(from - start),
                          change.bytes.begin() + static_cast<long>(to - start),
                          contents.begin() + static_cast<long>(from));
            }
        }
    }
    return contents;
}

std::vector<Disk> SimulatedSystem::AfterPowerCut(size_t limit, uint32_t seed) const {
    // Each folder's names: the last sync's, and then any prefix of the
    // changes since (a journal writes them in order).
    std::vector<std::vector<const Names_*>> options(2);
    for (int folder : {0, 1}) {
        options[folder].push_back(&folders_[folder].durable);
        for (const Names_& names : folders_[folder].pending) options[folder].push_back(&names);
    }
    // Each pending change of each file the folders name reaching the disk or
    // not, a write's sector by sector.
    std::vector<const Node*> nodes;
    for (const auto& folder : options) {
        for (const Names_* names : folder) {
            for (const auto& entry : *names) {
                if (std::find(nodes.begin(), nodes.end(), entry.second.get()) == nodes.end()) {
                    nodes.push_back(entry.second.get());
                }
            }
        }
    }
    std::vector<size_t> radix = {options[0].size(), options[1].size()};
    for (const Node* node : nodes) {
        for (const Change& change : node->pending) {
            for (size_t i = 0; i < Sectors(change); ++i) radix.push_back(2);
        }
    }
    double combinations = 1;
    for (size_t ways : radix) combinations *= static_cast<double>(ways);

    auto outcome = [&](const std::vector<size_t>& digits) {
        Disk disk;
        std::map<const Node*, std::string> contents;
        size_t digit = 2;
        for (const Node* node : nodes) {
            std::vector<int> choices;
            for (const Change& change : node->pending) {
                for (size_t i = 0; i < Sectors(change); ++i) choices.push_back(static_cast<int>(digits[digit++]));
            }
            contents[node] = Applied(*node, choices);
        }
        for (int folder : {0, 1}) {
            for (const auto& [name, node] : *options[folder][digits[folder]]) {
                disk.files[name] = contents[node.get()];
                disk.ids[name] = node->id;
            }
        }
        return disk;
    };
    std::vector<Disk> outcomes;
    std::vector<size_t> digits(radix.size(), 0);
    if (combinations <= static_cast<double>(limit)) {
        for (;;) {
            outcomes.push_back(outcome(digits));
            size_t place = 0;
            while (place < radix.size() && ++digits[place] == radix[place]) digits[place++] = 0;
            if (place == radix.size()) break;
        }
    } else {
        std::mt19937 random(seed);
        for (size_t n = 0; n < limit; ++n) {
            for (size_t place = 0; place < radix.size(); ++place) digits[place] = random() % radix[place];
            outcomes.push_back(outcome(digits));
        }
    }
    return outcomes;
}
