/*
 * Sends made-up mouse events to a WCropWindow laid over a QGraphicsView and checks where its crop
 * frame, handles and masks end up. Fixture shows the view and the overlay at a given size and
 * resets the frame; drag() then plays a whole gesture through send(), and the test reads the
 * geometry back. Events are delivered synchronously, so results can be read as soon as drag()
 * returns. In a 1000x600 view the frame starts at 250,150 with size 500x300, and the literal
 * coordinates in those tests follow from that.
 */
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "canvas/wcropwindow.h"

namespace {

// The point is in the widget's own coordinates and may lie outside it, since the event goes
// straight to w without hit testing. The buttons argument is the state after the event, hence none
// on release.
void send(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Moving in two steps makes the overlay update from an intermediate position too. From 252,152
    // to 900,580 the middle stop is 576,366.
    const QPoint mid = (from + to) / 2;
    send(w, QEvent::MouseMove, mid, Qt::LeftButton);
    send(w, QEvent::MouseMove, to, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The scene is declared before the view because the view is constructed with its address;
// destruction runs the other way round.
struct Fixture {
    QGraphicsScene scene;
    QGraphicsView view;
    WCropWindow *overlay;
    Fixture(int w, int h) : view(&scene)
    {
        // A frame would take pixels from the viewport, and view and overlay coordinates would no
        // longer match.
        view.setFrameShape(QFrame::NoFrame);
        view.resize(w, h);
        overlay = new WCropWindow(&view, &scene);
        overlay->setGeometry(0, 0, w, h);
        view.show();
        overlay->show();
        QCoreApplication::processEvents();
        // Comes last, when the pending show and resize events have been handled, so the frame is
        // computed for the final size.
        overlay->resetCropRect();
    }
};

} // namespace

class TstCropWindow : public QObject
{
    Q_OBJECT
private slots:
    void startRect_data();
    void startRect();
    void topLeftPastBottomRightKeepsMinimum();
    void moveStopsAtEdges_data();
    void moveStopsAtEdges();
    void bottomRightPastViewEdge();
    void handlesAndMasksFollowRect();
    void masksCoverLargeViews();
    void pressOutsideDoesNothing();
    void doubleClickAsksToApply();
    void resizeRecentresKeepingSize();
};

void TstCropWindow::startRect_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("1000x600") << QSize(1000, 600) << QRectF(250, 150, 500, 300);
    // Half of 30 is 15, which is below the 20 pixel minimum, so the frame is 20x20 and centred at
    // (30 - 20) / 2 = 5.
    QTest::newRow("30x30 minimum") << QSize(30, 30) << QRectF(5, 5, 20, 20);
    // Fractions are dropped: 801 / 2 gives 400 and 403 / 2 gives 201, then (801 - 400) / 2 gives
    // 200 and (403 - 201) / 2 gives 101.
    QTest::newRow("odd sizes") << QSize(801, 403) << QRectF(200, 101, 400, 201);
}

void TstCropWindow::startRect()
{
    QFETCH(QSize, view);
    QFETCH(QRectF, expected);
    Fixture f(view.width(), view.height());
    QCOMPARE(f.overlay->cropRect(), expected);
    QCOMPARE(f.overlay->graphicsScene(), &f.scene);
    QCOMPARE(f.overlay->graphicsView(), &f.view);
}

void TstCropWindow::topLeftPastBottomRightKeepsMinimum()
{
    Fixture f(1000, 600);
    const QRectF before = f.overlay->cropRect();   // 250,150 500x300
    // Grabs the top left handle and pulls it beyond the opposite corner at 750,450. That corner
    // must stay put while the frame shrinks to 20x20, neither flipping over nor being pushed
    // along.
    drag(f.overlay, QPoint(252, 152), QPoint(900, 580));
    const QRectF after = f.overlay->cropRect();
    QCOMPARE(after.size(), QSizeF(20, 20));
    QCOMPARE(after.bottomRight(), before.bottomRight());
}

void TstCropWindow::moveStopsAtEdges_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPointF>("topLeft");
    QTest::newRow("past left") << QPoint(-400, 300) << QPointF(0, 150);
    QTest::newRow("past top") << QPoint(500, -400) << QPointF(250, 0);
    QTest::newRow("past bottom right") << QPoint(2000, 2000) << QPointF(500, 300);
    // The press at 500,300 is 250,150 away from the frame's corner, and that offset is kept: 510 -
    // 250 = 260 and 320 - 150 = 170. In the other rows the result is limited to 0 and to 1000 -
    // 500 = 500 or 600 - 300 = 300.
    QTest::newRow("inside") << QPoint(510, 320) << QPointF(260, 170);
}

