#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>

class FramelessSettings;
class FramelessWidgetState;
class QWidget;

// Where a point lies on the edges of a frame rectangle.
struct EdgeHit
{
    bool onEdges = false;
    bool onLeftEdge = false;
    bool onRightEdge = false;
    bool onTopEdge = false;
    bool onBottomEdge = false;
    bool onTopLeftEdge = false;
    bool onBottomLeftEdge = false;
    bool onTopRightEdge = false;
    bool onBottomRightEdge = false;

    void reset() { *this = EdgeHit(); }
    // Hit test of a global point against a frame rectangle.
    static EdgeHit test(const QPoint &point, const QRect &frame, int edgeWidth);
};

// Gives frameless top-level widgets moving and resizing back: a resize
// cursor and a resize near their edges, a move anywhere else on their own
// surface. Children that take a press keep it.
class NcFramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit NcFramelessHelper(QObject *parent = nullptr);
    ~NcFramelessHelper() override;

    void watchWidget(QWidget *widget);
    void unwatchWidget(QWidget *widget);
    bool isWatching(QWidget *widget) const;

    void setMovable(bool movable);
    bool isMovable() const;
    void setResizable(bool resizable);
    bool isResizable() const;
    void setRubberBandOnMove(bool on);
    bool rubberBandOnMove() const;
    void setRubberBandOnResize(bool on);
    bool rubberBandOnResize() const;

    // Shared by every helper; negative values are ignored.
    static void setEdgeWidth(int width);
    static int edgeWidth();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FramelessSettings *d;
};
