// A gauge module loaded as the panel system loads one: the DLL, its exported
// `Linkage` and `ImportTable`, its gauge table and its bitmap resources.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Image.h"
#include "PanelInterface.h"

namespace gaugehost {

class GaugeModule {
public:
    // Throws HostError for a file that cannot be loaded, a missing export, an
    // empty gauge table or a gauge header of an unknown version.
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

    Image load_bitmap(panel::Word id) const;
    std::vector<panel::Word> bitmap_ids() const;  // ascending

private:
    std::string path_;
    HMODULE handle_ = nullptr;
    panel::ModuleLinkageHead* linkage_ = nullptr;
    panel::ImportEntry* imports_ = nullptr;
    std::vector<panel::GaugeHeader*> gauges_;
};

std::string gauge_name(const panel::GaugeHeader& header);

}  // namespace gaugehost
