/*
 * Connections are queued by the inner server, picked up on the newConnection signal and served as
 * bytes arrive, so a request is answered only while the event loop of the fixture's thread runs. A
 * request is collected until its blank line, counted under its path, and then either held open or
 * answered from the routes, after which the connection closes. Routes and stalled paths are looked
 * up when a request is complete, so they must be set before the client asks. Plain and encrypted
 * connections share all of this and differ only in how the socket is made.
 */
#pragma once

// A small HTTP/1.1 server on a free loopback port, for tests that fetch
// image addresses. Each path answers with a fixed status, headers and body.
// Given a certificate and key it speaks HTTPS instead.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

class HttpFixture : public QObject
{
public:
    // A throw-away certificate for 127.0.0.1 made with the openssl tool;
    // false when it cannot be made.
    static bool makeCertificate(QSslCertificate *certificate, QSslKey *key)
    {
        QTemporaryDir dir;
        QProcess openssl;
        // The -nodes option leaves the key unencrypted, so it can be read below without a
        // passphrase. The subjectAltName entry carries the IP address, which a client checking the
        // host name needs for an address URL.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("cert.pem"))});
        if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
            return false;
        QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        *certificate = QSslCertificate(&certFile, QSsl::Pem);
        *key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
        // Unreadable PEM data gives null objects, not an error. Both are held in memory by now, so
        // the temporary folder can go on return.
        return !certificate->isNull() && !key->isNull();
    }

    explicit HttpFixture(const QSslCertificate &certificate = QSslCertificate(),
                         const QSslKey &key = QSslKey())
    {
        m_server.certificate = certificate;
        m_server.key = key;
        connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::accept);
        // Port 0 lets the system pick a free port, so tests must build their addresses with url().
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    struct Answer
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;
    };

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const
    {
        // The path goes in last, so an escape in it such as %20 is not taken for a placeholder by
        // a later arg().
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_server.certificate.isNull() ? QStringLiteral("http") : QStringLiteral("https"))
            .arg(m_server.serverPort())
            .arg(path);
    }
    void route(const QByteArray &path, const Answer &answer) { m_routes.insert(path, answer); }
    // Requests for this path get no answer until releaseStalled().
    void stall(const QByteArray &path) { m_stalledPaths.append(path); }
    void releaseStalled()
    {
        m_stalledPaths.clear();
        // Aborting drops the connection without a response, so the client sees a failure, not a
        // late answer. A socket whose client has already gone is null here.
        for (const QPointer<QTcpSocket> &socket : qAsConst(m_stalled)) {
            if (socket)
                socket->abort();
        }
        m_stalled.clear();
    }
    int requests(const QByteArray &path) const { return m_requests.value(path); }
    int totalRequests() const
    {
        int n = 0;
        for (int v : m_requests)
            n += v;
        return n;
    }

    static QByteArray png(const QSize &size, const QColor &colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private:
    class Server : public QTcpServer
    {
    public:
        QSslCertificate certificate;
        QSslKey key;

    protected:
        void incomingConnection(qintptr descriptor) override
        {
            if (certificate.isNull()) {
                QTcpServer::incomingConnection(descriptor);
                return;
            }
            auto *socket = new QSslSocket(this);
            if (!socket->setSocketDescriptor(descriptor)) {
                delete socket;
                return;
            }
            socket->setLocalCertificate(certificate);
            socket->setPrivateKey(key);
            socket->startServerEncryption();
            addPendingConnection(socket);
        }
    };

    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        // The headers may come in several pieces; what has arrived stays in m_pending until the
        // next readyRead.
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
        // This ends the life of the pending reference; words holds its own copies.
        m_pending.remove(socket);
        // For "GET /a.png?x=1 HTTP/1.1" this is "/a.png?x=1": the query is part of the path that
        // must match.
        const QByteArray path = words.value(1);
        // Counted before the lookups, so stalled and unknown paths count too.
        ++m_requests[path];
        if (m_stalledPaths.contains(path)) {
            m_stalled.append(socket);
            return;
        }
        const Answer answer = m_routes.value(path, Answer{404, "text/html", "<html>no</html>", {}});
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
        if (!answer.contentType.isEmpty())
            head += "Content-Type: " + answer.contentType + "\r\n";
        if (!answer.location.isEmpty())
            head += "Location: " + answer.location + "\r\n";
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + answer.body);
        // Closes only after the queued bytes are written.
        socket->disconnectFromHost();
    }

    Server m_server;
    QHash<QByteArray, Answer> m_routes;
    QHash<QByteArray, int> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_stalledPaths;
    QList<QPointer<QTcpSocket>> m_stalled;
};
