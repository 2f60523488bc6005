#pragma once

// The note client against the stand-in service: a logged-in session, the
// program's document host (recording its saving callout), documents with a
// picture, and what the stand-in recorded of the note store's calls.

#include <QCryptographicHash>
#include <QPainter>

#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "service/session/nnote.h"
#include "document/servicehost.h"
#include "loginfixture.h"

namespace notebench {

using loginbench::argsOf;
using loginbench::callOf;
using loginbench::requestsOf;

class CalloutHost : public ServiceDocumentHost
{
public:
    CalloutHost() { install(this); }
    ~CalloutHost() override { install(nullptr); }
    void showSavingCallout(int method) override { shown << method; }
    void updateSavingCallout(bool success) override { closed << success; }
    QList<int> shown;
    QList<bool> closed;
};

inline QPixmap picture(int w, int h, QColor colour = QColor(30, 120, 200))
{
    QPixmap p(w, h);
    p.fill(colour);
    QPainter painter(&p);
    painter.fillRect(QRect(w / 5, h / 5, w / 3, h / 3), Qt::yellow);
    return p;
}

// A document as a capture makes it: a file record holding the picture.
struct Doc
{
    explicit Doc(int w = 400, int h = 300, const QString &title = QStringLiteral("Snap"))
        : file(new DFileDocument(picture(w, h))), size(w, h)
    {
        document()->setTitle(title);
        document()->markDirty();
    }
    ~Doc() { delete file; }
    DBrovix *document() { return file ? file->document() : nullptr; }
    QPixmap rendered() const { return picture(size.width(), size.height()); }
    DFileDocument *file;
    QSize size;
};

inline QByteArray hexField(const QJsonObject &object, const QString &name)
{
    return QByteArray::fromHex(object.value(name).toObject().value(QStringLiteral("hex")).toString().toLatin1());
}

inline QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

inline QJsonObject noteOf(const QJsonObject &request)
{
    return argsOf(request).value(QStringLiteral("note")).toObject();
}

inline QJsonObject resourceOf(const QJsonObject &request)
{
    return noteOf(request).value(QStringLiteral("resources")).toArray().at(0).toObject();
}

// The calls the note store received, in order.
inline QStringList noteStoreCalls()
{
    QStringList names;
    for (const QJsonObject &r : standin::records())
        if (callOf(r).value(QStringLiteral("service")).toString() == QLatin1String("NoteStore"))
            names << callOf(r).value(QStringLiteral("name")).toString();
    return names;
}

// The activity log's lines that start with the prefix, in order.
inline QStringList logLines(const QString &prefix = QStringLiteral("JUMA: "))
{
    QStringList out;
    for (const QByteArray &line : loginbench::logText().split('\n'))
        if (line.startsWith(prefix.toUtf8()))
            out << QString::fromUtf8(line);
    return out;
}

inline QString shareKeyFor(const QString &guid)
{
    return QString::fromLatin1(QCryptographicHash::hash(guid.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

// Logged in through the stand-in with the program's own host and note client.
class Bench : public loginbench::Bench
{
public:
    QScopedPointer<CalloutHost> host;

    // Logs in once; later cases keep the session and only reset the
    // stand-in's answers, its records and the log.
    bool start(const QJsonObject &entries = QJsonObject())
    {
        if (host && ALogin::isLoggedIn()) {
            if (!answer(entries))
                return false;
            host->shown.clear();
            host->closed.clear();
        } else {
            host.reset();
            if (!fresh(entries))
                return false;
            host.reset(new CalloutHost);
            if (loginWith(loginbench::password()) != log_ok)
                return false;
        }
        // A usage report that the login started runs out first.
        QElapsedTimer clock;
        clock.start();
        while (NNote::instance()->callType() != NNote::call_none && clock.elapsed() < 20000)
            QTest::qWait(20);
        standin::clearRecords();
        QFile::remove(logFilePath());
        return NNote::instance()->callType() == NNote::call_none;
    }
    // A new control with the stand-in's password kept.
    static bool answer(const QJsonObject &entries) { return loginbench::answer(entries); }
};

// Waits for the one result of a call and checks that no second one follows:
// the status, -1 when none came, -2 when more than one did.
inline int outcome(QSignalSpy &spy, int timeoutMs = 20000)
{
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return -1;
    QTest::qWait(100);
    if (spy.count() != 1)
        return -2;
    return int(spy.first().first().value<ELogin>());
}

inline QJsonObject callMode(const QString &call, const QJsonObject &mode, QJsonObject extra = QJsonObject())
{
    QJsonObject calls = extra.value(QStringLiteral("calls")).toObject();
    calls.insert(call, mode);
    extra.insert(QStringLiteral("calls"), calls);
    return extra;
}

} // namespace notebench
