/*
 * Captures the screen, either whole or through an overlay where the user drags a region or clicks
 * a window. A start function hides the main window and, after a delay, a timer calls the grabbing
 * slot, so the window is gone from the picture. For a region, onTimed freezes the desktop into
 * m_picture and shows the overlay over it; the release cuts the picture, closes the overlay and
 * reports through CaptureReports. Escape closes it without a report. closeEvent undoes what
 * onTimed set up, and g_captureInProgress keeps a second capture from starting meanwhile.
 */
#include "canvas/wscreenshot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/uiutils.h"
#include "app/utils.h"
#include "chrome/v9image.h"
#include "platform/x11windows.h"

namespace {

WScreenshot *g_instance = nullptr;
// Set by both start functions; cleared by unhideMain for a region capture and by grabFullTimed for
// a full one. A path that skipped this would block later captures.
bool g_captureInProgress = false;
// The main window's size (invalid: none remembered) and position, taken when
// a region capture starts.
QSize g_mainSize;
QPoint g_mainPos;
// The last global position laid out. The application-wide filter can see one move several times,
// once per receiver, and this lets only the first cause a layout.
QPoint g_lastHoverPos(0, 0);
int g_delay = 400;

const char kHint[] = QT_TRANSLATE_NOOP(
    "WScreenshot",
    "Click and drag a portion of the screen to capture a screenshot. Click inside a window to snap it.");

// The names fit the strips around a dragged region. While hovering, the same four widgets are the
// quadrants: top is upper left, right is upper right, left is lower left and bottom is lower
// right.
enum { VeilTop, VeilLeft, VeilRight, VeilBottom };

} // namespace

WScreenshot *WScreenshot::instance()
{
    if (!g_instance)
        g_instance = new WScreenshot;
    return g_instance;
}

bool CaptureReports::hasTaker() const
{
    // isSignalConnected is protected in QObject, so the question has to be asked from inside the
    // class.
    return isSignalConnected(QMetaMethod::fromSignal(&CaptureReports::captured));
}

CaptureReports *WScreenshot::reports()
{
    // Made on first use and never deleted, so connections outlive the overlay.
    static CaptureReports *reports = new CaptureReports;
    return reports;
}

WScreenshot::WScreenshot()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::X11BypassWindowManagerHint)
{
    // The overlay closing while the main window is still hidden must never
    // end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Screenshot"));

    // Created first, so the veils, numbers and cross-hair stack above the picture.
    m_pictureLabel = new QLabel(this);
    m_pictureLabel->move(0, 0);

    for (QWidget *&veil : m_veil) {
        veil = new QWidget(this);
        veil->setAutoFillBackground(true);
        QPalette pal = veil->palette();
        pal.setColor(QPalette::Window, QColor(40, 40, 40, 60));
        veil->setPalette(pal);
        veil->hide();
    }

    QFont small = font();
    small.setPointSize(7);
    for (QLabel **label : {&m_numberX, &m_numberY}) {
        *label = new QLabel(this);
        (*label)->setFont(small);
        (*label)->setStyleSheet(QStringLiteral("color: #ffffff"));
        (*label)->resize(100, 10);
        (*label)->hide();
    }

    m_crosshair = new QLabel(this);
    const QPixmap cross(QStringLiteral(":/assets/crosshair.png"));
    m_crosshair->setPixmap(cross);
    m_crosshair->resize(cross.size());
    // The cross-hair sits right under the pointer, so it must let presses through to the overlay.
    m_crosshair->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_crosshair->hide();

    // Has no parent until onTimed puts it into the balloon; until then the destructor has to
    // delete it.
    m_hint = new QLabel(tr(kHint));
    m_hint->setStyleSheet(QStringLiteral("font-size: 10pt; color: #000000"));
    m_hint->setWordWrap(true);
    m_hint->setMinimumWidth(170);
    m_hint->setMaximumWidth(220);
}

WScreenshot::~WScreenshot()
{
    if (!m_balloon)
        delete m_hint;
    if (g_instance == this)
        g_instance = nullptr;
}

bool WScreenshot::captureInProgress()
{
    return g_captureInProgress;
}

