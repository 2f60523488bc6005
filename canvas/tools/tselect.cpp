/*
 * Selects marks and moves, resizes, turns or edits them with the mouse. A press decides the
 * gesture by setting one of the flags selecting, moving, handleDragging or cornerResizing; moves
 * act on that flag, and the release ends the gesture and leaves an undo action pending where
 * something changed. Three overlay items show the rubber band, the frame and the handles. They
 * live in the scene, so the code checks ownScene before it touches them or the marks.
 */
#include "canvas/tools/tselect.h"

#include "app/uiutils.h"
#include "canvas/bxcanvas.h"
#include "canvas/tools/selectionframe.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "document/delement.h"
#include "elements/bxgraphicstextitem.h"
#include "elements/bxstamptextitem.h"
#include "elements/lpen.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"
#include "canvas/paintsettings.h"
#include "canvas/palette/vpainttools.h"

#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {
bool isStamp(const DElement *e)
{
    return e && e->kind == ekStamp;
}

bool isText(const DElement *e)
{
    return e && e->kind == ekText;
}
}

TSelect::TSelect(VPaintTools *panel)
    : ITool(panel, QStringLiteral("pointer_tool"), nullptr, false)
{
    ownScene = ITool::scene();
    ownDocument = ITool::document();
    init();
}

// A null scene or document falls back to the one reached through the panel.
TSelect::TSelect(VPaintTools *panel, QGraphicsScene *scene, DBrovix *document)
    : ITool(panel, QStringLiteral("pointer_tool"), nullptr, false)
{
    ownScene = scene ? scene : ITool::scene();
    ownDocument = document ? document : ITool::document();
    init();
}

// Both constructors end here; ownScene must be set by then, as it decides whether the overlay
// items enter a scene.
void TSelect::init()
{
    // The canvas view creates and deletes the selection tool; were the panel
    // its parent too, whichever went first would leave the other a dangling
    // pointer.
    setParent(nullptr);
    panelGuard = owner;
    rubberPen = QPen(QBrush(Qt::black), 2, Qt::DashLine, Qt::SquareCap);
    framePen = QPen(QBrush(Qt::white), 2, Qt::SolidLine, Qt::SquareCap);
    rubberBand = new QGraphicsPathItem;
    rubberBand->setPen(rubberPen);
    rubberBand->hide();
    selectionFrame = new SelectionFrameItem;
    selectionFrame->setPen(framePen);
    selectionFrame->hide();
    handleLayer = new QGraphicsPathItem;
    handleLayer->setPen(framePen);
    handleLayer->hide();
    if (ownScene) {
        ownScene->addItem(rubberBand);
        ownScene->addItem(selectionFrame);
        ownScene->addItem(handleLayer);
        itemsInScene = true;
    }
    // These levels must stay clear of 1, 2, 3 and 6, which a shift press takes for marks.
    rubberBand->setZValue(4);
    selectionFrame->setZValue(5);
    handleLayer->setZValue(7);
}

TSelect::~TSelect()
{
    // The items belong to the scene; take ours down with us while it lives,
    // and never touch them once it is gone.
    if (ownScene || !itemsInScene) {
        delete rubberBand;
        delete selectionFrame;
        delete handleLayer;
    }
    if (ownScene) {
        // A drag may still be under way; it is settled while the selection is whole, before the
        // marks go back to their own levels.
        applyMoveSoFar();
        for (DElement *e : qAsConst(selection))
            e->updateZValue();
    }
    // No panel lays this tool's button out, so nothing else would free it;
    // one is made for every document installed.
    if (!toolButton->parent())
        delete toolButton;
}

QGraphicsScene *TSelect::selectionScene() const
{
    return ownScene.data();
}

DBrovix *TSelect::selectionDocument() const
{
    return ownDocument ? ownDocument.data() : ITool::document();
}

// Compares squared distances, a radius of about 13 units. With a handle at (100, 100), a press at
// (109, 109) gives 162 and hits, one at (110, 109) gives 181 and misses. Where handles lie close
// together the first in the list wins; -1 means none.
int TSelect::handleAt(const QPointF &p) const
{
    for (int i = 0; i < handles.size(); ++i) {
        const float dx = float(handles.at(i).x() - p.x());
        const float dy = float(handles.at(i).y() - p.y());
        if (dx * dx + dy * dy < 170.0f)
            return i;
    }
    return -1;
}

