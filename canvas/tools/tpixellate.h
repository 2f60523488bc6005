/*
 * Declares the tool that pixellates a dragged rectangle and shows it as a rubber band meanwhile.
 */
#pragma once

#include "canvas/tools/itool.h"

#include <QPointF>

class QGraphicsPathItem;

// Hides part of the background picture behind coarse blocks.
class TPixellate : public ITool
{
    Q_OBJECT
public:
    explicit TPixellate(VPaintTools *panel);
    ~TPixellate() override;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

    QGraphicsPathItem *rubberBandItem() const { return rubberBand; }

protected slots:
    // Palette changes have no bearing on this tool, so the base's reactions are switched off.
    void onToolColorChanged() override {}
    void onToolThicknessChanged() override {}

private:
    // Set from the first accepted move until the release.
    QGraphicsPathItem *rubberBand = nullptr;
    QPointF pressPoint;
    QPointF currentPoint;
    bool dragging = false;
};
