#pragma once
// An HTTP/1.1 reply read as its bytes arrive, within fixed bounds: a server that sends header
// lines without end, or more body than was asked for, costs no more memory than the bounds.

#include <cstddef>
#include <string>
#include <string_view>

namespace dudi {

struct HttpReplyLimits {
    /// The status line and every header line together (interim replies and trailers too).
    std::size_t headerBytes = std::size_t{32} * 1024;
    std::size_t headerLines = 100;
    /// The most of the body that is kept; the reply is complete once it is reached.
    std::size_t body = std::size_t{64} * 1024;
};

class HttpReplyReader {
public:
    enum class State { Reading, Complete, TooLarge, Malformed };

    explicit HttpReplyReader(HttpReplyLimits limits) : m_limits(limits) {}

    /// Takes the next bytes of the connection. Bytes after the end of the reply are ignored.
    State feed(std::string_view bytes);
    /// The server closed the connection: a body that runs to the close is complete, any
    /// other reply that is not is malformed.
    State end();

    State state() const { return m_state; }
    /// The final status (100-199 are interim and passed over).
    int status() const { return m_status; }
    /// The Location header, empty when there is none.
    const std::string& location() const { return m_location; }
    /// The body, at most limits.body bytes of it.
    const std::string& body() const { return m_body; }

private:
    enum class Phase {
        StatusLine,
        Headers,
        Length,
        ToClose,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
    };

    State takeLine(std::string_view line);
    State takeStatusLine(std::string_view line);
    State takeHeader(std::string_view line);
    State headersEnded();
    State takeChunkSize(std::string_view line);
    std::size_t takeBody(std::string_view bytes);
    State fail(State state) { return m_state = state; }

    HttpReplyLimits m_limits;
    State m_state = State::Reading;
    Phase m_phase = Phase::StatusLine;
    std::string m_line;
    std::size_t m_headerBytes = 0;
    std::size_t m_headerLines = 0;
    int m_status = 0;
    std::string m_location;
    bool m_chunked = false;
    bool m_haveLength = false;
    unsigned long long m_length = 0;
    unsigned long long m_remaining = 0; // of a body with a length, or of a chunk
    std::string m_body;
};

} // namespace dudi
