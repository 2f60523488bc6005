/*
 * Checks the settings singleton by what reaches its ini file and the token store, and by what a
 * new instance reads back. A test changes values through AppSettings::instance(), writes them out,
 * then looks at the file's bytes or calls resetForTesting() and asks the next instance, which
 * stands for the next start of the program. The helpers that plant raw values drop the live
 * instance first, so the planted text is what the next access reads. Before each test init()
 * clears the file, the autostart entry and the token store. A replaced fdatasync() counts the
 * flushes made on one watched thread.
 */
#include "app/appsettings.h"
#include "platform/autostart.h"
#include "platform/tokenstore.h"

#include <QColor>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <atomic>
#include <sys/syscall.h>
#include <unistd.h>

// Flushes to the disk made on the thread the test runs on: the settings
// library's own calls come here, ahead of the C library's.
namespace {
// Kernel id of the watched thread. 0 means that no thread is watched, since gettid never returns
// 0. Atomic, because a flush may come from another thread while the test sets it.
std::atomic<long> g_testThread {0};
// Means something only between the moment a test sets g_testThread and zeroes this, and the moment
// it clears g_testThread again.
std::atomic<int> g_flushesOnTestThread {0};
} // namespace

// Takes the place of the C library's function for callers that are bound to it by name at load
// time, so the signature and C linkage must match exactly.
extern "C" int fdatasync(int fd)
{
    // A flush is counted when it is asked for, so one that then fails counts too: the thread would
    // have waited either way.
    if (syscall(SYS_gettid) == g_testThread.load())
        ++g_flushesOnTestThread;
    // Goes straight to the kernel, as a call to fdatasync() by name would come back here without
    // end. syscall() returns -1 and sets errno on failure, so the caller still sees a real error.
    return int(syscall(SYS_fdatasync, fd));
}

// Declared in a .cpp file, so the moc output has to be included at the end of it; Qt Test finds
// the private slots through that meta-object.
class TstAppSettings : public QObject
{
    Q_OBJECT
private:
    // The same object that TokenStore hands out, kept here so that a test can look into it or
    // switch it off with setAvailable(). init() replaces it, so don't keep a copy across tests.
    MemoryTokenStore *m_store = nullptr;

