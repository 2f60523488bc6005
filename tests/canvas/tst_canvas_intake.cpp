// Pictures coming into the program with its own main window and canvas page
// on a real X server: region drags in every direction and at the screen's
// edges, clicks, Escape at each stage, captures behind the change guard, and
// drops of files, clipboard pictures and served addresses that go wrong in
// the ways real ones do.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QX11Info>

#include "app/appsettings.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "canvas/adownloader.h"
#include "canvas/wcanvas.h"
#include "canvas/wscreenshot.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/mainwindow.h"

#include "capturefixture.h"
#include "httpfixture.h"

namespace {

// A global because a Qt message handler is a plain function with no object to reach. init() clears
// the list, and cleanup() fails a case that left something in it.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// Messages that say nothing about the program: the picture decoder naming
// what is wrong with a damaged file, and Qt's own focus request for a window
// that the test has hidden again before the server, with no window manager,
// got to it.
bool isKnownNoise(const QString &text)
{
    // For the X error both words must be present, so a BadMatch caused by some other request still
    // counts as a warning.
    return text.startsWith(QLatin1String("libpng "))
           || (text.contains(QLatin1String("BadMatch")) && text.contains(QLatin1String("SetInputFocus")));
}

// Filters what is collected, not what is logged: known noise and lower message types still go on
// to the previous handler. That pointer is assigned after installation, so a message arriving in
// between finds it null.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !isKnownNoise(text))
        g_warnings << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// The cases take this pointer before an action and compare it afterwards to tell whether a new
// document was opened. Null means that no file document is current, which compares just as well.
DBrovix *shownDocument()
{
    DFileDocument *fd = DFileDocument::currentFileDocument();
    return fd ? fd->document() : nullptr;
}

// QImage's comparison also looks at the pixel format, so this picture, the desktop and the images
// made by the cases are all brought to RGB32 before they are compared.
QImage shownPicture()
{
    DFileDocument *fd = DFileDocument::currentFileDocument();
    return fd && fd->pixmap() ? fd->pixmap()->toImage().convertToFormat(QImage::Format_RGB32)
                              : QImage();
}

// Window 0 is the root window, so the grab holds whatever is on the screen. The area comes from
// WScreenshot, which makes the reference cover the same rectangle as a full capture.
QImage desktopNow()
{
    const QRect d = WScreenshot::virtualDesktopRect();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, d.x(), d.y(), d.width(), d.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose header claims a picture far too big to hold in memory.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes = HttpFixture::png(QSize(4, 4), Qt::green);
    // The IHDR width and height follow the 8-byte signature, length and type.
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first. For a width of 200000, which is
        // 0x00030D40, bytes 16 to 19 become 00 03 0D 40; the height goes into bytes 20 to 23 in
        // the same way.
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 0xff);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

// Every file under `folder` except the downloads and the activity log.
QStringList filesOutsideDownloads(const QString &folder)
{
    QStringList files;
    // Hidden and system files are asked for as well, so that a stray temporary file with a leading
    // dot is noticed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QString downloads = QDir::cleanPath(ADownloader::downloadFolderPath());
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        // Both paths are cleaned first so that they compare as strings. The added slash keeps a
        // neighbouring folder whose name merely begins like the downloads folder from being
        // skipped with it.
        if (path.startsWith(downloads + QLatin1Char('/')) || path == QDir::cleanPath(logFilePath()))
            continue;
        files << path;
    }
    // Directory iteration promises no order, and callers compare the lists from before and after
    // as they are.
    files.sort();
    return files;
}

