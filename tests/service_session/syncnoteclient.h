#pragma once

#include <QUrl>

#include "service/api/notestore_client.h"
#include "service/session/inoteclient.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nrequest.h"
#include "service/session/nuser.h"

// Fills the coordinator's note-client seam with the one call this part of
// the program needs of it: the sync that carries the usage sessions, sent
// on the shared request runner to the session's note store.
class SyncNoteClient : public INoteClient
{
public:
    SyncNoteClient()
    {
        m_request.setUserAgent(NCore::userAgentString());
        QObject::connect(&m_request, &NRequest::finished, this, [this](ELogin status) {
            const int carried = m_sessions;
            m_sessions = 0;
            endSessionReport(carried, status == log_ok);
            if (status == log_ok)
                emit onSyncState(m_state.updateCount);
            else
                emit netFailure(status);
        });
    }

    int syncs = 0;

    void syncWithMetrics(int sessions) override
    {
        ++syncs;
        m_sessions = sessions;
        const QString path = QUrl(QString::fromUtf8(NUser::noteStoreUrl())).path();
        const NRequest::Target target{NRequest::Tls, NCore::serviceHost(), 443, path};
        const std::string token = NUser::authToken().toStdString();
        m_request.call<jandrove::juma::NoteStoreClient>(
            target,
            [token, sessions](jandrove::juma::NoteStoreClient &client) {
                jandrove::juma::ClientUsageMetrics metrics;
                metrics.sessions = sessions;
                metrics.__isset.sessions = true;
                client.send_getSyncStateWithMetrics(token, metrics);
            },
            [this](jandrove::juma::NoteStoreClient &client) { client.recv_getSyncStateWithMetrics(m_state); });
    }

private:
    NRequest m_request;
    jandrove::juma::SyncState m_state;
    int m_sessions = 0;
};
