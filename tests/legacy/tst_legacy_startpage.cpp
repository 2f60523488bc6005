/*
 * Exercises the start page, from the crop and collage arithmetic up to its buttons, clipboard
 * handling and popup menu. Pictures are written to disk in flat colours with marked side bands and
 * opened through the page, and the result is judged by size and single pixels. New documents leave
 * the page through its goCanvas signal; a spy catches them and the test takes ownership, as no
 * other receiver is connected. Dialogs and menus block their caller, so a handler is armed before
 * the call that opens them. The system clipboard is shared between tests and is therefore emptied
 * before each.
 */
#include <QtTest>

#include "document/dfiledocument.h"
#include "legacy/collage.h"
#include "legacy/wmain.h"
#include "legacyfixture.h"

#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QColor kBand(255, 0, 255);   // only where a crop must cut

// Describes a picture to be written, a flat colour inside optional bands. The bands are per side,
// so a bandX of 20 takes 40 off the coloured width.
struct TestPicture
{
    QSize size;            // empty: a file that is not a picture
    QColor colour;
    int bandX = 0;         // side bands a crop must cut away
    int bandY = 0;
};

TestPicture picture(int w, int h, QColor c, int bandX = 0, int bandY = 0)
{
    return {QSize(w, h), c, bandX, bandY};
}
// The default QSize is invalid and so counts as empty, which is the mark writePicture() looks for.
TestPicture broken()
{
    return {};
}

// Returns the path in either case, so a broken entry keeps its place in the list of files. The
// name depends on the index alone, so the same index in the same folder overwrites the earlier
// file.
QString writePicture(const QString& folder, int index, const TestPicture& shape)
{
    const QString path = QDir(folder).filePath(QStringLiteral("p%1.png").arg(index));
    if (shape.size.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("this is not a picture");
        return path;
    }
    QImage image(shape.size, QImage::Format_RGB32);
    // The band colour goes over everything first and the real colour over the middle. For 200 x
    // 100 with bandX 20 the colour fills x = 20 to 179 and the rest stays band.
    image.fill(kBand);
    QPainter p(&image);
    p.fillRect(QRect(shape.bandX, shape.bandY, shape.size.width() - 2 * shape.bandX,
                     shape.size.height() - 2 * shape.bandY),
               shape.colour);
    // Painting has to end before the image is saved. PNG loses nothing, so colours can later be
    // compared exactly.
    p.end();
    image.save(path, "PNG");
    return path;
}

// An area of the finished collage and the one colour expected there.
struct Cell
{
    QRect rect;
    QColor colour;
};

// The start page with entries placed as a holder of documents would.
class EntryPage : public WMain
{
public:
    using WMain::WMain;
    // Adds the entry both to the button row and to the page's own list, since clearing has to undo
    // both. The QPointer shows afterwards whether the label was deleted.
    QPointer<QWidget> addWidgetEntry()
    {
        auto* w = new QLabel(QStringLiteral("doc"));
        buttonRow()->addWidget(w);
        m_documentWidgets << w;
        return w;
    }
    // The same for an entry that is a layout, which the page keeps in a separate list.
    QPointer<QLayout> addLayoutEntry()
    {
        auto* l = new QVBoxLayout;
        buttonRow()->addLayout(l);
        m_documentLayouts << l;
        return l;
    }
    int entries() const { return m_documentLayouts.size() + m_documentWidgets.size(); }
};

// Hands over the document carried by the one signal caught and gives null if there was none or
// more than one. It takes the record out of the spy, so a second call on the same spy gives null
// as well.
std::unique_ptr<DFileDocument> takeDocument(QSignalSpy& spy)
{
    if (spy.count() != 1)
        return nullptr;
    return std::unique_ptr<DFileDocument>(spy.takeFirst().at(0).value<DFileDocument*>());
}

}

// Lets these types travel through the data tables as QVariant. The macro has to stand at global
// scope, outside the unnamed namespace, and before the first use of the type in a table.
Q_DECLARE_METATYPE(TestPicture)
Q_DECLARE_METATYPE(QList<TestPicture>)
Q_DECLARE_METATYPE(Cell)
Q_DECLARE_METATYPE(QList<Cell>)

