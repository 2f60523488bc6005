/*
 * Empty default hooks, so pages override only what they need.
 */
#include "chrome/iwidget.h"

IWidget::IWidget(QWidget *parent)
    : QWidget(parent)
{
}

void IWidget::pageShown() {}
void IWidget::pageActivated(int) {}
void IWidget::pageLeft() {}
void IWidget::pageHidden() {}
