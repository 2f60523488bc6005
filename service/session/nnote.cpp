#include "service/session/nnote.h"

#include <QDebug>
#include <QUrl>

#include "app/utils.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"

namespace {

NNote *s_instance = nullptr;
int s_timeoutForTesting = 0;

// A line for the debug output and the activity log.
void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}

std::string bytes(const QByteArray &data)
{
    return std::string(data.constData(), size_t(data.size()));
}

} // namespace

NNote *NNote::instance()
{
    if (!s_instance)
        s_instance = new NNote;
    return s_instance;
}

bool NNote::exists()
{
    return s_instance != nullptr;
}

NNote::NNote() = default;

void NNote::setRequestTimeoutForTesting(int ms)
{
    s_timeoutForTesting = ms;
}

int NNote::requestTimeout()
{
    return s_timeoutForTesting > 0 ? s_timeoutForTesting : requestTimeoutMs;
}

NNote::~NNote()
{
    dropConnection();
    if (s_instance == this)
        s_instance = nullptr;
}

QString NNote::callTypeName(int type)
{
    switch (type) {
    case call_sync:
        return QStringLiteral("call_sync");
    case call_createNote:
        return QStringLiteral("call_createNote");
    case call_updateNote:
        return QStringLiteral("call_updateNote");
    case call_shareNote:
        return QStringLiteral("call_shareNote");
    default:
        return QStringLiteral("unknown call");
    }
}

jandrove::juma::Note NNote::noteRecord(const Request &request, bool withGuid)
{
    using namespace jandrove::juma;
    Note note;
    if (withGuid) {
        note.guid = bytes(request.noteGuid);
        note.__isset.guid = true;
    }
    note.title = bytes(request.titleOrGuid.toUtf8());
    note.__isset.title = true;
    note.content = bytes(request.content);
    note.__isset.content = true;

    Resource resource;
    resource.data.body = bytes(request.imageData);
    resource.data.__isset.body = true;
    resource.data.size = int32_t(request.imageData.size());
    resource.data.__isset.size = true;
    resource.data.bodyHash = bytes(request.imageHash);
    resource.data.__isset.bodyHash = true;
    resource.__isset.data = true;
    resource.mime = request.isPng ? "image/png" : "image/jpeg";
    resource.__isset.mime = true;
    resource.attributes.fileName = request.isPng ? "brovix.png" : "brovix.jpg";
    resource.attributes.__isset.fileName = true;
    resource.__isset.attributes = true;
    note.resources.push_back(resource);
    note.__isset.resources = true;

    note.attributes.source = "desktop.win";
    note.attributes.__isset.source = true;
    note.attributes.sourceApplication = "brovix.win32";
    note.attributes.__isset.sourceApplication = true;
    note.attributes.contentClass = "jandrove.brovix";
    note.attributes.__isset.contentClass = true;
    note.__isset.attributes = true;
    return note;
}

ELogin NNote::statusForServiceText(const QString &text)
{
    if (text.contains(QLatin1String("PERMISSION_DENIED")))
        return log_permission_denied;
    if (text.contains(QLatin1String("AUTH_EXPIRED")))
        return text.contains(QLatin1String("authenticationToken")) ? log_2factor_expired : log_auth_expired;
    if (text.contains(QLatin1String("INVALID_AUTH")))
        return log_invalid_auth;
    // The service's own answers have texts of their own, not a connection's.
    if (text.startsWith(QLatin1String("Error code #11,")))
        return log_quota_reached;
    if (text.startsWith(QLatin1String("JUMANotFoundException")))
        return log_not_found;
    return log_unknown;
}

QString NNote::noteStorePath(const QString &noteStoreUrl)
{
    const QUrl url(noteStoreUrl, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty())
        return url.path(QUrl::FullyEncoded);
    // Not an address: what follows the service's domain, when it is a plain
    // path; anything else (a space, a control character) is no path at all.
    const int com = noteStoreUrl.indexOf(QLatin1String(".com"));
    const QString path = com >= 0 ? noteStoreUrl.mid(com + 4) : QString();
    for (const QChar c : path)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return QString();
    return path;
}

bool NNote::isBusy() const
{
    return m_current.type == call_createNote || m_current.type == call_updateNote
        || m_current.type == call_shareNote;
}

namespace {

// What a create and an update of a note both carry.
NNote::Request noteRequest(NNote::CallType type, QObject *document, const QString &title, const QByteArray &content,
                           const QByteArray &data, const QByteArray &hash, bool isPng, int method)
{
    NNote::Request request;
    request.type = type;
    request.document = document;
    request.titleOrGuid = title.trimmed();
    request.content = content;
    request.imageData = data;
    request.imageHash = hash;
    request.isPng = isPng;
    request.shareMethod = method;
    return request;
}

} // namespace

void NNote::createNote(QObject *document, const QString &title, const QByteArray &content, const QByteArray &data,
                       const QByteArray &hash, bool isPng, int method)
{
    m_host = NCore::serviceHost();
    if (isBusy()) {
        logLine(QStringLiteral("aborting note create, something already in progress"));
        return;
    }
    store(noteRequest(call_createNote, document, title, content, data, hash, isPng, method));
}

