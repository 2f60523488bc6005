// The pictures a document file stores, checked by readers other than ours:
// the rendered picture of the PNG form is deflated yet lossless, and a
// reopened document saved again keeps its tree and its background's pixels.
// Between saves the stored form waits in an unnamed file of our own and is
// read back unchanged; where no such file can be written, saves go on alike.
#include "docfixtures.h"
#include "tests/support/pictures.h"

#include "app/appsettings.h"
#include "app/utils.h"
#include "document/dfilecontent.h"
#include "document/dfiledocument.h"
#include "document/pngwriter.h"
#include "document/storedpicture.h"
#include "tests/support/privatemounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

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

// The descriptors of the files without a name this process holds open in
// the folder.
QStringList unnamedFileDescriptorsIn(const QString& folder)
{
    // Bytes read from a file are set aside on a worker.
    QThreadPool::globalInstance()->waitForDone();
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    QStringList found;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(prefix) && target.endsWith(QLatin1String(" (deleted)")))
            found << fd;
    }
    return found;
}

int unnamedFilesIn(const QString& folder)
{
    return unnamedFileDescriptorsIn(folder).size();
}

struct SavedDocument
{
    QByteArray tree;
    QByteArray stored;
    QImage rendered;
    qint64 size = 0;
};

// What a saved document holds, read back; the background's identifier,
// new at each save, left out.
SavedDocument readBack(const QString& path)
{
    SavedDocument saved;
    DFileDocument file(path);
    DBrovix* doc = file.document();
    if (!doc || !doc->hasBackground() || doc->readFailed())
        return saved;
    saved.tree = doc->domJson(QUuid());
    saved.stored = doc->backgroundResource(QUuid()).mid(16);
    saved.rendered = rgba(QImage(path));
    saved.size = QFileInfo(path).size();
    doc->clearElements();
    return saved;
}

void compareSaved(const SavedDocument& a, const SavedDocument& b)
{
    QVERIFY(!a.tree.isEmpty() && !a.stored.isEmpty() && !a.rendered.isNull());
    QCOMPARE(a.tree, b.tree);
    QCOMPARE(a.stored, b.stored);
    QCOMPARE(a.rendered, b.rendered);
    QCOMPARE(a.size, b.size);
}

// Saves one document with a background and marks twice, under two names.
bool saveTwice(const QPixmap& background, const QString& first, const QString& second)
{
    auto* doc = new DBrovix(nullptr, doGivenPicture, &background);
    addEveryKind(*doc);
    DFileDocument file(doc, first);
    file.setPixmap(background);
    bool ok = file.save();
    DFileDocument again(doc, second);
    again.setPixmap(background);
    ok = again.save() && ok;
    again.releaseDocument();
    doc->clearElements();
    return ok;
}

} // namespace

class TestDocumentStored : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { AppSettings::resetForTesting(); }
    void renderedPictureIsLossless_data();
    void renderedPictureIsLossless();
    void savedAgainReadsBackTheSame_data();
    void savedAgainReadsBackTheSame();
    void setAsideBytesReadBackTheSame_data();
    void setAsideBytesReadBackTheSame();
    void bytesReadFromAFileAreSetAsideToo();
    void manyPicturesLeaveDescriptorsFree();
    void storedFormThatCannotBeReadBackFailsTheSave();
    void savedAfterSettingAsideIsTheSame_data();
    void savedAfterSettingAsideIsTheSame();
    void savesWhereNothingCanBeSetAside_data();
    void savesWhereNothingCanBeSetAside();

private:
    std::unique_ptr<PrivateMount> m_dataDisk;
};

void TestDocumentStored::initTestCase()
{
    // The data folder on a disk of its own that takes files without a name,
    // whatever the disk under the test's folders.
    QVERIFY(ensureDataFolder());
    if (PrivateMount::available()) {
        m_dataDisk.reset(PrivateMount::smallDisk(dataFolderPath(), 64 * 1024));
        QVERIFY(m_dataDisk);
        QVERIFY(ensureDataFolder());
    }
}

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

void TestDocumentStored::setAsideBytesReadBackTheSame_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::newRow("photo") << testpictures::photoImage(640, 400);
    QTest::newRow("screenshot") << testpictures::screenshotImage(640, 400);
    QTest::newRow("translucent") << translucentPicture(300, 200);
}

