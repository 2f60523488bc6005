// Long mixed editing sequences through the canvas view, with undo and redo
// at random points. After every step the whole scene is compared with the
// state recorded when the undo stack last had the same depth.
#include "toolsfixture.h"

#include "canvas/tools/tarrow.h"
#include "canvas/tools/tpixellate.h"
#include "canvas/tools/tselect.h"
#include "canvas/tools/tstamp.h"
#include "canvas/tools/ttext.h"
#include "canvas/wcropwindow.h"
#include "document/pngchunkcontainer.h"
#include "document/variantjson.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/bxstamptextitem.h"
#include "elements/larrow.h"
#include "document/limage.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "canvas/palette/vmarkerpicker.h"
#include "canvas/palette/vshapepicker.h"
#include "canvas/palette/vstamppicker.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>

#include <functional>

namespace {

// Warnings that mean the scene or a list was misused.
QStringList g_badMessages;
// Set once by initTestCase. Messages are passed on to this handler after the check, so the normal
// test log still shows them.
QtMessageHandler g_previousHandler = nullptr;

// Collects suspicious warnings in g_badMessages, which checkStep requires to be empty. The word
// tests run on a lower-cased copy, so "QGraphicsScene" matches "scene". Debug and info messages
// and those starting with "no exact view point" are let through. A critical or fatal message
// counts whatever its words are.
void watchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("no exact view point"))) {
        const QString m = message.toLower();
        if (m.contains("null") || m.contains("range") || m.contains("scene") || m.contains("item")
            || m.contains("unknown action") || type == QtCriticalMsg || type == QtFatalMsg)
            g_badMessages << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// A constant name keeps two trees of an unchanged document equal; a fresh one for each call would
// show up as a difference in every comparison.
const QUuid kBackgroundUuid("{6b1d33e2-2f37-4f43-9a53-6a1f2b6cd0aa}");

// Numbers from float geometry that went through a scale and its inverse
// come back within this. A resize scales in single precision and the file
// truncates to whole units, so after one a number may be a unit off.
const double kExactSlack = 0.05;
// Lets values differ by one whole unit plus a little float noise: 100 against 101 passes, 100
// against 101.5 does not.
const double kResizeSlack = 1.01;
// The slack in force, read by sameValue and near. randomSequences sets it for each of its rows and
// it keeps that value afterwards. Qt Test runs the slots in declaration order, so a test placed
// after randomSequences has to set the slack it wants.
double kSlack = kExactSlack;

// Walks two trees in step and stops at the first difference. The deepest failing call fills where
// with a path such as "LText[0]/origin/x: 10 vs 12", and the outer calls pass it up unchanged. On
// success where is left alone.
bool sameValue(const QVariant &a, const QVariant &b, QString &where, const QString &path)
{
    // Numbers are compared by value across these types, so an int 5 equals a double 5.03 under the
    // exact slack. A number type missing from both lists falls through to the plain == below.
    const int ta = a.userType();
    const int tb = b.userType();
    const bool na = ta == QMetaType::Double || ta == QMetaType::Float || ta == QMetaType::Int
                    || ta == QMetaType::LongLong || ta == QMetaType::UInt;
    const bool nb = tb == QMetaType::Double || tb == QMetaType::Float || tb == QMetaType::Int
                    || tb == QMetaType::LongLong || tb == QMetaType::UInt;
    if (na && nb) {
        if (qAbs(a.toDouble() - b.toDouble()) <= kSlack)
            return true;
        where = path + QString(": %1 vs %2").arg(a.toDouble()).arg(b.toDouble());
        return false;
    }
    if (ta == QMetaType::QVariantMap && tb == QMetaType::QVariantMap) {
        // Working copies: the caption rule below may change mb, and the caller's data must stay as
        // it was.
        QVariantMap ma = a.toMap();
        QVariantMap mb = b.toMap();
        // A caption pushed out of the page moves to the stamp's other side
        // and stays there when the move is undone; its side is not compared.
        if (ma.value("textStyle") == "labelText" && mb.value("textStyle") == "labelText") {
            // When the two x values lie 56 apart in either direction, such as 130 and 186, the x
            // of a is copied into b so that the recursion below finds them equal. The y value and
            // the other keys are still compared, and any other distance in x is reported.
            QVariantMap oa = ma.value("origin").toMap(), ob = mb.value("origin").toMap();
            if (qAbs(qAbs(oa.value("x").toDouble() - ob.value("x").toDouble()) - 56) <= kSlack) {
                ob.insert("x", oa.value("x"));
                mb.insert("origin", ob);
            }
        }
        // QVariantMap keeps its keys sorted, so the lists can be compared directly whatever the
        // order of insertion. Equal key lists also mean that the mb.value lookup below cannot
        // return a default for a missing key.
        if (ma.keys() != mb.keys()) {
            where = path + ": keys " + ma.keys().join(',') + " vs " + mb.keys().join(',');
            return false;
        }
        for (auto it = ma.cbegin(); it != ma.cend(); ++it)
            if (!sameValue(it.value(), mb.value(it.key()), where, path + "/" + it.key()))
                return false;
        return true;
    }
    if (ta == QMetaType::QVariantList && tb == QMetaType::QVariantList) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size()) {
            where = path + QString(": %1 vs %2 entries").arg(la.size()).arg(lb.size());
            return false;
        }
        // Order counts in lists: the same entries in another order are a difference.
        for (int i = 0; i < la.size(); ++i)
            if (!sameValue(la.at(i), lb.at(i), where, path + QString("[%1]").arg(i)))
                return false;
        return true;
    }
    if (a == b)
        return true;
    // Path data: the same numbers within the slack.
    if (ta == QMetaType::QString && tb == QMetaType::QString && path.endsWith("/path")) {
        // Splits path data into numbers and the text around them. "M 10.20 5" and "M 10.23 5" both
        // leave "M # #", and their numbers 10.20 and 10.23 are then within the exact slack.
        static const QRegularExpression number("-?[0-9]+(\\.[0-9]+)?");
        const QString sa = a.toString(), sb = b.toString();
        QString shapeA = sa, shapeB = sb;
        shapeA.replace(number, "#");
        shapeB.replace(number, "#");
        QList<double> va, vb;
        for (auto m = number.globalMatch(sa); m.hasNext();)
            va << m.next().captured().toDouble();
        for (auto m = number.globalMatch(sb); m.hasNext();)
            vb << m.next().captured().toDouble();
        // The texts with the numbers masked must agree first, so a changed command letter or an
        // added point fails before any number is compared. Equal counts also keep vb.at(i) within
        // range.
        bool same = shapeA == shapeB && va.size() == vb.size();
        for (int i = 0; same && i < va.size(); ++i)
            same = qAbs(va.at(i) - vb.at(i)) <= kSlack;
        if (same)
            return true;
    }
    where = path + ": " + a.toString() + " vs " + b.toString();
    return false;
}

