#pragma once

#include "canvas/tools/itool.h"

class LShape;

// Common gesture of the box tools; the subclasses give the shape kind.
class TBoxShape : public ITool
{
    Q_OBJECT
public:
    TBoxShape(VPaintTools *panel, IPicker *picker, const QString &iconBase,
              const QString &popout, const QString &name, int shapeKind);
    ~TBoxShape() override;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

protected:
    LShape *shape = nullptr;
    QPointF pressPoint;
    int shapeKind;
};

class TRect : public TBoxShape
{
    Q_OBJECT
public:
    TRect(VPaintTools *panel, IPicker *picker);
};

class TRRect : public TBoxShape
{
    Q_OBJECT
public:
    TRRect(VPaintTools *panel, IPicker *picker);
};

class TEllipse : public TBoxShape
{
    Q_OBJECT
public:
    TEllipse(VPaintTools *panel, IPicker *picker);
};

class TLine : public ITool
{
    Q_OBJECT
public:
    TLine(VPaintTools *panel, IPicker *picker);
    ~TLine() override;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

private:
    LShape *shape = nullptr;
    QPointF pressPoint;
    QPointF lastEnd;
};
