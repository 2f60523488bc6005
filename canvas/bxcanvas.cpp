/*
 * Shows a document's elements in a graphics view and runs the editing commands on them. Each call
 * of setDocument() builds a fresh scene and a fresh selection tool around the document, while the
 * undo stack and clipboard live as long as the view. Commands work on three places that must
 * agree: the document's element list, the scene that draws the elements, and the undo stack that
 * holds the actions. The elements own their graphics items, so these have to leave a scene before
 * it is deleted. Scrolling goes through two see-through bars kept in step with the view's own
 * hidden ones.
 */
#include "canvas/bxcanvas.h"
#include "canvas/shownviewsize.h"

#include <QCommonStyle>
#include <QDebug>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "canvas/canvashost.h"
#include "canvas/tools/tselect.h"
#include "canvas/wcanvas.h"
#include "canvas/wcropwindow.h"
#include "document/actcreate.h"
#include "document/actedit.h"
#include "document/actremove.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "document/dclipboard.h"
#include "document/delement.h"
#include "elements/cachedlook.h"
#include "canvas/palette/vpainttools.h"

namespace {

// A bar laid over the picture's edge. The styles draw a scroll bar in the
// palette's own colours, which the page's style sheets leave invisible over
// a picture; this one paints a handle that shows on any picture, where the
// style's geometry puts it, so that it is also where a drag takes it.
class OverlayScrollBar : public QScrollBar
{
public:
    OverlayScrollBar(Qt::Orientation orientation, QWidget *parent)
        : QScrollBar(orientation, parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
        painter.setPen(Qt::NoPen);
        painter.setBrush(isSliderDown() ? QColor(40, 40, 40, 220) : QColor(70, 70, 70, 180));
        // The handle is drawn 3 pixels in from the style's rectangle on each side, so a 12 pixel
        // wide slider shows a 6 pixel handle but is still grabbed over all 12.
        painter.drawRoundedRect(QRectF(handle).adjusted(3, 3, -3, -3), 4, 4);
    }
};

QScrollBar *overlayBar(Qt::Orientation orientation, QWidget *parent)
{
    auto *bar = new OverlayScrollBar(orientation, parent);
    bar->hide();
    // setStyle() does not take ownership, so the style is made a child of the bar and goes with
    // it.
    auto *style = new QCommonStyle;
    style->setParent(bar);
    bar->setStyle(style);
    // A scroll bar claims to paint all of itself, so nothing beneath is
    // drawn there; this one is partly see-through: the picture shows.
    bar->setAttribute(Qt::WA_OpaquePaintEvent, false);
    return bar;
}

} // namespace

BxCanvas::BxCanvas(QWidget *parent)
    : QGraphicsView(parent)
{
    // The page is the grandparent of the view, not its parent; canvasPage() gives null when that
    // widget is not a WCanvas, and paintTools() then does too.
    page = parent ? parent->parentWidget() : nullptr;
    new ShownViewSize(this);
    undoStack = new AUndoStack;
    clipboard = new DClipboard;
    connect(undoStack, &AUndoStack::undoEnabled, this,
            [](bool enabled) { CanvasHost::instance()->undoEnabled(enabled); });
    connect(undoStack, &AUndoStack::redoEnabled, this,
            [](bool enabled) { CanvasHost::instance()->redoEnabled(enabled); });
    setRenderHint(QPainter::Antialiasing);
    setAlignment(Qt::Alignment());
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    // The view's own bars are only hidden: they still hold the scroll position, which the overlay
    // bars read and set.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    verticalBar = overlayBar(Qt::Vertical, this);
    horizontalBar = overlayBar(Qt::Horizontal, this);
    // Linked both ways without looping, because setValue() emits valueChanged only on a real
    // change. A value outside the receiving bar's range is clamped there and may be sent back, so
    // both bars of a pair need the same range.
    connect(verticalBar, &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, verticalBar, &QScrollBar::setValue);
    connect(horizontalBar, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, horizontalBar, &QScrollBar::setValue);
}

