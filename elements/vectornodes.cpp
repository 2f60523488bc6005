// Reading of the "Vector" nodes of the document tree: pen strokes, shapes
// and arrows.
#include "document/dbrovix.h"
#include "document/doclimits.h"
#include "document/elementkinds.h"
#include "document/domvalues.h"
#include "elements/larrow.h"
#include "elements/lpen.h"
#include "elements/lshape.h"

#include <QDebug>

namespace {

// Reads the "vertices" of a polygon extension; false with the complaint
// stored when one is unusable.
bool readVertices(const QVariantMap& extension, QList<QPointF>& vertices)
{
    QVariantList list;
    if (!readDomList(extension, QStringLiteral("vertices"), list)) {
        setDomError("polygon element doesn't contain a vertices element");
        return false;
    }
    // Vertices are appended as they are read, so after a failure the list may be partly filled. An
    // empty list passes here; the caller decides what it means.
    for (const QVariant& entry : qAsConst(list)) {
        // toMap() on another type would just give an empty map, so the type is tested first.
        if (entry.type() != QVariant::Map) {
            setDomError("polygon element contains vertices list with non-point structure");
            return false;
        }
        QPointF p;
        if (!readPointFromMap(entry.toMap(), p) || !isPlausiblePoint(p)) {
            setDomError("polygon vertice structure contains malformed point object");
            return false;
        }
        vertices.append(p);
    }
    return true;
}

// A pen stroke from its path text; null with the complaint stored when it
// has more points than a stroke may have, takes the strokes read so far
// (their points in strokePoints, their ink in strokeInk) past the document's
// bounds, or has points beyond any picture.
LPen* readPenStroke(const QString& path, double lineWidth, const QColor& stroke, const QColor& fill,
                    int& strokePoints, double& strokeInk)
{
    const PathData data = parsePathData(path);
    if (data.size() > DocumentLimits::maxStrokePoints) {
        setDomError("pen stroke holds more points than a stroke may have");
        return nullptr;
    }
    // The total is raised before the test and is not lowered on failure; it belongs to the caller
    // and runs on from stroke to stroke.
    strokePoints += data.size();
    if (strokePoints > DocumentLimits::maxDocumentStrokePoints) {
        setDomError("the strokes together hold more points than a document may have");
        return nullptr;
    }
    // All three points are tested for each command, whatever kind of command it is.
    for (const PathCommand& c : data) {
        if (!isPlausiblePoint(c.p1) || !isPlausiblePoint(c.p2) || !isPlausiblePoint(c.p3)) {
            setDomError("pen stroke has a point beyond any picture");
            return nullptr;
        }
    }
    // Nothing is allocated before this point, so the returns above have nothing to free. The ink
    // can only be measured on the built path, which is why that bound comes last.
    LPen* pen = LPen::fromPathData(data, lineWidth, stroke, fill);
    // The parameter hides the function of the same name, hence the global qualifier.
    strokeInk += ::strokeInk(pen->path, lineWidth);
    if (strokeInk > DocumentLimits::maxDocumentStrokeInk) {
        // The pen has no other owner until it is returned, so it must be deleted here.
        delete pen;
        setDomError("the strokes together are larger than a document may draw");
        return nullptr;
    }
    return pen;
}

} // namespace

