#include "canvas/adownloader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "app/utils.h"

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The address's own name only tells the extension and a readable stem; the
// stem is rebuilt from letters, digits, '-' and '_' so that nothing in it can
// steer where the file goes or what it looks like.
QString ourNameFor(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = name.mid(dot + 1).toLower();
    QString stem;
    for (const QChar c : name.left(dot)) {
        if (stem.size() >= 64)
            break;
        stem += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
                    ? c
                    : QLatin1Char('_');
    }
    if (stem.isEmpty())
        stem = QStringLiteral("image");
    return stem + QLatin1Char('.') + extension;
}

// What the body may be sent as: the network layer leaves it compressed once we
// ask for the encodings ourselves, and we inflate what it is.
enum class BodyEncoding { Plain, Inflated, Unknown };

BodyEncoding bodyEncodingOf(const QByteArray &header)
{
    const QByteArray coding = header.trimmed().toLower();
    if (coding.isEmpty() || coding == "identity")
        return BodyEncoding::Plain;
    if (coding == "gzip" || coding == "x-gzip" || coding == "deflate")
        return BodyEncoding::Inflated;
    return BodyEncoding::Unknown;
}

} // namespace

// One zlib stream, gzip or zlib framed as the header found in it says.
struct ADownloader::Inflater
{
    Inflater()
    {
        ok = inflateInit2(&stream, MAX_WBITS + 32) == Z_OK;
    }
    ~Inflater()
    {
        if (ok)
            inflateEnd(&stream);
    }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    z_stream stream = {};
    bool ok = false;
    bool ended = false;
};

ADownloader::ADownloader(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager), m_idle(new QTimer(this))
{
    m_idle->setSingleShot(true);
    m_idle->setInterval(IdleTimeoutMs);
    connect(m_idle, &QTimer::timeout, this, [this] {
        qDebug() << "ADownloader: no progress for" << IdleTimeoutMs << "ms";
        stopWith(tr("The image was not downloaded: its server sent nothing for %1 seconds.")
                     .arg(IdleTimeoutMs / 1000));
    });
}

ADownloader::~ADownloader()
{
    closeFile(false);
    // Replies still running belong to the manager; it goes with them later.
    m_manager->deleteLater();
}

QString ADownloader::downloadFolderPath()
{
    return dataFolderPath() + QStringLiteral("downloads/");
}

QString ADownloader::localNameFor(const QString &address)
{
    const QUrl url(address.trimmed());
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return QString();
    const QString path = url.path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name == QLatin1String(".") || name == QLatin1String("..") || !isValidFileName(name)
        || !isImageFileName(name))
        return QString();
    return ourNameFor(name);
}

void ADownloader::download(const QString &address)
{
    const QString name = localNameFor(address);
    if (name.isEmpty()) {
        qDebug() << "ADownloader: not an image address:" << address;
        QTimer::singleShot(0, this, [this] { fail(); });
        return;
    }

    const QString folder = downloadFolderPath();
    if (ensureDataFolder() && !QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    }
    const QString path = folder + name;
    // A new file every time: whatever had the name before (an earlier
    // download, or a link planted to point elsewhere) is removed, not
    // written through.
    QFile::remove(path);
    m_path = path;
    m_file = new QFile(path, this);
    // Unnamed until it is whole: a download that ends any other way, the
    // program killed among them, leaves nothing in the folder.
    const int unnamed = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    m_unnamed = unnamed >= 0 && m_file->open(unnamed, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (!m_unnamed && unnamed >= 0)
        ::close(unnamed);
    if (!m_unnamed && !m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qDebug() << "ADownloader: cannot create" << path << m_file->errorString();
        delete m_file;
        m_file = nullptr;
        QTimer::singleShot(0, this, [this] { fail(); });
        return;
    }

    connect(m_manager, &QNetworkAccessManager::finished, this, &ADownloader::onFinished);
    get(QUrl(address.trimmed()));
}

void ADownloader::get(const QUrl &url)
{
    // Redirects are followed here, hop by hop: the network layer's own
    // following stops after two or three hops with neither the picture nor an
    // error, and every hop has to be checked anyway.
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Named here, the network layer hands the body over as sent: its own
    // inflating would hold all of a small body's gigabytes at once.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    m_inflater.reset();
    m_encodingKnown = false;
    m_reply = m_manager->get(request);
    // The network layer stops reading from the server while this much waits
    // for us, so a fast or endless body never piles up in memory.
    m_reply->setReadBufferSize(ReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &ADownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ADownloader::onReplyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, m_idle, qOverload<>(&QTimer::start));
    m_idle->start();
}

bool ADownloader::followRedirect(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status >= 400 || location.isEmpty())
        return false;
    const QUrl from = reply->url();
    const QUrl target = from.resolved(location);
    // Only on to http or https, and never from https down to http.
    const bool downgrade = from.scheme().toLower() == QLatin1String("https")
                           && target.scheme().toLower() != QLatin1String("https");
    if (!isWebScheme(target) || downgrade || m_redirectsLeft <= 0) {
        qDebug() << "ADownloader: redirect refused:" << from.toString() << "->" << target.toString();
        return false;
    }
    --m_redirectsLeft;
    reply->deleteLater();
    get(target);
    return true;
}

