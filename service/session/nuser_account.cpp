// The session's account figures and the texts and statuses of the
// service's answers; no connection is involved here.
#include "service/session/nuser.h"

#include "app/appsettings.h"
#include "service/session/nrequest.h"

#include <QDateTime>

#include <climits>

using jandrove::juma::JUMAErrorCode;
using jandrove::juma::JUMAUserException;

QString callFailureText(const NRequest &request)
{
    QString text;
    try {
        std::rethrow_exception(request.exception());
    } catch (const JUMAUserException &e) {
        text = describeUserException(e);
    } catch (...) {
        text = request.exceptionText();
    }
    return text.isEmpty() ? QStringLiteral("Default TException.") : text;
}

QString describeUserException(const JUMAUserException &e)
{
    QString text;
    switch (e.errorCode) {
    case JUMAErrorCode::PERMISSION_DENIED: text = QStringLiteral("PERMISSION_DENIED"); break;
    case JUMAErrorCode::DATA_REQUIRED: text = QStringLiteral("DATA_REQUIRED"); break;
    case JUMAErrorCode::INVALID_AUTH: text = QStringLiteral("INVALID_AUTH"); break;
    case JUMAErrorCode::AUTH_EXPIRED: text = QStringLiteral("AUTH_EXPIRED"); break;
    default: text = QStringLiteral("Error code #") + QString::number(int(e.errorCode)); break;
    }
    return text + QStringLiteral(", parameter: ") + QString::fromStdString(e.parameter);
}

ELogin NUser::statusForServiceText(const QString &text, int phase)
{
    const bool secondFactor = phase == 1;
    if (text.contains(QLatin1String("DATA_REQUIRED")))
        return log_data_required;
    if (text.contains(QLatin1String("PERMISSION_DENIED")))
        return log_permission_denied;
    if (text.contains(QLatin1String("AUTH_EXPIRED")))
        return secondFactor ? log_2factor_expired : log_auth_expired;
    if (text.contains(QLatin1String("INVALID_AUTH"))
        || text.contains(QLatin1String("username"), Qt::CaseInsensitive))
        return secondFactor ? log_2factor_invalid_code : log_invalid_auth;
    // A login refused on its password is the password's, whatever the code.
    if (!secondFactor && text.contains(QLatin1String("parameter: password")))
        return log_invalid_auth;
    return log_unknown;
}

bool NUser::isPremium()
{
    return AppSettings::instance()->premium();
}

namespace {
int megabytes(int64_t bytes)
{
    // A figure beyond what an int holds would make the conversion undefined.
    const double mb = double(bytes) * 9.5367431640625e-07;
    return int(qBound(double(INT_MIN), mb, double(INT_MAX)));
}
} // namespace

int NUser::uploadLimitMB()
{
    return megabytes(signedInUser().accounting.uploadLimit);
}

int NUser::uploadLimitNextMonthMB()
{
    return megabytes(signedInUser().accounting.uploadLimitNextMonth);
}

int NUser::daysLeftInCycle()
{
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(signedInUser().accounting.uploadLimitEnd, Qt::UTC);
    return int(QDateTime::currentDateTimeUtc().daysTo(end));
}

QString NUser::displayName()
{
    const jandrove::juma::User &user = signedInUser();
    return QString::fromStdString(user.name.empty() ? user.username : user.name);
}

QString NUser::shardId()
{
    const QString url = QString::fromUtf8(noteStoreUrl());
    const int a = url.indexOf(QLatin1String("/shard/"));
    const int b = url.indexOf(QLatin1String("/notestore"));
    // An address without both marks, or with them the wrong way round,
    // names no shard.
    if (a < 0 || b < a + 7)
        return QString();
    return url.mid(a + 7, b - (a + 7));
}
