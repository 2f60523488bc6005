/*
 * Checks the first-run intro that lies over the canvas page: where its frames sit, and how it
 * passes from the welcome slide to the coach marks and then ends. The first two cases put a WIntro
 * on a bare page and lay it out by hand, while the others start a whole window and reach the slide
 * through its canvas. The doIntro setting and the ASession state decide which slide a window
 * starts with, so they are set before the window is built. On a normal start, one click or tool
 * button leads from slide 1 to slide 2, and the next one removes the intro and turns the setting
 * off.
 */
#include <QtTest>

#include <QPixmap>

#include "app/appsettings.h"
#include "app/asession.h"
#include "canvas/wcanvas.h"
#include "mainwindow/wdragbrovix.h"
#include "chrome/wintro.h"
#include "mwfixture.h"
#include "panels/vbottommenubar.h"

namespace {

std::unique_ptr<MainWindow> firstRunWindow()
{
    // The setting goes into the callback and not after the call, because the window decides on the
    // intro while it is being built.
    return freshWindow([] { AppSettings::instance()->setDoIntro(true); });
}

// The intro the page shows now, once the deferred deletions have run.
WIntro *shownIntro(MainWindow *w)
{
    // A dismissed slide may exist until its deferred deletion runs, and no event loop runs between
    // a click and the next check. After this call, pointers to an earlier slide must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WIntro *intro = w->canvas()->introSlide();
    // isVisible() also needs the window to be shown; before show() this gives null even when an
    // intro exists.
    return intro && intro->isVisible() ? intro : nullptr;
}

// A picture of the window for review, when the run keeps artifacts.
void keepPicture(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("BROVIX_ARTIFACTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name));
}

}

class TestIntro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void coachMarkPlaces_data();
    void coachMarkPlaces();
    void welcomeSlide();
    void clicksRunSlidesInOrder();
    void canvasHideAdvancesThenEnds();
    void launchedByAppShowsSaveBack();
    void lastDocSuppressesIntro();
};

// QtTest runs this before each test function and each data row, so a launched row does not turn
// the next one into a launched start.
void TestIntro::init()
{
    ASession::resetForTesting();
}

void TestIntro::cleanup()
{
    ASession::resetForTesting();
}

void TestIntro::coachMarkPlaces_data()
{
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("coachTips");
    // The two preparations lead to the same slide number; the difference is the top mark, which
    // comes with the coach tips on a normal start.
    QTest::newRow("coach tips") << false << true;
    QTest::newRow("slide 2") << false << false;
    QTest::newRow("launched, coach tips") << true << true;
    QTest::newRow("launched, slide 2") << true << false;
}

