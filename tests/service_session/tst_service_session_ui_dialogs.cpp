// The login dialog and the error dialog: the page and the text for every
// status the coordinator reports, the wait page's texts and timing, the
// password-expired text's one visit to the reset page, and the dialog's
// shape outside a Chinese locale.
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>

#include "service/session/ui/verrordialog.h"
#include "service/session/ui/vlogin2factordialog.h"
#include "service/session/ui/vlogindialog.h"
#include "service/session/ui/vloginerrorwidget.h"
#include "service/session/ui/vloginwidget.h"
#include "service/session/ui/vwaitdialog.h"
#include "uifixture.h"

using namespace uitest;

namespace {

const char *const kConnectionError =
    "There was an error connecting to Jandrove.  Check your internet connection, and try again.";
const char *const kConnectionProblem =
    "There was a problem connecting to the Jandrove service.  Please try again later.";
const char *const kSslWarning = "Warning: Could not establish a valid SSL connection to the Jandrove service.";
const char *const kPasswordExpired = "Your password has expired.  Please reset it now.";
const char *const kPermissionDenied = "You don't have permission to do that.  Check the permissions on the object "
                                      "you're trying to access and try again.";

enum Page { LoginPage = 0, WaitPage = 1, ErrorPage = 2, TwoFactorPage = 3, Closed = -1 };

// A login dialog wired to the coordinator as the canvas page wires it.
struct OpenedDialog
{
    explicit OpenedDialog(bool revoked = false)
        : dialog(new VLoginDialog(revoked))
    {
        QObject::connect(ALogin::instance(), &ALogin::didLogin, dialog.data(), &VLoginDialog::onLoginCallback);
        dialog->show();
    }
    ~OpenedDialog() { delete dialog.data(); }

    int page() const { return dialog->isVisible() ? dialog->pages()->currentIndex() : Closed; }
    QString shownText() const
    {
        if (dialog->pages()->currentWidget() == dialog->twoFactorPage())
            return dialog->twoFactorPage()->errorLabel()->text();
        return dialog->errorPage()->text();
    }
    void login(const QString &user = QStringLiteral("ann"), const QString &password = QStringLiteral("pw"))
    {
        VLoginWidget *form = dialog->loginPage();
        QTest::keyClicks(form->usernameField(), user);
        QTest::keyClicks(form->passwordField(), password);
        form->loginButton()->click();
    }

    QPointer<VLoginDialog> dialog;
};

} // namespace

class TestLoginDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ELogin>("ELogin");
        QVERIFY(!isChinese());
    }

    void init()
    {
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        freshSession();
    }

    void statusToPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 ok closes") << 0 << int(Closed) << QString();
        QTest::newRow("1 connection failure") << 1 << int(ErrorPage) << QString(kConnectionError);
        QTest::newRow("2 data required") << 2 << int(ErrorPage) << QString(kConnectionError);
        QTest::newRow("3 second factor") << 3 << int(TwoFactorPage) << QString();
        QTest::newRow("4 invalid auth") << 4 << int(ErrorPage) << QStringLiteral("Incorrect username or password.");
        QTest::newRow("6 wrong code") << 6 << int(TwoFactorPage) << QStringLiteral("The code you entered is incorrect.");
        QTest::newRow("7 certificate") << 7 << int(ErrorPage) << QString(kSslWarning);
        QTest::newRow("8 password expired") << 8 << int(ErrorPage) << QString(kPasswordExpired);
        QTest::newRow("9 session expired") << 9 << int(TwoFactorPage)
                                           << QStringLiteral("Login session expired.  Please try again.");
        QTest::newRow("10 permission denied") << 10 << int(ErrorPage) << QString(kConnectionError);
        QTest::newRow("12 rate limited") << 12 << int(TwoFactorPage)
                                         << QStringLiteral("Too many failed login attempts.  Please try again later.");
        QTest::newRow("13 unknown") << 13 << int(ErrorPage) << QString(kConnectionError);
        QTest::newRow("99 no such status") << 99 << int(ErrorPage) << QString(kConnectionError);
    }

    // From the wait page, as after Login, each status leads to its page.
    void statusToPage()
    {
        QFETCH(int, status);
        QFETCH(int, page);
        QFETCH(QString, text);
        OpenedDialog d;
        d.login();
        QCOMPARE(d.page(), int(WaitPage));
        report(ELogin(status));
        QCOMPARE(d.page(), page);
        if (page == Closed)
            return;
        VLogin2FactorDialog *twoFactor = d.dialog->twoFactorPage();
        if (page == TwoFactorPage) {
            // The code screen for 3, the error screen for the verdicts.
            QCOMPARE(twoFactor->errorScreen()->isVisibleTo(twoFactor), !text.isEmpty());
            QCOMPARE(twoFactor->codeScreen()->isVisibleTo(twoFactor), text.isEmpty());
        }
        if (!text.isEmpty())
            QCOMPARE(d.shownText(), text);
    }

    // Success closes the dialog whichever page is on show.
    void okClosesFromEveryPage_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("two-factor page") << 3;
        QTest::newRow("two-factor error screen") << 6;
        QTest::newRow("error page") << 4;
    }
    void okClosesFromEveryPage()
    {
        QFETCH(int, before);
        OpenedDialog d;
        d.login();
        report(ELogin(before));
        QVERIFY(d.page() != Closed);
        report(log_ok);
        QCOMPARE(d.page(), int(Closed));
    }

    // Status 3 always starts with an empty code and Continue disabled.
    void secondFactorAlwaysStartsEmpty()
    {
        OpenedDialog d;
        d.login();
        report(log_2factor_required);
        VLogin2FactorDialog *page = d.dialog->twoFactorPage();
        QTest::keyClicks(page->codeField(), QStringLiteral("123456"));
        page->continueButton()->click();
        QCOMPARE(d.page(), int(WaitPage));
        QCOMPARE(d.dialog->waitPage()->text(), QStringLiteral("Verifying..."));
        report(log_2factor_invalid_code);
        report(log_2factor_required);
        QCOMPARE(d.page(), int(TwoFactorPage));
        QVERIFY(page->codeScreen()->isVisibleTo(page));
        QVERIFY(page->codeField()->text().isEmpty());
        QVERIFY(!page->continueButton()->isEnabled());
    }

    // The wait page is current when the opener hears of the credentials,
    // and a new login after a code shows "Logging in..." again.
    void waitPageTexts()
    {
        OpenedDialog d;
        int pageSeen = -2;
        QString textSeen;
        QStringList credentials;
        connect(d.dialog.data(), &VLoginDialog::doLogin, this, [&](const QString &user, const QString &password) {
            pageSeen = d.page();
            textSeen = d.dialog->waitPage()->text();
            credentials = QStringList{user, password};
        });
        d.login(QStringLiteral(" ann "), QStringLiteral("  "));
        QCOMPARE(pageSeen, int(WaitPage));
        QCOMPARE(textSeen, QStringLiteral("Logging in..."));
        // Spaces count and are sent as typed.
        QCOMPARE(credentials, (QStringList{QStringLiteral(" ann "), QStringLiteral("  ")}));

        report(log_2factor_required);
        QTest::keyClicks(d.dialog->twoFactorPage()->codeField(), QStringLiteral("654321"));
        d.dialog->twoFactorPage()->continueButton()->click();
        QCOMPARE(d.dialog->waitPage()->text(), QStringLiteral("Verifying..."));
        report(log_invalid_auth);
        QCOMPARE(d.page(), int(ErrorPage));
        d.dialog->errorPage()->okButton()->click();
        QCOMPARE(d.page(), int(LoginPage));
        d.dialog->loginPage()->loginButton()->click();
        QCOMPARE(d.page(), int(WaitPage));
        QCOMPARE(d.dialog->waitPage()->text(), QStringLiteral("Logging in..."));
    }

    // The password-expired text's OK opens the reset page once.
    void passwordExpiredOpensResetOnce()
    {
        Browser browser;
        OpenedDialog d;
        d.login();
        report(log_auth_expired);
        QCOMPARE(d.shownText(), QString(kPasswordExpired));
        d.dialog->errorPage()->okButton()->click();
        QCOMPARE(d.page(), int(LoginPage));
        QCOMPARE(browser.urls().size(), 1);
        QCOMPARE(browser.urls().first().path(), QStringLiteral("/RForgotPassword.action"));
        QVERIFY(!browser.urls().first().hasQuery());

        d.dialog->loginPage()->loginButton()->click();
        report(log_invalid_auth);
        d.dialog->errorPage()->okButton()->click();
        QCOMPARE(browser.urls().size(), 1);

        d.dialog->loginPage()->loginButton()->click();
        report(log_auth_expired);
        d.dialog->errorPage()->okButton()->click();
        QCOMPARE(browser.urls().size(), 2);
    }

    // Cancel and the title row's close button both close the dialog.
    void cancelAndCloseButton()
    {
        {
            OpenedDialog d;
            for (QPushButton *b : d.dialog->loginPage()->findChildren<QPushButton *>())
                if (b->text() == QLatin1String("Cancel"))
                    b->click();
            QCOMPARE(d.page(), int(Closed));
        }
        OpenedDialog d;
        d.dialog->closeButton()->click();
        QCOMPARE(d.page(), int(Closed));
    }

    void shapeOutsideChineseLocale_data()
    {
        QTest::addColumn<bool>("revoked");
        QTest::newRow("normal") << false;
        QTest::newRow("revoked") << true;
    }
    void shapeOutsideChineseLocale()
    {
        QFETCH(bool, revoked);
        OpenedDialog d(revoked);
        QCOMPARE(d.dialog->editionChoice(), 0);
        QVERIFY(!d.dialog->editionLabel());
        QVERIFY(!d.dialog->buttonRow());
        QCOMPARE(d.dialog->minimumSize(), QSize(390, 330));
        QCOMPARE(d.dialog->objectName(), QStringLiteral("loginDialog"));
        QVERIFY(showsPicture(d.dialog->loginPage()->logoLabel(), QStringLiteral(":/assets/login_jandrove_logo.png")));
        QCOMPARE(d.page(), int(LoginPage));
    }

    void errorDialogTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << QString(kConnectionError);
        QTest::newRow("2") << 2 << QString(kConnectionProblem);
        QTest::newRow("3") << 3 << QString(kConnectionProblem);
        QTest::newRow("4") << 4 << QStringLiteral("Incorrect username or password.");
        QTest::newRow("6") << 6 << QString(kConnectionProblem);
        QTest::newRow("7") << 7 << QString(kSslWarning);
        QTest::newRow("8") << 8 << QString(kPasswordExpired);
        QTest::newRow("9") << 9 << QString(kConnectionProblem);
        QTest::newRow("10") << 10 << QString(kPermissionDenied);
        QTest::newRow("11") << 11
                            << QStringLiteral("Your monthly upload allowance on Jandrove is used up.  The note was not "
                                              "saved; it can be saved once the allowance renews.");
        QTest::newRow("12") << 12 << QString(kConnectionProblem);
        QTest::newRow("13") << 13 << QString(kConnectionProblem);
        QTest::newRow("14") << 14 << QStringLiteral("Jandrove no longer holds this note; it may have been deleted there.");
    }
    // The error dialog's text by status; OK closes it and opens no page,
    // not even after the password-expired text.
    void errorDialogTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        Browser browser;
        VErrorDialog dialog{ELogin(status)};
        dialog.show();
        QCOMPARE(dialog.errorPage()->text(), text);
        QCOMPARE(dialog.minimumSize(), QSize(340, 200));
        QCOMPARE(dialog.objectName(), QStringLiteral("errorDialog"));
        QCOMPARE(dialog.errorPage()->okButton()->styleSheet(), QStringLiteral("text-align: right; font: 18px;"));
        dialog.errorPage()->okButton()->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(browser.urls().isEmpty());
    }

private:
    static bool isChinese() { return ALogin::serviceChoice() != 0; }
};

QTEST_MAIN(TestLoginDialogs)
#include "tst_service_session_ui_dialogs.moc"
