// A gauge module loaded as the panel system loads one: the DLL, its exported
// `Linkage` and `ImportTable`, its gauge table and its bitmap resources.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"
#include "PanelInterface.h"

namespace gaugehost {

class GaugeModule {
public:
    // Throws HostError for a file that cannot be loaded, a missing export, an
    // empty gauge table, a gauge header of an unknown version, or a table
    // entry that points outside the loaded module or to no routine: each is
    // checked before it is read or called.
    explicit GaugeModule(const std::string& path);
    ~GaugeModule();
    GaugeModule(const GaugeModule&) = delete;
    GaugeModule& operator=(const GaugeModule&) = delete;

    const std::string& path() const { return path_; }
    HMODULE handle() const { return handle_; }
    const panel::ModuleLinkageHead& linkage() const { return *linkage_; }
    const std::vector<panel::GaugeHeader*>& gauges() const { return gauges_; }
    panel::GaugeHeader& gauge(const std::string& name) const;  // the first when name is empty

    // Stores the services table into every import entry that asks for the panel services.
    void bind_panel_services(const void* table);

    // Throws HostError naming `what` unless `bytes` from `address` lie in the
    // loaded module: a damaged module's pointers are never followed.
    void check_inside(const void* address, std::size_t bytes, const std::string& what) const;
    // The same for a routine the host is about to call: null is refused too.
    void check_routine(const void* routine, const std::string& what) const;

    Image load_bitmap(panel::Word id) const;
    std::vector<panel::Word> bitmap_ids() const;  // ascending

private:
    void check_header(const panel::GaugeHeader& header) const;

    std::string path_;
    HMODULE handle_ = nullptr;
    std::uintptr_t image_begin_ = 0, image_end_ = 0;  // the loaded image, as its headers size it
    panel::ModuleLinkageHead* linkage_ = nullptr;
    panel::ImportEntry* imports_ = nullptr;
    std::vector<panel::GaugeHeader*> gauges_;
};

std::string gauge_name(const panel::GaugeHeader& header);

}  // namespace gaugehost
