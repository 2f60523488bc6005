#pragma once

#include <QByteArray>
#include <QImage>

#include <future>

// Decodes a picture from bytes (format by content, or the given one),
// refusing pictures whose header declares more pixels than the pixel limit or
// more bytes (width x height x bytes a pixel) than the byte limit, so that a
// hostile header cannot make us allocate gigabytes.
QImage decodeImageLimited(const QByteArray& bytes, const char* format = nullptr);
// The same on a worker thread, started now; where no thread can be started,
// the picture is decoded when the result is asked for.
std::future<QImage> decodeImageLimitedLater(const QByteArray& bytes, const char* format = nullptr);

// The PNG bytes a decoder may see: the whole chunks up to the first one
// whose declared length runs past the bytes that remain (or to the end
// chunk), without the drawing's private chunks, closed by an end chunk. A
// hostile length can then never make a decoder allocate for bytes that are
// not there. Bytes without a PNG signature come back as they are.
QByteArray wholePngChunks(const QByteArray& bytes);

// What a decoded picture of that size and format takes in memory.
qint64 decodedBytesFor(const QSize& size, QImage::Format format);
// The byte limit, four bytes for each pixel the pixel limit allows.
qint64 maxDecodedBytes();
qint64 maxDecodedPixels();
void setMaxDecodedPixels(qint64 pixels);
