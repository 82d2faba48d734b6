#include "VandrelModule.h"

#include <stdexcept>

#include "TestFiles.h"

namespace vandrel_test {

VandrelModule::VandrelModule() {
    handle_ = LoadLibraryA(gaugehost_test::beside_test_program("vandrel.gau").c_str());
    if (!handle_) throw std::runtime_error("vandrel.gau does not load");
    linkage_ = reinterpret_cast<void*>(GetProcAddress(handle_, "Linkage"));
    import_table_ = reinterpret_cast<panel::ImportEntry*>(GetProcAddress(handle_, "ImportTable"));
    if (!linkage_ || !import_table_) throw std::runtime_error("vandrel.gau lacks an export");
}

VandrelModule::~VandrelModule() {
    FreeLibrary(handle_);
}

panel::GaugeHeader& VandrelModule::header() const {
    return *reinterpret_cast<panel::GaugeHeader*>(word_at(linkage_, 24));
}

panel::StaticImageElement& VandrelModule::background() const {
    return *reinterpret_cast<panel::StaticImageElement*>(header().elements[0]);
}

panel::IconElement& VandrelModule::lamp() const {
    return *reinterpret_cast<panel::IconElement*>(background().head.children[0]);
}

bool VandrelModule::holds(Word address) const {
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(handle_);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(reinterpret_cast<const char*>(handle_) + dos->e_lfanew);
    const Word base = address_of(handle_);
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}

}  // namespace vandrel_test
