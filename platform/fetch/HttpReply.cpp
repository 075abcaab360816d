/*
 * Parses an HTTP/1.1 reply incrementally as a state machine: feed splits arriving bytes into lines
 * for the status line, headers, chunk sizes and trailers, and passes body bytes to takeBody.
 * m_phase says what is expected next, while m_state holds the outcome once it leaves Reading,
 * after which feed stops. takeLine dispatches each complete line by phase, and takeStatusLine,
 * takeHeader, headersEnded and takeChunkSize move the phase on. A line cut off between two calls
 * waits in m_line, and header bytes and lines are counted across interim replies and trailers
 * alike.
 */
#include "platform/fetch/HttpReply.h"

#include <algorithm>

namespace dudi {
namespace {

// A chunk's size line: hex digits and perhaps an extension nobody needs.
constexpr std::size_t kChunkLineLimit = 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII comparison without case; std::equal with four iterators makes strings of different lengths
// unequal.
bool sameWord(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is not a hex digit.
    return -1;
}

} // namespace

HttpReplyReader::State HttpReplyReader::feed(std::string_view bytes) {
    while (!bytes.empty() && m_state == State::Reading) {
        if (m_phase == Phase::Length || m_phase == Phase::ToClose || m_phase == Phase::ChunkData) {
            // In body phases bytes skip line handling; takeBody returns how many it consumed, all
            // of them once the body limit is hit.
            bytes.remove_prefix(takeBody(bytes));
            continue;
        }
        const auto newline = bytes.find('\n');
        // Without a newline the rest is a partial line, kept in m_line for the next call.
        const std::string_view piece = bytes.substr(0, newline);
        // Checked before the bytes are kept: a line without end must not grow the memory.
        const std::size_t bound =
            m_phase == Phase::ChunkSize || m_phase == Phase::ChunkEnd
                ? kChunkLineLimit
                : m_limits.headerBytes - std::min(m_headerBytes, m_limits.headerBytes);
        // For example, with the 32 KiB header budget (32768 bytes) and 32000 already counted, a
        // new header line may hold at most 768 bytes; chunk lines get a fixed 1024 instead.
        if (m_line.size() + piece.size() > bound)
            return fail(State::TooLarge);
        m_line += piece;
        if (newline == std::string_view::npos)
            break;
        bytes.remove_prefix(newline + 1);
        std::string line = std::move(m_line);
        m_line.clear();
        // Lines ending in a bare LF are accepted as well as CRLF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        takeLine(line);
    }
    return m_state;
}

HttpReplyReader::State HttpReplyReader::end() {
    if (m_state == State::Reading)
        m_state = m_phase == Phase::ToClose ? State::Complete : State::Malformed;
    return m_state;
}

HttpReplyReader::State HttpReplyReader::takeLine(std::string_view line) {
    switch (m_phase) {
    case Phase::StatusLine:
    case Phase::Headers:
    case Phase::Trailers:
        // The +2 stands for the CRLF that feed stripped, so the count follows what the server
        // sent.
        m_headerBytes += line.size() + 2;
        if (++m_headerLines > m_limits.headerLines)
            return fail(State::TooLarge);
        if (m_phase == Phase::StatusLine)
            return takeStatusLine(line);
        if (m_phase == Phase::Headers)
            return takeHeader(line);
        // Trailer lines are dropped; the empty line after them completes a chunked reply.
        if (line.empty())
            m_state = State::Complete;
        return m_state;
    case Phase::ChunkSize:
        return takeChunkSize(line);
    case Phase::ChunkEnd:
        if (!line.empty())
            return fail(State::Malformed);
        m_phase = Phase::ChunkSize;
        return m_state;
    case Phase::Length:
    case Phase::ToClose:
    case Phase::ChunkData:
        break;
    }
    return m_state;
}

HttpReplyReader::State HttpReplyReader::takeStatusLine(std::string_view line) {
    // "HTTP/1.1 200 OK"
    constexpr std::string_view kVersion = "HTTP/1.";
    // Needs at least "HTTP/1.x NNN", 12 characters; the minor version digit is not checked, only
    // the space after it.
    if (line.size() < kVersion.size() + 5 || line.substr(0, kVersion.size()) != kVersion ||
        line[kVersion.size() + 1] != ' ')
        return fail(State::Malformed);
    m_status = 0;
    for (char c : line.substr(kVersion.size() + 2, 3)) {
        if (c < '0' || c > '9')
            return fail(State::Malformed);
        m_status = m_status * 10 + (c - '0');
    }
    // Anything after the three digits must start with a space, so "HTTP/1.1 2000" is malformed
    // while "HTTP/1.1 200" alone passes.
    if (m_status < 100 || (line.size() > kVersion.size() + 5 && line[kVersion.size() + 5] != ' '))
        return fail(State::Malformed);
    // Reset for each status line, so headers of an interim reply do not carry over into the final
    // one.
    m_location.clear();
    m_chunked = false;
    m_haveLength = false;
    m_phase = Phase::Headers;
    return m_state;
}

HttpReplyReader::State HttpReplyReader::takeHeader(std::string_view line) {
    if (line.empty())
        return headersEnded();
    if (isBlank(line.front()))
        return m_state; // an old-style continuation of a header nobody here reads
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return fail(State::Malformed);
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameWord(name, "location")) {
        m_location = value;
    } else if (sameWord(name, "transfer-encoding")) {
        const auto comma = value.rfind(',');
        // Only the last coding counts: "gzip, chunked" is chunked, "chunked, gzip" is not.
        m_chunked = sameWord(trimmed(value.substr(comma == std::string_view::npos ? 0 : comma + 1)),
                             "chunked");
    } else if (sameWord(name, "content-length")) {
        unsigned long long length = 0;
        // At most 18 digits keeps the value below 10^18, well inside unsigned long long.
        if (value.empty() || value.size() > 18)
            return fail(State::Malformed);
        for (char c : value) {
            if (c < '0' || c > '9')
                return fail(State::Malformed);
            length = length * 10 + static_cast<unsigned>(c - '0');
        }
        // Repeated Content-Length headers must agree.
        if (m_haveLength && length != m_length)
            return fail(State::Malformed);
        m_haveLength = true;
        m_length = length;
    }
    return m_state;
}

