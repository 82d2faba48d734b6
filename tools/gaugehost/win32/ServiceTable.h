// A panel services table as a gauge reaches it: a run of routine addresses.
// Entries that a host does not provide end the program with a message naming
// their offset, since an unknown service's arguments cannot be cleaned up.
#pragma once

#include <cstddef>

#include "PanelInterface.h"

namespace gaugehost {

constexpr std::size_t kServiceTableEntries = 64;

struct ServiceTable {
    const void* entries[kServiceTableEntries];

    template <typename Routine>
    void Set(std::size_t offset, Routine routine) {
        entries[offset / 4] = reinterpret_cast<const void*>(routine);
    }
};

// Every entry is a trap.
ServiceTable TrappingServiceTable();

}  // namespace gaugehost