// Text and stamps count as hit anywhere in their bounds, so a press between letters still grabs
// them. Other marks need a hit on an item's own shape.
DElement *TSelect::hitSelected(const QPointF &p) const
{
    QGraphicsScene *s = selectionScene();
    for (DElement *e : selection) {
        if (isText(e) || isStamp(e)) {
            if (selection.size() == 1) {
                if (bounds.contains(p))
                    return e;
                // Parts of a lone text or stamp may lie outside bounds; they count if they are the
                // topmost item there.
                QGraphicsItem *top = s ? s->itemAt(p, QTransform()) : nullptr;
                if (top && e->ownsItem(top))
                    return e;
            } else if (e->boundingRect().contains(p)) {
                return e;
            }
        } else {
            for (QGraphicsItem *item : e->items()) {
                if (item && item->contains(item->mapFromScene(p)))
                    return e;
            }
        }
    }
    return nullptr;
}

// A lone stamp's rectangle takes in its label as well; everything else uses the gathered bounds.
QRectF TSelect::selectionRect() const
{
    if (selection.size() == 1 && singleStamp) {
        if (auto *stamp = qobject_cast<LStamp *>(selection.first()))
            return stamp->boundsWithLabel();
    }
    return bounds;
}

bool TSelect::isEditingStampLabel() const
{
    if (selection.isEmpty())
        return false;
    auto *stamp = qobject_cast<LStamp *>(selection.first());
    if (!stamp)
        return false;
    // Asking has a side effect: the label is put in position before its focus is read.
    stamp->setTextItemPosition();
    return stamp->labelHasFocus();
}

PaintSettings *TSelect::paintSettings() const
{
    return panelGuard ? panelGuard->paintSettings() : nullptr;
}

void TSelect::reportToColorPicker(DElement *e)
{
    if (PaintSettings *settings = paintSettings())
        settings->showMarkSettings(e->pickedColor, e->thicknessClass);
}

// Raises the mark and appends it without looking for duplicates, so a caller that adds to a
// selection must check first. The way back is updateZValue, called by deselect and clearSelection.
void TSelect::select(DElement *e)
{
    e->raiseForEditing();
    selection.append(e);
}

void TSelect::deselect(DElement *e)
{
    // Settles the move while the mark is still in the selection.
    applyMoveSoFar();
    e->updateZValue();
    selection.removeOne(e);
}

void TSelect::clearSelection()
{
    applyMoveSoFar();
    for (DElement *e : qAsConst(selection))
        e->updateZValue();
    selection.clear();
}

void TSelect::hideRubberBand()
{
    if (ownScene)
        rubberBand->hide();
}

void TSelect::showRubberBand()
{
    if (ownScene)
        rubberBand->show();
}

// Needs a selection that is not empty, as it reads the first entry; callers check for a lone
// stamp. Does nothing while the item's text and its trimmed text agree.
void TSelect::captionEditToAction()
{
    auto *stamp = qobject_cast<LStamp *>(selection.first());
    if (!stamp || !stamp->textItem())
        return;
    const QString oldText = stamp->textItem()->text();
    const QString newText = stamp->textItem()->trimmedText();
    if (oldText != newText) {
        auto *action = new ActEdit(stamp);
        action->setTextEdit(oldText, newText);
        setPendingAction(action);
        stamp->textItem()->commitText(newText);
        stamp->setLabelText(newText);
    }
}

void TSelect::followTextEdit(LText *text, ActEdit *action)
{
    // The edit is recorded as typing starts; what is typed exists only once
    // the editor lets go, and redo must bring that back, not the old text.
    QObject::disconnect(textEditWatch);
    BxGraphicsTextItem *editor = text->editorItem();
    if (!editor)
        return;
    // The lambda runs later, when the text or the action may be gone; the guarded pointers then
    // read null and nothing is written.
    QPointer<LText> watched(text);
    QPointer<ActEdit> recorded(action);
    textEditWatch = connect(editor, &BxGraphicsTextItem::lostFocus, this, [this, watched, recorded]() {
        // Works once: the action takes the text of this edit and must not pick up a later one.
        QObject::disconnect(textEditWatch);
        if (watched && recorded)
            recorded->newText = watched->text();
    });
}

