#pragma once

#include "canvas/tools/itool.h"
#include "canvas/tools/selectionframe.h"
#include "canvas/palette/vpainttools.h"

#include <QList>
#include <QPen>
#include <QPointer>
#include <QPointF>
#include <QRectF>

class DElement;
class LText;
class QGraphicsPathItem;
class QGraphicsScene;
class PaintSettings;

// The selection tool: one per installed document, created by the canvas
// view, which offers it every gesture before the current tool.
class TSelect : public ITool
{
    Q_OBJECT
public:
    explicit TSelect(VPaintTools *panel);
    // The scene to use; the panel's view may not have it installed yet.
    TSelect(VPaintTools *panel, QGraphicsScene *scene, DBrovix *document);
    ~TSelect() override;

    // True: the view starts the current tool's gesture with this press.
    bool mousePressPrivate(QMouseEvent *event, ITool *tool);
    // True: the view hands the gesture to the current tool now.
    bool mouseMovePrivate(QMouseEvent *event, ITool *tool);
    void mouseReleasePrivate(QMouseEvent *event, ITool *tool);
    void mouseDoubleClickPrivate(QMouseEvent *event, ITool *tool);

    const QList<DElement *> &selectedElements() const { return selection; }
    bool hasSelection() const { return !selection.isEmpty(); }
    QRectF selectionRect() const;
    bool isEditingStampLabel() const;

    void selectAll();
    void deselectAll();
    // Makes these marks the whole selection, framed.
    void selectOnly(const QList<DElement *> &elements);
    // Records, as the pending action, an edit typed but not yet left.
    void recordOpenEdits();
    void deleteSelected();
    void refreshFrame();
    void buildFrame();
    // Hands a move still being dragged to the marks themselves, so that a
    // save made meanwhile finds them where they are shown.
    void applyMoveSoFar();

    bool frameVisible() const;
    bool rubberBandVisible() const;
    void hideFrame();
    void showFrame();
    void showFrameItems();
    void hideRubberBand();
    void showRubberBand();

    // Read by tests and by the view's rendering.
    const QList<QPointF> &handlePositions() const { return handles; }
    QRectF selectionBounds() const { return bounds; }
    QGraphicsPathItem *rubberBandItem() const { return rubberBand; }
    SelectionFrameItem *frameItem() const { return selectionFrame; }
    QGraphicsPathItem *handleLayerItem() const { return handleLayer; }
    int handleAt(const QPointF &p) const;
    DElement *hitSelected(const QPointF &p) const;

    void mousePress(QMouseEvent *event) override;
    void mouseMove(QMouseEvent *event) override;
    DElement *mouseRelease(QMouseEvent *event) override;

    QGraphicsScene *selectionScene() const;
    DBrovix *selectionDocument() const;

signals:
    void selectionChanged();

protected slots:
    void onToolColorChanged() override;
    void onToolThicknessChanged() override;

private:
    void init();
    void selectAt(const QPointF &point);
    void select(DElement *e);
    void deselect(DElement *e);
    void clearSelection();
    void startItemMove();
    void updateBounds();
    bool usesElementHandles() const;
    void selectInRubberBand();
    void captionEditToAction();
    void followTextEdit(LText *text, ActEdit *action);
    void reportToColorPicker(DElement *e);
    PaintSettings *paintSettings() const;

    QPointer<VPaintTools> panelGuard;
    QPointer<QGraphicsScene> ownScene;
    QPointer<DBrovix> ownDocument;
    QMetaObject::Connection textEditWatch;
    QGraphicsPathItem *rubberBand = nullptr;
    SelectionFrameItem *selectionFrame = nullptr;
    QGraphicsPathItem *handleLayer = nullptr;
    QPen rubberPen;
    QPen framePen;
    QList<DElement *> selection;
    // During a move the marks' items are shifted (and kept as pictures)
    // while the marks keep their geometry; it is applied to them at the end.
    struct MovedItem
    {
        QGraphicsItem *item;
        QPointF from;
        int cacheMode;
    };
    struct MovedElement
    {
        QPointer<DElement> element;
        QList<MovedItem> items;
    };
    QList<MovedElement> movedElements;
    QPointF moveSoFar;
    QList<QPointF> handles;
    QRectF bounds;
    QRectF startRect;
    QRectF currentRect;
    QPointF pressPoint;
    QPointF currentPoint;
    double tailAngle = 0.0;
    int handleIndex = 0;
    bool handleDragging = false;
    bool selecting = false;
    bool moving = false;
    bool cornerResizing = false;
    bool tailRotating = false;
    bool singleStamp = false;
    bool dragged = false;
    bool itemsInScene = false;
};
