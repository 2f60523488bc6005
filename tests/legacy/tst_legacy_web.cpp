/*
 * Opens small pages in the web view held by a WWeb, from disk and from a local HTTP server, and
 * checks what each page managed to load. The data rows pair a page body with the text probe() must
 * return for either origin. The disk run comes first and proves that the body does reach its
 * target, so an empty result over HTTP means the load was refused and not that the page was
 * broken. Further tests cover redirects and pictures served over HTTP.
 */
#include <QtTest>

#include "../canvas/httpfixture.h"
#include "legacy/wweb.h"
#include "legacyfixture.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// Local files a page might reach for: a picture, a page and a script.
struct LocalFiles
{
    LocalFiles()
    {
        folder = testFolder(QStringLiteral("local"));
        // The 12 pixel width is what the "picture" row expects from a local page.
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path(QStringLiteral("secret.png")), "PNG");
        write(QStringLiteral("secret.html"),
              "<html><head><title>secret</title></head><body>SECRET CONTENT</body></html>");
        write(QStringLiteral("secret.js"), "var secretValue = 42;");
    }
    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    QString url(const QString& name) const { return QUrl::fromLocalFile(path(name)).toString(); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString folder;
};

QByteArray pageWith(const QString& body)
{
    // The title "outer" tells this page from secret.html, whose title is "secret", when probe()
    // reads a navigation.
    return QStringLiteral("<html><head><title>outer</title></head><body>%1</body></html>").arg(body).toUtf8();
}

bool load(QWebView* view, const QUrl& url)
{
    // The spy is connected before the load starts, so that an early signal is not missed.
    QSignalSpy finished(view, &QWebView::loadFinished);
    view->load(url);
    // True means that loadFinished arrived within ten seconds, whatever success value it carried.
    return finished.wait(10000);
}

// What the page got of the local file, as text.
QString probe(QWebView* view, const QString& kind)
{
    QWebFrame* frame = view->page()->mainFrame();
    if (kind == QLatin1String("iframe")) {
        const QList<QWebFrame*> children = frame->childFrames();
        // A missing frame and a frame without text both read as an empty string.
        return children.isEmpty() ? QString() : children.first()->toPlainText();
    }
    // typeof gives "undefined" for a name never declared, where reading the name itself would
    // throw.
    if (kind == QLatin1String("script"))
        return frame->evaluateJavaScript(QStringLiteral("typeof secretValue")).toString();
    if (kind == QLatin1String("navigation"))
        return frame->title();
    // An image that did not load has a naturalWidth of 0. The page must hold an element with the
    // id i.
    return frame->evaluateJavaScript(QStringLiteral("String(document.getElementById('i').naturalWidth)"))
        .toString();
}

}

// The page's view is the web view module's.
QWebView* viewOf(const WWeb& page)
{
    // Null if the widget is not a QWebView; build() checks for that, the other tests rely on it.
    return qobject_cast<QWebView*>(page.webView());
}

class TestWeb : public QObject
{
    Q_OBJECT
private slots:
    void build();
    void remotePageReachesNoLocalFile_data();
    void remotePageReachesNoLocalFile();
    void remoteRedirectToALocalFile();
    void remotePageStillLoadsFromTheWeb();
};

void TestWeb::build()
{
    WWeb page;
    QVERIFY(viewOf(page));
    auto* layout = qobject_cast<QVBoxLayout*>(page.layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 1);
    QCOMPARE(layout->itemAt(0)->widget(), page.webView());
    QCOMPARE(page.webView()->parentWidget(), &page);
    QVERIFY(viewOf(page)->url().isEmpty());
    QWebSettings* settings = viewOf(page)->settings();
    QVERIFY(!settings->testAttribute(QWebSettings::PluginsEnabled));
    QVERIFY(!settings->testAttribute(QWebSettings::JavaEnabled));
    // With nothing loaded, the slot must leave the view without an address.
    page.onTakeSnapshot();
    QVERIFY(viewOf(page)->url().isEmpty());
}

void TestWeb::remotePageReachesNoLocalFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("local");
    // The rows keep addresses of files made by this instance. LocalFiles removes nothing when
    // destroyed, so it may go before the test runs.
    const LocalFiles files;
    QTest::newRow("picture") << "picture"
                             << QStringLiteral("<img id='i' src='%1'>").arg(files.url(QStringLiteral("secret.png")))
                             << "0" << "12";
    // Built-in resources are held to the same rule as files: 29 pixels wide from a local page, 0
    // from a web page.
    QTest::newRow("resource picture") << "picture"
                                      << QStringLiteral("<img id='i' src='qrc:/assets/sync.png'>")
                                      << "0" << "29";
    QTest::newRow("frame") << "iframe"
                           << QStringLiteral("<iframe src='%1'></iframe>").arg(files.url(QStringLiteral("secret.html")))
                           << "" << "SECRET CONTENT";
    QTest::newRow("script") << "script"
                            << QStringLiteral("<script src='%1'></script>").arg(files.url(QStringLiteral("secret.js")))
                            << "undefined" << "number";
    QTest::newRow("navigation") << "navigation"
                                << QStringLiteral("<script>location.href = '%1';</script>")
                                       .arg(files.url(QStringLiteral("secret.html")))
                                << "outer" << "secret";
}

// The same page reaches the local file when it is itself local, and does
// not when it comes from the web.
void TestWeb::remotePageReachesNoLocalFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, body);
    QFETCH(QString, remote);
    QFETCH(QString, local);
    const LocalFiles files;
    files.write(QStringLiteral("outer.html"), pageWith(body));

    {
        WWeb page;
        QVERIFY(load(viewOf(page), QUrl::fromLocalFile(files.path(QStringLiteral("outer.html")))));
        // Retried, because a script's navigation can still be under way when the outer page
        // reports that it finished.
        QTRY_COMPARE(probe(viewOf(page), kind), local);
    }

    HttpFixture server;
    QVERIFY(server.isListening());
    server.route("/outer.html", {200, "text/html", pageWith(body), {}});
    WWeb page;
    QVERIFY(load(viewOf(page), QUrl(server.url(QStringLiteral("/outer.html")))));
    // Time for a load or a navigation that should not happen.
    QTest::qWait(300);
    // Nothing having got through is already true at the start, so this comparison means something
    // only after the wait.
    QCOMPARE(probe(viewOf(page), kind), remote);
    QVERIFY(viewOf(page)->url().scheme().startsWith(QLatin1String("http")));
}

void TestWeb::remoteRedirectToALocalFile()
{
    const LocalFiles files;
    HttpFixture server;
    server.route("/go", {302, "text/html", QByteArray(), files.url(QStringLiteral("secret.html")).toUtf8()});
    server.route("/outer.html",
                 {200, "text/html", pageWith(QStringLiteral("<iframe src='/go'></iframe>")), {}});
    WWeb page;
    // The main frame belongs to the page and stays the same object across both loads.
    QWebFrame* frame = viewOf(page)->page()->mainFrame();
    // The result is ignored, since a refused redirect may end in any way as long as the text does
    // not appear.
    load(viewOf(page), QUrl(server.url(QStringLiteral("/go"))));
    QTest::qWait(300);
    QVERIFY(!frame->toPlainText().contains(QLatin1String("SECRET")));
    QVERIFY(load(viewOf(page), QUrl(server.url(QStringLiteral("/outer.html")))));
    QTest::qWait(300);
    QCOMPARE(probe(viewOf(page), QStringLiteral("iframe")), QString());
}

// Guards the other side of the rule: a view that refused every load would pass the tests above.
void TestWeb::remotePageStillLoadsFromTheWeb()
{
    HttpFixture server;
    // A width of 7 differs from both the 0 of a failed image and the 12 of the local picture.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.route("/pic.png", {200, "image/png", png, {}});
    server.route("/outer.html",
                 {200, "text/html", pageWith(QStringLiteral("<img id='i' src='/pic.png'>")), {}});
    WWeb page;
    QVERIFY(load(viewOf(page), QUrl(server.url(QStringLiteral("/outer.html")))));
    QTRY_COMPARE(probe(viewOf(page), QStringLiteral("picture")), QStringLiteral("7"));
}

QTEST_MAIN(TestWeb)
#include "tst_legacy_web.moc"
