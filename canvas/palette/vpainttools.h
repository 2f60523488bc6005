/*
 * Holds the panel that the tools and pickers are built around: a tool reaches the page, the colour
 * and the thickness through its pointer to this panel, and outside code reaches the tools through
 * the plain getters. Wishes that concern the page, such as undo, redo or opening the crop bar,
 * leave as signals, so the panel's users connect to it instead of being called by it.
 */
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

class ITool;
class PaintSettings;
class TArrow;
class TCrop;
class TPixellate;
class TText;
class VColorPicker;
class VMarkerPicker;
class VShapePicker;
class VStampPicker;
class WCanvas;

// The floating column of drawing tools beside the canvas. Owns every tool
// and picker; relays the palette's changes to the tools.
class VPaintTools : public QLabel
{
    Q_OBJECT
public:
    VPaintTools(QWidget *parent, WCanvas *page);
    ~VPaintTools() override;

    void setCurrentTool(ITool *tool);
    ITool *currentTool() const { return current; }
    QColor currentColor() const;
    int currentThickness() const;
    QString cursorContrastName() const;
    static QString cursorContrastNameFor(const QColor &color);
    void activateCurrentTool();
    void selectDefaultColor();
    void setPixellateEnabled(bool enabled);
    bool isFaded() const { return faded; }
    void setFaded(bool fade);
    void enablePDFToolBar();
    void updateUndoRedo(bool canUndo, bool canRedo);
    WCanvas *canvasPage() const { return page; }
    // The page's, or one of the panel's own while it stands without a page.
    PaintSettings *paintSettings() const { return settings; }

    TArrow *arrowTool() const { return arrow; }
    TText *textTool() const { return text; }
    TPixellate *pixellateTool() const { return pixelate; }
    TCrop *cropTool() const { return crop; }
    VShapePicker *shapePicker() const { return shapes; }
    VMarkerPicker *markerPicker() const { return pens; }
    VStampPicker *stampPicker() const { return stamps; }
    VColorPicker *colorPicker() const { return colors; }

signals:
    void toolChanged(ITool *newTool);
    void openCropResizeBar();
    void doUndo();
    void doRedo();
    void doDeleteAll();
    void colorToolButtonClicked();
    void toolColorWasChanged();
    void toolThicknessWasChanged();

public slots:
    void onArrow();
    void onText();
    void onPixellate();
    void onCrop();
    void onToolInPickerChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // May be null; ITool tests canvasPage() before it asks the page for a view or a document.
    WCanvas *page;
    // ITool's constructor connects to this object's signals, so it has to be set before the first
    // tool or picker is built.
    PaintSettings *settings;
    bool faded = false;
    // Null until a tool is set, so callers of currentTool() must be ready for null.
    ITool *current = nullptr;
    // These start as null because the tools are handed the panel while it is still being built: a
    // getter called that early returns null, not an undefined pointer.
    TArrow *arrow = nullptr;
    TText *text = nullptr;
    TPixellate *pixelate = nullptr;
    TCrop *crop = nullptr;
    VShapePicker *shapes = nullptr;
    VMarkerPicker *pens = nullptr;
    VStampPicker *stamps = nullptr;
    VColorPicker *colors = nullptr;
};