class TestStartPage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before everything else, and init() before each test function and
    // again for each data row.
    void initTestCase();
    void init();

    void centreCrop_data();
    void centreCrop();
    void drawIntoTarget();
    void collage_data();
    void collage();
    void collageOfNothing();

    void cancelledDialogCreatesNothing();
    void dialogOpensChosenFiles();

    void buttons_data();
    void buttons();
    void buttonRowLayout();
    void absentPicturesShowNothing();
    void blankDocuments();

    void clipboardSignals_data();
    void clipboardSignals();
    void documentFromClipboard();
    void clipboardWithoutPicture();
    void updateClipboardButton();

    void popupAtSenderPosition_data();
    void popupAtSenderPosition();
    void popupActionClearsEntries();
    void pageShownClearsEntries();
};

void TestStartPage::initTestCase()
{
    // The spies can only store signal arguments whose type is registered.
    qRegisterMetaType<DFileDocument*>();
    // The folder has to exist, or the file dialog could not start in it and the folder check in
    // cancelledDialogCreatesNothing() would fail.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

void TestStartPage::init()
{
    // Keeps a picture set by one test from changing the next one's result.
    QApplication::clipboard()->clear();
}

void TestStartPage::centreCrop_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("aspect");
    QTest::addColumn<QRectF>("crop");
    // The picture is wider than asked, so the height stays and the width becomes 100 * 1.5 = 150.
    // The 50 left over are split evenly, which gives x = 25.
    QTest::newRow("wide to 1.5") << QSize(200, 100) << 1.5f << QRectF(25, 0, 150, 100);
    // The picture is too tall, so the width stays and the height becomes 100 / 1.5 = 66.67,
    // leaving 16.67 above and below.
    QTest::newRow("square to 1.5") << QSize(100, 100) << 1.5f
                                   << QRectF(0, 50.0 / 3.0, 100, 200.0 / 3.0);
    QTest::newRow("same aspect") << QSize(120, 80) << 1.5f << QRectF(0, 0, 120, 80);
    QTest::newRow("wide to square") << QSize(300, 100) << 1.0f << QRectF(100, 0, 100, 100);
    QTest::newRow("tall to square") << QSize(100, 300) << 1.0f << QRectF(0, 100, 100, 100);
    // The crop is not rounded to whole pixels: 10 * 0.5 = 5 wide leaves 2.5 on either side.
    QTest::newRow("square to half") << QSize(10, 10) << 0.5f << QRectF(2.5, 0, 5, 10);
    // Even below one pixel the fractions are kept: 1 / 4 = 0.25 high, starting at (1 - 0.25) / 2 =
    // 0.375.
    QTest::newRow("one pixel to 4") << QSize(1, 1) << 4.0f << QRectF(0, 0.375, 1, 0.25);
}

