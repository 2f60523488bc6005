#pragma once

#include "canvas/tools/itool.h"
#include "canvas/tools/livestroke.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>

class LPen;

// Freehand strokes: collects control points, smooths them at the release.
class TPen : public ITool
{
    Q_OBJECT
public:
    TPen(VPaintTools *panel, IPicker *picker);
    ~TPen() override;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

    const QList<QPointF> &controlPoints() const { return points; }

protected:
    TPen(VPaintTools *panel, IPicker *picker, const QString &iconBase, const QString &popout,
         const QString &name);
    virtual double strokeWidth() const;
    virtual QColor strokeColor() const;

    QList<QPointF> points;
    LPen *stroke = nullptr;
    // What the scene shows of the stroke until the release (gone with the
    // scene, should that go first).
    QPointer<LiveStrokeItem> live;
    QPointF lastPoint;
};

// The same gesture, wider and translucent.
class THiliter : public TPen
{
    Q_OBJECT
public:
    THiliter(VPaintTools *panel, IPicker *picker);

protected:
    double strokeWidth() const override;
    QColor strokeColor() const override;
};
