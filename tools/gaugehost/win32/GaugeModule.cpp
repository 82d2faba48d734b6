/*
 * Loads a gauge DLL and checks its tables before the host reads or calls through them. The
 * constructor works in a fixed order: the bounds of the mapped image, the two exports, the import
 * and gauge tables, and last the gauge headers. CheckInside compares against those bounds, so they
 * must be set before the first check. Gauge and BindPanelServices later walk the same tables
 * without checking again, relying on the constructor's pass.
 */
#include "GaugeModule.h"

#include <algorithm>

#include "HostError.h"

namespace gaugehost {
namespace {

constexpr std::size_t kMaxGauges = 1000;  // a gauge table with no end is a broken module

std::string WindowsMessage(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    // System messages usually end in a full stop and a line break, which would break up a one-line
    // error. When no text is found the length is 0, and the bare code is reported instead.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

BOOL CALLBACK CollectBitmapId(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
    // Resources with string names have no id and are passed over. Returning TRUE keeps the
    // enumeration going.
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<panel::Word>*>(ids)->push_back(LOWORD(name));
    return TRUE;
}

}  // namespace

std::string GaugeName(const panel::GaugeHeader& header) {
    return header.name ? header.name : "(unnamed)";
}

GaugeModule::GaugeModule(const std::string& path) : path_(path) {
    // Without a folder LoadLibrary would search the system's paths first.
    const std::string loadPath = path.find_first_of("\\/:") == std::string::npos ? ".\\" + path : path;
    // LoadLibrary reports a missing file and a missing DLL that the file depends on with the same
    // error, so the first case is told apart here.
    if (GetFileAttributesA(loadPath.c_str()) == INVALID_FILE_ATTRIBUTES) throw HostError(path + ": no such file");
    handle_ = LoadLibraryA(loadPath.c_str());
    if (!handle_) {
        const DWORD code = GetLastError();
        if (code == ERROR_BAD_EXE_FORMAT) throw HostError(path + ": not a gauge module: not a 32-bit Windows DLL");
        throw HostError(path + ": cannot load: " + WindowsMessage(code));
    }
    // A constructor that throws gets no destructor call, so the handler below has to free the
    // library itself.
    try {
        // The loader checked the headers it mapped: they size the image.
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(handle_);
        const auto* nt =
            reinterpret_cast<const IMAGE_NT_HEADERS32*>(reinterpret_cast<const char*>(handle_) + dos->e_lfanew);
        image_begin_ = reinterpret_cast<std::uintptr_t>(handle_);
        image_end_ = image_begin_ + nt->OptionalHeader.SizeOfImage;

        linkage_ = reinterpret_cast<panel::ModuleLinkageHead*>(GetProcAddress(handle_, "Linkage"));
        imports_ = reinterpret_cast<panel::ImportEntry*>(GetProcAddress(handle_, "ImportTable"));
        if (!linkage_) throw HostError(path + ": not a gauge module: it exports no 'Linkage'");
        if (!imports_) throw HostError(path + ": not a gauge module: it exports no 'ImportTable'");
        CheckInside(linkage_, sizeof *linkage_, "'Linkage'");
        // Confirms that the closing entry with id 0 lies inside the image, which lets
        // BindPanelServices loop up to it unchecked.
        for (const panel::ImportEntry* entry = imports_;; ++entry) {
            CheckInside(entry, sizeof *entry, "the 'ImportTable'");
            if (entry->id == 0) break;
        }
        for (panel::GaugeHeader* const* entry = linkage_->gauges;; ++entry) {
            CheckInside(entry, sizeof(void*), "the gauge table in 'Linkage'");
            if (!*entry) break;
            // A thousand gauges followed by the null entry are accepted; one gauge more is
            // refused.
            if (gauges_.size() == kMaxGauges) throw HostError(path + ": the gauge table in 'Linkage' has no end");
            CheckInside(*entry, sizeof **entry, "gauge table entry " + std::to_string(gauges_.size() + 1));
            gauges_.push_back(*entry);
        }
        if (gauges_.empty()) throw HostError(path + ": the gauge table in 'Linkage' is empty");
        for (const panel::GaugeHeader* header : gauges_) CheckHeader(*header);
    } catch (...) {
        FreeLibrary(handle_);
        throw;
    }
}

void GaugeModule::CheckInside(const void* address, std::size_t bytes, const std::string& what) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    // The size is compared with the room left, because adding it to the address could wrap round.
    // For an image from 0x10000000 to 0x10005000, 8 bytes at 0x10004FFC are refused, since only 4
    // remain.
    if (begin < image_begin_ || begin >= image_end_ || bytes > image_end_ - begin)
        throw HostError(path_ + ": " + what + " points outside the module, which is damaged");
}

void GaugeModule::CheckRoutine(const void* routine, const std::string& what) const {
    if (!routine) throw HostError(path_ + ": " + what + " is no routine (null), so the module is damaged");
    // Only the first byte is checked, as the routine's length is not known.
    CheckInside(routine, 1, what);
}

void GaugeModule::CheckHeader(const panel::GaugeHeader& header) const {
    // Its name first, for the messages that follow: a string that ends inside the module.
    if (header.name)
        for (const char* c = header.name;; ++c) {
            CheckInside(c, 1, "a gauge's name");
            if (!*c) break;
        }
    const std::string gauge = "gauge '" + GaugeName(header) + "'";
    if (header.version != panel::kGaugeHeaderVersion)
        throw HostError(path_ + ": " + gauge + " has header version " + std::to_string(header.version) +
                        "; this host knows version " + std::to_string(panel::kGaugeHeaderVersion) + " only");
    const std::pair<const char*, const void*> routines[] = {
        {"query", reinterpret_cast<const void*>(header.query)},
        {"install", reinterpret_cast<const void*>(header.install)},
        {"initialize", reinterpret_cast<const void*>(header.initialize)},
        {"update", reinterpret_cast<const void*>(header.update)},
        {"generate", reinterpret_cast<const void*>(header.generate)},
        {"draw", reinterpret_cast<const void*>(header.draw)},
        {"kill", reinterpret_cast<const void*>(header.kill)},
    };
    for (const auto& [name, routine] : routines) CheckRoutine(routine, gauge + "'s routine '" + name + "'");
    // Unlike a routine, the element list may be null.
    if (header.elements) CheckInside(header.elements, sizeof(void*), gauge + "'s element list");
}

GaugeModule::~GaugeModule() {
    FreeLibrary(handle_);
}

panel::GaugeHeader& GaugeModule::Gauge(const std::string& name) const {
    if (name.empty()) return *gauges_.front();
    // When two gauges share a name, the first in the table is returned. A gauge without a name
    // matches no request by name, not even the "(unnamed)" shown in messages.
    for (panel::GaugeHeader* header : gauges_)
        if (header->name && name == header->name) return *header;
    std::string known;
    for (const panel::GaugeHeader* header : gauges_) known += (known.empty() ? "" : ", ") + GaugeName(*header);
    throw HostError(path_ + ": no gauge named '" + name + "' (it holds " + known + ")");
}

// Only the pointer is stored in the module's import table, so the services table must stay alive
// for as long as the gauge may call through it.
void GaugeModule::BindPanelServices(const void* table) {
    for (panel::ImportEntry* entry = imports_; entry->id != 0; ++entry)
        if (entry->id == panel::kPanelServicesId) entry->table = table;
}

Image GaugeModule::LoadBitmapResource(panel::Word id) const {
    // The resource data belongs to the mapped module, so nothing has to be released after
    // decoding.
    HRSRC found = FindResourceA(handle_, MAKEINTRESOURCEA(id), RT_BITMAP);
    HGLOBAL loaded = found ? LoadResource(handle_, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw HostError(path_ + ": no bitmap resource " + std::to_string(id));
    try {
        return DecodeDib(static_cast<const std::uint8_t*>(data), SizeofResource(handle_, found));
    } catch (const HostError& error) {
        // The decoder is given bytes only, so its error is thrown again with the path and the
        // bitmap's id in front.
        throw HostError(path_ + ": bitmap resource " + std::to_string(id) + ": " + error.what());
    }
}

std::vector<panel::Word> GaugeModule::BitmapIds() const {
    std::vector<panel::Word> ids;
    EnumResourceNamesA(handle_, RT_BITMAP, CollectBitmapId, reinterpret_cast<LONG_PTR>(&ids));
    // ElementTree::LoadIconImages takes an icon's pictures as neighbouring entries of this list,
    // so the order matters, and a repeated id would use up the place of another picture.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace gaugehost