HttpReplyReader::State HttpReplyReader::headersEnded() {
    if (m_status >= 100 && m_status < 200) {
        // The interim reply's headers have been read and are discarded along with it.
        m_phase = Phase::StatusLine; // an interim reply: the real one follows
        return m_state;
    }
    if (m_status == 204 || m_status == 304)
        return m_state = State::Complete;
    // Chunked wins over Content-Length; with neither, the body runs until end().
    if (m_chunked) {
        m_phase = Phase::ChunkSize;
    } else if (m_haveLength) {
        m_remaining = m_length;
        m_phase = Phase::Length;
        if (m_length == 0)
            m_state = State::Complete;
    } else {
        m_phase = Phase::ToClose;
    }
    return m_state;
}

HttpReplyReader::State HttpReplyReader::takeChunkSize(std::string_view line) {
    const std::string_view digits = trimmed(line.substr(0, line.find(';')));
    // At most 15 hex digits keeps the size below 2^60, so the loop cannot overflow.
    if (digits.empty() || digits.size() > 15)
        return fail(State::Malformed);
    unsigned long long size = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return fail(State::Malformed);
        size = size * 16 + static_cast<unsigned>(digit);
    }
    if (size == 0) {
        m_phase = Phase::Trailers;
    } else {
        m_remaining = size;
        m_phase = Phase::ChunkData;
    }
    return m_state;
}

std::size_t HttpReplyReader::takeBody(std::string_view bytes) {
    // Returns the bytes consumed: with 10 left of a chunk and 25 given, 10 are taken and feed
    // reads the other 15 as the chunk's closing line and what follows.
    std::size_t take = bytes.size();
    if (m_phase != Phase::ToClose)
        take = static_cast<std::size_t>(std::min<unsigned long long>(take, m_remaining));
    // room is what the body bound still allows; bytes beyond it count as taken but are not kept.
    const std::size_t room = m_limits.body - std::min(m_body.size(), m_limits.body);
    m_body.append(bytes.substr(0, std::min(take, room)));
    // Reaching the bound completes the reply early and claims every byte given, so a truncated
    // body is reported as complete.
    if (m_body.size() >= m_limits.body) {
        m_state = State::Complete; // enough: the rest is dropped
        return bytes.size();
    }
    if (m_phase == Phase::ToClose)
        return take;
    m_remaining -= take;
    if (m_remaining == 0) {
        if (m_phase == Phase::Length)
            m_state = State::Complete;
        else
            m_phase = Phase::ChunkEnd;
    }
    return take;
}

} // namespace dudi
