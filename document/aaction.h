#pragma once

#include <QObject>
#include <QString>

class DBrovix;
class QGraphicsScene;

// One undoable change of a document. Pushed already applied; undo and redo
// replay it.
class AAction : public QObject
{
    Q_OBJECT
public:
    AAction();
    ~AAction() override;

    virtual QString name() const;
    virtual void redo(DBrovix* document, QGraphicsScene* scene) = 0;
    virtual void undo(DBrovix* document, QGraphicsScene* scene) = 0;

    int type = -1;
};

// Type codes of the actions.
enum ActionType {
    atArrow = 0,
    atLine = 1,
    atPen = 2,
    atRectangle = 3,
    atRoundedRectangle = 4,
    atEllipse = 5,
    atText = 7,
    atStamp = 8,
    atStampFrame = 8,
    atRemove = 9,
    atMove = 10,
    atGeometry = 11,
    atRotate = 12,
    atTextEdit = 15,
    atThickness = 16,
    atColor = 17,
    atHandle = 18,
    atPixmap = 19,
    atPaste = 20,
    atOtherElement = 21
};
