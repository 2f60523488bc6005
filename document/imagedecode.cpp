#include "document/imagedecode.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Two 8K screens side by side with room to spare.
qint64 g_maxPixels = qint64(1) << 27;
} // namespace

QImage decodeImageLimited(const QByteArray& bytes, const char* format)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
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