void TestStartPage::centreCrop()
{
    QFETCH(QSize, size);
    QFETCH(float, aspect);
    QFETCH(QRectF, crop);
    const QRectF r = centreCropRect(size, aspect);
    // Worked in single precision.
    const auto near = [](double a, double b) { return qAbs(a - b) < 1e-4; };
    // On failure the message shows the rectangle that was computed, which a plain comparison
    // result would not.
    QVERIFY2(near(r.x(), crop.x()) && near(r.y(), crop.y()) && near(r.width(), crop.width())
                 && near(r.height(), crop.height()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
}

void TestStartPage::drawIntoTarget()
{
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    // The unnamed painter is gone at the end of the statement, so the source is complete before it
    // is copied to a pixmap.
    QPainter(&source).fillRect(20, 0, 20, 20, Qt::blue);
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels of the target are read.
        QPainter p(&target);
        // Takes the blue right half, 20 x 20, down to 4 x 4. The crop starts right beside the red
        // half, so any red drawn in from x = 19 would spoil the exact comparison below.
        drawPictureInto(p, QPixmap::fromImage(source), QRectF(20, 0, 20, 20), QRect(2, 3, 4, 4));
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = QRect(2, 3, 4, 4).contains(x, y);
            QCOMPARE(QColor(target.pixel(x, y)), inside ? QColor(Qt::blue) : QColor(Qt::white));
        }
}

void TestStartPage::collage_data()
{
    QTest::addColumn<QList<TestPicture>>("pictures");
    QTest::addColumn<QSize>("result");
    QTest::addColumn<QList<Cell>>("cells");
    // Points which no cell covers and which must show the white background.
    QTest::addColumn<QList<QPoint>>("unfilled");

    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), yellow(Qt::yellow);
    // The cell aspect is the mean, (2 + 1) / 2 = 1.5, so each cell is 150 x 100. The first picture
    // is cropped from x = 25 and has a band of 20; the second is cropped from y = 16.67 and has a
    // band of 12. The bands stay a few pixels short of the crop, so scaling cannot draw them in.
    const QList<TestPicture> two = {picture(200, 100, red, 20, 0), picture(100, 100, green, 0, 12)};
    const QList<Cell> twoCells = {{QRect(0, 0, 150, 100), red}, {QRect(150, 0, 150, 100), green}};
    // Aspects 1, 2, 0.5 and 3: the cell aspect is 1.625 and the cells 162 x 100.
    const QList<TestPicture> four = {picture(100, 100, red, 0, 15), picture(200, 100, green, 15, 0),
                                     picture(100, 200, blue, 0, 65), picture(300, 100, yellow, 60, 0)};
    // The mean is (1 + 2 + 0.5 + 3) / 4 = 1.625. At a height of 100 that is 162.5, cut to 162,
    // while the whole result is 325 wide. Two cells reach only x = 323, which leaves column 324
    // white.
    const QList<Cell> fourCells = {{QRect(0, 0, 162, 100), red},
                                   {QRect(162, 0, 162, 100), green},
                                   {QRect(0, 100, 162, 100), blue},
                                   {QRect(162, 100, 162, 100), yellow}};

    QTest::newRow("two, aspects 2 and 1") << two << QSize(300, 100) << twoCells << QList<QPoint>{};
    // Aspects 0.5 and 3 have the mean 1.75, so the cells are 175 wide and the result 350.
    QTest::newRow("two, tall and wide")
        << QList<TestPicture>{picture(100, 200, blue, 0, 60), picture(300, 100, yellow, 50, 0)}
        << QSize(350, 100)
        << QList<Cell>{{QRect(0, 0, 175, 100), blue}, {QRect(175, 0, 175, 100), yellow}}
        << QList<QPoint>{};
    // m = 0.99999: cells of 99, the third twice as wide below, and a result
    // 199 wide whose last top column no cell covers.
    QTest::newRow("three")
        << QList<TestPicture>{picture(100, 100, red), picture(100, 100, green), picture(200, 100, blue)}
        << QSize(199, 200)
        << QList<Cell>{{QRect(0, 0, 99, 100), red},
                       {QRect(99, 0, 99, 100), green},
                       {QRect(0, 100, 199, 100), blue}}
        << QList<QPoint>{QPoint(198, 0), QPoint(198, 99)};
    QTest::newRow("four") << four << QSize(325, 200) << fourCells
                          << QList<QPoint>{QPoint(324, 0), QPoint(324, 199)};
    // The fifth picture is painted entirely in the band colour, so a single pixel of it in the
    // result fails the band search. It must not enter the mean either: with its aspect of 1 the
    // mean would fall to 7.5 / 5 = 1.5 and the size would change.
    QTest::newRow("five: the fifth is left out")
        << (QList<TestPicture>(four) << picture(50, 50, kBand)) << QSize(325, 200) << fourCells
        << QList<QPoint>{QPoint(324, 0)};
    // The broken file must count neither as a cell nor in the mean, so the result is that of the
    // first row.
    QTest::newRow("a broken file is passed over")
        << QList<TestPicture>{two.at(0), broken(), two.at(1)} << QSize(300, 100) << twoCells
        << QList<QPoint>{};
    // The limit of four applies to pictures that loaded and not to the paths given: five files
    // with one broken still fill all four cells.
    QTest::newRow("a later file takes a broken one's place")
        << QList<TestPicture>{four.at(0), broken(), four.at(1), four.at(2), four.at(3)}
        << QSize(325, 200) << fourCells << QList<QPoint>{};
    // A single picture keeps its own size and is not cropped.
    QTest::newRow("one picture among broken ones")
        << QList<TestPicture>{broken(), picture(100, 60, red), broken()} << QSize(100, 60)
        << QList<Cell>{{QRect(0, 0, 100, 60), red}} << QList<QPoint>{};
    QTest::newRow("one picture") << QList<TestPicture>{picture(30, 70, green)} << QSize(30, 70)
                                 << QList<Cell>{{QRect(0, 0, 30, 70), green}} << QList<QPoint>{};
    // The empty size tells collage() that no document may be created at all.
    QTest::newRow("nothing loads") << QList<TestPicture>{broken(), broken()} << QSize()
                                   << QList<Cell>{} << QList<QPoint>{};
}

