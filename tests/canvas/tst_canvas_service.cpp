/*
 * Runs the page's commands against a recording host and compares one list of event strings with
 * the expected list. prepare() resets session and settings, installs the host, sets reachability
 * and login, then builds the page and its document; the host and the page's signals append to the
 * same list, so both order and absence can be checked. Login answers are stood in for by emitting
 * the coordinator's signals, after its real attempt on a closed port has been refused. The desktop
 * tests leave the service unreachable and steer the outcome through the program registered with
 * AppPaths. cleanup() takes everything down after each row, and the next prepare() depends on
 * that.
 */
#include <QtTest>

#include <QPainter>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "platform/apppaths.h"
#include "service/session/jdbridge.h"
#include "service/session/nuser.h"
#include "service/session/ncheck.h"
#include "document/servicehost.h"
#include "../mainwindow/mwfixture.h"

// The canvas page's save and share commands: which way each goes for each
// login state, the login continuations, and the hand-off to the desktop
// application when the service cannot be reached.
namespace {

// Records what the commands ask of the service instead of sending it.
class RecordingServiceHost : public ServiceDocumentHost
{
public:
    explicit RecordingServiceHost(QStringList &events)
        : events(events)
    {
        install(this);
    }
    // Clears the installed host whichever one it is. Were a second recorder built before the first
    // is destroyed, the first one's destructor would uninstall the second.
    ~RecordingServiceHost() override { install(nullptr); }
    // Keeps the share method alone, as the picture data is of no interest here. A plain save
    // arrives with -1 and gives "create:-1"; a share with method 2 gives "create:2".
    void createNote(DBrovix *, const QString &, const QByteArray &, const QByteArray &, const QByteArray &, bool,
                    int method) override
    {
        events << QStringLiteral("create:%1").arg(method);
    }
    // The guid is recorded too, so a row proves which note was updated: guid-1 with method 3
    // becomes "update:guid-1:3".
    void updateNote(DBrovix *, const QString &, const QString &guid, const QByteArray &, const QByteArray &,
                    const QByteArray &, bool, int method) override
    {
        events << QStringLiteral("update:%1:%2").arg(guid).arg(method);
    }
    void shareNote(DBrovix *, const QString &guid) override { events << QStringLiteral("share:") + guid; }
    // Reduces the address to its "service" query item, so rows don't depend on the rest of it. An
    // address with service=facebook is recorded as "open:facebook", one without that item as plain
    // "open:".
    void openUrl(const QUrl &url) override
    {
        events << QStringLiteral("open:") + QUrlQuery(url).queryItemValue(QStringLiteral("service"));
    }
    // Refers to the test's own list, which the page's signals also fill; a copy would lose the
    // order between a login request and the upload that follows it.
    QStringList &events;
};

QPixmap picture()
{
    QPixmap p(320, 200);
    // A new QPixmap has undefined content, so the whole area is filled before the rectangle is
    // painted.
    p.fill(QColor(20, 90, 200));
    QPainter painter(&p);
    painter.fillRect(40, 40, 100, 60, Qt::yellow);
    return p;
}

} // namespace

class TestCanvasService : public QObject
{
    Q_OBJECT

    QScopedPointer<RecordingServiceHost> host;
    // Owned here, as is the document. The page gets the document as a bare pointer, so cleanup()
    // detaches it from the view and deletes the page first.
    QScopedPointer<WCanvas> page;
    QScopedPointer<DBrovix> document;
    QStringList events;

