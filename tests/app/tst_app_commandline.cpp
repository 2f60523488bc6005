/*
 * Checks how arguments become session state and how a system locale name selects a translation.
 * The state is static in ASession and NCore, so it outlives a single call and has to be reset
 * between cases. The grammar table feeds one command line per row to applyCommandLine() and then
 * compares every flag, so a row also proves what its arguments leave alone.
 */
#include "app/asession.h"
#include "startup/startup.h"
#include "service/session/ncore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstAppCommandLine : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_png, m_jpg, m_txt;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_png = m_dir.filePath(QStringLiteral("first.png"));
        m_jpg = m_dir.filePath(QStringLiteral("Second.JPG"));
        m_txt = m_dir.filePath(QStringLiteral("notes.txt"));
        // Empty files are enough: the session takes the path though there is no picture data in
        // them.
        for (const QString &p : {m_png, m_jpg, m_txt}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    void init()
    {
        // QtTest runs init() before each data row too, so no row inherits flags from the one
        // before.
        ASession::resetForTesting();
        NCore::resetForTesting();
    }

    void grammar_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("byApp");
        QTest::addColumn<int>("rich");
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("host");

        const QString intl = NCore::internationalHost();
        QTest::newRow("none") << QStringList() << false << 0 << 0 << false << "" << intl;
        QTest::newRow("-RICH") << QStringList{"-RICH"} << true << 1 << 0 << false << "" << intl;
        // The later mode wins, 1 and then 0, while the launched-by-app flag, once set, stays.
        QTest::newRow("-Flat") << QStringList{"-rich", "-Flat"} << true << 0 << 0 << false << "" << intl;
        // This switch marks the launch only, so after -rich in the next row the mode is still 1.
        QTest::newRow("-jandrove keeps plain") << QStringList{"-JandRove"} << true << 0 << 0 << false << "" << intl;
        QTest::newRow("-rich then -jandrove") << QStringList{"-rich", "-jandrove"} << true << 1 << 0 << false << "" << intl;
        // The mode switches are compared whole, so a longer word matches none of them.
        QTest::newRow("-richer is nothing") << QStringList{"-richer"} << false << 0 << 0 << false << "" << intl;
        QTest::newRow("-UID:42") << QStringList{"-UID:42"} << false << 0 << 42 << false << "" << intl;
        // remove() takes out every occurrence of the prefix, which leaves "7".
        QTest::newRow("-uid:-uid:7") << QStringList{"-uid:-uid:7"} << false << 0 << 7 << false << "" << intl;
        // toInt() fails on "12x", setUid() is skipped and the earlier 5 stands.
        QTest::newRow("-uid:12x ignored") << QStringList{"-uid:5", "-uid:12x"} << false << 0 << 5 << false << "" << intl;
        QTest::newRow("-uid:-3") << QStringList{"-uid:-3"} << false << 0 << -3 << false << "" << intl;
        QTest::newRow("-start-on-hide") << QStringList{"-start-on-hide"} << false << 0 << 0 << true << "" << intl;
        // A prefix test, so the tail is ignored. It minds case, unlike the other switches, as the
        // next row shows.
        QTest::newRow("-start-on-hide-now") << QStringList{"-start-on-hide-now"} << false << 0 << 0 << true << "" << intl;
        QTest::newRow("-Start-On-Hide") << QStringList{"-Start-On-Hide"} << false << 0 << 0 << false << "" << intl;
        // mid(8) cuts the eight characters of "-server="; the host reported back has lost its
        // trailing slash.
        QTest::newRow("-server=") << QStringList{"-SERVER=stage.example.com/"} << false << 0 << 0 << false << "" << "stage.example.com";
        // An empty override leaves the usual host in place.
        QTest::newRow("-server= empty") << QStringList{"-server="} << false << 0 << 0 << false << "" << intl;
        QTest::newRow("unknown") << QStringList{"--help", "x"} << false << 0 << 0 << false << "" << intl;
    }
    void grammar()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, byApp);
        QFETCH(int, rich);
        QFETCH(int, uid);
        QFETCH(bool, hidden);
        QFETCH(QString, file);
        QFETCH(QString, host);
        const QString line = applyCommandLine(QStringList{QStringLiteral("/usr/bin/brovix")} + args);
        QCOMPARE(ASession::isLaunchedByApp(), byApp);
        QCOMPARE(int(ASession::richMode()), rich);
        QCOMPARE(ASession::uid(), uid);
        QCOMPARE(ASession::startHidden(), hidden);
        QCOMPARE(ASession::fileToOpen(), file);
        QCOMPARE(NCore::serviceHost(), host);
        // The path alone gives an empty line. Otherwise each element, path included, is followed
        // by a space, so -richer gives "/usr/bin/brovix -richer " with a space at the end.
        if (args.isEmpty())
            QCOMPARE(line, QString());
        else
            QCOMPARE(line, QStringLiteral("/usr/bin/brovix ") + args.join(QLatin1Char(' ')) + QLatin1Char(' '));
    }

    void imageFiles()
    {
        applyCommandLine({QStringLiteral("brovix"), m_png, m_jpg});
        QCOMPARE(ASession::fileToOpen(), m_jpg);  // the last one wins

        ASession::resetForTesting();
        applyCommandLine({QStringLiteral("brovix"), m_png, m_txt, m_dir.filePath(QStringLiteral("missing.png"))});
        QCOMPARE(ASession::fileToOpen(), m_png);  // not an image, not there: ignored

        ASession::resetForTesting();
        // A folder exists but fails isFile(), so nothing is set.
        applyCommandLine({QStringLiteral("brovix"), m_dir.path() + QStringLiteral("/")});
        QCOMPARE(ASession::fileToOpen(), QString());
    }

    void programPathAloneIsNoArgumentLine()
    {
        QCOMPARE(applyCommandLine({QStringLiteral("/usr/bin/brovix")}), QString());
        QCOMPARE(applyCommandLine({}), QString());
    }

    void translationLocale_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE") << "de_DE" << "de_DE";
        QTest::newRow("zh_CN") << "zh_CN" << "zh_CN";
        // The country is compared without case and the name is returned as it came, not
        // normalised.
        QTest::newRow("zh_cn") << "zh_cn" << "zh_cn";
        QTest::newRow("zh_SG") << "zh_SG" << "zh_CN";
        QTest::newRow("zh_sg") << "zh_sg" << "zh_CN";
        QTest::newRow("zh_TW") << "zh_TW" << "zh_TW";
        // Any other country after zh falls to zh_TW.
        QTest::newRow("zh_HK") << "zh_HK" << "zh_TW";
        // Only the last two characters count as the country, here CN, so the script part does not
        // matter.
        QTest::newRow("zh_Hans_CN") << "zh_Hans_CN" << "zh_Hans_CN";
        QTest::newRow("zh") << "zh" << "zh";
        // Three characters are too short to hold a country: the rule needs more than three, so the
        // name passes through.
        QTest::newRow("zh_") << "zh_" << "zh_";
        QTest::newRow("C") << "C" << "C";
        QTest::newRow("ja_JP") << "ja_JP" << "ja_JP";
    }
    void translationLocale()
    {
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(translationLocaleName(system), expected);
    }
};

QTEST_MAIN(TstAppCommandLine)
#include "tst_app_commandline.moc"
