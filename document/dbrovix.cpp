/*
 * Holds a document's elements, bounds, background and file record, and carries them through
 * reading, editing, note upload, sharing and export. The reading constructors share one path:
 * initRead sets starting values, the chunks fill the document, and finishRead checks the frame and
 * reports a failure. Adding or removing an element calls markDirty, which raises a revision that a
 * finished upload is compared with. The current document, the view size, the pending read
 * complaint and its destination are globals, shared between documents.
 */
#include "document/dbrovix.h"

#include "app/utils.h"
#include "document/actcrop.h"
#include "document/actresize.h"
#include "document/delement.h"
#include "document/dfiledocument.h"
#include "document/dhost.h"
#include "document/doclimits.h"
#include "document/pngchunkcontainer.h"
#include "document/limage.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QGraphicsItem>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace {

DBrovix* g_currentDocument = nullptr;
double g_fallbackScaleFactor = 1.0;
QSizeF g_shownViewSize;

// A factor the program itself can arrive at (the document's larger side
// over the view's); a stored one outside this, from a damaged or foreign
// file, would give marks of negative, vanishing or endless size.
const double largestScaleFactor = 64.0;

bool saneScaleFactor(double factor)
{
    // Both ends are allowed, and a NaN fails both comparisons, so it is refused as well.
    return factor >= 0.25 && factor <= largestScaleFactor;
}
QString g_domError;
// Null means that a failure is shown to the user; otherwise the text goes to the string pointed
// to.
QString* g_failureReport = nullptr;

} // namespace

DBrovix::DBrovix(DFileDocument* owner, DocumentOrigin origin, const QPixmap* picture)
    : fileDocument(owner), bounds(0, 0, 1024, 1024), origin(origin)
{
    m_title = productNameString();
    creatorVersion = DocumentHost::instance()->versionString();
    creatorName = QStringLiteral("brovix-win32");
    // The newest document becomes the current one, also while it is still being read.
    g_currentDocument = this;
    DocumentHost::instance()->recordSession();
    if (picture) {
        // The picture is both an ordinary element, first in the list, and the background pointer,
        // and its frame replaces the default bounds.
        m_background = new LImage(*picture);
        elements.append(m_background);
        bounds = m_background->boundingRect();
        dirty = true;
    }
}

DBrovix::DBrovix(DFileDocument* owner, const QByteArray& jpegFileBytes)
{
    initRead(owner);
    const int s = jpegFileBytes.size();
    bool ok = true;
    if (s >= 10) {
        // A length stands ten bytes before the end and counts the chunk bytes in front of it. With
        // 5000 bytes and a length of 1200, reading starts at 5000 - 10 - 1200 = 3790 and takes
        // 1200 bytes. A length beyond the file is cut to what is there. A negative length, or a
        // file under ten bytes, reads nothing and does not count as a failure.
        const qint32 L = qint32(bigEndianAt(jpegFileBytes, s - 10));
        if (L >= 0) {
            const qint64 start = qMax<qint64>(0, qint64(s) - 10 - L);
            ok = readChunks(jpegFileBytes.mid(int(start), int(s - 10 - start)));
        }
    }
    finishRead(ok);
}

DBrovix::DBrovix(DFileDocument* owner, const PngChunkContainer& container)
{
    initRead(owner);
    QList<QByteArray> resources;
    for (int i = 0; i < container.count(); ++i)
        if (container.type(i) == kChunkResource)
            resources.append(container.data(i));
    // The resources are gathered before the tree is read. The callback also notes whether the
    // container has a tree at all, which decides if finishRead checks the frame.
    const bool ok = readWithResources(resources, [this, &container](QUuid& uuid) {
        const bool read = readDomChunk(container, uuid);
        m_treeFound = container.hasDomChunk();
        return read;
    });
    finishRead(ok);
}

DBrovix::~DBrovix()
{
    // A later document may have become current meanwhile, and its pointer must stay.
    if (g_currentDocument == this)
        g_currentDocument = nullptr;
}

void DBrovix::initRead(DFileDocument* owner)
{
    fileDocument = owner;
    bounds = QRectF(0, 0, 1000, 1000);
    m_scaleFactor = 1.0;
    origin = doFromFile;
    g_currentDocument = this;
    DocumentHost::instance()->recordSession();
}

void DBrovix::finishRead(bool ok)
{
    // initRead starts with 1000 by 1000, so this runs when reading left a frame of no size. It
    // comes before the check below, which needs the final bounds.
    if (bounds.width() == 0 && bounds.height() == 0)
        computeBounds();
    // Marks far out give bounds no picture can have: the document could
    // not be drawn or written back.
    if (ok && m_treeFound && renderSizeFor(bounds).isEmpty()) {
        setDomError("document frame cannot be drawn");
        ok = false;
    }

    if (!ok)
        reportReadFailure();
}

