#include "service/session/ui/vwaitdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

VWaitDialog::VWaitDialog(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->addStretch(1);

    auto *loader = new QLabel(row);
    loader->setObjectName(QStringLiteral("waitLoader"));
    loader->setFixedSize(18, 18);
    // The movie belongs to the label and runs for the page's whole life.
    auto *movie = new QMovie(QStringLiteral(":/assets/win32_loader.gif"), QByteArray(), loader);
    loader->setMovie(movie);
    movie->start();
    rowLayout->addWidget(loader);

    m_text = new QLabel(tr("Logging in..."), row);
    rowLayout->addWidget(m_text);
    rowLayout->addStretch(1);
    layout->addWidget(row);
    layout->addStretch(1);
}

VWaitDialog::~VWaitDialog() = default;

void VWaitDialog::setText(const QString &text)
{
    m_text->setText(text);
}

QString VWaitDialog::text() const
{
    return m_text->text();
}
