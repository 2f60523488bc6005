#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The controls that the login pages share; their object names pick colours,
// borders and fonts from the application style sheet.
namespace LoginStyle {

// The inline style of the logo and icon labels.
extern const char *const kLogoText;

// A flat "brovixPushButton" with 16-pixel text, as wide as its text.
QPushButton *pushButton(const QString &text, QWidget *parent);
// A flat "registerLinkButton" with no margins.
QPushButton *linkButton(const QString &text, QWidget *parent);
// A flat "loginOkButton" with the translated "OK" at the given width.
QPushButton *okButton(const QString &text, int minimumWidth, const QString &style, QWidget *parent);
// A 270 by 34 "brovixLineEdit" with 14-pixel text.
QLineEdit *lineEdit(const QString &placeholder, QWidget *parent);
// A word-wrapped "loginErrorLabel" with its text centred both ways.
QLabel *errorLabel(QWidget *parent);

} // namespace LoginStyle
