#pragma once

#include "document/delement.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class ActEdit;
class BxStampTextItem;
class QGraphicsSvgItem;

// Stamp types; the lower-case name is the artwork's and the stored word.
enum StampType {
    stExclaim = 0,
    stRejected = 1,
    stQuestion = 2,
    stApproved = 3,
    stPerfect = 4
};

// A round badge with an optional tail, turned in steps of 45 degrees, and an
// optional caption in a banner beside it. The tail angle is `rotation`.
class LStamp : public DElement
{
    Q_OBJECT
public:
    // Placed by the tool: no tail, the 100-unit square at the current scale.
    LStamp(int type, const QPointF& centre);
    // Read or copied.
    LStamp(int type, const QRectF& rect, bool tail, const QString& labelText, int labelSide, int tailAngle);
    ~LStamp() override;

    static LStamp* create(int type, const QRectF& rect, int tailAngle, const QString& labelText, int side);
    static LStamp* createWithoutTail(int type, const QRectF& rect, const QString& labelText, int side);
    static QString defaultCaption(int type);
    // Half the size of each type's symbol in the artwork.
    static QPointF centreOffset(int type);

    void write(QVariantList& layer) override;
    QRectF boundingRect() const override;
    bool ownsItem(QGraphicsItem* item) const override;
    QList<QGraphicsItem*> items() const override;
    DElement* clone() const override;
    void handlePoints(QList<QPointF>& points) const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;
    bool canMoveHandle(int handle, const QPointF& point) override;

    void setLabel(const QString& text, int side);
    void setLabelText(const QString& text);
    void setFrameElement(const QString& elementId);
    void setTailAngle(int angle);
    void hideTail();
    ActEdit* showTail();
    ActEdit* toggleLabel();
    void beginEditLabel();
    void keepLabelInView();
    void updateLabelSide();

    BxStampTextItem* textItem() const { return labelItem; }
    QGraphicsSvgItem* ring() const { return ringItem; }
    QGraphicsSvgItem* centreSymbol() const { return centreItem; }
    bool isLabelVisible() const;
    bool labelHasFocus() const;
    QRectF boundsWithLabel() const;
    QString ringElementId() const;

    bool tailVisible = false;
    double stampScale = 1.0;
    int stampType;
    QPointF centre;
    QRectF stampRect;
    QString guid;
    QString labelGuid;
    int labelSide = 2;

public slots:
    void rebuildGeometry() override;
    void setTextItemPosition();

private:
    void createItems();
    QString word() const;

    QGraphicsSvgItem* ringItem = nullptr;
    QGraphicsSvgItem* centreItem = nullptr;
    BxStampTextItem* labelItem = nullptr;
};

QString stampTypeName(int type);
int stampTypeFromId(const QString& id);
// "com.jandrove.brovix." + the lower-case type name.
QString stampIdentifier(int type);
