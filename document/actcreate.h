/*
 * Declares the undoable step for added elements, used for one new element or a pasted group.
 */
#pragma once

#include "document/aaction.h"

#include <QList>

class DElement;

// Elements added. Owns them while undone (outside the document).
class ActCreate : public AAction
{
    Q_OBJECT
public:
    explicit ActCreate(const QList<DElement*>& elements);
    explicit ActCreate(DElement* element);
    ~ActCreate() override;

    QString name() const override;
    void redo(DBrovix* document, QGraphicsScene* scene) override;
    void undo(DBrovix* document, QGraphicsScene* scene) override;

    QList<DElement*> elements;
    // Starts true because the elements are already in the document when the action is made.
    bool applied = true;
};
