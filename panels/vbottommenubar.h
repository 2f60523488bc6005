/*
 * Keeps the bar apart from the code that saves, logs in or draws: requests leave as signals and
 * results come back through public slots. A request normally runs from a click through
 * onUploading() to onSavingFinished(), with onNoteCreated() marking that a stored note now exists.
 * The private flags carry the state between these calls.
 */
#pragma once

#include <QWidget>

#include "service/session/serviceenums.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The strip under the title bar: undo, redo, zoom, the screen-snap group
// with its new-document menu, the share menu and the save button. It picks
// which request a save or share click sends and shows its progress.
class VBottomMenuBar : public QWidget
{
    Q_OBJECT
public:
    explicit VBottomMenuBar(QWidget *parent = nullptr);
    ~VBottomMenuBar() override;

    // The bar the canvas view updates; set by the main window.
    static VBottomMenuBar *instance();
    static void setInstance(VBottomMenuBar *bar);

    void setSaveShareEnabled(bool enabled);
    void centerChild();
    void resetSaveButtons();

    // These accessors hand out widgets the bar keeps. The save, snap, new-menu and clipboard ones
    // return null in the app form, the save-back button and editing label in the normal form.
    QPushButton *undoButton() const { return m_undoButton; }
    QPushButton *redoButton() const { return m_redoButton; }
    QPushButton *zoomInButton() const { return m_zoomInButton; }
    QPushButton *zoomOutButton() const { return m_zoomOutButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *saveBackButton() const { return m_saveBackButton; }
    QPushButton *screenSnapButton() const { return m_snapButton; }
    QPushButton *newMenuButton() const { return m_newMenuButton; }
    QWidget *snapGroup() const { return m_snapGroup; }
    QMenu *newDocumentMenu() const { return m_newMenu; }
    QMenu *shareMenu() const { return m_shareMenu; }
    QAction *clipboardEntry() const { return m_clipboardAction; }
    QLabel *editingLabel() const { return m_editingLabel; }
    bool isSaved() const { return saved; }
    bool isUploading() const { return uploading; }
    bool isSharing() const { return sharing; }
    bool isDirtyWhileBusy() const { return dirtyWhileBusy; }

signals:
    void syncNoteToJandrove();
    void addToJandroveFile();
    void updateJandroveFile();
    void addToJandroveFileAndShare(EShareMethod method);
    void updateJandroveFileAndShare(EShareMethod method);
    // Overloaded, so a connection by member pointer has to name the wanted signature, for instance
    // with QOverload.
    void showLoginDialog(ETask task);
    void showLoginDialog(ETask task, EShareMethod method);
    void zoomIn();
    void zoomOut();
    void saveToJDEX();
    void generateJDEXForSharing();
    // Commands the window carries out: undo, redo and the new documents.
    void undoClicked();
    void redoClicked();
    void newScreenSnap();
    void newFullscreen();
    void openFile();
    void newBlank();
    void newClipboard();

public slots:
    void onUploading();
    void onNewDocument();
    void onClipboard(bool enabled);
    void onDocIsDirty();
    void onEnableUndo(bool enabled);
    void onEnableRedo(bool enabled);
    void onGoShare(EShareMethod method);
    void onUploadToJandrove();
    void onNoteCreated();
    void onSavingFinished(bool isShare, bool success);
    void enableShareButton();
    void resetZoomButtons();
    // The zoom buttons for the view's step: neither goes past the ends.
    void showZoomStep(int step, int stepCount);
    void disableZoomInButton();
    void disableZoomOutButton();

private slots:
    void onShareToFacebook();
    void onShareToTwitter();
    void onShareToLinkedIn();
    void onShareNoteURL();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildShareButton();
    QMenu *buildNewDocumentMenu();
    QLabel *divider();

    // Chooses update over add; set by onNoteCreated() and cleared by onNewDocument().
    bool saved = false;
    // An edit came in while it could not be shown; onSavingFinished() replays it.
    bool dirtyWhileBusy = false;
    // Kind of the latest request: true for a share, false for a save. onUploading() reads it to
    // pick the button to lock.
    bool sharing = false;
    // True from onUploading() until onSavingFinished() or onNewDocument(); clicks send nothing
    // meanwhile.
    bool uploading = false;
    // Set once in the constructor; it decides which of the pointers below stay null.
    bool appForm = false;

    QPushButton *m_undoButton = nullptr;
    QPushButton *m_redoButton = nullptr;
    QPushButton *m_zoomInButton = nullptr;
    QPushButton *m_zoomOutButton = nullptr;
    QWidget *m_snapGroup = nullptr;
    QPushButton *m_snapButton = nullptr;
    QPushButton *m_newMenuButton = nullptr;
    QPushButton *m_shareButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_saveBackButton = nullptr;
    QLabel *m_editingLabel = nullptr;
    // Both menus have no parent and are deleted in the destructor.
    QMenu *m_newMenu = nullptr;
    QMenu *m_shareMenu = nullptr;
    // Owned by m_newMenu, so it must not be used after that menu is deleted.
    QAction *m_clipboardAction = nullptr;
};
