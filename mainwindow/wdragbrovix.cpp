#include "mainwindow/wdragbrovix.h"

#include <QBitmap>
#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QUrl>
#include <QVBoxLayout>
#include <QX11Info>
#include <cmath>

#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "chrome/v9image.h"

namespace {

// The largest window and pixmap side the X server and the raster engine take.
const int maxDragWidth = 32767;

int roundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

bool compositorRunning()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QX11Info::isCompositingManagerRunning();
    return true;
}

// A file a drop may be handed: there, and not empty.
bool isOfferable(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

// The URL of a document file that may still be being written: whoever asks
// for it waits until the write is done, and gets nothing when it failed.
class FileOnceWritten : public QMimeData
{
public:
    FileOnceWritten(const QString &path_, WCanvas *page_) : path(path_), page(page_)
    {
        setUrls({ QUrl::fromLocalFile(path) });
    }

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override
    {
        if (page)
            page->waitForSave();
        if (!isOfferable(path))
            return QVariant();
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    QString path;
    QPointer<WCanvas> page;
};

}

WDragBrovix::WDragBrovix(QWidget *parent)
    : QLabel(parent, Qt::Tool | Qt::FramelessWindowHint)
    , tabText(tr("Drag Me"))
{
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    content = new QWidget(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(20, 0, 20, 0);
    content->setMinimumWidth(200);
    auto *icon = new QLabel(content);
    icon->setPixmap(QPixmap(QStringLiteral(":/assets/win7_img_icon_16x16.png")));
    icon->setMaximumHeight(18);
    titleLabel = new QLabel(tabText, content);
    titleLabel->setStyleSheet(QStringLiteral("font-family: Lucida Grande;font: bold 11px;color: #666666;"));
    sizeLabel = new QLabel(content);
    sizeLabel->setStyleSheet(QStringLiteral("font-family: Lucida Grande;font: 11px;color: #666666;"));
    row->addStretch(1);
    row->addWidget(icon);
    row->addSpacing(7);
    row->addWidget(titleLabel);
    row->addSpacing(5);
    row->addWidget(sizeLabel);
    row->addStretch(1);
    content->show();
    content->adjustSize();
    const int cw = content->width();

    backgroundImage = new V9Image(cw + 30, 30, QPixmap(QStringLiteral(":/assets/dragmetab_full.png")));
    backgroundImage->setParent(this);
    auto *stack = new QVBoxLayout(backgroundImage);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    ruleLabel = new QLabel(backgroundImage);
    ruleLabel->setMaximumHeight(1);
    ruleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack->addWidget(ruleLabel);
    content->setParent(backgroundImage);
    stack->addWidget(content);
    backgroundImage->show();

    resize(backgroundImage->size());

    QPixmap line(width(), 1);
    line.fill(Qt::transparent);
    {
        QPainter painter(&line);
        QPen pen(QColor(QStringLiteral("#BFBFBF")));
        pen.setCosmetic(true);
        pen.setStyle(Qt::CustomDashLine);
        pen.setDashPattern({2, 2});
        painter.setPen(pen);
        painter.drawLine(0, 0, width(), 0);
    }
    ruleLabel->setPixmap(line);

    applyMaskWithoutCompositor();
    hide();
}

void WDragBrovix::applyMaskWithoutCompositor()
{
    // Without a compositor the translucent corners would show black: cut the
    // window to the tab's opaque pixels instead.
    if (compositorRunning())
        return;
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    backgroundImage->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QBitmap mask = QBitmap::fromImage(image.createAlphaMask());
    setMask(mask);
}

QString WDragBrovix::sizeText() const
{
    return sizeLabel->text();
}

QString WDragBrovix::sizeTextFor(const QSizeF &size)
{
    return QStringLiteral("(%1x%2)").arg(roundHalfUp(size.width())).arg(roundHalfUp(size.height()));
}

void WDragBrovix::canvasWasShown(WCanvas *page, DBrovix *doc)
{
    m_page = page;
    m_document = doc;
    updateDocumentDimensions();
    show();
}

void WDragBrovix::canvasWasHidden()
{
    hide();
    m_page = nullptr;
}

void WDragBrovix::updateDocumentDimensions()
{
    if (!m_document)
        return;
    sizeLabel->setText(sizeTextFor(m_document->bounds.size()));
}

QMimeData *WDragBrovix::mimeDataFor(const QString &path, WCanvas *page)
{
    return new FileOnceWritten(path, page);
}

QPixmap WDragBrovix::dragPixmap(const QPixmap &picture)
{
    if (picture.isNull())
        return QPixmap();
    // A very thin picture would scale to no width at all, or to one wider
    // than any window and paint engine take: keep the width in that range.
    const int width = qBound(1, qRound(picture.width() * 150.0 / picture.height()), maxDragWidth);
    QPixmap shown = picture.scaled(width, 150, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&shown);
    painter.fillRect(shown.rect(), QColor(127, 127, 127, 127));
    return shown;
}

QString WDragBrovix::offeredFile()
{
    DFileDocument *fileDocument = DFileDocument::currentFileDocument();
    if (!fileDocument)
        return QString();
    const QString path = fileDocument->path();
    if (path.isEmpty())
        return QString();
    return isOfferable(path) ? path : QString();
}

void WDragBrovix::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;

    // The drag begins at once, while the file is written on a worker; the
    // target is handed its name only when it asks, on the drop, once the
    // file is there. A drag that names a missing or half-written file
    // would hand it nothing.
    QString path;
    if (m_page) {
        m_page->beginSaveNow();
        DFileDocument *saved = DFileDocument::currentFileDocument();
        if (m_page->isWritingDocument() && saved)
            path = saved->path();
    }
    if (path.isEmpty())
        path = offeredFile();
    if (path.isEmpty()) {
        event->accept();
        return;
    }

    auto *drag = new QDrag(this);
    drag->setMimeData(mimeDataFor(path, m_page));
    // The save leaves a small picture of the file for this; a record saved
    // otherwise is read back whole.
    DFileDocument *record = DFileDocument::currentFileDocument();
    QPixmap picture;
    if (record && !record->preview().isNull()) {
        picture = dragPixmap(QPixmap::fromImage(record->preview()));
    } else if (record) {
        const QPixmap *rendered = record->pixmap();
        picture = rendered ? dragPixmap(*rendered) : QPixmap();
    }
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() - 10));
    }

    emit dragStarting();
    hide();
    // Qt owns the drag from here: another program fetches the data only
    // after the drop, and Qt frees the drag once that program is done with
    // it. Deleting it here would hand that program an empty list.
    drag->exec(Qt::CopyAction);
    // A drag ends long after the file is written, unless it was cancelled
    // at once: the file is there and recorded when the drag is over.
    if (m_page)
        m_page->waitForSave();
    show();
    emit dragEnding();
    event->accept();
}

void WDragBrovix::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
}

void WDragBrovix::resizeEvent(QResizeEvent *)
{
}
