/*
 * Checks the undo machinery of the drawing document piece by piece: the stack, the actions put on
 * it, the clipboard and the base class of the elements. Probe records the calls an action makes on
 * an element and Named logs what the stack does to an action; both count themselves in g_alive,
 * which is how a test learns who deleted what. Pushing an action does not run it, so a test makes
 * the change by hand or calls redo() itself before it relies on undo(). Ownership moves with the
 * applied state of an action, and several tests end by counting what is still alive.
 */
#include "docfixtures.h"

#include "document/actcreate.h"
#include "document/actcrop.h"
#include "document/actedit.h"
#include "document/actremove.h"
#include "document/actresize.h"
#include "document/aundostack.h"
#include "document/dclipboard.h"
#include "elements/bxstamptextitem.h"

#include <QGraphicsScene>
#include <QGraphicsRectItem>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Probes and Named actions constructed and not yet destroyed. Both types share this one counter,
// so a test that compares it must use one of them only, or reckon with the sum.
int g_alive = 0;

// A minimal element that records what is done to it.
class Probe : public DElement
{
    Q_OBJECT
public:
    // The stroke can be chosen because zValues() checks that the stacking level depends on its
    // alpha as well as on the kind.
    explicit Probe(int kind = ekRectangle, QColor stroke = Qt::red)
        : DElement(kind, 4, stroke, QColor()), item(new QGraphicsRectItem(0, 0, 10, 10))
    {
        ++g_alive;
    }
    // Deletes the graphics item as well. A QGraphicsItem leaves its scene when it is destroyed, so
    // a probe may be deleted while it is still shown, as happens at the end of createUndoRedo().
    ~Probe() override
    {
        --g_alive;
        delete item;
    }
    QList<QGraphicsItem*> items() const override { return {item}; }
    QRectF boundingRect() const override { return QRectF(pos, QSizeF(10, 10)); }
    // Carries over kind, stroke and position, while the recorded scales, handles and picture start
    // empty. The clipboard test depends on the position, and each clone raises g_alive through the
    // constructor.
    DElement* clone() const override
    {
        auto* p = new Probe(kind, strokeColor);
        p->pos = pos;
        return p;
    }
    // Adds up instead of storing, so one call too many or too few shows in the final position.
    void translate(const QPointF& offset) override { pos += offset; }
    // Only notes the factors and leaves the position alone, so a test can compare exactly what an
    // action worked out and in which order.
    void scale(float sx, float sy) override { scales << QPointF(sx, sy); }
    void rotateBy(double degrees) override { rotation += degrees; }
    void scaleAboutCenter(float, float) override {}
    // Changes the picked colour but not strokeColor, which keeps its value from the constructor.
    // Tests of the stroke colour therefore need real elements.
    void setColor(const QColor& color) override { pickedColor = color; }
    void moveHandle(int handle, const QPointF& delta) override { handles << qMakePair(handle, delta); }
    void setPixmap(const QPixmap& p) override { picture = p; }

    QGraphicsRectItem* item;
    QPointF pos;
    QList<QPointF> scales;
    QList<QPair<int, QPointF>> handles;
    QPixmap picture;
};

// An action without any effect of its own that writes each call and its own deletion to a log. The
// destructor writes too, so the log must outlive the action; the tests declare it before the
// stack, which is then destroyed first.
class Named : public AAction
{
public:
    explicit Named(QStringList* log, QString n) : log(log), n(std::move(n)) { ++g_alive; }
    ~Named() override
    {
        --g_alive;
        *log << "delete " + n;
    }
    // Document and scene are ignored, which is why the stack tests can pass null for both.
    void redo(DBrovix*, QGraphicsScene*) override { *log << "redo " + n; }
    void undo(DBrovix*, QGraphicsScene*) override { *log << "undo " + n; }
    QStringList* log;
    QString n;
};

// Lists the first argument of each recorded emission in order, so that one comparison checks both
// how often a signal came and with which values. The signal must have at least one argument, since
// first() needs an entry.
QList<bool> bools(const QSignalSpy& spy)
{
    QList<bool> out;
    for (const QList<QVariant>& args : spy)
        out << args.first().toBool();
    return out;
}

} // namespace

class TestDocumentUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void stackSignalsAndOrder();
    void pushDropsRedo();
    void clearDeletesAll();
    void noLimit();
    void createUndoRedo();
    void createOwnership();
    void removeOwnershipAndOrder();
    void createTypes();
    void editMoveRotateHandles();
    void editGeometry();
    void editThickness();
    void editColourKeepsHighlighterAlpha();
    void editText();
    void editPixmap();
    void editUnknownType_data();
    void editUnknownType();
    void cropUndo();
    void resizeUndo();
    void resizeZeroSides();
    void clipboard();
    void elementBase();
    void zValues_data();
    void zValues();
    void scalePoints();
    void contrast_data();
    void contrast();

private:
    // One instance serves all tests of this class; init() does not renew it.
    RecordingHost host;
};

// QtTest calls this before each test function and each data row, so objects leaked by one test do
// not shift the count of the next.
void TestDocumentUndo::init()
{
    g_alive = 0;
}

// undo() and redo() return the action they ran, or null when there is none, and on an empty stack
// they send no signal. A step reports its state even if that did not change: after B is undone,
// undoEnabled says true again because A is still left.
void TestDocumentUndo::stackSignalsAndOrder()
{
    QStringList log;
    AUndoStack stack;
    QSignalSpy undoSpy(&stack, &AUndoStack::undoEnabled);
    QSignalSpy redoSpy(&stack, &AUndoStack::redoEnabled);
    QVERIFY(!stack.undo(nullptr, nullptr));
    QVERIFY(!stack.redo(nullptr, nullptr));
    QCOMPARE(undoSpy.count() + redoSpy.count(), 0);
    auto* a = new Named(&log, "A");
    auto* b = new Named(&log, "B");
    stack.push(a);
    stack.push(b);
    QVERIFY(log.isEmpty()); // a push never redoes
    // Forgets what the two pushes sent, so the comparisons below see only the signals of undo and
    // redo.
    undoSpy.clear();
    redoSpy.clear();
    QCOMPARE(stack.undo(nullptr, nullptr), b);
    QCOMPARE(bools(redoSpy), QList<bool>{true});
    QCOMPARE(bools(undoSpy), QList<bool>{true});
    QCOMPARE(stack.undo(nullptr, nullptr), a);
    QCOMPARE(bools(undoSpy), QList<bool>({true, false}));
    // With both actions undone a further call gives null and leaves the stack as it was: the next
    // redo still starts with A.
    QVERIFY(!stack.undo(nullptr, nullptr));
    undoSpy.clear();
    redoSpy.clear();
    QCOMPARE(stack.redo(nullptr, nullptr), a);
    QCOMPARE(bools(undoSpy), QList<bool>{true});
    QCOMPARE(bools(redoSpy), QList<bool>{true});
    QCOMPARE(stack.redo(nullptr, nullptr), b);
    QCOMPARE(bools(redoSpy), QList<bool>({true, false}));
    QCOMPARE(log, QStringList({"undo B", "undo A", "redo A", "redo B"}));
}

// A push while something can be redone deletes the undone actions. The log proves that A is gone
// by the time push() returns, and that B was neither run nor undone.
void TestDocumentUndo::pushDropsRedo()
{
    QStringList log;
    AUndoStack stack;
    stack.push(new Named(&log, "A"));
    stack.undo(nullptr, nullptr);
    // Made after the undo, so the list holds only the one false that the push sends.
    QSignalSpy redoSpy(&stack, &AUndoStack::redoEnabled);
    stack.push(new Named(&log, "B"));
    QCOMPARE(log, QStringList({"undo A", "delete A"}));
    QCOMPARE(bools(redoSpy), QList<bool>{false});
    QVERIFY(!stack.redo(nullptr, nullptr));
    QVERIFY(!stack.canRedo());
}

// With B undone, one action waits on each side of the stack and clear() has to delete both. C is
// pushed afterwards so that leaving the inner scope also tests the destructor of the stack.
void TestDocumentUndo::clearDeletesAll()
{
    QStringList log;
    {
        AUndoStack stack;
        stack.push(new Named(&log, "A"));
        stack.push(new Named(&log, "B"));
        stack.undo(nullptr, nullptr);
        QSignalSpy undoSpy(&stack, &AUndoStack::undoEnabled);
        QSignalSpy redoSpy(&stack, &AUndoStack::redoEnabled);
        stack.clear();
        QCOMPARE(g_alive, 0);
        QCOMPARE(bools(undoSpy), QList<bool>{false});
        QCOMPARE(bools(redoSpy), QList<bool>{false});
        stack.push(new Named(&log, "C"));
    }
    QCOMPARE(g_alive, 0);
}

