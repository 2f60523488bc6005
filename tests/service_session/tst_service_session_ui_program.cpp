// The whole window against the stand-in service, under a real X server:
// "Save to Jandrove" while nobody is logged in opens the login dialog, and
// a name and password, or a second factor after them, log in and let the
// save create its note; a wrong password and a refused certificate show
// their texts; the account dialog shows the figures of the last login; and
// failures while logged in open the error dialog or, for a revoked session,
// the login dialog with the revoked notice. Every page is kept as a
// screenshot in the artifacts folder.
#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include "app/asession.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/vtopwindowframe.h"
#include "service/session/ui/verrordialog.h"
#include "service/session/ui/vlogin2factordialog.h"
#include "service/session/ui/vlogindialog.h"
#include "service/session/ui/vloginerrorwidget.h"
#include "service/session/ui/vloginwidget.h"
#include "service/session/ui/vwaitdialog.h"
#include "service/session/ui/waccountinfo.h"
#include "loginfixture.h"
#include "uifixture.h"

using namespace loginbench;
using namespace uitest;

namespace {

// The account rows multiply by this, and as a qint64 it makes 60 * kMB a qint64 too, the type the
// data columns are declared with.
const qint64 kMB = 1048576;

// Gives the full file path for one picture: "form" becomes login_form.png in the artifacts folder.
// An unset and an empty variable are treated alike, and both fall back to the temporary folder.
QString artifact(const QString &name)
{
    QString dir = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // A missing folder is made first, since saving a picture does not create one.
    QDir().mkpath(dir);
    return dir + QStringLiteral("/login_") + name + QStringLiteral(".png");
}

// Keeps the dialog as it shows on the X server.
void screenshot(QWidget *dialog, const QString &name)
{
    // Waiting in the event loop, rather than sleeping, is what lets the pending paint events run
    // before the grab.
    QTest::qWait(150);   // the loader turns, the page has painted
    // A failed save leaves only this helper; the test is marked as failed, but the caller goes on
    // with its next line.
    QVERIFY2(dialog->grab().save(artifact(name)), qPrintable(artifact(name)));
}

// The values are compared with the index of the dialog's stacked widget, so they must follow the
// order in which its pages are stacked.
enum Page { LoginPage = 0, WaitPage = 1, ErrorPage = 2, TwoFactorPage = 3 };

// Visibility is part of the condition because a closed dialog keeps its current page index. The
// wait runs the event loop, so the login can move on meanwhile, and false comes back once the time
// is up.
bool onPage(VLoginDialog *d, int page, int timeoutMs = 20000)
{
    return QTest::qWaitFor([&] { return d->isVisible() && d->pages()->currentIndex() == page; }, timeoutMs);
}

// Fills the form with key events, so the fields react as they do to a user and the button's state
// follows from the typing. Only the name field is cleared first: the password field must be empty
// on entry, or the typed text would be added to what is there.
void typeCredentials(VLoginDialog *d, const QString &user, const QString &password)
{
    VLoginWidget *form = d->loginPage();
    form->usernameField()->clear();
    QTest::keyClicks(form->usernameField(), user);
    QTest::keyClicks(form->passwordField(), password);
    QVERIFY(form->loginButton()->isEnabled());
}

// Collects label texts by object name from all levels below root. Labels without a name are
// skipped, and if two share a name the one found later replaces the earlier.
QMap<QString, QString> textsOf(QWidget *root)
{
    QMap<QString, QString> out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (!l->objectName().isEmpty())
            out.insert(l->objectName(), l->text());
    return out;
}

} // namespace

