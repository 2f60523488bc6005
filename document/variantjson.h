#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Lenient JSON reader and writer over QVariant. The exact output (spacing,
// key order, number format) is part of the document file format.
class VariantJson
{
public:
    // Nesting deeper than this is a syntax error (hostile files).
    static const int maxDepth = 256;

    static QVariant read(const QString& json, bool& success);
    static QByteArray write(const QVariant& value, bool& success);
};

QVariant parseJson(const QString& json);
QByteArray serializeJsonMap(const QVariantMap& map);
