/*
 * Checks the text element: its sizes and colours, the path from typing to stored text, and the
 * drawing of its outline. An LText keeps three items in step, an editor, a fill and an outline;
 * when the editor loses focus, its content is trimmed, cut to length and passed to the other two.
 * Focus works only in an active scene, so the editing tests call activate() before they focus the
 * editor. Removal of an emptied text is announced later from the event loop, and only while the
 * document still lists the element. The last test compares BxOutlinedTextItem pixel by pixel with
 * Qt's own simple text item.
 */
#include <QtTest>

#include "document/dbrovix.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/bxoutlinedtextitem.h"
#include "elements/ltext.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>

#include <algorithm>

namespace {

// No view shows these scenes, so nothing else would activate them. In an inactive scene hasFocus()
// stays false and an edit could not be started or ended by focus.
void activate(QGraphicsScene& scene)
{
    QEvent e(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&scene, &e);
}

void addAll(QGraphicsScene& scene, DElement* e)
{
    for (QGraphicsItem* i : e->items())
        scene.addItem(i);
}

// Gives the items back before the scene is destroyed, since a scene deletes what it still holds.
// The check skips items that are not in this scene, which removeItem() would warn about.
void removeAll(QGraphicsScene& scene, DElement* e)
{
    for (QGraphicsItem* i : e->items())
        if (i->scene() == &scene)
            scene.removeItem(i);
}

// Delivers a key straight to the item, without a view. The editor inserts the event's text and not
// its key code, so a printable key needs both.
void press(QGraphicsScene& scene, QGraphicsItem* item, int key, const QString& text = QString())
{
    QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, text);
    scene.sendEvent(item, &ev);
}

// Paints the editor as if it had focus, outside any scene, and reads the bottom right pixel, which
// the letter does not reach.
QColor editorBackground(const QColor& textColour)
{
    BxGraphicsTextItem editor(textColour);
    editor.setPlainText("x");
    QImage img(editor.boundingRect().size().toSize(), QImage::Format_ARGB32);
    // Starting from full transparency makes the alpha that is read back the background's own.
    img.fill(Qt::transparent);
    QPainter p(&img);
    QStyleOptionGraphicsItem opt;
    opt.rect = editor.boundingRect().toRect();
    opt.state |= QStyle::State_HasFocus;
    editor.paint(&p, &opt, nullptr);
    p.end();
    return img.pixelColor(img.width() - 1, img.height() - 1);
}

} // namespace

class TestText : public QObject
{
    Q_OBJECT
private slots:
    void sizeClasses_data();
    void sizeClasses();
    void outlinePen();
    void colours_data();
    void colours();
    void editingEnds_data();
    void editingEnds();
    void emptyEditRemovesTextOnce();
    void emptyEditOutsideDocumentStays();
    void fullTextRefusesTyping();
    void scaling();
    void boundingRect();
    void tinySizeStillHasItems();
    void cloneAndMove();
    void rotationStaysOnItems();
    void drawnWithOutline();
    void outlineAsThePlainItemDrawsIt_data();
    void outlineAsThePlainItemDrawsIt();
    void editorMouse();
};

// Up to 33 a size belongs to the largest step not above it: 20.9 to 18, 23.9 to 21, 27 to 24 and
// 33 to 30. The row with 34 already goes up to 36, class 4.
void TestText::sizeClasses_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("cls");
    QTest::newRow("23.9") << 23.9 << 1;
    QTest::newRow("34") << 34.0 << 4;
    QTest::newRow("20.9") << 20.9 << 0;
    QTest::newRow("27") << 27.0 << 2;
    QTest::newRow("33") << 33.0 << 3;
}

void TestText::sizeClasses()
{
    QFETCH(double, size);
    QFETCH(int, cls);
    QCOMPARE(textSizeClass(size), cls);
    LText t("a", Qt::red, float(size), QPointF());
    QCOMPARE(t.thicknessClass, cls);
    const double sizes[] = { 18, 21, 24, 30, 36 };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(textPointSize(i), sizes[i]);
    // A class out of range gives the smallest size.
    QCOMPARE(textPointSize(7), 18.0);

    DBrovix doc(nullptr, doBlank, nullptr);
    doc.setScaleFactor(2);
    // The text was made before the document, yet the scale in force at the time of the call
    // counts: 30 * 2 = 60.
    t.setThickness(3);
    QCOMPARE(t.lineWidth, 60.0);
    QCOMPARE(t.fill()->font().pointSize(), 60);
}

