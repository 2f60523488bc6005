/*
 * Holds what drawing elements share: stacking level, entering and leaving a scene, and neutral
 * defaults for a kind to override, followed by helpers for kinds, geometry, colour and rounding.
 * The scene methods reach the graphics items through the virtual items(), which is empty here. The
 * level is kept in the element and copied onto its items.
 */
#include "document/delement.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPixmap>

#include <cmath>

DElement::DElement(int kind, double lineWidth, const QColor& color, const QColor& fill)
    : kind(kind), strokeColor(color), fillColor(fill), pickedColor(color), lineWidth(lineWidth)
{
    // During construction items() resolves to the base version and is empty, so only stackingLevel
    // is set; addToScene() passes it to the items later.
    updateZValue();
}

DElement::DElement(int kind, QObject* parent) : QObject(parent), kind(kind), lineWidth(8.0)
{
    updateZValue();
}

DElement::~DElement() = default;

void DElement::updateZValue()
{
    switch (kind) {
    case ekImage: stackingLevel = 0; break;
    case ekText: stackingLevel = 2; break;
    case ekStamp: stackingLevel = 3; break;
    default:
        // Alpha 128 gives 2, an opaque or unset colour 1. Kinds 8 and 9 keep their level: 0 after
        // construction, still 6 after raiseForEditing().
        if (isAnnotationKind(kind))
            stackingLevel = (strokeColor.isValid() && strokeColor.alpha() != 255) ? 2 : 1;
        break;
    }
    const QList<QGraphicsItem*> list = items();
    for (QGraphicsItem* item : list)
        item->setZValue(stackingLevel);
}

void DElement::raiseForEditing()
{
    stackingLevel = 6;
    const QList<QGraphicsItem*> list = items();
    for (QGraphicsItem* item : list)
        item->setZValue(stackingLevel);
}

void DElement::addToScene(QGraphicsScene* scene)
{
    const QList<QGraphicsItem*> list = items();
    for (QGraphicsItem* item : list) {
        item->setZValue(stackingLevel);
        if (scene && item->scene() != scene)
            scene->addItem(item);
    }
}

void DElement::removeFromScene(QGraphicsScene* scene)
{
    const QList<QGraphicsItem*> list = items();
    // removeItem() passes ownership back to the caller, so the items outlive the scene and can be
    // added again.
    for (QGraphicsItem* item : list)
        if (scene && item->scene() == scene)
            scene->removeItem(item);
}

void DElement::write(QVariantList& layer)
{
    Q_UNUSED(layer);
}

QRectF DElement::boundingRect() const
{
    return QRectF();
}

bool DElement::ownsItem(QGraphicsItem* item) const
{
    return items().contains(item);
}

QList<QGraphicsItem*> DElement::items() const
{
    return QList<QGraphicsItem*>();
}

DElement* DElement::clone() const
{
    return nullptr;
}

void DElement::handlePoints(QList<QPointF>& points) const
{
    Q_UNUSED(points);
}

void DElement::setThickness(int thicknessClass)
{
    this->thicknessClass = thicknessClass;
    rebuildGeometry();
}

void DElement::fitToDocument(const QRectF& oldRect, const QRectF& newRect)
{
    // A zero side would give an infinite factor.
    const float sx = oldRect.width() != 0 ? float(newRect.width() / oldRect.width()) : 1.0f;
    const float sy = oldRect.height() != 0 ? float(newRect.height() / oldRect.height()) : 1.0f;
    scale(sx, sy);
}

bool DElement::canMoveHandle(int handle, const QPointF& point)
{
    Q_UNUSED(handle);
    Q_UNUSED(point);
    return true;
}

void DElement::moveHandle(int handle, const QPointF& delta)
{
    Q_UNUSED(handle);
    Q_UNUSED(delta);
}

void DElement::setPixmap(const QPixmap& pixmap)
{
    Q_UNUSED(pixmap);
}

void DElement::rebuildGeometry()
{
}

bool isAnnotationKind(int kind)
{
    // The cast turns -1 into a huge value, so ekUnknownShape fails the single comparison.
    return unsigned(kind) <= 5u;
}

bool isTextKind(int kind)
{
    return kind == ekText;
}

bool isStampKind(int kind)
{
    return kind == ekStamp;
}

void scalePointsAboutCenter(float sx, float sy, QPointF& a, QPointF& b)
{
    const QRectF r = QRectF(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()).normalized();
    const double w = r.width();
    const double h = r.height();
    // Half the growth goes to each side: a.x 10 and b.x 0 with sx 2 give dx 5, L -5 and W 20, so
    // a.x becomes 15 and b.x -5.
    const double dx = (w * sx - w) * 0.5;
    const double dy = (h * sy - h) * 0.5;
    const double L = r.x() - dx;
    const double T = r.y() - dy;
    const double W = w + 2 * dx;
    const double H = h + 2 * dy;
    if (b.x() > a.x()) {
        a.setX(L);
        b.setX(L + W);
    } else {
        a.setX(L + W);
        b.setX(L);
    }
    if (b.y() > a.y()) {
        a.setY(T);
        b.setY(T + H);
    } else {
        a.setY(T + H);
        b.setY(T);
    }
}

QColor contrastingColor(const QColor& color)
{
    const float luminance = float(0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue());
    return luminance < 128.0f ? QColor(Qt::white) : QColor(Qt::black);
}

bool finitePoint(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

int truncToInt(double value)
{
    const double t = std::trunc(value);
    // NaN must be caught before the conversion, which is undefined for it; infinity ends at the
    // 2.0e9 bound, which fits an int.
    if (std::isnan(t))
        return 0;
    return int(qBound(-2.0e9, t, 2.0e9));
}

int roundToInt(double value)
{
    // Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
    return truncToInt(value >= 0 ? value + 0.5 : value - 0.5);
}
