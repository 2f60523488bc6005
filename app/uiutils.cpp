/*
 * Helpers for geometry, screens, picture sizes and widget colours. The rectangle functions build
 * on each other: a widget leads to its screen, the screen to its usable area, and the area to a
 * centred rectangle. Without a screen they work on an empty rectangle. The program window is
 * remembered here without being owned.
 */
#include "app/uiutils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>
#include <QWindow>
#include <QWidget>

#include <cmath>

QRectF normalizedRectF(const QPointF &a, const QPointF &b)
{
    // Coordinates are narrowed to float before comparing, so the result has float precision.
    const float ax = float(a.x()), ay = float(a.y()), bx = float(b.x()), by = float(b.y());
    return QRectF(qMin(ax, bx), qMin(ay, by), std::fabs(ax - bx), std::fabs(ay - by));
}

QRect normalizedRect(const QPoint &a, const QPoint &b)
{
    return QRect(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

double vectorLength(const QPointF &v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

double pointDistance(const QPointF &a, const QPointF &b)
{
    return vectorLength(a - b);
}

double angleAroundCenter(const QPointF &point, const QRect &rect)
{
    // The centre is in whole pixels, and QRect::right() is left + width - 1: a rectangle from 0
    // with width 100 has its centre at 49.
    const int cx = (rect.left() + rect.right()) / 2;
    const int cy = (rect.top() + rect.bottom()) / 2;
    const double dx = point.x() - cx;
    const double dy = point.y() - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    if (r == 0.0)
        return 0.0;
    const double a = std::acos(qBound(-1.0, dx / r, 1.0));
    // Angles in radians grow counterclockwise from the right, while y grows downwards. acos covers
    // only the upper half, so points below are mirrored: straight up gives pi/2, straight down
    // 3*pi/2. A point exactly to the right gives 2*pi; the centre itself gives 0.
    return dy >= 0 ? 2 * M_PI - a : a;
}

static QScreen *screenOf(const QWidget *widget)
{
    QScreen *screen = nullptr;
    if (widget) {
        const QWidget *top = widget->window();
        // A window has no handle until its native window exists; until then the position of the
        // widget's centre decides.
        if (top && top->windowHandle())
            screen = top->windowHandle()->screen();
        if (!screen)
            screen = QGuiApplication::screenAt(widget->mapToGlobal(widget->rect().center()));
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

QRect availableGeometryOf(const QWidget *widget)
{
    QScreen *screen = screenOf(widget);
    return screen ? screen->availableGeometry() : QRect();
}

QRect centeredRectIn(int percent, const QRect &g)
{
    // The division comes first and drops the remainder: 80 percent of a width of 1366 is 80 * 13 =
    // 1040.
    const int w = percent * (g.width() / 100);
    const int h = percent * (g.height() / 100);
    const QPoint c((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    QRect r(0, 0, w, h);
    r.moveCenter(c);
    return r;
}

QRect centeredScreenRect(int percent, const QWidget *widget)
{
    return centeredRectIn(percent, availableGeometryOf(widget));
}

QRect primaryScreenGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect centeredPrimaryRect(int percent)
{
    return centeredRectIn(percent, primaryScreenGeometry());
}

namespace {
// Pixmaps and images scale alike, so either may be limited.
template <typename Picture>
void limitToSize(Picture &pixmap, const QSize &screen)
{
    const int w = pixmap.width(), h = pixmap.height();
    // Small pictures stay as they are, whatever the screen size.
    if (w <= 1024 && h <= 768)
        return;
    const qint64 limitW = 2 * qint64(screen.width());
    const qint64 limitH = 2 * qint64(screen.height());
    // An empty screen size, as when there is no screen, means no limit.
    if (limitW <= 0 || limitH <= 0)
        return;
    // w / limitW > h / limitH, compared exactly.
    if (qint64(w) * limitH > qint64(h) * limitW) {
        // Only the side that exceeds its limit more is scaled, and the other follows in
        // proportion. With a 1920x1080 screen the limits are 3840x2160, so 5000x1000 becomes
        // 3840x768. qMin keeps a picture from being enlarged.
        const int target = int(qMin<qint64>(w, limitW));
        if (target != w)
            pixmap = pixmap.scaledToWidth(target, Qt::FastTransformation);
    } else {
        const int target = int(qMin<qint64>(h, limitH));
        if (target != h)
            pixmap = pixmap.scaledToHeight(target, Qt::FastTransformation);
    }
}
} // namespace

void limitPixmapToSize(QPixmap &pixmap, const QSize &screen)
{
    limitToSize(pixmap, screen);
}

void limitImageToSize(QImage &image, const QSize &screen)
{
    limitToSize(image, screen);
}

void limitPixmapToDesktop(QPixmap &pixmap)
{
    limitPixmapToSize(pixmap, primaryScreenGeometry().size());
}

void setForegroundColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setBrush(QPalette::All, widget->foregroundRole(), QBrush(color));
    widget->setPalette(p);
}

void setBackgroundColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setBrush(QPalette::All, widget->backgroundRole(), QBrush(color));
    widget->setPalette(p);
    // Without this a child widget doesn't paint the palette's background.
    widget->setAutoFillBackground(true);
}

void setBackgroundStyle(QWidget *widget, const QColor &color)
{
    // With no selector the rule reaches child widgets too; alpha is dropped.
    widget->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);")
                              .arg(color.red()).arg(color.green()).arg(color.blue()));
}

void applyStyleSheet(QWidget *widget, const QMap<QString, QString> &rules)
{
    if (!widget)
        return;
    // The rules select by object name so that they don't spread to children. A widget without a
    // name gets one made from its address, with a letter in front.
    if (widget->objectName().isEmpty()) {
        QString name;
        QTextStream(&name) << "w" << static_cast<const void *>(widget);
        widget->setObjectName(name);
    }
    QString sheet;
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        sheet += "#" + widget->objectName();
        // The key is a state such as hover, giving "#name:hover"; an empty key styles the plain
        // widget. QMap sorts the empty key first, so the state rules come after it.
        if (!it.key().isEmpty())
            sheet += ":" + it.key();
        sheet += " { " + it.value() + " } ";
    }
    widget->setStyleSheet(sheet);
}

QSvgRenderer *stampsRenderer()
{
    // Kept until exit on purpose: stamps draw through it at any time.
    static QSvgRenderer *renderer = new QSvgRenderer(QStringLiteral(":/assets/stamps.svg"));
    return renderer;
}

namespace {
// Turns null by itself when the window is destroyed, so programWindow() can return null.
QPointer<QWidget> g_programWindow;
} // namespace

QWidget *programWindow()
{
    return g_programWindow;
}

void setProgramWindow(QWidget *window)
{
    g_programWindow = window;
}

bool isJapaneseLanguage()
{
    // Asks the system's locale, not a language chosen within the program.
    return QLocale::system().language() == QLocale::Japanese;
}

bool isChineseLanguage()
{
    return QLocale::system().language() == QLocale::Chinese;
}
