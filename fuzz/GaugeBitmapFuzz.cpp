// The gauge host's reader of a module's bitmap resources takes any bytes: a
// picture it accepts has the size its header gives, anything else is refused
// with a message, never read past its end. A .bmp file's own header is
// skipped, so that bitmap files serve as seeds.
#include <cstddef>
#include <cstdint>

#include "HostError.h"
#include "Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kFileHeader = 14;
    if (size >= kFileHeader && data[0] == 'B' && data[1] == 'M') {
        data += kFileHeader;
        size -= kFileHeader;
    }
    try {
        const gaugehost::Image image = gaugehost::DecodeDib(data, size);
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            __builtin_trap();
        gaugehost::Image target(16, 16, 0x123456);
        gaugehost::DrawImage(target, image, -3, 5, true);
    } catch (const gaugehost::HostError&) {
    }
    return 0;
}
