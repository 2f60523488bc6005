/*
 * Writes known bytes to the log file, opens the log window on them and checks what it shows,
 * copies, saves and mails. Each test row starts from the same two-line log with an empty
 * clipboard, and windows left open are deleted afterwards. Several tests overwrite the view first,
 * to prove that the actions use the log as read and not the text on screen. Calls that raise a
 * modal box return only after it is answered, so the answer is always arranged first.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

#include "app/utils.h"
#include "dialogs/wlogwindow.h"
#include "tests/support/boxanswer.h"
#include "tests/support/urlrecorder.h"
#include "tests/support/whenmodal.h"

namespace {

const char kInvalidName[] = "Invalid Filename. The name you entered is not valid for a file.";

// Opened without text mode, so CR LF pairs reach the file unchanged on any platform.
void writeLogBytes(const QByteArray &bytes)
{
    QFile f(logFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Raw bytes, so line ends and a byte-order mark would show. A file that can't be opened reads as
// empty, which fails against the non-empty contents expected by the callers.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the next standard message box and tells what it said.
struct WarningSeen
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Tells a box without text from no box at all.
    bool seen = false;
};
// Looks for a modal message box after 20 ms and arms itself again until one is there. `out` has to
// stay alive until then. The timer fires inside the box's own event loop, so call this before the
// code that opens the box.
void answerNextWarning(WarningSeen *out)
{
    QTimer::singleShot(20, [out] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextWarning(out);
            return;
        }
        // The fields are copied before accept(), since closing the box lets its owner go on and
        // destroy it.
        out->seen = true;
        out->title = box->windowTitle();
        out->text = box->text();
        out->buttons = box->standardButtons();
        box->accept();
    });
}

// Windows with a parent are found as well, because a dialog stays a top-level widget even when it
// has one.
QList<WLogWindow *> logWindows()
{
    QList<WLogWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *l = qobject_cast<WLogWindow *>(w))
            found << l;
    }
    return found;
}

} // namespace

class TstLogWindow : public QObject
{
    Q_OBJECT
private:
    // Shared by the whole run and removed with its contents at the end, so files saved by one test
    // are still there for the next.
    QTemporaryDir m_dir;
    UrlRecorder m_browser;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(ensureDataFolder());
        // Only mail addresses are caught, the one kind of link these tests open.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_browser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    void init()
    {
        // An earlier row may have left a folder at the log's path. remove() deals with a file and
        // removeRecursively() with a folder; without the second, the log could not be written
        // again.
        QFile::remove(logFilePath());
        QDir(logFilePath()).removeRecursively();
        writeLogBytes("one\ntwo\n");
        // Emptied so that text found later can only come from the copy under test.
        QApplication::clipboard()->clear();
        m_browser.urls.clear();
    }

    void cleanup()
    {
        cancelPendingModals();
        // Windows made without a parent have no other owner here. Those of a test's local parent
        // have already gone with it.
        for (WLogWindow *w : logWindows())
            delete w;
    }

    void looks()
    {
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->objectName(), QStringLiteral("logDialog"));
        QCOMPARE(w->titleLabel()->text(), QStringLiteral("Brovix Activity Log"));
        QCOMPARE(w->minimumWidth(), 670);
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!w->isModal());
        QCOMPARE(w->copyButton()->text(), QStringLiteral("Copy Log"));
        QCOMPARE(w->saveButton()->text(), QStringLiteral("Save File"));
        for (QPushButton *b : {w->copyButton(), w->saveButton()}) {
            QCOMPARE(b->objectName(), QStringLiteral("brovixPushButton"));
            QVERIFY(b->isFlat());
        }
        QCOMPARE(w->textView()->objectName(), QStringLiteral("activityTextEdit"));
        // The positions mean something only because the window is visible and so has been laid
        // out.
        QVERIFY(w->textView()->minimumHeight() >= 470);
        // Copy Log sits left of Save File, on the right of the row.
        QVERIFY(w->copyButton()->x() < w->saveButton()->x());
    }

    // The view shows the log as plain text with LF line ends, whatever it
    // looks like.
    void showsTheLogAsText_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lines") << QByteArray("a\nb\n") << "a\nb\n";
        // Each CR LF becomes a single LF, and a missing last line end is not added: "a\r\nb\r\nc"
        // is shown as "a\nb\nc".
        QTest::newRow("windows line ends") << QByteArray("a\r\nb\r\nc") << "a\nb\nc";
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r\n") << "a\nb\nc\n";
        // QTextEdit::setText() guesses the format from how the text begins, so a log that starts
        // with a tag is the hardest case for a plain-text view.
        QTest::newRow("html first line") << QByteArray("<html><body><b>bold</b></body></html>\nnext\n")
                                         << "<html><body><b>bold</b></body></html>\nnext\n";
        QTest::newRow("markup fragment") << QByteArray("<b>x</b> &amp; <img src=\"file:///etc/x\">\n")
                                         << "<b>x</b> &amp; <img src=\"file:///etc/x\">\n";
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe6\x97\xa5\n") << QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5\n");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void showsTheLogAsText()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, shown);
        writeLogBytes(log);
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        QCOMPARE(w->logText(), shown);
        // Markup taken as such would have lost its tags here.
        QCOMPARE(w->textView()->toPlainText(), shown);
    }

    // Copying uses the log as read, twice within three seconds shows one
    // notice, and a later copy shows a new one.
    void copyAndNotice()
    {
        writeLogBytes("first\r\nsecond\r\n");
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Changes the view only. The clipboard must still receive the log as it was read.
        w->textView()->setPlainText(QStringLiteral("typed over"));
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond\n"));
        // The QPointer shows later when the notice has been destroyed.
        QPointer<QWidget> notice = w->copyNotice();
        QVERIFY(notice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->y(), 70);
        // The notice starts half a button width left of the button: with the button at 400 and 100
        // wide, it is at 350.
        QCOMPARE(notice->x(), w->copyButton()->x() - w->copyButton()->width() / 2);
        QVERIFY(notice->width() >= 170);

        // Replaced in between, so the next comparison proves that the second click copied again.
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("first\nsecond\n"));
        // The same object, not merely an equal one: the second click must not build another
        // notice.
        QCOMPARE(w->copyNotice(), notice.data());
        int shown = 0;
        for (QWidget *child : w->findChildren<QWidget *>()) {
            // Matches the class by name, so hidden notices and other children are not counted.
            if (child->isVisible() && child->inherits("V9Image"))
                ++shown;
        }
        QCOMPARE(shown, 1);

        // The limit is longer than the three seconds of the notice, which leaves room for a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(!notice, 5000);
        QTest::mouseClick(w->copyButton(), Qt::LeftButton);
        QVERIFY(w->copyNotice());
        QVERIFY(w->copyNotice()->isVisible());
    }

    // Saved as UTF-8 with LF line ends, no byte-order mark, the log as read.
    void savesUtf8WithLf()
    {
        writeLogBytes("a\r\ncaf\xc3\xa9\r\n<b>x</b>\r\n");
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        w->textView()->setPlainText(QStringLiteral("typed over"));
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        QVERIFY(w->saveLogAs(path));
        // An exact comparison: a byte-order mark in front, a leftover CR or an altered tag would
        // each fail it. The two bytes of the accented letter come back as they were.
        QCOMPARE(bytesOf(path), QByteArray("a\ncaf\xc3\xa9\n<b>x</b>\n"));
        // An existing file is replaced whole.
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Much longer than the log, so a save that only wrote over the beginning would leave a
        // tail of "z" behind. Closing the file flushes these bytes before the next save.
        big.write(QByteArray(10000, 'z'));
        big.close();
        QVERIFY(w->saveLogAs(path));
        QCOMPARE(bytesOf(path), QByteArray("a\ncaf\xc3\xa9\n<b>x</b>\n"));
    }

    // Through the save dialog itself: its caption, folder and filter.
    void saveDialog()
    {
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        const QString path = m_dir.filePath(QStringLiteral("through the dialog.txt"));
        QString caption;
        QString folder;
        QStringList filters;
        // The properties are read in the callback because the dialog is gone once onSaveFile()
        // returns.
        whenModal<QFileDialog>([&](QFileDialog *dialog) {
            caption = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            dialog->selectFile(path);
            // Called by name because accept() is protected in QFileDialog, and queued so that it
            // runs after this callback has finished.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        w->onSaveFile();
        QCOMPARE(caption, QStringLiteral("Save Log File"));
        QCOMPARE(folder, QStringLiteral("/"));
        QCOMPARE(filters, QStringList{QStringLiteral("Text File (*.txt)")});
        QCOMPARE(bytesOf(path), QByteArray("one\ntwo\n"));

        // Cancelled: nothing written, nothing said.
        whenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        // Stands ready for a message that must not come; the pause below gives it time to appear.
        BoxAnswer noBox(QStringLiteral("OK"));
        w->onSaveFile();
        QTest::qWait(100);
        QVERIFY(!noBox.seen());
    }

    // Names that are no valid file names are refused and nothing is written.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        // The refused rows cover a blank or dot at the end, characters such as < > : " | ? * and
        // control characters, and device names in either case. The accepted ones mark the limits:
        // blanks inside, a dot in front and COM10 are fine, as only one-digit COM and LPT names
        // are reserved.
        QTest::newRow("ends with a blank") << "log " << true;
        QTest::newRow("ends with a dot") << "log." << true;
        QTest::newRow("less-than") << "a<b.txt" << true;
        QTest::newRow("greater-than") << "a>b.txt" << true;
        QTest::newRow("colon") << "a:b.txt" << true;
        QTest::newRow("double quote") << "a\"b.txt" << true;
        QTest::newRow("bar") << "a|b.txt" << true;
        QTest::newRow("question mark") << "a?b.txt" << true;
        QTest::newRow("asterisk") << "a*b.txt" << true;
        QTest::newRow("tab") << "a\tb.txt" << true;
        // The literal is split because a hex escape takes in as many hex digits as follow: in one
        // piece, "\x01b" would be the single character 0x1b.
        QTest::newRow("control character") << QString::fromLatin1("a\x01" "b.txt") << true;
        QTest::newRow("newline") << "a\nb.txt" << true;
        QTest::newRow("CON") << "CON" << true;
        QTest::newRow("prn") << "prn" << true;
        QTest::newRow("Aux") << "Aux" << true;
        QTest::newRow("NUL") << "NUL" << true;
        QTest::newRow("COM1") << "COM1" << true;
        QTest::newRow("com9") << "com9" << true;
        QTest::newRow("LPT1") << "LPT1" << true;
        QTest::newRow("lpt9") << "lpt9" << true;
        QTest::newRow("AUX.TXT") << "AUX.TXT" << true;
        // A backslash separates folders here, so the name judged is "CON".
        QTest::newRow("part after a backslash") << "dir\\CON" << true;
        QTest::newRow("plain") << "log.txt" << false;
        QTest::newRow("reserved name with a suffix") << "CON.txt" << false;
        QTest::newRow("COM10") << "COM10" << false;
        QTest::newRow("blank inside") << "my log.txt" << false;
        QTest::newRow("leading dot") << ".log" << false;
        QTest::newRow("unicode") << QString::fromUtf8("journal \xc3\xa9t\xc3\xa9.txt") << false;
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        const QString path = m_dir.filePath(name);
        // A file left by another row would make the check for "nothing written" fail.
        QFile::remove(path);
        BoxAnswer answer(QStringLiteral("OK"));
        QCOMPARE(w->saveLogAs(path), !refused);
        // Checked right after the call, so the message has to come and be answered within
        // saveLogAs().
        QCOMPARE(answer.seen(), refused);
        if (refused) {
            QCOMPARE(answer.text(), QString::fromLatin1(kInvalidName));
            QCOMPARE(answer.buttons(), QStringList{QStringLiteral("OK")});
            QVERIFY(!QFile::exists(path));
        } else {
            QCOMPARE(bytesOf(path), QByteArray("one\ntwo\n"));
        }
    }

    // A save that fails says so.
    void failedSaveTellsTheUser_data()
    {
        QTest::addColumn<QString>("where");
        // One path fails because its parent folders don't exist, the other because the target is
        // itself a folder. Both names are valid, so the message must be the one about saving, not
        // about the name.
        QTest::newRow("missing folder") << "missing/folder/log.txt";
        QTest::newRow("a folder in the way") << "folder";
    }
    void failedSaveTellsTheUser()
    {
        QFETCH(QString, where);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        BoxAnswer answer(QStringLiteral("OK"));
        QVERIFY(!w->saveLogAs(m_dir.filePath(where)));
        QVERIFY(answer.seen());
        QCOMPARE(answer.text(), QStringLiteral("There was an error saving the logfile."));
    }

    // A log that can't be read gives the warning and no window.
    void unreadableLog_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
    }
    void unreadableLog()
    {
        QFETCH(QString, kind);
        QFile::remove(logFilePath());
        // A folder at the log's path exists but can't be opened as a file, which tells a failed
        // read from a missing file.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(logFilePath()));
        WarningSeen warning;
        answerNextWarning(&warning);
        QWidget parent;
        QCOMPARE(showLogWindow(&parent), static_cast<WLogWindow *>(nullptr));
        QVERIFY(warning.seen);
        QCOMPARE(warning.title, QStringLiteral("Disk Error"));
        QCOMPARE(warning.text, QStringLiteral("There was an error reading the logfile."));
        QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Looks for a window that was made but not returned, first below the parent and then among
        // the top-level windows.
        QVERIFY(parent.findChildren<WLogWindow *>().isEmpty());
        QVERIFY(logWindows().isEmpty());
    }

    // Closed, the window goes; later log lines show only in a new window.
    void closedWindowIsDeleted()
    {
        QWidget parent;
        QPointer<WLogWindow> first = showLogWindow(&parent);
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), &parent);
        writeLog(QStringLiteral("three"));
        // The view is a snapshot taken at opening. The added line shows only in the second window,
        // as "three" with a line end of its own.
        QCOMPARE(first->textView()->toPlainText(), QStringLiteral("one\ntwo\n"));
        QPointer<WLogWindow> second = showLogWindow(&parent);
        QVERIFY(second && second != first);
        QCOMPARE(second->textView()->toPlainText(), QStringLiteral("one\ntwo\nthree\n"));
        // Two ways of closing, Escape here and the close button below, must both end in deletion.
        // It may happen later in the event loop, hence the retries.
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!first);
        second->closeButton()->click();
        QTRY_VERIFY(!second);
    }

    // The mail slot hands the log as read to the mail program.
    void mailCarriesTheLog()
    {
        // The ampersand is there on purpose: unless it is escaped in the address, the query would
        // be split at it and the body would end after "line ".
        writeLogBytes("line one\r\nline & two\r\n");
        WLogWindow *w = showLogWindow(nullptr);
        QVERIFY(w);
        w->textView()->setPlainText(QStringLiteral("typed over"));
        w->onSendEmail();
        QCOMPARE(m_browser.urls.size(), 1);
        const QUrl url = m_browser.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded),
                 QStringLiteral("Brovix activity log"));
        // The window keeps the log with LF line ends, yet the body has to carry CR LF, the line
        // break of mailto addresses.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("line one\r\nline & two\r\n"));
    }
};

QTEST_MAIN(TstLogWindow)
#include "tst_dialogs_logwindow.moc"