// Old steps are not dropped to make room: 1000 pushes leave 1000 steps to undo.
void TestDocumentUndo::noLimit()
{
    QStringList log;
    AUndoStack stack;
    for (int i = 0; i < 1000; ++i)
        stack.push(new Named(&log, QString::number(i)));
    QCOMPARE(stack.undoCount(), 1000);
    stack.clear();
}

void TestDocumentUndo::createUndoRedo()
{
    QGraphicsScene scene;
    DBrovix doc(nullptr, doBlank, nullptr);
    AUndoStack stack;
    auto* p = new Probe;
    // Scene and document get the element by hand because push() does not run the action. A new
    // ActCreate already counts as applied, so the first call that makes sense is undo().
    p->addToScene(&scene);
    doc.addElement(p);
    // Reset here and again after the undo, so that each check proves that the step itself marked
    // the document as changed.
    doc.dirty = false;
    stack.push(new ActCreate(p));
    stack.undo(&doc, &scene);
    QVERIFY(doc.elements.isEmpty());
    QVERIFY(!p->item->scene());
    QVERIFY(doc.dirty);
    doc.dirty = false;
    stack.redo(&doc, &scene);
    QCOMPARE(doc.elements, QList<DElement*>{p});
    QCOMPARE(p->item->scene(), &scene);
    QVERIFY(doc.dirty);
    stack.clear();
    QCOMPARE(g_alive, 1); // applied: the document keeps it
    doc.clearElements();
    QCOMPARE(g_alive, 0);
}

// An undone ActCreate owns its element, since the document has let go of it; an applied one does
// not. The second push drops the first action, the rectangle dies with it, and one probe is left.
void TestDocumentUndo::createOwnership()
{
    QGraphicsScene scene;
    DBrovix doc(nullptr, doBlank, nullptr);
    AUndoStack stack;
    auto* rect = new Probe;
    doc.addElement(rect);
    stack.push(new ActCreate(rect));
    stack.undo(&doc, &scene);
    auto* ellipse = new Probe(ekEllipse);
    doc.addElement(ellipse);
    stack.push(new ActCreate(ellipse)); // drops the undone rectangle, and deletes it
    QCOMPARE(g_alive, 1);
    QCOMPARE(doc.elements, QList<DElement*>{ellipse});
    // The document deletes the ellipse first. The action still on the stack is applied, so clear()
    // must delete the action without deleting the ellipse a second time.
    doc.clearElements();
    stack.clear();
    QCOMPARE(g_alive, 0);
}

// Ownership is the reverse of ActCreate: an applied removal owns its elements, an undone one does
// not. Undo appends the elements at the end and does not restore their old places, so [a, b, c]
// becomes [c] and then [c, a, b].
void TestDocumentUndo::removeOwnershipAndOrder()
{
    QGraphicsScene scene;
    DBrovix doc(nullptr, doBlank, nullptr);
    auto* a = new Probe;
    auto* b = new Probe;
    auto* c = new Probe;
    doc.elements << a << b << c;
    {
        AUndoStack stack;
        auto* remove = new ActRemove(QList<DElement*>{a, b});
        stack.push(remove);
        // The removal is run by the test, as the push has only filed it. Further down redo() comes
        // before the push, which works just as well.
        remove->redo(&doc, &scene);
        QCOMPARE(doc.elements, QList<DElement*>{c});
        stack.undo(&doc, &scene);
        QCOMPARE(doc.elements, QList<DElement*>({c, a, b}));
        stack.clear();
        QCOMPARE(g_alive, 3); // undone removal owns nothing
        auto* again = new ActRemove(a);
        again->redo(&doc, &scene);
        stack.push(again);
    }
    QCOMPARE(g_alive, 2); // the applied removal deleted its element
    QCOMPARE(doc.elements, QList<DElement*>({c, b}));
    doc.clearElements();
}

