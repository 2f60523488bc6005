#include "service/session/ncore.h"

#include "app/appsettings.h"
#include "app/buildconfig.h"
#include "app/sysidentity.h"
#include "app/utils.h"

#include <QAbstractSocket>
#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QStringList>
#include <QUrl>

namespace {
struct CoreState
{
    QString currentHost = QStringLiteral(BROVIX_INTERNATIONAL_HOST);
    QString overrideHost;
    QString clientName;
    QString userAgent;
    QString clientCode = QStringLiteral("brovix-win32");
    bool plainProxyLogged = false;
    bool sslProxyLogged = false;
};

CoreState &state()
{
    static CoreState s;
    return s;
}

const char *const partnerClassIds[] = {
    "{8fd3b8fe-7bc6-435c-b0b4-3884e06ae9a0}", "{8eca7518-a6cc-4a55-bb35-cc79391ed3b6}",
    "{5953fd25-0859-4452-bfef-1cab4ea19bcf}", "{a0f23269-8421-4d9a-acb3-a4226b910c49}",
    "{b05b521c-9d09-4f44-89f3-7542a767d553}",
};
} // namespace

QString NCore::internationalHost() { return QStringLiteral(BROVIX_INTERNATIONAL_HOST); }
QString NCore::kovastinHost() { return QStringLiteral(BROVIX_KOVASTIN_HOST); }
QString NCore::webHost() { return QStringLiteral(BROVIX_WEB_HOST); }

QString NCore::serviceHost()
{
    const CoreState &s = state();
    return s.overrideHost.isEmpty() ? s.currentHost : s.overrideHost;
}

QString NCore::editionHost(bool kovastin)
{
    const CoreState &s = state();
    if (!s.overrideHost.isEmpty())
        return s.overrideHost;
    return kovastin ? kovastinHost() : internationalHost();
}

void NCore::setServiceEdition(bool kovastin)
{
    state().currentHost = editionHost(kovastin);
}

QString NCore::normalizeHost(const QString &host)
{
    if (host.endsWith(QLatin1Char('/')))
        return host.left(host.size() - 1);
    return host;
}

void NCore::setServerOverride(const QString &host)
{
    const QString normalized = normalizeHost(host);
    if (!normalized.isEmpty())
        state().overrideHost = normalized;
}

void NCore::readServerConfig()
{
    QFile file(dataFolderPath() + QStringLiteral("server.cfg"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray line = file.readLine(4096);
    const int zero = line.indexOf('\0');
    if (zero >= 0)
        line.truncate(zero);
    const QString host = normalizeHost(QString::fromLatin1(line).trimmed());
    if (!host.isEmpty())
        setServerOverride(host);
}

bool NCore::isProductionService()
{
    return !serviceHost().contains(QLatin1String("stage"), Qt::CaseSensitive);
}

QString NCore::versionString()
{
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(3).arg(2).arg(176);
}

QString NCore::consumerKey()
{
    return QStringLiteral("jd-w32-brovix-new");
}

QString NCore::consumerSecret()
{
    return QStringLiteral(BROVIX_CONSUMER_SECRET);
}

QString NCore::clientName()
{
    QString &name = state().clientName;
    if (name.isEmpty()) {
        // The service may key on these exact words, so they stay as issued.
        name = QStringLiteral("Brovix Win32") + QLatin1Char('/') + versionString() + QStringLiteral("; ")
               + QStringLiteral("Windows") + QLatin1Char('/') + QStringLiteral("Windows 7 SP 1")
               + QStringLiteral("; ");
    }
    return name;
}

QString NCore::userAgentString()
{
    QString &agent = state().userAgent;
    if (agent.isEmpty()) {
        agent = QStringLiteral("Brovix Win32/") + versionString() + QStringLiteral("; Windows/")
                + osVersionString() + QLatin1Char(';');
        qDebug().noquote() << QStringLiteral("User agent string: \"%1\"").arg(agent);
        qDebug().noquote() << QStringLiteral("System language: \"%1\"").arg(QLocale::system().name());
    }
    return agent;
}

QString NCore::clientCode()
{
    return state().clientCode;
}

bool NCore::isPartnerClassId(const QString &classId)
{
    for (const char *id : partnerClassIds) {
        if (classId.compare(QLatin1String(id), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void NCore::detectClientCode()
{
    // This platform has no class registry where a partner installation
    // could leave its mark, so no class id is ever found.
    detectClientCodeFrom(QStringList());
}

void NCore::detectClientCodeFrom(const QStringList &classIds)
{
    bool partner = false;
    for (const QString &id : classIds) {
        if (isPartnerClassId(id)) {
            partner = true;
            break;
        }
    }
    if (!partner)
        return;
    const QString code = AppSettings::instance()->platformSpecific();
    if (!code.isEmpty())
        state().clientCode = code + QStringLiteral("-pc");
}

void NCore::applyProxySettings()
{
    AppSettings *settings = AppSettings::instance();
    if (!settings->useProxy()) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    } else if (settings->autodetectProxySettings()) {
        // The system's proxy for each address (setting a proxy switches the
        // system lookup off again, so it goes first).
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    } else {
        // A stored port outside the 16-bit range is no port at all; cut to 16
        // bits it would send the traffic to some other port.
        const int port = settings->proxyPort();
        const quint16 usable = port >= 0 && port <= 65535 ? quint16(port) : quint16(0);
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::Socks5Proxy, settings->proxyIP(), usable));
    }
}

QNetworkProxy::ProxyType NCore::applySystemProxy(QAbstractSocket *socket, const QString &url)
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(url)));
    if (proxies.isEmpty())
        return QNetworkProxy::NoProxy;
    const QNetworkProxy proxy = proxies.first();
    if (proxy.type() != QNetworkProxy::NoProxy && socket)
        socket->setProxy(proxy);
    return proxy.type();
}