void TSelect::selectAt(const QPointF &point)
{
    // Must come before the selection is cleared, since the caption is read from the selected
    // stamp.
    if (selection.size() == 1 && singleStamp)
        captionEditToAction();
    hideFrame();
    clearSelection();
    QGraphicsScene *s = selectionScene();
    if (!s)
        return;
    // Taking the focus away closes the turn of an editor in the scene before another mark is
    // picked.
    s->setFocusItem(nullptr);
    s->clearFocus();
    DBrovix *doc = selectionDocument();
    QGraphicsItem *top = s->itemAt(point, QTransform());
    DElement *e = (doc && top) ? doc->elementForItem(top) : nullptr;
    if (e && e->selectable) {
        // No signal is sent for a hit. The press and the release of a click both come through
        // here, and the release sends it once the frame is shown.
        singleStamp = isStamp(e);
        select(e);
        reportToColorPicker(e);
    } else {
        // The palette keeps what it shows when the selection ends.
        emit selectionChanged();
    }
    updateBounds();
}

// Selects what the rubber band touches; a mark need not lie wholly inside it. The corners are
// normalized, so the direction of the drag makes no difference. The frame and the signal are left
// to the release.
void TSelect::selectInRubberBand()
{
    clearSelection();
    QGraphicsScene *s = selectionScene();
    DBrovix *doc = selectionDocument();
    if (!s || !doc)
        return;
    const QList<QGraphicsItem *> hit =
        s->items(normalizedRectF(pressPoint, currentPoint), Qt::IntersectsItemShape);
    const QList<DElement *> found = doc->elementsForItems(hit);
    if (!found.isEmpty()) {
        // The list is taken over as a whole, not through select, so the marks are not raised here.
        selection = found;
        updateBounds();
    }
}

void TSelect::selectAll()
{
    clearSelection();
    DBrovix *doc = selectionDocument();
    if (!doc || !ownScene)
        return;
    for (DElement *e : qAsConst(doc->elements)) {
        if (e && e->selectable)
            select(e);
    }
    // An empty result sends no signal here, whereas selectOnly reports an emptied selection too.
    if (!selection.isEmpty()) {
        showFrame();
        emit selectionChanged();
    }
}

void TSelect::selectOnly(const QList<DElement *> &elements)
{
    deselectAll();
    if (!ownScene)
        return;
    for (DElement *e : elements) {
        if (e && e->selectable)
            select(e);
    }
    if (!selection.isEmpty())
        showFrame();
    emit selectionChanged();
}

// Sends no signal and records no caption; a caller that needs the typed caption kept calls
// recordOpenEdits first.
void TSelect::deselectAll()
{
    if (rubberBandVisible())
        hideRubberBand();
    if (frameVisible())
        hideFrame();
    clearSelection();
}

void TSelect::recordOpenEdits()
{
    // A caption is recorded when the user clicks away from its stamp; an
    // undo or redo before that click must not pass over what was typed.
    if (selection.size() == 1 && singleStamp)
        captionEditToAction();
}

void TSelect::deleteSelected()
{
    // Settles an unfinished drag first, so the marks leave the scene from where the user sees
    // them.
    applyMoveSoFar();
    if (selection.isEmpty())
        return;
    hideFrame();
    QGraphicsScene *s = selectionScene();
    DBrovix *doc = selectionDocument();
    for (DElement *e : qAsConst(selection)) {
        if (s)
            e->removeFromScene(s);
        if (doc)
            doc->removeElement(e);
    }
    // Undo brings them back at their own level, not raised above the rest.
    clearSelection();
}

void TSelect::refreshFrame()
{
    buildFrame();
}