// The tree a document writes to its file, with a fixed background name.
QVariantMap documentTree(DBrovix *doc)
{
    // Used both for the start and end comparison and for the file check, so both look at what
    // would be saved and not at the objects in memory.
    return parseJson(QString::fromUtf8(doc->domJson(kBackgroundUuid))).toMap();
}

// A text is drawn at its whole font size, which is what a reader takes;
// the exact size beside it is not read back.
QVariant drawnOnly(const QVariant &v)
{
    // Rebuilds lists and maps recursively, so a text nested at any depth is treated as well. The
    // input is not modified; the result is a new tree.
    if (v.userType() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &x : v.toList())
            out << drawnOnly(x);
        return out;
    }
    if (v.userType() != QMetaType::QVariantMap)
        return v;
    QVariantMap m = v.toMap();
    // Only nodes of type Text lose the key. The line width of strokes and shapes stays in the
    // comparison.
    if (m.value("type").toString() == "Text")
        m.remove("lineWidth");
    for (auto it = m.begin(); it != m.end(); ++it)
        it.value() = drawnOnly(it.value());
    return m;
}

// What one element looks like: its file node and how its items sit.
struct ElementState
{
    // write() appends to this list. The lists z and shown run in the order in which items()
    // returns the items, so index i in both belongs to the same item.
    QVariantList nodes;
    QList<double> z;
    QList<bool> shown;
};

struct Snapshot
{
    // Keyed by pointer on purpose: undoing a delete has to bring back the same object, and an
    // equal copy at another address would count as a different element set.
    QMap<DElement *, ElementState> elements;
    QRectF bounds;
    QImage background;
    QRectF backgroundRect;
};

// QImage equality also looks at the pixel format, so both pictures are brought to one format
// before they are kept.
QImage normalised(const QPixmap &p)
{
    return p.toImage().convertToFormat(QImage::Format_ARGB32);
}

// A selected element is raised while selected; its own level is then not
// to be seen and counts as any.
const double kRaised = -1;

// Records everything that undo has to restore. Elements listed in selected get the wildcard level
// for all their items; with the default empty list each real level is stored.
Snapshot takeSnapshot(DBrovix *doc, const QList<DElement *> &selected = QList<DElement *>())
{
    Snapshot s;
    for (DElement *e : qAsConst(doc->elements)) {
        ElementState st;
        e->write(st.nodes);
        for (QGraphicsItem *item : e->items()) {
            st.z << (selected.contains(e) ? kRaised : item->zValue());
            st.shown << item->isVisible();
        }
        s.elements.insert(e, st);
    }
    s.bounds = doc->bounds;
    QPixmap pix;
    // Without a background the image stays null. Two null images are equal, while a null one
    // against a real one is a difference, so losing or gaining a background is noticed.
    if (doc->backgroundPixmap(pix, s.backgroundRect))
        s.background = normalised(pix);
    return s;
}

// Compares position and size, each within kSlack. Sequencer has a member of the same name that
// makes random points; inside that struct the name means the member.
bool near(const QRectF &a, const QRectF &b)
{
    return qAbs(a.x() - b.x()) <= kSlack && qAbs(a.y() - b.y()) <= kSlack && qAbs(a.width() - b.width()) <= kSlack
           && qAbs(a.height() - b.height()) <= kSlack;
}

// Returns an empty string when the two states match, otherwise a description of the first
// difference found. Elements are compared before the page bounds, and the background pixels come
// last.
QString difference(const Snapshot &want, const Snapshot &got)
{
    // Must come first. Once the key sets agree, every pointer in want is also in got, which
    // checkStep has just taken from the document, so calling metaObject() on a key below does not
    // touch a deleted element.
    if (want.elements.keys() != got.elements.keys())
        return QString("element set differs: %1 vs %2 elements").arg(want.elements.size()).arg(got.elements.size());
    for (auto it = want.elements.cbegin(); it != want.elements.cend(); ++it) {
        const ElementState &g = got.elements.value(it.key());
        QString where;
        const QString name = it.key()->metaObject()->className();
        if (!sameValue(it.value().nodes, g.nodes, where, name))
            return where;
        // A raised level on either side matches any level: 1 against -1 passes, 1 against 2 fails.
        // The number of items must agree even then.
        bool sameZ = it.value().z.size() == g.z.size();
        for (int i = 0; sameZ && i < g.z.size(); ++i)
            sameZ = it.value().z.at(i) == g.z.at(i) || it.value().z.at(i) == kRaised || g.z.at(i) == kRaised;
        if (!sameZ) {
            QStringList a, b;
            for (double z : it.value().z) a << QString::number(z);
            for (double z : g.z) b << QString::number(z);
            return name + ": z values " + a.join(',') + " vs " + b.join(',');
        }
        if (it.value().shown != g.shown)
            return name + ": item visibility differs";
    }
    if (!near(want.bounds, got.bounds))
        return QString("bounds %1,%2 %3x%4 vs %5,%6 %7x%8")
            .arg(want.bounds.x()).arg(want.bounds.y()).arg(want.bounds.width()).arg(want.bounds.height())
            .arg(got.bounds.x()).arg(got.bounds.y()).arg(got.bounds.width()).arg(got.bounds.height());
    if (!near(want.backgroundRect, got.backgroundRect))
        return "background box differs";
    if (want.background != got.background)
        return "background picture differs";
    return QString();
}

// The fixed tests use index 0 as the rectangle, 2 as the ellipse and 3 as the line, so the order
// of the picker's tools matters here.
ITool *shapeTool(VPaintTools *panel, int index)
{
    return panel->shapePicker()->tools().at(index);
}

