/*
 * Loads vandrel.gau and reaches its records by following addresses from the Linkage export: to the
 * header, then its first element, then that element's first child. The accessors follow this chain
 * anew on each call and return references into the module's own memory, so writes change the
 * loaded records. Those references end with the object, whose destructor releases the library.
 */
#include "VandrelModule.h"

#include <stdexcept>

#include "TestFiles.h"

namespace vandrel_test {

VandrelModule::VandrelModule() {
    handle_ = LoadLibraryA(gaugehost_test::BesideTestProgram("vandrel.gau").c_str());
    if (!handle_) throw std::runtime_error("vandrel.gau does not load");
    linkage_ = reinterpret_cast<void*>(GetProcAddress(handle_, "Linkage"));
    importTable_ = reinterpret_cast<panel::ImportEntry*>(GetProcAddress(handle_, "ImportTable"));
    if (!linkage_ || !importTable_) throw std::runtime_error("vandrel.gau lacks an export");
}

VandrelModule::~VandrelModule() {
    FreeLibrary(handle_);
}

panel::GaugeHeader& VandrelModule::Header() const {
    return *reinterpret_cast<panel::GaugeHeader*>(WordAt(linkage_, 24));
}

panel::StaticImageElement& VandrelModule::Background() const {
    return *reinterpret_cast<panel::StaticImageElement*>(Header().elements[0]);
}

panel::IconElement& VandrelModule::Lamp() const {
    return *reinterpret_cast<panel::IconElement*>(Background().head.children[0]);
}

bool VandrelModule::Holds(Word address) const {
    // A module handle is the address where the image starts, so its headers can be read in place.
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(handle_);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(reinterpret_cast<const char*>(handle_) + dos->e_lfanew);
    const Word base = AddressOf(handle_);
    // The end is exclusive: base + SizeOfImage is already outside.
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}

}  // namespace vandrel_test
