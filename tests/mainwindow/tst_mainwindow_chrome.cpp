#include <QtTest>

#include <QLabel>
#include <QPainter>
#include <QSlider>

#include "chrome/flatstyle.h"
#include "chrome/ncframelesshelper.h"
#include "chrome/v9image.h"

class TestChrome : public QObject
{
    Q_OBJECT

private slots:
    void nineSliceGeometry_data();
    void nineSliceGeometry();
    void nineSliceCornersUnscaled();
    void nineSliceUsesMiddleColumn();
    void flatStyleMetrics();
    void edgeHit_data();
    void edgeHit();
    void edgeWidthIgnoresNegative();
    void watchTwiceChangesNothing();
    void leftEdgeStopsAtMinimumWidth();
    void edgePastOppositeChangesNothing();
    void dragMovesWithoutResizing();
    void rubberBandMoveJumpsOnRelease();
    void cursorFollowsEdges();

private:
    static QList<QLabel *> slices(const QWidget &w)
    {
        return w.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    }
    static void press(QWidget *w, const QPoint &global)
    {
        QMouseEvent e(QEvent::MouseButtonPress, w->mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void moveTo(QWidget *w, const QPoint &global)
    {
        QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void release(QWidget *w, const QPoint &global)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, w->mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

void TestChrome::nineSliceGeometry_data()
{
    QTest::addColumn<int>("ctor");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("top");
    QTest::addColumn<QRect>("centre");
    QTest::addColumn<QRect>("bottomRight");

    QTest::newRow("odd picture, middle pixel") << 0 << QSize(21, 21) << QSize(200, 50)
                                               << QRect(10, 0, 180, 10) << QRect(10, 10, 180, 30)
                                               << QRect(190, 40, 10, 10);
    QTest::newRow("margin 10") << 1 << QSize(40, 40) << QSize(120, 60) << QRect(10, 0, 100, 10)
                               << QRect(10, 10, 100, 40) << QRect(110, 50, 10, 10);
    QTest::newRow("margin 10, edge of width 0") << 1 << QSize(40, 40) << QSize(20, 60)
                                                << QRect(10, 0, 0, 10) << QRect(10, 10, 0, 40)
                                                << QRect(10, 50, 10, 10);
    QTest::newRow("margins 6 and 4") << 2 << QSize(30, 20) << QSize(100, 40) << QRect(6, 0, 88, 4)
                                     << QRect(6, 4, 88, 32) << QRect(94, 36, 6, 4);
}

void TestChrome::nineSliceGeometry()
{
    QFETCH(int, ctor);
    QFETCH(QSize, picture);
    QFETCH(QSize, size);
    QFETCH(QRect, top);
    QFETCH(QRect, centre);
    QFETCH(QRect, bottomRight);

    QPixmap pix(picture);
    pix.fill(Qt::red);
    QScopedPointer<V9Image> image;
    if (ctor == 0)
        image.reset(new V9Image(size.width(), size.height(), pix));
    else if (ctor == 1)
        image.reset(new V9Image(size.width(), size.height(), 10, pix));
    else
        image.reset(new V9Image(size.width(), size.height(), 6, 4, pix));

    QCOMPARE(image->geometry(), QRect(QPoint(0, 0), size));
    QCOMPARE(image->parentWidget(), nullptr);
    const QList<QLabel *> parts = slices(*image);
    QCOMPARE(parts.size(), 9);
    QCOMPARE(parts.at(1)->geometry(), top);
    QCOMPARE(parts.at(4)->geometry(), centre);
    QCOMPARE(parts.at(8)->geometry(), bottomRight);
}

void TestChrome::nineSliceCornersUnscaled()
{
    QPixmap pix(21, 21);
    pix.fill(Qt::blue);
    V9Image image(200, 50, pix);
    const QList<QLabel *> parts = slices(image);
    for (int corner : {0, 2, 6, 8}) {
        QVERIFY(!parts.at(corner)->hasScaledContents());
        QCOMPARE(parts.at(corner)->pixmap(Qt::ReturnByValue).size(), QSize(10, 10));
    }
    QVERIFY(parts.at(1)->hasScaledContents());
    QVERIFY(parts.at(4)->hasScaledContents());
}

void TestChrome::nineSliceUsesMiddleColumn()
{
    // Column 10 (the 11th) of a 21-pixel picture is the one stretched.
    QImage img(21, 21, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < 21; ++y)
        img.setPixel(10, y, qRgb(0, 200, 0));
    V9Image image(200, 50, QPixmap::fromImage(img));
    const QLabel *top = slices(image).at(1);
    QCOMPARE(top->pixmap(Qt::ReturnByValue).size(), QSize(1, 10));
    QCOMPARE(top->pixmap(Qt::ReturnByValue).toImage().pixel(0, 0), qRgb(0, 200, 0));
}

void TestChrome::flatStyleMetrics()
{
    FlatStyle style(20);
    QCOMPARE(style.pixelMetric(QStyle::PM_SmallIconSize), 20);
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderThickness), 2);
    QCOMPARE(style.pixelMetric(QStyle::PM_SliderControlThickness), 16);
    QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent),
             QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    FlatStyle small(10);
    QCOMPARE(small.pixelMetric(QStyle::PM_SmallIconSize), 10);
}

void TestChrome::edgeHit_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<bool>("any");
    // Frame (100, 100) to (299, 199): R = 299, B = 199.
    QTest::newRow("5 inside left") << QPoint(105, 150) << true << false << false << false << true;
    QTest::newRow("6 inside left") << QPoint(106, 150) << false << false << false << false << false;
    QTest::newRow("last column") << QPoint(299, 150) << false << true << false << false << true;
    QTest::newRow("R + 1 - 5") << QPoint(295, 150) << false << true << false << false << true;
    QTest::newRow("R - 5") << QPoint(294, 150) << false << false << false << false << false;
    QTest::newRow("top-left corner") << QPoint(101, 102) << true << false << true << false << true;
    QTest::newRow("bottom-right") << QPoint(298, 198) << false << true << false << true << true;
}

