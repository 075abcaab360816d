/*
 * Decodes member names from raw bytes: UTF-8 when valid, otherwise Windows-1252 byte by byte.
 * Names are ordered with a case-sensitive QCollator for the given locale. localeCollation decodes
 * and collates both names on every comparison. localeOrder pairs that with LocaleKeys, which
 * decodes each name once in assign and afterwards compares stored sort keys, or plain UTF-16 text
 * in the C locale, by index.
 */
#include "platform/NameCollation.h"

#include <QCollator>
#include <QStringDecoder>

#include <array>
#include <vector>

namespace dudi {
namespace {

// Windows-1252 at 0x80 to 0x9F, where it differs from Latin-1; 0 where it defines nothing.
constexpr std::array<char16_t, 32> kWestern80To9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString decodeWestern(std::string_view bytes) {
    // Each byte becomes exactly one UTF-16 unit, so the length is known in advance and the loop
    // fills every slot.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        // Bytes outside 0x80 to 0x9F, and those whose table entry is 0, keep the unit equal to the
        // byte itself.
        if (byte >= 0x80 && byte <= 0x9F && kWestern80To9F[byte - 0x80] != 0)
            unit = kWestern80To9F[byte - 0x80];
        *out++ = QChar(unit);
    }
    return text;
}

// One key per name; an empty name sorts first, as QCollator::compare puts it before every
// other name even where the locale's collation would find nothing in that name to weigh.
class LocaleKeys : public CollationKeys {
public:
    explicit LocaleKeys(const QCollator& collator)
        : m_collator(collator), m_plain(collator.locale().language() == QLocale::C) {}

    // All vectors are rebuilt, so the indices passed to compare refer to the names of the latest
    // assign. Only one of m_keys and m_texts is filled, chosen by m_plain.
    void assign(std::span<const std::string_view> names) override {
        m_keys.clear();
        m_texts.clear();
        m_empty.assign(names.size(), false);
        if (m_plain)
            m_texts.reserve(names.size());
        else
            m_keys.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const QString text = decodeName(names[i]);
            m_empty[i] = text.isEmpty();
            if (m_plain)
                m_texts.push_back(text);
            else
                m_keys.push_back(m_collator.sortKey(text));
        }
    }

    int compare(std::size_t i, std::size_t j) const override {
        // Empty names come first. If only i is empty, the result is 0 - 1 = -1; if only j is
        // empty, it is 1; if both are empty, it is 0.
        if (m_empty[i] || m_empty[j])
            return int(m_empty[j]) - int(m_empty[i]);
        if (m_plain)
            return m_texts[i].compare(m_texts[j], Qt::CaseSensitive);
        return m_keys[i].compare(m_keys[j]);
    }

private:
    QCollator m_collator;
    bool m_plain;
    std::vector<QCollatorSortKey> m_keys;
    std::vector<QString> m_texts;
    std::vector<bool> m_empty;
};

QCollator caseSensitiveCollator(const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

} // namespace

QString decodeName(std::string_view bytes) {
    // Being stateless, the decoder carries nothing between calls, so hasError reports invalid
    // UTF-8 in this name alone, and the whole name is then re-read as Western.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return utf8.hasError() ? decodeWestern(bytes) : text;
}

TextCollation localeCollation(const QLocale& locale) {
    // The collator is built once and captured, but each call decodes both names again.
    return [collator = caseSensitiveCollator(locale)](std::string_view a, std::string_view b) {
        return collator.compare(decodeName(a), decodeName(b));
    };
}

NameOrder localeOrder(const QLocale& locale) {
    return {localeCollation(locale), std::make_unique<LocaleKeys>(caseSensitiveCollator(locale))};
}

} // namespace dudi
