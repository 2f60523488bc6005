#pragma once

#include <QByteArray>
#include <QImage>
#include <QMutex>

#include <memory>

// The bytes a document file stores for a background picture: the JPEG at
// quality 85 when it is strictly smaller than the PNG (writePng at zlib's
// default level), otherwise that PNG. The PNG is given up as soon as it
// grows past the JPEG, so a photo costs a fraction of a full PNG encoding.
// Safe on any thread.
QByteArray encodeStoredPicture(const QImage& image);

// One background picture's stored form, worked out once and then shared:
// by whichever save first needs it, on whatever thread runs that save, or
// taken as it is from the file the picture was read from.
class StoredPicture
{
public:
    explicit StoredPicture(const QImage& image);
    static std::shared_ptr<StoredPicture> fromBytes(const QByteArray& bytes);

    // The first call encodes; a call meanwhile on another thread waits for
    // that encoding rather than making a second.
    QByteArray bytes();
    bool isEncoded() const;
    // Starts the encoding on a worker thread unless it is done (or the
    // picture is null), so that a later bytes() finds it ready sooner.
    static void encodeSoon(const std::shared_ptr<StoredPicture>& picture);

private:
    StoredPicture() = default;

    mutable QMutex m_mutex;
    QImage m_image;
    QByteArray m_bytes;
    bool m_encoded = false;
};
