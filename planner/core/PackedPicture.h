#pragma once
// The program's pictures travel as .bmp files compressed with zlib: a tenth of
// their size, unpacked when a window first shows them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct UnpackedBitmap {
    std::vector<std::uint8_t> file;  // the whole .bmp file
    std::size_t info = 0;            // its information header and colour table start here
    std::size_t bits = 0;            // its pixel rows start here
    std::size_t bitsSize = 0;        // and take this many bytes
};

// Nothing when the data is not a whole zlib stream of an uncompressed .bmp
// file whose rows all lie within it.
std::optional<UnpackedBitmap> UnpackBitmap(const void* packed, std::size_t size);
