/*
 * Declares the undoable step for deleted elements, the mirror image of ActCreate.
 */
#pragma once

#include "document/aaction.h"

#include <QList>

class DElement;

// Elements removed. Owns them while applied (outside the document).
class ActRemove : public AAction
{
    Q_OBJECT
public:
    explicit ActRemove(const QList<DElement*>& elements);
    explicit ActRemove(DElement* element);
    ~ActRemove() override;

    QString name() const override;
    void redo(DBrovix* document, QGraphicsScene* scene) override;
    void undo(DBrovix* document, QGraphicsScene* scene) override;

    QList<DElement*> elements;
    // Starts true, so a new action owns its elements at once; they must already be out of the
    // document.
    bool applied = true;
};
