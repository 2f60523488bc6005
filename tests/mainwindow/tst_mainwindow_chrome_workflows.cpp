// The window's chrome driven the way a user drives it: renaming documents
// through the title editor, dragging the document out, stepping the zoom,
// the first-run intro across starts, and maximising through the title bar.
#include <QtTest>

#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSignalSpy>

#include "app/appsettings.h"
#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "mainwindow/vtopwindowframe.h"
#include "mainwindow/wdragbrovix.h"
#include "chrome/wintro.h"
#include "mwfixture.h"
#include "panels/titlelineedit.h"
#include "panels/vbottommenubar.h"
#include "panels/vcanvastopbar.h"
#include "panels/vzoomcontrols.h"

namespace {

// Every warning the toolkit or the program writes while a test runs.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The offscreen platform cannot stack windows; that is not ours.
    const bool platformOnly = message == QLatin1String("This plugin does not support raise()")
                              || message == QLatin1String("This plugin does not support grabbing the keyboard");
    if ((type == QtWarningMsg || type == QtCriticalMsg) && !platformOnly)
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

QStringList documentFiles()
{
    return QDir(dataFolderPath()).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                                            QDir::Name);
}

// The start of the file name that the autosave gives a document of that title.
QString fileStemFor(const QString &title)
{
    const QString path = defaultDocumentPath(title);
    const QString name = QFileInfo(path).fileName();
    // Drop "_MMddyy_hhmmss_AP.jpg".
    return name.left(name.size() - QStringLiteral("_MMddyy_hhmmss_AP.jpg").size());
}

struct Shown
{
    std::unique_ptr<MainWindow> window;
    WCanvas *page = nullptr;
    TitleLineEdit *edit = nullptr;

    explicit Shown(const std::function<void()> &prepare = {})
        : window(freshWindow(prepare))
    {
        window->show();
        page = window->canvas();
        edit = page->canvasTopBar()->titleEditor();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QApplication::setActiveWindow(window.get());
        return QTest::qWaitForWindowActive(window.get());
    }
    DBrovix *doc() const { return page->shownDocument(); }
};

enum class Typing { Keys, Paste, SetText };
enum class Ending { Return, Enter, FocusOut, BarPress };

// Focus the editor, replace its text the given way and end editing.
void editTitle(Shown &s, const QString &text, Typing typing, Ending ending)
{
    TitleLineEdit *edit = s.edit;
    // A message box before may have taken the activation with it.
    QApplication::setActiveWindow(s.window.get());
    QTRY_VERIFY(s.window->isActiveWindow());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // The first click selects the whole title so that typing replaces it.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QCOMPARE(edit->selectedText(), edit->text());
    switch (typing) {
    case Typing::Keys:
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        break;
    case Typing::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Typing::SetText:
        edit->setText(text);
        break;
    }
    // Escape has no meaning to the editor: the typed text stays.
    QTest::keyClick(edit, Qt::Key_Escape);
    switch (ending) {
    case Ending::Return:
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    case Ending::Enter:
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Ending::FocusOut:
        s.page->canvasView()->setFocus();
        break;
    case Ending::BarPress: {
        VCanvasTopBar *bar = s.page->canvasTopBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 5, bar->height() / 2));
        break;
    }
    }
    QTRY_VERIFY(!edit->hasFocus());
}

}

class TestChromeWorkflows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(recordWarnings); }
    void init()
    {
        g_warnings.clear();
        // Each test counts the document files it makes itself.
        for (const QString &name : documentFiles())
            QFile::remove(dataFolderPath() + name);
    }
    void cleanup()
    {
        DFileDocument::setCurrentFileDocument(nullptr);
        if (!g_warnings.isEmpty())
            QFAIL(qPrintable(QStringLiteral("warnings: ") + g_warnings.join(QStringLiteral(" | "))));
    }

    void renamesFollowTitle();
    void titleSetBeforeShowFitsItsLook();
    void contextMenuPasteKeepsEditing();
    void renamingSeveralDocuments();
    void dragOffersFileOfCurrentTitle();
    void dragPictureForSizes_data();
    void dragPictureForSizes();
    void zoomStepsKeepOverlayInStep();
    void introAcrossStarts_data();
    void introAcrossStarts();
    void maximiseAndRestore();
};

