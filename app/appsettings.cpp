#include "app/appsettings.h"

#include "platform/autostart.h"
#include "platform/tokenstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <cstdlib>

namespace {
const char kLongAuthTokenKey[] = "kLongAuthToken";
// What the INI file holds under kLongAuthToken when the token itself is in
// the keyring. No token the service issues looks like this.
const char kKeyringMarker[] = "keyring:secret-service";

AppSettings *g_instance = nullptr;
QMutex g_instanceMutex;

// The token of this run when the keyring can't keep it, never on disk.
struct TokenCache
{
    bool known = false;
    QString value;
};
TokenCache &tokenCache()
{
    static TokenCache cache;
    return cache;
}

void destroyInstance()
{
    AppSettings::resetForTesting();
}
} // namespace

AppSettings *AppSettings::instance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!g_instance) {
        static bool registered = false;
        g_instance = new AppSettings();
        if (!registered) {
            registered = true;
            std::atexit(destroyInstance);
        }
    }
    return g_instance;
}

void AppSettings::resetForTesting()
{
    AppSettings *old = g_instance;
    g_instance = nullptr;
    delete old;
    tokenCache() = TokenCache();
}

AppSettings::AppSettings()
    : m_settings(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                               QStringLiteral("Jandrove"), QStringLiteral("Brovix")))
{
}

AppSettings::~AppSettings()
{
    delete m_settings;  // writes what is pending
}

void AppSettings::sync()
{
    m_settings->sync();
}

bool AppSettings::readBool(const char *key, bool fallback) const
{
    const QVariant v = m_settings->value(QLatin1String(key));
    if (!v.isValid())
        return fallback;
    // Written as true/false or as the numbers 0 and 1; both read back.
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    bool ok = false;
    const int n = s.toInt(&ok);
    if (ok)
        return n != 0;
    return v.toBool();
}

QString AppSettings::lastDoc() const { return m_settings->value(QStringLiteral("lastDoc"), QString()).toString(); }
void AppSettings::setLastDoc(const QString &path) { m_settings->setValue(QStringLiteral("lastDoc"), path); }
bool AppSettings::fitToWindow() const { return readBool("FitToWindow", false); }
void AppSettings::setFitToWindow(bool on) { m_settings->setValue(QStringLiteral("FitToWindow"), on); }
bool AppSettings::doIntro() const { return readBool("doIntro", true); }
void AppSettings::setDoIntro(bool on) { m_settings->setValue(QStringLiteral("doIntro"), on); }
bool AppSettings::launchFromJDBefore() const { return readBool("launchFromJDBefore", false); }
void AppSettings::setLaunchFromJDBefore(bool on) { m_settings->setValue(QStringLiteral("launchFromJDBefore"), on); }

int AppSettings::keepBrovixInBackground() const
{
    const int v = m_settings->value(QStringLiteral("KeepBrovixInBackground"), 2).toInt();
    return v == 2 ? 2 : 0;
}
void AppSettings::setKeepBrovixInBackground(int state) { m_settings->setValue(QStringLiteral("KeepBrovixInBackground"), state); }

bool AppSettings::checkUpdates() const { return readBool("checkUpdates", true); }
void AppSettings::setCheckUpdates(bool on) { m_settings->setValue(QStringLiteral("checkUpdates"), on); }
bool AppSettings::useProxy() const { return readBool("UseProxy", false); }
void AppSettings::setUseProxy(bool on) { m_settings->setValue(QStringLiteral("UseProxy"), on ? 1 : 0); }
bool AppSettings::autodetectProxySettings() const { return readBool("AutodetectProxySettings", true); }
void AppSettings::setAutodetectProxySettings(bool on) { m_settings->setValue(QStringLiteral("AutodetectProxySettings"), on ? 1 : 0); }
QString AppSettings::proxyIP() const { return m_settings->value(QStringLiteral("ProxyIP"), QStringLiteral("127.0.0.1")).toString(); }
void AppSettings::setProxyIP(const QString &ip) { m_settings->setValue(QStringLiteral("ProxyIP"), ip); }
int AppSettings::proxyPort() const { return m_settings->value(QStringLiteral("ProxyPort"), 25000).toInt(); }
void AppSettings::setProxyPort(int port) { m_settings->setValue(QStringLiteral("ProxyPort"), port); }

QVariantList AppSettings::recentColors() const
{
    return m_settings->value(QStringLiteral("RecentColors")).toList();
}

void AppSettings::setRecentColors(const QList<QColor> &colors)
{
    QVariantList list;
    list.reserve(colors.size());
    for (const QColor &c : colors)
        list << QVariant(c);
    m_settings->setValue(QStringLiteral("RecentColors"), list);
    qDebug() << "saving recent colors to seting with items" << colors.size();
}

bool AppSettings::stayLogIn() const { return readBool("StayLogIn", false); }
void AppSettings::setStayLogIn(bool on) { m_settings->setValue(QStringLiteral("StayLogIn"), on); }
QString AppSettings::username() const { return m_settings->value(QStringLiteral("username"), QString()).toString(); }
void AppSettings::setUsername(const QString &name) { m_settings->setValue(QStringLiteral("username"), name); }