void TestStartPage::collage()
{
    QFETCH(QList<TestPicture>, pictures);
    QFETCH(QSize, result);
    QFETCH(QList<Cell>, cells);
    QFETCH(QList<QPoint>, unfilled);

    // Each row gets a folder of its own, named after the row, so the numbered files of different
    // rows do not mix.
    const QString folder = testFolder(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QStringList paths;
    for (int i = 0; i < pictures.size(); ++i)
        paths << writePicture(folder, i, pictures.at(i));
    // Every row ends with a path that does not exist, and it has to be passed over like a broken
    // file.
    paths << QDir(folder).filePath(QStringLiteral("missing.png"));

    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    page.openPictures(paths);
    // With nothing to show, the only thing to check is that the signal stayed away.
    if (result.isEmpty()) {
        QCOMPARE(spy.count(), 0);
        return;
    }
    const std::unique_ptr<DFileDocument> doc = takeDocument(spy);
    QVERIFY(doc);
    const QImage image = doc->pixmap()->toImage();
    QCOMPARE(image.size(), result);
    // The corners catch what the centre cannot: a cell shifted by one pixel or an edge blended
    // with its neighbour. For the first of the four cells the last corner is (161, 99), since
    // QRect counts its right and bottom edges as inside.
    for (const Cell& cell : cells) {
        QCOMPARE(QColor(image.pixel(cell.rect.center())), cell.colour);
        QCOMPARE(QColor(image.pixel(cell.rect.topLeft())), cell.colour);
        QCOMPARE(QColor(image.pixel(cell.rect.bottomRight())), cell.colour);
    }
    // The result must be filled before the cells are drawn, or these points would hold whatever
    // was in memory.
    for (const QPoint& p : unfilled)
        QCOMPARE(QColor(image.pixel(p)), QColor(Qt::white));
    // Every band lay outside its crop.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == kBand)
                QFAIL(qPrintable(QStringLiteral("band pixel at %1,%2").arg(x).arg(y)));
}

void TestStartPage::collageOfNothing()
{
    QVERIFY(composeCollage({}).isNull());
    // Null pictures are refused by the composing step itself and not only by the loading step
    // before it.
    QVERIFY(composeCollage({QPixmap(), QPixmap()}).isNull());
    QVERIFY(loadPictures({}).isEmpty());
    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    page.openPictures({});
    QCOMPARE(spy.count(), 0);
}

void TestStartPage::cancelledDialogCreatesNothing()
{
    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    QString caption;
    QStringList filters;
    QString folder;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // The handler runs while onCreateOpen() is still waiting on the dialog, so it has to be armed
    // first. It copies what it needs into the variables above, because the dialog need not outlive
    // the call.
    OnNextModal<QFileDialog> answer([&](QFileDialog* dialog) {
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        mode = dialog->fileMode();
        // Cancelling must leave the signal uncaught, which the count below checks.
        dialog->reject();
    });
    page.onCreateOpen();
    QVERIFY(answer.seen());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(caption, QStringLiteral("Open Image"));
    QCOMPARE(filters, QStringList{QStringLiteral("Image Files (*.png *.bmp *.jpg)")});
    QCOMPARE(mode, QFileDialog::ExistingFiles);
    QCOMPARE(folder, QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).absolutePath());
}

