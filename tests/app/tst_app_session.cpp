/*
 * These tests drive the message box and session prompts through real modal dialogs and compare
 * return codes, texts and button order. A modal call blocks until its box closes, so a test first
 * queues an action with whenBoxShown, then makes the blocking call; the action presses something
 * from inside the box's own event loop. Anything needed from the box is copied out in the action,
 * because the box is gone by the time the call returns. The tests share one main window,
 * registered as the program window for the whole run, and session state that is reset before each
 * test.
 */
#include "app/asession.h"
#include "app/uiutils.h"
#include "chrome/vmessagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "tests/support/urlrecorder.h"

#include <functional>

// The program's main window, which the message box finds as the window sets
// itself.
class MainWindow : public QWidget
{
    Q_OBJECT
};

namespace {
// Runs the action on the modal box once it is up.
void whenBoxShown(const std::function<void(VMessageBox *)> &action)
{
    // Call this before the blocking call. The poll then runs in that call's event loop, and an
    // action may capture the caller's locals by reference because the caller is still waiting on
    // its stack.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto *box = qobject_cast<VMessageBox *>(QApplication::activeModalWidget());
        // With no modal widget, or one of another type, the cast gives null and the next tick, 10
        // ms later, tries again.
        if (!box || !box->isVisible())
            return;
        // Stopped before the action, which may take time or open messages of its own, so that it
        // runs only once. The timer is released with deleteLater because this lambda belongs to
        // its connection and is still running.
        timer->stop();
        timer->deleteLater();
        action(box);
    });
    timer->start();
}

