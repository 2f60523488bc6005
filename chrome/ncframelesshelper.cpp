/*
 * Makes watched widgets frameless and lets the user move and resize them with the left button. The
 * helper filters each widget's events and hands them to that widget's state object. A press fixes
 * which edges were hit and where the frame was grabbed, moves then resize or move by those values,
 * and the release clears them. All states read one settings object through a pointer, so a changed
 * option applies from the next event on. Events are only observed, so the widget still receives
 * them.
 */
#include "chrome/ncframelesshelper.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

namespace {
// In pixels, shared by all helpers in the program.
int s_edgeWidth = 5;
}

class FramelessSettings
{
public:
    // The helper deletes the states; the widgets are only referred to.
    QHash<QWidget *, FramelessWidgetState *> widgets;
    bool movable = true;
    bool resizable = true;
    bool rubberBandOnResize = false;
    bool rubberBandOnMove = false;
};

// Handles one watched widget, from watchWidget to unwatchWidget or the helper's end. Deleting it
// frees the rubber band but does not give the widget its old flags back, so restoreWidget has to
// run first.
class FramelessWidgetState
{
public:
    FramelessWidgetState(FramelessSettings *settings, QWidget *widget);
    ~FramelessWidgetState();

    void updateRubberBand();
    void restoreWidget();
    void handlePress(QMouseEvent *event);
    void handleRelease(QMouseEvent *event);
    void handleMove(QMouseEvent *event);
    void handleLeave();
    void handleHover(QHoverEvent *event);

private:
    void updateCursor(const QPoint &globalPos);
    void moveTo(const QPoint &globalPos);
    void resizeTo(const QPoint &globalPos);

    FramelessSettings *settings;
    QRubberBand *rubberBand = nullptr;
    bool leftButtonPressed = false;
    QWidget *widget;
    // Distance from the frame's top left to the press, so the grabbed point stays under the
    // pointer during a move.
    int pressOffsetX = 0;
    int pressOffsetY = 0;
    // Fixed for the whole drag, while hoverHit is worked out anew as the pointer moves.
    EdgeHit pressHit;
    EdgeHit hoverHit;
    // Set while a resize cursor is on, so updateCursor does not remove a cursor it did not set.
    bool cursorChanged = false;
    Qt::WindowFlags savedFlags;
};

// Point and frame must share one coordinate system; the callers use global ones. Each side checks
// a single axis, and a corner is two sides at once.
EdgeHit EdgeHit::test(const QPoint &p, const QRect &frame, int w)
{
    EdgeHit hit;
    const int x = p.x();
    const int y = p.y();
    hit.onLeftEdge = x >= frame.left() && x <= frame.left() + w;
    // QRect::right() is the last column inside, hence the + 1. For a frame at x = 100, 200 wide,
    // with w = 5, the left strip is 100-105 and the right one 295-300.
    hit.onRightEdge = x >= frame.right() + 1 - w && x <= frame.right() + 1;
    hit.onTopEdge = y >= frame.top() && y <= frame.top() + w;
    hit.onBottomEdge = y >= frame.bottom() + 1 - w && y <= frame.bottom() + 1;
    hit.onTopLeftEdge = hit.onTopEdge && hit.onLeftEdge;
    hit.onBottomLeftEdge = hit.onBottomEdge && hit.onLeftEdge;
    hit.onTopRightEdge = hit.onTopEdge && hit.onRightEdge;
    hit.onBottomRightEdge = hit.onBottomEdge && hit.onRightEdge;
    hit.onEdges = hit.onLeftEdge || hit.onRightEdge || hit.onTopEdge || hit.onBottomEdge;
    return hit;
}

FramelessWidgetState::FramelessWidgetState(FramelessSettings *s, QWidget *w)
    : settings(s)
    , widget(w)
{
    // Saved before the change below, as restoreWidget puts these flags back.
    savedFlags = widget->windowFlags();
    // setWindowFlags hides a visible widget, so visibility is read first and the widget shown
    // again at the end.
    const bool visible = widget->isVisible();
    widget->setMouseTracking(true);
    widget->setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Makes Qt send the HoverMove events that keep the cursor up to date.
    widget->setAttribute(Qt::WA_Hover);
    updateRubberBand();
    if (visible)
        widget->show();
}

FramelessWidgetState::~FramelessWidgetState()
{
    delete rubberBand;
}

void FramelessWidgetState::restoreWidget()
{
    const bool visible = widget->isVisible();
    widget->setMouseTracking(false);
    widget->setWindowFlags(savedFlags);
    widget->setAttribute(Qt::WA_Hover, false);
    if (visible)
        widget->show();
    delete rubberBand;
    rubberBand = nullptr;
}

