/*
 * Reads registry-editor text into a RegistryModel and writes a model back as such text.
 * parseRegFile decodes the input to UTF-8 and splits it with Lines. Each key line goes through
 * readKeyPath and each value line through parseValueLine. A bad line throws a Failure that is
 * caught and recorded for that line alone, so later lines still read. The Lines object is shared
 * with parseValueLine, which pulls continuation lines from it, so line numbers stay right.
 * writeRegFile walks the model's keys in order, using appendQuoted and isWellFormedOther, the
 * counterparts of the reading helpers.
 */
#include "core/RegFileFormat.h"

#include <cstdint>
#include <optional>

#include "core/AppError.h"

namespace dudi {
namespace {

// Either header is accepted on reading, but writeRegFile only ever writes kHeader.
constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";
// Key lines must start with this root, matched without case, and it is written before every key
// path.
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only meaningful for a hex digit: every caller has checked with isHexDigit first, either directly
// or through isWellFormedOther.
unsigned hexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

// Only spaces and tabs count as blanks; a CR at a line end has already been removed by Lines.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trimStart(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    return trimStart(trimEnd(s));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

// substr clamps to a shorter text, whose size then differs from the prefix, so the comparison
// fails instead of reading past the end.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Encodes a code point as one to four UTF-8 bytes; e.g. U+00E9 gives 0xC3 (3 from 0xE9 >> 6) then
// 0xA9 (0x29, its low six bits). Inputs from utf8FromUtf16Le never exceed U+10FFFF.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The registry editor writes its files in UTF-16 LE; a unit without its pair becomes U+FFFD.
std::string utf8FromUtf16Le(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // Code units are little endian: the byte at i is the low half, the byte at i + 1 the high
    // half.
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    // A trailing odd byte is dropped, because each pass needs two bytes for its unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = unit(i);
        // A high surrogate can only pair when a full second unit follows it, that is when i + 3 is
        // in range.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // E.g. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step of 2, this skips both units of the pair.
                i += 2;
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

// Thrown by the line readers and caught per line in parseRegFile, so its reason becomes that
// line's problem instead of ending the whole read.
struct Failure {
    std::string reason;
};

/// Reads a quoted text at the start of s (s.front() is '"'), advancing s past it.
std::string readQuoted(std::string_view& s) {
    std::string out;
    // Index 1 skips the opening quote. Only the four escapes that appendQuoted writes are known,
    // so a written text reads back unchanged, and any other escape throws.
    std::size_t i = 1;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as an unterminated
        // quote.
        if (++i == s.size())
            break;
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            throw Failure{std::string("unknown escape \\") + s[i]};
        }
    }
    throw Failure{"unterminated quote"};
}

/// Whether s is "hex:" or "hex(N):" followed by comma-separated two-digit bytes.
bool isWellFormedOther(std::string_view s) {
    // The comparison is case sensitive, so text must be lower-cased first, as normalizedBytes
    // does.
    if (s.substr(0, 3) != "hex")
        return false;
    s.remove_prefix(3);
    if (!s.empty() && s.front() == '(') {
        const auto close = s.find(')');
        // close is counted from the '(': 1 means empty parentheses and above 9 means more than
        // eight digits; e.g. "(4)" gives 2.
        if (close == std::string_view::npos || close == 1 || close > 9)
            return false;
        for (char c : s.substr(1, close - 1)) {
            if (!isHexDigit(c))
                return false;
        }
        s.remove_prefix(close + 1);
    }
    if (s.empty() || s.front() != ':')
        return false;
    s.remove_prefix(1);
    // "hex:" with no bytes is an empty list and is accepted.
    if (s.empty())
        return true;
    // Each byte is exactly two hex digits, and a comma must be followed by another byte, so a
    // trailing comma fails.
    for (;;) {
        if (s.size() < 2 || !isHexDigit(s[0]) || !isHexDigit(s[1]))
            return false;
        s.remove_prefix(2);
        if (s.empty())
            return true;
        if (s.front() != ',')
            return false;
        s.remove_prefix(1);
    }
}

// More than eight digits would shift the first ones out of 32 bits, so they are refused rather
// than truncated.
std::int32_t readDword(std::string_view digits) {
    if (digits.empty() || digits.size() > 8)
        throw Failure{"dword needs 1 to 8 hex digits"};
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!isHexDigit(c))
            throw Failure{"dword needs 1 to 8 hex digits"};
        value = (value << 4) | hexValue(c);
    }
    // The digits are gathered as unsigned and then converted, so "ffffffff" gives -1 and
    // "80000000" gives the lowest int32.
    return static_cast<std::int32_t>(value);
}

/// A byte list as written (blanks dropped, the word "hex" in lower case), or a failure.
std::string normalizedBytes(std::string_view raw) {
    std::string out;
    // Blanks are dropped everywhere, including inside the parentheses of "hex ( 2 )" and between
    // bytes.
    for (char c : raw)
        if (!isBlank(c))
            out += c;
    // The caller has matched "hex" without case at the start, so this only lower-cases those three
    // letters for isWellFormedOther.
    out.replace(0, 3, "hex");
    if (!isWellFormedOther(out))
        throw Failure{"malformed byte list"};
    return out;
}

