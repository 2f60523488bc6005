/*
 * Declares a widget that keeps pointers to its three children for callers to use; the children
 * belong to the bar, so callers must not delete them.
 */
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Welcome bar: library button, title, new-document button.
class VTopBar : public QWidget
{
    Q_OBJECT
public:
    explicit VTopBar(QWidget* parent = nullptr);

    QPushButton* libraryButton() const { return m_library; }
    QPushButton* newButton() const { return m_new; }
    QLabel* titleLabel() const { return m_title; }

private:
    QPushButton* m_library = nullptr;
    QPushButton* m_new = nullptr;
    QLabel* m_title = nullptr;
};
