// A module that is not a good gauge module, in one of the ways the build
// chooses: an export left out, or a gauge header of another version.
#include "PanelInterface.h"

extern "C" {
// The loader's entry, named to the linker as the module's entry point.
int PANEL_CALL fixture_entry(void*, unsigned long, void*);
}

extern "C" int PANEL_CALL fixture_entry(void*, unsigned long, void*) {
    return 1;
}

#ifdef EXPORT_LINKAGE
namespace {
const char name[] = "fixture";
panel::GaugeHeader header = {HEADER_VERSION, name,    nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr,        nullptr, nullptr, 0,       100,     {}};
}  // namespace
#endif

extern "C" {
#ifdef EXPORT_LINKAGE
__declspec(dllexport) panel::ModuleLinkage<1> Linkage = {panel::kModuleId, nullptr, nullptr, {}, {&header, nullptr}};
#endif
#ifdef EXPORT_IMPORT_TABLE
__declspec(dllexport) panel::ImportEntry ImportTable[2] = {{panel::kPanelServicesId, nullptr}, {0, nullptr}};
#endif
}
