#include "dialogs/brovixtextdialog.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

BrovixTextDialog::BrovixTextDialog(QWidget *parent)
    : QDialog(parent)
    , m_layout(new QGridLayout(this))
    , m_editor(new QPlainTextEdit(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setMinimumSize(200, 50);
    setMaximumSize(320, 200);
    m_layout->addWidget(m_editor, 0, 0, 1, 2);
    m_layout->addWidget(m_ok, 1, 0);
    m_layout->addWidget(m_cancel, 1, 1);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

BrovixTextDialog::~BrovixTextDialog()
{
    delete m_layout;
}

void BrovixTextDialog::setText(const QString &text)
{
    m_editor->setPlainText(text);
}

QString BrovixTextDialog::text() const
{
    return m_editor->toPlainText();
}

int BrovixTextDialog::exec()
{
    m_editor->moveCursor(QTextCursor::End);
    return QDialog::exec();
}
