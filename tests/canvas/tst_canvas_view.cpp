#include <QtTest>

#include <QGraphicsScene>
#include <QKeyEvent>

#include "../mainwindow/mwfixture.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "panels/vbottommenubar.h"
#include "panels/vcropresizebar.h"
#include "panels/vzoomcontrols.h"

namespace {

DFileDocument *pictureDocument(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::darkGreen);
    return new DFileDocument(p);
}

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT

private slots:
    void zoomTable();
    void zoomStopsAtEnds();
    void pageZoomCommands_data();
    void pageZoomCommands();
    void fitPercent_data();
    void fitPercent();
    void fitToWindowScale();
    void fittingDocumentShownAtTrueSize();
    void drawingGestureAddsOneElement();
    void cropBarKeys_data();
    void cropBarKeys();
    void otherToolClosesCropBar();
    void leavingPageRestoresTitle();
};

void TestCanvasView::zoomTable()
{
    for (int i = 0; i < BxCanvas::zoomStepCount; ++i)
        QCOMPARE(BxCanvas::zoomStep(i), 0.25f * (i + 1));
    QCOMPARE(BxCanvas::zoomStep(3), 1.0f);
}

void TestCanvasView::zoomStopsAtEnds()
{
    // The view alone: no window is needed for its zoom range.
    WCanvas page;
    BxCanvas *view = page.canvasView();
    QVERIFY(view);
    QSignalSpy levels(view, &BxCanvas::zoomLevelChanged);
    view->doZoomToNumber(15);
    QVERIFY(levels.isEmpty());
    view->zoomIn();
    QVERIFY(levels.isEmpty());
    QCOMPARE(view->currentZoomIndex(), 15);
    view->zoomOut();
    QCOMPARE(levels.count(), 1);
    QCOMPARE(levels.first().first().toInt(), 14);
    view->doZoomToNumber(0);
    view->zoomOut();
    QCOMPARE(levels.count(), 1);
    QCOMPARE(view->currentZoomIndex(), 0);
}

void TestCanvasView::pageZoomCommands_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("step");
    QTest::newRow("150") << "onZoom150" << 5;
    QTest::newRow("125") << "onZoom125" << 4;
    QTest::newRow("100") << "onZoom100" << 3;
    QTest::newRow("75") << "onZoom75" << 2;
    QTest::newRow("50") << "onZoom50" << 1;
    QTest::newRow("25") << "onZoom25" << 0;
    QTest::newRow("in") << "onZoomIn" << 4;
    QTest::newRow("out") << "onZoomOut" << 2;
}

void TestCanvasView::pageZoomCommands()
{
    QFETCH(QString, slot);
    QFETCH(int, step);
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(300, 200));
    w->canvas()->onZoom100();
    AppSettings::instance()->setFitToWindow(true);
    QVERIFY(QMetaObject::invokeMethod(w->canvas(), slot.toLatin1().constData()));
    QCOMPARE(w->canvas()->zoomIndex(), step);
    QVERIFY(!AppSettings::instance()->fitToWindow());
}

void TestCanvasView::fitPercent_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("doc");
    QTest::addColumn<int>("percent");
    QTest::newRow("wide") << QSizeF(1000, 700) << QSizeF(4000, 1000) << 25;
    QTest::newRow("small") << QSizeF(1000, 700) << QSizeF(500, 400) << 100;
    QTest::newRow("tall") << QSizeF(1000, 700) << QSizeF(1000, 2800) << 25;
    QTest::newRow("truncated") << QSizeF(1000, 700) << QSizeF(3000, 1000) << 33;
}

void TestCanvasView::fitPercent()
{
    QFETCH(QSizeF, page);
    QFETCH(QSizeF, doc);
    QTEST(WCanvas::fitPercent(page, doc), "percent");
}

