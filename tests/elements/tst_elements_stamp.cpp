/*
 * Covers the stamp element, which is made of a ring with an optional tail, a symbol in its centre
 * and a caption on its left or right. The tail angle drives much of the behaviour: it turns the
 * ring, selects the artwork and pushes the caption to the other side. Caption edits have two
 * stages, since typed text shows at once but becomes the stored caption only on commit. Showing or
 * hiding the tail or caption returns an edit that can be undone and redone. Tests that put a stamp
 * in a scene take its items out again before deleting it.
 */
#include <QtTest>

#include "app/uiutils.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "elements/bxstamptextitem.h"
#include "elements/lstamp.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextCursor>
#include <cmath>

namespace {

// A pointer position at `clockwise` degrees from straight right of the centre.
QPointF atAngle(const QPointF& c, double clockwise, double radius = 40)
{
    // y grows downwards in scene coordinates, so a positive angle turns clockwise: 90 degrees lies
    // straight below the centre.
    const double a = clockwise * M_PI / 180;
    return c + QPointF(radius * std::cos(a), radius * std::sin(a));
}

// A scene without a view never receives this event from the window system, and in an inactive
// scene a text item does not gain focus. The caption tests need it before they start editing.
void activate(QGraphicsScene& scene)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&scene, &e);
}

// The scene takes ownership of the items it is given, so each use is paired with removeAll.
void addAll(QGraphicsScene& scene, DElement* e)
{
    for (QGraphicsItem* i : e->items())
        scene.addItem(i);
}

// Hands ownership back before the scene is destroyed. Items that are in no scene are skipped, as
// their scene() is null.
void removeAll(DElement* e)
{
    for (QGraphicsItem* i : e->items())
        if (i->scene())
            i->scene()->removeItem(i);
}

} // namespace

class TestStamp : public QObject
{
    Q_OBJECT
private slots:
    void artwork_data();
    void artwork();
    void placed();
    void placedAtScale();
    void tailSnapping_data();
    void tailSnapping();
    void tailHiddenInsideRing();
    void labelFollowsTail_data();
    void labelFollowsTail();
    void labelJumpsAtViewEdge();
    void pasteIsCut();
    void emptiedLabelGetsCaption();
    void typedCaptionWaitsForCommit_data();
    void typedCaptionWaitsForCommit();
    void toggleLabel();
    void tailUndo();
    void typeFromId_data();
    void typeFromId();
    void scaleAndColourIgnored();
    void cloneKeepsLook();
    void writesLabelNode();
    void drawn();
};

void TestStamp::artwork_data()
{
    QTest::addColumn<int>("type");
    // The types are numbered 0 to 4, in the order exclaim, rejected, question, approved, perfect.
    for (int t = 0; t < 5; ++t)
        QTest::newRow(qPrintable(stampTypeName(t))) << t;
}

void TestStamp::artwork()
{
    QFETCH(int, type);
    QSvgRenderer* r = stampsRenderer();
    QVERIFY(r->isValid());
    QCOMPARE(r->viewBox(), QRect(0, 0, 100, 100));
    // Artwork elements are found by the lower-case type name plus a suffix, so renaming a type
    // also means renaming elements in the SVG.
    const QString w = stampTypeName(type).toLower();
    const QRectF noTail = r->boundsOnElement(w + "_ring_no_tail");
    const QRectF withTail = r->boundsOnElement(w + "_ring_with_tail");
    const QRectF centre = r->boundsOnElement(w + "_center");
    // The plain ring is 56 x 56, which puts its centre at (28, 28); other tests rely on that point
    // as the pivot of the ring.
    QCOMPARE(noTail.size(), QSizeF(56, 56));
    // Both rings share their top left corner and height, and the tail only adds width to the
    // right. Swapping one for the other therefore does not shift the ring.
    QCOMPARE(withTail.topLeft(), noTail.topLeft());
    QCOMPARE(withTail.height(), 56.0);
    QVERIFY(withTail.width() > 70);
    // The symbol is centred on the ring's centre by the stamp's offsets.
    const QPointF half = LStamp::centreOffset(type);
    // centreOffset() is half the size of the symbol, which is why subtracting it from the stamp's
    // centre gives the symbol's position.
    QVERIFY(qAbs(centre.width() - 2 * half.x()) < 0.01);
    QVERIFY(qAbs(centre.height() - 2 * half.y()) < 0.01);
    QVERIFY((centre.center() - noTail.center()).manhattanLength() < 0.01);
}

