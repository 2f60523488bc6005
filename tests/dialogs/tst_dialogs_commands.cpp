/*
 * Triggers menu entries of a fresh main window and checks the dialogs, message boxes and update
 * requests that follow. For the update tests an ini file names a local HTTP server, and the build
 * number it serves decides between "nothing new" and an offer to install. Answers to modal boxes
 * are arranged before the trigger, because a modal dialog can hold the triggering code until it is
 * closed.
 */
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QtTest>

#include "app/utils.h"
#include "canvas/wcanvas.h"
#include "dialogs/vpreferencesdialog.h"
#include "dialogs/wabout.h"
#include "dialogs/wlogwindow.h"
#include "document/dbrovix.h"
#include "tests/canvas/httpfixture.h"
#include "tests/dialogs/updatefixture.h"
#include "tests/mainwindow/mwfixture.h"
#include "tests/support/whenmodal.h"

namespace {

// Looks at the menu's own entries, not into submenus. The text has to match to the letter, with
// the mnemonic ampersand and the dots, as in "&Check for updates".
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// The reply of the update server. In these tests 2320176 counts as nothing new, and 2320177, one
// higher, as an update.
QByteArray versionInfo(qint64 build)
{
    return "<update><versionId>" + QByteArray::number(build) + "</versionId></update>";
}

// Answers the message boxes that come up one after another, in order.
class BoxSequence : public QObject
{
public:
    // Polling starts here, so create the object before the first box can come up. The button texts
    // are used up in the order given, one for each box.
    explicit BoxSequence(const QStringList &buttons)
        : m_buttons(buttons)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { poll(); });
        // The timer also fires inside the event loop a modal box runs, which is how a box gets
        // clicked while the code that opened it is still waiting. As a child of this object it
        // stops with it.
        timer->start(10);
    }
    // Holds one entry for each box handled, in order of appearance; a box without a label adds an
    // empty string. Its size tells how many boxes have come up.
    QStringList texts;

private:
    void poll()
    {
        auto *box = qobject_cast<VMessageBox *>(QApplication::activeModalWidget());
        // Leaves a box alone if it was already answered or if no answers remain.
        if (!box || box == m_last || m_buttons.isEmpty())
            return;
        // Noted before the click, so that a later tick doesn't spend the next answer on a box that
        // is still closing.
        m_last = box;
        texts << (box->textLabel() ? box->textLabel()->text() : QString());
        // The answer is used up even if the box has no such button; the box is then rejected
        // below, so that the test fails rather than hangs.
        const QString wanted = m_buttons.takeFirst();
        for (QPushButton *b : box->findChildren<QPushButton *>()) {
            if (b->text() == wanted) {
                b->click();
                return;
            }
        }
        box->reject();
    }
    QStringList m_buttons;
    // As a QPointer it turns null when the box is deleted, so a new box at the same address is not
    // taken for the old one.
    QPointer<VMessageBox> m_last;
};

} // namespace

class TstDialogCommands : public QObject
{
    Q_OBJECT
private slots:
    // The log is written again before each test, since one of them removes the file and the log
    // window needs it to open.
    void init()
    {
        QVERIFY(ensureDataFolder());
        writeLog(QStringLiteral("a line of the log"));
    }
    // Runs after a failed check too, when an answer arranged for a dialog may still be waiting.
    void cleanup() { cancelPendingModals(); }

    // The window asks once at start, when the setting allows it.
    void automaticCheckAtStart_data()
    {
        QTest::addColumn<bool>("checkUpdates");
        QTest::addColumn<int>("requests");
        QTest::newRow("allowed") << true << 1;
        QTest::newRow("switched off") << false << 0;
    }
    void automaticCheckAtStart()
    {
        QFETCH(bool, checkUpdates);
        QFETCH(int, requests);
        InstallFolder folder;
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", versionInfo(2320176), {}});
        // The address has to be in place before the window is made, because the check goes out at
        // its start.
        folder.writeIni("url = " + server.url(QStringLiteral("/info.xml")).toUtf8() + "\n");
        auto w = freshWindow([checkUpdates] { AppSettings::instance()->setCheckUpdates(checkUpdates); });
        // An expected request is waited for until it arrives. With none expected, a fixed pause
        // gives a wrong one time to show up, and the comparison below catches it.
        if (requests)
            QTRY_COMPARE(server.totalRequests(), requests);
        else
            QTest::qWait(300);
        QCOMPARE(server.totalRequests(), requests);
    }

    // "Check for updates" asks at once and says when there is nothing new.
    void manualCheckFromTheMenu()
    {
        InstallFolder folder;
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", versionInfo(2320176), {}});
        folder.writeIni("url = " + server.url(QStringLiteral("/info.xml")).toUtf8() + "\n");
        // With the automatic check off, the single request counted at the end can only come from
        // the menu.
        auto w = freshWindow([] { AppSettings::instance()->setCheckUpdates(false); });
        BoxAnswer answer(QStringLiteral("OK"));
        entry(w->helpMenu, QStringLiteral("&Check for updates"))->trigger();
        // The reply arrives through the event loop after trigger() has returned, so the box has to
        // be waited for.
        QTRY_VERIFY(answer.seen());
        QCOMPARE(answer.text(), QStringLiteral("There are no updates available at this time.\n"
                                               "You are using the latest version of Brovix."));
        QCOMPARE(server.totalRequests(), 1);
    }

