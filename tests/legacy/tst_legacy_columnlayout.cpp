/*
 * Checks a layout that splits its rectangle into equally wide columns, one for each item.
 * Placement, size hint and minimum size run from tables of rows: layoutOf() or the test fills a
 * layout with FakeItems, and the result is compared with sizes worked out by hand. FakeItem has no
 * widget behind it, so the sizes are exactly those of the row and no window is needed. The later
 * tests cover indexes, the ownership of items and, with real labels, how the layout follows its
 * widgets.
 */
#include <QtTest>

#include "legacy/qcolumnlayout.h"

#include <QLabel>
#include <QPointer>
#include <memory>

namespace {

// Qt's largest widget size, used here as "no upper limit".
const int kAny = QWIDGETSIZE_MAX;

// A layout item with given sizes that remembers where it was put and
// counts its own deletion.
class FakeItem : public QLayoutItem
{
public:
    // The counter is optional and not owned; when given, it must outlive the item, because the
    // destructor writes to it.
    FakeItem(QSize hint, QSize minimum, QSize maximum, int* deletions = nullptr)
        : m_hint(hint), m_min(minimum), m_max(maximum), m_deletions(deletions)
    {
    }
    ~FakeItem() override
    {
        if (m_deletions)
            ++*m_deletions;
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSize() const override { return m_min; }
    QSize maximumSize() const override { return m_max; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return false; }
    // Stores the rectangle as it comes, without applying the item's minimum or maximum, so a test
    // sees exactly what the layout passed on.
    void setGeometry(const QRect& r) override { m_geometry = r; }
    QRect geometry() const override { return m_geometry; }

private:
    QSize m_hint, m_min, m_max;
    QRect m_geometry;
    int* m_deletions;
};

// The order hint, minimum, maximum matters, since the rows fill this struct by position. A default
// QSize() is invalid, -1 by -1, and marks a size that a row leaves open.
struct ItemSizes
{
    QSize hint;
    QSize minimum;
    QSize maximum;
};

// The items belong to the layout once added, so the caller has nothing to delete but the returned
// layout.
std::unique_ptr<QColumnLayout> layoutOf(const QList<ItemSizes>& items)
{
    auto layout = std::make_unique<QColumnLayout>();
    for (const ItemSizes& s : items)
        layout->addItem(new FakeItem(s.hint, s.minimum, s.maximum));
    return layout;
}

}

// Needed to use these types as columns of test data.
Q_DECLARE_METATYPE(ItemSizes)
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(QList<ItemSizes>)

class TestColumnLayout : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void sizeHint_data();
    void sizeHint();
    void minimumSize_data();
    void minimumSize();
    void outOfRangeIndexes_data();
    void outOfRangeIndexes();
    void takeAtInRange();
    void deletesItsItems();
    void keepsWidgetsAndFollowsThem();
    void laysOutRealWidgets();
};

