#pragma once

#include <QColor>
#include <QMap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QImage;
class QPixmap;
class QSvgRenderer;
class QWidget;

// Geometry, screen and colour helpers shared by tools, elements and windows.

QRectF normalizedRectF(const QPointF &a, const QPointF &b);
QRect normalizedRect(const QPoint &a, const QPoint &b);
double vectorLength(const QPointF &v);
double pointDistance(const QPointF &a, const QPointF &b);
// Angle of the point about the rectangle's centre, counter-clockwise on
// screen, in (0, 2π]; 0 at the centre itself.
double angleAroundCenter(const QPointF &point, const QRect &rect);

QRect availableGeometryOf(const QWidget *widget);
QRect centeredScreenRect(int percent, const QWidget *widget);
QRect primaryScreenGeometry();
QRect centeredPrimaryRect(int percent);
// Pure form of centeredScreenRect on a given screen rectangle.
QRect centeredRectIn(int percent, const QRect &screen);
void limitPixmapToDesktop(QPixmap &pixmap);
// Pure form of limitPixmapToDesktop for a given primary screen size.
void limitPixmapToSize(QPixmap &pixmap, const QSize &screen);
void limitImageToSize(QImage &image, const QSize &screen);

void setForegroundColor(QWidget *widget, const QColor &color);
void setBackgroundColor(QWidget *widget, const QColor &color);
void setBackgroundStyle(QWidget *widget, const QColor &color);
// Style sheets built per widget from a map of states ("" plain, "hover",
// "pressed", "checked", "checked:hover", "disabled", or a sub-control such
// as ":groove:horizontal") to rules. An unnamed widget is named first so
// that its selector is its own.
void applyStyleSheet(QWidget *widget, const QMap<QString, QString> &rules);

// The shared renderer of ":/assets/stamps.svg", kept until exit.
QSvgRenderer *stampsRenderer();

// The program's main window, as the window itself sets it; null without one.
// Lower layers reach it only through this, never by its class.
QWidget *programWindow();
void setProgramWindow(QWidget *window);

bool isJapaneseLanguage();
bool isChineseLanguage();
