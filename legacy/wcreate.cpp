/*
 * Builds a centred page with three text fields and a register button on the left and a sign-in
 * button on the right. The constructor connects both buttons to slots of the page, which hand
 * control to the main window by slot name through invokeOnMainWindow(). The field pointers are
 * kept so that callers can reach the fields through the accessors.
 */
#include "legacy/wcreate.h"

#include "legacy/mainwindowcall.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Equal minimum and maximum keep the field 200 wide whatever the page width. The text is the
// field's real content, not a placeholder, so text() returns it until the user edits it.
QLineEdit* entryField(const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setMinimumWidth(200);
    field->setMaximumWidth(200);
    return field;
}

}

WCreate::WCreate(QWidget* parent) : IWidget(parent)
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pageLayout->addWidget(content);
    auto* contentRow = new QHBoxLayout(content);
    auto* column = new QVBoxLayout;
    // Equal stretches on both sides keep the column in the middle; the stretches at the top and
    // bottom of the column do the same vertically.
    contentRow->addStretch(1);
    contentRow->addLayout(column);
    contentRow->addStretch(1);

    column->addStretch(1);
    column->addWidget(new QLabel(QStringLiteral("<h1>Jandrove</h1>")));
    auto* blurb = new QLabel(QStringLiteral(
        "<h2><br/>Lorem ipsum dolor sit amet, consectetur adipiscing elit. Vivamus fringilla risus "
        "urna. Nam a arcu ut nunc venenatis pellentesque a quis mi.<br/></h2>"));
    // Without wrapping, the label would ask for the width of the whole paragraph on one line.
    blurb->setWordWrap(true);
    column->addWidget(blurb);
    column->addWidget(new QLabel(QStringLiteral("<h1>Create a free account...</h1>")));

    auto* row = new QHBoxLayout;
    column->addLayout(row);

    auto* fields = new QVBoxLayout;
    m_email = entryField(QStringLiteral("email"));
    m_userName = entryField(QStringLiteral("username"));
    m_password = entryField(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    fields->addWidget(m_email);
    fields->addWidget(m_userName);
    fields->addWidget(m_password);
    auto* registerButton = new QPushButton(QStringLiteral("register"));
    registerButton->setMinimumWidth(100);
    registerButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    connect(registerButton, &QPushButton::clicked, this, &WCreate::onRegister);
    fields->addWidget(registerButton);
    row->addLayout(fields);

    row->addSpacing(100);

    auto* signIn = new QVBoxLayout;
    signIn->addWidget(new QLabel(QStringLiteral("<h3>Already have an account?</h3>")));
    auto* signInButton = new QPushButton(QStringLiteral("Sign in"));
    connect(signInButton, &QPushButton::clicked, this, &WCreate::onLogin);
    signIn->addWidget(signInButton);
    row->addLayout(signIn);

    column->addStretch(1);
}

void WCreate::onRegister()
{
    invokeOnMainWindow("onGoHome");
}

void WCreate::onLogin()
{
    // Q_ARG passes the type name along with the value, so it has to match the parameter type of
    // the slot being called.
    invokeOnMainWindow("switchToPage", Q_ARG(int, 3));
}
