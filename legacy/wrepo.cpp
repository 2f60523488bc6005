/*
 * Lays out a page of header, note and scrolling tile grid and keeps the grid in step with the page
 * width. Showing the page and resizing it both end in layoutTiles(), which reads m_tiles: an empty
 * list brings up the note, otherwise each tile gets a cell worked out from its index. Documents to
 * show are passed to the main window through invokeOnMainWindow().
 */
#include "legacy/wrepo.h"

#include "document/dfiledocument.h"
#include "legacy/mainwindowcall.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

WRepo::WRepo(QWidget* parent) : IWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    QPalette backdrop = palette();
    backdrop.setBrush(backgroundRole(), QBrush(QPixmap(QStringLiteral(":/assets/library_bg.png"))));
    setPalette(backdrop);
    setAutoFillBackground(true);

    auto* header = new QWidget;
    header->setMaximumHeight(75);
    auto* headerRow = new QHBoxLayout(header);
    m_title = new QLabel;
    m_title->setStyleSheet(QStringLiteral("color: white;font: 17px; "));
    headerRow->addWidget(m_title);
    headerRow->addStretch();
    m_search = new QLineEdit;
    m_search->setStyleSheet(
        QStringLiteral("background-image: url(:/assets/search_bg.png);border-radius: 8px;"));
    m_search->setPlaceholderText(tr("Search..."));
    headerRow->addWidget(m_search);
    m_layout->addWidget(header);

    m_note = new QWidget;
    auto* noteRow = new QHBoxLayout(m_note);
    auto* logo = new QLabel;
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/jandrove_logo.png")));
    noteRow->addWidget(logo);
    noteRow->addWidget(new QLabel(
        tr("Brovixes are automatically saved to your Jandrove account by default unless you "
           "discard them.You can change these preferences in the Brovix settings.")));
    // Stays hidden until layoutTiles() has checked whether there are tiles.
    m_note->hide();
    m_layout->addWidget(m_note);

    m_scroll = new QScrollArea(this);
    m_container = new QWidget(m_scroll);
    m_grid = new QGridLayout(m_container);
    m_grid->setSpacing(50);
    m_scroll->setWidget(m_container);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Lets the container follow the size of the viewport, so the grid gets the full width to
    // spread over.
    m_scroll->setWidgetResizable(true);
    m_layout->addWidget(m_scroll);
}

void WRepo::onCreateButton()
{
    auto* filedoc = new DFileDocument;
    // A false result is taken to mean that nobody received the document, so it is deleted here;
    // after a true one it must be left alone.
    if (!invokeOnMainWindow("onShowCanvas", Q_ARG(DFileDocument*, filedoc)))
        delete filedoc;
}

void WRepo::onLibrary()
{
    // This document existed before the call, so unlike the new one in onCreateButton() it is not
    // deleted when the call fails.
    if (DFileDocument* filedoc = DFileDocument::currentFileDocument())
        invokeOnMainWindow("onShowCanvas", Q_ARG(DFileDocument*, filedoc));
}

void WRepo::onNewDoc() {}

void WRepo::receiveActions(QAction*) {}

void WRepo::pageShown()
{
    qDebug("wrepo willappear called");
    clearTiles();
    // The list is empty at this point, so this brings up the note; tiles added afterwards need
    // another layoutTiles() call to get their cells.
    layoutTiles();
}

void WRepo::pageActivated(int) {}

void WRepo::pageLeft() {}

void WRepo::pageHidden() {}

void WRepo::resizeEvent(QResizeEvent*)
{
    layoutTiles();
}

void WRepo::showEvent(QShowEvent* event)
{
    IWidget::showEvent(event);
}

// Integer division drops the remainder: a width of 400 gives 380 / 150 = 2 columns and 620 gives
// 600 / 150 = 4. Narrower pages get 2, so the result is never zero, which layoutTiles() needs
// because it divides by it.
int WRepo::columnCount(int pageWidth)
{
    return pageWidth >= 400 ? (pageWidth - 20) / 150 : 2;
}

void WRepo::clearTiles()
{
    // A deleted widget leaves its layout by itself, so the grid needs no separate call; the list
    // does have to be cleared, as its pointers no longer point to anything.
    for (QWidget* tile : qAsConst(m_tiles))
        delete tile;
    m_tiles.clear();
}

void WRepo::layoutTiles()
{
    if (m_tiles.isEmpty()) {
        m_note->show();
        return;
    }
    m_note->hide();
    const int columns = columnCount(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Taken out first so that a new width moves each tile to its new cell.
        m_grid->removeWidget(m_tiles.at(i));
        // Fills row by row: with 4 columns, the tile at index 5 goes to row 1, column 1.
        m_grid->addWidget(m_tiles.at(i), i / columns, i % columns, Qt::AlignCenter);
    }
}
