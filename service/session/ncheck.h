#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include "service/session/serviceenums.h"

class NRequest;

// The start-up questions of the session coordinator: can a host of the
// service be reached on port 80, and does the service still accept this
// client's protocol version. It also sends the usage-metrics GET, whose
// reply is read within a byte cap and a deadline like every service read.
class NCheck : public QObject
{
    Q_OBJECT
public:
    NCheck();
    ~NCheck() override;

    // The one check; null when there is none.
    static NCheck *instance();
    // A metrics reply's body is read, never used: it may take no more than this.
    static constexpr int kMaxReportBodyBytes = 64 * 1024;
    // Version checks that reached the sending step in this run.
    static int readyReadConnects();

    // The whole time one check or report may take (30 s unless set).
    void setRequestTimeout(int ms);

signals:
    void onVersionCheck(bool isOk);
    void didConnect(ELogin status);

public slots:
    void checkConnect(bool kovastin);
    void checkVersion();
    // A GET of `pathAndQuery` on `host` over TLS that carries `carried`
    // sessions; each report has a connection of its own.
    void submitReport(const QString &host, const QString &pathAndQuery, const QString &userAgent, int carried);

private slots:
    void onFinished(ELogin status);

private:
    void onError();
    void logServiceException(const QString &text);

    // The connection of both checks; one at a time.
    NRequest *m_request = nullptr;
    QString m_host;
    bool m_connectionTestMode = false;
    bool m_versionOk = false;
};
