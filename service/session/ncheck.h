#pragma once

#include <QAbstractSocket>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include "service/session/serviceenums.h"

class NRequest;
class QNetworkAccessManager;
class QNetworkReply;

// The start-up questions of the session coordinator: can a host of the
// service be reached on port 80, and does the service still accept this
// client's protocol version. It also sends the usage-metrics GET.
class NCheck : public QObject
{
    Q_OBJECT
public:
    NCheck();
    ~NCheck() override;

    // The one check; null when there is none.
    static NCheck *instance();
    // The request attribute that carries a metrics report's session count.
    static QNetworkRequest::Attribute carriedSessionsAttribute();
    // Version checks that reached the sending step in this run.
    static int readyReadConnects();

signals:
    void onVersionCheck(bool isOk);
    void didConnect(ELogin status);

public slots:
    void checkConnect(bool kovastin);
    void checkVersion();
    void submitRequest(QNetworkRequest &request);

private slots:
    void onFinished(ELogin status);
    void requestFinished(QNetworkReply *reply);

private:
    void onError();
    void logServiceException(const QString &text);

    // The connection of both checks; one at a time.
    NRequest *m_request = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QString m_host;
    bool m_connectionTestMode = false;
    bool m_versionOk = false;
};
