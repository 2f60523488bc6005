// Edit commands of the canvas page and the program's private clipboard mark.
#include "canvas/wcanvas.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>

#include "canvas/bxcanvas.h"
#include "document/dclipboard.h"
#include "canvas/palette/vpainttools.h"

namespace {

// Written by markClipboardAsBrovix and compared whole by clipboardHasBrovixData, so a changed
// value no longer matches marks set with the old one.
const QByteArray markBytes = QByteArrayLiteral("brovix");

} // namespace

QString brovixClipboardFormat()
{
    return QStringLiteral("application/x-brovixdata");
}

bool clipboardHasBrovixData()
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(brovixClipboardFormat()))
        return false;
    // Anyone can offer a format of this name; only the exact mark counts.
    return data->data(brovixClipboardFormat()) == markBytes;
}

// Setting new data replaces the whole clipboard content, so the mark cannot be added in place: a
// fresh QMimeData gets the picture, if there is one, and then the mark. Text and other formats are
// not carried over. The clipboard takes ownership of the new object, so it is not deleted here.
void markClipboardAsBrovix()
{
    QClipboard *clipboard = QApplication::clipboard();
    const QMimeData *current = clipboard->mimeData(QClipboard::Clipboard);
    auto *data = new QMimeData;
    if (current && current->hasImage())
        data->setImageData(current->imageData());
    data->setData(brovixClipboardFormat(), markBytes);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

void WCanvas::onUndo()
{
    if (canvas)
        canvas->undo();
    updateActions();
}

void WCanvas::onRedo()
{
    if (canvas)
        canvas->redo();
    updateActions();
}

void WCanvas::onCopy()
{
    if (!canvas || !document)
        return;
    const bool selection = canvas->hasSelection();
    QPixmap picture;
    if (selection) {
        picture = canvas->renderSelection();
        canvas->copySelection();
    } else {
        picture = canvas->renderImage();
    }
    // Putting a picture on the clipboard drops any earlier mark, so the mark has to follow it.
    // Without a selection none is set, and clipboardHasBrovixData then answers false for this copy
    // of the whole drawing.
    QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
    if (selection)
        markClipboardAsBrovix();
}

void WCanvas::onCut()
{
    if (!canvas || !document || !canvas->hasSelection())
        return;
    // Drawn first, while the selected elements are still on the canvas.
    const QPixmap picture = canvas->renderSelection();
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setPixmap(picture, QClipboard::Clipboard);
    canvas->cutSelection();
    markClipboardAsBrovix();
}

void WCanvas::onPaste()
{
    if (canvas && document)
        canvas->paste();
}

void WCanvas::onSelectAll()
{
    if (canvas)
        canvas->selectAll();
    updateActions();
}

void WCanvas::onDeleteSelection()
{
    if (canvas)
        canvas->deleteSelectedElements();
}

void WCanvas::onDeleteAll()
{
    QMessageBox box;
    box.setText(tr("Delete all"));
    box.setIcon(QMessageBox::Warning);
    box.setInformativeText(tr("Are you sure you want to delete all elements on this brovix?"));
    box.setIconPixmap(QPixmap(QStringLiteral(":/assets/icon_48x48.png")));
    box.setWindowIcon(QIcon(QStringLiteral(":/assets/icon_48x48.png")));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    // exec() runs events until the box closes, so canvas is tested afterwards rather than before.
    if (box.exec() == QMessageBox::Ok && canvas)
        canvas->deleteAll();
    updateActions();
}

void WCanvas::updateActions()
{
    if (!canvas || !paintTools)
        return;
    paintTools->updateUndoRedo(canvas->canUndo(), canvas->canRedo());
}

void WCanvas::undoRedoState(bool &canUndo, bool &canRedo) const
{
    // Without a canvas both answers are false, so the caller's variables are set in either case.
    canUndo = canvas && canvas->canUndo();
    canRedo = canvas && canvas->canRedo();
}

void WCanvas::clearClipboard()
{
    // Empties the canvas's own store of elements; the system clipboard and its mark stay as they
    // are.
    if (canvas && canvas->elementClipboard())
        canvas->elementClipboard()->clear();
}
