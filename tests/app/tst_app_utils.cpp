/*
 * Checks the general helpers: the data folder and its log, file name rules, default names for
 * documents and exports, image addresses found in HTML, the install folder, web pages and fonts.
 * The tests work on real files below the generic data location, and init() deletes the data folder
 * before each of them, so a test that needs the folder creates it first. File modes are read with
 * stat() to see what the system really set. Opened links are caught by a recorder instead of
 * reaching a browser.
 */
#include "app/utils.h"
#include "platform/apppaths.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/urlrecorder.h"

#include <sys/stat.h>

class TstAppUtils : public QObject
{
    Q_OBJECT
private:
    static QString dataLocation()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    static void touch(const QString &path)
    {
        // Makes the folder too, with the default mode and not through ensureDataFolder(), so only
        // use it where the folder's mode doesn't matter or is set afterwards.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void init()
    {
        // Runs before each data row as well, so files made for one row are not there for the next.
        QDir(dataFolderPath()).removeRecursively();
    }

    void dataFolderUnderGenericDataLocation()
    {
        QCOMPARE(dataFolderPath(), dataLocation() + QStringLiteral("/Brovix/"));
        QCOMPARE(logFilePath(), dataLocation() + QStringLiteral("/Brovix/logfile.txt"));
    }

    void ensureDataFolderIsUserOnly()
    {
        QVERIFY(!QFileInfo::exists(dataFolderPath()));
        QVERIFY(ensureDataFolder());
        struct stat st;
        QVERIFY(stat(QFile::encodeName(dataFolderPath()).constData(), &st) == 0);
        // The mask drops the file type bits that st_mode also carries.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(ensureDataFolder());  // again: nothing to do
    }

    // A folder left open to others by an earlier version or by hand is made
    // user-only at start; what is in it stays.
    void existingDataFolderBecomesUserOnly_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0755") << 0755;
        QTest::newRow("0750") << 0750;
        QTest::newRow("0711") << 0711;
        QTest::newRow("0777") << 0777;
        // A folder that is already right must come through unchanged.
        QTest::newRow("0700") << 0700;
    }
    void existingDataFolderBecomesUserOnly()
    {
        QFETCH(int, mode);
        // dataFolderPath() ends in a slash, which cleanPath() takes off.
        const QByteArray dir = QFile::encodeName(QDir::cleanPath(dataFolderPath()));
        QVERIFY(QDir().mkpath(dataFolderPath()));
        touch(logFilePath());
        // Set with chmod() after the folder exists, because the mode given at creation would be
        // narrowed by the process's umask. The owner keeps full access in each row, so the log
        // file can still be checked.
        QCOMPARE(chmod(dir.constData(), mode_t(mode)), 0);
        QVERIFY(ensureDataFolder());
        struct stat st;
        QCOMPARE(stat(dir.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(QFileInfo::exists(logFilePath()));
    }

    // A data folder that is a link is someone's own arrangement: the folder
    // it points to is left as it is.
    void linkedDataFolderIsLeftAlone()
    {
        QTemporaryDir target;
        QVERIFY(target.isValid());
        const QByteArray targetPath = QFile::encodeName(target.path());
        // QTemporaryDir creates its folder as 0700, the same mode ensureDataFolder() gives.
        // Widening it first is what makes an unwanted change of the target visible.
        QCOMPARE(chmod(targetPath.constData(), 0755), 0);
        // The link is created inside this folder, so it has to exist first.
        QVERIFY(QDir().mkpath(dataLocation()));
        // The link's name must have no trailing slash, as that would mean a folder behind the name
        // and not the name itself.
        QVERIFY(QFile::link(target.path(), QDir::cleanPath(dataFolderPath())));
        QVERIFY(ensureDataFolder());
        struct stat st;
        QCOMPARE(stat(targetPath.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0755);
        // Takes away the link and not its target, again without the slash. QTemporaryDir removes
        // the target afterwards, so no dangling link is left for the next test.
        QFile::remove(QDir::cleanPath(dataFolderPath()));
    }

    void writeLogAppendsLinesAsGiven()
    {
        writeLog(QStringLiteral("lost"));  // no data folder yet: silently dropped
        QVERIFY(!QFileInfo::exists(logFilePath()));
        ensureDataFolder();
        writeLog(QStringLiteral("first line"));
        writeLog(QStringLiteral("Grüße, 名前"));
        // An empty text still writes its line end, which is the last, empty line expected below.
        writeLog(QString());
        QFile f(logFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The log is UTF-8. The literal is split after \x9f because the following "e" is a hex
        // digit and would otherwise be read as part of the escape.
        QCOMPARE(f.readAll(), QByteArray("first line\nGr\xc3\xbc\xc3\x9f" "e, \xe5\x90\x8d\xe5\x89\x8d\n\n"));
        struct stat st;
        QVERIFY(stat(QFile::encodeName(logFilePath()).constData(), &st) == 0);
        // The log is user-only by its own mode, not just through its folder.
        QCOMPARE(int(st.st_mode & 0777), 0600);
    }

    // Outside text (a file name, a server's answer) never starts a line of
    // its own in the log, nor sends controls to a terminal that shows it.
    void writeLogEscapesControls_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("newline in a name")
            << QStringLiteral("Reading /tmp/a\nBrovix session started at 2020-01-01.png")
            << QByteArray("Reading /tmp/a\\nBrovix session started at 2020-01-01.png\n");
        QTest::newRow("carriage return, tab") << QStringLiteral("a\rb\tc") << QByteArray("a\\rb\\tc\n");
        // Only the escape character is replaced; the harmless rest "[2J" stays readable.
        QTest::newRow("escape sequence") << QStringLiteral("x\u001b[2Jy") << QByteArray("x\\u001b[2Jy\n");
        // Controls without a short form become a backslash, "u" and four hex digits.
        QTest::newRow("delete and C1") << QString::fromUtf16(u"a\u007f\u0085b") << QByteArray("a\\u007f\\u0085b\n");
        QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << QByteArray("a\\u2028b\n");
        // Backslashes are not doubled, so paths stay readable. The price is that a logged \n may
        // stand for a line break or for the two characters, so the log can't be turned back into
        // the exact text.
        QTest::newRow("backslash kept") << QStringLiteral("C:\\x") << QByteArray("C:\\x\n");
    }

    void writeLogEscapesControls()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, logged);
        ensureDataFolder();
        QFile::remove(logFilePath());
        writeLog(given);
        QFile f(logFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), logged);
    }