void TestStartPage::dialogOpensChosenFiles()
{
    const QString folder = testFolder(QStringLiteral("chosen"));
    writePicture(folder, 0, picture(200, 100, Qt::red, 20, 0));
    writePicture(folder, 1, picture(100, 100, Qt::green, 0, 12));
    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    OnNextModal<QFileDialog> answer([&](QFileDialog* dialog) {
        dialog->setDirectory(folder);
        // Looks up the name field by the object name Qt gives it in its own dialog; a native
        // dialog of the platform has no such child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Several files are given in one field as quoted names with a space between, relative to
        // the directory set above.
        name->setText(QStringLiteral("\"p0.png\" \"p1.png\""));
        // accept() is protected in QFileDialog but public in QDialog. The cast makes it callable,
        // and as it is virtual the file dialog's own version still runs and reads the names.
        static_cast<QDialog*>(dialog)->accept();
        // Never left open should the names not be taken.
        QTimer::singleShot(2000, dialog, &QDialog::reject);
    });
    page.onCreateOpen();
    QVERIFY(answer.seen());
    const std::unique_ptr<DFileDocument> doc = takeDocument(spy);
    QVERIFY(doc);
    // This size needs both files: either one alone would keep its own size, 200 x 100 or 100 x
    // 100.
    QCOMPARE(doc->pixmap()->size(), QSize(300, 100));
}

void TestStartPage::buttons_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<bool>("expands");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("top");
    // The effect is a keyword that buttons() turns into what to arm before the click and what to
    // expect after it.
    QTest::addColumn<QString>("effect");
    // Qt's largest widget size, which amounts to no limit.
    const int any = QWIDGETSIZE_MAX;
    QTest::newRow("blank") << 0 << 0 << QSize(160, 160) << true << true << false << "goCanvas";
    // The button is disabled, and click() does nothing on a disabled button.
    QTest::newRow("camera") << 0 << 1 << QSize(160, 160) << false << false << false << "nothing";
    QTest::newRow("open") << 0 << 2 << QSize(160, 160) << false << true << false << "dialog";
    QTest::newRow("web") << 1 << 0 << QSize(160, any) << true << true << true << "goWeb";
    QTest::newRow("map") << 1 << 1 << QSize(160, any) << false << true << true << "nothing";
    // A fresh page has this button enabled even though init() emptied the clipboard, so the click
    // ends in the internal error message and creates nothing.
    QTest::newRow("clipboard") << 1 << 2 << QSize(160, any) << false << true << true << "clipboard";
}

