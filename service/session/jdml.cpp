#include "service/session/jdml.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomImplementation>
#include <QTextCodec>
#include <QTextStream>

namespace {

// The service's public schema server.
const char kSchemaHost[] = "xml.jandrove.com";
const int kBase64LineLength = 80;

QString schemaUrl(const char *file)
{
    return QStringLiteral("http://") + QLatin1String(kSchemaHost) + QStringLiteral("/pub/") + QLatin1String(file);
}

QDomDocument newDocument(const QString &typeName, const char *dtd)
{
    QDomImplementation implementation;
    return QDomDocument(implementation.createDocumentType(typeName, QString(), schemaUrl(dtd)));
}

QDomDocument noteBody(const QString &mediaType, const QString &md5Hex)
{
    QDomDocument document = newDocument(QStringLiteral("jd-note"), "jdml2.dtd");
    QDomElement root = document.createElement(QStringLiteral("jd-note"));
    document.appendChild(root);
    QDomElement media = document.createElement(QStringLiteral("jd-media"));
    media.setAttribute(QStringLiteral("type"), mediaType);
    media.setAttribute(QStringLiteral("hash"), md5Hex);
    root.appendChild(media);
    return document;
}

QString wrappedBase64(const QByteArray &data)
{
    const QByteArray text = data.toBase64();
    QByteArray out;
    out.reserve(text.size() + text.size() / kBase64LineLength);
    for (int at = 0; at < text.size(); at += kBase64LineLength) {
        if (at > 0)
            out.append('\n');
        out.append(text.mid(at, kBase64LineLength));
    }
    return QString::fromLatin1(out);
}

bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString jdexDateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString xmlSafeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

void appendTextElement(QDomDocument &document, QDomElement &parent, const QString &name, const QString &text)
{
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

QByteArray buildNoteContent(bool isPng, const QString &md5Hex)
{
    const QDomDocument document
        = noteBody(isPng ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), md5Hex);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + document.toByteArray(1);
}

bool writeJdexExport(const JdexNoteData &note, QTextStream &out, const QString &fileName)
{
    const QString exportDate = jdexDateText(QDateTime::currentDateTimeUtc());
    QDomDocument document = newDocument(QStringLiteral("jd-export"), "jandrove-export2.dtd");
    QDomElement root = document.createElement(QStringLiteral("jd-export"));
    root.setAttribute(QStringLiteral("export-date"), exportDate);
    root.setAttribute(QStringLiteral("application"), QStringLiteral("Brovix"));
    root.setAttribute(QStringLiteral("version"), QStringLiteral("Brovix Win32 1.0"));
    document.appendChild(root);

    QDomElement noteElement = document.createElement(QStringLiteral("note"));
    root.appendChild(noteElement);
    appendTextElement(document, noteElement, QStringLiteral("title"), xmlSafeText(note.title));

    // The desktop application reads the body as a picture note whatever the
    // data's real format.
    const QString md5Hex
        = QString::fromLatin1(QCryptographicHash::hash(note.data, QCryptographicHash::Md5).toHex());
    QDomElement content = document.createElement(QStringLiteral("content"));
    content.appendChild(document.createCDATASection(noteBody(QStringLiteral("image/png"), md5Hex).toString(1)));
    noteElement.appendChild(content);

    const QString updated = jdexDateText(note.updated);
    appendTextElement(document, noteElement, QStringLiteral("created"), jdexDateText(note.created));
    appendTextElement(document, noteElement, QStringLiteral("updated"), updated);

    QDomElement attributes = document.createElement(QStringLiteral("note-attributes"));
    appendTextElement(document, attributes, QStringLiteral("source"), QStringLiteral("desktop.win32"));
    appendTextElement(document, attributes, QStringLiteral("source-application"), QStringLiteral("brovix.win32"));
    appendTextElement(document, attributes, QStringLiteral("content-class"), QStringLiteral("jandrove.brovix"));
    noteElement.appendChild(attributes);

    QDomElement resource = document.createElement(QStringLiteral("resource"));
    QDomElement data = document.createElement(QStringLiteral("data"));
    data.setAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
    data.appendChild(document.createTextNode(wrappedBase64(note.data)));
    resource.appendChild(data);
    appendTextElement(document, resource, QStringLiteral("mime"), QStringLiteral("image/png"));
    appendTextElement(document, resource, QStringLiteral("duration"), QStringLiteral("0"));
    appendTextElement(document, resource, QStringLiteral("width"), QString::number(double(note.width), 'g', 6));
    appendTextElement(document, resource, QStringLiteral("height"), QString::number(double(note.height), 'g', 6));
    QDomElement resourceAttributes = document.createElement(QStringLiteral("resource-attributes"));
    appendTextElement(document, resourceAttributes, QStringLiteral("timestamp"), updated);
    appendTextElement(document, resourceAttributes, QStringLiteral("file-name"), xmlSafeText(fileName));
    resource.appendChild(resourceAttributes);
    noteElement.appendChild(resource);

    out.setCodec(QTextCodec::codecForName("UTF-8"));
    document.save(out, 1);
    out.flush();
    return out.status() == QTextStream::Ok;
}
