#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QTimer;
class V9Image;

// What a capture reports to the window, which connects to it once. It
// stands apart from the overlay, so that connecting to it makes no overlay.
class CaptureReports : public QObject
{
    Q_OBJECT
public:
    // Whether anything takes a finished capture.
    bool hasTaker() const;

signals:
    // A finished capture: the picture, its title and where on the desktop
    // (in the desktop picture's pixels) it was taken.
    void captured(const QPixmap &picture, const QString &title, const QRect &where);
    // The window comes back from a capture: in its normal layout, even when
    // it was minimised.
    void normalLayoutWanted();
};

// The screen-capture overlay: freezes the whole virtual desktop under a dark
// veil with a cross-hair; a drag takes a region, a click the window under
// the cursor. One instance for the whole run.
class WScreenshot : public QWidget
{
    Q_OBJECT
public:
    static WScreenshot *instance();
    static CaptureReports *reports();

    // Region or window capture, and full capture; both do nothing while a
    // capture is in progress.
    static void startCropCapture();
    static void startFullCapture();
    static bool captureInProgress();

    // Union of every screen's geometry; empty without screens.
    static QRect virtualDesktopRect();
    // The outer rectangle of the frontmost visible top-level window under
    // the screen point, skipping `exclude`; empty when there is none.
    static QRect windowRectAt(const QPoint &screenPos, const QWidget *exclude);
    // A window rectangle (screen coordinates) moved into a picture of the
    // given desktop and cut to that picture.
    static QRect snapRectInPicture(const QRect &window, const QRect &desktop);

    // The delay between hiding the main window and grabbing (400 ms).
    static void setCaptureDelay(int ms);
    static int captureDelay();

    bool isShowing() const { return m_showing; }
    bool isDragging() const { return m_dragging; }
    QRect selection() const;
    // The desktop as grabbed for the overlay now up; null otherwise.
    const QPixmap &frozenPicture() const { return m_picture; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public slots:
    void grabFullTimed();
    void grabMonitorTimed(int monitor);
    void onTimed();
    void unhideMain();
    void updateCursor();
    void screensnapIsDone();

private:
    WScreenshot();
    ~WScreenshot() override;

    void startCrop();
    void hoverLayout(const QPoint &p);
    void dragLayout();
    void setVeil(int index, int left, int top, int right, int bottom);
    void centerCrosshair(const QPoint &p);
    void hideVeil();
    void removeHoverFilter();
    void finishWith(const QPixmap &picture, const QString &title, const QRect &where);
    void grabInput();
    static QPixmap grabDesktop();

    QPixmap m_picture;
    QLabel *m_pictureLabel;
    QLabel *m_crosshair;
    QLabel *m_numberX;
    QLabel *m_numberY;
    QTimer *m_cursorTimer = nullptr;
    V9Image *m_balloon = nullptr;
    QLabel *m_hint;
    int m_hintWidth = 0;
    int m_hintHeight = 0;
    QWidget *m_veil[4];
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pressScreenPos;
    QPoint m_endPos;
    bool m_showing = false;
    bool m_pressed = false;
    bool m_filterInstalled = false;
    int m_grabTries = 0;
    QRect m_desktop;
};
