#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QTransform>

#include <functional>
#include <list>

class QGraphicsItem;

// How a mark's drop shadow looks; a blur of 0 is no shadow at all.
struct ShadowLook
{
    qreal blur = 0;
    QPointF offset;
    QColor color;
};

// Puts the shadow of what the picture holds under it, within the picture:
// its coverage blurred (three box passes come close to a Gaussian) in the
// shadow's colour, moved by the offset in whole pixels.
void castShadow(QImage &picture, const ShadowLook &shadow);

// Draws one item of a mark, with its drop shadow, from a picture made once
// for the item's look and the view's scale and turn: laying out and
// outlining its text, stroking its path and blurring its shadow happen only
// when one of those changes, not on every paint. The pictures of all marks
// together stay within a fixed budget; the least recently drawn go first.
class CachedLookEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    // look gives whatever the item's drawing depends on besides its
    // transform (text, font, pens, path); a change of it draws anew.
    CachedLookEffect(QGraphicsItem *item, const ShadowLook &shadow, std::function<QByteArray()> look);

    // The item's paint reads only the item and draws only on the painter it
    // is given, without fonts (whose engines belong to a thread): its
    // pictures may be made on worker threads, whenever readyForOtherThread
    // (if any), asked on this thread, says so and has readied the item.
    void allowOtherThreads(std::function<bool()> readyForOtherThread = {});

    // Makes the pictures that painting these items through a view with
    // this world transform is about to need, several at once on worker
    // threads, so that the first paint of many marks does not draw them
    // one after another. Items that must paint on this thread, or whose
    // picture is current, are left to their paint.
    static void prepareMany(const QList<QGraphicsItem *> &items, const QTransform &viewTransform);
    ~CachedLookEffect() override;

    QRectF boundingRectFor(const QRectF &rect) const override;
    // Draws the item and its shadow with the painter's transform. The view
    // keeps a picture for its own scale; another paint (the document's
    // picture at its own scale) uses that picture when it fits and
    // otherwise makes one for itself alone.
    void paintItem(QPainter *painter, bool forView = false);

    // Pictures made so far, for checking that they are reused.
    int picturesMade() const { return made; }
    static qint64 budgetBytes();

protected:
    void draw(QPainter *painter) override;

private:
    QImage render(const QTransform &linear, const QRect &within) const;
    void keep(const QImage &picture);
    void forget();

    QGraphicsItem *item;
    ShadowLook shadow;
    std::function<QByteArray()> look;
    bool otherThreads = false;
    std::function<bool()> readyForOtherThread;
    QImage picture;
    QPoint pictureAt;
    QByteArray madeFor;
    QTransform madeAt;
    int made = 0;
    std::list<CachedLookEffect *>::iterator listed;
    friend struct CachedLookBook;
};
