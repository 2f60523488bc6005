#include "document/storedpicture.h"

#include "app/utils.h"
#include "document/pngchunkcontainer.h"
#include "document/pngwriter.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

namespace {

// Each set-aside picture holds a descriptor: a document of many pasted
// pictures keeps the rest in memory rather than leave the program none to
// open files and connections with.
const int kMostSetAside = 64;
std::atomic<int> g_setAside {0};

// A file without a name in the folder, open for this process alone: no
// other process can reach, change or swap it, so what is read back is what
// was written. -1 when the folder cannot have one.
int unnamedFileIn(const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(folder);
    int fd;
    do
        fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

StoredPicture::StoredPicture(const QImage& image) : m_image(image)
{
}

StoredPicture::~StoredPicture()
{
    closeFile();
}

void StoredPicture::closeFile()
{
    if (m_file < 0)
        return;
    ::close(m_file);
    m_file = -1;
    --g_setAside;
}

std::shared_ptr<StoredPicture> StoredPicture::fromBytes(const QByteArray& bytes, const QImage& image)
{
    std::shared_ptr<StoredPicture> stored(new StoredPicture);
    stored->m_bytes = bytes;
    stored->m_encoded = true;
    stored->m_image = image;
    if (!bytes.isEmpty()) {
        // Written on a worker: the reading of the document waits for no disk.
        const std::weak_ptr<StoredPicture> later = stored;
        QThreadPool::globalInstance()->start([later] {
            if (const std::shared_ptr<StoredPicture> picture = later.lock()) {
                QMutexLocker lock(&picture->m_mutex);
                picture->setAside();
                if (picture->m_file < 0)
                    picture->m_image = QImage();
            }
        });
    }
    return stored;
}

QByteArray StoredPicture::bytes()
{
    QMutexLocker lock(&m_mutex);
    if (!m_encoded) {
        m_bytes = encodeStoredPicture(m_image);
        m_encoded = true;
        const QByteArray encoded = m_bytes;
        setAside();
        if (m_file < 0)
            m_image = QImage();
        return encoded;
    }
    if (m_file < 0)
        return m_bytes;
    const QByteArray back = readBack();
    if (!back.isNull()) {
        letGoOfUnsharedPicture();
        return back;
    }
    // The file failed us: the bytes come again from the picture, and stay in
    // memory from now on.
    closeFile();
    if (!m_image.isNull())
        m_bytes = encodeStoredPicture(m_image);
    m_lost = m_bytes.isEmpty();
    m_image = QImage();
    return m_bytes;
}

bool StoredPicture::isLost() const
{
    QMutexLocker lock(&m_mutex);
    return m_lost;
}

void StoredPicture::setAside()
{
    if (m_file >= 0 || m_bytes.isEmpty())
        return;
    if (++g_setAside > kMostSetAside) {
        --g_setAside;
        return;
    }
    for (const QString& folder : {dataFolderPath(), QDir::tempPath()}) {
        const int fd = unnamedFileIn(folder);
        if (fd < 0)
            continue;
        if (writeAll(fd, m_bytes)) {
            m_file = fd;
            m_fileSize = m_bytes.size();
            m_bytes = QByteArray();
            letGoOfUnsharedPicture();
            return;
        }
        // Full, most likely: the next folder may have room.
        ::close(fd);
    }
    --g_setAside;
}

QByteArray StoredPicture::readBack() const
{
    QByteArray out(int(m_fileSize), Qt::Uninitialized);
    qint64 done = 0;
    while (done < m_fileSize) {
        const ssize_t n = ::pread(m_file, out.data() + done, size_t(m_fileSize - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return QByteArray();
        done += n;
    }
    return out;
}

void StoredPicture::letGoOfUnsharedPicture()
{
    // Held by nobody else, it would be a second full-size copy; the document
    // has a new picture and this stored form serves no later save.
    if (m_image.isDetached())
        m_image = QImage();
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
