// The pictures a document file stores, checked by readers other than ours:
// the rendered picture of the PNG form is deflated yet lossless, and a
// reopened document saved again keeps its tree and its background's pixels.
#include "docfixtures.h"
#include "tests/support/pictures.h"

#include "app/appsettings.h"
#include "document/dfiledocument.h"
#include "document/pngwriter.h"
#include "document/storedpicture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage rgba(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage translucentPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x % 256, (x * y) % 256, y % 256, (x + 2 * y) % 256));
    return image;
}

} // namespace

class TestDocumentStored : public QObject
{
    Q_OBJECT
private slots:
    void init() { AppSettings::resetForTesting(); }
    void renderedPictureIsLossless_data();
    void renderedPictureIsLossless();
    void savedAgainReadsBackTheSame_data();
    void savedAgainReadsBackTheSame();
};

void TestDocumentStored::renderedPictureIsLossless_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("screenshot") << testpictures::screenshotImage(640, 400);
    QTest::newRow("photo") << testpictures::photoImage(640, 400);
    QTest::newRow("translucent") << translucentPicture(300, 200);
    QTest::newRow("one pixel") << testpictures::photoImage(1, 1);
}

void TestDocumentStored::renderedPictureIsLossless()
{
    QFETCH(QImage, picture);
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.png");
    // What the page hands over is a pixmap; its pixels are the ones to keep.
    const QPixmap rendered = QPixmap::fromImage(picture);
    {
        DBrovix* doc = new DBrovix(nullptr, doGivenPicture, nullptr);
        doc->bounds = QRectF(QPointF(0, 0), picture.size());
        DFileDocument file(doc, path);
        file.setPixmap(rendered);
        QVERIFY(file.save());
        doc->clearElements();
    }
    // The picture is compressed, not stored as it is.
    const qint64 raw = qint64(picture.width()) * picture.height() * (picture.hasAlphaChannel() ? 4 : 3);
    if (raw > 100000)
        QVERIFY(QFileInfo(path).size() < raw * 3 / 4);
    // The standard decoder gets every pixel back...
    QImage decoded;
    QVERIFY(decoded.load(path, "PNG"));
    QCOMPARE(rgba(decoded), rgba(rendered.toImage()));
    // ...and a checker of its own finds every chunk sound.
    if (!QStandardPaths::findExecutable("pngcheck").isEmpty())
        QCOMPARE(QProcess::execute("pngcheck", {"-q", path}), 0);
}

void TestDocumentStored::savedAgainReadsBackTheSame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPixmap>("background");
    QTest::newRow("jpeg, photo") << "doc.jpg" << testpictures::photo(400, 300);
    QTest::newRow("jpeg, screenshot") << "doc.jpg" << testpictures::screenshot(400, 300);
    QTest::newRow("png, photo") << "doc.png" << testpictures::photo(400, 300);
    QTest::newRow("png, screenshot") << "doc.png" << testpictures::screenshot(400, 300);
}

void TestDocumentStored::savedAgainReadsBackTheSame()
{
    QFETCH(QString, name);
    QFETCH(QPixmap, background);
    QTemporaryDir dir;
    const QString first = dir.filePath("first-" + name);
    const QString second = dir.filePath("second-" + name);
    QByteArray tree;
    {
        auto* doc = new DBrovix(nullptr, doGivenPicture, &background);
        addEveryKind(*doc);
        DFileDocument file(doc, first);
        file.setPixmap(background);
        QVERIFY(file.save());
        tree = doc->domJson(QUuid());
        doc->clearElements();
    }
    QImage firstPixels;
    QByteArray firstStored;
    {
        DFileDocument reopened(first);
        DBrovix* doc = reopened.document();
        QVERIFY(doc && doc->hasBackground() && !doc->readFailed());
        QCOMPARE(doc->domJson(QUuid()), tree);
        firstPixels = rgba(doc->background()->pixmap.toImage());
        firstStored = doc->backgroundResource(QUuid()).mid(16);
        // The stored form is the one the rules give.
        const QImage plain = background.toImage();
        QCOMPARE(firstStored, encodeStoredPicture(plain));
        if (firstStored.startsWith("\x89PNG"))
            QCOMPARE(firstPixels, rgba(plain));
        DFileDocument again(doc, second);
        again.setPixmap(background);
        QVERIFY(again.save());
        again.releaseDocument();
    }
    DFileDocument back(second);
    DBrovix* doc = back.document();
    QVERIFY(doc && doc->hasBackground() && !doc->readFailed());
    QCOMPARE(doc->domJson(QUuid()), tree);
    // The background goes out as it came in: no second JPEG pass.
    QCOMPARE(doc->backgroundResource(QUuid()).mid(16), firstStored);
    QCOMPARE(rgba(doc->background()->pixmap.toImage()), firstPixels);
}

QTEST_MAIN(TestDocumentStored)
#include "tst_document_stored.moc"
