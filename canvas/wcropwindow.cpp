/*
 * Lays a crop frame over the view and lets the user move and resize it. A press picks a drag mode,
 * moves change the frame under that mode, and the release ends it; each step finishes in
 * layoutHandles, which places the masks and handles from the crop fields. The crop fields are
 * doubles, with whole-number copies of the size used for clamping and centring. The size is kept
 * whole, so both forms agree between events.
 */
#include "canvas/wcropwindow.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QtMath>

namespace {

int truncated(double v) { return static_cast<int>(v); }
int roundedHalfUp(double v) { return qFloor(v + 0.5); }

// Takes inclusive corners and gives an empty rectangle when the end lies before the start. With
// the frame at the top edge, the top mask asks for rows 0 to -1 and gets height 0.
QRect spanRect(int x1, int y1, int x2, int y2)
{
    return QRect(x1, y1, qMax(0, x2 - x1 + 1), qMax(0, y2 - y1 + 1));
}

} // namespace

WCropWindow::WCropWindow(QGraphicsView *parentView, QGraphicsScene *graphicsScene)
    : QWidget(parentView), scene(graphicsScene), view(parentView)
{
    // The scene's first view wins over the parent passed in; the parent is kept only when there is
    // no scene or it has no view.
    if (scene && !scene->views().isEmpty())
        view = scene->views().first();
    setAttribute(Qt::WA_NoSystemBackground);
    for (auto &m : masks) {
        m = new QWidget(this);
        m->setAttribute(Qt::WA_StyledBackground);
        // Masks and handles let the mouse through, so every press reaches this widget and is
        // matched in its own coordinates.
        m->setAttribute(Qt::WA_TransparentForMouseEvents);
        m->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,160);"));
    }
    const QPixmap handlePixmap(QStringLiteral(":/assets/crop_handle_square.png"));
    for (auto &h : handles) {
        h = new QLabel(this);
        h->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->setPixmap(handlePixmap);
        // Without the image a handle still gets 15 by 15 pixels, because mousePressEvent finds
        // handles by their geometry.
        h->resize(handlePixmap.isNull() ? QSize(15, 15) : handlePixmap.size());
    }
    hide();
}

int WCropWindow::viewWidth() const
{
    return view ? view->width() : QWidget::width();
}

int WCropWindow::viewHeight() const
{
    return view ? view->height() : QWidget::height();
}

// An 800 by 600 view gives a 400 by 300 frame at (200, 150); a 30 by 30 view gives 20 by 20 at (5,
// 5).
void WCropWindow::resetCropRect()
{
    const int vw = viewWidth();
    const int vh = viewHeight();
    // The cast passes qMax a temporary; binding a reference to minimumSide itself would need a
    // definition outside the class.
    intWidth = qMax(vw / 2, int(minimumSide));
    intHeight = qMax(vh / 2, int(minimumSide));
    cropWidth = intWidth;
    cropHeight = intHeight;
    cropLeft = (vw - intWidth) / 2;
    cropTop = (vh - intHeight) / 2;
    layoutHandles();
}

QRectF WCropWindow::cropRect() const
{
    return QRectF(cropLeft, cropTop, cropWidth, cropHeight);
}

void WCropWindow::layoutHandles()
{
    const int vw = viewWidth();
    // The masks reach to the far edges of whichever is larger, the view or
    // the overlay, so no part of the picture outside the frame stays bright.
    const int coverW = qMax(vw, QWidget::width());
    const int coverH = qMax(viewHeight(), QWidget::height());
    const int y = truncated(cropTop);
    const int x = truncated(cropLeft);
    const int bottom = truncated(cropTop + cropHeight);
    const int right = truncated(cropLeft + cropWidth);
    const int h = truncated(cropHeight);

    // For a 400 by 300 frame at (200, 150) in 800 by 600, the top mask takes rows 0-149 and the
    // bottom one 450-599 at full width. The side masks take columns 0-199 and 600-799 in rows
    // 150-449, so no two masks overlap and darken twice.
    masks[0]->setGeometry(spanRect(0, 0, coverW - 1, y - 1));
    masks[1]->setGeometry(spanRect(0, bottom, coverW - 1, coverH - 1));
    masks[2]->setGeometry(spanRect(0, y, x - 1, y + h - 1));
    masks[3]->setGeometry(spanRect(right, y, coverW - 1, y + h - 1));

    const int rx = roundedHalfUp(cropLeft);
    const int ry = roundedHalfUp(cropTop);
    const int rr = roundedHalfUp(cropLeft + cropWidth);
    const int rb = roundedHalfUp(cropTop + cropHeight);
    // The offsets make a 15-pixel handle stick out 5 pixels past the frame on each outer side and
    // cover 10 pixels inside it.
    handles[0]->move(rx - 5, ry - 5);
    handles[1]->move(rr - 10, ry - 5);
    handles[2]->move(rr - 10, rb - 10);
    handles[3]->move(rx - 5, rb - 10);
    for (auto *hd : handles)
        hd->raise();
}

