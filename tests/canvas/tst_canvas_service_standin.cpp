// The program's own window against the stand-in service, as a user meets
// it: a picture saved as a note, saved again, shared by its public link
// (read from the clipboard by another program), a document replaced during
// its upload, a hung note store, and the hand-off to the desktop
// application when the service cannot be reached.
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/mainwindow.h"
#include "chrome/v9image.h"
#include "panels/vbottommenubar.h"
#include "platform/apppaths.h"
#include "service/session/jdbridge.h"
#include "service/session/nnote.h"
#include "../service_session/notebench.h"
#include "../support/modalcloser.h"

using namespace notebench;

namespace {

// Makes this same executable play the second program, so no separate helper has to be built.
// main() looks for it before QtTest reads the arguments.
const char readerSwitch[] = "--print-clipboard";

// The other program: prints the clipboard's text.
int runReader()
{
    // Written in the local 8-bit encoding, which clipboardOfAnotherProgram() decodes again. It
    // needs the QApplication from main(), as the clipboard belongs to it.
    std::printf("%s\n", qPrintable(QApplication::clipboard()->text()));
    std::fflush(stdout);
    return 0;
}

// Runs the reader while this program keeps serving the clipboard.
QString clipboardOfAnotherProgram()
{
    // A nested event loop is used in place of waitForFinished(): where the clipboard's owner
    // delivers the text on request, as on X11, a blocked owner would leave the reader waiting.
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // finished() isn't emitted for a process that fails to start, so this timer ends the wait
    // then, too. The output is then empty or cut short, and the caller's comparison fails.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(readerSwitch)});
    loop.exec();
    // trimmed() takes off the line end the reader prints, and with it any white space at the ends
    // of the text.
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).trimmed();
}

