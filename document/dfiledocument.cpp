#include "document/dfiledocument.h"

#include "app/appsettings.h"
#include "app/utils.h"
#include "document/dbrovix.h"
#include "document/imagedecode.h"
#include "document/pngchunkcontainer.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {
DFileDocument* g_currentFileDocument = nullptr;
}

DFileDocument::DFileDocument(const QPixmap& picture) : m_title(tr("Untitled Image"))
{
    m_picture = new QPixmap(picture);
    m_document = new DBrovix(this, doGivenPicture, &picture);
    m_document->setTitle(m_title);
}

DFileDocument::DFileDocument() : m_title(tr("New Brovix")), m_blank(true)
{
}

DFileDocument::DFileDocument(DBrovix* document, const QString& path)
    : m_document(document), m_path(path)
{
    if (document) {
        m_title = document->title();
        document->fileDocument = this;
    }
}

DFileDocument::DFileDocument(const QString& path, int unused)
{
    Q_UNUSED(unused);
    if (isImageFileName(path)) {
        m_title = titleFromPath(path);
        loadFile(path);
    } else {
        m_title = tr("New Brovix");
    }
}

DFileDocument::~DFileDocument()
{
    if (g_currentFileDocument == this)
        g_currentFileDocument = nullptr;
    delete m_picture;
    delete m_document;
}

DBrovix* DFileDocument::document()
{
    if (m_document)
        return m_document;
    if (!m_path.isEmpty()) {
        loadFile(m_path);
        if (m_document)
            return m_document;
        // The file is gone: callers still need a document to show.
    }
    if (m_picture) {
        m_document = new DBrovix(this, doHeldPicture, m_picture);
        m_document->setTitle(m_title);
    } else {
        m_document = new DBrovix(this, doBlank, nullptr);
        m_document->setTitle(tr("New Brovix"));
    }
    return m_document;
}

void DFileDocument::loadFile(const QString& path)
{
    if (!isImageFileName(path) || !QFileInfo::exists(path))
        return;
    QFile file(path);
    QImage image;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        if (isJpegData(bytes)) {
            image = decodeImageLimited(bytes, "JPG");
            if (isBrovixJpeg(bytes)) {
                auto* doc = new DBrovix(this, bytes);
                // No tree at all: a plain picture that happens to end so.
                if (!doc->treeFound()) {
                    delete doc;
                    doc = nullptr;
                }
                m_document = doc;
            }
        } else if (hasPngSignature(bytes)) {
            image = decodeImageLimited(bytes, "PNG");
            PngChunkContainer* container = PngChunkContainer::fromBytes(bytes);
            if (container->hasDomChunk())
                m_document = new DBrovix(this, *container);
            delete container;
        } else {
            image = decodeImageLimited(bytes);
        }
    }
    delete m_picture;
    m_picture = image.isNull() ? nullptr : new QPixmap(QPixmap::fromImage(image));
    if (!m_document) {
        m_document = new DBrovix(this, doGivenPicture, m_picture);
        m_document->setTitle(m_title);
    }
}

QPixmap* DFileDocument::pixmap()
{
    if (m_picture)
        return m_picture;
    if (!m_saved) {
        m_picture = new QPixmap(100, 100);
        m_picture->fill(Qt::white);
        return m_picture;
    }
    const QString source = isImageFileName(m_path) ? m_path : pngPathFor(m_path);
    m_picture = new QPixmap(QPixmap::fromImage(decodeImageLimited([&source] {
        QFile f(source);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }())));
    return m_picture;
}

void DFileDocument::setPixmap(const QPixmap& pixmap)
{
    // Copied first: the caller may hand back the picture held here.
    QPixmap* copy = new QPixmap(pixmap);
    delete m_picture;
    m_picture = copy;
}

const QString& DFileDocument::title() const
{
    return m_title;
}

void DFileDocument::setTitle(const QString& title)
{
    m_title = title;
    if (m_document)
        m_document->setTitle(title);
}

const QString& DFileDocument::path() const
{
    return m_path;
}

bool DFileDocument::isSaved() const
{
    return m_saved;
}

void DFileDocument::releaseDocument()
{
    m_document = nullptr;
}

void DFileDocument::adoptDocument(DBrovix* document)
{
    m_document = document;
    if (document)
        document->fileDocument = this;
}

bool DFileDocument::isNew() const
{
    return m_blank;
}

bool DFileDocument::save()
{
    const std::shared_ptr<DFileWrite> write = beginSave();
    if (!write)
        return false;
    write->run();
    return finishSave(*write);
}

std::shared_ptr<DFileWrite> DFileDocument::beginSave()
{
    m_error.clear();
    const bool jpeg = hasJpegExtension(m_path);
    if (m_path.isEmpty() || (!jpeg && !hasPngExtension(m_path))) {
        m_error = tr("Documents can only be saved as .jpg, .jpeg or .png files.");
        return nullptr;
    }
    auto write = std::make_shared<DFileWrite>();
    write->path = m_path;
    write->png = !jpeg;
    DBrovix* doc = document();
    write->content = doc->fileContent(*pixmap());
    return write;
}

bool DFileDocument::finishSave(const DFileWrite& write)
{
    if (!write.written) {
        m_error = write.error;
        qWarning().noquote() << "could not write document file" << write.path << m_error;
        return false;
    }
    m_saved = true;
    qDebug().noquote() << "saving lastdoc to qsettings with filename: " + QLatin1Char('"') + write.path + QLatin1Char('"');
    AppSettings::instance()->setLastDoc(write.path);
    return true;
}

void DFileWrite::run()
{
    const QByteArray bytes = content.bytes(png);
    makePathForFile(path);
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count
    // instead of vanishing in the flush at commit().
    written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit();
    if (!written)
        error = file.errorString();
}

QString DFileDocument::errorString() const
{
    return m_error;
}

QPixmap DFileDocument::openImageFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        writeLog(QStringLiteral("Open file name ") + path);
        bytes = file.readAll();
    }
    const char* format = isJpegData(bytes) ? "JPG" : hasPngSignature(bytes) ? "PNG" : nullptr;
    const QPixmap picture = QPixmap::fromImage(decodeImageLimited(bytes, format));
    writeLog(QStringLiteral("pix size") + QString::number(picture.width()) + QString::number(picture.height()));
    return picture;
}

QString DFileDocument::titleFromPath(const QString& path)
{
    QString result = tr("Untitled File");
    const int i = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (i > 0)
        result = path.mid(i + 1);
    const int dot = result.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        result = result.left(dot);
    return result;
}

QString DFileDocument::dateTitle()
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("M/d/yy h:mm AP"));
}

QString DFileDocument::pngPathFor(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + QStringLiteral(".png");
    return path.left(dot) + QStringLiteral(".png");
}

DFileDocument* DFileDocument::currentFileDocument()
{
    return g_currentFileDocument;
}

void DFileDocument::setCurrentFileDocument(DFileDocument* fileDocument)
{
    g_currentFileDocument = fileDocument;
}
