#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QDomDocument;
class QDomElement;
class QTextStream;

// The note handed to the export writer; the caller sets every field.
struct JdexNoteData
{
    QString title;
    QByteArray data;     // the picture file (PNG or JPEG)
    QDateTime created;   // UTC
    QDateTime updated;   // UTC
    float width = 0;
    float height = 0;
};

// The JDML body of a note that holds only the attached picture, pointed at
// by the MD5 (32 lower-case hex digits) of the picture file.
QByteArray buildNoteContent(bool isPng, const QString &md5Hex);
// Writes one complete note as a JDEX export to the stream; false when the
// stream could not take it (an unwritable or full device).
bool writeJdexExport(const JdexNoteData &note, QTextStream &out, const QString &fileName);
void appendTextElement(QDomDocument &document, QDomElement &parent, const QString &name,
                       const QString &text);

// The export's date form, yyyyMMddTHHmmssZ, with no time-zone conversion.
QString jdexDateText(const QDateTime &time);
// The text without the characters that XML 1.0 cannot carry.
QString xmlSafeText(const QString &text);
