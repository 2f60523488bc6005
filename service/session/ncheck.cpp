#include "service/session/ncheck.h"

#include "app/utils.h"
#include "service/api/userstore_client.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"
#include "service/session/nrequest.h"
#include "service/session/nuser.h"

#include <QDebug>

using namespace jandrove::juma;

namespace {
NCheck *g_instance = nullptr;
int g_readyReadConnects = 0;

void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}
} // namespace

NCheck::NCheck()
{
    g_instance = this;
    m_request = new NRequest(this);
    connect(m_request, &NRequest::socketCreated, this, [this](QAbstractSocket *socket) {
        if (!m_connectionTestMode)
            NCore::setHttpProxyFor(socket, m_host);
    });
    connect(m_request, &NRequest::finished, this, &NCheck::onFinished);
}

NCheck::~NCheck()
{
    if (g_instance == this)
        g_instance = nullptr;
    delete m_request;
    m_request = nullptr;
}

NCheck *NCheck::instance()
{
    return g_instance;
}

void NCheck::setRequestTimeout(int ms)
{
    m_request->setTimeout(ms);
}

int NCheck::readyReadConnects()
{
    return g_readyReadConnects;
}

void NCheck::checkConnect(bool kovastin)
{
    logLine(QStringLiteral("BOOT: checking connection..."));
    m_connectionTestMode = true;
    m_host = NCore::editionHost(kovastin);
    m_request->probe(NRequest::Plain, m_host, 80);
}

void NCheck::checkVersion()
{
    m_connectionTestMode = false;
    logLine(QStringLiteral("BOOT: checking protocol version..."));
    if (m_request->isBusy())
        logLine(QStringLiteral("NCheck: woulda used open socket"));
    m_host = NCore::serviceHost();
    m_versionOk = false;
    const NRequest::Target target{NRequest::Plain, m_host, 80, QStringLiteral("/juma/user")};
    m_request->call<UserStoreClient>(
        target,
        [](UserStoreClient &client) {
            ++g_readyReadConnects;
            logLine(QStringLiteral("NCheck connecting readyRead signal, time #")
                    + QString::number(g_readyReadConnects));
            client.send_checkVersion(NCore::clientName().toStdString(), g_UserStore_constants.jumaVersionMajor,
                                     g_UserStore_constants.jumaVersionMinor);
        },
        [this](UserStoreClient &client) { m_versionOk = client.recv_checkVersion(); });
}

void NCheck::onFinished(ELogin status)
{
    if (m_request->failure() == NRequest::CallFailed) {
        logServiceException(callFailureText(*m_request));
        return;
    }
    if (status != log_ok) {
        onError();
        return;
    }
    if (m_connectionTestMode) {
        emit didConnect(log_ok);
        return;
    }
    if (m_versionOk) {
        logLine(QStringLiteral("JUMA: Version Check OK"));
        emit onVersionCheck(true);
    } else {
        qWarning() << "JUMA Version Check: not ok!!";
        logLine(QStringLiteral("JUMA: ** ERROR ** Version check failed"));
        emit onVersionCheck(false);
    }
}

void NCheck::onError()
{
    // A time-out leaves the socket with no error of its own to tell.
    const QString error = m_request->failure() == NRequest::TimedOut
                              ? QStringLiteral("no answer within %1 s").arg(m_request->timeout() / 1000.0)
                              : m_request->socketErrorString();
    logLine(QStringLiteral("NCheck onError: host=") + m_host + QStringLiteral(", error=") + error);
    if (m_connectionTestMode) {
        m_connectionTestMode = false;
        logLine(QStringLiteral("BOOT: connection failure."));
        m_host.clear();
    }
    // Also when the version check loses its connection: the coordinator
    // then counts the bootstrap as failed and tries again later, instead of
    // waiting for an answer that never comes.
    emit didConnect(log_connectionFailure);
}

void NCheck::logServiceException(const QString &text)
{
    logLine(QStringLiteral("NCheck PSE: host=") + m_host + QStringLiteral("; error=")
            + m_request->socketErrorString() + QStringLiteral("; exception=") + text);
    m_host.clear();
    if (m_connectionTestMode)
        emit didConnect(log_unknown);
    else
        emit onVersionCheck(false);
}

void NCheck::submitReport(const QString &host, const QString &pathAndQuery, const QString &userAgent, int carried)
{
    auto *report = new NRequest(this);
    report->setTimeout(m_request->timeout());
    report->setUserAgent(userAgent);
    report->setMaxReplyBodyBytes(kMaxReportBodyBytes);
    connect(report, &NRequest::socketCreated, this,
            [host](QAbstractSocket *socket) { NCore::setSslProxyFor(socket, host); });
    connect(report, &NRequest::finished, this, [report, carried](ELogin status) {
        report->deleteLater();
        if (status != log_ok) {
            const QString why = report->failure() == NRequest::TimedOut
                                    ? QStringLiteral("no whole answer within %1 s").arg(report->timeout() / 1000.0)
                                : report->failure() == NRequest::CallFailed ? report->exceptionText()
                                                                            : report->socketErrorString();
            logLine(QStringLiteral("METRICS: request failed: ") + why);
            endSessionReport(carried, false);
            return;
        }
        logLine(QStringLiteral("METRICS: request returns status = ") + QString::number(report->httpStatus()));
        endSessionReport(carried, report->httpStatus() == 200);
    });
    report->get(NRequest::Target{NRequest::Tls, host, 443, pathAndQuery});
}