// The rule behind the cells: a column is the full width divided by the count, rounded down, and
// the margins are then taken off inside each column. With 300 pixels, 3 items and margins of 5, a
// column is 100 wide, so the cells start at 5, 105 and 205 and are 90 wide.
void TestColumnLayout::placement_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QMargins>("margins");
    QTest::addColumn<QList<QRect>>("cells");

    QTest::newRow("three in 300") << 3 << QRect(0, 0, 300, 50) << QMargins()
                                  << QList<QRect>{QRect(0, 0, 100, 50), QRect(100, 0, 100, 50),
                                                  QRect(200, 0, 100, 50)};
    // 301 / 2 gives 150; the odd pixel at the right edge stays unused.
    QTest::newRow("two in 301, last column empty")
        << 2 << QRect(0, 0, 301, 40) << QMargins()
        << QList<QRect>{QRect(0, 0, 150, 40), QRect(150, 0, 150, 40)};
    QTest::newRow("margins 5 part the columns")
        << 3 << QRect(0, 0, 300, 60) << QMargins(5, 5, 5, 5)
        << QList<QRect>{QRect(5, 5, 90, 50), QRect(105, 5, 90, 50), QRect(205, 5, 90, 50)};
    // Columns are 50 wide, so a cell gets 50 - 1 - 3 = 46 by 20 - 2 - 4 = 14, and the second
    // starts at 50 + 1 = 51.
    QTest::newRow("each margin on its own side")
        << 2 << QRect(0, 0, 100, 20) << QMargins(1, 2, 3, 4)
        << QList<QRect>{QRect(1, 2, 46, 14), QRect(51, 2, 46, 14)};
    QTest::newRow("offset rectangle") << 2 << QRect(20, 30, 200, 40) << QMargins()
                                      << QList<QRect>{QRect(20, 30, 100, 40), QRect(120, 30, 100, 40)};
    QTest::newRow("one item, whole rectangle") << 1 << QRect(3, 4, 50, 60) << QMargins(1, 1, 1, 1)
                                               << QList<QRect>{QRect(4, 5, 48, 58)};
    // A column of 30 less margins of 60 would be -30 wide; sizes stop at 0, while the cells keep
    // their positions of 30, 60 and 90.
    QTest::newRow("margins wider than a column")
        << 3 << QRect(0, 0, 90, 40) << QMargins(30, 30, 30, 30)
        << QList<QRect>{QRect(30, 30, 0, 0), QRect(60, 30, 0, 0), QRect(90, 30, 0, 0)};
    // 3 / 4 rounds down to 0, so the four cells share the same left edge and have no width.
    QTest::newRow("fewer pixels than items")
        << 4 << QRect(0, 0, 3, 10) << QMargins()
        << QList<QRect>{QRect(0, 0, 0, 10), QRect(0, 0, 0, 10), QRect(0, 0, 0, 10),
                        QRect(0, 0, 0, 10)};
    QTest::newRow("no height") << 2 << QRect(0, 0, 100, 0) << QMargins(0, 2, 0, 2)
                               << QList<QRect>{QRect(0, 2, 50, 0), QRect(50, 2, 50, 0)};
    // This rectangle has a width of 0 - 10 + 1 = -9. It counts as 0, so the second cell does not
    // move left of the first.
    QTest::newRow("invalid rectangle") << 2 << QRect(QPoint(10, 10), QPoint(0, 0)) << QMargins()
                                       << QList<QRect>{QRect(10, 10, 0, 0), QRect(10, 10, 0, 0)};
    QTest::newRow("no items") << 0 << QRect(0, 0, 100, 100) << QMargins() << QList<QRect>{};
}

void TestColumnLayout::placement()
{
    QFETCH(int, count);
    QFETCH(QRect, rect);
    QFETCH(QMargins, margins);
    QFETCH(QList<QRect>, cells);

    QColumnLayout layout;
    layout.setContentsMargins(margins);
    QList<FakeItem*> items;
    for (int i = 0; i < count; ++i) {
        // The hint of 10 by 10 has no influence on the cells, which come from the rectangle and
        // the margins alone.
        items << new FakeItem(QSize(10, 10), QSize(), QSize(kAny, kAny));
        layout.addItem(items.last());
    }
    layout.setGeometry(rect);
    // Guards the loop below against a row whose count and list of cells differ.
    QCOMPARE(items.size(), cells.size());
    for (int i = 0; i < count; ++i)
        QCOMPARE(items.at(i)->geometry(), cells.at(i));
}