// The type number follows from the element the action is made for. A single probe gets 21 although
// its kind is a rectangle, as a polygon shape does, and a list gets 20 even when it holds one
// element.
void TestDocumentUndo::createTypes()
{
    QScopedPointer<DElement> arrow(new LArrow(QPointF(0, 0), QPointF(40, 40), 16, Qt::red));
    QScopedPointer<DElement> text(new LText("x", Qt::red, 18, QPointF()));
    QScopedPointer<DElement> stamp(LStamp::createWithoutTail(0, QRectF(0, 0, 50, 50), QString(), 0));
    QScopedPointer<DElement> pen(new LPen({QPointF(0, 0), QPointF(1, 1)}, 4, Qt::red, QColor(), 2));
    const struct
    {
        DElement* e;
        int type;
    } cases[] = {{arrow.data(), 0}, {text.data(), 7}, {stamp.data(), 8}, {pen.data(), 2}};
    for (const auto& c : cases) {
        ActCreate a(c.e);
        QCOMPARE(a.type, c.type);
        // An applied action leaves its element alone when destroyed, so the scoped pointers above
        // remain the only owners.
        a.applied = true;
    }
    for (auto [kind, type] : {std::pair{skRectangle, 3}, {skRoundedRectangle, 4}, {skLine, 1}, {skEllipse, 5}, {skPolygon, 21}}) {
        QScopedPointer<LShape> s(makeShape(kind, {0, 0}, {30, 30}));
        ActCreate a(s.data());
        QCOMPARE(a.type, type);
    }
    Probe probe;
    QCOMPARE(ActCreate(&probe).type, 21);
    QCOMPARE(ActCreate(QList<DElement*>{&probe}).type, 20);
    // A new ActRemove counts as applied and thus owns its element before redo() has ever run. The
    // flag must be taken back before r is destroyed, or its destructor would delete the probe.
    ActRemove r(&probe);
    QVERIFY(r.applied);
    r.applied = false; // the probe lives on the stack
    QCOMPARE(r.type, 9);
    ActEdit e(&probe);
    QCOMPARE(e.name(), QString("Edit"));
}

// These edits store a change, not a former state, and undo applies its opposite. One redo and two
// undos of the move (15, -4) therefore end at 15 - 15 - 15 = -15 and -4 + 4 + 4 = 4, for each of
// the three elements.
void TestDocumentUndo::editMoveRotateHandles()
{
    Probe a, b, c;
    const QList<DElement*> three{&a, &b, &c};
    ActEdit move(three);
    move.setMove(QPointF(15, -4));
    QCOMPARE(move.type, 10);
    move.redo(nullptr, nullptr);
    move.undo(nullptr, nullptr);
    move.undo(nullptr, nullptr);
    for (Probe* p : {&a, &b, &c})
        QCOMPARE(p->pos, QPointF(-15, 4));
    ActEdit rot(&a);
    rot.setRotate(30);
    rot.redo(nullptr, nullptr);
    QCOMPARE(a.rotation, 30.0);
    rot.undo(nullptr, nullptr);
    QCOMPARE(a.rotation, 0.0);
    ActEdit handle(&a);
    // Undo addresses the same handle with the negated offset, so the probe records (2, (3, 4)) and
    // then (2, (-3, -4)).
    handle.setHandles(2, QPointF(3, 4));
    handle.redo(nullptr, nullptr);
    handle.undo(nullptr, nullptr);
    QCOMPARE(a.handles.size(), 2);
    QCOMPARE(a.handles.at(1).first, 2);
    QCOMPARE(a.handles.at(1).second, QPointF(-3, -4));
}

// The factors are new side over old side: 200 / 100 = 2 for the width and 1 for the unchanged
// height. Undo swaps the two rectangles and gets 100 / 200 = 0.5.
void TestDocumentUndo::editGeometry()
{
    Probe a;
    ActEdit g(&a);
    g.setGeometry(QRectF(0, 0, 100, 50), QRectF(0, 0, 200, 50));
    g.redo(nullptr, nullptr);
    g.undo(nullptr, nullptr);
    QCOMPARE(a.scales, QList<QPointF>({QPointF(2, 1), QPointF(0.5, 1)}));
}

