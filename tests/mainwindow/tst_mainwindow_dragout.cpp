/*
 * Checks the drag-out tab of the main window, partly by direct calls and simulated clicks, partly
 * by whole drags with a real pointer. In the whole drags a separate xdotool process moves the
 * pointer while the test keeps its event loop turning, and the tab's dragStarting and dragEnding
 * signals mark the course of the drag. Where a drop is wanted, a small widget in the same process
 * records it. The tests that call offeredFile() first make their own document the current one and
 * clear it at the end, because that state is shared by the whole program.
 */
#include <QtTest>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>

#include "app/utils.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/wdragbrovix.h"
#include "mwfixture.h"

namespace {

// A window that takes file drops and remembers what arrived.
class DropTarget : public QWidget
{
public:
    DropTarget()
    {
        setAcceptDrops(true);
        setWindowFlags(Qt::FramelessWindowHint);
        // Covers x 20 to 179 and y 20 to 139, so the centre used as the drop point is (99, 79)
        // when the window lands where asked.
        setGeometry(20, 20, 160, 120);
    }
    QList<QUrl> urls;
    QStringList formats;
    int drops = 0;

protected:
    // Qt sends moves and the drop only after an accepted enter, so data without URLs is turned
    // away here and the move handler need not look again.
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        // Copied inside the handler, since the mime data belongs to the drag and not to this
        // widget.
        urls = event->mimeData()->urls();
        formats = event->mimeData()->formats();
        ++drops;
        event->acceptProposedAction();
    }
};

// Runs a pointer gesture on the X server without waiting for it, so that
// the drag's own event loop can take it.
QProcess *gesture(QObject *parent, const QStringList &steps)
{
    // The parent owns the process, so it lives on after the calling function returns.
    auto *process = new QProcess(parent);
    process->start(QStringLiteral("xdotool"), steps);
    return process;
}

// Builds one chained xdotool command in global screen coordinates. The sleeps give the event loop
// time to handle each step before the next arrives.
QStringList dragSteps(const QPoint &from, const QPoint &to, bool cancel)
{
    auto at = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    QStringList steps;
    steps << "mousemove" << at(from) << "sleep" << "0.3" << "mousedown" << "1" << "sleep" << "0.3";
    steps << "mousemove" << at(from + QPoint(8, -8)) << "sleep" << "0.2";
    // Passing through the midpoint gives the drag a path instead of one jump. From (500, 10) to
    // (99, 79) this is (300, 45), as QPoint rounds the halves.
    steps << "mousemove" << at((from + to) / 2) << "sleep" << "0.2";
    steps << "mousemove" << at(to) << "sleep" << "0.3";
    // A last nudge gives the target one more move before the release and stays well within its
    // area.
    steps << "mousemove" << at(to + QPoint(3, 3)) << "sleep" << "0.3";
    // Escape comes while the button is still down, so the drag is already cancelled when the
    // release follows.
    if (cancel)
        steps << "key" << "Escape" << "sleep" << "0.3";
    steps << "mouseup" << "1";
    return steps;
}

// An existing file of that name is replaced. The content is flushed when the QFile goes out of
// scope, so the returned path can be read at once.
QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = QDir(qEnvironmentVariable("BROVIX_TEST_TMP", QDir::tempPath())).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

}

class TestDragOut : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order declared and takes a test's rows from the slot of the
    // same name ending in _data.
    void sizeText_data();
    void sizeText();
    void dragPicture();
    void mimeDataCarriesOnlyTheUrl();
    void tabLooks();
    void noDragWithoutFile_data();
    void noDragWithoutFile();
    void rightButtonStartsNothing();
    void dragDeliversDocumentFile();
    void cancelledDragShowsWindowAgain();
};

void TestDragOut::sizeText_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << QSizeF(800, 600) << "(800x600)";
    // Each side is rounded by itself: 800.5 becomes 801 while 600.4 becomes 600.
    QTest::newRow("halves up") << QSizeF(800.5, 600.4) << "(801x600)";
    QTest::newRow("small") << QSizeF(0.5, 1.49) << "(1x1)";
    QTest::newRow("large") << QSizeF(12000, 9999.5) << "(12000x10000)";
}

void TestDragOut::sizeText()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, text);
    QCOMPARE(WDragBrovix::sizeTextFor(size), text);

    // The tab shows the bounds of the document it was given.
    DBrovix doc(nullptr, doBlank, nullptr);
    // The corner is moved off the origin so that the text must come from the size. Taken from the
    // far corner, the first row would read 803x604.
    doc.bounds = QRectF(QPointF(3, 4), size);
    WDragBrovix tab;
    tab.canvasWasShown(nullptr, &doc);
    QCOMPARE(tab.sizeText(), text);
    QVERIFY(tab.isVisible());
    tab.canvasWasHidden();
    QVERIFY(tab.isHidden());
}