void TestIntro::coachMarkPlaces()
{
    QFETCH(bool, launched);
    QFETCH(bool, coachTips);
    if (launched)
        ASession::setLaunchedByApp();

    QWidget page;
    page.resize(1000, 700);
    auto *intro = new WIntro(&page);
    // The page is never shown and has no layout, so the intro gets its size by hand.
    intro->setGeometry(page.rect());
    if (coachTips)
        intro->prepareCoachTips();
    else
        intro->prepareSlide(2);
    QCOMPARE(intro->slide(), 2);
    QVERIFY(!intro->isFirstSlide());

    // The first round checks 1000 x 700 and the second 777 x 555, both with the same formulas. The
    // save mark goes from 1000 - 260 = 740 to 517, and the corner frame of a launched start from
    // 1000 - 240 - 10 = 750 to 527.
    for (int round = 0; round < 2; ++round) {
        const int W = intro->width();
        const int H = intro->height();
        if (launched) {
            QVERIFY(!intro->topCenterFrame());
            QVERIFY(!intro->bottomCenterFrame());
            QVERIFY(!intro->topRightFrame());
            QWidget *corner = intro->rightCornerFrame();
            QVERIFY(corner);
            QCOMPARE(corner->pos(), QPoint(W - corner->width() - 10, 10));
            QCOMPARE(corner->width(), 240);
        } else {
            QVERIFY(!intro->rightCornerFrame());
            QWidget *top = intro->topCenterFrame();
            QCOMPARE(top != nullptr, coachTips);
            if (top)
                QCOMPARE(top->pos(), QPoint(W / 2 - top->width() / 2, 10));
            QWidget *bottom = intro->bottomCenterFrame();
            QVERIFY(bottom);
            QCOMPARE(bottom->width(), 234);
            // The halves are integer divisions. At width 777 the mark sits at 388 - 117 = 271, so
            // a layout that rounds differently would be one pixel off.
            QCOMPARE(bottom->pos(), QPoint(W / 2 - bottom->width() / 2, H - bottom->height() - 10));
            QWidget *save = intro->topRightFrame();
            QVERIFY(save);
            QCOMPARE(save->pos(), QPoint(W - 260, 10));
        }
        // A resized page keeps the marks in their places.
        intro->setGeometry(0, 0, 777, 555);
        intro->layoutCoachMarks();
    }

    // Every mark carries its text inside its frame.
    for (QWidget *frame : {intro->topCenterFrame(), intro->bottomCenterFrame(), intro->topRightFrame(),
                           intro->rightCornerFrame()}) {
        // Which frames exist depends on the row, so missing ones are skipped here; their absence
        // was checked above.
        if (!frame)
            continue;
        bool hasText = false;
        for (QLabel *label : frame->findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) {
                hasText = true;
                QVERIFY(label->height() <= frame->height());
            }
        }
        QVERIFY(hasText);
    }
}

void TestIntro::welcomeSlide()
{
    QWidget page;
    page.resize(1000, 700);
    auto *intro = new WIntro(&page);
    intro->setGeometry(page.rect());
    intro->prepareSlide(1);
    QVERIFY(intro->isFirstSlide());
    QCOMPARE(intro->objectName(), QStringLiteral("introBG"));
    QVERIFY(intro->autoFillBackground());
    QWidget *bubble = intro->topCenterFrame();
    QVERIFY(bubble);
    QCOMPARE(bubble->pos(), QPoint(30, 0));
    QCOMPARE(bubble->width(), 240);
    QVERIFY(!intro->bottomCenterFrame());
    QVERIFY(!intro->topRightFrame());

    bool described = false;
    bool logo = false;
    // The search goes through all levels, so the labels inside the bubble are looked at as well.
    for (QLabel *label : intro->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Communicate your ideas in seconds"))) {
            described = true;
            QVERIFY(label->styleSheet().contains(QStringLiteral("Caecilia LT Std Roman")));
        }
        // A label without a picture returns a null pixmap of height 0, so the limit of 50 sorts
        // out the text labels and small icons.
        if (label->pixmap(Qt::ReturnByValue).height() > 50)
            logo = true;
    }
    QVERIFY(described);
    QVERIFY(logo);

    // On a resize the welcome bubble moves to the top centre.
    intro->setGeometry(0, 0, 900, 600);
    intro->layoutCoachMarks();
    // Half of the width 900 less half of the bubble's 240 gives x = 330, the same rule the top
    // coach mark follows.
    QCOMPARE(bubble->pos(), QPoint(450 - 120, 10));
}

