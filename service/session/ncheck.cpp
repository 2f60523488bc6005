#include "service/session/ncheck.h"

#include "app/utils.h"
#include "service/session/metrics.h"
#include "service/session/ncore.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpSocket>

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
}

NCheck::~NCheck()
{
    if (g_instance == this)
        g_instance = nullptr;
    delete m_network;
    if (m_socket) {
        m_socket->abort();
        delete m_socket;
    }
}

NCheck *NCheck::instance()
{
    return g_instance;
}

QNetworkRequest::Attribute NCheck::carriedSessionsAttribute()
{
    return QNetworkRequest::Attribute(QNetworkRequest::User + 1);
}

int NCheck::readyReadConnects()
{
    return g_readyReadConnects;
}

void NCheck::makeSocket()
{
    if (m_socket)
        return;
    m_socket = new QTcpSocket;
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            &NCheck::onError);
    connect(m_socket, &QAbstractSocket::connected, this, &NCheck::onConnected);
}

void NCheck::checkConnect(bool kovastin)
{
    logLine(QStringLiteral("BOOT: checking connection..."));
    makeSocket();
    m_connectionTestMode = true;
    m_host = NCore::editionHost(kovastin);
    // A test still under way (a retry at activation) starts afresh.
    m_socket->abort();
    m_socket->connectToHost(m_host, 80, QIODevice::ReadWrite);
}

void NCheck::onConnected()
{
    if (!m_connectionTestMode)
        return;
    m_socket->abort();
    emit didConnect(log_ok);
}

void NCheck::onError(QAbstractSocket::SocketError)
{
    if (!m_connectionTestMode)
        return;
    logLine(QStringLiteral("NCheck onError: host=") + m_host + QStringLiteral(", error=")
            + m_socket->errorString());
    m_socket->abort();
    m_connectionTestMode = false;
    logLine(QStringLiteral("BOOT: connection failure."));
    m_host.clear();
    emit didConnect(log_connectionFailure);
}

void NCheck::logServiceException(const QString &text)
{
    Q_UNUSED(text);
}

void NCheck::checkVersion()
{
}

void NCheck::submitRequest(QNetworkRequest &request)
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        connect(m_network, &QNetworkAccessManager::finished, this, &NCheck::requestFinished);
    }
    QSslConfiguration tls = request.sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(tls);
    request.setTransferTimeout(30000);
    // The body means nothing here: it is dropped as it comes, so that a
    // long one takes no memory.
    QNetworkReply *reply = m_network->get(request);
    reply->setReadBufferSize(64 * 1024);
    connect(reply, &QIODevice::readyRead, reply, [reply] { reply->skip(reply->bytesAvailable()); });
}

void NCheck::requestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const int carried = reply->request().attribute(carriedSessionsAttribute()).toInt();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    bool isNumber = false;
    const int code = status.toInt(&isNumber);
    if (!status.isValid() || !isNumber) {
        endSessionReport(carried, false);
        return;
    }
    logLine(QStringLiteral("METRICS: request returns status = ") + QString::number(code));
    endSessionReport(carried, code == 200);
}
