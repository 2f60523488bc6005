/*
 * Carries one message to another program over a local socket and brings back its 64-bit answer.
 * findWindow turns a class name into a socket path after a trial connection; send takes such a
 * path, connects afresh, checks the listener's user, writes the encoded frame and reads eight
 * bytes. The listener may go away between the two calls, so a found window is no promise that send
 * succeeds.
 */
#include "platform/windowmessages.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/runtimedir.h"

namespace WindowMessages {

namespace {

const int probeTimeoutMs = 500;

// Appends the low `bytes` bytes, highest first: 0x0102 with 2 bytes gives 01 02. Higher bits are
// dropped silently, which is why send refuses names longer than 0xffff.
void appendBig(QByteArray &out, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Never negative, because Qt's waitFor functions take -1 as no time limit.
int remaining(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(deadline.remainingTime(), 0));
}

} // namespace

QString socketPathFor(const QString &windowClass)
{
    const QString dir = privateRuntimeDir();
    if (dir.isEmpty() || windowClass.isEmpty())
        return QString();
    return dir + QLatin1Char('/') + windowClass;
}

QString findWindow(const QString &windowClass)
{
    const QString path = socketPathFor(windowClass);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    // A socket left behind by a program that is gone is no window.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (!probe.waitForConnected(probeTimeoutMs))
        return QString();
    // The probe closes without sending a frame, so listeners also see connections that carry
    // nothing.
    probe.abort();
    return path;
}

// A plain "WM_COPYDATA" with no format or data has a body of 2 + 11 + 8 + 8 + 2 + 4 = 35 bytes;
// with the leading count, 39 bytes are sent.
QByteArray encodeFrame(const Frame &frame)
{
    QByteArray body;
    appendBig(body, quint64(frame.message.size()), 2);
    body.append(frame.message);
    appendBig(body, quint64(frame.wParam), 8);
    appendBig(body, quint64(frame.lParam), 8);
    appendBig(body, quint64(frame.format.size()), 2);
    body.append(frame.format);
    appendBig(body, quint64(frame.data.size()), 4);
    body.append(frame.data);
    QByteArray out;
    appendBig(out, quint64(body.size()), 4);
    return out + body;
}

// The kernel supplies the peer's credentials. A failed query counts as a different user, so send
// then answers OtherUser.
bool peerIsSameUser(qintptr socketDescriptor)
{
    struct ucred cred = {};
    socklen_t len = sizeof(cred);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == geteuid();
}

Result send(const QString &window, const Frame &frame, int timeoutMs, qint64 *answer)
{
    if (window.isEmpty() || frame.message.size() > 0xffff || frame.format.size() > 0xffff)
        return Failed;
    // One deadline spans connecting, writing and reading; time spent in one step is gone for the
    // next.
    QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QLocalSocket socket;
    socket.connectToServer(window);
    if (!socket.waitForConnected(remaining(deadline)))
        return deadline.hasExpired() ? TimedOut : Failed;
    // Documents and note identifiers go to this user's listener only.
    if (!peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return OtherUser;
    }
    socket.write(encodeFrame(frame));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline)))
            return deadline.hasExpired() ? TimedOut : Failed;
    }
    while (socket.bytesAvailable() < 8) {
        if (!socket.waitForReadyRead(remaining(deadline))) {
            // A listener may answer and close at once, so the wait can fail although the whole
            // answer is already here.
            if (socket.bytesAvailable() >= 8)
                break;
            return deadline.hasExpired() ? TimedOut : Failed;
        }
    }
    const QByteArray reply = socket.read(8);
    socket.abort();
    if (answer)
        *answer = qFromBigEndian<qint64>(reinterpret_cast<const uchar *>(reply.constData()));
    return Delivered;
}

} // namespace WindowMessages
