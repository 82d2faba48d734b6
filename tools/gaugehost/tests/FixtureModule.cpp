// A module that is not a good gauge module, in one of the ways the build
// chooses: an export left out, a gauge header of another version, routines
// that are null or that fault, or a gauge table pointing outside the module.
#include "PanelInterface.h"

extern "C" {
// The loader's entry, named to the linker as the module's entry point.
int PANEL_CALL fixture_entry(void*, unsigned long, void*);
}

extern "C" int PANEL_CALL fixture_entry(void*, unsigned long, void*) {
    return 1;
}

#if defined(EXPORT_LINKAGE) && !defined(HEADER_OUTSIDE)
namespace {
const char name[] = "fixture";
#ifdef FAULTING_ROUTINES
// Ends in a processor fault, as a broken gauge does. A trap instruction, not
// a write through a null pointer: that is undefined, so the compiler may emit
// anything for it, and each emulator reports what it emitted its own way.
void PANEL_CALL Fault() {
    __builtin_trap();
}
void PANEL_CALL FaultWith(panel::Word) {
    Fault();
}
panel::GaugeHeader header = {HEADER_VERSION, name,  nullptr, Fault, FaultWith, Fault, Fault,
                             FaultWith,      Fault, Fault,   0,     100,       {}};
#else
panel::GaugeHeader header = {HEADER_VERSION, name,    nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr,        nullptr, nullptr, 0,       100,     {}};
#endif
}  // namespace
#endif

extern "C" {
#ifdef EXPORT_LINKAGE
#ifdef HEADER_OUTSIDE
// The first page of the address space, which no module is loaded at.
__declspec(dllexport) panel::ModuleLinkage<1> Linkage = {
    panel::kModuleId, nullptr, nullptr, {}, {reinterpret_cast<panel::GaugeHeader*>(0x10), nullptr}};
#else
__declspec(dllexport) panel::ModuleLinkage<1> Linkage = {panel::kModuleId, nullptr, nullptr, {}, {&header, nullptr}};
#endif
#endif
#ifdef EXPORT_IMPORT_TABLE
__declspec(dllexport) panel::ImportEntry ImportTable[2] = {{panel::kPanelServicesId, nullptr}, {0, nullptr}};
#endif
}