void TestDocumentStored::setAsideBytesReadBackTheSame()
{
    QFETCH(QImage, picture);
    QVERIFY(ensureDataFolder());
    const QString folder = dataFolderPath();
    const int open = unnamedFilesIn(folder);
    const QByteArray expected = encodeStoredPicture(picture);
    {
        StoredPicture stored(picture);
        const QByteArray first = stored.bytes();
        QCOMPARE(first, expected);
        QCOMPARE(unnamedFilesIn(folder), open + 1);
        // Read back from the file rather than held: a buffer of its own.
        const QByteArray again = stored.bytes();
        QVERIFY(again.constData() != first.constData());
        QCOMPARE(again, expected);
        QCOMPARE(stored.bytes(), expected);
    }
    QCOMPARE(unnamedFilesIn(folder), open);
}

void TestDocumentStored::bytesReadFromAFileAreSetAsideToo()
{
    QVERIFY(ensureDataFolder());
    const QString folder = dataFolderPath();
    const int open = unnamedFilesIn(folder);
    const QImage picture = testpictures::photoImage(400, 300);
    const QByteArray kept = encodeStoredPicture(picture);
    std::shared_ptr<StoredPicture> stored = StoredPicture::fromBytes(kept, picture);
    QVERIFY(stored->isEncoded());
    QCOMPARE(unnamedFilesIn(folder), open + 1);
    const QByteArray back = stored->bytes();
    QVERIFY(back.constData() != kept.constData());
    QCOMPARE(back, kept);
    stored.reset();
    QCOMPARE(unnamedFilesIn(folder), open);
}

void TestDocumentStored::manyPicturesLeaveDescriptorsFree()
{
    // A document of hundreds of pasted pictures: past a bound the stored
    // forms stay in memory, and each still gives its own bytes.
    QVERIFY(ensureDataFolder());
    const QString folder = dataFolderPath();
    const int open = unnamedFilesIn(folder);
    std::vector<std::unique_ptr<StoredPicture>> pictures;
    std::vector<QByteArray> expected;
    for (int i = 0; i < 300; ++i) {
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i % 360, 200, 100 + i % 150));
        expected.push_back(encodeStoredPicture(picture));
        pictures.push_back(std::make_unique<StoredPicture>(picture));
        QCOMPARE(pictures.back()->bytes(), expected.back());
    }
    const int held = unnamedFilesIn(folder) - open;
    QVERIFY2(held > 0 && held <= 64, qPrintable(QString::number(held)));
    for (size_t i = 0; i < pictures.size(); ++i)
        QCOMPARE(pictures[i]->bytes(), expected[i]);
    pictures.clear();
    QCOMPARE(unnamedFilesIn(folder), open);
    // The bound is counted down again: a new picture is set aside.
    StoredPicture later(testpictures::photoImage(64, 48));
    later.bytes();
    QCOMPARE(unnamedFilesIn(folder), open + 1);
}

void TestDocumentStored::storedFormThatCannotBeReadBackFailsTheSave()
{
    // The set-aside file gives nothing back (its descriptor now reads an
    // empty device) and the picture went with the document's change: the
    // save writes no file rather than one without its background.
    QVERIFY(ensureDataFolder());
    const QString folder = dataFolderPath();
    const QStringList before = unnamedFileDescriptorsIn(folder);
    auto stored = std::make_shared<StoredPicture>(testpictures::photoImage(320, 200));
    DFileContent content;
    content.rendered = testpictures::photoImage(320, 200);
    content.background = stored;
    content.backgroundUuid = QUuid::createUuid();
    QVERIFY(!content.bytes(false).isEmpty());
    QStringList added = unnamedFileDescriptorsIn(folder);
    for (const QString &fd : before)
        added.removeAll(fd);
    QCOMPARE(added.size(), 1);
    const int empty = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    QVERIFY(empty >= 0);
    QVERIFY(::dup2(empty, added.first().toInt()) >= 0);
    ::close(empty);

    QVERIFY(content.bytes(false).isEmpty());
    QVERIFY(content.bytes(true).isEmpty());
    QVERIFY(stored->isLost());
}

