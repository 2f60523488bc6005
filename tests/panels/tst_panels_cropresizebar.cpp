/*
 * Drives a crop and resize bar under a bare parent window and checks what it signals, shows and
 * enables in its two modes. A typical test builds a Bar, gives it a document size through open(),
 * which leaves it in crop mode, and calls toResize() for the resize side. The size labels carry
 * the document's size in and the chosen size out. A spy made after those calls counts just the
 * step under test, so the place where it is created matters.
 */
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "panels/vcropresizebar.h"

// Stands in for the main window around the bar: records the bottom bar.
class FakeWindow : public QWidget
{
    Q_OBJECT
public:
    // Keeps the values in order of arrival, so comparing with a list of one true also proves that
    // the bar asked exactly once.
    QList<bool> bottomBar;
public slots:
    void onToggleBottomBar(bool on) { bottomBar << on; }
};

class TstCropResizeBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsHiddenInCropMode();
    void cropSizeRule_data();
    void cropSizeRule();
    void tooSmallDocumentApplyClosesWithoutCrop();
    void applyCrop();
    void resizeSetUp_data();
    void resizeSetUp();
    void sliderPreviewsAtScale();
    void applyResizeUsesLabels();
    void cancelInResizeMode();
    void sliderMinimumKeepsTwentyPixels();
    void noSideEverZero();
    void aspectHelpers();

private:
    // The lambda in the constructor keeps this, so a Bar has to stay where it was built. The
    // window is never shown, so isVisible() on the bar would be false even after show(); the tests
    // use isHidden() and isVisibleTo() instead.
    struct Bar {
        FakeWindow window;
        VCropResizeBar *bar;
        Bar()
        {
            bar = new VCropResizeBar(&window);
            // The window brings its bottom bar back when the bar asks.
            QObject::connect(bar, &VCropResizeBar::bottomBarWanted, &window,
                             [this] { window.onToggleBottomBar(true); });
        }
        // The labels are the bar's source for the document size, so they are set before
        // onCropClicked(), which decides from them whether cropping is possible.
        void open(int w, int h)
        {
            bar->setSizeLabels(w, h);
            bar->onCropClicked();
            bar->show();
        }
        // Calls the slot by name and runs it before returning. A misspelt or renamed slot still
        // compiles and shows up as failing checks afterwards.
        void toResize() { QMetaObject::invokeMethod(bar, "onResizeClicked", Qt::DirectConnection); }
        int labelW() const { return bar->widthLabel()->text().toInt(); }
        int labelH() const { return bar->heightLabel()->text().toInt(); }
    };
};

void TstCropResizeBar::initTestCase()
{
    // The expected numbers below are worked out for the offscreen screen.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // A skip in initTestCase() skips all the tests, not just this function.
    if (screen != QSize(800, 600))
        QSKIP("needs the 800 x 600 offscreen screen");
}

void TstCropResizeBar::startsHiddenInCropMode()
{
    Bar b;
    QVERIFY(b.bar->isHidden());
    QVERIFY(b.bar->isCropMode());
    QVERIFY(b.bar->sizeGroup()->isHidden());
    QVERIFY(!b.bar->cropModeAction()->isVisible());
    QVERIFY(b.bar->resizeModeAction()->isVisible());
    QCOMPARE(b.bar->slider()->minimum(), 1);
    QCOMPARE(b.bar->slider()->maximum(), 200);
    QCOMPARE(b.bar->modeButton()->objectName(), QStringLiteral("pushButtonSmallMenu"));
    QCOMPARE(b.bar->cancelButton()->objectName(), QStringLiteral("cancelButton"));
    QCOMPARE(b.bar->applyButton()->objectName(), QStringLiteral("acceptButton"));
    QVERIFY(b.bar->applyButton()->isDefault());
    QCOMPARE(b.bar->cancelButton()->text(), QStringLiteral("       Cancel"));
}

void TstCropResizeBar::cropSizeRule_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("overlay");
    // Both sides need at least 20 pixels: one side of 19 is enough to refuse the overlay, and 20 x
    // 20 is the smallest size that gets it.
    QTest::newRow("19 high") << 500 << 19 << false;
    QTest::newRow("19 wide") << 19 << 500 << false;
    QTest::newRow("20 x 20") << 20 << 20 << true;
    QTest::newRow("normal") << 640 << 480 << true;
}

void TstCropResizeBar::cropSizeRule()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, overlay);
    Bar b;
    QSignalSpy show(b.bar, &VCropResizeBar::showCropWindow);
    QSignalSpy hideResize(b.bar, &VCropResizeBar::hideResizeWindow);
    b.open(w, h);
    QCOMPARE(show.count(), overlay ? 1 : 0);
    QCOMPARE(b.bar->applyButton()->isEnabled(), overlay);
    // Entering crop mode asks for the resize window to be hidden even when the bar was never in
    // resize mode, and also when the document is too small to crop.
    QCOMPARE(hideResize.count(), 1);
    QCOMPARE(b.bar->modeButton()->text(), QStringLiteral("         Crop Mode"));
    QVERIFY(!b.bar->widthLabel()->isEnabled());
    // The labels keep the size the page put there.
    QCOMPARE(b.labelW(), w);
    QCOMPARE(b.labelH(), h);
}

