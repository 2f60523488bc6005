// The picture named at start, read ahead on a worker: the window gets what
// reading it then would have given, with the same lines in the log.
#include <QtTest>

#include <QGuiApplication>
#include <QScreen>

#include "app/asession.h"
#include "app/uiutils.h"
#include "app/utils.h"
#include "document/dfiledocument.h"
#include "mainwindow/firstpicture.h"

namespace {

QString savedPicture(const QTemporaryDir &dir, const QString &name, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString path = dir.filePath(name);
    return picture.save(path, "PNG") ? path : QString();
}

QStringList logLines()
{
    QFile log(logFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestFirstPicture : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ASession::resetForTesting();
        ensureDataFolder();
        QFile::remove(logFilePath());
    }

    void readAheadGivesWhatReadingNowWould_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(300, 200);
        // Larger than twice the screen: brought down as the window would.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("past twice the screen") << QSize(screen.width() * 2 + 400, screen.height());
    }
    void readAheadGivesWhatReadingNowWould()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = savedPicture(dir, QStringLiteral("first.png"), size);
        QVERIFY(!path.isEmpty());

        QPixmap now = DFileDocument::openImageFile(path);
        limitPixmapToDesktop(now);
        const QStringList nowLog = logLines();
        QFile::remove(logFilePath());

        ASession::setFileToOpen(path);
        FirstPicture::startReading();
        QPixmap ahead = FirstPicture::take(path);
        QCOMPARE(logLines(), nowLog);
        limitPixmapToDesktop(ahead);
        QCOMPARE(ahead.size(), now.size());
        QCOMPARE(ahead.toImage(), now.toImage());
    }

    // Another path, or a second ask, is read then and there.
    void otherPathsAreReadNow()
    {
        QTemporaryDir dir;
        const QString first = savedPicture(dir, QStringLiteral("a.png"), QSize(40, 30));
        const QString other = savedPicture(dir, QStringLiteral("b.png"), QSize(50, 20));
        ASession::setFileToOpen(first);
        FirstPicture::startReading();
        QCOMPARE(FirstPicture::take(other).size(), QSize(50, 20));
        QCOMPARE(FirstPicture::take(first).size(), QSize(40, 30));
        QCOMPARE(FirstPicture::take(first).size(), QSize(40, 30));
    }

    // Started by the desktop note application the file is a document, and
    // a missing file is nothing to read.
    void nothingReadAheadWhenNotAPicture()
    {
        QTemporaryDir dir;
        const QString path = savedPicture(dir, QStringLiteral("c.png"), QSize(10, 10));
        ASession::setFileToOpen(path);
        ASession::setLaunchedByApp();
        FirstPicture::startReading();
        QVERIFY(!logLines().join(QLatin1Char(' ')).contains(QLatin1String("Open file name")));
        QCOMPARE(FirstPicture::take(path).size(), QSize(10, 10));
        ASession::resetForTesting();
        ASession::setFileToOpen(dir.filePath(QStringLiteral("missing.png")));
        FirstPicture::startReading();
        QVERIFY(FirstPicture::take(dir.filePath(QStringLiteral("missing.png"))).isNull());
    }
};

QTEST_MAIN(TestFirstPicture)
#include "tst_mainwindow_firstpicture.moc"
