// The selection tool's frame and handles, and the items a drag moves.
#include "canvas/tools/tselect.h"

#include "canvas/tools/selectionframe.h"
#include "document/delement.h"
#include "elements/lpen.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainterPath>
#include <QPixmap>

void TSelect::updateBounds()
{
    QRectF r;
    for (DElement *e : qAsConst(selection))
        r = r.united(e->boundingRect());
    bounds = selection.isEmpty() ? QRectF() : r;
}

bool TSelect::usesElementHandles() const
{
    if (selection.size() != 1)
        return false;
    DElement *e = selection.first();
    return !qobject_cast<LText *>(e) && !qobject_cast<LPen *>(e);
}

void TSelect::buildFrame()
{
    if (!ownScene)
        return;
    updateBounds();
    QPainterPath path;
    handles.clear();
    if (usesElementHandles()) {
        selection.first()->handlePoints(handles);
    } else {
        handles << bounds.topLeft() << bounds.topRight() << bounds.bottomLeft() << bounds.bottomRight();
        path.addRect(bounds);
    }
    const QList<QGraphicsItem *> old = handleLayer->childItems();
    for (QGraphicsItem *child : old)
        delete child;
    // A move only shifts the frame and the handles' layer; here they are
    // made where the selection is.
    selectionFrame->setPos(0, 0);
    handleLayer->setPos(0, 0);

    auto addPicture = [this](const QPointF &at, const QString &resource) {
        QPixmap pix(resource);
        auto *item = new QGraphicsPixmapItem(pix, handleLayer);
        item->setPos(at - QPointF(pix.width() / 2.0, pix.height() / 2.0));
    };
    if (selection.size() == 1) {
        DElement *e = selection.first();
        singleStamp = e->kind == ekStamp;
        auto *stamp = qobject_cast<LStamp *>(e);
        if (singleStamp && stamp) {
            path = QPainterPath();
            path.addEllipse(bounds);
            if (handles.size() > 0)
                addPicture(handles.at(0), stamp->tailVisible ? ":/assets/indicator_handle.png"
                                                             : ":/assets/indicator_handle_addtail.png");
            if (handles.size() > 1) {
                QString pic;
                if (stamp->isLabelVisible())
                    pic = ":/assets/indicator_handle_x.png";
                else if (handles.at(1).x() > stamp->centre.x())
                    pic = ":/assets/stamp_label.png";
                else
                    pic = ":/assets/stamp_label_reversed.png";
                addPicture(handles.at(1), pic);
            }
        } else {
            for (const QPointF &h : qAsConst(handles))
                addPicture(h, ":/assets/indicator_handle.png");
        }
    }
    selectionFrame->setPath(path);
}

void TSelect::showFrame()
{
    if (!ownScene)
        return;
    buildFrame();
    selectionFrame->show();
    handleLayer->show();
}

void TSelect::hideFrame()
{
    if (ownScene) {
        selectionFrame->hide();
        handleLayer->hide();
    }
    singleStamp = false;
}

void TSelect::showFrameItems()
{
    if (!ownScene)
        return;
    selectionFrame->show();
    handleLayer->show();
}

bool TSelect::frameVisible() const
{
    return ownScene && selectionFrame->isVisible();
}

bool TSelect::rubberBandVisible() const
{
    return ownScene && rubberBand->isVisible();
}

void TSelect::startItemMove()
{
    applyMoveSoFar();
    for (DElement *e : qAsConst(selection)) {
        MovedElement moved{e, {}};
        const QList<QGraphicsItem *> own = e->items();
        for (QGraphicsItem *item : own) {
            if (!item)
                continue;
            // A child goes with its parent.
            bool childOfOwn = false;
            for (QGraphicsItem *up = item->parentItem(); up && !childOfOwn; up = up->parentItem())
                childOfOwn = own.contains(up);
            if (childOfOwn)
                continue;
            moved.items.append({item, item->pos(), int(item->cacheMode())});
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        }
        movedElements.append(moved);
    }
}

void TSelect::applyMoveSoFar()
{
    const QList<MovedElement> moved = movedElements;
    const QPointF d = moveSoFar;
    movedElements.clear();
    moveSoFar = QPointF();
    for (const MovedElement &m : moved) {
        if (!m.element)
            continue;
        for (const MovedItem &i : m.items) {
            i.item->setPos(i.from);
            i.item->setCacheMode(QGraphicsItem::CacheMode(i.cacheMode));
        }
        if (!d.isNull())
            m.element->translate(d);
    }
}
