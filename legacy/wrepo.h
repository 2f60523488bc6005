#pragma once

#include "chrome/iwidget.h"

#include <QList>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Document repository page: a header with a search field, a note on
// automatic saving while there are no documents, and a grid of tiles.
class WRepo : public IWidget
{
    Q_OBJECT
public:
    explicit WRepo(QWidget* parent = nullptr);

    void pageShown() override;
    void pageActivated(int index) override;
    void pageLeft() override;
    void pageHidden() override;

    // Columns of the tile grid for a page of that width.
    static int columnCount(int pageWidth);

    QWidget* noteWidget() const { return m_note; }
    QLabel* titleLabel() const { return m_title; }
    QLineEdit* searchField() const { return m_search; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QGridLayout* tileGrid() const { return m_grid; }

public slots:
    void onCreateButton();
    void onLibrary();
    void onNewDoc();
    void receiveActions(QAction* action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void clearTiles();
    void layoutTiles();

    // Filled by whoever supplies documents; the page itself adds none.
    QList<QWidget*> m_tiles;

private:
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_note = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_container = nullptr;
    QGridLayout* m_grid = nullptr;
};
