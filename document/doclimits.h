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
// The text editor keeps no more characters than this, and no file holds more.
constexpr int maxTextLength = 256;
// The tree chunk's JSON text, checked before it is parsed.
constexpr int maxTreeBytes = 16 * 1024 * 1024;
// No picture reaches this far: a coordinate or length beyond it is damage.
constexpr double maxCoordinate = 1.0e6;
} // namespace DocumentLimits

class DElement;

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

// Null when the mark can be drawn, else the complaint: a mark larger than a
// picture may be, or one whose shadow takes the shadowed marks read so far
// (arrows, texts, stamps; their area in shadowedArea) past what a few whole
// pictures cost to draw.
const char* oversizedMarkComplaint(const DElement* element, double& shadowedArea);
