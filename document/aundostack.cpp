/*
 * Keeps applied actions in one list and undone ones in another, and moves an action between them
 * as the user steps back and forth. The last entry of a list is the next to be replayed. Signals
 * after each change tell listeners which directions are open.
 */
#include "document/aundostack.h"

#include "document/aaction.h"
#include "document/dbrovix.h"

AUndoStack::AUndoStack(QObject* parent) : QObject(parent)
{
}

AUndoStack::~AUndoStack()
{
    clear();
}

// Takes ownership of an action whose change has already been made; it is not run here and the
// document is not marked.
void AUndoStack::push(AAction* action)
{
    undoList.append(action);
    emit undoEnabled(true);
    const QList<AAction*> dropped = redoList;
    redoList.clear();
    // A new change ends the undone branch. Deleting those actions also frees elements they own,
    // such as those of an undone ActCreate.
    qDeleteAll(dropped);
    emit redoEnabled(false);
}

namespace {

// A step back or forward is a change like any other: the autosave, the
// drag-out file and the note must not keep the state it left behind.
void markChanged(DBrovix* document)
{
    if (document)
        document->markDirty();
}

} // namespace

AAction* AUndoStack::undo(DBrovix* document, QGraphicsScene* scene)
{
    if (undoList.isEmpty())
        return nullptr;
    AAction* action = undoList.takeLast();
    action->undo(document, scene);
    // Needed because an ActEdit does not mark the document itself. Where elements are added or
    // removed, the revision simply rises more than once.
    markChanged(document);
    redoList.append(action);
    emit redoEnabled(true);
    emit undoEnabled(!undoList.isEmpty());
    // The action stays owned by the stack, now in the redo list, so the caller must not delete it.
    return action;
}

AAction* AUndoStack::redo(DBrovix* document, QGraphicsScene* scene)
{
    if (redoList.isEmpty())
        return nullptr;
    AAction* action = redoList.takeLast();
    action->redo(document, scene);
    markChanged(document);
    undoList.append(action);
    emit undoEnabled(true);
    emit redoEnabled(!redoList.isEmpty());
    return action;
}

void AUndoStack::clear()
{
    const QList<AAction*> undone = undoList;
    const QList<AAction*> redone = redoList;
    // The lists are emptied before the actions are deleted, so they never hold dead pointers while
    // destructors run.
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
