#include "document/dfiledocument.h"

#include "app/appsettings.h"
#include "app/utils.h"
#include "document/dbrovix.h"
#include "document/dhost.h"
#include "document/imagedecode.h"
#include "document/pngchunkcontainer.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {
DFileDocument* g_currentFileDocument = nullptr;

// The decoder a file's bytes are meant for; none, to tell by content.
const char* pictureFormatOf(const QByteArray& bytes)
{
    return isJpegData(bytes) ? "JPG" : hasPngSignature(bytes) ? "PNG" : nullptr;
}

// The drawing's chunks of a PNG whose chunk list ends early at a damaged
// chunk (a picture chunk with a wrong check value): the walk goes on past
// every chunk whose length still fits and keeps the drawing's chunks whose
// check value is right, so that a damaged picture does not lose the drawing.
PngChunkContainer* drawingChunksBehindDamage(const QByteArray& bytes)
{
    auto* container = new PngChunkContainer;
    int pos = 8;
    ChunkRecord chunk;
    while (pos < bytes.size() && readChunkRecord(bytes, pos, chunk)) {
        if ((chunk.type == kChunkDom || chunk.type == kChunkResource) && chunk.crcOk())
            container->addChunk(chunk.data, chunk.type);
    }
    return container;
}

// The drawing chunks of a file as its chunk walk finds them.
struct DrawingChunks
{
    // The file holds a drawing, readable or not, or may hold one: a PNG
    // whose chunk list has a drawing chunk or is damaged before its end, or
    // a JPEG with a drawing chunk behind its end marker.
    bool present = false;
    // Every drawing chunk matches its check value.
    bool checksOk = true;
};

void checkWalk(const QByteArray& bytes, int pos, DrawingChunks& found)
{
    ChunkRecord chunk;
    while (pos < bytes.size() && readChunkRecord(bytes, pos, chunk)) {
        if (chunk.type == kChunkDom || chunk.type == kChunkResource) {
            found.present = true;
            found.checksOk = found.checksOk && chunk.crcOk();
        }
    }
}

DrawingChunks drawingChunksOf(const QByteArray& bytes)
{
    DrawingChunks found;
    if (hasPngSignature(bytes)) {
        int pos = 8;
        ChunkRecord chunk;
        while (pos < bytes.size() && readChunkRecord(bytes, pos, chunk)) {
            if (chunk.type == kChunkEnd)
                return found;
            if (chunk.type == kChunkDom || chunk.type == kChunkResource) {
                found.present = true;
                found.checksOk = found.checksOk && chunk.crcOk();
            } else if (!chunk.crcOk()) {
                // The picture is damaged: the drawing may still be whole
                // behind it.
                found.present = true;
                checkWalk(bytes, pos, found);
                return found;
            }
        }
        found.present = true;
        return found;
    }
    if (!isJpegData(bytes))
        return found;
    if (isBrovixJpeg(bytes)) {
        const int s = bytes.size();
        const qint32 count = qint32(bigEndianAt(bytes, s - 10));
        if (count >= 0 && count <= s - 10) {
            checkWalk(bytes.left(s - 10), s - 10 - count, found);
            if (found.present)
                return found;
        }
    }
    // End marker, chunk length, chunk type: a trailer whose count or mark
    // is damaged.
    for (int at = bytes.indexOf("bxMf"); at >= 6; at = bytes.indexOf("bxMf", at + 1)) {
        if (quint8(bytes.at(at - 6)) == 0xFF && quint8(bytes.at(at - 5)) == 0xD9) {
            found.present = true;
            found.checksOk = false;
        }
    }
    return found;
}
} // namespace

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
        // What was read of the document's first file stays known, so that a
        // later record of it cannot write that file over with less.
        if (document->fileDocument)
            m_readState = document->fileDocument->m_readState;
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
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        file.close();
    }
    // The file's picture decodes on a worker while its drawing is read.
    std::future<QImage> decoding = decodeImageLimitedLater(bytes, pictureFormatOf(bytes));
    DBrovix* doc = nullptr;
    QString failure;
    {
        // Told once below, with what is shown instead.
        const ReadFailureReport report;
        if (isJpegData(bytes)) {
            if (isBrovixJpeg(bytes)) {
                doc = new DBrovix(this, bytes);
                // No tree at all: a plain picture that happens to end so.
                if (!doc->treeFound()) {
                    delete doc;
                    doc = nullptr;
                }
            }
        } else if (hasPngSignature(bytes)) {
            std::unique_ptr<PngChunkContainer> container(PngChunkContainer::fromBytes(bytes));
            if (!container->hasDomChunk())
                container.reset(drawingChunksBehindDamage(bytes));
            if (container->hasDomChunk())
                doc = new DBrovix(this, *container);
        }
        failure = report.text();
    }
    const QImage image = decoding.get();
    delete m_picture;
    m_picture = image.isNull() ? nullptr : new QPixmap(QPixmap::fromImage(image));

    // Whatever is damaged, the user sees all that could be read and is told.
    // Only a document that holds everything the file held may later be
    // written over it: the file is never left with less than it had.
    QString message;
    const QString leftAsItIs = tr("Saving back will leave the file as it is.");
    const DrawingChunks drawing = drawingChunksOf(bytes);
    // A tree that reads may still have lost its background, or, not matching
    // its check value, come out empty beside a picture that shows more. An
    // empty tree that matches is a document without marks.
    const bool treeShowsAll = doc && !doc->readFailed() && !doc->backgroundLost()
        && (drawing.checksOk || !m_picture || !doc->elements.isEmpty());
    if (treeShowsAll && drawing.checksOk) {
        if (!m_picture) {
            message = tr("The picture saved with this Brovix document is damaged; the document is shown from "
                         "its own marks and background.");
            m_readState = ReadRecovered;
        }
    } else if (treeShowsAll) {
        message = tr("The drawing in this Brovix document does not match its check value and may be damaged; "
                     "it is shown as far as it could be read.")
            + QLatin1Char(' ') + leftAsItIs;
        m_readState = ReadPartly;
    } else if (doc || drawing.present) {
        if (doc && doc->readFailed())
            message = failure;
        else if (doc && doc->backgroundLost())
            message = tr("The background picture of this Brovix document could not be read.");
        else
            message = tr("Part of this file is damaged and could not be read.");
        if (m_picture) {
            // The saved picture shows every mark: more than a part of them.
            message += QLatin1Char('\n') + tr("The picture saved with it is shown instead; its marks are part of "
                                              "that picture.");
            if (doc) {
                doc->clearElements();
                delete doc;
                doc = nullptr;
            }
        } else {
            message += QLatin1Char('\n') + tr("Only what could be read is shown.");
        }
        message += QLatin1Char(' ') + leftAsItIs;
        m_readState = doc || m_picture ? ReadPartly : ReadNothing;
    } else if (!m_picture) {
        message = tr("This file holds no picture and no Brovix document that can be read.") + QLatin1Char(' ')
                  + leftAsItIs;
        m_readState = ReadNothing;
    }
    m_document = doc;
    if (!m_document) {
        m_document = new DBrovix(this, doGivenPicture, m_picture);
        m_document->setTitle(m_title);
    }
    if (!message.isEmpty()) {
        writeLog(QStringLiteral("Reading ") + path + QStringLiteral(": ") + message);
        DocumentHost::instance()->showMessage(message);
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

QImage DFileDocument::takeHeldPicture()
{
    const QImage held = m_picture ? m_picture->toImage() : QImage();
    delete m_picture;
    m_picture = nullptr;
    return held;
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
    return beginSave(pixmap()->toImage());
}

std::shared_ptr<DFileWrite> DFileDocument::beginSave(const QImage& rendered)
{
    const std::shared_ptr<DFileWrite> write = beginEmptySave();
    if (!write)
        return nullptr;
    write->content = document()->fileContent(rendered);
    setPreviewFrom(rendered);
    return write;
}

std::shared_ptr<DFileWrite> DFileDocument::beginEmptySave()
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
    return write;
}