// Chooses the gesture. Shift adds or removes marks; with nothing selected a press starts
// selecting; otherwise a handle comes first, then a selected mark, then a new selection. Returns
// true only if nothing was selected before, the press hit nothing and the tool has a drag
// threshold of 0.
bool TSelect::mousePressPrivate(QMouseEvent *event, ITool *tool)
{
    if (!ownScene)
        return false;
    applyMoveSoFar();
    const QPointF p = event->localPos();
    // Taken before the press changes the selection: a click that merely drops a selection must
    // still return false at the end.
    const int n = selection.size();
    pressPoint = currentPoint = p;
    dragged = selecting = moving = false;
    // Must precede the branches below, as selectAt may leave a caption edit pending that would be
    // lost here.
    setPendingAction(nullptr);
    bool r = false;

    if (event->modifiers() & Qt::ShiftModifier) {
        if (DElement *e = hitSelected(p)) {
            deselect(e);
            if (!selection.isEmpty()) {
                updateBounds();
                showFrame();
            } else {
                hideFrame();
            }
            emit selectionChanged();
            r = true;
        } else {
            const int before = selection.size();
            DBrovix *doc = selectionDocument();
            // The whole stack under the pointer is walked, so one shift press adds every
            // selectable mark there, not just the topmost.
            const QList<QGraphicsItem *> under = ownScene->items(p);
            for (QGraphicsItem *item : under) {
                const qreal z = item->zValue();
                // Lets through only items at the levels of marks; the tool's own overlays at 4, 5
                // and 7 are skipped.
                if (z != 1 && z != 2 && z != 3 && z != 6)
                    continue;
                r = true;
                DElement *e = doc ? doc->elementForItem(item) : nullptr;
                if (e && e->selectable && !selection.contains(e)) {
                    select(e);
                    reportToColorPicker(e);
                }
            }
            if (selection.size() != before) {
                showFrame();
                emit selectionChanged();
            }
        }
    } else if (n == 0) {
        selecting = true;
        selectAt(p);
        r = !selection.isEmpty();
    } else {
        // Handles respond only for a single selected mark.
        const int i = (n == 1) ? handleAt(p) : -1;
        if (i >= 0) {
            handleIndex = i;
            if (usesElementHandles()) {
                handleDragging = true;
                if (singleStamp) {
                    auto *stamp = qobject_cast<LStamp *>(selection.first());
                    if (stamp) {
                        // Handle 0 of a stamp is its tail, any other toggles the label. A visible
                        // tail starts to turn from the angle kept here; a hidden one is first
                        // shown, and the same drag can go on to move it.
                        if (i != 0) {
                            setPendingAction(stamp->toggleLabel());
                        } else if (stamp->tailVisible) {
                            tailRotating = true;
                            tailAngle = stamp->rotation;
                        } else {
                            setPendingAction(stamp->showTail());
                        }
                    }
                }
                r = true;
            } else if (i <= 3) {
                cornerResizing = true;
                startRect = currentRect = bounds;
                // Corners are numbered so that 3 - i lies opposite i: dragging 1 holds 2 fixed,
                // dragging 3 holds 0. currentPoint stays at this anchor for the whole resize.
                pressPoint = currentPoint = handles.at(3 - i);
                r = true;
            }
        } else if (hitSelected(p)) {
            moving = true;
            r = true;
        } else {
            selecting = true;
            selectAt(p);
            r = !selection.isEmpty();
        }
    }

    if (n > 0)
        return false;
    return tool && tool->dragThreshold() == 0 && !r;
}

