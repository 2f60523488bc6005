/*
 * Tests the update check from reading the address to starting the updater. Single steps, such as
 * accepting an address, parsing an answer or judging a file, are called directly; whole checks run
 * UpdateHelper against a local HTTP server. For those an InstallFolder comes first, because it
 * registers the folder that holds update.ini and the fake updater; then the server's address is
 * written to update.ini, the check is made and its box is answered, as runCheck() does. The fake
 * updater is a shell script that leaves a mark in a file, and that mark is how a start is noticed.
 */
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <unistd.h>

#include "app/appsettings.h"
#include "app/utils.h"
#include "dialogs/autoupdater.h"
#include "dialogs/updatehelper.h"
#include "tests/canvas/httpfixture.h"
#include "tests/dialogs/updatefixture.h"
#include "tests/support/boxanswer.h"

namespace {

// These texts are compared character by character, line breaks included, so a change of wording in
// the boxes has to be made here too.
const char kUpdateText[] = "An update for Brovix is available. Would you like to install this update now?";
const char kNoUpdateText[] =
    "There are no updates available at this time.\nYou are using the latest version of Brovix.";
const char kErrorText[] = "An error occurred in retrieving update information.\nPlease try again later.";

// Puts the given elements directly under the root. The depth matters: a versionId one level
// further down is not taken as the build number.
QByteArray info(const QByteArray &inner)
{
    return "<?xml version=\"1.0\"?>\n<update>" + inner + "</update>\n";
}

// Keeps exactly one blank on each side of the equals sign, because a line written without either
// of them is not recognised, as the rows of addressFromTheFile_data() show.
QByteArray ini(const QString &url)
{
    return "[update]\nurl = " + url.toUtf8() + "\n";
}

// Turns the usual octal notation into Qt's flags, which have other numeric values, so a plain cast
// would not do.
QFile::Permissions mode(int bits)
{
    QFile::Permissions p;
    // The order is that of the mode bits from the lowest up, so the index is the bit number. For
    // 0757 the lowest digit 7 sets bits 0 to 2 (others: execute, write, read), 5 sets bits 3 and 5
    // (group: execute, read) and 7 sets bits 6 to 8 for the owner.
    const QFile::Permission table[] = {QFile::ExeOther, QFile::WriteOther, QFile::ReadOther,
                                       QFile::ExeGroup, QFile::WriteGroup, QFile::ReadGroup,
                                       QFile::ExeOwner, QFile::WriteOwner, QFile::ReadOwner};
    for (int i = 0; i < 9; ++i) {
        if (bits & (1 << i))
            p |= table[i];
    }
    return p;
}

} // namespace

class TstUpdate : public QObject
{
    Q_OBJECT
private:
    // Starts the check and waits until its answer has been dealt with; the
    // box (if any) is answered with the given button.
    struct Outcome
    {
        // The defaults describe a check in which nothing happened. runCheck() returns them
        // unchanged when it gives up early, so requests is then 0 whatever the server has counted.
        bool boxShown = false;
        QString text;
        QStringList buttons;
        int requests = 0;
        bool quit = false;
    };
    // The helper lives only as long as this call, so everything a test wants to know about it has
    // to be copied into the Outcome. The quit spy and the box answer are set up before the check
    // starts, since the box opens while the answer is being handled.
    Outcome runCheck(HttpFixture &server, bool manual, const QString &button)
    {
        Outcome out;
        UpdateHelper helper;
        QSignalSpy quit(&helper, &UpdateHelper::onQuit);
        BoxAnswer answer(button);
        if (manual)
            helper.manualCheckUpdate();
        else
            helper.checkUpdate();
        // The manager is looked up among the helper's children because the test has no other
        // handle on the reply. Without one there is nothing to wait for.
        auto *manager = helper.findChild<QNetworkAccessManager *>();
        if (!manager)
            return out;
        // Slots run in the order of their connection. The helper made its own before this spy is
        // attached, so the spy counts the signal only once the helper's slot has returned. The
        // isEmpty() test below covers a signal that was recorded although wait() reported none.
        QSignalSpy finished(manager, &QNetworkAccessManager::finished);
        // The spy hears the answer after the checker has dealt with it,
        // box included.
        if (!finished.wait(8000) && finished.isEmpty())
            return out;
        out.boxShown = answer.seen();
        out.text = answer.text();
        out.buttons = answer.buttons();
        out.requests = server.totalRequests();
        out.quit = !quit.isEmpty();
        return out;
    }

private slots:
    // Qt Test calls this before each data row too, not just once for each test function. A row
    // that switches the automatic check off therefore leaves nothing behind for the next one, and
    // the log holds only lines of the current row.
    void init()
    {
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        QFile::remove(logFilePath());
        QVERIFY(ensureDataFolder());
    }

