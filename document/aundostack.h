/*
 * Declares the undo history, which reports through signals whether a step back or forward is
 * possible.
 */
#pragma once

#include <QList>
#include <QObject>

class AAction;
class DBrovix;
class QGraphicsScene;

// Undo and redo lists of one canvas view; owns every action in them.
class AUndoStack : public QObject
{
    Q_OBJECT
public:
    explicit AUndoStack(QObject* parent = nullptr);
    ~AUndoStack() override;

    void push(AAction* action);
    // Returns the action just replayed, or null when there is none; the pointer is valid until a
    // push or clear deletes the action.
    AAction* undo(DBrovix* document, QGraphicsScene* scene);
    AAction* redo(DBrovix* document, QGraphicsScene* scene);
    void clear();

    bool canUndo() const;
    bool canRedo() const;
    int undoCount() const;
    int redoCount() const;

signals:
    void redoEnabled(bool enabled);
    void undoEnabled(bool enabled);

private:
    QList<AAction*> undoList;
    QList<AAction*> redoList;
};
