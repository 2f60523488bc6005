// The login dialog under a Chinese system locale: the edition row, its
// texts, sizes and logo, the toggle that switches the coordinator's
// preferred edition, and the invalid-login text that names the other
// edition.
#include <QtTest>

#include <QDir>
#include <QPushButton>

#include "service/session/ncore.h"
#include "service/session/ui/vlogindialog.h"
#include "service/session/ui/vloginerrorwidget.h"
#include "service/session/ui/vloginwidget.h"
#include "service/session/ui/verrordialog.h"
#include "uifixture.h"

using namespace uitest;

namespace {
const char *const kInternationalLabel = "You are currently signing in to Jandrove International";
const char *const kKovastinLabel = "You are currently signing in to Jandrove China";
const char *const kToChina = "For users of Jandrove China    ";
const char *const kToInternational = "For users of Jandrove International    ";
const char *const kNamesChina =
    "Error: invalid username or password.  If your account is on Jandrove China, please switch to that service.";
const char *const kNamesInternational = "Error: invalid username or password.  If your account is on Jandrove "
                                        "International, please switch to that service.";
} // namespace

class TestEditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ELogin>("ELogin");
        QCOMPARE(QLocale::system().name(), QStringLiteral("zh_CN"));
        // The program's look, for the screenshots of the row.
        QFile qss(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
    }

    void init()
    {
        AppSettings::resetForTesting();
        AppSettings::instance()->settings()->clear();
        freshSession();
        ALogin::instance();
    }

    void editionRow_data()
    {
        QTest::addColumn<bool>("preferKovastin");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("invalidLogin");
        QTest::newRow("China edition preferred") << true << 2 << QString(kKovastinLabel) << QString(kToInternational)
                                                 << QString(kNamesInternational);
        QTest::newRow("international preferred") << false << 1 << QString(kInternationalLabel) << QString(kToChina)
                                                 << QString(kNamesChina);
    }
    // The row's texts, the China edition's logo whichever edition is
    // chosen, the larger minimum size, and the text of an invalid login.
    void editionRow()
    {
        QFETCH(bool, preferKovastin);
        QFETCH(int, choice);
        QFETCH(QString, label);
        QFETCH(QString, toggle);
        QFETCH(QString, invalidLogin);
        ALogin::setPreferKovastin(preferKovastin);
        QCOMPARE(ALogin::serviceChoice(), choice);
        VLoginDialog dialog(false);
        connect(ALogin::instance(), &ALogin::didLogin, &dialog, &VLoginDialog::onLoginCallback);
        dialog.show();
        QCOMPARE(dialog.editionChoice(), choice);
        QCOMPARE(dialog.editionLabel()->text(), label);
        QCOMPARE(dialog.editionLabel()->objectName(), QStringLiteral("registerLabel"));
        QCOMPARE(dialog.editionToggle()->text(), toggle);
        QCOMPARE(dialog.editionToggle()->objectName(), QStringLiteral("bootstrapToggleButton"));
        QCOMPARE(dialog.editionToggle()->minimumHeight(), 36);
        QCOMPARE(dialog.buttonRow(), dialog.editionToggle()->parentWidget());
        QCOMPARE(dialog.minimumSize(), QSize(340, 380));
        QVERIFY(showsPicture(dialog.loginPage()->logoLabel(), QStringLiteral(":/assets/login_jandrove_chinese_logo.png")));
        QCOMPARE(ALogin::preferKovastin(), preferKovastin);
        const QString shots = qEnvironmentVariable("BROVIX_ARTIFACTS");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            QVERIFY(dialog.grab().save(shots + QStringLiteral("/login_edition_row_%1.png").arg(choice)));

        report(log_invalid_auth);
        QCOMPARE(dialog.errorPage()->text(), invalidLogin);
    }

    // Each click switches the texts and the coordinator's preference; the
    // service host follows it.
    void toggleSwitchesBack()
    {
        // No host override here, so the service host follows the edition.
        NCore::resetForTesting();
        ALogin::setPreferKovastin(true);
        VLoginDialog dialog(false);
        dialog.editionToggle()->click();
        QCOMPARE(dialog.editionChoice(), 1);
        QCOMPARE(dialog.editionLabel()->text(), QString(kInternationalLabel));
        QCOMPARE(dialog.editionToggle()->text(), QString(kToChina));
        QVERIFY(!ALogin::preferKovastin());
        QCOMPARE(NCore::serviceHost(), NCore::internationalHost());
        dialog.editionToggle()->click();
        QCOMPARE(dialog.editionChoice(), 2);
        QCOMPARE(dialog.editionLabel()->text(), QString(kKovastinLabel));
        QCOMPARE(dialog.editionToggle()->text(), QString(kToInternational));
        QVERIFY(ALogin::preferKovastin());
        QCOMPARE(NCore::serviceHost(), NCore::kovastinHost());
    }

    // Switching the edition leaves the web pages on the edition that passed
    // the version check.
    void webPagesStayOnCheckedEdition()
    {
        Browser browser;
        ALogin::setPreferKovastin(false);
        VLoginDialog dialog(false);
        dialog.editionToggle()->click();
        for (QPushButton *b : dialog.loginPage()->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Register now") || b->text() == QLatin1String("Forgot Password?"))
                b->click();
        QCOMPARE(browser.urls().size(), 2);
        const QString host = ALogin::kovastinAtVersionCheck() ? NCore::kovastinHost() : NCore::webHost();
        for (const QUrl &url : browser.urls())
            QCOMPARE(url.host(), host);
    }

    // A revoked session's dialog has no edition row, in any locale.
    void revokedHasNoRow()
    {
        VLoginDialog dialog(true);
        connect(ALogin::instance(), &ALogin::didLogin, &dialog, &VLoginDialog::onLoginCallback);
        QCOMPARE(dialog.editionChoice(), 0);
        QVERIFY(!dialog.editionToggle());
        QVERIFY(!dialog.buttonRow());
        QCOMPARE(dialog.minimumSize(), QSize(390, 330));
        QVERIFY(showsPicture(dialog.loginPage()->logoLabel(), QStringLiteral(":/assets/login_jandrove_logo.png")));
        report(log_invalid_auth);
        QCOMPARE(dialog.errorPage()->text(), QStringLiteral("Incorrect username or password."));
    }

    // The error dialog reads the same in every locale.
    void errorDialogInvalidLogin()
    {
        VErrorDialog dialog(log_invalid_auth);
        QCOMPARE(dialog.errorPage()->text(), QStringLiteral("Incorrect username or password."));
    }
};

QTEST_MAIN(TestEditions)
#include "tst_service_session_ui_editions.moc"
