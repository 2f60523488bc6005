/*
 * Declares the text tool, which makes its element on release and remembers the last one made, to
 * decide whether the next click creates another.
 */
#pragma once

#include <QPointer>

#include "canvas/tools/itool.h"

class LText;

class TText : public ITool
{
    Q_OBJECT
public:
    explicit TText(VPaintTools *panel);

    int dragThreshold() const override { return 0; }
    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

private:
    bool justCreated = false;
    QPointF pressPoint;
    LText *newText = nullptr;
    // The text the flag is about.
    QPointer<LText> createdText;
};
