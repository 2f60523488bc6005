// Under a real X server: the Tools menu's shortcuts choose each tool, a drag
// draws with it, and a picture of one of every mark is kept.
#include "app/appsettings.h"
#include "canvas/bxcanvas.h"
#include "canvas/tools/itool.h"
#include "canvas/tools/tstamp.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/dfiledocument.h"
#include "document/limage.h"
#include "mainwindow/mainwindow.h"
#include "canvas/palette/vcolorpicker.h"
#include "canvas/palette/vpainttools.h"
#include "canvas/palette/vstamppicker.h"

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <cmath>

// Qt Test runs the private slots in the order they are declared, and here they share one window,
// one view and one document. Marks drawn by one slot stay for the next, and the last slot takes
// its picture of them and then undoes them all, so a new drawing slot belongs before
// screenshotOfEveryMark.
class TestToolsMenu : public QObject
{
    Q_OBJECT
private:
    MainWindow *window = nullptr;
    BxCanvas *view = nullptr;
    // The picture as it was before the document got it; the last slot compares the background with
    // it after the undos.
    QImage opened;

    // Gives the viewport pixel for a scene point. mapFromScene gives whole pixels, so mapping back
    // can land on a neighbouring scene point; the 5 by 5 search looks for a pixel that rounds back
    // to exactly the point asked for.
    QPoint at(const QPointF &scene) const
    {
        const QPoint base = view->mapFromScene(scene);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPointF s = view->mapToScene(base + QPoint(dx, dy));
                // Halves round up, so 59.6 becomes 60 and 60.5 becomes 61. The exact comparison
                // can match only whole coordinates, which is why drag floors its steps before
                // sending them.
                if (std::floor(s.x() + 0.5) == scene.x() && std::floor(s.y() + 0.5) == scene.y())
                    return base + QPoint(dx, dy);
            }
        // With no exact match the plain mapping is the best there is, for example for a point with
        // a fraction.
        return base;
    }
    void send(QEvent::Type type, const QPointF &p, Qt::MouseButtons buttons)
    {
        // A move names no button of its own; the button held down is told by buttons alone.
        QMouseEvent e(type, at(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        // sendEvent delivers at once, so the view has handled the event when send returns.
        QApplication::sendEvent(view->viewport(), &e);
    }
    // Sends a press, 16 moves and a release. From (260, 220) to (400, 300) with wobble 25 the step
    // is (8.75, 5) and the first move goes to (268, 242). The wobble bends a freehand stroke; with
    // equal ends and no wobble the drag is a click in place.
    void drag(const QPointF &from, const QPointF &to, double wobble = 0.0)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        const QPointF step = (to - from) / 16.0;
        for (int i = 1; i <= 16; ++i) {
            const QPointF p = from + step * i + QPointF(0, wobble * std::sin(i * 0.8));
            send(QEvent::MouseMove, QPointF(std::floor(p.x()), std::floor(p.y())), Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    }
    void deselect()
    {
        // A click on empty canvas with the arrow tool clears the selection
        // (and ends any typing).
        view->selectAll();
        // With nothing to select no click is sent, so a drawing tool gets no stray press.
        if (view->hasSelection()) {
            send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
            send(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::NoButton);
        }
    }

private slots:
    void initTestCase()
    {
        AppSettings::instance()->setDoIntro(false);
        AppSettings::instance()->setFitToWindow(false);
        window = new MainWindow;
        window->resize(1280, 900);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPixmap picture(900, 600);
        picture.fill(QColor(246, 244, 238));
        {
            // The inner block ends the painter before the pixmap is read below.
            QPainter p(&picture);
            p.setPen(QColor(200, 200, 200));
            for (int x = 0; x < 900; x += 30)
                p.drawLine(x, 0, x, 600);
            for (int y = 0; y < 600; y += 30)
                p.drawLine(0, y, 900, y);
            // pixelateShortcut drags inside this box, from (630, 430) to (850, 520). The white
            // text gives it edges to change; a flat colour could come out of pixelating just as it
            // went in.
            p.fillRect(620, 380, 240, 180, QColor(90, 140, 200));
            p.setPen(Qt::white);
            QFont f = p.font();
            f.setPixelSize(28);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(620, 380, 240, 180), Qt::AlignCenter | Qt::TextWordWrap, "Account 1234 5678");
        }
        opened = picture.toImage();
        window->onShowCanvas(new DFileDocument(picture));
        // Runs the event loop until both the canvas and its document are there. The order of the
        // test matters, as canvas() may still be null, and view is taken only afterwards.
        QTRY_VERIFY(window->canvas() && window->canvas()->canvasView()->currentDocumentOfView());
        view = window->canvas()->canvasView();
        QTest::qWait(100);
    }
    void cleanupTestCase()
    {
        // The window is left to the process end: its own teardown is tested
        // with the main window.
        window->hide();
    }

    // The drags lie apart from each other, so none begins on a mark that an earlier row has drawn.
    void shortcutsChooseAndDraw_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::newRow("arrow") << int(Qt::Key_A) << "arrow" << int(ekArrow) << QPointF(60, 60) << QPointF(200, 140);
        QTest::newRow("rect") << int(Qt::Key_R) << "rect" << int(ekRectangle) << QPointF(250, 50) << QPointF(380, 140);
        QTest::newRow("rrect") << int(Qt::Key_U) << "rrect" << int(ekRoundedRectangle) << QPointF(420, 50)
                               << QPointF(560, 140);
        QTest::newRow("ellipse") << int(Qt::Key_O) << "ellipse" << int(ekEllipse) << QPointF(600, 50)
                                 << QPointF(760, 150);
        QTest::newRow("line") << int(Qt::Key_L) << "line" << int(ekLine) << QPointF(60, 200) << QPointF(220, 300);
        // The marker and the highlighter both make an ekPen element, so only the tool name tells
        // these two rows apart.
        QTest::newRow("marker") << int(Qt::Key_M) << "marker" << int(ekPen) << QPointF(260, 220)
                                << QPointF(400, 300);
        QTest::newRow("highlighter") << int(Qt::Key_H) << "highlighter" << int(ekPen) << QPointF(440, 240)
                                     << QPointF(600, 250);
        // Both ends are the same point: a click places the text.
        QTest::newRow("text") << int(Qt::Key_T) << "text" << int(ekText) << QPointF(80, 380) << QPointF(80, 380);
    }
    void shortcutsChooseAndDraw()
    {
        QFETCH(int, key);
        QFETCH(QString, tool);
        QFETCH(int, kind);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        deselect();
        window->activateWindow();
        // The key goes to the window, not to the view, since the shortcut belongs to the menu. The
        // window is activated first because a window shortcut needs an active window.
        QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(view->tool());
        QCOMPARE(view->tool()->name(), tool);
        // The panel and the view must hold the same tool object, not just tools of the same name.
        QCOMPARE(window->canvas()->paintToolsPanel()->currentTool(), view->tool());
        DBrovix *doc = view->currentDocumentOfView();
        const int before = doc->elements.size();
        drag(from, to, kind == ekPen ? 25.0 : 0.0);
        QCOMPARE(doc->elements.size(), before + 1);
        QCOMPARE(doc->elements.last()->kind, kind);
        if (tool == "text") {
            // The text just placed takes the keys straight away. It stays open until deselect in
            // the next slot ends the typing.
            QTest::keyClicks(view, "Every mark");
            QApplication::processEvents();
        }
    }

    void pixelateShortcut()
    {
        deselect();
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(view->tool() && view->tool()->name() == "pixelate");
        DBrovix *doc = view->currentDocumentOfView();
        const int before = doc->elements.size();
        // Pixelating changes the background's own pixmap and adds no element, so the test compares
        // pixels and expects the same element count.
        const QImage original = doc->background()->pixmap.toImage();
        drag(QPointF(630, 430), QPointF(850, 520));
        QCOMPARE(doc->elements.size(), before);
        QVERIFY(doc->background()->pixmap.toImage() != original);
    }

    void stampsFromThePicker()
    {
        deselect();
        VPaintTools *panel = window->canvas()->paintToolsPanel();
        panel->stampPicker()->button()->click();
        ITool *approved = nullptr;
        for (ITool *t : panel->stampPicker()->tools())
            if (t->name() == "stamp_approved")
                approved = t;
        // Stops here if no stamp has that name, before the pointer is used.
        QVERIFY(approved);
        QVERIFY(panel->stampPicker()->isPopoutVisible());
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("BROVIX_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        window->grab().save(dir + "/tools_stamp_popout.png");
        approved->button()->click();
        QVERIFY(!panel->stampPicker()->isPopoutVisible());
        // The popout must be closed right after the click, while the tool change is given time to
        // arrive.
        QTRY_COMPARE(view->tool(), approved);
        DBrovix *doc = view->currentDocumentOfView();
        const int before = doc->elements.size();
        drag(QPointF(360, 470), QPointF(480, 470));
        QCOMPARE(doc->elements.size(), before + 1);
        QCOMPARE(doc->elements.last()->kind, int(ekStamp));
    }

    void colourPickerPopout()
    {
        VColorPicker *colors = window->canvas()->paintToolsPanel()->colorPicker();
        colors->button()->click();
        QVERIFY(colors->isPopoutVisible());
        const QString dir = qEnvironmentVariable("BROVIX_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        QApplication::processEvents();
        window->grab().save(dir + "/tools_color_popout.png");
        colors->showColorWheel();
        QTRY_VERIFY(colors->advancedWheelArea()->isVisible());
        QTest::qWait(50);
        window->grab().save(dir + "/tools_color_wheel.png");
        colors->hideColorWheel();
        IPicker::hideAllPopouts();
        QVERIFY(!colors->isPopoutVisible());
    }

    void screenshotOfEveryMark()
    {
        deselect();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        const QPixmap picture = view->renderImage();
        QVERIFY(!picture.isNull());
        const QString dir = qEnvironmentVariable("BROVIX_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        QVERIFY(picture.save(dir + "/tools_every_mark.png"));
        QVERIFY(window->grab().save(dir + "/tools_every_mark_window.png"));
        // Undo walks every step back to the opened picture.
        DBrovix *doc = view->currentDocumentOfView();
        const int marks = doc->elements.size();
        int steps = 0;
        // The limit of 100 ends the loop even if canUndo stays true. The steps counted here are
        // the number of redos below.
        while (view->canUndo() && steps < 100) {
            view->undo();
            ++steps;
        }
        // Only the element that was there before the drawing is left.
        QCOMPARE(doc->elements.size(), 1);
        // QImage takes images of different formats as unequal, so both sides are brought to one
        // format first.
        QCOMPARE(doc->background()->pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                 opened.convertToFormat(QImage::Format_RGB32));
        // And redo brings every step back.
        for (int i = 0; i < steps; ++i)
            view->redo();
        QCOMPARE(doc->elements.size(), marks);
        // The pixelated area adds no element, so the count above can't show that its step came
        // back; the pixels can.
        QVERIFY(doc->background()->pixmap.toImage().convertToFormat(QImage::Format_RGB32)
                != opened.convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestToolsMenu)
#include "tst_canvas_tools_menu.moc"
