#pragma once

#include "document/dhost.h"

class NNote;

// What the document reaches of the service session: the note client, the
// note markup and export writers, the session's addresses and token, and
// the usage sessions. The program's window host builds on it.
class ServiceDocumentHost : public DocumentHost
{
public:
    ServiceDocumentHost();

    QString clientName() const override;
    void recordSession() override;
    QByteArray buildNoteContent(bool png, const QString& md5Hex) override;
    void createNote(DBrovix* document, const QString& title, const QByteArray& body, const QByteArray& data,
                    const QByteArray& hash, bool png, int shareMethod) override;
    void updateNote(DBrovix* document, const QString& title, const QString& noteGuid, const QByteArray& body,
                    const QByteArray& data, const QByteArray& hash, bool png, int shareMethod) override;
    void shareNote(DBrovix* document, const QString& noteGuid) override;
    QString serviceHost() const override;
    QString noteStoreUrl() const override;
    QString authToken() const override;
    QString shardId() const override;
    bool writeJdexExport(const DocumentExport& note, QTextStream& out) override;

    // The one note client, handed to the session coordinator when it is made.
    static NNote* noteClient();
};
