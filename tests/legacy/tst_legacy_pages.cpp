/*
 * Exercises the repository page, the create page and two placeholder pages by building them
 * directly and reading back their layouts, texts and styles. Tests of the buttons first build a
 * RecordingWindow; the pages are given no pointer to it, yet their calls arrive in its list of
 * calls. The current DFileDocument is shared static state, so the tests that set it to null put a
 * document back before they end. The last test needs the opposite setting, with no main window in
 * existence, and relies on each earlier test having released its own.
 */
#include <QtTest>

#include "canvas/wcanvas.h"
#include "document/dfiledocument.h"
#include "legacy/mainwindowcall.h"
#include "legacy/wcreate.h"
#include "legacy/wplaceholders.h"
#include "legacy/wrepo.h"
#include "legacyfixture.h"
#include "recordingwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Compared character for character with the page's label, so the missing space in "them.You" is
// part of the expected text.
const char kNote[] = "Brovixes are automatically saved to your Jandrove account by default unless "
                     "you discard them.You can change these preferences in the Brovix settings.";

// The repository page with tiles, as a supplier of documents would add them.
class TiledRepo : public WRepo
{
public:
    using WRepo::WRepo;
    // Creates labels as children of the page and registers them in m_tiles without touching the
    // grid, so they get a cell only once a layout pass runs. The returned QPointers turn null when
    // a tile is deleted, which lets a test observe deletion without touching freed memory.
    QList<QPointer<QWidget>> addTiles(int n)
    {
        QList<QPointer<QWidget>> added;
        for (int i = 0; i < n; ++i) {
            auto* tile = new QLabel(QString::number(i), this);
            m_tiles << tile;
            added << tile;
        }
        return added;
    }
    // Makes the inherited layout step callable from a test, without needing a resize event.
    void layOut() { layoutTiles(); }
    int tileCount() const { return m_tiles.size(); }
};

// Gives the cell as (column, row), so x counts across and y counts down. A widget that is not in
// the grid gives (-1, -1), which no placed tile can have.
QPoint cellOf(QGridLayout* grid, QWidget* w)
{
    int row = -1, column = -1, rows = 0, columns = 0;
    const int index = grid->indexOf(w);
    if (index < 0)
        return QPoint(-1, -1);
    // The two spans are fetched because the call demands them; they play no part in the result.
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    return QPoint(column, row);
}

