#pragma once

#include <QLineEdit>

class QPropertyAnimation;

// The document title above the canvas, edited in place: plain text at rest,
// a fading border under the pointer, a white field while editing.
class TitleLineEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int alpha READ alpha WRITE setAlpha)
public:
    explicit TitleLineEdit(QWidget *parent = nullptr);

    // A title set from outside; emits nothing.
    void setTitle(const QString &title);
    QString title() const { return fullTitle; }
    QString shownText() const { return shownTitle; }

    int alpha() const { return m_alpha; }
    void setAlpha(int alpha);

    // The checks a new title must pass; the reason goes to the debug output.
    static bool isValidTitle(const QString &text);

    static QString restingStyle();
    static QString editingStyle();
    static QString hoverStyle(int alpha);

signals:
    void titleChanged(const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitToText();
    QString elided(const QString &text) const;

    QPropertyAnimation *fadeIn;
    QPropertyAnimation *fadeOut;
    bool selectAllOnClick = false;
    // The editor's own context menu is open: editing goes on underneath it.
    bool ownMenuOpen = false;
    int m_alpha = 0;
    QString fullTitle;
    QString shownTitle;
};
