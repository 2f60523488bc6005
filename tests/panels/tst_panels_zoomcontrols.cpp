/*
 * Tests the zoom overlay first on its own and then inside a real window. The standalone tests push
 * zoom levels into a box on a bare parent widget, then read back its text, visibility, opacity and
 * auto-hide timer. Several of them drive the fade by hand and wait on the event loop, so they
 * depend on real elapsed time. The last test goes through the canvas instead, checking that zoom
 * steps reach the box and that its buttons change the canvas zoom.
 */
#include <QtTest>

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "../mainwindow/mwfixture.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "panels/vzoomcontrols.h"

namespace {

// A fresh box for each test, starting hidden inside a visible parent. The parent widget owns the
// box and deletes it, so nothing here frees it.
struct Overlay
{
    Overlay()
    {
        parent.resize(600, 400);
        zoom = new VZoomControls(&parent);
        // Hidden explicitly before the parent is shown; otherwise showing the parent would show
        // this child too, and the checks on a hidden box would mean nothing.
        zoom->hide();
        parent.show();
    }
    QWidget parent;
    VZoomControls *zoom = nullptr;
    double opacity() const { return zoom->opacity()->opacity(); }
    // Calls the slot by name, so it has to stay known to the meta-object system under exactly this
    // name. The box lives in the calling thread, so the call has run when this returns, while the
    // fade itself goes on in the event loop.
    void fadeOutNow() { QMetaObject::invokeMethod(zoom, "fadeOutToHide"); }
};

}

class TestZoomControls : public QObject
{
    Q_OBJECT

private slots:
    void looks();
    void levelTexts_data();
    void levelTexts();
    void percentKeepsHiddenBoxHidden();
    void buttons_data();
    void buttons();
    void fadesOutAndBackIn();
    void stepDuringFadeInKeepsTimer();
    void stepDuringFadeOutShowsBox();
    void pointerHoldsBox();
    void pageWiring();
};

void TestZoomControls::looks()
{
    VZoomControls zoom;
    QCOMPARE(zoom.objectName(), QStringLiteral("zoomControls"));
    QCOMPARE(zoom.percentText(), QStringLiteral("100%"));
    QCOMPARE(zoom.oneToOne()->text(), QStringLiteral("1:1"));
    QCOMPARE(zoom.zoomToFit()->text(), QStringLiteral("Zoom to Fit"));
    QVERIFY(zoom.oneToOne()->isFlat());
    QCOMPARE(zoom.oneToOne()->objectName(), QStringLiteral("zoomButton"));
    QCOMPARE(zoom.zoomToFit()->objectName(), QStringLiteral("zoomButton"));
    QVERIFY(zoom.findChild<QLabel *>(QStringLiteral("zoomLabel")));
    QVERIFY(zoom.minimumWidth() >= 250 && zoom.minimumHeight() >= 40);

    // The application style sheet carries the overlay's rules.
    QFile qss(QStringLiteral(":/qss/flat.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(qss.readAll());
    QVERIFY(sheet.contains(QStringLiteral("QLabel#zoomControls")));
    QVERIFY(sheet.contains(QStringLiteral("border-radius: 15px")));
    QVERIFY(sheet.contains(QStringLiteral("QPushButton::hover#zoomButton")));
    QVERIFY(sheet.contains(QStringLiteral("QLabel#zoomLabel")));
}

void TestZoomControls::levelTexts_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The expected texts follow (level + 1) * 25: level 0 gives 25%, level 3 gives 100%, level 15
    // gives 400%.
    QTest::newRow("0") << 0 << "25%";
    QTest::newRow("1") << 1 << "50%";
    QTest::newRow("3") << 3 << "100%";
    QTest::newRow("5") << 5 << "150%";
    QTest::newRow("15") << 15 << "400%";
}

void TestZoomControls::levelTexts()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    Overlay o;
    o.zoom->onZoomLevelChanged(level);
    QCOMPARE(o.zoom->percentText(), text);
    QVERIFY(o.zoom->isVisible());
    QVERIFY(o.zoom->autoHideTimer()->isActive());
    QCOMPARE(o.zoom->autoHideTimer()->interval(), 2500);
}

void TestZoomControls::percentKeepsHiddenBoxHidden()
{
    Overlay o;
    // 37 matches no zoom level, so this text can only come from the percentage set directly.
    // Setting it must not bring the box up; only the level change below does.
    o.zoom->setZoomPercent(37);
    QVERIFY(o.zoom->isHidden());
    QCOMPARE(o.zoom->percentText(), QStringLiteral("37%"));
    o.zoom->onZoomLevelChanged(2);
    QVERIFY(o.zoom->isVisible());
    QCOMPARE(o.zoom->percentText(), QStringLiteral("75%"));
}

void TestZoomControls::buttons_data()
{
    QTest::addColumn<bool>("oneToOne");
    QTest::newRow("1:1") << true;
    QTest::newRow("Zoom to Fit") << false;
}

void TestZoomControls::buttons()
{
    QFETCH(bool, oneToOne);
    Overlay o;
    o.zoom->onZoomLevelChanged(4);
    QSignalSpy one(o.zoom, &VZoomControls::oneToOneClicked);
    QSignalSpy fit(o.zoom, &VZoomControls::zoomToFitClicked);
    QPushButton *button = oneToOne ? o.zoom->oneToOne() : o.zoom->zoomToFit();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(one.count(), oneToOne ? 1 : 0);
    QCOMPARE(fit.count(), oneToOne ? 0 : 1);
}