void TestIntro::clicksRunSlidesInOrder()
{
    auto w = firstRunWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->isIntroPending());

    WIntro *welcome = shownIntro(w.get());
    QVERIFY(welcome);
    QVERIFY(welcome->isFirstSlide());
    QCOMPARE(welcome->geometry(), w->canvas()->rect());
    QVERIFY(w->dragOutLabel()->isHidden());
    // The setting stays on through both slides, so a user who leaves in the middle gets the intro
    // again at the next start.
    QVERIFY(AppSettings::instance()->doIntro());
    keepPicture(w.get(), QStringLiteral("intro_welcome.png"));

    QTest::mouseClick(welcome, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    WIntro *marks = shownIntro(w.get());
    QVERIFY(marks);
    QCOMPARE(marks->slide(), 2);
    QVERIFY(marks->bottomCenterFrame());
    QVERIFY(marks->topRightFrame());
    QVERIFY(AppSettings::instance()->doIntro());
    keepPicture(w.get(), QStringLiteral("intro_coachmarks.png"));

    // Resizing the page keeps the marks in their places.
    w->resize(w->width() + 150, w->height() + 90);
    // The page gets its new size from the window's layout, which may need events, so the sizes are
    // awaited before the marks are measured.
    QTRY_COMPARE(marks->size(), w->canvas()->size());
    QCOMPARE(marks->topRightFrame()->x(), marks->width() - 260);
    QCOMPARE(marks->bottomCenterFrame()->y(), marks->height() - marks->bottomCenterFrame()->height() - 10);

    QTest::mouseClick(marks, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QVERIFY(!shownIntro(w.get()));
    QVERIFY(!AppSettings::instance()->doIntro());
    QVERIFY(!w->isIntroPending());
    QVERIFY(w->dragOutLabel()->isVisible());

    // The next start shows no intro.
    w.reset();
    ASession::resetForTesting();
    MainWindow next;
    QVERIFY(!next.canvas()->introSlide());
    QVERIFY(!next.isIntroPending());
}

void TestIntro::canvasHideAdvancesThenEnds()
{
    auto w = firstRunWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(shownIntro(w.get())->isFirstSlide());

    // The colour button (like export, crop, save and share) hides the slide:
    // on the welcome slide that means the coach marks.
    w->canvas()->onColorToolButtonClicked();
    WIntro *marks = shownIntro(w.get());
    QVERIFY(marks);
    QCOMPARE(marks->slide(), 2);
    QVERIFY(AppSettings::instance()->doIntro());

    w->canvas()->onColorToolButtonClicked();
    QVERIFY(!shownIntro(w.get()));
    // The canvas has to drop the slide altogether; a hidden one would satisfy the line above but
    // not this one.
    QVERIFY(!w->canvas()->introSlide());
    QVERIFY(!AppSettings::instance()->doIntro());
}

void TestIntro::launchedByAppShowsSaveBack()
{
    const QString image = QDir(qEnvironmentVariable("BROVIX_TEST_TMP", QDir::tempPath()))
                              .filePath(QStringLiteral("launched.png"));
    QPixmap picture(400, 300);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(image));

    // The three values together describe a start by the other application with a picture to open,
    // and the setting alone would have led to the welcome slide.
    auto w = freshWindow([&] {
        AppSettings::instance()->setDoIntro(true);
        ASession::setLaunchedByApp();
        ASession::setFileToOpen(image);
    });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(AppSettings::instance()->launchFromJDBefore());

    WIntro *marks = shownIntro(w.get());
    QVERIFY(marks);
    // A launched start skips the welcome slide and has just the corner frame, so a single click
    // ends the intro.
    QCOMPARE(marks->slide(), 2);
    QVERIFY(!marks->topCenterFrame());
    QVERIFY(!marks->bottomCenterFrame());
    QWidget *corner = marks->rightCornerFrame();
    QVERIFY(corner);
    QCOMPARE(corner->pos(), QPoint(marks->width() - corner->width() - 10, 10));

    QTest::mouseClick(marks, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QVERIFY(!shownIntro(w.get()));
    // Only a normal start ends the first-run intro for good.
    QVERIFY(AppSettings::instance()->doIntro());
}

void TestIntro::lastDocSuppressesIntro()
{
    auto w = freshWindow([] {
        AppSettings::instance()->setDoIntro(true);
        // The path leads nowhere on purpose: having a last document is enough, whether or not its
        // file exists. The window turns the setting off while it is built, before anything is
        // shown.
        AppSettings::instance()->setLastDoc(QStringLiteral("/nowhere/x.png"));
    });
    QVERIFY(!w->canvas()->introSlide());
    QVERIFY(!AppSettings::instance()->doIntro());
}

QTEST_MAIN(TestIntro)
#include "tst_mainwindow_intro.moc"