BxCanvas::~BxCanvas()
{
    delete selectTool;
    selectTool = nullptr;
    // The scene is a child of the view and is deleted only after this body, by the base class, so
    // the items must be out of it by now.
    takeItemsOutOfScene();
    delete clipboard;
    delete undoStack;
    delete cropWindow;
    delete cursor;
    delete pressEvent;
    delete verticalBar;
    delete horizontalBar;
}

WCanvas *BxCanvas::canvasPage() const
{
    return qobject_cast<WCanvas *>(page);
}

VPaintTools *BxCanvas::paintTools() const
{
    WCanvas *p = canvasPage();
    return p ? p->paintToolsPanel() : nullptr;
}

// Works on the current document and scene, so it has to run before either member is replaced.
void BxCanvas::takeItemsOutOfScene()
{
    if (!scene)
        return;
    // The items belong to the elements; the scene must not delete them.
    if (document) {
        for (DElement *element : qAsConst(document->elements))
            element->removeFromScene(scene);
    }
}

void BxCanvas::setDocument(DBrovix *doc)
{
    // Setting the same document again rebuilds the scene but keeps its undo history.
    if (doc != document)
        undoStack->clear();
    delete cropWindow;
    cropWindow = nullptr;

    // The selection tool's items live in the old scene; it goes first.
    delete selectTool;
    selectTool = nullptr;
    QGraphicsScene *oldScene = scene;
    if (oldScene) {
        takeItemsOutOfScene();
        // Elements of the incoming document may still have items in the old scene, which would
        // delete them below.
        if (doc != document && doc) {
            for (DElement *element : qAsConst(doc->elements))
                element->removeFromScene(oldScene);
        }
    }
    document = doc;
    // Without this, bounds changes of the previous document would go on rescaling the view.
    disconnect(boundsFollower);
    if (document) {
        boundsFollower = connect(document, &DBrovix::documentBoundsChanged, this, [this] {
            applyZoom();
            scaleScene();
        });
    }
    scene = new QGraphicsScene(this);
    setScene(scene);
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    delete oldScene;

    if (document) {
        for (DElement *element : qAsConst(document->elements))
            element->addToScene(scene);
    }

    // The view's shadow is painted by the page's background: a widget effect
    // here would paint the view over the overlays floating above it.
    VPaintTools *panel = paintTools();
    selectTool = new TSelect(panel, scene, document);
    connect(selectTool, &TSelect::selectionChanged, this, &BxCanvas::onSelectionChanged);
    // The panel outlives many calls of this method; without the unique connection, updateCursor()
    // would run once more per colour change after each of them.
    if (panel)
        connect(panel, &VPaintTools::toolColorWasChanged, this, &BxCanvas::updateCursor,
                Qt::UniqueConnection);

    verticalBar->raise();
    horizontalBar->raise();
}

// Leaves the document pointer and undo history as they are, so a later setDocument() with the same
// document keeps its history. With the scene null, takeItemsOutOfScene() no longer touches the
// document's elements.
void BxCanvas::releaseDocument()
{
    disconnect(boundsFollower);
    delete selectTool;
    selectTool = nullptr;
    takeItemsOutOfScene();
    setScene(nullptr);
    delete scene;
    scene = nullptr;
    delete cropWindow;
    cropWindow = nullptr;
}

void BxCanvas::setTool(ITool *tool)
{
    if (tool == currentTool)
        return;
    // Focus is dropped while the old tool is still current, so whatever reacts to losing it does
    // not yet see the new one.
    if (scene)
        scene->clearFocus();
    currentTool = tool;
    updateCursor();
}

// Only stores the size; the zoom is not recomputed here.
void BxCanvas::setAvailableSize(int width, int height)
{
    availableWidth = width;
    availableHeight = height;
}

bool BxCanvas::hasSelection() const
{
    return selectTool && selectTool->hasSelection();
}

void BxCanvas::selectAll()
{
    if (selectTool)
        selectTool->selectAll();
}

bool BxCanvas::canUndo() const
{
    return undoStack->canUndo();
}

bool BxCanvas::canRedo() const
{
    return undoStack->canRedo();
}

