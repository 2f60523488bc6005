#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStringList>

class QPainter;

// At most this many pictures go into one collage; later ones are ignored.
constexpr int kCollageMaxPictures = 4;

// The largest rectangle of the given aspect (width / height) centred in a
// picture of that size, worked in single precision.
QRectF centreCropRect(const QSize& picture, float aspect);

// Draws the source part of the picture scaled into the target.
void drawPictureInto(QPainter& painter, const QPixmap& picture, const QRectF& source,
                     const QRect& target);

// Joins the first two to four pictures into one picture of equal cells. One
// picture comes back as it is; none, or a result without area, is null.
QPixmap composeCollage(const QList<QPixmap>& pictures);

// Reads the files in order, passing over those that do not load, until
// `limit` pictures have loaded.
QList<QPixmap> loadPictures(const QStringList& paths, int limit = kCollageMaxPictures);
