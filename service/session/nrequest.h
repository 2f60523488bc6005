#pragma once

// One service request from connection to outcome, shared by the service
// clients so that the socket handling lives in one place:
//
//   connect (plain TCP, or TLS 1.2 or newer with every certificate error
//   refused) -> build the Thrift chain (socket transport, HTTP client,
//   bounded binary protocol, client stub) -> the caller's send step -> collect
//   the reply -> 1500 ms after its first bytes, once the HTTP response is
//   complete, the caller's receive step -> finished(status).
//
// The whole request is bounded by a time-out (30 s unless set). The reply is
// capped from its first byte (header, then body), and its records get a
// memory budget: the caller's, or one in proportion to the reply's size.
// Exactly one finished() per request; a new request first releases the
// previous one's client, transport and socket.

#include <exception>
#include <functional>
#include <memory>

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>

#include "service/session/nhttpreply.h"
#include "service/session/serviceenums.h"

namespace apache::thrift::protocol {
class TProtocol;
}
namespace jandrove::juma {
class BoundedBinaryProtocol;
}
class NSocketTransport;

class NRequest : public QObject
{
    Q_OBJECT
public:
    enum Security { Plain, Tls };
    enum Failure {
        NoFailure,
        TimedOut,           // status 1: no complete outcome within the time-out
        CertificateRefused, // status 7: any certificate error; nothing was sent
        SocketFailed,       // status 13 (1 for the socket's own time-out)
        CallFailed          // status 13: the send or receive step threw; see exception()
    };
    Q_ENUM(Failure)

    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kReadDelayMs = 1500;
    static constexpr int kMaxReplyBodyBytes = 64 * 1024 * 1024;

    struct Target
    {
        Security security = Plain;
        QString host;
        quint16 port = 80;
        QString path; // HTTP path of the call, e.g. "/juma/user"
    };

    explicit NRequest(QObject *parent = nullptr);
    ~NRequest() override;

    // Settings for the requests that start afterwards.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }
    void setReadDelay(int ms) { m_readDelayMs = ms; }
    int readDelay() const { return m_readDelayMs; }
    void setUserAgent(const QString &text) { m_userAgent = text; } // empty: the transport's default
    QString userAgent() const { return m_userAgent; }
    void setMaxReplyBodyBytes(int bytes) { m_maxBody = bytes; }
    // The memory the reply's records may take; 0: by the reply's size.
    void setReadBudget(quint64 bytes) { m_readBudget = bytes; }

    // Connects and drops the connection again: finished(log_ok) once it is up.
    void probe(Security security, const QString &host, quint16 port);

    // Runs one call: `send(client)` when the connection is ready (connected,
    // or encrypted for TLS), `receive(client)` when the reply is in. Client
    // is a service client stub constructed from a shared protocol. The two
    // steps must not start or abort a request; a finished() listener may.
    template <class Client, class Send, class Receive>
    void call(const Target &target, Send send, Receive receive)
    {
        begin(target, [send, receive](std::shared_ptr<apache::thrift::protocol::TProtocol> protocol) {
            auto client = std::make_shared<Client>(protocol);
            return Steps{client, [client, send] { send(*client); }, [client, receive] { receive(*client); }};
        });
    }

    // Sends a GET of `target.path` (with its query) and reads the response
    // whole: finished(log_ok) with httpStatus() once it is in.
    void get(const Target &target);
    int httpStatus() const { return m_httpStatus; }

    // Drops the running request; no finished() follows.
    void abort();
    bool isBusy() const { return m_busy; }

    // The outcome of the last request, valid from its finished() on.
    ELogin status() const { return m_status; }
    Failure failure() const { return m_failure; }
    QAbstractSocket::SocketError socketError() const { return m_socketError; }
    QString socketErrorString() const { return m_socketErrorString; }
    QList<QSslError> sslErrors() const { return m_sslErrors; }
    std::exception_ptr exception() const { return m_exception; }
    // The exception's what(); the library gives "Default TException." for
    // one without a message (the service's own exceptions).
    QString exceptionText() const;
    int replyBytes() const { return m_replyBytes; }

    // The socket of the running request (null when idle).
    QAbstractSocket *socket() const { return m_socket.get(); }

signals:
    // The new socket, before it connects: the place to set its proxy.
    void socketCreated(QAbstractSocket *socket);
    void finished(ELogin status);

private slots:
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void onSslErrors(const QList<QSslError> &errors);
    void onReadDelayOver();
    void onTimeout();

private:
    struct Steps
    {
        std::shared_ptr<void> client;
        std::function<void()> send;
        std::function<void()> receive;
    };
    using Factory = std::function<Steps(std::shared_ptr<apache::thrift::protocol::TProtocol>)>;

    void begin(const Target &target, Factory factory);
    void open(Security security, const QString &host, quint16 port);
    void ready();
    void collect();
    bool withinBounds();
    void tryReceive();
    void fail(Failure failure, ELogin status);
    void failWith(std::exception_ptr error);
    void finish(ELogin status);
    void release();

    int m_timeoutMs = kDefaultTimeoutMs;
    int m_readDelayMs = kReadDelayMs;
    int m_maxBody = kMaxReplyBodyBytes;
    quint64 m_readBudget = 0;
    QString m_userAgent;

    Target m_target;
    Factory m_factory;
    Steps m_steps;
    std::shared_ptr<QAbstractSocket> m_socket;
    std::shared_ptr<NSocketTransport> m_transport;
    std::shared_ptr<jandrove::juma::BoundedBinaryProtocol> m_protocol;
    QByteArray m_reply;
    int m_replyBytes = 0;
    NHttpReply m_frame;
    QTimer m_readDelay;
    QTimer m_deadline;
    bool m_busy = false;
    quint64 m_generation = 0; // one per request started
    bool m_probe = false;
    bool m_get = false;
    int m_httpStatus = 0;
    bool m_sent = false;
    bool m_delayOver = false;
    bool m_peerClosed = false;

    ELogin m_status = log_ok;
    Failure m_failure = NoFailure;
    QAbstractSocket::SocketError m_socketError = QAbstractSocket::UnknownSocketError;
    QString m_socketErrorString;
    QList<QSslError> m_sslErrors;
    std::exception_ptr m_exception;
};