    // A started updater asks the window to quit, which first guards the
    // changed document; cancelled, the program stays.
    void startedUpdaterAsksToQuit()
    {
        InstallFolder folder;
        folder.writeUpdater();
        HttpFixture server;
        server.route("/info.xml", {200, "text/xml", versionInfo(2320177), {}});
        folder.writeIni("url = " + server.url(QStringLiteral("/info.xml")).toUtf8() + "\n");
        auto w = freshWindow([] { AppSettings::instance()->setCheckUpdates(false); });
        w->show();
        // Without a changed document there would be nothing to guard, and the second question
        // would not come up.
        w->canvas()->shownDocument()->markDirty();
        // "Update" accepts the offer, "Cancel" then refuses to discard the changes.
        BoxSequence boxes({QStringLiteral("Update"), QStringLiteral("Cancel")});
        entry(w->helpMenu, QStringLiteral("&Check for updates"))->trigger();
        QTRY_COMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.texts.first(),
                 QStringLiteral("An update for Brovix is available. Would you like to install this update now?"));
        QCOMPARE(boxes.texts.last(),
                 QStringLiteral("All changes to this document will be lost. Would you like to discard changes?"));
        // Cancelling keeps the window open but doesn't undo the start of the updater, which is
        // still expected here.
        folder.expectStart(folder.updaterMark());
        QVERIFY(w->isVisible());
    }

    void preferencesAreModalOnTheWindow()
    {
        auto w = freshWindow();
        QPointer<VPreferencesDialog> seen;
        bool modal = false;
        // The lambda writes to locals by reference. That works because the trigger below returns
        // only after the dialog has closed.
        whenModal<VPreferencesDialog>([&](VPreferencesDialog *d) {
            seen = d;
            modal = d->isModal();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        entry(w->editMenu, QStringLiteral("Preferences"))->trigger();
        // Also fails if no dialog came up, as the flag then keeps its first value.
        QVERIFY(modal);
        // Each use builds its own dialog; the closed one is gone.
        QVERIFY(!seen);
    }

    void aboutBoxesShowWithoutBlocking()
    {
        auto w = freshWindow();
        QAction *about = entry(w->helpMenu, QStringLiteral("&About Brovix..."));
        about->trigger();
        // The second trigger shows that the first returned with its box still open; the two boxes
        // exist side by side as children of the window.
        about->trigger();
        const QList<WAbout *> boxes = w->findChildren<WAbout *>();
        QCOMPARE(boxes.size(), 2);
        for (WAbout *box : boxes) {
            QVERIFY(box->isVisible());
            QVERIFY(!box->isModal());
        }
        // The cast gives both sides of QCOMPARE the same type, which a bare nullptr would not.
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(nullptr));
    }

    void logWindowsShowWithoutBlocking()
    {
        auto w = freshWindow();
        QAction *log = entry(w->helpMenu, QStringLiteral("Activity &Log..."));
        log->trigger();
        log->trigger();
        const QList<WLogWindow *> windows = w->findChildren<WLogWindow *>();
        QCOMPARE(windows.size(), 2);
        for (WLogWindow *l : windows) {
            QVERIFY(l->isVisible());
            QVERIFY(l->logText().contains(QLatin1String("a line of the log")));
        }

        // With no log, the warning and no window.
        qDeleteAll(windows);
        // The earlier windows are deleted by now, so the last check sees only what this trigger
        // opens.
        QFile::remove(logFilePath());
        QString title;
        whenModal<QMessageBox>([&title](QMessageBox *box) {
            title = box->windowTitle();
            box->accept();
        });
        log->trigger();
        QCOMPARE(title, QStringLiteral("Disk Error"));
        QVERIFY(w->findChildren<WLogWindow *>().isEmpty());
    }

    // The three windows with the program's style sheet and fonts, kept as
    // pictures for a look by eye.
    void dialogsAsShown()
    {
        loadAppFont();
        QFile sheet(QStringLiteral(":/qss/flat.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        // Without this variable no pictures are saved, but the dialogs are still shown and
        // checked.
        const QString artifacts = qEnvironmentVariable("BROVIX_ARTIFACTS");
        auto keep = [&artifacts](QWidget *widget, const char *name) {
            // The picture is taken only after the window is really on screen, with its layout and
            // style applied.
            QVERIFY(QTest::qWaitForWindowExposed(widget));
            QVERIFY(widget->width() >= widget->minimumWidth());
            if (!artifacts.isEmpty())
                widget->grab().save(artifacts + QLatin1Char('/') + QLatin1String(name));
        };
        auto w = freshWindow();
        w->show();
        entry(w->helpMenu, QStringLiteral("Activity &Log..."))->trigger();
        WLogWindow *log = w->findChild<WLogWindow *>();
        QVERIFY(log);
        // Copying first brings up the notice, so that it is in the picture too.
        QTest::mouseClick(log->copyButton(), Qt::LeftButton);
        keep(log, "dialogs_logwindow.png");
        entry(w->helpMenu, QStringLiteral("&About Brovix..."))->trigger();
        WAbout *about = w->findChild<WAbout *>();
        QVERIFY(about);
        keep(about, "dialogs_about.png");
        QVERIFY(about->rect().contains(about->creditsView()->geometry()));
        // The picture has to be taken inside the callback: when the trigger returns, the dialog is
        // already closed.
        whenModal<VPreferencesDialog>([&keep](VPreferencesDialog *d) {
            keep(d, "dialogs_preferences.png");
            d->reject();
        });
        entry(w->editMenu, QStringLiteral("Preferences"))->trigger();
        // The style sheet belongs to the application, not to the window, and would otherwise carry
        // over to whatever runs next.
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(TstDialogCommands)
#include "tst_dialogs_commands.moc"