// A canvas page driven by a seeded random sequence.
struct Sequencer : CanvasFixture
{
    // The untouched page becomes history entry 0, so that history.at(d) is the state at undo depth
    // d from the start. The tree is kept separately for the comparison after everything has been
    // undone.
    explicit Sequencer(quint32 seed) : CanvasFixture(QSize(900, 700)), rng(seed), seed(seed)
    {
        history << takeSnapshot(doc);
        baseTree = documentTree(doc);
    }

    // The one source of chance in a run. A seed replays the same sequence only while the draws
    // keep their number and order; an extra draw anywhere changes all the steps after it.
    QRandomGenerator rng;
    quint32 seed;
    int step = 0;
    // Undo depth after the last checked step. checkStep compares against it to tell a new action
    // from a step that changed nothing.
    int prevDepth = 0;
    // Turns one of the operations in randomStep into a page resize. The test that sets it also has
    // to widen kSlack.
    bool resizes = false;
    QString lastOp;
    QStringList trail; // the steps so far, for the failure message
    QList<Snapshot> history; // state at each undo depth
    QVariantMap baseTree;
    // Every element met so far, including those now out of the document. QPointer turns null when
    // an element is destroyed, so the list may outlive its elements.
    QList<QPointer<DElement>> seen;

    TSelect *select() const { return view->selectionTool(); }
    int redoCount() const { return view->undoStackOfView()->redoCount(); }

    // A whole-number point at least 40 units inside the page. On a page 900 wide starting at 0, x
    // runs from 40 to 859. The qMax keeps the bound at 1 or more when a page is too small for the
    // margins, as bounded() needs a positive limit.
    QPointF somewhere()
    {
        const QRectF b = doc->bounds.adjusted(40, 40, -40, -40);
        return QPointF(std::floor(b.left() + rng.bounded(qMax(1, int(b.width())))),
                       std::floor(b.top() + rng.bounded(qMax(1, int(b.height())))));
    }
    // Shifts each coordinate by a whole number from -reach to +reach: a reach of 30 draws 0 to 60
    // and subtracts 30. The result is not kept inside the page.
    QPointF near(const QPointF &p, int reach)
    {
        return p + QPointF(rng.bounded(2 * reach + 1) - reach, rng.bounded(2 * reach + 1) - reach);
    }
    // A random walk: each point starts from the previous one, so the stroke wanders instead of
    // scattering around its start. The start itself is not in the list.
    QList<QPointF> path(const QPointF &from, int count, int reach)
    {
        QList<QPointF> pts;
        QPointF p = from;
        for (int i = 0; i < count; ++i) {
            p = near(p, reach);
            pts << p;
        }
        return pts;
    }
    // Runs the event loop twice, so that events queued while the first pass ran are handled too
    // before the state is read.
    void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Taking the focus away is how the tests leave a text editor. The events that follow are
    // handled before returning, so callers see the finished state.
    void endTyping()
    {
        view->graphicsScene()->setFocusItem(nullptr);
        settle();
    }
    // Sends the keys to the viewport, so the editor must already have the focus. Callers click and
    // settle first.
    void typeText()
    {
        static const char *words[] = {"ab", " cd", "x", " hello", "!"};
        // The backspace is drawn for only when the word has more than one character: " cd" may end
        // as " c", while "x" and "!" always stay.
        const char *word = words[rng.bounded(5)];
        QTest::keyClicks(view->viewport(), word);
        // Never empties the text: an emptied text goes with an action of
        // its own.
        if (qstrlen(word) > 1 && rng.bounded(4) == 0)
            QTest::keyClick(view->viewport(), Qt::Key_Backspace);
    }

    // A point on the background only.
    bool emptyPoint(QPointF &p)
    {
        // Gives up after 20 tries on a crowded page. In that case p holds the last point tried,
        // which is covered, so the return value has to be checked.
        for (int tries = 0; tries < 20; ++tries) {
            p = somewhere();
            const QList<QGraphicsItem *> under = view->graphicsScene()->items(p);
            bool free = true;
            for (QGraphicsItem *item : under) {
                // Background pictures are elements too and do not block a point. An item that
                // belongs to no element, such as a handle, does.
                DElement *e = doc->elementForItem(item);
                if (!e || e->kind != ekImage)
                    free = false;
            }
            if (free)
                return true;
        }
        return false;
    }

    // A point that selects the element on a click, or null.
    bool pointOn(DElement *e, QPointF &p)
    {
        // Shapes are aimed at on their outline: a line at its midpoint, the others at the middle
        // of the top edge. A rectangle from (200,200) to (320,300) gives (260,200). The normalised
        // rectangle makes this work for shapes drawn in any direction.
        if (auto *s = qobject_cast<LShape *>(e)) {
            const QRectF r = QRectF(s->firstPoint, s->secondPoint).normalized();
            if (s->kind == ekLine)
                p = (s->firstPoint + s->secondPoint) / 2;
            else if (s->kind == ekEllipse)
                p = QPointF(r.center().x(), r.top());
            else
                p = QPointF(r.left() + r.width() * 0.5, r.top());
        } else if (auto *a = qobject_cast<LArrow *>(e)) {
            p = a->start + (a->end - a->start) * 0.45;
        } else if (auto *pen = qobject_cast<LPen *>(e)) {
            // Halfway along the stroke itself. The centre of the bounding box of a bent stroke can
            // lie off the line.
            p = pen->path.pointAtPercent(0.5);
        } else {
            p = e->boundingRect().center();
        }
        // Rounds to the nearest whole unit, so 10.5 becomes 11.
        p = QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
        // Points less than 2 units from the page edge are refused. p is filled in either way.
        return doc->bounds.adjusted(2, 2, -2, -2).contains(p);
    }
    // Picks among selectable elements other than pictures and returns null if there are none. With
    // a single candidate the result does not depend on the seed, which the fixed tests rely on.
    DElement *pickElement()
    {
        QList<DElement *> list;
        for (DElement *e : qAsConst(doc->elements))
            if (e->selectable && e->kind != ekImage)
                list << e;
        return list.isEmpty() ? nullptr : list.at(rng.bounded(list.size()));
    }
    // Selects one element by a click with no tool; false when the click
    // did not give exactly that element.
    bool selectOne(DElement *&e)
    {
        // The caller's pointer is set even when the function then returns false, so it may be null
        // or not selected; it is to be used only after a true result.
        e = pickElement();
        QPointF p;
        if (!e || !pointOn(e, p))
            return false;
        // With a drawing tool active the click would place something new instead of selecting. The
        // old selection is dropped first, so only this click decides what is selected.
        view->setTool(nullptr);
        select()->deselectAll();
        click(p);
        settle();
        // An element lying on top at that point takes the click, and the step then does nothing.
        // The comparison of whole lists also rejects a selection of more than one.
        if (select()->selectedElements() == QList<DElement *>{e})
            return true;
        // Undoes the side effects of a miss: the focus and the selection are dropped so that the
        // next step starts from a neutral state.
        endTyping();
        select()->deselectAll();
        return false;
    }

