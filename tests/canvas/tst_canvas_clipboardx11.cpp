// Another program reads what copy and cut put on the X11 clipboard.
#include <QClipboard>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "canvas/tools/tselect.h"
#include "outputfixture.h"

namespace {

// main() looks for this switch, and readFromAnotherProgram() passes it when it starts the same
// executable again as the reader.
const char readerSwitch[] = "--read-clipboard";

// The other program: prints the picture's size, its centre colour and
// whether the private mark is there.
int runReader()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QImage image = QApplication::clipboard()->image();
    // A null image has no pixel to read, so an invalid colour stands in. The output keeps its four
    // fields even then. For a 240x120 picture the pixel read is 120,60.
    const QColor centre = image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    std::printf("%d %d %s %d\n", image.width(), image.height(), qPrintable(centre.name()),
                data && data->hasFormat(brovixClipboardFormat()) ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

// Runs the reader while this program keeps serving the clipboard.
QStringList readFromAnotherProgram()
{
    // X11 hands over clipboard data when another program asks for it, so this process must go on
    // handling events while the reader runs. A blocking wait would leave the reader's request
    // unanswered.
    QProcess reader;
    QEventLoop loop;
    QObject::connect(&reader, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // Ends the wait if the reader hangs or never starts. Missing fields then come back from
    // value() as empty strings, so the comparisons fail instead of indexing past the end.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(readerSwitch) });
    loop.exec();
    return QString::fromLocal8Bit(reader.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
}

} // namespace

class TstClipboardX11 : public QObject
{
    Q_OBJECT
private slots:
    void copyWholePicture();
    void copySelection();
    void cutSelection();
};

void TstClipboardX11::copyWholePicture()
{
    CanvasPage p(QSize(240, 120));
    p.page.onCopy();
    const QStringList got = readFromAnotherProgram();
    QCOMPARE(got.value(0), QStringLiteral("240"));
    QCOMPARE(got.value(1), QStringLiteral("120"));
    QCOMPARE(got.value(2), QStringLiteral("#0000ff"));   // the centre is the right, blue half
    QCOMPARE(got.value(3), QStringLiteral("0"));
}

void TstClipboardX11::copySelection()
{
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 60, 40), QColor(0, 160, 0));
    p.view()->selectAll();
    // Measured before the copy, so the expected size comes from the selection frame itself and not
    // from the 60x40 rectangle.
    const QSize selection = p.view()->selectionTool()->selectionRect().size().toSize();
    p.page.onCopy();
    const QStringList got = readFromAnotherProgram();
    QCOMPARE(got.value(0).toInt(), selection.width());
    QCOMPARE(got.value(1).toInt(), selection.height());
    QCOMPARE(got.value(2), QStringLiteral("#00a000"));
    QCOMPARE(got.value(3), QStringLiteral("1"));
}

void TstClipboardX11::cutSelection()
{
    CanvasPage p(QSize(240, 120));
    p.addRect(QRectF(20, 20, 60, 40), QColor(0, 160, 0));
    p.view()->selectAll();
    p.page.onCut();
    QCOMPARE(p.doc->elements.size(), 1);
    const QStringList got = readFromAnotherProgram();
    QVERIFY(got.value(0).toInt() > 0);
    QCOMPARE(got.value(2), QStringLiteral("#00a000"));
    QCOMPARE(got.value(3), QStringLiteral("1"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Checked before QTest can parse the arguments, but after QApplication exists, because the
    // clipboard needs it.
    if (argc > 1 && qstrcmp(argv[1], readerSwitch) == 0)
        return runReader();
    TstClipboardX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvas_clipboardx11.moc"