void TestText::outlinePen()
{
    LText a("a", Qt::red, 24, QPointF());
    // The outline grows with the text, 6 at size 24 and 5 at size 18. QPen::width() returns an
    // int, so only whole widths are compared.
    QCOMPARE(a.outline()->pen().width(), 6);
    QCOMPARE(a.outline()->pen().joinStyle(), Qt::RoundJoin);
    LText b("a", Qt::red, 18, QPointF());
    QCOMPARE(b.outline()->pen().width(), 5);
    // family() returns the name that was asked for, so this holds even where another font is
    // substituted.
    QCOMPARE(b.fill()->font().family(), QStringLiteral("Helvetica"));
    QCOMPARE(b.fill()->font().weight(), 75);
}

// Yellow shows that outline and editor background are chosen separately: it has a black outline
// like white text, but a light background like dark blue text.
void TestText::colours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<QColor>("background");
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black) << QColor(0, 0, 0, 63);
    QTest::newRow("yellow") << QColor(Qt::yellow) << QColor(Qt::black) << QColor(255, 255, 255, 191);
    QTest::newRow("dark blue") << QColor(0, 0, 128) << QColor(Qt::white) << QColor(255, 255, 255, 191);
}

void TestText::colours()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, stroke);
    QFETCH(QColor, background);
    LText t("a", colour, 24, QPointF());
    QCOMPARE(t.strokeColor, stroke);
    QCOMPARE(t.fillColor, colour);
    QCOMPARE(t.pickedColor, colour);
    QCOMPARE(t.outline()->pen().color(), stroke);
    const QColor bg = editorBackground(colour);
    QCOMPARE(bg.alpha(), background.alpha());
    // Blending a translucent colour into the image rounds its channels, hence the small tolerance.
    // The alpha must match exactly.
    QVERIFY(qAbs(bg.red() - background.red()) <= 4);

    // A new colour must choose the outline anew. For the white and yellow rows it turns from black
    // to white here.
    t.setColor(Qt::red);
    QCOMPARE(t.strokeColor, QColor(Qt::white));
    QCOMPARE(t.fill()->brush().color(), QColor(Qt::red));
}

// Only the two ends are trimmed; blank lines and indents inside the text stay. The limit of 256
// counts UTF-16 units, so 255 letters and an emoji make 257, and the whole emoji goes, leaving
// 255.
void TestText::editingEnds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("surrounding spaces") << "  word  " << "word";
    QTest::newRow("300 characters") << QString(300, 'x') << QString(256, 'x');
    // The no-break space must survive as it is. QTextDocument::toPlainText() turns it into an
    // ordinary space, so the stored text cannot simply be taken from there.
    const QString unicode = QString::fromUtf8("Grüße 😀\n\nzweite\u00a0Zeile\n  eingerückt");
    QTest::newRow("unicode and lines") << ("\n " + unicode + "  \n") << unicode;
    // Never cut between the halves of a surrogate pair.
    QTest::newRow("emoji at the limit") << QString(255, 'a') + QString::fromUtf8("😀") << QString(255, 'a');
}

void TestText::editingEnds()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QGraphicsScene scene;
    activate(scene);
    LText t(QString(), Qt::red, 24, QPointF(10, 10));
    addAll(scene, &t);
    QVERIFY(t.editorItem()->isVisible());
    // A new empty text opens with its editor shown and filled with four spaces. These are trimmed
    // like any others when the edit ends.
    QCOMPARE(t.editorItem()->toPlainText(), QStringLiteral("    "));
    t.editorItem()->setFocus();
    QVERIFY(t.editorItem()->hasFocus());
    t.editorItem()->setPlainText(typed);
    // Losing focus is what ends the edit. The stored text, the fill and the outline are all
    // updated within this call.
    t.editorItem()->clearFocus();
    QCOMPARE(t.text(), stored);
    QCOMPARE(t.fill()->text(), stored);
    QCOMPARE(t.outline()->text(), stored);
    QVERIFY(!t.editorItem()->isVisible());
    QVERIFY(t.fill()->isVisible());
    QVERIFY(t.outline()->isVisible());
    // A finished editor must not take part in mouse or keyboard input until the next edit begins.
    QCOMPARE(t.editorItem()->textInteractionFlags(), Qt::NoTextInteraction);
    removeAll(scene, &t);
}

