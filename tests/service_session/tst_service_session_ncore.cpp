#include "app/appsettings.h"
#include "app/sysidentity.h"
#include "app/utils.h"
#include "platform/tokenstore.h"
#include "service/session/ncore.h"

#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QTcpSocket>
#include <QtTest>

class TstServiceSessionNCore : public QObject
{
    Q_OBJECT
private:
    static void writeServerCfg(const QByteArray &bytes)
    {
        ensureDataFolder();
        QFile f(dataFolderPath() + QStringLiteral("server.cfg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        TokenStore::setInstance(new MemoryTokenStore);
    }
    void init()
    {
        NCore::resetForTesting();
        QFile::remove(dataFolderPath() + QStringLiteral("server.cfg"));
    }

    // The service may key on these exact texts, whatever system runs here.
    void identityTexts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clientName") << "clientName" << "Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ";
        QTest::newRow("clientName again") << "clientName twice" << "Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ";
        QTest::newRow("clientName after edition change") << "clientName kovastin"
                                                         << "Brovix Win32/2.3.2.176; Windows/Windows 7 SP 1; ";
        QTest::newRow("versionString") << "versionString" << "2.3.2.176";
        QTest::newRow("consumerKey") << "consumerKey" << "jd-w32-brovix-new";
        QTest::newRow("clientCode") << "clientCode" << "brovix-win32";
    }
    void identityTexts()
    {
        QFETCH(QString, which);
        QFETCH(QString, expected);
        QString got;
        if (which == QLatin1String("clientName")) {
            got = NCore::clientName();
        } else if (which == QLatin1String("clientName twice")) {
            NCore::clientName();
            got = NCore::clientName();
        } else if (which == QLatin1String("clientName kovastin")) {
            NCore::setServiceEdition(true);
            NCore::setServerOverride(QStringLiteral("stage.example.com"));
            got = NCore::clientName();
        } else if (which == QLatin1String("versionString")) {
            got = NCore::versionString();
        } else if (which == QLatin1String("consumerKey")) {
            got = NCore::consumerKey();
        } else {
            got = NCore::clientCode();
        }
        QCOMPARE(got, expected);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(NCore::consumerSecret()).hasMatch());
    }