void NCore::setHttpProxyFor(QAbstractSocket *socket, const QString &host)
{
    const QString url = QStringLiteral("http://") + host + QLatin1Char('/');
    applySystemProxy(socket, url);
    qDebug().noquote() << ('"' + url + '"');
    CoreState &s = state();
    if (!s.plainProxyLogged) {
        s.plainProxyLogged = true;
        logProxy(socket ? socket->proxy() : QNetworkProxy());
    }
}

QNetworkProxy::ProxyType NCore::setSslProxyFor(QAbstractSocket *socket, const QString &host)
{
    const QNetworkProxy::ProxyType type =
        applySystemProxy(socket, QStringLiteral("https://") + host + QLatin1Char('/'));
    CoreState &s = state();
    if (!s.sslProxyLogged) {
        s.sslProxyLogged = true;
        const QString line = QStringLiteral("SSL Proxy type: ") + proxyTypeName(type);
        qDebug().noquote() << line;
        writeLog(line);
        if (type != QNetworkProxy::NoProxy && socket) {
            const QString hostLine = QStringLiteral("Proxy hostname: ") + socket->proxy().hostName();
            qDebug().noquote() << hostLine;
            writeLog(hostLine);
        }
    }
    return type;
}

void NCore::logProxy(const QNetworkProxy &proxy)
{
    const QString line = QStringLiteral("HTTP Proxy type: ") + proxyTypeName(proxy.type());
    qDebug().noquote() << line;
    writeLog(line);
    if (proxy.type() != QNetworkProxy::NoProxy) {
        const QString hostLine = QStringLiteral("Proxy hostname: ") + proxy.hostName()
                                 + QStringLiteral(" : ") + QString::number(proxy.port());
        qDebug().noquote() << hostLine;
        writeLog(hostLine);
    }
}

QString NCore::proxyTypeName(int type)
{
    switch (type) {
    case QNetworkProxy::DefaultProxy: return QStringLiteral("default proxy");
    case QNetworkProxy::Socks5Proxy: return QStringLiteral("Socks5 proxy");
    case QNetworkProxy::NoProxy: return QStringLiteral("no proxy");
    case QNetworkProxy::HttpProxy: return QStringLiteral("HTTP proxy");
    case QNetworkProxy::HttpCachingProxy: return QStringLiteral("HTTP caching proxy");
    case QNetworkProxy::FtpCachingProxy: return QStringLiteral("FTP caching proxy");
    default: return QStringLiteral("unknown proxy type");
    }
}

void NCore::resetForTesting()
{
    state() = CoreState();
}
