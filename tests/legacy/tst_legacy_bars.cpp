/*
 * Builds the top bar, the top menu bar and the grid button on their own and compares their layout,
 * texts, pictures, signals and calls with fixed values. The menu bar is not handed a window: a
 * test that expects a call creates a RecordingWindow first, triggers the entry or button, then
 * reads the window's list of calls. Mouse input goes through send(), which delivers an event
 * before it returns, so spies and the counters in Parent can be read right after. Windows and
 * widgets belong to one test function, so no window is left over for the next test.
 */
#include <QtTest>

#include "legacy/cgridbutton.h"
#include "legacy/vtopbar.h"
#include "legacy/vtopmenubar.h"
#include "recordingwindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Converts to one fixed format, because two QImages with the same pixels in different formats do
// not compare equal. A path that can't be loaded gives a null image, and two null images do
// compare equal, so a test needs a separate isNull() check to prove that the picture exists.
QImage resourcePicture(const char* path)
{
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

// Takes the label's pixmap by value and brings it to the format that resourcePicture() uses, so
// that the two results can be compared directly. A label without a pixmap gives a null image.
QImage shown(const QLabel* label)
{
    return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Holds the grid button and counts what reaches it from its child.
class Parent : public QWidget
{
public:
    int presses = 0;
    int releases = 0;
    int doubleClicks = 0;

protected:
    // The three overrides don't call QWidget's handlers, so an event that arrives here is counted
    // once and stays accepted.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

// Sends a left-button event straight to the widget, which need not be visible. Going through
// QApplication::sendEvent() matters: QApplication offers a mouse event that the widget ignores to
// its parent, and gridClicks() counts exactly that. Calling the handler directly would skip this
// step.
void send(QWidget* w, QEvent::Type type)
{
    const QPoint at(10, 10);
    // buttons() describes the state after the event: a release of the left button leaves nothing
    // held, while a press or double click has the left button down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}

// Qt Test stores column values as QVariant; with the element type declared, QList<QEvent::Type>
// can be used as a column type in gridClicks_data().
Q_DECLARE_METATYPE(QEvent::Type)

class TestBars : public QObject
{
    Q_OBJECT
private slots:
    void topBar();
    void menuBarLayout();
    // Qt Test calls a slot ending in _data before the slot of the same name and runs that one once
    // for each row; it is not a test itself.
    void menuEntries_data();
    void menuEntries();
    void snapButtonCallsTheWindow();
    void clipboardEntryStartsDisabled();
    void withoutAWindowNothingHappens();
    void menuBarSignals();
    void accountInfo_data();
    void accountInfo();
    void gridLooks();
    void gridButtonBuild();
    void gridClicks_data();
    void gridClicks();
};

void TestBars::topBar()
{
    VTopBar bar;
    QCOMPARE(bar.minimumSize(), QSize(400, 49));
    QCOMPARE(bar.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
    // QVERIFY leaves the function on failure, so a layout of another type ends the test here
    // instead of being dereferenced as null below.
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->count(), 3);

    struct Expect
    {
        QWidget* widget;
        Qt::Alignment alignment;
    };
    // Listed from left to right, the order in which the loop walks the layout's items.
    const Expect order[] = {{bar.libraryButton(), Qt::AlignLeft},
                            {bar.titleLabel(), Qt::AlignCenter},
                            {bar.newButton(), Qt::AlignRight}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(layout->itemAt(i)->widget(), order[i].widget);
        QCOMPARE(layout->itemAt(i)->alignment(), order[i].alignment);
    }

    struct Button
    {
        QPushButton* button;
        QString text;
        QSize size;
        const char* icon;
    };
    const Button buttons[] = {{bar.libraryButton(), QString(), QSize(128, 49), ":/assets/library_btn.png"},
                              {bar.newButton(), QStringLiteral("++"), QSize(96, 49), ":/assets/new_btn.png"}};
    for (const Button& b : buttons) {
        QCOMPARE(b.button->text(), b.text);
        // Icon size, minimum and maximum are all the same, so the button is fixed at the size of
        // its picture although its policies are Minimum.
        QCOMPARE(b.button->iconSize(), b.size);
        QCOMPARE(b.button->minimumSize(), b.size);
        QCOMPARE(b.button->maximumSize(), b.size);
        QCOMPARE(b.button->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(b.button->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        QVERIFY(b.button->isEnabled());
        // Both pictures are in the resource tree.
        QVERIFY(!resourcePicture(b.icon).isNull());
        // QIcon scales a picture down to the requested size but not up, so a picture larger than
        // the button would come back smaller and fail this comparison.
        QCOMPARE(b.button->icon().pixmap(b.size).toImage().convertToFormat(QImage::Format_ARGB32),
                 resourcePicture(b.icon));
    }

    QLabel* title = bar.titleLabel();
    QCOMPARE(title->text(), QStringLiteral("Welcome to Brovix!"));
    QCOMPARE(title->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(title->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(title->minimumSize(), QSize(200, 49));
    QCOMPARE(title->alignment(), Qt::Alignment(Qt::AlignCenter));
}

void TestBars::menuBarLayout()
{
    VTopMenuBar bar;
    QVERIFY(bar.styleSheet().contains(QStringLiteral("border-style: none")));
    QVERIFY(bar.styleSheet().contains(bar.objectName()));
    QCOMPARE(bar.minimumHeight(), 40);
    QCOMPARE(bar.frameShape(), QFrame::Panel);
    QCOMPARE(bar.frameShadow(), QFrame::Raised);
    auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins());

    // Spacing 10, badge, spacing 5, name, stretch, snap, stretch, share, sync, grid.
    struct Slot
    {
        QWidget* widget;
        int spacing;   // -1: a widget; 0: a stretch
    };
    // The position in this table is the item's index in the layout, and spacers count as items
    // too. A widget added to the bar needs its own row here.
    const Slot order[] = {{nullptr, 10},
                          {bar.badgeLabel(), -1},
                          {nullptr, 5},
                          {bar.nameLabel(), -1},
                          {nullptr, 0},
                          {bar.snapButton(), -1},
                          {nullptr, 0},
                          {bar.shareButton(), -1},
                          {bar.syncLabel(), -1},
                          {bar.gridButton(), -1}};
    // Has to come before the loop: with equal counts, order[i] can't run past the end of the
    // table.
    QCOMPARE(layout->count(), int(std::size(order)));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (order[i].spacing < 0) {
            QCOMPARE(item->widget(), order[i].widget);
            continue;
        }
        QSpacerItem* spacer = item->spacerItem();
        QVERIFY(spacer);
        // A fixed gap is recognised by its width, a stretch by its Expanding policy. The first
        // item must be 10 wide; the fifth, with spacing 0, must be able to grow.
        if (order[i].spacing > 0)
            QCOMPARE(spacer->sizeHint().width(), order[i].spacing);
        else
            QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }

    QCOMPARE(bar.badgeLabel()->text(), QString());
    QCOMPARE(bar.nameLabel()->font().family(), QStringLiteral("Segone UI"));
    // Size and weight must equal those of a default QFont, so the family is the part of the
    // label's font that differs from the application's.
    QCOMPARE(bar.nameLabel()->font().pointSizeF(), QFont().pointSizeF());
    QCOMPARE(bar.nameLabel()->font().weight(), QFont().weight());

    QToolButton* snap = bar.snapButton();
    QCOMPARE(snap->text(), QStringLiteral("Screen Snap"));
    QCOMPARE(snap->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(snap->iconSize(), QSize(50, 35));
    QCOMPARE(snap->maximumSize(), QSize(175, 30));
    QCOMPARE(snap->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(snap->menu(), bar.newMenu());
    QVERIFY(!snap->autoRaise());
    QVERIFY(!snap->icon().pixmap(QSize(50, 35)).isNull());
    // Without a QObject parent the menu is not deleted along with some other object's children.
    QVERIFY(!bar.newMenu()->parent());

    QCOMPARE(bar.shareButton()->text(), QStringLiteral("Share"));
    QCOMPARE(bar.syncLabel()->minimumSize(), QSize(29, 31));
    QCOMPARE(shown(bar.syncLabel()), resourcePicture(":/assets/sync.png"));
    // Completes the comparison above, which would also hold if both pictures were null.
    QVERIFY(!resourcePicture(":/assets/sync.png").isNull());
}

void TestBars::menuEntries_data()
{
    // The values of a row must follow the order in which the columns are added here.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("iconInTree");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("enabled");
    // A false iconInTree demands that the picture is absent and the icon empty. When such a
    // picture is added to the resources, the flag of its row has to change as well.
    QTest::newRow("fullscreen") << 0 << "&Fullscreen" << ":/assets/new_fullscreen.png" << false
                                << "onNewScreencapFull" << true;
    QTest::newRow("pictures folder") << 1 << "&Pictures Folder" << ":/assets/new_pictures.png" << false
                                     << "onNewFile" << true;
    QTest::newRow("blank") << 2 << "&Blank" << ":/assets/new_blank.png" << true << "onNewBlank" << true;
    QTest::newRow("clipboard") << 3 << "&Clipboard" << ":/assets/new_doc.png" << false
                               << "onNewClipBoard" << false;
}

// Takes one entry of the menu by its index, checks its looks, then triggers it and expects exactly
// one call, to the slot named in the row. The window is created before the bar and outlives it.
void TestBars::menuEntries()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(bool, iconInTree);
    QFETCH(QString, slot);
    QFETCH(bool, enabled);

    const std::unique_ptr<RecordingWindow> window = RecordingWindow::create();
    VTopMenuBar bar;
    const QList<QAction*> actions = bar.newMenu()->actions();
    QCOMPARE(actions.size(), 4);
    QAction* action = actions.at(index);
    QCOMPARE(action->text(), text);
    QVERIFY(action->shortcut().isEmpty());
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(QFile::exists(icon), iconInTree);
    // A QIcon made from a path that doesn't exist yields a null pixmap, so this must agree with
    // the file check above.
    QCOMPARE(action->icon().pixmap(QSize(16, 16)).isNull(), !iconInTree);
    if (index == 3)
        QCOMPARE(action, bar.clipboardAction());

    // The real window has a slot of that name for the entry to reach.
    const QByteArray signature = slot.toLatin1() + "()";
    // Asks MainWindow's own meta-object on purpose. RecordingWindow declares slots of the same
    // names, so the recorded call alone would still succeed if MainWindow lost its slot.
    QVERIFY(MainWindow::staticMetaObject.indexOfSlot(signature.constData()) >= 0);
    // The clipboard entry is enabled first, so that trigger() works on an enabled action in all
    // four rows.
    if (!enabled)
        bar.onClipboard();
    action->trigger();
    QCOMPARE(window->calls, QStringList{slot});
}

void TestBars::snapButtonCallsTheWindow()
{
    const std::unique_ptr<RecordingWindow> window = RecordingWindow::create();
    QVERIFY(MainWindow::staticMetaObject.indexOfSlot("onNewScreencapCrop()") >= 0);
    VTopMenuBar bar;
    // click() emits the signal before it returns and no event loop runs afterwards, so the call
    // has to reach the window directly, not through a queue.
    bar.snapButton()->click();
    QCOMPARE(window->calls, QStringList{QStringLiteral("onNewScreencapCrop")});
}

void TestBars::clipboardEntryStartsDisabled()
{
    const std::unique_ptr<RecordingWindow> window = RecordingWindow::create();
    VTopMenuBar bar;
    QVERIFY(!bar.clipboardAction()->isEnabled());
    // Chosen from the open menu by its key, as a user would.
    QMenu* menu = bar.newMenu();
    // popup() returns at once, unlike exec(), so the key can be sent from here. C is the mnemonic
    // of "&Clipboard". The menu is closed afterwards because a key that chooses nothing leaves it
    // open for the next round.
    const auto choose = [menu] {
        menu->popup(QPoint(10, 10));
        QTest::keyClick(menu, Qt::Key_C);
        menu->close();
    };
    choose();
    QCOMPARE(window->calls, QStringList());
    bar.onClipboard();
    QVERIFY(bar.clipboardAction()->isEnabled());
    choose();
    // One single entry also proves that the first attempt, on the disabled entry, did not arrive
    // late.
    QCOMPARE(window->calls, QStringList{QStringLiteral("onNewClipBoard")});
}

// No RecordingWindow is created here, so the calls have no receiver. The test passes if nothing
// crashes and no modal dialog is left open.
void TestBars::withoutAWindowNothingHappens()
{
    VTopMenuBar bar;
    for (QAction* action : bar.newMenu()->actions())
        action->trigger();
    bar.snapButton()->click();
    QVERIFY(!QApplication::activeModalWidget());
}

void TestBars::menuBarSignals()
{
    VTopMenuBar bar;
    QSignalSpy library(&bar, &VTopMenuBar::goLibrary);
    QSignalSpy share(&bar, &VTopMenuBar::goShare);
    // A press without a release is enough for the grid button to make the bar emit goLibrary. The
    // spy keeps counting, so the direct onLibrary() call below brings it to 2.
    send(bar.gridButton(), QEvent::MouseButtonPress);
    QCOMPARE(library.count(), 1);
    bar.onLibrary();
    QCOMPARE(library.count(), 2);
    bar.onShare();
    QCOMPARE(share.count(), 1);
    // The share button itself is connected to nothing.
    bar.shareButton()->click();
    QCOMPARE(share.count(), 1);
}

void TestBars::accountInfo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("premium");
    QTest::newRow("premium") << "ada" << true;
    QTest::newRow("free") << "bob" << false;
}

// Both rows expect an empty badge, so the premium flag makes no visible difference here; the name
// must reach its label unchanged.
void TestBars::accountInfo()
{
    QFETCH(QString, name);
    QFETCH(bool, premium);
    VTopMenuBar bar;
    bar.setAccountInfo(name, premium);
    QCOMPARE(bar.nameLabel()->text(), name);
    // Neither badge is in the resource tree: the badge shows nothing.
    QVERIFY(!QFile::exists(QStringLiteral(":/assets/badge_premium.png")));
    QVERIFY(!QFile::exists(QStringLiteral(":/assets/badge_freemium.png")));
    QVERIFY(bar.badgeLabel()->pixmap(Qt::ReturnByValue).isNull());
}

void TestBars::gridLooks()
{
    VTopMenuBar bar;
    CGridButton* grid = bar.gridButton();
    const QImage plain = resourcePicture(":/assets/jandrove_grid.png");
    const QImage active = resourcePicture(":/assets/jandrove_grid_active.png");
    QVERIFY(!plain.isNull());
    QVERIFY(!active.isNull());
    // If the two pictures were the same, the comparisons below could not tell which state is
    // shown.
    QVERIFY(plain != active);

    // Active comes first because a new button already shows the plain picture, as
    // gridButtonBuild() checks; the change is then visible in both directions.
    bar.setGridActive();
    QCOMPARE(grid->styleSheet(), QStringLiteral("background-color: #7c7f85;color: white;"));
    QCOMPARE(shown(grid->iconLabel()), active);
    bar.setGridInactive();
    QCOMPARE(grid->styleSheet(), QStringLiteral("background-color: #f0f0f0;color: black;"));
    QCOMPARE(shown(grid->iconLabel()), plain);
}

void TestBars::gridButtonBuild()
{
    CGridButton grid;
    QCOMPARE(grid.minimumSize(), QSize(100, 35));
    QCOMPARE(grid.frameShape(), QFrame::Box);
    QCOMPARE(grid.frameShadow(), QFrame::Sunken);
    auto* layout = qobject_cast<QHBoxLayout*>(grid.layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0)->widget(), grid.iconLabel());
    QCOMPARE(shown(grid.iconLabel()), resourcePicture(":/assets/jandrove_grid.png"));
    // The text label is reached through the layout, as its second item.
    auto* name = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Jandrove"));
}

void TestBars::gridClicks_data()
{
    using Events = QList<QEvent::Type>;
    QTest::addColumn<Events>("events");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("parentDoubleClicks");
    const auto press = QEvent::MouseButtonPress;
    const auto release = QEvent::MouseButtonRelease;
    const auto dbl = QEvent::MouseButtonDblClick;
    // The click is counted on the press, so a press with no release already gives 1.
    QTest::newRow("press") << Events{press} << 1 << 0;
    QTest::newRow("press, release") << Events{press, release} << 1 << 0;
    // What a double click delivers: one click, the double click goes on up.
    QTest::newRow("press, release, double click, release")
        << Events{press, release, dbl, release} << 1 << 1;
    QTest::newRow("two single clicks") << Events{press, release, press, release} << 2 << 0;
    // Each double click contributes one press and one double-click event. The two presses give 2
    // clicks, and the two double-click events reach the parent.
    QTest::newRow("two double clicks") << Events{press, release, dbl, release, press, release, dbl, release}
                                       << 2 << 2;
}

void TestBars::gridClicks()
{
    QFETCH(QList<QEvent::Type>, events);
    QFETCH(int, clicks);
    QFETCH(int, parentDoubleClicks);
    Parent parent;
    // The parent owns the button and deletes it at the end of the test; the spy, declared later,
    // is gone by then.
    auto* grid = new CGridButton(&parent);
    grid->setGeometry(0, 0, 120, 40);
    QSignalSpy spy(grid, &CGridButton::clicked);
    int releases = 0;
    for (QEvent::Type type : events) {
        send(grid, type);
        // The comparison adds 1 for a release and 0 otherwise. The row "two double clicks" sends 8
        // events, 4 of them releases, so the parent must have counted 4.
        releases += type == QEvent::MouseButtonRelease;
    }
    QCOMPARE(spy.count(), clicks);
    QCOMPARE(parent.doubleClicks, parentDoubleClicks);
    // Presses stay with the button; releases are a label's, passed on.
    QCOMPARE(parent.presses, 0);
    QCOMPARE(parent.releases, releases);
}

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBars)
#include "tst_legacy_bars.moc"
