#pragma once

#include "app/uiutils.h"

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>

class ActEdit;
class BxCanvas;
class DBrovix;
class DElement;
class IPicker;
class QColor;
class QGraphicsScene;
class QMouseEvent;
class QPushButton;
class QWidget;
class VPaintTools;

void setWidgetStyle(QWidget *widget, const QString &rule);
// ":/assets/" + base + ("_active") + ".png"
QString toolIconPath(const QString &base, bool active);
// Flat, checkable, borderless in every state.
void setPickerButtonStyle(QPushButton *button);

// Base of every canvas tool. The paint-tools panel owns it (as its QObject
// parent); the canvas view feeds it mouse events in scene coordinates
// rounded to whole units.
class ITool : public QObject
{
    Q_OBJECT
public:
    ITool(VPaintTools *owner, const QString &iconBase, IPicker *picker, bool isColorTool);
    ~ITool() override;

    QString name() const { return toolName; }
    QPushButton *button() const { return toolButton; }
    QWidget *widget() const;
    bool isColorTool() const { return colorTool; }
    IPicker *picker() const { return toolPicker; }
    QString iconBaseName() const { return iconBase; }
    VPaintTools *paintTools() const { return owner; }
    QIcon icon() const { return normalIcon; }
    QIcon iconActive() const { return activeIcon; }

    // Reached through the panel's canvas page; null when there is none.
    BxCanvas *canvas() const;
    QGraphicsScene *scene() const;
    DBrovix *document() const;
    // The palette: the colour picker's colour and thickness class.
    QColor color() const;
    int thicknessClass() const;

    // Hands over the undo action prepared by a gesture that made no element.
    ActEdit *takePendingAction();
    bool hasPendingAction() const { return pendingAction != nullptr; }

    // Far corner of a box of at least 20 by 20.
    static QPointF minimumBoxCorner(const QPointF &origin, const QPointF &p);
    // End of a line of at least 20, in the direction of p.
    static QPointF minimumLengthEnd(const QPointF &origin, const QPointF &p);

    void setActive();
    void setInactive();

    static void setIconStyle(QPushButton *button, const QString &base);
    void setPopoutStyle(const QString &popout);
    static void setSwatchStyle(QPushButton *button, const QColor &color, int thicknessClass);
    static QString sizeWord(int thicknessClass);

    // Manhattan distance from the press before the canvas hands over a
    // gesture; 0 takes the press at once.
    virtual int dragThreshold() const;
    virtual void mousePress(QMouseEvent *event);
    virtual void mouseMove(QMouseEvent *event);
    // The element the gesture made (ownership passes) or null.
    virtual DElement *mouseRelease(QMouseEvent *event);

public slots:
    virtual void reset();

protected slots:
    virtual void onToolColorChanged();
    virtual void onToolThicknessChanged();

protected:
    void setName(const QString &n) { toolName = n; }
    void setPendingAction(ActEdit *action);

    bool colorTool;
    QIcon normalIcon;
    QIcon activeIcon;
    IPicker *toolPicker;
    QString toolName;
    QString iconBase;
    QPushButton *toolButton;
    VPaintTools *owner;
    ActEdit *pendingAction = nullptr;

private:
    void connectPalette();
};
