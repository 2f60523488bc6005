#pragma once

#include "chrome/iwidget.h"

#include <QLayout>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class DFileDocument;
class QClipboard;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

// Start page: large buttons that each start a new document, which the page
// hands on with goCanvas() without showing it.
class WMain : public IWidget
{
    Q_OBJECT
public:
    explicit WMain(QWidget* parent = nullptr);
    ~WMain() override;

    void pageShown() override;

    void clearDocumentEntries();
    void updateClipboardButton();
    // The document for these files: one picture, or a collage of the first
    // pictures that load; none when nothing loads.
    void openPictures(const QStringList& paths);

    QToolButton* clipboardButton() const { return m_clipboardButton; }
    QHBoxLayout* buttonRow() const { return m_buttonRow; }
    QMenu* popupMenu() const { return m_popup; }
    QPixmap clipboardPicture() const { return m_clipboardPicture; }

signals:
    void validClipboardData(bool valid);
    void goCanvas(DFileDocument* doc);
    void goWeb();

public slots:
    void onClipboardDataChanged();
    void onCreateButton();
    void onCreateBlank();
    void onCreateCamera();
    void onCreateWeb();
    void onCreateOpen();
    void onCreateMap();
    void onCreateClipboard();
    void onButtonPopup(QPoint where);

protected:
    // Entries that a holder of documents places in the button row; guarded,
    // since such an entry may be deleted by whoever placed it.
    QList<QPointer<QLayout>> m_documentLayouts;
    QList<QPointer<QWidget>> m_documentWidgets;

private:
    void buildCreateButtons();
    void addRowSpacer();

    QClipboard* m_clipboard = nullptr;
    QPixmap m_clipboardPicture;
    QToolButton* m_clipboardButton = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QMenu* m_popup = nullptr;
};
