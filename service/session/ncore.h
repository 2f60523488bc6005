#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractSocket;

// The service endpoint and how the program names itself to the service.
// Never instantiated; everything is process-wide.
class NCore : public QObject
{
    Q_OBJECT
public:
    // Hosts
    static QString serviceHost();
    static QString editionHost(bool kovastin);
    static void setServiceEdition(bool kovastin);
    static void setServerOverride(const QString &host);
    static void readServerConfig();
    static QString normalizeHost(const QString &host);
    static bool isProductionService();
    static QString internationalHost();
    static QString kovastinHost();
    // The web host for the download and password-reset pages.
    static QString webHost();

    // Identity
    static QString versionString();
    static QString consumerKey();
    static QString consumerSecret();
    static QString clientName();
    static QString userAgentString();
    static QString clientCode();
    static void detectClientCode();
    // The detection over a given list of installed class ids.
    static void detectClientCodeFrom(const QStringList &classIds);
    static bool isPartnerClassId(const QString &classId);

    // Proxy
    static void applyProxySettings();
    static QNetworkProxy::ProxyType applySystemProxy(QAbstractSocket *socket, const QString &url);
    static void setHttpProxyFor(QAbstractSocket *socket, const QString &host);
    static QNetworkProxy::ProxyType setSslProxyFor(QAbstractSocket *socket, const QString &host);
    static void logProxy(const QNetworkProxy &proxy);
    static QString proxyTypeName(int type);

    // Back to the state of a fresh process (tests).
    static void resetForTesting();

private:
    NCore() = delete;
};