    void isImageFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("PHOTO.JPEG") << "PHOTO.JPEG" << true;
        QTest::newRow("a.tiff") << "a.tiff" << true;
        QTest::newRow("a.tif") << "a.tif" << true;
        QTest::newRow("x.jpg") << "/home/u/x.jpg" << true;
        QTest::newRow("x.png") << "x.Png" << true;
        QTest::newRow("x.bmp") << "x.bmp" << true;
        QTest::newRow("x.gif") << "x.GIF" << true;
        // Only the last extension counts, and a name needs the dot: "jpg" and "photojpg" are
        // refused below. Upper and lower case are the same.
        QTest::newRow("a.tif.txt") << "a.tif.txt" << false;
        QTest::newRow("bare jpg") << "jpg" << false;
        QTest::newRow("photojpg") << "photojpg" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("x.svg") << "x.svg" << false;
    }
    void isImageFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(::isImageFileName(name), expected);
    }

    void isValidFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("expected");
        QTest::newRow("report.png") << "report.png" << true;
        // A device name with an ordinary extension is accepted, while "con" alone and "AUX.TXT"
        // are refused below. The comma is an ordinary character too, so "CON,PRN" is no device
        // name.
        QTest::newRow("con.png") << "con.png" << true;
        QTest::newRow("a,b") << "a,b" << true;
        QTest::newRow("CON,PRN") << "CON,PRN" << true;
        // The numbered device names end at one digit: "Com3" is refused and "COM10" is not.
        QTest::newRow("COM10") << "COM10" << true;
        QTest::newRow("unicode") << "Übersicht 名前.jpg" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a:b.png") << "a:b.png" << false;
        QTest::newRow("lt") << "a<b" << false;
        QTest::newRow("gt") << "a>b" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("bar") << "a|b" << false;
        QTest::newRow("question") << "a?b" << false;
        QTest::newRow("star") << "a*b" << false;
        // A dot or blank at the end is refused although both are fine inside a name.
        QTest::newRow("ends in dot") << "name." << false;
        QTest::newRow("ends in blank") << "name " << false;
        QTest::newRow("con") << "con" << false;
        QTest::newRow("Com3") << "Com3" << false;
        QTest::newRow("lpt9") << "lpt9" << false;
        QTest::newRow("AUX.TXT") << "AUX.TXT" << false;
        QTest::newRow("nul") << "NUL" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("newline") << "a\nb" << false;
    }
    void isValidFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, expected);
        QCOMPARE(::isValidFileName(name), expected);
    }

    void defaultDocumentPath_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("empty") << "" << "New Brovix_";
        // " @ " becomes one underscore, the colon and the slash are dropped and each blank left
        // becomes an underscore. "10:30 / x" has two blanks left around the slash, hence the
        // double underscore in "1030__x". The last underscore leads to the time stamp.
        QTest::newRow("at, colon, slash") << "Shot @ 10:30 / x" << "Shot_1030__x_";
        // Nothing is left after the separators are dropped, so the title falls back to the one for
        // empty input. That one keeps its blank, unlike a given title.
        QTest::newRow("only separators") << "/:" << "New Brovix_";
        QTest::newRow("blanks") << "my shot" << "my_shot_";
        QTest::newRow("two ats") << "a @ b @ c" << "a_b_c_";
    }
    void defaultDocumentPath()
    {
        QFETCH(QString, title);
        QFETCH(QString, prefix);
        // The function reads the clock itself, so its stamp can only be checked against the
        // moments just before and after the call.
        const QDateTime before = QDateTime::currentDateTime();
        const QString path = ::defaultDocumentPath(title);
        const QDateTime after = QDateTime::currentDateTime();
        const QString folder = dataLocation() + QStringLiteral("/Brovix/");
        QVERIFY2(path.startsWith(folder + prefix), qPrintable(path));
        QVERIFY(path.endsWith(QLatin1String(".jpg")));
        // What remains between the prefix and the four characters of ".jpg".
        const QString stamp = path.mid(folder.size() + prefix.size()).chopped(4);
        QCOMPARE(stamp.size(), 16);  // MMddyy_hhmmss_AP
        QVERIFY2(stamp.endsWith(QLatin1String("_AM")) || stamp.endsWith(QLatin1String("_PM")), qPrintable(stamp));
        // Lowers the marker to fit the "ap" pattern, so "122526_030405_PM" is read as
        // "122526_030405_pm". The C locale keeps the test independent of the user's language.
        QDateTime when = QLocale::c().toDateTime(stamp.left(13) + stamp.right(3).toLower(), QStringLiteral("MMddyy_hhmmss_ap"));
        // Two digits of year are read as 19yy, so the century is added back: for 1926 read in
        // 2026, (2026 - 1926 + 50) / 100 = 1 gives 100 years more. If the year is already right,
        // 50 / 100 = 0 adds nothing.
        when = when.addYears(100 * ((before.date().year() - when.date().year() + 50) / 100));
        QVERIFY2(when.isValid(), qPrintable(stamp));
        // The stamp has whole seconds, so it can lie up to a second before the "before" time,
        // which has milliseconds.
        QVERIFY(when >= before.addSecs(-1) && when <= after.addSecs(1));
        QVERIFY(!QFileInfo::exists(folder));  // touches nothing on disk
    }

    // The name's stamp is a 12-hour clock with the English marker.
    void defaultDocumentPathAt_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        const QDate christmas(2026, 12, 25);
        QTest::newRow("afternoon") << "" << QDateTime(christmas, QTime(15, 4, 5)) << "New Brovix_122526_030405_PM.jpg";
        // Hour 0 is written as 12 AM, and noon in the next row as 12 PM.
        QTest::newRow("just after midnight") << "a" << QDateTime(christmas, QTime(0, 30, 0)) << "a_122526_123000_AM.jpg";
        QTest::newRow("noon") << "a" << QDateTime(christmas, QTime(12, 0, 0)) << "a_122526_120000_PM.jpg";
        QTest::newRow("morning, new year") << "Shot @ 10:30 / x" << QDateTime(QDate(2027, 1, 2), QTime(9, 59, 59))
                                           << "Shot_1030__x_010227_095959_AM.jpg";
        // A file name holds 255 bytes at most: long titles are cut at a whole
        // character so that the document can still be written.
        const QDateTime t(christmas, QTime(15, 4, 5));
        // 21 bytes long, which leaves 255 - 21 = 234 bytes for the title.
        const QString suffix = QStringLiteral("_122526_030405_PM.jpg");
        QTest::newRow("long latin") << QString(300, QLatin1Char('a')) << t << QString(234, QLatin1Char('a')) + suffix;
        // Two bytes each in UTF-8, so 117 characters fill the 234 bytes exactly.
        QTest::newRow("long two-byte") << QString(200, QChar(0xe9)) << t << QString(117, QChar(0xe9)) + suffix;
        // Four bytes each: 58 characters take 232 bytes and a 59th would need 236, so two bytes
        // stay free. Each is a surrogate pair in a QString, and a cut between its halves would
        // leave a broken character.
        QTest::newRow("long four-byte") << QString::fromUtf8("\xf0\x9f\x98\x80").repeated(100) << t
                                        << QString::fromUtf8("\xf0\x9f\x98\x80").repeated(58) + suffix;
        // Exactly at the limit, so nothing may be cut.
        QTest::newRow("just fits") << QString(234, QLatin1Char('b')) << t << QString(234, QLatin1Char('b')) + suffix;
    }
    void defaultDocumentPathAt()
    {
        QFETCH(QString, title);
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        const QString path = ::defaultDocumentPathAt(title, when);
        QCOMPARE(path, dataLocation() + QStringLiteral("/Brovix/") + name);
        // The limit is in bytes, so the UTF-8 form is measured and not the number of characters.
        QVERIFY(QFileInfo(path).fileName().toUtf8().size() <= 255);
    }

    void nextExportPath_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "export_1.jdex";
        QTest::newRow("1 and 2") << QStringList{"export_1.jdex", "export_2.jdex"} << "export_3.jdex";
        // The lowest free number is taken, so gaps are filled; it isn't the highest number plus
        // one.
        QTest::newRow("only 2") << QStringList{"export_2.jdex"} << "export_1.jdex";
        QTest::newRow("other names") << QStringList{"export_1.txt", "export_x.jdex"} << "export_1.jdex";
    }
    void nextExportPath()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        for (const QString &name : present)
            touch(dataFolderPath() + name);
        // In the row without files the data folder doesn't exist either, and the name must still
        // come out.
        QCOMPARE(::nextExportPath(), dataFolderPath() + expected);
    }

    void makePathForFile()
    {
        QTemporaryDir tmp;
        const QString file = tmp.path() + QStringLiteral("/a/b/c/doc.jpg");
        ::makePathForFile(file);
        QVERIFY(QFileInfo(tmp.path() + QStringLiteral("/a/b/c")).isDir());
        QVERIFY(!QFileInfo::exists(file));

        // Folder present: nothing is created and nothing is said.
        static QStringList said;
        // Static, because a message handler is a plain function pointer and its lambda can't
        // capture a local. Being static it outlives the call, so it is emptied first.
        said.clear();
        QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { said << m; });
        ::makePathForFile(file);
        // Put back before the check, so that a failure is reported through Qt Test's own handler
        // again.
        qInstallMessageHandler(old);
        QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    }

    void makePathForFileWithoutFolder()
    {
        // The test also fails if the announced message doesn't come, so this checks that it is
        // printed.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^internal error: no directory within filename: doc.jpg$")));
        ::makePathForFile(QStringLiteral("doc.jpg"));
        // A folder directly below the root is treated as no folder: the same message comes and
        // "/x" is not created.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^internal error: no directory within filename: /x/doc.jpg$")));
        ::makePathForFile(QStringLiteral("/x/doc.jpg"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/x")));
    }

    void imageUrlFromHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("url");
        QTest::newRow("query dropped")
            << "<html><body><img src=\"http://example.org/pics/cat.png?size=2\"></body></html>"
            << true << "http://example.org/pics/cat.png";
        // An address that is no accepted image is skipped and the search goes on. Single quotes,
        // no quotes and an upper-case extension all work, and the address keeps its case.
        QTest::newRow("svg passed over")
            << "<img src='http://a.example/x.svg'><p>t</p><img alt=x src=http://a.example/y.JPG>"
            << true << "http://a.example/y.JPG";
        // The attribute name must match as a whole: neither "srcset" nor "data-src" may pass for
        // "src".
        QTest::newRow("srcset is not src")
            << "<img srcset=\"http://a.example/x.png 2x\"><img data-src=\"http://a.example/z.png\">"
            << false << "";
        QTest::newRow("no image") << "<p>hello</p>" << false << "";
        // The first address has no image extension even after its entity is decoded, so the second
        // is taken, with its percent escape left as written.
        QTest::newRow("entity in address")
            << "<img src=\"http://a.example/get?a=1&amp;b=2\"><img src=\"http://a.example/p%20q.gif\">"
            << true << "http://a.example/p%20q.gif";
    }
    void imageUrlFromHtml()
    {
        QFETCH(QString, html);
        QFETCH(bool, found);
        QFETCH(QString, url);
        // The address comes back through shared state. When nothing is found the earlier one must
        // stay, so it is remembered here for the comparison below.
        const QString before = lastHtmlImageUrl();
        QCOMPARE(::imageUrlFromHtml(html), found);
        QCOMPARE(lastHtmlImageUrl(), found ? url : before);
    }

    void installDirFromAppPaths()
    {
        QTemporaryDir machineDir;
        // Sends the machine-wide entry to a temporary folder, so that the test can write it
        // without special rights and isn't misled by one already installed.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machineDir.path()));
        // Neither entry: the program's own folder.
        QCOMPARE(installDir(), QCoreApplication::applicationDirPath());

        QVERIFY(AppPaths::write(QStringLiteral("Brovix"), {QStringLiteral("/opt/user"), QString()}, AppPaths::User));
        QCOMPARE(installDir(), QStringLiteral("/opt/user"));
        // Written while the user's entry is still there, which shows that the machine-wide one
        // wins.
        QVERIFY(AppPaths::write(QStringLiteral("Brovix"), {QStringLiteral("/opt/machine"), QString()}, AppPaths::Machine));
        QCOMPARE(installDir(), QStringLiteral("/opt/machine"));
        // Other tests run in the same process and must not go on using a folder that is about to
        // be deleted.
        qunsetenv("XDG_CONFIG_DIRS");
    }

    // The host may change, so the test only asks that there is one. Scheme and path are fixed, and
    // no query may be attached.
    void forgotPasswordPageOnTheWebHost()
    {
        UrlRecorder rec;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &rec, "open");
        openForgotPasswordPage();
        // The handler keeps a pointer to rec, so it has to be removed before rec is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(rec.urls.size(), 1);
        const QUrl url = rec.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(!url.host().isEmpty());
        QCOMPARE(url.path(), QStringLiteral("/RForgotPassword.action"));
        QVERIFY(!url.hasQuery());
    }

    void loadAppFontRegistersSlabSerif()
    {
        loadAppFont();
        QVERIFY(QFontDatabase().families().contains(QStringLiteral("Roboto Slab")));
        // Compared in lower case, so that the test doesn't depend on how Qt stores the name of a
        // substitute.
        QCOMPARE(QFont::substitute(QStringLiteral("Segoe UI")).toLower(), QStringLiteral("dejavu sans"));
        QCOMPARE(QFont::substitute(QStringLiteral("Caecilia LT Std Roman")).toLower(), QStringLiteral("roboto slab"));
        // A label styled with the slab serif's own name gets the embedded font.
        QFont f(QStringLiteral("Caecilia LT Std Roman"));
        // QFontInfo names the font that is really used, while QFont::family() would only repeat
        // the name asked for.
        QCOMPARE(QFontInfo(f).family(), QStringLiteral("Roboto Slab"));
    }
};

QTEST_MAIN(TstAppUtils)
#include "tst_app_utils.moc"
