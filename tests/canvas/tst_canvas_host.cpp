#include <QtTest>

#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <typeinfo>
#include <memory>

#include "app/asession.h"
#include "canvas/bxcanvas.h"
#include "canvas/tools/tarrow.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "chrome/wintro.h"
#include "outputfixture.h"
#include "panels/vcropresizebar.h"
#include "canvas/palette/vpainttools.h"
#include "tests/support/recordinghost.h"

// Stands in for the program's window around the page, under its class name:
// whatever still reached up by instance or by name would land here.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // Stays empty in a passing run. The slots append their own signature, so a failure message
    // shows what got through.
    QStringList calls;
public slots:
    void onOpen() { calls << QStringLiteral("onOpen()"); }
    void onOpen(const QString &path) { calls << QStringLiteral("onOpen(%1)").arg(path); }
    // arg() takes the bool as an integer, so true is logged as onToggleBottomBar(1), not as the
    // word.
    void onToggleBottomBar(bool on) { calls << QStringLiteral("onToggleBottomBar(%1)").arg(on); }
    void showNextIntroSlide() { calls << QStringLiteral("showNextIntroSlide()"); }
    void introIsDone() { calls << QStringLiteral("introIsDone()"); }
    void onQuit() { calls << QStringLiteral("onQuit()"); }
    void onDeleteEnable(bool on) { calls << QStringLiteral("onDeleteEnable(%1)").arg(on); }
    void enableUndo(bool on) { calls << QStringLiteral("enableUndo(%1)").arg(on); }
    void enableRedo(bool on) { calls << QStringLiteral("enableRedo(%1)").arg(on); }
};

namespace {

// A canvas page inside the stand-in window, showing a picture with one mark.
struct HostedPage {
    MainWindow window;
    WCanvas *page = nullptr;
    std::unique_ptr<DFileDocument> file;

    HostedPage()
    {
        window.resize(900, 700);
        page = new WCanvas(&window);
        page->resize(900, 700);
        file.reset(new DFileDocument(twoColourPicture(QSize(200, 100))));
        page->setDocument(file->document());
        window.show();
        // Gives select all, delete and undo something to work on. The mark has to be put both in
        // the scene and in the document's own elements.
        auto *shape = new LShape(skRectangle, 4, Qt::green, Qt::green);
        shape->firstPoint = QPointF(10, 10);
        shape->secondPoint = QPointF(40, 40);
        shape->rebuildGeometry();
        shape->addToScene(page->canvasView()->graphicsScene());
        file->document()->addElement(shape);
    }
    // The window is the page's parent, yet the page is deleted by hand so that it goes before the
    // members: file is destroyed next and the window last. A deleted child leaves its parent's
    // list, so the window does not delete it again.
    ~HostedPage() { delete page; }

    void clickIntro(int slide)
    {
        page->prepareIntroSlide(slide);
        page->showIntroSlide();
        QTest::mouseClick(page->introSlide(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    }
    // Neither event is checked for acceptance; a refused drop shows up as a missing call in the
    // row. The wait runs whatever the page put off while mime, which lives on this stack, still
    // exists.
    void drop(const QString &path)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &dropped);
        QTest::qWait(20);
    }
};

using PageStep = std::function<void(HostedPage &, const QString &folder)>;
// One row of the table. Since prepare defaults to doing nothing, an entry with a single lambda in
// its braces sets just act.
struct PageAction {
    PageStep act;
    // What brings the page to where the action starts; its calls are not counted.
    PageStep prepare = [](HostedPage &, const QString &) {};
};

// What the page does, by row name: each makes the page ask its window.
const QMap<QString, PageAction> &pageActions()
{
    // Built on the first call and then shared. A QMap iterates in key order, so a walk over the
    // table starts with "crop", not with the row written first.
    static const QMap<QString, PageAction> actions = {
        {QStringLiteral("local drop"),
         {[](HostedPage &p, const QString &folder) { p.drop(folder + QStringLiteral("/shot.png")); }}},
        {QStringLiteral("open command"), {[](HostedPage &p, const QString &) { p.page->onOpen(); }}},
        {QStringLiteral("tool select"),
         {[](HostedPage &p, const QString &) {
             p.page->onToolSelect(p.page->paintToolsPanel()->arrowTool());
         }}},
        {QStringLiteral("crop"), {[](HostedPage &p, const QString &) { p.page->onCropResize(); }}},
        {QStringLiteral("crop bar cancel"),
         {[](HostedPage &p, const QString &) { p.page->cropBar()->onCancel(); },
          [](HostedPage &p, const QString &) { p.page->onCropResize(); }}},
        {QStringLiteral("intro click"), {[](HostedPage &p, const QString &) { p.clickIntro(1); }}},
        {QStringLiteral("last intro click"), {[](HostedPage &p, const QString &) { p.clickIntro(2); }}},
        {QStringLiteral("last intro hidden"),
         {[](HostedPage &p, const QString &) { p.page->hideIntroSlide(); },
          [](HostedPage &p, const QString &) {
              p.page->prepareIntroSlide(2);
              p.page->showIntroSlide();
          }}},
        {QStringLiteral("save-back"),
         {[](HostedPage &p, const QString &) { p.page->onSaveToJandrove(); },
          [](HostedPage &, const QString &folder) {
              // These settings live in ASession, not in the page, so they would outlast this row's
              // HostedPage without a reset.
              ASession::setLaunchedByApp();
              ASession::setRichMode(1);
              ASession::setFileToOpen(folder + QStringLiteral("/note.png"));
          }}},
        {QStringLiteral("select all"), {[](HostedPage &p, const QString &) { p.page->onSelectAll(); }}},
        {QStringLiteral("delete"),
         {[](HostedPage &p, const QString &) { p.page->onDeleteSelection(); },
          [](HostedPage &p, const QString &) { p.page->onSelectAll(); }}},
        {QStringLiteral("undo"),
         {[](HostedPage &p, const QString &) { p.page->onUndo(); },
          [](HostedPage &p, const QString &) {
              // Removes the mark first so that there is one edit to take back.
              p.page->onSelectAll();
              p.page->onDeleteSelection();
          }}},
    };
    return actions;
}

} // namespace

