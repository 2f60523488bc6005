#include "app/appsettings.h"
#include "platform/tokenstore.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include "../support/keyringfixture.h"

// The login token in a real Secret Service: a keyring daemon of its own on
// a private session bus, both started here and stopped at the end.
class TstPlatformKeyring : public QObject
{
    Q_OBJECT
private:
    PrivateKeyring m_services;

private slots:
    void initTestCase()
    {
        if (!m_services.start())
            QSKIP(qPrintable(QStringLiteral("no real keyring here: ") + m_services.reason()));
    }

    void cleanupTestCase()
    {
        AppSettings::resetForTesting();
        TokenStore::setInstance(nullptr);
        m_services.stop();
    }

    void storeReadRemove()
    {
        KeychainTokenStore store(QStringLiteral("BrovixTest"));
        QString v;
        QCOMPARE(readAnswer(store, QStringLiteral("kLongAuthToken"), &v), TokenStore::NotFound);
        QVERIFY2(writeAnswer(store, QStringLiteral("kLongAuthToken"), QStringLiteral("S=s1:U=1:H=abc")),
                 qPrintable(store.lastError()));
        QCOMPARE(readAnswer(store, QStringLiteral("kLongAuthToken"), &v), TokenStore::Found);
        QCOMPARE(v, QStringLiteral("S=s1:U=1:H=abc"));
        QVERIFY(removeAnswer(store, QStringLiteral("kLongAuthToken")));
        QCOMPARE(readAnswer(store, QStringLiteral("kLongAuthToken"), &v), TokenStore::NotFound);
        QCOMPARE(store.pendingRequests(), 0);
    }

    void settingsKeepTheTokenInTheKeyring()
    {
        const QString token = QStringLiteral("S=s7:U=2a:E=1:C=2:P=3:A=brovix:V=2:H=f00dfeedbeefcafe");
        TokenStore::setInstance(nullptr);  // the real keyring
        AppSettings::resetForTesting();
        AppSettings::instance()->setLongAuthToken(token);
        // The marker is written once the keyring has taken the token.
        QTRY_COMPARE_WITH_TIMEOUT(AppSettings::instance()->settings()->value("kLongAuthToken").toString(),
                                  QStringLiteral("keyring:secret-service"), 15000);
        AppSettings::instance()->sync();
        AppSettings::resetForTesting();

        // The keyring answers later; until then the token is not known.
        QTRY_VERIFY_WITH_TIMEOUT(AppSettings::instance()->hasLongAuthToken(), 15000);
        QCOMPARE(AppSettings::instance()->longAuthToken(), token);

        // Neither the settings nor the keyring's own files hold it in clear.
        QDirIterator it(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).absolutePath(),
                        QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++files;
            QVERIFY2(!f.readAll().contains("f00dfeedbeefcafe"), qPrintable(f.fileName()));
        }
        QVERIFY(files > 0);

        AppSettings::instance()->removeLongAuthToken();
        AppSettings::resetForTesting();
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        KeychainTokenStore store;
        QCOMPARE(readAnswer(store, QStringLiteral("kLongAuthToken"), nullptr), TokenStore::NotFound);
    }
};

QTEST_MAIN(TstPlatformKeyring)
#include "tst_platform_keyring.moc"