// The expected width is one common column width times the number of items; the height is not
// multiplied. The common size starts from the first item's hint, kept within that item's own
// limits, and later items change it when it breaks their minimum or maximum.
void TestColumnLayout::sizeHint_data()
{
    QTest::addColumn<QList<ItemSizes>>("items");
    QTest::addColumn<QSize>("hint");
    const QSize any(kAny, kAny);

    QTest::newRow("no items") << QList<ItemSizes>{} << QSize(0, 0);
    QTest::newRow("one item") << QList<ItemSizes>{{QSize(120, 30), QSize(10, 10), QSize(200, 200)}}
                              << QSize(120, 30);
    // Width stays at 100; the height rises from 40 to 60, 40 being below the
    // running minimum 50.
    QTest::newRow("two, the height follows the second")
        << QList<ItemSizes>{{QSize(100, 40), QSize(50, 30), any}, {QSize(80, 60), QSize(60, 50), any}}
        << QSize(200, 60);
    QTest::newRow("first hint below its own minimum")
        << QList<ItemSizes>{{QSize(20, 20), QSize(50, 50), any}} << QSize(50, 50);
    QTest::newRow("first hint above its own maximum")
        << QList<ItemSizes>{{QSize(300, 300), QSize(0, 0), QSize(200, 250)}} << QSize(200, 250);
    // 300 exceeds the second item's maximum of 200 and its hint of 150 is lower, so the column
    // becomes 150 and the total 2 x 150 = 300.
    QTest::newRow("above a later maximum, moves down to that hint")
        << QList<ItemSizes>{{QSize(300, 10), QSize(0, 0), any},
                            {QSize(150, 10), QSize(0, 0), QSize(200, kAny)}}
        << QSize(300, 10);
    // Here the second hint, 310, would lead further away from the maximum, so the column ends at
    // the maximum itself: 2 x 200 = 400.
    QTest::newRow("above a later maximum, a larger hint is not taken")
        << QList<ItemSizes>{{QSize(300, 10), QSize(0, 0), any},
                            {QSize(310, 10), QSize(0, 0), QSize(200, kAny)}}
        << QSize(400, 10);
    // The mirror case: 30 is below the minimum of 50 and the hint of 20 doesn't help, so the
    // column ends at 50 and the total at 100.
    QTest::newRow("below a later minimum, a smaller hint is not taken")
        << QList<ItemSizes>{{QSize(30, 10), QSize(0, 0), any}, {QSize(20, 10), QSize(50, 0), any}}
        << QSize(100, 10);
    // 30 lies below the later minimums of 50 and 60, and the last hint, 70, clears both: 3 x 70 =
    // 210.
    QTest::newRow("three, rising twice")
        << QList<ItemSizes>{{QSize(30, 5), QSize(10, 0), any},
                            {QSize(40, 5), QSize(50, 0), any},
                            {QSize(70, 5), QSize(60, 0), any}}
        << QSize(210, 5);
    QTest::newRow("minimum above every hint")
        << QList<ItemSizes>{{QSize(10, 10), QSize(0, 0), any}, {QSize(5, 5), QSize(40, 40), any}}
        << QSize(80, 40);
    // Two columns of the largest widget size would double it; the total is capped at that size.
    QTest::newRow("no limit times many columns stays a widget size")
        << QList<ItemSizes>{{QSize(kAny, 10), QSize(0, 0), any}, {QSize(kAny, 10), QSize(0, 0), any}}
        << QSize(kAny, 10);
}

void TestColumnLayout::sizeHint()
{
    QFETCH(QList<ItemSizes>, items);
    QFETCH(QSize, hint);
    QCOMPARE(layoutOf(items)->sizeHint(), hint);
}

// The column width starts at the first item's minimum and is lowered by the maximum widths of
// later items; the height is the largest minimum height. The hints stay invalid because they play
// no part in this.
void TestColumnLayout::minimumSize_data()
{
    QTest::addColumn<QList<ItemSizes>>("items");
    QTest::addColumn<QSize>("minimum");

    QTest::newRow("no items") << QList<ItemSizes>{} << QSize(0, 0);
    // The item's own maximum width of 20 does not lower its minimum of 50; that happens through
    // later items.
    QTest::newRow("one item: its own minimum")
        << QList<ItemSizes>{{QSize(), QSize(50, 30), QSize(20, 100)}} << QSize(50, 30);
    // The width starts at 50 and drops to the second item's maximum width 40.
    QTest::newRow("two") << QList<ItemSizes>{{QSize(), QSize(50, 30), QSize(70, 100)},
                                             {QSize(), QSize(60, 50), QSize(40, 100)}}
                         << QSize(80, 50);
    // The width goes from 50 to 45, the lowest later maximum, so 3 x 45 = 135; the height of 40
    // comes from the second item.
    QTest::newRow("three, lowest later maximum")
        << QList<ItemSizes>{{QSize(), QSize(50, 10), QSize(kAny, kAny)},
                            {QSize(), QSize(20, 40), QSize(100, kAny)},
                            {QSize(), QSize(30, 20), QSize(45, kAny)}}
        << QSize(135, 40);
    // The second item asks for at least 90, yet the column keeps the first item's 10, giving 2 x
    // 10 = 20.
    QTest::newRow("later minimum widths do not count")
        << QList<ItemSizes>{{QSize(), QSize(10, 10), QSize(kAny, kAny)},
                            {QSize(), QSize(90, 10), QSize(kAny, kAny)}}
        << QSize(20, 10);
}

void TestColumnLayout::minimumSize()
{
    QFETCH(QList<ItemSizes>, items);
    QFETCH(QSize, minimum);
    QCOMPARE(layoutOf(items)->minimumSize(), minimum);
}

void TestColumnLayout::outOfRangeIndexes_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // With three items the last valid index is 2, so 3 is the first one past the end.
    QTest::newRow("count") << 3;
    QTest::newRow("far above") << 1000;
    QTest::newRow("far below") << INT_MIN;
}

