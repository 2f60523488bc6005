/*
 * Runs one network request at a time, driven by socket and timer signals. probe(), get() and
 * begin() release the previous request and note what to do, then open() connects. ready() sends,
 * collect() gathers bytes into m_reply, and tryReceive() hands them on once the reply is complete
 * and, for calls, the read delay is over. Outcomes pass through finish(), which releases the
 * connection before it emits finished(), so a listener may start another request at once. Code
 * that has called anything able to finish the request must therefore check before it goes on.
 */
#include "service/session/nrequest.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <thrift/Thrift.h>
#include <thrift/protocol/TProtocolException.h>

#include "service/api/protocol.h"
#include "service/session/nhttpclient.h"
#include "service/session/nsockettransport.h"

namespace {

// Sockets are released from inside their own signals, so never deleted there.
std::shared_ptr<QAbstractSocket> adopt(QAbstractSocket *socket)
{
    return std::shared_ptr<QAbstractSocket>(socket, [](QAbstractSocket *s) { s->deleteLater(); });
}

std::exception_ptr tooLarge(const char *what = "HTTP reply too large")
{
    return std::make_exception_ptr(apache::thrift::protocol::TProtocolException(
        apache::thrift::protocol::TProtocolException::SIZE_LIMIT, what));
}

// A flood of data is taken in steps, each checked against the bounds.
constexpr qint64 kReadStep = 64 * 1024;

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

NRequest::NRequest(QObject *parent)
    : QObject(parent)
{
    m_readDelay.setSingleShot(true);
    m_readDelay.setTimerType(Qt::PreciseTimer);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_readDelay, &QTimer::timeout, this, &NRequest::onReadDelayOver);
    connect(&m_deadline, &QTimer::timeout, this, &NRequest::onTimeout);
}

NRequest::~NRequest()
{
    release();
}

QString NRequest::exceptionText() const
{
    if (!m_exception)
        return QString();
    try {
        std::rethrow_exception(m_exception);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Default TException.");
    }
}

void NRequest::probe(Security security, const QString &host, quint16 port)
{
    release();
    m_probe = true;
    m_get = false;
    m_target = Target{security, host, port, QString()};
    open(security, host, port);
}

void NRequest::get(const Target &target)
{
    release();
    m_probe = false;
    m_get = true;
    m_target = target;
    m_factory = nullptr;
    open(target.security, target.host, target.port);
}

void NRequest::begin(const Target &target, Factory factory)
{
    release();
    m_probe = false;
    m_get = false;
    m_target = target;
    m_factory = std::move(factory);
    open(target.security, target.host, target.port);
}

void NRequest::open(Security security, const QString &host, quint16 port)
{
    m_busy = true;
    // Lets onError() tell this request from one that a listener starts while the handler is still
    // on the stack.
    ++m_generation;
    m_sent = m_delayOver = m_peerClosed = false;
    m_httpStatus = 0;
    m_reply.clear();
    m_frame.reset();
    m_status = log_ok;
    m_failure = NoFailure;
    m_socketError = QAbstractSocket::UnknownSocketError;
    m_socketErrorString.clear();
    m_sslErrors.clear();
    m_exception = nullptr;

    QAbstractSocket *socket = nullptr;
    if (security == Tls) {
        auto *ssl = new QSslSocket;
        QSslConfiguration config = ssl->sslConfiguration();
        config.setProtocol(QSsl::TlsV1_2OrLater);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl->setSslConfiguration(config);
        // The plain connected signal is not used for TLS: the request must wait until the
        // handshake is done.
        connect(ssl, &QSslSocket::encrypted, this, &NRequest::onEncrypted);
        connect(ssl, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
                &NRequest::onSslErrors);
        socket = ssl;
    } else {
        socket = new QTcpSocket;
        connect(socket, &QAbstractSocket::connected, this, &NRequest::onConnected);
    }
    m_socket = adopt(socket);
    // The reply is drained as it arrives, so the socket's own buffer stays small.
    connect(socket, &QIODevice::readyRead, this, &NRequest::onReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this, &NRequest::onError);

    // Started before connecting, so it covers host lookup, handshake, sending and the whole reply.
    m_deadline.start(m_timeoutMs);
    emit socketCreated(socket);
    // m_busy alone would not do, as a replacement request sets it again. Its socket has another
    // address, since the released one is only deleted later.
    if (!m_busy || m_socket.get() != socket)
        return; // the listener dropped or replaced the request
    if (security == Tls)
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(host, port, QIODevice::ReadWrite);
    else
        socket->connectToHost(host, port, QIODevice::ReadWrite);
}

