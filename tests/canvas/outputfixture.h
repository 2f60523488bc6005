#pragma once

// Shared by the canvas output tests: a canvas page showing a two-colour
// picture, and helpers for the modal dialogs that the commands open.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

#include "app/utils.h"
#include "canvas/bxcanvas.h"
#include "canvas/wcanvas.h"
#include "document/dbrovix.h"
#include "document/dfiledocument.h"
#include "elements/lshape.h"
#include "chrome/vmessagebox.h"
#include "tests/support/whenmodal.h"

// Left half red, right half blue.
inline QPixmap twoColourPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    p.fillRect(QRect(0, 0, size.width() / 2, size.height()), QColor(255, 0, 0));
    p.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), QColor(0, 0, 255));
    return picture;
}

struct CanvasPage {
    WCanvas page;
    DFileDocument *file = nullptr;
    DBrovix *doc = nullptr;

    explicit CanvasPage(const QSize &size = QSize(200, 100))
    {
        page.resize(900, 700);
        show(size);
    }
    // A new document from a picture of that size (the old one is left
    // alone: its file document still owns it).
    void show(const QSize &size)
    {
        file = new DFileDocument(twoColourPicture(size));
        doc = file->document();
        page.setDocument(doc);
    }
    BxCanvas *view() const { return page.canvasView(); }
    LShape *addRect(const QRectF &r, const QColor &colour = QColor(0, 160, 0))
    {
        auto *shape = new LShape(skRectangle, 4, colour, colour);
        shape->firstPoint = r.topLeft();
        shape->secondPoint = r.bottomRight();
        shape->rebuildGeometry();
        shape->addToScene(view()->graphicsScene());
        doc->addElement(shape);
        return shape;
    }
};

inline QStringList documentFiles()
{
    return QDir(dataFolderPath()).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name);
}

inline bool isRed(const QColor &c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; }
inline bool isBlue(const QColor &c) { return c.blue() > 200 && c.red() < 70 && c.green() < 70; }

// What a command-line tool (pdfinfo, pdftoppm) prints; empty when it does
// not finish.
inline QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Answers the next message box and keeps its text.
inline QString *expectMessage()
{
    auto *text = new QString;
    whenModal<VMessageBox>([text](VMessageBox *box) {
        *text = box->textLabel() ? box->textLabel()->text() : QString();
        box->reject();
    });
    return text;
}

// Writes beyond this many bytes fail, as on a full disk (root ignores
// read-only folders).
struct FileSizeLimit {
    rlimit old {};
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};
