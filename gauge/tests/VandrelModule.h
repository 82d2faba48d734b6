// vandrel.gau loaded for one test and unloaded after it, so that every test
// starts from the records as built.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "PanelInterface.h"

namespace vandrel_test {

using panel::Word;

inline Word word_at(const void* record, std::size_t offset) {
    Word word;
    std::memcpy(&word, static_cast<const char*>(record) + offset, sizeof word);
    return word;
}

inline Word address_of(const void* pointer) {
    return reinterpret_cast<Word>(pointer);
}

class VandrelModule {
public:
    VandrelModule();
    ~VandrelModule();
    VandrelModule(const VandrelModule&) = delete;
    VandrelModule& operator=(const VandrelModule&) = delete;

    HMODULE handle() const { return handle_; }
    void* linkage() const { return linkage_; }
    panel::ImportEntry* import_table() const { return import_table_; }
    panel::GaugeHeader& header() const;
    panel::StaticImageElement& background() const;  // the header's first element
    panel::IconElement& lamp() const;               // the background's only child
    bool holds(Word address) const;                 // inside the loaded module's image

private:
    HMODULE handle_;
    void* linkage_;
    panel::ImportEntry* import_table_;
};

}  // namespace vandrel_test
