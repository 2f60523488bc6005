/*
 * Shows a picture and a caption inside a framed label and turns a press of any mouse button into
 * clicked(), without waiting for the release. The two look methods change colours and picture
 * together and keep no record of which look is on.
 */
#include "legacy/cgridbutton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>

CGridButton::CGridButton(QWidget* parent) : QLabel(parent)
{
    setMinimumSize(100, 35);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);
    auto* layout = new QHBoxLayout(this);
    // Created without a parent: addWidget() hands both labels to this widget, which then deletes
    // them.
    m_icon = new QLabel;
    m_icon->setPixmap(QPixmap(QStringLiteral(":/assets/jandrove_grid.png")));
    layout->addWidget(m_icon);
    layout->addWidget(new QLabel(tr("Jandrove")));
}

void CGridButton::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}

void CGridButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press before it already clicked; the base would press again.
    event->ignore();
}

void CGridButton::setInactiveLook()
{
    setStyleSheet(QStringLiteral("background-color: #f0f0f0;color: black;"));
    m_icon->setPixmap(QPixmap(QStringLiteral(":/assets/jandrove_grid.png")));
}

void CGridButton::setActiveLook()
{
    setStyleSheet(QStringLiteral("background-color: #7c7f85;color: white;"));
    m_icon->setPixmap(QPixmap(QStringLiteral(":/assets/jandrove_grid_active.png")));
}