// Carries on the gesture chosen at the press. Returns true only while a rubber band is drawn with
// a tool given; moves that fall below a threshold change nothing.
bool TSelect::mouseMovePrivate(QMouseEvent *event, ITool *tool)
{
    if (!ownScene)
        return false;
    const QPointF p = event->localPos();
    const bool wasDragged = dragged;
    if (!dragged) {
        const float m = float((p - pressPoint).manhattanLength());
        // Both limits apply until the drag has begun: a tool with a threshold of 0 still needs 5
        // units here.
        if (tool && m < float(tool->dragThreshold()))
            return false;
        if (m < 5.0f)
            return false;
        dragged = true;
    }

    if (selecting) {
        currentPoint = p;
        if (wasDragged)
            rubberBand->hide();
        QPainterPath path;
        path.addRect(normalizedRectF(pressPoint, currentPoint));
        rubberBand->setPath(path);
        rubberBand->show();
        return tool != nullptr;
    }
    if (moving) {
        // Measured from the last accepted point, so nothing is lost to the threshold: pressed at x
        // 100, a move to 103 is ignored and one to 106 gives 6.
        const QPointF d = p - currentPoint;
        // The marks' items are shifted, each repainted from its picture;
        // nothing of theirs is rebuilt until the drag ends.
        if (movedElements.isEmpty())
            startItemMove();
        moveSoFar += d;
        for (const MovedElement &m : qAsConst(movedElements)) {
            if (!m.element)
                continue;
            // Set from the starting place plus the total, so repeated steps do not build up on the
            // item's own position.
            for (const MovedItem &i : m.items)
                i.item->setPos(i.from + moveSoFar);
        }
        // The frame goes along as it is: its outline and shadow stay the
        // same, and the marks' bounds need not be gathered again.
        bounds.translate(d);
        for (QPointF &h : handles)
            h += d;
        selectionFrame->moveBy(d.x(), d.y());
        handleLayer->moveBy(d.x(), d.y());
        currentPoint = p;
        return false;
    }
    if (handleDragging && selection.size() == 1) {
        DElement *e = selection.first();
        if (singleStamp) {
            // A stamp gets the pointer's position, other marks below get the step since the last
            // accepted move.
            if (e->canMoveHandle(handleIndex, p)) {
                ownScene->update();
                buildFrame();
                dragged = false;
            }
        } else {
            const QPointF d = p - currentPoint;
            // A refused step leaves currentPoint alone and is offered again with the next: 3 units
            // refused and 4 more make a step of 7.
            if (e->canMoveHandle(handleIndex, d)) {
                currentPoint = p;
                e->moveHandle(handleIndex, d);
                if (handleIndex < handles.size())
                    handles[handleIndex] = p;
                buildFrame();
            }
        }
        return false;
    }
    if (cornerResizing) {
        const QRectF r = normalizedRectF(currentPoint, p);
        // Guards the divisions below against a box without width or height.
        if (currentRect.width() <= 0.0 || currentRect.height() <= 0.0)
            return false;
        // The smaller ratio keeps the proportions: a 100 by 50 box with the pointer spanning 300
        // by 100 gives k = 2, so 200 by 100.
        const double k = qMin(r.width() / currentRect.width(), r.height() / currentRect.height());
        const double w = currentRect.width() * k;
        const double h = currentRect.height() * k;
        // Bit 0 of the handle's number means the right side and bit 1 the bottom, which gives the
        // direction from the fixed corner.
        const QPointF c(currentPoint.x() + ((handleIndex & 1) ? w : -w),
                        currentPoint.y() + ((handleIndex & 2) ? h : -h));
        const QRectF r2 = normalizedRectF(currentPoint, c);
        // Both sides must stay above 20 units; a smaller box is ignored and the last accepted one
        // stands.
        if (r2.width() > 20.0 && r2.height() > 20.0) {
            // Each step maps the last box to the new one, while startRect keeps the first for the
            // undo action.
            for (DElement *e : qAsConst(selection))
                e->fitToDocument(currentRect, r2);
            currentRect = r2;
            buildFrame();
        }
        return false;
    }
    return false;
}