void TestText::emptyEditRemovesTextOnce()
{
    DBrovix doc(nullptr, doBlank, nullptr);
    QGraphicsScene scene;
    activate(scene);
    auto* t = new LText(QString(), Qt::red, 24, QPointF(10, 10));
    // The removal signal is sent only for an element the document lists, so the text has to be
    // entered here.
    doc.elements.append(t);
    addAll(scene, t);
    QSignalSpy spy(t, &LText::deleteTextItem);
    t->editorItem()->setFocus();
    t->editorItem()->setPlainText("   ");
    t->editorItem()->clearFocus();
    // The request waits for the event loop, so nothing is freed under the editor.
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    // Keeps the event loop running a little longer, to catch a second request for the same edit.
    QTest::qWait(10);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<DElement*>(), static_cast<DElement*>(t));

    // Removed (as by an undo) before the queued request runs: no signal; and a
    // deleted element is never reached.
    t->beginEdit();
    t->editorItem()->setPlainText(" ");
    t->editorItem()->clearFocus();
    // The request from this edit may still be waiting. Membership has to be checked when it runs
    // and not when it is queued, or the count would rise to 2.
    doc.elements.removeAll(t);
    QTest::qWait(10);
    QCOMPARE(spy.count(), 1);

    t->beginEdit();
    t->editorItem()->setPlainText(" ");
    t->editorItem()->clearFocus();
    removeAll(scene, t);
    // Deletes the text right after its edit has ended and then lets the event loop run. A request
    // that still used the element would touch freed memory.
    delete t;
    QTest::qWait(10);
}

// Without a document that lists it, an emptied text is kept: no signal follows, and its stored
// text is simply empty.
void TestText::emptyEditOutsideDocumentStays()
{
    QGraphicsScene scene;
    activate(scene);
    LText t("hello", Qt::red, 24, QPointF(10, 10));
    addAll(scene, &t);
    QSignalSpy spy(&t, &LText::deleteTextItem);
    // beginEdit() hides the fill, loads the stored text into the editor and gives it focus, so no
    // separate setFocus() is needed.
    t.beginEdit();
    QVERIFY(!t.fill()->isVisible());
    QVERIFY(t.editorItem()->hasFocus());
    QCOMPARE(t.editorItem()->toPlainText(), QStringLiteral("hello"));
    t.editorItem()->setPlainText("");
    t.editorItem()->clearFocus();
    QTest::qWait(10);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(t.text(), QString());
    removeAll(scene, &t);
}

void TestText::fullTextRefusesTyping()
{
    QGraphicsScene scene;
    activate(scene);
    LText t(QString(), Qt::red, 24, QPointF(10, 10));
    addAll(scene, &t);
    BxGraphicsTextItem* e = t.editorItem();
    e->setFocus();
    // Exactly at the limit. From here typing must be refused, but deleting must still work.
    e->setPlainText(QString(256, 'x'));
    QTextCursor c = e->textCursor();
    // setPlainText() leaves the cursor at the start, where Backspace would have nothing to delete.
    c.movePosition(QTextCursor::End);
    e->setTextCursor(c);
    press(scene, e, Qt::Key_A, "a");
    press(scene, e, Qt::Key_Space, " ");
    QCOMPARE(e->toPlainText().size(), 256);
    press(scene, e, Qt::Key_Backspace);
    QCOMPARE(e->toPlainText().size(), 255);
    press(scene, e, Qt::Key_A, "a");
    QCOMPARE(e->toPlainText().size(), 256);
    removeAll(scene, &t);
}

