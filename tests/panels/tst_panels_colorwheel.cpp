/*
 * Checks a triangle-in-ring colour picker widget by its numbers: corner positions, the mapping
 * from colours to points and back, clamping, mouse handling and painting. Tests build their own
 * wheel through one helper, so no state passes between them. Most expected values assume a 180
 * pixel wheel, whose centre is (89, 89) and whose triangle corners lie 55 pixels from it. Mouse
 * tests watch the change signal as well as the resulting state, since when the widget stays silent
 * matters as much as what it reports.
 */
#include "panels/vcolorwheel.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

// QtTest runs the private slots as test cases and feeds a slot the rows of its namesake ending in
// _data. The helper sits in the plain private section so that it is not run as a test.
class TestColorWheel : public QObject
{
    Q_OBJECT
private:
    // The caller owns the returned widget, which has no parent; the tests hold it in a
    // QScopedPointer. Showing it and draining the event queue settles the size first, which
    // matters because a later resize puts the colour back to its default.
    VColorWheel *makeWheel(int size = 180)
    {
        auto *w = new VColorWheel;
        w->resize(size, size);
        w->show();
        QApplication::processEvents();
        return w;
    }

private slots:
    void geometry()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        QCOMPARE(w->outer(), 90.0);
        QCOMPARE(w->inner(), 64.0);
        QCOMPARE(w->hueCornerPos().x(), 144.0);
        // With the centre at 89 and a radius of 55, the left corners have x = 89 - 55 / 2 = 61.5
        // and y = 89 -/+ 55 * sin(60°), about 41.37 and 136.63.
        QVERIFY(std::fabs(w->whiteCornerPos().x() - 61.5) < 1e-9);
        QVERIFY(std::fabs(w->whiteCornerPos().y() - 41.36860279185586) < 1e-9);
        QVERIFY(std::fabs(w->blackCornerPos().y() - 136.63139720814408) < 1e-9);
        // The black corner sits a hair left of the white one.
        QVERIFY(w->blackCornerPos().x() < w->whiteCornerPos().x());
        QCOMPARE(w->color(), QColor(0xfc, 0x0c, 0x59));
        QCOMPARE(w->sizeHint(), QSize(180, 180));
    }

    void cornersAndEdges_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("where");
        QTest::newRow("black") << QColor(Qt::black) << "black";
        QTest::newRow("white") << QColor(Qt::white) << "white";
        QTest::newRow("pure hue") << QColor::fromHsv(120, 255, 255) << "hue";
    }
    void cornersAndEdges()
    {
        QFETCH(QColor, color);
        QFETCH(QString, where);
        QScopedPointer<VColorWheel> w(makeWheel());
        const QPointF p = w->pointFromColor(color);
        const QPointF expected = where == "black" ? w->blackCornerPos()
                               : where == "white" ? w->whiteCornerPos() : w->hueCornerPos();
        QCOMPARE(p, expected);
    }

    void pointsToColors_data()
    {
        QTest::addColumn<double>("fx");   // weight of the white corner
        QTest::addColumn<double>("fy");   // weight of the black corner
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("tolerance");
        // Weights of (hue corner) = 1 - fx - fy; the current hue is the default pink's.
        const QColor hue = QColor::fromHsv(QColor(0xfc, 0x0c, 0x59).hsvHue(), 255, 255);
        QTest::newRow("hue corner") << 0.0 << 0.0 << hue << 0;
        QTest::newRow("white corner") << 1.0 << 0.0 << QColor(Qt::white) << 0;
        QTest::newRow("black corner") << 0.0 << 1.0 << QColor(Qt::black) << 0;
        // Equal white and black weights leave nothing for the hue, so each channel is 255 * 0.5 =
        // 127.5. The tolerance of 2 absorbs the rounding.
        QTest::newRow("mid grey") << 0.5 << 0.5 << QColor(127, 127, 127) << 2;
        QTest::newRow("half dark hue") << 0.0 << 0.5
            << QColor(hue.red() / 2, hue.green() / 2, hue.blue() / 2) << 2;
        QTest::newRow("pastel") << 0.5 << 0.0
            << QColor((hue.red() + 255) / 2, (hue.green() + 255) / 2, (hue.blue() + 255) / 2) << 2;
    }
    void pointsToColors()
    {
        QFETCH(double, fx);
        QFETCH(double, fy);
        QFETCH(QColor, expected);
        QFETCH(int, tolerance);
        QScopedPointer<VColorWheel> w(makeWheel());
        const QPointF A = w->hueCornerPos(), W = w->whiteCornerPos(), K = w->blackCornerPos();
        // The three weights add up to 1, so p is a weighted mean of the corners, and the expected
        // colour is the same mean of the corner colours.
        const QPointF p = A * (1 - fx - fy) + W * fx + K * fy;
        const QColor c = w->colorFromPoint(p);
        QVERIFY2(std::abs(c.red() - expected.red()) <= tolerance, qPrintable(c.name()));
        QVERIFY2(std::abs(c.green() - expected.green()) <= tolerance, qPrintable(c.name()));
        QVERIFY2(std::abs(c.blue() - expected.blue()) <= tolerance, qPrintable(c.name()));
    }

    void colorsToPointsAndBack_data()
    {
        QTest::addColumn<int>("s");
        QTest::addColumn<int>("v");
        QTest::newRow("s255 v128") << 255 << 128;
        QTest::newRow("s128 v255") << 128 << 255;
        QTest::newRow("s128 v128") << 128 << 128;
        QTest::newRow("s200 v60") << 200 << 60;
        QTest::newRow("s30 v220") << 30 << 220;
        QTest::newRow("grey") << 0 << 128;
    }
    void colorsToPointsAndBack()
    {
        QFETCH(int, s);
        QFETCH(int, v);
        QScopedPointer<VColorWheel> w(makeWheel());
        const QColor hueSource = QColor::fromHsv(200, 255, 255);
        // A point holds no hue of its own: colorFromPoint takes it from the wheel. Without this
        // call the way back would use the default pink's hue, not 200.
        w->setColor(hueSource);
        // For s128 v128 the largest channel is 128 and the smallest about 64, which gives weights
        // of roughly 0.25 white, 0.5 black and 0.25 hue.
        const QColor c = QColor::fromHsv(200, s, v).toRgb();
        const QPointF p = w->pointFromColor(c);
        const QColor back = w->colorFromPoint(p);
        QVERIFY2(std::abs(back.red() - c.red()) <= 4 && std::abs(back.green() - c.green()) <= 4
                     && std::abs(back.blue() - c.blue()) <= 4,
                 qPrintable(c.name() + " -> " + back.name()));
        // The point lies in the triangle: clamping keeps it.
        const QPointF q = w->clampToTriangle(p);
        QVERIFY(std::fabs(q.x() - p.x()) < 1.5 && std::fabs(q.y() - p.y()) < 1.5);
    }

    void greyLandsOnLeftEdge()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        const QPointF p = w->pointFromColor(QColor(102, 102, 102));
        const QPointF K = w->blackCornerPos(), W = w->whiteCornerPos();
        // A grey has no hue share, so it lies on the black-white edge at its level: 102 / 255 =
        // 0.4 of the way up from black, at y of about 98.5.
        const QPointF expected = K + (W - K) * (102 / 255.0);
        QVERIFY(std::fabs(p.x() - expected.x()) < 1e-6);
        QVERIFY(std::fabs(p.y() - expected.y()) < 1e-6);
    }

    void clampKeepsChannelsInRange_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::newRow("far right") << QPointF(170, 89);
        QTest::newRow("above white") << QPointF(40, 10);
        QTest::newRow("below black") << QPointF(60, 170);
        // The rows surround the triangle on different sides; only the centre row starts inside it.
        QTest::newRow("left") << QPointF(5, 89);
        QTest::newRow("upper right") << QPointF(150, 30);
        QTest::newRow("centre") << QPointF(89, 89);
    }
    void clampKeepsChannelsInRange()
    {
        QFETCH(QPointF, p);
        QScopedPointer<VColorWheel> w(makeWheel());
        const QPointF q = w->clampToTriangle(p);
        const QColor c = w->colorFromPoint(q);
        QVERIFY(c.isValid());
        QVERIFY(c.red() >= 0 && c.red() <= 255);
        // Clamped points stay within the triangle's bounding box (plus rounding).
        QVERIFY(q.x() >= w->blackCornerPos().x() - 1 && q.x() <= w->hueCornerPos().x() + 1);
        QVERIFY(q.y() >= w->whiteCornerPos().y() - 1 && q.y() <= w->blackCornerPos().y() + 1);
    }

    void pressModes()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        QSignalSpy spy(w.data(), &VColorWheel::colorChanged);
        // Beyond 0.75 R (67.5): ring, even in the widget's corner.
        QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(w->currentDragMode(), 1);
        QVERIFY(w->currentHue() >= 1 && w->currentHue() <= 360);
        QTest::mouseRelease(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // The count is stored rather than fixed, because the next check only needs it to stay the
        // same on a repeated press.
        const int emitted = spy.count();
        // The same point again: the hue is unchanged, nothing is emitted.
        QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QCOMPARE(spy.count(), emitted);
        QTest::mouseRelease(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // Between the ring's inner edge (64) and 67.5: triangle, clamped.
        QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(89 + 66, 89));
        QCOMPARE(w->currentDragMode(), 2);
        QVERIFY(w->selectorPosition().x() <= w->hueCornerPos().x() + 1e-9);
        QTest::mouseRelease(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(89 + 66, 89));
    }

    void rightButtonAndBareMoveDoNothing()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        QSignalSpy spy(w.data(), &VColorWheel::colorChanged);
        const QColor before = w->color();
        QTest::mousePress(w.data(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(w.data(), QPoint(10, 10));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(w->color(), before);
        // Mode 0 means no drag is active; 1 is the ring and 2 the triangle.
        QCOMPARE(w->currentDragMode(), 0);
    }

    void redOnRingReads360()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        // Starting from blue makes the press on red a real change of hue, so exactly one signal is
        // due.
        w->setColor(QColor(0, 0, 255));
        // Hue h sits at the ring angle (360 - h) + 90 + 60 degrees.
        const double a = (360.0 - 0.0 + 150.0) * M_PI / 180.0;
        // Red gives 510°, the same as 150°, so p is (20, 49). The sine is subtracted because
        // widget y grows downwards, and a radius of 80 lies beyond the 67.5 limit, so the press
        // lands in ring mode.
        const QPoint p(qRound(89 + 80 * std::cos(a)), qRound(89 - 80 * std::sin(a)));
        QSignalSpy spy(w.data(), &VColorWheel::colorChanged);
        QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, p);
        QVERIFY(std::abs(w->currentHue() - 360) <= 2 || w->currentHue() <= 2);
        QCOMPARE(spy.count(), 1);
        // The wheel reports hues as 1 to 360, so red reads as 360, not as 0.
        QVERIFY(w->currentHue() != 0);
    }

    // Qt gives greys a hue of -1, so the wheel has to keep its earlier hue when one is set. The
    // spy is attached after the first setColor and shows that setting greys emits nothing.
    void setColorGreysKeepHue()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        w->setColor(QColor::fromHsv(100, 255, 255));
        QSignalSpy spy(w.data(), &VColorWheel::colorChanged);
        w->setColor(Qt::black);
        QCOMPARE(w->selectorPosition(), w->blackCornerPos());
        QCOMPARE(w->currentHue(), 100);
        w->setColor(Qt::white);
        QCOMPARE(w->selectorPosition(), w->whiteCornerPos());
        QCOMPARE(w->currentHue(), 100);
        // Greys pushed in again and again never turn the hue.
        for (int i = 0; i < 20; ++i)
            w->setColor(QColor(128, 128, 128));
        QCOMPARE(w->currentHue(), 100);
        QCOMPARE(spy.count(), 0);
    }

    void resizeResetsColor()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        w->setColor(Qt::green);
        w->resize(170, 170);
        QApplication::processEvents();
        // A new size discards the green set above, so code that resizes a wheel must set its
        // colour again afterwards.
        QCOMPARE(w->color(), QColor(0xfc, 0x0c, 0x59));
    }

    void tinyAndOddSizesPaintSafely_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("20") << 20;
        QTest::newRow("71") << 71;
        QTest::newRow("400") << 400;
    }
    void tinyAndOddSizesPaintSafely()
    {
        QFETCH(int, size);
        QScopedPointer<VColorWheel> w(makeWheel(size));
        // Fixing the size sets both the minimum and the maximum, which holds the widget at the
        // row's size.
        w->setFixedSize(size, size);
        QApplication::processEvents();
        // Grabbing renders the widget and so runs its painting code at this size; the picture
        // itself is not examined.
        const QPixmap shot = w->grab();
        Q_UNUSED(shot);
        // Drawing the triangle of a large wheel into a small picture writes
        // nothing outside it.
        QImage small(10, 10, QImage::Format_RGB32);
        small.fill(Qt::blue);
        w->drawTriangle(small, Qt::red);
        // A default-constructed QImage is null and has no pixels to write to.
        QImage none;
        w->drawTriangle(none, Qt::red);
        QTest::mousePress(w.data(), Qt::LeftButton, Qt::NoModifier, QPoint(size / 2, size / 2));
        QVERIFY(w->color().isValid());
    }

    void triangleFillMatchesCorners()
    {
        QScopedPointer<VColorWheel> w(makeWheel());
        QImage img(180, 180, QImage::Format_RGB32);
        // Blue is absent from a red triangle's hue corner and makes untouched pixels easy to
        // recognise.
        img.fill(Qt::blue);
        w->drawTriangle(img, QColor(255, 0, 0));
        // Near the white corner the fill is light, near the hue corner red,
        // outside the triangle untouched.
        const QColor nearWhite = img.pixelColor(64, 45);
        QVERIFY2(nearWhite.red() > 200 && nearWhite.green() > 180, qPrintable(nearWhite.name()));
        const QColor nearHue = img.pixelColor(136, 89);
        QVERIFY2(nearHue.red() > 180 && nearHue.green() < 70, qPrintable(nearHue.name()));
        QCOMPARE(img.pixelColor(5, 5), QColor(Qt::blue));
        // At x = 150 the pixel is just past the hue corner at 144, so it catches a fill that runs
        // over the tip.
        QCOMPARE(img.pixelColor(150, 89), QColor(Qt::blue));
    }
};

// Supplies main() with the application object widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and must be seen first.
QTEST_MAIN(TestColorWheel)
#include "tst_panels_colorwheel.moc"