void NNote::updateNote(QObject *document, const QString &title, const QString &guid, const QByteArray &content,
                       const QByteArray &data, const QByteArray &hash, bool isPng, int method)
{
    if (m_host.isEmpty()) {
        logLine(QStringLiteral("NNote BIZARRE: updateNote called without host being set"));
        m_host = NCore::serviceHost();
    }
    if (isBusy()) {
        logLine(QStringLiteral("aborting note update, something already in progress"));
        return;
    }
    if (guid.isEmpty()) {
        qDebug() << "JUMA: ERROR -- attempt to update note without valid guid";
        return;
    }
    Request request = noteRequest(call_updateNote, document, title, content, data, hash, isPng, method);
    request.noteGuid = guid.toUtf8();
    store(request);
}

void NNote::shareNote(QObject *document, const QString &guid)
{
    if (m_host.isEmpty()) {
        logLine(QStringLiteral("NNote BIZARRE: shareNote called without host being set"));
        m_host = NCore::serviceHost();
    }
    if (isBusy())
        return;
    Request request;
    request.type = call_shareNote;
    request.document = document;
    request.titleOrGuid = guid;
    store(request);
}

void NNote::syncWithMetrics(int sessions)
{
    m_host = NCore::serviceHost();
    // Never on top of a running call: the count waits for the next report.
    if (m_current.type != call_none) {
        endSessionReport(sessions, false);
        return;
    }
    Request request;
    request.type = call_sync;
    request.sessions = sessions;
    openQuery(request);
}

void NNote::store(Request request)
{
    // Only a sync can be running here. The user's call does not wait for
    // it: the sync gives way, and its sessions go with the next report.
    if (m_current.type == call_sync) {
        logLine(QStringLiteral("JUMA: sync abandoned for a user's call"));
        const int sessions = m_current.sessions;
        dropConnection();
        finishCall();
        endSessionReport(sessions, false);
    }
    if (m_current.type == call_none)
        openQuery(request);
    else
        m_pending.append(request);
}

void NNote::openQuery(Request request)
{
    logLine(QStringLiteral("JUMA: opening connection for query type=") + callTypeName(request.type));
    m_current = request;
    m_reported = false;
    startConnection();
}

void NNote::finishCall()
{
    m_current.type = call_none;
}

void NNote::startNext()
{
    if (m_current.type == call_none && !m_pending.isEmpty())
        openQuery(m_pending.takeFirst());
}

void NNote::signalResult(const Request &request, ELogin status)
{
    QObject *document = request.document.data();
    switch (request.type) {
    case call_createNote:
        if (document)
            emit noteCreatedFor(document, status);
        emit onNoteCreated(status);
        break;
    case call_updateNote:
        if (document)
            emit noteUpdatedFor(document, status);
        emit onNoteUpdated(status);
        break;
    case call_shareNote:
        emit onNoteShared(status);
        break;
    default:
        break;
    }
    // The saving callout is the window's: it closes even when the document
    // that asked is gone.
    if (!document && (request.type == call_createNote || request.type == call_updateNote))
        emit noteSavedWithoutDocument(status == log_ok);
}

void NNote::shareStep(const Request &request)
{
    QObject *document = request.document.data();
    if (!document || request.shareMethod == -1)
        return;
    emit shareAfterSave(document, request.shareMethod);
}

void NNote::readCreateOrUpdateResult(const jandrove::juma::Note &note)
{
    const Request request = m_current;
    finishCall();
    const bool created = request.type == call_createNote;
    if (created)
        logLine(QStringLiteral("JUMA: Note successfully created"));
    if (!request.document) {
        logLine(QStringLiteral("JUMA: the document of this note is gone; result dropped"));
    } else if (created) {
        emit noteGuidAssigned(request.document.data(), QString::fromStdString(note.guid));
    }
    dropConnection();
    if (!created)
        logLine(QStringLiteral("JUMA: Note successfully updated"));
    shareStep(request);
    signalResult(request, log_ok);
    startNext();
}

void NNote::readShareNoteResult(const std::string &shareKey)
{
    const Request request = m_current;
    finishCall();
    dropConnection();
    logLine(QStringLiteral("JUMA: Note successfully shared"));
    if (QObject *document = request.document.data()) {
        emit shareKeyReceived(document, QString::fromStdString(shareKey));
    } else {
        logLine(QStringLiteral("JUMA: the document of this note is gone; result dropped"));
    }
    signalResult(request, log_ok);
    startNext();
}

void NNote::readSyncState(int updateCount)
{
    const Request request = m_current;
    endSessionReport(request.sessions, true);
    dropConnection();
    logLine(QStringLiteral("JUMA: Session Tracking info successfully uploaded"));
    finishCall();
    if (!m_reported) {
        m_reported = true;
        emit onSyncState(updateCount);
    }
    startNext();
}

void NNote::handleServiceException(const QString &text)
{
    const Request request = m_current;
    const QString errorText = connectionErrorText();
    dropConnection();
    logLine(QStringLiteral("** PSE ** ") + callTypeName(request.type) + QStringLiteral(": host=") + m_host
            + QStringLiteral(" -- error: ") + errorText + QStringLiteral(" -- exception: ") + text);
    finishCall();
    if (!m_reported) {
        m_reported = true;
        const ELogin status = statusForServiceText(text);
        if (status == log_permission_denied)
            qDebug() << "authToken=";
        signalResult(request, status);
        emit netFailure(status);
    }
    if (request.type == call_sync)
        endSessionReport(request.sessions, false);
    startNext();
}

void NNote::reportFailure(ELogin status)
{
    const Request request = m_current;
    finishCall();
    // A sync's connection trouble is nobody's business but the next report's.
    if (request.type == call_sync) {
        endSessionReport(request.sessions, false);
    } else if (!m_reported) {
        m_reported = true;
        signalResult(request, status);
        emit netFailure(status);
    }
    startNext();
}
