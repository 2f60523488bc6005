#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a picture from bytes (format by content, or the given one),
// refusing pictures whose declared size exceeds the pixel limit so that a
// hostile header cannot make us allocate gigabytes.
QImage decodeImageLimited(const QByteArray& bytes, const char* format = nullptr);

// The PNG bytes a decoder may see: the whole chunks up to the first one
// whose declared length runs past the bytes that remain (or to the end
// chunk), without the drawing's private chunks, closed by an end chunk. A
// hostile length can then never make a decoder allocate for bytes that are
// not there. Bytes without a PNG signature come back as they are.
QByteArray wholePngChunks(const QByteArray& bytes);

qint64 maxDecodedPixels();
void setMaxDecodedPixels(qint64 pixels);