// The band exists only while at least one of the two options is on. It has no parent, so it can be
// placed anywhere on the screen and must be deleted here.
void FramelessWidgetState::updateRubberBand()
{
    if (!settings->rubberBandOnMove && !settings->rubberBandOnResize) {
        delete rubberBand;
        rubberBand = nullptr;
    } else if (!rubberBand) {
        rubberBand = new QRubberBand(QRubberBand::Rectangle);
    }
}

void FramelessWidgetState::handlePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    leftButtonPressed = true;
    const QRect frame = widget->frameGeometry();
    pressHit = EdgeHit::test(event->globalPos(), frame, s_edgeWidth);
    pressOffsetX = event->globalX() - frame.x();
    pressOffsetY = event->globalY() - frame.y();
    // The band starts at the frame, and only when the option for this kind of drag is on.
    if (rubberBand && ((pressHit.onEdges && settings->rubberBandOnResize)
                       || (!pressHit.onEdges && settings->rubberBandOnMove))) {
        rubberBand->setGeometry(frame);
        rubberBand->show();
    }
}

void FramelessWidgetState::handleRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    leftButtonPressed = false;
    pressHit.reset();
    // With a band the widget stayed still during the drag and takes the final geometry only now.
    if (rubberBand && rubberBand->isVisible()) {
        rubberBand->hide();
        widget->setGeometry(rubberBand->geometry());
    }
}

void FramelessWidgetState::handleMove(QMouseEvent *event)
{
    if (leftButtonPressed) {
        // With resizing off, a drag that began on an edge moves the widget instead, if moving is
        // allowed.
        if (settings->resizable && pressHit.onEdges)
            resizeTo(event->globalPos());
        else if (settings->movable)
            moveTo(event->globalPos());
    } else if (settings->resizable) {
        updateCursor(event->globalPos());
    }
}

void FramelessWidgetState::handleLeave()
{
    // A fast drag can leave the widget; its cursor stays until the button is up.
    if (!leftButtonPressed)
        widget->unsetCursor();
}

void FramelessWidgetState::handleHover(QHoverEvent *event)
{
    if (settings->resizable)
        updateCursor(widget->mapToGlobal(event->pos()));
}

void FramelessWidgetState::moveTo(const QPoint &p)
{
    // A frame at (100, 100) pressed at (130, 110) has offset (30, 10); with the pointer at (200,
    // 150) it goes to (170, 140).
    const QPoint topLeft(p.x() - pressOffsetX, p.y() - pressOffsetY);
    if (settings->rubberBandOnMove && rubberBand)
        rubberBand->move(topLeft);
    else
        widget->move(topLeft);
}

void FramelessWidgetState::resizeTo(const QPoint &p)
{
    const bool onBand = settings->rubberBandOnResize && rubberBand;
    // Read afresh on each move, so the sides not being dragged keep their current place.
    const QRect orig = onBand ? rubberBand->frameGeometry() : widget->frameGeometry();
    const int L = orig.left(), T = orig.top(), R = orig.right(), B = orig.bottom();
    const int minW = widget->minimumWidth();
    const int minH = widget->minimumHeight();
    int left = L, top = T, right = R, bottom = B;
    const int px = p.x(), py = p.y();

    // Corners come first: a corner hit also sets both of its side flags, and a side branch would
    // then resize in one direction only.
    if (pressHit.onTopLeftEdge) {
        left = px;
        top = py;
    } else if (pressHit.onBottomLeftEdge) {
        left = px;
        bottom = py;
    } else if (pressHit.onTopRightEdge) {
        right = px;
        top = py;
    } else if (pressHit.onBottomRightEdge) {
        right = px;
        bottom = py;
    } else if (pressHit.onLeftEdge) {
        left = px;
    } else if (pressHit.onRightEdge) {
        right = px;
    } else if (pressHit.onTopEdge) {
        top = py;
    } else if (pressHit.onBottomEdge) {
        bottom = py;
    }

    // The pointer has crossed the opposite side; the last valid geometry stays.
    if (right < left || bottom < top)
        return;
    // Below the minimum the dragged side returns to where it was before this event, and is not set
    // to the exact limit. With minimum 200 and a frame from 100 to 349, dragging the left side to
    // 200 would leave 150, so left goes back to 100. Height is handled separately, so one
    // direction can still change.
    if (right - left + 1 < minW) {
        if (left == L)
            right = R;
        else
            left = L;
    }
    if (bottom - top + 1 < minH) {
        if (top == T)
            bottom = B;
        else
            top = T;
    }
    // Both corners are inclusive, matching right() and bottom() above.
    const QRect result(QPoint(left, top), QPoint(right, bottom));
    if (onBand)
        rubberBand->setGeometry(result);
    else
        widget->setGeometry(result);
}

