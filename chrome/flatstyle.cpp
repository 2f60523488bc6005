/*
 * Answers slider thickness and small-icon size itself and leaves other metrics to the wrapped
 * style.
 */
#include "chrome/flatstyle.h"

FlatStyle::FlatStyle(int smallIconSize)
    : QProxyStyle(static_cast<QStyle *>(nullptr))
    , m_smallIconSize(smallIconSize)
{
}

int FlatStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                           const QWidget *widget) const
{
    switch (metric) {
    case PM_SliderThickness:
        return 2;
    case PM_SliderControlThickness:
        return 16;
    case PM_SmallIconSize:
        return m_smallIconSize;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}