void ADownloader::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    m_idle->start();
    // Bodies of error pages and redirects are never the picture.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_file || !m_file->isOpen() || status < 200 || status >= 300)
        return;
    writeBody(bytes);
}

bool ADownloader::writeBody(const QByteArray &bytes)
{
    if (!m_encodingKnown) {
        m_encodingKnown = true;
        const QByteArray coding = m_reply->rawHeader("Content-Encoding");
        switch (bodyEncodingOf(coding)) {
        case BodyEncoding::Plain:
            break;
        case BodyEncoding::Inflated:
            m_inflater.reset(new Inflater);
            if (m_inflater->ok)
                break;
            Q_FALLTHROUGH();
        case BodyEncoding::Unknown:
            qDebug() << "ADownloader: body encoding not read:" << coding;
            stopWith(tr("The image was not downloaded: its server sent it in a form that cannot be read."));
            return false;
        }
    }
    if (!m_inflater)
        return writeCapped(bytes.constData(), bytes.size());

    // A step of output at a time, each written before the next: a few
    // compressed bytes may stand for gigabytes.
    static constexpr int StepBytes = 64 * 1024;
    char out[StepBytes];
    z_stream &z = m_inflater->stream;
    // Whatever follows the end of the stream is not the picture's.
    if (m_inflater->ended)
        return true;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    // A full step may leave output inside the stream with no input left.
    do {
        z.next_out = reinterpret_cast<Bytef *>(out);
        z.avail_out = StepBytes;
        const int result = inflate(&z, Z_NO_FLUSH);
        if (!writeCapped(out, StepBytes - qint64(z.avail_out)))
            return false;
        if (result == Z_STREAM_END) {
            m_inflater->ended = true;
            break;
        }
        if (result == Z_BUF_ERROR)
            break;
        if (result != Z_OK) {
            qDebug() << "ADownloader: compressed body is damaged:" << result;
            stopWith(tr("The image was not downloaded: its server sent damaged data."));
            return false;
        }
    } while (z.avail_in > 0 || z.avail_out == 0);
    return true;
}

bool ADownloader::writeCapped(const char *data, qint64 size)
{
    m_received += size;
    if (m_received > MaxBytes) {
        stopWith(tr("The image was not downloaded: it is larger than %1 MB.").arg(MaxBytes / (1024 * 1024)));
        return false;
    }
    if (size > 0)
        m_file->write(data, size);
    return true;
}

void ADownloader::onFinished(QNetworkReply *reply)
{
    if (reply != m_reply || m_done)
        return;
    m_idle->stop();
    if (reply->error() == QNetworkReply::NoError && followRedirect(reply))
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        qDebug() << "ADownloader:" << reply->errorString() << status;
        closeFile(true);
        fail();
        return;
    }
    qDebug() << "file is downloaded successfully.";
    if (!m_file || !m_file->isOpen()) {
        fail();
        return;
    }
    onReadyRead();
    const QString path = m_path;
    bool written = m_file->error() == QFileDevice::NoError && m_file->flush();
    if (written && m_unnamed)
        written = nameFile();
    closeFile(false);
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!written || !reader.canRead()) {
        qDebug() << "ADownloader: not a picture:" << reply->url().toString();
        QFile::remove(path);
        fail();
        return;
    }
    m_done = true;
    emit fileReady(path);
    deleteLater();
}

void ADownloader::onReplyFinished()
{
    // A hop that a redirect has left behind has nothing more to say.
    if (sender() && sender() != m_reply)
        return;
    // Normally the manager has reported first; never leave the caller
    // waiting should the order differ.
    if (!m_done && m_reply)
        onFinished(m_reply);
    if (m_done && m_file && m_file->isOpen())
        closeFile(false);
}

void ADownloader::cancel()
{
    stopWith(QString());
}

void ADownloader::stopWith(const QString &why)
{
    if (m_done)
        return;
    m_idle->stop();
    // Forgotten first: the abort reports the reply finished at once, and
    // nothing of it may be taken for the end of the download.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    closeFile(true);
    if (!why.isEmpty())
        emit stopped(why);
    fail();
}

void ADownloader::fail()
{
    if (m_done)
        return;
    m_done = true;
    emit errorReceived();
    deleteLater();
}

bool ADownloader::nameFile()
{
    // Whatever took the name meanwhile goes, as at the start.
    QFile::remove(m_path);
    const QByteArray handlePath = "/proc/self/fd/" + QByteArray::number(m_file->handle());
    if (::linkat(AT_FDCWD, handlePath.constData(), AT_FDCWD, QFile::encodeName(m_path).constData(), AT_SYMLINK_FOLLOW)
        != 0) {
        qDebug() << "ADownloader: cannot name" << m_path << strerror(errno);
        return false;
    }
    m_unnamed = false;
    return true;
}

void ADownloader::closeFile(bool remove)
{
    if (!m_file)
        return;
    m_file->close();
    delete m_file;
    m_file = nullptr;
    // An unnamed file goes with its closing.
    if (remove && !m_unnamed)
        QFile::remove(m_path);
}