void TestStamp::placed()
{
    LStamp s(stApproved, QPointF(200, 150));
    s.rebuildGeometry();
    // At scale 1 a stamp is 100 x 100 about its centre: 200 - 50 = 150 and 150 - 50 = 100.
    QCOMPARE(s.boundingRect(), QRectF(150, 100, 100, 100));
    QVERIFY(!s.tailVisible);
    QVERIFY(!s.isLabelVisible());
    // Without a visible tail the rotation still holds a value, 180, pointing away from the side
    // where the caption would go (2 is right, 1 is left).
    QCOMPARE(s.rotation, 180.0);
    QCOMPARE(s.labelSide, 2);
    QCOMPARE(s.kind, int(ekStamp));
    QCOMPARE(s.lineWidth, 8.0);
    QCOMPARE(s.ringElementId(), QStringLiteral("approved_ring_no_tail"));
    // Half the ring is 28, so 200 - 28 = 172 and 150 - 28 = 122.
    QCOMPARE(s.ring()->pos(), QPointF(172, 122));
    QCOMPARE(s.centreSymbol()->pos(), QPointF(189, 142));
    // The count stays at 3 while the caption is hidden, so hidden parts are listed too.
    QCOMPARE(s.items().size(), 3);
    // The ring's centre stays on the stamp's centre.
    QCOMPARE(s.ring()->mapToScene(QPointF(28, 28)), QPointF(200, 150));
}

void TestStamp::placedAtScale()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    // The scale is set before the stamp is built; the stamp picks it up without being handed the
    // document.
    doc.setScaleFactor(2);
    LStamp s(stExclaim, QPointF(200, 200));
    s.setTailAngle(45);
    QCOMPARE(s.boundingRect(), QRectF(100, 100, 200, 200));
    QCOMPARE(s.ring()->scale(), 2.0);
    // Turned by 45 degrees and doubled in size, the ring must still have its own centre on the
    // stamp's centre, which holds only if both transforms use that point as origin.
    const QPointF c = s.ring()->mapToScene(QPointF(28, 28));
    QVERIFY((c - QPointF(200, 200)).manhattanLength() < 1e-6);
    // The symbol's offset grows with the scale and is (6, 20) here, but the symbol is not turned
    // with the ring.
    QCOMPARE(s.centreSymbol()->pos(), QPointF(194, 180));
}

// The tail moves in steps of 45 degrees: 21.5 still gives 0 and 22.5 already gives 45.
void TestStamp::tailSnapping_data()
{
    QTest::addColumn<double>("clockwise");
    QTest::addColumn<int>("angle");
    QTest::newRow("v=22") << 21.5 << 0;
    QTest::newRow("v=23") << 22.5 << 45;
    // The top step is 360 and is not folded back to 0, so code that compares angles must expect
    // both.
    QTest::newRow("v=359") << 358.5 << 360;
    QTest::newRow("down") << 90.3 << 90;
    QTest::newRow("left") << 180.3 << 180;
}

void TestStamp::tailSnapping()
{
    QFETCH(double, clockwise);
    QFETCH(int, angle);
    LStamp s(stQuestion, QPointF(100, 100));
    // The angle is taken about the centre of the whole-pixel rectangle.
    QVERIFY(s.canMoveHandle(0, atAngle(QPointF(99, 99), clockwise)));
    // canMoveHandle does more than answer: given handle 0 and a pointer position, it shows the
    // tail and turns it, with no separate move call.
    QVERIFY(s.tailVisible);
    QCOMPARE(s.rotation, double(angle));
    QCOMPARE(s.ring()->rotation(), double(angle));
    QCOMPARE(s.ringElementId(), QStringLiteral("question_ring_with_tail"));
    // The handle on the caption side cannot be dragged.
    QVERIFY(!s.canMoveHandle(1, QPointF(0, 0)));

    QList<QPointF> h;
    s.handlePoints(h);
    QCOMPARE(h.size(), 2);
    // The tail handle sits 50 from the true centre at the snapped angle, so for 90 degrees it is
    // at (100, 150) wherever the pointer was.
    const QPointF expected = atAngle(QPointF(100, 100), angle, 50);
    QVERIFY((h[0] - expected).manhattanLength() < 1e-6);
}