void FramelessWidgetState::updateCursor(const QPoint &p)
{
    // A maximised or full-screen widget gets no resize cursor.
    if (widget->isFullScreen() || widget->isMaximized()) {
        if (cursorChanged)
            widget->unsetCursor();
        return;
    }
    hoverHit = EdgeHit::test(p, widget->frameGeometry(), s_edgeWidth);
    Qt::CursorShape shape = Qt::ArrowCursor;
    bool hasShape = true;
    if (hoverHit.onTopLeftEdge || hoverHit.onBottomRightEdge)
        shape = Qt::SizeFDiagCursor;
    else if (hoverHit.onTopRightEdge || hoverHit.onBottomLeftEdge)
        shape = Qt::SizeBDiagCursor;
    else if (hoverHit.onLeftEdge || hoverHit.onRightEdge)
        shape = Qt::SizeHorCursor;
    else if (hoverHit.onTopEdge || hoverHit.onBottomEdge)
        shape = Qt::SizeVerCursor;
    else
        hasShape = false;

    if (hasShape) {
        widget->setCursor(shape);
        cursorChanged = true;
    } else if (cursorChanged) {
        widget->unsetCursor();
        cursorChanged = false;
    }
}

NcFramelessHelper::NcFramelessHelper(QObject *parent)
    : QObject(parent)
    , d(new FramelessSettings)
{
}

NcFramelessHelper::~NcFramelessHelper()
{
    // Widgets still watched get their flags back before the shared settings go.
    for (auto it = d->widgets.begin(); it != d->widgets.end(); ++it) {
        it.value()->restoreWidget();
        delete it.value();
    }
    delete d;
}

void NcFramelessHelper::watchWidget(QWidget *widget)
{
    // A second state for the same widget would save the already frameless flags as the originals.
    if (!widget || d->widgets.contains(widget))
        return;
    d->widgets.insert(widget, new FramelessWidgetState(d, widget));
    widget->installEventFilter(this);
}

void NcFramelessHelper::unwatchWidget(QWidget *widget)
{
    // take() gives null for a widget that is not watched, so unwatching twice does nothing.
    FramelessWidgetState *state = d->widgets.take(widget);
    if (!state)
        return;
    widget->removeEventFilter(this);
    state->restoreWidget();
    delete state;
}

bool NcFramelessHelper::isWatching(QWidget *widget) const
{
    return d->widgets.contains(widget);
}

void NcFramelessHelper::setMovable(bool movable) { d->movable = movable; }
bool NcFramelessHelper::isMovable() const { return d->movable; }
void NcFramelessHelper::setResizable(bool resizable) { d->resizable = resizable; }
bool NcFramelessHelper::isResizable() const { return d->resizable; }

void NcFramelessHelper::setRubberBandOnMove(bool on)
{
    d->rubberBandOnMove = on;
    // The band is a real object, so existing states must create or delete theirs now; later ones
    // do it in their constructor.
    for (FramelessWidgetState *state : qAsConst(d->widgets))
        state->updateRubberBand();
}

bool NcFramelessHelper::rubberBandOnMove() const { return d->rubberBandOnMove; }

void NcFramelessHelper::setRubberBandOnResize(bool on)
{
    d->rubberBandOnResize = on;
    for (FramelessWidgetState *state : qAsConst(d->widgets))
        state->updateRubberBand();
}

bool NcFramelessHelper::rubberBandOnResize() const { return d->rubberBandOnResize; }

void NcFramelessHelper::setEdgeWidth(int width)
{
    // A negative width is ignored and the old one stays.
    if (width >= 0)
        s_edgeWidth = width;
}

int NcFramelessHelper::edgeWidth() { return s_edgeWidth; }

bool NcFramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    // Sorts out the many other event types before the hash lookup.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove:
        break;
    default:
        return false;
    }
    // An object that is not a widget casts to null, and watchWidget never stores null, so the
    // lookup finds nothing.
    FramelessWidgetState *state = d->widgets.value(qobject_cast<QWidget *>(watched));
    if (!state)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        state->handlePress(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        state->handleRelease(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        state->handleMove(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::Leave:
        state->handleLeave();
        break;
    case QEvent::HoverMove:
        state->handleHover(static_cast<QHoverEvent *>(event));
        break;
    default:
        break;
    }
    // False lets the widget handle the event too, so its own buttons and input keep working.
    return false;
}
