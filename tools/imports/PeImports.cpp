/*
 * Walks a PE file's headers, section table and import directory in its raw bytes, without loading
 * it, and lists what it imports. Reads go through one bounds check, which throws with the file's
 * name when a read would pass the end. Directory entries hold addresses as laid out in memory, so
 * the section table is read first and then used to turn them into file offsets.
 */
#include "PeImports.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "LittleEndian.h"

namespace {

using little_endian::Read16;
using little_endian::Read32;

constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint32_t kOrdinalFlag = 0x80000000u;

class Image {
public:
    Image(std::vector<std::uint8_t> bytes, std::string path) : bytes_(std::move(bytes)), path_(std::move(path)) {}

    const std::uint8_t* At(std::uint32_t offset, std::uint32_t size) const {
        // Compares size with what is left after offset, since offset + size could wrap in 32 bits;
        // the first test keeps the subtraction from going below zero.
        if (offset > bytes_.size() || size > bytes_.size() - offset) Fail("points past the end of the file");
        return bytes_.data() + offset;
    }
    std::uint16_t U16(std::uint32_t offset) const { return Read16(At(offset, 2)); }
    std::uint32_t U32(std::uint32_t offset) const { return Read32(At(offset, 4)); }

    // A zero-terminated name at a file offset.
    std::string Name(std::uint32_t offset) const {
        std::string name;
        for (;;) {
            // A name with no terminator ends when At throws at the end of the file.
            const char c = static_cast<char>(*At(offset++, 1));
            if (c == '\0') return name;
            name += c;
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(path_ + ": " + what); }

private:
    std::vector<std::uint8_t> bytes_;
    std::string path_;
};

struct Section {
    std::uint32_t Address, Size, FileOffset;
};

// The file offset of a relative virtual address, through the section that holds it.
std::uint32_t FileOffset(const Image& image, const std::vector<Section>& sections, std::uint32_t rva) {
    // With Address 0x1000, Size 0x200 and FileOffset 0x400, rva 0x1010 gives 0x410, while 0x1200
    // is already outside.
    for (const Section& s : sections)
        if (rva >= s.Address && rva - s.Address < s.Size) return s.FileOffset + (rva - s.Address);
    image.Fail("an address lies in no section");
}

}  // namespace

PeImports ReadPeImports(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be opened");
    return ReadPeImports({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, path);
}

PeImports ReadPeImports(std::vector<std::uint8_t> bytes, const std::string& name) {
    Image image(std::move(bytes), name);

    if (image.U16(0) != 0x5A4D) image.Fail("no MZ header");
    const std::uint32_t pe = image.U32(0x3C);
    if (image.U32(pe) != 0x00004550) image.Fail("no PE signature");
    const std::uint32_t coff = pe + 4;
    const std::uint16_t sectionCount = image.U16(coff + 2);
    const std::uint16_t optionalSize = image.U16(coff + 16);
    const std::uint32_t optional = coff + 20;
    if (image.U16(optional) != kPe32Magic) image.Fail("not a 32-bit PE file");

    PeImports result;
    result.MajorSubsystemVersion = image.U16(optional + 48);
    result.MinorSubsystemVersion = image.U16(optional + 50);
    const std::uint32_t directoryCount = image.U32(optional + 92);
    // A header may declare fewer directories than the format defines; an index past the count
    // reads as 0, meaning absent.
    auto directory = [&](std::uint32_t index) {
        return index < directoryCount ? image.U32(optional + 96 + 8 * index) : 0u;
    };
    const std::uint32_t importTable = directory(1);
    result.HasDelayImports = directory(13) != 0;

    std::vector<Section> sections;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const std::uint32_t header = optional + optionalSize + 40 * i;
        const std::uint32_t virtualSize = image.U32(header + 8), rawSize = image.U32(header + 16);
        // A zero virtual size falls back to the raw size, or no address would match the section.
        sections.push_back({image.U32(header + 12), virtualSize ? virtualSize : rawSize, image.U32(header + 20)});
    }
    if (importTable == 0) return result;

    // One 20-byte descriptor per DLL, up to an all-zero one; each names its
    // DLL and a list of 32-bit entries, by ordinal or by a hint and a name.
    for (std::uint32_t descriptor = FileOffset(image, sections, importTable);; descriptor += 20) {
        const std::uint32_t lookup = image.U32(descriptor), nameRva = image.U32(descriptor + 12);
        // The lookup list comes first because the list at +16 may hold bound addresses instead of
        // names; some linkers leave the lookup field zero.
        const std::uint32_t thunks = lookup ? lookup : image.U32(descriptor + 16);
        if (nameRva == 0 && thunks == 0) break;
        const std::string dll = image.Name(FileOffset(image, sections, nameRva));
        for (std::uint32_t entry = FileOffset(image, sections, thunks);; entry += 4) {
            const std::uint32_t value = image.U32(entry);
            if (value == 0) break;
            // The top bit marks an ordinal in the low 16 bits: 0x80000011 is ordinal 17. Otherwise
            // the + 2 skips the hint before the name.
            if (value & kOrdinalFlag)
                result.Imports.push_back({dll, "", static_cast<std::uint16_t>(value & 0xFFFF)});
            else
                result.Imports.push_back({dll, image.Name(FileOffset(image, sections, value) + 2), 0});
        }
    }
    return result;
}