void TestStartPage::buttons()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QSize, maximum);
    QFETCH(bool, expands);
    QFETCH(bool, enabled);
    QFETCH(bool, top);
    QFETCH(QString, effect);

    WMain page;
    // Buttons are reached by their place in the row and column, so this also fixes their order on
    // the page.
    auto* columnLayout = qobject_cast<QVBoxLayout*>(page.buttonRow()->itemAt(column)->layout());
    QVERIFY(columnLayout);
    QCOMPARE(columnLayout->count(), 3);
    QLayoutItem* item = columnLayout->itemAt(row);
    auto* button = qobject_cast<QToolButton*>(item->widget());
    QVERIFY(button);
    QCOMPARE(button->parentWidget(), &page);
    QCOMPARE(button->iconSize(), QSize(160, 160));
    QCOMPARE(button->minimumSize(), QSize(80, 80));
    QCOMPARE(button->maximumSize(), maximum);
    // The others keep a tool button's own fixed policy.
    QCOMPARE(button->sizePolicy().horizontalPolicy(),
             expands ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    QCOMPARE(button->sizePolicy().verticalPolicy(),
             expands ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    QCOMPARE(button->isEnabled(), enabled);
    // The alignment belongs to the layout item and not to the button, so it is read from there.
    QCOMPARE(item->alignment(), top ? Qt::Alignment(Qt::AlignTop) : Qt::Alignment());
    if (effect == QLatin1String("clipboard"))
        QCOMPARE(button, page.clipboardButton());

    // Both signals are watched for every row, so a button that sends the wrong one, or sends one
    // when it should do nothing, is caught.
    QSignalSpy canvas(&page, &WMain::goCanvas);
    QSignalSpy web(&page, &WMain::goWeb);
    std::unique_ptr<OnNextModal<QFileDialog>> dialog;
    // Armed only for the button that opens a dialog, and before the click, which does not return
    // until the dialog has closed.
    if (effect == QLatin1String("dialog"))
        dialog.reset(new OnNextModal<QFileDialog>([](QFileDialog* d) { d->reject(); }));
    if (effect == QLatin1String("clipboard"))
        QTest::ignoreMessage(QtDebugMsg, "Internal Error: onCreateClipboard with NULL pixClipboard");
    button->click();
    QCOMPARE(canvas.count(), effect == QLatin1String("goCanvas") ? 1 : 0);
    QCOMPARE(web.count(), effect == QLatin1String("goWeb") ? 1 : 0);
    if (dialog)
        QVERIFY(dialog->seen());
    // No receiver took the document, so the test has to delete it.
    if (effect == QLatin1String("goCanvas"))
        delete canvas.first().at(0).value<DFileDocument*>();
}

void TestStartPage::buttonRowLayout()
{
    WMain page;
    auto* pageLayout = qobject_cast<QVBoxLayout*>(page.layout());
    QVERIFY(pageLayout);
    QCOMPARE(pageLayout->count(), 2);
    QVERIFY(qobject_cast<QLabel*>(pageLayout->itemAt(0)->widget()));
    QCOMPARE(pageLayout->itemAt(0)->alignment(), Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(pageLayout->itemAt(1)->layout(), page.buttonRow());
    QCOMPARE(pageLayout->itemAt(1)->alignment(), Qt::Alignment(Qt::AlignLeft));

    QHBoxLayout* row = page.buttonRow();
    // Two columns of buttons and the spacer. This 3 is the count the tests that clear entries
    // expect to return to.
    QCOMPARE(row->count(), 3);
    QSpacerItem* spacer = row->itemAt(2)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizeHint(), QSize(10, 480));
    QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);

    const QList<QAction*> actions = page.popupMenu()->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.first()->text(), QStringLiteral("Remove document"));
    // Without a parent, the menu is not deleted along with the page's children.
    QVERIFY(!page.popupMenu()->parent());
}

// None of the start page's pictures is in the resource tree.
void TestStartPage::absentPicturesShowNothing()
{
    WMain page;
    auto* bar = qobject_cast<QLabel*>(page.layout()->itemAt(0)->widget());
    QVERIFY(bar->pixmap(Qt::ReturnByValue).isNull());
    for (QToolButton* button : page.findChildren<QToolButton*>())
        QVERIFY(button->icon().pixmap(QSize(160, 160)).isNull());
    // Makes sure the loop above really looked at all six buttons and did not pass on an empty
    // list.
    QCOMPARE(page.findChildren<QToolButton*>().size(), 6);
}

void TestStartPage::blankDocuments()
{
    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    QSignalSpy web(&page, &WMain::goWeb);
    page.onCreateBlank();
    page.onCreateButton();
    page.onCreateCamera();
    page.onCreateMap();
    // Four calls but two documents: the camera and map handlers must send nothing.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(web.count(), 0);
    for (const QList<QVariant>& call : qAsConst(spy)) {
        // Takes ownership of each document in turn, so both are deleted even though the spy still
        // lists them.
        std::unique_ptr<DFileDocument> doc(call.at(0).value<DFileDocument*>());
        QVERIFY(doc);
        QCOMPARE(doc->title(), QStringLiteral("New Brovix"));
        QVERIFY(doc->isNew());
    }
    page.onCreateWeb();
    QCOMPARE(web.count(), 1);
}

