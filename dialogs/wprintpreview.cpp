/*
 * Builds a frameless print dialog whose toolbar drives a preview widget and a QPrintDialog, both
 * working on one shared QPrinter. The fit, stretch and scale slots do not compute a zoom: they
 * emit a signal for a listener to act on, then tell the preview to update, which makes it ask for
 * its pages again through paintRequested. Printing sends that same signal with the print dialog's
 * printer, so one listener serves both. The dialog's size and place are derived from the screen
 * area and the paper.
 */
#include "dialogs/wprintpreview.h"

#include <QAction>
#include <QIcon>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/uiutils.h"

WPrintPreview::WPrintPreview(QPrinter *previewPrinter, QWidget *parent)
    : VBrovixDialog(parent), printer(previewPrinter), parentWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setObjectName(QStringLiteral("printDialog"));
    setContentsMargins(0, 10, 0, 0);

    auto *main = new QWidget(this);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);

    // The bar has to exist before the first addToolAction or addGap, since both add to it.
    bar = new QToolBar(main);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    actFit = addToolAction(tr("Fit"), QStringLiteral(":fitpage_off.png"), QStringLiteral(":fitpage_on.png"),
                           SLOT(onFit()));
    addGap(20);
    actStretch = addToolAction(tr("Stretch"), QStringLiteral(":stretch_off.png"),
                               QStringLiteral(":stretch_on.png"), SLOT(onStretch()));
    addGap(16);
    actZoomIn = addToolAction(tr("Scale Up"), QStringLiteral(":zoomin_off.png"), QStringLiteral(":zoomin_on.png"),
                              SLOT(onZoomIn()));
    addGap(4);
    actZoomOut = addToolAction(tr("Scale Down"), QStringLiteral(":zoomout_off.png"),
                               QStringLiteral(":zoomout_on.png"), SLOT(onZoomOut()));
    addGap(8);
    bar->addSeparator();
    addGap(8);
    actPortrait = addToolAction(tr("Portrait"), QStringLiteral(":portrait_off.png"),
                                QStringLiteral(":portrait_on.png"), SLOT(onSetPortrait()));
    addGap(8);
    actLandscape = addToolAction(tr("Landscape"), QStringLiteral(":landscape_off.png"),
                                 QStringLiteral(":landscape_on.png"), SLOT(onSetLandscape()));
    addGap(8);
    bar->addSeparator();
    addGap(8);
    actPageSetup = addToolAction(tr("Page Setup"), QStringLiteral(":pagesetup_off.png"),
                                 QStringLiteral(":pagesetup_on.png"), SLOT(onPageSetup()));
    addGap(16);
    actPrint = addToolAction(tr("Print"), QStringLiteral(":print_off.png"), QStringLiteral(":print_on.png"),
                             SLOT(onPrint()));
    layout->addWidget(bar);

    dialog = new QPrintDialog(printer, this);
    preview = new QPrintPreviewWidget(printer, main);
    preview->setLandscapeOrientation();
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    layout->addWidget(preview);
    // Signal to signal: the preview's request for pages leaves the dialog under the same name, so
    // a listener connects to the dialog and not to the inner widget.
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &WPrintPreview::paintRequested);

    setMainWidget(main);
}

WPrintPreview::~WPrintPreview() = default;

// The slot is the text made by SLOT(), matched at run time: a renamed slot still compiles, but its
// button then does nothing except for a warning when the dialog is built.
QAction *WPrintPreview::addToolAction(const QString &text, const QString &normal, const QString &active,
                                      const char *slot)
{
    QIcon icon;
    icon.addFile(normal, QSize(), QIcon::Normal);
    icon.addFile(active, QSize(), QIcon::Active);
    QAction *action = bar->addAction(icon, text);
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
}

void WPrintPreview::addGap(int width)
{
    auto *gap = new QWidget(bar);
    gap->setFixedSize(width, 1);
    bar->addWidget(gap);
}

// The signal goes out first, so the zoom has changed by the time updatePreview asks for pages.
// Both scale buttons are enabled after it, which overrides a limit reported during the signal.
void WPrintPreview::onFit()
{
    emit fitClicked();
    actZoomIn->setEnabled(true);
    actZoomOut->setEnabled(true);
    preview->updatePreview();
}

