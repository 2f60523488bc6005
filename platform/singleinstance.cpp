/*
 * Lets the first process of a user take messages from later ones. The constructor decides the
 * role: whoever gets the lock file listens on the socket, the others only remember its path.
 * sendMessage frames the text, connects and waits for one confirming byte. On the other side the
 * bytes are collected per connection until decodeFrame settles the frame, then it is confirmed and
 * announced by a signal. One connection carries one message.
 */
#include "platform/singleinstance.h"

#include "platform/runtimedir.h"
#include "platform/windowactivation.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTextCodec>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {
const char ackByte = '\x06';
const int receiveTimeoutMs = 5000;
} // namespace

// The count is in bytes of UTF-8, not characters: "hi" becomes 00 00 00 02 68 69.
QByteArray SingleInstance::encodeFrame(const QString &text)
{
    const QByteArray payload = text.toUtf8();
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds.setByteOrder(QDataStream::BigEndian);
    ds << quint32(payload.size());
    out.append(payload);
    return out;
}

SingleInstance::FrameStatus SingleInstance::decodeFrame(const QByteArray &buffer, QString *text)
{
    if (buffer.size() < 4)
        return NeedMore;
    const auto *b = reinterpret_cast<const uchar *>(buffer.constData());
    const quint32 size = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    // Checked before the body has arrived, so an oversized announcement is refused without
    // collecting its bytes.
    if (size > quint32(MaxMessageBytes))
        return Malformed;
    if (quint32(buffer.size() - 4) < size)
        return NeedMore;
    if (quint32(buffer.size() - 4) > size)
        return Malformed;  // one message per connection
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    // A leading byte-order mark stays in the text: only the exact bytes of
    // a message may count as that message.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull | QTextCodec::IgnoreHeader);
    const QString decoded = codec->toUnicode(buffer.constData() + 4, int(size), &state);
    // remainingChars catches a text that ends in the middle of a multi-byte character.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return Malformed;
    if (text)
        *text = decoded;
    return Complete;
}

SingleInstance::SingleInstance(const QString &appId, QObject *parent)
    : QObject(parent)
{
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty()) {
        // No safe place for the channel: run on our own.
        m_primary = true;
        return;
    }
    const QString base = dir + QLatin1Char('/') + appId + QLatin1Char('-') + QString::number(getuid());
    m_serverPath = base + QStringLiteral(".sock");
    m_lockPath = base + QStringLiteral(".lock");

    m_lock.reset(new QLockFile(m_lockPath));
    // Only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 means one attempt without waiting, so a second start isn't held up.
    m_primary = m_lock->tryLock(0);
    if (!m_primary) {
        qint64 pid = 0;
        QString host, app;
        if (m_lock->getLockInfo(&pid, &host, &app) == false) {
            // Unreadable lock (crashed while writing it): take it over.
            m_lock->removeStaleLockFile();
            m_primary = m_lock->tryLock(0);
        }
    }
    if (!m_primary)
        return;

    // A crashed process leaves its socket file behind and listen would fail on it. Only the lock
    // holder may remove it, as otherwise a live instance would lose its socket.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(8);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(m_serverPath))
        qWarning("single instance: can't listen: %s", qPrintable(m_server->errorString()));
}

SingleInstance::~SingleInstance()
{
    // Closing removes the socket file, so it must happen before the unlock; the other way round it
    // could delete the socket of a successor that already holds the lock.
    if (m_server)
        m_server->close();
    if (m_lock && m_primary)
        m_lock->unlock();
}

bool SingleInstance::sendMessage(const QString &text, int timeoutMs)
{
    if (m_primary || m_serverPath.isEmpty())
        return false;
    const QByteArray data = encodeFrame(text);
    // The 4 bytes of the length prefix don't count towards the limit, just as in decodeFrame.
    if (data.size() - 4 > MaxMessageBytes)
        return false;

    // One deadline covers connecting, writing and the answer. Negative values become 0, since
    // QDeadlineTimer takes them as "forever".
    QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QLocalSocket socket;
    // The running instance may still be on its way to listening.
    for (;;) {
        socket.connectToServer(m_serverPath);
        if (socket.waitForConnected(int(qMin<qint64>(deadline.remainingTime(), 500))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(data);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char ack = 0;
    socket.read(&ack, 1);
    socket.disconnectFromServer();
    // If the read fails, ack stays 0 and the message counts as not delivered.
    return ack == ackByte;
}

void SingleInstance::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // A peer that never finishes its message is cut off.
        QTimer::singleShot(receiveTimeoutMs, socket, [socket] { socket->abort(); socket->deleteLater(); });
        // Bytes that came in before readyRead was connected may not raise the signal again, so
        // they are read at once.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // readyRead may fire again after the frame was settled; the flag keeps a message from being
    // handled twice.
    if (socket->property("bx_done").toBool())
        return;
    QByteArray buffer = socket->property("bx_buffer").toByteArray();
    // The largest frame is 65540 bytes and the cap 65544, enough to notice surplus bytes. The
    // count stays positive, because decodeFrame never answers NeedMore for a buffer above 65540.
    buffer += socket->read(MaxMessageBytes + 8 - buffer.size());
    QString text;
    const FrameStatus status = decodeFrame(buffer, &text);
    if (status == NeedMore) {
        // The partial frame is stored on the socket itself, so it goes away with the connection.
        socket->setProperty("bx_buffer", buffer);
        return;
    }
    socket->setProperty("bx_done", true);
    socket->setProperty("bx_buffer", QVariant());
    if (status == Malformed) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Confirmed before the message is handled, so the sender doesn't wait for the receivers; the
    // byte means "received", not "acted upon".
    socket->write(&ackByte, 1);
    socket->flush();
    socket->disconnectFromServer();
    onMessage(text);
}

void SingleInstance::onMessage(const QString &message)
{
    emit messageReceived(message);
    // The channel is open to any local program of this user: only the
    // one known message raises the window.
    if (m_activateOnMessage && message == wakeUpMessage())
        activateWindow();
}

void SingleInstance::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    // A guarded pointer: once the window is deleted it reads as null and activateWindow does
    // nothing.
    m_window = window;
    m_activateOnMessage = activateOnMessage;
}

QWidget *SingleInstance::activationWindow() const
{
    return m_window.data();
}

void SingleInstance::activateWindow()
{
    if (m_window)
        WindowActivation::bringToFront(m_window.data());
}