void TestDocumentUndo::editThickness()
{
    QScopedPointer<LShape> s(makeShape(skRectangle, {0, 0}, {50, 50}));
    QScopedPointer<LShape> t(makeShape(skEllipse, {0, 0}, {50, 50}));
    t->setThickness(4);
    ActEdit e(QList<DElement*>{s.data(), t.data()});
    e.setThickness(0);
    // The old classes are on record before redo() has changed anything, one for each element in
    // list order. That lets undo give 2 and 4 back although both shapes were set to 0.
    QCOMPARE(e.oldThicknessClasses, QList<int>({2, 4}));
    e.redo(nullptr, nullptr);
    QCOMPARE(s->thicknessClass, 0);
    QCOMPARE(t->thicknessClass, 0);
    e.undo(nullptr, nullptr);
    QCOMPARE(s->thicknessClass, 2);
    QCOMPARE(t->thicknessClass, 4);
}

// A colour edit changes red, green and blue but leaves each element its own alpha, so the
// highlighter stays translucent and the shape stays opaque. Undo must restore the complete old
// colour.
void TestDocumentUndo::editColourKeepsHighlighterAlpha()
{
    QScopedPointer<LPen> hiliter(new LPen({QPointF(0, 0), QPointF(10, 10)}, 16, QColor(255, 247, 0, 128), QColor(), 2));
    QScopedPointer<LShape> shape(makeShape(skRectangle, {0, 0}, {50, 50}, QColor(255, 0, 0)));
    const QColor hiBefore = hiliter->strokeColor;
    ActEdit e(QList<DElement*>{hiliter.data(), shape.data()});
    // The action is set up while the elements still have their old colours. The change is then
    // made by hand, so the first call on the action is undo().
    e.setColor(QColor(25, 119, 255));
    // The creator keeps each element's alpha when it applies the change.
    QColor translucentBlue(25, 119, 255, hiBefore.alpha());
    hiliter->setColor(translucentBlue);
    shape->setColor(QColor(25, 119, 255));
    e.undo(nullptr, nullptr);
    QCOMPARE(hiliter->strokeColor.rgba(), hiBefore.rgba());
    QCOMPARE(shape->strokeColor.rgb(), QColor(255, 0, 0).rgb());
    e.redo(nullptr, nullptr);
    QCOMPARE(hiliter->strokeColor.alpha(), hiBefore.alpha());
    QCOMPARE(hiliter->strokeColor.rgb(), QColor(25, 119, 255).rgb());
    QCOMPARE(shape->strokeColor.alpha(), 255);
    e.undo(nullptr, nullptr);
    QCOMPARE(hiliter->strokeColor.rgba(), hiBefore.rgba());

    // Redo gives what the creator gave: each element's own alpha, also when
    // the new colour itself is translucent.
    ActEdit t(shape.data());
    // The alpha of 90 is not taken over: after the redo the shape has the new red, green and blue
    // with its own alpha, and its stroke stays at 255.
    t.setColor(QColor(10, 20, 30, 90));
    shape->setColor(QColor(10, 20, 30, shape->pickedColor.alpha()));
    const QRgb applied = shape->pickedColor.rgba();
    t.undo(nullptr, nullptr);
    t.redo(nullptr, nullptr);
    QCOMPARE(shape->pickedColor.rgba(), applied);
    QCOMPARE(shape->strokeColor.alpha(), 255);
}

void TestDocumentUndo::editText()
{
    QScopedPointer<LText> text(new LText("old", Qt::red, 18, QPointF(10, 10)));
    ActEdit e(text.data());
    e.setTextEdit("old", "new");
    QCOMPARE(e.type, 15);
    e.redo(nullptr, nullptr);
    QCOMPARE(text->text(), QString("new"));
    e.undo(nullptr, nullptr);
    QCOMPARE(text->text(), QString("old"));
    QScopedPointer<LStamp> stamp(LStamp::createWithoutTail(2, QRectF(0, 0, 100, 100), QString(), 0));
    ActEdit caption(stamp.data());
    caption.setTextEdit(QString(), "Why?");
    caption.redo(nullptr, nullptr);
    QCOMPARE(stamp->textItem()->trimmedText(), QString("Why?"));
    // The ring: showing the tail and taking it back.
    const QString ring = stamp->ringElementId();
    // showTail() makes the change itself and returns the edit that describes it, so undo() comes
    // first here. No stack takes the edit over, which is why it is deleted below.
    ActEdit* tail = stamp->showTail();
    QVERIFY(tail);
    QCOMPARE(tail->type, 8);
    const QString withTail = stamp->ringElementId();
    QVERIFY(stamp->tailVisible);
    tail->undo(nullptr, nullptr);
    QCOMPARE(stamp->ringElementId(), ring);
    QVERIFY(!stamp->tailVisible);
    tail->redo(nullptr, nullptr);
    QCOMPARE(stamp->ringElementId(), withTail);
    QVERIFY(stamp->tailVisible);
    delete tail;
    // A probe has no text to change. Nothing is compared, as the test passes when redo() simply
    // returns.
    Probe other;
    ActEdit ignored(&other);
    ignored.setTextEdit("a", "b");
    ignored.redo(nullptr, nullptr);
}