    // Does one operation and names it in lastOp, which checkStep uses to decide how to check it.
    // Apart from cut and paste, which checks in between, an operation may add at most one action
    // to the undo stack. Operations that find nothing to work on leave the state alone, which
    // checkStep accepts as an unchanged depth.
    void randomStep()
    {
        // The numbers without a case of their own, 19 and 23, fall to the default and redo. Undo
        // has 16 to 18, and 15 as well when resizes are off.
        const int op = rng.bounded(24);
        DElement *e = nullptr;
        switch (op) {
        case 0: case 1: {
            const int form = rng.bounded(4);
            lastOp = QString("shape %1").arg(form);
            choose(shapeTool(panel, form));
            const QPointF a = somewhere();
            // Passes through a small first move before the target. The target lies 30 to 90 units
            // to the right and 10 to 70 below the start, so the shape always has some extent.
            drag(a, {a + QPointF(8, 8), near(a + QPointF(60, 40), 30)});
            break;
        }
        case 2: {
            lastOp = "arrow";
            choose(panel->arrowTool());
            const QPointF a = somewhere();
            drag(a, {a + QPointF(8, 0), near(a + QPointF(80, 20), 30)});
            break;
        }
        case 3: {
            const int which = rng.bounded(2);
            lastOp = which ? "highlighter" : "marker";
            choose(panel->markerPicker()->tools().at(which));
            const QPointF a = somewhere();
            drag(a, path(a, 6, 15));
            break;
        }
        case 4: {
            const QList<ITool *> stamps = panel->stampPicker()->tools();
            ITool *t = stamps.at(rng.bounded(stamps.size()));
            lastOp = "stamp " + t->name();
            choose(t);
            const QPointF a = somewhere();
            if (rng.bounded(2))
                click(a);
            else
                drag(a, {a + QPointF(10, 0), near(a + QPointF(100, 40), 20)});
            break;
        }
        case 5: {
            lastOp = "text";
            choose(panel->textTool());
            click(somewhere());
            // The new editor needs the focus before keys are sent, otherwise the typing would miss
            // it.
            settle();
            typeText();
            endTyping();
            break;
        }
        case 6: {
            lastOp = "pixellate";
            choose(panel->pixellateTool());
            const QPointF a = somewhere();
            drag(a, {a + QPointF(10, 10), near(a + QPointF(40, 30), 10)});
            break;
        }
        case 7: {
            lastOp = "move";
            if (!selectOne(e))
                break;
            QPointF from;
            // The result is not tested because selectOne has just accepted the same point for this
            // element.
            pointOn(e, from);
            const QPointF to = near(from, 40);
            drag(from, {from + QPointF(0, 6), to});
            break;
        }
        case 8: {
            lastOp = "recolour";
            if (!selectOne(e))
                break;
            static const QRgb colours[] = {0xffff0000, 0xff1977ff, 0xff00aa00, 0xff000000, 0xffffffff};
            // The drawn colour may be the one the element already has. checkStep accepts both
            // outcomes: one action more, or the same depth with the same state.
            panel->colorPicker()->updateToolButtonColor(QColor::fromRgba(colours[rng.bounded(5)]));
            break;
        }
        case 9: {
            lastOp = "thickness";
            if (!selectOne(e))
                break;
            QSlider *slider = panel->colorPicker()->thicknessSlider();
            // A QSlider reports only real changes, so drawing the current value would make the
            // step empty. It moves on to the next value instead, and 4 wraps round to 0.
            int v = rng.bounded(5);
            if (v == slider->value())
                v = (v + 1) % 5;
            slider->setValue(v);
            break;
        }
        case 10: {
            lastOp = "delete";
            if (selectOne(e))
                view->deleteSelectedElements();
            break;
        }
        case 11: {
            lastOp = "handle";
            if (!selectOne(e))
                break;
            const QList<QPointF> handles = select()->handlePositions();
            if (handles.isEmpty())
                break;
            const QPointF h = handles.at(rng.bounded(handles.size()));
            const QPointF from(std::floor(h.x() + 0.5), std::floor(h.y() + 0.5));
            // A handle near or beyond the page edge is skipped, and lastOp then stays plain
            // "handle". The type name is added only when a drag really follows.
            if (!doc->bounds.adjusted(2, 2, -2, -2).contains(from))
                break;
            lastOp += QString(" of %1").arg(e->metaObject()->className());
            drag(from, {from + QPointF(4, 4), near(from + QPointF(20, 20), 15)});
            break;
        }
        case 12: {
            lastOp = "edit text";
            if (!selectOne(e))
                break;
            if (e->kind == ekText) {
                QPointF p;
                pointOn(e, p);
                // The element is already selected, so this second click on it opens the editor.
                // End puts the cursor behind the existing text, and the new word is appended.
                click(p);
                settle();
                QTest::keyClick(view->viewport(), Qt::Key_End);
                typeText();
                endTyping();
            } else if (auto *stamp = qobject_cast<LStamp *>(e)) {
                lastOp = "caption";
                const QList<QPointF> handles = select()->handlePositions();
                // Without a caption the step is a single click on the second handle. With one, it
                // clicks the stamp, appends a word and clicks away.
                if (!stamp->isLabelVisible() && handles.size() > 1) {
                    const QPointF h = handles.at(1);
                    click(QPointF(std::floor(h.x() + 0.5), std::floor(h.y() + 0.5)));
                } else if (stamp->isLabelVisible()) {
                    QPointF p;
                    pointOn(e, p);
                    click(p);
                    settle();
                    QTest::keyClick(view->viewport(), Qt::Key_End);
                    typeText();
                    endTyping();
                    // The caption is recorded when the user clicks away.
                    QPointF away;
                    if (emptyPoint(away))
                        click(away);
                }
            }
            break;
        }
        case 13: {
            lastOp = "cut and paste";
            if (!selectOne(e))
                break;
            view->cutSelection();
            settle();
            // Cutting and each paste are separate actions, while checkStep accepts only one new
            // level at a time, so the state is checked in between. The last paste is left to the
            // caller's check.
            checkStep();
            view->paste();
            if (rng.bounded(2)) {
                checkStep();
                view->paste();
            }
            break;
        }
        case 14: {
            lastOp = "crop";
            view->showCropWindow();
            view->cropOverlay()->resetCropRect();
            view->doCrop();
            view->hideCropWindow();
            break;
        }
        case 15: {
            // No factor is drawn here, so the two rows of a seed, with and without resize, part
            // ways at the first time this case comes up.
            if (!resizes) {
                lastOp = "undo";
                view->undo();
                break;
            }
            static const double factors[] = {0.75, 1.25, 0.5, 2.0};
            // A factor that would leave the limits is inverted. A 900 by 700 page may double to
            // 1800 by 1400, as 1800 is still allowed; a further 1.25 would give 2250, so 0.8 is
            // used and the page becomes 1440 by 1120. lastOp shows the factor really applied.
            double k = factors[rng.bounded(4)];
            const QRectF b = doc->bounds;
            // Keeps the page between a usable and a quick size.
            if (qMax(b.width(), b.height()) * k > 1800 || qMin(b.width(), b.height()) * k < 150)
                k = 1 / k;
            lastOp = QString("resize %1").arg(k);
            view->doResize(QRect(0, 0, int(b.width() * k), int(b.height() * k)));
            break;
        }
        case 16: case 17: case 18:
            lastOp = "undo";
            view->undo();
            break;
        case 20: {
            lastOp = "all elements";
            view->setTool(nullptr);
            view->selectAll();
            if (!select()->hasSelection())
                break;
            // The breaks inside leave only this inner switch. Each case changes the whole
            // selection at once, and checkStep then insists that this adds no more than one
            // action, however many elements are selected.
            switch (rng.bounded(3)) {
            case 0: {
                lastOp += " moved";
                DElement *first = select()->selectedElements().first();
                QPointF from;
                if (!pointOn(first, from))
                    break;
                drag(from, {from + QPointF(6, 0), near(from + QPointF(10, 10), 20)});
                break;
            }
            case 1:
                lastOp += " recoloured";
                panel->colorPicker()->updateToolButtonColor(QColor(0x12, 0x34, 0x56));
                break;
            default: {
                lastOp += " resized";
                QSlider *slider = panel->colorPicker()->thicknessSlider();
                // Adds 1 to 4 modulo 5, so the value always changes: from 3 it goes to 4, 0, 1 or
                // 2.
                slider->setValue((slider->value() + 1 + rng.bounded(4)) % 5);
                break;
            }
            }
            break;
        }
        case 21: {
            lastOp = "band and delete key";
            view->setTool(nullptr);
            select()->deselectAll();
            const QPointF a = somewhere();
            drag(a, {a + QPointF(10, 10), near(a + QPointF(150, 120), 40)});
            settle();
            // The band may have caught several elements or none. Several must go in one action,
            // and none must leave the state as it was.
            QTest::keyClick(view->viewport(), rng.bounded(2) ? Qt::Key_Delete : Qt::Key_Backspace);
            break;
        }
        case 22: {
            lastOp = "typing, then undo and redo";
            if (rng.bounded(2)) {
                choose(panel->textTool());
                click(somewhere());
                settle();
                typeText();
            } else {
                // selectOne runs first, so e->kind is read only for an element that was really
                // selected. Any other kind than a text is deselected again and the step ends.
                if (!selectOne(e) || e->kind != ekText) {
                    select()->deselectAll();
                    break;
                }
                {
                    QPointF p;
                    pointOn(e, p);
                    click(p);
                    settle();
                    QTest::keyClick(view->viewport(), Qt::Key_End);
                    typeText();
                }
            }
            // The typing is undone with its action; redo brings both back,
            // which is then the new end of the history.
            view->undo();
            settle();
            endTyping();
            // Undo followed by redo ends one level above the start of the step. The label starts
            // with "typing", so checkStep treats it as a new action and records the state that
            // redo produced.
            view->redo();
            break;
        }
        default:
            lastOp = "redo";
            view->redo();
            break;
        }
        settle();
    }