// Searches the whole tree below the page, so a label nested in an inner widget is listed too.
QStringList labelTexts(QWidget* page)
{
    QStringList texts;
    for (QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

}

// QtTest runs the private slots in the order of declaration. A slot ending in _data fills the
// table for its namesake, which then runs once per row.
class TestPages : public QObject
{
    Q_OBJECT
private slots:
    void repoBuild();
    void repoNoteText();
    void repoColumns_data();
    void repoColumns();
    void repoTilesFollowTheWidth();
    void repoPageShownClearsTiles();
    void repoShowsDocumentsThroughTheWindow();
    void createFields_data();
    void createFields();
    void createLayout();
    void createCallsTheWindow();
    void placeholders_data();
    void placeholders();
    void callsWithoutAWindow();
};

void TestPages::repoBuild()
{
    WRepo page;
    auto* layout = qobject_cast<QVBoxLayout*>(page.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->count(), 3);
    QWidget* header = layout->itemAt(0)->widget();
    QCOMPARE(header->maximumHeight(), 75);
    QCOMPARE(layout->itemAt(1)->widget(), page.noteWidget());
    QCOMPARE(layout->itemAt(2)->widget(), page.scrollArea());

    // The background picture is in the resource tree and fills the page.
    const QImage backdrop(QStringLiteral(":/assets/library_bg.png"));
    // A missing resource gives a null image instead of an error, so this has to be ruled out
    // before the comparison below means anything.
    QVERIFY(!backdrop.isNull());
    QVERIFY(page.autoFillBackground());
    // The brush is checked in each colour group because a palette stores them separately: a
    // picture set for the active group alone would vanish when the window loses focus. The
    // backdrop is converted first because images of different formats never compare equal, and the
    // trip through a pixmap may change the format.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(page.palette().brush(group, page.backgroundRole()).texture().toImage(),
                 backdrop.convertToFormat(page.palette().brush(group, page.backgroundRole()).texture().toImage().format()));

    QCOMPARE(page.titleLabel()->text(), QString());
    QCOMPARE(page.titleLabel()->styleSheet(), QStringLiteral("color: white;font: 17px; "));
    QCOMPARE(page.titleLabel()->parentWidget(), header);
    QCOMPARE(page.searchField()->styleSheet(),
             QStringLiteral("background-image: url(:/assets/search_bg.png);border-radius: 8px;"));
    QCOMPARE(page.searchField()->placeholderText(), QStringLiteral("Search..."));
    // The style sheet check above compares text only and would still pass if the picture it names
    // were absent.
    QVERIFY(QFile::exists(QStringLiteral(":/assets/search_bg.png")));

    // The page has not been shown, so isVisible() would be false for every child. isHidden() tells
    // whether the note itself was hidden.
    QVERIFY(page.noteWidget()->isHidden());
    QScrollArea* scroll = page.scrollArea();
    QCOMPARE(scroll->parentWidget(), &page);
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(scroll->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(scroll->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(scroll->widgetResizable());
    // The grid must belong to the widget inside the scroll area; on the scroll area itself the
    // tiles would not scroll.
    QCOMPARE(scroll->widget()->layout(), page.tileGrid());
    QCOMPARE(page.tileGrid()->spacing(), 50);
    QCOMPARE(page.tileGrid()->count(), 0);
}

void TestPages::repoNoteText()
{
    WRepo page;
    // Children are found in the order they were added to their parent, so index 0 must be the logo
    // and index 1 the text.
    const QList<QLabel*> labels = page.noteWidget()->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 2);
    const QImage logo(QStringLiteral(":/assets/jandrove_logo.png"));
    QVERIFY(!logo.isNull());
    QCOMPARE(labels.at(0)->pixmap(Qt::ReturnByValue).toImage(),
             logo.convertToFormat(labels.at(0)->pixmap(Qt::ReturnByValue).toImage().format()));
    QCOMPARE(labels.at(1)->text(), QString::fromLatin1(kNote));
}

void TestPages::repoColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The count does not simply follow the width down: 400, 399, 170 and even 0 all give two
    // columns, so code that divides by the column count has a usable value before the page has a
    // size.
    QTest::newRow("560") << 560 << 3;
    QTest::newRow("470") << 470 << 3;
    QTest::newRow("400") << 400 << 2;
    QTest::newRow("399") << 399 << 2;
    QTest::newRow("170") << 170 << 2;
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("620") << 620 << 4;
    QTest::newRow("1000") << 1000 << 6;
}

void TestPages::repoColumns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QCOMPARE(WRepo::columnCount(width), columns);

    // Seven tiles at that width fill rows of that many columns, centred.
    TiledRepo page;
    // A hidden widget gets its resize event only when it is shown, so the layout pass is run by
    // hand below, after the tiles are added.
    page.resize(width, 300);
    const QList<QPointer<QWidget>> tiles = page.addTiles(7);
    page.layOut();
    QVERIFY(page.noteWidget()->isHidden());
    for (int i = 0; i < tiles.size(); ++i) {
        // Tiles fill row by row. With 3 columns tile 6 lands at column 6 % 3 = 0, row 6 / 3 = 2;
        // with 6 columns it lands at column 0, row 1.
        QCOMPARE(cellOf(page.tileGrid(), tiles.at(i)), QPoint(i % columns, i / columns));
        QCOMPARE(page.tileGrid()->itemAt(page.tileGrid()->indexOf(tiles.at(i)))->alignment(),
                 Qt::Alignment(Qt::AlignCenter));
    }
}