void DFileDocument::setPreviewFrom(const QImage& picture)
{
    if (picture.isNull())
        return;
    // Sampled, not filtered: a few thousand pixels, made in no time.
    const int width = qBound(1, qRound(picture.width() * double(previewHeight) / picture.height()), 4096);
    m_preview = picture.scaled(width, previewHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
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

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* why)
{
    QSaveFile file(path);
    bool ok = !bytes.isEmpty();
    // Unbuffered, so that a short write (a full disk) shows here instead of
    // vanishing in the flush at commit().
    if (ok)
        ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // A write that falls short reports no error of its own; the next one
    // meets it and says why.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        ok = n > 0;
        done += qMax<qint64>(n, 0);
    }
    if (ok)
        ok = file.commit();
    if (!ok && why) {
        *why = file.errorString();
        // The save file tells only that the file is not writable; the
        // system says why (a read-only file system, no permission).
        if (file.error() == QFileDevice::WriteError && QFileInfo::exists(path)
            && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
            *why = QString::fromLocal8Bit(strerror(errno));
        if (bytes.isEmpty())
            *why = DFileDocument::tr("there was nothing to write");
        else if (why->isEmpty() || file.error() == QFileDevice::NoError)
            *why = DFileDocument::tr("the file could not be written");
    }
    // Read before this: cancelling puts a text of its own in its place.
    if (!ok)
        file.cancelWriting();
    return ok;
}

void DFileWrite::run()
{
    const QByteArray bytes = content.bytes(png);
    // Encoded: nothing needs the full-size picture any longer.
    content.rendered = QImage();
    makePathForFile(path);
    written = writeFileWhole(path, bytes, &error);
}

QString DFileDocument::errorString() const
{
    return m_error;
}

QPixmap DFileDocument::openImageFile(const QString& path)
{
    return pictureFromRead(path, readImageFile(path));
}

DFileDocument::ReadImage DFileDocument::readImageFile(const QString& path)
{
    ReadImage read;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        read.opened = true;
        bytes = file.readAll();
    }
    read.image = decodeImageLimited(bytes, pictureFormatOf(bytes));
    read.decodedSize = read.image.size();
    return read;
}

QPixmap DFileDocument::pictureFromRead(const QString& path, ReadImage read)
{
    if (read.opened)
        writeLog(QStringLiteral("Open file name ") + path);
    writeLog(QStringLiteral("pix size") + QString::number(qMax(0, read.decodedSize.width()))
             + QString::number(qMax(0, read.decodedSize.height())));
    return QPixmap::fromImage(std::move(read.image));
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