QImage asRgb(const QImage &image)
{
    // A decoded PNG and a pixmap's image may differ in format, and QImage counts that as unequal.
    // Bringing both to RGB32 leaves the colours to compare; alpha is dropped.
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The tests share one login and one window and run in the order they are declared. A test that
// changes the service's answers, the time-out or the login puts them back; the last two rebuild
// session and window themselves, and the final one leaves the service down.
class TstCanvasServiceStandin : public QObject
{
    Q_OBJECT
    loginbench::Bench m_bench;
    std::unique_ptr<MainWindow> m_window;

    VBottomMenuBar *bar() { return m_window->bottomMenuBar(); }
    // Gives an empty string while there is no callout, so it can be polled from the moment of the
    // click.
    QString calloutText() { return m_window->savingCalloutText() ? m_window->savingCalloutText()->text() : QString(); }

    // A picture opened in the window, as a capture or an opened file is.
    DBrovix *open(const QPixmap &p, const QString &title)
    {
        // The title is set before the window gets the file, so the first upload carries it. The
        // returned pointer is good while the document is open; once another one has been opened it
        // may be gone.
        auto *file = new DFileDocument(p);
        file->document()->setTitle(title);
        m_window->onShowCanvas(file);
        return file->document();
    }

    // No call running and the bar ready for the next click.
    bool settled()
    {
        // Polls with qWait(), which keeps network answers and timers running. A callout still on
        // screen counts as unsettled, a missing one doesn't. After 20 s it returns false and
        // doesn't fail by itself, so callers wrap it in QVERIFY.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (NNote::instance()->callType() == NNote::call_none && !bar()->isUploading()
                && (!m_window->savingCallout() || !m_window->savingCallout()->isVisible()))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // Finds the action by its visible text, and returns null when the menu has no such entry;
    // callers check that before they trigger it.
    QAction *copyLinkAction()
    {
        for (QAction *a : bar()->shareMenu()->actions())
            if (a->text() == QLatin1String("Copy URL To Clipboard"))
                return a;
        return nullptr;
    }

    void newWindow()
    {
        // reset() constructs the new window before it deletes an old one. Tests that restart the
        // session therefore drop the old window first, so that two never listen to the same login.
        m_window.reset(new MainWindow);
        m_window->resize(1000, 760);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

private slots:
    void initTestCase()
    {
        // Checked before anything is set up. A skip here skips all the tests, since none of them
        // means anything without the service.
        if (!standin::available())
            QSKIP("needs the stand-in service (tests/service_stub/in-namespace.sh)");
        m_bench.setUp();
        ASession::resetForTesting();
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        AppSettings::instance()->setDoIntro(false);
        // The session the program starts with.
        QVERIFY(m_bench.fresh());
        // The login is done before the window is built, so the window comes up in the state of a
        // user who is already signed in.
        QCOMPARE(m_bench.loginWith(loginbench::password()), log_ok);
        QVERIFY(ALogin::isBootstrapOk());
        newWindow();
        QVERIFY(settled());
    }

    void cleanupTestCase()
    {
        NNote::setRequestTimeoutForTesting(0);
        // The window goes before the bench, so that nothing in it can still send requests while
        // the service's set-up is taken down.
        m_window.reset();
        m_bench.tearDown();
    }

    void init()
    {
        // The order matters: first calls left from the previous test finish, then the ordinary
        // answers are put back, and then the records are cleared. Cleared earlier, they could
        // still receive a late request and spoil the counts. The log is removed so that a test
        // finds its own lines alone.
        QVERIFY(settled());
        QVERIFY(loginbench::answer());
        standin::clearRecords();
        QFile::remove(logFilePath());
    }

    void saveSaveAgainAndShare()
    {
        const QPixmap p = picture(400, 300);
        DBrovix *d = open(p, QStringLiteral("Harbour"));
        QVERIFY(bar()->saveButton()->isEnabled());
        bar()->saveButton()->click();
        // The guid arrives with the service's answer, so a filled one means that the create has
        // gone through.
        QTRY_VERIFY_WITH_TIMEOUT(!d->noteGuid.isEmpty(), 20000);
        QTRY_COMPARE(calloutText(), QStringLiteral("Saved!"));

        // The stand-in holds the note with the picture's bytes.
        const QList<QJsonObject> creates = requestsOf(QStringLiteral("createNote"));
        QCOMPARE(creates.size(), 1);
        const QJsonObject sent = noteOf(creates[0]);
        QCOMPARE(sent.value("title").toString(), QStringLiteral("Harbour"));
        const QJsonObject data = resourceOf(creates[0]).value("data").toObject();
        const QByteArray body = hexField(data, "body");
        QCOMPARE(resourceOf(creates[0]).value("mime").toString(), QStringLiteral("image/png"));
        // Size, MD5 and pixels are checked against the same received bytes, so a wrong length or
        // hash is told apart from a damaged picture. PNG loses nothing, which is why the pixels
        // have to match exactly.
        QCOMPARE(data.value("size").toInt(), body.size());
        QCOMPARE(hexField(data, "bodyHash"), QCryptographicHash::hash(body, QCryptographicHash::Md5));
        QImage stored;
        QVERIFY(stored.loadFromData(body, "PNG"));
        QCOMPARE(asRgb(stored), asRgb(p.toImage()));
        qInfo("stand-in holds createNote \"%s\": %s, %d bytes, MD5 %s; note %s", qPrintable(sent.value("title").toString()),
              qPrintable(resourceOf(creates[0]).value("mime").toString()), int(body.size()),
              QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().constData(), qPrintable(d->noteGuid));
        QTRY_COMPARE_WITH_TIMEOUT(bar()->saveButton()->text(), QStringLiteral("Saved to Jandrove"), 10000);
        QVERIFY(!d->dirty);
        const QString guid = d->noteGuid;

        // An edit, and the second save updates the same note.
        QVERIFY(settled());
        d->markDirty();
        QCOMPARE(bar()->saveButton()->text(), QStringLiteral("Update in Jandrove"));
        bar()->saveButton()->click();
        // The service records a request before its answer is handled here, so the edit mark needs
        // a wait of its own after the request has been seen.
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("updateNote")).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!d->dirty, 20000);
        const QJsonObject update = noteOf(requestsOf(QStringLiteral("updateNote")).value(0));
        QCOMPARE(update.value("guid").toString(), guid);
        QCOMPARE(d->noteGuid, guid);
        QCOMPARE(requestsOf(QStringLiteral("createNote")).size(), 1);
        qInfo("stand-in holds updateNote of note %s", qPrintable(update.value("guid").toString()));

        // Share: the public link lands on the clipboard that others read.
        QVERIFY(settled());
        QAction *copyLink = nullptr;
        for (QAction *a : bar()->shareMenu()->actions())
            if (a->text() == QLatin1String("Copy URL To Clipboard"))
                copyLink = a;
        QVERIFY(copyLink);
        copyLink->trigger();
        // The key is the answer to the share, and the callout follows it, so both are waited for
        // in that order.
        QTRY_VERIFY_WITH_TIMEOUT(!d->shareKey.isEmpty(), 20000);
        QTRY_COMPARE(calloutText(), QStringLiteral("URL Copied!"));
        QCOMPARE(argsOf(requestsOf(QStringLiteral("shareNote")).value(0)).value("guid").toString(), guid);
        QCOMPARE(d->shareKey, shareKeyFor(guid));
        const QString link = QStringLiteral("http://www.jandrove.com/shard/s1/sh/%1/%2").arg(guid, shareKeyFor(guid));
        const QString read = clipboardOfAnotherProgram();
        qInfo("another program read the clipboard: %s", qPrintable(read));
        QCOMPARE(read, link);
        // The first updateNote is the second save. The other one comes with the copied link, which
        // sends an update before the shareNote although the document had no edits left.
        QCOMPARE(noteStoreCalls(), (QStringList{"createNote", "updateNote", "updateNote", "shareNote"}));
    }

    // The user opens another picture while the first one uploads: the
    // first keeps its note, the second gets none of it.
    void documentReplacedDuringTheUpload()
    {
        // Splits and delays the answer to createNote, which leaves time to open the second picture
        // while the first upload is still running.
        QJsonObject control = callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "split"}});
        control.insert(QStringLiteral("splitDelay"), 2.0);
        QVERIFY(loginbench::answer(control));
        // Held in a QPointer because the replaced document may be deleted at any time after the
        // second one is opened; it is then null and the later checks are skipped.
        QPointer<DBrovix> first = open(picture(300, 200, Qt::red), QStringLiteral("First"));
        QString firstGuid;
        // Takes the guid at the moment the note is reported, while the first document still
        // exists. Were it already gone, firstGuid would stay empty and the wait below would fail.
        QMetaObject::Connection seen = connect(NNote::instance(), &NNote::onNoteCreated, this, [&] {
            if (first)
                firstGuid = first->noteGuid;
        });
        bar()->saveButton()->click();
        // The request has to have reached the service before the second picture is opened,
        // otherwise nothing would be replaced during an upload.
        QTRY_COMPARE_WITH_TIMEOUT(noteStoreCalls(), QStringList{"createNote"}, 10000);
        DBrovix *second = open(picture(320, 240, Qt::green), QStringLiteral("Second"));
        QTRY_VERIFY_WITH_TIMEOUT(!firstGuid.isEmpty(), 20000);
        // The second save emits the same signal, and the lambda refers to local variables, so it
        // is taken off once it has done its work.
        disconnect(seen);
        QVERIFY(second->noteGuid.isEmpty());
        QVERIFY(second->dirty);
        QCOMPARE(m_window->canvas()->shownDocument(), second);
        if (first)
            QCOMPARE(first->noteGuid, firstGuid);

        // The second one saves as a note of its own.
        QVERIFY(loginbench::answer());
        QVERIFY(settled());
        QVERIFY(bar()->saveButton()->isEnabled());
        bar()->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!second->noteGuid.isEmpty(), 20000);
        QVERIFY(second->noteGuid != firstGuid);
        QCOMPARE(noteStoreCalls(), (QStringList{"createNote", "createNote"}));
        // Index 1 is the second create; its title shows that the new picture was sent and not the
        // first one again.
        QCOMPARE(noteOf(requestsOf(QStringLiteral("createNote")).value(1)).value("title").toString(),
                 QStringLiteral("Second"));
        if (first)
            QCOMPARE(first->noteGuid, firstGuid);
        qInfo("first document kept note %s, the second got %s", qPrintable(firstGuid), qPrintable(second->noteGuid));
    }

    // A note store that never answers fails the save once the time is up,
    // and the next save goes through.
    void hungNoteStore()
    {
        // Shortened before the save so that the test needn't wait out a longer limit. 2000 ms is
        // also what the log line below reports as "2 s".
        NNote::setRequestTimeoutForTesting(2000);
        QVERIFY(loginbench::answer(callMode(QStringLiteral("createNote"), QJsonObject{{"transport", "silence"}})));
        DBrovix *d = open(picture(360, 240, Qt::magenta), QStringLiteral("Hung"));
        QElapsedTimer clock;
        // Started before the click, so the time measured covers the whole limit: an elapsed time
        // under 2000 ms would mean that the save failed for some other reason.
        clock.start();
        // In place before the click, because the error dialog is modal and would hold up the test
        // until someone closed it. It notes each dialog as its class and text.
        ModalCloser closer;
        bar()->saveButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(calloutText(), QStringLiteral("Saving Failed!"), 15000);
        // The user is logged in, so the failure has its error dialog.
        QTRY_COMPARE(closer.seen, QStringList{QStringLiteral("VErrorDialog: There was an error connecting to Jandrove.  "
                                                                 "Check your internet connection, and try again.")});
        QVERIFY(clock.elapsed() >= 2000);
        QVERIFY(d->noteGuid.isEmpty());
        QVERIFY(d->dirty);
        const QStringList lines = logLines(QStringLiteral("NNote time-out: "));
        QCOMPARE(lines, QStringList{"NNote time-out: host=www.jandrove.com, no answer to call_createNote within 2 s"});
        qInfo("%s; the callout said \"%s\"", qPrintable(lines.value(0)), qPrintable(calloutText()));
        // The call must be given up as well as reported. As long as a call type is set, settled()
        // can't succeed and the next save can't be tried.
        QCOMPARE(NNote::instance()->callType(), NNote::call_none);
        NNote::setRequestTimeoutForTesting(0);

        QVERIFY(loginbench::answer());
        QVERIFY(settled());
        // settled() doesn't look at the button's checked state, so it is waited for here; the
        // click must come as a fresh one.
        QTRY_VERIFY(bar()->saveButton()->isEnabled() && !bar()->saveButton()->isChecked());
        bar()->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!d->noteGuid.isEmpty(), 20000);
        QTRY_COMPARE(calloutText(), QStringLiteral("Saved!"));
        // The unanswered request was still recorded, so the successful retry makes two.
        QCOMPARE(noteStoreCalls(), (QStringList{"createNote", "createNote"}));
    }

    // The callout of a copied link tells what the share did, once it is
    // done: a failed share copied nothing, and one still running is not
    // shown as done.
    void shareCalloutTellsTheShare_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<int>("timeoutMs");
        // An HTTP 500 comes at once and needs no short limit; the silent service needs one, 2000
        // ms, or the row would wait much longer.
        QTest::newRow("HTTP 500") << "http500" << 0;
        QTest::newRow("never answers") << "silence" << 2000;
    }
    void shareCalloutTellsTheShare()
    {
        QFETCH(QString, transport);
        QFETCH(int, timeoutMs);
        NNote::setRequestTimeoutForTesting(timeoutMs);
        QVERIFY(loginbench::answer(callMode(QStringLiteral("shareNote"), QJsonObject{{"transport", transport}})));
        const QString kept = QStringLiteral("text the user copied before");
        // Put there before the share. If the failed share touched the clipboard at all, the other
        // program would read something else at the end.
        QApplication::clipboard()->setText(kept);
        DBrovix *d = open(picture(300, 200, Qt::yellow), QStringLiteral("Shared"));
        QStringList shown;
        QTimer watch;
        // Samples the callout every 5 ms and notes a text when it differs from the last one, so a
        // label that stays up for a second gives one entry. The list then holds the texts in the
        // order the user saw them.
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString text = calloutText();
            if (!text.isEmpty() && (shown.isEmpty() || shown.last() != text))
                shown << text;
        });
        watch.start(5);
        ModalCloser closer;
        QAction *copyLink = copyLinkAction();
        QVERIFY(copyLink);
        copyLink->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(QStringLiteral("shareNote")).size(), 1, 20000);
        // The new document had to be saved before it could be shared, so it keeps its guid even
        // though the share itself fails.
        QVERIFY(!d->noteGuid.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(calloutText(), QStringLiteral("Sharing Failed!"), 20000);
        watch.stop();
        qInfo("the callout said: %s", qPrintable(shown.join(QStringLiteral(" -> "))));
        // The exact list rules out a "URL Copied!" in between, which a look at the final text
        // alone would miss.
        QCOMPARE(shown, (QStringList{QStringLiteral("Copying URL..."), QStringLiteral("Sharing Failed!")}));
        QVERIFY(d->shareKey.isEmpty());
        const QString read = clipboardOfAnotherProgram();
        qInfo("another program read the clipboard: %s", qPrintable(read));
        QCOMPARE(read, kept);
        NNote::setRequestTimeoutForTesting(0);
        QVERIFY(loginbench::answer());
        QVERIFY(settled());
    }

    // A login that failed at the service keeps the password; a save then
    // logs in with it, and its failure is told the same way from the menu,
    // the key and the bottom bar's button.
    void failedLoginIsToldFromEveryWay_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("menu") << "menu";
        QTest::newRow("key") << "key";
        QTest::newRow("button") << "button";
    }
    void failedLoginIsToldFromEveryWay()
    {
        QFETCH(QString, way);
        ALogin::logout();
        QVERIFY(loginbench::answer(
            callMode(QStringLiteral("authenticateLongSession"), QJsonObject{{"transport", "http500"}})));
        // Given after the logout, so the save finds a name and password but no session. The two
        // checks below make sure of that starting point; otherwise the save would upload or ask
        // for a login.
        ALogin::setCredentials(QStringLiteral("ann"), loginbench::password());
        QVERIFY(ALogin::hasCredentials());
        QVERIFY(!ALogin::isLoggedIn());
        DBrovix *d = open(picture(280, 200, Qt::darkGreen), QStringLiteral("Told"));
        ModalCloser closer;
        if (way == QLatin1String("menu")) {
            m_window->saveAction->trigger();
        } else if (way == QLatin1String("key")) {
            // A key shortcut works in the active window, so the window has to be active before
            // Ctrl+S is sent.
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
            QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            QVERIFY(bar()->saveButton()->isEnabled());
            bar()->saveButton()->click();
        }
        // Comparing the whole list also proves that no login dialog or second error came with it.
        QTRY_COMPARE_WITH_TIMEOUT(closer.seen,
                                  QStringList{QStringLiteral("VErrorDialog: There was a problem connecting to the "
                                                             "Jandrove service.  Please try again later.")},
                                  20000);
        qInfo("%s: %s", qPrintable(way), qPrintable(closer.seen.join(QLatin1Char('|'))));
        // One request means that the failed login wasn't tried again behind the dialog.
        QCOMPARE(requestsOf(QStringLiteral("authenticateLongSession")).size(), 1);
        QVERIFY(d->noteGuid.isEmpty());
        QVERIFY(d->dirty);
        QVERIFY(loginbench::answer());
        // Puts the shared login back, as the next row and the tests after it start from a
        // logged-in session.
        QCOMPARE(m_bench.loginWith(loginbench::password()), log_ok);
        QVERIFY(ALogin::isLoggedIn());
    }

    // The start found no edition; a save asks the service again before it
    // offers the desktop application, and saves once the service answers.
    void saveAfterAFailedStartAsksTheServiceAgain()
    {
        // The window goes before the coordinator is reset, as it works with the login state and
        // would be left with the old object.
        m_window.reset();
        QVERIFY(loginbench::answer(QJsonObject{{"down", QJsonArray{"127.0.0.2", "127.0.0.3"}}}));
        ALogin::resetForTesting();
        NCore::resetForTesting();
        // Asking for the instance creates the coordinator anew, and with it the check that fails
        // while both addresses are down. The user's session isn't reset here, unlike in the last
        // test, so the login survives.
        ALogin::instance();
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 20000);
        // The session kept from before still counts.
        QVERIFY(ALogin::isLoggedIn());
        newWindow();
        // An activation may have started the check again; it fails too.
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 20000);
        QVERIFY(!ALogin::isBootstrapOk());
        QVERIFY(loginbench::answer());
        // Cleared after the service is back, so that the list of calls below starts with the save.
        standin::clearRecords();
        DBrovix *d = open(picture(260, 180, Qt::darkCyan), QStringLiteral("Back again"));
        ModalCloser closer;
        QElapsedTimer clock;
        clock.start();
        m_window->saveAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!d->noteGuid.isEmpty(), 30000);
        QTRY_COMPARE(calloutText(), QStringLiteral("Saved!"));
        qInfo("saved as note %s %lld ms after Save, with no question of the desktop application",
              qPrintable(d->noteGuid), clock.elapsed());
        // No dialog at all was seen, so neither an error nor the offer of the desktop application
        // came up before the note was saved.
        QCOMPARE(closer.seen, QStringList());
        QCOMPARE(noteStoreCalls(), QStringList{"createNote"});
        QVERIFY(ALogin::isBootstrapOk());
    }

    // Last: the program is started again with the service gone.
    void unreachableServiceGoesToTheDesktopApplication()
    {
        m_window.reset();
        // Neither edition's service answers.
        QVERIFY(loginbench::answer(QJsonObject{{"down", QJsonArray{"127.0.0.2", "127.0.0.3"}}}));
        ALogin::resetForTesting();
        // Drops the session as well, so this start has neither a service nor a login, and the save
        // must go to the desktop application.
        NUser::resetSessionForTesting();
        NCore::resetForTesting();
        ALogin::instance();
        QTRY_COMPARE_WITH_TIMEOUT(ALogin::bootstrapState(), 4, 20000);
        QVERIFY(!ALogin::isBootstrapOk());
        newWindow();

        QTemporaryDir record;
        qputenv("FAKE_JDAPP_RECORD", QFile::encodeName(record.path()));
        QVERIFY(AppPaths::write(QStringLiteral("Jandrove.exe"),
                                {QFileInfo(QStringLiteral(FAKE_JDAPP)).absolutePath(), QStringLiteral(FAKE_JDAPP)},
                                AppPaths::User));
        resetDesktopBridgeForTesting();
        // Old exports are deleted so that the file read below can't be one from an earlier run.
        for (const QString &old : QDir(dataFolderPath()).entryList({QStringLiteral("export_*.jdex")}))
            QFile::remove(dataFolderPath() + old);

        DBrovix *d = open(picture(400, 300, Qt::cyan), QStringLiteral("Offline"));
        QVERIFY(m_window->saveAction->isEnabled());
        ASession::setLastJdexPath(QString());
        m_window->saveAction->trigger();
        // The service is asked again first; only then is the document handed over.
        QTRY_VERIFY_WITH_TIMEOUT(!ASession::lastJdexPath().isEmpty(), 30000);
        const QString exported = ASession::lastJdexPath();
        // The folder is escaped because a path may hold characters with a meaning in a pattern.
        // The number is left open: export_1.jdex and export_12.jdex both match, export_.jdex
        // doesn't.
        QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(dataFolderPath())
                                    + QStringLiteral("export_\\d+\\.jdex$"))
                     .match(exported).hasMatch(),
                 qPrintable(exported));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("<jd-export"));
        const auto opened = [&record] {
            QFile f(record.filePath(QStringLiteral("opened-0.bin")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTRY_COMPARE_WITH_TIMEOUT(opened(), bytes, 15000);
        // A started application has not said that it took the note.
        QVERIFY(d->dirty);
        // The service got no request at all, so the document left by the desktop hand-off alone.
        QVERIFY(standin::records().isEmpty());
        qInfo("%s (%d bytes) reached the desktop application byte for byte", qPrintable(QFileInfo(exported).fileName()),
              int(bytes.size()));
        QFile::remove(AppPaths::filePath(AppPaths::User));
    }
};

// Written out in place of QTEST_MAIN because the reader's switch has to be handled before qExec(),
// which would refuse it as an unknown option. The QApplication comes first in both roles, since
// the reader needs its clipboard.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], readerSwitch) == 0)
        return runReader();
    TstCanvasServiceStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvas_service_standin.moc"