void TestPages::repoTilesFollowTheWidth()
{
    TiledRepo page;
    // The layout step is not called here: showing and resizing the page must place the tiles. Tile
    // 6 is the one watched, since it stays in column 0 and its row alone tells the column count:
    // row 2 for three columns, row 1 for six, row 3 for two.
    const QList<QPointer<QWidget>> tiles = page.addTiles(7);
    page.resize(560, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Retried, because the resize may reach the page some event loop turns after the request.
    QTRY_COMPARE(cellOf(page.tileGrid(), tiles.at(6)), QPoint(0, 2));
    page.resize(1000, 300);
    QTRY_COMPARE(cellOf(page.tileGrid(), tiles.at(6)), QPoint(0, 1));
    // A new pass has to move the tiles; adding them again without taking the old items out would
    // raise the count above 7.
    QCOMPARE(page.tileGrid()->count(), 7);
    page.resize(300, 300);
    QTRY_COMPARE(cellOf(page.tileGrid(), tiles.at(6)), QPoint(0, 3));
    QCOMPARE(page.tileGrid()->count(), 7);
}

void TestPages::repoPageShownClearsTiles()
{
    TiledRepo page;
    page.resize(560, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QList<QPointer<QWidget>> tiles = page.addTiles(4);
    page.layOut();
    QVERIFY(page.noteWidget()->isHidden());
    // The test fails if this message does not arrive, so the line also proves that the hook ran.
    // It has to come before the call.
    QTest::ignoreMessage(QtDebugMsg, "wrepo willappear called");
    page.pageShown();
    // Checked straight after the call with no event loop turn between, so the tiles must be
    // deleted at once; a deferred deletion would leave the pointers set.
    for (const QPointer<QWidget>& tile : tiles)
        QVERIFY(tile.isNull());
    QCOMPARE(page.tileCount(), 0);
    QCOMPARE(page.tileGrid()->count(), 0);
    // The page is on screen here, so isVisible() is meaningful, unlike in repoBuild().
    QVERIFY(page.noteWidget()->isVisible());
    // The other page hooks change nothing.
    page.pageActivated(2);
    page.pageLeft();
    page.pageHidden();
    QVERIFY(page.noteWidget()->isVisible());
}

void TestPages::repoShowsDocumentsThroughTheWindow()
{
    const std::unique_ptr<RecordingWindow> window = RecordingWindow::create();
    DFileDocument* first = DFileDocument::currentFileDocument();
    // The rest of the test compares against this document, so the new window must already have
    // made one current.
    QVERIFY(first);
    QCOMPARE(window->canvas()->shownDocument(), first->document());
    WRepo page;

    // The library shows the window's current document again.
    page.onLibrary();
    // Comparing the whole list also proves that no second call was made.
    QCOMPARE(window->calls, QStringList{QStringLiteral("onShowCanvas")});
    QCOMPARE(DFileDocument::currentFileDocument(), first);
    QCOMPARE(window->currentPageIndex(), 1);

    // A new blank document goes to the canvas.
    page.onCreateButton();
    QCOMPARE(window->calls.size(), 2);
    DFileDocument* made = DFileDocument::currentFileDocument();
    // The new document must have replaced the first as the current one, not merely have been
    // created.
    QVERIFY(made && made != first);
    QCOMPARE(made->title(), QStringLiteral("New Brovix"));
    QCOMPARE(window->canvas()->shownDocument(), made->document());

    // Without a current document the library does nothing.
    DFileDocument::setCurrentFileDocument(nullptr);
    page.onLibrary();
    // The count is still 2, one call for the library and one for the new document, so the library
    // returned before it reached the window.
    QCOMPARE(window->calls.size(), 2);
    // Puts the document back before the window is destroyed at the end of the test.
    DFileDocument::setCurrentFileDocument(made);
}

void TestPages::createFields_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hidden");
    // The index picks the entry of the fields array in createFields(), so the two orders must stay
    // the same.
    QTest::newRow("e-mail") << 0 << "email" << false;
    QTest::newRow("user name") << 1 << "username" << false;
    QTest::newRow("password") << 2 << "password" << true;
}

void TestPages::createFields()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(bool, hidden);
    WCreate page;
    QLineEdit* fields[] = {page.emailField(), page.userNameField(), page.passwordField()};
    QLineEdit* field = fields[index];
    QCOMPARE(field->text(), text);
    // The words are real content of the field and not a hint, so the placeholder has to be empty.
    QCOMPARE(field->placeholderText(), QString());
    // Equal minimum and maximum pin the width at 200 whatever the layout offers.
    QCOMPARE(field->minimumWidth(), 200);
    QCOMPARE(field->maximumWidth(), 200);
    QCOMPARE(field->echoMode(), hidden ? QLineEdit::Password : QLineEdit::Normal);
    QCOMPARE(field->parentWidget()->parentWidget(), &page);
}