void TSelect::mouseReleasePrivate(QMouseEvent *event, ITool *)
{
    if (!ownScene)
        return;
    // A move or handle drag records what was applied, which ends at the last
    // accepted move: a handle refuses moves that would shrink its element
    // too far, and the release need not fall where the last move did.
    const QPointF applied = currentPoint;
    currentPoint = event->localPos();
    if (selecting) {
        if (dragged) {
            selectInRubberBand();
            rubberBand->hide();
        } else {
            // A plain click selects again at the press point, as the press did, and this time the
            // frame and signal follow.
            selectAt(pressPoint);
        }
        if (!selection.isEmpty()) {
            showFrame();
            emit selectionChanged();
        }
        selecting = false;
    } else if (moving) {
        moving = false;
        // Must come before buildFrame, which reads the marks' places.
        applyMoveSoFar();
        if (dragged) {
            auto *action = new ActEdit(selection);
            // Pressed at x 100, last accepted move at 140, released at 143: the action records 40,
            // the distance the marks really moved.
            action->setMove(applied - pressPoint);
            setPendingAction(action);
            // Where the marks really are now; the shadow of a frame of the
            // same size is not worked out again.
            buildFrame();
        } else if (selection.size() == 1) {
            // A click without a drag on the one selected mark opens its text or caption for
            // editing.
            DElement *e = selection.first();
            if (auto *text = qobject_cast<LText *>(e)) {
                const QString oldText = text->text();
                text->beginEdit();
                hideFrame();
                // The text is held to 256 before it goes into both the action and the mark, so
                // redo gives the same result.
                const QString newText = cutText(text->text(), 256);
                auto *action = new ActEdit(text);
                action->setTextEdit(oldText, newText);
                setPendingAction(action);
                text->setText(newText);
                followTextEdit(text, action);
            } else if (auto *stamp = qobject_cast<LStamp *>(e)) {
                stamp->beginEditLabel();
                if (stamp->textItem()) {
                    // The document changes when the caption does, not at
                    // the next click that records it.
                    QPointer<LStamp> guard(stamp);
                    QPointer<DBrovix> doc(selectionDocument());
                    connect(stamp->textItem(), &BxStampTextItem::editorFocusOut, this,
                            [guard, doc]() {
                                if (guard && doc && guard->textItem()
                                    && guard->textItem()->text() != guard->textItem()->trimmedText())
                                    doc->markDirty();
                            },
                            Qt::UniqueConnection);
                }
            }
        }
    } else if (handleDragging) {
        handleDragging = false;
        // A stamp's handles record their own actions (tail, caption).
        if (dragged && !singleStamp) {
            auto *action = new ActEdit(selection);
            action->setHandles(handleIndex, applied - pressPoint);
            setPendingAction(action);
            updateBounds();
        }
        if (singleStamp) {
            // A tail added at the press and dragged back into the ring in the
            // same gesture is gone again: nothing changed, nothing to record.
            auto *stamp = qobject_cast<LStamp *>(selection.first());
            if (stamp && !stamp->tailVisible && pendingAction && pendingAction->type == atStampFrame)
                setPendingAction(nullptr);
            buildFrame();
        }
    } else if (cornerResizing) {
        cornerResizing = false;
        if (dragged) {
            auto *action = new ActEdit(selection);
            // One action spans the whole resize, however many steps it took.
            action->setGeometry(startRect, currentRect);
            setPendingAction(action);
        }
    }
    // Runs after the handle branch above, which has already ended the drag and rebuilt the frame.
    if (tailRotating) {
        tailRotating = false;
        auto *stamp = selection.isEmpty() ? nullptr : qobject_cast<LStamp *>(selection.first());
        if (stamp && !stamp->tailVisible) {
            // Dragged into the ring: the tail is gone, which a turn alone
            // would not bring back on undo.
            auto *action = new ActEdit(stamp);
            QString before = stamp->ringElementId();
            // The tail is gone by now, so the earlier ring's id is derived from the present one by
            // swapping the suffix: ring_no_tail would give ring_with_tail.
            before.replace(QLatin1String("_no_tail"), QLatin1String("_with_tail"));
            action->setStampFrame(before, stamp->ringElementId());
            action->setStampFrameAngles(tailAngle, stamp->rotation);
            setPendingAction(action);
        } else if (!selection.isEmpty()) {
            // From here tailAngle holds the turn, not the starting angle: begun at 30 and now at
            // 75, it becomes 45.
            tailAngle = selection.first()->rotation - tailAngle;
            auto *action = new ActEdit(selection);
            action->setRotate(float(tailAngle));
            setPendingAction(action);
        }
    }
    // Cleared last, because the branches above tell a click from a drag by it.
    dragged = false;
}

void TSelect::mouseDoubleClickPrivate(QMouseEvent *, ITool *)
{
    qDebug() << "mouseDoubleClickPrivate";
    if (selection.size() == 1) {
        if (auto *stamp = qobject_cast<LStamp *>(selection.first()))
            stamp->beginEditLabel();
    }
}

void TSelect::mousePress(QMouseEvent *event)
{
    // With no tool given, the fixed limit of 5 units alone decides when a drag begins.
    mousePressPrivate(event, nullptr);
}

void TSelect::mouseMove(QMouseEvent *event)
{
    mouseMovePrivate(event, nullptr);
}

DElement *TSelect::mouseRelease(QMouseEvent *event)
{
    mouseReleasePrivate(event, nullptr);
    // Selecting makes no element; a change is left in the pending action.
    return nullptr;
}

void TSelect::onToolColorChanged()
{
    // Once our scene is gone the selected elements went with it.
    if (selection.isEmpty() || !ownScene)
        return;
    const QColor col = color();
    // The action is made and pushed before the marks take the new colour. Without a canvas nothing
    // would take it over, so it is deleted, yet the marks still change.
    auto *action = new ActEdit(selection);
    action->setColor(col);
    if (BxCanvas *view = canvas())
        view->pushAction(action);
    else
        delete action;
    // Each mark keeps its own alpha, so a translucent highlighter stroke at 128 stays at 128 in
    // the new colour.
    for (DElement *e : qAsConst(selection))
        e->setColor(QColor(col.red(), col.green(), col.blue(), e->pickedColor.alpha()));
}

void TSelect::onToolThicknessChanged()
{
    if (selection.isEmpty() || !ownScene)
        return;
    const int cls = thicknessClass();
    auto *action = new ActEdit(selection);
    action->setThickness(cls);
    if (BxCanvas *view = canvas())
        view->pushAction(action);
    else
        delete action;
    for (DElement *e : qAsConst(selection))
        e->setThickness(cls);
    // Thickness can change the marks' extent, so the frame is built again; a colour change does
    // not need this.
    buildFrame();
}
