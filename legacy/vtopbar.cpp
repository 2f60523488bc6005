/*
 * Builds a row with a button at the left, a centred title and a button at the right. The
 * constructor only creates and places the widgets and connects no signals; whoever owns the bar
 * reaches the buttons through the accessors and connects them.
 */
#include "legacy/vtopbar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

// Minimum and maximum are the same size, so the layout can neither stretch nor squeeze the button.
// It has no parent until addWidget() puts it in the bar.
QPushButton* barButton(const QString& text, const char* icon, const QSize& size)
{
    auto* button = new QPushButton(QIcon(QString::fromLatin1(icon)), text);
    button->setIconSize(size);
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setEnabled(true);
    return button;
}

}

VTopBar::VTopBar(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(400, 49);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_library = barButton(QString(), ":/assets/library_btn.png", QSize(128, 49));
    layout->addWidget(m_library, 0, Qt::AlignLeft);

    m_title = new QLabel(tr("Welcome to Brovix!"));
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title->setMinimumSize(200, 49);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title, 0, Qt::AlignCenter);

    m_new = barButton(QStringLiteral("++"), ":/assets/new_btn.png", QSize(96, 49));
    layout->addWidget(m_new, 0, Qt::AlignRight);
}