class TstCanvasHost : public QObject
{
    Q_OBJECT
private slots:
    // Reset on both sides, so that neither earlier state nor a row that stopped halfway can colour
    // the next one.
    void init() { ASession::resetForTesting(); }
    void cleanup() { ASession::resetForTesting(); }
    void pageAsksItsHost_data();
    void pageAsksItsHost();
    void withoutHostNothingReachesTheWindow();
    void shownDocumentFollowsThePage();

private:
    // Nothing here puts shot.png into it: the drop row needs just the path.
    QTemporaryDir folder;
};

void TstCanvasHost::pageAsksItsHost_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("calls");
    const QString bar = QStringLiteral("setBottomBarShown(%1)");
    // This %1 stays as plain text in the row; pageAsksItsHost puts the folder's path in its place.
    QTest::newRow("local drop opens the file") << "local drop" << QStringList{"openFile(%1/shot.png)"};
    QTest::newRow("open command asks for a file") << "open command" << QStringList{"chooseFileToOpen()"};
    QTest::newRow("tool select shows the bottom bar") << "tool select" << QStringList{bar.arg("true")};
    QTest::newRow("crop hides the bottom bar") << "crop" << QStringList{bar.arg("false")};
    // The bar asks, then the arrow tool it picks asks again.
    QTest::newRow("crop bar cancel shows it again") << "crop bar cancel"
                                                    << QStringList{bar.arg("true"), bar.arg("true")};
    QTest::newRow("intro click advances") << "intro click" << QStringList{"advanceIntro()"};
    QTest::newRow("last intro click finishes") << "last intro click" << QStringList{"introFinished()"};
    QTest::newRow("last intro hidden finishes") << "last intro hidden" << QStringList{"introFinished()"};
    QTest::newRow("save-back quits") << "save-back" << QStringList{"quit()"};
    QTest::newRow("selection enables delete") << "select all" << QStringList{"deleteEnabled(true)"};
    // Whole lists are compared, so the order counts: an edit reports undo before redo, an undo the
    // other way round.
    QTest::newRow("an edit enables undo") << "delete"
                                         << QStringList{"undoEnabled(true)", "redoEnabled(false)"};
    QTest::newRow("an undo enables redo") << "undo"
                                          << QStringList{"redoEnabled(true)", "undoEnabled(false)"};
}

void TstCanvasHost::pageAsksItsHost()
{
    QFETCH(QString, action);
    QFETCH(QStringList, calls);
    QVERIFY(folder.isValid());
    // On a const map, operator[] gives a default PageAction for an unknown name, and calling its
    // empty act would throw std::bad_function_call. The check ends the row with a readable failure
    // first.
    QVERIFY(pageActions().contains(action));
    const PageAction &step = pageActions()[action];
    // Being alive is enough to make the recorder the page's host. Declared before the page, it
    // also outlives it.
    RecordingHost host;
    HostedPage p;
    step.prepare(p, folder.path());
    host.calls.clear();
    step.act(p, folder.path());
    for (QString &call : calls)
        call.replace(QLatin1String("%1"), folder.path());
    // Polled, because a request may come after the action has returned.
    QTRY_VERIFY2(host.calls == calls, qPrintable(host.calls.join(QLatin1Char(' '))));
    QVERIFY2(p.window.calls.isEmpty(), qPrintable(p.window.calls.join(QLatin1Char(' '))));
}

void TstCanvasHost::withoutHostNothingReachesTheWindow()
{
    QVERIFY(folder.isValid());
    // The premise of the test: no recorder left over from another one is in place.
    QCOMPARE(typeid(*CanvasHost::instance()), typeid(CanvasHost));
    const QMap<QString, PageAction> &actions = pageActions();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        // init() runs once per test function, not per pass of this loop, so what save-back sets
        // must be cleared here.
        ASession::resetForTesting();
        HostedPage p;
        it.value().prepare(p, folder.path());
        it.value().act(p, folder.path());
        // There is no event to wait for when the expected result is silence, so late calls get a
        // fixed time to arrive.
        QTest::qWait(20);
        QVERIFY2(p.window.calls.isEmpty(),
                 qPrintable(it.key() + QLatin1String(": ") + p.window.calls.join(QLatin1Char(' '))));
    }
}

void TstCanvasHost::shownDocumentFollowsThePage()
{
    HostedPage p;
    // Without a window no canvas page is shown, so there is no current document.
    QVERIFY(!WCanvas::currentDocument());
    RecordingHost host;
    QCOMPARE(WCanvas::currentDocument(), p.file->document());
    // Page and document stay as they were; the answer follows the host's flag at the time of the
    // call.
    host.pageShown = false;
    QVERIFY(!WCanvas::currentDocument());
}

QTEST_MAIN(TstCanvasHost)
#include "tst_canvas_host.moc"