// A node without an extension is a pen stroke drawn from its path; otherwise the extension's type
// selects the element. False comes with a complaint stored and nothing appended. True usually
// means one element was added, but a polygon that yields no shape also returns true, so that
// reading goes on.
bool DBrovix::readVector(const QVariantMap& node)
{
    // The path is required of shapes and arrows too, although they are built from their extension
    // alone.
    if (!node.contains(QStringLiteral("path"))) {
        setDomError("vector element does not contain 'path' key");
        return false;
    }
    QString path;
    if (!readDomString(node, QStringLiteral("path"), path)) {
        setDomError("vector element contains an invalid 'path' key");
        return false;
    }
    double lineWidth = readDomDoubleOr(node, QStringLiteral("lineWidth"), 2.0);
    // An implausible width does not fail the node; it falls back to the same 2.0 as the default.
    if (!isPlausibleLength(lineWidth))
        lineWidth = 2.0;
    // QColor() is Qt's invalid colour, so the fallback passed for both colours is "no colour" and
    // not black.
    const QColor stroke = readDomColor(node, QStringLiteral("strokeColor"), QColor());
    const QColor fill = readDomColor(node, QStringLiteral("fillColor"), QColor());

    DElement* element = nullptr;
    if (!node.contains(QStringLiteral("extension"))) {
        // Both totals are members passed by reference, so the bounds cover the strokes of the
        // whole document and not just this node.
        element = readPenStroke(path, lineWidth, stroke, fill, m_strokePoints, m_strokeInk);
        if (!element)
            return false;
    } else {
        QVariantMap extension;
        if (!readDomMap(node, QStringLiteral("extension"), extension)) {
            setDomError("vector element contains an invalid extension");
            return false;
        }
        QString type;
        if (!readDomString(extension, QStringLiteral("type"), type)) {
            setDomError("vector element contains an extension without a 'type' key");
            return false;
        }
        // Type names are compared without regard to case, here and in the branches below.
        if (type.compare(QLatin1String("ellipse"), Qt::CaseInsensitive) == 0) {
            element = LShape::fromEllipseDom(extension, lineWidth, stroke, fill);
            // For an ellipse or a line, null means a bad description and fails the node, unlike
            // the polygon branches.
            if (!element) {
                setDomError("invalid ellipse vector element");
                return false;
            }
        } else if (type.compare(QLatin1String("line"), Qt::CaseInsensitive) == 0) {
            element = LShape::fromLineDom(extension, lineWidth, stroke);
            if (!element) {
                setDomError("invalid line vector element");
                return false;
            }
        } else if (type.compare(QLatin1String("arrow"), Qt::CaseInsensitive) == 0) {
            QPointF start, end;
            double size = 0;
            if (!readDomPoint(extension, QStringLiteral("startPoint"), start) || !isPlausiblePoint(start)) {
                setDomError("arrow has invalid or missing start point");
                return false;
            }
            if (!readDomPoint(extension, QStringLiteral("endPoint"), end) || !isPlausiblePoint(end)) {
                setDomError("arrow has invalid or missing end point");
                return false;
            }
            // The arrow size has no default: a missing or implausible one fails the node, where a
            // line width would be replaced.
            if (!readDomDouble(extension, QStringLiteral("toolArrowSize"), size) || !isPlausibleLength(size)) {
                setDomError("arror has invalid or missing size");
                return false;
            }
            // An arrow takes only the fill colour; the stroke colour and line width read above are
            // not used for it.
            element = new LArrow(start, end, size, fill);
        } else if (type.compare(QLatin1String("polygon"), Qt::CaseInsensitive) == 0) {
            QList<QPointF> vertices;
            if (!readVertices(extension, vertices))
                return false;
            // A polygon may carry an extension of its own. Only the inner type "Rectangle" leads
            // to the rectangle builders; without an inner extension, or with another type, the
            // polygon goes to fromFirstVertex.
            bool rectangle = false;
            QVariantMap inner;
            if (extension.contains(QStringLiteral("extension"))) {
                // An inner extension may be absent, but one that is present must be readable and
                // have a type.
                if (!readDomMap(extension, QStringLiteral("extension"), inner)) {
                    setDomError("polygon element contains an invalid 'extension' key");
                    return false;
                }
                QString innerType;
                if (!readDomString(inner, QStringLiteral("type"), innerType)) {
                    setDomError("polygon element contains an extension without a 'type' key");
                    return false;
                }
                rectangle = innerType.compare(QLatin1String("Rectangle"), Qt::CaseInsensitive) == 0;
            }
            if (!rectangle) {
                // An empty vertex list has no first vertex: nothing to build.
                element = LShape::fromFirstVertex(vertices, lineWidth, stroke, fill);
                // Null is no error here: the node is passed over without a complaint.
                if (!element)
                    return true;
            } else {
                if (vertices.size() != 4) {
                    setDomError("rectangle element contains other than four vertices");
                    return false;
                }
                double radius = 0;
                // The radius only chooses the builder and is not handed on: a missing, unreadable,
                // zero or negative one gives a plain rectangle, while 5 gives a rounded one.
                const bool rounded = readDomDouble(inner, QStringLiteral("cornerRadius"), radius) && radius > 0;
                element = rounded ? LShape::fromRoundedRectVertices(vertices, lineWidth, stroke, fill)
                                  : LShape::fromRectVertices(vertices, lineWidth, stroke, fill);
                if (!element)
                    return true;
            }
        } else {
            // An unknown type is not refused. Its path is drawn as a pen stroke, under the same
            // bounds as any other stroke.
            qDebug() << "Vector with unknown type '" << type << "' found in DOM.";
            element = readPenStroke(path, lineWidth, stroke, fill, m_strokePoints, m_strokeInk);
            if (!element)
                return false;
        }
    }
    // Each branch above has either returned or set the element, so it is not null here. Its
    // geometry is built before the list receives it.
    element->rebuildGeometry();
    elements.append(element);
    return true;
}

namespace {
// The document reads its vector nodes through its table of node readers.
const bool s_vectorReader = ElementKinds::addNodeReader("Vector", &DBrovix::readVector);
} // namespace
