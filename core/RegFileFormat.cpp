#include "core/RegFileFormat.h"

#include <cstdint>
#include <optional>

#include "core/AppError.h"

namespace dudi {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned hexValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view trimStart(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

struct Failure {
    std::string reason;
};

/// Reads a quoted text at the start of s (s.front() is '"'), advancing s past it.
std::string readQuoted(std::string_view& s) {
    std::string out;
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
    if (s.substr(0, 3) != "hex")
        return false;
    s.remove_prefix(3);
    if (!s.empty() && s.front() == '(') {
        const auto close = s.find(')');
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
    if (s.empty())
        return true;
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

std::int32_t readDword(std::string_view digits) {
    if (digits.size() != 8)
        throw Failure{"dword needs exactly 8 hex digits"};
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!isHexDigit(c))
            throw Failure{"dword needs exactly 8 hex digits"};
        value = (value << 4) | hexValue(c);
    }
    return static_cast<std::int32_t>(value);
}

/// The key path below the root from the inside of "[...]".
std::string readKeyPath(std::string_view inside) {
    std::string_view rest;
    if (equalsNoCase(inside.substr(0, kRoot.size()), kRoot) &&
        (inside.size() == kRoot.size() || inside[kRoot.size()] == '\\')) {
        rest = inside.substr(kRoot.size());
    } else {
        throw Failure{"key outside HKEY_CURRENT_USER"};
    }
    // "[HKEY_CURRENT_USER\]" and "a\\b" name a key without a name.
    auto path = RegistryModel::normalizedPath(rest);
    if (!path || rest.size() == 1)
        throw Failure{"invalid key name"};
    return *path;
}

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

void parseValueLine(std::string_view line, Lines& lines, const std::string& keyPath,
                    RegistryModel& model) {
    std::string name;
    if (line.front() == '@') {
        line.remove_prefix(1);
    } else {
        name = readQuoted(line);
    }
    if (line.empty() || line.front() != '=')
        throw Failure{"expected = after the value name"};
    line.remove_prefix(1);
    line = trimEnd(line);

    if (!line.empty() && line.front() == '"') {
        std::string text = readQuoted(line);
        if (!line.empty())
            throw Failure{"unexpected text after the closing quote"};
        model.setText(keyPath, name, text);
        return;
    }
    if (line.substr(0, 6) == "dword:") {
        model.setInteger(keyPath, name, readDword(line.substr(6)));
        return;
    }
    if (line.substr(0, 3) == "hex") {
        // Long byte lists continue on the next line after a trailing backslash.
        std::string raw(line);
        while (!raw.empty() && raw.back() == '\\') {
            raw.pop_back();
            const auto more = lines.next();
            if (!more)
                throw Failure{"byte list ends after a continuation"};
            raw += trimEnd(trimStart(*more));
        }
        if (!isWellFormedOther(raw))
            throw Failure{"malformed byte list"};
        model.setOther(keyPath, name, raw);
        return;
    }
    throw Failure{"unknown value type"};
}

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

RegParseResult parseRegFile(std::string_view text) {
    RegParseResult result;
    Lines lines(text.substr(0, kByteOrderMark.size()) == kByteOrderMark
                    ? text.substr(kByteOrderMark.size())
                    : text);
    std::optional<std::string> keyPath;
    try {
        const auto header = lines.next();
        if (!header || trimEnd(*header) != kHeader) {
            result.failureLine = 1;
            result.failureReason = "missing REGEDIT4 header";
            return result;
        }
        while (const auto raw = lines.next()) {
            const std::string_view line = trimEnd(*raw);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[') {
                if (line.back() != ']' || line.size() < 2)
                    throw Failure{"unterminated key name"};
                keyPath = readKeyPath(line.substr(1, line.size() - 2));
                result.model.addKey(*keyPath);
            } else if (line.front() == '"' || line.front() == '@') {
                if (!keyPath)
                    throw Failure{"value before any key"};
                parseValueLine(line, lines, *keyPath, result.model);
            } else {
                throw Failure{"unexpected line"};
            }
        }
    } catch (const Failure& failure) {
        result.model = RegistryModel();
        result.failureLine = lines.number();
        result.failureReason = failure.reason;
    }
    return result;
}

std::string writeRegFile(const RegistryModel& model) {
    std::string out(kHeader);
    out += "\r\n";
    for (const RegKey& key : model.keys()) {
        out += "\r\n[";
        out += kRoot;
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
                for (int shift = 28; shift >= 0; shift -= 4)
                    out += kDigits[(bits >> shift) & 0xF];
                break;
            }
            case RegValueKind::Text:
                appendQuoted(out, value.data);
                break;
            case RegValueKind::Other:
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
