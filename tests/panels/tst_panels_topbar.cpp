/*
 * Drives the canvas top bar and its title editor with key, mouse and focus events and checks the
 * text, style sheets and signals that result. Most tests build a BarWindow, wait in ready() until
 * the focus rests on the plain second field, set a title, move the focus into the editor and end
 * the edit with Return, a click or a focus change. Validation prints a debug line, so a test
 * announces that line before the step that triggers it. One test uses a full main window instead,
 * to follow an accepted title into the document.
 */
#include <QtTest>

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "../mainwindow/mwfixture.h"
#include "app/asession.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "panels/titlelineedit.h"
#include "panels/vcanvastopbar.h"

namespace {

// A window with the bar and a second field to move the focus to.
struct BarWindow
{
    // The layout and both fields are children of the window member, so they go with it and need no
    // delete. Activation is only requested here; ready() waits until it is granted.
    BarWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        bar = new VCanvasTopBar(&window);
        other = new QLineEdit(&window);
        layout->addWidget(bar);
        layout->addWidget(other);
        window.resize(700, 120);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    VCanvasTopBar *bar = nullptr;
    QLineEdit *other = nullptr;
    TitleLineEdit *edit() const { return bar->titleEditor(); }
    // Active, with the focus on the other field and the editor at rest.
    bool ready()
    {
        // A widget can only hold the focus in the active window, so this wait has to come before
        // the focus is asked for.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        other->setFocus();
        return QTest::qWaitFor([this] { return other->hasFocus(); });
    }
};

// The string form of ignoreMessage() matches the whole text, so the leading newline and trailing
// space belong to the expected output. Call this before the step that prints: an expected message
// that never arrives fails the test.
void expectMessage(const QString &message)
{
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("\n") + message + QStringLiteral(" ")));
}

}

class TestTopBar : public QObject
{
    Q_OBJECT

private slots:
    // The launched-by-app state lives in ASession, outside the test object, so it would leak from
    // one test or data row into the next without this reset.
    void init() { ASession::resetForTesting(); }

    void validation_data();
    void validation();
    void commitOnReturn_data();
    void commitOnReturn();
    void unchangedTitleStillCommits();
    void escapeKeepsTyping();
    void pressOnBarEndsEditing();
    void longTitleElided();
    void firstClickSelectsAll();
    void setTitleEmitsNothing();
    void hoverBorderFades();
    void launchedByAppHidesEditor();
    void renamesShownDocument();
    void focusLeftWithoutAPlaceSkipsTheEditor();
};

// Length counts after trimming and must lie between 5 and 255: "   abcd   " has ten characters but
// counts as four, while 255 characters with spaces around them still pass.
void TestTopBar::validation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    const QString tooShort = QStringLiteral("Validate failed: Too short");
    const QString tooLong = QStringLiteral("Validate failed: Too long");
    const QString improper = QStringLiteral("Validate failed: Improper Windows Char");
    const QString periods = QStringLiteral("Validate failed: All periods and spaces");
    const QString ok = QStringLiteral("Valid Titlename!");

    QTest::newRow("four") << "abcd" << false << tooShort;
    QTest::newRow("four in spaces") << "   abcd   " << false << tooShort;
    // Blank text trims to nothing and is reported as too short, not as periods and spaces, so the
    // length check has to come first.
    QTest::newRow("blank") << "          " << false << tooShort;
    QTest::newRow("five") << "abcde" << true << ok;
    QTest::newRow("255") << QString(255, QLatin1Char('x')) << true << ok;
    QTest::newRow("256") << QString(256, QLatin1Char('x')) << false << tooLong;
    QTest::newRow("255 in spaces") << QStringLiteral("  ") + QString(255, QLatin1Char('x')) + "  " << true << ok;
    QTest::newRow("slash") << "my/title" << false << improper;
    QTest::newRow("apostrophe") << "it's mine" << false << improper;
    const QString forbidden = QStringLiteral("<>:\"\\|?*");
    // One row for each character, set into a seven-character text such as "ab<cdef", so the length
    // cannot be the reason for the refusal.
    for (QChar c : forbidden)
        QTest::newRow(qPrintable(QStringLiteral("char %1").arg(c))) << QStringLiteral("ab%1cdef").arg(c) << false << improper;
    QTest::newRow("periods and spaces") << ". . . . ." << false << periods;
    QTest::newRow("periods") << "........" << false << periods;
    QTest::newRow("periods inside") << "my.file.name" << true << ok;
    // Six characters, long enough to get past the length check; tabs count as blanks here.
    QTest::newRow("tab and periods") << "..\t\t.." << false << periods;
}

void TestTopBar::validation()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, message);
    // The bool cannot tell one refusal from another; the expected message is what pins down the
    // reason.
    expectMessage(message);
    QCOMPARE(TitleLineEdit::isValidTitle(text), valid);
}

// The shown column is what both the editor and the bar must hold afterwards, so refused rows name
// the title that was there before typing.
void TestTopBar::commitOnReturn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("valid, trimmed") << "  New Title  " << true << "New Title";
    QTest::newRow("too short") << "abc" << false << "Old Title";
    QTest::newRow("forbidden") << "a:b:c:d:e" << false << "Old Title";
}

