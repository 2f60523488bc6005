#pragma once

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QPushButton;
class QTimer;

// The zoom overlay over the canvas: shows the zoom percentage for a moment
// after it changes, with "1:1" and "Zoom to Fit" buttons.
class VZoomControls : public QLabel
{
    Q_OBJECT
public:
    explicit VZoomControls(QWidget *parent = nullptr);

    // Shows the percentage without making a hidden box visible.
    void setZoomPercent(int percent);
    QString percentText() const;

    QPushButton *oneToOne() const { return oneToOneButton; }
    QPushButton *zoomToFit() const { return zoomToFitButton; }
    QTimer *autoHideTimer() const { return hideTimer; }
    QGraphicsOpacityEffect *opacity() const { return opacityEffect; }

signals:
    void oneToOneClicked();
    void zoomToFitClicked();

public slots:
    void onZoomLevelChanged(int level);

private slots:
    void fadeInToShow();
    void fadeOutToHide();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *zoomLabel;
    QPushButton *oneToOneButton;
    QPushButton *zoomToFitButton;
    QGraphicsOpacityEffect *opacityEffect;
    QPropertyAnimation *fadeIn;
    QPropertyAnimation *fadeOut;
    QTimer *hideTimer;
};
