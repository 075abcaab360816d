#include "platform/NameCollation.h"

#include <QCollator>
#include <QStringDecoder>

#include <array>

namespace dudi {
namespace {

// Windows-1252 at 0x80 to 0x9F, where it differs from Latin-1; 0 where it defines nothing.
constexpr std::array<char16_t, 32> kWestern80To9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString decodeWestern(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F && kWestern80To9F[byte - 0x80] != 0)
            unit = kWestern80To9F[byte - 0x80];
        *out++ = QChar(unit);
    }
    return text;
}

} // namespace

QString decodeName(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? decodeWestern(bytes) : text;
}

TextCollation localeCollation(const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return [collator](std::string_view a, std::string_view b) {
        return collator.compare(decodeName(a), decodeName(b));
    };
}

} // namespace dudi