void TestZoomControls::fadesOutAndBackIn()
{
    Overlay o;
    o.zoom->onZoomLevelChanged(3);
    // The first appearance is at full opacity at once, hence no waiting here, unlike the return
    // after a fade further down.
    QCOMPARE(o.opacity(), 1.0);
    o.fadeOutNow();
    QVERIFY(!o.zoom->autoHideTimer()->isActive());
    QTRY_VERIFY(o.zoom->isHidden());
    QCOMPARE(o.opacity(), 0.0);

    o.zoom->onZoomLevelChanged(4);
    QVERIFY(o.zoom->isVisible());
    QTRY_COMPARE(o.opacity(), 1.0);
    QVERIFY(o.zoom->autoHideTimer()->isActive());
}

void TestZoomControls::stepDuringFadeInKeepsTimer()
{
    Overlay o;
    o.zoom->onZoomLevelChanged(3);
    o.fadeOutNow();
    QTRY_VERIFY(o.zoom->isHidden());
    o.zoom->onZoomLevelChanged(4);
    // Long enough for the fade-in to start but not to finish; the opacity check below confirms the
    // second step really lands in the middle of it.
    QTest::qWait(80);
    QVERIFY(o.opacity() < 1.0);
    const int before = o.zoom->autoHideTimer()->remainingTime();
    o.zoom->onZoomLevelChanged(5);
    QCOMPARE(o.zoom->percentText(), QStringLiteral("150%"));
    QVERIFY(o.zoom->autoHideTimer()->remainingTime() <= before);
    // About 80 ms of the 2500 have passed, leaving roughly 2420, which is below 2460. A timer
    // restarted by the second step would be back near 2500 and fail.
    QVERIFY(o.zoom->autoHideTimer()->remainingTime() < 2500 - 40);
}

void TestZoomControls::stepDuringFadeOutShowsBox()
{
    Overlay o;
    o.zoom->onZoomLevelChanged(3);
    o.fadeOutNow();
    QTest::qWait(60);
    QVERIFY(o.zoom->isVisible());
    o.zoom->onZoomLevelChanged(4);
    // Gives a fade-out that was not cancelled the time to finish and hide the box after all.
    QTest::qWait(400);
    QVERIFY(o.zoom->isVisible());
    QCOMPARE(o.opacity(), 1.0);
    QVERIFY(o.zoom->autoHideTimer()->isActive());
}

void TestZoomControls::pointerHoldsBox()
{
    Overlay o;
    o.zoom->onZoomLevelChanged(3);
    QEvent enter(QEvent::Enter);
    // Delivered synchronously, so the timer can be checked on the next line, and the event may
    // live on the stack and be sent again later.
    QApplication::sendEvent(o.zoom, &enter);
    QVERIFY(!o.zoom->autoHideTimer()->isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(o.zoom, &leave);
    QVERIFY(o.zoom->autoHideTimer()->isActive());
    // Leaving starts the full 2500 ms again, with 100 ms allowed for delay.
    QVERIFY(o.zoom->autoHideTimer()->remainingTime() > 2400);

    // A pointer arriving during the fade-out does not hold it.
    o.fadeOutNow();
    QApplication::sendEvent(o.zoom, &enter);
    QTRY_VERIFY(o.zoom->isHidden());
}

void TestZoomControls::pageWiring()
{
    QFile qss(QStringLiteral(":/qss/flat.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    // Applies to the whole process, and is set before the window exists so that the sizes measured
    // below include the style's rules.
    qApp->setStyleSheet(QString::fromUtf8(qss.readAll()));
    auto window = freshWindow();
    window->show();
    WCanvas *page = window->canvas();
    VZoomControls *zoom = page->zoomOverlay();
    QVERIFY(zoom);
    QCOMPARE(zoom->y(), 40);
    QCOMPARE(zoom->x(), page->width() / 2 - zoom->width() / 2);

    // A zoom step of the view shows the box with the new level.
    page->onZoom100();
    // One step up from 100% (level 3) is level 4, which reads 125%.
    page->onZoomIn();
    QVERIFY(zoom->isVisible());
    QCOMPARE(zoom->percentText(), QStringLiteral("125%"));
    // Both buttons show their whole text.
    QVERIFY(zoom->zoomToFit()->width() >= zoom->zoomToFit()->sizeHint().width());
    QVERIFY(zoom->oneToOne()->width() >= zoom->oneToOne()->sizeHint().width());
    const QString folder = qEnvironmentVariable("BROVIX_ARTIFACTS");
    // The picture is written only when the variable names a folder; the test's result does not
    // depend on it.
    if (!folder.isEmpty())
        page->grab().save(QDir(folder).filePath(QStringLiteral("zoom_overlay.png")));

    // "1:1" on the shown box zooms to 100 % and keeps it up.
    QTest::qWait(50);
    QTest::mouseClick(zoom->oneToOne(), Qt::LeftButton);
    QCOMPARE(zoom->percentText(), QStringLiteral("100%"));
    QVERIFY(!AppSettings::instance()->fitToWindow());
    QVERIFY(zoom->autoHideTimer()->remainingTime() > 2400);

    // Fit to window shows the fit percentage of the shown document.
    DBrovix *doc = page->shownDocument();
    QVERIFY(doc);
    QTest::mouseClick(zoom->zoomToFit(), Qt::LeftButton);
    QVERIFY(AppSettings::instance()->fitToWindow());
    // The expected percentage is computed from the current page and document sizes, since it
    // changes with the window and no fixed number would hold.
    QCOMPARE(zoom->percentText(),
             QStringLiteral("%1%").arg(WCanvas::fitPercent(page->size(), doc->bounds.size())));
    // The window goes before the style sheet is cleared. The page, box and document pointers taken
    // from it must not be used after this.
    window.reset();
    qApp->setStyleSheet(QString());
}

QTEST_MAIN(TestZoomControls)
#include "tst_panels_zoomcontrols.moc"
