// A stand-in for the service's desktop note application. It records every
// start (arguments, and a copy of each file it was asked to open) and, when
// started with "/Hide" or "--listen", runs the listener window's local
// socket, recording each frame and answering as the environment says:
//
//   FAKE_JDAPP_RECORD    folder for the recordings (required)
//   FAKE_JDAPP_DELAY_MS  wait this long before listening (a slow start)
//   FAKE_JDAPP_ANSWERS   answers to JDM_CHECKLISTENER in turn, the last one
//                        repeating ("0,0,1"; "silent" never answers)
//   FAKE_JDAPP_REPLY     answer to every other frame ("1"; or "silent")
//   FAKE_JDAPP_WORLD     "1": anyone may connect (the other-user case)
//   FAKE_JDAPP_LIFETIME_MS  exit after this long (default 30000)
//
// Frames are parsed here byte by byte, independently of the program's own
// encoder, so that a fault in one is not hidden by the same fault in the
// other.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

namespace {

QString g_record;

void appendTo(const QString &name, const QByteArray &text)
{
    QFile file(g_record + QLatin1Char('/') + name);
    if (file.open(QIODevice::Append))
        file.write(text);
}

int nextIndex(const QString &counter)
{
    QFile file(g_record + QLatin1Char('/') + counter);
    int n = 0;
    if (file.open(QIODevice::ReadOnly))
        n = file.readAll().trimmed().toInt();
    file.close();
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(n + 1));
    return n;
}

QByteArray env(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

class Listener : public QObject
{
public:
    Listener()
    {
        answers = env("FAKE_JDAPP_ANSWERS", "1").split(',');
        reply = env("FAKE_JDAPP_REPLY", "1");
    }

    bool listen()
    {
        const QString path = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/JDListenerWindow");
        QLocalServer::removeServer(path);
        if (qgetenv("FAKE_JDAPP_WORLD") == "1")
            server.setSocketOptions(QLocalServer::WorldAccessOption);
        connect(&server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!server.listen(path))
            return false;
        appendTo(QStringLiteral("listening"), QByteArray::number(qint64(getpid())) + '\n');
        return true;
    }

private:
    void read(QLocalSocket *socket)
    {
        QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
        socket->setProperty("buffer", buffer);
        if (buffer.size() < 4)
            return;
        const quint32 size = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(buffer.constData()));
        if (quint32(buffer.size()) < 4 + size)
            return;
        socket->setProperty("buffer", QByteArray());
        const QByteArray body = buffer.mid(4, int(size));
        int at = 0;
        auto take = [&](int n) { const QByteArray part = body.mid(at, n); at += n; return part; };
        auto number = [&](int n) {
            quint64 v = 0;
            for (char c : take(n))
                v = (v << 8) | uchar(c);
            return v;
        };
        const QByteArray message = take(int(number(2)));
        const qint64 wParam = qint64(number(8));
        const qint64 lParam = qint64(number(8));
        const QByteArray format = take(int(number(2)));
        const QByteArray data = take(int(number(4)));
        const int index = nextIndex(QStringLiteral("frame-count"));
        appendTo(QStringLiteral("frames.txt"), message + ' ' + QByteArray::number(wParam) + ' '
                     + QByteArray::number(lParam) + ' ' + (format.isEmpty() ? QByteArray("-") : format) + ' '
                     + QByteArray::number(data.size()) + (at == body.size() ? "" : " trailing") + '\n');
        QFile dataFile(g_record + QStringLiteral("/frame-%1.bin").arg(index));
        if (dataFile.open(QIODevice::WriteOnly))
            dataFile.write(data);
        dataFile.close();

        QByteArray answer = reply;
        if (message == "JDM_CHECKLISTENER") {
            answer = answers.value(qMin(checks, answers.size() - 1));
            ++checks;
        }
        if (answer == "silent")
            return;
        uchar out[8];
        qToBigEndian<qint64>(answer.toLongLong(), out);
        socket->write(reinterpret_cast<const char *>(out), 8);
        socket->flush();
    }

    QLocalServer server;
    QList<QByteArray> answers;
    QByteArray reply;
    int checks = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_record = QString::fromLocal8Bit(qgetenv("FAKE_JDAPP_RECORD"));
    if (g_record.isEmpty() || !QFileInfo(g_record).isDir())
        return 2;
    appendTo(QStringLiteral("pids"), QByteArray::number(qint64(getpid())) + '\n');

    QStringList args = app.arguments().mid(1);
    appendTo(QStringLiteral("launches.txt"), args.join(QLatin1Char('\t')).toUtf8() + '\n');
    bool listen = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("/Hide") || arg == QLatin1String("--listen")) {
            listen = true;
        } else if (QFileInfo(arg).isFile()) {
            QFile in(arg);
            QFile out(g_record + QStringLiteral("/opened-%1.bin").arg(nextIndex(QStringLiteral("opened-count"))));
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        }
    }
    if (!listen)
        return 0;

    Listener listener;
    QTimer::singleShot(env("FAKE_JDAPP_LIFETIME_MS", "30000").toInt(), &app, &QCoreApplication::quit);
    QTimer::singleShot(env("FAKE_JDAPP_DELAY_MS", "0").toInt(), &app, [&] {
        if (!listener.listen())
            app.exit(3);
    });
    return app.exec();
}