void TestDocumentStored::savedAfterSettingAsideIsTheSame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPixmap>("background");
    QTest::newRow("jpeg, photo") << "doc.jpg" << testpictures::photo(400, 300);
    QTest::newRow("png, screenshot") << "doc.png" << testpictures::screenshot(400, 300);
}

void TestDocumentStored::savedAfterSettingAsideIsTheSame()
{
    QFETCH(QString, name);
    QFETCH(QPixmap, background);
    QVERIFY(ensureDataFolder());
    QTemporaryDir dir;
    const QString first = dir.filePath("first-" + name);
    const QString second = dir.filePath("second-" + name);
    // The first save encodes and sets the stored form aside, the second
    // reads it back.
    QVERIFY(saveTwice(background, first, second));
    compareSaved(readBack(first), readBack(second));
    QCOMPARE(readBack(second).stored, encodeStoredPicture(background.toImage()));
}

void TestDocumentStored::savesWhereNothingCanBeSetAside_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("tempTakesIt");
    QTest::newRow("both folders read-only") << false << false;
    QTest::newRow("both folders full") << true << false;
    QTest::newRow("data folder read-only") << false << true;
    QTest::newRow("data folder full") << true << true;
}

void TestDocumentStored::savesWhereNothingCanBeSetAside()
{
    QFETCH(bool, full);
    QFETCH(bool, tempTakesIt);
    QVERIFY2(PrivateMount::available(), PrivateMount::unavailableReason());
    QVERIFY(ensureDataFolder());
    const QString dataFolder = QDir(dataFolderPath()).canonicalPath();
    QTemporaryDir dir;
    const QString temp = dir.filePath("temp");
    QVERIFY(QDir().mkpath(temp));
    std::vector<std::unique_ptr<PrivateMount>> mounts;
    if (tempTakesIt) {
        mounts.emplace_back(PrivateMount::smallDisk(temp, 64 * 1024));
        QVERIFY(mounts.back());
    }
    struct TempFolder
    {
        explicit TempFolder(const QString& path) : old(qgetenv("TMPDIR"))
        {
            qputenv("TMPDIR", QFile::encodeName(path));
        }
        ~TempFolder() { qputenv("TMPDIR", old); }
        const QByteArray old;
    } tempFolder(temp);
    const QPixmap background = testpictures::photo(400, 300);
    const QImage picture = background.toImage();
    // Made where setting aside works, to compare with.
    QVERIFY(saveTwice(background, dir.filePath("plain-1.jpg"), dir.filePath("plain-2.jpg")));
    const SavedDocument plain = readBack(dir.filePath("plain-1.jpg"));
    const int openInData = unnamedFilesIn(dataFolder);
    const int openInTemp = unnamedFilesIn(temp);

    QStringList failing{dataFolder};
    if (!tempTakesIt)
        failing << temp;
    for (const QString& folder : failing) {
        mounts.emplace_back(full ? PrivateMount::smallDisk(folder, 64) : PrivateMount::readOnly(folder));
        QVERIFY(mounts.back());
        if (full)
            QVERIFY(mounts.back()->fill());
    }
    {
        StoredPicture stored(picture);
        QCOMPARE(stored.bytes(), encodeStoredPicture(picture));
        QCOMPARE(unnamedFilesIn(dataFolder), openInData);
        QCOMPARE(unnamedFilesIn(temp), openInTemp + (tempTakesIt ? 1 : 0));
        QCOMPARE(stored.bytes(), encodeStoredPicture(picture));
    }
    const QString first = dir.filePath("first.jpg");
    const QString second = dir.filePath("second.jpg");
    QVERIFY(saveTwice(background, first, second));
    mounts.clear();
    // The same document saved twice, and the same bytes as where the stored
    // form could be set aside (the marks' identifiers aside).
    const SavedDocument once = readBack(first);
    compareSaved(once, readBack(second));
    QCOMPARE(once.stored, plain.stored);
    QCOMPARE(once.rendered, plain.rendered);
    QCOMPARE(once.size, plain.size);
}

QTEST_MAIN(TestDocumentStored)
#include "tst_document_stored.moc"
