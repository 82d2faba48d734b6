// Reading a module's bitmap resources: a broken one is refused with its fault,
// never read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostError.h"
#include "Image.h"

namespace gaugehost {
namespace {

// A packed bitmap of 8 bits per pixel, 1 x 1: information header, `colours`
// table entries of which the first is green, and one padded row.
std::vector<std::uint8_t> OnePixelDib(std::uint32_t headerSize, std::uint32_t colours, std::uint8_t pixel) {
    std::vector<std::uint8_t> dib(40, 0);
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put32(0, headerSize);
    put32(4, 1);
    put32(8, 1);
    dib[12] = 1;
    dib[14] = 8;
    put32(32, colours);
    for (std::uint32_t i = 0; i < colours && i < 256; ++i)
        dib.insert(dib.end(), {0, static_cast<std::uint8_t>(i ? 0 : 255), 0, 0});
    dib.insert(dib.end(), {pixel, 0, 0, 0});
    return dib;
}

std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> dib) {
    dib.pop_back();
    return dib;
}

TEST(GaugeHostPictures, BrokenBitmapsAreRefusedWithTheirFault) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> dib;
        const char* fault;
    };
    const Case cases[] = {
        // The host is a 32-bit program: the header size plus the table wraps around.
        {"a header size near 4 GiB", OnePixelDib(0xFFFFFF00u, 256, 0), "cut short"},
        {"a table of more than 256 colours", OnePixelDib(40, 257, 0), "colour table of 257"},
        {"a pixel outside its table", OnePixelDib(40, 2, 2), "outside its colour table"},
        {"rows cut short", CutShort(OnePixelDib(40, 1, 0)), "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DecodeDib(c.dib.data(), c.dib.size());
            ADD_FAILURE() << "accepted";
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    const auto good = OnePixelDib(40, 2, 0);
    EXPECT_EQ(DecodeDib(good.data(), good.size()).At(0, 0), 0x00FF00u);
}

}  // namespace
}  // namespace gaugehost
