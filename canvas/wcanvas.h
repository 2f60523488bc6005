#pragma once

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

#include "chrome/iwidget.h"
#include "service/session/serviceenums.h"

class BxCanvas;
class DBrovix;
class ITool;
class PaintSettings;
class QFile;
class QLabel;
class QTimer;
class QVBoxLayout;
class VCanvasTopBar;
class VCropResizeBar;
class VPaintTools;
class VZoomControls;
class WIntro;

// The system clipboard holds the program's private "BrovixData" entry.
bool clipboardHasBrovixData();
// Adds the "BrovixData" entry beside the picture now on the clipboard.
void markClipboardAsBrovix();
// The MIME type that carries the private "BrovixData" entry.
QString brovixClipboardFormat();

// The editing page (page 1 of the main window): the top bar, the view on a
// gradient background, the floating tool panel, the crop/resize bar and the
// zoom overlay. Its saving, edit, service and drop commands live in the
// wcanvas_*.cpp files beside this one.
class WCanvas : public IWidget
{
    Q_OBJECT
public:
    explicit WCanvas(QWidget *parent = nullptr);
    ~WCanvas() override;

    void setDocument(DBrovix *doc);
    // The shown document, only while the canvas page is the current page.
    static DBrovix *currentDocument();
    bool isDirty() const;
    QSizeF viewSize() const;
    int zoomIndex() const;
    void discardChanges();
    void deleteAutosaveFile();
    void clearClipboard();
    void undoRedoState(bool &canUndo, bool &canRedo) const;
    void showDropLabel(const QString &text);
    // Writes the picture to path as an image or PDF (by its extension),
    // telling the user why when it cannot; onExport() after its dialog.
    bool exportToFile(const QString &path);

    // Gives the keyboard to the view, where the page's keys arrive.
    void focusView();
    bool autosaveIsFailing() const { return autosaveFailing; }

    // The fit percentage for a document of that size on a page of that size.
    static int fitPercent(const QSizeF &page, const QSizeF &doc);

    BxCanvas *canvasView() const { return canvas; }
    VPaintTools *paintToolsPanel() const { return paintTools; }
    // What the tools draw with; the palette writes it.
    PaintSettings *paintSettings() const { return settings; }
    VCanvasTopBar *canvasTopBar() const { return topBar; }
    VCropResizeBar *cropBar() const { return cropResizeBar; }
    VZoomControls *zoomOverlay() const { return zoomControls; }
    WIntro *introSlide() const { return intro; }
    DBrovix *shownDocument() const { return document; }
    QTimer *autosave() const { return autosaveTimer; }
    // A file of the autosave timer's is still being written.
    bool isWritingDocument() const { return bool(saving); }
    // Its marks are still being taken, between events.
    bool isTakingDocument() const;
    QLabel *dropOverlay() const { return dropLabel; }
    int loginTask() const { return pendingTask; }
    EShareMethod loginShareMethod() const { return pendingShareMethod; }

    void pageShown() override;
    void pageActivated(int index) override;
    void pageLeft() override;
    void pageHidden() override;

signals:
    void goHome();
    void goLibrary();
    void documentSizeModified();
    // The document file could not be written (once, until a write works
    // again), and a write worked again after that.
    void autosaveFailed(const QString &reason);
    void autosaveRecovered();
    // What the login dialog is opened for (after an expired session too),
    // and a service failure the error dialog shows.
    void loginDialogRequested(ETask task, EShareMethod method, bool sessionExpired);
    void serviceErrorToShow(ELogin status);

public slots:
    // Page (wcanvas.cpp).
    void onGoHome();
    void onNewDoc();
    void onNew();
    void onClose();
    void onLibrary();
    void onZoomIn();
    void onZoomOut();
    void onFitToWindow();
    void onZoom150();
    void onZoom125();
    void onZoom100();
    void onZoom75();
    void onZoom50();
    void onZoom25();
    void onFitWindow();
    void onOpen();
    void onDeleteBrovix();
    void onFlip();
    void onPanBy(int dx, int dy);
    void updateSelection();
    void onCopyAnimation();
    void onRotateClockwise();
    void onRotateCounter();
    void showCoachTips();
    void prepareIntroSlide(int slide);
    void hideIntroSlide();
    void showIntroSlide();
    void onToolSelect(ITool *tool);
    void onColorToolButtonClicked();
    void onCropResize();
    void onEditName(const QString &name);