void TestColumnLayout::outOfRangeIndexes()
{
    QFETCH(int, index);
    auto layout = layoutOf({{QSize(1, 1), QSize(), QSize()},
                            {QSize(2, 2), QSize(), QSize()},
                            {QSize(3, 3), QSize(), QSize()}});
    // The pointers are kept to prove that a failed takeAt() neither removes nor reorders the
    // items.
    QLayoutItem* items[3] = {layout->itemAt(0), layout->itemAt(1), layout->itemAt(2)};
    QVERIFY(!layout->itemAt(index));
    QVERIFY(!layout->takeAt(index));
    QCOMPARE(layout->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(layout->itemAt(i), items[i]);
}

void TestColumnLayout::takeAtInRange()
{
    auto layout = layoutOf({{QSize(1, 1), QSize(), QSize()},
                            {QSize(2, 2), QSize(), QSize()},
                            {QSize(3, 3), QSize(), QSize()}});
    QLayoutItem* first = layout->itemAt(0);
    QLayoutItem* last = layout->itemAt(2);
    // takeAt() hands the item over to the caller, so the unique_ptr has to delete it. The items
    // behind it move up by one, which puts the former last item at index 1.
    std::unique_ptr<QLayoutItem> taken(layout->takeAt(1));
    QCOMPARE(taken->sizeHint(), QSize(2, 2));
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(0), first);
    QCOMPARE(layout->itemAt(1), last);
    QVERIFY(!layout->itemAt(2));
}

void TestColumnLayout::deletesItsItems()
{
    // Declared outside the inner block, because the layout's destructor still counts into it.
    int deletions = 0;
    {
        QColumnLayout layout;
        for (int i = 0; i < 4; ++i)
            layout.addItem(new FakeItem(QSize(), QSize(), QSize(), &deletions));
        delete layout.takeAt(0);
        QCOMPARE(deletions, 1);
    }
    // One item was deleted by hand and three by the layout; an item still listed after takeAt()
    // would be deleted twice.
    QCOMPARE(deletions, 4);
}

void TestColumnLayout::keepsWidgetsAndFollowsThem()
{
    QWidget host;
    auto* layout = new QColumnLayout(&host);
    QCOMPARE(host.layout(), layout);
    // QPointer turns null when its label is deleted, so the checks at the end can tell a living
    // label from a deleted one.
    QPointer<QLabel> a = new QLabel(QStringLiteral("a"));
    QPointer<QLabel> b = new QLabel(QStringLiteral("b"));
    QPointer<QLabel> c = new QLabel(QStringLiteral("c"));
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(c);
    QCOMPARE(layout->count(), 3);
    QCOMPARE(a->parentWidget(), &host);

    // A widget that goes takes its item with it.
    delete b.data();
    // No event loop runs in between: the layout learns of the removed child while the label is
    // being deleted. The third label then moves to index 1.
    QCOMPARE(layout->count(), 2);
    QCOMPARE(layout->itemAt(1)->widget(), c.data());

    // The layout's items go with it; the widgets stay with their parent.
    delete layout;
    QVERIFY(!host.layout());
    QVERIFY(a);
    QVERIFY(c);
    QCOMPARE(a->parentWidget(), &host);
}

// Repeats the placement rule through a real window: 301 / 3 gives columns of 100, less 2 + 2
// leaves 96, and the height is 80 - 3 - 3 = 74.
void TestColumnLayout::laysOutRealWidgets()
{
    QWidget host;
    auto* layout = new QColumnLayout(&host);
    layout->setContentsMargins(2, 3, 2, 3);
    QList<QLabel*> labels;
    for (const char* text : {"one", "two", "three"}) {
        labels << new QLabel(QString::fromLatin1(text));
        layout->addWidget(labels.last());
    }
    host.resize(301, 80);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The window system may deliver the final size late, so this check retries while events are
    // processed. One pass of the layout places the three labels, so the other two are compared
    // directly.
    QTRY_COMPARE(labels.at(0)->geometry(), QRect(2, 3, 96, 74));
    QCOMPARE(labels.at(1)->geometry(), QRect(102, 3, 96, 74));
    QCOMPARE(labels.at(2)->geometry(), QRect(202, 3, 96, 74));
}

QTEST_MAIN(TestColumnLayout)
#include "tst_legacy_columnlayout.moc"
