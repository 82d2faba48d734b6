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

    const std::string& Path() const { return path_; }
    HMODULE Handle() const { return handle_; }
    const panel::ModuleLinkageHead& Linkage() const { return *linkage_; }
    const std::vector<panel::GaugeHeader*>& Gauges() const { return gauges_; }
    panel::GaugeHeader& Gauge(const std::string& name) const;  // the first when name is empty

    // Stores the services table into every import entry that asks for the panel services.
    void BindPanelServices(const void* table);

    // Throws HostError naming `what` unless `bytes` from `address` lie in the
    // loaded module: a damaged module's pointers are never followed.
    void CheckInside(const void* address, std::size_t bytes, const std::string& what) const;
    // The same for a routine the host is about to call: null is refused too.
    void CheckRoutine(const void* routine, const std::string& what) const;

    Image LoadBitmapResource(panel::Word id) const;
    std::vector<panel::Word> BitmapIds() const;  // ascending

private:
    void CheckHeader(const panel::GaugeHeader& header) const;

    std::string path_;
    HMODULE handle_ = nullptr;
    std::uintptr_t image_begin_ = 0, image_end_ = 0;  // the loaded image, as its headers size it
    panel::ModuleLinkageHead* linkage_ = nullptr;
    panel::ImportEntry* imports_ = nullptr;
    std::vector<panel::GaugeHeader*> gauges_;
};

std::string GaugeName(const panel::GaugeHeader& header);

}  // namespace gaugehost
