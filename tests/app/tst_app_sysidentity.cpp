/*
 * Checks how the program identifies the machine and the system, and how it builds and opens mailto
 * links. The identifier must be derived from the raw machine id without showing it, stay the same
 * between calls and be logged once. The mail tests take the link apart again with Qt's own URL
 * classes, so they hold the text a mail program would receive and not one particular way of
 * escaping it.
 */
#include "app/sysidentity.h"
#include "app/utils.h"
#include "platform/machineid.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "tests/support/urlrecorder.h"

class TstAppSysIdentity : public QObject
{
    Q_OBJECT
private slots:
    void deviceIdentifierIsHashedMachineId()
    {
        // Needed before the first deviceIdentifier() call: log lines written while the data folder
        // is missing are dropped, and the line counted below is written only once.
        ensureDataFolder();
        const QByteArray raw = MachineId::rawMachineId();
        const QString id = deviceIdentifier();
        if (raw.isEmpty()) {
            // A machine without a readable id falls back to the volume serial.
            QCOMPARE(id, systemVolumeSerial());
        } else {
            QCOMPARE(id.size(), 32);
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());
            // The identifier must not be the raw id passed through, whole or cut to its length of
            // 32 characters.
            QVERIFY(!id.contains(QString::fromLatin1(raw.left(32))));
            QCOMPARE(id, MachineId::appKeyedId(raw));
        }
        QCOMPARE(deviceIdentifier(), id);  // kept

        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // Computed once, logged once.
        QCOMPARE(text.count("Initial device ID query: "), 1);
        QVERIFY(text.contains(("Initial device ID query: " + id).toUtf8()));
        if (!raw.isEmpty())
            QVERIFY(!text.contains(raw));
    }

    void osVersionIsLeadingNumbers()
    {
        const QString v = osVersionString();
        // Digits and dots only, such as "22.04"; a suffix with letters must have been cut off.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)*$")).match(v).hasMatch(), qPrintable(v));
        QCOMPARE(osVersionString(), v);
    }

    void mailtoCarriesBodyWhole_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "Brovix activity log" << "line one";
        QTest::newRow("specials") << "a&b=c#d" << "x & y # z ? 100% + more";
        QTest::newRow("line breaks") << "log" << "first\nsecond\r\nthird\n";
        QTest::newRow("unicode") << "Protokoll" << "Grüße 名前";
    }
    void mailtoCarriesBodyWhole()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        const QString text = mailtoUrl(subject, QString(), body);
        QVERIFY(text.startsWith(QLatin1String("mailto:?Subject=")));
        // Line breaks have to be percent-encoded, and strict parsing below refuses a link with
        // characters that should have been.
        QVERIFY(!text.contains(QLatin1Char('\n')));
        const QUrl url(text, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        const QUrlQuery q(url);
        QCOMPARE(q.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), subject);
        QString expectedBody = body;
        // Brings both kinds of line break to a bare newline first and only then to CR LF. Done in
        // one step, "second\r\nthird" would end up with a doubled carriage return.
        expectedBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        expectedBody.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QCOMPARE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), expectedBody);
    }

    void openMailtoUrlOpensIt()
    {
        UrlRecorder rec;
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &rec, "open");
        openMailtoUrl(QStringLiteral("Brovix activity log"), QString(), QStringLiteral("a&b\nc"));
        // Unregistered before rec goes out of scope, as the handler refers to it by pointer.
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(rec.urls.size(), 1);
        QCOMPARE(QUrlQuery(rec.urls.first()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("a&b\r\nc"));
    }
};

QTEST_MAIN(TstAppSysIdentity)
#include "tst_app_sysidentity.moc"
