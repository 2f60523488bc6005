/*
 * Lets node code store and fetch typed values in a QVariantMap without handling variants itself.
 * The put functions write under a key, the bool readers tell whether a usable value was found, and
 * the Or forms always yield a value.
 */
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Compound values of the document tree (point, size, rectangle, colour,
// layer) and typed getters with the tolerances the node readers rely on.

QVariant makeDomPoint(const QPointF& point);
// Like the other put functions, replaces whatever the key already holds.
void putDomPoint(QVariantMap& map, const QString& key, const QPointF& point);
QVariant makeDomSize(const QSizeF& size);
void putDomSize(QVariantMap& map, const QString& key, const QSizeF& size);
void putDomRect(QVariantMap& map, const QString& key, const QRectF& rect);
void putDomColor(QVariantMap& map, const QString& key, const QColor& color);
void makeDomLayer(QVariantList& list, const QVariantList& children, const QString& layerId);

bool readDomDouble(const QVariantMap& map, const QString& key, double& out);
// Sets out to 0 on failure, whereas readDomDouble leaves it unchanged.
bool readDomInt(const QVariantMap& map, const QString& key, int& out);
bool readDomString(const QVariantMap& map, const QString& key, QString& out);
bool readDomList(const QVariantMap& map, const QString& key, QVariantList& out);
bool readDomMap(const QVariantMap& map, const QString& key, QVariantMap& out);
bool readDomPoint(const QVariantMap& map, const QString& key, QPointF& out);
bool readDomRect(const QVariantMap& map, const QString& key, QRectF& out);
// May write out even when it returns false, so check the result before using the point.
bool readPointFromMap(const QVariantMap& map, QPointF& out);

int readDomIntOr(const QVariantMap& map, const QString& key, int defaultValue);
double readDomDoubleOr(const QVariantMap& map, const QString& key, double defaultValue);
// Falls back to defaultColor as a whole, not channel by channel.
QColor readDomColor(const QVariantMap& map, const QString& key, const QColor& defaultColor);
