#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtGlobal>

// One chunk of a PNG as the writer made it (no length or CRC yet).
struct PngChunk
{
    quint32 type = 0;
    QByteArray data;
};

// The chunks of a PNG of the image (IHDR, IDAT..., IEND): 8-bit RGB, or RGBA
// when the image has an alpha channel, every row "Up"-filtered and deflated
// at the given zlib level (0 to 9, or -1 for zlib's default). Lossless: any
// reader gets the pixels back. Empty for a null image, and as soon as the
// deflated pixels pass maxBytes when that is not negative.
QList<PngChunk> writePngChunks(const QImage& image, int zlibLevel, qint64 maxBytes = -1);
// The same as a whole PNG file.
QByteArray writePng(const QImage& image, int zlibLevel, qint64 maxBytes = -1);

// The zlib level of the rendered picture in a document's PNG form: the
// lowest, which keeps a 4K screenshot's save well within 300 ms while the
// file is a fifteenth of the uncompressed one.
constexpr int kRenderedPngLevel = 1;
