// The cursor of the current tool, and the mouse, key and focus events handed
// to the selection tool first and then to the current tool.
#include "canvas/bxcanvas.h"

#include <QBitmap>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "canvas/tools/itool.h"
#include "canvas/tools/tselect.h"
#include "document/actcreate.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "canvas/palette/ipicker.h"
#include "canvas/palette/vpainttools.h"

// Turns each left-button gesture into either selection work or drawing. The selection tool sees
// the press and the moves first; when it answers true, beginDrawing closes its part and the
// current tool takes over. The drawing flag then keeps the rest of the gesture with that tool
// until the release, whose result goes to pushAction. Tools receive events in whole scene
// coordinates, not view pixels. Without a selection tool, mouse events reach no tool at all.
void BxCanvas::updateCursor()
{
    if (!currentTool)
        return;
    VPaintTools *panel = paintTools();
    const QString name = currentTool->name();
    const QString contrast = panel ? panel->cursorContrastName() : QStringLiteral("black");
    const QColor color = panel ? panel->currentColor() : QColor(Qt::black);
    // Returns before the old cursor is deleted, so the viewport keeps the one it had.
    if (name == QLatin1String("crop"))
        return;
    // The viewport holds its own copy from setCursor, so deleting this object doesn't change what
    // is shown. If no picture loads below, the former cursor therefore stays on screen.
    delete cursor;
    cursor = nullptr;
    QPixmap picture;
    if (name == QLatin1String("pixelate")) {
        picture = QPixmap(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_black.png"));
    } else if (name.startsWith(QLatin1String("stamp"))) {
        const QString path = QStringLiteral(":/assets/cursor_") + name + QStringLiteral(".png");
        qDebug() << "setting stamp cursor to " << path;
        picture = QPixmap(path);
    } else {
        picture = QPixmap(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_mask.png"));
        const QPixmap outline(QStringLiteral(":/assets/cursor_") + name + QStringLiteral("_outline_")
                              + contrast + QStringLiteral(".png"));
        if (!picture.isNull()) {
            // White pixels of the picture become the set bits of the mask. Drawing a QBitmap
            // paints its set bits in the pen's colour, so the white area takes the current colour;
            // the outline has to go on last to stay visible.
            const QBitmap mask = picture.createMaskFromColor(Qt::white, Qt::MaskOutColor);
            QPainter painter(&picture);
            painter.setPen(color);
            painter.drawPixmap(0, 0, mask);
            painter.drawPixmap(0, 0, outline);
        }
    }
    if (picture.isNull())
        return;
    cursor = new QCursor(picture, 8, 35);
    viewport()->setCursor(*cursor);
}

// Returns a new event that the caller owns. Halves round upwards on both sides of zero, 12.5 to 13
// and -2.5 to -2, so the grid stays even across the origin. Both local and window position carry
// the scene point; only the screen position is passed on as it was.
QMouseEvent *BxCanvas::toScene(const QMouseEvent *event, QEvent::Type type) const
{
    const QPointF p = mapToScene(event->pos());
    const QPointF rounded(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
    return new QMouseEvent(type, rounded, rounded, event->screenPos(), event->button(),
                           event->buttons(), event->modifiers());
}

// Hands the gesture from the selection tool to the current one. The selection tool has already
// seen the press, so it gets a made-up release to finish with before its selection is dropped.
void BxCanvas::beginDrawing(const QMouseEvent *sceneEvent)
{
    drawing = true;
    if (!selectTool)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, sceneEvent->localPos(),
                        sceneEvent->windowPos(), sceneEvent->screenPos(), sceneEvent->button(),
                        sceneEvent->buttons(), sceneEvent->modifiers());
    selectTool->mouseReleasePrivate(&release, currentTool);
    if (selectTool->hasSelection())
        selectTool->deselectAll();
}

void BxCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        drawing = false;
        delete pressEvent;
        // Kept until the release, because a later move may need the point where the button went
        // down.
        pressEvent = toScene(event, QEvent::MouseButtonPress);
        if (selectTool->mousePressPrivate(pressEvent, currentTool)) {
            beginDrawing(pressEvent);
            if (currentTool)
                currentTool->mousePress(pressEvent);
        }
    }
    IPicker::hideAllPopouts();
    event->accept();
}

void BxCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (selectTool) {
        QScopedPointer<QMouseEvent> move(toScene(event, QEvent::MouseMove));
        if (drawing) {
            if (currentTool)
                currentTool->mouseMove(move.data());
        } else if (selectTool->mouseMovePrivate(move.data(), currentTool)) {
            beginDrawing(move.data());
            if (currentTool) {
                // The selection tool can give the gesture up only after some movement. The current
                // tool never saw the press, so it gets one at the original point: pressed at (10,
                // 10) and handed over at (14, 12), the stroke starts at (10, 10) and then moves to
                // (14, 12).
                const QPointF at = pressEvent ? pressEvent->localPos() : move->localPos();
                QMouseEvent press(QEvent::MouseButtonPress, at, at, move->screenPos(),
                                  move->button(), move->buttons(), move->modifiers());
                currentTool->mousePress(&press);
                currentTool->mouseMove(move.data());
            }
        }
    }
    event->ignore();
}

void BxCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        QScopedPointer<QMouseEvent> release(toScene(event, QEvent::MouseButtonRelease));
        AAction *action = nullptr;
        if (drawing) {
            DElement *element = currentTool ? currentTool->mouseRelease(release.data()) : nullptr;
            // A finished element joins the document before its create action is pushed. A tool
            // that returns no element may still have changed something, which it reports as a
            // pending action.
            if (element && document) {
                document->addElement(element);
                action = new ActCreate(element);
            } else if (currentTool) {
                action = currentTool->takePendingAction();
            }
            drawing = false;
        } else {
            selectTool->mouseReleasePrivate(release.data(), currentTool);
            action = selectTool->takePendingAction();
            updateCursor();
        }
        if (action)
            pushAction(action);
        delete pressEvent;
        pressEvent = nullptr;
    }
    event->ignore();
}

// Qt sends another release after a double click. As drawing is false by then, that release goes to
// the selection tool too.
void BxCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selectTool) {
        QScopedPointer<QMouseEvent> click(toScene(event, QEvent::MouseButtonDblClick));
        selectTool->mouseDoubleClickPrivate(click.data(), currentTool);
    }
    event->ignore();
}

void BxCanvas::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The scene handles the key first, so a label being edited gets its text before the checks
    // below.
    QGraphicsView::keyPressEvent(event);
    if (!selectTool)
        return;
    // While a stamp label is edited, Backspace and Delete belong to its text and must not remove
    // the element.
    if (!selectTool->isEditingStampLabel() && (key == Qt::Key_Delete || key == Qt::Key_Backspace))
        deleteSelectedElements();
    if (selectTool)
        selectTool->refreshFrame();
}

void BxCanvas::inputMethodEvent(QInputMethodEvent *event)
{
    QGraphicsView::inputMethodEvent(event);
    if (selectTool && selectTool->isEditingStampLabel())
        selectTool->refreshFrame();
}

void BxCanvas::focusInEvent(QFocusEvent *event) { QGraphicsView::focusInEvent(event); }
void BxCanvas::focusOutEvent(QFocusEvent *event) { QGraphicsView::focusOutEvent(event); }

// The base class is not called for drags, so they don't reach the scene's items.
void BxCanvas::dragEnterEvent(QDragEnterEvent *event) { event->ignore(); }
void BxCanvas::dragMoveEvent(QDragMoveEvent *event) { event->ignore(); }
void BxCanvas::dragLeaveEvent(QDragLeaveEvent *event) { event->ignore(); }
void BxCanvas::dropEvent(QDropEvent *event) { event->ignore(); }
void BxCanvas::scrollContentsBy(int dx, int dy) { QGraphicsView::scrollContentsBy(dx, dy); }