void TestDocumentUndo::editPixmap()
{
    const QPixmap pic = screenshotLike(40, 30);
    DBrovix doc(nullptr, doGivenPicture, &pic);
    QPixmap changed = pic;
    changed.fill(Qt::green);
    ActEdit e(doc.background());
    // The edit is given both pictures, so undo can bring back the first one pixel by pixel even
    // though the fill has wiped out its content.
    e.setPixmap(pic, changed);
    e.redo(&doc, nullptr);
    QCOMPARE(doc.background()->pixmap.toImage().pixel(0, 0), QColor(Qt::green).rgba());
    e.undo(&doc, nullptr);
    QCOMPARE(doc.background()->pixmap.toImage(), pic.toImage());
    doc.clearElements();
}

// Numbers that ActEdit does not handle; 9 is the one ActRemove uses.
void TestDocumentUndo::editUnknownType_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("9") << 9;
    QTest::newRow("13") << 13;
    QTest::newRow("14") << 14;
}

// An unknown number changes nothing but is reported, by redo() as a debug message and by undo() as
// a warning with the same text. ignoreMessage() also fails the test if the expected message does
// not come.
void TestDocumentUndo::editUnknownType()
{
    QFETCH(int, type);
    Probe a;
    ActEdit e(&a);
    e.type = type;
    QTest::ignoreMessage(QtDebugMsg, "Unknown action type.");
    e.redo(nullptr, nullptr);
    QTest::ignoreMessage(QtWarningMsg, "Unknown action type.");
    e.undo(nullptr, nullptr);
    QCOMPARE(a.pos, QPointF());
}

// A crop keeps the scene coordinates: cropped to (20, 10, 50, 40), the document still starts at
// (20, 10), while the pixmap shrinks to 50 by 40. Undo has to restore the pixels, the bounds and
// the place of the item.
void TestDocumentUndo::cropUndo()
{
    QGraphicsScene scene;
    const QPixmap pic = screenshotLike(200, 100);
    DBrovix doc(nullptr, doGivenPicture, &pic);
    AUndoStack stack;
    ActCrop* crop = doc.newCropAction(QRectF(20, 10, 50, 40));
    crop->redo(&doc, &scene);
    stack.push(crop);
    QCOMPARE(doc.bounds, QRectF(20, 10, 50, 40));
    QCOMPARE(doc.background()->pixmap.size(), QSize(50, 40));
    stack.undo(&doc, &scene);
    QCOMPARE(doc.bounds, QRectF(0, 0, 200, 100));
    QCOMPARE(doc.background()->pixmap.toImage(), pic.toImage());
    // The picture lies where it lay before, at its own scale.
    QCOMPARE(doc.background()->frame, QRectF(0, 0, 200, 100));
    // The pointer is used again after the redo, so a crop has to keep this item and must not
    // replace it with a new one.
    QGraphicsItem* item = doc.background()->items().value(0);
    QVERIFY(item);
    QCOMPARE(item->sceneBoundingRect(), QRectF(0, 0, 200, 100));
    stack.redo(&doc, &scene);
    QCOMPARE(doc.bounds, QRectF(20, 10, 50, 40));
    QCOMPARE(item->sceneBoundingRect(), QRectF(20, 10, 50, 40));
    doc.clearElements();

    // This document was made without a picture, so the bounds are what is compared. The action
    // never reaches a stack and has to be deleted by hand.
    DBrovix blank(nullptr, doBlank, nullptr);
    ActCrop* c2 = blank.newCropAction(QRectF(0, 0, 10, 10));
    c2->redo(&blank, &scene);
    QCOMPARE(blank.bounds, QRectF(0, 0, 10, 10));
    c2->undo(&blank, &scene);
    QCOMPARE(blank.bounds, QRectF(0, 0, 1024, 1024));
    delete c2;
}

