/*
 * Lays its items side by side in columns of equal width, in the order they were added. The layout
 * owns the items until takeAt() hands one out. Size hints merge the limits of the items into one
 * column size and multiply its width by the number of columns, while setGeometry() divides the
 * real width evenly.
 */
#include "legacy/qcolumnlayout.h"

#include <QWidget>

#include <algorithm>

namespace {

// count x side, kept within what a widget can be (a side of "no limit"
// times many columns would overflow).
int columnsTimes(int count, int side)
{
    // Multiplied in 64 bits: 200 columns of QWIDGETSIZE_MAX come to over 3 billion, more than an
    // int holds. A negative side counts as 0.
    const qint64 total = qint64(count) * qint64(std::max(side, 0));
    return int(std::min<qint64>(total, QWIDGETSIZE_MAX));
}

// One dimension of the hint: the first item's hint, moved to a later item's
// hint while it lies outside the running minimum and maximum.
struct HintRange
{
    int lo;
    int hi;
    int v;

    // Narrows the range first, then tests the hint against it. From range 0 to 100 with hint 50,
    // an item with minimum 80, maximum 200 and hint 90 gives range 80 to 100 and hint 90.
    void take(int minimum, int maximum, int hint)
    {
        lo = std::max(lo, minimum);
        hi = std::min(hi, maximum);
        if (v < lo && hint > v)
            v = hint;
        else if (v > hi && hint < v)
            v = hint;
    }
    // The hint can still lie outside the range, so it is clamped here. If the limits contradict
    // each other, a hint at or below the minimum gives the minimum.
    int result() const { return v <= lo ? lo : std::min(v, hi); }
};

}

QColumnLayout::QColumnLayout(QWidget* parent) : QLayout(parent) {}

QColumnLayout::~QColumnLayout()
{
    // Widget items only: deleting them leaves their widgets alone.
    qDeleteAll(m_items);
}

void QColumnLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int QColumnLayout::count() const
{
    return m_items.size();
}

QLayoutItem* QColumnLayout::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.at(index);
}

// The caller owns the returned item. Null for a bad index lets a loop that takes index 0 until
// nothing is left come to an end.
QLayoutItem* QColumnLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

void QColumnLayout::setGeometry(const QRect& r)
{
    const int n = m_items.size();
    if (n == 0)
        return;
    // Whole division leaves the remainder unused at the right: 100 across three columns gives 33
    // each.
    const int cw = std::max(r.width() / n, 0);
    const QMargins m = contentsMargins();
    const int height = std::max(r.height() - m.top() - m.bottom(), 0);
    // The margins apply inside each column, not once around the row. With a width of 300, three
    // columns and margins of 10, items start at 10, 110 and 210 and are 80 wide.
    const int width = std::max(cw - m.left() - m.right(), 0);
    for (int i = 0; i < n; ++i) {
        const int x = r.left() + i * cw;
        m_items.at(i)->setGeometry(QRect(x + m.left(), r.top() + m.top(), width, height));
    }
}

QSize QColumnLayout::sizeHint() const
{
    if (m_items.isEmpty())
        return QSize(0, 0);
    const QLayoutItem* first = m_items.first();
    // The first item sets the starting range and hint, so the loop begins with the second.
    HintRange w{first->minimumSize().width(), first->maximumSize().width(), first->sizeHint().width()};
    HintRange h{first->minimumSize().height(), first->maximumSize().height(),
                first->sizeHint().height()};
    for (int i = 1; i < m_items.size(); ++i) {
        const QLayoutItem* item = m_items.at(i);
        const QSize minimum = item->minimumSize();
        const QSize maximum = item->maximumSize();
        const QSize hint = item->sizeHint();
        w.take(minimum.width(), maximum.width(), hint.width());
        h.take(minimum.height(), maximum.height(), hint.height());
    }
    return QSize(columnsTimes(m_items.size(), w.result()), h.result());
}

QSize QColumnLayout::minimumSize() const
{
    if (m_items.isEmpty())
        return QSize(0, 0);
    if (m_items.size() == 1)
        return m_items.first()->minimumSize();
    // The columns share one height, so the tallest minimum decides it.
    int height = 0;
    int width = m_items.first()->minimumSize().width();
    for (int i = 0; i < m_items.size(); ++i) {
        height = std::max(height, m_items.at(i)->minimumSize().height());
        if (i > 0)
            width = std::min(width, m_items.at(i)->maximumSize().width());
    }
    return QSize(columnsTimes(m_items.size(), width), height);
}