void TestText::scaling()
{
    LText t("a", Qt::red, 36, QPointF(10, 20));
    // 36 * 0.02 = 0.72 would be less than one point, so the size is left alone. The next call uses
    // the first factor, 36 * 2 = 72, and neither call moves the origin.
    t.scaleAboutCenter(0.02f, 5);
    QCOMPARE(t.lineWidth, 36.0);
    t.scaleAboutCenter(2, 0.5f);
    QCOMPARE(t.lineWidth, 72.0);
    QCOMPARE(t.origin, QPointF(10, 20));

    LText f("a", Qt::red, 20, QPointF(30, 40));
    // The size takes the ratio of the widths, 200 / 100 = 2. The origin is not scaled but only
    // shifted by the second rectangle's corner: (30 + 10, 40 + 20).
    f.fitToDocument(QRectF(0, 0, 100, 100), QRectF(10, 20, 200, 50));
    QCOMPARE(f.origin, QPointF(40, 60));
    QCOMPARE(f.lineWidth, 40.0);

    LText s("a", Qt::red, 20, QPointF(30, 40));
    // Here the origin does scale, each axis by its own factor, while the size takes the first: 20
    // * 0.5 = 10. The outline item has to move along.
    s.scaleBy(0.5, 2);
    QCOMPARE(s.origin, QPointF(15, 80));
    QCOMPARE(s.lineWidth, 10.0);
    QCOMPARE(s.outline()->pos(), QPointF(15, 80));
}

// The box adds half the pen width at the left and at the right but leaves the height as the
// outline item reports it.
void TestText::boundingRect()
{
    LText t("Hello", Qt::red, 24, QPointF(10, 10));
    const QRectF outline = t.outline()->sceneBoundingRect();
    const QRectF r = t.boundingRect();
    QCOMPARE(r.width(), outline.width() + t.outline()->pen().width());
    QCOMPARE(r.height(), outline.height());
    QCOMPARE(r.x(), outline.x() - t.outline()->pen().width() / 2.0);
}

void TestText::tinySizeStillHasItems()
{
    // A fraction of a point, a negative size and zero are all raised to at least 1, and the three
    // items exist in each case.
    const float sizes[] = { 0.5f, -12.0f, 0.0f };
    for (float size : sizes) {
        LText t("x", Qt::red, size, QPointF(5, 5));
        QCOMPARE(t.items().size(), 3);
        for (QGraphicsItem* i : t.items())
            QVERIFY(i);
        QVERIFY(t.lineWidth >= 1);
    }
}

void TestText::cloneAndMove()
{
    LText t("Text", QColor(10, 200, 30), 30, QPointF(10, 10));
    t.guid = "abc";
    t.translate(QPointF(5, 6));
    QCOMPARE(t.origin, QPointF(15, 16));
    QCOMPARE(t.fill()->pos(), QPointF(15, 16));
    QCOMPARE(t.editorItem()->pos(), QPointF(15, 16));
    // Unlike scaleBy(), scale() moves the origin, to (15 * 2, 16 * 3), and keeps the size at 30.
    t.scale(2, 3);
    QCOMPARE(t.origin, QPointF(30, 48));
    QCOMPARE(t.lineWidth, 30.0);
    QScopedPointer<DElement> c(t.clone());
    auto* copy = qobject_cast<LText*>(c.data());
    QCOMPARE(copy->text(), t.text());
    QCOMPARE(copy->origin, t.origin);
    QCOMPARE(copy->fillColor, t.fillColor);
    QCOMPARE(copy->lineWidth, t.lineWidth);
    // A copy is a new element, so it must not carry the guid of the original.
    QVERIFY(copy->guid.isEmpty());
    QVERIFY(!copy->editorItem()->isVisible());
    // Each text owns its own three items; sharing one would tie the copy to the original's
    // lifetime.
    QVERIFY(copy->ownsItem(copy->editorItem()));
    QVERIFY(!copy->ownsItem(t.fill()));
}

void TestText::rotationStaysOnItems()
{
    LText t("Hi", Qt::red, 24, QPointF(10, 10));
    // Taken before the turn, because the middle is worked out from the upright box.
    const QRectF r = t.boundingRect();
    t.rotateBy(90);
    const QTransform turned = t.outline()->transform();
    QVERIFY(!turned.isIdentity());
    QCOMPARE(t.fill()->transform(), turned);
    // The editor stays upright while fill and outline turn together.
    QVERIFY(t.editorItem()->transform().isIdentity());
    // About the middle of the text's own box.
    const QPointF middle(r.width() / 2, r.height() / 2);
    // The centre of a rotation is the one point it leaves in place, so mapping the middle must
    // give the middle again.
    QVERIFY((turned.map(middle) - middle).manhattanLength() < 1e-9);
    // Not a field: a layout keeps it, a copy does not have it.
    t.setColor(Qt::blue);
    QCOMPARE(t.outline()->transform(), turned);
    QScopedPointer<DElement> copy(t.clone());
    QVERIFY(qobject_cast<LText*>(copy.data())->outline()->transform().isIdentity());
}