void TestStamp::tailHiddenInsideRing()
{
    LStamp s(stRejected, QPointF(100, 100));
    // 60 to the left of the centre means a tail at 180 degrees, and the caption can stay on the
    // right.
    s.canMoveHandle(0, QPointF(40, 100));
    QVERIFY(s.tailVisible);
    QCOMPARE(s.labelSide, 2);
    // The pointer is now about 11 from the centre, inside the ring. The move is still accepted,
    // but it removes the tail and keeps the last rotation.
    QVERIFY(s.canMoveHandle(0, QPointF(110, 105)));
    QVERIFY(!s.tailVisible);
    QCOMPARE(s.rotation, 180.0);
    QCOMPARE(s.ringElementId(), QStringLiteral("rejected_ring_no_tail"));
    // Without a tail the handle sits on the rim away from the label.
    QList<QPointF> h;
    s.handlePoints(h);
    QVERIFY((h[0] - QPointF(50, 100)).manhattanLength() < 1e-6);
    QVERIFY((h[1] - QPointF(150, 100)).manhattanLength() < 1e-6);
}

// The caption changes sides only when the tail points towards it: 135 degrees is down and left, 45
// is down and right. Straight down and straight up favour neither side, so the caption stays where
// it is.
void TestStamp::labelFollowsTail_data()
{
    QTest::addColumn<int>("startSide");
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("side");
    QTest::newRow("135 moves left label right") << 1 << 135 << 2;
    QTest::newRow("45 moves right label left") << 2 << 45 << 1;
    QTest::newRow("90 keeps left") << 1 << 90 << 1;
    QTest::newRow("270 keeps right") << 2 << 270 << 2;
}

void TestStamp::labelFollowsTail()
{
    QFETCH(int, startSide);
    QFETCH(int, tail);
    QFETCH(int, side);
    LStamp* s = LStamp::createWithoutTail(stPerfect, QRectF(0, 0, 100, 100), "Nice", startSide);
    QCOMPARE(s->labelSide, startSide);
    // With no tail, the rotation rests opposite the caption: 180 for one on the right, 0 for one
    // on the left.
    QCOMPARE(s->rotation, startSide == 2 ? 180.0 : 0.0);
    s->setTailAngle(tail);
    QCOMPARE(s->labelSide, side);
    QCOMPARE(s->textItem()->side(), side);
    // The label stands on its side of the stamp.
    const QRectF label = s->textItem()->sceneBoundingRect();
    // The centre is at x 50 and the caption starts 18 from it, at 68 on the right or ending at 32
    // on the left. Only the left-hand case is given a tolerance of 1.
    if (side == 2)
        QCOMPARE(label.left(), 68.0);
    else
        QVERIFY(qAbs(label.right() - 32) <= 1.0);
    delete s;
}

void TestStamp::labelJumpsAtViewEdge()
{
    QGraphicsScene scene(0, 0, 600, 300);
    QGraphicsView view(&scene);
    view.show();
    QApplication::setActiveWindow(&view);
    // Window activation happens asynchronously, so the test must wait for it before relying on the
    // active state.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    LStamp* s = LStamp::createWithoutTail(stApproved, QRectF(100, 100, 100, 100), "Approved", 2);
    addAll(scene, s);
    QVERIFY(s->textItem()->isActive());
    // The centre moves from x 150 to 300, and a caption on the right still fits within the scene's
    // 600.
    s->translate(QPointF(150, 0));
    QCOMPARE(s->labelSide, 2);
    // The centre is now at 600, so a caption on the right would begin at 618, outside the scene.
    // It changes to the left, and the resting rotation changes with it from 180 to 0.
    s->translate(QPointF(300, 0));
    QCOMPARE(s->labelSide, 1);
    QCOMPARE(s->rotation, 0.0);
    QVERIFY2(s->textItem()->sceneBoundingRect().right() < 600 - 17, qPrintable(QString("%1 %2").arg(s->textItem()->sceneBoundingRect().left()).arg(s->textItem()->sceneBoundingRect().right())));
    removeAll(s);
    delete s;
}

