#include "service/session/ui/loginstyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace LoginStyle {

const char *const kLogoText = "font-family: Segoe UI; font: 12px; color: #666666;";

QPushButton *pushButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("brovixPushButton"));
    button->setStyleSheet(QStringLiteral("font: 16px;"));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    button->setMinimumWidth(20);
    return button;
}

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setObjectName(QStringLiteral("registerLinkButton"));
    button->setContentsMargins(0, 0, 0, 0);
    return button;
}

QPushButton *okButton(const QString &text, int minimumWidth, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setMinimumWidth(minimumWidth);
    button->setObjectName(QStringLiteral("loginOkButton"));
    button->setStyleSheet(style);
    return button;
}

QLineEdit *lineEdit(const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumSize(270, 34);
    edit->setObjectName(QStringLiteral("brovixLineEdit"));
    edit->setStyleSheet(QStringLiteral("font: 14px;"));
    return edit;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("loginErrorLabel"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace LoginStyle