// Halving both sides halves the coordinates: (300, 200) becomes (150, 100) and comes back. The
// background must return with its exact pixels, which scaling the small picture up again could not
// give.
void TestDocumentUndo::resizeUndo()
{
    const QPixmap pic = screenshotLike(1000, 800);
    DBrovix doc(nullptr, doGivenPicture, &pic);
    LShape* shape = makeShape(skRectangle, {100, 100}, {300, 200});
    LText* text = new LText("scaled", Qt::red, 36, QPointF(200, 200));
    doc.elements << shape << text;
    const double textSize = text->lineWidth;
    ActResize* resize = doc.newResizeAction(QRectF(0, 0, 500, 400));
    resize->redo(&doc, nullptr);
    QCOMPARE(doc.bounds, QRectF(0, 0, 500, 400));
    QCOMPARE(doc.background()->pixmap.size(), QSize(500, 400));
    QCOMPARE(shape->firstPoint, QPointF(50, 50));
    QCOMPARE(shape->secondPoint, QPointF(150, 100));
    QVERIFY(text->lineWidth < textSize);
    resize->undo(&doc, nullptr);
    QCOMPARE(doc.bounds, QRectF(0, 0, 1000, 800));
    QCOMPARE(doc.background()->pixmap.toImage(), pic.toImage());
    QCOMPARE(shape->firstPoint, QPointF(100, 100));
    QCOMPARE(shape->secondPoint, QPointF(300, 200));
    // The size of the text may come back with a small rounding error, so it is compared with a
    // tolerance.
    QVERIFY(qAbs(text->lineWidth - textSize) < 0.01);
    delete resize;
    doc.clearElements();
}

// With old bounds of 0 by 0 the plain quotients would be 0 / 0 for the width and 100 / 0 for the
// height. The factors handed to the elements must stay finite in both directions.
void TestDocumentUndo::resizeZeroSides()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    doc.bounds = QRectF(0, 0, 0, 0);
    Probe* p = new Probe;
    doc.elements << p;
    ActResize resize(&doc, QRectF(0, 0, 0, 100));
    resize.redo(&doc, nullptr);
    resize.undo(&doc, nullptr);
    for (const QPointF& s : p->scales) {
        QVERIFY(qIsFinite(s.x()));
        QVERIFY(qIsFinite(s.y()));
    }
    doc.clearElements();
}

// copy() stores clones, paste() hands out new elements that the caller must delete, and the
// clipboard deletes its own copies. In the end only a and b are alive.
void TestDocumentUndo::clipboard()
{
    Probe a, b;
    a.pos = QPointF(1, 1);
    b.pos = QPointF(5, 5);
    {
        DClipboard clip;
        QVERIFY(clip.paste().isEmpty());
        clip.copy(&a);
        clip.copy(&b);
        a.pos = QPointF(100, 100); // later changes do not reach the clipboard
        // The n-th paste lies 10 * n further right and down, so that pastes do not cover each
        // other: the probe copied at (1, 1) arrives at 11, 21 and 31.
        for (int n = 1; n <= 3; ++n) {
            const QList<DElement*> pasted = clip.paste();
            QCOMPARE(pasted.size(), 2);
            QCOMPARE(static_cast<Probe*>(pasted.at(0))->pos, QPointF(1 + 10 * n, 1 + 10 * n));
            QCOMPARE(static_cast<Probe*>(pasted.at(1))->pos, QPointF(5 + 10 * n, 5 + 10 * n));
            qDeleteAll(pasted);
        }
        LImage image(QPixmap(4, 4));
        clip.clear();
        clip.copy(&image); // cannot be copied: nothing stored
        QVERIFY(clip.isEmpty());
        // Leaves one clone inside, so that the end of the scope also tests the destructor of the
        // clipboard.
        clip.copy(&a);
    }
    QCOMPARE(g_alive, 2);
}

