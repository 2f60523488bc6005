#pragma once

#include "document/aaction.h"

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QSizeF>

class DElement;

// The document canvas resized; every element follows.
class ActResize : public AAction
{
    Q_OBJECT
public:
    ActResize(DBrovix* document, const QRectF& newRect);
    ~ActResize() override;

    QString name() const override;
    void redo(DBrovix* document, QGraphicsScene* scene) override;
    void undo(DBrovix* document, QGraphicsScene* scene) override;

    QList<DElement*> elements;
    QPixmap backgroundPixmap;
    QRectF backgroundRect;
    QRectF oldBounds;
    QRectF newRect;
    // The size asked for, which the document takes exactly.
    QSizeF requestedSize;
};
