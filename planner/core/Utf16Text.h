#pragma once
#include <string>
#include <string_view>

// INI files written in UTF-16 (with a little- or big-endian byte order mark),
// as the Windows profile functions read and write them, turned into 8-bit text
// for the INI parser and back without changing a byte.
//
// The 8-bit form is UTF-8 with a UTF-8 byte order mark in place of the
// UTF-16 one; a lone surrogate becomes the three bytes UTF-8 would give its
// number, so that every sequence of code units comes back as it was. A last
// odd byte is kept aside and put back at the very end.
namespace utf16 {

enum class Encoding { Bytes, Utf16Le, Utf16Be };

Encoding EncodingOf(std::string_view file);

struct EightBit {
    std::string text;
    std::string oddByte;  // "" or the file's last byte when its length is odd
};

EightBit ToEightBit(std::string_view file, Encoding encoding);
std::string FromEightBit(const EightBit& text, Encoding encoding);

}  // namespace utf16
