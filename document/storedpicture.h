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
// taken as it is from the file the picture was read from. Between saves
// the bytes wait in a file of the process's own that has no name (in the
// data folder, else the temp folder), out of resident memory; only where
// no such file can be written do they stay in memory.
class StoredPicture
{
public:
    explicit StoredPicture(const QImage& image);
    // `image` is the picture decoded from `bytes`, to encode again should
    // the set-aside bytes ever fail to read back.
    static std::shared_ptr<StoredPicture> fromBytes(const QByteArray& bytes, const QImage& image = QImage());
    ~StoredPicture();
    StoredPicture(const StoredPicture&) = delete;
    StoredPicture& operator=(const StoredPicture&) = delete;

    // The first call encodes; a call meanwhile on another thread waits for
    // that encoding rather than making a second.
    QByteArray bytes();
    bool isEncoded() const;
    // True once the set-aside bytes failed to read back with no picture
    // left to encode again: bytes() is empty from then on.
    bool isLost() const;
    // Starts the encoding on a worker thread unless it is done (or the
    // picture is null), so that a later bytes() finds it ready sooner.
    static void encodeSoon(const std::shared_ptr<StoredPicture>& picture);

private:
    StoredPicture() = default;
    // With m_mutex held.
    void setAside();
    void closeFile();
    QByteArray readBack() const;
    void letGoOfUnsharedPicture();

    mutable QMutex m_mutex;
    // Kept, while the document shares it, only to encode again.
    QImage m_image;
    QByteArray m_bytes;
    int m_file = -1;
    qint64 m_fileSize = 0;
    bool m_encoded = false;
    bool m_lost = false;
};
