// The login form, the two-factor page, the account information dialog
// before any login, and the welcome box's account pages.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBox>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/tokenstore.h"
#include "service/session/alogin.h"
#include "service/session/ncore.h"
#include "service/session/ui/twostephelpview.h"
#include "service/session/ui/vlogin2factordialog.h"
#include "service/session/ui/vloginwidget.h"
#include "service/session/ui/vwaitdialog.h"
#include "service/session/ui/waccountinfo.h"
#include "service/session/ui/waccountpages.h"
#include "uifixture.h"
#include "webviews/servicepage.h"

using namespace uitest;

namespace {

// Compared with a label's whole text, so the two spaces after the full stop count. formRows uses
// it both ways: the label must exist in the revoked form and be absent from the normal one.
const char *const kRevoked =
    "This application's access was revoked via the Jandrove web service.  Please re-enter your password.";

// Searches all descendants, hidden ones included, and returns the first label whose text matches
// exactly. A null result is an answer in its own right: formRows reads it as "this row is not in
// the form". A caller that uses the label directly must know that the text is there.
QLabel *labelWithText(QWidget *root, const QString &text)
{
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->text() == text)
            return l;
    return nullptr;
}

// Same search as labelWithText, for push buttons. The caption must match to the letter, so
// renaming a button in the form means renaming it in the data rows here as well.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Exposes the help page's navigation decision.
class HelpPage : public TwoStepHelpPage
{
public:
    // Built with the policy from twoStepHelpPolicy(), so the settings and navigation tests judge
    // that policy and not one made up here.
    HelpPage() : TwoStepHelpPage(twoStepHelpPolicy()) {}
    // acceptNavigationRequest() is protected in QWebEnginePage, which is why a subclass is needed.
    // Calling it directly asks for the decision alone: nothing is loaded, so no network is needed.
    // The request is put as a clicked link in the main frame.
    bool navigate(const QUrl &url) { return acceptNavigationRequest(url, NavigationTypeLinkClicked, true); }
};

// The program draws without OpenGL (its start says so before the
// application exists); the help view must come up the same way here.
[[maybe_unused]] const bool s_drawnLikeTheProgram = qputenv("QT_XCB_GL_INTEGRATION", "none");

