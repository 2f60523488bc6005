#pragma once

#include <QLabel>
#include <QPointer>

#include "canvas/wcanvas.h"
#include "document/dbrovix.h"

class QMimeData;
class V9Image;

// The "Drag Me" tab that hangs under the main window and drags the
// document file out of the program.
class WDragBrovix : public QLabel
{
    Q_OBJECT
public:
    explicit WDragBrovix(QWidget *parent = nullptr);

    QString sizeText() const;
    // What a drag of the file at path carries: its local-file URL only,
    // handed over once the page's save under way (if any) is done.
    static QMimeData *mimeDataFor(const QString &path, WCanvas *page = nullptr);
    // The document's picture as the drag shows it: 150 pixels high, greyed.
    static QPixmap dragPixmap(const QPixmap &picture);
    // The size text of a document of these bounds: "(WxH)".
    static QString sizeTextFor(const QSizeF &size);
    // The file a drag would offer now: the current document file, only when
    // it exists and is not empty.
    static QString offeredFile();

signals:
    void dragStarting();
    void dragEnding();

public slots:
    void canvasWasShown(WCanvas *page, DBrovix *doc);
    void canvasWasHidden();
    void updateDocumentDimensions();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyMaskWithoutCompositor();

    QString tabText;
    QLabel *ruleLabel = nullptr;
    QWidget *content = nullptr;
    V9Image *backgroundImage = nullptr;
    // Either may go while the tab still hangs there.
    QPointer<WCanvas> m_page;
    QLabel *titleLabel = nullptr;
    QLabel *sizeLabel = nullptr;
    QPointer<DBrovix> m_document;
};
