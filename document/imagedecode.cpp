#include "document/imagedecode.h"

#include "document/pngchunkcontainer.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Two 8K screens side by side with room to spare.
qint64 g_maxPixels = qint64(1) << 27;
} // namespace

QByteArray wholePngChunks(const QByteArray& bytes)
{
    if (!hasPngSignature(bytes))
        return bytes;
    QByteArray out = pngSignature();
    bool whole = true;
    qint64 pos = 8;
    while (bytes.size() - pos >= 12) {
        const quint32 length = bigEndianAt(bytes, int(pos));
        if (length > 0x7FFFFFFFu || qint64(length) > bytes.size() - pos - 12)
            break;
        const quint32 type = bigEndianAt(bytes, int(pos + 4));
        const int size = int(length) + 12;
        // The drawing's own chunks mean nothing to a picture decoder.
        if (type == kChunkDom || type == kChunkResource)
            whole = false;
        else
            out.append(bytes.constData() + pos, size);
        pos += size;
        if (type == kChunkEnd)
            return whole ? bytes.left(int(pos)) : out;
    }
    out.append(pngEndChunk());
    return out;
}

QImage decodeImageLimited(const QByteArray& bytes, const char* format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(wholePngChunks(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format ? QByteArray(format) : QByteArray());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * qint64(size.height()) > g_maxPixels)
        return QImage();
    // Deep pictures (16 bits a channel) take twice the memory for the same
    // pixels: the limit is on what the decoder allocates.
    if (size.isValid() && decodedBytesFor(size, reader.imageFormat()) > maxDecodedBytes())
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

std::future<QImage> decodeImageLimitedLater(const QByteArray& bytes, const char* format)
{
    return std::async(std::launch::async | std::launch::deferred,
                      [bytes, format] { return decodeImageLimited(bytes, format); });
}

qint64 decodedBytesFor(const QSize& size, QImage::Format format)
{
    // A format the header does not tell is decoded to 32 bits a pixel.
    const int bits = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return (qint64(size.width()) * qint64(size.height()) * qMax(bits, 1) + 7) / 8;
}

qint64 maxDecodedBytes()
{
    // As many pixels as the limit allows, at 32 bits each.
    return g_maxPixels * 4;
}

qint64 maxDecodedPixels()
{
    return g_maxPixels;
}

void setMaxDecodedPixels(qint64 pixels)
{
    g_maxPixels = pixels;
}