// Gives the page's current help window as a web view, or null when there is none or it is of
// another type. After a second onNeedHelp() it returns the newer window, so a test that needs the
// older one must take its pointer before that call.
QWebEngineView *helpView(const VLogin2FactorDialog &page)
{
    return qobject_cast<QWebEngineView *>(page.helpWindow());
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot ending in _data to fill
// the rows of the test it is named after. The tests share process-wide state: the settings, the
// ALogin credentials and hint, and the application's style sheet. init() renews the settings and
// the session, but a test that sets the style sheet has to take it off again itself.
class TestLoginPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Lets ELogin travel in queued signals and in the argument lists that signal spies record.
        qRegisterMetaType<ELogin>("ELogin");
        // Installed once, before the first init(), and shared by the tests that follow, so tokens
        // handed to the store live in memory for the length of the run.
        TokenStore::setInstance(new MemoryTokenStore);
    }

    // Runs before each test and again before each data row, so no row sees what an earlier one
    // stored. The order matters: clear() must reach the settings object that exists after the
    // reset, and the session is renewed once those settings are empty.
    void init()
    {
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        freshSession();
    }

    // --- The login form ---------------------------------------------------

    void loginButtonFollowsBothFields_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both empty") << QString() << QString() << false;
        QTest::newRow("name only") << QStringLiteral("ann") << QString() << false;
        QTest::newRow("password only") << QString() << QStringLiteral("x") << false;
        QTest::newRow("one character each") << QStringLiteral("a") << QStringLiteral("x") << true;
        // A single space counts as filled in: the rule is "not empty", with no trimming of either
        // field.
        QTest::newRow("spaces") << QStringLiteral(" ") << QStringLiteral(" ") << true;
    }
    void loginButtonFollowsBothFields()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        VLoginWidget form(false);
        // keyClicks() with an empty string sends no key, so the "empty" rows leave the field just
        // as the form built it.
        QTest::keyClicks(form.usernameField(), user);
        QTest::keyClicks(form.passwordField(), password);
        QCOMPARE(form.loginButton()->isEnabled(), enabled);
        // Login is the default button in every row, also while it is disabled; only its enabled
        // state follows the fields.
        QVERIFY(form.loginButton()->isDefault());
    }

    // A stored user name fills the field; Login waits for a password, and
    // deleting the name disables it again.
    void storedNameAndDeletion()
    {
        // Stored before the form is built, because the form is expected to show the name as soon
        // as it exists.
        ALogin::setCredentials(QStringLiteral("stored-ann"), QString());
        VLoginWidget form(false);
        QCOMPARE(form.usernameField()->text(), QStringLiteral("stored-ann"));
        QVERIFY(form.passwordField()->text().isEmpty());
        QCOMPARE(form.passwordField()->echoMode(), QLineEdit::Password);
        QVERIFY(!form.loginButton()->isEnabled());
        QTest::keyClicks(form.passwordField(), QStringLiteral("pw"));
        QVERIFY(form.loginButton()->isEnabled());
        // Select all plus Delete empties the field as a user would. Key events cause both
        // textEdited and textChanged, while clear() causes only textChanged, so this also covers a
        // form that listens to user edits alone.
        form.usernameField()->selectAll();
        QTest::keyClick(form.usernameField(), Qt::Key_Delete);
        QVERIFY(!form.loginButton()->isEnabled());
    }

    // Shown, the form has the keys where the user types first: the name, or
    // the password when the name is kept.
    void focusWhereTheUserTypesFirst_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("inPassword");
        QTest::newRow("no name kept") << QString() << false;
        QTest::newRow("name kept") << QStringLiteral("stored-ann") << true;
    }
    void focusWhereTheUserTypesFirst()
    {
        QFETCH(QString, kept);
        QFETCH(bool, inPassword);
        // An empty name stands for "nothing kept", which is how one test body serves both rows.
        ALogin::setCredentials(kept, QString());
        VLoginWidget form(false);
        form.show();
        // On a real X server the window has the keys once the server says so.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // An exposed window is not yet an active one, and hasFocus() is true only inside the
        // active window. Both waits have to pass before focus can be judged.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *wanted = inPassword ? form.passwordField() : form.usernameField();
        // Focus may arrive a few turns of the event loop later, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(wanted->hasFocus());
    }

    void formRows_data()
    {
        QTest::addColumn<bool>("revoked");
        QTest::newRow("normal") << false;
        QTest::newRow("revoked") << true;
    }
    // The revoked notice replaces the registration row and "Stay signed
    // in"; either way building the form stores "StayLogIn" true.
    void formRows()
    {
        QFETCH(bool, revoked);
        // Set to false first, so that the true found after building the form can only have been
        // written by the form.
        AppSettings::instance()->setStayLogIn(false);
        VLoginWidget form(revoked);
        // Comparing "was found" with the flag checks both directions at once: the notice must be
        // there when revoked and must not be there otherwise. The next three checks do the same
        // with the flag reversed.
        QCOMPARE(labelWithText(&form, QString(kRevoked)) != nullptr, revoked);
        QCOMPARE(labelWithText(&form, QStringLiteral("Don't have an account?")) != nullptr, !revoked);
        QCOMPARE(buttonWithText(&form, QStringLiteral("Register now")) != nullptr, !revoked);
        // stayBox() is null in the revoked form, so code that uses the box has to check for it
        // first.
        QCOMPARE(form.stayBox() != nullptr, !revoked);
        QVERIFY(buttonWithText(&form, QStringLiteral("Forgot Password?")));
        QVERIFY(AppSettings::instance()->stayLogIn());
        if (revoked)
            QCOMPARE(labelWithText(&form, QString(kRevoked))->objectName(), QStringLiteral("loginErrorLabel"));
    }

    // Unticking stores false at once and drops a kept session's token;
    // ticking again stores true.
    void staySignedIn()
    {
        // A token must exist before the box is unticked, or the later check for an empty token
        // would pass without anything having been dropped.
        AppSettings::instance()->setLongAuthToken(QStringLiteral("kept-token"));
        VLoginWidget form(false);
        // More than a check of the starting state: setChecked() signals only a real change, so the
        // box must be ticked here for the next line to have an effect.
        QVERIFY(form.stayBox()->isChecked());
        form.stayBox()->setChecked(false);
        QVERIFY(!AppSettings::instance()->stayLogIn());
        QVERIFY(AppSettings::instance()->longAuthToken().isEmpty());
        form.stayBox()->setChecked(true);
        QVERIFY(AppSettings::instance()->stayLogIn());
    }

    void webPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("register") << QStringLiteral("Register now") << QStringLiteral("/Registration.action");
        QTest::newRow("forgot") << QStringLiteral("Forgot Password?") << QStringLiteral("/RForgotPassword.action");
    }
    // The pages open in the browser on the edition that passed the version
    // check, with the client code as the "code" field.
    void webPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        // Must exist before the click, since it records the addresses that would go to the
        // browser. Its list starts empty, so the single entry checked below belongs to this click.
        Browser browser;
        VLoginWidget form(false);
        buttonWithText(&form, button)->click();
        QCOMPARE(browser.urls().size(), 1);
        const QUrl url = browser.urls().first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // The host follows the edition noted at the version check, not the currently preferred
        // one, so the expected value is worked out from the same two sources instead of being
        // written down.
        QCOMPARE(url.host(), ALogin::kovastinAtVersionCheck() ? NCore::kovastinHost() : NCore::webHost());
        QCOMPARE(url.path(), path);
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("code")), NCore::clientCode());
        // Together with the line above this proves that "code" is the only field: any further
        // query item would raise the count to two.
        QCOMPARE(QUrlQuery(url).queryItems().size(), 1);
    }

    // --- The two-factor page ----------------------------------------------

    void codeFieldValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << QStringLiteral("123456") << QStringLiteral("123456");
        QTest::newRow("hyphens") << QStringLiteral("123-45") << QStringLiteral("123-45");
        // The text is typed key by key, so a refused key is dropped alone and the rest is kept:
        // "12ab34" loses "a" and "b" and becomes "1234".
        QTest::newRow("letters refused") << QStringLiteral("12ab34") << QStringLiteral("1234");
        QTest::newRow("spaces refused") << QStringLiteral("12 34") << QStringLiteral("1234");
        // Ten digits are all kept. The placeholder speaks of six digits, but the field does not
        // cut longer input.
        QTest::newRow("long code") << QStringLiteral("1234567890") << QStringLiteral("1234567890");
    }
    void codeFieldValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        VLogin2FactorDialog page;
        page.showEnterCodeScreen();
        QTest::keyClicks(page.codeField(), typed);
        QCOMPARE(page.codeField()->text(), kept);
        QCOMPARE(page.codeField()->placeholderText(), QStringLiteral("Six-digit Code"));
    }

    void continueButtonRule_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("five digits") << QStringLiteral("12345") << false;
        QTest::newRow("six digits") << QStringLiteral("123456") << true;
        // Hyphens count towards the length: "123-45" has only five digits but six characters,
        // which is enough. "12345" has five characters and is not.
        QTest::newRow("three, hyphen, two") << QStringLiteral("123-45") << true;
        QTest::newRow("seven digits") << QStringLiteral("1234567") << true;
    }
    // More than five characters enable Continue and make it the default
    // button; Continue sends the code as typed.
    void continueButtonRule()
    {
        QFETCH(QString, code);
        QFETCH(bool, enabled);
        VLogin2FactorDialog page;
        page.showEnterCodeScreen();
        // Created before anything is typed, so a doVerify sent too early, while typing, would be
        // counted too.
        QSignalSpy verify(&page, &VLogin2FactorDialog::doVerify);
        QTest::keyClicks(page.codeField(), code);
        QCOMPARE(page.continueButton()->isEnabled(), enabled);
        QCOMPARE(page.continueButton()->isDefault(), enabled);
        // click() does nothing on a disabled button. The short codes therefore expect no signal at
        // all, and the same line serves every row.
        page.continueButton()->click();
        QCOMPARE(verify.size(), enabled ? 1 : 0);
        // Looks into the recorded signal only when one is expected, since first() may not be
        // called on an empty list.
        if (enabled)
            QCOMPARE(verify.first().first().toString(), code);
    }

    // Back from six to five characters disables Continue again.
    void continueDisabledAgain()
    {
        // Covers the way back, which the data rows above cannot show because they only add
        // characters: six enable the button and one Backspace leaves five.
        VLogin2FactorDialog page;
        page.showEnterCodeScreen();
        QTest::keyClicks(page.codeField(), QStringLiteral("123456"));
        QTest::keyClick(page.codeField(), Qt::Key_Backspace);
        QVERIFY(!page.continueButton()->isEnabled());
    }

    void deliveryHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("icon");
        // A hint that is not empty is shown unchanged after the line break and selects the text
        // message picture. An empty hint, as in the next row, selects the authenticator wording
        // and picture.
        QTest::newRow("text message") << QStringLiteral("(***) ***-**42")
                                      << QStringLiteral("We sent a text message with a verification code to:\n(***) ***-**42")
                                      << QStringLiteral(":/assets/2factorauth_txt.png");
        QTest::newRow("authenticator app")
            << QString() << QStringLiteral("Enter the verification code displayed in your Google authenticator app.")
            << QStringLiteral(":/assets/2factorauth_googleauth.png");
    }
    void deliveryHint()
    {
        QFETCH(QString, hint);
        QFETCH(QString, instruction);
        QFETCH(QString, icon);
        // Has to be set before prepare(), after which the instruction and the picture are read.
        // Each row sets its own hint, the empty one included, so none is carried over from the row
        // before.
        ALogin::setSecondFactorHint(hint);
        VLogin2FactorDialog page;
        page.prepare();
        QCOMPARE(page.instructionLabel()->text(), instruction);
        QVERIFY(showsPicture(page.iconLabel(), icon));
    }

    // After a verdict, OK shows an empty code screen with Continue disabled.
    void verdictThenOk()
    {
        VLogin2FactorDialog page;
        // isVisible() is false for every child of a hidden window, so without this the checks on
        // which screen is showing could not succeed.
        page.show();
        page.showEnterCodeScreen();
        // Gives the field some content, so that finding it empty after OK proves it was emptied.
        QTest::keyClicks(page.codeField(), QStringLiteral("999999"));
        page.showWrongCode();
        QVERIFY(page.errorScreen()->isVisible());
        QVERIFY(!page.codeScreen()->isVisible());
        QCOMPARE(page.errorLabel()->text(), QStringLiteral("The code you entered is incorrect."));
        page.okButton()->click();
        QVERIFY(page.codeScreen()->isVisible());
        QVERIFY(!page.errorScreen()->isVisible());
        QVERIFY(page.codeField()->text().isEmpty());
        QVERIFY(!page.continueButton()->isEnabled());
    }

    void helpWindowCloses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("closes");
        // The %1 is filled with the service host when the test runs, since the host is not fixed
        // here. For the help page the query decides: "complete" closes the window and "step=2"
        // leaves it open.
        QTest::newRow("help complete") << QStringLiteral("https://%1/TwoStepHelp.action?complete=1") << true;
        QTest::newRow("help under way") << QStringLiteral("https://%1/TwoStepHelp.action?step=2") << false;
        QTest::newRow("login page") << QStringLiteral("https://%1/Login.action?x=1") << true;
        QTest::newRow("other page") << QStringLiteral("https://%1/Home.action") << false;
        // The path is compared with regard to case: "/login.action" is not "/Login.action", so the
        // window stays.
        QTest::newRow("case differs") << QStringLiteral("https://%1/login.action") << false;
    }
    // The help window that moved to one of the two closing addresses closes.
    void helpWindowCloses()
    {
        QFETCH(QString, address);
        QFETCH(bool, closes);
        Browser browser;
        VLogin2FactorDialog page;
        page.onNeedHelp();
        // The view may be destroyed while the test still holds it. QPointer then turns null, where
        // a plain pointer would be left dangling.
        QPointer<QWebEngineView> view = helpView(page);
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(view->windowFlags() & Qt::Dialog);
        QCOMPARE(view->minimumSize(), QSize(800, 600));
        // requestedUrl() gives the address that was asked for, so the check need not wait for an
        // answer from the service.
        QVERIFY(view->page()->requestedUrl().toString().startsWith(QStringLiteral("https://") + NCore::serviceHost()
                                                  + QStringLiteral("/TwoStepHelp.action")));
        // Sends the view's own signal by hand, so the page reacts as if the view had moved to this
        // address, with no page load and no network.
        emit view->urlChanged(QUrl(address.arg(NCore::serviceHost())));
        // Deferred deletions normally wait for the event loop. Sending them now lets a view that
        // was closed with deleteLater() disappear before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A closed window may be either destroyed or just hidden, so both count as closed.
        QCOMPARE(view.isNull() || !view->isVisible(), closes);
        view->deleteLater();
    }

    // The older of two help windows closes when its own page moves on.
    void helpWindowThatMovedCloses()
    {
        VLogin2FactorDialog page;
        page.onNeedHelp();
        QPointer<QWebEngineView> first = helpView(page);
        // A second request opens a further window instead of reusing the first, and from here on
        // helpWindow() returns the new one.
        page.onNeedHelp();
        QPointer<QWebEngineView> second = helpView(page);
        QVERIFY(first != second);
        // The signal comes from the older view while helpWindow() already names the newer. Only a
        // handler tied to the view that sent it closes the right window; one that closed the
        // current window would fail both checks below.
        emit first->urlChanged(QUrl(QStringLiteral("https://x/TwoStepHelp.action?complete")));
        QVERIFY(first.isNull() || !first->isVisible());
        QVERIFY(second->isVisible());
    }

    // The help view runs remote content with as little as it needs.
    void helpViewIsLockedDown()
    {
        HelpPage help;
        // testAttribute() reports the value in force, defaults included. Qt WebEngine turns the
        // PDF viewer and local file access on by default, so those checks fail if the page does
        // not switch them off itself.
        QWebEngineSettings *s = help.settings();
        QVERIFY(!s->testAttribute(QWebEngineSettings::PluginsEnabled));
        // The engine runs no Java at all; nor PDF viewer or mixed content.
        QVERIFY(!s->testAttribute(QWebEngineSettings::PdfViewerEnabled));
        QVERIFY(!s->testAttribute(QWebEngineSettings::AllowRunningInsecureContent));
        QVERIFY(!s->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
        QVERIFY(!s->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    }

    void helpNavigation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("browser");
        QTest::newRow("service https") << QStringLiteral("https://%1/TwoStepHelp.action") << true << false;
        // The host alone is not enough: the same page over plain http is refused inside and handed
        // to the browser.
        QTest::newRow("service http") << QStringLiteral("http://%1/TwoStepHelp.action") << false << true;
        QTest::newRow("other host") << QStringLiteral("https://example.org/help") << false << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false << false;
        // An explicit port makes it a different place even on the service host, so this goes to
        // the browser as well.
        QTest::newRow("other port") << QStringLiteral("https://%1:8443/x") << false << true;
    }
    // Only https pages of the service host open inside; web pages elsewhere
    // go to the browser and anything else nowhere.
    void helpNavigation()
    {
        QFETCH(QString, address);
        QFETCH(bool, inside);
        QFETCH(bool, browser);
        Browser recorder;
        HelpPage help;
        // Only addresses with a place marker go through arg(), which prints a warning when there
        // is nothing to replace.
        const QUrl url(address.contains(QLatin1String("%1")) ? address.arg(NCore::serviceHost()) : address);
        QCOMPARE(help.navigate(url), inside);
        // Checked also when the page opens inside: a page accepted there must not be sent to the
        // browser as well.
        QCOMPARE(recorder.urls().size(), browser ? 1 : 0);
    }

    // The loader is an 18 by 18 animation that turns for the page's life.
    void waitPageLoader()
    {
        VWaitDialog page;
        QCOMPARE(page.text(), QStringLiteral("Logging in..."));
        auto *loader = page.findChild<QLabel *>(QStringLiteral("waitLoader"));
        QVERIFY(loader);
        QCOMPARE(loader->size(), QSize(18, 18));
        QMovie *movie = loader->movie();
        QVERIFY(movie && movie->isValid());
        QCOMPARE(movie->fileName(), QStringLiteral(":/assets/win32_loader.gif"));
        QCOMPARE(movie->format(), QByteArray("gif"));
        // The page is never shown in this test, so the animation has to be running from the moment
        // the page is built.
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->frameCount(), 8);
        // Every frame differs from the one before: the spokes turn.
        QMovie frames(QStringLiteral(":/assets/win32_loader.gif"));
        // Uses a second movie so that stepping does not disturb the running loader. The first jump
        // lands on frame 0, and the loop then compares frames 1 to 7, each with the one before it.
        QVERIFY(frames.jumpToNextFrame());
        QImage previous = frames.currentImage();
        QCOMPARE(previous.size(), QSize(18, 18));
        for (int i = 1; i < 8; ++i) {
            QVERIFY(frames.jumpToNextFrame());
            QVERIFY(frames.currentImage() != previous);
            previous = frames.currentImage();
        }
        page.setText(QStringLiteral("Verifying..."));
        QCOMPARE(page.text(), QStringLiteral("Verifying..."));
    }

    // --- The account information dialog before any login ----------------

    void accountInfoWithoutLogin()
    {
        Browser browser;
        WAccountInfo dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Account Info"));
        // Fixed, at 400 by 300 or as much more as its texts need.
        QVERIFY(dialog.minimumSize().width() >= 400 && dialog.minimumSize().height() >= 300);
        // Equal minimum and maximum sizes are what make the dialog impossible to resize.
        QCOMPARE(dialog.maximumSize(), dialog.minimumSize());
        // With nobody logged in both figures are zero, and the percentage must still come out as 0
        // although the allowance it is taken from is 0.
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("accountFigures"))->text(),
                 QStringLiteral("0 out of 0MB(0%)"));
        QCOMPARE(dialog.findChild<QProgressBar *>()->value(), 0);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("accountLevel"))->text(), QStringLiteral("Free"));
        QPushButton *upgrade = dialog.findChild<QPushButton *>(QStringLiteral("upgradeButton"));
        dialog.show();
        QVERIFY(upgrade->isVisible());
        upgrade->click();
        // Upgrading opens a web page and leaves the dialog standing.
        QVERIFY(dialog.isVisible());
        QCOMPARE(browser.urls().size(), 1);
        QCOMPARE(browser.urls().first().path(), QStringLiteral("/about/premium/"));
        QCOMPARE(browser.urls().first().host(), NCore::webHost());
    }

    // Every text of the account dialog is shown whole, a long user name and
    // the upgrade button too.
    void accountInfoTextsFit()
    {
        QFile qss(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        // Fonts and padding from the style sheet change the width a text needs, so it is applied
        // before the dialog is built and measured.
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
        ALogin::setCredentials(QStringLiteral("saver.with.a.longer.name@example.com"), QString());
        {
            // The inner block destroys the dialog before the credentials and the style sheet are
            // put back, so it never sees those changes.
            WAccountInfo dialog;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // Collects every text that is cut, so one failure names them all instead of stopping
            // at the first.
            QStringList cut;
            for (QLabel *label : dialog.findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                // Measures the text as a single line. A label that needs 210 pixels but has 180 is
                // listed as "text (210 > 180)".
                const int need = label->fontMetrics().horizontalAdvance(label->text());
                if (need > label->contentsRect().width())
                    cut << QStringLiteral("%1 (%2 > %3)").arg(label->text()).arg(need).arg(label->contentsRect().width());
            }
            QPushButton *upgrade = dialog.findChild<QPushButton *>(QStringLiteral("upgradeButton"));
            QVERIFY(upgrade->isVisible());
            if (upgrade->width() < upgrade->sizeHint().width())
                cut << QStringLiteral("%1 (%2 < %3)").arg(upgrade->text()).arg(upgrade->width()).arg(upgrade->sizeHint().width());
            // Taken before the verdict below, so a failing run leaves its picture too.
            if (qEnvironmentVariableIsSet("BROVIX_TEST_SHOTS"))
                dialog.grab().save(qEnvironmentVariable("BROVIX_TEST_SHOTS") + QStringLiteral("/account-info.png"));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
            QVERIFY(dialog.width() >= 400);
            QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        }
        ALogin::setCredentials(QString(), QString());
        // init() does not touch the style sheet, so it is removed here, or later tests would run
        // with this look.
        qApp->setStyleSheet(QString());
    }

    // An empty login form shows its placeholders lighter than typed text,
    // so that it does not look filled in.
    void loginPlaceholdersLookLikePlaceholders()
    {
        QFile qss(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
        {
            VLoginWidget form(false);
            form.resize(400, 400);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const QList<QLineEdit *> edits = form.findChildren<QLineEdit *>(QStringLiteral("brovixLineEdit"));
            QVERIFY(!edits.isEmpty());
            // The darkest grey inside the frame: the text's own colour. The
            // form gives the keys to a field, whose cursor would be darkest.
            const auto darkest = [](QLineEdit *edit) {
                // Removes the blinking cursor, which would otherwise be taken for the text's
                // colour.
                edit->clearFocus();
                // Cuts four pixels off each side so that the frame and its border colour stay out
                // of the measurement.
                const QImage image = edit->grab().toImage().copy(edit->rect().adjusted(4, 4, -4, -4));
                // Starts at white and only ever goes down, so the result is the darkest pixel
                // found.
                int out = 255;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        out = qMin(out, qGray(image.pixel(x, y)));
                return out;
            };
            for (QLineEdit *edit : edits) {
                // A line edit draws its placeholder only while it is empty, so any filled-in name
                // has to go before the first measurement.
                edit->clear();
                QVERIFY(!edit->placeholderText().isEmpty());
                const int placeholder = darkest(edit);
                edit->setText(QStringLiteral("ann"));
                const int typed = darkest(edit);
                edit->clear();
                qInfo("%s: placeholder grey %d, typed text grey %d", qPrintable(edit->placeholderText()), placeholder,
                      typed);
                // Grey runs from 0 for black to 255 for white, so a higher value is lighter. With
                // typed text at 40 the placeholder must be above 100; exactly 100 fails.
                QVERIFY2(placeholder > typed + 60, qPrintable(edit->placeholderText()));
            }
            if (qEnvironmentVariableIsSet("BROVIX_TEST_SHOTS"))
                form.grab().save(qEnvironmentVariable("BROVIX_TEST_SHOTS") + QStringLiteral("/login-form.png"));
        }
        qApp->setStyleSheet(QString());
    }

    void percentRule_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<int>("allowance");
        QTest::addColumn<int>("percent");
        // 20 * 100 / 60 is 33.3, and the fraction is dropped. The explicit qint64 is needed
        // because the value's type must match the column's.
        QTest::newRow("20 of 60") << qint64(20) << 60 << 33;
        QTest::newRow("none used") << qint64(0) << 60 << 0;
        QTest::newRow("all used") << qint64(60) << 60 << 100;
        // No allowance gives 0 instead of a division by zero.
        QTest::newRow("no allowance") << qint64(0) << 0 << 0;
        // The result is not capped at 100, so anything that needs a value from 0 to 100 must limit
        // it itself.
        QTest::newRow("more than allowed") << qint64(90) << 60 << 150;
        // -10 * 100 / 60 is -16.7, and integer division cuts towards zero, giving -16 and not -17.
        QTest::newRow("negative") << qint64(-10) << 60 << -16;
    }
    void percentRule()
    {
        QFETCH(qint64, used);
        QFETCH(int, allowance);
        QFETCH(int, percent);
        QCOMPARE(WAccountInfo::percentUsed(used, allowance), percent);
    }

    // --- The welcome box's account pages ----------------------------------

    void welcomeSignIn_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        // The password needs at least five characters here, unlike the login form above, where one
        // is enough. A name is needed as well, as the last row shows.
        QTest::newRow("four characters") << QStringLiteral("ann") << QStringLiteral("abcd") << false;
        QTest::newRow("five characters") << QStringLiteral("ann") << QStringLiteral("abcde") << true;
        QTest::newRow("no name") << QString() << QStringLiteral("abcdef") << false;
    }
    void welcomeSignIn()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        WLogin page;
        QVERIFY(!page.signInButton()->isEnabled());
        QTest::keyClicks(page.usernameEdit(), user);
        QTest::keyClicks(page.passwordEdit(), password);
        QCOMPARE(page.signInButton()->isEnabled(), enabled);
    }

    // Unticking the box forgets the name, the leftover key and the kept
    // session's token.
    void welcomeRememberBox()
    {
        AppSettings *settings = AppSettings::instance();
        // Makes the box start ticked, so that unticking it is a real change, and gives the later
        // check on the setting a known value.
        settings->setStayLogIn(true);
        settings->setLongAuthToken(QStringLiteral("kept-token"));
        // Written under the raw keys, because the test is about the entries themselves being
        // removed from the settings, not merely emptied.
        settings->settings()->setValue(QStringLiteral("username"), QStringLiteral("ann"));
        settings->settings()->setValue(QStringLiteral("authtoken"), QStringLiteral("old"));
        WLogin page;
        QVERIFY(page.rememberBox()->isChecked());
        page.rememberBox()->setChecked(false);
        QVERIFY(!settings->settings()->contains(QStringLiteral("username")));
        QVERIFY(!settings->settings()->contains(QStringLiteral("authtoken")));
        QVERIFY(settings->longAuthToken().isEmpty());
        QVERIFY(settings->stayLogIn());   // the setting itself stays
        page.rememberBox()->setChecked(true);
        QVERIFY(settings->stayLogIn());
    }

    void welcomeLoginMessages_data()
    {
        // Held as a plain int and turned into an ELogin only when the answer is reported.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString unreachable = QStringLiteral(
            "Brovix could not connect to the Jandrove service. You must create an account and log in to the service "
            "before you can start using Brovix");
        QTest::newRow("4") << 4 << QStringLiteral("Login Failed")
                           << QStringLiteral("Your username was not found or your password was incorrect.");
        QTest::newRow("2") << 2 << QStringLiteral("Login Failed - Data Required") << unreachable;
        QTest::newRow("10") << 10 << QStringLiteral("Login Failed - Permission Denied") << unreachable;
        QTest::newRow("1") << 1 << QStringLiteral("Login Failed - Unknown") << unreachable;
    }
    // One message per answer, however often Sign In was pressed.
    void welcomeLoginMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WLogin page;
        QTest::keyClicks(page.usernameEdit(), QStringLiteral("ann"));
        QTest::keyClicks(page.passwordEdit(), QStringLiteral("abcdef"));
        // Pressed twice on purpose. If each press added its own connection to the login answer,
        // one answer would bring up two boxes.
        page.signInButton()->click();
        page.signInButton()->click();
        QStringList seen;
        // The message box is modal and holds up the call that reports the answer, so it has to be
        // read and closed from the first function while the second is still running.
        duringModal(
            [&] {
                auto *box = waitForModal<QMessageBox>();
                // A failed check leaves only this inner function. The test still fails, because
                // "seen" stays empty and does not match the expected entry.
                QVERIFY(box);
                seen << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
                // Watches for 200 ms after the first box is closed, so that a second one for the
                // same answer would be noticed.
                QVERIFY(!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 200));
            },
            [&] { report(ELogin(status)); });
        QCOMPARE(seen, QStringList{title + QLatin1Char('|') + text});
    }

    void welcomeLoginSuccessGoesHome()
    {
        WLogin page;
        QSignalSpy home(&page, &IAccount::goHome);
        QTest::keyClicks(page.usernameEdit(), QStringLiteral("ann"));
        QTest::keyClicks(page.passwordEdit(), QStringLiteral("abcdef"));
        // The answer reported next must find a page that is waiting for it, so Sign In is pressed
        // first.
        page.signInButton()->click();
        report(log_ok);
        QCOMPARE(home.size(), 1);
    }

    void welcomeLoginFill_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }
    // Shown, the page fills in the stored name and secret only when kept.
    void welcomeLoginFill()
    {
        QFETCH(bool, remember);
        AppSettings::instance()->setStayLogIn(remember);
        ALogin::setCredentials(QStringLiteral("ann"), QStringLiteral("secret"));
        WLogin page;
        // Put there so that the page has something to replace: in the "not kept" row the empty
        // field proves that showing the page cleared the typed text.
        page.usernameEdit()->setText(QStringLiteral("typed"));
        page.pageShown();
        QCOMPARE(page.usernameEdit()->text(), remember ? QStringLiteral("ann") : QString());
        QCOMPARE(page.passwordEdit()->text(), remember ? QStringLiteral("secret") : QString());
        // "secret" has six characters and so meets the five-character rule: filling in the fields
        // enables Sign In without a single key being typed.
        QCOMPARE(page.signInButton()->isEnabled(), remember);
    }

    void registerAddress_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("valid") << QStringLiteral("ann@example.com") << true;
        QTest::newRow("upper case") << QStringLiteral("ANN@EXAMPLE.ORG") << true;
        QTest::newRow("no dot after @") << QStringLiteral("ann@example") << false;
        // A final part of one letter is refused, while "com" and "ORG" in the rows above pass.
        QTest::newRow("final part too short") << QStringLiteral("ann@example.c") << false;
        QTest::newRow("no @") << QStringLiteral("ann.example.com") << false;
    }
    // A valid address enables Register, which then stays enabled.
    void registerAddress()
    {
        QFETCH(QString, first);
        QFETCH(bool, enabled);
        WRegister page;
        QTest::keyClicks(page.emailEdit(), first);
        QCOMPARE(page.registerButton()->isEnabled(), enabled);
        // Replaces the address with an invalid one. Register keeps the state it had: still enabled
        // after a valid address, still disabled after an invalid one.
        page.emailEdit()->setText(QStringLiteral("broken"));
        QCOMPARE(page.registerButton()->isEnabled(), enabled);
    }

    void forgotPage()
    {
        WForgot page;
        QSignalSpy home(&page, &IAccount::goHome);
        QVERIFY(!page.resetButton()->isEnabled());
        // One character is enough: the field takes any identity and, unlike the registration page,
        // does not ask for the form of an address.
        QTest::keyClicks(page.identityEdit(), QStringLiteral("a"));
        QVERIFY(page.resetButton()->isEnabled());
        page.resetButton()->click();
        // The page goes home on the click itself; the test reports no answer from the service.
        QCOMPARE(home.size(), 1);
    }

    // Opening an item shows the open arrow on that item only.
    void welcomeArrows()
    {
        WWelcome welcome;
        welcome.pageShown();
        QToolBox *box = welcome.toolBox();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(1), QStringLiteral("Already have an account"));
        const QImage open = QImage(QStringLiteral(":/assets/intro_arrow_open.png"));
        const QImage closed = QImage(QStringLiteral(":/assets/intro_arrow_closed.png"));
        QVERIFY(!open.isNull() && !closed.isNull());
        // Going to the last item and then back to the first makes the second step a certain change
        // of item, so the arrows must move and not merely be set once.
        for (int current : {2, 0}) {
            box->setCurrentIndex(current);
            for (int i = 0; i < 3; ++i) {
                // QImage counts images of different size or format as unequal, so the icon is
                // drawn at the picture's size and converted to its format before comparing.
                const QImage shown = box->itemIcon(i).pixmap(open.size()).toImage().convertToFormat(open.format());
                // Both comparisons are needed: this one finds a wrong or missing open arrow, the
                // next an item that shows neither picture.
                QCOMPARE(shown == open, i == current);
                QCOMPARE(shown == closed.convertToFormat(open.format()), i != current);
            }
        }
    }
};

// Creates the application object and runs the slots. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLoginPages)
#include "tst_service_session_ui_pages.moc"