/// "hex(4):" with exactly four bytes is a dword, least significant byte first.
std::optional<std::int32_t> dwordOfBytes(std::string_view bytes) {
    constexpr std::string_view kDwordBytes = "hex(4):";
    // Eleven characters are four two-digit bytes and three commas. normalizedBytes has already
    // checked every byte, so each hexValue call below sees a hex digit.
    if (bytes.substr(0, kDwordBytes.size()) != kDwordBytes ||
        bytes.size() != kDwordBytes.size() + 11)
        return std::nullopt;
    std::uint32_t value = 0;
    // Walking from the fourth byte down makes the first byte the least significant; byte i sits at
    // 7 + 3·i. E.g. "hex(4):78,56,34,12" gives 0x12345678.
    for (int i = 3; i >= 0; --i) {
        const std::size_t at = kDwordBytes.size() + static_cast<std::size_t>(i) * 3;
        value = (value << 8) | (hexValue(bytes[at]) << 4) | hexValue(bytes[at + 1]);
    }
    return static_cast<std::int32_t>(value);
}

/// The key path below the root from the inside of "[...]".
std::string readKeyPath(std::string_view inside) {
    // A leading '-' asks for the key to be removed, which is refused.
    if (!inside.empty() && inside.front() == '-')
        throw Failure{"removing a key is not supported"};
    // The root is matched without case and must end the text or be followed by '\'. So
    // "HKEY_CURRENT_USERX" fails, while "[HKEY_CURRENT_USER]" names the root itself with the path
    // "".
    if (!startsWithNoCase(inside, kRoot) ||
        (inside.size() != kRoot.size() && inside[kRoot.size()] != '\\'))
        throw Failure{"key outside HKEY_CURRENT_USER"};
    const std::string_view rest = inside.substr(kRoot.size());
    // "[HKEY_CURRENT_USER\]" and "a\\b" name a key without a name.
    auto path = RegistryModel::normalizedPath(rest);
    if (!path || rest.size() == 1)
        throw Failure{"invalid key name"};
    return *path;
}

// Splits the text at LF, stripping a CR before it; number() is the 1-based number of the line
// returned last. A final LF yields no extra empty line, because the position then equals the size.
class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    /// The next line without its line end, or nothing at the end of the text.
    std::optional<std::string_view> next() {
        if (m_pos >= m_text.size())
            return std::nullopt;
        ++m_number;
        const auto end = m_text.find('\n', m_pos);
        std::string_view line = m_text.substr(
            m_pos, end == std::string_view::npos ? std::string_view::npos : end - m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    std::size_t number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_number = 0;
};

// Takes a trimmed line starting with '"' or '@'; '@' is the unnamed default value, stored with an
// empty name. A quoted value becomes Text and dword: becomes Integer. Any hex form becomes Integer
// when it is hex(4) with four bytes, and otherwise Other in its normalized form.
RegValue parseValueLine(std::string_view line, Lines& lines) {
    RegValue value;
    if (line.front() == '@')
        line.remove_prefix(1);
    else
        value.name = readQuoted(line);
    line = trimStart(line);
    if (line.empty() || line.front() != '=')
        throw Failure{"expected = after the value name"};
    line = trim(line.substr(1));

    if (!line.empty() && line.front() == '"') {
        value.data = readQuoted(line);
        // readQuoted has advanced line past the closing quote, so only blanks may remain.
        if (!trimStart(line).empty())
            throw Failure{"unexpected text after the closing quote"};
        return value;
    }
    if (line == "-")
        throw Failure{"removing a value is not supported"};
    if (startsWithNoCase(line, "dword:")) {
        value.kind = RegValueKind::Integer;
        value.integer = readDword(line.substr(6));
        return value;
    }
    if (startsWithNoCase(line, "hex")) {
        // Long byte lists continue on the next line after a trailing backslash.
        std::string raw(line);
        // line was trimmed, so a backslash before trailing blanks is still seen. The continuation
        // lines come from the shared Lines, so the main loop never sees them, and the value is
        // recorded at its first line.
        while (!raw.empty() && raw.back() == '\\') {
            raw.pop_back();
            const auto more = lines.next();
            if (!more)
                throw Failure{"byte list ends after a continuation"};
            raw += trim(*more);
        }
        value.data = normalizedBytes(raw);
        if (const auto dword = dwordOfBytes(value.data)) {
            value.kind = RegValueKind::Integer;
            value.integer = *dword;
            // data is cleared so that an Integer read here equals one set by setInteger.
            value.data.clear();
            return value;
        }
        value.kind = RegValueKind::Other;
        return value;
    }
    throw Failure{"unknown value type"};
}

// Where a value was set: its key's position and its folded name, so that a key of any depth
// costs nothing more per value.
std::string valueLineKey(std::size_t key, std::string_view name) {
    // The key position is only digits, so the LF separator is unambiguous; e.g. key 3 and value
    // "Foo" give "3\nfoo".
    return std::to_string(key) + '\n' + foldCase(name);
}

// The inverse of readQuoted: exactly its four escapes, with every other character kept as it is.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

} // namespace