    // The coordinator's own check finds nothing on the loopback host; the
    // service then counts as found and its version as accepted.
    static void serviceReachable()
    {
        // The real check has to be through before the two signals are emitted, or its own result
        // could arrive after them. A failed check in this helper returns from the helper alone;
        // prepare() goes on, with the test already marked as failed.
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 15000);
        emit ALogin::instance()->check()->didConnect(log_ok);
        emit ALogin::instance()->check()->onVersionCheck(true);
        QVERIFY(ALogin::isBootstrapOk());
    }

    // Builds one starting state. withGuid makes the document a reopened note, dirty tells whether
    // it has unsaved edits, and reachable=false leaves the coordinator's failed check standing. By
    // default the document is new, edited and the service is reachable.
    void prepare(bool loggedIn, bool withGuid = false, bool dirty = true, bool reachable = true)
    {
        ASession::resetForTesting();
        AppSettings::resetForTesting();
        // The clear goes to the instance made after the reset, so values stored by an earlier test
        // or run don't steer this one.
        AppSettings::instance()->settings()->clear();
        AppSettings::instance()->setDoIntro(false);
        freshSession();
        resetDesktopBridgeForTesting();
        // The host pointer must be empty here. reset() deletes the old object after the new one
        // has been constructed, and the old destructor would then take the new host out again;
        // cleanup() sees to it.
        host.reset(new RecordingServiceHost(events));
        if (reachable)
            serviceReachable();
        if (loggedIn)
            setLoggedIn(true);
        // Created after the login state is settled, so the page starts in that state and doesn't
        // see a change to it.
        page.reset(new WCanvas);
        page->resize(800, 600);
        const QPixmap p = picture();
        document.reset(new DBrovix(nullptr, doGivenPicture, &p));
        if (withGuid)
            document->setNoteGuid(QStringLiteral("guid-1"));
        // Written straight to the field after the other setters and before the page gets the
        // document, so the row's value holds whatever the steps above left in it.
        document->dirty = dirty;
        page->setDocument(document.data());
        // Encodes task, share method and expiry: a logged-out share with method 3 gives
        // "login:2:3", an expired session "login:0:0:expired". It is connected after
        // setDocument(), so signals from the set-up aren't recorded.
        connect(page.data(), &WCanvas::loginDialogRequested, this, [this](ETask task, EShareMethod method, bool expired) {
            events << QStringLiteral("login:%1:%2%3").arg(int(task)).arg(int(method)).arg(expired ? ":expired" : "");
        });
        connect(page.data(), &WCanvas::serviceErrorToShow, this,
                [this](ELogin status) { events << QStringLiteral("error:%1").arg(int(status)); });
    }

    QStringList all() const { return events; }

    // The login client really tries the closed local port; its refusal must
    // come before the answer a test stands in for, as it does at once on an
    // idle machine, or a busy one delivers it to a session already logged in.
    static void waitForTheRealAttempt(QSignalSpy &realAnswer)
    {
        QTRY_VERIFY_WITH_TIMEOUT(realAnswer.count() >= 1, 10000);
        // The spy counts the signal while it is being emitted. The short wait lets work that the
        // refusal queued run as well, before the test goes on.
        QTest::qWait(20);
    }

