#include "canvas/tools/tshapes.h"

#include "document/dbrovix.h"
#include "elements/bxgraphicspathitem.h"
#include "elements/lshape.h"

#include <QGraphicsScene>
#include <QMouseEvent>

namespace {
void discard(LShape *shape)
{
    if (!shape)
        return;
    if (shape->item() && shape->item()->scene())
        shape->item()->scene()->removeItem(shape->item());
    delete shape;
}
}

TBoxShape::TBoxShape(VPaintTools *panel, IPicker *picker, const QString &iconBase,
                     const QString &popout, const QString &name, int shapeKind)
    : ITool(panel, iconBase, picker, false), shapeKind(shapeKind)
{
    setPopoutStyle(popout);
    setName(name);
}

TBoxShape::~TBoxShape()
{
    discard(shape);
}

void TBoxShape::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
}

void TBoxShape::mouseMove(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    if (!shape) {
        if (float((p - pressPoint).manhattanLength()) < 5.0f)
            return;
        shape = new LShape(shapeKind, shapeLineWidth(thicknessClass()) * currentScaleFactor(), color(), QColor());
        shape->firstPoint = pressPoint;
        if (scene())
            scene()->addItem(shape->item());
    }
    if ((p - pressPoint).manhattanLength() == 0.0)
        return;
    shape->secondPoint = minimumBoxCorner(pressPoint, p);
    shape->rebuildGeometry();
}

DElement *TBoxShape::mouseRelease(QMouseEvent *)
{
    LShape *made = shape;
    shape = nullptr;
    return made;
}

TRect::TRect(VPaintTools *panel, IPicker *picker)
    : TBoxShape(panel, picker, QStringLiteral("shapes_tool_rect"), QStringLiteral("rectangle_popout"),
                QStringLiteral("rect"), skRectangle)
{
}

TRRect::TRRect(VPaintTools *panel, IPicker *picker)
    : TBoxShape(panel, picker, QStringLiteral("shapes_tool_roundedrect"), QStringLiteral("rrect_popout"),
                QStringLiteral("rrect"), skRoundedRectangle)
{
}

TEllipse::TEllipse(VPaintTools *panel, IPicker *picker)
    : TBoxShape(panel, picker, QStringLiteral("shape_tool_ellipse"), QStringLiteral("ellipse_popout"),
                QStringLiteral("ellipse"), skEllipse)
{
}

TLine::TLine(VPaintTools *panel, IPicker *picker)
    : ITool(panel, QStringLiteral("shapes_tool_line"), picker, false)
{
    setPopoutStyle(QStringLiteral("line_popout"));
    setName(QStringLiteral("line"));
}

TLine::~TLine()
{
    discard(shape);
}

void TLine::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
}

void TLine::mouseMove(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    const QPointF d = p - pressPoint;
    if (!shape) {
        if (d.x() * d.x() + d.y() * d.y() <= 25.0)
            return;
        shape = new LShape(skLine, shapeLineWidth(thicknessClass()) * currentScaleFactor(), color(), QColor());
        shape->firstPoint = pressPoint;
        lastEnd = minimumLengthEnd(pressPoint, p);
        shape->secondPoint = lastEnd;
        shape->rebuildGeometry();
        if (scene())
            scene()->addItem(shape->item());
        return;
    }
    if (d.manhattanLength() == 0.0)
        return;
    lastEnd = minimumLengthEnd(pressPoint, p);
    shape->secondPoint = lastEnd;
    shape->rebuildGeometry();
}

DElement *TLine::mouseRelease(QMouseEvent *)
{
    LShape *made = shape;
    shape = nullptr;
    return made;
}