// The match is exact and case-sensitive, and searches all descendants, the title row included.
// Callers click the result directly, so the text must be that of a button the box really has.
QPushButton *buttonNamed(VMessageBox *box, const QString &text)
{
    for (QPushButton *b : box->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Walks the layout instead of findChildren so that the list follows the on-screen order, not the
// order of creation. Stretches have no widget, so the cast yields null and they are skipped.
QStringList buttonTexts(VMessageBox *box)
{
    QStringList out;
    QLayout *row = box->buttonRow()->layout();
    for (int i = 0; i < row->count(); ++i) {
        if (auto *b = qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
            out << b->text();
    }
    return out;
}
} // namespace

class TstAppSession : public QObject
{
    Q_OBJECT
private:
    // Lives from initTestCase to cleanupTestCase.
    MainWindow *m_main = nullptr;

private slots:
    void initTestCase()
    {
        QFile qss(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        // Set before any widget exists, so that the window and each box are built and measured
        // with the program's style.
        qApp->setStyleSheet(QString::fromLatin1(qss.readAll()));
        m_main = new MainWindow;
        m_main->show();
        setProgramWindow(m_main);
    }
    void cleanupTestCase()
    {
        // Unregistered before the delete, so the registered pointer never refers to a destroyed
        // window.
        setProgramWindow(nullptr);
        delete m_main;
    }
    // Qt Test calls this before each data row as well as each test function, so a flag set in one
    // row, such as setLaunchedByApp, is not carried into the next.
    void init() { ASession::resetForTesting(); }

    void freshFlags()
    {
        QCOMPARE(ASession::isLaunchedByApp(), false);
        QCOMPARE(int(ASession::richMode()), 0);
        QCOMPARE(ASession::uid(), 0);
        QCOMPARE(ASession::startHidden(), false);
        QCOMPARE(ASession::fileToOpen(), QString());
        QVERIFY(ASession::jdAppFolder().isEmpty());
        QVERIFY(ASession::jdAppExe().isEmpty());
        QVERIFY(ASession::lastJdexPath().isEmpty());
        QVERIFY(!ASession::isJdAppInstalled());
        // The installed state follows from the folder setting: it is false while the folder is
        // empty and true once a path is set, though this test creates no such directory.
        ASession::setJdAppFolder(QStringLiteral("/opt/jandrove"));
        QVERIFY(ASession::isJdAppInstalled());
    }

    // Accept gives 0 and reject gives 1; every other way out tried here gives the same 0x400000 as
    // the cancel button.
    void resultCodes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("accept") << "Yes" << 0;
        QTest::newRow("reject") << "Discard" << 1;
        QTest::newRow("cancel") << "Cancel" << 0x400000;
        QTest::newRow("close button") << "close" << 0x400000;
        QTest::newRow("escape") << "escape" << 0x400000;
        QTest::newRow("closeDialog") << "closeDialog" << 0x400000;
    }
    void resultCodes()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        // On the heap because the box deletes itself after closing. From exec() on, only the guard
        // may be used to ask about it.
        auto *box = new VMessageBox();
        QPointer<VMessageBox> guard(box);
        box->setText(QStringLiteral("Question?"));
        box->addAcceptButton(QStringLiteral("Yes"));
        box->addRejectButton(QStringLiteral("Discard"));
        box->addCancelButton(QStringLiteral("Cancel"));
        QSignalSpy closing(box, &VBrovixDialog::brovixDialogClosing);
        whenBoxShown([how](VMessageBox *b) {
            if (how == QLatin1String("close"))
                b->closeButton()->click();
            else if (how == QLatin1String("escape"))
                QTest::keyClick(b, Qt::Key_Escape);
            else if (how == QLatin1String("closeDialog"))
                b->closeDialog();
            else
                buttonNamed(b, how)->click();
        });
        QCOMPARE(box->exec(), expected);
        // Carries out a deletion that was only posted, since the test does not return to an event
        // loop before checking the guard.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());  // deleted itself
        if (how == QLatin1String("close") || how == QLatin1String("closeDialog"))
            QCOMPARE(closing.count(), 1);
    }

    // Derived dialogs act on the closing signal (the message box sets its
    // result there), so it must come while the dialog is still up.
    void closingSignalComesBeforeTheDialogCloses_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("close button") << true;
        QTest::newRow("closeDialog") << false;
    }
    void closingSignalComesBeforeTheDialogCloses()
    {
        QFETCH(bool, byButton);
        VBrovixDialog dialog(m_main);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A list instead of a single bool, so that a missing signal (empty list) or a repeated one
        // (two entries) fails too.
        QList<bool> visibleAtSignal;
        connect(&dialog, &VBrovixDialog::brovixDialogClosing, this,
                [&] { visibleAtSignal << dialog.isVisible(); });
        if (byButton)
            dialog.closeButton()->click();
        else
            dialog.closeDialog();
        QCOMPARE(visibleAtSignal, QList<bool>{true});
        QVERIFY(!dialog.isVisible());
    }

    // A box without buttons still has a button row, which reads as empty, and closing it gives the
    // same code as when a cancel button exists.
    void noButtonsClosesOnlyByCloseButton()
    {
        auto *box = new VMessageBox();
        box->setText(QStringLiteral("Nothing to press"));
        QVERIFY(buttonTexts(box).isEmpty());
        whenBoxShown([](VMessageBox *b) { b->closeButton()->click(); });
        QCOMPARE(box->exec(), 0x400000);
    }

    void looksAndLayout()
    {
        QWidget stranger;
        auto *box = new VMessageBox(&stranger);
        QCOMPARE(box->parentWidget(), static_cast<QWidget *>(m_main));  // always the main window
        // Masked, so other window flags on the box do not matter to this check.
        QCOMPARE(box->windowFlags() & (Qt::Dialog | Qt::FramelessWindowHint),
                 Qt::Dialog | Qt::FramelessWindowHint);
        QCOMPARE(box->minimumSize(), QSize(480, 140));
        QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(box->closeButton()->objectName(), QStringLiteral("closeButton"));
        QCOMPARE(box->titleLabel()->text(), QStringLiteral("Brovix"));

        box->addRejectButton(QStringLiteral("Discard"));
        box->addCancelButton(QStringLiteral("Cancel"));
        box->setText(QStringLiteral("A rather long question that surely has to wrap inside the box, "
                                    "because it goes on and on about the changes that will be lost."));
        QCOMPARE(buttonTexts(box), (QStringList{"Discard", "Cancel"}));
        // Searching the row alone leaves out the title's close button.
        for (QPushButton *b : box->buttonRow()->findChildren<QPushButton *>()) {
            QCOMPARE(b->objectName(), QStringLiteral("errorPushButton"));
            QVERIFY(b->isFlat());
        }
        // Title row, text, then buttons; the row starts with a stretch.
        QVBoxLayout *layout = box->mainLayout();
        QCOMPARE(layout->count(), 3);
        QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget *>(box->textLabel()));
        QCOMPARE(layout->itemAt(2)->widget(), box->buttonRow());
        QVERIFY(box->buttonRow()->layout()->itemAt(0)->spacerItem());

        QLabel *label = box->textLabel();
        QVERIFY(label->wordWrap());
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(label->contentsMargins(), QMargins(30, 0, 30, 0));
        box->show();
        // The label has its final size only after the window is laid out and shown, so the height
        // and geometry checks must follow this wait.
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QVERIFY(label->height() > label->fontMetrics().height());  // wrapped
        QVERIFY(label->geometry().right() < box->width());
        // The picture is optional: with the variable unset the string is empty and nothing is
        // saved. Otherwise it names a directory.
        const QString artifacts = QString::fromLocal8Bit(qgetenv("BROVIX_ARTIFACTS"));
        if (!artifacts.isEmpty())
            box->grab().save(artifacts + QStringLiteral("/messagebox.png"));
        // This box is never closed, so it does not delete itself.
        delete box;
    }

    // Each round must see a single OK. If the second message had joined the first box, its list
    // would hold two buttons.
    void showMessageTwiceGivesTwoBoxes()
    {
        QList<QStringList> seen;
        for (int i = 0; i < 2; ++i) {
            whenBoxShown([&seen](VMessageBox *b) {
                seen << buttonTexts(b);
                buttonNamed(b, QStringLiteral("OK"))->click();
            });
            VMessageBox::showMessage(QStringLiteral("Message %1").arg(i), nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!VMessageBox::sharedBox());
        }
        QCOMPARE(seen, (QList<QStringList>{{"OK"}, {"OK"}}));
    }

    void showMessageWhileOpenJoinsTheOpenBox()
    {
        // A start value that the nested call has to overwrite; the check below fails if it is
        // still there.
        int nestedResult = -2;
        QStringList texts;
        whenBoxShown([&](VMessageBox *b) {
            nestedResult = VMessageBox::showMessage(QStringLiteral("second"), QStringLiteral("Fine"), nullptr);
            QVBoxLayout *layout = b->mainLayout();
            // Skips the title row at index 0 and the button row at the end. With two messages the
            // layout has four items, so indexes 1 and 2 are read. The newer text sits above the
            // older one, while the newer button goes after the older.
            for (int i = 1; i < layout->count() - 1; ++i)
                texts << qobject_cast<QLabel *>(layout->itemAt(i)->widget())->text();
            texts << buttonTexts(b);
            buttonNamed(b, QStringLiteral("Fine"))->click();
        });
        const int result = VMessageBox::showMessage(QStringLiteral("first"), QStringLiteral("OK"), nullptr);
        QCOMPARE(result, 0);
        QVERIFY(nestedResult != -2);  // came back at once, while the box was open
        QCOMPARE(texts, (QStringList{"second", "first", "OK", "Fine"}));
    }

    // Discard is a reject button here, so going ahead gives 1, not 0. Launching by the app changes
    // only the question, not the buttons or codes.
    void askDiscardChanges_data()
    {
        QTest::addColumn<bool>("byApp");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        const QString userText = QStringLiteral("All changes to this document will be lost. Would you like to discard changes?");
        const QString appText = QStringLiteral("Are you sure you want to discard your changes?");
        QTest::newRow("discard") << false << "Discard" << userText << 1;
        QTest::newRow("cancel") << false << "Cancel" << userText << 0x400000;
        QTest::newRow("closed") << false << "close" << userText << 0x400000;
        QTest::newRow("by app") << true << "Discard" << appText << 1;
    }
    void askDiscardChanges()
    {
        QFETCH(bool, byApp);
        QFETCH(QString, press);
        QFETCH(QString, text);
        QFETCH(int, expected);
        if (byApp)
            ASession::setLaunchedByApp();
        QString shown;
        QStringList buttons;
        whenBoxShown([&](VMessageBox *b) {
            shown = b->textLabel()->text();
            buttons = buttonTexts(b);
            if (press == QLatin1String("close"))
                b->closeButton()->click();
            else
                buttonNamed(b, press)->click();
        });
        QCOMPARE(ASession::askDiscardChanges(), expected);
        QCOMPARE(shown, text);
        QCOMPARE(buttons, (QStringList{"Discard", "Cancel"}));
    }

    void askDownloadJdApp_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("opened");
        QTest::newRow("download") << "Download" << 0 << 1;
        QTest::newRow("cancel") << "Cancel" << 0x400000 << 0;
        QTest::newRow("closed") << "close" << 0x400000 << 0;
    }
    void askDownloadJdApp()
    {
        QFETCH(QString, press);
        QFETCH(int, expected);
        QFETCH(int, opened);
        UrlRecorder rec;
        // Routes https links to the recorder, so the test counts openings without starting a
        // browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &rec, "open");
        QString shown;
        whenBoxShown([&](VMessageBox *b) {
            shown = b->textLabel()->text();
            if (press == QLatin1String("close"))
                b->closeButton()->click();
            else
                buttonNamed(b, press)->click();
        });
        QCOMPARE(ASession::askDownloadJdApp(), expected);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(shown, QStringLiteral("Jandrove is not installed\n Would you like to download Jandrove?"));
        // The expected count, 1 or 0, also decides whether there is a first URL to look at.
        QCOMPARE(rec.urls.size(), opened);
        if (opened)
            QCOMPARE(rec.urls.first().path(), QStringLiteral("/jandrove/"));
    }

    void showSharingFailed()
    {
        QString shown;
        QStringList buttons;
        whenBoxShown([&](VMessageBox *b) {
            shown = b->textLabel()->text();
            buttons = buttonTexts(b);
            buttonNamed(b, QStringLiteral("OK"))->click();
        });
        ASession::showSharingFailed();
        QCOMPARE(shown, QStringLiteral("Sorry, there was a problem sharing your Brovix note.\nTry checking your login details."));
        QCOMPARE(buttons, QStringList{"OK"});
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT classes are defined in this source file, not in a header.
QTEST_MAIN(TstAppSession)
#include "tst_app_session.moc"
