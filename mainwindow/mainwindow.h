#pragma once

#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QWidget>

#include <memory>

#include "service/session/serviceenums.h"

class ATrayIcon;
class DBrovix;
class DFileDocument;
class ITool;
class NcFramelessHelper;
class QAction;
class QActionGroup;
class QClipboard;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class Ui_MainWindow;
class UpdateHelper;
class V9Image;
class VBottomMenuBar;
class VSaveNotice;
class VTopWindowFrame;
class WCanvas;
class WDragBrovix;
class WindowCanvasHost;
class WindowDocumentHost;
class WWait;

// The program's one top-level window: title bar with the menus, bottom bar,
// and the page stack (0 the wait page, 1 the canvas page).
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one main window; null before it is built.
    static MainWindow *instance();
    static QString versionString();

    // Construction, pages and layout (mainwindow.cpp).
    int currentPageIndex() const;
    bool isMaximizedLayout() const { return maximizedLayout; }
    void enterMaximizedLayout();
    Q_INVOKABLE void enterNormalLayout();   // the screen capture wants it back
    // Invokable: pages that must not include this header switch by name.
    Q_INVOKABLE void switchToPage(int index);
    void fitWindowToDocument();

    // The change guard, then the slot of that name (no parentheses)
    // (mainwindow_close.cpp).
    void checkForNewChanges(const char *method);

    // The window's parts.
    WCanvas *canvas() const { return canvasPage; }
    VBottomMenuBar *bottomMenuBar() const { return bottomBar; }
    VTopWindowFrame *titleBar() const { return titleFrame; }
    WDragBrovix *dragOutLabel() const { return dragLabel; }
    NcFramelessHelper *frameless() const { return framelessHelper; }
    QStackedWidget *pages() const { return pageStack; }
    V9Image *savingCallout() const { return calloutFrame; }
    QLabel *savingCalloutText() const { return calloutText; }
    bool isIntroPending() const { return introPending; }
    // Made when first asked for: most runs never need to say so.
    VSaveNotice *saveNoticeLabel();

    // Menu entries, for the tray, the hot keys and tests (mainwindow_menus.cpp).
    QMenu *appMenu = nullptr;
    QMenu *newMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *zoomToMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *newClipboardAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsImageAction = nullptr;
    QAction *printAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *deleteAction = nullptr;
    QAction *showTipsAction = nullptr;
    QAction *pixelateAction = nullptr;
    QAction *cropResizeAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomToFitAction = nullptr;
    QAction *zoom150Action = nullptr;
    QAction *zoom125Action = nullptr;
    QAction *zoom100Action = nullptr;
    QAction *zoom75Action = nullptr;
    QAction *zoom50Action = nullptr;
    QAction *zoom25Action = nullptr;
    QActionGroup *zoomGroup = nullptr;

signals:
    void enableRedo(bool enabled);
    void enableUndo(bool enabled);

public slots:
    // Pages, the drag-out label and the intro slides (mainwindow.cpp).
    void onDocIsDirty();
    void dragHide();
    void dragShow();
    void introIsDone();
    void prepareNextIntroSlide();
    void showNextIntroSlide();

    // What the window shows and new documents (mainwindow_documents.cpp).
    void onShowCanvas(DFileDocument *filedoc);
    void onGoHome();
    void onNewScreencapCrop();
    void onNewScreencapFull();
    void onNewBlank();
    void onNewClipBoard();
    void doNewScreencapCrop();
    void doNewScreencapFull();
    void doNewBlank();
    void doNewClipBoard();
    void onNewFile();
    void onOpen();
    void onOpen(const QString &filename);

    // Menus, hot keys and the commands on the canvas page (mainwindow_menus.cpp).
    void onSave();
    bool onExport();
    void onPrintPreview();
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onSelectAll();
    void onDelete();
    void onToolsArrow();
    void onToolsText();
    void onToolsRectangle();
    void onToolsRoundedRectangle();
    void onToolsEllipse();
    void onToolsLine();
    void onToolsMarker();
    void onToolsHighlighter();
    void onToolsPixellate();
    void onToolsCropResize();

    void onPreferences();
    void onAbout();
    void onLogfile();
    void onLogout();
    void onAccountInfo();

    void onPrepareMenus();
    void prepareZoom();
    void onDeleteEnable(bool enable);
    void onEnablePaste(bool value);
    void onClipboardDataChanged();
    void onToggleBottomBar(bool on);
    void setupGlobalShortcuts();

    // Change guard and closing (mainwindow_close.cpp).
    bool checkForNewChanges(bool waitTilComplete);
    bool checkForNewChanges();
    void onClose();
    void onQuit();

    // The saving callout (mainwindow_callout.cpp).
    void showSavingCallout(EShareMethod method);
    void showSavingCallout(int method);
    void showSavingCallout();
    void updateSavingCallout(bool success);
    // The outcome of a share: a callout that copies a link reports it.
    void onNoteShared(ELogin status);
    void onSharingTimedOut();
    void closeSavingCalloutWithSuccess();
    void closeSavingCalloutWithFailure();