void TstCropResizeBar::tooSmallDocumentApplyClosesWithoutCrop()
{
    Bar b;
    b.open(300, 19);
    QSignalSpy crop(b.bar, &VCropResizeBar::doCropFromWindow);
    QSignalSpy hideCrop(b.bar, &VCropResizeBar::hideCropWindow);
    QSignalSpy arrow(b.bar, &VCropResizeBar::ChangeToolToArrow);
    // Called directly because Apply is disabled at this size and click() on a disabled button does
    // nothing. The bar still goes through its whole closing sequence, leaving out just the crop.
    b.bar->onResize();
    QCOMPARE(crop.count(), 0);
    QCOMPARE(hideCrop.count(), 1);
    QCOMPARE(arrow.count(), 1);
    QVERIFY(b.bar->isHidden());
    QCOMPARE(b.window.bottomBar, QList<bool>{ true });

    // Resize mode enables Apply again; a normal document afterwards crops.
    b.open(300, 19);
    b.toResize();
    QVERIFY(b.bar->applyButton()->isEnabled());
    b.open(640, 480);
    QVERIFY(b.bar->applyButton()->isEnabled());
}

void TstCropResizeBar::applyCrop()
{
    Bar b;
    b.open(640, 480);
    QSignalSpy crop(b.bar, &VCropResizeBar::doCropFromWindow);
    QSignalSpy hideCrop(b.bar, &VCropResizeBar::hideCropWindow);
    QSignalSpy resize(b.bar, &VCropResizeBar::doResize);
    b.bar->applyButton()->click();
    QCOMPARE(crop.count(), 1);
    QCOMPARE(hideCrop.count(), 1);
    QCOMPARE(resize.count(), 0);
    QVERIFY(b.bar->isHidden());
}

void TstCropResizeBar::resizeSetUp_data()
{
    QTest::addColumn<QSize>("doc");
    QTest::addColumn<bool>("widthDriven");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QSize>("labels");
    // On 800 x 600: 417 / 800 = 0.52 -> 52 %; the handle's whole percent
    // is no move, so the labels keep the document's size.
    QTest::newRow("wide") << QSize(417, 200) << true << 52 << QSize(417, 200);
    // 400 / 600 = 0.67 -> 66 %.
    QTest::newRow("tall") << QSize(300, 400) << false << 66 << QSize(300, 400);
    // The larger share of the screen decides the driving side: 250 / 800 = 0.31 is less than 200 /
    // 600 = 0.33, so the height drives although the document is wider than tall.
    QTest::newRow("small") << QSize(250, 200) << false << 33 << QSize(250, 200);
    // 400 / 800 and 300 / 600 are both 0.5, and a tie goes to the width.
    QTest::newRow("same fraction") << QSize(400, 300) << true << 50 << QSize(400, 300);
    // 4000 / 800 is 500 %, which the slider holds at its maximum of 200; the labels still keep the
    // real size.
    QTest::newRow("above the range") << QSize(4000, 1000) << true << 200 << QSize(4000, 1000);
}

void TstCropResizeBar::resizeSetUp()
{
    QFETCH(QSize, doc);
    QFETCH(bool, widthDriven);
    QFETCH(int, slider);
    QFETCH(QSize, labels);
    Bar b;
    b.open(doc.width(), doc.height());
    QSignalSpy hideCrop(b.bar, &VCropResizeBar::hideCropWindow);
    QSignalSpy showResize(b.bar, &VCropResizeBar::showResizeWindow);
    QSignalSpy preview(b.bar, &VCropResizeBar::resizeSliderMoved);
    b.toResize();
    QVERIFY(!b.bar->isCropMode());
    QCOMPARE(b.bar->isWidthDriven(), widthDriven);
    QCOMPARE(b.bar->slider()->value(), slider);
    QCOMPARE(b.bar->baseSliderValue(), slider);
    QCOMPARE(QSize(b.labelW(), b.labelH()), labels);
    QCOMPARE(hideCrop.count(), 1);
    QCOMPARE(showResize.count(), 1);
    // The set-up may send more than one preview, so just the last one is pinned: it has to leave
    // the picture at its own scale.
    QVERIFY(!preview.isEmpty());
    QCOMPARE(preview.last().at(0).toFloat(), 1.0f);
    QVERIFY(b.bar->sizeGroup()->isVisibleTo(b.bar));
    QVERIFY(b.bar->cropModeAction()->isVisible());
    QVERIFY(!b.bar->resizeModeAction()->isVisible());
    QCOMPARE(b.bar->modeButton()->text(), QStringLiteral("         Resize Mode"));
}

void TstCropResizeBar::sliderPreviewsAtScale()
{
    Bar b;
    b.open(417, 200);
    b.toResize();
    QCOMPARE(b.bar->baseSliderValue(), 52);
    QSignalSpy preview(b.bar, &VCropResizeBar::resizeSliderMoved);
    // The preview scale is relative to the starting value, 104 / 52 = 2.0, while the labels come
    // from the screen: 104 % of 800 is 832, and 832 x 200 / 417 gives 399. Doubling the document
    // would have given 834 x 400.
    b.bar->slider()->setValue(104);
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.at(0).at(0).toFloat(), 2.0f);
    QCOMPARE(b.labelW(), 832);
    QCOMPARE(b.labelH(), 399);
}

