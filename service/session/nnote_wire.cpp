// The note client's connection: one request runner per call, the note
// store stub's send and receive steps, and the runner's outcomes turned
// into the client's results and statuses.
#include "service/session/nnote.h"

#include <QDebug>
#include <QUrl>

#include <thrift/Thrift.h>

#include "app/utils.h"
#include "service/api/exceptions.h"
#include "service/api/notestore_client.h"
#include "service/session/ncore.h"
#include "service/session/nrequest.h"
#include "service/session/nuser.h"

namespace {

// Goes to both the debug stream and writeLog(), so text that belongs in only one of them must not
// pass through here.
void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}

std::string token()
{
    return NUser::authToken().toStdString();
}

QString exceptionText(const apache::thrift::TException &e)
{
    const QString text = QString::fromUtf8(e.what());
    return text.isEmpty() ? QStringLiteral("Default TException.") : text;
}

} // namespace

// Configures the runner for m_current and starts the call; the result comes back later through
// onFinished(). The exception is a session for another host, where reportFailure() runs before
// this returns.
void NNote::startConnection()
{
    if (!m_connection) {
        // The runner is made on the first call and reused, so its signals are connected just once;
        // a second connect would run onFinished() twice for one outcome.
        m_connection = new NRequest(this);
        connect(m_connection, &NRequest::socketCreated, this, [this](QAbstractSocket *socket) {
            logLine(QStringLiteral("JUMA: creating new socket"));
            qDebug().noquote() << QStringLiteral("JUMA: attempting connection to host :") + m_host;
            // socketCreated comes before the socket connects; a proxy set later would not apply to
            // this connection.
            NCore::setSslProxyFor(socket, m_host);
        });
        connect(m_connection, &NRequest::finished, this, [this] { onFinished(m_connection); });
    }
    m_connection->setTimeout(requestTimeout());
    m_connection->setUserAgent(NCore::userAgentString());
    // These settings stay on the runner, so each call sets them anew for its own size.
    const int cap = replyCapFor(m_current);
    m_connection->setMaxReplyBodyBytes(cap);
    // For a share or sync call this is 262,144 + 1,048,576 = 1,310,720 bytes.
    m_connection->setReadBudget(quint64(cap) + kRecordBudgetBytes);
    NRequest::Target target;
    target.security = NRequest::Tls;
    target.host = m_host;
    target.port = 443;
    target.path = noteStorePath(QString::fromUtf8(NUser::noteStoreUrl()));
    // The session's token is its edition's alone: never sent to another.
    if (!NUser::sessionIsFor(m_host)) {
        logLine(QStringLiteral("JUMA: the session belongs to another edition than ") + m_host
                + QStringLiteral("; nothing sent"));
        reportFailure(log_invalid_auth);
        return;
    }
    const QString path = target.path;
    m_connection->call<jandrove::juma::NoteStoreClient>(
        target, [this, path](jandrove::juma::NoteStoreClient &client) { sendCall(client, path); },
        [this](jandrove::juma::NoteStoreClient &client) { readCall(client); });
}

int NNote::replyCapFor(const Request &request)
{
    if (request.type != call_createNote && request.type != call_updateNote)
        return kReplySlackBytes;
    // The first operand is widened so the sum is done in 64 bits, and the title counts in UTF-8
    // bytes rather than QChar units. With a 1,000,000-byte picture, 2,000 bytes of content, a
    // 16-byte hash, a 20-byte title and a 36-byte guid, sent is 1,002,072 and the cap 1,264,216.
    const qint64 sent = qint64(request.imageData.size()) + request.content.size() + request.imageHash.size()
                        + request.titleOrGuid.toUtf8().size() + request.noteGuid.size();
    return int(qMin<qint64>(sent + kReplySlackBytes, NRequest::kMaxReplyBodyBytes));
}

void NNote::dropConnection()
{
    // The runner has released the connection of a finished request already;
    // a running one goes without a signal.
    if (m_connection && m_connection->isBusy())
        m_connection->abort();
}

QString NNote::connectionErrorText() const
{
    return m_connection ? m_connection->socketErrorString() : QString();
}

