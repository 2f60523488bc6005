// Big buffers freed one after another, the way a save's encodings come and
// go, leave no resident memory behind once the program has set this up.
#include "tests/support/peakmemory.h"
#include "platform/freedmemory.h"

#include <QFile>
#include <QtTest>

#include <cstdlib>
#include <cstring>

namespace {

// Filled and freed; the compiler may not leave the pair out.
void useAndFree(size_t size)
{
    char* buffer = static_cast<char*>(std::malloc(size));
    QVERIFY(buffer);
    std::memset(buffer, 1, size);
    asm volatile("" : : "r"(buffer) : "memory");
    std::free(buffer);
}

} // namespace

class TestPlatformFreedMemory : public QObject
{
    Q_OBJECT
private slots:
    void freedBigBuffersLeaveTheProcess();
};

void TestPlatformFreedMemory::freedBigBuffersLeaveTheProcess()
{
    giveFreedBigBuffersBack();
    const double before = statusKiB("VmRSS:") / 1024.0;
    QVERIFY(before > 0);
    // The first freed buffer used to raise the bar, so that the next ones
    // came from the heap and stayed there.
    for (const size_t mib : {16, 8, 4, 2})
        useAndFree(mib << 20);
    const double after = statusKiB("VmRSS:") / 1024.0;
    QVERIFY2(after - before < 1.0, qPrintable(QStringLiteral("%1 MiB resident before, %2 MiB after")
                                                   .arg(before)
                                                   .arg(after)));
}

QTEST_GUILESS_MAIN(TestPlatformFreedMemory)
#include "tst_platform_freedmemory.moc"