// The first lines fix the edges of the annotation kinds: 0 and 5 belong to them, -1 and 6 do not.
// The rest covers what a probe inherits from the base class.
void TestDocumentUndo::elementBase()
{
    QVERIFY(!isAnnotationKind(-1));
    QVERIFY(!isAnnotationKind(6));
    QVERIFY(isAnnotationKind(5));
    QVERIFY(isAnnotationKind(0));
    QVERIFY(isTextKind(6));
    QVERIFY(isStampKind(10));
    Probe p;
    // Equal rectangles still lead to a scale call, with the factors (1, 1); the second call
    // doubles the width only.
    p.fitToDocument(QRectF(0, 0, 10, 10), QRectF(0, 0, 10, 10));
    p.fitToDocument(QRectF(0, 0, 10, 10), QRectF(0, 0, 20, 10));
    QCOMPARE(p.scales, QList<QPointF>({QPointF(1, 1), QPointF(2, 1)}));
    Probe other;
    QVERIFY(p.ownsItem(p.item));
    QVERIFY(!p.ownsItem(other.item));
    QGraphicsScene scene;
    p.addToScene(&scene);
    QCOMPARE(p.item->scene(), &scene);
    // Raising lifts the item to 6 for the time of editing, and updateZValue() puts it back to the
    // level of an opaque rectangle, which is 1.
    p.raiseForEditing();
    QCOMPARE(p.item->zValue(), 6.0);
    p.updateZValue();
    QCOMPARE(p.item->zValue(), 1.0);
    p.removeFromScene(&scene);
    QVERIFY(!p.item->scene());
    QCOMPARE(p.thicknessClass, 2);
    QVERIFY(p.selectable);
}

// For a rectangle an alpha of 254 is already translucent and raises the level from 1 to 2. An
// invalid QColor has alpha 255 and so counts as opaque. Polygons and unknown shapes stay at 0 even
// with an alpha of 10.
void TestDocumentUndo::zValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<int>("level");
    QTest::newRow("translucent rect") << int(ekRectangle) << QColor(0, 0, 0, 254) << 2;
    QTest::newRow("opaque rect") << int(ekRectangle) << QColor(0, 0, 0, 255) << 1;
    QTest::newRow("no stroke") << int(ekRectangle) << QColor() << 1;
    QTest::newRow("polygon") << int(ekPolygon) << QColor(0, 0, 0, 10) << 0;
    QTest::newRow("unknown shape") << int(ekUnknownShape) << QColor(0, 0, 0, 10) << 0;
    QTest::newRow("text") << int(ekText) << QColor() << 2;
    QTest::newRow("stamp") << int(ekStamp) << QColor() << 3;
    QTest::newRow("image") << int(ekImage) << QColor() << 0;
}

void TestDocumentUndo::zValues()
{
    QFETCH(int, kind);
    QFETCH(QColor, stroke);
    QFETCH(int, level);
    Probe p(kind, stroke);
    QCOMPARE(p.stackingLevel, level);
}

// The centre of (10, 10) and (20, 30) is (15, 20), with half extents of 5 and 10. Doubled they are
// 10 and 20, which gives (5, 0) and (25, 40). The second call shows that swapped points are not
// put in order: each stays on its own side.
void TestDocumentUndo::scalePoints()
{
    QPointF a(10, 10), b(20, 30);
    scalePointsAboutCenter(2, 2, a, b);
    QCOMPARE(a, QPointF(5, 0));
    QCOMPARE(b, QPointF(25, 40));
    QPointF c(20, 30), d(10, 10);
    scalePointsAboutCenter(2, 2, c, d);
    QCOMPARE(c, QPointF(25, 40));
    QCOMPARE(d, QPointF(5, 0));
}

void TestDocumentUndo::contrast_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red") << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("blue") << QColor(25, 119, 255) << QColor(Qt::white);
    QTest::newRow("green") << QColor(0, 232, 0) << QColor(Qt::black);
    QTest::newRow("yellow") << QColor(255, 247, 0) << QColor(Qt::black);
    // Pins the edge of the choice: a grey of exactly 128 already gets black.
    QTest::newRow("exactly 128") << QColor(128, 128, 128) << QColor(Qt::black);
}

void TestDocumentUndo::contrast()
{
    QFETCH(QColor, color);
    QFETCH(QColor, expected);
    QCOMPARE(contrastingColor(color), expected);
}

// The classes with Q_OBJECT are declared in this source file itself, so the moc output has to be
// included after them.
QTEST_MAIN(TestDocumentUndo)
#include "tst_document_undo.moc"
