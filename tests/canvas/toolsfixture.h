/*
 * Builds a shown canvas page over a generated picture and turns scene positions into mouse events
 * on the view's viewport. The constructor fills page, doc, view and panel, which the helpers then
 * use without checks. Gestures are layered: drag and click are made of press, move and release,
 * which go through send, and send uses at to find the view point. The fixture owns the page and
 * the document and deletes both.
 */
#pragma once

#include "app/appsettings.h"
#include "canvas/bxcanvas.h"
#include "canvas/tools/itool.h"
#include "canvas/tools/ttext.h"
#include "canvas/wcanvas.h"
#include "document/aundostack.h"
#include "document/dbrovix.h"
#include "canvas/palette/vcolorpicker.h"
#include "canvas/palette/vpainttools.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <cmath>

// A canvas page showing one document, with helpers that send mouse events
// to the view at scene positions.
class CanvasFixture
{
public:
    explicit CanvasFixture(const QSize &picture = QSize(1600, 1200))
    {
        AppSettings::instance()->setFitToWindow(false);
        page = new WCanvas;
        page->resize(1000, 800);
        page->show();
        QPixmap pix(picture);
        pix.fill(QColor(230, 230, 230));
        {
            // The inner block ends the painter before the pixmap is handed to the document. The
            // squares are coloured by position: the one at x 40, y 100 gets (280 % 256, 300 % 256,
            // 140), which is (24, 44, 140).
            QPainter p(&pix);
            for (int y = 0; y < picture.height(); y += 10)
                for (int x = 0; x < picture.width(); x += 10)
                    p.fillRect(x, y, 5, 5, QColor((x * 7) % 256, (y * 3) % 256, (x + y) % 256));
        }
        doc = new DBrovix(nullptr, doGivenPicture, &pix);
        page->setDocument(doc);
        // Handles the events pending from show() and setDocument() before a test maps positions
        // through the view.
        QApplication::processEvents();
        view = page->canvasView();
        panel = page->paintToolsPanel();
    }
    ~CanvasFixture()
    {
        // The view lets go of the document while both still exist, and the page is deleted before
        // the document it showed.
        view->releaseDocument();
        doc->clearElements();
        delete page;
        delete doc;
    }

    void choose(ITool *tool) { page->onToolSelect(tool); }
    // The view point whose rounded scene position is the given point (the
    // view scale is 0.9999, so a plain mapping can land one unit off).
    QPoint at(const QPointF &scenePoint) const
    {
        const QPoint base = view->mapFromScene(scenePoint);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint c = base + QPoint(dx, dy);
                const QPointF s = view->mapToScene(c);
                // Scene x 100 accepts 99.5 up to, but not including, 100.5. A fractional
                // coordinate never matches, so pass whole numbers to avoid the warning and the
                // unadjusted point.
                if (std::floor(s.x() + 0.5) == scenePoint.x() && std::floor(s.y() + 0.5) == scenePoint.y())
                    return c;
            }
        qWarning("no exact view point for %f %f", scenePoint.x(), scenePoint.y());
        return base;
    }
    void send(QEvent::Type type, const QPointF &p, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Qt expects no single button for a move; the held ones are in buttons, which on release
        // no longer include the left one.
        QMouseEvent e(type, at(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      mods);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void press(const QPointF &p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, p, Qt::LeftButton, m);
    }
    void move(const QPointF &p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseMove, p, Qt::LeftButton, m);
    }
    void release(const QPointF &p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, p, Qt::NoButton, m);
    }
    void drag(const QPointF &from, const QList<QPointF> &through, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(from, m);
        for (const QPointF &p : through)
            move(p, m);
        // With no points to pass through, the release lands on the start, which makes the drag a
        // click.
        release(through.isEmpty() ? from : through.last(), m);
    }
    void click(const QPointF &p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(p, m);
        release(p, m);
    }
    // A new text placed with the text tool and typed into, still being typed.
    void typeNewText(const QPointF &at, const char *typed)
    {
        choose(panel->textTool());
        click(at);
        // Runs the event loop so that work queued by the click is done before the keys arrive.
        QTest::qWait(50);
        QTest::keyClicks(view->viewport(), typed);
        QTest::qWait(50);
    }
    int undoCount() const { return view->undoStackOfView()->undoCount(); }

    WCanvas *page = nullptr;
    DBrovix *doc = nullptr;
    BxCanvas *view = nullptr;
    VPaintTools *panel = nullptr;
};
