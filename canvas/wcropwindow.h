#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QLabel;

// The crop frame laid over the canvas view: everything outside the crop
// rectangle is darkened, the rectangle moves by a drag inside it and is
// resized by its four corner handles. Works in the view's widget
// coordinates; the view reads cropRect() when the crop is applied.
class WCropWindow : public QWidget
{
    Q_OBJECT
public:
    enum Mode { ModeNone = -1, ModeTopLeft = 1, ModeTopRight = 2, ModeBottomRight = 3,
                ModeBottomLeft = 4, ModeMove = 5 };

    // The smallest crop width and height, in pixels.
    static const int minimumSide = 20;

    WCropWindow(QGraphicsView *view, QGraphicsScene *scene);

    // Centres a rectangle of half the view's size (at least 20 by 20).
    void resetCropRect();
    QRectF cropRect() const;
    void layoutHandles();

    int mode() const { return dragMode; }
    QGraphicsScene *graphicsScene() const { return scene; }
    QGraphicsView *graphicsView() const { return view; }
    // Masks: top, bottom, left, right; handles: top-left, top-right,
    // bottom-right, bottom-left.
    QWidget *mask(int index) const { return masks[index]; }
    QLabel *handle(int index) const { return handles[index]; }

signals:
    void applyCrop();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int viewWidth() const;
    int viewHeight() const;

    QGraphicsScene *scene;
    QGraphicsView *view;
    double cropLeft = 0;
    double cropTop = 0;
    double cropWidth = 400;
    double cropHeight = 300;
    int intWidth = 400;
    int intHeight = 300;
    QWidget *masks[4];
    QLabel *handles[4];
    int dragMode = ModeNone;
    int dragHandle = ModeNone;
    bool moving = false;
    QPoint pressPoint;
    QPointF pressOffset;
};