void TestTopBar::commitOnReturn()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Old Title"));
    QSignalSpy edited(w.edit(), &TitleLineEdit::titleChanged);
    QSignalSpy renamed(w.bar, &VCanvasTopBar::docNameChanged);

    w.edit()->setFocus();
    QTRY_VERIFY(w.edit()->hasFocus());
    // Set only once the focus has arrived: entering the editor brings back the full title, as
    // longTitleElided() checks, and could replace text set earlier.
    w.edit()->setText(typed);
    // Matches the accepting and the refusing message alike, so one line serves all rows; the
    // signal counts below tell the outcomes apart.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\n(Valid|Validate)")));
    QTest::keyClick(w.edit(), Qt::Key_Return);

    // No waiting here: the editor must have given up the focus by the time keyClick() returns.
    QVERIFY(!w.edit()->hasFocus());
    QCOMPARE(edited.count(), accepted ? 1 : 0);
    QCOMPARE(renamed.count(), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(edited.first().first().toString(), shown);
        QCOMPARE(renamed.first().first().toString(), shown);
    }
    QCOMPARE(w.edit()->text(), shown);
    QCOMPARE(w.bar->title(), shown);
    QCOMPARE(w.edit()->styleSheet(), TitleLineEdit::restingStyle());
}

// Leaving the editor commits even untouched text, so whoever receives docNameChanged must cope
// with a name equal to the old one.
void TestTopBar::unchangedTitleStillCommits()
{
    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Same Title"));
    QSignalSpy renamed(w.bar, &VCanvasTopBar::docNameChanged);
    w.edit()->setFocus();
    QTRY_VERIFY(w.edit()->hasFocus());
    expectMessage(QStringLiteral("Valid Titlename!"));
    w.other->setFocus();
    QTRY_VERIFY(!w.edit()->hasFocus());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("Same Title"));
}

// Escape neither reverts the text nor ends the edit. The typed title stays pending, and the later
// focus loss commits it like any other edit.
void TestTopBar::escapeKeepsTyping()
{
    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Old Title"));
    QSignalSpy renamed(w.bar, &VCanvasTopBar::docNameChanged);
    w.edit()->setFocus();
    QTRY_VERIFY(w.edit()->hasFocus());
    w.edit()->setText(QStringLiteral("Typed Title"));
    QTest::keyClick(w.edit(), Qt::Key_Escape);
    QVERIFY(w.edit()->hasFocus());
    QCOMPARE(w.edit()->text(), QStringLiteral("Typed Title"));
    QCOMPARE(renamed.count(), 0);
    QCOMPARE(w.edit()->styleSheet(), TitleLineEdit::editingStyle());
    expectMessage(QStringLiteral("Valid Titlename!"));
    w.other->setFocus();
    QTRY_VERIFY(!w.edit()->hasFocus());
    QCOMPARE(renamed.count(), 1);
}

void TestTopBar::pressOnBarEndsEditing()
{
    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Old Title"));
    QSignalSpy renamed(w.bar, &VCanvasTopBar::docNameChanged);
    w.edit()->setFocus();
    QTRY_VERIFY(w.edit()->hasFocus());
    w.edit()->setText(QStringLiteral("Pressed Away"));
    expectMessage(QStringLiteral("Valid Titlename!"));
    // Five pixels in from the right end at half height. The next check makes sure the editor does
    // not reach that far, so the press belongs to the bar.
    const QPoint outside(w.bar->width() - 5, w.bar->height() / 2);
    QVERIFY(!w.edit()->geometry().contains(outside));
    QTest::mouseClick(w.bar, Qt::LeftButton, Qt::NoModifier, outside);
    QVERIFY(!w.edit()->hasFocus());
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.first().first().toString(), QStringLiteral("Pressed Away"));
}

void TestTopBar::longTitleElided()
{
    BarWindow w;
    QVERIFY(w.ready());
    // 29 characters repeated eight times and trimmed give 231, under the limit of 255, so the
    // later commit is still valid.
    const QString title = QStringLiteral("A rather long document title ").repeated(8).trimmed();
    w.bar->setTitle(title);
    QCOMPARE(w.bar->title(), title);
    QVERIFY(w.edit()->text() != title);
    // Only the editor's text is shortened, ending in the ellipsis character U+2026; the bar still
    // returns the full title.
    QVERIFY(w.edit()->text().endsWith(QChar(0x2026)));
    QVERIFY(w.edit()->fontMetrics().horizontalAdvance(w.edit()->text()) <= 320);
    // The new width comes from the layout, which works through the event loop, so it can only be
    // read after a short wait.
    QTest::qWait(20);
    QVERIFY(w.edit()->width() <= 330);

    w.edit()->setFocus();
    QTRY_VERIFY(w.edit()->hasFocus());
    // Editing needs the full text. Were the shortened one kept, the commit below would rename to a
    // title ending in an ellipsis.
    QCOMPARE(w.edit()->text(), title);
    QVERIFY(w.edit()->width() <= 330);

    expectMessage(QStringLiteral("Valid Titlename!"));
    w.other->setFocus();
    QTRY_VERIFY(!w.edit()->hasFocus());
    QVERIFY(w.edit()->text().endsWith(QChar(0x2026)));

    // A short title fits its text rather than filling the bar.
    w.bar->setTitle(QStringLiteral("Short"));
    QTest::qWait(20);
    QVERIFY(w.edit()->width() < 120);
    QVERIFY(w.edit()->width() >= 40);
}