void TestDragOut::dragPicture()
{
    // Scaled to a height of 150 this shrinks by 8, so the width must go from 400 to 50.
    QPixmap tall(400, 1200);
    tall.fill(QColor(255, 0, 0));
    const QPixmap shown = WDragBrovix::dragPixmap(tall);
    QCOMPARE(shown.height(), 150);
    QCOMPARE(shown.width(), 50);
    // The middle pixel, away from the edges. Half of 255 plus half of a grey near 127 gives about
    // 191 for red, and half of that grey alone gives about 63 for green and blue. The margin of 2
    // allows for rounding.
    const QColor c = shown.toImage().pixelColor(25, 75);
    // Red under half-transparent grey.
    QVERIFY(qAbs(c.red() - 191) <= 2);
    QVERIFY(qAbs(c.green() - 63) <= 2);
    QVERIFY(qAbs(c.blue() - 63) <= 2);
    QVERIFY(WDragBrovix::dragPixmap(QPixmap()).isNull());
}

void TestDragOut::mimeDataCarriesOnlyTheUrl()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("some folder")));
    // The space and the # both need encoding in a URL. An unencoded # would begin a fragment and
    // cut the path off after "doc ".
    const QString path = dir.filePath(QStringLiteral("some folder/doc #1.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\xff\xd8\xff") == 3);
    // Closed first, so the bytes are on disk and not in the buffer of QFile.
    file.close();
    // No QDrag takes the data over here, so the test has to delete it.
    std::unique_ptr<QMimeData> data(WDragBrovix::mimeDataFor(path));
    QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(data->urls().first().toLocalFile(), path);
    // Compares the whole list, so an extra format such as plain text or an image would fail.
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/uri-list")});
    // A file that is not there (a failed write) is handed to no one.
    std::unique_ptr<QMimeData> missing(WDragBrovix::mimeDataFor(path + QStringLiteral(".gone")));
    QVERIFY(missing->urls().isEmpty());
}

void TestDragOut::tabLooks()
{
    WDragBrovix tab;
    QVERIFY(tab.isHidden());
    QVERIFY(tab.windowFlags() & Qt::Tool);
    QVERIFY(tab.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tab.height(), 30);
    QVERIFY(tab.width() >= 230);
    bool titled = false;
    for (QLabel *label : tab.findChildren<QLabel *>())
        titled = titled || label->text() == QStringLiteral("Drag Me");
    QVERIFY(titled);

    // No compositor runs on the test server: the tab is cut to its shape.
    const QRegion shape = tab.mask();
    // Checked first because a widget without a mask returns an empty region, which would pass both
    // corner checks below.
    QVERIFY(!shape.isEmpty());
    QVERIFY(shape.contains(QPoint(tab.width() / 2, 15)));
    QVERIFY(!shape.contains(QPoint(0, tab.height() - 1)));
    QVERIFY(!shape.contains(QPoint(tab.width() - 1, tab.height() - 1)));

    const QString folder = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (!folder.isEmpty())
        tab.grab().save(QDir(folder).filePath(QStringLiteral("dragout_tab.png")));
}

void TestDragOut::noDragWithoutFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("no path") << QString();
    QTest::newRow("missing") << QStringLiteral("/nonexistent/folder/doc.jpg");
    QTest::newRow("empty file") << writeFile(QStringLiteral("empty.jpg"), QByteArray());
}

