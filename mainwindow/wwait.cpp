#include "mainwindow/wwait.h"

#include <QLabel>
#include <QVBoxLayout>

WWait::WWait(QWidget *parent)
    : IWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const QString &text : {tr("Welcome to Brovix!"), tr("... please wait, connecting to Jandrove servers ...")}) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumSize(300, 64);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(label, 0, Qt::AlignCenter);
    }
}
