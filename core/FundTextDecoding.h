#pragma once
// The text of an alliance-funds file as the reading takes it: UTF-8 or the Windows code page
// byte for byte, as the game exports it; a file that a spreadsheet saved as "Unicode text"
// (UTF-16 with a byte-order mark) converted to UTF-8 on the way. A UTF-8 mark is dropped.

#include <cstdint>
#include <string>
#include <string_view>

namespace dudi {

enum class FundTextEncoding { Bytes, Utf8Marked, Utf16LittleEndian, Utf16BigEndian };

class FundTextDecoder {
public:
    /// The next bytes of the file, cut anywhere, as the reading takes them. The text returned
    /// stays valid until the next call.
    std::string_view decode(std::string_view bytes);
    /// The end of the file: what was held back (a mark's first bytes, half a UTF-16 unit, a
    /// lone high surrogate) as text.
    std::string_view finish();

    /// Known once the first bytes have shown whether a mark opens the file.
    FundTextEncoding encoding() const { return m_encoding; }

private:
    std::string_view decideEncoding(std::string_view bytes);
    std::string_view fromUtf16(std::string_view bytes);
    void addUnit(char16_t unit);
    void addCodePoint(char32_t point);

    bool m_decided = false;
    FundTextEncoding m_encoding = FundTextEncoding::Bytes;
    std::string m_start;
    std::string m_text;
    bool m_halfUnit = false;
    unsigned char m_firstByte = 0;
    char16_t m_highSurrogate = 0;
};

} // namespace dudi
