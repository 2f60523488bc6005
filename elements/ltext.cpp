/*
 * Shows text as two stacked items, an outline and a fill, with an editor item that takes their
 * place while the user types. m_text holds the committed text, and lineWidth serves as the point
 * size, not as a stroke width. Changes of size, colour or origin go through relayout, which builds
 * the items on first use and updates them afterwards. An edit runs from beginEdit to
 * editorLostFocus, which copies the editor's text into m_text and both items and requests removal
 * of the element if nothing is left.
 */
#include "elements/ltext.h"

#include "document/dbrovix.h"
#include "document/doclimits.h"
#include "document/domvalues.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/bxoutlinedtextitem.h"
#include "elements/cachedlook.h"

#include <QDataStream>
#include <QDebug>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

double textPointSize(int thicknessClass)
{
    switch (thicknessClass) {
    case 0: return 18;
    case 1: return 21;
    case 2: return 24;
    case 3: return 30;
    case 4: return 36;
    default: return 18;
    }
}

// Divides out the scale factor that setThickness multiplies in, then picks the nearest class: 48
// at a factor of 2 is 24, class 2. Each size from textPointSize maps back to its own class.
int textSizeClass(double pointSize)
{
    const double scaled = pointSize / currentScaleFactor();
    // Converting a double outside int's range is undefined, hence the bound. A non-finite quotient
    // falls into class 0.
    const int v = std::isfinite(scaled) ? int(qBound(-1.0e6, scaled, 1.0e6)) : 0;
    if (v <= 20) return 0;
    if (v <= 23) return 1;
    if (v <= 27) return 2;
    if (v <= 33) return 3;
    return 4;
}

