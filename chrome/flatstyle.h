#pragma once

#include <QProxyStyle>

// Thin sliders and a chosen small-icon size, over the application's style.
class FlatStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit FlatStyle(int smallIconSize);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

    int smallIconSize() const { return m_smallIconSize; }

private:
    int m_smallIconSize;
};
