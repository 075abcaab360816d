/*
 * Turns the file's bytes into the text the reader takes, block by block. The first bytes are
 * gathered in m_start while they could still be the start of a byte-order mark. The encoding is
 * then fixed and the mark is dropped. UTF-16 is converted into UTF-8 in m_text, carrying a half
 * unit and a pending high surrogate from one block to the next. Any other bytes pass through
 * unchanged. finish hands over what is still held back.
 */
#include "core/FundTextDecoding.h"

#include <algorithm>
#include <array>

namespace dudi {
namespace {

struct Mark {
    std::string_view bytes;
    FundTextEncoding encoding;
};

constexpr std::array<Mark, 3> kMarks{{
    {"\xEF\xBB\xBF", FundTextEncoding::Utf8Marked},
    {"\xFF\xFE", FundTextEncoding::Utf16LittleEndian},
    {"\xFE\xFF", FundTextEncoding::Utf16BigEndian},
}};

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::string_view FundTextDecoder::decode(std::string_view bytes) {
    // Until the encoding is fixed, every block is only gathered.
    if (!m_decided)
        return decideEncoding(bytes);
    if (m_encoding == FundTextEncoding::Utf16LittleEndian ||
        m_encoding == FundTextEncoding::Utf16BigEndian)
        return fromUtf16(bytes);
    // Bytes and UTF-8 text are returned as the caller's own view, with no copy.
    return bytes;
}

std::string_view FundTextDecoder::finish() {
    m_text.clear();
    if (!m_decided) {
        // Too short for a mark: the bytes are the text.
        m_decided = true;
        // The file ended while its bytes could still have begun a mark, as a one-byte file does;
        // they are handed over unchanged.
        m_text = m_start;
        return m_text;
    }
    if (m_halfUnit || m_highSurrogate != 0)
        addCodePoint(kReplacement);
    m_halfUnit = false;
    m_highSurrogate = 0;
    return m_text;
}

std::string_view FundTextDecoder::decideEncoding(std::string_view bytes) {
    m_start.append(bytes);
    for (const Mark& mark : kMarks)
        if (m_start.size() < mark.bytes.size() && mark.bytes.starts_with(m_start))
            return {}; // the mark may go on in the next bytes
    m_decided = true;
    // m_start is cleared after the move because a moved-from string's contents are unspecified.
    std::string text = std::move(m_start);
    m_start.clear();
    for (const Mark& mark : kMarks) {
        if (std::string_view(text).starts_with(mark.bytes)) {
            m_encoding = mark.encoding;
            text.erase(0, mark.bytes.size());
            break;
        }
    }
    if (m_encoding == FundTextEncoding::Utf16LittleEndian ||
        m_encoding == FundTextEncoding::Utf16BigEndian)
        return fromUtf16(text);
    m_text = std::move(text);
    return m_text;
}

std::string_view FundTextDecoder::fromUtf16(std::string_view bytes) {
    m_text.clear();
    // A rough size for the UTF-8 text, so most blocks do not reallocate.
    m_text.reserve(bytes.size() * 3 / 2 + 4);
    const bool little = m_encoding == FundTextEncoding::Utf16LittleEndian;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!m_halfUnit) {
            m_firstByte = byte;
            m_halfUnit = true;
            continue;
        }
        m_halfUnit = false;
        // Little-endian puts the second byte high; the bytes 0x41 0x00 give the unit 0x0041.
        addUnit(static_cast<char16_t>(little ? byte << 8 | m_firstByte : m_firstByte << 8 | byte));
    }
    return m_text;
}

void FundTextDecoder::addUnit(char16_t unit) {
    if (m_highSurrogate != 0) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (isLowSurrogate(unit)) {
            // The pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            addCodePoint(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
        // A high surrogate not followed by a low one becomes U+FFFD, and the current unit is then
        // handled on its own.
        addCodePoint(kReplacement);
    }
    if (isHighSurrogate(unit))
        m_highSurrogate = unit;
    else if (isLowSurrogate(unit))
        addCodePoint(kReplacement);
    else
        addCodePoint(unit);
}

void FundTextDecoder::addCodePoint(char32_t point) {
    // Standard UTF-8 by range: 0xE9 becomes 0xC3 0xA9, and a point from 0x10000 up takes four
    // bytes.
    if (point < 0x80) {
        m_text += static_cast<char>(point);
    } else if (point < 0x800) {
        m_text += static_cast<char>(0xC0 | point >> 6);
        m_text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        m_text += static_cast<char>(0xE0 | point >> 12);
        m_text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        m_text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        m_text += static_cast<char>(0xF0 | point >> 18);
        m_text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        m_text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        m_text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace dudi