void DBrovix::reportReadFailure()
{
    QString message = tr("There was an unknown error trying to read your Brovix document.");
    if (!g_domError.isEmpty()) {
        message += tr(" Support techies might like to hear that the technical complaint is: ");
        message += g_domError;
        // The complaint is used up here; left standing, it would turn up in the report of a later,
        // unrelated failure.
        clearDomError();
    }
    m_readFailed = true;
    if (g_failureReport)
        *g_failureReport = message;
    else
        DocumentHost::instance()->showMessage(message);
}

// While such an object lives, read failures are collected in its text instead of being shown. It
// remembers the previous destination, so nested ones work as long as they are destroyed in reverse
// order: the inner one gets the message and the outer one takes over again.
ReadFailureReport::ReadFailureReport() : m_previous(g_failureReport)
{
    g_failureReport = &m_text;
}

ReadFailureReport::~ReadFailureReport()
{
    g_failureReport = m_previous;
}

QString DBrovix::productNameString()
{
    return QStringLiteral("Brovix");
}

const QString& DBrovix::title() const
{
    return m_title;
}

void DBrovix::setTitle(const QString& title)
{
    m_title = title;
}

void DBrovix::setNoteGuid(const QString& guid)
{
    noteGuid = guid;
}

void DBrovix::setShareKey(const QString& key)
{
    shareKey = key;
}

LImage* DBrovix::background() const
{
    return m_background;
}

bool DBrovix::hasBackground() const
{
    return m_background != nullptr;
}

void DBrovix::markDirty()
{
    DocumentHost::instance()->recordSession();
    // Counts changes rather than flagging them, so an upload can tell whether anything happened
    // after it began.
    ++m_revision;
    dirty = true;
    saved = false;
    emit docIsDirty();
}

void DBrovix::markSaved()
{
    DocumentHost::instance()->recordSession();
    dirty = false;
    saved = true;
}

bool DBrovix::save()
{
    if (!fileDocument || !fileDocument->save())
        return false;
    saved = true;
    return true;
}

void DBrovix::addElement(DElement* element)
{
    elements.append(element);
    markDirty();
}

// Takes the element off the list without deleting it, because an undo action may still need it. An
// element not in the list gives false and leaves the document unmarked.
bool DBrovix::removeElement(DElement* element)
{
    if (!elements.removeOne(element))
        return false;
    if (element == m_background)
        m_background = nullptr;
    markDirty();
    return true;
}

void DBrovix::clearElements()
{
    const QList<DElement*> list = elements;
    // The members are emptied before the elements are deleted, so neither the list nor the
    // background pointer refers to a dead element meanwhile.
    elements.clear();
    m_background = nullptr;
    qDeleteAll(list);
}

DElement* DBrovix::elementForItem(QGraphicsItem* item) const
{
    for (DElement* e : elements)
        if (e->ownsItem(item))
            return e;
    return nullptr;
}

// The result follows the order of the items found, names an element once even if several of its
// items were hit, and leaves out elements that are not selectable.
QList<DElement*> DBrovix::elementsForItems(const QList<QGraphicsItem*>& items) const
{
    QList<DElement*> result;
    if (items.isEmpty())
        return result;
    // A rubber band over thousands of marks: each element's items are
    // listed once, not once for every item found.
    QHash<const QGraphicsItem*, DElement*> owners;
    for (DElement* e : elements)
        for (QGraphicsItem* item : e->items())
            if (item && !owners.contains(item))
                owners.insert(item, e);
    QSet<DElement*> taken;
    for (QGraphicsItem* item : items) {
        // An item no element lists may still be owned (an editor kept aside).
        DElement* e = owners.value(item, nullptr);
        if (!e)
            e = elementForItem(item);
        if (!e || taken.contains(e) || !e->selectable)
            continue;
        taken.insert(e);
        result.append(e);
    }
    return result;
}

void DBrovix::setBackgroundPixmap(const QPixmap& pixmap)
{
    if (m_background)
        m_background->setPixmap(pixmap);
}

// Returns false without touching the output arguments when there is no background.
bool DBrovix::backgroundPixmap(QPixmap& pixmap, QRectF& rect) const
{
    if (!m_background)
        return false;
    pixmap = m_background->pixmap;
    rect = m_background->boundingRect();
    return true;
}

// Sets the bounds without a signal; the undo methods that call this follow it with setBounds,
// which sends one.
void DBrovix::replaceBackground(const QPixmap& pixmap, const QRectF& rect)
{
    if (m_background)
        m_background->setPixmapInFrame(pixmap, rect);
    bounds = rect;
}

