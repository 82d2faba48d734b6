#include "SimulatedSystem.h"

#include <algorithm>
#include <cstdio>

using atomic_file::sys::Facts;
using atomic_file::sys::Kind;

SimulatedSystem::SimulatedSystem(Rules rules, const Files& files)
    : rules_(rules), folder_(rules == Rules::Posix ? "/fly" : "C:\\fly") {
    for (const auto& [name, contents] : files) {
        NodePtr node = NewNode();
        node->data = node->durable = contents;
        names_[name] = node;
    }
    durable_ = names_;
}

SimulatedSystem::NodePtr SimulatedSystem::NewNode() {
    auto node = std::make_shared<Node>();
    node->id = nextId_++;
    node->writeTime = clock_++;
    return node;
}

Files SimulatedSystem::Seen() const {
    Files files;
    for (const auto& [name, node] : names_) files[name] = node->data;
    return files;
}

Files SimulatedSystem::PowerCutView() const {
    Files files;
    for (const auto& [name, node] : durable_) files[name] = node->durable;
    return files;
}

Files SimulatedSystem::AfterPowerCut() const {
    return ended_ ? ended_->powerCut : PowerCutView();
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
    if (process_ != 1) return std::nullopt;  // the other writer is not counted
    if (ended_) {
        if (mayThrow) throw ProgramEnded();
        return Fault::None;  // a handle closed while the program unwinds: nothing happens
    }
    ++calls_;
    auto writer = writers_.find(calls_);
    if (writer != writers_.end()) {
        const bool oursLocked =
            std::any_of(locks_.begin(), locks_.end(), [](const auto& lock) { return lock.second == 1; });
        if (oursLocked) {
            waiting_.push_back(writer->second);
        } else {
            process_ = 2;
            writer->second();
            process_ = 1;
        }
    }
    if (endAfter_ >= 0 && calls_ > endAfter_) {
        ended_ = End{Seen(), PowerCutView()};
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
    // The program's own names are relative to its folder.
    if (split == Path::npos || (path.substr(0, split) != folder_ && path.substr(0, split) != ".")) {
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

// The program runs in our folder.
SimulatedSystem::Fault SimulatedSystem::Resolve(const Path& native, Path& target) {
    if (auto refused = Enter()) return *refused;
    const Path here = Path(".") + Names().separator;
    target =
        native.compare(0, here.size(), here) == 0 ? folder_ + Names().separator + native.substr(here.size()) : native;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::LookAt(const Path& path, Facts& facts) {
    if (auto refused = Enter()) return *refused;
    facts = Facts();
    if (path == folder_ || path == ".") {
        facts.kind = Kind::Folder;
        return Fault::None;
    }
    std::optional<std::string> name = NameIn(path);
    if (!name) return Fault::Missing;
    auto found = names_.find(*name);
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
    if (!name || !names_.count(*name)) return Fault::Missing;
    file = nextHandle_++;
    open_[file] = {names_[*name], 0};
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::OpenToWrite(const Path& path, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    if (!name || !names_.count(*name)) return Fault::Missing;
    if (names_[*name]->readOnly) return Fault::Refused;
    file = nextHandle_++;
    open_[file] = {names_[*name], 0};
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::CreateNew(const Path& path, const Facts*, Handle& file) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    if (!name) return Fault::Missing;
    created.push_back(*name);
    if (names_.count(*name)) return Fault::Exists;
    if (!takesNewFiles) return Fault::Refused;
    NodePtr node = NewNode();
    names_[*name] = node;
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

SimulatedSystem::Fault SimulatedSystem::Write(Handle file, const char* data, size_t size, size_t& written) {
    if (auto refused = Enter()) return *refused;
    Open& open = open_.at(file);
    std::string& contents = open.node->data;
    if (contents.size() < open.position + size) contents.resize(open.position + size);
    std::copy_n(data, size, &contents[open.position]);
    open.position += size;
    open.node->writeTime = clock_++;
    written = size;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::SetEnd(Handle file) {
    if (auto refused = Enter()) return *refused;
    Open& open = open_.at(file);
    open.node->data.resize(open.position);
    open.node->writeTime = clock_++;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Flush(Handle file) {
    if (auto refused = Enter()) return *refused;
    Node& node = *open_.at(file).node;
    node.durable = node.data;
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
    if (!fromName || !toName || !names_.count(*fromName)) return Fault::Missing;
    if (rules_ == Rules::Windows) {
        if (names_.count(*toName) && !replace) return Fault::Exists;
        if (held.count(*toName) || held.count(*fromName)) return Fault::InUse;
    }
    names_[*toName] = names_[*fromName];
    names_.erase(*fromName);
    // Windows' rename is written through to the disk before it returns.
    if (rules_ == Rules::Windows) durable_ = names_;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::SyncFolder(const Path& folder) {
    if (auto refused = Enter()) return *refused;
    if (folder != folder_) return Fault::Missing;
    durable_ = names_;
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Remove(const Path& path) {
    if (auto refused = Enter()) return *refused;
    std::optional<std::string> name = NameIn(path);
    if (!name || !names_.count(*name)) return Fault::Missing;
    if (rules_ == Rules::Windows && held.count(*name)) return Fault::InUse;
    names_.erase(*name);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::List(const Path& folder, std::vector<Path>& names) {
    if (auto refused = Enter()) return *refused;
    if (folder != folder_) return Fault::Missing;
    names.clear();
    for (const auto& entry : names_) names.push_back(entry.first);
    return Fault::None;
}

SimulatedSystem::Fault SimulatedSystem::Lock(const Path& target, uint32_t, Handle& lock) {
    if (auto refused = Enter()) return *refused;
    auto holder = locks_.find(target);
    if (holder != locks_.end() && holder->second != process_) return Fault::InUse;
    locks_[target] = process_;
    lock = nextHandle_++;
    lockHandles_[lock] = target;
    return Fault::None;
}

void SimulatedSystem::Unlock(Handle lock) {
    if (Enter(false)) return;
    auto entry = lockHandles_.find(lock);
    if (entry == lockHandles_.end()) return;
    locks_.erase(entry->second);
    lockHandles_.erase(entry);
}
