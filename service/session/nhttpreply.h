#pragma once

// Tells from the bytes received so far whether an HTTP response is complete:
// its Content-Length reached, its last chunk read, or (with neither) the peer
// closed. Interim 1xx responses are passed over. Scanning goes on where the
// last call stopped, so feeding a growing reply costs its length once.

#include <QByteArray>

class NHttpReply
{
public:
    enum State { Incomplete, Complete, Invalid };

    static constexpr int kMaxHeaderBytes = 64 * 1024;

    void reset() { *this = NHttpReply(); }
    // `bytes` is everything received so far (it only grows between calls).
    State scan(const QByteArray &bytes, bool peerClosed);

    State state() const { return m_state; }
    int statusCode() const { return m_status; }
    // The body's length: announced, or decoded so far for a chunked body.
    qint64 bodyLength() const { return m_bodyLength; }
    // The header ran past kMaxHeaderBytes without ending: no reply will come.
    bool headerTooLong() const { return m_headerTooLong; }

private:
    bool scanHeader(const QByteArray &bytes);
    bool scanChunks(const QByteArray &bytes);

    State m_state = Incomplete;
    int m_headerStart = 0;
    int m_bodyStart = -1;
    int m_status = 0;
    bool m_chunked = false;
    bool m_lengthKnown = false;
    qint64 m_bodyLength = 0;
    qint64 m_chunkPos = 0;  // next chunk-size line
    bool m_inTrailer = false;
    bool m_headerTooLong = false;
};