void TestPages::createLayout()
{
    WCreate page;
    auto* pageLayout = qobject_cast<QVBoxLayout*>(page.layout());
    QVERIFY(pageLayout);
    QCOMPARE(pageLayout->contentsMargins(), QMargins());
    QCOMPARE(pageLayout->spacing(), 0);
    QWidget* content = pageLayout->itemAt(0)->widget();
    QCOMPARE(content->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(content->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    auto* outer = qobject_cast<QHBoxLayout*>(content->layout());
    QCOMPARE(outer->count(), 3);
    // Equal stretch on the outer items keeps the middle column centred; the same is done
    // vertically below with the spacers at 0 and 5.
    QCOMPARE(outer->stretch(0), 1);
    QCOMPARE(outer->stretch(2), 1);
    auto* column = qobject_cast<QVBoxLayout*>(outer->itemAt(1)->layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 6);
    QVERIFY(column->itemAt(0)->spacerItem());
    QCOMPARE(column->stretch(0), 1);
    QVERIFY(column->itemAt(5)->spacerItem());
    QCOMPARE(column->stretch(5), 1);
    const QStringList texts = {QStringLiteral("<h1>Jandrove</h1>"),
                               QStringLiteral("<h2><br/>Lorem ipsum dolor sit amet, consectetur "
                                              "adipiscing elit. Vivamus fringilla risus urna. Nam a "
                                              "arcu ut nunc venenatis pellentesque a quis mi.<br/></h2>"),
                               QStringLiteral("<h1>Create a free account...</h1>")};
    // The labels take items 1 to 3 of the column, behind the top spacer, hence the offset of one.
    // Only the long paragraph at i == 1 may wrap.
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(column->itemAt(1 + i)->widget());
        QVERIFY(label);
        QCOMPARE(label->text(), texts.at(i));
        QCOMPARE(label->wordWrap(), i == 1);
    }

    auto* row = qobject_cast<QHBoxLayout*>(column->itemAt(4)->layout());
    QVERIFY(row);
    QCOMPARE(row->count(), 3);
    auto* fields = qobject_cast<QVBoxLayout*>(row->itemAt(0)->layout());
    QCOMPARE(fields->count(), 4);
    // The order in the layout is the order on screen, with the register button last.
    QCOMPARE(fields->itemAt(0)->widget(), page.emailField());
    QCOMPARE(fields->itemAt(1)->widget(), page.userNameField());
    QCOMPARE(fields->itemAt(2)->widget(), page.passwordField());
    auto* registerButton = qobject_cast<QPushButton*>(fields->itemAt(3)->widget());
    QCOMPARE(registerButton->text(), QStringLiteral("register"));
    QCOMPARE(registerButton->minimumWidth(), 100);
    QCOMPARE(registerButton->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(registerButton->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(row->itemAt(1)->spacerItem()->sizeHint().width(), 100);
    auto* signIn = qobject_cast<QVBoxLayout*>(row->itemAt(2)->layout());
    QCOMPARE(qobject_cast<QLabel*>(signIn->itemAt(0)->widget())->text(),
             QStringLiteral("<h3>Already have an account?</h3>"));
    QCOMPARE(qobject_cast<QPushButton*>(signIn->itemAt(1)->widget())->text(), QStringLiteral("Sign in"));
}

void TestPages::createCallsTheWindow()
{
    // The window is called by method name, so renaming one would still compile. These lines catch
    // that, and the strings must stay in Qt's normalised form, without spaces.
    QVERIFY(MainWindow::staticMetaObject.indexOfSlot("onGoHome()") >= 0);
    QVERIFY(MainWindow::staticMetaObject.indexOfMethod("switchToPage(int)") >= 0);
    const std::unique_ptr<RecordingWindow> window = RecordingWindow::create();
    DFileDocument* current = DFileDocument::currentFileDocument();
    QVERIFY(current);
    WCreate page;
    QPushButton* registerButton = nullptr;
    QPushButton* signInButton = nullptr;
    // The buttons are found by their visible text, so changing a caption breaks this test as well
    // as createLayout().
    for (QPushButton* b : page.findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("register"))
            registerButton = b;
        if (b->text() == QLatin1String("Sign in"))
            signInButton = b;
    }
    QVERIFY(registerButton && signInButton);

    // Set up before the first click, so that the check at the end covers all three clicks.
    WarningRecorder recorder;
    // Register goes home: the current document stays on the canvas.
    registerButton->click();
    QCOMPARE(window->calls, QStringList{QStringLiteral("onGoHome")});
    QCOMPARE(window->currentPageIndex(), 1);
    QCOMPARE(DFileDocument::currentFileDocument(), current);
    QCOMPARE(window->canvas()->shownDocument(), current->document());

    // Sign in asks for page 3, which this window does not have.
    signInButton->click();
    QCOMPARE(window->calls.last(), QStringLiteral("switchToPage(3)"));
    // Asking for a page the window lacks must leave the index alone and, by the last check, raise
    // no warning.
    QCOMPARE(window->currentPageIndex(), 1);

    // Home without a current document asks for a page that does not exist.
    DFileDocument::setCurrentFileDocument(nullptr);
    registerButton->click();
    QCOMPARE(window->currentPageIndex(), 1);
    DFileDocument::setCurrentFileDocument(current);
    // The three entries are register, sign in and register again.
    QCOMPARE(window->calls.size(), 3);
    QCOMPARE(recorder.warnings(), QStringList());
}

void TestPages::placeholders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("library") << "library" << "wlibrary";
    QTest::newRow("map") << "map" << "wmap";
}

void TestPages::placeholders()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // Held through the common base, so one body can test both kinds of page.
    std::unique_ptr<IWidget> page;
    if (kind == QLatin1String("library"))
        page.reset(new WLibrary);
    else
        page.reset(new WMap);
    QVERIFY(qobject_cast<QVBoxLayout*>(page->layout()));
    // The list must match exactly, so a placeholder with a second label fails.
    QCOMPARE(labelTexts(page.get()), QStringList{text});
}

void TestPages::callsWithoutAWindow()
{
    // A precondition of the rest: a window left over from an earlier test would receive the calls
    // and the case would go untested.
    QVERIFY(!findMainWindow());
    QVERIFY(!invokeOnMainWindow("onGoHome"));
    // Nothing is compared from here on; the test passes if each handler returns normally when
    // there is no window to call.
    WRepo repo;
    repo.onCreateButton();
    repo.onLibrary();
    WCreate create;
    create.onRegister();
    create.onLogin();
}

// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestPages)
#include "tst_legacy_pages.moc"
