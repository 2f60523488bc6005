/*
 * Gives the document tests a host that records what it is asked, a drawn picture, and helpers that
 * fill a document with marks and turn them into text. A RecordingHost installs itself on
 * construction; later calls land in its lists and fields, where a test reads them. The marks are
 * allocated with new and put in the document's element list. Comparing the descriptions of two
 * documents shows whether a save and a read kept the kinds, order and places of the marks.
 */
#pragma once

#include "document/dbrovix.h"
#include "document/dhost.h"
#include "document/delement.h"
#include "elements/larrow.h"
#include "document/limage.h"
#include "elements/lpen.h"
#include "elements/lshape.h"
#include "elements/lstamp.h"
#include "elements/ltext.h"

#include <QPainter>
#include <QPixmap>
#include <QStringList>

// Records what the document asks of the window and the service.
class RecordingHost : public DocumentHost
{
public:
    RecordingHost() { install(this); }
    ~RecordingHost() override
    {
        // Both the installed host and the shown view size are set through static calls, so they
        // would outlive this object and reach the next test if they were not reset here.
        install(nullptr);
        DBrovix::setShownViewSize(QSizeF());
    }

    // The shown view's size, as the view pushes it.
    struct ShownView
    {
        // Nothing is stored here: an assignment such as host->view = QSizeF(400, 300) goes
        // straight to the static setter.
        ShownView& operator=(const QSizeF& size)
        {
            DBrovix::setShownViewSize(size);
            return *this;
        }
    };
    void showMessage(const QString& text) override { messages << text; }
    void showSavingCallout(int method) override { callouts << method; }
    void updateSavingCallout(bool success) override { results << success; }
    void createNote(DBrovix* d, const QString& title, const QByteArray&, const QByteArray& data,
                    const QByteArray& hash, bool png, int) override
    {
        asked = d;
        lastTitle = title;
        lastData = data;
        lastHash = hash;
        lastPng = png;
    }
    QString noteStoreUrl() const override { return "https://host.example/shard/s1/notestore"; }
    QString authToken() const override { return "S=s1:SECRET"; }
    QString serviceHost() const override { return "host.example"; }
    QString shardId() const override { return "s1"; }
    void openUrl(const QUrl& url) override { opened << url; }

    ShownView view;
    QStringList messages;
    QList<int> callouts;
    QList<bool> results;
    QList<QUrl> opened;
    DBrovix* asked = nullptr;
    QString lastTitle;
    QByteArray lastData;
    QByteArray lastHash;
    bool lastPng = false;
};

// A picture like a screenshot: flat areas and sharp edges.
inline QPixmap screenshotLike(int w = 200, int h = 150)
{
    QPixmap p(w, h);
    // A new QPixmap has undefined contents, so it is filled before anything is drawn on it.
    p.fill(QColor(240, 240, 240));
    QPainter painter(&p);
    painter.fillRect(QRect(0, 0, w, 20), QColor(30, 60, 120));
    painter.fillRect(QRect(10, 30, w / 2, h / 3), Qt::white);
    painter.setPen(Qt::black);
    painter.drawLine(0, h - 1, w - 1, 0);
    painter.drawText(QRect(12, 32, w / 2, 20), "File Edit View");
    return p;
}

// The points are set after construction, so the geometry has to be rebuilt before the shape is
// used. The points may come in either order: addEveryKind passes (110, 70) before (10, 20). The
// caller receives a raw pointer.
inline LShape* makeShape(int shapeKind, QPointF a, QPointF b, QColor stroke = Qt::red, QColor fill = QColor())
{
    auto* s = new LShape(shapeKind, 8, stroke, fill);
    s->firstPoint = a;
    s->secondPoint = b;
    s->rebuildGeometry();
    return s;
}

// One element of every kind that the file keeps, in the file's layer order.
inline void addEveryKind(DBrovix& doc)
{
    doc.elements << new LArrow(QPointF(10, 10), QPointF(120, 60), 16, QColor(255, 0, 0));
    doc.elements << makeShape(skRectangle, QPointF(110, 70), QPointF(10, 20));
    doc.elements << makeShape(skRoundedRectangle, QPointF(20, 20), QPointF(180, 120), QColor(25, 119, 255));
    doc.elements << makeShape(skEllipse, QPointF(100, 100), QPointF(40, 60));
    doc.elements << makeShape(skLine, QPointF(5, 140), QPointF(190, 5));
    doc.elements << new LPen(QList<QPointF>{{1, 1}, {5, 8}, {9, 12}, {20, 30}, {40, 35}, {60, 30}, {80, 10}}, 8,
                             QColor(255, 247, 0, 128), QColor(), 2);
    doc.elements.last()->rebuildGeometry();
    doc.elements << new LText("Hello \"world\"\nline two", QColor(0, 232, 0), 24, QPointF(30, 40));
    LStamp* stamp = LStamp::create(3, QRectF(50, 50, 100, 100), 45, QString(), 0);
    stamp->setLabel("Looks good", 1);
    doc.elements << stamp;
    doc.elements << LStamp::createWithoutTail(1, QRectF(120, 20, 60, 60), QString(), 0);
}

inline QStringList describeElements(const DBrovix& doc)
{
    QStringList out;
    for (DElement* e : doc.elements) {
        const QRectF r = e->boundingRect();
        out << QString("%1:%2 %3,%4 %5x%6")
                   .arg(e->metaObject()->className())
                   .arg(e->kind)
                   .arg(r.x(), 0, 'f', 2)
                   .arg(r.y(), 0, 'f', 2)
                   .arg(r.width(), 0, 'f', 2)
                   .arg(r.height(), 0, 'f', 2);
    }
    return out;
}
