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
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

qint64 maxDecodedPixels()
{
    return g_maxPixels;
}

void setMaxDecodedPixels(qint64 pixels)
{
    g_maxPixels = pixels;
}