void TestChromeWorkflows::renamesFollowTitle()
{
    Shown s;
    QVERIFY(s.ready());
    DBrovix *doc = s.doc();
    QVERIFY(doc);
    QSignalSpy names(s.page->canvasTopBar(), &VCanvasTopBar::docNameChanged);

    struct Step
    {
        QString typed;
        bool valid;
        Typing typing;
        Ending ending;
    };
    const QString longTitle = QString(255, QLatin1Char('w'));
    const QString cjk = QString::fromUtf8("\xe5\xb1\x8f\xe5\xb9\x95\xe6\x88\xaa\xe5\x9b\xbe\xe7\xac\x94\xe8\xae\xb0");
    const QString emoji = QString::fromUtf8("Trip \xf0\x9f\x8f\x94 \xf0\x9f\x93\xb8 notes");
    const QList<Step> steps = {
        {QStringLiteral("First Title"), true, Typing::Keys, Ending::Return},
        {QStringLiteral("  Padded Title  "), true, Typing::Paste, Ending::Enter},
        {QStringLiteral("abcd"), false, Typing::Keys, Ending::FocusOut},
        {cjk, true, Typing::Paste, Ending::BarPress},
        {QStringLiteral("no/slash"), false, Typing::Paste, Ending::Return},
        {emoji, true, Typing::SetText, Ending::FocusOut},
        {QStringLiteral("it's mine"), false, Typing::Keys, Ending::Return},
        {longTitle, true, Typing::Paste, Ending::Return},
        {longTitle + QLatin1Char('x'), false, Typing::Paste, Ending::BarPress},
        {QStringLiteral(". . . ."), false, Typing::Keys, Ending::Return},
        {QStringLiteral("Report 2.final"), true, Typing::SetText, Ending::Enter},
        {QStringLiteral("Report 2.final"), true, Typing::Keys, Ending::Return},
    };

    QString current = doc->title();
    int emitted = 0;
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        const QString where = QStringLiteral("step %1 (%2)").arg(i).arg(step.typed.left(20));
        editTitle(s, step.typed, step.typing, step.ending);
        if (step.valid) {
            current = step.typed.trimmed();
            ++emitted;
        }
        QVERIFY2(names.count() == emitted, qPrintable(where));
        QVERIFY2(doc->title() == current, qPrintable(where + QStringLiteral(": ") + doc->title()));
        QVERIFY2(s.edit->title() == current, qPrintable(where));
        QVERIFY2(s.window->windowTitle() == QStringLiteral("Brovix - ") + current, qPrintable(where));
        // At rest the field shows the cut title and never outgrows its limit.
        QVERIFY2(s.edit->text() == s.edit->fontMetrics().elidedText(current, Qt::ElideRight, 320),
                 qPrintable(where));
        QVERIFY2(s.edit->width() <= 330, qPrintable(where));

        // The written document file follows the title; the one written
        // under the former title is gone.
        s.page->updateAutosave();
        QVERIFY2(doc->saved, qPrintable(where));
        const QStringList files = documentFiles();
        QVERIFY2(files.size() == 1, qPrintable(where + QStringLiteral(": ") + files.join(QLatin1Char(','))));
        QVERIFY2(files.first().startsWith(fileStemFor(current)), qPrintable(where + QStringLiteral(": ") + files.first()));
        QVERIFY2(QFileInfo(doc->fileDocument->path()).fileName() == files.first(), qPrintable(where));
    }

    // Reopened, the file carries the last title.
    const QString path = doc->fileDocument->path();
    DFileDocument reopened(path);
    QCOMPARE(reopened.document()->title(), current);
}