void TestStamp::pasteIsCut()
{
    QGraphicsScene scene;
    activate(scene);
    LStamp* s = LStamp::createWithoutTail(stApproved, QRectF(0, 0, 100, 100), "Approved", 2);
    addAll(scene, s);
    QGuiApplication::clipboard()->setText("one   two\tthree four five six seven eight nine ten");
    s->beginEditLabel();
    QVERIFY(s->labelHasFocus());
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // The event goes straight to the text item, so no view is needed to route the shortcut.
    scene.sendEvent(s->textItem(), &paste);
    // Runs of spaces and tabs become one space, the text is cut to 26 characters, and nothing of
    // the old caption is left.
    QCOMPARE(s->textItem()->toPlainText(), QStringLiteral("one two three four five si"));
    QCOMPARE(s->textItem()->trimmedText(), QStringLiteral("one two three four five si"));
    // Pasting is typing: the stored caption stays until the edit is recorded.
    QCOMPARE(s->textItem()->text(), QStringLiteral("Approved"));

    // A paste is never cut between the halves of a surrogate pair.
    QGuiApplication::clipboard()->setText(QString(25, 'a') + QString::fromUtf8("😀 tail"));
    scene.sendEvent(s->textItem(), &paste);
    // The emoji takes two UTF-16 units, at positions 25 and 26. A cut at 26 would keep only its
    // first half, so the whole character is dropped and 25 letters remain.
    QCOMPARE(s->textItem()->toPlainText(), QString(25, 'a'));
    QGuiApplication::clipboard()->setText("one   two\tthree four five six seven eight nine ten");
    // Brings the caption back to 26 characters so that typing starts just below its limit.
    scene.sendEvent(s->textItem(), &paste);

    // Typing stops at 27 characters.
    for (int i = 0; i < 5; ++i) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        scene.sendEvent(s->textItem(), &k);
    }
    // Five more letters would make 31 characters if nothing stopped them.
    QVERIFY(s->textItem()->toPlainText().size() <= 27);
    // Tab neither moves the focus nor types.
    const QString beforeTab = s->textItem()->toPlainText();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    scene.sendEvent(s->textItem(), &tab);
    QVERIFY(s->labelHasFocus());
    QCOMPARE(s->textItem()->toPlainText(), beforeTab);
    // Return never makes a second line.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    scene.sendEvent(s->textItem(), &ret);
    QVERIFY(!s->textItem()->toPlainText().contains('\n'));
    removeAll(s);
    delete s;
}

void TestStamp::emptiedLabelGetsCaption()
{
    QGraphicsScene scene;
    activate(scene);
    LStamp* s = LStamp::createWithoutTail(stExclaim, QRectF(0, 0, 100, 100), "Hey", 2);
    addAll(scene, s);
    s->beginEditLabel();
    s->textItem()->setPlainText("   ");
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    scene.sendEvent(s->textItem(), &k);
    // Losing the focus ends the edit. A caption of nothing but spaces is then replaced by the
    // default one for the stamp type, so a visible label is never left blank here.
    s->textItem()->clearFocus();
    QCOMPARE(s->textItem()->toPlainText(), QStringLiteral("Wow!"));
    QVERIFY(s->isLabelVisible());
    // Editing is switched off together with the focus; beginEditLabel() has to be called again for
    // the next edit.
    QCOMPARE(s->textItem()->textInteractionFlags(), Qt::NoTextInteraction);
    removeAll(s);
    delete s;
}

void TestStamp::typedCaptionWaitsForCommit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("trailing space") << "Hello " << "Hello";
    QTest::newRow("only spaces") << "   " << "Wow!";
    QTest::newRow("same as stored") << " Hey " << "Hey";
}