void NRequest::onConnected()
{
    ready();
}

void NRequest::onEncrypted()
{
    ready();
}

void NRequest::ready()
{
    if (!m_busy || m_sent)
        return;
    if (m_probe) {
        m_socket->abort();
        finish(log_ok);
        return;
    }
    // Set before anything is written: from here on incoming bytes count as reply and the bounds
    // apply.
    m_sent = true;
    if (m_get) {
        // The target comes from this program, but a control character would
        // still split the request line, so such a target is never sent.
        if (hasControlCharacter(m_target.path) || hasControlCharacter(m_target.host)
            || hasControlCharacter(m_userAgent)) {
            failWith(std::make_exception_ptr(apache::thrift::TException("request target is not sendable")));
            return;
        }
        const QByteArray header = "GET " + m_target.path.toUtf8() + " HTTP/1.1\r\nHost: " + m_target.host.toUtf8()
                                  + "\r\nUser-Agent: " + m_userAgent.toUtf8()
                                  + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
        m_socket->write(header);
        return;
    }
    try {
        // m_transport and m_protocol are kept beside the stub because tryReceive() has to load the
        // reply and the read budget into them.
        m_transport = std::make_shared<NSocketTransport>(std::shared_ptr<QIODevice>(m_socket));
        auto http = std::make_shared<NHttpClient>(m_transport, m_target.host.toStdString(),
                                                  m_target.path.toStdString());
        http->setUserAgent(m_userAgent.toStdString());
        m_protocol = jandrove::juma::makeBinaryProtocol(http);
        m_steps = m_factory(m_protocol);
        m_steps.send();
    } catch (...) {
        failWith(std::current_exception());
    }
}

void NRequest::onReadyRead()
{
    if (!m_busy)
        return;
    collect();
}

void NRequest::collect()
{
    // Ceiling for everything buffered, which also holds before the request is sent, when
    // withinBounds() checks nothing. The cast makes the sum 64-bit.
    const qint64 limit = qint64(NHttpReply::kMaxHeaderBytes) + m_maxBody + 1024 * 1024;
    while (m_socket->bytesAvailable() > 0) {
        const qint64 room = limit - m_reply.size();
        if (room <= 0) {
            failWith(tooLarge());
            return;
        }
        // With 10 KiB of room left at most 10 KiB is read; if more is waiting, the next pass finds
        // no room and fails the request.
        m_reply.append(m_socket->read(qMin(room, kReadStep)));
        // A false result means the request has finished and its socket is released, so the loop
        // must not touch m_socket again.
        if (!withinBounds())
            return;
    }
    if (m_reply.isEmpty())
        return;
    // Counts from the first bytes: later ones neither restart nor extend it. A GET does not wait.
    if (!m_readDelay.isActive() && !m_delayOver && !m_get)
        m_readDelay.start(m_readDelayMs);
    tryReceive();
}

// Returns false only after failing the request, so callers must leave at once without touching its
// state.
bool NRequest::withinBounds()
{
    // Whatever a peer says before our request is out is no reply to it yet.
    if (!m_sent)
        return true;
    m_frame.scan(m_reply, m_peerClosed);
    if (m_frame.headerTooLong()) {
        failWith(tooLarge("HTTP reply header too large"));
        return false;
    }
    if (m_frame.bodyLength() > m_maxBody) {
        failWith(tooLarge());
        return false;
    }
    return true;
}

void NRequest::onReadDelayOver()
{
    // With the default delay, a reply complete after 400 ms still waits for this; one that
    // completes after 2000 ms is read as soon as its last bytes are collected.
    m_delayOver = true;
    tryReceive();
}

