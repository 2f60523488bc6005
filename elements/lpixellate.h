#pragma once

#include "document/delement.h"

#include <QImage>
#include <QPixmap>
#include <QRectF>

#include <optional>

class QGraphicsPixmapItem;

// Pixellates parts of a picture (element kind 8): a one-bit mask, painted
// with segments that end in discs, selects where a coarse copy of the
// picture (one pixel per 4 x 4 block) shows over it.
class LPixellate : public DElement
{
    Q_OBJECT
public:
    LPixellate(const QPixmap& source, QRectF rect);
    ~LPixellate() override;

    QRectF boundingRect() const override;
    bool ownsItem(QGraphicsItem* item) const override;
    QList<QGraphicsItem*> items() const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;

    // Ends in mask pixels; anything beyond the picture is left out.
    void drawSegment(int x1, int y1, int x2, int y2);
    // The mask pixel under a scene point; none for an empty rectangle.
    std::optional<QPoint> mapToImage(double x, double y) const;
    QPixmap renderPixmap() const;
    void setItemVisible(bool shown);

    // Disc radius of the brush for the thickness class.
    int brushRadius() const;

    const QImage& sourceImage() const { return m_source; }
    const QImage& blockImage() const { return m_blocks; }
    const QImage& mask() const { return m_mask; }
    const QImage& composite() const { return m_composite; }
    const QPixmap& itemPixmap() const { return m_pixmap; }
    QGraphicsPixmapItem* pixmapItem() const { return m_item; }

private:
    void buildBlocks();
    // Sets a mask pixel inside the picture; grows `changed` when it was clear.
    void setMaskPixel(qint64 x, qint64 y, QRect& changed);
    void paintDisc(qint64 cx, qint64 cy, int r, QRect& changed);
    void paintLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2, int r, QRect& changed);
    void updateComposite(const QRect& range);

    QGraphicsPixmapItem* m_item = nullptr;
    QImage m_source;
    QImage m_blocks;
    QImage m_mask;
    QImage m_composite;
    QPixmap m_pixmap;
    QRectF m_rect;
};
