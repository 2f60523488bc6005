/*
 * Passes titles through to the embedded editor and forwards its titleChanged signal as
 * docNameChanged.
 */
#include "panels/vcanvastopbar.h"

#include <QHBoxLayout>
#include <QMouseEvent>

#include "app/asession.h"
#include "panels/titlelineedit.h"

VCanvasTopBar::VCanvasTopBar(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setMinimumSize(400, 30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("background-color: #4d4d4d; "));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(5);
    titleEdit = new TitleLineEdit(this);
    layout->addWidget(titleEdit, 1);
    layout->addStretch(1);

    connect(titleEdit, &TitleLineEdit::titleChanged, this, &VCanvasTopBar::docNameChanged);

    // The desktop note application names the file; there is nothing to edit.
    if (ASession::isLaunchedByApp()) {
        // The editor is hidden rather than left out, so setTitle() and title() work in both forms
        // without a null check.
        titleEdit->setEnabled(false);
        titleEdit->hide();
    }
}

void VCanvasTopBar::setTitle(const QString &title)
{
    titleEdit->setTitle(title);
}

QString VCanvasTopBar::title() const
{
    return titleEdit->title();
}

void VCanvasTopBar::deleteAll()
{
    emit doDeleteBrovix();
}

void VCanvasTopBar::mousePressEvent(QMouseEvent *event)
{
    // The editor's geometry and the event position are both in the strip's coordinates, so they
    // compare directly. A press beside the editor takes the focus from it, which a click on a
    // plain label would not do.
    if (!titleEdit->geometry().contains(event->pos()) && titleEdit->hasFocus())
        titleEdit->clearFocus();
    QLabel::mousePressEvent(event);
}
