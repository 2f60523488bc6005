#include "service/session/servicehost.h"

#include "service/session/alogin.h"
#include "service/session/jdml.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nnote.h"
#include "service/session/nuser.h"

ServiceDocumentHost::ServiceDocumentHost()
{
    noteClient();
}

NNote* ServiceDocumentHost::noteClient()
{
    if (!NNote::exists())
        ALogin::setNoteClient(NNote::instance());
    return NNote::instance();
}

QString ServiceDocumentHost::clientName() const
{
    return NCore::clientName();
}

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
    JdexNoteData data;
    data.title = note.title;
    data.data = note.data;
    data.created = note.created;
    data.updated = note.updated;
    data.width = float(note.size.width());
    data.height = float(note.size.height());
    return ::writeJdexExport(data, out, note.fileName);
}
