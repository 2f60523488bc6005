/*
 * Declares the arrow tool, which owns the arrow it is drawing until the release.
 */
#pragma once

#include "canvas/tools/itool.h"

class LArrow;
class QGraphicsItem;

class TArrow : public ITool
{
    Q_OBJECT
public:
    explicit TArrow(VPaintTools *panel);
    ~TArrow() override;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

protected slots:
    void onToolThicknessChanged() override;

private:
    LArrow *arrow = nullptr;
    /* The first of the arrow's items, kept to take it out of the scene; null whenever arrow is
       null. */
    QGraphicsItem *arrowItem = nullptr;
    QPointF pressPoint;
    QPointF endPoint;
    bool dragging = false;
};