    void userAgentIsMadeOnceAndLogsLanguage()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^User agent string: \"Brovix Win32/.*;\"$")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^System language: \".*\"$")));
        const QString ua = NCore::userAgentString();
        QCOMPARE(ua, QStringLiteral("Brovix Win32/2.3.2.176; Windows/") + osVersionString() + QLatin1Char(';'));
        QCOMPARE(NCore::userAgentString(), ua);  // second call: no more debug lines
    }

    void normalizeHost_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("bare") << "stage.example.com" << "stage.example.com";
        QTest::newRow("slash") << "stage.example.com/" << "stage.example.com";
        QTest::newRow("one slash only") << "h.example.com//" << "h.example.com/";
        QTest::newRow("scheme kept") << "http://h.example.com/" << "http://h.example.com";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("just slash") << "/" << "";
    }
    void normalizeHost()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(NCore::normalizeHost(in), out);
    }

    void editionsAndOverride()
    {
        QCOMPARE(NCore::serviceHost(), NCore::internationalHost());
        QCOMPARE(NCore::editionHost(true), NCore::kovastinHost());
        NCore::setServiceEdition(true);
        QCOMPARE(NCore::serviceHost(), NCore::kovastinHost());
        NCore::setServerOverride(QString());  // empty: no change
        QCOMPARE(NCore::serviceHost(), NCore::kovastinHost());
        NCore::setServerOverride(QStringLiteral("own.example.com/"));
        QCOMPARE(NCore::serviceHost(), QStringLiteral("own.example.com"));
        QCOMPARE(NCore::editionHost(false), QStringLiteral("own.example.com"));
        QCOMPARE(NCore::editionHost(true), QStringLiteral("own.example.com"));
        NCore::setServiceEdition(false);
        NCore::setServerOverride(QStringLiteral("/"));  // normalises to nothing: kept
        QCOMPARE(NCore::serviceHost(), QStringLiteral("own.example.com"));
    }

    void isProductionService_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("production");
        QTest::newRow("stage lower") << "stage.example.com" << false;
        QTest::newRow("stage inside") << "api-stage1.example.com" << false;
        QTest::newRow("STAGE upper") << "STAGE.example.com" << true;
        QTest::newRow("plain") << "www.example.com" << true;
    }
    void isProductionService()
    {
        QFETCH(QString, host);
        QFETCH(bool, production);
        NCore::setServerOverride(host);
        QCOMPARE(NCore::isProductionService(), production);
    }

    void readServerConfig_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("host");  // empty: no override
        QTest::newRow("blanks, slash, more lines") << QByteArray("  stage.example.com/  \nother.example.com\n") << "stage.example.com";
        QTest::newRow("crlf") << QByteArray("host.example.com\r\n") << "host.example.com";
        QTest::newRow("no line end") << QByteArray("host.example.com") << "host.example.com";
        QTest::newRow("scheme") << QByteArray("http://h.example.com/\n") << "http://h.example.com";
        QTest::newRow("white space only") << QByteArray(" \t \nlater.example.com\n") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("zero byte") << QByteArray("h.example.com\0junk\n", 19) << "h.example.com";
        QTest::newRow("only a slash") << QByteArray("/\n") << "";
    }
    void readServerConfig()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, host);
        writeServerCfg(file);
        NCore::readServerConfig();
        QCOMPARE(NCore::serviceHost(), host.isEmpty() ? NCore::internationalHost() : host);
    }

    void serverConfigWinsOverSwitch()
    {
        NCore::setServerOverride(QStringLiteral("switch.example.com"));
        NCore::readServerConfig();  // no file: the switch stays
        QCOMPARE(NCore::serviceHost(), QStringLiteral("switch.example.com"));
        writeServerCfg("file.example.com\n");
        NCore::readServerConfig();
        QCOMPARE(NCore::serviceHost(), QStringLiteral("file.example.com"));
    }

    void partnerClientCode()
    {
        AppSettings::instance()->settings()->setValue(QStringLiteral("PlatformSpecific"), QStringLiteral("acme"));
        QVERIFY(NCore::isPartnerClassId(QStringLiteral("{8FD3B8FE-7BC6-435C-B0B4-3884E06AE9A0}")));
        QVERIFY(!NCore::isPartnerClassId(QStringLiteral("{00000000-7bc6-435c-b0b4-3884e06ae9a0}")));
        NCore::detectClientCode();  // no class registry here
        QCOMPARE(NCore::clientCode(), QStringLiteral("brovix-win32"));
        NCore::detectClientCodeFrom({QStringLiteral("{x}"), QStringLiteral("{B05B521C-9D09-4F44-89F3-7542A767D553}")});
        QCOMPARE(NCore::clientCode(), QStringLiteral("acme-pc"));

        NCore::resetForTesting();
        AppSettings::instance()->settings()->remove(QStringLiteral("PlatformSpecific"));
        NCore::detectClientCodeFrom({QStringLiteral("{b05b521c-9d09-4f44-89f3-7542a767d553}")});
        QCOMPARE(NCore::clientCode(), QStringLiteral("brovix-win32"));
    }

    void proxyFromSettings_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("autodetect");
        QTest::addColumn<int>("type");
        QTest::newRow("off") << false << true << int(QNetworkProxy::NoProxy);
        QTest::newRow("off, manual") << false << false << int(QNetworkProxy::NoProxy);
        QTest::newRow("system") << true << true << int(QNetworkProxy::DefaultProxy);
        QTest::newRow("socks") << true << false << int(QNetworkProxy::Socks5Proxy);
    }
    void proxyFromSettings()
    {
        QFETCH(bool, use);
        QFETCH(bool, autodetect);
        QFETCH(int, type);
        AppSettings *s = AppSettings::instance();
        s->setUseProxy(use);
        s->setAutodetectProxySettings(autodetect);
        s->setProxyIP(QStringLiteral("10.0.0.9"));
        s->setProxyPort(1081);
        NCore::applyProxySettings();
        QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(), type == QNetworkProxy::DefaultProxy);
        if (type == QNetworkProxy::DefaultProxy)
            return;
        const QNetworkProxy p = QNetworkProxy::applicationProxy();
        QCOMPARE(int(p.type()), type);
        if (type == QNetworkProxy::Socks5Proxy) {
            QCOMPARE(p.hostName(), QStringLiteral("10.0.0.9"));
            QCOMPARE(p.port(), quint16(1081));
        }
    }

    // A stored port the proxy can't take is used as 0, never cut to 16 bits.
    void proxyPortRange_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("usual") << 1081 << 1081;
        QTest::newRow("highest") << 65535 << 65535;
        QTest::newRow("one beyond") << 65536 << 0;
        QTest::newRow("would wrap to 4464") << 70000 << 0;
        QTest::newRow("five nines") << 99999 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void proxyPortRange()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        AppSettings *s = AppSettings::instance();
        s->setUseProxy(true);
        s->setAutodetectProxySettings(false);
        s->setProxyPort(stored);
        NCore::applyProxySettings();
        QCOMPARE(s->proxyPort(), stored);
        QCOMPARE(int(QNetworkProxy::applicationProxy().port()), used);
    }

    void sslProxyLoggedOnce()
    {
        ensureDataFolder();
        QFile::remove(logFilePath());
        AppSettings::instance()->setUseProxy(true);
        AppSettings::instance()->setAutodetectProxySettings(false);
        AppSettings::instance()->setProxyIP(QStringLiteral("127.0.0.1"));
        AppSettings::instance()->setProxyPort(25000);
        NCore::applyProxySettings();
        QTcpSocket socket;
        QCOMPARE(NCore::setSslProxyFor(&socket, QStringLiteral("h.example.com")), QNetworkProxy::Socks5Proxy);
        QCOMPARE(socket.proxy().type(), QNetworkProxy::Socks5Proxy);
        NCore::setSslProxyFor(&socket, QStringLiteral("h.example.com"));
        NCore::setHttpProxyFor(&socket, QStringLiteral("h.example.com"));
        NCore::setHttpProxyFor(&socket, QStringLiteral("h.example.com"));
        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("SSL Proxy type: Socks5 proxy\nProxy hostname: 127.0.0.1\n"
                                           "HTTP Proxy type: Socks5 proxy\nProxy hostname: 127.0.0.1 : 25000\n"));
        AppSettings::instance()->setUseProxy(false);
        NCore::applyProxySettings();
    }

    void proxyTypeName_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "default proxy";
        QTest::newRow("1") << 1 << "Socks5 proxy";
        QTest::newRow("2") << 2 << "no proxy";
        QTest::newRow("3") << 3 << "HTTP proxy";
        QTest::newRow("4") << 4 << "HTTP caching proxy";
        QTest::newRow("5") << 5 << "FTP caching proxy";
        QTest::newRow("6") << 6 << "unknown proxy type";
        QTest::newRow("-1") << -1 << "unknown proxy type";
    }
    void proxyTypeName()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QCOMPARE(NCore::proxyTypeName(type), name);
    }
};

QTEST_MAIN(TstServiceSessionNCore)
#include "tst_service_session_ncore.moc"
