/*
 * Joins documents to the note service: requests go out through the note client, and the client's
 * signals come back to the document that asked. Requests reach the client through noteClient(),
 * which creates it when there is none and connects the reporting handlers once for each client.
 * The signals carry the asking document as a QObject pointer, and a handler does nothing for it
 * when the pointer is null or no DBrovix. The remaining methods pass on session values and the
 * export from the service's own functions.
 */
#include "document/servicehost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "document/dbrovix.h"
#include "service/session/alogin.h"
#include "service/session/jdml.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nnote.h"
#include "service/session/nuser.h"

ServiceDocumentHost::ServiceDocumentHost()
{
    // Called for its effect alone: the client exists and its signals are connected before the
    // first request.
    noteClient();
}

namespace {

// The note client reports for the document that asked; the results reach
// that document here, and a save whose document is gone still closes the
// window's saving callout.
void reportToDocuments(NNote* note)
{
    // The client is also the context object, so these connections end with it.
    QObject::connect(note, &NNote::noteGuidAssigned, note, [](QObject* asked, const QString& guid) {
        if (auto* document = qobject_cast<DBrovix*>(asked))
            document->setNoteGuid(guid);
    });
    QObject::connect(note, &NNote::shareAfterSave, note, [](QObject* asked, int shareMethod) {
        auto* document = qobject_cast<DBrovix*>(asked);
        if (!document)
            return;
        // Method 0 shares the note itself; other values go on to shareToService as they are.
        if (shareMethod == 0)
            document->shareNote();
        else
            document->shareToService(shareMethod);
    });
    QObject::connect(note, &NNote::shareKeyReceived, note, [](QObject* asked, const QString& shareKey) {
        auto* document = qobject_cast<DBrovix*>(asked);
        if (!document)
            return;
        // The key must be set before publicShareUrl() is asked for below, so that the document has
        // it by then.
        document->setShareKey(shareKey);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(document->publicShareUrl());
    });
    QObject::connect(note, &NNote::noteCreatedFor, note, [](QObject* asked, ELogin status) {
        if (auto* document = qobject_cast<DBrovix*>(asked))
            document->onNoteCreated(status);
    });
    QObject::connect(note, &NNote::noteUpdatedFor, note, [](QObject* asked, ELogin status) {
        if (auto* document = qobject_cast<DBrovix*>(asked))
            document->onNoteUpdated(status);
    });
    // This signal carries no document, so the result goes to the host instance instead.
    QObject::connect(note, &NNote::noteSavedWithoutDocument, note,
                     [](bool success) { DocumentHost::instance()->updateSavingCallout(success); });
}

} // namespace

NNote* ServiceDocumentHost::noteClient()
{
    // ALogin is told only of a client made here; one that already exists is left as it is.
    if (!NNote::exists())
        ALogin::setNoteClient(NNote::instance());
    // Once for each note client, whoever made it.
    static QPointer<NNote> reporting;
    // Connecting the same client twice would run each handler twice per signal. The QPointer turns
    // null when its client is destroyed, so a later client is connected even if it gets the same
    // address.
    if (reporting != NNote::instance()) {
        reporting = NNote::instance();
        reportToDocuments(reporting);
    }
    return NNote::instance();
}

QString ServiceDocumentHost::clientName() const
{
    return NCore::clientName();
}

// The leading :: in the body picks the free function; without it the method would call itself. The
// same holds for buildNoteContent and writeJdexExport.
void ServiceDocumentHost::recordSession()
{
    ::recordSession();
}

QByteArray ServiceDocumentHost::buildNoteContent(bool png, const QString& md5Hex)
{
    return ::buildNoteContent(png, md5Hex);
}

void ServiceDocumentHost::createNote(DBrovix* document, const QString& title, const QByteArray& body,
                                     const QByteArray& data, const QByteArray& hash, bool png, int shareMethod)
{
    noteClient()->createNote(document, title, body, data, hash, png, shareMethod);
}

void ServiceDocumentHost::updateNote(DBrovix* document, const QString& title, const QString& noteGuid,
                                     const QByteArray& body, const QByteArray& data, const QByteArray& hash,
                                     bool png, int shareMethod)
{
    noteClient()->updateNote(document, title, noteGuid, body, data, hash, png, shareMethod);
}

void ServiceDocumentHost::shareNote(DBrovix* document, const QString& noteGuid)
{
    noteClient()->shareNote(document, noteGuid);
}

QString ServiceDocumentHost::serviceHost() const
{
    return NCore::serviceHost();
}

QString ServiceDocumentHost::noteStoreUrl() const
{
    return QString::fromUtf8(NUser::noteStoreUrl());
}

QString ServiceDocumentHost::authToken() const
{
    return QString::fromUtf8(NUser::authToken());
}

QString ServiceDocumentHost::shardId() const
{
    return NUser::shardId();
}

bool ServiceDocumentHost::writeJdexExport(const DocumentExport& note, QTextStream& out)
{
    // The export record is copied field by field, with the size narrowed to float; the file name
    // is not part of it and goes along as a separate argument.
    JdexNoteData data;
    data.title = note.title;
    data.data = note.data;
    data.created = note.created;
    data.updated = note.updated;
    data.width = float(note.size.width());
    data.height = float(note.size.height());
    return ::writeJdexExport(data, out, note.fileName);
}
