/*
 * Declares the crop step together with the state that undo restores.
 */
#pragma once

#include "document/aaction.h"

#include <QList>
#include <QPixmap>
#include <QRectF>

class DElement;

// The document cropped to a rectangle.
class ActCrop : public AAction
{
    Q_OBJECT
public:
    ActCrop(DBrovix* document, const QRectF& cropRect, const QList<DElement*>& removed);
    ~ActCrop() override;

    QString name() const override;
    void redo(DBrovix* document, QGraphicsScene* scene) override;
    void undo(DBrovix* document, QGraphicsScene* scene) override;

    QList<DElement*> elements;
    // Stays null when the document had no background, which tells undo to restore just the
    // elements and bounds.
    QPixmap backgroundPixmap;
    QRectF backgroundRect;
    QRectF cropRect;
    QRectF oldBounds;
};