void TestStamp::typedCaptionWaitsForCommit()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QGraphicsScene scene;
    activate(scene);
    LStamp* s = LStamp::createWithoutTail(stExclaim, QRectF(0, 0, 100, 100), "Hey", 2);
    addAll(scene, s);
    s->beginEditLabel();
    // All but the last character is set directly, and the last one is sent as a key press so that
    // the text also passes through the item's key handling.
    s->textItem()->setPlainText(typed.left(typed.size() - 1));
    QTextCursor end = s->textItem()->textCursor();
    end.movePosition(QTextCursor::End);
    // setPlainText() leaves the cursor at the start, so without this the last character would land
    // in front of the others.
    s->textItem()->setTextCursor(end);
    // The key code is left unknown because the character travels in the event's text, which lets
    // one line serve for any character.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.right(1));
    scene.sendEvent(s->textItem(), &k);
    s->textItem()->clearFocus();
    QCOMPARE(s->textItem()->toPlainText(), shown);
    QCOMPARE(s->textItem()->trimmedText(), shown);
    // Whatever trimming or the default caption made of the typing, the
    // stored caption is the one an edit is recorded against.
    QCOMPARE(s->textItem()->text(), QStringLiteral("Hey"));
    // Only this call replaces the stored caption; what is shown stays the same.
    s->textItem()->commitText(shown);
    QCOMPARE(s->textItem()->text(), shown);
    QCOMPARE(s->textItem()->toPlainText(), shown);
    removeAll(s);
    delete s;
}

void TestStamp::toggleLabel()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    QGraphicsScene scene;
    LStamp* s = new LStamp(stQuestion, QPointF(100, 100));
    s->rebuildGeometry();
    doc.elements.append(s);
    addAll(scene, s);
    // toggleLabel() changes the stamp at once and returns the matching edit, which the caller
    // owns. The edit is not needed to make the change, only to undo or repeat it.
    QScopedPointer<ActEdit> show(s->toggleLabel());
    QVERIFY(show);
    QVERIFY(s->isLabelVisible());
    QCOMPARE(s->textItem()->toPlainText(), QStringLiteral("What?"));
    QCOMPARE(s->labelSide, 2);

    // Differs from the default caption, so the later checks can tell restored text from a fresh
    // default.
    s->setLabelText("Typed by hand");
    QScopedPointer<ActEdit> hide(s->toggleLabel());
    QVERIFY(!s->isLabelVisible());
    QVERIFY(hide);
    // Hiding is undoable and gives back what was typed.
    hide->undo(&doc, &scene);
    QVERIFY(s->isLabelVisible());
    QCOMPARE(s->textItem()->trimmedText(), QStringLiteral("Typed by hand"));
    hide->redo(&doc, &scene);
    QVERIFY(!s->isLabelVisible());
    // A hidden caption is not part of the document...
    QVariantList layer;
    s->write(layer);
    // A visible caption is written as a second node, so a single node shows that it was left out.
    QCOMPARE(layer.size(), 1);
    QVERIFY(!layer.first().toMap().contains("labelGuid"));
    // ...but a redone hide still keeps it for the next show.
    QScopedPointer<ActEdit> again(s->toggleLabel());
    QVERIFY(s->isLabelVisible());
    QCOMPARE(s->textItem()->trimmedText(), QStringLiteral("Typed by hand"));
    // Undoing and redoing the second show must bring back the typed text and not the default
    // caption.
    again->undo(&doc, &scene);
    QVERIFY(!s->isLabelVisible());
    again->redo(&doc, &scene);
    QCOMPARE(s->textItem()->trimmedText(), QStringLiteral("Typed by hand"));
    QVERIFY(s->isLabelVisible());

    show->undo(&doc, &scene);
    QVERIFY(!s->isLabelVisible());
    // The stamp is deleted by hand below, so the document must not keep a pointer to it.
    doc.elements.clear();
    removeAll(s);
    delete s;
}

void TestStamp::tailUndo()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    QGraphicsScene scene;
    LStamp s(stApproved, QPointF(100, 100));
    // Sets only the field, without moving anything; showTail() then has to apply the stored angle
    // to the ring.
    s.rotation = 90;
    QScopedPointer<ActEdit> a(s.showTail());
    QVERIFY(s.tailVisible);
    QCOMPARE(s.ring()->rotation(), 90.0);
    // The stamp is in neither the document's list nor the scene, so the edit must reach it by
    // itself.
    a->undo(&doc, &scene);
    QVERIFY(!s.tailVisible);
    QCOMPARE(s.ringElementId(), QStringLiteral("approved_ring_no_tail"));
    a->redo(&doc, &scene);
    QVERIFY(s.tailVisible);
}

