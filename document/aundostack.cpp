#include "document/aundostack.h"

#include "document/aaction.h"

AUndoStack::AUndoStack(QObject* parent) : QObject(parent)
{
}

AUndoStack::~AUndoStack()
{
    clear();
}

void AUndoStack::push(AAction* action)
{
    undoList.append(action);
    emit undoEnabled(true);
    const QList<AAction*> dropped = redoList;
    redoList.clear();
    qDeleteAll(dropped);
    emit redoEnabled(false);
}

AAction* AUndoStack::undo(DBrovix* document, QGraphicsScene* scene)
{
    if (undoList.isEmpty())
        return nullptr;
    AAction* action = undoList.takeLast();
    action->undo(document, scene);
    redoList.append(action);
    emit redoEnabled(true);
    emit undoEnabled(!undoList.isEmpty());
    return action;
}

AAction* AUndoStack::redo(DBrovix* document, QGraphicsScene* scene)
{
    if (redoList.isEmpty())
        return nullptr;
    AAction* action = redoList.takeLast();
    action->redo(document, scene);
    undoList.append(action);
    emit undoEnabled(true);
    emit redoEnabled(!redoList.isEmpty());
    return action;
}

void AUndoStack::clear()
{
    const QList<AAction*> undone = undoList;
    const QList<AAction*> redone = redoList;
    undoList.clear();
    redoList.clear();
    qDeleteAll(undone);
    qDeleteAll(redone);
    emit undoEnabled(false);
    emit redoEnabled(false);
}

bool AUndoStack::canUndo() const
{
    return !undoList.isEmpty();
}

bool AUndoStack::canRedo() const
{
    return !redoList.isEmpty();
}

int AUndoStack::undoCount() const
{
    return undoList.size();
}

int AUndoStack::redoCount() const
{
    return redoList.size();
}
