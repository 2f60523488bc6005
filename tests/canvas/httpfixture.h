#pragma once

// A small HTTP/1.1 server on a free loopback port, for tests that fetch
// image addresses. Each path answers with a fixed status, headers and body.
#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

class HttpFixture : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QByteArray location;
    };

    HttpFixture()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    void route(const QByteArray &path, const Answer &answer) { m_routes.insert(path, answer); }
    // Requests for this path get no answer until releaseStalled().
    void stall(const QByteArray &path) { m_stalledPaths.append(path); }
    void releaseStalled()
    {
        m_stalledPaths.clear();
        for (QTcpSocket *socket : qAsConst(m_stalled))
            socket->abort();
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
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        const QByteArray path = words.value(1);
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
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_routes;
    QHash<QByteArray, int> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_stalledPaths;
    QList<QTcpSocket *> m_stalled;
};