void TestChromeWorkflows::titleSetBeforeShowFitsItsLook()
{
    // A document opened at start-up is titled before the bar is first shown.
    const QString longTitle = QStringLiteral("Screenshot of the quarterly planning board with every sticky note");
    QWidget window;
    // Something else takes the focus, as the canvas does in the window.
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    auto *bar = new VCanvasTopBar(&window);
    bar->setTitle(longTitle);
    window.resize(800, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TitleLineEdit *edit = bar->titleEditor();
    QVERIFY(!edit->hasFocus());
    const QFontMetrics metrics(edit->font());
    QCOMPARE(edit->text(), metrics.elidedText(longTitle, Qt::ElideRight, 320));
    QVERIFY(edit->text() != longTitle);
    const QRect r = metrics.boundingRect(edit->text());
    QCOMPARE(edit->width(), qMin(330, r.right() - r.left() + 14));
}

void TestChromeWorkflows::contextMenuPasteKeepsEditing()
{
    Shown s;
    QVERIFY(s.ready());
    DBrovix *doc = s.doc();
    const QString before = doc->title();
    QSignalSpy names(s.page->canvasTopBar(), &VCanvasTopBar::docNameChanged);

    TitleLineEdit *edit = s.edit;
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("Qu"));
    QApplication::clipboard()->setText(QStringLiteral("arterly figures"));

    // The editor's own menu: its "Paste" adds to what is being typed.
    const QPoint at(10, edit->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    bool pasted = false;
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("&Paste"))) {
            pasted = true;
            action->trigger();
        }
    }
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(pasted);
    QCOMPARE(edit->text(), QStringLiteral("Quarterly figures"));
    // The menu is no end of editing: nothing was committed, the title stays.
    QCOMPARE(names.count(), 0);
    QCOMPARE(doc->title(), before);

    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(names.count(), 1);
    QCOMPARE(doc->title(), QStringLiteral("Quarterly figures"));

    // The next editing starts afresh: editing look, first click selects all.
    QCOMPARE(edit->styleSheet(), TitleLineEdit::restingStyle());
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->styleSheet(), TitleLineEdit::editingStyle());
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, edit->height() / 2));
    QCOMPARE(edit->selectedText(), QStringLiteral("Quarterly figures"));
    s.page->canvasView()->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(names.count(), 2);
}

void TestChromeWorkflows::renamingSeveralDocuments()
{
    Shown s;
    QVERIFY(s.ready());
    for (int round = 0; round < 3; ++round) {
        DBrovix *doc = s.doc();
        QVERIFY(doc);
        const QString first = QStringLiteral("Document %1 draft").arg(round);
        const QString second = QStringLiteral("Document %1 final").arg(round);
        editTitle(s, first, Typing::Keys, Ending::Return);
        s.page->updateAutosave();
        editTitle(s, second, Typing::Paste, Ending::FocusOut);
        s.page->updateAutosave();
        QCOMPARE(doc->title(), second);
        const QString written = QFileInfo(doc->fileDocument->path()).fileName();
        QCOMPARE(documentFiles(), QStringList{written});

        // Cancelled at the prompt, the renamed document stays, file and all.
        {
            BoxAnswer cancel(QStringLiteral("Cancel"));
            s.window->onNewBlank();
            QVERIFY(cancel.seen());
        }
        QCOMPARE(s.doc(), doc);
        QCOMPARE(s.edit->title(), second);
        QCOMPARE(documentFiles(), QStringList{written});

        // Discarded, its file goes with it and the next one is blank.
        {
            BoxAnswer discard(QStringLiteral("Discard"));
            s.window->onNewBlank();
            QVERIFY(discard.seen());
        }
        QTRY_VERIFY(s.doc() && s.doc() != doc);
        QCOMPARE(documentFiles(), QStringList());
        // The editor shows the new document's title, not the last one typed.
        QCOMPARE(s.edit->title(), s.doc()->title());
        QVERIFY(s.window->windowTitle().startsWith(QStringLiteral("Brovix - ") + s.doc()->title()));
        QVERIFY(s.doc()->title() != second);
    }
}

