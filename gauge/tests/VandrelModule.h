// vandrel.gau loaded for one test and unloaded after it, so that every test
// starts from the records as built.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "PanelInterface.h"

namespace vandrel_test {

using panel::Word;

inline Word WordAt(const void* record, std::size_t offset) {
    Word word;
    std::memcpy(&word, static_cast<const char*>(record) + offset, sizeof word);
    return word;
}

inline Word AddressOf(const void* pointer) {
    return reinterpret_cast<Word>(pointer);
}

class VandrelModule {
public:
    VandrelModule();
    ~VandrelModule();
    VandrelModule(const VandrelModule&) = delete;
    VandrelModule& operator=(const VandrelModule&) = delete;

    HMODULE Handle() const { return handle_; }
    void* Linkage() const { return linkage_; }
    panel::ImportEntry* ImportTable() const { return importTable_; }
    panel::GaugeHeader& Header() const;
    panel::StaticImageElement& Background() const;  // the header's first element
    panel::IconElement& Lamp() const;               // the background's only child
    bool Holds(Word address) const;                 // inside the loaded module's image

private:
    HMODULE handle_;
    void* linkage_;
    panel::ImportEntry* importTable_;
};

}  // namespace vandrel_test