// keyPosition normalizes and folds the path, and valueLineKey folds the name, so the lookup
// ignores letter case. Values set on the model after parsing have no entry.
std::optional<std::size_t> RegParseResult::lineOf(std::string_view keyPath,
                                                  std::string_view name) const {
    const auto key = model.keyPosition(keyPath);
    if (!key)
        return std::nullopt;
    const auto it = m_valueLines.find(valueLineKey(*key, name));
    if (it == m_valueLines.end())
        return std::nullopt;
    return it->second;
}

RegParseResult parseRegFile(std::string_view text) {
    RegParseResult result;
    // decoded owns the UTF-8 text that text then views, so it must outlive the loop.
    std::string decoded;
    if (text.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) {
        decoded = utf8FromUtf16Le(text.substr(kUtf16LeMark.size()));
        text = decoded;
    } else if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    Lines lines(text);
    const auto problem = [&](std::size_t line, std::string reason) {
        result.problems.push_back({line, std::move(reason)});
    };

    // The key the following values belong to; a key line that did not read leaves its values
    // without one, and each of them is reported too.
    constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    std::size_t key = kNoKey;
    std::size_t unreadKeyLine = 0;
    bool headerSeen = false;
    while (const auto raw = lines.next()) {
        const std::size_t number = lines.number();
        const std::string_view line = trim(*raw);
        // Only the first line is checked for a header, even when it is blank. A first line that is
        // not a header is reported and then still read as an ordinary line.
        if (!headerSeen) {
            headerSeen = true;
            if (equalsNoCase(line, kHeader) || equalsNoCase(line, kUnicodeHeader))
                continue;
            problem(1, "the first line is not REGEDIT4 nor Windows Registry Editor Version 5.00");
        }
        if (line.empty() || line.front() == ';')
            continue;
        try {
            if (line.front() == '[') {
                // The key is cleared before reading, so a key line that fails leaves its values
                // without a key rather than adding them to the previous key.
                key = kNoKey;
                unreadKeyLine = number;
                if (line.size() < 2 || line.back() != ']')
                    throw Failure{"unterminated key name"};
                // addKey returns the existing position for a repeated key, so the values of a key
                // written twice merge into one key.
                key = result.model.addKey(readKeyPath(line.substr(1, line.size() - 2)));
            } else if (line.front() == '"' || line.front() == '@') {
                // The value is read before the key check so that its continuation lines are
                // consumed even when it is rejected; otherwise they would be read as lines of
                // their own.
                RegValue value = parseValueLine(line, lines);
                if (key == kNoKey)
                    throw Failure{unreadKeyLine == 0
                                      ? "value before any key"
                                      : "value of the key on line " +
                                            std::to_string(unreadKeyLine) + ", which was not read"};
                // A later line for the same key and name overwrites the entry, so lineOf gives the
                // last one.
                result.m_valueLines[valueLineKey(key, value.name)] = number;
                result.model.setValueAt(key, std::move(value));
            } else {
                throw Failure{"not a key, a value or a comment"};
            }
        } catch (const Failure& failure) {
            // The first line is reported once, as the missing header.
            if (!(number == 1 && !result.problems.empty() && result.problems.front().line == 1))
                problem(number, failure.reason);
        }
    }
    // headerSeen stays false only when Lines yields no line at all, that is when the text is empty
    // after any mark is removed.
    if (!headerSeen)
        problem(1, "the file is empty");
    return result;
}

std::string writeRegFile(const RegistryModel& model) {
    // The REGEDIT4 header is written whichever header the text was read with.
    std::string out(kHeader);
    out += "\r\n";
    for (const RegKey& key : model.keys()) {
        out += "\r\n[";
        out += kRoot;
        // The root key has an empty path and is written as [HKEY_CURRENT_USER]. Only explicitly
        // created keys are written; their parent keys exist implicitly.
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\r\n";
        for (const RegValue& value : key.values) {
            if (value.name.empty())
                out += '@';
            else
                appendQuoted(out, value.name);
            out += '=';
            switch (value.kind) {
            case RegValueKind::Integer: {
                static constexpr char kDigits[] = "0123456789abcdef";
                const auto bits = static_cast<std::uint32_t>(value.integer);
                out += "dword:";
                // Always eight digits, most significant first: 10 gives dword:0000000a and -1
                // gives dword:ffffffff, which readDword reads back as -1.
                for (int shift = 28; shift >= 0; shift -= 4)
                    out += kDigits[(bits >> shift) & 0xF];
                break;
            }
            case RegValueKind::Text:
                appendQuoted(out, value.data);
                break;
            case RegValueKind::Other:
                // setOther stores any raw text, so it is checked here. A malformed value throws
                // StoreError and no text is returned for the whole model.
                if (!isWellFormedOther(value.data))
                    throw StoreError("Value '" + value.name + "' has no storable form");
                out += value.data;
                break;
            }
            out += "\r\n";
        }
    }
    out += "\r\n";
    return out;
}

} // namespace dudi
