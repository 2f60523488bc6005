// The capture, the hot keys, the tray menu and drops with the program's own
// main window and canvas page, on a real X server.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <QX11Info>

#include <X11/keysym.h>

#include "app/appsettings.h"
#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/adownloader.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/atrayicon.h"
#include "mainwindow/mainwindow.h"

#include "capturefixture.h"
#include "httpfixture.h"

namespace {

// Null while no document is open. The tests keep the pointer and compare it later to see whether a
// new document has taken its place.
DBrovix *shownDocument()
{
    DFileDocument *fd = DFileDocument::currentFileDocument();
    return fd ? fd->document() : nullptr;
}

} // namespace

// The tests run in the order they are declared and share one main window, so each starts with the
// document the previous one left. The unsaved screenshot of hotKeyRegionCapture(), for one, causes
// the prompt that escapeBringsTheWindowBack() counts.
class TestCaptureFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs the xcb platform");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        // Keeps a proxy configured on the machine from getting between the program and the local
        // test server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        AppSettings::instance()->setDoIntro(false);
        AppSettings::instance()->setCheckUpdates(false);
        QVERIFY(ensureDataFolder());

        target.move(40, 40);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));

        // A capture is a changed document: the next new document asks first.
        answerPromptsWith(this, &answer, &discardPrompts, 50);

        main = new MainWindow;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(programWindow(), main);

        // Its size of 40 by 30 differs from that of the dropped file, 64 by 48, so the drop tests
        // can tell the pictures apart.
        cat = HttpFixture::png(QSize(40, 30), Qt::red);
        server.route("/pictures/cat.png", {200, "image/png", cat, {}});
        // The dropped address and the final one have different names, which shows where the title
        // comes from.
        server.route("/r/moved.png", {302, {}, {}, "/pictures/cat.png"});
        // A real picture under an address without an image suffix.
        server.route("/plain/photo", {200, "image/png", cat, {}});
        // The header and the name promise a PNG, but the body is text, so the failure shows only
        // when the data is decoded.
        server.route("/fake/dog.png", {200, "image/png", "<html>no picture</html>", {}});
        // The answer is held back until releaseStalled(), which lets a test stop in the middle of
        // a download.
        server.stall("/slow/cat.png");
    }

    void cleanupTestCase()
    {
        // The window is left to the end of the process, as in the program.
        main->hide();
    }

    void hotKeyRegionCapture()
    {
        const QPoint before = main->pos();
        // The running program must already hold both combinations, or the key presses below would
        // reach nobody.
        QVERIFY(!comboIsFree(XK_5));
        QVERIFY(!comboIsFree(XK_6));
        QVERIFY(xdotool(QStringLiteral("key ctrl+shift+5")));
        QTRY_VERIFY(!main->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(WScreenshot::instance()->isShowing(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QTest::qWait(30);
        QVERIFY(xdotool(QStringLiteral("mousemove 60 50 mousedown 1 mousemove 260 200 mouseup 1")));
        QTRY_VERIFY(main->isVisible());
        QTRY_COMPARE(shownDocument()->title(), QStringLiteral("Screenshot"));
        QVERIFY(main->windowTitle().startsWith(QStringLiteral("Brovix - Screenshot")));
        QCOMPARE(main->currentPageIndex(), 1);
        const QImage shot = DFileDocument::currentFileDocument()->pixmap()->toImage();
        QCOMPARE(shot.size(), QSize(200, 150));
        // The picture starts at (60, 50) and the target at (40, 40), so pixel (0, 0) must be the
        // target's (20, 10).
        const QString mismatch = targetMismatch(shot, QPoint(60, 50) - target.pos());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QCOMPARE(main->pos(), before);
        QVERIFY(!WScreenshot::captureInProgress());
    }

    void escapeBringsTheWindowBack()
    {
        const int prompts = discardPrompts;
        QVERIFY(xdotool(QStringLiteral("key ctrl+shift+5")));
        QTRY_COMPARE(discardPrompts, prompts + 1);   // the screenshot is unsaved
        // Read once the prompt has been answered; after the cancelled capture the same document
        // must still be shown.
        DBrovix *doc = shownDocument();
        QTRY_VERIFY_WITH_TIMEOUT(WScreenshot::instance()->isShowing(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(main->isVisible());
        QVERIFY(!WScreenshot::instance()->isVisible());
        QCOMPARE(shownDocument(), doc);
        QVERIFY(!WScreenshot::captureInProgress());
    }

    void hotKeyFullCapture()
    {
        QVERIFY(xdotool(QStringLiteral("key ctrl+shift+6")));
        QTRY_COMPARE_WITH_TIMEOUT(shownDocument()->title(), QStringLiteral("Fullscreen"), 5000);
        QVERIFY(main->isVisible());
        const QImage shot = DFileDocument::currentFileDocument()->pixmap()->toImage();
        QCOMPARE(shot.size(), QSize(1280, 1024));
        // The copy is cut out exactly at the target's place, so the offset is zero.
        const QString mismatch =
            targetMismatch(shot.copy(QRect(target.pos(), target.size())), QPoint(0, 0));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void trayMenu()
    {
        ATrayIcon tray;
        const QList<QAction *> actions = tray.menu()->actions();
        QStringList texts;
        // Turns every entry into "text=shortcut" and separators into a bar, so that one comparison
        // covers order, wording and keys. The separator counts as an entry too, which puts Open
        // Brovix at index 4.
        for (QAction *a : actions)
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text() + QLatin1Char('=') + a->shortcut().toString());
        QCOMPARE(texts, QStringList({"Screen Snap=Ctrl+Shift+5", "Fullscreen=Ctrl+Shift+6",
                                     "Blank=Ctrl+Shift+B", "|", "Open Brovix=", "Quit Brovix="}));
        QCOMPARE(tray.systemTrayIcon()->toolTip(), QStringLiteral("Brovix"));
        QVERIFY(!tray.systemTrayIcon()->icon().isNull());
        QCOMPARE(tray.systemTrayIcon()->contextMenu(), tray.menu());

        main->hide();
        // The handler is called directly, so no system tray is needed. A middle click must leave
        // the window hidden; a single and a double click bring it up.
        tray.iconActivated(QSystemTrayIcon::MiddleClick);
        QVERIFY(!main->isVisible());
        tray.iconActivated(QSystemTrayIcon::Trigger);
        QVERIFY(main->isVisible());
        main->hide();
        tray.iconActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(main->isVisible());

        // Blank over the unsaved capture: Cancel keeps it, and the window
        // shows in either case.
        DBrovix *capture = shownDocument();
        const int prompts = discardPrompts;
        // The prompt's answer is read through a pointer to this member, so assigning to it is
        // enough to change the next reply.
        answer = QStringLiteral("Cancel");
        main->hide();
        actions.at(2)->trigger();   // Blank
        // The prompt is answered before trigger() returns. Putting the usual answer back ahead of
        // the checks keeps a failure here from affecting later tests.
        answer = QStringLiteral("Discard");
        QCOMPARE(discardPrompts, prompts + 1);
        QVERIFY(main->isVisible());
        // Leaves time for a replacement that comes late, which would otherwise go unnoticed.
        QTest::qWait(50);
        QCOMPARE(shownDocument(), capture);

        main->hide();
        actions.at(2)->trigger();
        QVERIFY(main->isVisible());
        QTRY_COMPARE(shownDocument()->title(), QStringLiteral("New Brovix"));

        main->hide();
        actions.at(4)->trigger();   // Open Brovix
        QVERIFY(main->isVisible());

        actions.at(0)->trigger();   // Screen Snap
        QTRY_VERIFY_WITH_TIMEOUT(WScreenshot::instance()->isShowing(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        // Ends the capture, so the next test does not start with one in progress.
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(main->isVisible());
    }

    void dropOfAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("png") << "shot.png" << true;
        QTest::newRow("upper case") << "SHOT2.PNG" << true;
        QTest::newRow("text") << "notes.txt" << false;
    }
    void dropOfAFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The format is given explicitly because Qt would otherwise choose it from the suffix, and
        // "notes.txt" names none. All three files thus hold the same kind of picture, and the text
        // row is refused for its name alone.
        QVERIFY(image.save(path, "PNG"));
        DBrovix *before = shownDocument();

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QCOMPARE(dragEnter(&mime), accepted);
        if (!accepted) {
            // A refused drag must not leave the drop label on the page.
            QVERIFY(!canvas()->dropOverlay());
            return;
        }
        QVERIFY(canvas()->dropOverlay());
        QCOMPARE(canvas()->dropOverlay()->accessibleName(), QStringLiteral("Drop your image here"));
        QVERIFY(drop(&mime));
        QTRY_VERIFY(shownDocument() != before);
        QCOMPARE(shownDocument()->title(), QFileInfo(name).completeBaseName());
        QCOMPARE(DFileDocument::currentFileDocument()->pixmap()->size(), QSize(64, 48));
        QTRY_VERIFY(!canvas()->dropOverlay());
    }

    void dragLeaveRemovesTheLabel()
    {
        QMimeData mime;
        mime.setUrls({QUrl(server.url(QStringLiteral("/pictures/cat.png")))});
        QVERIFY(dragEnter(&mime));
        QLabel *label = canvas()->dropOverlay();
        QVERIFY(label);
        // A darkened page with a white frame 10 pixels in from its edges.
        QCOMPARE(label->geometry(), canvas()->rect());
        // The label covers the whole canvas, so it must let mouse events through to the page.
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage look = label->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(look.size(), canvas()->size());
        // An alpha of 191 out of 255 is black at about three quarters. The samples at 3, 10 and 15
        // pixels lie before, on and past the white frame, so the frame must be narrow and have the
        // dark page on both sides.
        QCOMPARE(look.pixel(3, 3), qRgba(0, 0, 0, 191));
        QCOMPARE(look.pixel(10, look.height() / 2), qRgba(255, 255, 255, 255));
        QCOMPARE(look.pixel(look.width() / 2, 10), qRgba(255, 255, 255, 255));
        QCOMPARE(look.pixel(15, look.height() / 2), qRgba(0, 0, 0, 191));
        QDragLeaveEvent leave;
        QApplication::sendEvent(canvas(), &leave);
        QVERIFY(!canvas()->dropOverlay());
    }

    void dropOfAnAddress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("picture") << "/pictures/cat.png" << "cat";
        // The title follows the address that was dropped, not the one the server redirects to.
        QTest::newRow("redirect") << "/r/moved.png" << "moved";
    }
    void dropOfAnAddress()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        DBrovix *before = shownDocument();
        QMimeData mime;
        mime.setUrls({QUrl(server.url(path))});
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        // Checked without waiting, while the download is still under way: the drop has changed the
        // label's text but not removed it.
        QCOMPARE(canvas()->dropOverlay()->accessibleName(), QStringLiteral("Downloading image..."));
        QTRY_VERIFY(shownDocument() != before);
        QCOMPARE(shownDocument()->title(), title);
        QCOMPARE(DFileDocument::currentFileDocument()->pixmap()->size(), QSize(40, 30));
        QTRY_VERIFY(!canvas()->dropOverlay());
    }

    void dropOfHtmlWithAnImage()
    {
        // A picture dragged from a web page: the link has no image name, the
        // HTML beside it names the picture.
        DBrovix *before = shownDocument();
        QMimeData mime;
        mime.setUrls({QUrl(server.url(QStringLiteral("/plain/photo")))});
        mime.setHtml(QStringLiteral("<html><body><a href=\"/x\"><img src=\"%1\"></a></body></html>")
                         .arg(server.url(QStringLiteral("/pictures/cat.png"))));
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        QTRY_VERIFY(shownDocument() != before);
        // "cat" and not "photo": the picture came from the address in the HTML, not from the link.
        QCOMPARE(shownDocument()->title(), QStringLiteral("cat"));
    }

    void droppedHtmlRunsAndFetchesNothing_data()
    {
        // The HTML comes from whatever page the user dragged from.
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("accepted");
        // The image would exist only if the script ran, and the link has no image name either. A
        // refusal therefore shows that the script was not run and that its text was not taken for
        // markup.
        QTest::newRow("script writes the image")
            << "<html><head><script src=\"%1/probe/script.js\"></script></head><body>"
               "<script>document.write('<img src=\"%1/pictures/cat.png\">');</script></body></html>"
            << false;
        // The image stands in the markup itself, so the drag is accepted. Still, neither it nor
        // the style sheet, frame or plug-in may be requested at this stage.
        QTest::newRow("nothing loaded while looking")
            << "<html><head><link rel=\"stylesheet\" href=\"%1/probe/style.css\"></head><body>"
               "<iframe src=\"%1/probe/frame.html\"></iframe>"
               "<object type=\"application/x-shockwave-flash\" data=\"%1/probe/plugin.swf\"></object>"
               "<img src=\"%1/probe/seen.png\"></body></html>"
            << true;
    }
    void droppedHtmlRunsAndFetchesNothing()
    {
        QFETCH(QString, html);
        QFETCH(bool, accepted);
        QString origin = server.url(QStringLiteral("/"));
        // The templates continue with a slash after %1, so the one at the end of the origin is
        // dropped to avoid a double one.
        origin.chop(1);
        QMimeData mime;
        mime.setUrls({QUrl(server.url(QStringLiteral("/plain/photo")))});
        mime.setHtml(html.arg(origin));
        const int before = server.totalRequests();
        QCOMPARE(dragEnter(&mime), accepted);
        QTest::qWait(300);   // time for any load the parse might have started
        // Counts requests for any address, so a load the test did not foresee would be noticed as
        // well.
        QCOMPARE(server.totalRequests(), before);
        QDragLeaveEvent leave;
        QApplication::sendEvent(canvas(), &leave);
        QVERIFY(!canvas()->dropOverlay());
    }

    void failedDropsClearTheState_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("404") << "/missing/cat.png";
        QTest::newRow("not an image") << "/fake/dog.png";
        // %5C is an encoded backslash, so the last part of the path decodes to ..\..\server.png.
        QTest::newRow("hostile name") << "/x/..%5C..%5Cserver.png";
    }
    // All three addresses end in an image suffix, so the drop itself is accepted and the failure
    // comes only afterwards. The label must then go, the document must stay, and a second drop
    // must work as if nothing had happened.
    void failedDropsClearTheState()
    {
        QFETCH(QString, address);
        DBrovix *before = shownDocument();
        QMimeData mime;
        mime.setUrls({QUrl(server.url(address))});
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        QTRY_VERIFY(!canvas()->dropOverlay());
        QCOMPARE(shownDocument(), before);
        QVERIFY(!QFile::exists(dataFolderPath() + QStringLiteral("server.png")));
        // A later drop works.
        QMimeData next;
        next.setUrls({QUrl(server.url(QStringLiteral("/pictures/cat.png")))});
        QVERIFY(dragEnter(&next));
        QVERIFY(drop(&next));
        QTRY_VERIFY(shownDocument() != before);
        QTRY_VERIFY(!canvas()->dropOverlay());
    }

    void busyWhileDownloading()
    {
        DBrovix *before = shownDocument();
        QMimeData slow;
        slow.setUrls({QUrl(server.url(QStringLiteral("/slow/cat.png")))});
        QVERIFY(dragEnter(&slow));
        QVERIFY(drop(&slow));
        // Waits until the request has reached the server, so the checks below really run during a
        // download.
        QTRY_COMPARE(server.requests("/slow/cat.png"), 1);

        QMimeData other;
        other.setUrls({QUrl(server.url(QStringLiteral("/pictures/cat.png")))});
        QVERIFY(!dragEnter(&other));
        QDragLeaveEvent leave;
        QApplication::sendEvent(canvas(), &leave);
        QVERIFY(canvas()->dropOverlay());   // still downloading
        // The leave event must not have ended the busy state behind the label either.
        QVERIFY(!dragEnter(&other));

        server.releaseStalled();
        QTRY_VERIFY(!canvas()->dropOverlay());
        // The released request ends without a picture to show, and only then is a new drag
        // accepted again.
        QCOMPARE(shownDocument(), before);
        QVERIFY(dragEnter(&other));
        QVERIFY(drop(&other));
        QTRY_VERIFY(shownDocument() != before);
    }

private:
    WCanvas *canvas() const { return main->canvas(); }

    // Sends the event straight to the canvas, without a drag on the X server. Delivery is
    // synchronous, so the canvas's decision can be read from the event at once. The event does not
    // own the MIME data; the caller keeps it.
    bool dragEnter(QMimeData *mime)
    {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        return enter.isAccepted();
    }
    // Tells only whether the drop was accepted. The document follows later, so callers wait for it
    // separately.
    bool drop(QMimeData *mime)
    {
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &event);
        return event.isAccepted();
    }

    Target target;
    // Counted up through a pointer and never reset; tests compare it with a value read beforehand.
    int discardPrompts = 0;
    QString answer = QStringLiteral("Discard");
    // Created in initTestCase(), because the settings have to be in place first, and not deleted
    // by the tests.
    MainWindow *main = nullptr;
    HttpFixture server;
    QByteArray cat;
};

QTEST_MAIN(TestCaptureFlow)
#include "tst_canvas_captureflow.moc"