void TestStartPage::clipboardSignals_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("valid");
    QTest::newRow("picture") << "picture" << true;
    QTest::newRow("text only") << "text" << false;
    QTest::newRow("emptied") << "clear" << false;
}

void TestStartPage::clipboardSignals()
{
    QFETCH(QString, content);
    QFETCH(bool, valid);
    // The page has to exist before the clipboard changes, as it reacts to the change and not to a
    // later question.
    WMain page;
    QSignalSpy spy(&page, &WMain::validClipboardData);
    QClipboard* clipboard = QApplication::clipboard();
    QPixmap pm(7, 5);
    pm.fill(Qt::darkCyan);
    if (content == QLatin1String("picture"))
        clipboard->setPixmap(pm);
    else if (content == QLatin1String("text"))
        clipboard->setText(QStringLiteral("words"));
    else {
        // init() has already emptied the clipboard, so a picture goes in first to make the
        // clearing a real change.
        clipboard->setPixmap(pm);
        clipboard->clear();
    }
    // Several changes may be reported, two in the emptied row alone, so only the last one is
    // compared.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.last().at(0).toBool(), valid);
    QCOMPARE(page.clipboardPicture().isNull(), !valid);
    if (valid)
        QCOMPARE(page.clipboardPicture().size(), QSize(7, 5));
}

void TestStartPage::documentFromClipboard()
{
    WMain page;
    QPixmap pm(9, 4);
    pm.fill(Qt::darkYellow);
    QApplication::clipboard()->setPixmap(pm);
    QSignalSpy spy(&page, &WMain::goCanvas);
    page.clipboardButton()->click();
    const std::unique_ptr<DFileDocument> doc = takeDocument(spy);
    QVERIFY(doc);
    QCOMPARE(doc->pixmap()->size(), QSize(9, 4));
    // Checks a pixel in the middle, so the document holds the picture itself and not just a blank
    // of the same size.
    QCOMPARE(QColor(doc->pixmap()->toImage().pixel(4, 2)), QColor(Qt::darkYellow));
    // Using the picture does not consume it; the button stays ready for another document.
    QVERIFY(page.clipboardButton()->isEnabled());
}

void TestStartPage::clipboardWithoutPicture()
{
    WMain page;
    QSignalSpy spy(&page, &WMain::goCanvas);
    QTest::ignoreMessage(QtDebugMsg, "Internal Error: onCreateClipboard with NULL pixClipboard");
    page.onCreateClipboard();
    QCOMPARE(spy.count(), 0);
    // The button starts out enabled, so it is the failed attempt that must have disabled it.
    QVERIFY(!page.clipboardButton()->isEnabled());
}

void TestStartPage::updateClipboardButton()
{
    WMain page;
    QPixmap pm(12, 12);
    pm.fill(Qt::red);
    QApplication::clipboard()->setPixmap(pm);
    // Setting the clipboard may already have updated the button through the page's own handling.
    // Disabling it by hand makes sure the direct call below does the work.
    page.clipboardButton()->setEnabled(false);
    page.updateClipboardButton();
    QVERIFY(page.clipboardButton()->isEnabled());
    // Asked for at the picture's own 12 x 12, so no scaling comes between the icon and the colour
    // compared.
    QCOMPARE(page.clipboardButton()->icon().pixmap(QSize(12, 12)).toImage().pixel(5, 5),
             QColor(Qt::red).rgb());

    QApplication::clipboard()->clear();
    page.updateClipboardButton();
    QVERIFY(!page.clipboardButton()->isEnabled());
    // Back to its own picture, which is not in the resource tree.
    QVERIFY(page.clipboardButton()->icon().pixmap(QSize(160, 160)).isNull());
}

