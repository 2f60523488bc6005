/*
 * Replays one kind of property change on a list of elements, forwards in redo and backwards in
 * undo. A setter stores the type and its values, and both methods switch on that type. Moves,
 * rotations, handles and geometry are reversed by negating or swapping the stored values, while
 * colours and thicknesses need a saved value per element. The constructors change no element and
 * own none.
 */
#include "document/actedit.h"

#include "document/dbrovix.h"
#include "document/delement.h"
#include "document/delementtext.h"

#include <QDebug>

ActEdit::ActEdit(const QList<DElement*>& elements) : elements(elements)
{
}

ActEdit::ActEdit(DElement* element)
{
    elements.append(element);
}

ActEdit::~ActEdit() = default;

// Shares oldText and newText with setTextEdit, so one action cannot carry both changes.
void ActEdit::setStampFrame(const QString& oldId, const QString& newId)
{
    type = atStampFrame;
    oldText = oldId;
    newText = newId;
}

// Does not set the type: it adds angles to an action that setStampFrame has made a frame change.
void ActEdit::setStampFrameAngles(double oldAngle, double newAngle)
{
    frameAngles = true;
    this->oldAngle = oldAngle;
    this->newAngle = newAngle;
}

void ActEdit::setMove(const QPointF& offset)
{
    type = atMove;
    this->offset = offset;
}

void ActEdit::setGeometry(const QRectF& oldRect, const QRectF& newRect)
{
    type = atGeometry;
    this->oldRect = oldRect;
    this->newRect = newRect;
}

void ActEdit::setRotate(float degrees)
{
    type = atRotate;
    rotationAmount = degrees;
}

void ActEdit::setTextEdit(const QString& oldText, const QString& newText)
{
    type = atTextEdit;
    this->oldText = oldText;
    this->newText = newText;
}

// Call this before the elements change, since it reads their present class and width as the old
// ones. The saved lists run parallel to elements, entry for entry.
void ActEdit::setThickness(int newClass)
{
    type = atThickness;
    newThicknessClass = newClass;
    oldThicknessClasses.clear();
    oldLineWidths.clear();
    for (DElement* e : qAsConst(elements)) {
        oldThicknessClasses.append(e->thicknessClass);
        oldLineWidths.append(e->lineWidth);
    }
}

// Reads the old colours from the elements, so it too must come before the new colour is applied.
void ActEdit::setColor(const QColor& newColor)
{
    type = atColor;
    this->newColor = newColor;
    oldColors.clear();
    for (DElement* e : qAsConst(elements))
        oldColors.append(e->pickedColor.rgba());
}

void ActEdit::setHandles(int handle, QPointF delta)
{
    type = atHandle;
    this->handle = handle;
    offset = delta;
}

void ActEdit::setPixmap(const QPixmap& oldPixmap, const QPixmap& newPixmap)
{
    type = atPixmap;
    this->oldPixmap = oldPixmap;
    this->newPixmap = newPixmap;
}

QString ActEdit::name() const
{
    return QStringLiteral("Edit");
}

