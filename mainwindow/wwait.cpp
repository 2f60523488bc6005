#include "mainwindow/wwait.h"

WWait::WWait(QWidget *parent)
    : IWidget(parent)
{
}