// Runs within NRequest::ready(), whose catch block turns anything thrown here into CallFailed.
// m_current must stay the same from here until onFinished(), since readCall() and onFinished()
// choose by its type again.
void NNote::sendCall(jandrove::juma::NoteStoreClient &client, const QString &path)
{
    qDebug().noquote() << path;
    qDebug().noquote() << QStringLiteral("JUMA: connected; Sending query to NoteStore, path=") + path;
    writeLog(QStringLiteral("JUMA: connected; Sending query to NoteStore"));
    switch (m_current.type) {
    case call_sync: {
        logLine(QStringLiteral("JUMA: sending Sync request"));
        jandrove::juma::ClientUsageMetrics metrics;
        metrics.sessions = m_current.sessions;
        // Thrift writes an optional field only when its __isset flag is up, and assigning the
        // member directly does not raise it.
        metrics.__isset.sessions = true;
        client.send_getSyncStateWithMetrics(token(), metrics);
        break;
    }
    case call_createNote:
        logLine(QStringLiteral("JUMA: sending Create request"));
        qDebug().noquote() << QStringLiteral("note title: '") + m_current.titleOrGuid + QLatin1Char('\'');
        client.send_createNote(token(), noteRecord(m_current, false));
        break;
    case call_updateNote:
        logLine(QStringLiteral("JUMA: sending Update request"));
        client.send_updateNote(token(), noteRecord(m_current, true));
        break;
    case call_shareNote:
        logLine(QStringLiteral("JUMA: sending Share request"));
        // For a share titleOrGuid holds the note's guid, not a title.
        client.send_shareNote(token(), m_current.titleOrGuid.toStdString());
        break;
    default:
        break;
    }
}

// The recv_ methods throw the service's declared exceptions as well as protocol errors, and
// NRequest catches both. Results are kept in members because the stub is gone by the time
// onFinished() reads them.
void NNote::readCall(jandrove::juma::NoteStoreClient &client)
{
    switch (m_current.type) {
    case call_sync:
        client.recv_getSyncStateWithMetrics(m_syncState);
        break;
    case call_createNote:
        client.recv_createNote(m_note);
        break;
    case call_updateNote:
        client.recv_updateNote(m_note);
        break;
    case call_shareNote:
        client.recv_shareNote(m_shareKey);
        break;
    default:
        break;
    }
}

// The runner has let go of its socket by now, yet its failure, error texts and exception stay
// readable until the next request opens.
void NNote::onFinished(NRequest *request)
{
    switch (request->failure()) {
    case NRequest::NoFailure:
        if (m_current.type == call_sync)
            readSyncState(m_syncState.updateCount);
        else if (m_current.type == call_shareNote)
            readShareNoteResult(m_shareKey);
        else if (m_current.type != call_none)
            readCreateOrUpdateResult(m_note);
        break;
    case NRequest::TimedOut:
        onTimedOut();
        break;
    case NRequest::CertificateRefused:
        onSslErrors(request->sslErrors());
        break;
    case NRequest::SocketFailed:
        onSocketError(request->socketError(), request->socketErrorString());
        break;
    case NRequest::CallFailed:
        try {
            // Rethrowing recovers the concrete type. The service's exceptions derive from
            // TException, so its handler has to come after theirs or it would take them first and
            // lose their details.
            std::rethrow_exception(request->exception());
        } catch (const jandrove::juma::JUMAUserException &e) {
            handleServiceException(describeUserException(e));
        } catch (const jandrove::juma::JUMANotFoundException &e) {
            handleServiceException(QStringLiteral("JUMANotFoundException, identifier: ")
                                   + QString::fromStdString(e.identifier));
        } catch (const apache::thrift::TException &e) {
            handleServiceException(exceptionText(e));
        } catch (...) {
            handleServiceException(QStringLiteral("Default TException."));
        }
        break;
    }
}

void NNote::onSocketError(QAbstractSocket::SocketError error, const QString &text)
{
    dropConnection();
    logLine(QStringLiteral("NNote onError: host=") + m_host + QStringLiteral(", error=") + text);
    // A time-out reported by the socket itself gets the same status as the request's own deadline;
    // other socket errors do not.
    reportFailure(error == QAbstractSocket::SocketTimeoutError ? log_connectionFailure : log_unknown);
}

void NNote::onSslErrors(const QList<QSslError> &errors)
{
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    logLine(QStringLiteral("NNote onSslErrors: host=%1, %2 error(s): %3")
                .arg(m_host)
                .arg(errors.size())
                .arg(texts.join(QStringLiteral(", "))));
    dropConnection();
    reportFailure(log_invalid_cert);
}

void NNote::onTimedOut()
{
    dropConnection();
    // Dividing by 1000.0 keeps fractions: a test time-out of 250 ms is logged as 0.25 s, where
    // integer division would give 0.
    logLine(QStringLiteral("NNote time-out: host=%1, no answer to %2 within %3 s")
                .arg(m_host, callTypeName(m_current.type))
                .arg(requestTimeout() / 1000.0));
    reportFailure(log_connectionFailure);
}