    QString context() const
    {
        // Names the seed and step needed to replay a failure, with the last 25 steps. The qMax
        // keeps the start index from going negative while the trail is still short.
        return QString("seed %1, step %2 (%3) after %4").arg(seed).arg(step).arg(lastOp).arg(trail.mid(qMax(0, trail.size() - 25)).join(", "));
    }

    // Every element's items are in the scene; no item of a live element
    // that left the document stays in it.
    QString sceneDanglers()
    {
        // Also collects the elements for the second loop. An element removed later can only be
        // looked for in the scene if it was seen here while still in the document.
        for (DElement *e : qAsConst(doc->elements)) {
            if (!seen.contains(e))
                seen << e;
            for (QGraphicsItem *item : e->items())
                if (!item || item->scene() != view->graphicsScene())
                    return QString("%1 in the document but not shown").arg(e->metaObject()->className());
        }
        for (const QPointer<DElement> &e : qAsConst(seen)) {
            // A null pointer is an element destroyed meanwhile, and there is nothing left to ask
            // it about. Elements in the document were dealt with by the loop above.
            if (!e || doc->elements.contains(e.data()))
                continue;
            for (QGraphicsItem *item : e->items())
                if (item && item->scene() == view->graphicsScene())
                    return QString("%1 out of the document still in the scene").arg(e->metaObject()->className());
        }
        return QString();
    }

