/*
 * Turns a QImage into the chunks of an 8-bit PNG, and those chunks into a whole file. Rows are
 * filtered in batches and each batch goes to deflateInto, which lets zlib write straight into the
 * buffer of an IdatSink; the sink cuts that output into IDAT chunks in the list being built. The
 * zlib stream, the sink and the previous row carry over from batch to batch, so rows must go top
 * to bottom and only the last batch may finish the stream. A zlib failure or a passed byte limit
 * gives an empty list, which writePng hands on as an empty array.
 */
#include "document/pngwriter.h"

#include "document/pngchunkcontainer.h"

#include <QVector>

#include <cstring>
#include <zlib.h>

namespace {

// Deflated data goes out in IDAT chunks of this size.
const int kIdatSize = 1 << 20;
// Rows handed to zlib at a time.
const int kRowsPerBatch = 32;

void putBigEndian(uchar* out, quint32 v)
{
    out[0] = uchar(v >> 24);
    out[1] = uchar(v >> 16);
    out[2] = uchar(v >> 8);
    out[3] = uchar(v);
}

QByteArray headerData(const QImage& image, bool alpha)
{
    QByteArray ihdr(13, '\0');
    auto* p = reinterpret_cast<uchar*>(ihdr.data());
    putBigEndian(p, quint32(image.width()));
    putBigEndian(p + 4, quint32(image.height()));
    p[8] = 8;              // bits per sample
    p[9] = alpha ? 6 : 2;  // RGBA or RGB
    // compression, filter method and interlace all 0
    return ihdr;
}

// One row as PNG samples: R, G, B (and A) bytes.
void rowSamples(const QRgb* pixels, int width, bool alpha, uchar* out)
{
    if (alpha) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixels[x];
            *out++ = uchar(qRed(c));
            *out++ = uchar(qGreen(c));
            *out++ = uchar(qBlue(c));
            *out++ = uchar(qAlpha(c));
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixels[x];
            *out++ = uchar(qRed(c));
            *out++ = uchar(qGreen(c));
            *out++ = uchar(qBlue(c));
        }
    }
}

// Lends zlib one buffer to write into: take space() and room(), let zlib write, then report the
// count to produced(). A full buffer is flushed at once, so room() is above 0 at the next round.
class IdatSink
{
public:
    IdatSink(QList<PngChunk>& chunks, qint64 maxBytes)
        : m_chunks(chunks), m_buffer(kIdatSize, '\0'), m_maxBytes(maxBytes)
    {
    }
    uchar* space() { return reinterpret_cast<uchar*>(m_buffer.data()) + m_used; }
    int room() const { return kIdatSize - m_used; }
    // Counts deflated bytes alone, without chunk headers or signature. Exactly maxBytes still
    // passes; a negative limit means none.
    bool full() const { return m_maxBytes >= 0 && m_total > m_maxBytes; }
    void produced(int n)
    {
        m_used += n;
        m_total += n;
        if (m_used == kIdatSize)
            flush();
    }
    void flush()
    {
        if (m_used == 0)
            return;
        m_chunks.append({chunkType('I', 'D', 'A', 'T'), m_buffer.left(m_used)});
        m_used = 0;
    }

private:
    QList<PngChunk>& m_chunks;
    QByteArray m_buffer;
    qint64 m_maxBytes;
    qint64 m_total = 0;
    int m_used = 0;
};

// Feeds input to the deflater, emptying its output into IDAT chunks.
bool deflateInto(z_stream& z, IdatSink& sink, const uchar* data, size_t size, int flush)
{
    z.next_in = const_cast<uchar*>(data);
    z.avail_in = uInt(size);
    int rc = Z_OK;
    do {
        const int room = sink.room();
        z.next_out = sink.space();
        z.avail_out = uInt(room);
        rc = deflate(&z, flush);
        // Z_BUF_ERROR is let through: it comes when the last round filled the buffer exactly and
        // nothing was left to write.
        if (rc == Z_STREAM_ERROR)
            return false;
        sink.produced(room - int(z.avail_out));
        if (sink.full())
            return false;
    } while (z.avail_out == 0);
    return flush != Z_FINISH || rc == Z_STREAM_END;
}

} // namespace

QList<PngChunk> writePngChunks(const QImage& source, int zlibLevel, qint64 maxBytes)
{
    QList<PngChunk> chunks;
    if (source.isNull())
        return chunks;
    const bool alpha = source.hasAlphaChannel();
    // Both formats hold plain 32-bit QRgb pixels, which the cast of the scan line below depends
    // on.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    // A 100-pixel RGB row has 300 samples and takes 301 bytes, the first being the filter type.
    const size_t samples = size_t(width) * (alpha ? 4 : 3);
    const size_t rowBytes = samples + 1;

    chunks.append({chunkType('I', 'H', 'D', 'R'), headerData(image, alpha)});

    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit(&z, zlibLevel < 0 ? Z_DEFAULT_COMPRESSION : qMin(zlibLevel, 9)) != Z_OK)
        return QList<PngChunk>();
    IdatSink sink(chunks, maxBytes);
    // The row above the first counts as zeros, so the first row is stored unchanged.
    QVector<uchar> previous(static_cast<int>(samples), 0);
    QVector<uchar> current(static_cast<int>(samples));
    QVector<uchar> batch(static_cast<int>(rowBytes) * kRowsPerBatch);
    bool ok = true;
    for (int y = 0; ok && y < height;) {
        const int rows = qMin(kRowsPerBatch, height - y);
        for (int r = 0; r < rows; ++r, ++y) {
            rowSamples(reinterpret_cast<const QRgb*>(image.constScanLine(y)), width, alpha, current.data());
            // "Up": each byte less the one above it, which flattens both the
            // gradients of photos and the runs of screenshots.
            uchar* out = batch.data() + size_t(r) * rowBytes;
            *out++ = 2;
            const uchar* above = previous.constData();
            const uchar* here = current.constData();
            // Differences wrap at 256: 3 below 5 is stored as 254, and a reader adding 5 gets 3
            // again.
            for (size_t i = 0; i < samples; ++i)
                out[i] = uchar(here[i] - above[i]);
            previous.swap(current);
        }
        // y already stands past the batch. With 70 rows the batches are 32, 32 and 6, and the
        // third finishes the stream.
        ok = deflateInto(z, sink, batch.constData(), size_t(rows) * rowBytes,
                         y == height ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&z);
    if (!ok)
        return QList<PngChunk>();
    sink.flush();
    chunks.append({kChunkEnd, QByteArray()});
    return chunks;
}

QByteArray writePng(const QImage& image, int zlibLevel, qint64 maxBytes)
{
    const QList<PngChunk> chunks = writePngChunks(image, zlibLevel, maxBytes);
    if (chunks.isEmpty())
        return QByteArray();
    // 8 bytes of signature, then 12 for each chunk's length, type and CRC.
    qint64 total = 8;
    for (const PngChunk& chunk : chunks)
        total += chunk.data.size() + 12;
    QByteArray out;
    out.reserve(int(total));
    out.append(pngSignature());
    for (const PngChunk& chunk : chunks)
        appendChunk(out, chunk.data, chunk.type);
    return out;
}
