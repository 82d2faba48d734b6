// Any file in either UTF-16 byte order comes back byte for byte from its 8-bit
// form, and the 8-bit form of a UTF-16 file starts with UTF-8's byte order mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Utf16Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const utf16::Encoding found = utf16::EncodingOf(file);
    for (const utf16::Encoding encoding : {utf16::Encoding::Utf16Le, utf16::Encoding::Utf16Be}) {
        const utf16::EightBit text = utf16::ToEightBit(file, encoding);
        if (utf16::FromEightBit(text, encoding) != file) std::abort();
        if (encoding == found && text.text.compare(0, 3, "\xEF\xBB\xBF") != 0) std::abort();
    }
    if (found == utf16::Encoding::Bytes && utf16::FromEightBit(utf16::ToEightBit(file, found), found) != file)
        std::abort();
    return 0;
}
