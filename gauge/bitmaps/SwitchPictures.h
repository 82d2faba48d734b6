// The gauge's three pictures, drawn in palette entries, and their encoding as
// 8-bit Windows bitmap files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vandrel_bitmaps {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kOutline = 3;
constexpr std::uint8_t kFace = 9;
constexpr std::uint8_t kGreen = 117;
constexpr std::uint8_t kWhite = 255;

struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;  // palette entries, top row first

    std::uint8_t At(int x, int y) const { return pixels[y * width + x]; }
    void Set(int x, int y, std::uint8_t entry) { pixels[y * width + x] = entry; }
};

struct NamedBitmap {
    int resourceId;
    std::string fileName;
    Picture picture;
};

Picture BackgroundPicture();
Picture LampPicture(std::uint8_t entry);
std::vector<NamedBitmap> GaugeBitmaps();

// Bottom-up, 8 bits per pixel, the shared 256-entry colour table, 11810 pixels per metre.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

}  // namespace vandrel_bitmaps