void DBrovix::cropBackground(const QRectF& rect)
{
    if (m_background) {
        m_background->cropToRect(rect);
        // The bounds come from the cropped picture and not from the requested rectangle, so frame
        // and picture agree even if the crop ends up different.
        setBounds(m_background->boundingRect());
    } else {
        setBounds(rect);
    }
}

void DBrovix::setBounds(const QRectF& rect)
{
    bounds = rect;
    emit documentBoundsChanged();
}

void DBrovix::computeBounds()
{
    // Without elements there is nothing to unite, and the old bounds stay.
    if (elements.isEmpty())
        return;
    QRectF r = elements.first()->boundingRect();
    for (int i = 1; i < elements.size(); ++i)
        r = r.united(elements.at(i)->boundingRect());
    bounds = r;
}

bool DBrovix::prefersPng() const
{
    // A held picture is PNG at any size. Otherwise both sides must be 1000 or less: 1000 by 1000
    // is PNG, 1001 by 10 is JPEG.
    return origin == doHeldPicture || (bounds.width() <= 1000 && bounds.height() <= 1000);
}

double DBrovix::scaleFactor()
{
    if (saneScaleFactor(m_scaleFactor))
        return m_scaleFactor;
    // Zero lies outside the accepted range, so if no view is known yet, the next call computes
    // again.
    m_scaleFactor = 0;
    if (origin == doHeldPicture) {
        m_scaleFactor = 1.0;
        return m_scaleFactor;
    }
    const QSizeF view = g_shownViewSize;
    const double V = qMax(view.width(), view.height());
    // No view yet: answer 1 but compute again once there is one.
    if (!(V > 0))
        return 1.0;
    const double D = qMax(bounds.width(), bounds.height());
    // A document with a larger side of 3000 in a view of 1200 gets 2.5; one that fits the view
    // gets 1. The cap keeps the result within the range that the check at the top accepts, so it
    // is computed once and then kept.
    m_scaleFactor = V >= D ? 1.0 : qMin(D / V, largestScaleFactor);
    return m_scaleFactor;
}

// Stores the value unchecked; scaleFactor() replaces one outside the accepted range when it is
// next asked for.
void DBrovix::setScaleFactor(double factor)
{
    m_scaleFactor = factor;
}

// The action copies the present bounds and background, so it must be made before the crop. Its
// element list starts empty.
ActCrop* DBrovix::newCropAction(const QRectF& rect)
{
    return new ActCrop(this, rect, QList<DElement*>());
}

ActResize* DBrovix::newResizeAction(const QRectF& rect)
{
    return new ActResize(this, rect);
}

void DBrovix::resizeDocument(const QRectF& rect)
{
    if (m_background)
        m_background->scalePixmapToFrame(rect);
    setBounds(rect);
    qDebug() << "resize set document bound to " << rect;
}

void DBrovix::setFileDocumentPath(const QString& path)
{
    if (fileDocument)
        fileDocument->releaseDocument();
    fileDocument = new DFileDocument(this, path);
    DFileDocument::setCurrentFileDocument(fileDocument);
}

void DBrovix::restoreFileDocument(DFileDocument* record)
{
    // A record that is already in place is not released, since it is adopted again below. A null
    // record leaves the document without one.
    if (fileDocument && fileDocument != record)
        fileDocument->releaseDocument();
    fileDocument = nullptr;
    if (record) {
        record->adoptDocument(this);
        DFileDocument::setCurrentFileDocument(record);
    }
}

void DBrovix::setRenderedPixmap(const QPixmap& pixmap)
{
    if (fileDocument)
        fileDocument->setPixmap(pixmap);
}

bool DBrovix::hasFilePath() const
{
    return fileDocument && !fileDocument->path().isEmpty();
}

void DBrovix::discardUnsavedFileDocument()
{
    if (fileDocument && fileDocument->path().isEmpty())
        delete fileDocument;
}

void DBrovix::uploadNote(const QPixmap& rendered, int shareMethod, bool update)
{
    DocumentHost* host = DocumentHost::instance();
    const bool png = prefersPng();
    const QByteArray bytes = encode(rendered, png);
    // The digest is taken from the very bytes that are sent: its hex form goes into the note's
    // body and its raw form goes along with the data.
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    const QString digestText = QString::fromLatin1(digest.toHex());
    const QByteArray body = host->buildNoteContent(png, digestText);
    host->showSavingCallout(shareMethod);
    m_awaitingNote = true;
    // Both members are set before the host is called, so an answer arriving during that call is
    // still recognised.
    m_uploadRevision = m_revision;
    if (update)
        host->updateNote(this, m_title, noteGuid, body, bytes, digest, png, shareMethod);
    else
        host->createNote(this, m_title, body, bytes, digest, png, shareMethod);
}

