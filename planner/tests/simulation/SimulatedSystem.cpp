#include "SimulatedSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

using atomic_file::sys::Facts;
using atomic_file::sys::Kind;

namespace {

constexpr size_t kSector = 512;
constexpr char kGarbage = '\xA5';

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

}  // namespace

SimulatedSystem::SimulatedSystem(Rules rules, const Files& files)
    : rules_(rules), folder_(rules == Rules::Posix ? "/fly" : "C:\\Flight Plans") {
    for (const auto& [name, contents] : files) {
        NodePtr node = NewNode(name);
        node->data = node->durable = contents;
        node->allocated = contents.size();
        names_[name] = node;
    }
    durable_ = names_;
    capacity_ = Used();
}

std::string SimulatedSystem::ShortFolder() const {
    return "C:\\FLIGHT~1";
}

SimulatedSystem::NodePtr SimulatedSystem::NewNode(const std::string& name) {
    auto node = std::make_shared<Node>();
    node->id = nextId_++;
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

uint64_t SimulatedSystem::Used() const {
    std::set<const Node*> counted;
    uint64_t used = 0;
    auto count = [&](const NodePtr& node) {
        if (counted.insert(node.get()).second) used += node->allocated;
    };
    for (const auto& entry : names_) count(entry.second);
    for (const auto& entry : open_) count(entry.second.node);
    return used;
}

bool SimulatedSystem::Allocate(Node& node, uint64_t size) {
    if (size <= node.allocated) return true;
    if (freeBytes && Used() + (size - node.allocated) > capacity_ + *freeBytes) return false;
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

std::optional<SimulatedSystem::Fault> SimulatedSystem::Enter(bool mayThrow) {
    ++clock_;
    if (process_ != 1) return std::nullopt;  // the other writer is not counted
    if (ended_) {
        if (mayThrow) throw ProgramEnded();
        return Fault::None;  // a handle closed while the program unwinds: nothing happens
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
        return Fault::None;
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
    if (!Same(folder, folder_) && folder != "." && !(rules_ == Rules::Windows && Same(folder, ShortFolder()))) {
        return std::nullopt;
    }
    return path.substr(split + 1);
}

const atomic_file::sys::Naming& SimulatedSystem::Names() const {
    static const atomic_file::sys::Naming posix{'/', true, false};
    static const atomic_file::sys::Naming windows{'\\', false, true};
    return rules_ == Rules::Posix ? posix : windows;
}

SimulatedSystem::Path SimulatedSystem::Native(const std::string& given) const {
    Path native = given;
    if (rules_ == Rules::Posix) std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// The program runs in our folder. Windows gives an existing file's own name
// (its final path), in whatever case or length it was asked for.
SimulatedSystem::Fault SimulatedSystem::Resolve(const Path& native, Path& target) {
    if (auto refused = Enter()) return *refused;
    target = native;
    std::optional<std::string> name = NameIn(native);
    if (!name) return Fault::None;
    auto found = rules_ == Rules::Windows ? Find(*name) : names_.end();
    target = folder_ + Names().separator + (found == names_.end() ? *name : found->first);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::LookAt(const Path& path, Facts& facts) {
    if (auto refused = Enter()) return *refused;
    facts = Facts();
    if (Same(path, folder_) || path == "." || (rules_ == Rules::Windows && Same(path, ShortFolder()))) {
        facts.kind = Kind::Folder;
        return Fault::None;
    }
    std::optional<std::string> name = NameIn(path);
    if (!name) return Fault::Missing;
    auto found = Find(*name);
    if (found == names_.end()) return Fault::None;
    const Node& node = *found->second;
    facts.kind = Kind::File;
    facts.writable = !node.readOnly;
    facts.stamp = {1, node.id, node.data.size(), node.writeTime};
    facts.mode = 0644;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::OpenToRead(const Path& path, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Fault::Missing;
    file = nextHandle_++;
    open_[file] = {found->second, 0};
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::OpenToWrite(const Path& path, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Fault::Missing;
    if (found->second->readOnly) return Fault::Refused;
    file = nextHandle_++;
    open_[file] = {found->second, 0};
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::CreateNew(const Path& path, const Facts*, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    if (!name) return Fault::Missing;
    created.push_back(*name);
    if (Find(*name) != names_.end()) return Fault::Exists;
    if (!takesNewFiles) return Fault::Refused;
    NodePtr node = NewNode(*name);
    names_[*name] = node;
    NamesChanged();
    file = nextHandle_++;
    open_[file] = {node, 0};
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Read(Handle file, char* buffer, size_t size, size_t& got) {
    if (auto refused = Enter()) return *refused;
    Open& open = open_.at(file);
    got = std::min(size, open.node->data.size() - std::min(open.position, open.node->data.size()));
    std::copy_n(open.node->data.data() + open.position, got, buffer);
    open.position += got;
    return Fault::None;
}

// Short where asked to be, or where the disk fills up within it: the bytes
// that fit are written; a write that fits none fails with a full disk.
SimulatedSystem::Fault SimulatedSystem::Write(Handle file, uint64_t offset, const char* data, size_t size,
                                              size_t& written) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    if (shortWrites && size > 1) size = (size + 1) / 2;
    if (freeBytes) {
        const uint64_t room = capacity_ + *freeBytes - Used() + node.allocated;
        if (offset + size > room) {
            size = room > offset ? static_cast<size_t>(room - offset) : 0;
            if (!node.durable.empty()) ++overwritesCutShort;
        }
        if (size == 0) return Fault::DiskFull;
    }
    Allocate(node, offset + size);
    if (node.data.size() < offset + size) node.data.resize(offset + size);
    std::copy_n(data, size, &node.data[offset]);
    node.pending.push_back({true, offset, std::string(data, size), 0});
    Touch(node);
    written = size;
    return Fault::None;
}

// POSIX secures the room and keeps the length (Linux's fallocate); Windows
// lengthens the file with zeros (SetEndOfFile), as far as the disk has room
// even when it has not enough.
SimulatedSystem::Fault SimulatedSystem::Reserve(Handle file, uint64_t size) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    const bool fits = Allocate(node, size);
    if (rules_ == Rules::Windows && node.data.size() < size) {
        const uint64_t reached =
            fits ? size : std::max<uint64_t>(node.data.size(), capacity_ + *freeBytes - Used() + node.allocated);
        Allocate(node, reached);
        node.data.resize(reached);
        node.pending.push_back({false, 0, "", reached});
        Touch(node);
    }
    return fits ? Fault::None : Fault::DiskFull;
}

SimulatedSystem::Fault SimulatedSystem::SetLength(Handle file, uint64_t length) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    if (length > node.data.size() && rules_ == Rules::Windows && !Allocate(node, length)) return Fault::DiskFull;
    node.data.resize(length);
    if (length < node.allocated) node.allocated = length;
    node.pending.push_back({false, 0, "", length});
    Touch(node);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Flush(Handle file) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    node.durable = node.data;
    node.pending.clear();
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Close(Handle file) {
    if (auto refused = Enter(false)) {
        if (!ended_) open_.erase(file);
        return *refused;
    }
    open_.erase(file);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Rename(const Path& from, const Path& to, bool replace) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> fromName = NameIn(from);
    std::optional<std::string> toName = NameIn(to);
    auto source = fromName ? Find(*fromName) : names_.end();
    if (!toName || source == names_.end()) return Fault::Missing;
    auto existing = Find(*toName);
    if (rules_ == Rules::Windows) {
        if (existing != names_.end() && !replace) return Fault::Exists;
        // Any holder stands in the way of a replace, even one that shares
        // deletion (NTFS before Windows 10 1709).
        for (const auto& entry : {source, existing}) {
            if (entry == names_.end()) continue;
            if (held.count(entry->first) || heldSharingDelete.count(entry->first)) return Fault::InUse;
        }
    }
    NodePtr node = source->second;
    names_.erase(source);
    existing = Find(*toName);
    if (existing != names_.end()) names_.erase(existing);
    names_[*toName] = node;
    NamesChanged();
    return Fault::None;
}

// POSIX syncs the folder: its names reach the disk. Windows flushes the
// renamed file: its data, and the log that holds every name change so far.
SimulatedSystem::Fault SimulatedSystem::SyncRename(const Path& folder, const Path& renamed) {
    if (auto refused = Enter()) return *refused;
    if (!Same(folder, folder_)) return Fault::Missing;
    if (rules_ == Rules::Windows) {
        std::optional<std::string> name = NameIn(renamed);
        auto found = name ? Find(*name) : names_.end();
        if (found == names_.end()) return Fault::Missing;
        found->second->durable = found->second->data;
        found->second->pending.clear();
    }
    durable_ = names_;
    pendingNames_.clear();
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Remove(const Path& path) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    auto found = name ? Find(*name) : names_.end();
    if (found == names_.end()) return Fault::Missing;
    if (rules_ == Rules::Windows && held.count(found->first)) return Fault::InUse;
    names_.erase(found);
    NamesChanged();
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::List(const Path& folder, std::vector<Path>& names) {
    if (auto refused = Enter()) return *refused;
    if (!Same(folder, folder_)) return Fault::Missing;
    names.clear();
    for (const auto& entry : names_) names.push_back(entry.first);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Lock(const Path&, uint32_t, Handle& lock) {
    if (auto refused = Enter()) return *refused;
    if (lockHolder_ != 0 && lockHolder_ != process_) return Fault::InUse;
    lockHolder_ = process_;
    ++lockDepth_;
    lock = nextHandle_++;
    return Fault::None;
}

void SimulatedSystem::Unlock(Handle) {
    if (Enter(false)) return;
    if (--lockDepth_ == 0) lockHolder_ = 0;
}

// The node's contents on the disk with each pending change reaching it as
// `choices` says: 0 not at all, 1 whole, 2 (a write) as garbage in the
// sectors it touches.
std::string SimulatedSystem::Applied(const Node& node, const std::vector<int>& choices) {
    std::string contents = node.durable;
    for (size_t i = 0; i < node.pending.size(); ++i) {
        const Change& change = node.pending[i];
        if (choices[i] == 0) continue;
        if (!change.isWrite) {
            contents.resize(change.length);
            continue;
        }
        const size_t end = static_cast<size_t>(change.offset) + change.bytes.size();
        if (contents.size() < end) contents.resize(end);
        if (choices[i] == 1) {
            std::copy(change.bytes.begin(), change.bytes.end(), contents.begin() + static_cast<long>(change.offset));
        } else {
            const size_t first = static_cast<size_t>(change.offset) / kSector * kSector;
            const size_t last = std::min(contents.size(), (end + kSector - 1) / kSector * kSector);
            std::fill(contents.begin() + static_cast<long>(first), contents.begin() + static_cast<long>(last),
                      kGarbage);
        }
    }
    return contents;
}

std::vector<Files> SimulatedSystem::AfterPowerCut(size_t limit, uint32_t seed) const {
    // The folder's names: the last sync's, and then any prefix of the changes
    // since (a journal writes them in order).
    std::vector<const Names_*> folders = {&durable_};
    for (const Names_& names : pendingNames_) folders.push_back(&names);
    // Each pending change of each file the folders name: two or three ways.
    std::vector<const Node*> nodes;
    for (const Names_* names : folders) {
        for (const auto& entry : *names) {
            if (std::find(nodes.begin(), nodes.end(), entry.second.get()) == nodes.end()) {
                nodes.push_back(entry.second.get());
            }
        }
    }
    std::vector<size_t> radix = {folders.size()};
    for (const Node* node : nodes) {
        for (const Change& change : node->pending) radix.push_back(change.isWrite ? 3 : 2);
    }
    double combinations = 1;
    for (size_t ways : radix) combinations *= static_cast<double>(ways);

    auto outcome = [&](const std::vector<size_t>& digits) {
        Files files;
        std::map<const Node*, std::string> contents;
        size_t digit = 1;
        for (const Node* node : nodes) {
            std::vector<int> choices;
            for (size_t i = 0; i < node->pending.size(); ++i) choices.push_back(static_cast<int>(digits[digit++]));
            contents[node] = Applied(*node, choices);
        }
        for (const auto& [name, node] : *folders[digits[0]]) files[name] = contents[node.get()];
        return files;
    };
    std::vector<Files> outcomes;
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