void TestCanvasView::fitToWindowScale()
{
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(2000, 1000));
    BxCanvas *view = w->canvas()->canvasView();
    view->setAvailableSize(1000, 800);
    AppSettings::instance()->setFitToWindow(true);
    view->resetZoom();
    QCOMPARE(view->viewScale(), float(0.5 * 1.0 * 1.0 * 0.9999));
    // The overlay shows the fit percentage of the page.
    w->canvas()->resize(1000, 800);
    w->canvas()->onFitToWindow();
    QCOMPARE(w->canvas()->zoomOverlay()->percentText(), QStringLiteral("50%"));
    AppSettings::instance()->setFitToWindow(false);
    view->doZoomToNumber(3);
    QCOMPARE(view->viewScale(), float(1.0 * 0.9999));
}

void TestCanvasView::fittingDocumentShownAtTrueSize()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(400, 300));
    QTest::qWait(50);
    BxCanvas *view = w->canvas()->canvasView();
    // The view is the scaled picture's size in whole pixels (the scale keeps
    // just under 1 so it never rounds past the available area).
    QCOMPARE(view->viewport()->size(), QSize(399, 299));
    // The picture fills the view with no margin: about 99.7 %, not 98.7 %.
    QVERIFY2(qAbs(view->transform().m11() - 399.0 / 400) < 1e-6,
             qPrintable(QString::number(view->transform().m11())));
    QVERIFY(qAbs(view->transform().m22() - 299.0 / 300) < 1e-6);
    QCOMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    const QPointF corner = view->mapToScene(QPoint(399, 299));
    QVERIFY2(qAbs(corner.x() - 400) < 0.01 && qAbs(corner.y() - 300) < 0.01,
             qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

void TestCanvasView::drawingGestureAddsOneElement()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(400, 300));
    QTest::qWait(20);
    w->onToolsRectangle();
    BxCanvas *view = w->canvas()->canvasView();
    DBrovix *doc = w->canvas()->shownDocument();
    doc->markSaved();
    const int before = doc->elements.size();
    QSignalSpy actions(view, &BxCanvas::actionsChanged);
    QWidget *port = view->viewport();
    const QPoint a = view->mapFromScene(QPointF(50, 50));
    const QPoint b = view->mapFromScene(QPointF(200, 150));
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(doc->elements.size(), before + 1);
    QCOMPARE(actions.count(), 1);
    QVERIFY(view->canUndo());
    QCOMPARE(view->undoStackOfView()->undoCount(), 1);
    QVERIFY(doc->dirty);
    w->onUndo();
    QCOMPARE(doc->elements.size(), before);
    QVERIFY(view->canRedo());
}

void TestCanvasView::cropBarKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("openAfter");
    QTest::newRow("escape closes") << int(Qt::Key_Escape) << true << false;
    QTest::newRow("return applies") << int(Qt::Key_Return) << true << false;
    QTest::newRow("other key") << int(Qt::Key_A) << true << true;
    QTest::newRow("escape, bar hidden") << int(Qt::Key_Escape) << false << false;
}

void TestCanvasView::cropBarKeys()
{
    QFETCH(int, key);
    QFETCH(bool, open);
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(400, 300));
    if (open) {
        w->onToolsCropResize();
        QVERIFY(w->canvas()->cropBar()->isVisible());
        QVERIFY(w->bottomMenuBar()->isHidden());
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w->canvas(), &press);
    QTEST(w->canvas()->cropBar()->isVisible(), "openAfter");
}

void TestCanvasView::otherToolClosesCropBar()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(400, 300));
    w->onToolsCropResize();
    QVERIFY(w->canvas()->cropBar()->isVisible());
    w->onToolsEllipse();
    QVERIFY(!w->canvas()->cropBar()->isVisible());
    QVERIFY(!w->bottomMenuBar()->isHidden());
}

void TestCanvasView::leavingPageRestoresTitle()
{
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(100, 100));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Brovix - ")));
    w->switchToPage(0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
    QCOMPARE(w->canvas()->shownDocument(), nullptr);
    QCOMPARE(WCanvas::currentDocument(), nullptr);
}

QTEST_MAIN(TestCanvasView)
#include "tst_canvas_view.moc"