private slots:
    // QtTest calls this after each data row, also after a failed one, so each pointer is checked
    // before use. The view lets go of the document before page and document are deleted, and the
    // login coordinator is reset last because the page listens to its signals.
    void cleanup()
    {
        if (page && page->canvasView())
            page->canvasView()->releaseDocument();
        if (document)
            document->clearElements();
        page.reset();
        document.reset();
        host.reset();
        events.clear();
        ALogin::resetForTesting();
    }

    void commands_data()
    {
        // A method of -1 stands for a save without sharing. In the expected login strings the
        // first number is the task, 1 for a save and 2 for a share, and the second the method,
        // which is 0 for a save although the upload itself gets -1.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("withGuid");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("save, new note") << "save" << -1 << true << false << true << QStringList{"create:-1"};
        QTest::newRow("save, reopened note updates it") << "save" << -1 << true << true << true
                                                        << QStringList{"update:guid-1:-1"};
        QTest::newRow("save, logged out") << "save" << -1 << false << false << true << QStringList{"login:1:0"};
        QTest::newRow("update") << "update" << -1 << true << true << true << QStringList{"update:guid-1:-1"};
        QTest::newRow("update, logged out") << "update" << -1 << false << true << true << QStringList{"login:1:0"};
        QTest::newRow("create and share") << "createShare" << 2 << true << false << true << QStringList{"create:2"};
        QTest::newRow("create and share, logged out") << "createShare" << 2 << false << false << true
                                                      << QStringList{"login:2:2"};
        QTest::newRow("update and share") << "updateShare" << 3 << true << true << true
                                          << QStringList{"update:guid-1:3"};
        QTest::newRow("update and share, logged out") << "updateShare" << 3 << false << true << true
                                                      << QStringList{"login:2:3"};
        // tryShare() picks its way by the document's state: without a guid it creates, with a guid
        // and edits it updates, and without edits it uploads nothing. In that last case method 0
        // asks the host for the note's link, while facebook opens an address.
        QTest::newRow("share, no note yet") << "share" << 1 << true << false << true << QStringList{"create:1"};
        QTest::newRow("share, changed note") << "share" << 1 << true << true << true
                                             << QStringList{"update:guid-1:1"};
        QTest::newRow("share, unchanged note to facebook") << "share" << 1 << true << true << false
                                                           << QStringList{"open:facebook"};
        QTest::newRow("share, unchanged note's link") << "share" << 0 << true << true << false
                                                      << QStringList{"share:guid-1"};
        QTest::newRow("share, logged out") << "share" << 2 << false << false << true << QStringList{"login:2:2"};
        QTest::newRow("save and share the link, saved") << "saveAndShare" << 0 << true << true << false
                                                       << QStringList{"share:guid-1"};
        QTest::newRow("save and share the link, new") << "saveAndShare" << 0 << true << false << true
                                                     << QStringList{"create:0"};
        QTest::newRow("save and share, logged out") << "saveAndShare" << 0 << false << false << true
                                                   << QStringList{"login:2:0"};
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(int, method);
        QFETCH(bool, loggedIn);
        QFETCH(bool, withGuid);
        QFETCH(bool, dirty);
        QFETCH(QStringList, expected);
        prepare(loggedIn, withGuid, dirty);
        const EShareMethod share = EShareMethod(method);
        if (command == QLatin1String("save"))
            page->onAddToJandrove();
        else if (command == QLatin1String("update"))
            page->onUpdateToJandrove();
        else if (command == QLatin1String("createShare"))
            page->tryCreateAndShare(share);
        else if (command == QLatin1String("updateShare"))
            page->tryUpdateAndShare(share);
        else if (command == QLatin1String("share"))
            page->tryShare(share);
        else if (command == QLatin1String("saveAndShare"))
            page->saveToJandroveFileAndShare();
        // Compared without waiting, so each command has to reach the host or emit its signal
        // before it returns.
        QCOMPARE(all(), expected);
    }

    void loginContinuations_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("withGuid");
        // The first entry is the login request, the others are what may follow once the login has
        // succeeded. Signing in only has no second entry, so nothing may be uploaded.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("taskAfter");  // what the upload that ran left
        QTest::newRow("save") << "save" << false << QStringList{"login:1:0", "create:-1"} << int(taskSave);
        QTest::newRow("share to twitter, new note") << "twitter" << false << QStringList{"login:2:2", "create:2"}
                                                    << int(taskShare);
        QTest::newRow("share to twitter, changed note") << "twitter" << true
                                                        << QStringList{"login:2:2", "update:guid-1:2"}
                                                        << int(taskShare);
        QTest::newRow("sign in only") << "signIn" << false << QStringList{"login:0:0"} << int(taskLogIn);
    }

    // The login dialog's credentials go to the coordinator with the command
    // to run once the login has succeeded.
    void loginContinuations()
    {
        QFETCH(QString, command);
        QFETCH(bool, withGuid);
        QFETCH(QStringList, expected);
        QFETCH(int, taskAfter);
        prepare(false, withGuid, true);
        // The spy has to exist before the login is attempted, or a quick refusal would be missed
        // and the wait would time out.
        QSignalSpy realAnswer(ALogin::instance()->user(), &NUser::onLogin);
        if (command == QLatin1String("save"))
            page->onAddToJandrove();
        else if (command == QLatin1String("twitter"))
            page->tryShare(shareTwitter);
        else
            page->showLoginDialog(taskLogIn);
        page->onAttemptLogin(QStringLiteral("ann"), QStringLiteral("typed-secret"));
        QCOMPARE(ALogin::username(), QStringLiteral("ann"));
        waitForTheRealAttempt(realAnswer);
        // After the real refusal the list still holds the login request alone, which proves that
        // the waiting command doesn't run on a failed login.
        QCOMPARE(all(), expected.mid(0, 1));
        emit ALogin::instance()->user()->onLogin(log_ok);
        QTRY_COMPARE(all(), expected);
        // QTRY_COMPARE stops at the first match. Waiting on and comparing again catches a command
        // that runs a second time.
        QTest::qWait(50);
        QCOMPARE(all(), expected);
        QCOMPARE(page->loginTask(), taskAfter);
    }

    void storedCredentialsLogInWithoutTheDialog()
    {
        prepare(false);
        QSignalSpy realAnswer(ALogin::instance()->user(), &NUser::onLogin);
        ALogin::setCredentials(QStringLiteral("ann"), QStringLiteral("stored-secret"));
        page->onAddToJandrove();
        waitForTheRealAttempt(realAnswer);
        // No dialog asks for the password; the real attempt's failure is told.
        QTRY_COMPARE(all().size(), 1);
        // The status number is left open because it depends on how the connection fails; what
        // counts is that the entry isn't a "login:" request.
        QVERIFY2(all().first().startsWith(QLatin1String("error:")), qPrintable(all().join(',')));
        events.clear();
        // The save is still pending after the failure, so a later success creates the note without
        // another command.
        emit ALogin::instance()->user()->onLogin(log_ok);
        QTRY_COMPARE(all(), QStringList{"create:-1"});
    }

    void statusesWhileLoggedIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("stillLoggedIn");
        QTest::newRow("ok") << int(log_ok) << QStringList{} << true;
        // Among these statuses the expired session is the one that ends the login: the page asks
        // for a new one with task 0 and no error is shown.
        QTest::newRow("expired session") << int(log_2factor_expired) << QStringList{"login:0:0:expired"} << false;
        QTest::newRow("permission denied") << int(log_permission_denied) << QStringList{"error:10"} << true;
        QTest::newRow("connection failure") << int(log_connectionFailure) << QStringList{"error:1"} << true;
    }

    void statusesWhileLoggedIn()
    {
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        QFETCH(bool, stillLoggedIn);
        prepare(true);
        // Emitted on the coordinator itself, so no request is made and the page's reaction alone
        // is tested.
        emit ALogin::instance()->didLogin(ELogin(status));
        QCOMPARE(all(), expected);
        QCOMPARE(ALogin::isLoggedIn(), stillLoggedIn);
        // Logged out, the page no longer turns statuses into dialogs.
        events.clear();
        ALogin::logout();
        // The same status gave "error:10" while logged in, so the empty list shows that the login
        // state makes the difference.
        emit ALogin::instance()->didLogin(log_permission_denied);
        QVERIFY(events.isEmpty());
    }

    void unreachableServiceGoesToTheDesktopApplication()
    {
        prepare(false, false, true, false);
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 15000);
        QVERIFY(!ALogin::isBootstrapOk());
        QTemporaryDir record;
        // The started program inherits the environment and finds the folder for its record there,
        // so this has to be set before the command.
        qputenv("FAKE_JDAPP_RECORD", QFile::encodeName(record.path()));
        QVERIFY(AppPaths::write(QStringLiteral("Jandrove.exe"),
                                {QFileInfo(QStringLiteral(FAKE_JDAPP)).absolutePath(), QStringLiteral(FAKE_JDAPP)},
                                AppPaths::User));
        // Removes an export left by an earlier run; the bytes read below must come from this one.
        QFile::remove(dataFolderPath() + QStringLiteral("export_1.jdex"));
        QVERIFY(document->dirty);
        // Emptied so that the wait below can't be satisfied by a path from before the command.
        ASession::setLastJdexPath(QString());
        page->onAddToJandrove();
        // The service is asked again before the document is handed over.
        const QString exported = dataFolderPath() + QStringLiteral("export_1.jdex");
        QTRY_COMPARE_WITH_TIMEOUT(ASession::lastJdexPath(), exported, 30000);
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("<jd-export"));
        // Returns an empty array until the program has written its record, so QTRY_COMPARE can
        // keep polling through a missing or half-written file.
        const auto opened = [&record] {
            QFile f(record.filePath(QStringLiteral("opened-0.bin")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The application got the file byte for byte.
        QTRY_COMPARE(opened(), bytes);
        // A started application has not said that it took the note.
        QVERIFY(document->dirty);
        QVERIFY(events.isEmpty());
        // Updating does nothing while the service cannot be reached.
        page->onUpdateToJandrove();
        QVERIFY(all().isEmpty());
        QFile::remove(AppPaths::filePath(AppPaths::User));
    }

    // An export that cannot be written hands nothing over and keeps no
    // path: the user is told and the edits stay unsaved.
    void unwritableExportHandsNothingOver()
    {
        prepare(false, false, true, false);
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 15000);
        QTemporaryDir record;
        qputenv("FAKE_JDAPP_RECORD", QFile::encodeName(record.path()));
        QVERIFY(AppPaths::write(QStringLiteral("Jandrove.exe"),
                                {QFileInfo(QStringLiteral(FAKE_JDAPP)).absolutePath(), QStringLiteral(FAKE_JDAPP)},
                                AppPaths::User));
        // A data folder below a plain file cannot be made, whoever runs this.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Restored as soon as the box has been answered, before the checks that may leave the
        // function. A variable that was unset comes back empty, which the XDG rules treat as
        // unset.
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
        // A path is planted so that the empty value checked below proves that the failed export
        // cleared it.
        ASession::setLastJdexPath(dir.filePath(QStringLiteral("export_1.jdex")));
        BoxAnswer answer(QStringLiteral("OK"));
        page->onAddToJandrove();
        QTRY_VERIFY_WITH_TIMEOUT(answer.seen(), 30000);
        qputenv("XDG_DATA_HOME", dataHome);
        QCOMPARE(answer.text(), QStringLiteral("Fail to sync\nFailed to sync to Jandrove.  Please make sure you have "
                                               "Jandrove application installed"));
        QVERIFY(ASession::lastJdexPath().isEmpty());
        // Gives a program started by mistake time to write its record before the folder is checked
        // for being empty.
        QTest::qWait(300);
        QVERIFY(QDir(record.path()).isEmpty());
        QVERIFY(document->dirty);
        QFile::remove(AppPaths::filePath(AppPaths::User));
    }

    // The registered program cannot be started: the user is told that
    // nothing was handed over, and the edits stay unsaved.
    void registeredProgramThatDoesNotStartIsTold()
    {
        prepare(false, false, true, false);
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 15000);
        QTemporaryDir dir;
        const QString notAProgram = dir.filePath(QStringLiteral("Jandrove.exe"));
        QFile file(notAProgram);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The registration exists but points to a plain text file that the system can't run, so
        // the failure comes from the start and not from a missing entry.
        file.write("not a program");
        file.close();
        QVERIFY(AppPaths::write(QStringLiteral("Jandrove.exe"), {dir.path(), notAProgram}, AppPaths::User));
        BoxAnswer answer(QStringLiteral("OK"));
        page->onAddToJandrove();
        QTRY_VERIFY_WITH_TIMEOUT(answer.seen(), 30000);
        QCOMPARE(answer.text(), QStringLiteral("Fail to sync\nFailed to sync to Jandrove.  Please make sure you have "
                                               "Jandrove application installed"));
        QVERIFY(document->dirty);
        QFile::remove(AppPaths::filePath(AppPaths::User));
    }

    void unreachableWithoutTheApplicationOffersIt()
    {
        prepare(false, false, true, false);
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 15000);
        // Removed here too, because a test that stopped early may have left its registration, and
        // the box would then be a different one.
        QFile::remove(AppPaths::filePath(AppPaths::User));
        BoxAnswer answer(QStringLiteral("Cancel"));
        page->onAddToJandrove();
        QTRY_VERIFY_WITH_TIMEOUT(answer.seen(), 30000);
        QCOMPARE(answer.text(), QStringLiteral("Jandrove is not installed\n Would you like to download Jandrove?"));
        QVERIFY(document->dirty);
    }

    void exportNeedsElements()
    {
        prepare(false);
        // The first export succeeds with the same set-up, so the refusal below can come only from
        // the removed elements.
        QVERIFY(page->generateJDEX());
        document->clearElements();
        ASession::setLastJdexPath(QStringLiteral("stale"));
        QVERIFY(!page->generateJDEX());
        // Nothing written, so the last export stays what it was.
        QCOMPARE(ASession::lastJdexPath(), QStringLiteral("stale"));
    }
};

// Supplies the QApplication that pixmaps and widgets need. The class with Q_OBJECT is defined in a
// source file, so its moc output has to be included below.
QTEST_MAIN(TestCanvasService)
#include "tst_canvas_service.moc"
