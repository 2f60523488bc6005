#pragma once

#include <QPoint>
#include <QRect>
#include <QSizeF>

#include "chrome/vbrovixdialog.h"

class QAction;
class QPrintDialog;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;

// The print preview: a toolbar (fit, stretch, scale, orientation, page
// setup, print) over a standard preview widget. Pages are painted by
// whoever is connected to paintRequested (the canvas view), which also keeps
// the print zoom and reports its limits back.
class WPrintPreview : public VBrovixDialog
{
    Q_OBJECT
public:
    WPrintPreview(QPrinter *printer, QWidget *parent);
    ~WPrintPreview() override;

    QPrinter *previewPrinter() const { return printer; }
    QPrintPreviewWidget *previewWidget() const { return preview; }
    QPrintDialog *printDialog() const { return dialog; }
    QToolBar *toolBar() const { return bar; }
    QAction *fitAction() const { return actFit; }
    QAction *stretchAction() const { return actStretch; }
    QAction *zoomInAction() const { return actZoomIn; }
    QAction *zoomOutAction() const { return actZoomOut; }
    QAction *portraitAction() const { return actPortrait; }
    QAction *landscapeAction() const { return actLandscape; }
    QAction *pageSetupAction() const { return actPageSetup; }
    QAction *printAction() const { return actPrint; }

    // The dialog's geometry on a screen area for a paper of that size.
    static QRect geometryFor(const QRect &availableArea, const QSizeF &paperSize);

signals:
    void paintRequested(QPrinter *printer);
    void fitClicked();
    void stretchClicked();
    void zoomInClicked();
    void zoomOutClicked();

public slots:
    void onFit();
    void onStretch();
    void onZoomOut();
    void onZoomIn();
    void onSetPortrait();
    void onSetLandscape();
    void onPageSetup();
    void onPrint();
    void onMaxZoomReached();
    void onMinZoomReached();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QAction *addToolAction(const QString &text, const QString &normal, const QString &active,
                           const char *slot);
    void addGap(int width);

    QPrinter *printer;
    QWidget *parentWidget;
    QAction *actFit = nullptr;
    QAction *actStretch = nullptr;
    QAction *actZoomIn = nullptr;
    QAction *actZoomOut = nullptr;
    QAction *actPortrait = nullptr;
    QAction *actLandscape = nullptr;
    QAction *actPageSetup = nullptr;
    QAction *actPrint = nullptr;
    QPrintDialog *dialog = nullptr;
    QPrintPreviewWidget *preview = nullptr;
    QToolBar *bar = nullptr;
    bool dragging = false;
    QPoint dragOffset;
};