void TestStartPage::popupAtSenderPosition_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("windowCounted");
    // Each level below the window sits at (10, 5) in its parent; the menu is
    // asked for at (3, 4) in the deepest.
    QTest::newRow("child of the window") << 1 << QPoint(3 + 10, 4 + 5) << true;
    QTest::newRow("three levels") << 3 << QPoint(3 + 30, 4 + 15) << true;
    // Positions are added up for at most four widgets, starting with the sender. Here these are
    // the four children, 4 * (10, 5) = (40, 20), and the window's own position is left out. With
    // three levels the window is the fourth and is counted.
    QTest::newRow("four levels, window not reached") << 4 << QPoint(3 + 40, 4 + 20) << false;
    QTest::newRow("six levels, four counted") << 6 << QPoint(3 + 40, 4 + 20) << false;
}

void TestStartPage::popupAtSenderPosition()
{
    QFETCH(int, depth);
    QFETCH(QPoint, expected);
    QFETCH(bool, windowCounted);
    QWidget window;
    window.setGeometry(100, 50, 400, 300);
    QWidget* sender = &window;
    // Each turn puts a new widget inside the last one, so the sender ends up as the deepest.
    for (int i = 0; i < depth; ++i) {
        auto* child = new QWidget(sender);
        child->setGeometry(10, 5, 300, 200);
        sender = child;
    }
    sender->setContextMenuPolicy(Qt::CustomContextMenu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read only once the window is on screen, since the window system may have moved it from the
    // requested place.
    if (windowCounted)
        expected += window.pos();

    WMain page;
    // The slot receives a point and nothing else, so it has to be reached through a real signal to
    // have a sender whose parents it can walk.
    connect(sender, &QWidget::customContextMenuRequested, &page, &WMain::onButtonPopup);
    QPoint shownAt;
    OnNextModal<QMenu> answer(
        [&](QMenu* menu) {
            // The position has to be taken while the menu is open, and closing it lets the emit
            // below return.
            shownAt = menu->pos();
            menu->close();
        },
        true);
    emit sender->customContextMenuRequested(QPoint(3, 4));
    QVERIFY(answer.seen());
    QCOMPARE(shownAt, expected);
}

void TestStartPage::popupActionClearsEntries()
{
    // Runs once with the menu dismissed and once with its action chosen, to show that opening the
    // menu alone removes nothing.
    for (const bool pick : {false, true}) {
        EntryPage page;
        const QPointer<QWidget> widget = page.addWidgetEntry();
        const QPointer<QLayout> layout = page.addLayoutEntry();
        OnNextModal<QMenu> answer(
            [pick](QMenu* menu) {
                if (!pick) {
                    menu->close();
                    return;
                }
                // Makes the entry current first, as the Return key triggers whichever action is
                // active.
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            },
            true);
        // Called directly, so there is no sender here and no position is checked.
        page.onButtonPopup(QPoint(20, 20));
        QVERIFY(answer.seen());
        QCOMPARE(widget.isNull(), pick);
        QCOMPARE(layout.isNull(), pick);
        QCOMPARE(page.entries(), pick ? 0 : 2);
        // With both entries in place the row holds 3 + 2 = 5 items. Clearing must take out the
        // layout items as well as delete the entries.
        QCOMPARE(page.buttonRow()->count(), pick ? 3 : 5);
    }
}

void TestStartPage::pageShownClearsEntries()
{
    EntryPage page;
    const QPointer<QWidget> widget = page.addWidgetEntry();
    const QPointer<QWidget> gone = page.addWidgetEntry();
    const QPointer<QLayout> layout = page.addLayoutEntry();
    delete gone.data();   // removed by whoever placed it; only dropped from the list
    // One entry is already gone at this point, so clearing has to cope with a null pointer in its
    // list and still remove the other two.
    page.pageShown();
    QVERIFY(widget.isNull());
    QVERIFY(layout.isNull());
    QCOMPARE(page.entries(), 0);
    // Back to the two button columns and the spacer, which clearing must leave alone.
    QCOMPARE(page.buttonRow()->count(), 3);
}

QTEST_MAIN(TestStartPage)
#include "tst_legacy_startpage.moc"