void WScreenshot::setCaptureDelay(int ms)
{
    // A negative delay counts as 0.
    g_delay = qMax(0, ms);
}

int WScreenshot::captureDelay()
{
    return g_delay;
}

// The top left need not be (0, 0). A 1920 by 1080 screen at the origin with a 1280 by 1024 one at
// (-1280, 0) gives (-1280, 0), 3200 by 1080.
QRect WScreenshot::virtualDesktopRect()
{
    QRect all;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *s : screens)
        all |= s->geometry();
    return all;
}

// An empty result makes mouseReleaseEvent take the whole picture.
QRect WScreenshot::windowRectAt(const QPoint &screenPos, const QWidget *exclude)
{
    if (!X11Windows::isAvailable()) {
        writeLog(QStringLiteral("Window snapping needs X11; the whole desktop is captured"));
        return QRect();
    }
    quintptr excluded = 0;
    // internalWinId only reads an existing window id, where winId would create a native window; 0
    // excludes nothing.
    if (exclude && exclude->window()->internalWinId())
        excluded = exclude->window()->internalWinId();
    return X11Windows::windowRectAt(screenPos, excluded);
}

QRect WScreenshot::snapRectInPicture(const QRect &window, const QRect &desktop)
{
    if (window.isEmpty())
        return QRect();
    // With the desktop at (-1280, 0), a 400 by 300 window at (-1300, 100) moves to (-20, 100) and
    // is cut to (0, 100), 380 by 300.
    return window.translated(-desktop.topLeft()) & QRect(QPoint(0, 0), desktop.size());
}

QRect WScreenshot::selection() const
{
    return normalizedRect(m_pressPos, m_endPos);
}

// Returns a null picture without a primary screen or when the platform gives none; both callers
// check for it. Outside X11 it logs and still tries.
QPixmap WScreenshot::grabDesktop()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    const QRect desktop = virtualDesktopRect();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        writeLog(QStringLiteral("Screen capture without X11: ") + QGuiApplication::platformName());
    // Window 0 is the root window: every monitor of the virtual desktop.
    return screen->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
}

void WScreenshot::startCropCapture()
{
    if (g_captureInProgress)
        return;
    g_captureInProgress = true;
    QWidget *main = programWindow();
    if (main) {
        g_mainSize = main->size();
        g_mainPos = main->pos();
    } else {
        // An invalid size tells mouseReleaseEvent that there is no position to put back.
        g_mainSize = QSize();
    }
    instance()->startCrop();
    if (main)
        main->hide();
    // The delay gives the desktop time to repaint where the main window was.
    QTimer::singleShot(g_delay, instance(), &WScreenshot::onTimed);
}

void WScreenshot::startCrop()
{
    // The flag keeps the filter installed once, however often a capture starts. eventFilter
    // ignores moves until the overlay is showing.
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    m_crosshair->hide();
    m_numberX->hide();
    m_numberY->hide();
    hideVeil();
}

void WScreenshot::startFullCapture()
{
    if (g_captureInProgress)
        return;
    // Set for full captures too, so that two quick presses make one document.
    g_captureInProgress = true;
    g_mainSize = QSize();
    instance();
    if (QWidget *main = programWindow())
        main->hide();
    QTimer::singleShot(g_delay, instance(), &WScreenshot::grabFullTimed);
}

