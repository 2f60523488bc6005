#pragma once

#include <QColor>
#include <QObject>

// The colour and thickness class the tools draw with. The canvas page owns
// it; the palette writes it, the tools and the selection read it and listen.
class PaintSettings : public QObject
{
    Q_OBJECT
public:
    explicit PaintSettings(QObject *parent = nullptr);

    QColor color() const { return m_color; }
    int thicknessClass() const { return m_thicknessClass; }

    // Taken without a word: the palette tells the tools itself once the
    // user has picked (announceColor, announceThickness).
    void setColor(const QColor &color);
    void setThicknessClass(int thicknessClass);
    void announceColor();
    void announceThickness();

    // A selected mark's colour and thickness class for the palette to show;
    // nothing is drawn differently until the palette takes them.
    void showMarkSettings(const QColor &color, int thicknessClass);

signals:
    void colorChanged();
    void thicknessChanged();
    // After either of the two above.
    void changed();
    void markSettingsShown(const QColor &color, int thicknessClass);

private:
    QColor m_color;
    int m_thicknessClass = 2;
};