// Answers with raw bytes, after an optional delay, and can cut a reply short
// by closing the connection before the announced length has been sent.
class RawServer : public QObject
{
public:
    // The head is the status line and the headers, with a line end after each but without the
    // closing blank line: serve() adds a last header and that blank line itself.
    struct Answer
    {
        QByteArray head;
        QByteArray body;
        int delayMs = 0;
    };
    RawServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting clients, so the queue is
            // emptied until it gives null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free one, and url() reads it back. A fixed port could
        // clash with another program or a second run.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // The path is matched as the raw bytes of the request line, so escapes such as %20 have to be
    // written as they are sent. Paths without a route get a 404.
    void route(const QByteArray &path, const Answer &answer) { m_routes.insert(path, answer); }

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in pieces. What has come so far is kept per socket until the blank
        // line that ends the headers is there.
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // From "GET /slow/cat.png HTTP/1.1" the second word is the path. A line without one gives
        // an empty path through value(), which ends in the 404.
        const QByteArray path = pending.left(pending.indexOf("\r\n")).split(' ').value(1);
        // This also ends the life of what the pending reference points to, so the path had to be
        // taken out before.
        m_pending.remove(socket);
        const Answer answer = m_routes.value(path, Answer{"HTTP/1.1 404 No\r\nContent-Length: 0\r\n", {}, 0});
        // The client may hang up during the delay, and a disconnected socket deletes itself. The
        // guard then turns null and the answer is dropped.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [guard, answer] {
            if (!guard)
                return;
            guard->write(answer.head + "Connection: close\r\n\r\n" + answer.body);
            // Qt closes the connection after the bytes already written have gone out. With no
            // length announced this marks the end of the body; with too large a length it is what
            // cuts the reply short.
            guard->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

// All cases share one main window, one target window and two local servers, and the document shown
// at the end of a case is the one the next case starts from. A case therefore compares with the
// state it found and must end with the overlay gone, the main window visible and drops working.
class TestIntake : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QX11Info::isPlatformX11(), "needs the xcb platform");
        // The cases move the real pointer and press real keys on the X server through this
        // program. Skipping here, in initTestCase, skips them all.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is not installed");
        // Requests to the local servers must go straight to them, whatever proxy is set up on the
        // machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        AppSettings::instance()->setDoIntro(false);
        AppSettings::instance()->setCheckUpdates(false);
        QVERIFY(ensureDataFolder());
        WScreenshot::setCaptureDelay(60);

        // The cases count on this position. The last pixel they treat as inside is (519, 389), so
        // from (200, 150) the window has to measure 320 by 240.
        target.move(200, 150);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));

        // The change guard's prompt is answered with whatever the case asks.
        answerPromptsWith(this, &answer, &prompts, 30);

        main = new MainWindow;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(programWindow(), main);

        picture = HttpFixture::png(QSize(40, 30), Qt::red);
        // The fields are status, content type, body and redirect target.
        http.route("/pictures/cat.png", {200, "image/png", picture, {}});
        http.route("/hop/1.png", {302, {}, {}, "/hop/2"});
        http.route("/hop/2", {301, {}, {}, "/hop/3.gif"});
        http.route("/hop/3.gif", {307, {}, {}, "/pictures/cat.png"});
        http.route("/h307/a.png", {307, {}, {}, "/pictures/cat.png"});
        http.route("/h308/a.png", {308, {}, {}, "/pictures/cat.png"});
        http.route("/h3/a.png", {302, {}, {}, "/h3/b.png"});
        http.route("/h3/b.png", {302, {}, {}, "/h3/c.png"});
        http.route("/h3/c.png", {302, {}, {}, "/pictures/cat.png"});
        // The two addresses point at each other, so this download ends just when the downloader
        // gives up following.
        http.route("/loop/a.png", {302, {}, {}, "/loop/b.png"});
        http.route("/loop/b.png", {302, {}, {}, "/loop/a.png"});
        http.route("/typed/text.png", {200, "text/plain", picture, {}});
        http.route("/typed/page.png", {200, "image/png", "<html><body>moved</body></html>", {}});
        http.route("/typed/empty.png", {200, "image/png", {}, {}});
        http.route("/big/huge.png", {200, "image/png", pngClaiming(200000, 200000), {}});
        http.route("/big/wide.png",
                   {200, "image/png", HttpFixture::png(QSize(3000, 200), Qt::blue), {}});
        http.route("/error/gone.png", {500, "image/png", picture, {}});
        // The route holds the escaped form, while the row that uses it drops the address with a
        // plain space and letter: QUrl does the escaping on the way.
        http.route("/pictures/my%20cat%20%C3%A9.png", {200, "image/png", picture, {}});

        // Delays, false lengths and missing lengths are served from here, with the reply written
        // byte for byte.
        raw.route("/slow/cat.png",
                  {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                       + QByteArray::number(picture.size()) + "\r\n",
                   picture, 300});
        // The whole picture is sent but 500 more bytes are announced. What arrives would decode
        // perfectly, so the shortfall in length is the one sign that the download failed.
        raw.route("/short/cat.png",
                  {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                       + QByteArray::number(picture.size() + 500) + "\r\n",
                   picture, 0});
        raw.route("/short/half.png",
                  {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                       + QByteArray::number(picture.size()) + "\r\n",
                   picture.left(picture.size() / 2), 0});
        // Without a length the closing connection is the regular end of the body, so this one has
        // to open, unlike the two above.
        raw.route("/nolength/cat.png",
                  {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n", picture, 0});

        // Installed last, so that messages from starting the window and the servers are not held
        // against the first case.
        g_previousHandler = qInstallMessageHandler(collectWarnings);
    }

    void init()
    {
        g_warnings.clear();
        answer = QStringLiteral("Discard");
        // Parks the pointer in the corner, outside the target window, so that a case does not
        // begin with it where the last one let go.
        QVERIFY(xdotool(QStringLiteral("mousemove 5 5")));
    }

    void cleanup()
    {
        // A failed case must not leave the overlay up for the next one.
        if (WScreenshot::instance()->isShowing()) {
            xdotool(QStringLiteral("key Escape"));
            QTRY_VERIFY(!WScreenshot::instance()->isShowing());
        }
        // Runs after each row, so a warning fails the very row that caused it, even if its own
        // checks passed. The lines below do the same for a capture still marked as running and for
        // an override cursor that was not taken back.
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
        QVERIFY(!WScreenshot::captureInProgress());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void cleanupTestCase()
    {
        // The handler goes before the window is hidden, so closing down no longer adds to the
        // list.
        qInstallMessageHandler(g_previousHandler);
        main->hide();
    }

    // The picture is exactly what was on the screen under the drag, in
    // every direction, at the edges and the corners of the screen.
    void regionDrags_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("expected");
        // The pixel under the end of the drag is not part of the picture: from x 250 to x 450
        // gives a width of 200, and from y 200 to y 201 a height of 1.
        QTest::newRow("right") << QPoint(250, 200) << QPoint(450, 201) << QRect(250, 200, 200, 1);
        QTest::newRow("down left") << QPoint(460, 190) << QPoint(260, 330) << QRect(260, 190, 200, 140);
        QTest::newRow("up") << QPoint(300, 380) << QPoint(301, 160) << QRect(300, 160, 1, 220);
        QTest::newRow("left") << QPoint(450, 300) << QPoint(250, 302) << QRect(250, 300, 200, 2);
        QTest::newRow("top left corner") << QPoint(260, 220) << QPoint(0, 0) << QRect(0, 0, 260, 220);
        // The pointer cannot leave the screen, which is 1280 by 1024, so a move to x 1400 stops at
        // 1279. That leaves 1279 - 1200 = 79 columns, while the height keeps its 200 rows.
        QTest::newRow("past the right edge") << QPoint(1200, 100) << QPoint(1400, 300)
                                             << QRect(1200, 100, 79, 200);
        QTest::newRow("past the bottom right") << QPoint(1100, 900) << QPoint(1500, 1500)
                                               << QRect(1100, 900, 179, 123);
        QTest::newRow("across the window's edge") << QPoint(150, 100) << QPoint(250, 200)
                                                  << QRect(150, 100, 100, 100);
        // With the end pixel left out, a drag from corner to corner falls one column and one row
        // short of the full screen.
        QTest::newRow("whole screen") << QPoint(0, 0) << QPoint(1279, 1023) << QRect(0, 0, 1279, 1023);
    }
    void regionDrags()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, expected);
        // Taken before the overlay exists, since the overlay would be in the grab otherwise.
        const QImage reference = referenceDesktop();
        DBrovix *before = shownDocument();
        startOverlay();
        // The stop halfway makes the drag arrive as movement and not as one jump. For the first
        // row it lies at (350, 200), as (200 + 201) / 2 rounds down.
        QVERIFY(xdotool(QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mousemove %5 %6 mouseup 1")
                            .arg(from.x()).arg(from.y())
                            .arg((from.x() + to.x()) / 2).arg((from.y() + to.y()) / 2)
                            .arg(to.x()).arg(to.y())));
        QTRY_VERIFY(shownDocument() != before);
        verifyCaptureEnded();
        QCOMPARE(shownDocument()->title(), QStringLiteral("Screenshot"));
        QVERIFY(main->windowTitle().startsWith(QStringLiteral("Brovix - Screenshot")));
        const QImage shot = shownPicture();
        // Compared before the pixels because a wrong size then fails with both sizes printed,
        // where the next check could say no more than that the pictures differ.
        QCOMPARE(shot.size(), expected.size());
        QVERIFY(shot == reference.copy(expected));
    }

    // Presses that move less than a drag, and drags with no area.
    void clicksAndFlatDrags_data()
    {
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("gives");
        QTest::newRow("click on the window") << "mousemove 300 200 mousedown 1 mouseup 1" << "window";
        QTest::newRow("one pixel on the window") << "mousemove 300 200 mousedown 1 mousemove 301 200 mouseup 1"
                                                 << "window";
        // Two across and two down make four, just under the five at which a press becomes a drag,
        // so the window under the pointer is still what is captured.
        QTest::newRow("four pixels on the window")
            << "mousemove 300 200 mousedown 1 mousemove 302 202 mouseup 1" << "window";
        QTest::newRow("on the window's last pixel")
            << "mousemove 519 389 mousedown 1 mouseup 1" << "window";
        // One pixel beyond the target's corner there is no window under the pointer, and the click
        // takes the whole desktop.
        QTest::newRow("just past the window") << "mousemove 520 390 mousedown 1 mouseup 1" << "desktop";
        QTest::newRow("click on the bare desktop") << "mousemove 900 900 mousedown 1 mouseup 1" << "desktop";
        // Long enough to be a drag, but with a height of 0. Such a drag has no area to cut out and
        // gives the whole desktop instead.
        QTest::newRow("flat drag") << "mousemove 600 600 mousedown 1 mousemove 700 600 mouseup 1" << "desktop";
        QTest::newRow("upright drag") << "mousemove 600 600 mousedown 1 mousemove 600 500 mouseup 1" << "desktop";
        QTest::newRow("drag back to the start")
            << "mousemove 600 600 mousedown 1 mousemove 700 700 mousemove 600 600 mouseup 1" << "desktop";
    }
    void clicksAndFlatDrags()
    {
        QFETCH(QString, moves);
        QFETCH(QString, gives);
        const QImage reference = referenceDesktop();
        DBrovix *before = shownDocument();
        // The target counts the presses it receives. A rise during the case would mean that the
        // overlay let the click through to the window beneath.
        const int presses = target.presses;
        startOverlay();
        QVERIFY(xdotool(moves));
        QTRY_VERIFY(shownDocument() != before);
        verifyCaptureEnded();
        QCOMPARE(target.presses, presses);   // nothing fell through
        const QImage shot = shownPicture();
        // pos() includes a window frame where there is one. With no window manager there is none,
        // so position and size describe exactly the visible window.
        const QRect expected = gives == QLatin1String("window") ? QRect(target.pos(), target.size())
                                                                : reference.rect();
        QCOMPARE(shot.size(), expected.size());
        QVERIFY(shot == reference.copy(expected));
    }

    // Escape at each stage gives the window back with the document as it
    // was, and the next capture works.
    void escapeAtEveryStage_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("hovering") << "mousemove 400 400" << "";
        QTest::newRow("pressed") << "mousemove 400 400 mousedown 1" << "mouseup 1";
        // Moved by two and one, three in all, so Escape comes while the press still counts as a
        // click.
        QTest::newRow("pressed and moved a little") << "mousemove 400 400 mousedown 1 mousemove 402 401"
                                                    << "mouseup 1";
        QTest::newRow("dragging") << "mousemove 400 400 mousedown 1 mousemove 500 480" << "mouseup 1";
        QTest::newRow("right button held") << "mousemove 400 400 mousedown 3 mousemove 500 480"
                                           << "mouseup 3";
    }
    void escapeAtEveryStage()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        DBrovix *doc = shownDocument();
        const int presses = target.presses;
        startOverlay();
        QVERIFY(xdotool(before));
        // Gives the overlay time to take in the press or the drag, so that Escape meets the stage
        // the row is named after.
        QTest::qWait(50);
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(main->isVisible());
        // The button is still down when Escape ends the capture. Its release comes with the
        // overlay gone and must neither open a document nor reach the target as a press.
        if (!after.isEmpty())
            QVERIFY(xdotool(after));
        QTest::qWait(50);
        QVERIFY(!WScreenshot::instance()->isVisible());
        QCOMPARE(shownDocument(), doc);
        QCOMPARE(target.presses, presses);
        verifyCaptureEnded();
        verifyNextCaptureWorks();
    }

    // Escape pressed while the main window hides, before the overlay is up,
    // neither cancels what is coming nor breaks it.
    void escapeBeforeTheOverlay()
    {
        DBrovix *doc = shownDocument();
        // Called directly, because startOverlay() would wait for the overlay to be up and so miss
        // the moment this case is about. The second Escape below is the one that cancels.
        WScreenshot::startCropCapture();
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QTest::qWait(50);
        QVERIFY(xdotool(QStringLiteral("key Escape")));
        QTRY_VERIFY(main->isVisible());
        QCOMPARE(shownDocument(), doc);
        verifyCaptureEnded();
    }

    // Requests while one capture is running make no second overlay, no
    // prompt and no second document; afterwards captures work again.
    void capturesInARow()
    {
        // Started as the user starts it: through the change guard, which
        // discards the unsaved capture shown now.
        makeChangedDocument();
        DBrovix *before = shownDocument();
        main->onNewScreencapCrop();
        // Taken after the first request, whose own question is allowed. From here on the count
        // must stand still.
        const int asked = prompts;
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QTest::qWait(30);
        // Asks again in both ways there are: directly at the class, then below through the main
        // window's commands, which have the change guard in front of them.
        WScreenshot::startCropCapture();
        WScreenshot::startFullCapture();
        // Even a document changed meanwhile brings no question over the
        // overlay: the request would be dropped whatever the answer.
        if (DBrovix *shown = shownDocument())
            shown->markDirty();
        main->onNewScreencapCrop();
        main->onNewScreencapFull();
        QTest::qWait(200);
        QCOMPARE(prompts, asked);
        QVERIFY(!main->isVisible());
        QVERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(xdotool(QStringLiteral("mousemove 250 200 mousedown 1 mousemove 290 230 mouseup 1")));
        QTRY_VERIFY(shownDocument() != before);
        verifyCaptureEnded();
        DBrovix *first = shownDocument();
        QCOMPARE(shownPicture().size(), QSize(40, 30));
        QTest::qWait(150);   // a queued request would have shown by now
        QCOMPARE(shownDocument(), first);
        QVERIFY(main->isVisible());

        // Two full captures asked at once make one document.
        WScreenshot::startFullCapture();
        // Comes while the first is still under way and has to be dropped. The wait further down
        // would give a second document time to replace the first.
        WScreenshot::startFullCapture();
        QTRY_VERIFY(shownDocument() != first);
        DBrovix *full = shownDocument();
        QCOMPARE(full->title(), QStringLiteral("Fullscreen"));
        QTest::qWait(150);
        QCOMPARE(shownDocument(), full);
        verifyNextCaptureWorks();
    }

    // The hot keys work whatever lock keys are on.
    void hotKeysWithLockKeys_data()
    {
        QTest::addColumn<QString>("locks");
        QTest::newRow("none") << "";
        QTest::newRow("caps lock") << "Caps_Lock";
        QTest::newRow("num lock") << "Num_Lock";
        QTest::newRow("both") << "Caps_Lock Num_Lock";
    }
    void hotKeysWithLockKeys()
    {
        QFETCH(QString, locks);
        // Splitting an empty string gives one empty entry, which would be sent as a key with no
        // name. Skipping empty parts leaves the first row with no keys at all.
        const QStringList keys = locks.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &key : keys)
            QVERIFY(xdotool(QStringLiteral("key ") + key));
        DBrovix *before = shownDocument();
        // To X the lock keys are modifiers like Shift, so a key grab for the bare combination does
        // not match while one is on. The result is kept and checked later: a failure at this point
        // would leave the locks switched on for the cases that follow.
        const bool pressed = xdotool(QStringLiteral("key ctrl+shift+6"));
        for (const QString &key : keys)
            QVERIFY(xdotool(QStringLiteral("key ") + key));   // back off again
        QVERIFY(pressed);
        QTRY_VERIFY_WITH_TIMEOUT(shownDocument() != before, 3000);
        QCOMPARE(shownDocument()->title(), QStringLiteral("Fullscreen"));
        verifyCaptureEnded();
    }

    // A capture over a changed document goes through the change guard:
    // Cancel keeps the document and starts nothing; Discard captures.
    void captureBehindTheChangeGuard_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("full");
        QTest::newRow("cancel region") << "Cancel" << false;
        QTest::newRow("cancel full") << "Cancel" << true;
        QTest::newRow("discard region") << "Discard" << false;
        QTest::newRow("discard full") << "Discard" << true;
    }
    void captureBehindTheChangeGuard()
    {
        QFETCH(QString, reply);
        QFETCH(bool, full);
        makeChangedDocument();
        DBrovix *doc = shownDocument();
        QVERIFY(main->canvas()->isDirty());
        const int asked = prompts;
        answer = reply;
        if (full)
            main->onNewScreencapFull();
        else
            main->onNewScreencapCrop();
        // Checked without waiting: the command returns after its question has been answered, and
        // the answering timer runs while the prompt is open.
        QCOMPARE(prompts, asked + 1);
        if (reply == QLatin1String("Cancel")) {
            // A capture started in spite of Cancel would need a moment to show, so the checks come
            // after a pause.
            QTest::qWait(200);
            QVERIFY(!WScreenshot::captureInProgress());
            QVERIFY(!WScreenshot::instance()->isVisible());
            QVERIFY(main->isVisible());
            QCOMPARE(shownDocument(), doc);
            QVERIFY(main->canvas()->isDirty());
            return;
        }
        // A full capture needs no pointer; for a region the overlay waits for a drag.
        if (!full) {
            QTRY_VERIFY(WScreenshot::instance()->isShowing());
            QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
            QTest::qWait(50);
            QVERIFY(xdotool(QStringLiteral("mousemove 250 200 mousedown 1 mousemove 290 230 mouseup 1")));
        }
        QTRY_VERIFY(shownDocument() != doc);
        QCOMPARE(shownDocument()->title(), full ? QStringLiteral("Fullscreen") : QStringLiteral("Screenshot"));
        verifyCaptureEnded();
    }

    // Dropped files: what opens, what is refused, and what fails quietly;
    // in every case the page is ready for the next drop.
    void dropsOfFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("outcome");   // opens, refused, unchanged
        QTest::addColumn<QSize>("size");
        QTest::newRow("png") << "shot.png" << "png" << "opens" << QSize(64, 48);
        QTest::newRow("jpeg") << "photo.JPEG" << "jpeg" << "opens" << QSize(64, 48);
        // The name passes the check at drag enter, and the bytes then decide how it is decoded, so
        // a wrong picture extension does no harm.
        QTest::newRow("jpeg bytes named png") << "mislabelled.png" << "jpeg" << "opens" << QSize(64, 48);
        QTest::newRow("spaces and unicode") << QString::fromUtf8("my shot \xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac.png")
                                            << "png" << "opens" << QSize(64, 48);
        QTest::newRow("our document file") << "note.png" << "document" << "opens" << QSize(64, 48);
        // The 3000 by 200 picture comes in with its width brought down to 2560 and its shape kept:
        // 200 * 2560 / 3000 is 170.67, rounded to 171.
        QTest::newRow("larger than the screen") << "wide.png" << "wide" << "opens" << QSize(2560, 171);
        QTest::newRow("damaged") << "broken.png" << "damaged" << "unchanged" << QSize();
        QTest::newRow("cut in half") << "half.png" << "half" << "unchanged" << QSize();
        QTest::newRow("claims to be huge") << "huge.png" << "huge" << "unchanged" << QSize();
        QTest::newRow("empty") << "empty.png" << "empty" << "unchanged" << QSize();
        QTest::newRow("gone before the drop") << "gone.png" << "gone" << "unchanged" << QSize();
        // The bytes are a perfectly good PNG. The refusal goes by the name alone and comes at drag
        // enter, before a drop is sent.
        QTest::newRow("text") << "notes.txt" << "png" << "refused" << QSize();
        QTest::newRow("no extension") << "picture" << "png" << "refused" << QSize();
    }
    void dropsOfFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, outcome);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(10, 120, 200));
        const QByteArray png = encoded(image, "PNG");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // "gone" gets real content because it has to be there for the drag enter. "empty" and
        // "document" match no branch and leave a file of no bytes, which the latter replaces
        // below.
        if (kind == QLatin1String("png") || kind == QLatin1String("gone"))
            file.write(png);
        else if (kind == QLatin1String("jpeg"))
            file.write(encoded(image, "JPEG"));
        else if (kind == QLatin1String("wide"))
            file.write(HttpFixture::png(QSize(3000, 200), Qt::blue));
        else if (kind == QLatin1String("damaged"))
            file.write(QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(500, '\x5a'));
        else if (kind == QLatin1String("half"))
            file.write(png.left(png.size() / 2));
        else if (kind == QLatin1String("huge"))
            file.write(pngClaiming(200000, 200000));
        file.close();
        if (kind == QLatin1String("document")) {
            QVERIFY(QFile::remove(path));
            auto *source = new DFileDocument(QPixmap::fromImage(image));
            DFileDocument saved(source->document(), path);
            saved.setPixmap(QPixmap::fromImage(image));
            QVERIFY2(saved.save(), qPrintable(saved.errorString()));
            // source and saved stand for the same document. source lets go of it before being
            // deleted, so that the document is not taken from saved, which lives to the end of
            // this block.
            source->releaseDocument();
            delete source;
        }

        // Opening a picture must not leave anything in the data folder, apart from the downloads
        // and the log. The same list is taken again at the end and compared.
        const QStringList outside = filesOutsideDownloads(dataFolderPath());
        DBrovix *before = shownDocument();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        if (outcome == QLatin1String("refused")) {
            QVERIFY(!dragEnter(&mime));
            QVERIFY(!main->canvas()->dropOverlay());
            verifyDropsStillWork();
            return;
        }
        QVERIFY(dragEnter(&mime));
        // Removed between the two events, so the page has accepted a drag for a file that no
        // longer exists when it is dropped.
        if (kind == QLatin1String("gone"))
            QVERIFY(QFile::remove(path));
        QVERIFY(drop(&mime));
        QTRY_VERIFY(!main->canvas()->dropOverlay());
        if (outcome == QLatin1String("unchanged")) {
            // The overlay is already gone here; the pause is for a document that might still
            // appear late.
            QTest::qWait(50);
            QCOMPARE(shownDocument(), before);
        } else {
            QTRY_VERIFY(shownDocument() != before);
            QCOMPARE(shownDocument()->title(), QFileInfo(name).completeBaseName());
            QVERIFY(main->windowTitle().startsWith(QStringLiteral("Brovix - ") + QFileInfo(name).completeBaseName()));
            QCOMPARE(shownPicture().size(), size);
            // JPEG changes pixels and the wide picture is scaled, so an exact comparison holds
            // just for the lossless kinds that keep their size.
            if (kind == QLatin1String("png") || kind == QLatin1String("document"))
                QVERIFY(shownPicture() == image);
        }
        QCOMPARE(filesOutsideDownloads(dataFolderPath()), outside);
        verifyDropsStillWork();
    }

    // A drop over a changed document asks first; Cancel keeps it.
    void dropBehindTheChangeGuard()
    {
        makeChangedDocument();
        DBrovix *doc = shownDocument();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("guarded.png"));
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QVERIFY(image.save(path, "PNG"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const int asked = prompts;
        answer = QStringLiteral("Cancel");
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        // Polled, unlike the count after a capture command: the drop event can return before the
        // question is put.
        QTRY_COMPARE(prompts, asked + 1);
        QTRY_VERIFY(!main->canvas()->dropOverlay());
        QCOMPARE(shownDocument(), doc);
        QVERIFY(main->canvas()->isDirty());

        // The same data is dropped again, which also shows that the cancelled drop left the page
        // able to take another.
        answer = QStringLiteral("Discard");
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        QTRY_VERIFY(shownDocument() != doc);
        QCOMPARE(shownDocument()->title(), QStringLiteral("guarded"));
        QTRY_VERIFY(!main->canvas()->dropOverlay());
    }

    // A picture on the clipboard becomes a new document with its pixels.
    void clipboardPictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(33, 17);
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("wide") << QSize(900, 40);
    }
    void clipboardPictures()
    {
        QFETCH(QSize, size);
        QImage image(size, QImage::Format_RGB32);
        // The colour depends on the position, so a picture that came back shifted, mirrored or
        // with its rows mixed up would not compare equal.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, targetColour(x, y));
        QApplication::clipboard()->setImage(image);
        QTest::qWait(50);
        DBrovix *before = shownDocument();
        main->onNewClipBoard();
        QTRY_VERIFY(shownDocument() != before);
        QCOMPARE(shownDocument()->title(), QStringLiteral("Untitled Clipping"));
        QVERIFY(shownPicture() == image);
    }

    // Served addresses: what opens, and what fails leaving no file behind
    // and the page ready for the next drop.
    void dropsOfAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("title");   // empty: the drop fails
        QTest::addColumn<QSize>("size");
        QTest::newRow("picture") << http.url("/pictures/cat.png") << "cat" << QSize(40, 30);
        // The title comes from the address that was dropped, not from where the redirects lead:
        // /hop/1.png shows cat.png under the title "1".
        QTest::newRow("three redirects") << http.url("/hop/1.png") << "1" << QSize(40, 30);
        QTest::newRow("temporary redirect") << http.url("/h307/a.png") << "a" << QSize(40, 30);
        QTest::newRow("permanent redirect") << http.url("/h308/a.png") << "a" << QSize(40, 30);
        QTest::newRow("three found") << http.url("/h3/a.png") << "a" << QSize(40, 30);
        QTest::newRow("redirect loop") << http.url("/loop/a.png") << "" << QSize();
        QTest::newRow("slow") << raw.url("/slow/cat.png") << "cat" << QSize(40, 30);
        QTest::newRow("no length given") << raw.url("/nolength/cat.png") << "cat" << QSize(40, 30);
        // The declared type does not decide. Picture bytes sent as plain text open, while the next
        // row's page sent as image/png fails when it is decoded.
        QTest::newRow("text type, picture bytes") << http.url("/typed/text.png") << "text" << QSize(40, 30);
        QTest::newRow("picture type, page bytes") << http.url("/typed/page.png") << "" << QSize();
        QTest::newRow("empty body") << http.url("/typed/empty.png") << "" << QSize();
        QTest::newRow("claims to be huge") << http.url("/big/huge.png") << "" << QSize();
        QTest::newRow("larger than the screen") << http.url("/big/wide.png") << "wide" << QSize(2560, 171);
        // The reply carries a valid picture, so it is the status that has to stop it.
        QTest::newRow("server error") << http.url("/error/gone.png") << "" << QSize();
        QTest::newRow("missing") << http.url("/missing/cat.png") << "" << QSize();
        QTest::newRow("cut short") << raw.url("/short/cat.png") << "" << QSize();
        QTest::newRow("half sent") << raw.url("/short/half.png") << "" << QSize();
        QTest::newRow("nobody listening") << "http://127.0.0.1:1/pictures/cat.png" << "" << QSize();
        // The title shows that spaces in the name have become underscores, while the accented
        // letter is kept.
        QTest::newRow("spaces and unicode")
            << http.url(QString::fromUtf8("/pictures/my cat \xc3\xa9.png"))
            << QString::fromUtf8("my_cat_\xc3\xa9") << QSize(40, 30);
    }
    void dropsOfAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        const QStringList outside = filesOutsideDownloads(dataFolderPath());
        DBrovix *before = shownDocument();
        QMimeData mime;
        mime.setUrls({QUrl(address)});
        QVERIFY(dragEnter(&mime));
        QVERIFY(drop(&mime));
        // The drop returns while the download is still running, so the overlay must be up at this
        // point even for a local server that answers at once.
        QVERIFY(main->canvas()->dropOverlay());
        QCOMPARE(main->canvas()->dropOverlay()->accessibleName(), QStringLiteral("Downloading image..."));
        QTRY_VERIFY_WITH_TIMEOUT(!main->canvas()->dropOverlay(), 8000);
        if (title.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(shownDocument(), before);
        } else {
            QTRY_VERIFY(shownDocument() != before);
            QCOMPARE(shownDocument()->title(), title);
            QCOMPARE(shownPicture().size(), size);
        }
        QCOMPARE(filesOutsideDownloads(dataFolderPath()), outside);
        // Files left in the downloads folder are whole pictures.
        const QDir downloads(ADownloader::downloadFolderPath());
        // huge.png is excepted because it was received in full and may stay, although QImage
        // cannot load a picture of the size it claims.
        for (const QString &name : downloads.entryList(QDir::Files))
            QVERIFY2(!QImage(downloads.filePath(name)).isNull() || name == QLatin1String("huge.png"),
                     qPrintable(name));
        verifyDropsStillWork();
    }

    // A seeded mix of everything above, one step after the other; each step
    // leaves the program ready for the next.
    void mixedSequence()
    {
        const quint32 seed = 20261230;
        // A generator with a fixed seed gives the same steps in each run. The text in where names
        // the seed, step and kind, so a failure can be found again.
        QRandomGenerator random(seed);
        // One grab serves all steps, which holds as long as nothing but the main window and the
        // overlay changes on the desktop.
        const QImage reference = referenceDesktop();
        for (int step = 0; step < 12; ++step) {
            const int what = random.bounded(4);
            const QString where = QStringLiteral("seed %1 step %2 kind %3").arg(seed).arg(step).arg(what);
            DBrovix *before = shownDocument();
            if (what == 0) {
                const QPoint a(random.bounded(1280), random.bounded(1024));
                const QPoint b(random.bounded(1280), random.bounded(1024));
                startOverlay();
                QVERIFY2(xdotool(QStringLiteral("mousemove %1 %2 mousedown 1 mousemove %3 %4 mouseup 1")
                                     .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())),
                         qPrintable(where));
                QTRY_VERIFY2(shownDocument() != before, qPrintable(where));
                QRect expected = normalizedRect(a, b);
                // The same limit as in the click cases: (600, 600) to (602, 602) adds up to 4 and
                // is a click. Its null rectangle skips the comparison below, while a flat drag
                // such as (100, 100) to (400, 100) is compared with the whole desktop.
                if (qAbs(a.x() - b.x()) + qAbs(a.y() - b.y()) < 5)
                    expected = QRect();   // a click; checked elsewhere
                else if (expected.isEmpty())
                    expected = reference.rect();
                if (!expected.isNull())
                    QVERIFY2(shownPicture() == reference.copy(expected), qPrintable(where));
            } else if (what == 1) {
                startOverlay();
                // The release follows Escape within the same command, with no pause in which the
                // overlay could finish closing.
                QVERIFY2(xdotool(QStringLiteral("mousemove 700 700 mousedown 1 mousemove 800 800 key Escape mouseup 1")),
                         qPrintable(where));
                QTRY_VERIFY2(main->isVisible(), qPrintable(where));
                QTest::qWait(50);
                QVERIFY2(shownDocument() == before, qPrintable(where));
            } else if (what == 2) {
                QMimeData mime;
                // Either a good picture or one cut short. Which document is shown afterwards is
                // not checked, just that the overlay goes away in both cases.
                mime.setUrls({QUrl(random.bounded(2) ? http.url("/pictures/cat.png")
                                                     : raw.url("/short/cat.png"))});
                QVERIFY2(dragEnter(&mime) && drop(&mime), qPrintable(where));
                QTRY_VERIFY2_WITH_TIMEOUT(!main->canvas()->dropOverlay(), qPrintable(where), 8000);
            } else {
                // Adding one keeps the sides between 1 and 60, as bounded(60) can give 0 and an
                // image without pixels could not be copied.
                QImage image(1 + random.bounded(60), 1 + random.bounded(60), QImage::Format_RGB32);
                image.fill(QColor::fromRgb(random.generate() | 0xff000000));
                QApplication::clipboard()->setImage(image);
                QTest::qWait(50);
                main->onNewClipBoard();
                QTRY_VERIFY2(shownDocument() != before, qPrintable(where));
                QVERIFY2(shownPicture() == image, qPrintable(where));
            }
            QTRY_VERIFY2(!WScreenshot::captureInProgress(), qPrintable(where));
            QVERIFY2(main->isVisible(), qPrintable(where));
            QVERIFY2(g_warnings.isEmpty(), qPrintable(where + QLatin1Char(' ') + g_warnings.join(QLatin1Char('\n'))));
        }
    }