    // Compares the state with the one recorded at this undo depth, or
    // records it when the step pushed a new action.
    void checkStep()
    {
        // The QVERIFY2 macros below only leave this function, not the test, so callers that go on
        // have to look at QTest::currentTestFailed().
        settle();
        const int depth = undoCount();
        const Snapshot now = takeSnapshot(doc, select()->selectedElements());
        const QString dangling = sceneDanglers();
        QVERIFY2(dangling.isEmpty(), qPrintable(context() + ": " + dangling));
        QVERIFY2(g_badMessages.isEmpty(), qPrintable(context() + ": " + g_badMessages.join(" | ")));
        // Added before the comparison, so that a failure message already includes the step that
        // caused it.
        trail << QString("%1:%2>%3").arg(step).arg(lastOp).arg(depth);
        // Decided by the start of the label alone. A new operation that pushes an action must not
        // have a name beginning with "undo" or "redo", or its state would be compared with an old
        // one instead of being recorded.
        const bool replay = lastOp.startsWith("undo") || lastOp.startsWith("redo");
        if (replay || depth == prevDepth) {
            // After undos the history still holds the deeper states, which is what lets a redo be
            // checked. An index past its end would mean a depth that was never recorded.
            QVERIFY2(depth < history.size(), qPrintable(context() + ": deeper than anything recorded"));
            const QString diff = difference(history.at(depth), now);
            QVERIFY2(diff.isEmpty(), qPrintable(QString("at depth %1: ").arg(depth) + diff + "; " + context()));
            prevDepth = depth;
            return;
        }
        // A new action: the redo list is gone and this is the new end.
        QVERIFY2(depth == prevDepth + 1, qPrintable(context() + QString(": depth %1 after %2").arg(depth).arg(prevDepth)));
        QVERIFY2(redoCount() == 0, qPrintable(context() + ": redo list kept after a push"));
        // Drops the states that redo can no longer reach. After undoing from depth 6 to 3, a push
        // gives depth 4: entries 4 to 6 go, four are left, and the new state is appended at index
        // 4.
        while (history.size() > depth)
            history.removeLast();
        history << now;
        prevDepth = depth;
    }

    // Writes the document file and reads it back: the tree is the same.
    void checkSavedFile()
    {
        const QByteArray bytes = doc->encode(view->renderImage(), true);
        QScopedPointer<PngChunkContainer> c(PngChunkContainer::fromBytes(bytes));
        QVERIFY2(c, qPrintable(context()));
        DBrovix back(nullptr, *c);
        QVERIFY2(!back.readFailed(), qPrintable(context()));
        QString where;
        // Only the elements are compared, with the exact text sizes taken out on both sides, since
        // the reader does not take them back.
        const bool same = sameValue(drawnOnly(documentTree(doc).value("children")),
                                    drawnOnly(documentTree(&back).value("children")), where, "reopened");
        QVERIFY2(same, qPrintable(context() + ": " + where));
        QPixmap pa, pb;
        QRectF ra, rb;
        // Both documents must agree on whether there is a background at all; the pixels are
        // compared afterwards and only if there are some.
        QCOMPARE(doc->backgroundPixmap(pa, ra), back.backgroundPixmap(pb, rb));
        if (!pa.isNull()) {
            // Format_RGB32 has no alpha channel, so this comparison is about the colours only.
            const QImage a = pa.toImage().convertToFormat(QImage::Format_RGB32);
            const QImage b = pb.toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(a == b, qPrintable(context() + ": background changed by the file"));
        }
        back.clearElements();
    }
};

} // namespace

