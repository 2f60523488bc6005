#pragma once

#include <QByteArray>
#include <QString>

// The stand-in for registered window messages and WM_COPYDATA sent to
// another program's hidden window. The "window" is a per-user local socket
// named after the window class in the private runtime folder; one
// connection carries one frame (all numbers big-endian):
//
//   u32 byte count of the rest
//   u16 length, message name          ("JDM_CHECKLISTENER", "WM_COPYDATA", ...)
//   i64 wParam, i64 lParam
//   u16 length, copy-data format name (empty for a plain message)
//   u32 length, copy-data bytes       (empty for a plain message)
//
// and the receiver answers with the message's 64-bit result.
namespace WindowMessages {

struct Frame
{
    QByteArray message;
    qint64 wParam = 0;
    qint64 lParam = 0;
    QByteArray format;
    QByteArray data;
};

enum Result {
    Delivered,
    Failed,     // nobody listens, or the connection broke
    TimedOut,   // no complete answer within the time-out
    OtherUser   // the listener runs as another user: nothing was sent
};

QString socketPathFor(const QString &windowClass);
// The window of that class when a program accepts connections on it
// (FindWindow), else an empty text.
QString findWindow(const QString &windowClass);
QByteArray encodeFrame(const Frame &frame);
// SendMessageTimeout: connects, checks that the listener is this user's,
// sends the frame and waits for the answer, all within timeoutMs.
Result send(const QString &window, const Frame &frame, int timeoutMs, qint64 *answer = nullptr);
// The peer of a connected local socket runs as this process's user.
bool peerIsSameUser(qintptr socketDescriptor);

} // namespace WindowMessages
