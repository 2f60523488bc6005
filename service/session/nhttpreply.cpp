#include "service/session/nhttpreply.h"

#include <QList>

namespace {
const QByteArray kCrlf("\r\n");
const QByteArray kHeaderEnd("\r\n\r\n");
constexpr int kMaxChunkLine = 1024;
} // namespace

NHttpReply::State NHttpReply::scan(const QByteArray &bytes, bool peerClosed)
{
    if (m_state != Incomplete)
        return m_state;
    while (m_bodyStart < 0) {
        if (!scanHeader(bytes)) {
            m_headerTooLong = m_state == Incomplete && bytes.size() - m_headerStart > kMaxHeaderBytes;
            if (m_state == Incomplete && (peerClosed || m_headerTooLong))
                m_state = Invalid;
            return m_state;
        }
        // An interim response: the real one follows.
        if (m_status >= 100 && m_status < 200) {
            m_headerStart = m_bodyStart;
            m_bodyStart = -1;
            m_chunked = m_lengthKnown = false;
            m_bodyLength = 0;
        }
    }
    if (m_chunked) {
        scanChunks(bytes);
    } else if (m_lengthKnown) {
        if (bytes.size() - m_bodyStart >= m_bodyLength)
            m_state = Complete;
    } else if (peerClosed) {
        m_bodyLength = bytes.size() - m_bodyStart;
        m_state = Complete;
    }
    if (m_state == Incomplete && peerClosed)
        m_state = Invalid;
    return m_state;
}

bool NHttpReply::scanHeader(const QByteArray &bytes)
{
    const int end = bytes.indexOf(kHeaderEnd, m_headerStart);
    if (end < 0 || end - m_headerStart > kMaxHeaderBytes)
        return false;
    const QList<QByteArray> lines = bytes.mid(m_headerStart, end - m_headerStart).split('\n');
    const QByteArray statusLine = lines.value(0).trimmed();
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = false;
    m_status = parts.value(1).toInt(&ok);
    if (!statusLine.startsWith("HTTP/1.") || !ok || parts.value(1).size() != 3) {
        m_state = Invalid;
        return false;
    }
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
            m_chunked = true;
        } else if (name == "content-length") {
            bool isNumber = false;
            const qint64 length = value.toLongLong(&isNumber);
            if (!isNumber || length < 0 || (m_lengthKnown && length != m_bodyLength)) {
                m_state = Invalid;
                return false;
            }
            m_lengthKnown = true;
            m_bodyLength = length;
        }
    }
    if (m_chunked) {
        m_lengthKnown = false;
        m_bodyLength = 0;
    }
    m_bodyStart = end + kHeaderEnd.size();
    m_chunkPos = m_bodyStart;
    return true;
}

bool NHttpReply::scanChunks(const QByteArray &bytes)
{
    for (;;) {
        const int eol = bytes.indexOf(kCrlf, int(m_chunkPos));
        if (eol < 0) {
            if (bytes.size() - m_chunkPos > kMaxChunkLine)
                m_state = Invalid;
            return false;
        }
        const QByteArray line = bytes.mid(int(m_chunkPos), eol - int(m_chunkPos));
        if (m_inTrailer) {
            m_chunkPos = eol + kCrlf.size();
            if (line.isEmpty()) {
                m_state = Complete;
                return true;
            }
            continue;
        }
        QByteArray sizeText = line;
        const int extension = sizeText.indexOf(';');
        if (extension >= 0)
            sizeText.truncate(extension);
        sizeText = sizeText.trimmed();
        bool ok = false;
        const qint64 size = sizeText.toLongLong(&ok, 16);
        if (!ok || size < 0 || sizeText.size() > 15) {
            m_state = Invalid;
            return false;
        }
        if (size == 0) {
            m_inTrailer = true;
            m_chunkPos = eol + kCrlf.size();
            continue;
        }
        const qint64 dataEnd = eol + kCrlf.size() + size;
        if (bytes.size() < dataEnd + kCrlf.size())
            return false;
        if (bytes.mid(int(dataEnd), kCrlf.size()) != kCrlf) {
            m_state = Invalid;
            return false;
        }
        m_bodyLength += size;
        m_chunkPos = dataEnd + kCrlf.size();
    }
}