void WScreenshot::onTimed()
{
    if (m_showing)
        return;
    m_showing = true;
    m_pressed = false;
    m_dragging = false;

    const QRect desktop = virtualDesktopRect();
    m_desktop = desktop;
    m_crosshair->move(desktop.width() / 2 - m_crosshair->width() / 2,
                      desktop.height() / 2 - m_crosshair->height() / 2);

    m_picture = grabDesktop();
    if (m_picture.isNull()) {
        // Nothing to select from: no overlay, no document.
        writeLog(QStringLiteral("Screen capture failed: the platform gave no picture"));
        // The overlay and the blank cursor are not up yet, so the flag, the filter and the hidden
        // main window are all there is to undo. unhideMain also clears g_captureInProgress, so the
        // next capture can start.
        m_showing = false;
        removeHoverFilter();
        unhideMain();
        return;
    }
    m_pictureLabel->setPixmap(m_picture);
    // The label is sized in overlay units: a picture 3840 pixels wide at ratio 2 gets a 1920-wide
    // label.
    m_pictureLabel->resize(m_picture.size() / qMax<qreal>(1.0, m_picture.devicePixelRatio()));

    // Overlay point (0, 0) now lies on the desktop's top left, which is why global positions are
    // turned into overlay ones by subtracting pos().
    setGeometry(desktop);
    show();

    // Built on the first capture and reused later. The hint is measured before it gets its parent,
    // and the balloon adds 5 pixels on each side.
    if (!m_balloon) {
        m_hint->adjustSize();
        m_hintWidth = m_hint->width();
        m_hintHeight = m_hint->height();
        m_balloon = new V9Image(m_hintWidth + 10, m_hintHeight + 10,
                                QPixmap(QStringLiteral(":/assets/white_popout.png")));
        m_balloon->setParent(this);
        m_balloon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->setParent(m_balloon);
        m_hint->setGeometry(5, 5, m_hintWidth, m_hintHeight);
        m_hint->show();
    }
    m_balloon->show();

    if (!m_cursorTimer) {
        m_cursorTimer = new QTimer(this);
        // About 31 updates a second, so the cross-hair follows the pointer even when no move event
        // arrives.
        m_cursorTimer->setInterval(32);
        connect(m_cursorTimer, &QTimer::timeout, this, &WScreenshot::updateCursor);
    }
    m_cursorTimer->start();

    // Override cursors form a stack; closeEvent takes this one off again.
    QApplication::setOverrideCursor(Qt::BlankCursor);
    // Without tracking, the overlay would get moves only while a button is held, and the hover
    // layout would stand still.
    setMouseTracking(true);

    // Laid out before the veils are shown, so they appear in place.
    hoverLayout(QCursor::pos() - pos());
    for (QWidget *veil : m_veil)
        veil->show();
    m_numberX->show();
    m_numberY->show();
    m_crosshair->show();
    // The balloon is created after the cross-hair and would otherwise cover it.
    m_crosshair->raise();

    // Escape must always reach the overlay and clicks must never fall
    // through to the windows below.
    m_grabTries = 0;
    grabInput();
}