    // Where QSettings puts a user's native-format file on Linux: organisation as folder,
    // application as file name. The two names must match those in writeRaw().
    static QString iniPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
               + QStringLiteral("/Jandrove/Brovix.conf");
    }
    // The file as it is on disk now, without asking the settings to write.
    static QByteArray rawFileBytes()
    {
        // A file that is missing or can't be opened gives empty bytes, so the callers that poll
        // simply find no match and try again.
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Syncs first, so a change still held in memory counts as written. Use rawFileBytes() where
    // the point is that the write happened by itself.
    static QByteArray iniBytes()
    {
        AppSettings::instance()->sync();
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A raw value as another program (or an older version) wrote it.
    static void writeRaw(const QString &key, const QVariant &value)
    {
        // The reset has to come before the write: a live instance could go on answering from what
        // it had already read.
        AppSettings::resetForTesting();
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Jandrove"),
                    QStringLiteral("Brovix"));
        s.setValue(key, value);
        // Puts the value in the file before the caller creates the next AppSettings instance.
        s.sync();
    }
    // "Key=value" lines as another program wrote them (through QSettings'
    // own file cache, which a second writer of the same file must share).
    static void writeRawLine(const QByteArray &lines)
    {
        for (const QByteArray &line : lines.split('\n')) {
            // Splits at the first equals sign only, because tokens contain more of them:
            // "kLongAuthToken=S=s1:U=plain:H=abc" gives the key "kLongAuthToken" and the value
            // "S=s1:U=plain:H=abc". The value is always stored as text, even "1" or "true".
            const int eq = line.indexOf('=');
            writeRaw(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
    }

private slots:
    void changesReachTheDiskWithoutTheWindowsThread()
    {
        // A change the program makes at every save (the last document) is
        // on disk soon after, and the window's thread never waits for the
        // disk to take it.
        AppSettings *settings = AppSettings::instance();
        // Lets work already queued on this thread run before the counting starts, so that it isn't
        // taken for a result of the changes below.
        QCoreApplication::processEvents();
        g_testThread = long(syscall(SYS_gettid));
        g_flushesOnTestThread = 0;
        // Each path must be on disk before the next one is set, so three separate writes are seen
        // rather than one that merges them. The waiting macro runs the event loop, so timers and
        // queued calls of this thread still work meanwhile.
        for (int i = 0; i < 3; ++i) {
            const QString path = QStringLiteral("/tmp/saved-%1.jpg").arg(i);
            settings->setLastDoc(path);
            QTRY_VERIFY_WITH_TIMEOUT(rawFileBytes().contains(path.toUtf8()), 10000);
        }
        // False is also the default, so finding the text in the file shows that the key is written
        // even when the value equals it.
        settings->setFitToWindow(false);
        QTRY_VERIFY_WITH_TIMEOUT(rawFileBytes().contains("FitToWindow=false"), 10000);
        // Read before the watch ends, and compared after it, so that nothing done by the later
        // checks or the reset is counted.
        const int flushes = g_flushesOnTestThread;
        g_testThread = 0;
        QCOMPARE(flushes, 0);
        QCOMPARE(settings->lastDoc(), QStringLiteral("/tmp/saved-2.jpg"));
        // A second reader sees it too, as the next start will.
        AppSettings::resetForTesting();
        QCOMPARE(AppSettings::instance()->lastDoc(), QStringLiteral("/tmp/saved-2.jpg"));
        QVERIFY(!AppSettings::instance()->fitToWindow());
    }

    // Qt Test runs this before each test function and before each data row. The reset comes last,
    // so that the next instance() starts with the file gone and the new, empty store in place.
    void init()
    {
        QFile::remove(iniPath());
        Autostart::disable(QStringLiteral("Brovix"));
        m_store = new MemoryTokenStore;
        TokenStore::setInstance(m_store);
        AppSettings::resetForTesting();
    }

    // Runs once after the last test, while the application object made by QTEST_MAIN still exists.
    void cleanupTestCase() { AppSettings::resetForTesting(); }

    // init() removed the file, so its presence after one change shows that AppSettings writes to
    // the very path the other tests read.
    void storesUnderOrganisationAndApplication()
    {
        AppSettings::instance()->setLastDoc(QStringLiteral("/tmp/x.jpg"));
        AppSettings::instance()->sync();
        QVERIFY2(QFile::exists(iniPath()), qPrintable(iniPath()));
    }

    // With no file at all the getters answer with these defaults. The has... checks tell a missing
    // key from a stored default: lastUpload() gives 0 here, and only hasLastUpload() says that
    // nothing was stored.
    void freshInstallDefaults()
    {
        AppSettings *s = AppSettings::instance();
        QCOMPARE(s->lastDoc(), QString());
        QCOMPARE(s->fitToWindow(), false);
        QCOMPARE(s->doIntro(), true);
        QCOMPARE(s->launchFromJDBefore(), false);
        QCOMPARE(s->keepBrovixInBackground(), 2);
        QCOMPARE(s->checkUpdates(), true);
        QCOMPARE(s->useProxy(), false);
        QCOMPARE(s->autodetectProxySettings(), true);
        QCOMPARE(s->proxyIP(), QStringLiteral("127.0.0.1"));
        QCOMPARE(s->proxyPort(), 25000);
        QVERIFY(s->recentColors().isEmpty());
        QCOMPARE(s->stayLogIn(), false);
        QCOMPARE(s->username(), QString());
        QCOMPARE(s->longAuthToken(), QString());
        QCOMPARE(s->noteUrl(), QString());
        QCOMPARE(s->premium(), false);
        QCOMPARE(s->jandlog(), false);
        QCOMPARE(s->lastUpload(), qint64(0));
        QCOMPARE(s->platformSpecific(), QString());
        QCOMPARE(s->startOnLogin(), 0);
        QVERIFY(!s->hasUsername());
        QVERIFY(!s->hasLongAuthToken());
        QVERIFY(!s->hasNoteUrl());
        QVERIFY(!s->hasLastUpload());
    }

    // Every key survives a restart of the store (a new process reads the file).
    void roundTripsThroughTheFile()
    {
        // The values set here all differ from those in freshInstallDefaults(), so a key that got
        // lost on the way shows up as its default.
        AppSettings *s = AppSettings::instance();
        s->setLastDoc(QStringLiteral("/data/Brovix/a b.jpg"));
        s->setFitToWindow(true);
        s->setDoIntro(false);
        s->setLaunchFromJDBefore(true);
        s->setKeepBrovixInBackground(0);
        s->setCheckUpdates(false);
        s->setUseProxy(true);
        s->setAutodetectProxySettings(false);
        s->setProxyIP(QStringLiteral("10.1.2.3"));
        s->setProxyPort(1080);
        s->setRecentColors({QColor(255, 0, 0), QColor(0x19, 0x77, 0xff)});
        s->setStayLogIn(true);
        s->setUsername(QStringLiteral("ann@example.org"));
        s->setNoteUrl(QStringLiteral("https://host/shard/s1/notestore"));
        s->setPremium(true);
        s->setJandlog(true);
        // Larger than a 32-bit integer can hold (2147483647), so a value cut down to int anywhere
        // on the way would not compare equal.
        s->setLastUpload(Q_INT64_C(1767052800123));
        s->sync();
        AppSettings::resetForTesting();

        // The pointer must be fetched again, since the reset dropped the instance that the old one
        // referred to.
        s = AppSettings::instance();
        QCOMPARE(s->lastDoc(), QStringLiteral("/data/Brovix/a b.jpg"));
        QCOMPARE(s->fitToWindow(), true);
        QCOMPARE(s->doIntro(), false);
        QCOMPARE(s->launchFromJDBefore(), true);
        QCOMPARE(s->keepBrovixInBackground(), 0);
        QCOMPARE(s->checkUpdates(), false);
        QCOMPARE(s->useProxy(), true);
        QCOMPARE(s->autodetectProxySettings(), false);
        QCOMPARE(s->proxyIP(), QStringLiteral("10.1.2.3"));
        QCOMPARE(s->proxyPort(), 1080);
        // The list holds QVariants, so each entry is turned back into a QColor; the order in which
        // the colours were given must survive.
        const QVariantList colors = s->recentColors();
        QCOMPARE(colors.size(), 2);
        QCOMPARE(colors.at(0).value<QColor>(), QColor(255, 0, 0));
        QCOMPARE(colors.at(1).value<QColor>(), QColor(0x19, 0x77, 0xff));
        QCOMPARE(s->stayLogIn(), true);
        QCOMPARE(s->username(), QStringLiteral("ann@example.org"));
        QCOMPARE(s->noteUrl(), QStringLiteral("https://host/shard/s1/notestore"));
        QCOMPARE(s->premium(), true);
        QCOMPARE(s->jandlog(), true);
        QCOMPARE(s->lastUpload(), Q_INT64_C(1767052800123));
        QVERIFY(s->hasUsername());
        QVERIFY(s->hasNoteUrl());
        QVERIFY(s->hasLastUpload());
    }

    // These two keys are stored as 1 and 0, unlike FitToWindow, which the first test finds in the
    // file as "false". A change of form would break other readers of the file.
    void proxyFlagsAreWrittenAsNumbers()
    {
        AppSettings::instance()->setUseProxy(true);
        AppSettings::instance()->setAutodetectProxySettings(false);
        const QByteArray ini = iniBytes();
        QVERIFY2(ini.contains("UseProxy=1"), ini.constData());
        QVERIFY2(ini.contains("AutodetectProxySettings=0"), ini.constData());
    }

    // Other writers may have left either form, so the getter has to read words and digits alike.
    void booleansReadInEitherForm_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("FitToWindow=true") << true;
        QTest::newRow("false") << QByteArray("FitToWindow=false") << false;
        QTest::newRow("1") << QByteArray("FitToWindow=1") << true;
        QTest::newRow("0") << QByteArray("FitToWindow=0") << false;
    }
    void booleansReadInEitherForm()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, expected);
        writeRawLine(line);
        QCOMPARE(AppSettings::instance()->fitToWindow(), expected);
    }

    void keepInBackgroundOnlyTwoIsChecked_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected");
        QTest::newRow("2") << QByteArray("KeepBrovixInBackground=2") << 2;
        // Values other than 2 fall to 0 instead of being kept or rounded up. The default of 2
        // applies only when the key is missing: text that is no number, such as "yes", also reads
        // as 0.
        QTest::newRow("1") << QByteArray("KeepBrovixInBackground=1") << 0;
        QTest::newRow("0") << QByteArray("KeepBrovixInBackground=0") << 0;
        QTest::newRow("text") << QByteArray("KeepBrovixInBackground=yes") << 0;
    }
    void keepInBackgroundOnlyTwoIsChecked()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        writeRawLine(line);
        QCOMPARE(AppSettings::instance()->keepBrovixInBackground(), expected);
    }

    void platformSpecificOnlyText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QVariant(QStringLiteral("acme")) << QStringLiteral("acme");
        QTest::newRow("number") << QVariant(42) << QString();
        QTest::newRow("list") << QVariant(QStringList{"a", "b"}) << QString();
    }
    void platformSpecificOnlyText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        // Uses writeRaw() and not writeRawLine(), which would turn the number and the list into
        // text and so defeat the rows that must be refused.
        writeRaw(QStringLiteral("PlatformSpecific"), value);
        QCOMPARE(AppSettings::instance()->platformSpecific(), expected);
    }

    void tokenNeverInClearInTheFile()
    {
        const QString token = QStringLiteral("S=s1:U=9f:E=18f:C=18e:P=1cd:A=en:V=2:H=0123456789abcdef");
        AppSettings::instance()->setLongAuthToken(token);
        QVERIFY(!iniBytes().contains(token.toUtf8()));
        // Looks for the last field by itself as well, in case the token was written in pieces or
        // escaped so that the whole string no longer matches.
        QVERIFY(!iniBytes().contains("0123456789abcdef"));
        QString kept;
        // The store entry has the same name as the key in the file.
        QCOMPARE(m_store->read(QStringLiteral("kLongAuthToken"), &kept), TokenStore::Found);
        QCOMPARE(kept, token);

        AppSettings::resetForTesting();  // a new run with the same keyring
        QVERIFY(AppSettings::instance()->hasLongAuthToken());
        QCOMPARE(AppSettings::instance()->longAuthToken(), token);
    }

    // An older version left the token in clear: it still logs in, and the
    // next write replaces it by the protected form.
    void plainTokenIsReadThenProtected()
    {
        writeRawLine("kLongAuthToken=S=s1:U=plain:H=abc");
        QVERIFY(AppSettings::instance()->hasLongAuthToken());
        QCOMPARE(AppSettings::instance()->longAuthToken(), QStringLiteral("S=s1:U=plain:H=abc"));
        // Sets the very token that was just read. A setter that skipped equal values would leave
        // the clear text in the file.
        AppSettings::instance()->setLongAuthToken(QStringLiteral("S=s1:U=plain:H=abc"));
        QVERIFY(!iniBytes().contains("U=plain"));
        AppSettings::resetForTesting();
        QCOMPARE(AppSettings::instance()->longAuthToken(), QStringLiteral("S=s1:U=plain:H=abc"));
    }

    // At start a token found in clear moves to the keyring, or without one
    // out of the file for this run only; a protected or absent one is left.
    void plainTokenMovesOutOfTheFileAtStart_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::newRow("keyring") << true;
        QTest::newRow("no keyring") << false;
    }
    void plainTokenMovesOutOfTheFileAtStart()
    {
        QFETCH(bool, keyring);
        writeRawLine("kLongAuthToken=S=s1:U=plain:H=feedface");
        // Has to come before protectPlainToken(). writeRawLine() left no live instance, so the
        // call below acts as the first access of a new run.
        m_store->setAvailable(keyring);
        AppSettings::instance()->protectPlainToken();
        QFile f(iniPath());  // as it is on disk now, without a further sync
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("feedface"));
        // Still readable in this run in both rows. Without a keyring the value can only come from
        // memory, as it is already gone from the file.
        QCOMPARE(AppSettings::instance()->longAuthToken(), QStringLiteral("S=s1:U=plain:H=feedface"));
        AppSettings::resetForTesting();  // the next run
        // With a keyring the next run finds the token again; without one it is gone and the user
        // has to log in anew.
        QCOMPARE(AppSettings::instance()->hasLongAuthToken(), keyring);
        QCOMPARE(AppSettings::instance()->longAuthToken(),
                 keyring ? QStringLiteral("S=s1:U=plain:H=feedface") : QString());
    }
    void protectedOrAbsentTokenIsLeftAtStart()
    {
        // With no token at all the call must not create the key, not even an empty one.
        AppSettings::instance()->protectPlainToken();
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        QVERIFY(!iniBytes().contains("kLongAuthToken"));

        AppSettings::instance()->setLongAuthToken(QStringLiteral("kept-token"));
        AppSettings::resetForTesting();
        m_store->setAvailable(false);  // the keyring is not up yet
        // The file now holds a marker and the store doesn't answer. Taking the marker for a plain
        // token, or removing it as useless, would lose the token that is read again once the store
        // is back.
        AppSettings::instance()->protectPlainToken();
        m_store->setAvailable(true);
        AppSettings::resetForTesting();
        QCOMPARE(AppSettings::instance()->longAuthToken(), QStringLiteral("kept-token"));
    }

    // A marker whose keyring entry can't be read is no token.
    void unreadableProtectedTokenIsAbsent()
    {
        AppSettings::instance()->setLongAuthToken(QStringLiteral("secret-token"));
        AppSettings::resetForTesting();
        m_store->setAvailable(false);
        // Both getters must agree here: the marker itself must not be handed out as if it were a
        // token.
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
        QCOMPARE(AppSettings::instance()->longAuthToken(), QString());
    }

    void withoutKeyringTokenLivesForThisRunOnly()
    {
        writeRawLine("kLongAuthToken=old-plain-token");
        m_store->setAvailable(false);
        // Replaces the old clear token even though the new one can't be kept. If the old one
        // stayed in the file, the next run would log in with a token that had been replaced.
        AppSettings::instance()->setLongAuthToken(QStringLiteral("new-token"));
        QCOMPARE(AppSettings::instance()->longAuthToken(), QStringLiteral("new-token"));
        QVERIFY(AppSettings::instance()->hasLongAuthToken());
        const QByteArray ini = iniBytes();
        QVERIFY(!ini.contains("new-token"));
        QVERIFY(!ini.contains("old-plain-token"));
        AppSettings::resetForTesting();
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
    }

    void removeLongAuthTokenClearsPremium()
    {
        AppSettings *s = AppSettings::instance();
        s->setPremium(true);
        s->setLongAuthToken(QStringLiteral("tok"));
        s->removeLongAuthToken();
        QVERIFY(!s->hasLongAuthToken());
        QCOMPARE(s->longAuthToken(), QString());
        QCOMPARE(s->premium(), false);
        // Only the status is of interest: the store entry must go together with the key, or the
        // secret would outlive the logout.
        QCOMPARE(m_store->read(QStringLiteral("kLongAuthToken"), nullptr), TokenStore::NotFound);
        AppSettings::resetForTesting();
        QVERIFY(!AppSettings::instance()->hasLongAuthToken());
    }

    // Premium is cleared as part of removing a token that was there. With no token the call
    // changes nothing.
    void removeAbsentTokenKeepsPremium()
    {
        AppSettings::instance()->setPremium(true);
        AppSettings::instance()->removeLongAuthToken();
        QCOMPARE(AppSettings::instance()->premium(), true);
    }

    void removalsRemoveOnlyTheirKey()
    {
        writeRawLine("authtoken=legacy\nusername=bob\nlastDoc=/x.jpg");
        AppSettings *s = AppSettings::instance();
        s->removeAuthToken();
        // Looks at the raw key through settings(), to see that it is really gone and not just read
        // as empty.
        QVERIFY(!s->settings()->contains(QStringLiteral("authtoken")));
        QVERIFY(s->hasUsername());
        s->removeUsername();
        QVERIFY(!s->hasUsername());
        QCOMPARE(s->lastDoc(), QStringLiteral("/x.jpg"));
    }

    // The state lives in an autostart entry outside the ini file: 2 creates it and 0 deletes it,
    // and startOnLogin() must follow both.
    void startOnLoginWritesAutostartEntry()
    {
        AppSettings *s = AppSettings::instance();
        s->setStartOnLogin(0);  // nothing to remove: nothing changes
        QVERIFY(!QFile::exists(Autostart::entryPath(QStringLiteral("Brovix"))));
        QCOMPARE(s->startOnLogin(), 0);

        s->setStartOnLogin(2);
        QCOMPARE(s->startOnLogin(), 2);
        const QString exec = Autostart::execLine(QStringLiteral("Brovix"));
        // The program's path stands in double quotes, so that a path with blanks stays one
        // argument; the option follows after the closing quote.
        QVERIFY2(exec.startsWith(QLatin1Char('"')), qPrintable(exec));
        QVERIFY2(exec.endsWith(QLatin1String("\" -start-on-hide")), qPrintable(exec));
        QVERIFY(exec.contains(QCoreApplication::applicationFilePath()));

        s->setStartOnLogin(0);
        QCOMPARE(s->startOnLogin(), 0);
        QVERIFY(!QFile::exists(Autostart::entryPath(QStringLiteral("Brovix"))));
    }
};

QTEST_MAIN(TstAppSettings)
#include "tst_app_settings.moc"
