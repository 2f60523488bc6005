#pragma once

#include <QByteArray>
#include <QImage>

// Decodes a picture from bytes (format by content, or the given one),
// refusing pictures whose declared size exceeds the pixel limit so that a
// hostile header cannot make us allocate gigabytes.
QImage decodeImageLimited(const QByteArray& bytes, const char* format = nullptr);

qint64 maxDecodedPixels();
void setMaxDecodedPixels(qint64 pixels);
