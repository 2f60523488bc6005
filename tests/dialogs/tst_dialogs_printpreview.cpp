/*
 * Tests the print preview dialog: its actions and when they are enabled, its repaint requests,
 * printing to a PDF, page setup, window size and dragging. A test that needs the dialog creates a
 * QPrinter and then a WPrintPreview on it, and calls the dialog's slots or triggers its actions
 * directly. Print and page setup open modal dialogs that block the caller, so whenModal() is given
 * the answer before the slot is called. The printed file is examined with the external programs
 * pdfinfo and pdftoppm, which must be installed for that test to pass.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "dialogs/wprintpreview.h"
#include "tests/support/whenmodal.h"

namespace {

// Fills the middle half of the page in each direction and leaves the border unpainted. A viewport
// of 400 by 200 gets a red area of 200 by 100 at (100, 50), so centre and corner pixels can be
// told apart at any resolution.
void paintRed(QPrinter *printer)
{
    QPainter painter(printer);
    const QRect page = painter.viewport();
    painter.fillRect(page.adjusted(page.width() / 4, page.height() / 4, -page.width() / 4, -page.height() / 4),
                     Qt::red);
}

// Returns an empty string if the program cannot be started or runs longer than 20 seconds. The
// exit code is not looked at, so callers judge by the output or by the file the tool should have
// made.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class TstPrintPreview : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensInLandscapeWithBothScaleActions();
    void scaleActionsFollowTheView();
    void actionsEmitTheirSignals();
    void repaintsReachThePainter();
    void printAcceptedPaintsThePdfAndCloses();
    void printCancelledKeepsThePreviewOpen();
    void pageSetupPortraitShowsPortrait();
    void geometry_data();
    void geometry();
    void shownSizeFollowsScreenAndPaper();
    void dragMovesTheDialog();

private:
    // One directory serves the whole run, so each test uses its own file names in it. It is
    // deleted together with the test object.
    QTemporaryDir tmp;
};

void TstPrintPreview::init()
{
    // Runs before every test; a failure here keeps that test from running without a place for its
    // files.
    QVERIFY(tmp.isValid());
}

void TstPrintPreview::opensInLandscapeWithBothScaleActions()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    QCOMPARE(preview.objectName(), QStringLiteral("printDialog"));
    // A new QPrinter is in portrait, so the landscape seen here comes from the dialog.
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Landscape);
    QCOMPARE(preview.previewWidget()->zoomMode(), QPrintPreviewWidget::FitInView);
    QVERIFY(preview.zoomInAction()->isEnabled());
    QVERIFY(preview.zoomOutAction()->isEnabled());
    const QStringList texts = { "Fit", "Stretch", "Scale Up", "Scale Down", "Portrait", "Landscape",
                                "Page Setup", "Print" };
    // Matched by index with the texts above, so both lists need the same order and length.
    const QList<QAction *> actions = { preview.fitAction(), preview.stretchAction(), preview.zoomInAction(),
                                       preview.zoomOutAction(), preview.portraitAction(),
                                       preview.landscapeAction(), preview.pageSetupAction(),
                                       preview.printAction() };
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->text(), texts[i]);
        QVERIFY(!actions[i]->icon().isNull());
    }
}

void TstPrintPreview::scaleActionsFollowTheView()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    QAction *up = preview.zoomInAction();
    QAction *down = preview.zoomOutAction();

    // The limit slots are called directly instead of zooming until a limit is met. Reaching one
    // disables the action in that direction, and a step the other way enables it again.
    preview.onMinZoomReached();
    QVERIFY(!down->isEnabled());
    preview.onZoomIn();
    QVERIFY(down->isEnabled());

    // Stretching disables Scale Up until Fit ends it, while Scale Down stays available.
    preview.onStretch();
    QVERIFY(!up->isEnabled());
    QVERIFY(down->isEnabled());
    preview.onZoomIn();   // no effect on Scale Up while stretched
    QVERIFY(!up->isEnabled());
    preview.onFit();
    QVERIFY(up->isEnabled());
    QVERIFY(down->isEnabled());

    preview.onMaxZoomReached();
    QVERIFY(!up->isEnabled());
    preview.onZoomOut();
    QVERIFY(up->isEnabled());
    QVERIFY(preview.printAction()->isEnabled());
}

void TstPrintPreview::actionsEmitTheirSignals()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    QSignalSpy fit(&preview, &WPrintPreview::fitClicked);
    QSignalSpy stretch(&preview, &WPrintPreview::stretchClicked);
    QSignalSpy in(&preview, &WPrintPreview::zoomInClicked);
    QSignalSpy out(&preview, &WPrintPreview::zoomOutClicked);
    preview.fitAction()->trigger();
    preview.stretchAction()->trigger();
    // trigger() has no effect on a disabled action, and stretching disables Scale Up, so it is
    // enabled by hand before it is counted.
    preview.zoomInAction()->setEnabled(true);
    preview.zoomInAction()->trigger();
    preview.zoomOutAction()->trigger();
    QCOMPARE(fit.count(), 1);
    QCOMPARE(stretch.count(), 1);
    QCOMPARE(in.count(), 1);
    QCOMPARE(out.count(), 1);

    preview.portraitAction()->trigger();
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Portrait);
    // The printer has to follow the preview, or the paper would come out in another orientation
    // than the one shown.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    preview.landscapeAction()->trigger();
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Landscape);
}

void TstPrintPreview::repaintsReachThePainter()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    int painted = 0;
    connect(&preview, &WPrintPreview::paintRequested, this, [&painted](QPrinter *p) {
        ++painted;
        paintRed(p);
    });
    preview.show();
    QCoreApplication::processEvents();
    // Showing the dialog may paint any number of times, so the test only asks that Fit adds at
    // least one more request to this count.
    const int afterShow = painted;
    preview.onFit();
    QVERIFY(painted > afterShow);
    // paintRed() never starts a new page, so one request yields exactly one page.
    QCOMPARE(preview.previewWidget()->pageCount(), 1);
}

void TstPrintPreview::printAcceptedPaintsThePdfAndCloses()
{
    const QString pdf = tmp.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output lets the test accept the print dialog without a real printer and gives it a file
    // to inspect.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    WPrintPreview preview(&printer, nullptr);
    connect(&preview, &WPrintPreview::paintRequested, this, &paintRed);
    preview.show();
    QCoreApplication::processEvents();
    // The preview's own repaints must not have produced the file.
    QVERIFY(!QFile::exists(pdf));

    // Has to be set up before onPrint(), which does not return until the print dialog is closed.
    whenModal<QPrintDialog>([](QPrintDialog *d) { d->accept(); });
    preview.onPrint();
    QCOMPARE(preview.result(), int(QDialog::Accepted));
    QVERIFY(!preview.isVisible());

    QVERIFY(QFile::exists(pdf));
    const QString info = runTool(QStringLiteral("pdfinfo"), { pdf });
    // The word boundary after the 1 keeps counts such as 10 or 12 from matching.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
    const QString png = tmp.filePath(QStringLiteral("page"));
    // With -singlefile the tool adds no page number, so the result is exactly "page.png". The low
    // resolution is enough for the colour checks.
    runTool(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, png });
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());   // landscape
    // The centre lies inside the area filled by paintRed() and the corner outside it. The limits
    // leave room for small colour shifts in the conversion.
    const QColor centre = page.pixelColor(page.width() / 2, page.height() / 2);
    QVERIFY(centre.red() > 200 && centre.green() < 60 && centre.blue() < 60);
    const QColor corner = page.pixelColor(2, 2);
    QVERIFY(corner.red() > 200 && corner.green() > 200 && corner.blue() > 200);
}

void TstPrintPreview::printCancelledKeepsThePreviewOpen()
{
    const QString pdf = tmp.filePath(QStringLiteral("cancelled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    WPrintPreview preview(&printer, nullptr);
    preview.show();
    QCoreApplication::processEvents();
    int painted = 0;
    // Connected only after the dialog has been shown and its events handled, so the first repaints
    // are not counted and the total must stay 0.
    connect(&preview, &WPrintPreview::paintRequested, this, [&painted](QPrinter *) { ++painted; });
    whenModal<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    preview.onPrint();
    QVERIFY(preview.isVisible());
    QCOMPARE(painted, 0);
    QVERIFY(!QFile::exists(pdf));
}

void TstPrintPreview::pageSetupPortraitShowsPortrait()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath(QStringLiteral("setup.pdf")));
    WPrintPreview preview(&printer, nullptr);
    preview.show();
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Landscape);
    bool found = false;
    // Looks for the radio button by its object name inside Qt's own dialog, which not every build
    // provides. The flag can be captured by reference because onPageSetup() returns only after the
    // dialog has closed.
    whenModal<QPageSetupDialog>([&found](QPageSetupDialog *d) {
        const QList<QRadioButton *> buttons = d->findChildren<QRadioButton *>(QStringLiteral("portrait"));
        if (!buttons.isEmpty()) {
            found = true;
            buttons.first()->click();
            d->accept();
        } else {
            d->reject();
        }
    });
    preview.onPageSetup();
    // Without the button the dialog was rejected and the orientation never changed, so the checks
    // below would mean nothing.
    if (!found)
        QSKIP("this Qt build's page setup dialog has no orientation control");
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Portrait);

    // A cancelled page setup changes nothing.
    whenModal<QPageSetupDialog>([](QPageSetupDialog *d) { d->reject(); });
    // Back to landscape first, because the printer is in portrait by now and an unwanted change by
    // the cancelled dialog would otherwise not show.
    preview.onSetLandscape();
    preview.onPageSetup();
    QCOMPARE(preview.previewWidget()->orientation(), QPrinter::Landscape);
}

void TstPrintPreview::geometry_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QSize>("size");
    // The sizes fit a height of 60 percent of the area's height and a width of (height - 50) *
    // paper width / paper height. For the last row, 1080 gives 648, and 598 * 842 / 595 = 846.25,
    // so 846.
    QTest::newRow("tall paper") << QRect(0, 0, 1600, 1000) << QSizeF(100, 200) << QSize(275, 600);
    QTest::newRow("square") << QRect(0, 0, 1000, 1000) << QSizeF(300, 300) << QSize(550, 600);
    // The area does not begin at (0, 0), which shows that the window is centred in the area and
    // not measured from the origin.
    QTest::newRow("landscape A4") << QRect(100, 50, 1920, 1080) << QSizeF(842, 595) << QSize(846, 648);
}

void TstPrintPreview::geometry()
{
    QFETCH(QRect, area);
    QFETCH(QSizeF, paper);
    QFETCH(QSize, size);
    const QRect r = WPrintPreview::geometryFor(area, paper);
    QCOMPARE(r.size(), size);
    // One pixel of tolerance covers the integer rounding of QRect::center() for odd and even
    // sizes.
    QVERIFY(qAbs(r.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(r.center().y() - area.center().y()) <= 1);
}

void TstPrintPreview::shownSizeFollowsScreenAndPaper()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    preview.show();
    QCoreApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The full rectangle includes the margins, so the window follows the shape of the sheet and
    // not of the printable part. It is read after show(), when the dialog has already chosen the
    // orientation.
    const QRect expected =
        WPrintPreview::geometryFor(area, printer.pageLayout().fullRect(QPageLayout::Point).size());
    QCOMPARE(preview.height(), 60 * area.height() / 100);
    QCOMPARE(preview.size(), expected.size());
    // The minimum equals the shown size, so the window cannot be made smaller.
    QCOMPARE(preview.minimumSize(), expected.size());
    QVERIFY(preview.width() > 0 && preview.width() < preview.height() * 2);
}

void TstPrintPreview::dragMovesTheDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    WPrintPreview preview(&printer, nullptr);
    preview.show();
    QCoreApplication::processEvents();
    const QPoint start = preview.pos();
    const QPoint grab(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, grab, preview.mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&preview, &press);
    // Worked out before the move is sent, since mapToGlobal() gives other results once the window
    // has moved.
    const QPoint to = preview.mapToGlobal(grab) + QPoint(30, 20);
    // In a move event no button has changed, so the first button argument is NoButton and the
    // second carries the left button still held down.
    QMouseEvent move(QEvent::MouseMove, grab + QPoint(30, 20), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    QCOMPARE(preview.pos(), start + QPoint(30, 20));
    QMouseEvent release(QEvent::MouseButtonRelease, grab, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &release);
    // After the release the same kind of event, now without a held button, must leave the window
    // where it is.
    QMouseEvent after(QEvent::MouseMove, grab, to + QPoint(50, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &after);
    QCOMPARE(preview.pos(), start + QPoint(30, 20));
}

QTEST_MAIN(TstPrintPreview)
#include "tst_dialogs_printpreview.moc"