void TestChromeWorkflows::dragPictureForSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(800, 600);
    QTest::newRow("tall") << QSize(300, 3000);
    QTest::newRow("short") << QSize(640, 40);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("thin column") << QSize(2, 2000);
    QTest::newRow("thin row") << QSize(1500, 1);
}

void TestChromeWorkflows::dragPictureForSizes()
{
    QFETCH(QSize, size);
    QPixmap picture(size);
    picture.fill(Qt::blue);
    const QPixmap shown = WDragBrovix::dragPixmap(picture);
    // Always something to see under the pointer, 150 pixels high, tinted.
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.height(), 150);
    QVERIFY(shown.width() >= 1);
    const QColor c = shown.toImage().pixelColor(shown.width() / 2, 75);
    QVERIFY2(qAbs(c.red() - 63) <= 2 && qAbs(c.blue() - 191) <= 2, qPrintable(c.name()));
}

void TestChromeWorkflows::dragOffersFileOfCurrentTitle()
{
    Shown s;
    QVERIFY(s.ready());
    WDragBrovix *tab = s.window->dragOutLabel();
    QTRY_VERIFY(tab->isVisible());
    DBrovix *doc = s.doc();
    QCOMPARE(tab->sizeText(), WDragBrovix::sizeTextFor(doc->bounds.size()));

    // Before any autosave there is no file to offer.
    QVERIFY(!doc->saved);
    QCOMPARE(WDragBrovix::offeredFile(), QString());

    QSignalSpy starting(tab, &WDragBrovix::dragStarting);
    QSignalSpy ending(tab, &WDragBrovix::dragEnding);
    QStringList offered;
    const QStringList titles = {QStringLiteral("Before drag"), QStringLiteral("After rename"),
                                QStringLiteral("After rename")};
    for (int i = 0; i < titles.size(); ++i) {
        editTitle(s, titles.at(i), Typing::SetText, Ending::Return);
        // No drop target takes it: the drag ends as a cancelled one.
        QTest::mousePress(tab, Qt::LeftButton, Qt::NoModifier, QPoint(tab->width() / 2, 15));
        QCOMPARE(ending.count(), i + 1);
        QCOMPARE(starting.count(), i + 1);
        QVERIFY(s.window->isVisible());
        QVERIFY(tab->isVisible());
        QVERIFY(doc->saved);
        const QString path = DFileDocument::currentFileDocument()->path();
        QVERIFY(QFileInfo(path).fileName().startsWith(fileStemFor(titles.at(i))));
        QCOMPARE(documentFiles(), QStringList{QFileInfo(path).fileName()});
        offered << path;
    }
    QVERIFY(offered.at(0) != offered.at(1));
}

