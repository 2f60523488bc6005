/*
 * Checks the geometry, pixmap and colour helpers of the user interface, mostly with tables of
 * input and expected result. Many rows pin down integer effects: division before multiplication,
 * centres truncated to whole pixels, sizes rounded after scaling. Expected values for the real
 * screen are computed from the primary screen's geometry, so these tests don't depend on one
 * resolution.
 */
#include "app/uiutils.h"

#include <QLabel>
#include <QPixmap>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

class TstAppUiUtils : public QObject
{
    Q_OBJECT
private slots:
    void normalizedRect_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QRect>("expected");
        // The size is the plain difference of the corners: 20 - 10 = 10 wide and 30 - 10 = 20
        // high. The three ways to name the same two corners give one result.
        QTest::newRow("forward") << QPoint(10, 10) << QPoint(20, 30) << QRect(10, 10, 10, 20);
        QTest::newRow("backward") << QPoint(20, 30) << QPoint(10, 10) << QRect(10, 10, 10, 20);
        QTest::newRow("crossed") << QPoint(20, 10) << QPoint(10, 30) << QRect(10, 10, 10, 20);
        QTest::newRow("same point") << QPoint(5, 5) << QPoint(5, 5) << QRect(5, 5, 0, 0);
        // Left is min(-5, 3) = -5 and top is min(4, -4) = -4; both sides are 3 - (-5) = 8 and 4 -
        // (-4) = 8 long.
        QTest::newRow("negative") << QPoint(-5, 4) << QPoint(3, -4) << QRect(-5, -4, 8, 8);
    }
    void normalizedRect()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(QRect, expected);
        // The leading :: is needed, since the plain name would mean this test slot. The other
        // tests that share a name with their function do the same.
        const QRect r = ::normalizedRect(a, b);
        QCOMPARE(r, expected);
        // The larger corner lies just outside.
        QVERIFY(!r.contains(QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y()))) || r.isEmpty());
    }

    void normalizedRectF()
    {
        QCOMPARE(::normalizedRectF(QPointF(20.5, 30), QPointF(10, 10.25)), QRectF(10, 10.25, 10.5, 19.75));
        // Single precision first: 0.1 is the float nearest to it.
        const QRectF r = ::normalizedRectF(QPointF(0.1, 0), QPointF(0, 0));
        // As a double, 0.1f is about 0.1000000015, far enough from 0.1 for QCOMPARE to tell the
        // two apart.
        QCOMPARE(r.width(), double(0.1f));
    }

    void lengths()
    {
        QCOMPARE(vectorLength(QPointF(3, 4)), 5.0);
        QCOMPARE(pointDistance(QPointF(1, 1), QPointF(4, 5)), 5.0);
        QCOMPARE(pointDistance(QPointF(2, 2), QPointF(2, 2)), 0.0);
    }

    void angleAroundCenter_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("expected");
        // QRect(0,0,101,101): right = bottom = 100, centre (50, 50).
        const QRect r(0, 0, 101, 101);
        QTest::newRow("centre") << QPointF(50, 50) << r << 0.0;
        // Straight right gives a full turn and not 0, which is the answer for the centre itself.
        // Angles grow counterclockwise as seen on screen: "up" has the smaller y, 40 against 50,
        // and gives a quarter turn.
        QTest::newRow("right") << QPointF(55, 50) << r << 2 * M_PI;
        QTest::newRow("up") << QPointF(50, 40) << r << M_PI / 2;
        QTest::newRow("left") << QPointF(40, 50) << r << M_PI;
        QTest::newRow("down") << QPointF(50, 60) << r << 3 * M_PI / 2;
        QTest::newRow("up-right") << QPointF(60, 40) << r << M_PI / 4;
        QTest::newRow("down-right") << QPointF(60, 60) << r << 7 * M_PI / 4;
        // Centre in integers: QRect(0,0,10,10) has right 9, so (9/2, 9/2) = (4, 4).
        QTest::newRow("truncated centre") << QPointF(4, 4) << QRect(0, 0, 10, 10) << 0.0;
        // Negative coordinates truncate towards zero: (-9 + 0) / 2 = -4.
        QTest::newRow("negative rect") << QPointF(-4, 0) << QRect(-9, -1, 10, 2) << 0.0;
    }
    void angleAroundCenter()
    {
        QFETCH(QPointF, point);
        QFETCH(QRect, rect);
        QFETCH(double, expected);
        // An absolute tolerance, because a relative comparison has no room for error around the
        // rows that expect 0.
        QVERIFY2(std::fabs(::angleAroundCenter(point, rect) - expected) < 1e-12,
                 qPrintable(QString::number(::angleAroundCenter(point, rect))));
    }

    void centeredRect_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        // 1366 / 100 = 13, 768 / 100 = 7 (integer division first).
        QTest::newRow("75% of 1366x768") << 75 << QRect(0, 0, 1366, 768) << QRect(195, 121, 975, 525);
        // 1280 / 100 = 12 and 1024 / 100 = 10, times 50 gives 600 x 500. The screen's centre is
        // ((1920 + 3199) / 2, (0 + 1023) / 2) = (2559, 511), and the offset of 1920 must be part
        // of it.
        QTest::newRow("offset screen") << 50 << QRect(1920, 0, 1280, 1024) << QRect(2260, 262, 600, 500);
    }
    void centeredRect()
    {
        QFETCH(int, percent);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        const QRect r = centeredRectIn(percent, screen);
        QCOMPARE(r, expected);
        QCOMPARE(r.center(), QPoint((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2));
    }

    void centeredPrimaryRectUsesPrimaryScreen()
    {
        const QRect g = primaryScreenGeometry();
        QVERIFY(!g.isEmpty());
        const QRect r = centeredPrimaryRect(75);
        // Divides first, as the function does: a width of 1366 gives 75 * 13 = 975, not 1024.
        QCOMPARE(r.width(), 75 * (g.width() / 100));
        QCOMPARE(r.center(), g.center());
    }

    void limitPixmap_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("expected");
        const QSize fullHd(1920, 1080);
        QTest::newRow("small untouched") << QSize(1000, 700) << fullHd << QSize(1000, 700);
        // Larger than twice its tiny screen and still untouched: up to this size a picture isn't
        // scaled, whatever the screen.
        QTest::newRow("1024x768 untouched") << QSize(1024, 768) << QSize(100, 100) << QSize(1024, 768);
        // The limit is twice the screen, here 3840 x 2160, with the proportions kept: 1000 * 3840
        // / 5000 = 768.
        QTest::newRow("wide") << QSize(5000, 1000) << fullHd << QSize(3840, 768);
        QTest::newRow("square") << QSize(3000, 3000) << fullHd << QSize(2160, 2160);
        // 2200 * 3840 / 7600 = 1111.6 becomes 1112, so the shorter side is not simply cut off.
        QTest::newRow("7600x2200") << QSize(7600, 2200) << fullHd << QSize(3840, 1112);
        // Larger than the screen but within twice its size, so it stays as it is.
        QTest::newRow("within limits") << QSize(2000, 1500) << fullHd << QSize(2000, 1500);
        // Here the height decides: 800 * 2160 / 5000 = 345.6 becomes 346.
        QTest::newRow("tall") << QSize(800, 5000) << fullHd << QSize(346, 2160);
    }
    void limitPixmap()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, screen);
        QFETCH(QSize, expected);
        QPixmap p(picture);
        p.fill(Qt::red);
        limitPixmapToSize(p, screen);
        QCOMPARE(p.size(), expected);
    }

    void limitPixmapToDesktopUsesPrimaryScreen()
    {
        const QSize screen = primaryScreenGeometry().size();
        // Four screens wide against a limit of two, so both sides are halved.
        QPixmap p(4 * screen.width(), screen.height());
        p.fill(Qt::blue);
        limitPixmapToDesktop(p);
        QCOMPARE(p.width(), 2 * screen.width());
        QCOMPARE(p.height(), screen.height() / 2);
    }

    void colours()
    {
        QLabel w;
        setBackgroundStyle(&w, QColor(255, 128, 0));
        QCOMPARE(w.styleSheet(), QStringLiteral("background-color: rgb(255,128,0);"));

        QLabel f;
        setForegroundColor(&f, QColor(1, 2, 3));
        // All three groups must be set, or the colour would change when the window loses focus or
        // the widget is disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(f.palette().color(group, f.foregroundRole()), QColor(1, 2, 3));

        QLabel b;
        QVERIFY(!b.autoFillBackground());
        setBackgroundColor(&b, QColor(9, 8, 7));
        // A palette background alone isn't painted by a plain child widget, so the helper has to
        // switch the filling on as well.
        QVERIFY(b.autoFillBackground());
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(b.palette().color(group, b.backgroundRole()), QColor(9, 8, 7));
    }

    void stampsRendererIsShared()
    {
        QSvgRenderer *r = stampsRenderer();
        QVERIFY(r);
        // Both calls give the same object, so a caller must not delete it.
        QCOMPARE(stampsRenderer(), r);
    }

    void availableGeometryOfAWidget()
    {
        QLabel w;
        w.show();
        QVERIFY(!availableGeometryOf(&w).isEmpty());
        // Sized from the area available on the widget's screen, not from the full geometry that
        // centeredPrimaryRect() uses.
        QCOMPARE(centeredScreenRect(50, &w).size().width(), 50 * (availableGeometryOf(&w).width() / 100));
    }
};

QTEST_MAIN(TstAppUiUtils)
#include "tst_app_uiutils.moc"
