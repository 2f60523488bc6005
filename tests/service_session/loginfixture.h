#pragma once

// The program's coordinator and login client against the stand-in service,
// for the tests that run inside its namespace: start a coordinator whose
// version check has passed, log in, submit codes, and read what the
// stand-in recorded and what the program wrote.

#include <QtTest>

#include <QJsonArray>
#include <QJsonObject>

#include "app/appsettings.h"
#include "app/utils.h"
#include "platform/tokenstore.h"
#include "standin.h"
#include "../support/sessionfixture.h"

namespace loginbench {

inline QByteArray &debugOutput()
{
    static QByteArray text;
    return text;
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Keeps every line of Qt's debug output, and still prints it.
inline void captureDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    debugOutput() += text.toUtf8() + '\n';
    if (previousHandler())
        previousHandler()(type, context, text);
}

inline QJsonObject callOf(const QJsonObject &request)
{
    return request.value(QStringLiteral("call")).toObject();
}

inline QJsonObject argsOf(const QJsonObject &request)
{
    return callOf(request).value(QStringLiteral("args")).toObject();
}

// The recorded requests of one call, oldest first.
inline QList<QJsonObject> requestsOf(const QString &name)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : standin::records())
        if (callOf(r).value(QStringLiteral("name")).toString() == name)
            out << r;
    return out;
}

inline QList<QJsonObject> metricsRequests()
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : standin::records())
        if (r.value(QStringLiteral("method")).toString() == QLatin1String("GET"))
            out << r;
    return out;
}

inline QByteArray logText()
{
    QFile file(logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString headerOf(const QJsonObject &request, const QString &name)
{
    for (const QJsonValue &h : request.value(QStringLiteral("headers")).toArray())
        if (h.toArray().at(0).toString() == name)
            return h.toArray().at(1).toString();
    return QString();
}

// What the stand-in answers: the password it takes plus the given entries.
inline bool answer(const QJsonObject &entries = QJsonObject())
{
    QJsonObject control = entries;
    control.insert(QStringLiteral("password"), QStringLiteral("pw-Kq7!x9-secret"));
    return standin::setControl(control);
}

inline QString password()
{
    return QStringLiteral("pw-Kq7!x9-secret");
}

class Bench
{
public:
    ALogin *login = nullptr;
    // Every token the service handed out in this run.
    QStringList tokens;

    void setUp()
    {
        qRegisterMetaType<ELogin>("ELogin");
        previousHandler() = qInstallMessageHandler(captureDebug);
        TokenStore::setInstance(new MemoryTokenStore);
        ensureDataFolder();
    }

    void tearDown()
    {
        ALogin::resetForTesting();
        TokenStore::setInstance(nullptr);
        qInstallMessageHandler(previousHandler());
    }

    // A new coordinator (a new run of the program) whose version check has
    // passed.
    bool restart()
    {
        keepTokens();
        ALogin::resetForTesting();
        NUser::resetSessionForTesting();
        resetMetricsForTesting();
        NCore::resetForTesting();
        login = ALogin::instance();
        QSignalSpy completed(login, &ALogin::bootstrapCompleted);
        return completed.wait(10000);
    }

    // Logged out, on cleared settings and records, the stand-in answering
    // with `entries`; the running coordinator is kept.
    bool fresh(const QJsonObject &entries = QJsonObject())
    {
        keepTokens();
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        if (!answer(entries))
            return false;
        standin::clearRecords();
        if (!login && !restart())
            return false;
        ALogin::logout();
        resetMetricsForTesting();
        return true;
    }

    ELogin loginWith(const QString &secret, const QCallback &callback = QCallback())
    {
        QSignalSpy statuses(login, &ALogin::didLogin);
        ALogin::setCredentials(QStringLiteral("ann"), secret);
        ALogin::tryLogin(callback);
        return outcome(statuses);
    }

    ELogin submitCode(const QString &code)
    {
        QSignalSpy statuses(login, &ALogin::didLogin);
        ALogin::submitTwoFactorCode(code);
        return outcome(statuses);
    }

    void keepTokens()
    {
        for (const QByteArray &t : {NUser::authToken(), NUser::twoFactorToken()})
            if (!t.isEmpty() && !tokens.contains(QString::fromUtf8(t)))
                tokens << QString::fromUtf8(t);
    }

private:
    ELogin outcome(QSignalSpy &statuses)
    {
        if (!statuses.wait(20000))
            return ELogin(-1);
        keepTokens();
        return statuses.first().first().value<ELogin>();
    }
};

} // namespace loginbench
