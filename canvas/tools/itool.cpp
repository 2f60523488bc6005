/*
 * Gives the tools their common base: it makes and styles a tool's button, joins it to a picker,
 * and looks up the view, scene, document, colour and thickness through the owning panel. A tool in
 * a picker shows its state on the picker's button, a tool without one on its own. One pending edit
 * is owned here until it is taken or replaced. The mouse and palette handlers do nothing at this
 * level, and mouseRelease() returns no element.
 */
#include "canvas/tools/itool.h"

#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/actedit.h"
#include "document/dbrovix.h"
#include "canvas/paintsettings.h"
#include "canvas/palette/ipicker.h"
#include "canvas/palette/vpainttools.h"
#include "app/uiutils.h"

#include <QColor>
#include <QPushButton>
#include <QTextStream>

void setWidgetStyle(QWidget *widget, const QString &rule)
{
    QMap<QString, QString> rules;
    rules.insert(QString(), rule);
    applyStyleSheet(widget, rules);
}

// For example, base "line" gives ":/assets/line_active.png" when active and ":/assets/line.png"
// otherwise.
QString toolIconPath(const QString &base, bool active)
{
    return ":/assets/" + base + (active ? "_active" : "") + ".png";
}

void setPickerButtonStyle(QPushButton *button)
{
    button->setFlat(true);
    button->setCheckable(true);
    QMap<QString, QString> rules;
    rules.insert(QString(), "border-style: none;");
    rules.insert("hover", "border-style: none;");
    rules.insert("pressed", "border-style: none;");
    applyStyleSheet(button, rules);
}

ITool::ITool(VPaintTools *owner, const QString &iconBase, IPicker *picker, bool isColorTool)
    : QObject(owner),
      colorTool(isColorTool),
      normalIcon(toolIconPath(iconBase, false)),
      activeIcon(toolIconPath(iconBase, true)),
      toolPicker(picker),
      iconBase(iconBase),
      toolButton(new QPushButton),
      owner(owner)
{
    connectPalette();
}

ITool::~ITool()
{
    // Still set only if an edit was never taken; deleting null does nothing.
    delete pendingAction;
}

// Runs inside ITool's constructor, before the subclass part exists: setInactive() below is
// therefore ITool's own version, and addTool() must not rely on the derived type.
void ITool::connectPalette()
{
    // Without an owner the tool hears of no palette changes, and color() answers transparent.
    if (owner) {
        connect(owner->paintSettings(), &PaintSettings::colorChanged, this, &ITool::onToolColorChanged);
        connect(owner->paintSettings(), &PaintSettings::thicknessChanged, this, &ITool::onToolThicknessChanged);
    }
    // Only a colour tool inside a picker gets the 25 pixel button; a colour tool on its own still
    // gets 50.
    const int s = (toolPicker && colorTool) ? 25 : 50;
    toolButton->setIconSize(QSize(s, s));
    toolButton->setMinimumSize(s, s);
    toolButton->setMaximumSize(s, s);
    setIconStyle(toolButton, iconBase);
    if (toolPicker) {
        // Has to be read before addTool() puts this tool in the list.
        const bool first = toolPicker->tools().isEmpty();
        toolPicker->addTool(this);
        if (first) {
            // Puts this tool's icon on the picker's button, so that the picker has a face before
            // anything is chosen.
            setInactive();
            toolPicker->setPickedTool(this);
        }
        connect(toolButton, SIGNAL(clicked()), toolPicker, SLOT(onPickableToolButtonClicked()));
    }
}

QWidget *ITool::widget() const
{
    return toolButton;
}

BxCanvas *ITool::canvas() const
{
    if (!owner || !owner->canvasPage())
        return nullptr;
    return owner->canvasPage()->canvasView();
}

QGraphicsScene *ITool::scene() const
{
    BxCanvas *view = canvas();
    return view ? view->graphicsScene() : nullptr;
}

DBrovix *ITool::document() const
{
    BxCanvas *view = canvas();
    // The view's own document wins; the page's is the fallback, also when there is no view yet.
    if (view && view->currentDocumentOfView())
        return view->currentDocumentOfView();
    if (owner && owner->canvasPage())
        return owner->canvasPage()->shownDocument();
    return nullptr;
}

QColor ITool::color() const
{
    return owner ? owner->paintSettings()->color() : QColor(Qt::transparent);
}

int ITool::thicknessClass() const
{
    return owner ? owner->paintSettings()->thicknessClass() : 0;
}

// Passes ownership to the caller: with the pointer cleared, neither the destructor nor
// setPendingAction() deletes the edit. A second call returns null.
ActEdit *ITool::takePendingAction()
{
    ActEdit *a = pendingAction;
    pendingAction = nullptr;
    return a;
}

void ITool::setPendingAction(ActEdit *action)
{
    // Setting the edit already held must not delete it, or the pointer stored below would dangle.
    if (pendingAction != action)
        delete pendingAction;
    pendingAction = action;
}

