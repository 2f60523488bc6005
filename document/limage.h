#pragma once

#include "document/delement.h"

#include <QPixmap>
#include <QRectF>
#include <QString>

#include <memory>

class QGraphicsPixmapItem;
class StoredPicture;

// The background picture of a document (element kind 7).
class LImage : public DElement
{
    Q_OBJECT
public:
    explicit LImage(const QPixmap& pixmap);
    static LImage* fromFrame(const QRectF& frame);
    ~LImage() override;

    void write(QVariantList& layer) override;
    QRectF boundingRect() const override;
    QList<QGraphicsItem*> items() const override;
    void translate(const QPointF& offset) override;
    void scale(float sx, float sy) override;
    void rotateBy(double degrees) override;
    void scaleAboutCenter(float sx, float sy) override;
    void setColor(const QColor& color) override;
    void setPixmap(const QPixmap& pixmap) override;
    void rebuildGeometry() override;

    void setPixmapInFrame(const QPixmap& pixmap, const QRectF& rect);
    void scalePixmapToFrame(const QRectF& rect);
    void cropToRect(const QRectF& rect);
    QPixmap pixellateRect(const QRectF& rect) const;
    bool matchesResource(const QString& id) const;
    // Block size of the pixellation for this frame.
    int pixellateBlockSize() const;
    // The picture as a document file stores it, encoded once per picture
    // (whenever a save first needs it) and shared by every later save.
    std::shared_ptr<StoredPicture> storedPicture();
    // The stored form the current picture was read from.
    void keepStoredPicture(const QByteArray& bytes);

    QString uri;
    QPixmap pixmap;
    QRectF frame;

private:
    explicit LImage(const QRectF& frame);
    void letGoOfOldStoredPicture();

    QGraphicsPixmapItem* pixmapItem = nullptr;
    std::shared_ptr<StoredPicture> m_stored;
    // The picture m_stored belongs to: any new picture has another key.
    qint64 m_storedKey = 0;
};