    // Saving and picture output (wcanvas_save.cpp).
    void onSave();
    void onPrint();
    void onPrintPreview();
    bool onExport();
    void startAutosave();
    void stopAutoave();
    // Saves now and returns once the file is written (or failed).
    void updateAutosave();
    // Begins a save unless one is under way and draws its picture at once;
    // the file is written on a worker thread. waitForSave() waits for the
    // save under way, if any, and records how it went.
    void beginSaveNow();
    void waitForSave();
    // The autosave timer's save: the document's marks are taken, then its
    // picture drawn, between events in steps of a few milliseconds, and the
    // file encoded and written on a worker thread and recorded when that is
    // done. A save still under way is left to go on.
    void autosaveInBackground();
    void saveChangesToJandroveFile();
    void onSaveToJandrove();

    // Edit commands (wcanvas_edit.cpp).
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onSelectAll();
    void onDeleteSelection();
    void onDeleteAll();
    void updateActions();

    // Service actions (wcanvas_service.cpp).
    void onAttemptLogin(const QString &username, const QString &password);
    void onUserIsLoggedIn();
    void onUserIsLoggedOut();
    void showLoginDialog(ETask task);
    void showLoginDialog(ETask task, EShareMethod method);
    void onShowErrorDialog(ELogin status);
    void onAddToJandrove();
    void onUpdateToJandrove();
    void onShareToJandrove();
    void tryShare(EShareMethod method);
    void tryCreateAndShare(EShareMethod method);
    void tryUpdateAndShare(EShareMethod method);
    void createNoteWithJUMA();
    void updateNoteWithJUMA();
    void createNoteWithJUMAAndShare(EShareMethod method);
    void updateNoteWithJUMAAndShare(EShareMethod method);
    void saveToJDEX();
    bool generateJDEX();
    void generateJDEXForSharing();
    void goShare();
    void saveToJandroveFileAndShare();

    // Drops (wcanvas_drops.cpp).
    void downloadFinished(const QString &file);
    void hideDropLabel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Follows the login coordinator's logged-in state (wcanvas_service.cpp).
    void connectSession();
    // A service not reached at start is asked again before a save or share
    // gives up on it: `then` once an edition answers, `otherwise` if none.
    void recheckService(std::function<void()> then, std::function<void()> otherwise);
    void onServiceRechecked(bool reached);
    // A login with the kept password that a save or share started: its
    // failure is told as the dialog's own login would tell it.
    void loginForTask(const char *continuation, ETask task);
    void onTaskLoginEnded(ELogin status, ETask task);
    // Closes the crop/resize bar unless the crop tool is current.
    void closeCropResizeBarUnlessCropping();
    void zoomToStep(int step);
    // The save-back of saveChangesToJandroveFile().
    enum SaveBack { SaveBackWritten, SaveBackFailed, SaveBackRefused };
    SaveBack writeJandroveFile();
    // Tells the user that the file was left as it was, and why.
    void refuseSaveBack(const QString &reason);
    bool writeExportImage(const QString &path, const QString &extension);
    bool writeExportPdf(const QString &path);
    struct SaveInProgress;
    // Starts a save of the document file; false when there is nothing to
    // save. Any save still running is finished first.
    bool beginAutosave();
    // Waits for the save under way, if any, and records its outcome.
    void finishBackgroundSave();
    // The picture of a save whose marks are taken, drawn between events.
    void beginPicture(const std::shared_ptr<SaveInProgress> &job);
    // The file of a save whose picture is drawn: encoded and written on a
    // worker.
    void beginWrite(const std::shared_ptr<SaveInProgress> &job);
    // The rest of a save's marks and picture taken at once, and its file
    // begun.
    void takeAndDrawNow(const std::shared_ptr<SaveInProgress> &job);
    void finishSaveOf(const std::shared_ptr<SaveInProgress> &job);
    void recordSave(SaveInProgress &job);

    bool droppedIsLocal = false;
    bool dropBusy = false;
    QString droppedPath;
    QLabel *dropLabel = nullptr;
    QWidget *background = nullptr;
    QVBoxLayout *pageLayout = nullptr;
    PaintSettings *settings = nullptr;
    VPaintTools *paintTools = nullptr;
    VCanvasTopBar *topBar = nullptr;
    VCropResizeBar *cropResizeBar = nullptr;
    WIntro *intro = nullptr;
    BxCanvas *canvas = nullptr;
    DBrovix *document = nullptr;
    QTimer *autosaveTimer = nullptr;
    QFile *jdexFile = nullptr;
    int pendingTask = 0;
    EShareMethod pendingShareMethod = shareCopyUrl;
    std::function<void()> afterRecheck;
    std::function<void()> ifUnreachable;
    QMetaObject::Connection taskLoginWatch;
    // Failures are told by onShowErrorDialog while it follows the coordinator.
    bool errorsFollowLogin = false;
    VZoomControls *zoomControls = nullptr;
    bool buildCanvas = true;
    bool autosaveFailing = false;
    std::shared_ptr<SaveInProgress> saving;
};
