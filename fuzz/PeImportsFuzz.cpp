// The import check reads any file without crashing: a broken one is refused
// with a message, never read past its end.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "PeImports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const PeImports file = ReadPeImports(std::vector<std::uint8_t>(data, data + size), "fuzz");
        for (const PeImport& import : file.Imports)
            if (import.Dll.size() > size || import.Function.size() > size) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
