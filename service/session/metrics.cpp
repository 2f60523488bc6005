#include "service/session/metrics.h"

#include "app/appsettings.h"
#include "app/buildconfig.h"
#include "app/sysidentity.h"
#include "app/utils.h"
#include "service/session/alogin.h"
#include "service/session/ncheck.h"
#include "service/session/ncore.h"
#include "service/session/inoteclient.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QUrlQuery>

namespace {
struct MetricsState
{
    int sessionCount = 0;
    int inFlight = 0;
    QDateTime lastSessionTime;
};

MetricsState &state()
{
    static MetricsState s;
    return s;
}

void logLine(const QString &line)
{
    qDebug().noquote() << line;
    writeLog(line);
}

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

void loadLastSessionTime()
{
    AppSettings *settings = AppSettings::instance();
    if (settings->hasLastUpload())
        state().lastSessionTime = QDateTime::fromMSecsSinceEpoch(settings->lastUpload()).toLocalTime();
}

bool recordSessionAt(const QDateTime &now)
{
    MetricsState &s = state();
    if (s.lastSessionTime.isValid()) {
        // A clock set back gives a negative span and falls to the quarters.
        const bool longAgo = s.lastSessionTime.secsTo(now) > 899;
        const bool otherQuarter = now.time().minute() / 15 != s.lastSessionTime.time().minute() / 15;
        if (!longAgo && !otherQuarter)
            return false;
    }
    ++s.sessionCount;
    qDebug() << "New session recorded";
    s.lastSessionTime = now;
    AppSettings::instance()->setLastUpload(now.toMSecsSinceEpoch());
    return true;
}

void recordSession()
{
    recordSessionAt(QDateTime::currentDateTime());
}

QString metricsQuery(int count, const QString &deviceId, qint64 secsSinceEpoch)
{
    const QString fields = QStringLiteral("t=sessions&a=") + encoded(NCore::consumerKey())
                           + QStringLiteral("&d=") + encoded(deviceId) + QStringLiteral("&c=")
                           + QString::number(count) + QStringLiteral("&w=")
                           + QString::number(secsSinceEpoch);
    const QByteArray signature =
        QCryptographicHash::hash(fields.toUtf8() + NCore::consumerSecret().toUtf8(), QCryptographicHash::Md5)
            .toHex();
    return fields + QStringLiteral("&g=") + QString::fromLatin1(signature);
}

QUrl metricsEndpoint()
{
    const QString host = NCore::isProductionService() ? QStringLiteral(BROVIX_METRICS_HOST)
                                                      : QStringLiteral(BROVIX_METRICS_STAGING_HOST);
    return QUrl(QStringLiteral("https://") + host + QStringLiteral("/r"));
}

void reportSessions()
{
    MetricsState &s = state();
    const int count = s.sessionCount - s.inFlight;
    if (count <= 0)
        return;
    if (ALogin::isLoggedIn()) {
        // Until a note client is there, the sessions wait for a later report.
        if (INoteClient *note = ALogin::noteClient()) {
            s.inFlight += count;
            note->syncWithMetrics(count);
        }
        return;
    }
    NCheck *check = NCheck::instance();
    if (!check)
        return;
    const QString query =
        metricsQuery(count, deviceIdentifier(), QDateTime::currentDateTimeUtc().toSecsSinceEpoch());
    logLine(QStringLiteral("METRICS: reporting %1 session(s)").arg(count));

    QUrl url = metricsEndpoint();
    url.setQuery(query, QUrl::StrictMode);
    s.inFlight += count;
    check->submitReport(url.host(), url.path(QUrl::FullyEncoded) + QLatin1Char('?') + url.query(QUrl::FullyEncoded),
                        NCore::userAgentString(), count);
}

void endSessionReport(int carried, bool delivered)
{
    MetricsState &s = state();
    carried = qBound(0, carried, s.inFlight);
    s.inFlight -= carried;
    if (delivered)
        s.sessionCount = qMax(0, s.sessionCount - carried);
}

int sessionCount()
{
    return state().sessionCount;
}

int sessionsInFlight()
{
    return state().inFlight;
}

QDateTime lastSessionTime()
{
    return state().lastSessionTime;
}

void resetMetricsForTesting()
{
    state() = MetricsState();
}
