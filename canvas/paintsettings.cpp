/*
 * Storing a value and telling about it are separate steps here: the setters write silently, and
 * the announce methods send the specific signal first, then changed().
 */
#include "canvas/paintsettings.h"

PaintSettings::PaintSettings(QObject *parent)
    : QObject(parent)
{
}

void PaintSettings::setColor(const QColor &color)
{
    m_color = color;
}

void PaintSettings::setThicknessClass(int thicknessClass)
{
    m_thicknessClass = thicknessClass;
}

void PaintSettings::announceColor()
{
    emit colorChanged();
    emit changed();
}

void PaintSettings::announceThickness()
{
    emit thicknessChanged();
    emit changed();
}

void PaintSettings::showMarkSettings(const QColor &color, int thicknessClass)
{
    emit markSettingsShown(color, thicknessClass);
}
