#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// Hue ring around a saturation/value triangle (hue corner right, white
// upper left, black lower left).
class VColorWheel : public QWidget
{
    Q_OBJECT
public:
    explicit VColorWheel(QWidget *parent = nullptr);

    QColor color() const { return currentColor; }
    QSize sizeHint() const override;

    // Exposed for tests and for the picker's layout logic.
    QColor colorFromPoint(const QPointF &p) const;
    QPointF pointFromColor(const QColor &c) const;
    QPointF clampToTriangle(const QPointF &p) const;
    QPointF hueCornerPos() const { return hueCorner; }
    QPointF whiteCornerPos() const { return whiteCorner; }
    QPointF blackCornerPos() const { return blackCorner; }
    QPointF markerPosition() const { return markerPos; }
    QPointF selectorPosition() const { return selectorPos; }
    int currentHue() const { return hue; }
    int currentDragMode() const { return dragMode; }
    double outer() const { return outerRadius; }
    double inner() const { return innerRadius; }
    // Scanline fill of the triangle straight into the image's pixels.
    void drawTriangle(QImage &image, const QColor &hueColor) const;

signals:
    void colorChanged(QColor col);

public slots:
    void setColor(QColor col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void hueFromPoint(const QPointF &p);
    void triangleStep(const QPointF &p);
    QPoint center() const;

    bool changed = false;
    QPointF hueCorner;
    QPointF blackCorner;
    QPointF whiteCorner;
    QPointF markerPos;
    QPointF selectorPos;
    QImage ringImage;
    QColor currentColor;
    int hue = 0;
    int markerSize = 24;
    int selectorSize = 14;
    double innerRadius = 0.0;
    double outerRadius = 0.0;
    int dragMode = 0;
};