void ActEdit::redo(DBrovix* document, QGraphicsScene* scene)
{
    Q_UNUSED(scene);
    switch (type) {
    case atStampFrame:
        if (!elements.isEmpty()) {
            // The angle is written before the frame is set, here and in undo, and just for an
            // action that recorded angles.
            if (frameAngles)
                elements.first()->rotation = newAngle;
            setStampFrameElement(elements.first(), newText);
        }
        break;
    case atMove:
        for (DElement* e : qAsConst(elements))
            e->translate(offset);
        break;
    case atGeometry:
        for (DElement* e : qAsConst(elements))
            e->fitToDocument(oldRect, newRect);
        break;
    case atRotate:
        for (DElement* e : qAsConst(elements))
            e->rotateBy(rotationAmount);
        break;
    case atTextEdit:
        if (!elements.isEmpty())
            setElementText(elements.first(), newText);
        break;
    case atThickness:
        // The old values are taken again on each redo, so undo returns to what the elements had
        // just before this step. Clearing first keeps the lists in step with elements.
        oldThicknessClasses.clear();
        oldLineWidths.clear();
        for (DElement* e : qAsConst(elements)) {
            oldThicknessClasses.append(e->thicknessClass);
            oldLineWidths.append(e->lineWidth);
            e->setThickness(newThicknessClass);
        }
        break;
    case atColor:
        oldColors.clear();
        for (DElement* e : qAsConst(elements)) {
            const QColor old = e->pickedColor;
            oldColors.append(old.rgba());
            // Each element keeps its own alpha (a highlighter its
            // translucency), as the change that this action recorded did.
            QColor c = newColor;
            // An old colour with alpha 128 keeps 128. A pen whose picked colour is opaque takes
            // its stroke's alpha instead, so a stroke alpha of 100 gives 100; an invalid old
            // colour counts as 255.
            int alpha = old.isValid() ? old.alpha() : 255;
            if (alpha == 255 && e->kind == ekPen && e->strokeColor.isValid())
                alpha = e->strokeColor.alpha();
            c.setAlpha(alpha);
            e->setColor(c);
        }
        break;
    case atHandle:
        for (DElement* e : qAsConst(elements))
            e->moveHandle(handle, offset);
        break;
    case atPixmap:
        for (DElement* e : qAsConst(elements))
            e->setPixmap(newPixmap);
        // The document's background takes the new picture as well, if there is a document and it
        // has one.
        if (document && document->hasBackground())
            document->setBackgroundPixmap(newPixmap);
        break;
    default:
        // Reached when no setter was called, as the type is then still -1; nothing is changed.
        qDebug() << "Unknown action type.";
        break;
    }
}

void ActEdit::undo(DBrovix* document, QGraphicsScene* scene)
{
    Q_UNUSED(scene);
    switch (type) {
    case atStampFrame:
        if (!elements.isEmpty()) {
            if (frameAngles)
                elements.first()->rotation = oldAngle;
            setStampFrameElement(elements.first(), oldText);
        }
        break;
    case atMove:
        for (DElement* e : qAsConst(elements))
            e->translate(-offset);
        break;
    case atGeometry:
        // The same fit with the rectangles swapped maps the elements back from the new frame to
        // the old one.
        for (DElement* e : qAsConst(elements))
            e->fitToDocument(newRect, oldRect);
        break;
    case atRotate:
        for (DElement* e : qAsConst(elements))
            e->rotateBy(-rotationAmount);
        break;
    case atTextEdit:
        if (!elements.isEmpty())
            setElementText(elements.first(), oldText);
        break;
    case atThickness:
        for (int i = 0; i < elements.size() && i < oldThicknessClasses.size(); ++i) {
            DElement* e = elements.at(i);
            e->setThickness(oldThicknessClasses.at(i));
            // The class goes back first and the width second, because the class brings a width of
            // its own. An element of class width 4 that had been scaled to 6 gets 6 back, and its
            // geometry is rebuilt to match; equal widths skip the rebuild.
            if (i < oldLineWidths.size() && e->lineWidth != oldLineWidths.at(i)) {
                e->lineWidth = oldLineWidths.at(i);
                e->rebuildGeometry();
            }
        }
        break;
    case atColor:
        // The extra bound stops at the shorter list, so an element without a saved colour is left
        // as it is. fromRgba brings back the alpha too.
        for (int i = 0; i < elements.size() && i < oldColors.size(); ++i)
            elements.at(i)->setColor(QColor::fromRgba(oldColors.at(i)));
        break;
    case atHandle:
        for (DElement* e : qAsConst(elements))
            e->moveHandle(handle, -offset);
        break;
    case atPixmap:
        for (DElement* e : qAsConst(elements))
            e->setPixmap(oldPixmap);
        if (document && document->hasBackground())
            document->setBackgroundPixmap(oldPixmap);
        break;
    default:
        qWarning() << "Unknown action type.";
        break;
    }
}