void BxCanvas::recordOpenEdits()
{
    if (!selectTool)
        return;
    selectTool->recordOpenEdits();
    pushAction(selectTool->takePendingAction());
}

void BxCanvas::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawBackground(painter, rect);
    // Only a paint of much of the view (shown, scrolled, zoomed) can need
    // many pictures at once; the small repaints of a drag skip the search.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    // True from a quarter of the visible area up: with 1000 by 800 scene units shown, a repaint of
    // 400 by 500 just qualifies. Both sides are in scene units, so the zoom does not shift the
    // limit.
    if (scene && 4 * rect.width() * rect.height() >= shown.width() * shown.height())
        CachedLookEffect::prepareMany(scene->items(rect, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder),
                                      painter->worldTransform());
}

void BxCanvas::undo()
{
    // An edit still open becomes an action of its own first, so that undo takes back that edit and
    // not the one before it.
    recordOpenEdits();
    if (selectTool)
        selectTool->deselectAll();
    undoStack->undo(document, scene);
    scaleScene();
}

void BxCanvas::redo()
{
    recordOpenEdits();
    if (selectTool)
        selectTool->deselectAll();
    undoStack->redo(document, scene);
    scaleScene();
}

void BxCanvas::deleteAll()
{
    if (selectTool)
        selectTool->deselectAll();
    if (document) {
        if (scene) {
            for (DElement *element : qAsConst(document->elements))
                element->removeFromScene(scene);
        }
        document->clearElements();
    }
    // The recorded actions may refer to elements just cleared, so the history goes too and this
    // command cannot be undone.
    undoStack->clear();
}

void BxCanvas::copySelection()
{
    if (!hasSelection())
        return;
    // Cleared only once there is a selection, so copying with nothing selected keeps the earlier
    // contents.
    clipboard->clear();
    for (DElement *element : selectTool->selectedElements())
        clipboard->copy(element);
}

void BxCanvas::cutSelection()
{
    if (!hasSelection() || !document)
        return;
    clipboard->clear();
    // A copy of the list, needed because the selection is emptied before the loop runs.
    const QList<DElement *> elements = selectTool->selectedElements();
    undoStack->push(new ActRemove(elements));
    selectTool->deselectAll();
    for (DElement *element : elements) {
        element->removeFromScene(scene);
        document->removeElement(element);
        clipboard->copy(element);
    }
}

void BxCanvas::paste()
{
    if (clipboard->isEmpty() || !document)
        return;
    const QList<DElement *> clones = clipboard->paste();
    // The action, the document and the scene all get the same clones, so undoing acts on the very
    // elements placed here.
    undoStack->push(new ActCreate(clones));
    for (DElement *element : clones) {
        document->addElement(element);
        element->addToScene(scene);
    }
    // The next drag or key is meant for the copies just placed, not for the
    // marks they were copied from.
    if (selectTool)
        selectTool->selectOnly(clones);
}

void BxCanvas::deleteElement(DElement *ele)
{
    if (!ele || !document)
        return;
    qDebug() << "bxcanvas deleteelement hit";
    undoStack->push(new ActRemove(ele));
    if (scene)
        ele->removeFromScene(scene);
    // The element is taken out, not deleted: the action pushed above was given it for undo.
    document->removeElement(ele);
}

void BxCanvas::deleteSelectedElements()
{
    if (!selectTool || !selectTool->frameVisible() || !selectTool->hasSelection())
        return;
    // The action must be built before deleteSelected(), while the selection still lists the
    // elements.
    undoStack->push(new ActRemove(selectTool->selectedElements()));
    selectTool->deleteSelected();
    emit actionsChanged();
}

void BxCanvas::onSelectionChanged()
{
    const bool selected = hasSelection();
    CanvasHost::instance()->deleteEnabled(selected);
    emit selectionChanged(selected);
}

// Null is accepted and means there is nothing to record, so recordOpenEdits() can pass on the
// pending action unchecked.
void BxCanvas::pushAction(AAction *action)
{
    if (!action)
        return;
    if (document)
        document->markDirty();
    undoStack->push(action);
    emit actionsChanged();
}