void TestText::drawnWithOutline()
{
    LText t("HH", Qt::red, 36, QPointF(10, 10));
    QGraphicsScene scene;
    addAll(scene, &t);
    QImage img(200, 100, QImage::Format_ARGB32);
    // Mid grey differs from the red fill, the white outline and the darker shadow, so each pixel
    // can be counted by its colour. Blended edge pixels match neither pure red nor pure white.
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    scene.render(&p, QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100));
    p.end();
    int red = 0, white = 0, dark = 0;
    // Sums of the coordinates; divided by the counts, they give the average position of outline
    // and shadow.
    double whiteY = 0, darkY = 0, whiteX = 0, darkX = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == QColor(Qt::red)) {
                ++red;
            } else if (c == QColor(Qt::white)) {
                ++white;
                whiteX += x;
                whiteY += y;
            } else if (c.red() < 110 && c.red() == c.green() && c.green() == c.blue()) {
                ++dark;
                darkX += x;
                darkY += y;
            }
        }
    QVERIFY2(red > 50, qPrintable(QString::number(red)));
    QVERIFY2(white > 20, qPrintable(QString::number(white)));
    // The outline casts a grey shadow down and to the right.
    QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    // The counts were checked above, so neither division is by zero.
    QVERIFY(darkY / dark > whiteY / white + 1);
    QVERIFY(darkX / dark > whiteX / white);
    removeAll(scene, &t);
}

void TestText::editorMouse()
{
    QGraphicsScene scene;
    activate(scene);
    LText t("hello", Qt::red, 24, QPointF(10, 10));
    addAll(scene, &t);
    BxGraphicsTextItem* e = t.editorItem();
    t.beginEdit();
    e->clearFocus();
    QCOMPARE(e->textInteractionFlags(), Qt::NoTextInteraction);

    // A double click on the shown editor makes it editable and focused again.
    e->show();
    QGraphicsSceneMouseEvent dbl(QEvent::GraphicsSceneMouseDoubleClick);
    dbl.setButton(Qt::LeftButton);
    dbl.setButtons(Qt::LeftButton);
    dbl.setScenePos(e->scenePos() + QPointF(5, 5));
    dbl.setPos(QPointF(5, 5));
    scene.sendEvent(e, &dbl);
    QCOMPARE(int(e->textInteractionFlags()), 19);
    QVERIFY(e->hasFocus());

    // A right click opens no menu: the event is taken and nothing is shown.
    QGraphicsSceneContextMenuEvent menu(QEvent::GraphicsSceneContextMenu);
    menu.setScenePos(e->scenePos() + QPointF(5, 5));
    menu.setPos(QPointF(5, 5));
    menu.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    // Events start out accepted. Clearing the flag first makes isAccepted() prove that the editor
    // itself took the event.
    menu.ignore();
    scene.sendEvent(e, &menu);
    QVERIFY(menu.isAccepted());
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    e->clearFocus();
    removeAll(scene, &t);
}

