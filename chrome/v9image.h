#pragma once

#include <QPixmap>
#include <QWidget>

// A frame picture stretched to any size: corners kept, edges stretched
// along one direction and the centre in both. Built once per size.
class V9Image : public QWidget
{
    Q_OBJECT
public:
    // Corners of (width - 1) / 2 by (height - 1) / 2; the middle column and
    // row are stretched.
    V9Image(int width, int height, const QPixmap &picture);
    V9Image(int width, int height, int margin, const QPixmap &picture);
    V9Image(int width, int height, int marginX, int marginY, const QPixmap &picture);

private:
    void build(int width, int height, int cx, int cy, int sw, int sh, const QPixmap &picture);
};
