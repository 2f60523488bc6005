#pragma once

#include <QLabel>

class DBrovix;
class QMimeData;
class V9Image;
class WCanvas;

// The "Drag Me" tab that hangs under the main window and drags the
// document file out of the program.
class WDragBrovix : public QLabel
{
    Q_OBJECT
public:
    explicit WDragBrovix(QWidget *parent = nullptr);

    QString sizeText() const;
    // What a drag of the file at path carries: its local-file URL only.
    static QMimeData *mimeDataFor(const QString &path);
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
    WCanvas *m_page = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *sizeLabel = nullptr;
    DBrovix *m_document = nullptr;
};
