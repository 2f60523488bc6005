#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>

// What one document may hold. Real documents stay far inside these bounds; a
// file past them is refused at once instead of taking minutes and gigabytes
// to load, draw and write back.
namespace DocumentLimits {
// Marks of every kind together.
constexpr int maxElements = 10000;
// Points (path commands) of one pen or highlighter stroke.
constexpr int maxStrokePoints = 20000;
// Points of all pen and highlighter strokes together: each point costs its
// share of every draw, and past this the document would freeze the program.
constexpr int maxDocumentStrokePoints = 10 * maxStrokePoints;
// Ink of all strokes together, their length times their width in square
// pixels: a stroke's draw costs in proportion, whatever its points.
constexpr double maxDocumentStrokeInk = 32.0 * 1024 * 1024;
// The text editor keeps no more characters than this, and no file holds more.
constexpr int maxTextLength = 256;
// The tree chunk's JSON text, checked before it is parsed.
constexpr int maxTreeBytes = 16 * 1024 * 1024;
// No picture reaches this far: a coordinate or length beyond it is damage.
constexpr double maxCoordinate = 1.0e6;
} // namespace DocumentLimits

class DElement;
class QPainterPath;

// The picture size a document of these bounds renders to, or an empty size
// when it cannot be rendered: not finite, less than a pixel, beyond the
// coordinate bound, or more pixels than a decoded picture may have.
QSize renderSizeFor(const QRectF& bounds);
// A frame read from a file: the empty 0 by 0 one (bounds come from the
// marks) or one that can be rendered.
bool isUsableFrame(const QRectF& frame);
// Both coordinates finite and within the coordinate bound.
bool isPlausiblePoint(const QPointF& point);
// Finite, and within the coordinate bound either way.
bool isPlausibleLength(double value);

// The length of the path's control polygon (never less than the path's own)
// times the line width.
double strokeInk(const QPainterPath& path, double lineWidth);

// Null when the mark can be drawn, else the complaint: a mark larger than a
// picture may be, or one whose shadow takes the shadowed marks read so far
// (arrows, texts, stamps; their area in shadowedArea) past what a few whole
// pictures cost to draw.
const char* oversizedMarkComplaint(const DElement* element, double& shadowedArea);
