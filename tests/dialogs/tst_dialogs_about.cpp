/*
 * Builds the about dialog and checks its texts, the addresses it opens and what its credits view
 * refuses to load. URL handlers registered for the whole run send addresses of the listed schemes
 * to one shared recorder, so no real browser starts. The recorder is cleared and the session
 * renewed before each test row, which lets a test compare the recorded list whole. Helpers find
 * labels and buttons among the dialog's children, and bold text and links among the fragments of
 * the credits document.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "dialogs/wabout.h"
#include "service/session/ncheck.h"
#include "service/session/ncore.h"
#include "tests/canvas/httpfixture.h"
#include "tests/support/sessionfixture.h"
#include "tests/support/urlrecorder.h"

namespace {

// The text of the first bold run of the credits, and where the first link
// to `prefix` is, with its address.
QString firstBold(QTextBrowser *view)
{
    // A fragment is a stretch of one character format inside a block, so the run ends where the
    // format or the block does. Weights above Bold count as well.
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                return it.fragment().text();
    // No bold text gives an empty string, which fails the comparison with the heading.
    return QString();
}

// Returns a cursor inside the first matching link. Without a match the cursor is null and `href`
// keeps its old value, so check isNull() before using either.
QTextCursor firstLink(QTextBrowser *view, const QString &prefix, QString *href)
{
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The address is matched, not the visible link text; the prefix "https:" therefore
            // passes over "http:" links.
            if (f.isAnchor() && f.anchorHref().startsWith(prefix)) {
                *href = f.anchorHref();
                QTextCursor c(view->document());
                // Positions count from the start of the document. The middle of the fragment keeps
                // a later click well inside the link: a fragment at 40 with length 10 gives 45.
                c.setPosition(it.fragment().position() + it.fragment().length() / 2);
                return c;
            }
        }
    return QTextCursor();
}

// Schemes the dialog must refuse are listed too, so that a wrongly opened address shows up in the
// recorder instead of reaching the desktop.
const char *const kSchemes[] = {"http", "https", "mailto", "file", "ftp", "javascript", "data", "qrc"};

// Walks children at any depth and skips labels without text. The order of the result matters, as
// texts() compares the whole list.
QStringList labelTexts(const QWidget &w)
{
    QStringList texts;
    for (QLabel *l : w.findChildren<QLabel *>()) {
        if (!l->text().isEmpty())
            texts << l->text();
    }
    return texts;
}

// The text must match exactly. A null result means there is no such button.
QPushButton *button(const QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

class TstAbout : public QObject
{
    Q_OBJECT
private:
    // The registered handlers point at this object, so it has to outlive them; cleanupTestCase()
    // takes them off while it still exists.
    UrlRecorder m_browser;

private slots:
    void initTestCase()
    {
        // A handler covers a single scheme, and Qt calls its slot by the name "open". Addresses of
        // a scheme without a handler would go to the platform.
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_browser, "open");
    }

    void cleanupTestCase()
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    void init()
    {
        // Runs before each data row. The logged-out rows of the legal pages test follow logged-in
        // ones and never log out themselves, so they rely on this call.
        freshSession();
        m_browser.urls.clear();
    }

    void texts()
    {
        WAbout about(nullptr);
        QCOMPARE(about.objectName(), QStringLiteral("aboutDialog"));
        QCOMPARE(about.windowType(), Qt::SplashScreen);
        QCOMPARE(about.minimumSize(), QSize(360, 480));
        QCOMPARE(labelTexts(about), (QStringList{"Brovix", "Brovix for Windows Desktop", "Version 2.3.2.176",
                                                 QString::fromUtf8("\xc2\xa9 Jandrove. All rights reserved.")}));
        // Several labels share this object name, and findChild() would return just one, so they
        // are counted; each match adds 1.
        int intro = 0;
        for (QLabel *l : about.findChildren<QLabel *>())
            intro += l->objectName() == QLatin1String("introLabel");
        QCOMPARE(intro, 3);
        for (const char *text : {"Terms of Service", "Privacy Policy"}) {
            QPushButton *b = button(about, QLatin1String(text));
            QVERIFY(b);
            QVERIFY(b->isFlat());
            QCOMPARE(b->objectName(), QStringLiteral("ToSPrivacy"));
        }
        QVERIFY(about.findChild<QPushButton *>(QStringLiteral("closeButton")));

        // The credits: our heading, the team, and each library's notice.
        const QString credits = about.creditsView()->toPlainText();
        QVERIFY2(credits.startsWith(QLatin1String("Design, Development & Testing:")), qPrintable(credits));
        QCOMPARE(firstBold(about.creditsView()), QStringLiteral("Design, Development & Testing:"));
        // The part looked for is also the failure message, so a failed run names the missing
        // notice.
        for (const char *part : {"The Brovix team", "Legal Notices:", "Qt and QtWebKit",
                                 "GNU Lesser General Public License", "Apache Thrift",
                                 "The Apache Software Foundation", "Apache License, Version 2.0", "OpenSSL",
                                 "The OpenSSL Project Authors"})
            QVERIFY2(credits.contains(QLatin1String(part)), part);
        QVERIFY(about.creditsView()->maximumSize().width() <= 320);
        QVERIFY(about.creditsView()->maximumSize().height() <= 230);
        QVERIFY(!about.creditsView()->acceptDrops());

        // Mouse events are created accepted. With the flag cleared first, only the handling of the
        // press can set it; a plain QWidget would leave the press ignored.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.ignore();
        QApplication::sendEvent(&about, &press);
        QVERIFY(press.isAccepted());
    }

    // Which edition's legal pages the two links open.
    void editionOfTheLegalPages_data()
    {
        // The last column is the expected edition. Logged in, it equals the preference; logged
        // out, it equals what the version check found. So with preference false and check true, a
        // logged-in user gets false and a logged-out one true.
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("preferKovastin");
        QTest::addColumn<bool>("kovastinAtVersionCheck");
        QTest::addColumn<bool>("kovastin");
        QTest::newRow("logged in, international") << true << false << false << false;
        QTest::newRow("logged in, international, check found China") << true << false << true << false;
        QTest::newRow("logged in, China") << true << true << false << true;
        QTest::newRow("logged in, China, check found international") << true << true << false << true;
        QTest::newRow("logged in, China both") << true << true << true << true;
        QTest::newRow("logged out, check found international") << false << false << false << false;
        QTest::newRow("logged out, prefers China, check international") << false << true << false << false;
        QTest::newRow("logged out, check found China") << false << false << true << true;
        QTest::newRow("logged out, China both") << false << true << true << true;
    }
    void editionOfTheLegalPages()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, preferKovastin);
        QFETCH(bool, kovastinAtVersionCheck);
        QFETCH(bool, kovastin);
        // The edition of the version check is the one preferred when it passed.
        ALogin *login = ALogin::instance();
        // The order matters: the preference is set to the check's edition, the check is reported
        // as passed, and only then is the row's own preference set. That last call must not alter
        // the remembered edition.
        ALogin::setPreferKovastin(kovastinAtVersionCheck);
        emit login->check()->onVersionCheck(true);
        ALogin::setPreferKovastin(preferKovastin);
        if (loggedIn)
            setLoggedIn(true);
        // Confirms that the set-up took hold, so a failure further down is about the dialog.
        QCOMPARE(ALogin::isLoggedIn(), loggedIn);
        QCOMPARE(ALogin::kovastinAtVersionCheck(), kovastinAtVersionCheck);
        // A service override moves the service, not its legal pages.
        NCore::setServerOverride(QStringLiteral("stage.example.com"));
        WAbout about(nullptr);
        button(about, QStringLiteral("Terms of Service"))->click();
        button(about, QStringLiteral("Privacy Policy"))->click();
        // The override stays in force while the dialog is built and clicked, and is dropped before
        // the expected host is read.
        NCore::resetForTesting();
        const QString host = kovastin ? NCore::kovastinHost() : NCore::internationalHost();
        // Comparing the lists demands exactly two addresses, in the order of the clicks.
        QCOMPARE(m_browser.urls, (QList<QUrl>{QUrl(QStringLiteral("https://%1/tos/").arg(host)),
                                              QUrl(QStringLiteral("https://%1/privacy/").arg(host))}));
    }

    // Links of the credits go to the system browser, and only web and mail
    // addresses.
    void creditLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.apache.org/licenses/LICENSE-2.0" << true;
        QTest::newRow("http") << "http://www.example.org/" << true;
        QTest::newRow("mailto") << "mailto:team@example.org" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://ftp.example.org/" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("qrc") << "qrc:/assets/Credits.html" << false;
    }
    void creditLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        WAbout about(nullptr);
        // The slot is called directly, so addresses that don't occur in the credits can be tried
        // as well.
        about.onLinkClicked(QUrl(link));
        QCOMPARE(m_browser.urls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>());
    }

    // A click on a credits link opens it outside, and the credits stay.
    void clickedLinkLeavesTheView()
    {
        auto *about = new WAbout(nullptr);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTextBrowser *view = about->creditsView();
        // Kept to show later that following the link did not replace the document.
        const QString before = view->toHtml();
        QString href;
        const QTextCursor anchor = firstLink(view, QStringLiteral("https:"), &href);
        QVERIFY(!anchor.isNull());
        view->setTextCursor(anchor);
        // cursorRect() is relative to the viewport, so the link has to be scrolled into sight
        // before its rectangle is taken.
        view->ensureCursorVisible();
        const QPoint at = view->cursorRect(anchor).center();
        // A scroll area gets its mouse events through the viewport, so the click goes there and
        // not to the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(m_browser.urls.size(), 1);
        QCOMPARE(m_browser.urls.first(), QUrl(href));
        // Leaves time for a late navigation, which the two comparisons below would then catch.
        QTest::qWait(100);
        QCOMPARE(view->toHtml(), before);
        // The source stays empty as long as the view has not navigated to an address.
        QCOMPARE(view->source(), QUrl());
        delete about;
    }

    // The credits view runs nothing and fetches nothing.
    void creditsViewRunsAndFetchesNothing()
    {
        HttpFixture server;
        QVERIFY(server.isListening());
        WAbout about(nullptr);
        QTextBrowser *view = about.creditsView();

        // Local files are no more fetched than the web is.
        QTemporaryDir local;
        // The picture is a real, readable PNG; with a broken or missing file an empty result would
        // prove nothing.
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString localPicture = local.filePath(QStringLiteral("secret.png"));
        QVERIFY(picture.save(localPicture, "PNG"));
        // The page tries a style sheet, a script, a web picture, a frame and a local picture at
        // once. One arg() call with four values replaces the markers in a single pass, so a
        // percent sign inside an address can't be taken for a marker.
        view->setHtml(QStringLiteral("<html><head><title>before</title>"
                                     "<link rel=\"stylesheet\" href=\"%1\"></head>"
                                     "<body><script>document.title='ran';</script>"
                                     "<img src=\"%2\"><iframe src=\"%3\"></iframe><img src=\"%4\"></body></html>")
                          .arg(server.url(QStringLiteral("/style.css")), server.url(QStringLiteral("/img.png")),
                               server.url(QStringLiteral("/frame.html")), QUrl::fromLocalFile(localPicture).toString()));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // That nothing happens can't be waited for, so requests get a fixed time to arrive before
        // they are counted.
        QTest::qWait(300);
        QCOMPARE(view->documentTitle(), QStringLiteral("before"));
        QCOMPARE(server.totalRequests(), 0);
        // Asks the document for the picture directly, which goes through the view's resource
        // loading even if the layout never needed it.
        QVERIFY(view->document()->resource(QTextDocument::ImageResource,
                                           QUrl::fromLocalFile(localPicture)).toByteArray().isEmpty());
        // A click on a link is the dialog's to decide, never the view's.
        QVERIFY(!view->openLinks());
        // With this on, the view would hand links to the desktop itself and pass by the scheme
        // check in onLinkClicked().
        QVERIFY(!view->openExternalLinks());
        QVERIFY(view->isReadOnly());
    }

    // Closed, the box is gone.
    void closedBoxIsDeleted()
    {
        // The QPointer turns null once the dialog is destroyed. Deletion may wait for the event
        // loop, so the test retries instead of looking once.
        QPointer<WAbout> about = new WAbout(nullptr);
        about->show();
        about->findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
        QTRY_VERIFY(!about);
    }
};

// The test class is declared in a .cpp file, so the moc output included below is needed for its
// slots to be found.
QTEST_MAIN(TstAbout)
#include "tst_dialogs_about.moc"