// One window and one bench serve all the tests, and init() brings them back to a logged-out state
// with an unsaved document. A modal dialog holds up the call that opens it, so tests hand
// duringModal two functions: the second opens the dialog, the first drives it. A failed check
// inside such a function leaves only that function, so results are kept in locals and compared
// after the dialog has gone.
class TestLoginProgram : public QObject
{
    Q_OBJECT

private slots:
    // Clears the settings and the session state before the window exists, so the window is built
    // from a known start and not from what an earlier run stored.
    void initTestCase()
    {
        QVERIFY2(standin::available(), "run through brovix_standin_test");
        // The program's own look, as its start-up applies it.
        QFile qss(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
        bench.setUp();
        ASession::resetForTesting();
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        // Turned off before the window is made, so that no intro gets in the way of the tests.
        AppSettings::instance()->setDoIntro(false);
        ALogin::resetForTesting();
        NUser::resetSessionForTesting();
        resetMetricsForTesting();
        NCore::resetForTesting();
        QVERIFY(answer());
        window.reset(new MainWindow);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(QTest::qWaitFor([] { return ALogin::versionChecked() && ALogin::isBootstrapOk(); }, 20000));
        // Taken after the reset above, so the bench logs in through the same ALogin object that
        // the window works with.
        bench.login = ALogin::instance();
    }

    void cleanupTestCase()
    {
        // The window goes first, while the bench it has been working against is still set up.
        window.reset();
        bench.tearDown();
    }

    // Logged out, a new blank document, the stand-in answering `entries`.
    void init()
    {
        window->onLogout();   // as the title bar's "Logout" does
        window->doNewBlank();
        QVERIFY(window->canvas()->shownDocument());
        // An empty noteGuid marks a document that has no note yet; the save tests rely on it to
        // see a note being created.
        QVERIFY(window->canvas()->shownDocument()->noteGuid.isEmpty());
    }

    void saveLogsInAndCreatesNote()
    {
        QVERIFY(answer());
        // Requests recorded by earlier tests are dropped here, so the counts below belong to this
        // save alone.
        standin::clearRecords();
        QStringList seen;
        duringModal(
            [&] {
                auto *d = waitForModal<VLoginDialog>();
                QVERIFY(d);
                QVERIFY(onPage(d, LoginPage));
                screenshot(d, QStringLiteral("form"));
                typeCredentials(d, QStringLiteral("ann"), password());
                d->loginPage()->loginButton()->click();
                // Read straight after the click, with no event loop in between: the form must
                // switch to the wait page within the click itself.
                seen << d->waitPage()->text();
                QCOMPARE(d->pages()->currentIndex(), int(WaitPage));
                screenshot(d, QStringLiteral("wait"));
                // The dialog closes by itself after a successful login; nothing here closes it.
                QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 20000));
            },
            [&] { window->onSave(); });
        QCOMPARE(seen, QStringList{QStringLiteral("Logging in...")});
        QVERIFY(ALogin::isLoggedIn());
        // The save goes on after the dialog has closed, so its request has to be waited for.
        QVERIFY(QTest::qWaitFor([] { return requestsOf(QStringLiteral("createNote")).size() == 1; }, 20000));
        DBrovix *doc = window->canvas()->shownDocument();
        // A second wait is needed, because the request is recorded before its reply has reached
        // the document and set the guid.
        QVERIFY(QTest::qWaitFor([doc] { return !doc->noteGuid.isEmpty(); }, 20000));
        qInfo("logged in through the dialog; createNote made note %s", qPrintable(doc->noteGuid));
        // Exactly one login request shows that the save did not make the user log in twice.
        QCOMPARE(requestsOf(QStringLiteral("authenticateLongSession")).size(), 1);
        // Only the start is compared, because the button's text carries
        // VTopWindowFrame::blankString() after the name.
        QVERIFY(window->titleBar()->findChild<QPushButton *>(QStringLiteral("userInfoButton"))->text().startsWith(
            QStringLiteral("ann")));
    }

    // The title bar's "Sign In" logs in with nothing to do afterwards.
    void titleBarSignIn()
    {
        QVERIFY(answer());
        standin::clearRecords();
        auto *button = window->titleBar()->findChild<QPushButton *>(QStringLiteral("userInfoButton"));
        // The button must offer the login at this point, since the same click is used below to
        // open the dialog.
        QCOMPARE(button->text(), QStringLiteral("Sign In") + VTopWindowFrame::blankString());
        // Set only once the dialog has been found, so the test cannot pass on a login that came
        // about without it.
        bool opened = false;
        duringModal(
            [&] {
                auto *d = waitForModal<VLoginDialog>();
                QVERIFY(d);
                opened = true;
                typeCredentials(d, QStringLiteral("ann"), password());
                d->loginPage()->loginButton()->click();
                QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 20000));
            },
            [&] { button->click(); });
        QVERIFY(opened);
        QVERIFY(ALogin::isLoggedIn());
        QVERIFY(QTest::qWaitFor([&] { return button->text() == QStringLiteral("ann") + VTopWindowFrame::blankString(); }, 5000));
        // A request that must not come cannot be waited for, so a late createNote gets 300 ms to
        // show up before the list is checked.
        QTest::qWait(300);
        QVERIFY(requestsOf(QStringLiteral("createNote")).isEmpty());
    }

    void secondFactorCompletesLoginAndSave()
    {
        QJsonObject control;
        control.insert(QStringLiteral("twoFactorCode"), QStringLiteral("123456"));
        control.insert(QStringLiteral("secondFactorDeliveryHint"), QStringLiteral("(***) ***-**42"));
        QVERIFY(answer(control));
        standin::clearRecords();
        QStringList texts;
        duringModal(
            [&] {
                auto *d = waitForModal<VLoginDialog>();
                QVERIFY(d);
                typeCredentials(d, QStringLiteral("ann"), password());
                d->loginPage()->loginButton()->click();
                QVERIFY(onPage(d, TwoFactorPage));
                VLogin2FactorDialog *page = d->twoFactorPage();
                texts << page->instructionLabel()->text();
                QVERIFY(showsPicture(page->iconLabel(), QStringLiteral(":/assets/2factorauth_txt.png")));
                screenshot(d, QStringLiteral("twofactor"));

                // A wrong code first: the error must appear on the two-factor page itself, and OK
                // must lead back to its code field without a new password.
                QTest::keyClicks(page->codeField(), QStringLiteral("000-000"));
                page->continueButton()->click();
                texts << d->waitPage()->text();
                QVERIFY(QTest::qWaitFor([&] { return page->errorScreen()->isVisible(); }, 20000));
                texts << page->errorLabel()->text();
                screenshot(d, QStringLiteral("twofactor_wrongcode"));
                page->okButton()->click();

                // The field is not cleared here. Anything left of the first code would end up in
                // the second request, where the exact comparison of oneTimeCode below would catch
                // it.
                QTest::keyClicks(page->codeField(), QStringLiteral("123456"));
                page->continueButton()->click();
                QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 20000));
            },
            [&] { window->onSave(); });
        // The list is compared as a whole, so the order counts as well: the instruction, the wait
        // text after the first code, then the error.
        QCOMPARE(texts, (QStringList{QStringLiteral("We sent a text message with a verification code to:\n(***) ***-**42"),
                                     QStringLiteral("Verifying..."), QStringLiteral("The code you entered is incorrect.")}));
        QVERIFY(ALogin::isLoggedIn());
        const QList<QJsonObject> codes = requestsOf(QStringLiteral("completeTwoFactorAuthentication"));
        // One request for each code typed, the wrong one and the right one.
        QCOMPARE(codes.size(), 2);
        QCOMPARE(argsOf(codes.last()).value(QStringLiteral("oneTimeCode")).toString(), QStringLiteral("123456"));
        QVERIFY(QTest::qWaitFor([] { return requestsOf(QStringLiteral("createNote")).size() == 1; }, 20000));
        qInfo("second factor: \"%s\", then \"%s\"; the right code logged in and createNote followed",
              qPrintable(texts.value(0)), qPrintable(texts.value(2)));
    }

    void failuresShowTheirText_data()
    {
        QTest::addColumn<QString>("tls");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shot");
        // The connection is good here and only the password is wrong, so the failure comes from
        // the service's answer.
        QTest::newRow("wrong password") << QStringLiteral("good") << QStringLiteral("not-the-password")
                                        << QStringLiteral("Incorrect username or password.")
                                        << QStringLiteral("error_invalid_login");
        // The password is the right one in this row, so the certificate alone must stop the login.
        QTest::newRow("self-signed certificate")
            << QStringLiteral("selfSigned") << password()
            << QStringLiteral("Warning: Could not establish a valid SSL connection to the Jandrove service.")
            << QStringLiteral("error_ssl");
    }
    // The text on the error page; OK returns to the form, and the save has
    // made no note.
    void failuresShowTheirText()
    {
        QFETCH(QString, tls);
        QFETCH(QString, typedPassword);
        QFETCH(QString, text);
        QFETCH(QString, shot);
        QJsonObject control;
        control.insert(QStringLiteral("tls"), tls);
        QVERIFY(answer(control));
        standin::clearRecords();
        QString shown;
        bool backOnForm = false;
        duringModal(
            [&] {
                auto *d = waitForModal<VLoginDialog>();
                QVERIFY(d);
                typeCredentials(d, QStringLiteral("ann"), typedPassword);
                d->loginPage()->loginButton()->click();
                QVERIFY(onPage(d, ErrorPage));
                shown = d->errorPage()->text();
                screenshot(d, shot);
                d->errorPage()->okButton()->click();
                // Read directly after the click, so OK has to bring the form back at once.
                backOnForm = d->pages()->currentIndex() == LoginPage;
                // A failed login leaves the dialog open. Closing it ends the save that opened it,
                // still logged out.
                d->close();
            },
            [&] { window->onSave(); });
        qInfo("error page: \"%s\"", qPrintable(shown));
        QCOMPARE(shown, text);
        QVERIFY(backOnForm);
        QVERIFY(!ALogin::isLoggedIn());
        QVERIFY(requestsOf(QStringLiteral("createNote")).isEmpty());
        // Without a login the document must stay as init() left it, with no note of its own.
        QVERIFY(window->canvas()->shownDocument()->noteGuid.isEmpty());
    }

    // The amount used is nextMonth less limit, and the percentage is that amount over nextMonth.
    void accountFigures_data()
    {
        QTest::addColumn<qint64>("nextMonth");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("privilege");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("upgrade");
        // 60 - 40 leaves 20 MB used, and 20 of 60 is 33.3 percent, cut to 33.
        QTest::newRow("20 of 60 used") << 60 * kMB << 40 * kMB << 1 << QStringLiteral("20 out of 60MB(33%)") << 33
                                       << QStringLiteral("Free") << true;
        QTest::newRow("premium, none used") << 60 * kMB << 60 * kMB << 3 << QStringLiteral("0 out of 60MB(0%)") << 0
                                            << QStringLiteral("Premium") << false;
        // 1572864 bytes are 1.5 MB, shown as 1 on both sides because parts of a megabyte are
        // dropped. The LL suffix gives the type of the qint64 columns; Qt Test refuses a value of
        // another type.
        QTest::newRow("part megabytes cut") << 1572864LL << 0LL << 1 << QStringLiteral("1 out of 1MB(100%)") << 100
                                            << QStringLiteral("Free") << true;
        // 60 - 70 gives -10 MB, and -16.7 percent is cut towards zero to -16. The bar's -1 is what
        // a QProgressBar starting at 0 reports while it has no value.
        QTest::newRow("limit above allowance") << 60 * kMB << 70 * kMB << 1 << QStringLiteral("-10 out of 60MB(-16%)")
                                               << -1 << QStringLiteral("Free") << true;
    }
    // The figures of the last login; the bar stays empty outside 0..100.
    void accountFigures()
    {
        QFETCH(qint64, nextMonth);
        QFETCH(qint64, limit);
        QFETCH(int, privilege);
        QFETCH(QString, figures);
        QFETCH(int, bar);
        QFETCH(QString, level);
        QFETCH(bool, upgrade);
        QJsonObject account;
        account.insert(QStringLiteral("id"), 12345);
        account.insert(QStringLiteral("name"), QStringLiteral("Test User"));
        account.insert(QStringLiteral("privilege"), privilege);
        // JSON numbers are doubles, which hold whole numbers up to 2^53 exactly, so these byte
        // counts arrive unchanged.
        account.insert(QStringLiteral("uploadLimit"), double(limit));
        account.insert(QStringLiteral("uploadLimitNextMonth"), double(nextMonth));
        // By the time the dialog opens, slightly less than 12 full days remain. The expected "12
        // days left" therefore rules out simply cutting the remaining time to whole days, which
        // would give 11.
        account.insert(QStringLiteral("uploadLimitEnd"),
                       double(QDateTime::currentDateTimeUtc().addDays(12).toMSecsSinceEpoch()));
        QJsonObject control;
        control.insert(QStringLiteral("account"), account);
        QVERIFY(answer(control));
        // Logs in through the bench without a dialog; the account sent with this login is the one
        // shown below.
        QCOMPARE(bench.loginWith(password()), log_ok);

        QMap<QString, QString> texts;
        // Starts at -2 because -1 is a real expected value in one of the rows.
        int value = -2;
        bool upgradeShown = false;
        duringModal(
            [&] {
                auto *d = waitForModal<WAccountInfo>();
                QVERIFY(d);
                // isVisible() on the button is true only when its window is shown too, so the
                // dialog must be up before the values are read.
                QVERIFY(QTest::qWaitForWindowExposed(d));
                texts = textsOf(d);
                value = d->findChild<QProgressBar *>()->value();
                upgradeShown = d->findChild<QPushButton *>(QStringLiteral("upgradeButton"))->isVisible();
                // One row is enough for the picture; the others would overwrite the same file.
                if (QTest::currentDataTag() == QLatin1String("20 of 60 used"))
                    screenshot(d, QStringLiteral("account_info"));
            },
            [&] { window->onAccountInfo(); });
        qInfo("account dialog: \"%s\", bar %d", qPrintable(texts.value(QStringLiteral("accountFigures"))), value);
        QCOMPARE(texts.value(QStringLiteral("accountFigures")), figures);
        QCOMPARE(texts.value(QStringLiteral("accountLevel")), level);
        QCOMPARE(texts.value(QStringLiteral("accountUsername")), QStringLiteral("ann"));
        QCOMPARE(texts.value(QStringLiteral("accountDaysLeft")), QStringLiteral("12 days left in cycle"));
        QCOMPARE(value, bar);
        QCOMPARE(upgradeShown, upgrade);
    }

    // While logged in, a failure opens one error dialog, however many
    // failures arrive while it is open.
    void failureWhileLoggedInOpensOneErrorDialog()
    {
        QVERIFY(answer());
        QCOMPARE(bench.loginWith(password()), log_ok);
        QStringList texts;
        int dialogs = 0;
        duringModal(
            [&] {
                auto *d = waitForModal<VErrorDialog>();
                QVERIFY(d);
                texts << d->errorPage()->text();
                // The second failure arrives while the first dialog is still open, and the short
                // wait lets a queued one be delivered before the dialogs are counted.
                report(log_permission_denied);
                QTest::qWait(100);
                dialogs = window->findChildren<VErrorDialog *>().size();
                screenshot(d, QStringLiteral("error_dialog"));
                d->errorPage()->okButton()->click();
            },
            [&] { report(log_permission_denied); });
        QCOMPARE(texts, QStringList{QStringLiteral("You don't have permission to do that.  Check the permissions on "
                                                   "the object you're trying to access and try again.")});
        QCOMPARE(dialogs, 1);
        // Dialogs are looked up as children of the window, so this needs the closed one to be
        // deleted and not merely hidden.
        QVERIFY(window->findChildren<VErrorDialog *>().isEmpty());
        // A refused permission is no reason to log out; compare the revoked session below.
        QVERIFY(ALogin::isLoggedIn());
    }

    // A revoked session logs the user out and asks again, with the notice.
    void revokedSessionAsksAgain()
    {
        QVERIFY(answer());
        QCOMPARE(bench.loginWith(password()), log_ok);
        bool notice = false;
        // Starts as true, the failing value, like the other flags here, so the test fails if the
        // dialog is never reached.
        bool stayBox = true;
        bool loggedOut = false;
        QString button;
        duringModal(
            [&] {
                auto *d = waitForModal<VLoginDialog>();
                QVERIFY(d);
                // Login state and button text are taken while the dialog is open, because the new
                // login below changes both again.
                loggedOut = !ALogin::isLoggedIn();
                button = window->titleBar()->findChild<QPushButton *>(QStringLiteral("userInfoButton"))->text();
                for (QLabel *l : d->loginPage()->findChildren<QLabel *>())
                    notice |= l->text().startsWith(QStringLiteral("This application's access was revoked"));
                // In this form stayBox() must return null: the box is absent, not just hidden or
                // unchecked.
                stayBox = d->loginPage()->stayBox() != nullptr;
                screenshot(d, QStringLiteral("revoked"));
                // The form logs in again, and the dialog closes.
                typeCredentials(d, QStringLiteral("ann"), password());
                d->loginPage()->loginButton()->click();
                QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 20000));
            },
            [&] { report(log_2factor_expired); });
        QVERIFY(loggedOut);
        QCOMPARE(button, QStringLiteral("Sign In") + VTopWindowFrame::blankString());
        QVERIFY(notice);
        QVERIFY(!stayBox);
        QVERIFY(ALogin::isLoggedIn());
    }

private:
    Bench bench;
    // Declared after the bench, so it is destroyed before it even when cleanupTestCase() has not
    // released it.
    std::unique_ptr<MainWindow> window;
};

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(TestLoginProgram)
#include "tst_service_session_ui_program.moc"
