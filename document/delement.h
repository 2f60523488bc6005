#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>

class QGraphicsItem;
class QGraphicsScene;
class QPixmap;

// Kind codes of the drawing elements; stored in files, so never renumber.
enum ElementKind {
    ekUnknownShape = -1,
    ekArrow = 0,
    ekLine = 1,
    ekPen = 2,
    ekRectangle = 3,
    ekRoundedRectangle = 4,
    ekEllipse = 5,
    ekText = 6,
    ekImage = 7,
    ekPixellate = 8,
    ekPolygon = 9,
    ekStamp = 10
};

// Base of every drawing element. An element is not a graphics item: it owns
// the items that show it and hands them out on request.
class DElement : public QObject
{
    Q_OBJECT
public:
    DElement(int kind, double lineWidth, const QColor& color, const QColor& fill);
    DElement(int kind, QObject* parent);
    ~DElement() override;

    void updateZValue();
    void raiseForEditing();
    void addToScene(QGraphicsScene* scene);
    void removeFromScene(QGraphicsScene* scene);

    // Appends the element's node (or nodes) to a layer's children list.
    virtual void write(QVariantList& layer);
    virtual QRectF boundingRect() const;
    virtual bool ownsItem(QGraphicsItem* item) const;
    virtual QList<QGraphicsItem*> items() const;
    // A new independent copy without scene or parent; null when the kind
    // cannot be copied.
    virtual DElement* clone() const;
    virtual void handlePoints(QList<QPointF>& points) const;
    virtual void translate(const QPointF& offset) = 0;
    virtual void scale(float sx, float sy) = 0;
    virtual void rotateBy(double degrees) = 0;
    virtual void scaleAboutCenter(float sx, float sy) = 0;
    virtual void setColor(const QColor& color) = 0;
    virtual void setThickness(int thicknessClass);
    virtual void fitToDocument(const QRectF& oldRect, const QRectF& newRect);
    virtual bool canMoveHandle(int handle, const QPointF& point);
    virtual void moveHandle(int handle, const QPointF& delta);
    virtual void setPixmap(const QPixmap& pixmap);
    virtual void rebuildGeometry();

    int kind;
    QColor strokeColor;
    QColor fillColor;
    QColor pickedColor;
    double rotation = 0.0;
    double lineWidth;
    int stackingLevel = 0;
    int thicknessClass = 2;
    bool selectable = true;
    bool visible = true;
};

bool isAnnotationKind(int kind);
bool isTextKind(int kind);
bool isStampKind(int kind);

// Rescales the box spanned by two defining points about its centre; each
// point stays at the corner where it was.
void scalePointsAboutCenter(float sx, float sy, QPointF& a, QPointF& b);
// Black or white, whichever stands out against the colour.
QColor contrastingColor(const QColor& color);
// Whole part toward zero as an int, saturated (NaN gives 0), so that
// geometry from a damaged file never makes an out-of-range conversion.
int truncToInt(double value);
// Nearest whole number as an int, saturated in the same way.
int roundToInt(double value);
// Both coordinates are numbers that can be drawn and written.
bool finitePoint(const QPointF& point);
