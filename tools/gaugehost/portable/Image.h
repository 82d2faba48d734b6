// Pictures as the host handles them: 0xRRGGBB pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gaugehost {

using Rgb = std::uint32_t;
constexpr Rgb kBlack = 0x000000;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb colour) { pixels[static_cast<std::size_t>(y) * width + x] = colour; }
};

// A packed device-independent bitmap, as a bitmap resource holds it
// (information header, colour table, pixels): 8 or 24 bits, uncompressed.
Image DecodeDib(const std::uint8_t* data, std::size_t size);

// Draws source onto target with its top left at (x, y), clipped; under
// transparency the black pixels are left out.
void DrawImage(Image& target, const Image& source, int x, int y, bool blackIsTransparent);

// 24-bit bottom-up BMP, each pixel enlarged to scale x scale.
void WriteBmp(const std::string& path, const Image& image, int scale);

}  // namespace gaugehost