void TestDragOut::noDragWithoutFile()
{
    QFETCH(QString, path);
    // Each row gives a path with nothing to offer: none at all, one that does not exist, or a file
    // of zero bytes.
    DFileDocument fileDocument(new DBrovix(nullptr, doBlank, nullptr), path);
    DBrovix *doc = fileDocument.document();
    doc->bounds = QRectF(0, 0, 100, 80);
    DFileDocument::setCurrentFileDocument(&fileDocument);
    QCOMPARE(WDragBrovix::offeredFile(), QString());

    WDragBrovix tab;
    tab.canvasWasShown(nullptr, doc);
    QSignalSpy starting(&tab, &WDragBrovix::dragStarting);
    QSignalSpy ending(&tab, &WDragBrovix::dragEnding);
    QTest::mouseClick(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QCOMPARE(starting.count(), 0);
    QCOMPARE(ending.count(), 0);
    QVERIFY(tab.isVisible());
    // Cleared before the local fileDocument is destroyed, so the shared pointer does not outlast
    // it.
    DFileDocument::setCurrentFileDocument(nullptr);
}

void TestDragOut::rightButtonStartsNothing()
{
    const QString path = writeFile(QStringLiteral("full.jpg"), QByteArray("not empty"));
    DFileDocument fileDocument(new DBrovix(nullptr, doBlank, nullptr), path);
    DBrovix *doc = fileDocument.document();
    DFileDocument::setCurrentFileDocument(&fileDocument);
    // Shows that a file is on offer, so the missing drag below is due to the button and not to the
    // path.
    QCOMPARE(WDragBrovix::offeredFile(), path);

    WDragBrovix tab;
    tab.canvasWasShown(nullptr, doc);
    QSignalSpy starting(&tab, &WDragBrovix::dragStarting);
    QTest::mouseClick(&tab, Qt::RightButton, Qt::NoModifier, QPoint(20, 15));
    QTest::mouseClick(&tab, Qt::MiddleButton, Qt::NoModifier, QPoint(20, 15));
    QCOMPARE(starting.count(), 0);
    DFileDocument::setCurrentFileDocument(nullptr);
}

void TestDragOut::dragDeliversDocumentFile()
{
    auto w = freshWindow();
    w->show();
    // The windows must be on the X server before the pointer presses there, as xdotool acts on the
    // screen and not on widgets.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    WDragBrovix *tab = w->dragOutLabel();
    QTRY_VERIFY(tab->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    DBrovix *doc = w->canvas()->shownDocument();
    QApplication::setActiveWindow(w.get());
    QTest::qWait(100);
    QVERIFY(doc);
    // Unsaved at the start, so the saved state found after the drop comes from the drag.
    QVERIFY(!doc->saved);
    QCOMPARE(tab->sizeText(), WDragBrovix::sizeTextFor(doc->bounds.size()));

    DropTarget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));

    QSignalSpy starting(tab, &WDragBrovix::dragStarting);
    QSignalSpy ending(tab, &WDragBrovix::dragEnding);
    // Watched for the whole drag: a single look after a fixed time could come
    // after a quick drag had ended, or fire into the next test.
    bool windowHiddenDuringDrag = false;
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (w->isHidden())
            windowHiddenDuringDrag = true;
    });
    // The timer ticks inside the drag's own event loop. With the timer as context, the connection
    // ends with it, although the tab lives longer.
    connect(tab, &WDragBrovix::dragStarting, &watch, [&] { watch.start(); });

    // Both points are worked out before the gesture starts, while the tab and the target are in
    // place.
    const QPoint from = tab->mapToGlobal(QPoint(tab->width() / 2, tab->height() / 2));
    const QPoint to = target.mapToGlobal(target.rect().center());
    QProcess *pointer = gesture(this, dragSteps(from, to, false));

    QTRY_VERIFY_WITH_TIMEOUT(ending.count() == 1, 15000);
    watch.stop();
    QCOMPARE(starting.count(), 1);
    QCOMPARE(target.drops, 1);
    QVERIFY(windowHiddenDuringDrag);
    QVERIFY(w->isVisible());
    QVERIFY(tab->isVisible());

    // The drop names the file the autosave has just written for the document.
    QCOMPARE(target.urls.size(), 1);
    QVERIFY(target.urls.first().isLocalFile());
    const QString dropped = target.urls.first().toLocalFile();
    QVERIFY(doc->saved);
    QVERIFY(DFileDocument::currentFileDocument());
    QCOMPARE(dropped, DFileDocument::currentFileDocument()->path());
    QVERIFY(dropped.startsWith(dataFolderPath()));
    QVERIFY(dropped.endsWith(QStringLiteral(".jpg")));
    const QImage written(dropped);
    QVERIFY(!written.isNull());
    QCOMPARE(written.size(), doc->bounds.size().toSize());
    // The drag can end before xdotool exits. The state is asked first because waitForFinished
    // returns false for a process that has already finished.
    QVERIFY(pointer->state() == QProcess::NotRunning || pointer->waitForFinished(5000));
}

void TestDragOut::cancelledDragShowsWindowAgain()
{
    auto w = freshWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    WDragBrovix *tab = w->dragOutLabel();
    QTRY_VERIFY(tab->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(tab));
    // Kept to show that hiding and showing the window again neither moves nor resizes it.
    const QRect before = w->geometry();

    QSignalSpy starting(tab, &WDragBrovix::dragStarting);
    QSignalSpy ending(tab, &WDragBrovix::dragEnding);
    const QPoint from = tab->mapToGlobal(QPoint(tab->width() / 2, tab->height() / 2));
    QProcess *pointer = gesture(this, dragSteps(from, QPoint(60, 60), true));

    // A cancelled drag must report its end too, and the window has to be back by then.
    QTRY_VERIFY_WITH_TIMEOUT(ending.count() == 1, 15000);
    QCOMPARE(starting.count(), 1);
    QVERIFY(w->isVisible());
    QVERIFY(tab->isVisible());
    QCOMPARE(w->geometry(), before);
    QVERIFY(pointer->state() == QProcess::NotRunning || pointer->waitForFinished(5000));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDragOut)
#include "tst_mainwindow_dragout.moc"