private:
    // The desktop as a capture should see it: the main window hidden.
    QImage referenceDesktop()
    {
        main->hide();
        // The windows that were covered need a moment to be painted again, or the grab would still
        // hold traces of the main window.
        QTest::qWait(40);
        const QImage desktop = desktopNow();
        main->show();
        // QVERIFY contains a bare return, which does not compile in a function that returns a
        // picture. Inside the lambda it does; a failure is recorded, but this function carries on
        // and returns the grab.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(main)); }();
        return desktop;
    }

    void startOverlay()
    {
        // Follows a capture through its stages: marked as running at once, main window hidden,
        // overlay shown and exposed. Input sent earlier could land on another window. As in the
        // other helpers, a failed check leaves just the helper, and the calling case goes on.
        WScreenshot::startCropCapture();
        QVERIFY(WScreenshot::captureInProgress());
        QTRY_VERIFY(!main->isVisible());
        QTRY_VERIFY(WScreenshot::instance()->isShowing());
        QVERIFY(QTest::qWaitForWindowExposed(WScreenshot::instance()));
        QTest::qWait(30);
    }

    void verifyCaptureEnded()
    {
        QTRY_VERIFY(!WScreenshot::instance()->isVisible());
        // Not polled: once the overlay is hidden, the capture must already count as finished. The
        // main window may take a little longer to return.
        QVERIFY(!WScreenshot::captureInProgress());
        QTRY_VERIFY(main->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void verifyNextCaptureWorks()
    {
        const QImage reference = referenceDesktop();
        DBrovix *before = shownDocument();
        startOverlay();
        QVERIFY(xdotool(QStringLiteral("mousemove 210 160 mousedown 1 mousemove 240 180 mouseup 1")));
        QTRY_VERIFY(shownDocument() != before);
        verifyCaptureEnded();
        // A drag from (210, 160) to (240, 180), all of it inside the target window, gives 30 by 20
        // pixels with the end pixel left out.
        QVERIFY(shownPicture() == reference.copy(QRect(210, 160, 30, 20)));
    }

    void verifyDropsStillWork()
    {
        // Leaves a freshly opened cat.png as the shown document, so a case that ends with this
        // call does not hand its own picture on to the next one.
        DBrovix *before = shownDocument();
        QMimeData next;
        next.setUrls({QUrl(http.url(QStringLiteral("/pictures/cat.png")))});
        QVERIFY(dragEnter(&next));
        QVERIFY(drop(&next));
        QTRY_VERIFY(shownDocument() != before);
        QCOMPARE(shownDocument()->title(), QStringLiteral("cat"));
        QTRY_VERIFY(!main->canvas()->dropOverlay());
    }

    void makeChangedDocument()
    {
        // An unsaved capture from an earlier case already counts as changed and is kept. Otherwise
        // pasting a small picture makes the change.
        if (!main->canvas()->isDirty()) {
            main->canvas()->onSelectAll();
            QImage image(30, 30, QImage::Format_RGB32);
            image.fill(Qt::magenta);
            QApplication::clipboard()->setImage(image);
            QTest::qWait(50);
            main->onPaste();
        }
        QTRY_VERIFY(main->canvas()->isDirty());
    }

    // Sent straight to the canvas, so no pointer is involved and the answer is known on return. Qt
    // creates drop events as ignored, so true means that the page accepted. The event holds just a
    // pointer to mime, which must outlive the call.
    bool dragEnter(QMimeData *mime)
    {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main->canvas(), &enter);
        return enter.isAccepted();
    }
    // Belongs after an accepted dragEnter(), as in a real drag. True means that the drop was
    // taken, not that a document is open: loading can still be going on, so callers poll for the
    // result.
    bool drop(QMimeData *mime)
    {
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(main->canvas(), &event);
        return event.isAccepted();
    }

    // A widget as a member, so the test object must not be built before the QApplication.
    // QTEST_MAIN creates them in that order.
    Target target;
    // Raised by the answering timer for each question it closes. Cases note the value first and
    // compare the difference, as it is not reset between them.
    int prompts = 0;
    // The timer holds a pointer to this string, so assigning to it changes the reply to the next
    // question. init() puts Discard back.
    QString answer = QStringLiteral("Discard");
    MainWindow *main = nullptr;
    HttpFixture http;
    RawServer raw;
    // Kept as a member because the replies need its exact size for their true and false lengths.
    QByteArray picture;
};

QTEST_MAIN(TestIntake)
#include "tst_canvas_intake.moc"