void WScreenshot::grabInput()
{
    // Other platforms cannot grab; they keep the overlay without it.
    if (!m_showing || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The widget grabs steer Qt's own event delivery; the calls on the window handle also return
    // whether the platform agreed, and that decides about a retry.
    activateWindow();
    setFocus();
    grabKeyboard();
    grabMouse();
    QWindow *handle = windowHandle();
    bool grabbed = handle && handle->setKeyboardGrabEnabled(true) && handle->setMouseGrabEnabled(true);
    // A window manager may map the window a little later than asked.
    if (!grabbed && ++m_grabTries < 50)
        QTimer::singleShot(20, this, &WScreenshot::grabInput);
}

void WScreenshot::updateCursor()
{
    centerCrosshair(QCursor::pos() - pos());
}

void WScreenshot::centerCrosshair(const QPoint &p)
{
    m_crosshair->move(p.x() - m_crosshair->width() / 2, p.y() - m_crosshair->height() / 2);
}

// All edges are inclusive, and a reversed span becomes size 0: with the pointer at x = 0 the left
// quadrants end at -1 and vanish.
void WScreenshot::setVeil(int index, int left, int top, int right, int bottom)
{
    m_veil[index]->setGeometry(left, top, qMax(0, right - left + 1), qMax(0, bottom - top + 1));
}

void WScreenshot::hideVeil()
{
    for (QWidget *veil : m_veil)
        veil->hide();
}

// Places veils, hint and numbers around an overlay point. At (500, 300) the quadrants end at
// column 499 and row 299 and resume at 501 and 301, so column 500 and row 300 stay bright.
void WScreenshot::hoverLayout(const QPoint &p)
{
    const int x = p.x(), y = p.y();
    const int W = width(), H = height();
    // Four quadrants, leaving a one-pixel cross through the point.
    setVeil(VeilTop, 0, 0, x - 1, y - 1);
    setVeil(VeilRight, x + 1, 0, W - 1, y - 1);
    setVeil(VeilLeft, 0, y + 1, x - 1, H - 1);
    setVeil(VeilBottom, x + 1, y + 1, W - 1, H - 1);

    if (m_balloon) {
        const int l = m_hintWidth, m = m_hintHeight;
        // The hint goes left of the pointer when it fits. With a hint 220 wide and x = 500, the
        // balloon covers 265-494; at x = 100 it starts at 105, on the right.
        const bool onLeft = l + 14 < x;
        const int left = onLeft ? x - l - 15 : x + 5;
        int top;
        // Below the pointer while there is room, else ending 5 pixels above it. On the right it
        // starts at y + 30, because the two numbers there reach down to y + 25.
        if (y < H - m - 9)
            top = onLeft ? y + 5 : y + 30;
        else
            top = y - m - 15;
        m_balloon->setGeometry(left, top, l + 10, m + 10);
    }

    m_numberX->setText(QString::number(x));
    m_numberX->move(x + 5, y + 5);
    m_numberY->setText(QString::number(y));
    m_numberY->move(x + 5, y + 15);
}

void WScreenshot::dragLayout()
{
    const QRect sel = selection();
    const int W = width(), H = height();
    const int top = sel.top(), left = sel.left();
    const int bottom = sel.top() + sel.height() - 1;
    const int right = sel.left() + sel.width() - 1;
    // For a 200 by 100 region at (100, 50), the top strip covers rows 0-49 and the bottom one
    // starts at 150. The side strips fill rows 50-149, up to column 99 and from column 300.
    setVeil(VeilTop, 0, 0, W - 1, top - 1);
    setVeil(VeilBottom, 0, bottom + 1, W - 1, H - 1);
    setVeil(VeilLeft, 0, top, left - 1, bottom);
    setVeil(VeilRight, right + 1, top, W - 1, bottom);
}

void WScreenshot::removeHoverFilter()
{
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
}

// Sits on the whole application, so it also sees moves that go to child widgets. It passes events
// on and swallows nothing itself.
bool WScreenshot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && m_showing) {
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPos();
        if (global != g_lastHoverPos) {
            g_lastHoverPos = global;
            hoverLayout(global - pos());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WScreenshot::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->pos();
    m_endPos = m_pressPos;
    // Kept in screen coordinates, because a click looks up the window under this point on release.
    m_pressScreenPos = event->globalPos();
    if (m_balloon)
        m_balloon->hide();
    centerCrosshair(event->pos());
}

void WScreenshot::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || event->buttons() == Qt::NoButton)
        return;
    const QPoint p = event->pos();
    centerCrosshair(p);
    m_numberX->move(p.x() + 5, p.y() + 5);
    m_numberY->move(p.x() + 5, p.y() + 15);
    if (!m_dragging) {
        m_numberX->setText(QString::number(p.x()));
        m_numberY->setText(QString::number(p.y()));
        // Below 5 pixels of combined movement it still counts as a click: (2, 2) is a click, (3,
        // 2) a drag.
        if ((p - m_pressPos).manhattanLength() < 5)
            return;
        m_dragging = true;
        // From here dragLayout places the veils; with the filter left on, hoverLayout would move
        // the same four widgets back to quadrants.
        removeHoverFilter();
    }
    m_endPos = p;
    // During a drag the numbers show the distance from the press, no longer the position: from x =
    // 100 to 300 shows 200.
    m_numberX->setText(QString::number(qAbs(p.x() - m_pressPos.x())));
    m_numberY->setText(QString::number(qAbs(p.y() - m_pressPos.y())));
    dragLayout();
}

