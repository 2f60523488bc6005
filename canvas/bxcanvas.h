#pragma once

#include <QEvent>
#include <QGraphicsView>
#include <QPixmap>

class AAction;
class AUndoStack;
class DBrovix;
class DClipboard;
class DElement;
class ITool;
class QGraphicsScene;
class QMouseEvent;
class QPrinter;
class QScrollBar;
class TSelect;
class VPaintTools;
class WCanvas;
class WCropWindow;

// The view at the centre of the canvas page: shows the document's scene,
// owns its undo stack and element clipboard, routes the mouse to the
// selection tool first and then to the current tool, and keeps the screen
// and print zoom.
class BxCanvas : public QGraphicsView
{
    Q_OBJECT
public:
    explicit BxCanvas(QWidget *parent = nullptr);
    ~BxCanvas() override;

    // 16 zoom steps, 0.25 to 4.0; step 3 is 100 % (bxcanvas_zoom.cpp).
    static const int zoomStepCount = 16;
    static float zoomStep(int index);

    // The view, its document, tools and edits (bxcanvas.cpp).
    void setDocument(DBrovix *doc);
    void releaseDocument();
    void setTool(ITool *tool);
    void setAvailableSize(int width, int height);
    bool hasSelection() const;
    void selectAll();
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    void deleteAll();
    void copySelection();
    void cutSelection();
    void paste();
    void pushAction(AAction *action);

    // Pictures for export, copy and print (bxcanvas_print.cpp).
    QPixmap renderImage();
    QPixmap renderSelection();

    // Zoom (bxcanvas_zoom.cpp).
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void applyZoom();

    DBrovix *currentDocumentOfView() const { return document; }
    QGraphicsScene *graphicsScene() const { return scene; }
    AUndoStack *undoStackOfView() const { return undoStack; }
    DClipboard *elementClipboard() const { return clipboard; }
    ITool *tool() const { return currentTool; }
    TSelect *selectionTool() const { return selectTool; }
    WCropWindow *cropOverlay() const { return cropWindow; }
    int currentZoomIndex() const { return zoomIndex; }
    float viewScale() const { return scale; }
    bool isResizeWindowShown() const { return resizeWindowShown; }
    bool isPrintFill() const { return printFill; }
    bool isPrintFit() const { return printFit; }
    double currentPrintZoom() const { return printZoom; }
    QScrollBar *overlayVerticalBar() const { return verticalBar; }
    QScrollBar *overlayHorizontalBar() const { return horizontalBar; }
    int availableViewWidth() const { return availableWidth; }
    int availableViewHeight() const { return availableHeight; }
    // The canvas page and its tool panel; null outside a page.
    WCanvas *canvasPage() const;
    VPaintTools *paintTools() const;

signals:
    void actionsChanged();
    void selectionChanged(bool hasSelection);
    void printMaxZoomReached();
    void printMinZoomReached();
    void zoomLevelChanged(int level);
    // The zoom step now shown, of the steps there are (for zoom buttons).
    void zoomStepShown(int step, int stepCount);

public slots:
    // Zoom, scene scale and fit, crop and resize windows (bxcanvas_zoom.cpp).
    void doPan(int dx, int dy);
    void doCrop();
    void doResize(QRect rect);
    void doZoomToNumber(int index);
    void doZoomToPercent(float scale);
    void doFlip();
    void doRotate(int angle);
    void showCropWindow();
    void hideCropWindow();
    void showResizeWindow();
    void hideResizeWindow();
    void scaleScene();

    // Printing (bxcanvas_print.cpp).
    void renderToPrinter(QPrinter *printer);
    void doFit();
    void doStretch();
    void setPrintZoom(qreal zoom);
    void printZoomIn();
    void printZoomOut();

    // Edits (bxcanvas.cpp).
    void deleteElement(DElement *ele);
    void deleteSelectedElements();
    void onSelectionChanged();

    // Input (bxcanvas_input.cpp).
    void updateCursor();

protected:
    // Makes the pictures the marks about to be painted need, several at a
    // time, before the scene paints them one by one.
    void drawBackground(QPainter *painter, const QRectF &rect) override;

    // Input (bxcanvas_input.cpp).
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Zoom (bxcanvas_zoom.cpp).
    void resizeEvent(QResizeEvent *event) override;

private:
    // Input (bxcanvas_input.cpp).
    QMouseEvent *toScene(const QMouseEvent *event, QEvent::Type type) const;
    void beginDrawing(const QMouseEvent *sceneEvent);
    // The view (bxcanvas.cpp).
    void takeItemsOutOfScene();
    void recordOpenEdits();
    // Zoom (bxcanvas_zoom.cpp).
    void fitSceneToViewport();

    DBrovix *document = nullptr;
    // The view follows the document's size whenever it changes, also when
    // the document is already shown (the window sizes a new blank late).
    QMetaObject::Connection boundsFollower;
    AUndoStack *undoStack = nullptr;
    DClipboard *clipboard = nullptr;
    QWidget *page = nullptr;
    QCursor *cursor = nullptr;
    QGraphicsScene *scene = nullptr;
    WCropWindow *cropWindow = nullptr;
    float scale = 1.0f;
    float percent = 1.0f;
    bool savedFitToWindow = false;
    int zoomIndex = 3;
    int availableHeight = 400;
    int availableWidth = 400;
    bool resizeWindowShown = false;
    bool printFill = true;
    bool printFit = false;
    double printZoom = 2.0;
    ITool *currentTool = nullptr;
    TSelect *selectTool = nullptr;
    QMouseEvent *pressEvent = nullptr;
    QScrollBar *verticalBar = nullptr;
    QScrollBar *horizontalBar = nullptr;
    bool drawing = false;
};
