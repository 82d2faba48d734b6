/*
 * Builds a table whose entries are separate trap functions, one per index, because a called entry
 * receives nothing that tells it which slot it was reached through.
 */
#include "ServiceTable.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace gaugehost {
namespace {

[[noreturn]] void UnprovidedService(std::size_t offset) {
    std::fprintf(stderr, "gaugehost: error: the gauge called panel service 0x%02X, which this host does not provide\n",
                 static_cast<unsigned>(offset));
    std::fflush(stderr);
    std::_Exit(3);
}

template <std::size_t Index>
void PANEL_CALL Trap() {
    // Entries are four bytes wide, so index 3 reports 0x0C.
    UnprovidedService(Index * 4);
}

template <std::size_t... Index>
ServiceTable Traps(std::index_sequence<Index...>) {
    return ServiceTable{{reinterpret_cast<const void*>(&Trap<Index>)...}};
}

}  // namespace

ServiceTable TrappingServiceTable() {
    return Traps(std::make_index_sequence<kServiceTableEntries>());
}

}  // namespace gaugehost
