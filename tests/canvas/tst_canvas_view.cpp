/*
 * Drives the canvas page and its view the way a user would and checks zoom, fit, scale factor,
 * drawing, the crop bar and leaving the page. Most tests build a main window, hand it a generated
 * picture or a file, then call window slots or send events to the viewport, and read the result
 * back from the view and the shown document. Points are given in scene units and mapped to
 * viewport pixels just before use. The fit-to-window flag lives in one settings object shared by
 * the whole process, so tests of an exact zoom set it themselves.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QScrollBar>

#include "../mainwindow/mwfixture.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/actcrop.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "document/pngchunkcontainer.h"
#include "elements/larrow.h"
#include "panels/vbottommenubar.h"
#include "panels/vcropresizebar.h"
#include "panels/vzoomcontrols.h"

namespace {

DFileDocument *pictureDocument(int w, int h)
{
    QPixmap p(w, h);
    // A pixmap made from a size alone has undefined contents until it is filled.
    p.fill(Qt::darkGreen);
    return new DFileDocument(p);
}

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test: it
    // fills the table for the slot of the same name, which then runs once per row.
    void zoomTable();
    void zoomStopsAtEnds();
    void pageZoomCommands_data();
    void pageZoomCommands();
    void fitPercent_data();
    void fitPercent();
    void fitToWindowScale();
    void fittingDocumentShownAtTrueSize();
    void scaleFactorFromTheShownView();
    void largeDocumentTakesItsFactorFromTheShownView();
    void storedScaleFactor_data();
    void storedScaleFactor();
    void commandLinePictureFollowsFitToWindow();
    void zoomedViewScrollsOverThePictureOnly_data();
    void zoomedViewScrollsOverThePictureOnly();
    void drawingGestureAddsOneElement();
    void cropBarKeys_data();
    void cropBarKeys();
    void otherToolClosesCropBar();
    void leavingPageRestoresTitle();
};

void TestCanvasView::zoomTable()
{
    // Steps are even quarters starting at 25 %: index 0 gives 0.25, index 3 gives 1.0 and index 15
    // gives 4.0. The tests below rely on these indexes.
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
    // Jumping straight to a step does not emit zoomLevelChanged, so the counts below come from
    // zoomIn and zoomOut alone.
    QVERIFY(levels.isEmpty());
    view->zoomIn();
    QVERIFY(levels.isEmpty());
    QCOMPARE(view->currentZoomIndex(), 15);
    view->zoomOut();
    QCOMPARE(levels.count(), 1);
    QCOMPARE(levels.first().first().toInt(), 14);
    view->doZoomToNumber(0);
    view->zoomOut();
    // Still the one signal from the step 15 to 14: zooming out at index 0 changes nothing and
    // reports nothing.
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
    // The last two rows are relative to step 3, where the test starts, hence 4 and 2.
    QTest::newRow("in") << "onZoomIn" << 4;
    QTest::newRow("out") << "onZoomOut" << 2;
}

void TestCanvasView::pageZoomCommands()
{
    QFETCH(QString, slot);
    QFETCH(int, step);
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(300, 200));
    // Gives the "in" and "out" rows a known start. It has to come before the flag is set, because
    // this command clears the flag itself.
    w->canvas()->onZoom100();
    AppSettings::instance()->setFitToWindow(true);
    // The slot is looked up by name at run time, so a renamed slot fails its row here instead of
    // failing to compile.
    QVERIFY(QMetaObject::invokeMethod(w->canvas(), slot.toLatin1().constData()));
    QCOMPARE(w->canvas()->zoomIndex(), step);
    QVERIFY(!AppSettings::instance()->fitToWindow());
}

void TestCanvasView::fitPercent_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSizeF>("doc");
    QTest::addColumn<int>("percent");
    // The smaller of the width and height ratios wins: 1000/4000 is 0.25 and 700/1000 is 0.7,
    // which gives 25.
    QTest::newRow("wide") << QSizeF(1000, 700) << QSizeF(4000, 1000) << 25;
    // The ratios are 2.0 and 1.75, but a document that already fits is not enlarged past 100.
    QTest::newRow("small") << QSizeF(1000, 700) << QSizeF(500, 400) << 100;
    QTest::newRow("tall") << QSizeF(1000, 700) << QSizeF(1000, 2800) << 25;
    // 1000/3000 is 33.3 percent and comes out as the whole number 33.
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
    // This window is never shown, so the room for the picture is given by hand instead of coming
    // from a layout.
    view->setAvailableSize(1000, 800);
    AppSettings::instance()->setFitToWindow(true);
    view->resetZoom();
    // 1000/2000 is 0.5 and 800/1000 is 0.8, so the width decides. The view then applies its
    // constant 0.9999, giving 0.49995. The cast is needed because QCOMPARE wants the same type on
    // both sides.
    QCOMPARE(view->viewScale(), float(0.5 * 1.0 * 1.0 * 0.9999));
    // The overlay shows the fit percentage of the page.
    w->canvas()->resize(1000, 800);
    w->canvas()->onFitToWindow();
    // The text leaves the 0.9999 out: 0.49995 cut to a whole percentage would read 49%.
    QCOMPARE(w->canvas()->zoomOverlay()->percentText(), QStringLiteral("50%"));
    // With the fit off, the scale comes from the chosen step: index 3 is 1.0, times 0.9999.
    AppSettings::instance()->setFitToWindow(false);
    view->doZoomToNumber(3);
    QCOMPARE(view->viewScale(), float(1.0 * 0.9999));
}

void TestCanvasView::fittingDocumentShownAtTrueSize()
{
    auto w = freshWindow();
    w->show();
    w->onShowCanvas(pictureDocument(400, 300));
    // Runs the event loop so that pending layout and resize events are handled before sizes are
    // read.
    QTest::qWait(50);
    BxCanvas *view = w->canvas()->canvasView();
    // The view is the scaled picture's size rounded to whole pixels: the
    // scale's 0.9999 takes no pixel off, so the picture is shown one to one.
    QCOMPARE(view->viewport()->size(), QSize(400, 300));
    // The picture fills the view with no margin.
    QVERIFY2(qAbs(view->transform().m11() - 1.0) < 1e-6,
             qPrintable(QString::number(view->transform().m11())));
    // The tolerance is tight enough to matter: a 0.9999 left in the transform would be off by
    // 0.0001 and fail.
    QVERIFY(qAbs(view->transform().m22() - 1.0) < 1e-6);
    QCOMPARE(view->mapFromScene(QPointF(0, 0)), QPoint(0, 0));
    // Viewport point (400, 300) is the far edge of the picture. With a scale of 0.9999 it would
    // map to about 400.04, outside the 0.01 allowed.
    const QPointF corner = view->mapToScene(QPoint(400, 300));
    QVERIFY2(qAbs(corner.x() - 400) < 0.01 && qAbs(corner.y() - 300) < 0.01,
             qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
}

// The factor marks are sized by comes from the view as the user sees it,
// not from the view of a window still being built.
void TestCanvasView::scaleFactorFromTheShownView()
{
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(400, 300));
    DBrovix *doc = w->canvas()->shownDocument();
    QCOMPARE(doc->scaleFactor(), 1.0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(50);
    QCOMPARE(w->canvas()->canvasView()->size(), QSize(400, 300));
    QCOMPARE(doc->scaleFactor(), 1.0);
    // A rectangle drawn now has the class width itself.
    w->onToolsRectangle();
    BxCanvas *view = w->canvas()->canvasView();
    QWidget *port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(50, 50)));
    // Built by hand to look like a drag: a move has no button that changed, so the first argument
    // is NoButton, while the left button is listed as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(view->mapFromScene(QPointF(200, 150))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(200, 150)));
    QCOMPARE(doc->elements.last()->lineWidth, 8.0);
}

// A document larger than the view shown takes its factor from that view,
// once it is shown: the window's view pushes its size as it appears.
void TestCanvasView::largeDocumentTakesItsFactorFromTheShownView()
{
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(3000, 1500));
    DBrovix *doc = w->canvas()->shownDocument();
    QCOMPARE(doc->scaleFactor(), 1.0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(50);
    const QSize shown = w->canvas()->canvasView()->size();
    const double longest = qMax(shown.width(), shown.height());
    // The lower bound keeps the division below valid. The upper bound makes sure the document
    // really is larger than the view, so the expected factor is above 1.
    QVERIFY2(longest > 0 && longest < 3000, qPrintable(QString::number(longest)));
    // The factor is the document's longest side over the view's longest side. A view 1000 pixels
    // wide, for example, would give 3.0.
    QCOMPARE(doc->scaleFactor(), 3000.0 / longest);
    // Kept for the document's life, whatever the view does next.
    w->hide();
    QCOMPARE(doc->scaleFactor(), 3000.0 / longest);
}

void TestCanvasView::storedScaleFactor_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("arrowSize");
    // 0 means "not computed yet"; the others no view could have given.
    QTest::newRow("not computed") << "0" << 16.0;
    QTest::newRow("negative") << "-5" << 16.0;
    QTest::newRow("vast") << "1e+308" << 16.0;
    QTest::newRow("tiny") << "1e-9" << 16.0;
    // A factor the program itself gives is kept for the document's life.
    QTest::newRow("two") << "2.0" << 32.0;
}

// A document handed over by the desktop note application, read while the
// window is being built: a new arrow takes the size its class has on the
// view the user draws on.
void TestCanvasView::storedScaleFactor()
{
    QFETCH(QString, stored);
    QFETCH(double, arrowSize);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handed.png"));
    {
        // The inner block writes a PNG that carries the document's JSON in a chunk of its own.
        // Leaving the block closes the file, so its bytes are on disk before the window reads it.
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor(200, 220, 240));
        DBrovix written(nullptr, doBlank, nullptr);
        written.bounds = QRectF(0, 0, 640, 480);
        written.addElement(new LArrow(QPointF(20, 20), QPointF(200, 100), 16, Qt::red));
        written.setScaleFactor(1.0);
        QByteArray json = written.domJson(QUuid());
        const QByteArray one(R"("contentScaleFactor" : 1.0)");
        // The text must match exactly, spaces included. Otherwise the replace would do nothing and
        // the rows expecting 16 would pass with the factor still 1.0.
        QVERIFY(json.contains(one));
        json.replace(one, QByteArray(R"("contentScaleFactor" : )") + stored.toLatin1());
        written.clearElements();
        std::unique_ptr<PngChunkContainer> file(PngChunkContainer::fromImage(picture));
        QVERIFY(file);
        file->addChunk(json, kChunkDom);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file->toBytes());
    }
    // The session values are set in the callback because the file is read during construction;
    // after freshWindow returns it would be too late.
    auto w = freshWindow([&] {
        ASession::setLaunchedByApp();
        ASession::setRichMode(1);
        ASession::setFileToOpen(path);
    });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(50);
    DBrovix *doc = w->canvas()->shownDocument();
    QVERIFY(doc);
    // The one stored arrow shows that the JSON chunk was read, not just the picture around it.
    QCOMPARE(doc->elements.size(), 1);
    w->onToolsArrow();
    BxCanvas *view = w->canvas()->canvasView();
    QWidget *port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(300, 300)));
    QMouseEvent move(QEvent::MouseMove, QPointF(view->mapFromScene(QPointF(450, 380))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, view->mapFromScene(QPointF(450, 380)));
    QCOMPARE(doc->elements.size(), 2);
    // The cast gives null if the gesture produced some other kind of element.
    auto *drawn = qobject_cast<LArrow *>(doc->elements.last());
    QVERIFY(drawn);
    QCOMPARE(drawn->lineWidth, arrowSize);
    // What was read keeps its own size.
    QCOMPARE(doc->elements.first()->lineWidth, 16.0);
}

// A large picture named on the command line is shown as the same file
// opened later is: fitted to the window while "FitToWindow" says so.
void TestCanvasView::commandLinePictureFollowsFitToWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.png"));
    QImage large(2400, 1800, QImage::Format_RGB32);
    large.fill(QColor(90, 120, 150));
    QVERIFY(large.save(path));
    auto w = freshWindow([&] { ASession::setFileToOpen(path); });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::qWait(100);
    BxCanvas *view = w->canvas()->canvasView();
    const float atStart = view->viewScale();
    const QSize shownAtStart = view->size();
    // At 0.6 the picture would still take 1440 by 1080 pixels. A smaller scale shows that it was
    // fitted, not opened at 100 %.
    QVERIFY2(atStart < 0.6f, qPrintable(QString::number(atStart)));

    w->canvas()->shownDocument()->markSaved();
    w->onOpen(path);
    QTest::qWait(100);
    QCOMPARE(view->viewScale(), atStart);
    QCOMPARE(view->size(), shownAtStart);
    // Fitted: the whole picture is in the view.
    const QRect seen = view->mapFromScene(view->sceneRect()).boundingRect();
    // Mapping to whole pixels can round outwards, so two pixels of slack are allowed on each side.
    QVERIFY(view->viewport()->rect().adjusted(-2, -2, 2, 2).contains(seen));
}

void TestCanvasView::zoomedViewScrollsOverThePictureOnly_data()
{
    QTest::addColumn<QRectF>("crop");
    // An empty rectangle means no crop; the test checks for it before making the action.
    QTest::newRow("whole picture") << QRectF();
    // A crop keeps the origin where it began.
    QTest::newRow("cropped") << QRectF(120, 90, 200, 150);
}

// At 400 % the scroll bars reach from one edge of the picture to the other,
// not into blank canvas past it.
void TestCanvasView::zoomedViewScrollsOverThePictureOnly()
{
    QFETCH(QRectF, crop);
    auto w = freshWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->onShowCanvas(pictureDocument(400, 300));
    BxCanvas *view = w->canvas()->canvasView();
    DBrovix *doc = w->canvas()->shownDocument();
    if (!crop.isEmpty()) {
        AAction *action = doc->newCropAction(crop);
        QVERIFY(action);
        // The crop goes through an undo action instead of the crop bar, and the view is rescaled
        // afterwards because the document's bounds have changed.
        action->redo(doc, view->graphicsScene());
        view->pushAction(action);
        view->scaleScene();
    }
    // Read after the crop, so the checks below follow the cropped rectangle. They compare with its
    // own corners and do not assume it starts at (0, 0).
    const QRectF bounds = doc->bounds;
    // As the zoom keys leave it: the zoom is the user's, not the fit's.
    AppSettings::instance()->setFitToWindow(false);
    // The last index is 15, a zoom of 4.0, so the whole picture needs about 1600 by 1200 pixels.
    view->doZoomToNumber(BxCanvas::zoomStepCount - 1);
    QTest::qWait(50);
    QScrollBar *across = view->horizontalScrollBar();
    QScrollBar *down = view->verticalScrollBar();
    // Without a scroll range both passes below would look at the same place and prove nothing.
    QVERIFY(across->maximum() > across->minimum());
    for (bool atEnd : {false, true}) {
        across->setValue(atEnd ? across->maximum() : across->minimum());
        down->setValue(atEnd ? down->maximum() : down->minimum());
        const QRectF seen = view->mapToScene(view->viewport()->rect()).boundingRect();
        // Catches scrolling too far: nothing beyond the bounds may be seen, give or take one scene
        // unit, which is four pixels at this zoom.
        QVERIFY2(bounds.adjusted(-1, -1, 1, 1).contains(seen),
                 qPrintable(QStringLiteral("sees %1,%2 %3x%4 of %5,%6 %7x%8")
                                .arg(seen.x()).arg(seen.y()).arg(seen.width()).arg(seen.height())
                                .arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height())));
        const QPointF corner = atEnd ? bounds.bottomRight() : bounds.topLeft();
        const QPointF near = atEnd ? seen.bottomRight() : seen.topLeft();
        // Catches the opposite case, a scroll bar that stops short. The view would then still lie
        // inside the bounds but never reach the corner.
        QVERIFY((near - corner).manhattanLength() < 2);
    }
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
    // Starts from an unmodified document, so the dirty flag checked below must come from the
    // drawing.
    doc->markSaved();
    const int before = doc->elements.size();
    // Created after the tool is picked, so it counts only what the gesture emits.
    QSignalSpy actions(view, &BxCanvas::actionsChanged);
    QWidget *port = view->viewport();
    const QPoint a = view->mapFromScene(QPointF(50, 50));
    const QPoint b = view->mapFromScene(QPointF(200, 150));
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(doc->elements.size(), before + 1);
    // One report for the whole press, move and release, matching the single undo step checked
    // below.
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
    // Escape with no bar open must not bring one up.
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
        // isVisible is true only if the parents are shown too, which is why the window is shown
        // first. isHidden looks only at whether the widget itself was hidden.
        QVERIFY(w->canvas()->cropBar()->isVisible());
        QVERIFY(w->bottomMenuBar()->isHidden());
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Sent straight to the page, so the result does not depend on which widget has the keyboard
    // focus.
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
    // The crop bar takes the place of the bottom menu bar, so closing it by picking another tool
    // has to bring the menu bar back.
    QVERIFY(!w->bottomMenuBar()->isHidden());
}

void TestCanvasView::leavingPageRestoresTitle()
{
    auto w = freshWindow();
    w->onShowCanvas(pictureDocument(100, 100));
    QVERIFY(w->windowTitle().startsWith(QStringLiteral("Brovix - ")));
    w->switchToPage(0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix"));
    // Leaving the page must drop the document both from the page and from the static accessor, so
    // that no caller goes on using one that is no longer shown.
    QCOMPARE(w->canvas()->shownDocument(), nullptr);
    QCOMPARE(WCanvas::currentDocument(), nullptr);
}

// Defines main with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestCanvasView)
#include "tst_canvas_view.moc"
