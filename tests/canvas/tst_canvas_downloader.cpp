// Downloads of dropped image addresses from a local HTTP server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

#include "app/utils.h"
#include "canvas/adownloader.h"
#include "httpfixture.h"

namespace {

// What one download did. The two signals set separate flags, so a downloader that sends both
// satisfies neither succeeded() nor refused(), and one that is never deleted satisfies neither as
// well.
struct Outcome
{
    bool ok = false;
    bool failed = false;
    bool deleted = false;
    QString file;
    bool succeeded() const { return ok && !failed && deleted; }
    bool refused() const { return failed && !ok && deleted; }
};

// Starts a download the way the canvas page does: signals connected after
// download() has returned.
Outcome fetch(const QString &address)
{
    auto *d = new ADownloader;
    // Nothing here deletes the downloader: it has to delete itself, and the QPointer turns null
    // when it does.
    QPointer<ADownloader> alive(d);
    // An address refused at once must still report its error later, from the event loop. An error
    // emitted inside this call would have no receiver, and the wait below would run its full 10
    // seconds.
    d->download(address);
    Outcome out;
    QObject::connect(d, &ADownloader::fileReady, [&out](const QString &f) {
        out.ok = true;
        out.file = f;
    });
    QObject::connect(d, &ADownloader::errorReceived, [&out] { out.failed = true; });
    (void)QTest::qWaitFor([&out] { return out.ok || out.failed; }, 10000);
    // One signal only, and the downloader is gone afterwards.
    (void)QTest::qWaitFor([&alive] { return alive.isNull(); }, 2000);
    QTest::qWait(20);
    out.deleted = alive.isNull();
    return out;
}

} // namespace

class TestDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Keeps a proxy configured on the machine from getting between the test and its local
        // server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(server.isListening());
        cat = HttpFixture::png(QSize(40, 30), Qt::red);
        // A route holds the status, the content type, the body and the redirect target, in that
        // order.
        server.route("/pictures/cat.png", {200, "image/png", cat, {}});
        server.route("/pictures/dog.jpeg", {200, "image/jpeg", HttpFixture::png(QSize(8, 8), Qt::blue), {}});
        server.route("/r/moved.png", {302, "text/html", "<html>moved</html>", "/pictures/cat.png"});
        server.route("/r/twice.png", {301, {}, {}, "/r/moved.png"});
        server.route("/r/loop.png", {302, {}, {}, "/r/loop.png"});
        server.route("/r/tofile.png", {302, {}, {}, "file:///etc/hostname"});
        // The body is a real picture, so a downloader that ignored the missing target and saved
        // what it got would be caught.
        server.route("/r/noplace.png", {302, "text/html", HttpFixture::png(QSize(4, 4), Qt::green), {}});
        // The content type claims a picture but the bytes are HTML, so the header alone must not
        // be enough for success.
        server.route("/fake/cat.png", {200, "image/png", "<html><script>alert(1)</script></html>", {}});
        server.route("/empty/cat.png", {200, "image/png", {}, {}});
        server.route("/q/photo.png", {200, "image/png", cat, {}});
        server.route("/x/na%20me$!.png", {200, "image/png", cat, {}});
        server.route("/x/.png", {200, "image/png", cat, {}});
        server.route("/x/..%2F..%2Fserver.png", {200, "image/png", cat, {}});
        QVERIFY(ensureDataFolder());
    }

    // QTest runs this before each test and each data row, so every download starts without a
    // folder and has to create it.
    void init()
    {
        QDir(ADownloader::downloadFolderPath()).removeRecursively();
        // Removes a plain file of the same name, which fileThatCannotBeCreated() leaves behind if
        // it stops early. cleanPath() drops the trailing slash of the folder path, as the file's
        // name has none.
        QFile::remove(QDir::cleanPath(ADownloader::downloadFolderPath()));
    }

    void downloadsIntoItsOwnFolder()
    {
        const Outcome out = fetch(server.url(QStringLiteral("/pictures/cat.png")));
        QVERIFY(out.succeeded());
        QCOMPARE(out.file, ADownloader::downloadFolderPath() + QStringLiteral("cat.png"));
        QVERIFY(out.file.startsWith(dataFolderPath()));
        QFile f(out.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), cat);
        // The mask covers the group and other permission bits, so the folder must be open to its
        // owner alone.
        QCOMPARE(QFileInfo(ADownloader::downloadFolderPath()).permissions() & 0x0077, QFile::Permissions());
    }

    void sameAddressTwiceReplacesTheFile()
    {
        const Outcome first = fetch(server.url(QStringLiteral("/pictures/cat.png")));
        QVERIFY(first.succeeded());
        QFile f(first.file);
        // Spoils the first download on purpose. Without this, a second download that wrote nothing
        // would still find the right bytes.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("stale");
        f.close();
        const Outcome second = fetch(server.url(QStringLiteral("/pictures/cat.png")));
        QVERIFY(second.succeeded());
        QCOMPARE(second.file, first.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), cat);
    }

    void redirectsAreFollowed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The name comes from the address that was asked for, not from the redirect target: the
        // bytes are those of cat.png, but the file is called moved.png.
        QTest::newRow("one redirect") << "/r/moved.png" << "moved.png";
        QTest::newRow("two redirects") << "/r/twice.png" << "twice.png";
    }
    void redirectsAreFollowed()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const Outcome out = fetch(server.url(path));
        QVERIFY(out.succeeded());
        QCOMPARE(QFileInfo(out.file).fileName(), name);
        QFile f(out.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), cat);   // the picture, never the redirect's page
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/missing/cat.png";
        QTest::newRow("not an image") << "/fake/cat.png";
        QTest::newRow("empty body") << "/empty/cat.png";
        QTest::newRow("redirect loop") << "/r/loop.png";
        QTest::newRow("redirect to a local file") << "/r/tofile.png";
        QTest::newRow("redirect without a target") << "/r/noplace.png";
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, path);
        const Outcome out = fetch(server.url(path));
        QVERIFY(out.refused());
        // Hidden and System make the listing include dot files and broken links, so a leftover
        // temporary file counts as a failure too. A folder that was never created also gives an
        // empty list.
        QCOMPARE(QDir(ADownloader::downloadFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
    }

    void httpsNeverFallsBackToHttp()
    {
        QSslCertificate certificate;
        QSslKey key;
        if (!QSslSocket::supportsSsl() || !HttpFixture::makeCertificate(&certificate, &key))
            QSKIP("no TLS here to serve https with");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // fetch() has no way to hand over a certificate, so it is added to the process-wide
        // default, which must happen before the first https request.
        config.setCaCertificates(config.caCertificates() << certificate);
        QSslConfiguration::setDefaultConfiguration(config);
        HttpFixture secure(certificate, key);
        QVERIFY(secure.isListening());
        const QByteArray plainCat = server.url(QStringLiteral("/pictures/cat.png")).toUtf8();
        secure.route("/s/cat.png", {200, "image/png", cat, {}});
        secure.route("/s/moved.png", {302, {}, {}, "/s/cat.png"});
        secure.route("/s/down.png", {302, {}, {}, plainCat});
        // Goes to another https address first and then down to http, so the scheme has to be
        // checked at each hop and not just for the first redirect.
        secure.route("/s/later.png", {301, {}, {}, "/s/down.png"});
        server.route("/r/up.png", {302, {}, {}, secure.url(QStringLiteral("/s/cat.png")).toUtf8()});

        // Over https, within https, and up from http to https.
        for (const QString &address : {secure.url(QStringLiteral("/s/cat.png")),
                                       secure.url(QStringLiteral("/s/moved.png")),
                                       server.url(QStringLiteral("/r/up.png"))}) {
            const Outcome out = fetch(address);
            QVERIFY2(out.succeeded(), qPrintable(address));
            QFile f(out.file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), cat);
        }

        // Down to http, at once or after an https hop: never asked for.
        QDir(ADownloader::downloadFolderPath()).removeRecursively();
        // Counted after the successful downloads, since the upgrade from http also used the plain
        // server. An unchanged count for this path proves that the http target was not requested,
        // which a mere failed download would not.
        const int plainRequests = server.requests("/pictures/cat.png");
        for (const QString &address : {secure.url(QStringLiteral("/s/down.png")),
                                       secure.url(QStringLiteral("/s/later.png"))}) {
            QVERIFY2(fetch(address).refused(), qPrintable(address));
        }
        QCOMPARE(server.requests("/pictures/cat.png"), plainRequests);
        QCOMPARE(QDir(ADownloader::downloadFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList());
    }

    void fileThatCannotBeCreated()
    {
        // The downloads folder's name is taken by a plain file: the drop must
        // still end (the page would otherwise wait forever), without asking.
        QFile blocker(QDir::cleanPath(ADownloader::downloadFolderPath()));
        // init() has just removed the folder, so its name is free for this file.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const int before = server.totalRequests();
        const Outcome out = fetch(server.url(QStringLiteral("/pictures/cat.png")));
        QVERIFY(out.refused());
        // The folder problem must be noticed before anything is sent to the server.
        QCOMPARE(server.totalRequests(), before);
        // Also shows that the downloader did not delete the file that was in its way.
        QVERIFY(blocker.remove());
    }

    void connectionRefused()
    {
        // Port 0 lets the system choose a free port. Closing the socket again leaves a port number
        // where nothing is expected to answer.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        const Outcome out = fetch(QStringLiteral("http://127.0.0.1:%1/pictures/cat.png").arg(port));
        QVERIFY(out.refused());
    }

    void refusedWithoutRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("ends in a slash") << "/pictures/";
        QTest::newRow("no image name") << "/pictures/cat.txt";
        QTest::newRow("settings file") << "/server.cfg";
        // Decoding and cutting at the last slash leaves server.cfg, which is refused for its
        // extension. The same path ending in server.png is accepted under the name server.png.
        QTest::newRow("escapes the folder") << "/x/..%2F..%2Fserver.cfg";
        // A decoded backslash leads to refusal, unlike a decoded slash, where the part after it is
        // used.
        QTest::newRow("backslash") << "/x/evil%5C..%5Ccat.png";
        QTest::newRow("colon") << "/x/c%3Acat.png";
        QTest::newRow("dot dot") << "/x/..";
        QTest::newRow("reserved name") << "/x/con";
        QTest::newRow("control character") << "/x/a%09b.png";
        QTest::newRow("file scheme") << "file:///tmp/cat.png";
        QTest::newRow("ftp scheme") << "ftp://127.0.0.1/cat.png";
        QTest::newRow("script") << "javascript:alert('x.png')";
        QTest::newRow("no address at all") << "";
    }
    void refusedWithoutRequest()
    {
        QFETCH(QString, address);
        // Rows that start with a slash are paths on the test server. The others, including the
        // empty one, are passed on as they are.
        const QString full = address.startsWith(QLatin1Char('/')) ? server.url(address) : address;
        const int before = server.totalRequests();
        // An empty name is how localNameFor() says no. The download must then agree with it: an
        // error, no file name and no request.
        QVERIFY(ADownloader::localNameFor(full).isEmpty());
        const Outcome out = fetch(full);
        QVERIFY(out.refused());
        QCOMPARE(server.totalRequests(), before);
    }

    void namesAreOurs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/pictures/cat.png" << "cat.png";
        QTest::newRow("query ignored") << "/q/photo.png?size=2&x=y" << "photo.png";
        // The address is decoded first, then the space, the dollar sign and the exclamation mark
        // each become an underscore: "na me$!" gives "na_me__".
        QTest::newRow("odd characters") << "/x/na%20me$!.png" << "na_me__.png";
        // Nothing stands before the extension, so "image" is put there and the result is not a
        // hidden file.
        QTest::newRow("hidden file") << "/x/.png" << "image.png";
        // The extension is lowered while the rest of the name keeps its case. This path has no
        // route and needs none, because the name is worked out without a request.
        QTest::newRow("upper-case extension") << "/x/Photo.JPG" << "Photo.jpg";
        QTest::newRow("decoded slashes") << "/x/..%2F..%2Fserver.png" << "server.png";
    }
    void namesAreOurs()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ADownloader::localNameFor(server.url(path)), name);
    }

    void hostileNameStaysInTheFolder()
    {
        const Outcome out = fetch(server.url(QStringLiteral("/x/..%2F..%2Fserver.png")));
        QVERIFY(out.succeeded());
        // absolutePath() has no trailing slash, but the download folder's path does, so one is
        // added before comparing.
        QCOMPARE(QFileInfo(out.file).absolutePath() + QLatin1Char('/'),
                 QFileInfo(ADownloader::downloadFolderPath()).absoluteFilePath());
        QVERIFY(!QFile::exists(dataFolderPath() + QStringLiteral("server.png")));
    }

    void neverWritesThroughALink()
    {
        const QString config = dataFolderPath() + QStringLiteral("server.cfg");
        QFile cfg(config);
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        cfg.write("host=example\n");
        cfg.close();
        // init() removed the folder, and the link needs it to exist.
        QVERIFY(QDir().mkpath(ADownloader::downloadFolderPath()));
        // Plants a link under the name the download will use. Writing to that name directly would
        // overwrite the settings file, so the link itself has to be replaced by a new file.
        QVERIFY(QFile::link(config, ADownloader::downloadFolderPath() + QStringLiteral("cat.png")));

        const Outcome out = fetch(server.url(QStringLiteral("/pictures/cat.png")));
        QVERIFY(out.succeeded());
        QVERIFY(!QFileInfo(out.file).isSymLink());
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QCOMPARE(cfg.readAll(), QByteArray("host=example\n"));

        // A failed download does not touch it either.
        QVERIFY(QFile::remove(out.file));
        // The finished download was removed first, because link() does not replace an existing
        // file.
        QVERIFY(QFile::link(config, out.file));
        QVERIFY(fetch(server.url(QStringLiteral("/fake/cat.png"))).refused());
        // The file is still open from the check above; closing and reopening it reads the contents
        // afresh from the start.
        cfg.close();
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QCOMPARE(cfg.readAll(), QByteArray("host=example\n"));
    }

private:
    // Shared by all tests, so routes stay registered and request counts keep growing. That is why
    // tests compare counts before and after instead of expecting fixed numbers.
    HttpFixture server;
    QByteArray cat;
};

QTEST_MAIN(TestDownloader)
#include "tst_canvas_downloader.moc"