void TestChromeWorkflows::zoomStepsKeepOverlayInStep()
{
    Shown s;
    QVERIFY(s.ready());
    BxCanvas *view = s.page->canvasView();
    VZoomControls *zoom = s.page->zoomOverlay();
    QVERIFY(zoom->isHidden());

    const quint32 seed = 20261230;
    QRandomGenerator random(seed);
    int steps = 0;
    VBottomMenuBar *bottom = s.window->bottomMenuBar();
    const char *const names[] = {"in button", "out button", "in", "out", "1:1"};
    for (int i = 0; i < 80; ++i) {
        const int action = int(random.bounded(5));
        switch (action) {
        case 0:
            if (bottom->zoomInButton()->isEnabled())
                QTest::mouseClick(bottom->zoomInButton(), Qt::LeftButton);
            break;
        case 1:
            if (bottom->zoomOutButton()->isEnabled())
                QTest::mouseClick(bottom->zoomOutButton(), Qt::LeftButton);
            break;
        case 2:
            s.page->onZoomIn();
            break;
        case 3:
            s.page->onZoomOut();
            break;
        case 4:
            QTest::mouseClick(zoom->oneToOne(), Qt::LeftButton);
            break;
        }
        ++steps;
        const int level = view->currentZoomIndex();
        const QString where = QStringLiteral("seed %1 step %2 (%3) level %4").arg(seed).arg(i).arg(names[action]).arg(level);
        QVERIFY2(level >= 0 && level <= 15, qPrintable(where));
        QVERIFY2(zoom->percentText() == QStringLiteral("%1%").arg(level * 25 + 25),
                 qPrintable(where + QStringLiteral(": ") + zoom->percentText()));
        QVERIFY2(zoom->isVisible(), qPrintable(where));
        // The bottom bar offers only the steps that remain.
        QVERIFY2(bottom->zoomInButton()->isEnabled() == (level < 15), qPrintable(where));
        QVERIFY2(bottom->zoomOutButton()->isEnabled() == (level > 0), qPrintable(where));
        // The box stays centred 40 pixels below the page's top.
        QVERIFY2(zoom->y() == 40, qPrintable(where));
        QVERIFY2(qAbs(zoom->x() + zoom->width() / 2 - s.page->width() / 2) <= 1, qPrintable(where));
        QTest::qWait(int(random.bounded(40)));
    }
    QVERIFY(steps > 0);
    QTest::mouseClick(zoom->oneToOne(), Qt::LeftButton);
    QCOMPARE(view->currentZoomIndex(), 3);
    // Fast sweeps to both ends and past them.
    for (int i = 0; i < 40; ++i) {
        if (i < 20)
            s.page->onZoomIn();
        else
            s.page->onZoomOut();
        const int level = view->currentZoomIndex();
        const QString where = QStringLiteral("sweep %1 level %2").arg(i).arg(level);
        QVERIFY2(level == (i < 20 ? qMin(15, 3 + i + 1) : qMax(0, 15 - (i - 19))), qPrintable(where));
        QVERIFY2(zoom->percentText() == QStringLiteral("%1%").arg(level * 25 + 25), qPrintable(where));
        QVERIFY2(bottom->zoomInButton()->isEnabled() == (level < 15), qPrintable(where));
        QVERIFY2(bottom->zoomOutButton()->isEnabled() == (level > 0), qPrintable(where));
    }
    // Quiet for longer than the hold time: the box fades and hides.
    QTRY_VERIFY_WITH_TIMEOUT(zoom->isHidden(), 4000);
    // The next step brings it back with the new level.
    s.page->onZoomIn();
    QVERIFY(zoom->isVisible());
    QCOMPARE(zoom->percentText(), QStringLiteral("%1%").arg(view->currentZoomIndex() * 25 + 25));
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<QGraphicsOpacityEffect *>(zoom->graphicsEffect())->opacity(), 1.0, 1000);
}

void TestChromeWorkflows::introAcrossStarts_data()
{
    // 'c' clicks the slide shown, 'n' opens a new blank document. After each
    // step: 1 or 2 for the slide shown, 0 for an intro that has ended.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("slides");
    QTest::newRow("click through") << "cc" << QList<int>{2, 0};
    QTest::newRow("two new documents") << "nn" << QList<int>{2, 0};
    QTest::newRow("new, then click") << "nc" << QList<int>{2, 0};
    QTest::newRow("click, then new") << "cn" << QList<int>{2, 0};
    QTest::newRow("ended, then more") << "ccnn" << QList<int>{2, 0, 0, 0};
}

