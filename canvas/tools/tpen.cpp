/*
 * Turns a freehand drag into a smoothed stroke element. Moves append control points and feed a
 * light live item; the element is created at the first accepted move but shown in the scene only
 * at the release, when its points have been smoothed. The highlighter runs the same path with its
 * own width and colour.
 */
#include "canvas/tools/tpen.h"

#include "document/dbrovix.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/lpen.h"
#include "elements/strokesmoother.h"

#include <QGraphicsScene>
#include <QMouseEvent>

TPen::TPen(VPaintTools *panel, IPicker *picker)
    : TPen(panel, picker, QStringLiteral("marker_tool_thickmarker"), QStringLiteral("marker_popout"),
           QStringLiteral("marker"))
{
}

TPen::TPen(VPaintTools *panel, IPicker *picker, const QString &iconBase, const QString &popout,
           const QString &name)
    : ITool(panel, iconBase, picker, false)
{
    setPopoutStyle(popout);
    setName(name);
}

TPen::~TPen()
{
    delete live;
    if (stroke) {
        if (stroke->item() && stroke->item()->scene())
            stroke->item()->scene()->removeItem(stroke->item());
        delete stroke;
    }
}

double TPen::strokeWidth() const
{
    return penLineWidth(thicknessClass()) * currentScaleFactor();
}

QColor TPen::strokeColor() const
{
    return color();
}

void TPen::mousePress(QMouseEvent *event)
{
    lastPoint = event->localPos();
}

void TPen::mouseMove(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    const QPointF d = p - lastPoint;
    // Compares squared lengths: a step of (3, 4) gives 25 and is dropped, so a step must be longer
    // than 5 units. lastPoint stays put, which lets slow movement add up.
    if (d.x() * d.x() + d.y() * d.y() <= 25.0)
        return;
    if (!stroke) {
        points = QList<QPointF>() << lastPoint;
        stroke = new LPen(points, strokeWidth(), strokeColor(), QColor(), thicknessClass());
        // The element's item gets its path once, at the release; until then
        // each move adds to the live stroke only.
        stroke->rebuildGeometry();
        live = new LiveStrokeItem(lastPoint, stroke->item()->pen());
        live->setZValue(stroke->item()->zValue());
        if (scene())
            scene()->addItem(live);
    }
    // Control points at about a third and two thirds of the step make the cubic a straight line
    // for now.
    const QPointF c1 = lastPoint + 0.333 * d;
    const QPointF c2 = lastPoint + 0.667 * d;
    // The list holds the start and then three points for each curve, so two accepted moves make 7
    // points.
    points << c1 << c2 << p;
    live->addCurve(c1, c2, p);
    lastPoint = p;
}

DElement *TPen::mouseRelease(QMouseEvent *)
{
    if (!stroke)
        return nullptr;
    StrokeSmoother smoother;
    // Each pass works on the result of the one before; points itself keeps the raw input.
    QList<QPointF> smoothed = smoother.smoothSimple(points);
    smoothed = smoother.smooth(smoothed);
    smoothed = smoother.fitAtCorners(smoothed);
    stroke->setPoints(smoothed);
    // The live item goes before the finished one is added, or a translucent stroke would show
    // twice.
    delete live;
    live = nullptr;
    if (scene() && stroke->item())
        scene()->addItem(stroke->item());
    LPen *made = stroke;
    stroke = nullptr;
    return made;
}

THiliter::THiliter(VPaintTools *panel, IPicker *picker)
    : TPen(panel, picker, QStringLiteral("marker_tool_highlighter"), QStringLiteral("highlighter_popout"),
           QStringLiteral("highlighter"))
{
}

double THiliter::strokeWidth() const
{
    return highlighterLineWidth(thicknessClass()) * currentScaleFactor();
}

QColor THiliter::strokeColor() const
{
    QColor c = color();
    // Replaces the palette's alpha with 128 of 255, about half opaque.
    c.setAlpha(128);
    return c;
}