protected:
    // The service session's steps (mainwindow_session.cpp).
    void startSession();
    void connectSession();
    // Work a first paint does not need (the service check, the update check,
    // the usage report) waits for that paint: it runs on the next turn after
    // the window first paints, or on the first turn when the start shows no
    // window.
    void scheduleStartWork();
    void noteFirstPaint();
    void runStartWork();
    void sessionWindowActivated();
    void sessionClosing();
    void openLoginDialog(ETask task, EShareMethod method, bool revoked);
    void openServiceError(ELogin status);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Events (mainwindow.cpp).
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Closing (mainwindow_close.cpp).
    void closeEvent(QCloseEvent *event) override;

private:
    // Construction and layout (mainwindow.cpp).
    void createPages();
    void placeDragLabel();
    void handToCanvas(DBrovix *doc);
    // What the window shows (mainwindow_documents.cpp).
    void showFirstDocument();
    // Tells the user (box and log) that a file whose name is not valid
    // UTF-8 cannot be opened.
    void tellNameLostInDecoding(const QString &path);
    void retireDocument(DBrovix *doc);
    void retirePendingDocuments();
    // Menus and commands (mainwindow_menus.cpp).
    void createMenus();
    void selectCanvasTool(ITool *tool);
    void followUndoStack();
    // Change guard (mainwindow_close.cpp).
    bool guardPasses();
    // The saving callout (mainwindow_callout.cpp).
    void startCalloutLoader();
    void placeSavingCallout();
    void rebuildSavingCallout();
    void closeSavingCallout(bool success);
    void setCalloutIcon(const QString &path);
    // What lower layers ask of the window (mainwindow_hosts.cpp).
    void installHosts();
    void removeHosts();

    Ui_MainWindow *ui;
    QStackedWidget *pageStack = nullptr;
    bool introPending = false;
    bool introAdvanced = false;
    bool maximizedLayout = false;
    bool dragInProgress = false;
    int calloutMethod = -1;
    WDragBrovix *dragLabel = nullptr;
    NcFramelessHelper *framelessHelper = nullptr;
    VBottomMenuBar *bottomBar = nullptr;
    VTopWindowFrame *titleFrame = nullptr;
    WWait *waitPage = nullptr;
    WCanvas *canvasPage = nullptr;
    UpdateHelper *updateHelper = nullptr;
    V9Image *calloutFrame = nullptr;
    QLabel *calloutContent = nullptr;
    QLabel *calloutText = nullptr;
    QLabel *calloutIcon = nullptr;
    QTimer *calloutTimer = nullptr;
    QClipboard *clipboard = nullptr;
    QRect normalGeometry;
    ATrayIcon *trayIcon = nullptr;
    VSaveNotice *saveNotice = nullptr;
    std::unique_ptr<WindowDocumentHost> documentHost;
    std::unique_ptr<WindowCanvasHost> canvasHost;

    // The document whose save the callout shows, whether that save has yet
    // to answer (a time-out does not cancel it), and replaced documents kept
    // until their save has answered.
    QPointer<DBrovix> calloutDocument;
    bool saveAwaitingAnswer = false;
    // The note of a link-copying callout is stored; its share still runs.
    bool calloutAwaitsShare = false;
    QList<QPointer<DBrovix>> retiredDocuments;

    // Where the start's deferred work stands (mainwindow_session.cpp).
    bool firstPaintSeen = false;
    bool startWorkDone = false;
    bool activatedBeforeStartWork = false;
};