// The prefix is optional and case is ignored, both in the prefix and in the name. Unknown names
// and an empty identifier give -1, which callers must check before using the result as a type.
void TestStamp::typeFromId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    QTest::newRow("prefixed") << "com.jandrove.brovix.perfect" << 4;
    QTest::newRow("upper prefix") << "COM.JANDROVE.BROVIX.Perfect" << 4;
    QTest::newRow("bare") << "question" << 2;
    QTest::newRow("exclaim") << "com.jandrove.brovix.exclaim" << 0;
    QTest::newRow("rejected") << "Rejected" << 1;
    QTest::newRow("approved") << "approved" << 3;
    QTest::newRow("other") << "com.jandrove.brovix.smile" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestStamp::typeFromId()
{
    QFETCH(QString, id);
    QFETCH(int, type);
    QCOMPARE(stampTypeFromId(id), type);
    // A known type must survive the round trip through its identifier; -1 has no identifier to
    // convert back.
    if (type >= 0)
        QCOMPARE(stampTypeFromId(stampIdentifier(type)), type);
}

void TestStamp::scaleAndColourIgnored()
{
    LStamp s(stApproved, QPointF(100, 100));
    s.rebuildGeometry();
    // The size of a stamp does not follow edits like these, so scaling, recolouring and fitting to
    // a larger document all leave the rectangle at (50, 50, 100, 100).
    s.scale(2, 2);
    s.scaleAboutCenter(3, 3);
    s.setColor(Qt::red);
    s.fitToDocument(QRectF(0, 0, 100, 100), QRectF(0, 0, 300, 300));
    QCOMPARE(s.boundingRect(), QRectF(50, 50, 100, 100));
    s.translate(QPointF(10, 5));
    QCOMPARE(s.centre, QPointF(110, 105));
    QCOMPARE(s.boundingRect(), QRectF(60, 55, 100, 100));
    s.rotateBy(45);
    QVERIFY(s.tailVisible == false);
    // Rotation is added to the resting 180, giving 225, and reaches the ring even though no tail
    // is shown.
    QCOMPARE(s.ring()->rotation(), 225.0);
}

void TestStamp::cloneKeepsLook()
{
    LStamp* s = LStamp::create(stPerfect, QRectF(0, 0, 150, 150), 45, "  Caption  ", 1);
    s->guid = "g";
    QScopedPointer<DElement> c(s->clone());
    auto* copy = qobject_cast<LStamp*>(c.data());
    QVERIFY(copy->tailVisible);
    QCOMPARE(copy->rotation, 45.0);
    QCOMPARE(copy->boundingRect(), s->boundingRect());
    // The scale comes from the rectangle the stamp was created with: 150 / 100 = 1.5.
    QCOMPARE(copy->stampScale, 1.5);
    // Spaces at both ends of the caption are removed.
    QCOMPARE(copy->textItem()->toPlainText(), QStringLiteral("Caption"));
    QCOMPARE(copy->labelSide, s->labelSide);
    // The identifier is not copied, otherwise two elements in one document would share it.
    QVERIFY(copy->guid.isEmpty());
    delete s;
}

