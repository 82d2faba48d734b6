#include "Pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "Scaling.h"
#include "PictureScaling.h"
#include "core/PackedPicture.h"

namespace {

// The dpis the sets are drawn for. Lastora.rc holds every picture for 96 and
// 192 dpi, and some for 144.
const std::vector<int> kSetDpis{96, 144, 192};

std::optional<UnpackedBitmap> UnpackResource(const std::string& resource) {
    HMODULE program = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(program, resource.c_str(), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    const void* packed = loaded ? LockResource(loaded) : nullptr;
    if (!packed) return std::nullopt;
    return UnpackBitmap(packed, SizeofResource(program, found));
}

// The set for a screen of `screenDpi`, of those that hold the picture
// (PictureSetFor): a picture missing from a set is taken from the next
// larger one; `dpi` is the set's.
std::optional<UnpackedBitmap> UnpackSet(const std::string& name, int screenDpi, int& dpi) {
    std::vector<int> sets = kSetDpis;
    while (!sets.empty()) {
        dpi = PictureSetFor(screenDpi, sets);
        std::optional<UnpackedBitmap> set = UnpackResource(dpi == 96 ? name : name + "_" + std::to_string(dpi));
        if (set) return set;
        sets.erase(std::find(sets.begin(), sets.end(), dpi));
    }
    return std::nullopt;
}

// A DIB section of the file's own depth and colour table, as LoadImage with
// LR_CREATEDIBSECTION makes of a BITMAP resource.
HBITMAP DibOf(const UnpackedBitmap& bitmap) {
    // The header and colour table copied to an aligned place of their own.
    constexpr std::ptrdiff_t kFileHeader = 14;
    const std::vector<std::uint8_t> info(bitmap.file.begin() + kFileHeader,
                                         bitmap.file.begin() + static_cast<std::ptrdiff_t>(bitmap.layout.rows));
    void* bits = nullptr;
    HBITMAP made =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made) std::memcpy(bits, bitmap.file.data() + bitmap.layout.rows, bitmap.layout.RowsSize());
    return made;
}

// The set's pixels resampled straight into a top-down DIB section of 32 bits
// per pixel (0x00RRGGBB is its byte order), a row of the set decoded at a
// time: no other copy of either picture is made.
HBITMAP ResampledDib(const UnpackedBitmap& set, SIZE setSize, SIZE size, bool seeThrough) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!made) return nullptr;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(setSize.cx));
    const auto read = [&](int y) {
        bmp::RowColours(set.file, set.layout, y, row.data());
        return row.data();
    };
    auto* pixels = static_cast<std::uint32_t*>(bits);
    ScaleSmoothly(setSize.cx, setSize.cy, read, size.cx, size.cy, seeThrough, pixels);
    // The bottom-left pixel names the see-through colour, as in the drawn
    // pictures; alone in its corner, the resampling would blend it away.
    if (seeThrough) pixels[static_cast<std::size_t>(size.cy - 1) * static_cast<std::size_t>(size.cx)] = 0;
    return made;
}

struct Shown {
    SIZE size{};
    int screenDpi = 0;
    HBITMAP bitmap = nullptr;
};

}  // namespace

HBITMAP GetPicture(const std::string& name, const PictureSizer& sizer, bool seeThrough, int screenDpi) {
    static std::map<std::string, Shown> shown;
    static std::map<std::string, SIZE> designSizes;
    Shown& picture = shown[name];
    const auto design = designSizes.find(name);
    if (picture.bitmap && picture.screenDpi == screenDpi && design != designSizes.end()) {
        const SIZE wanted = sizer(design->second);
        if (wanted.cx == picture.size.cx && wanted.cy == picture.size.cy) return picture.bitmap;
    }
    int dpi = 96;
    const std::optional<UnpackedBitmap> set = UnpackSet(name, screenDpi, dpi);
    if (!set) return nullptr;
    const SIZE setSize{set->layout.width, set->layout.height};
    // Sets drawn for other dpis are the 96-dpi picture's size times dpi/96, rounded.
    const SIZE designSize{MulDivRounded(setSize.cx, 96, dpi), MulDivRounded(setSize.cy, 96, dpi)};
    designSizes[name] = designSize;
    const SIZE wanted = sizer(designSize);
    if (wanted.cx <= 0 || wanted.cy <= 0) return nullptr;
    if (picture.bitmap) DeleteObject(picture.bitmap);
    picture.size = wanted;
    picture.screenDpi = screenDpi;
    picture.bitmap = wanted.cx == setSize.cx && wanted.cy == setSize.cy
                         ? DibOf(*set)
                         : ResampledDib(*set, setSize, wanted, seeThrough);
    return picture.bitmap;
}
