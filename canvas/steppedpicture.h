#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <vector>

#include "canvas/steppedwork.h"

class CachedLookEffect;
class DBrovix;
class DElement;
class QGraphicsItem;
class QGraphicsScene;
class QPainter;

// The picture of a whole document (its marks as the scene shows them, on
// white, without the tools' frames and handles), drawn between events in
// steps of a few milliseconds, so that a document of any size never holds
// the window still. The marks are drawn one after another in the order the
// scene stacks them, each once; what changes in the scene meanwhile is drawn
// again where it changed. done() comes once the whole picture shows the
// scene as it is.
class SteppedPicture : public SteppedWork
{
    Q_OBJECT
public:
    SteppedPicture(QGraphicsScene *scene, DBrovix *document, QObject *parent = nullptr);

    // False when the document has no picture to draw (no scene, or bounds
    // that give none).
    bool start();
    // Draws all that is left at once, for a save that must be done now.
    void finishNow();
    bool isDone() const { return finished; }
    // Hands the picture over (null when the scene or document went
    // meanwhile): nothing here holds it afterwards.
    QImage takePicture();

    // The longest a step draws before it lets the events in.
    static const int stepMilliseconds = 6;

signals:
    void done();

private:
    // One item of a mark, found again through its element, which may go
    // while the picture is drawn (and its items with it).
    struct Entry
    {
        QPointer<DElement> element;
        int index;
    };

    // An item of a mark, with its element and its place among that
    // element's items; ordered to be looked up by item.
    struct MarkItem
    {
        QGraphicsItem *item;
        DElement *element;
        int index;
        bool operator<(const MarkItem &other) const;
    };
    static std::vector<MarkItem> itemsOfMarks(const DBrovix *document);
    static const MarkItem *markOf(const std::vector<MarkItem> &marks, QGraphicsItem *item);

    void putInOrder();
    void step() override;
    void drawNext(qint64 untilNanoseconds, const class QElapsedTimer &clock);
    void drawAgain(const QRegion &area, const std::vector<MarkItem> &marks);
    void drawItem(QPainter &painter, QGraphicsItem *item);
    void sceneChanged(const QList<QRectF> &areas);

    QPointer<QGraphicsScene> scene;
    QPointer<DBrovix> document;
    QImage image;
    QTransform toImage;
    QVector<Entry> order;
    // The items of the marks and the document's list of them when the
    // picture was begun, until the marks are put in order.
    std::vector<MarkItem> marksAtStart;
    QList<DElement *> elementsAtStart;
    bool ordered = false;
    int next = 0;
    // Rows filled white so far, and of the large mark being drawn in bands.
    int filledRows = 0;
    int itemRows = 0;
    QRegion changed;
    // No change has come in since the last step drew: a change made before
    // that step is reported before the turn after it.
    bool settled = false;
};
