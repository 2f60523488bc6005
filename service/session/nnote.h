#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslError>
#include <QString>

#include "service/api/note_types.h"
#include "service/session/inoteclient.h"
#include "service/session/serviceenums.h"

#include "service/api/sync_types.h"

class NRequest;

namespace jandrove::juma {
class NoteStoreClient;
}

// The note client: creates and updates the note that carries a document's
// picture, fetches its share key (the public link goes to the clipboard)
// and carries the usage sessions while a user is logged in. One call runs at
// a time, each on a new TLS connection to the service host; a result is
// reported, by the signals below, for the document that asked for it only.
class NNote : public INoteClient
{
    Q_OBJECT
public:
    enum CallType { call_none = -1, call_sync = 0, call_createNote = 1, call_updateNote = 2, call_shareNote = 3 };

    // What one call carries; a request waiting for a running sync keeps its
    // own copy.
    struct Request
    {
        CallType type = call_none;
        QPointer<QObject> document;
        QString titleOrGuid;
        QByteArray content;
        QByteArray imageData;
        QByteArray imageHash;
        QByteArray noteGuid;
        bool isPng = false;
        int shareMethod = -1;
        int sessions = 0;
    };

    // A note reply holds at most what the call sent (the picture comes back
    // only if the service echoes it) and what the service adds to a note;
    // a share key or a sync state is small. Past its cap a reply fails the
    // call, and its records may take no more than the cap and this much.
    static constexpr int kReplySlackBytes = 256 * 1024;
    static constexpr int kRecordBudgetBytes = 1024 * 1024;
    static int replyCapFor(const Request &request);

    // Every note store request fails with status 1 after this long.
    static constexpr int requestTimeoutMs = 60000;
    // Tests of a hung note store wait less; 0 restores the time above.
    static void setRequestTimeoutForTesting(int ms);
    static int requestTimeout();

    // Created on first use; the session coordinator owns it from then on.
    static NNote *instance();
    static bool exists();
    ~NNote() override;

    void createNote(QObject *document, const QString &title, const QByteArray &content, const QByteArray &data,
                    const QByteArray &hash, bool isPng, int method);
    void updateNote(QObject *document, const QString &title, const QString &guid, const QByteArray &content,
                    const QByteArray &data, const QByteArray &hash, bool isPng, int method);
    void shareNote(QObject *document, const QString &guid);
    void syncWithMetrics(int sessions) override;

    CallType callType() const { return m_current.type; }
    int pendingCount() const { return m_pending.size(); }

    static QString callTypeName(int type);
    // The note record of a create (no guid) or an update.
    static jandrove::juma::Note noteRecord(const Request &request, bool withGuid);
    // The status of a failed call by the text of its exception.
    static ELogin statusForServiceText(const QString &text);
    // The HTTP path of the note store at that address.
    static QString noteStorePath(const QString &noteStoreUrl);

signals:
    // For the document that asked, in this order: the new note's guid, the
    // share it asked for, the share key of a share, the end of a create or an
    // update. A document gone meanwhile hears nothing; noteSavedWithoutDocument
    // still closes what the save opened.
    void noteGuidAssigned(QObject *document, const QString &guid);
    void shareAfterSave(QObject *document, int shareMethod);
    void shareKeyReceived(QObject *document, const QString &shareKey);
    void noteCreatedFor(QObject *document, ELogin status);
    void noteUpdatedFor(QObject *document, ELogin status);
    void noteSavedWithoutDocument(bool success);

    void onNoteCreated(ELogin status);
    void onNoteUpdated(ELogin status);
    void onNoteShared(ELogin status);

private:
    NNote();

    bool isBusy() const;
    void store(Request request);
    void openQuery(Request request);
    void startNext();
    void finishCall();

    // The connection and its outcomes (nnote_wire.cpp).
    void startConnection();
    void dropConnection();
    QString connectionErrorText() const;
    void sendCall(jandrove::juma::NoteStoreClient &client, const QString &path);
    void readCall(jandrove::juma::NoteStoreClient &client);
    void onFinished(NRequest *request);
    void onSocketError(QAbstractSocket::SocketError error, const QString &text);
    void onSslErrors(const QList<QSslError> &errors);
    void onTimedOut();

    void readCreateOrUpdateResult(const jandrove::juma::Note &note);
    void readShareNoteResult(const std::string &shareKey);
    void readSyncState(int updateCount);
    void shareStep(const Request &request);
    void handleServiceException(const QString &text);
    void reportFailure(ELogin status);
    void signalResult(const Request &request, ELogin status);

    QString m_host;
    Request m_current;
    QList<Request> m_pending;
    bool m_reported = false;
    NRequest *m_connection = nullptr;
    // What the last reply brought.
    jandrove::juma::Note m_note;
    std::string m_shareKey;
    jandrove::juma::SyncState m_syncState;
};
