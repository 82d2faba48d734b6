#include "Pictures.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "core/PackedPicture.h"

namespace {

HBITMAP Unpack(const std::string& name) {
    HMODULE program = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(program, name.c_str(), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
    const void* packed = loaded ? LockResource(loaded) : nullptr;
    if (!packed) return nullptr;
    std::optional<UnpackedBitmap> bitmap = UnpackBitmap(packed, SizeofResource(program, found));
    if (!bitmap) return nullptr;
    // The header and colour table copied to an aligned place of their own.
    const std::vector<std::uint8_t> info(bitmap->file.begin() + static_cast<std::ptrdiff_t>(bitmap->info),
                                         bitmap->file.begin() + static_cast<std::ptrdiff_t>(bitmap->bits));
    // A DIB section of the file's own depth and colour table, as LoadImage
    // with LR_CREATEDIBSECTION makes of a BITMAP resource.
    void* bits = nullptr;
    HBITMAP made =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made) std::memcpy(bits, bitmap->file.data() + bitmap->bits, bitmap->bitsSize);
    return made;
}

}  // namespace

HBITMAP GetPicture(const std::string& name) {
    static std::map<std::string, HBITMAP> unpacked;
    auto known = unpacked.find(name);
    if (known == unpacked.end()) known = unpacked.emplace(name, Unpack(name)).first;
    return known->second;
}
