#pragma once

#include "document/aaction.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

class DElement;

// A property of one or more elements changed; exactly one setter gives the
// action its type.
class ActEdit : public AAction
{
    Q_OBJECT
public:
    explicit ActEdit(const QList<DElement*>& elements);
    explicit ActEdit(DElement* element);
    ~ActEdit() override;

    void setStampFrame(const QString& oldId, const QString& newId);
    // A frame change that also turned the tail (hiding a tail resets its
    // angle): undo and redo put each angle back with its frame.
    void setStampFrameAngles(double oldAngle, double newAngle);
    void setMove(const QPointF& offset);
    void setGeometry(const QRectF& oldRect, const QRectF& newRect);
    void setRotate(float degrees);
    void setTextEdit(const QString& oldText, const QString& newText);
    void setThickness(int newClass);
    void setColor(const QColor& newColor);
    void setHandles(int handle, QPointF delta);
    void setPixmap(const QPixmap& oldPixmap, const QPixmap& newPixmap);

    QString name() const override;
    void redo(DBrovix* document, QGraphicsScene* scene) override;
    void undo(DBrovix* document, QGraphicsScene* scene) override;

    QList<DElement*> elements;
    QPixmap oldPixmap;
    QPixmap newPixmap;
    QString oldText;
    QString newText;
    QList<QRgb> oldColors;
    QList<int> oldThicknessClasses;
    // A class gives a width, but a scaled element's width is its own; undo
    // puts that back, not the class's.
    QList<double> oldLineWidths;
    QRectF oldRect;
    QRectF newRect;
    QPointF offset;
    QColor newColor;
    int handle = 0;
    float rotationAmount = 0.0f;
    bool frameAngles = false;
    double oldAngle = 0.0;
    double newAngle = 0.0;
    int newThicknessClass = 0;
};