void DBrovix::createNote(const QPixmap& rendered, int shareMethod)
{
    uploadNote(rendered, shareMethod, false);
}

void DBrovix::updateNote(const QPixmap& rendered, int shareMethod)
{
    uploadNote(rendered, shareMethod, true);
}

void DBrovix::onNoteCreated(ELogin success)
{
    // Ignores an answer nobody is waiting for, such as a second one for the same upload.
    if (!m_awaitingNote)
        return;
    m_awaitingNote = false;
    // Edits made while the upload ran are not in the note.
    if (success == log_ok && m_revision == m_uploadRevision)
        dirty = false;
    DocumentHost::instance()->updateSavingCallout(success == log_ok);
}

void DBrovix::onNoteUpdated(ELogin success)
{
    onNoteCreated(success);
}

void DBrovix::shareNote()
{
    DocumentHost::instance()->shareNote(this, noteGuid);
}

void DBrovix::shareToService(int shareMethod)
{
    if (shareMethod == 0) {
        shareNote();
        return;
    }
    DocumentHost* host = DocumentHost::instance();
    // Method 0 was handled above, and any code other than 1 or 3 falls through to the last name.
    const QString service = shareMethod == 1 ? QStringLiteral("facebook")
        : shareMethod == 3                   ? QStringLiteral("linkedin")
                                             : QStringLiteral("twitter");
    const QString store = host->noteStoreUrl();
    const int cut = store.indexOf(QLatin1String("notestore"));
    // Keeps what stands before the word, so a store address ending in "s1/notestore" gives a base
    // ending in "s1/". Without the word the base is empty.
    const QString base = cut >= 0 ? store.left(cut) : QString();
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The address is built in two halves around the token, so the logged text can join them with
    // the auth value left empty.
    const QString head = base + QStringLiteral("ShareNote.action?noteGuid=") + encoded(noteGuid) + QStringLiteral("&auth=");
    const QString tail = QStringLiteral("&service=") + service;
    // The token never goes into a log.
    const QString logged = QStringLiteral("share attempt to url=") + head + tail;
    qDebug().noquote() << logged;
    writeLog(logged);
    host->openUrl(QUrl(head + encoded(host->authToken()) + tail));
}

QString DBrovix::publicShareUrl() const
{
    DocumentHost* host = DocumentHost::instance();
    return QStringLiteral("http://") + host->serviceHost() + QStringLiteral("/shard/") + host->shardId()
        + QStringLiteral("/sh/") + noteGuid + QLatin1Char('/') + shareKey;
}

// Returns the path of the finished export, or an empty string if the file could not be opened or
// written.
QString DBrovix::writeJdexExport(const QPixmap& rendered)
{
    const QString path = nextExportPath();
    makePathForFile(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Unable to open jdex output file.";
        return QString();
    }
    const bool png = prefersPng();
    DocumentExport note;
    note.title = m_title + QLatin1Char(' ') + DFileDocument::dateTitle();
    note.data = encode(rendered, png);
    note.created = note.updated = QDateTime::currentDateTimeUtc();
    // This is the size of the document's frame, not of the rendered picture.
    note.size = bounds.size();
    note.fileName = png ? QStringLiteral("brovix.png") : QStringLiteral("brovix.jpg");
    QTextStream out(&file);
    bool ok = DocumentHost::instance()->writeJdexExport(note, out);
    // flush() stands first so that it runs even when the export has already failed.
    ok = file.flush() && ok;
    file.close();
    // Half an export is worse than none: nobody may pick it up.
    if (!ok || file.error() != QFileDevice::NoError) {
        file.remove();
        return QString();
    }
    return path;
}

DBrovix* DBrovix::currentDocument()
{
    return g_currentDocument;
}

double DBrovix::fallbackScaleFactor()
{
    return g_fallbackScaleFactor;
}

void DBrovix::setShownViewSize(const QSizeF& size)
{
    g_shownViewSize = size;
}

void DBrovix::setFallbackScaleFactor(double factor)
{
    // A factor such as 0.1 or 100 is outside the accepted range and becomes 1.
    g_fallbackScaleFactor = saneScaleFactor(factor) ? factor : 1.0;
}

// The current document's own factor comes first, and asking for it may compute and store it; the
// fallback serves when no document exists.
double currentScaleFactor()
{
    if (DBrovix* d = DBrovix::currentDocument())
        return d->scaleFactor();
    return g_fallbackScaleFactor;
}

// Keeps one complaint at a time: a later call overwrites the earlier text, and reportReadFailure
// adds whatever stands here to its message.
void setDomError(const char* complaint)
{
    g_domError = QString::fromLatin1(complaint);
}

QString domError()
{
    return g_domError;
}

void clearDomError()
{
    g_domError.clear();
}