void NRequest::tryReceive()
{
    if (!m_busy || !m_sent || !withinBounds())
        return;
    const NHttpReply::State state = m_frame.state();
    if (m_get) {
        if (state == NHttpReply::Incomplete)
            return;
        if (state == NHttpReply::Invalid) {
            failWith(std::make_exception_ptr(apache::thrift::TException("HTTP reply unreadable")));
            return;
        }
        // Any HTTP status counts as success here: a 404 also finishes with log_ok, and the
        // listener has to look at httpStatus().
        m_httpStatus = m_frame.statusCode();
        if (m_socket)
            m_socket->abort();
        finish(log_ok);
        return;
    }
    if (state == NHttpReply::Incomplete || !m_delayOver)
        return;
    // A reply that can never complete (cut short, malformed) is handed to
    // the library all the same, which reports it in its own terms.
    m_readDelay.stop();
    try {
        // The receive step parses from this buffer and not from the socket, so it does not block
        // waiting for the peer.
        m_transport->setReply(m_reply);
        m_protocol->setReadBudget(m_readBudget > 0 ? m_readBudget
                                                   : jandrove::juma::readBudgetFor(uint64_t(m_reply.size())));
        m_steps.receive();
    } catch (...) {
        failWith(std::current_exception());
        return;
    }
    if (m_socket)
        m_socket->abort();
    finish(log_ok);
}

void NRequest::onError(QAbstractSocket::SocketError error)
{
    if (!m_busy)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError && m_sent) {
        // A peer may close once it has answered: what came is read as usual
        // (a reply cut short then fails in the library's own terms).
        const quint64 request = m_generation;
        // The socket may still hold bytes that came just before the close.
        collect();
        // collect() may have finished it, and a listener may have started the next.
        if (!m_busy || request != m_generation)
            return;
        if (!m_reply.isEmpty()) {
            // Tells the frame scan that no more bytes will come. If the read delay is still
            // running, tryReceive() returns and onReadDelayOver() takes the reply later.
            m_peerClosed = true;
            tryReceive();
            return;
        }
    }
    // Also reached when the peer closes before the request was sent or without a single reply
    // byte.
    m_socketError = error;
    m_socketErrorString = m_socket ? m_socket->errorString() : QString();
    fail(SocketFailed, error == QAbstractSocket::SocketTimeoutError ? log_connectionFailure : log_unknown);
}

void NRequest::onSslErrors(const QList<QSslError> &errors)
{
    if (!m_busy)
        return;
    // ignoreSslErrors() is not called, so the handshake cannot succeed. The texts are copied
    // before fail() releases the socket.
    m_sslErrors = errors;
    m_socketError = QAbstractSocket::SslHandshakeFailedError;
    m_socketErrorString = m_socket ? m_socket->errorString() : QString();
    fail(CertificateRefused, log_invalid_cert);
}

void NRequest::onTimeout()
{
    if (!m_busy)
        return;
    if (m_socket) {
        m_socketError = m_socket->error();
        m_socketErrorString = m_socket->errorString();
    }
    fail(TimedOut, log_connectionFailure);
}

void NRequest::fail(Failure failure, ELogin status)
{
    m_failure = failure;
    finish(status);
}

void NRequest::failWith(std::exception_ptr error)
{
    m_exception = error;
    if (m_socket) {
        m_socketError = m_socket->error();
        m_socketErrorString = m_socket->errorString();
    }
    fail(CallFailed, log_unknown);
}

void NRequest::finish(ELogin status)
{
    m_status = status;
    // Taken before release() empties m_reply. The emit below stays last because a listener may
    // start a new request, whose state must not be overwritten.
    m_replyBytes = m_reply.size();
    release();
    emit finished(status);
}

void NRequest::abort()
{
    release();
}

// Works on an idle object too: the socket is checked for null and the rest can be repeated.
// Outcome fields are left alone, so they stay readable after finished().
void NRequest::release()
{
    m_busy = false;
    m_readDelay.stop();
    m_deadline.stop();
    if (m_socket) {
        // Without disconnecting first, signals raised by abort() could come back into this object
        // in the middle of the release.
        disconnect(m_socket.get(), nullptr, this, nullptr);
        m_socket->abort();
    }
    // The client holds the protocol, which holds the transports: releasing
    // it closes the socket, which must still exist then.
    m_steps = Steps();
    m_protocol.reset();
    m_transport.reset();
    m_socket.reset();
    // What a reply held is given back with the call, not kept for the next.
    m_reply = QByteArray();
    m_frame.reset();
}