// Leaves scaling up disabled and scaling down enabled, whatever they were before; fit or scaling
// down enables the former again.
void WPrintPreview::onStretch()
{
    emit stretchClicked();
    if (!actZoomOut->isEnabled())
        actZoomOut->setEnabled(true);
    if (actZoomIn->isEnabled())
        actZoomIn->setEnabled(false);
    preview->updatePreview();
}

// Scaling up leaves the lower limit, so the opposite button comes back. That happens before the
// signal, so a limit the listener reports while handling it stays in force.
void WPrintPreview::onZoomIn()
{
    if (!actZoomOut->isEnabled())
        actZoomOut->setEnabled(true);
    emit zoomInClicked();
    preview->updatePreview();
}

void WPrintPreview::onZoomOut()
{
    if (!actZoomIn->isEnabled())
        actZoomIn->setEnabled(true);
    emit zoomOutClicked();
    preview->updatePreview();
}

void WPrintPreview::onMaxZoomReached()
{
    actZoomIn->setEnabled(false);
}

void WPrintPreview::onMinZoomReached()
{
    actZoomOut->setEnabled(false);
}

void WPrintPreview::onSetPortrait()
{
    preview->setPortraitOrientation();
}

void WPrintPreview::onSetLandscape()
{
    preview->setLandscapeOrientation();
}

void WPrintPreview::onPageSetup()
{
    QPageSetupDialog setup(printer, this);
    if (setup.exec() != QDialog::Accepted)
        return;
    // The setup dialog has written its choice to the shared printer; passing the orientation on to
    // the preview makes it lay out its pages anew.
    if (printer->pageLayout().orientation() == QPageLayout::Landscape)
        preview->setLandscapeOrientation();
    else
        preview->setPortraitOrientation();
}

void WPrintPreview::onPrint()
{
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Pages are painted while the dialog is still open; accept() closes it afterwards. Cancelling
    // the print dialog returns earlier and leaves the preview up.
    emit paintRequested(dialog->printer());
    accept();
}

QRect WPrintPreview::geometryFor(const QRect &area, const QSizeF &paper)
{
    const int baseW = 60 * area.width() / 100;
    const int baseH = 60 * area.height() / 100;
    QRect base(0, 0, baseW, baseH);
    base.moveCenter(area.center());
    // The width follows the paper's proportions, taken over the height less 50 pixels. On a 1920
    // by 1080 area the base is 1152 by 648, so paper of 842 by 595 gives 842 / 595 * 598 = 846 and
    // a dialog of 846 by 648. Paper without a height falls back to the base width.
    const int w = paper.height() > 0 ? int(paper.width() / paper.height() * (baseH - 50)) : baseW;
    QRect r(0, 0, w, baseH);
    r.moveCenter(base.center());
    return r;
}

void WPrintPreview::resizeEvent(QResizeEvent *event)
{
    VBrovixDialog::resizeEvent(event);
    const QRect area = availableGeometryOf(parentWidget ? parentWidget : this);
    if (area.isEmpty())
        return;
    const QRect r = geometryFor(area, printer->pageLayout().fullRect(QPageLayout::Point).size());
    // Both setters can bring another resize event; comparing first ends the recursion once the
    // size fits. The minimum goes first because setGeometry cannot shrink the dialog below the old
    // one.
    if (r.size() != minimumSize())
        setMinimumSize(r.size());
    if (r != geometry())
        setGeometry(r);
}

void WPrintPreview::mousePressEvent(QMouseEvent *event)
{
    dragging = true;
    // Keeps the pointer's distance from the window corner: pressed at (500, 300) with the window
    // at (400, 250) it is (100, 50), so a move to (520, 310) puts the window at (420, 260).
    dragOffset = event->globalPos() - pos();
    event->accept();
}

void WPrintPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging)
        move(event->globalPos() - dragOffset);
    event->accept();
}

void WPrintPreview::mouseReleaseEvent(QMouseEvent *event)
{
    dragging = false;
    dragOffset = QPoint();
    event->accept();
}