void WCropWindow::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->pos();
    // Same order as the handles array, since the loop below uses one index for both.
    static const int handleModes[4] = { ModeTopLeft, ModeTopRight, ModeBottomRight, ModeBottomLeft };
    dragMode = ModeNone;
    dragHandle = ModeNone;
    // Handles are tried before the frame because they overlap it; otherwise pressing the inner
    // part of a handle would start a move.
    for (int i = 0; i < 4; ++i) {
        if (handles[i]->geometry().contains(p)) {
            dragMode = handleModes[i];
            dragHandle = handleModes[i];
            break;
        }
    }
    if (dragMode == ModeNone && cropRect().contains(QPointF(p))) {
        dragMode = ModeMove;
        moving = true;
        pressPoint = p;
        // The grab point inside the frame, kept so that the frame does not jump to the pointer on
        // the first move.
        pressOffset = QPointF(p.x() - cropLeft, p.y() - cropTop);
    }
    event->accept();
}

void WCropWindow::mouseMoveEvent(QMouseEvent *event)
{
    const int px = event->pos().x();
    const int py = event->pos().y();
    const int vw = viewWidth();
    const int vh = viewHeight();

    if (dragMode == ModeNone)
        return;
    if (dragMode == ModeMove) {
        // The inner qMax keeps the upper bound from falling below 0 when the frame is wider than
        // the view. At 800 and 400 the left edge ranges over 0-400.
        cropLeft = qBound(0.0, px - pressOffset.x(), double(qMax(0, vw - intWidth)));
        cropTop = qBound(0.0, py - pressOffset.y(), double(qMax(0, vh - intHeight)));
        layoutHandles();
        return;
    }

    // Top handles keep the bottom edge fixed. With the bottom at 450, a pointer at 440 gives top
    // 430 and height 20, and one at -8 gives top 0 and height 450.
    if (dragMode == ModeTopLeft || dragMode == ModeTopRight) {
        const double b = cropTop + cropHeight;
        double newTop = py;
        if (b - py < minimumSide)
            newTop = b - minimumSide;
        if (py < 0)
            newTop = 0;
        cropTop = newTop;
        cropHeight = b - newTop;
    } else {
        // Bottom handles keep the top edge fixed. With the top at 150 in a 600-pixel view, 160
        // gives the minimum 20 and 650 is cut to 450.
        cropHeight = qMax(double(py) - cropTop, double(minimumSide));
        if (py > vh)
            cropHeight = vh - cropTop;
    }
    if (dragMode == ModeTopLeft || dragMode == ModeBottomLeft) {
        const double r = cropLeft + cropWidth;
        double newLeft = px;
        if (r - px < minimumSide)
            newLeft = r - minimumSide;
        if (px < 0)
            newLeft = 0;
        cropLeft = newLeft;
        cropWidth = r - newLeft;
    } else {
        cropWidth = qMax(double(px) - cropLeft, double(minimumSide));
        if (px > vw)
            cropWidth = vw - cropLeft;
    }
    // The whole-number copies are what the move clamp and resizeEvent use, so they must follow
    // every resize.
    intWidth = truncated(cropWidth);
    intHeight = truncated(cropHeight);
    cropWidth = intWidth;
    cropHeight = intHeight;
    layoutHandles();
}

void WCropWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The cut at the view's edge comes after the minimum is applied, so in a very small view a
    // drag can end below it; the side grows back here with its left or top edge unmoved.
    if (intWidth < minimumSide) {
        intWidth = minimumSide;
        cropWidth = minimumSide;
    }
    if (intHeight < minimumSide) {
        intHeight = minimumSide;
        cropHeight = minimumSide;
    }
    dragHandle = ModeNone;
    dragMode = ModeNone;
    moving = false;
    layoutHandles();
    event->accept();
}

// Qt sends this in place of the second press, so a double click starts no new drag.
void WCropWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit applyCrop();
    event->accept();
}

void WCropWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize keeps the frame's size but centres it again, so an earlier move is lost. Both
    // halves are whole divisions: 801 and 401 give 400 - 200 = 200.
    cropLeft = viewWidth() / 2 - intWidth / 2;
    cropTop = viewHeight() / 2 - intHeight / 2;
    layoutHandles();
}
