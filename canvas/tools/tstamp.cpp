/*
 * Makes a stamp from one press, drag and release. The press builds the element and puts its items
 * in the scene, a move passes the pointer position to handle 0, and the release returns the
 * element to the caller and clears the held pointer, so the next press can start another.
 */
#include "canvas/tools/tstamp.h"

#include "elements/lstamp.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMouseEvent>

QString stampToolIconName(int stampType, bool popout)
{
    const QString w = stampTypeName(stampType).toLower();
    return popout ? "stamp_" + w + "_popout" : "stamps_tool_" + w;
}

TStamp::TStamp(VPaintTools *panel, IPicker *picker, int type)
    : ITool(panel, stampToolIconName(type, false), picker, false), stampType(type)
{
    setPopoutStyle(stampToolIconName(type, true));
    setName("stamp_" + stampTypeName(type).toLower());
}

TStamp::~TStamp()
{
    // A stamp still held was never handed to the document.
    if (heldStamp) {
        // Child items leave the scene with their parent, so just the top-level ones are taken out,
        // before the stamp is deleted.
        for (QGraphicsItem *item : heldStamp->items()) {
            if (item && item->scene() && !item->parentItem())
                item->scene()->removeItem(item);
        }
        delete heldStamp;
    }
}

void TStamp::mousePress(QMouseEvent *event)
{
    pressPoint = event->localPos();
    if (heldStamp)
        return;
    heldStamp = new LStamp(stampType, pressPoint);
    heldStamp->rebuildGeometry();
    if (QGraphicsScene *s = scene()) {
        for (QGraphicsItem *item : heldStamp->items()) {
            if (item && item->scene() != s && !item->parentItem())
                s->addItem(item);
        }
    }
}

void TStamp::mouseMove(QMouseEvent *event)
{
    if (heldStamp)
        heldStamp->canMoveHandle(0, event->localPos());
}

DElement *TStamp::mouseRelease(QMouseEvent *)
{
    LStamp *made = heldStamp;
    heldStamp = nullptr;
    return made;
}
