#include "Utf16Text.h"

#include <cstdint>

namespace utf16 {
namespace {

uint32_t UnitAt(std::string_view file, size_t at, Encoding encoding) {
    uint32_t first = static_cast<unsigned char>(file[at]);
    uint32_t second = static_cast<unsigned char>(file[at + 1]);
    return encoding == Encoding::Utf16Le ? (second << 8 | first) : (first << 8 | second);
}

void AppendUnit(std::string& out, uint32_t unit, Encoding encoding) {
    char low = static_cast<char>(unit & 0xFF);
    char high = static_cast<char>(unit >> 8);
    if (encoding == Encoding::Utf16Le) {
        out += low;
        out += high;
    } else {
        out += high;
        out += low;
    }
}

bool IsHigh(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of 8-bit text made by ToEightBit, or by our own writes (plain
// ASCII); a byte that starts no sequence stands for itself.
uint32_t NextUtf8(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    uint32_t lead = byte(at);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    uint32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = c << 6 | (byte(at + i) & 0x3F);
    at += length;
    return c;
}

}  // namespace

Encoding EncodingOf(std::string_view file) {
    if (file.size() >= 2 && file[0] == '\xFF' && file[1] == '\xFE') return Encoding::Utf16Le;
    if (file.size() >= 2 && file[0] == '\xFE' && file[1] == '\xFF') return Encoding::Utf16Be;
    return Encoding::Bytes;
}

EightBit ToEightBit(std::string_view file, Encoding encoding) {
    EightBit out;
    if (encoding == Encoding::Bytes) {
        out.text = std::string(file);
        return out;
    }
    size_t units = file.size() / 2;
    if (file.size() % 2) out.oddByte = std::string(1, file.back());
    out.text.reserve(file.size() / 2 * 3);
    for (size_t i = 0; i < units; ++i) {
        uint32_t unit = UnitAt(file, 2 * i, encoding);
        if (IsHigh(unit) && i + 1 < units && IsLow(UnitAt(file, 2 * i + 2, encoding))) {
            uint32_t low = UnitAt(file, 2 * ++i, encoding);
            AppendUtf8(out.text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            AppendUtf8(out.text, unit);  // the byte order mark becomes UTF-8's
        }
    }
    return out;
}

std::string FromEightBit(const EightBit& text, Encoding encoding) {
    if (encoding == Encoding::Bytes) return text.text + text.oddByte;
    std::string out;
    out.reserve(text.text.size() * 2 + text.oddByte.size());
    for (size_t at = 0; at < text.text.size();) {
        uint32_t c = NextUtf8(text.text, at);
        if (c >= 0x10000) {
            AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10), encoding);
            AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), encoding);
        } else {
            AppendUnit(out, c, encoding);
        }
    }
    return out + text.oddByte;
}

}  // namespace utf16
