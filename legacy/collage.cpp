/*
 * Crops up to four pictures to a common shape and paints them into the cells of one image. The
 * cell shape is an average of the pictures' aspects, and the cell size follows the tallest crop.
 * Two pictures stand side by side, three put the last one across the lower row, and four fill a
 * two by two grid.
 */
#include "legacy/collage.h"

#include "document/imagedecode.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>

// For a 400 x 300 picture, aspect 1 cuts 50 from the left and right, while aspect 2 would need a
// width of 600, so 50 is cut from the top and bottom instead.
QRectF centreCropRect(const QSize& picture, float aspect)
{
    const float pw = float(picture.width());
    const float ph = float(picture.height());
    const float cw = aspect * ph;
    if (cw > pw) {
        const float ch = pw / aspect;
        return QRectF(0, (ph - ch) * 0.5f, pw, ch);
    }
    return QRectF((pw - cw) * 0.5f, 0, cw, ph);
}

void drawPictureInto(QPainter& painter, const QPixmap& picture, const QRectF& source,
                     const QRect& target)
{
    painter.drawPixmap(QRectF(target), picture, source);
}

QPixmap composeCollage(const QList<QPixmap>& pictures)
{
    const int n = std::min(int(pictures.size()), kCollageMaxPictures);
    if (n == 0)
        return QPixmap();
    if (n == 1)
        return pictures.first();

    float a[kCollageMaxPictures] = {};
    for (int i = 0; i < n; ++i) {
        const QSize s = pictures.at(i).size();
        // One empty picture voids the whole collage; the test also keeps the division below from a
        // zero height.
        if (s.isEmpty())
            return QPixmap();
        a[i] = float(s.width()) / float(s.height());
    }
    // The mean cell aspect. The third of three counts half, as its cell is two columns wide:
    // aspects 1, 1 and 2 give about 1.
    float m = 0;
    if (n == 2)
        m = (a[0] + a[1]) * 0.5f;
    else if (n == 3)
        m = (a[0] + a[1] + a[2] * 0.5f) * 0.33333f;
    else
        m = (a[0] + a[1] + a[2] + a[3]) * 0.25f;

    QRectF source[kCollageMaxPictures];
    float H = 0;
    for (int i = 0; i < n; ++i) {
        // The third of three spans both columns, so it is twice as wide.
        source[i] = centreCropRect(pictures.at(i).size(), (n == 3 && i == 2) ? 2.0f * m : m);
        H = std::max(H, float(source[i].height()));
    }
    // Pictures of 400 x 200 and 200 x 200 give aspect 1.5 and crops about 200 and 133 high, so the
    // cells are 300 x 200 and the result is 600 x 200.
    const float W = m * H;
    const int w = int(W);
    const int h = int(H);
    const int width = int(2.0f * W);
    const int height = n == 2 ? h : int(2.0f * H);
    if (width <= 0 || height <= 0)
        return QPixmap();

    QRect cells[kCollageMaxPictures] = {QRect(0, 0, w, h), QRect(w, 0, w, h),
                                        QRect(0, h, w, h), QRect(w, h, w, h)};
    if (n == 3)
        cells[2] = QRect(0, h, width, h);

    // Truncation can leave a pixel row or column outside every cell.
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted.
        QPainter painter(&result);
        for (int i = 0; i < n; ++i)
            drawPictureInto(painter, pictures.at(i), source[i], cells[i]);
    }
    return QPixmap::fromImage(result);
}

QList<QPixmap> loadPictures(const QStringList& paths, int limit)
{
    QList<QPixmap> pictures;
    for (const QString& path : paths) {
        // The limit counts loaded pictures, so a file that fails uses up no place.
        if (pictures.size() >= limit)
            break;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QImage image = decodeImageLimited(file.readAll());
        if (!image.isNull())
            pictures.append(QPixmap::fromImage(image));
    }
    return pictures;
}