void TestChromeWorkflows::introAcrossStarts()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, slides);
    auto shownSlide = [](WCanvas *page) {
        WIntro *intro = page->introSlide();
        if (!intro || !intro->isVisible())
            return 0;
        return intro->isFirstSlide() ? 1 : 2;
    };
    {
        Shown s([] { AppSettings::instance()->setDoIntro(true); });
        QVERIFY(s.ready());
        QTRY_COMPARE(shownSlide(s.page), 1);
        QVERIFY(s.window->isIntroPending());
        for (int i = 0; i < steps.size(); ++i) {
            const QString where = QStringLiteral("step %1 '%2'").arg(i).arg(steps.at(i));
            if (steps.at(i) == QLatin1Char('c'))
                QTest::mouseClick(s.page->introSlide(), Qt::LeftButton);
            else
                s.window->onNewBlank();
            QTest::qWait(20);
            QVERIFY2(shownSlide(s.page) == slides.at(i),
                     qPrintable(where + QStringLiteral(": slide %1").arg(shownSlide(s.page))));
            const bool ended = slides.at(i) == 0;
            QVERIFY2(AppSettings::instance()->doIntro() == !ended, qPrintable(where));
            QVERIFY2(s.window->isIntroPending() == !ended, qPrintable(where));
            // The drag-out tab is shown from the coach marks on.
            QVERIFY2(s.window->dragOutLabel()->isVisible(), qPrintable(where));
        }
        // Once ended, clicks on what is left of the page bring nothing back.
        if (s.page->introSlide())
            QTest::mouseClick(s.page->introSlide(), Qt::LeftButton);
        QCOMPARE(shownSlide(s.page), 0);
    }
    {
        // The next start keeps the setting it found: no intro.
        ASession::resetForTesting();
        freshSession();
        std::unique_ptr<MainWindow> again(new MainWindow);
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QTest::qWait(50);
        QCOMPARE(shownSlide(again->canvas()), 0);
        QVERIFY(!again->isIntroPending());
    }
}

void TestChromeWorkflows::maximiseAndRestore()
{
    Shown s;
    QVERIFY(s.ready());
    VTopWindowFrame *bar = s.window->titleBar();
    const QRect normal = s.window->geometry();
    QVERIFY(!s.window->isMaximizedLayout());

    // Button and double click alternate, in any order.
    for (int i = 0; i < 4; ++i) {
        if (i % 2 == 0)
            bar->toggleWindowSize();
        else
            QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 10));
        QCOMPARE(s.window->isMaximizedLayout(), i % 2 == 0);
        if (!s.window->isMaximizedLayout())
            QCOMPARE(s.window->geometry(), normal);
    }

    // A drag on the bar moves the window by the pointer's travel and keeps its size.
    const QPoint pressAt(bar->width() / 2, 10);
    const QPoint globalPress = bar->mapToGlobal(pressAt);
    QMouseEvent press(QEvent::MouseButtonPress, pressAt, globalPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    const QList<QPoint> travel = {{15, 7}, {40, 30}, {-25, 12}};
    for (const QPoint &d : travel) {
        QMouseEvent move(QEvent::MouseMove, pressAt + d, globalPress + d, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QCOMPARE(s.window->pos(), globalPress + d - pressAt);
        QCOMPARE(s.window->size(), normal.size());
    }
    QMouseEvent release(QEvent::MouseButtonRelease, pressAt, globalPress, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);

    // The right border resizes the normal layout only.
    auto send = [&](QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, s.window->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(s.window.get(), &e);
    };
    // The right edge goes to the pointer: the width the drag asks for.
    auto dragRightBorder = [&](int dx) {
        const QRect g = s.window->frameGeometry();
        const QPoint from(g.right() - 1, g.center().y());
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
        return from.x() + dx - g.left() + 1;
    };
    const int wider = dragRightBorder(60);
    QCOMPARE(s.window->width(), wider);
    bar->toggleWindowSize();
    QVERIFY(s.window->isMaximizedLayout());
    const QRect maximised = s.window->geometry();
    // Maximised, the border is only more surface to drag: no resize.
    dragRightBorder(-60);
    QCOMPARE(s.window->size(), maximised.size());
    bar->toggleWindowSize();
    QVERIFY(!s.window->isMaximizedLayout());
    QCOMPARE(s.window->width(), wider);
    // Never below the window's minimum width.
    const int narrower = dragRightBorder(-200);
    QCOMPARE(s.window->width(), narrower < s.window->minimumWidth() ? wider : narrower);
}

QTEST_MAIN(TestChromeWorkflows)
#include "tst_mainwindow_chrome_workflows.moc"
