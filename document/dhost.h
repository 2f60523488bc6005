#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>

class DBrovix;
class QTextStream;

// One note as the export writer takes it.
struct DocumentExport
{
    QString title;
    QByteArray data;   // the document file
    QDateTime created; // UTC
    QDateTime updated; // UTC
    QSizeF size;       // the document's bounds
    QString fileName;  // "brovix.png" or "brovix.jpg"
};

// What the document needs of the main window and the service session. The
// program installs its own host at start-up; the default one stands alone
// (no window, no service), which is what tests and tools get.
class DocumentHost
{
public:
    virtual ~DocumentHost();

    static DocumentHost* instance();
    // Takes no ownership; null puts the default host back.
    static void install(DocumentHost* host);

    // The program's version, as the window shows it.
    virtual QString versionString() const;
    // clientName of the service session.
    virtual QString clientName() const;
    virtual void recordSession();
    // Modal message over the main window (VMessageBox::showMessage).
    virtual void showMessage(const QString& text);
    virtual void showSavingCallout(int shareMethod);
    virtual void updateSavingCallout(bool success);

    // Note service. The host reports the result to the document that asked,
    // and only to it, through DBrovix::onNoteCreated / onNoteUpdated.
    virtual QByteArray buildNoteContent(bool png, const QString& md5Hex);
    virtual void createNote(DBrovix* document, const QString& title, const QByteArray& body,
                            const QByteArray& data, const QByteArray& hash, bool png, int shareMethod);
    virtual void updateNote(DBrovix* document, const QString& title, const QString& noteGuid,
                            const QByteArray& body, const QByteArray& data, const QByteArray& hash,
                            bool png, int shareMethod);
    virtual void shareNote(DBrovix* document, const QString& noteGuid);
    virtual QString serviceHost() const;
    virtual QString noteStoreUrl() const;
    virtual QString authToken() const;
    virtual QString shardId() const;
    virtual void openUrl(const QUrl& url);
    // Writes the note as an export for the desktop note application; false
    // when it could not be written.
    virtual bool writeJdexExport(const DocumentExport& note, QTextStream& out);
};