// The token: the keyring holds it and the INI file the marker. A plain value
// left by an earlier version is still read, and goes on the next write. With
// no keyring the token is kept for this run only.
QString AppSettings::longAuthToken() const
{
    TokenCache &cache = tokenCache();
    if (cache.known)
        return cache.value;
    const QVariant stored = m_settings->value(QLatin1String(kLongAuthTokenKey));
    if (!stored.isValid())
        return QString();
    const QString text = stored.toString();
    if (text != QLatin1String(kKeyringMarker))
        return text;
    QString token;
    if (TokenStore::instance()->read(QLatin1String(kLongAuthTokenKey), &token) != TokenStore::Found)
        return QString();
    cache.known = true;
    cache.value = token;
    return token;
}

void AppSettings::setLongAuthToken(const QString &token)
{
    TokenCache &cache = tokenCache();
    cache.known = true;
    cache.value = token;
    TokenStore *store = TokenStore::instance();
    if (store->write(QLatin1String(kLongAuthTokenKey), token)) {
        m_settings->setValue(QLatin1String(kLongAuthTokenKey), QLatin1String(kKeyringMarker));
    } else {
        // Never in clear on disk: an older plain value goes too.
        m_settings->remove(QLatin1String(kLongAuthTokenKey));
        qDebug("login token kept for this run only (no keyring)");
    }
}

void AppSettings::protectPlainToken()
{
    const QVariant stored = m_settings->value(QLatin1String(kLongAuthTokenKey));
    if (!stored.isValid() || stored.toString() == QLatin1String(kKeyringMarker))
        return;
    // Into the keyring, or without one out of the file (kept for this run);
    // either way it is no longer on disk in clear.
    setLongAuthToken(stored.toString());
    m_settings->sync();
}

bool AppSettings::hasLongAuthToken() const
{
    const TokenCache &cache = tokenCache();
    if (cache.known)
        return !cache.value.isNull();
    if (!m_settings->contains(QLatin1String(kLongAuthTokenKey)))
        return false;
    const QString text = m_settings->value(QLatin1String(kLongAuthTokenKey)).toString();
    if (text != QLatin1String(kKeyringMarker))
        return true;
    // A protected value that can't be read counts as absent.
    return TokenStore::instance()->read(QLatin1String(kLongAuthTokenKey), nullptr) == TokenStore::Found;
}

void AppSettings::removeLongAuthToken()
{
    TokenCache &cache = tokenCache();
    const bool present = m_settings->contains(QLatin1String(kLongAuthTokenKey))
                         || (cache.known && !cache.value.isNull());
    if (!present)
        return;
    if (m_settings->value(QLatin1String(kLongAuthTokenKey)).toString() == QLatin1String(kKeyringMarker))
        TokenStore::instance()->remove(QLatin1String(kLongAuthTokenKey));
    m_settings->remove(QLatin1String(kLongAuthTokenKey));
    cache.known = true;
    cache.value = QString();
    setPremium(false);
}

QString AppSettings::noteUrl() const { return m_settings->value(QStringLiteral("kNoteUrlKey"), QString()).toString(); }
void AppSettings::setNoteUrl(const QString &url) { m_settings->setValue(QStringLiteral("kNoteUrlKey"), url); }
bool AppSettings::premium() const { return readBool("premium", false); }
void AppSettings::setPremium(bool on) { m_settings->setValue(QStringLiteral("premium"), on); }
bool AppSettings::jandlog() const { return readBool("jandlog", false); }
void AppSettings::setJandlog(bool on) { m_settings->setValue(QStringLiteral("jandlog"), on); }
qint64 AppSettings::lastUpload() const { return m_settings->value(QStringLiteral("LastUploadKey"), qint64(0)).toLongLong(); }
void AppSettings::setLastUpload(qint64 msecsSinceEpoch) { m_settings->setValue(QStringLiteral("LastUploadKey"), msecsSinceEpoch); }

QString AppSettings::platformSpecific() const
{
    const QVariant v = m_settings->value(QStringLiteral("PlatformSpecific"));
    if (!v.isValid())
        return QString();
    // Only a text counts. The INI format stores every scalar as text, so a
    // value that reads as a number is taken as "written as a number".
    if (v.type() != QVariant::String)
        return QString();
    const QString s = v.toString();
    bool isNumber = false;
    s.toDouble(&isNumber);
    return isNumber ? QString() : s;
}

bool AppSettings::hasUsername() const { return m_settings->contains(QStringLiteral("username")); }
bool AppSettings::hasNoteUrl() const { return m_settings->contains(QStringLiteral("kNoteUrlKey")); }
bool AppSettings::hasLastUpload() const { return m_settings->contains(QStringLiteral("LastUploadKey")); }

void AppSettings::removeUsername()
{
    if (m_settings->contains(QStringLiteral("username")))
        m_settings->remove(QStringLiteral("username"));
}

void AppSettings::removeAuthToken()
{
    if (m_settings->contains(QStringLiteral("authtoken")))
        m_settings->remove(QStringLiteral("authtoken"));
}

int AppSettings::startOnLogin() const
{
    return Autostart::isEnabled(QStringLiteral("Brovix")) ? 2 : 0;
}

void AppSettings::setStartOnLogin(int state)
{
    if (state == 2) {
        const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
        Autostart::enable(QStringLiteral("Brovix"), program, {QStringLiteral("-start-on-hide")});
    } else {
        Autostart::disable(QStringLiteral("Brovix"));
    }
}
