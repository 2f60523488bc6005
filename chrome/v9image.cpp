/*
 * Builds a nine-part picture as nine child labels, placed once for a fixed size. The constructors
 * differ just in how they choose the corner size and the middle source strip; build() then cuts
 * and places the pieces. A later resize doesn't lay the pieces out again, so a new size needs a
 * new object.
 */
#include "chrome/v9image.h"

#include <QLabel>

V9Image::V9Image(int width, int height, const QPixmap &picture)
    : QWidget(nullptr)
{
    // A 21 by 21 picture gives corners of (21 - 1) / 2 = 10 and a middle strip one pixel thick at
    // offset 10.
    build(width, height, (picture.width() - 1) / 2, (picture.height() - 1) / 2, 1, 1, picture);
}

V9Image::V9Image(int width, int height, int margin, const QPixmap &picture)
    : QWidget(nullptr)
{
    build(width, height, margin, margin, picture.width() - 2 * margin,
          picture.height() - 2 * margin, picture);
}

V9Image::V9Image(int width, int height, int marginX, int marginY, const QPixmap &picture)
    : QWidget(nullptr)
{
    build(width, height, marginX, marginY, picture.width() - 2 * marginX,
          picture.height() - 2 * marginY, picture);
}

void V9Image::build(int W, int H, int cx, int cy, int sw, int sh, const QPixmap &picture)
{
    setGeometry(0, 0, W, H);
    const int rx = picture.width() - cx;
    const int by = picture.height() - cy;
    // Each pair is destination, then source. With W = 240, cx = 10 and a picture 30 wide, the top
    // middle piece takes 10 source pixels and fills 220.
    const QRect slices[9][2] = {
        {QRect(0, 0, cx, cy), QRect(0, 0, cx, cy)},
        {QRect(cx, 0, W - 2 * cx, cy), QRect(cx, 0, sw, cy)},
        {QRect(W - cx, 0, cx, cy), QRect(rx, 0, cx, cy)},
        {QRect(0, cy, cx, H - 2 * cy), QRect(0, cy, cx, sh)},
        {QRect(cx, cy, W - 2 * cx, H - 2 * cy), QRect(cx, cy, sw, sh)},
        {QRect(W - cx, cy, cx, H - 2 * cy), QRect(rx, cy, cx, sh)},
        {QRect(0, H - cy, cx, cy), QRect(0, by, cx, cy)},
        {QRect(cx, H - cy, W - 2 * cx, cy), QRect(cx, by, sw, cy)},
        {QRect(W - cx, H - cy, cx, cy), QRect(rx, by, cx, cy)},
    };
    for (const auto &slice : slices) {
        const QRect &dest = slice[0];
        const QRect &src = slice[1];
        auto *label = new QLabel(this);
        label->setGeometry(dest);
        label->setPixmap(picture.copy(src));
        // Corners have equal source and destination sizes, so they stay unscaled and sharp.
        if (dest.width() != src.width() || dest.height() != src.height())
            label->setScaledContents(true);
    }
}