void TestStamp::writesLabelNode()
{
    LStamp* s = LStamp::createWithoutTail(stExclaim, QRectF(50, 0, 100, 100), "Left", 1);
    QCOMPARE(s->centre, QPointF(100, 50));
    QVariantList layer;
    s->write(layer);
    // The caption is a node of its own, placed right after its stamp.
    QCOMPARE(layer.size(), 2);
    const QVariantMap stamp = layer[0].toMap();
    const QVariantMap label = layer[1].toMap();
    QCOMPARE(stamp.value("stampName").toString(), QStringLiteral("com.jandrove.brovix.exclaim"));
    // The key is left out when there is no tail, so a reader can tell that case from an angle of
    // 0.
    QVERIFY(!stamp.contains("tailAngleInDegrees"));
    // 36 characters is the length of a UUID written with hyphens and without braces.
    QCOMPARE(stamp.value("guid").toString().size(), 36);
    // The two nodes point at each other: the stamp names its label and the label names its parent.
    // Both links have to be written together.
    QCOMPARE(label.value("guid"), stamp.value("labelGuid"));
    QCOMPARE(label.value("labelParent"), stamp.value("guid"));
    QCOMPARE(label.value("textStyle").toString(), QStringLiteral("labelText"));
    // The written x is the ring's rim on the caption's side, 100 - 28 = 72, and not the caption's
    // left edge.
    QCOMPARE(label.value("origin").toMap().value("x").toDouble(), 72.0);
    QCOMPARE(label.value("text").toString(), QStringLiteral("Left"));
    // The identifiers are kept for the next write.
    const QString guid = s->guid;
    layer.clear();
    s->write(layer);
    QCOMPARE(layer[0].toMap().value("guid").toString(), guid);

    // 135 degrees points down and left, towards the caption. It moves to the right, and its
    // written x becomes 100 + 28 = 128.
    s->setTailAngle(135);
    layer.clear();
    s->write(layer);
    QCOMPARE(layer[0].toMap().value("tailAngleInDegrees").toInt(), 135);
    QCOMPARE(layer[1].toMap().value("origin").toMap().value("x").toDouble(), 128.0);

    LStamp plain(stApproved, QPointF(10, 10));
    layer.clear();
    plain.write(layer);
    QCOMPARE(layer.size(), 1);
    // Without a caption there is nothing to link, so no identifier is made up for the stamp.
    QVERIFY(!layer[0].toMap().contains("guid"));
    delete s;
}

void TestStamp::drawn()
{
    // Side 0 is neither left nor right, so the side is settled by the tail, which points right at
    // angle 0.
    LStamp* s = LStamp::create(stRejected, QRectF(0, 0, 100, 100), 0, "No", 0);
    QGraphicsScene scene;
    addAll(scene, s);
    QImage img(260, 100, QImage::Format_ARGB32);
    // A dark grey background lets the white rim stand out as lighter and the shadow as darker.
    img.fill(QColor(60, 60, 60));
    QPainter p(&img);
    // Source and target have the same size, so a scene coordinate is also a pixel coordinate.
    scene.render(&p, QRectF(0, 0, 260, 100), QRectF(0, 0, 260, 100));
    p.end();
    const QColor red(0xED, 0x1E, 0x1E);
    // Coloured ring, white rim, pale disc, tail to the right.
    QCOMPARE(img.pixelColor(50 + 22, 50), red);
    QCOMPARE(img.pixelColor(50, 50 - 27), QColor(Qt::white));
    QVERIFY(img.pixelColor(50 - 15, 50).lightness() > 240);
    // 40 from the centre is past the ring's radius of 28, so only the tail can be red here; at the
    // same distance below, the background shows.
    QCOMPARE(img.pixelColor(50 + 40, 50), red);
    QCOMPARE(img.pixelColor(50, 50 + 40), QColor(60, 60, 60));
    // The ring casts its shadow downwards.
    QVERIFY2(img.pixelColor(50, 50 + 29).lightness() < 50, qPrintable(img.pixelColor(50, 50 + 29).name()));
    // Both points lie just outside the ring at the same distance, so a darker lower one means the
    // shadow is shifted down and not merely spread around.
    QVERIFY(img.pixelColor(50, 50 + 29).lightness() < img.pixelColor(50, 50 - 29).lightness());
    // The tail points right, so the caption's dark banner sits on the left.
    QCOMPARE(s->labelSide, 1);
    QVERIFY2(img.pixelColor(18, 50).lightness() < 30, qPrintable(img.pixelColor(18, 50).name()));
    // The ring starts at 50 - 28 = 22 and the caption may reach up to 33, so the two overlap a
    // little.
    QVERIFY(s->textItem()->sceneBoundingRect().right() <= 50 - 17);
    removeAll(s);
    delete s;
}

// The clipboard, the view and the text items need a full application object, which this macro
// creates.
QTEST_MAIN(TestStamp)
#include "tst_elements_stamp.moc"
