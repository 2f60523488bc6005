#include "elements/bxoutlinedtextitem.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

#include <cmath>

namespace {

// Enough for the glyphs of many fonts and sizes; past it the shapes are made
// again as they are drawn.
const int kMostShapes = 8192;

// Shared by every text; pictures of marks are drawn on several threads.
struct GlyphShapes
{
    QMutex mutex;
    QHash<QString, QPainterPath> outlines;
    QHash<QString, QPainterPath> strokes;

    static GlyphShapes& instance()
    {
        static GlyphShapes shapes;
        return shapes;
    }

    const QPainterPath& outline(const QRawFont& font, const QString& key, quint32 glyph)
    {
        auto found = outlines.find(key);
        if (found == outlines.end()) {
            if (outlines.size() >= kMostShapes)
                outlines.clear();
            found = outlines.insert(key, font.pathForGlyph(glyph));
        }
        return *found;
    }

    // penKey names the pen and the stroke's fineness.
    const QPainterPath& stroke(const QRawFont& font, const QString& key, quint32 glyph, const QPen& pen, qreal fineness,
                               const QString& penKey)
    {
        const QString strokeKey = key + penKey;
        auto found = strokes.find(strokeKey);
        if (found == strokes.end()) {
            if (strokes.size() >= kMostShapes)
                strokes.clear();
            const QPainterPath shape = outline(font, key, glyph);
            QPainterPathStroker stroker(pen);
            stroker.setCurveThreshold(fineness);
            found = strokes.insert(strokeKey, stroker.createStroke(shape));
        }
        return *found;
    }
};

// How closely a stroke follows the glyph's curves: as closely as a painter
// with this transform strokes them, a quarter of a device pixel.
qreal strokeFineness(const QTransform& transform)
{
    const qreal across = std::hypot(transform.m11(), transform.m12());
    const qreal down = std::hypot(transform.m21(), transform.m22());
    const qreal scale = qMax(across, down);
    return scale > 0 && std::isfinite(scale) ? 0.25 / scale : 0.5;
}

} // namespace

void BxOutlinedTextItem::layOut()
{
    laidOutText = text();
    laidOutFont = font();
    runs.clear();
    QString shown = laidOutText;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, laidOutFont);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const QString fontKey = laidOutFont.key();
    for (const QGlyphRun& glyphRun : layout.glyphRuns()) {
        Run run;
        run.font = glyphRun.rawFont();
        run.fontKey = fontKey + QLatin1Char('|') + run.font.familyName() + QLatin1Char('|') + run.font.styleName()
                      + QLatin1Char('|') + QString::number(run.font.pixelSize()) + QLatin1Char('|');
        run.glyphs = glyphRun.glyphIndexes();
        run.positions = glyphRun.positions();
        runs.append(run);
    }
}

void BxOutlinedTextItem::layOutIfChanged()
{
    if (laidOutText != text() || laidOutFont != font())
        layOut();
}

bool BxOutlinedTextItem::paintsFromShapes(const QStyleOptionGraphicsItem* option) const
{
    // What the shapes do not draw (no outline, dashes, a hairline, lines
    // through the text, more than one line, the selection frame) is left to
    // the plain item.
    const QPen outlinePen = pen();
    const QFont shownFont = font();
    return !(outlinePen.style() != Qt::SolidLine || text().contains(QLatin1Char('\n')) || outlinePen.isCosmetic()
             || shownFont.underline() || shownFont.overline() || shownFont.strikeOut()
             || (option && (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))));
}

bool BxOutlinedTextItem::readyToPaintFromShapes()
{
    if (!paintsFromShapes(nullptr))
        return false;
    layOutIfChanged();
    return true;
}

void BxOutlinedTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (!paintsFromShapes(option)) {
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    const QPen outlinePen = pen();
    layOutIfChanged();
    auto& shapes = GlyphShapes::instance();
    const qreal fineness = strokeFineness(painter->worldTransform());
    const QString penKey = QStringLiteral("|%1|%2|%3|%4|%5")
                               .arg(outlinePen.widthF())
                               .arg(int(outlinePen.joinStyle()))
                               .arg(int(outlinePen.capStyle()))
                               .arg(outlinePen.miterLimit())
                               .arg(fineness);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Run& run : qAsConst(runs)) {
        QPainterPath filled, stroked;
        filled.setFillRule(Qt::WindingFill);
        stroked.setFillRule(Qt::WindingFill);
        QMutexLocker lock(&shapes.mutex);
        for (int i = 0; i < run.glyphs.size(); ++i) {
            const quint32 glyph = run.glyphs.at(i);
            const QString key = run.fontKey + QString::number(glyph);
            const QPointF at = run.positions.value(i);
            filled.addPath(shapes.outline(run.font, key, glyph).translated(at));
            stroked.addPath(shapes.stroke(run.font, key, glyph, outlinePen, fineness, penKey).translated(at));
        }
        lock.unlock();
        // Filled first, then outlined over it, a run at a time.
        painter->fillPath(filled, brush());
        painter->fillPath(stroked, outlinePen.brush());
    }
    painter->restore();
}
