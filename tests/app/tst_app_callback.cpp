/*
 * Checks how a QCallback, made of a target object, a slot name and an optional int, delivers its
 * call: from the event loop, once, and not to an object that is gone. Each case pumps the loop
 * with processEvents() before its last check, since an invoke alone calls nothing yet.
 */
#include "app/qcallback.h"

#include <QtTest>

// Slots are looked up by name at run time, so renaming one here breaks the strings below without a
// compile error.
class Target : public QObject
{
    Q_OBJECT
public:
    QList<int> calls;
    int plainCalls = 0;
public slots:
    void onAddToJandrove() { ++plainCalls; }
    void withArg(int v) { calls << v; }
};

class TstAppCallback : public QObject
{
    Q_OBJECT
private slots:
    void emptyDoesNothing()
    {
        QCallback empty;
        QVERIFY(empty.isEmpty());
        empty.invoke();
        QCallback noSlot(nullptr, "x");
        noSlot.invoke();
        QCoreApplication::processEvents();
    }

    void runsLaterOnceWithoutArgument()
    {
        Target t;
        QCallback cb(&t, "onAddToJandrove");
        // Built without an argument, the callback reports this marker and calls a slot that takes
        // none.
        QCOMPARE(cb.argument(), -1234567890);
        cb.invoke();
        QCOMPARE(t.plainCalls, 0);  // not inside the caller
        QCoreApplication::processEvents();
        QCOMPARE(t.plainCalls, 1);
        QCoreApplication::processEvents();
        QCOMPARE(t.plainCalls, 1);
    }

    void passesTheArgument_data()
    {
        QTest::addColumn<int>("argument");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("max") << INT_MAX;
    }
    void passesTheArgument()
    {
        QFETCH(int, argument);
        Target t;
        // The temporary is destroyed before the loop runs, so the queued call must not depend on
        // it.
        QCallback(&t, "withArg", argument).invoke();
        QCoreApplication::processEvents();
        QCOMPARE(t.calls, QList<int>{argument});
    }

    void copyBeforeClearStillFires()
    {
        Target t;
        QCallback cb(&t, "onAddToJandrove");
        QCallback copy = cb;
        cb.clear();
        QVERIFY(cb.isEmpty());
        QVERIFY(!copy.isEmpty());
        cb.invoke();
        copy.invoke();
        QCoreApplication::processEvents();
        QCOMPARE(t.plainCalls, 1);
    }

    void destroyedTargetIsNotCalled()
    {
        auto *t = new Target;
        QCallback cb(t, "onAddToJandrove");
        delete t;
        // Nobody called clear(): the callback notices the destruction by itself.
        QVERIFY(cb.isEmpty());
        cb.invoke();
        QCoreApplication::processEvents();
    }

    void targetDestroyedAfterQueueing()
    {
        auto *t = new Target;
        QCallback(t, "onAddToJandrove").invoke();
        delete t;  // the queued call dies with its target
        QCoreApplication::processEvents();
    }

    void unknownSlotOnlyWarns()
    {
        Target t;
        // Must come before the invoke; the test also fails if the expected warning never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such method")));
        QCallback(&t, "noSuchSlot").invoke();
        QCoreApplication::processEvents();
        QCOMPARE(t.plainCalls, 0);
    }
};

QTEST_MAIN(TstAppCallback)
#include "tst_app_callback.moc"