void TestChrome::edgeHit()
{
    QFETCH(QPoint, point);
    const EdgeHit hit = EdgeHit::test(point, QRect(100, 100, 200, 100), 5);
    QTEST(hit.onLeftEdge, "left");
    QTEST(hit.onRightEdge, "right");
    QTEST(hit.onTopEdge, "top");
    QTEST(hit.onBottomEdge, "bottom");
    QTEST(hit.onEdges, "any");
    QCOMPARE(hit.onTopLeftEdge, hit.onTopEdge && hit.onLeftEdge);
    QCOMPARE(hit.onBottomRightEdge, hit.onBottomEdge && hit.onRightEdge);
}

void TestChrome::edgeWidthIgnoresNegative()
{
    QCOMPARE(NcFramelessHelper::edgeWidth(), 5);
    NcFramelessHelper::setEdgeWidth(-1);
    QCOMPARE(NcFramelessHelper::edgeWidth(), 5);
    NcFramelessHelper::setEdgeWidth(8);
    QCOMPARE(NcFramelessHelper::edgeWidth(), 8);
    NcFramelessHelper::setEdgeWidth(5);
}

void TestChrome::watchTwiceChangesNothing()
{
    QWidget w;
    const Qt::WindowFlags original = w.windowFlags();
    {
        NcFramelessHelper helper;
        helper.watchWidget(&w);
        const Qt::WindowFlags watched = w.windowFlags();
        QVERIFY(watched & Qt::FramelessWindowHint);
        QVERIFY(w.hasMouseTracking());
        helper.watchWidget(&w);
        QCOMPARE(w.windowFlags(), watched);
        QVERIFY(helper.isWatching(&w));
    }
    // The helper puts the widget back when it goes.
    QCOMPARE(w.windowFlags(), original);
    QVERIFY(!w.hasMouseTracking());
}

void TestChrome::leftEdgeStopsAtMinimumWidth()
{
    QWidget w;
    w.setMinimumSize(150, 50);
    NcFramelessHelper helper;
    helper.watchWidget(&w);
    w.setGeometry(100, 100, 200, 100);
    press(&w, QPoint(102, 150));
    moveTo(&w, QPoint(132, 150));
    QCOMPARE(w.geometry(), QRect(132, 100, 168, 100));
    // Beyond the minimum the left edge stays at the last valid step.
    moveTo(&w, QPoint(182, 150));
    QCOMPARE(w.geometry().left(), 132);
    QCOMPARE(w.geometry().right(), 299);
    release(&w, QPoint(182, 150));
}

void TestChrome::edgePastOppositeChangesNothing()
{
    QWidget w;
    w.setMinimumSize(10, 10);
    NcFramelessHelper helper;
    helper.watchWidget(&w);
    w.setGeometry(100, 100, 200, 100);
    press(&w, QPoint(298, 150));
    moveTo(&w, QPoint(50, 150));
    QCOMPARE(w.geometry(), QRect(100, 100, 200, 100));
}

void TestChrome::dragMovesWithoutResizing()
{
    QWidget w;
    w.setMinimumSize(10, 10);
    NcFramelessHelper helper;
    helper.watchWidget(&w);
    helper.setResizable(false);
    w.setGeometry(100, 100, 200, 100);
    // A press on the edge moves when resizing is off.
    press(&w, QPoint(102, 150));
    moveTo(&w, QPoint(112, 170));
    QCOMPARE(w.geometry(), QRect(110, 120, 200, 100));
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void TestChrome::rubberBandMoveJumpsOnRelease()
{
    QWidget w;
    w.setMinimumSize(10, 10);
    NcFramelessHelper helper;
    helper.watchWidget(&w);
    helper.setRubberBandOnMove(true);
    w.setGeometry(100, 100, 200, 100);
    press(&w, QPoint(150, 150));
    moveTo(&w, QPoint(170, 160));
    QCOMPARE(w.geometry().topLeft(), QPoint(100, 100));
    release(&w, QPoint(170, 160));
    QCOMPARE(w.geometry(), QRect(120, 110, 200, 100));
}

void TestChrome::cursorFollowsEdges()
{
    QWidget w;
    NcFramelessHelper helper;
    helper.watchWidget(&w);
    w.setGeometry(100, 100, 200, 100);
    QMouseEvent corner(QEvent::MouseMove, QPoint(1, 1), QPoint(101, 101), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &corner);
    QCOMPARE(w.cursor().shape(), Qt::SizeFDiagCursor);
    QMouseEvent side(QEvent::MouseMove, QPoint(199, 50), QPoint(299, 150), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &side);
    QCOMPARE(w.cursor().shape(), Qt::SizeHorCursor);
    QMouseEvent inside(QEvent::MouseMove, QPoint(100, 50), QPoint(200, 150), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &inside);
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestChrome)
#include "tst_mainwindow_chrome.moc"
