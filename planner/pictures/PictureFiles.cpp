/*
 * Builds BMP, ICO and PNG files in memory, then hands the finished bytes to Save. BMP and ICO
 * share the palette and index helpers, which read an Indexed picture; PNG is assembled chunk by
 * chunk from the raw rows. The Write functions return false if a file could not be saved.
 */
#include "PictureFiles.h"

#include <algorithm>
#include <cstdio>

#include <zlib.h>

#include "BmpFile.h"
#include "LittleEndian.h"

namespace pictures {
namespace {

using bmp::Bytes;
using little_endian::Put16;
using little_endian::Put32;

void Put32Be(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 255);
}

bool Save(const std::string& path, const Bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that it runs even after a short write; buffered data may fail to
    // reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

std::vector<uint32_t> PaletteOf(const Indexed& q) {
    std::vector<uint32_t> palette;
    for (RGB c : q.palette) palette.push_back(Packed(c));
    return palette;
}

// The returned function keeps references, so img and q must outlive it.
bmp::PixelAt IndexOf(const Image& img, const Indexed& q) {
    return [&img, &q](int x, int y) {
        return q.index[static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)];
    };
}

// compressBound gives room for the worst case, and compress2 sets size to the bytes used. An empty
// result means failure, as a zlib stream is never empty.
Bytes ZlibPacked(const Bytes& file) {
    uLongf size = compressBound(static_cast<uLong>(file.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, file.data(), static_cast<uLong>(file.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// The length counts the data alone, while the CRC covers the type and the data.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32Be(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32Be(out, static_cast<uint32_t>(::crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

// Any depth but 24 needs q, whose indices must fit in bpp bits: 4 bits allow 16 colours.
bool WriteBmp(const std::string& path, const Image& img, int bpp, const Indexed* q) {
    bmp::InfoHeader header;
    header.width = img.w;
    header.height = img.h;
    header.bitsPerPixel = bpp;
    if (bpp <= 8) header.coloursUsed = header.coloursImportant = 1u << bpp;
    const Bytes file = bpp == 24 ? bmp::File(header, {}, [&img](int x, int y) { return Packed(img.At(x, y)); })
                                 : bmp::File(header, PaletteOf(*q), IndexOf(img, *q));
    const Bytes packedFile = ZlibPacked(file);
    if (packedFile.empty()) std::fprintf(stderr, "cannot compress %s\n", path.c_str());
    // The plain file is saved even when compression failed, but the result is then false and no .z
    // file is written.
    return Save(path, file) && !packedFile.empty() && Save(path + ".z", packedFile);
}

bool WriteIco(const std::string& path, const std::vector<Icon>& icons) {
    std::vector<Bytes> blobs;
    for (const Icon& ic : icons) {
        Indexed q = Quantize(ic.img, 256);
        Bytes xorBits = bmp::PixelRows(ic.img.w, ic.img.h, 8, IndexOf(ic.img, q));
        Bytes andBits;
        // One bit a pixel, rows padded to 4 bytes: 20 pixels take 4 bytes, 48 take 8.
        int stride = ((ic.img.w + 31) / 32) * 4;
        for (int y = ic.img.h - 1; y >= 0; --y) {
            Bytes row(stride, 0);
            // A set bit marks a transparent pixel; the leftmost pixel is the top bit of its byte.
            for (int x = 0; x < ic.img.w; ++x)
                if (!ic.opaque[static_cast<size_t>(y) * ic.img.w + x]) row[x / 8] |= 0x80 >> (x % 8);
            andBits.insert(andBits.end(), row.begin(), row.end());
        }
        Bytes b;
        bmp::InfoHeader header;
        header.width = ic.img.w;
        header.height = ic.img.h * 2;  // the colour rows, then the mask's
        header.bitsPerPixel = 8;
        header.imageSize = static_cast<uint32_t>(xorBits.size() + andBits.size());
        bmp::PutInfoHeader(b, header);
        bmp::PutColourTable(b, PaletteOf(q), 256);
        b.insert(b.end(), xorBits.begin(), xorBits.end());
        b.insert(b.end(), andBits.begin(), andBits.end());
        blobs.push_back(std::move(b));
    }
    Bytes f;
    Put16(f, 0);
    Put16(f, 1);  // icon
    Put16(f, static_cast<uint32_t>(icons.size()));
    // Image data starts after the 6-byte header and a 16-byte entry per icon: at 118 for seven
    // icons.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        // A size of 256 wraps to 0, which the format reads as 256.
        f.push_back(static_cast<uint8_t>(icons[i].img.w));
        f.push_back(static_cast<uint8_t>(icons[i].img.h));
        f.push_back(0);  // 256 colours
        f.push_back(0);
        Put16(f, 1);
        Put16(f, 8);
        Put32(f, static_cast<uint32_t>(blobs[i].size()));
        Put32(f, offset);
        offset += static_cast<uint32_t>(blobs[i].size());
    }
    for (const auto& b : blobs) f.insert(f.end(), b.begin(), b.end());
    return Save(path, f);
}

bool WritePng(const std::string& path, const Image& img) {
    Bytes raw;
    for (int y = 0; y < img.h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < img.w; ++x) {
            RGB c = img.At(x, y);
            raw.push_back(c.r);
            raw.push_back(c.g);
            raw.push_back(c.b);
        }
    }
    // Stored (uncompressed) deflate blocks: the kept files stay the same
    // bytes whatever zlib's version compresses to.
    Bytes z{0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so even an empty picture gets a final block.
    do {
        // A stored block's length has 16 bits. A 415 x 57 picture has 57 * (1 + 3 * 415) = 71022
        // raw bytes, so it takes blocks of 65535 and 5487.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        Put16(z, static_cast<uint32_t>(n));
        Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The checksum that ends the zlib stream covers the raw bytes, not the block headers.
    Put32Be(z, static_cast<uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size()))));

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32Be(ihdr, static_cast<uint32_t>(img.w));
    Put32Be(ihdr, static_cast<uint32_t>(img.h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return Save(path, out);
}

}  // namespace pictures