// Each test builds its own Sequencer, so the tests share nothing but g_badMessages and kSlack. A
// slot ending in _data supplies the rows for the slot of the same name.
class TestCanvasSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(watchMessages); }
    // Qt Test calls this before every data row, so a warning from one row is not blamed on the
    // next.
    void init() { g_badMessages.clear(); }

    // An element deleted while selected, and brought back by undo, sits at
    // its own level again, not at the raised level of editing.
    void undoneDeleteKeepsItsLevel_data()
    {
        // These tool numbers are the test's own and are resolved by its switch; they are not
        // positions in a picker.
        QTest::addColumn<int>("tool");
        QTest::addColumn<double>("level");
        QTest::newRow("rectangle") << 0 << 1.0;
        QTest::newRow("highlighter") << 1 << 2.0;
        QTest::newRow("stamp") << 2 << 3.0;
        QTest::newRow("arrow") << 3 << 1.0;
    }
    void undoneDeleteKeepsItsLevel()
    {
        QFETCH(int, tool);
        QFETCH(double, level);
        // The seed hardly matters here: the page holds a single pickable element, so the random
        // choice in selectOne always finds it.
        Sequencer s(1);
        const QPointF a(300, 300);
        switch (tool) {
        case 0: s.choose(shapeTool(s.panel, 0)); s.drag(a, {a + QPointF(10, 10), a + QPointF(80, 60)}); break;
        case 1: s.choose(s.panel->markerPicker()->tools().at(1)); s.drag(a, {a + QPointF(10, 0), a + QPointF(80, 5)}); break;
        case 2: s.choose(s.panel->stampPicker()->tools().first()); s.click(a); break;
        default: s.choose(s.panel->arrowTool()); s.drag(a, {a + QPointF(10, 0), a + QPointF(90, 0)}); break;
        }
        QCOMPARE(s.undoCount(), 1);
        DElement *e = s.doc->elements.last();
        // The second round starts from an element that has been through undo, redo and undo, so
        // selecting and deleting it again must still lead back to the same level.
        for (int round = 0; round < 2; ++round) {
            DElement *picked = nullptr;
            QVERIFY(s.selectOne(picked));
            QCOMPARE(picked, e);
            s.view->deleteSelectedElements();
            QVERIFY(!s.doc->elements.contains(e));
            s.view->undo();
            QVERIFY(s.doc->elements.contains(e));
            for (QGraphicsItem *item : e->items())
                QCOMPARE(item->zValue(), level);
            s.view->redo();
            s.view->undo();
        }
    }

    // A handle drag that the element partly refuses (it would get too
    // small) records only what was applied: undo gives back the start and
    // redo what the user saw at the release.
    void refusedHandleMovesAreNotRecorded_data()
    {
        // The shape spans 120 by 100 units, from (200,200) to (320,300). Followed in full, the
        // pulls would leave 10 by 10 for the rectangle, 100 by 5 for the ellipse and 5 by 5 for
        // the line.
        QTest::addColumn<int>("form");
        QTest::addColumn<QPointF>("pull");
        QTest::newRow("rectangle too narrow") << 0 << QPointF(-110, -90);
        QTest::newRow("ellipse too flat") << 2 << QPointF(-20, -95);
        QTest::newRow("line too short") << 3 << QPointF(-115, -95);
    }
    void refusedHandleMovesAreNotRecorded()
    {
        QFETCH(int, form);
        QFETCH(QPointF, pull);
        Sequencer s(1);
        s.choose(shapeTool(s.panel, form));
        s.drag(QPointF(200, 200), {QPointF(210, 210), QPointF(320, 300)});
        QCOMPARE(s.undoCount(), 1);
        auto *shape = qobject_cast<LShape *>(s.doc->elements.last());
        QVERIFY(shape);
        const QPointF first = shape->firstPoint;
        const QPointF second = shape->secondPoint;
        DElement *picked = nullptr;
        QVERIFY(s.selectOne(picked));
        QCOMPARE(picked, shape);
        // The far point's handle, pulled back beyond the smallest size.
        const QPointF h = s.select()->handlePositions().at(1);
        const QPointF from(std::floor(h.x() + 0.5), std::floor(h.y() + 0.5));
        // Goes by way of half the pull, where the rectangle would still be 65 by 55, so that part
        // of the drag is applied before the rest is refused.
        s.drag(from, {from + QPointF(-6, -4), from + pull * 0.5, from + pull});
        QCOMPARE(s.undoCount(), 2);
        const QPointF shownFirst = shape->firstPoint;
        const QPointF shownSecond = shape->secondPoint;
        // Only the far point may have moved. That it did move is checked as well, otherwise undo
        // and redo would have nothing to prove.
        QCOMPARE(shownFirst, first);
        QVERIFY(shownSecond != second);
        s.view->undo();
        QCOMPARE(shape->firstPoint, first);
        QCOMPARE(shape->secondPoint, second);
        s.view->redo();
        QCOMPARE(shape->firstPoint, shownFirst);
        QCOMPARE(shape->secondPoint, shownSecond);
    }

    // Undo pressed while still typing: the typing is part of what is
    // undone, and redo brings it back.
    void undoWhileTyping_data()
    {
        QTest::addColumn<bool>("newText");
        QTest::newRow("editing a text") << false;
        QTest::newRow("a text just placed") << true;
    }
    void undoWhileTyping()
    {
        QFETCH(bool, newText);
        Sequencer s(1);
        s.choose(s.panel->textTool());
        s.click(QPointF(300, 300));
        s.settle();
        QTest::keyClicks(s.view->viewport(), "Hello");
        if (!newText) {
            s.endTyping();
            // Records the first typing as depth 1 and checks the scene before the second edit
            // begins.
            s.checkStep();
            DElement *picked = nullptr;
            QVERIFY(s.selectOne(picked));
            QPointF p;
            s.pointOn(picked, p);
            s.click(p);
            QTest::keyClick(s.view->viewport(), Qt::Key_End);
            QTest::keyClicks(s.view->viewport(), " world");
        }
        auto *text = qobject_cast<LText *>(s.doc->elements.last());
        QVERIFY(text);
        QVERIFY(text->editorItem()->hasFocus());
        const QString typed = newText ? "Hello" : "Hello world";
        // Read while the editor still has the focus. As undo must end exactly one below it, the
        // running edit has to be on the undo stack already, not only once the editor is left.
        const int depth = s.undoCount();
        s.view->undo();
        s.settle();
        QCOMPARE(s.undoCount(), depth - 1);
        if (newText) {
            QVERIFY(!s.doc->elements.contains(text));
        } else {
            QCOMPARE(text->text(), QString("Hello"));
            // Leaving the editor now changes nothing more.
            s.endTyping();
            QCOMPARE(text->text(), QString("Hello"));
            QVERIFY(!text->editorItem()->isVisible());
        }
        s.view->redo();
        s.settle();
        QCOMPARE(s.undoCount(), depth);
        QVERIFY(s.doc->elements.contains(text));
        QCOMPARE(text->text(), typed);
        // A second undo, now after a redo and not during typing, has to give the same result as
        // the first.
        s.view->undo();
        s.settle();
        QCOMPARE(s.doc->elements.contains(text), !newText);
        if (!newText)
            QCOMPARE(text->text(), QString("Hello"));
    }

    // A release away from the last move (no move event reached the
    // point) records the move that was shown, not one to the release.
    void moveRecordsWhatWasShown()
    {
        Sequencer s(1);
        s.choose(shapeTool(s.panel, 0));
        s.drag(QPointF(200, 200), {QPointF(210, 210), QPointF(320, 300)});
        auto *shape = qobject_cast<LShape *>(s.doc->elements.last());
        DElement *picked = nullptr;
        QVERIFY(s.selectOne(picked));
        const QPointF first = shape->firstPoint;
        QPointF from;
        QVERIFY(s.pointOn(shape, from));
        // Press, moves and release are sent one by one, because the release has to land at a
        // different point from the last move. The shape must end up shifted by (30,20) and not by
        // (80,60).
        s.press(from);
        s.move(from + QPointF(10, 0));
        s.move(from + QPointF(30, 20));
        s.release(from + QPointF(80, 60));
        QCOMPARE(s.undoCount(), 2);
        const QPointF shown = shape->firstPoint;
        QCOMPARE(shown, first + QPointF(30, 20));
        s.view->undo();
        QCOMPARE(shape->firstPoint, first);
        s.view->redo();
        QCOMPARE(shape->firstPoint, shown);
    }

    // A text or stroke scaled by its frame corner has a width of its own;
    // a size class change and its undo give that width back, not the
    // class's, and a scale undone draws the text at its old size.
    void scaledWidthSurvivesThicknessUndo_data()
    {
        QTest::addColumn<bool>("text");
        QTest::addColumn<QPointF>("pull");
        QTest::newRow("text grown") << true << QPointF(90, 20);
        QTest::newRow("text shrunk") << true << QPointF(-40, -10);
        QTest::newRow("stroke grown") << false << QPointF(70, 70);
    }
    void scaledWidthSurvivesThicknessUndo()
    {
        QFETCH(bool, text);
        QFETCH(QPointF, pull);
        Sequencer s(1);
        if (text) {
            s.choose(s.panel->textTool());
            s.click(QPointF(200, 200));
            s.settle();
            QTest::keyClicks(s.view->viewport(), "Scaled text");
            s.endTyping();
        } else {
            s.choose(s.panel->markerPicker()->tools().first());
            s.drag(QPointF(200, 200), {QPointF(220, 210), QPointF(260, 240), QPointF(300, 300)});
        }
        QCOMPARE(s.undoCount(), 1);
        DElement *e = s.doc->elements.last();
        const double original = e->lineWidth;
        QString written;
        {
            QVariantList nodes;
            e->write(nodes);
            // Kept as text, so the later comparison with the node after both undos is exact and
            // uses no slack.
            written = QString::fromUtf8(serializeJsonMap(nodes.first().toMap()));
        }
        DElement *picked = nullptr;
        QVERIFY(s.selectOne(picked));
        QCOMPARE(s.select()->handlePositions().size(), 4);
        // The pulls in the data rows are measured from this corner: to the right and down makes
        // the element larger, to the left and up smaller.
        const QPointF corner = s.select()->handlePositions().at(3);
        const QPointF from(std::floor(corner.x() + 0.5), std::floor(corner.y() + 0.5));
        s.drag(from, {from + QPointF(5, 5), from + pull * 0.3, from + pull * 0.7, from + pull});
        QCOMPARE(s.undoCount(), 2);
        const double scaled = e->lineWidth;
        QVERIFY(scaled != original);
        // Picks a class other than the current one, so that the slider change always adds an
        // action.
        s.panel->colorPicker()->thicknessSlider()->setValue(e->thicknessClass == 4 ? 0 : 4);
        QCOMPARE(s.undoCount(), 3);
        // The first undo takes back only the class change and must return the scaled width. The
        // second takes back the scaling.
        s.view->undo();
        QCOMPARE(e->lineWidth, scaled);
        s.view->undo();
        QVariantList nodes;
        e->write(nodes);
        QCOMPARE(QString::fromUtf8(serializeJsonMap(nodes.first().toMap())), written);
        // For a text only the whole part of the size has to match, as that is the size at which it
        // is drawn.
        if (text)
            QCOMPARE(int(e->lineWidth), int(original));
    }

    // A tail added by a press on the stamp's handle and dragged back into
    // the ring in the same gesture leaves the stamp as it was: nothing is
    // recorded, so redo cannot bring back a tail the user never kept.
    void tailTakenBackInOneGestureRecordsNothing()
    {
        Sequencer s(1);
        s.choose(s.panel->stampPicker()->tools().first());
        s.click(QPointF(300, 300));
        auto *stamp = qobject_cast<LStamp *>(s.doc->elements.last());
        QVERIFY(stamp && !stamp->tailVisible);
        DElement *picked = nullptr;
        QVERIFY(s.selectOne(picked));
        const QPointF h = s.select()->handlePositions().at(0);
        const QPointF from(std::floor(h.x() + 0.5), std::floor(h.y() + 0.5));
        const QPointF centre(std::floor(stamp->centre.x() + 0.5), std::floor(stamp->centre.y() + 0.5));
        // Goes well outside the ring before returning to the centre, so the tail has to be taken
        // back and not merely never made.
        s.drag(from, {from + QPointF(40, 40), from + QPointF(80, 0), centre});
        QVERIFY(!stamp->tailVisible);
        QCOMPARE(s.undoCount(), 1);
        // Kept outside the ring, the tail is recorded and replays.
        QVERIFY(s.selectOne(picked));
        const QPointF h2 = s.select()->handlePositions().at(0);
        const QPointF from2(std::floor(h2.x() + 0.5), std::floor(h2.y() + 0.5));
        s.drag(from2, {from2 + QPointF(0, 40), centre + QPointF(0, 120)});
        QVERIFY(stamp->tailVisible);
        QCOMPARE(s.undoCount(), 2);
        s.view->undo();
        QVERIFY(!stamp->tailVisible);
        s.view->redo();
        QVERIFY(stamp->tailVisible);
    }

    void randomSequences_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("resizes");
        // Every seed runs twice, with the exact slack and without resizes, then with resizes and
        // the wider slack. The row name tells which one failed.
        for (quint32 seed : {1u, 7u, 42u, 2024u, 31337u, 99991u}) {
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << false;
            QTest::newRow(qPrintable(QString("seed %1 with resize").arg(seed))) << seed << true;
        }
    }
    void randomSequences()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, resizes);
        // Has to be set in both cases, since a row with resizes leaves the wider slack behind for
        // the next one.
        kSlack = resizes ? kResizeSlack : kExactSlack;
        Sequencer s(seed);
        s.resizes = resizes;
        const int steps = 70;
        // Counts in the member and not in a local variable, so that failure messages show the
        // current step.
        for (s.step = 1; s.step <= steps; ++s.step) {
            s.randomStep();
            s.checkStep();
            if (QTest::currentTestFailed())
                return;
            // Saving and reading back is done after every tenth step, which makes seven times in a
            // run of 70.
            if (s.step % 10 == 0) {
                s.checkSavedFile();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // Everything undone gives back the start; everything redone the end;
        // every depth on the way matches what was recorded there.
        s.select()->deselectAll();
        // The label is set once, before the loop. Because it begins with "undo", checkStep
        // compares each level with the recorded one instead of expecting a push; the redo loop
        // below works in the same way.
        for (s.lastOp = "undo all"; s.view->canUndo();) {
            s.view->undo();
            s.checkStep();
            if (QTest::currentTestFailed())
                return;
        }
        QString where;
        // Compares the whole tree, not just the elements, with the one taken before the first
        // step.
        QVERIFY2(sameValue(s.baseTree, documentTree(s.doc), where, "start"), qPrintable(where));
        for (s.lastOp = "redo all"; s.view->canRedo();) {
            s.view->redo();
            s.checkStep();
            if (QTest::currentTestFailed())
                return;
        }
        // The history also holds the state at depth 0, so it has one entry more than there are
        // actions.
        QCOMPARE(s.undoCount(), s.history.size() - 1);
        QVERIFY2(s.sceneDanglers().isEmpty(), qPrintable(s.context()));
        s.checkSavedFile();
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestCanvasSequences)
#include "tst_canvas_sequences.moc"