void TstCropWindow::moveStopsAtEdges()
{
    QFETCH(QPoint, to);
    QFETCH(QPointF, topLeft);
    Fixture f(1000, 600);
    drag(f.overlay, QPoint(500, 300), to);
    QCOMPARE(f.overlay->cropRect().topLeft(), topLeft);
    QCOMPARE(f.overlay->cropRect().size(), QSizeF(500, 300));
    QCOMPARE(f.overlay->mode(), int(WCropWindow::ModeNone));
}

void TstCropWindow::bottomRightPastViewEdge()
{
    Fixture f(1000, 600);
    drag(f.overlay, QPoint(748, 448), QPoint(1300, 900));
    const QRectF r = f.overlay->cropRect();
    QCOMPARE(r.left() + r.width(), 1000.0);
    QCOMPARE(r.top() + r.height(), 600.0);
    QCOMPARE(r.topLeft(), QPointF(250, 150));
}

void TstCropWindow::handlesAndMasksFollowRect()
{
    Fixture f(1000, 600);
    // 250,150 500x300
    QCOMPARE(f.overlay->handle(0)->pos(), QPoint(245, 145));
    // Handles sit across the corners: the left ones start 5 pixels before the edge, 250 - 5 = 245,
    // and the right ones 10 pixels before it, 750 - 10 = 740.
    QCOMPARE(f.overlay->handle(1)->pos(), QPoint(740, 145));
    QCOMPARE(f.overlay->handle(2)->pos(), QPoint(740, 440));
    QCOMPARE(f.overlay->handle(3)->pos(), QPoint(245, 440));
    // The top and bottom masks span the full width, while the side masks fill just the rows
    // between them, 150 to 450, so no two overlap.
    QCOMPARE(f.overlay->mask(0)->geometry(), QRect(0, 0, 1000, 150));
    QCOMPARE(f.overlay->mask(1)->geometry(), QRect(0, 450, 1000, 150));
    QCOMPARE(f.overlay->mask(2)->geometry(), QRect(0, 150, 250, 300));
    QCOMPARE(f.overlay->mask(3)->geometry(), QRect(750, 150, 250, 300));
    // Every pixel of the view is either inside the frame or under one mask.
    QRegion covered(f.overlay->cropRect().toRect());
    for (int i = 0; i < 4; ++i)
        covered += f.overlay->mask(i)->geometry();
    QCOMPARE(covered, QRegion(0, 0, 1000, 600));
}

void TstCropWindow::masksCoverLargeViews()
{
    Fixture f(4000, 2400);
    QRegion covered(f.overlay->cropRect().toRect());
    for (int i = 0; i < 4; ++i)
        covered += f.overlay->mask(i)->geometry();
    QVERIFY(covered.contains(QRect(0, 0, 4000, 2400)));
    // An overlay larger than the view (a large document) is covered too.
    f.overlay->setMinimumSize(5000, 3000);
    f.overlay->resize(5000, 3000);
    f.overlay->layoutHandles();
    covered = QRegion(f.overlay->cropRect().toRect());
    for (int i = 0; i < 4; ++i)
        covered += f.overlay->mask(i)->geometry();
    QVERIFY(covered.contains(QRect(0, 0, 5000, 3000)));
}

void TstCropWindow::pressOutsideDoesNothing()
{
    Fixture f(1000, 600);
    const QRectF before = f.overlay->cropRect();
    // The press is clear of the frame and its handles. Ending inside the frame must not start a
    // move halfway.
    drag(f.overlay, QPoint(50, 50), QPoint(400, 400));
    QCOMPARE(f.overlay->cropRect(), before);
}

void TstCropWindow::doubleClickAsksToApply()
{
    Fixture f(1000, 600);
    QSignalSpy spy(f.overlay, &WCropWindow::applyCrop);
    send(f.overlay, QEvent::MouseButtonDblClick, QPoint(500, 300), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TstCropWindow::resizeRecentresKeepingSize()
{
    Fixture f(1000, 600);
    // The corner lands on the pointer itself: 800 - 250 = 550 and 500 - 150 = 350. Adding the 52
    // pixel movement to the old size would give 552x352.
    drag(f.overlay, QPoint(748, 448), QPoint(800, 500));   // 550 x 350
    QCOMPARE(f.overlay->cropRect().size(), QSizeF(550, 350));
    f.view.resize(1200, 800);
    f.overlay->resize(1200, 800);
    QCoreApplication::processEvents();
    // The dragged size is kept and centred on 600,400. A fresh start frame would be 600x400
    // instead, so this tells recentring from a reset.
    QCOMPARE(f.overlay->cropRect(), QRectF(600 - 275, 400 - 175, 550, 350));
}

QTEST_MAIN(TstCropWindow)
#include "tst_canvas_cropwindow.moc"
