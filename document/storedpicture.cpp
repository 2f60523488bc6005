#include "document/storedpicture.h"

#include "document/pngchunkcontainer.h"
#include "document/pngwriter.h"

#include <QThreadPool>

QByteArray encodeStoredPicture(const QImage& image)
{
    const QByteArray jpg = encodeJpg(image);
    if (jpg.isEmpty())
        return writePng(image, -1);
    // Compared with a PNG at zlib's default level: against an uncompressed
    // one JPEG would almost always win and a screenshot would lose detail
    // at every save. Only a PNG no longer than the JPEG is kept (a tie goes
    // to PNG), so one whose pixels alone pass that length stops there.
    const QByteArray png = writePng(image, -1, jpg.size());
    if (!png.isEmpty() && png.size() <= jpg.size())
        return png;
    return jpg;
}

StoredPicture::StoredPicture(const QImage& image) : m_image(image)
{
}

std::shared_ptr<StoredPicture> StoredPicture::fromBytes(const QByteArray& bytes)
{
    std::shared_ptr<StoredPicture> stored(new StoredPicture);
    stored->m_bytes = bytes;
    stored->m_encoded = true;
    return stored;
}

QByteArray StoredPicture::bytes()
{
    QMutexLocker lock(&m_mutex);
    if (!m_encoded) {
        m_bytes = encodeStoredPicture(m_image);
        m_encoded = true;
        m_image = QImage();
    }
    return m_bytes;
}

bool StoredPicture::isEncoded() const
{
    QMutexLocker lock(&m_mutex);
    return m_encoded;
}

void StoredPicture::encodeSoon(const std::shared_ptr<StoredPicture>& picture)
{
    if (!picture || picture->isEncoded())
        return;
    QThreadPool::globalInstance()->start([picture] { picture->bytes(); });
}
