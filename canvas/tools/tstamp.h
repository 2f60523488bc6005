/*
 * Declares the stamp tool, which holds one unfinished stamp between press and release.
 */
#pragma once

#include "canvas/tools/itool.h"

class LStamp;

// "stamps_tool_<word>" (tool) or "stamp_<word>_popout" (pop-out button).
QString stampToolIconName(int stampType, bool popout);

class TStamp : public ITool
{
    Q_OBJECT
public:
    TStamp(VPaintTools *panel, IPicker *picker, int type);
    ~TStamp() override;

    int dragThreshold() const override { return 0; }
    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

    int type() const { return stampType; }

private:
    QPointF pressPoint;
    // Null outside a press-release pair; the destructor deletes a stamp still here, and after
    // mouseRelease() it is the caller's.
    LStamp *heldStamp = nullptr;
    int stampType;
};