// Raw text keeps non-breaking spaces, which toPlainText would turn into ordinary ones. Its
// internal separators are swapped one for one for newlines, so the length does not change.
QString editorPlainText(const BxGraphicsTextItem* editor)
{
    QString text = editor->document()->toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // beginning of frame
        case 0xfdd1: // end of frame
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

QString cutText(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    int n = limit;
    // The limit counts UTF-16 units. If the cut would split a surrogate pair, the whole character
    // goes: with a limit of 5 and a high surrogate at index 4, four units remain.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

namespace {

// A text's outline and fill are laid out, outlined and shadowed once, and
// again only when what they show changes.
CachedLookEffect* cachedTextLook(QGraphicsSimpleTextItem* item, const ShadowLook& shadow)
{
    return new CachedLookEffect(item, shadow, [item] {
        QByteArray look;
        QDataStream out(&look, QIODevice::WriteOnly);
        out << item->text() << item->font() << item->pen() << item->brush();
        return look;
    });
}

} // namespace

QFont LText::textFont(double pointSize)
{
    QFont font(QStringLiteral("Helvetica"));
    // The size is truncated, so 24.7 is drawn at 24. The lower bound keeps it positive, as a
    // font's point size must be.
    font.setPointSize(int(qBound(1.0, pointSize, 1.0e6)));
    font.setWeight(75);
    font.setItalic(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

LText::LText(const QString& text_, const QColor& color, float pointSize, const QPointF& origin_)
    : DElement(ekText, pointSize, contrastingColor(color), color)
    , m_text(text_)
    , origin(origin_)
{
    outlinePen = QPen(color);
    // A size that cannot be drawn (read from a damaged file) would leave the
    // element without items; it takes the smallest class instead.
    if (!(lineWidth >= 1) || !std::isfinite(lineWidth))
        lineWidth = textPointSize(0) * currentScaleFactor();
    if (!finitePoint(origin))
        origin = QPointF();
    thicknessClass = textSizeClass(lineWidth);
    relayout();
    // Remembered so that setColor does nothing when given the colour the text already has.
    pickedColor = fillColor;
}

LText::~LText()
{
    delete fillItem;
    delete editor;
    delete outlineItem;
}

QString LText::text() const
{
    return m_text;
}

void LText::setText(const QString& text)
{
    m_text = text;
    if (outlineItem)
        outlineItem->setText(text);
    if (fillItem)
        fillItem->setText(text);
    // The hidden editor is what the next edit starts from, and what its
    // focus-out commits; it must not hold an older text.
    if (editor && editorFilled && !editor->isVisible())
        editor->setPlainText(text);
}

void LText::relayout()
{
    if (!(lineWidth >= 1) || !std::isfinite(lineWidth))
        return;
    const QFont font = textFont(lineWidth);

    // The outline grows with the text: size 24 gives 6.72, cut to a pen 6 wide.
    outlinePen.setWidth(int(qBound(0.0f, float(lineWidth) * 0.28f, 1.0e6f)));
    outlinePen.setColor(strokeColor);
    outlinePen.setJoinStyle(Qt::RoundJoin);
    outlinePen.setCapStyle(Qt::RoundCap);

    // Every pen, brush or font set lays the whole text out again; a fresh
    // item takes its text only once it has the rest.
    const bool fresh = !outlineItem;
    if (fresh) {
        auto *outline = new BxOutlinedTextItem;
        outlineItem = outline;
        // The colour a drop shadow has unless told otherwise.
        CachedLookEffect *outlineLook = cachedTextLook(outlineItem, { 4, QPointF(1, 2), QColor(63, 63, 63, 180) });
        outlineLook->allowOtherThreads([outline] { return outline->readyToPaintFromShapes(); });
        outlineItem->setGraphicsEffect(outlineLook);
        fillItem = new QGraphicsSimpleTextItem;
        fillItem->setGraphicsEffect(cachedTextLook(fillItem, {}));
        fillItem->setPen(Qt::NoPen);
    }
    if (outlineItem->pen() != outlinePen)
        outlineItem->setPen(outlinePen);
    outlineItem->setPos(origin);
    if (outlineItem->font() != font)
        outlineItem->setFont(font);
    outlineItem->setZValue(2);

    const QBrush fillBrush(fillColor);
    if (fillItem->brush() != fillBrush)
        fillItem->setBrush(fillBrush);
    fillItem->setPos(origin);
    if (fillItem->font() != font)
        fillItem->setFont(font);
    // Outline and fill share one z value, so Qt stacks them in the order they were added to the
    // scene; items() lists the outline first.
    fillItem->setZValue(2);
    if (fresh) {
        outlineItem->setText(m_text);
        fillItem->setText(m_text);
    }

    if (!editor) {
        editor = new BxGraphicsTextItem(fillColor);
        connect(editor, &BxGraphicsTextItem::lostFocus, this, &LText::editorLostFocus);
        connect(editor, &BxGraphicsTextItem::infocus, this, &LText::editorInFocus);
    }
    editor->setPos(origin);
    // An editor not yet needed stays unfilled, which spares laying the text out once more. Empty
    // text fills it at once, ready for typing.
    if (m_text.isEmpty() || editorFilled)
        fillEditor();
    else
        editor->hide();
}

void LText::fillEditor()
{
    // Set first, so that a focus signal raised further down finds the flag on and editorInFocus
    // does not fill the editor again.
    editorFilled = true;
    const QFont font = textFont(lineWidth);
    if (!m_text.isEmpty()) {
        editor->setPlainText(m_text);
        editor->hide();
    } else {
        // Four spaces give an empty editor some width. editorLostFocus trims them, so an untouched
        // new text ends up empty and is put up for removal.
        editor->setPlainText(QStringLiteral("    "));
    }
    editor->setDefaultTextColor(fillColor);
    editor->setPos(origin);
    editor->setFont(font);
    editor->setFocus(Qt::MouseFocusReason);
    editor->setAcceptHoverEvents(false);
    editor->setTabChangesFocus(true);
    editor->setTextInteractionFlags(Qt::TextEditorInteraction);
}

BxGraphicsTextItem* LText::editorItem() const
{
    // Filling is put off until someone asks for the editor, so this const getter has to cast
    // constness away.
    if (editor && !editorFilled)
        const_cast<LText*>(this)->fillEditor();
    return editor;
}

void LText::beginEdit()
{
    if (!editor)
        return;
    if (!editorFilled)
        fillEditor();
    if (editor->textInteractionFlags() == Qt::NoTextInteraction) {
        editor->setTextInteractionFlags(Qt::TextEditorInteraction);
        // The text comes from the fill item, which holds the last committed text.
        editor->setPlainText(fillItem->text());
    }
    outlineItem->hide();
    fillItem->hide();
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
}

void LText::editorInFocus()
{
    if (!editorFilled)
        fillEditor();
    editor->show();
    outlineItem->hide();
}

void LText::editorLostFocus()
{
    // Trimmed before it is cut, so surrounding blanks do not use up the length limit. The result
    // then goes to both items and the editor, and all of them agree.
    m_text = cutText(editorPlainText(editor).trimmed(), DocumentLimits::maxTextLength);
    fillItem->setText(m_text);
    fillItem->show();
    outlineItem->setText(m_text);
    outlineItem->show();
    editor->setPlainText(m_text);
    editor->hide();
    QTextCursor cursor = editor->textCursor();
    cursor.clearSelection();
    editor->setTextCursor(cursor);
    if (m_text.trimmed().isEmpty()) {
        // Deleting the element from inside its own focus-out would free it
        // under the caller; the request waits for the event loop.
        QMetaObject::invokeMethod(this, "deleteIfStillInDocument", Qt::QueuedConnection);
    }
}

void LText::deleteIfStillInDocument()
{
    // Both conditions are tested again because, before the queued call runs, the text may have
    // been refilled or the element taken out of the document.
    if (!m_text.trimmed().isEmpty())
        return;
    DBrovix* document = DBrovix::currentDocument();
    if (!document || !document->elements.contains(this))
        return;
    emit deleteTextItem(this);
}

void LText::scaleBy(float sx, float sy)
{
    scale(sx, sy);
    scaleAboutCenter(sx, sy);
    relayout();
}

void LText::write(QVariantList& layer)
{
    if (!finitePoint(origin) || !std::isfinite(lineWidth)) {
        qWarning() << "LText with non-finite geometry not written";
        return;
    }
    QVariantMap node;
    node.insert(QStringLiteral("type"), QStringLiteral("Text"));
    node.insert(QStringLiteral("text"), m_text);
    putDomPoint(node, QStringLiteral("origin"), origin);
    putDomColor(node, QStringLiteral("fillColor"), fillColor);
    putDomColor(node, QStringLiteral("strokeColor"), contrastingColor(fillColor));
    node.insert(QStringLiteral("lineWidth"), lineWidth);
    QVariantMap font;
    font.insert(QStringLiteral("name"), QStringLiteral("Helvetica-Bold"));
    // Readers take the size as a whole number; the truncated size is the one
    // the text is drawn with, so a fractional size (a class at a fractional
    // scale factor) reads back drawn exactly as it was.
    font.insert(QStringLiteral("size"), int(lineWidth));
    node.insert(QStringLiteral("font"), font);
    layer.append(node);
}

QRectF LText::boundingRect() const
{
    if (!outlineItem)
        return QRectF(0, 0, 0, 0);
    const QRectF r = outlineItem->sceneBoundingRect();
    // The pen reaches half its width past the glyphs on each side: a pen of 6 moves the left edge
    // by 3 and adds 6 to the width. The height is left alone.
    const int w = outlinePen.width();
    return QRectF(r.x() - w / 2.0, r.y(), r.width() + w, r.height());
}

bool LText::ownsItem(QGraphicsItem* item) const
{
    return item && (item == outlineItem || item == fillItem || item == editor);
}

QList<QGraphicsItem*> LText::items() const
{
    QList<QGraphicsItem*> list;
    if (outlineItem)
        list << outlineItem << fillItem << editor;
    return list;
}

DElement* LText::clone() const
{
    LText* copy = new LText(m_text, fillColor, float(lineWidth), origin);
    copy->relayout();
    return copy;
}

void LText::translate(const QPointF& offset)
{
    if (!finitePoint(offset))
        return;
    // Adding a finite offset keeps the origin fit for write, which refuses non-finite positions.
    origin += offset;
    relayout();
}

void LText::scale(float sx, float sy)
{
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    // Scales the position about the scene's origin: (10, 20) by 2 and 3 becomes (20, 60). The text
    // size is left to scaleAboutCenter.
    origin = QPointF(origin.x() * sx, origin.y() * sy);
    relayout();
}

void LText::rotateBy(double degrees)
{
    if (!outlineItem)
        return;
    const QRectF r = boundingRect();
    const QTransform t = QTransform()
                             .translate(r.width() / 2, r.height() / 2)
                             .rotate(degrees)
                             .translate(-r.width() / 2, -r.height() / 2);
    // Combined with the transform already there, so successive turns add up. The angle lives in
    // the items' transforms and in no field.
    outlineItem->setTransform(t, true);
    fillItem->setTransform(t, true);
}

void LText::scaleAboutCenter(float sx, float)
{
    // Only the horizontal factor affects the size, and the origin stays put. A result below 1 or
    // non-finite is refused and the old size kept.
    double size = lineWidth * sx;
    if (!(size >= 1) || !std::isfinite(size))
        return;
    // The text is drawn at the whole part of its size; a scale and its
    // inverse in single precision can land a hair below the size it had,
    // which would draw it a point smaller after an undo.
    const double whole = std::round(size);
    if (qAbs(size - whole) < 1e-4)
        size = whole;
    lineWidth = size;
    relayout();
}

void LText::setColor(const QColor& color)
{
    if (color == pickedColor)
        return;
    fillColor = color;
    strokeColor = contrastingColor(color);
    pickedColor = fillColor;
    relayout();
}

void LText::setThickness(int thicknessClass_)
{
    thicknessClass = thicknessClass_;
    // A class outside 0 to 4 gets the size of class 0.
    lineWidth = textPointSize(thicknessClass_) * currentScaleFactor();
    relayout();
}

void LText::rebuildGeometry()
{
    relayout();
}

void LText::fitToDocument(const QRectF& oldRect, const QRectF& newRect)
{
    // An old rect of zero width makes this factor infinite or NaN; scaleAboutCenter then refuses
    // it and the text keeps its size.
    const float sx = float(newRect.width() / oldRect.width());
    const float sy = float(newRect.height() / oldRect.height());
    translate(-oldRect.topLeft());
    scaleAboutCenter(sx, sy);
    translate(newRect.topLeft());
    relayout();
}