namespace {

// One drawing to compare. The scale is the painter's zoom and leaves the font size alone, and
// selected sets the state flag that a view would pass.
struct Outlined
{
    QString text;
    double pointSize;
    QPen pen;
    qreal scale;
    bool selected;
};

// Calls paint() directly with a hand-made option, so both items are drawn under the same
// conditions. The margin of 12 leaves room for strokes beyond the bounding box, and the two extra
// pixels allow for rounding at broken scales.
QImage drawnBy(QGraphicsSimpleTextItem& item, qreal scale, bool selected)
{
    const QRectF box = item.boundingRect().adjusted(-12, -12, 12, 12);
    QImage image((box.size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    // Applied after the scale, so the shift is in item units and the corner of the box lands on
    // pixel (0, 0).
    p.translate(-box.topLeft());
    QStyleOptionGraphicsItem option;
    option.exposedRect = item.boundingRect();
    if (selected)
        option.state |= QStyle::State_Selected;
    item.paint(&p, &option, nullptr);
    return image;
}

QPen whitePen(double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(Qt::white, width, style, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

} // namespace

// Needed to carry QList<Outlined> through the test table. It has to stand outside the unnamed
// namespace and before the functions that use the column.
Q_DECLARE_METATYPE(Outlined)

void TestText::outlineAsThePlainItemDrawsIt_data()
{
    QTest::addColumn<QList<Outlined>>("texts");
    // The largest difference allowed in any colour channel of any pixel; 0 demands identical
    // images.
    QTest::addColumn<int>("mostDifference");
    // Drawn one after the other by the same items, so that glyphs made for
    // one text, font or pen are met again by the next.
    const QList<Outlined> sizes = {
        { "Note 12", 21, whitePen(5), 1, false },
        { "Note 21", 30, whitePen(8), 1, false },
        { "Note 12", 21, whitePen(9), 1, false },
        { "Note 12", 21, whitePen(5), 1, false },
    };
    // The fourth text repeats the first after the pen was changed to 9. A glyph outline kept
    // without regard to the pen would show up as a difference here.
    QTest::newRow("fonts and pens at the document's scale") << sizes << 0;
    const QList<Outlined> scales = {
        { "Hello there", 24, whitePen(6), 0.4, false },
        { QString::fromUtf8("Ägypten Qy"), 36, whitePen(10), 0.4, false },
        { QString::fromUtf8("Ägypten Qy"), 36, whitePen(10), 2, false },
        { "Note 3", 18, whitePen(5), 0.73, false },
    };
    // The same word at 0.4 and then at 2 catches shapes that were prepared for one zoom and reused
    // at another.
    QTest::newRow("zoomed in and out") << scales << 8;
    const QList<Outlined> mixed = {
        { QString::fromUtf8("Grüße ☃ 日本語 😀"), 24, whitePen(6), 1, false },
        { QString::fromUtf8("שלום world"), 24, whitePen(6), 1, false },
    };
    QTest::newRow("scripts and fallback fonts") << mixed << 8;
    const QList<Outlined> plain = {
        { "Dashed", 24, whitePen(6, Qt::DashLine), 1, false },
        { "Selected", 24, whitePen(6), 1, true },
        { "Hairline", 24, whitePen(0), 1, false },
        { "No pen", 24, QPen(Qt::NoPen), 1, false },
        { "two\nlines", 18, whitePen(5), 0.73, false },
    };
    // A dashed pen, a selection, a zero width, no pen and a line break must give exactly the plain
    // item's result, even at a scale of 0.73.
    QTest::newRow("left to the plain item") << plain << 0;
}

void TestText::outlineAsThePlainItemDrawsIt()
{
    QFETCH(QList<Outlined>, texts);
    QFETCH(int, mostDifference);
    QGraphicsSimpleTextItem plainItem;
    // Both items live through the whole row, so whatever one text leaves behind in them meets the
    // next.
    BxOutlinedTextItem item;
    for (const Outlined& t : texts) {
        for (QGraphicsSimpleTextItem* each : { &plainItem, static_cast<QGraphicsSimpleTextItem*>(&item) }) {
            each->setFont(LText::textFont(t.pointSize));
            each->setPen(t.pen);
            each->setText(t.text);
        }
        const QImage expected = drawnBy(plainItem, t.scale, t.selected);
        const QImage drawn = drawnBy(item, t.scale, t.selected);
        QCOMPARE(drawn.size(), expected.size());
        int most = 0, covered = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                // Counts what the plain item has painted. Without it two blank images would pass
                // as equal; texts without a pen are exempt from that check.
                covered += qAlpha(b) > 0;
                // Keeps the worst channel over the whole image, so a single wrong pixel is enough
                // to fail the row.
                most = std::max({ most, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)),
                                  qAbs(qAlpha(a) - qAlpha(b)) });
            }
        QVERIFY2(most <= mostDifference, qPrintable(QStringLiteral("%1 at %2: differs by %3").arg(t.text).arg(t.scale).arg(most)));
        if (t.pen.style() != Qt::NoPen)
            QVERIFY(covered > 0);
    }
}

// Fonts, focus and popups all depend on the QApplication that this macro sets up.
QTEST_MAIN(TestText)
#include "tst_elements_text.moc"
