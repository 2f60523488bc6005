/*
 * Runs BrovixTextDialog through real exec() calls. Each row of endings() sets a text, lets a
 * handler act inside the modal loop as the user would, and then compares the result code and the
 * text. The handler has to be registered before exec(), which blocks until the dialog ends.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

#include "dialogs/brovixtextdialog.h"
#include "tests/support/whenmodal.h"

class TstTextDialog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { cancelPendingModals(); }

    void looks()
    {
        BrovixTextDialog dialog;
        QCOMPARE(dialog.minimumSize(), QSize(200, 50));
        QCOMPARE(dialog.maximumSize(), QSize(320, 200));
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.okButton()->isDefault());
        QVERIFY(!(dialog.windowFlags() & Qt::FramelessWindowHint));
    }

    // exec() starts after the last character, and the result tells how the
    // dialog ended; the text is there either way.
    void endings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << "first\nsecond\nthird" << "ok" << 1;
        QTest::newRow("Return") << "one line" << "return" << 1;
        QTest::newRow("Cancel") << "first\nsecond" << "cancel" << 0;
        QTest::newRow("Escape") << "x" << "escape" << 0;
        QTest::newRow("empty, OK") << "" << "ok" << 1;
        QTest::newRow("markup stays text") << "<b>bold</b> &amp;" << "ok" << 1;
    }
    void endings()
    {
        QFETCH(QString, text);
        QFETCH(QString, ending);
        QFETCH(int, result);
        BrovixTextDialog dialog;
        dialog.setText(text);
        // Puts the cursor away from the end, so that the position seen later shows that exec()
        // moved it there.
        dialog.editor()->moveCursor(QTextCursor::Start);
        // Both start with values that fail the checks below, in case the handler never runs.
        int position = -1;
        bool selection = true;
        whenModal<BrovixTextDialog>([&](BrovixTextDialog *d) {
            position = d->editor()->textCursor().position();
            selection = d->editor()->textCursor().hasSelection();
            // Typing goes in at the end.
            QTest::keyClicks(d->editor(), QStringLiteral("!"));
            // Return goes to the OK button, since in the editor it would add a line.
            if (ending == QLatin1String("ok"))
                d->okButton()->click();
            else if (ending == QLatin1String("cancel"))
                d->cancelButton()->click();
            else if (ending == QLatin1String("return"))
                QTest::keyClick(d->okButton(), Qt::Key_Return);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), result);
        // Line breaks count as one character each: "first\nsecond\nthird" gives 5 + 1 + 6 + 1 + 5
        // = 18.
        QCOMPARE(position, text.size());
        QVERIFY(!selection);
        QCOMPARE(dialog.text(), text + QLatin1Char('!'));
    }
};

QTEST_MAIN(TstTextDialog)
#include "tst_dialogs_textdialog.moc"