void TestTopBar::firstClickSelectsAll()
{
    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Click Me Title"));
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());

    QTest::mouseClick(w.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(10, w.edit()->height() / 2));
    QVERIFY(w.edit()->hasFocus());
    QCOMPARE(w.edit()->selectedText(), QStringLiteral("Click Me Title"));
    // This time the focus is already in the editor, so the click places the cursor and drops the
    // selection.
    QTest::mouseClick(w.edit(), Qt::LeftButton, Qt::NoModifier, QPoint(10, w.edit()->height() / 2));
    QVERIFY(w.edit()->selectedText().isEmpty());
    expectMessage(QStringLiteral("Valid Titlename!"));
    w.other->setFocus();
    QTRY_VERIFY(!w.edit()->hasFocus());
}

// A title set by code must stay silent, or a name handed to the bar would come back as a rename.
// An empty title is stored too, although a user could not commit one.
void TestTopBar::setTitleEmitsNothing()
{
    VCanvasTopBar bar;
    QSignalSpy renamed(&bar, &VCanvasTopBar::docNameChanged);
    bar.setTitle(QStringLiteral("From Outside"));
    bar.setTitle(QString());
    QCOMPARE(renamed.count(), 0);
    QCOMPARE(bar.title(), QString());
}

void TestTopBar::hoverBorderFades()
{
    BarWindow w;
    QVERIFY(w.ready());
    w.bar->setTitle(QStringLiteral("Hover Title"));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.edit(), &enter);
    // The border fades in steps, so the end value is polled for instead of read at once.
    QTRY_COMPARE(w.edit()->alpha(), 255);
    QCOMPARE(w.edit()->styleSheet(), TitleLineEdit::hoverStyle(255));
    QVERIFY(w.edit()->styleSheet().endsWith(QStringLiteral("border-color: rgba(153, 153, 153, 255) };")));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.edit(), &leave);
    QTRY_COMPARE(w.edit()->alpha(), 0);
    // After fading out the editor holds the hover style at alpha 0, not restingStyle().
    QCOMPARE(w.edit()->styleSheet(), TitleLineEdit::hoverStyle(0));
}

void TestTopBar::launchedByAppHidesEditor()
{
    // Must precede the BarWindow, as the editor's state is checked straight after construction.
    ASession::setLaunchedByApp();
    BarWindow w;
    QVERIFY(!w.edit()->isEnabled());
    QVERIFY(w.edit()->isHidden());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.edit(), &enter);
    // That nothing happens cannot be polled for, so a fade gets time to start before alpha is
    // read.
    QTest::qWait(250);
    QCOMPARE(w.edit()->alpha(), 0);
    QCOMPARE(w.edit()->styleSheet(), TitleLineEdit::restingStyle());
}

void TestTopBar::renamesShownDocument()
{
    auto w = freshWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    WCanvas *page = w->canvas();
    DBrovix *doc = page->shownDocument();
    QVERIFY(doc);
    VCanvasTopBar *bar = page->canvasTopBar();
    QCOMPARE(bar->title(), doc->title());

    // An exposed window need not be the active one, and the editor can only take the focus in an
    // active window.
    QApplication::setActiveWindow(w.get());
    TitleLineEdit *edit = bar->titleEditor();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setText(QStringLiteral(" Quarterly Report "));
    expectMessage(QStringLiteral("Valid Titlename!"));
    QTest::keyClick(edit, Qt::Key_Return);

    // An accepted name travels from the editor through the bar to the document, marks it dirty and
    // reaches the window title, trimmed on the way.
    QCOMPARE(doc->title(), QStringLiteral("Quarterly Report"));
    QVERIFY(doc->dirty);
    QCOMPARE(w->windowTitle(), QStringLiteral("Brovix - Quarterly Report"));
}

// When the widget with the keys goes away (as the page's view does while the
// window is hidden and shown again), Qt hands them along the focus chain:
// never to the title editor, which only a click opens.
void TestTopBar::focusLeftWithoutAPlaceSkipsTheEditor()
{
    BarWindow b;
    QVERIFY(b.ready());
    // Hiding the field that has the focus makes Qt look for the next widget in the focus chain,
    // with the title editor close at hand.
    b.other->hide();
    QCoreApplication::processEvents();
    QVERIFY(!b.edit()->hasFocus());
    // A click still opens it for editing.
    QTest::mouseClick(b.edit(), Qt::LeftButton);
    QTRY_VERIFY(b.edit()->hasFocus());
}

QTEST_MAIN(TestTopBar)
#include "tst_panels_topbar.moc"
