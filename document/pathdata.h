/*
 * Declares a path as a list of commands that can be read from SVG text, moved, scaled, drawn and
 * written back, together with functions that append single commands or whole shapes as path text.
 */
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

enum PathCommandType {
    pcQuad = 0,
    pcCubic = 1,
    pcMove = 2,
    pcLine = 3,
    pcClose = 4,
    pcArc = 5
};

// The type decides which points count: a move or line uses p1 as its target, a quad has its
// control point in p1 and its end in p2, and a cubic has its controls in p1 and p2 and its end in
// p3.
struct PathCommand
{
    int type = pcMove;
    QPointF p1;
    QPointF p2;
    QPointF p3;
    bool largeArc = false;
    bool sweep = false;
};

typedef QList<PathCommand> PathData;

QPainterPath parseSvgPath(const QString& text);
PathData parsePathData(const QString& text);
QPainterPath pathDataToPath(const PathData& data);
QString pathDataToString(const PathData& data);
PathData pathDataFromPoints(const QList<QPointF>& points);
void translatePathData(PathData& data, const QPointF& offset);
void scalePathData(PathData& data, double factor);
void rotatePathData(PathData& data);

void writeSvgPoint(QString& out, QPointF p);
void writeSvgMove(QString& out, QPointF p);
void writeSvgLine(QString& out, QPointF p);
void writeSvgCubic(QString& out, QPointF c1, QPointF c2, QPointF end);
void writeSvgQuad(QString& out, QPointF c, QPointF end);
void writeSvgClose(QString& out);
void writeSvgArcTo(QString& out, QPointF end, double r);
void writePointsPath(QString& out, const QList<QPointF>& points);
void writeRoundedRectPath(QString& out, double left, double top, double right, double bottom, double r);
void writeEllipsePath(QString& out, QPointF centre, double rx, double ry);
// p must hold the eleven outline points p0..p10 of an arrow.
void writeArrowPath(QString& out, const QList<QPointF>& p);