void TstCropResizeBar::applyResizeUsesLabels()
{
    Bar b;
    b.open(417, 200);
    b.toResize();
    QSignalSpy resize(b.bar, &VCropResizeBar::doResize);
    QSignalSpy hideResize(b.bar, &VCropResizeBar::hideResizeWindow);
    QSignalSpy arrow(b.bar, &VCropResizeBar::ChangeToolToArrow);
    // Applied untouched, the document keeps its size.
    b.bar->onResize();
    QCOMPARE(resize.count(), 1);
    // The rectangle is taken from the labels. Working it out again from the slider would give 52 %
    // of 800 = 416 and lose a pixel.
    QCOMPARE(resize.at(0).at(0).toRect(), QRect(0, 0, 417, 200));
    QCOMPARE(hideResize.count(), 1);
    QCOMPARE(arrow.count(), 1);
    QVERIFY(b.bar->isHidden());
    QCOMPARE(b.window.bottomBar, QList<bool>{ true });
}

void TstCropResizeBar::cancelInResizeMode()
{
    Bar b;
    b.open(417, 200);
    b.toResize();
    QSignalSpy hideCrop(b.bar, &VCropResizeBar::hideCropWindow);
    QSignalSpy hideResize(b.bar, &VCropResizeBar::hideResizeWindow);
    QSignalSpy arrow(b.bar, &VCropResizeBar::ChangeToolToArrow);
    b.bar->cancelButton()->click();
    QCOMPARE(hideCrop.count(), 1);
    // Cancel sends the crop window's hide signal in resize mode too. The resize window's signal
    // comes with the next switch to crop mode, which the reopening below shows.
    QCOMPARE(hideResize.count(), 0);
    QCOMPARE(arrow.count(), 1);
    QVERIFY(b.bar->isHidden());
    QCOMPARE(b.window.bottomBar, QList<bool>{ true });
    b.open(417, 200);
    QCOMPARE(hideResize.count(), 1);
}

void TstCropResizeBar::sliderMinimumKeepsTwentyPixels()
{
    Bar b;
    b.open(417, 200);
    b.toResize();
    // 20 / 800 x 100 + 1 = 3.5 -> 3: 3 % of 800 is 24 pixels.
    QCOMPARE(b.bar->minimumSliderValue(), 3);
    QCOMPARE(b.bar->slider()->minimum(), 3);
    // The slider holds 1 at its minimum of 3, so the width ends at 24 and not at 8.
    b.bar->slider()->setValue(1);
    QVERIFY(b.labelW() >= 20);
    // Tall documents are held by the screen height: 20 / 600 x 100 + 1 -> 4.
    b.open(300, 400);
    b.toResize();
    QCOMPARE(b.bar->minimumSliderValue(), 4);
    b.bar->slider()->setValue(1);
    QVERIFY(b.labelH() >= 20);
    // Back in crop mode the minimum stays and the labels are left alone.
    b.open(640, 480);
    QCOMPARE(b.bar->slider()->minimum(), 4);
    QCOMPARE(b.labelW(), 640);
    QCOMPARE(b.labelH(), 480);
}

void TstCropResizeBar::noSideEverZero()
{
    Bar b;
    // The width drives at 2000 / 800. At the minimum of 3 % it becomes 24, and the height would be
    // 24 x 10 / 2000 = 0.12, which must not reach the label or the resize as 0.
    b.open(2000, 10);
    b.toResize();
    QSignalSpy resize(b.bar, &VCropResizeBar::doResize);
    b.bar->slider()->setValue(b.bar->slider()->minimum());
    QVERIFY(b.labelW() >= 20);
    QVERIFY(b.labelH() >= 1);
    b.bar->onResize();
    QCOMPARE(resize.count(), 1);
    const QRect r = resize.at(0).at(0).toRect();
    QVERIFY(r.width() >= 1 && r.height() >= 1);
}

void TstCropResizeBar::aspectHelpers()
{
    Bar b;
    b.open(400, 200);
    b.toResize();
    QCOMPARE(b.bar->aspectRatio(), 2.0f);
    // Starts at 0 so that a call that fails to find its slot fails the comparison. With a ratio of
    // 2, a width of 100 gives a height of 50, and a height of 100 gives a width of 200.
    float r = 0;
    QMetaObject::invokeMethod(b.bar, "keepAspectRatioWidth", Qt::DirectConnection, Q_RETURN_ARG(float, r),
                              Q_ARG(float, 100.0f));
    QCOMPARE(r, 50.0f);
    QMetaObject::invokeMethod(b.bar, "keepAspectRatioHeight", Qt::DirectConnection, Q_RETURN_ARG(float, r),
                              Q_ARG(float, 100.0f));
    QCOMPARE(r, 200.0f);
}

QTEST_MAIN(TstCropResizeBar)
#include "tst_panels_cropresizebar.moc"