    void cleanupTestCase() { AppSettings::resetForTesting(); }

    void addressFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("url");
        QTest::newRow("no file") << QByteArray() << QString();
        QTest::newRow("one line") << QByteArray("url = https://u.example/info.xml\n")
                                  << "https://u.example/info.xml";
        QTest::newRow("later line wins") << QByteArray("url = https://a.example/\nx\nurl = https://b.example/\n")
                                         << "https://b.example/";
        QTest::newRow("no line end") << QByteArray("url = https://a.example/x") << "https://a.example/x";
        QTest::newRow("windows line ends") << QByteArray("[u]\r\nurl = https://a.example/x\r\n")
                                           << "https://a.example/x";
        // From here on the rows fix how strict the match is: lower case, at the very start of the
        // line, one blank on each side of the equals sign. Whatever follows that prefix is the
        // address as it stands, so a second blank becomes part of it.
        QTest::newRow("upper case") << QByteArray("URL = https://a.example/\n") << QString();
        QTest::newRow("no blank before") << QByteArray("url= https://a.example/\n") << QString();
        QTest::newRow("no blank after") << QByteArray("url =https://a.example/\n") << QString();
        QTest::newRow("leading blank") << QByteArray(" url = https://a.example/\n") << QString();
        QTest::newRow("rest untrimmed") << QByteArray("url =  https://a.example/ \n")
                                        << " https://a.example/ ";
        // The last matching line wins even when it is empty, so it takes back the address given
        // before it.
        QTest::newRow("last one empty") << QByteArray("url = https://a.example/\nurl = \n") << QString();
    }
    void addressFromTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, url);
        InstallFolder folder;
        // A null array means that update.ini is not written at all, which differs from writing an
        // empty file.
        if (!file.isNull())
            folder.writeIni(file);
        QCOMPARE(autoUpdateUrl(), url);
    }

    void acceptedAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://updates.example.com/brovix.xml" << true;
        QTest::newRow("https with port") << "https://updates.example.com:8443/b.xml" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/b.xml" << true;
        QTest::newRow("http loopback 127/8") << "http://127.9.8.7/b.xml" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:81/b.xml" << true;
        QTest::newRow("http localhost") << "http://localhost/b.xml" << true;
        QTest::newRow("http elsewhere") << "http://updates.example.com/b.xml" << false;
        QTest::newRow("http private address") << "http://10.0.0.1/b.xml" << false;
        QTest::newRow("ftp loopback") << "ftp://127.0.0.1/b.xml" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https:///b.xml" << false;
        QTest::newRow("not an address") << "updates" << false;
    }
    void acceptedAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(isAcceptedUpdateUrl(QUrl(url)), accepted);
    }

    // Parsing has two results: whether the answer is well-formed XML, and which build it names. In
    // the rows marked false the build column is only a filler, because newestBuild() does not
    // compare it then.
    void newestBuild_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<qint64>("build");
        QTest::newRow("newer") << info("<versionId>2320177</versionId>") << true << qint64(2320177);
        QTest::newRow("same") << info("<versionId>2320176</versionId>") << true << qint64(2320176);
        QTest::newRow("64-bit") << info("<versionId>99999999999</versionId>") << true << qint64(99999999999);
        // Text that is not a whole number gives 0, which is lower than the program's own build and
        // so never counts as an update.
        QTest::newRow("no number") << info("<versionId>2.3.3</versionId>") << true << qint64(0);
        QTest::newRow("empty") << info("<versionId/>") << true << qint64(0);
        // Without a versionId directly under the root the program's own build comes back, so the
        // comparison finds nothing newer.
        QTest::newRow("no element") << info("<name>x</name>") << true << kBrovixBuildNumber;
        QTest::newRow("deeper element") << info("<b><versionId>2320999</versionId></b>") << true
                                        << kBrovixBuildNumber;
        QTest::newRow("first of two") << info("<versionId>2320100</versionId><versionId>2320999</versionId>")
                                      << true << qint64(2320100);
        QTest::newRow("any root name") << QByteArray("<x><versionId>7</versionId></x>") << true << qint64(7);
        // The text of nested elements is joined in document order: "23", "2" and "0177" make
        // 2320177.
        QTest::newRow("element text inside") << info("<versionId>23<i>2</i>0177</versionId>") << true
                                             << qint64(2320177);
        QTest::newRow("not xml") << QByteArray("versionId=2320177") << false << qint64(0);
        QTest::newRow("nothing") << QByteArray() << false << qint64(0);
        // The build number is complete before the error comes, yet the whole answer is dropped; a
        // document that breaks off later must not offer an update.
        QTest::newRow("broken after") << QByteArray("<u><versionId>2320177</versionId><u>") << false
                                      << qint64(0);
        QTest::newRow("two roots") << QByteArray("<u/><v/>") << false << qint64(0);
    }
    void newestBuild()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, parsed);
        QFETCH(qint64, build);
        // No row expects -1, so a parser that reports success without setting the number fails the
        // comparison.
        qint64 newest = -1;
        QCOMPARE(newestBuildFrom(answer, &newest), parsed);
        if (parsed)
            QCOMPARE(newest, build);
    }

    // What each answer gives for a manual and for an automatic check.
    void decisionTable_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        // The filler alone has the full size allowed, so the elements around it push the answer
        // over the limit. It is well-formed and names a newer build, which leaves its size as the
        // only reason for an error.
        const QByteArray big = info("<versionId>2320177</versionId><!--"
                                    + QByteArray(UpdateHelper::kMaxAnswerBytes, 'x') + "-->");
        for (bool manual : {true, false}) {
            const char *kind = manual ? "manual" : "automatic";
            // An offered update shows a box in both kinds of check, with a different second
            // button. All other outcomes show one only in a manual check; for an automatic check
            // their text and button list stay empty.
            const QStringList update{"Update", manual ? "Cancel" : "Remind me later"};
            const QString none = manual ? QString::fromLatin1(kNoUpdateText) : QString();
            const QStringList ok = manual ? QStringList{"OK"} : QStringList();
            const QString error = manual ? QString::fromLatin1(kErrorText) : QString();
            const QStringList cancelUpdate = manual ? QStringList{"Cancel Update"} : QStringList();
            // Puts the kind in front of the row name, as in "automatic: not xml", so that a
            // failure tells which pass of the loop it belongs to.
            auto row = [kind](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(kind, name)));
            };
            row("update") << manual << 200 << info("<versionId>2320177</versionId>") << kUpdateText << update;
            // 4297287472 is 2^32 + 2320176. Cut to 32 bits it would be 2320176, the same version
            // as in the next row, and the update would be missed.
            row("update beyond 32 bits")
                << manual << 200 << info("<versionId>4297287472</versionId>") << kUpdateText << update;
            row("same version") << manual << 200 << info("<versionId>2320176</versionId>") << none << ok;
            row("older version") << manual << 200 << info("<versionId>2320000</versionId>") << none << ok;
            row("no number") << manual << 200 << info("<versionId>new</versionId>") << none << ok;
            row("deeper element") << manual << 200 << info("<latest><versionId>2320999</versionId></latest>")
                                  << none << ok;
            // An answer that arrives but cannot be parsed counts as "no update", not as an error.
            // The error text is for failed replies and for answers that are too long.
            row("not xml") << manual << 200 << QByteArray("versionId: 2320999") << none << ok;
            row("error reply") << manual << 404 << QByteArray("<html>missing</html>") << error << cancelUpdate;
            // The status decides before the body is looked at: a newer build inside an error reply
            // is not offered.
            row("error reply with an update body")
                << manual << 500 << info("<versionId>2320999</versionId>") << error << cancelUpdate;
            row("answer over 1 MiB") << manual << 200 << big << error << cancelUpdate;
        }
    }
    void decisionTable()
    {
        QFETCH(bool, manual);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        InstallFolder folder;
        folder.writeUpdater();
        HttpFixture server;
        QVERIFY(server.isListening());
        server.route("/info.xml", {status, "text/xml", body, {}});
        folder.writeIni(ini(server.url(QStringLiteral("/info.xml"))));

        // The cancel button (last) is pressed: the updater never starts.
        const Outcome out = runCheck(server, manual, buttons.value(buttons.size() - 1));
        QCOMPARE(out.requests, 1);
        // An empty expected text stands for "no box", so the table needs no column of its own for
        // that.
        QCOMPARE(out.boxShown, !text.isEmpty());
        QCOMPARE(out.text, text);
        QCOMPARE(out.buttons, buttons);
        QVERIFY(!out.quit);
        // Even where an update is offered, the button pressed is the one that declines, so the
        // script must have left no mark.
        QCOMPARE(folder.started(), QString());
    }

    // Only "Update" starts the updater; then the program is asked to quit.
    void promptAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("starts");
        QTest::newRow("Update") << "Update" << true;
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("Escape") << "" << false;
        QTest::newRow("close button") << "[close]" << false;
    }
    void promptAnswers()
    {
        QFETCH(QString, button);
        QFETCH(bool, starts);
        InstallFolder folder;
        folder.writeUpdater();
        HttpFixture server;
        // Build 2320200 is newer than the program's, so the prompt appears in every row and only
        // the button differs.
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320200</versionId>"), {}});
        folder.writeIni(ini(server.url(QStringLiteral("/info.xml"))));

        const Outcome out = runCheck(server, true, button);
        QVERIFY(out.boxShown);
        QCOMPARE(out.quit, starts);
        // A start is asynchronous, so the mark is waited for. Where none is expected,
        // expectStart() waits 200 ms before it looks, to give an unwanted start time to show.
        folder.expectStart(starts ? folder.updaterMark() : QString());
    }

    // An updater that fails a file check is not started, and the program
    // stays.
    void updaterFileChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("answer");
        QTest::newRow("good") << "good" << int(AutoUpdater::Started);
        QTest::newRow("owner only") << "0700" << int(AutoUpdater::Started);
        QTest::newRow("link inside the folder") << "link inside" << int(AutoUpdater::Started);
        // A link to nothing gives the same answer as no file at all. AccessDenied means that
        // something is there but fails a check.
        QTest::newRow("missing") << "missing" << int(AutoUpdater::NotFound);
        QTest::newRow("dangling link") << "dangling" << int(AutoUpdater::NotFound);
        QTest::newRow("world-writable") << "0757" << int(AutoUpdater::AccessDenied);
        QTest::newRow("group-writable") << "0775" << int(AutoUpdater::AccessDenied);
        QTest::newRow("not executable") << "0644" << int(AutoUpdater::AccessDenied);
        QTest::newRow("a folder") << "folder" << int(AutoUpdater::AccessDenied);
        QTest::newRow("link out of the folder") << "link outside" << int(AutoUpdater::AccessDenied);
        QTest::newRow("other owner") << "other owner" << int(AutoUpdater::AccessDenied);
    }
    void updaterFileChecks()
    {
        QFETCH(QString, kind);
        QFETCH(int, answer);
        InstallFolder folder;
        QTemporaryDir elsewhere;
        // "missing" has no branch here: the folder is left without an updater.
        if (kind == QLatin1String("good")) {
            folder.writeUpdater();
        } else if (kind.startsWith(QLatin1Char('0'))) {
            // A kind that begins with 0 is itself the octal mode, so another mode needs only a new
            // row. "0775" sets bit 4, write for the group, and is refused for that bit.
            folder.writeUpdater(mode(kind.toInt(nullptr, 8)));
        } else if (kind == QLatin1String("link inside")) {
            // The link is followed and its target judged. This target lies in the autoupdate
            // folder, so it may start, and it leaves the same mark as a plain updater.
            folder.writeScript(folder.autoupdate() + QStringLiteral("/real"), mode(0755));
            QVERIFY(QFile::link(folder.autoupdate() + QStringLiteral("/real"), folder.updater()));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(folder.autoupdate() + QStringLiteral("/gone"), folder.updater()));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder.updater()));
        } else if (kind == QLatin1String("link outside")) {
            // The script has the same mode as in the "link inside" row, so only its place outside
            // the install folder can get it refused.
            folder.writeScript(elsewhere.path() + QStringLiteral("/real"), mode(0755));
            QVERIFY(QFile::link(elsewhere.path() + QStringLiteral("/real"), folder.updater()));
        } else if (kind == QLatin1String("other owner")) {
            // Only root may give a file away. The new owner 65534 is then neither root nor the
            // user who runs the test.
            if (::getuid() != 0)
                QSKIP("giving a file to another user needs root");
            folder.writeUpdater();
            QCOMPARE(::chown(QFile::encodeName(folder.updater()).constData(), 65534, 65534), 0);
        }
        QCOMPARE(launchAutoUpdater(), answer);
        folder.expectStart(answer == AutoUpdater::Started ? folder.updaterMark() : QString());
    }

    // The whole road: an update, "Update", and a refused updater: no quit.
    void refusedUpdaterKeepsTheProgram()
    {
        InstallFolder folder;
        // The mode 0777 lets group and others write, so the launch is refused after the user has
        // agreed. That makes this the case where "Update" is pressed and onQuit must still not be
        // sent.
        folder.writeUpdater(mode(0777));
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320200</versionId>"), {}});
        folder.writeIni(ini(server.url(QStringLiteral("/info.xml"))));
        const Outcome out = runCheck(server, false, QStringLiteral("Update"));
        QVERIFY(out.boxShown);
        QVERIFY(!out.quit);
        folder.expectStart(QString());
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("regular");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("exec");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<bool>("refused");
        // The first two rows are accepted. Each refused row differs from one of them in a single
        // fact, so a failure points to the check that is responsible. Ownership by root does not
        // make up for a file that others can write.
        QTest::newRow("user's own") << true << true << true << false << 1000u << false;
        QTest::newRow("root's") << true << true << true << false << 0u << false;
        QTest::newRow("another user's") << true << true << true << false << 1001u << true;
        QTest::newRow("writable by others") << true << true << true << true << 1000u << true;
        QTest::newRow("root's, writable by others") << true << true << true << true << 0u << true;
        QTest::newRow("no execute bit") << true << true << false << false << 1000u << true;
        QTest::newRow("not regular") << false << true << true << false << 1000u << true;
        QTest::newRow("out of the folder") << true << false << true << false << 0u << true;
    }
    void refusals()
    {
        QFETCH(bool, regular);
        QFETCH(bool, inside);
        QFETCH(bool, exec);
        QFETCH(bool, writable);
        QFETCH(uint, owner);
        QFETCH(bool, refused);
        AutoUpdater::FileFacts facts;
        facts.exists = true;
        facts.regular = regular;
        facts.insideFolder = inside;
        facts.anyExecuteBit = exec;
        facts.groupOrWorldWritable = writable;
        facts.owner = owner;
        // refusal() returns the reason as text, and an empty text means accepted. The 1000 stands
        // for the current user, so owners 1000 and 0 pass while 1001 does not.
        QCOMPARE(!AutoUpdater::refusal(facts, 1000).isEmpty(), refused);
    }

    // The elevated attempt goes through pkexec, by the updater's absolute
    // path, and only for a file that root owns.
    void elevatedStart_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<bool>("pkexec");
        QTest::addColumn<int>("answer");
        QTest::newRow("root's, pkexec") << 0u << true << int(AutoUpdater::Started);
        QTest::newRow("root's, no pkexec") << 0u << false << int(AutoUpdater::AccessDenied);
        QTest::newRow("user's, pkexec") << 1000u << true << int(AutoUpdater::AccessDenied);
    }
    void elevatedStart()
    {
        QFETCH(uint, owner);
        QFETCH(bool, pkexec);
        QFETCH(int, answer);
        InstallFolder folder;
        QTemporaryDir bin;
        if (pkexec)
            folder.writeScript(bin.path() + QStringLiteral("/pkexec"), mode(0755));
        const QByteArray path = qgetenv("PATH");
        // PATH holds nothing but the temporary folder, so a pkexec installed on the machine is not
        // found and the "no pkexec" row gives the same result everywhere. The script still runs,
        // since its interpreter is named by an absolute path.
        qputenv("PATH", bin.path().toLocal8Bit());
        AutoUpdater::FileFacts facts;
        facts.exists = true;
        facts.owner = owner;
        facts.target = folder.updater();
        const int got = AutoUpdater::startElevated(facts, folder.autoupdate());
        // Comes before the first comparison, because a failing QCOMPARE leaves the function at
        // once and the following tests would be left with the shortened PATH.
        qputenv("PATH", path);
        QCOMPARE(got, answer);
        // pkexec is given the updater's absolute path and nothing else.
        folder.expectStart(answer == AutoUpdater::Started
                               ? QStringLiteral("1|%1|%2").arg(folder.autoupdate(), folder.updater())
                               : QString());
    }

    // No check without an accepted address; the automatic one obeys the
    // setting, a manual one does not.
    void whenAQuestionIsSent_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("checkUpdates");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("sent");
        QTest::newRow("automatic") << "served" << true << false << true;
        QTest::newRow("automatic, switched off") << "served" << false << false << false;
        QTest::newRow("manual, switched off") << "served" << false << true << true;
        QTest::newRow("manual, no address") << "" << true << true << false;
        QTest::newRow("manual, plain http elsewhere") << "http://updates.example.com/i.xml" << true << true
                                                     << false;
        QTest::newRow("manual, file") << "file:///etc/hostname" << true << true << false;
    }
    void whenAQuestionIsSent()
    {
        QFETCH(QString, address);
        QFETCH(bool, checkUpdates);
        QFETCH(bool, manual);
        QFETCH(bool, sent);
        InstallFolder folder;
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320176</versionId>"), {}});
        // The server's address is known only once it exists, so the table uses the word "served"
        // in its place.
        if (address == QLatin1String("served"))
            address = server.url(QStringLiteral("/info.xml"));
        folder.writeIni(ini(address));
        AppSettings::instance()->setCheckUpdates(checkUpdates);
        const Outcome out = runCheck(server, manual, QStringLiteral("OK"));
        QCOMPARE(out.requests, sent ? 1 : 0);
        // The server is asked as well, because out.requests also stays 0 when runCheck() returns
        // early; the server's own count shows that nothing was sent.
        QCOMPARE(server.totalRequests(), sent ? 1 : 0);
    }

    // Once a manual check has been made, later answers count as manual.
    void manualStaysManual()
    {
        InstallFolder folder;
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320176</versionId>"), {}});
        folder.writeIni(ini(server.url(QStringLiteral("/info.xml"))));
        UpdateHelper helper;
        {
            // The inner block ends this answer's life before the second check, so that the second
            // box is handled and recorded by its own BoxAnswer.
            BoxAnswer answer(QStringLiteral("OK"));
            helper.manualCheckUpdate();
            QTRY_VERIFY(answer.seen());
        }
        BoxAnswer answer(QStringLiteral("OK"));
        helper.checkUpdate();
        // An automatic check that finds no update shows no box, as decisionTable() demands. A box
        // here therefore proves that the helper still treats the answer as one to a manual check.
        QTRY_VERIFY(answer.seen());
        QCOMPARE(answer.text(), QString::fromLatin1(kNoUpdateText));
    }

    // A certificate the system does not trust is an error, not an answer.
    void untrustedCertificateIsAnError()
    {
        QSslCertificate certificate;
        QSslKey key;
        if (!HttpFixture::makeCertificate(&certificate, &key))
            QSKIP("openssl could not make a certificate");
        InstallFolder folder;
        HttpFixture server(certificate, key);
        // The body offers a newer build, so if the connection were accepted the update prompt
        // would appear in place of the error text.
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320999</versionId>"), {}});
        folder.writeIni(ini(server.url(QStringLiteral("/info.xml"))));
        const Outcome out = runCheck(server, true, QStringLiteral("Cancel Update"));
        QVERIFY(out.boxShown);
        QCOMPARE(out.text, QString::fromLatin1(kErrorText));
    }

    // The log names the address, never a login inside it.
    void logLineDropsTheLogin()
    {
        InstallFolder folder;
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", info("<versionId>2320176</versionId>"), {}});
        const QString plain = server.url(QStringLiteral("/info.xml"));
        // The plain address is kept next to the one with the login: update.ini gets the login, and
        // the log is searched for the plain form.
        QString withLogin = plain;
        withLogin.replace(QStringLiteral("http://"), QStringLiteral("http://someone:s3cret@"));
        folder.writeIni(ini(withLogin));
        runCheck(server, false, QString());
        QFile log(logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The line break directly after the address makes sure that nothing is appended to it. The
        // two checks below search the whole log, so the name and the password may not turn up in
        // any other line either.
        QVERIFY2(text.contains("update path is " + plain.toUtf8() + "\n"), text.constData());
        QVERIFY(!text.contains("s3cret"));
        QVERIFY(!text.contains("someone"));
    }
};

QTEST_MAIN(TstUpdate)
#include "tst_dialogs_update.moc"