// Keeps a dragged box at least 20 wide and 20 high by moving the corner outwards on each short
// side, in the direction of the drag. From (0,0), a corner at (5,-50) becomes (20,-50); a corner
// on the origin becomes (20,20).
QPointF ITool::minimumBoxCorner(const QPointF &origin, const QPointF &p)
{
    QPointF d = p - origin;
    // Comparing squares, 400 being 20 times 20, covers drags in both directions.
    const bool xSmall = d.x() * d.x() < 400.0;
    const bool ySmall = d.y() * d.y() < 400.0;
    if (!xSmall && !ySmall)
        return p;
    if (xSmall)
        d.setX(d.x() < 0 ? -20.0 : 20.0);
    if (ySmall)
        d.setY(d.y() < 0 ? -20.0 : 20.0);
    return origin + d;
}

// Stretches a short line to length 20 without turning it: from (0,0), an end at (3,4) has length 5
// and becomes (12,16).
QPointF ITool::minimumLengthEnd(const QPointF &origin, const QPointF &p)
{
    const double l = pointDistance(origin, p);
    if (l >= 20.0)
        return p;
    // A line of no length has no direction and would divide by zero below, so it is laid out to
    // the right.
    if (l == 0.0)
        return origin + QPointF(20.0, 0.0);
    return origin + (p - origin) * 20.0 / l;
}

void ITool::setActive()
{
    if (toolPicker) {
        // A colour tool leaves the picker's button unchecked; in a colour picker that button
        // becomes a swatch of the current colour and thickness instead.
        if (colorTool) {
            if (toolPicker->isColorPicker() && owner)
                setSwatchStyle(toolPicker->button(), color(), thicknessClass());
        } else {
            setIconStyle(toolPicker->button(), iconBase);
            toolPicker->button()->setChecked(true);
        }
        toolPicker->setPickedTool(this);
    } else {
        toolButton->setChecked(true);
    }
}

void ITool::setInactive()
{
    if (!toolPicker) {
        // With an empty iconBase the image paths would have no name, so such a tool leaves the
        // picker's button as it is.
        toolButton->setChecked(false);
    } else if (!iconBase.isEmpty()) {
        setIconStyle(toolPicker->button(), iconBase);
        toolPicker->button()->setChecked(false);
    }
}

// Expects four images for a base: the plain one and those ending in _hover, _active and _disabled.
void ITool::setIconStyle(QPushButton *button, const QString &base)
{
    button->setFlat(true);
    // setChecked() has no effect on a button that is not checkable, and setActive() depends on it.
    button->setCheckable(true);
    const QString active = "border-style: none; image: url(:/assets/" + base + "_active.png);";
    QMap<QString, QString> rules;
    rules.insert(QString(), "border-style: none; image: url(:/assets/" + base + ".png);");
    rules.insert("hover", "border-style: none; image: url(:/assets/" + base + "_hover.png);");
    rules.insert("pressed", active);
    // A checked button under the mouse matches the plain hover rule too; this more specific one
    // keeps the active image showing.
    rules.insert("checked:hover", active);
    rules.insert("checked", active);
    rules.insert("disabled", "border-style: none; image: url(:/assets/" + base + "_disabled.png);");
    applyStyleSheet(button, rules);
}

void ITool::setPopoutStyle(const QString &popout)
{
    toolButton->setFlat(true);
    QMap<QString, QString> rules;
    rules.insert(QString(), "border-style: none; image: url(:/assets/" + popout + ".png);  ");
    rules.insert("hover", "border-style: none; image: url(:/assets/" + popout + "_hover.png);");
    applyStyleSheet(toolButton, rules);
}

// Anything outside 0 to 3, negative values included, counts as large.
QString ITool::sizeWord(int thicknessClass)
{
    switch (thicknessClass) {
    case 0: return QStringLiteral("small");
    case 1: return QStringLiteral("med_small");
    case 2: return QStringLiteral("med");
    case 3: return QStringLiteral("med_large");
    default: return QStringLiteral("large");
    }
}

// Shows the colour as the button's background with a mask image over it that depends on the
// thickness. Red with class 1 gives rgb(255,0,0) under toolbar_colormask_med_small_off.png.
void ITool::setSwatchStyle(QPushButton *button, const QColor &color, int thicknessClass)
{
    const QString word = sizeWord(thicknessClass);
    button->setFlat(true);
    QMap<QString, QString> rules;
    rules.insert(QString(),
                 QString("border-style: none; background-color: rgb(%1,%2,%3); image-position: center center; "
                         "image: url(:/assets/toolbar_colormask_%4_off.png); background-position: center center; "
                         "background-repeat: no-repeat;")
                     .arg(color.red()).arg(color.green()).arg(color.blue()).arg(word));
    rules.insert("hover", QString("border-style: none; image: url(:/assets/toolbar_colormask_%1_on.png);").arg(word));
    rules.insert("pressed", "border-style: none; ");
    // Disabled, the swatch ignores both colour and thickness and uses the med mask on a faint
    // black.
    rules.insert("disabled",
                 "border-style: none; background-color: rgba(0,0,0,51); image-position: center center; "
                 "image: url(:/assets/toolbar_colormask_med_off.png); background-position: center center; "
                 "background-repeat: no-repeat;");
    applyStyleSheet(button, rules);
}

int ITool::dragThreshold() const
{
    return 5;
}

void ITool::mousePress(QMouseEvent *)
{
}

void ITool::mouseMove(QMouseEvent *)
{
}

DElement *ITool::mouseRelease(QMouseEvent *)
{
    return nullptr;
}

void ITool::reset()
{
}

void ITool::onToolColorChanged()
{
}

void ITool::onToolThicknessChanged()
{
}