void WScreenshot::mouseReleaseEvent(QMouseEvent *event)
{
    // A release whose press came before the overlay was up selects nothing.
    if (!m_pressed || !m_showing)
        return;
    m_pressed = false;

    // The picture is in device pixels; the overlay's coordinates are not.
    const qreal ratio = qMax<qreal>(1.0, m_picture.devicePixelRatio());
    const QRect whole(QPoint(0, 0), m_picture.size());
    QRect area;
    if (m_dragging) {
        m_endPos = event->pos();
        const QRect sel = selection();
        // At ratio 2 a 200 by 100 selection at (100, 50) becomes 400 by 200 at (200, 100); the
        // part beyond the picture is cut off.
        area = QRect(qRound(sel.x() * ratio), qRound(sel.y() * ratio), qRound(sel.width() * ratio),
                     qRound(sel.height() * ratio))
               & whole;
    } else {
        // The overlay itself is excluded, since it covers the desktop and would be the window
        // found.
        const QRect window = windowRectAt(m_pressScreenPos, this);
        const QRect inPicture = snapRectInPicture(window, m_desktop);
        area = QRect(qRound(inPicture.x() * ratio), qRound(inPicture.y() * ratio),
                     qRound(inPicture.width() * ratio), qRound(inPicture.height() * ratio));
    }
    // An empty area, such as a click that finds no window, gives the whole picture. The copy must
    // be made before close(), because closeEvent drops m_picture.
    const QPixmap picture = (area.width() > 0 && area.height() > 0) ? m_picture.copy(area) : m_picture;

    hideVeil();
    removeHoverFilter();
    m_dragging = false;
    // Brings the main window back and ends the grabs before the capture is reported.
    close();

    finishWith(picture, tr("Screenshot"), area.width() > 0 && area.height() > 0 ? area : m_picture.rect());
    if (g_mainSize.isValid()) {
        if (QWidget *main = programWindow())
            main->move(g_mainPos);
    }
}

void WScreenshot::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A drag has already taken the filter off.
    if (!m_dragging)
        removeHoverFilter();
    m_dragging = false;
    m_pressed = false;
    close();
}

void WScreenshot::closeEvent(QCloseEvent *event)
{
    if (m_cursorTimer)
        m_cursorTimer->stop();
    releaseKeyboard();
    releaseMouse();
    // m_showing must still hold its old value for both checks: the main window and the cursor are
    // restored only if this overlay was really up.
    if (m_showing)
        unhideMain();
    if (m_showing && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_showing = false;
    // The frozen picture is large; the next capture grabs a new one.
    m_pictureLabel->clear();
    m_picture = QPixmap();
    event->accept();
}

// Asks for the normal layout before showing a minimised window. The capture counts as over even
// when there is no main window.
void WScreenshot::unhideMain()
{
    if (QWidget *main = programWindow()) {
        if (main->isMinimized())
            emit reports()->normalLayoutWanted();
        main->show();
    }
    g_captureInProgress = false;
}

// With nothing connected to captured, the picture is dropped with a warning.
void WScreenshot::finishWith(const QPixmap &picture, const QString &title, const QRect &where)
{
    if (!reports()->hasTaker()) {
        qWarning() << "WScreenshot: no main window takes the capture";
        return;
    }
    emit reports()->captured(picture, title, where);
}

void WScreenshot::grabFullTimed()
{
    // Grabbed before the main window is shown again, or the window would be in the picture.
    const QPixmap picture = grabDesktop();
    QWidget *main = programWindow();
    if (main) {
        main->show();
        main->activateWindow();
        emit reports()->normalLayoutWanted();
    }
    if (picture.isNull())
        writeLog(QStringLiteral("Screen capture failed: the platform gave no picture"));
    else
        finishWith(picture, tr("Fullscreen"), virtualDesktopRect());
    g_captureInProgress = false;
}

// An index outside the screen list does nothing. A null picture still brings the main window back,
// but nothing is reported.
void WScreenshot::grabMonitorTimed(int monitor)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (monitor < 0 || monitor >= screens.size())
        return;
    const QRect area = screens.at(monitor)->geometry();
    const QPixmap picture =
        screens.at(monitor)->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QWidget *main = programWindow();
    if (main) {
        main->show();
        main->activateWindow();
        emit reports()->normalLayoutWanted();
    }
    if (!picture.isNull())
        finishWith(picture, tr("Fullscreen"), area);
}

void WScreenshot::screensnapIsDone() {}
