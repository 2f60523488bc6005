#include "service/session/ui/loginstyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace LoginStyle {

namespace {

// A style sheet's text colour also colours the placeholder, so an empty form
// would look filled in: the placeholder gets its own, lighter colour back
// whenever the style or palette is set anew.
class PlaceholderColour : public QObject
{
public:
    explicit PlaceholderColour(QLineEdit *edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
        apply(edit);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Polish || type == QEvent::PaletteChange || type == QEvent::StyleChange
            || type == QEvent::Show)
            apply(static_cast<QLineEdit *>(watched));
        return false;
    }

private:
    static void apply(QLineEdit *edit)
    {
        const QColor colour(0x99, 0x99, 0x99);
        QPalette palette = edit->palette();
        if (palette.color(QPalette::Active, QPalette::PlaceholderText) == colour
            && palette.color(QPalette::Inactive, QPalette::PlaceholderText) == colour)
            return;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::PlaceholderText, colour);
        edit->setPalette(palette);
    }
};

} // namespace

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
    new PlaceholderColour(edit);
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
