#include "app/appsettings.h"

#include "platform/autostart.h"
#include "platform/tokenstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QSettings>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace {
const char kLongAuthTokenKey[] = "kLongAuthToken";
// What the INI file holds under kLongAuthToken when the token itself is in
// the keyring. No token the service issues looks like this.
const char kKeyringMarker[] = "keyring:secret-service";

AppSettings *g_instance = nullptr;
QMutex g_instanceMutex;

QSettings *openSettings()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Jandrove"),
                         QStringLiteral("Brovix"));
}

// Writing the file ends in a flush to the disk, which under a busy disk
// (an autosave has just written a picture) can take most of a second; the
// window's settings object would do it between events. Its writes are
// handed to one thread of their own instead: settings objects of one file
// share what is pending, so syncing one there writes what the window's set.
class SettingsWriter : public QObject
{
public:
    static SettingsWriter &instance()
    {
        static SettingsWriter writer;
        return writer;
    }

    void soon()
    {
        // Several changes in a row are written by one pass.
        if (queued.exchange(true))
            return;
        pool.start([this] {
            queued = false;
            std::unique_ptr<QSettings> settings(openSettings());
            settings->sync();
        });
    }
    void waitForWrites() { pool.waitForDone(); }

protected:
    // The settings object's own request to write between events: every
    // change asks for a write here instead (see AppSettings::write).
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::UpdateRequest || QObject::eventFilter(watched, event);
    }

private:
    SettingsWriter()
    {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }

    QThreadPool pool;
    std::atomic<bool> queued {false};
};

// The token of this run when the keyring can't keep it, never on disk; and
// what is still waiting for the keyring's answers.
struct TokenCache
{
    bool known = false;
    QString value;
    bool readAsked = false;
    int writesPending = 0;
    QList<QPair<QPointer<QObject>, std::function<void()>>> waiting;
};
TokenCache &tokenCache()
{
    static TokenCache cache;
    return cache;
}

void tokenBecameKnown(const QString &value)
{
    TokenCache &cache = tokenCache();
    cache.known = true;
    cache.value = value;
    cache.readAsked = false;
    const auto waiting = cache.waiting;
    cache.waiting.clear();
    for (const auto &waiter : waiting) {
        if (waiter.first)
            waiter.second();
    }
}

// The store's answers come back here, once per store, whoever asked.
void listenTo(TokenStore *store)
{
    static QPointer<TokenStore> heard;
    if (heard == store)
        return;
    heard = store;
    QObject::connect(store, &TokenStore::readAnswered, store,
                     [](const QString &key, TokenStore::ReadStatus status, const QString &value) {
                         if (key != QLatin1String(kLongAuthTokenKey) || !tokenCache().readAsked)
                             return;
                         tokenBecameKnown(status == TokenStore::Found ? value : QString());
                     });
    QObject::connect(store, &TokenStore::writeAnswered, store, [](const QString &key, bool stored) {
        if (key != QLatin1String(kLongAuthTokenKey))
            return;
        TokenCache &cache = tokenCache();
        cache.writesPending = qMax(0, cache.writesPending - 1);
        // Only the last of several writes decides; a token removed meanwhile
        // stays removed.
        if (cache.writesPending > 0 || !g_instance || cache.value.isNull())
            return;
        QSettings *settings = g_instance->settings();
        if (stored) {
            settings->setValue(QLatin1String(kLongAuthTokenKey), QLatin1String(kKeyringMarker));
        } else {
            // Refused or cancelled: kept for this run only, as with no
            // keyring, and never in clear on disk.
            settings->remove(QLatin1String(kLongAuthTokenKey));
            qDebug("login token kept for this run only (no keyring)");
        }
        SettingsWriter::instance().soon();
    });
}

TokenStore *tokenStore()
{
    TokenStore *store = TokenStore::instance();
    listenTo(store);
    return store;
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
    : m_settings(openSettings())
{
    m_settings->installEventFilter(&SettingsWriter::instance());
}

AppSettings::~AppSettings()
{
    SettingsWriter::instance().waitForWrites();
    delete m_settings;  // writes what is pending
}

void AppSettings::write(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    SettingsWriter::instance().soon();
}

void AppSettings::erase(const QString &key)
{
    m_settings->remove(key);
    SettingsWriter::instance().soon();
}

void AppSettings::sync()
{
    SettingsWriter::instance().waitForWrites();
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
void AppSettings::setLastDoc(const QString &path) { write(QStringLiteral("lastDoc"), path); }
bool AppSettings::fitToWindow() const { return readBool("FitToWindow", false); }
void AppSettings::setFitToWindow(bool on) { write(QStringLiteral("FitToWindow"), on); }
bool AppSettings::doIntro() const { return readBool("doIntro", true); }
void AppSettings::setDoIntro(bool on) { write(QStringLiteral("doIntro"), on); }
bool AppSettings::launchFromJDBefore() const { return readBool("launchFromJDBefore", false); }
void AppSettings::setLaunchFromJDBefore(bool on) { write(QStringLiteral("launchFromJDBefore"), on); }

int AppSettings::keepBrovixInBackground() const
{
    const int v = m_settings->value(QStringLiteral("KeepBrovixInBackground"), 2).toInt();
    return v == 2 ? 2 : 0;
}
void AppSettings::setKeepBrovixInBackground(int state) { write(QStringLiteral("KeepBrovixInBackground"), state); }

bool AppSettings::checkUpdates() const { return readBool("checkUpdates", true); }
void AppSettings::setCheckUpdates(bool on) { write(QStringLiteral("checkUpdates"), on); }
bool AppSettings::useProxy() const { return readBool("UseProxy", false); }
void AppSettings::setUseProxy(bool on) { write(QStringLiteral("UseProxy"), on ? 1 : 0); }
bool AppSettings::autodetectProxySettings() const { return readBool("AutodetectProxySettings", true); }
void AppSettings::setAutodetectProxySettings(bool on) { write(QStringLiteral("AutodetectProxySettings"), on ? 1 : 0); }
QString AppSettings::proxyIP() const { return m_settings->value(QStringLiteral("ProxyIP"), QStringLiteral("127.0.0.1")).toString(); }
void AppSettings::setProxyIP(const QString &ip) { write(QStringLiteral("ProxyIP"), ip); }
int AppSettings::proxyPort() const { return m_settings->value(QStringLiteral("ProxyPort"), 25000).toInt(); }
void AppSettings::setProxyPort(int port) { write(QStringLiteral("ProxyPort"), port); }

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
    write(QStringLiteral("RecentColors"), list);
    qDebug() << "saving recent colors to seting with items" << colors.size();
}

bool AppSettings::stayLogIn() const { return readBool("StayLogIn", false); }
void AppSettings::setStayLogIn(bool on) { write(QStringLiteral("StayLogIn"), on); }
QString AppSettings::username() const { return m_settings->value(QStringLiteral("username"), QString()).toString(); }
void AppSettings::setUsername(const QString &name) { write(QStringLiteral("username"), name); }

// The token: the keyring holds it and the INI file the marker. A plain value
// left by an earlier version is still read, and goes on the next write. With
// no keyring the token is kept for this run only.
bool AppSettings::tokenKnownNow() const
{
    TokenCache &cache = tokenCache();
    if (cache.known)
        return true;
    const QVariant stored = m_settings->value(QLatin1String(kLongAuthTokenKey));
    if (!stored.isValid() || stored.toString() != QLatin1String(kKeyringMarker))
        return true;
    if (!cache.readAsked) {
        cache.readAsked = true;
        tokenStore()->startRead(QLatin1String(kLongAuthTokenKey));
    }
    return cache.known;
}

QString AppSettings::longAuthToken() const
{
    if (!tokenKnownNow())
        return QString();
    const TokenCache &cache = tokenCache();
    if (cache.known)
        return cache.value;
    const QVariant stored = m_settings->value(QLatin1String(kLongAuthTokenKey));
    return stored.isValid() ? stored.toString() : QString();
}

void AppSettings::whenLongAuthTokenKnown(QObject *context, std::function<void()> then) const
{
    if (tokenKnownNow()) {
        then();
        return;
    }
    tokenCache().waiting.append(qMakePair(QPointer<QObject>(context), std::move(then)));
}

void AppSettings::setLongAuthToken(const QString &token)
{
    TokenCache &cache = tokenCache();
    // An answer to an earlier read no longer counts.
    cache.readAsked = false;
    tokenBecameKnown(token);
    ++cache.writesPending;
    tokenStore()->startWrite(QLatin1String(kLongAuthTokenKey), token);
}

void AppSettings::protectPlainToken()
{
    const QVariant stored = m_settings->value(QLatin1String(kLongAuthTokenKey));
    if (!stored.isValid() || stored.toString() == QLatin1String(kKeyringMarker))
        return;
    // Out of the file at once (kept for this run), into the keyring when it
    // takes it: either way it is no longer on disk in clear.
    const QString token = stored.toString();
    erase(QLatin1String(kLongAuthTokenKey));
    m_settings->sync();
    setLongAuthToken(token);
}

bool AppSettings::hasLongAuthToken() const
{
    if (!tokenKnownNow())
        return false;
    const TokenCache &cache = tokenCache();
    if (cache.known)
        return !cache.value.isNull();
    return m_settings->contains(QLatin1String(kLongAuthTokenKey));
}

void AppSettings::removeLongAuthToken()
{
    TokenCache &cache = tokenCache();
    const bool present = m_settings->contains(QLatin1String(kLongAuthTokenKey))
                         || (cache.known && !cache.value.isNull());
    if (!present)
        return;
    // Also when the marker is not written yet: a write may still be
    // under way.
    if (m_settings->value(QLatin1String(kLongAuthTokenKey)).toString() == QLatin1String(kKeyringMarker)
        || cache.writesPending > 0)
        tokenStore()->startRemove(QLatin1String(kLongAuthTokenKey));
    erase(QLatin1String(kLongAuthTokenKey));
    cache.readAsked = false;
    tokenBecameKnown(QString());
    setPremium(false);
}

QString AppSettings::noteUrl() const { return m_settings->value(QStringLiteral("kNoteUrlKey"), QString()).toString(); }
void AppSettings::setNoteUrl(const QString &url) { write(QStringLiteral("kNoteUrlKey"), url); }
bool AppSettings::premium() const { return readBool("premium", false); }
void AppSettings::setPremium(bool on) { write(QStringLiteral("premium"), on); }
bool AppSettings::jandlog() const { return readBool("jandlog", false); }
void AppSettings::setJandlog(bool on) { write(QStringLiteral("jandlog"), on); }
qint64 AppSettings::lastUpload() const { return m_settings->value(QStringLiteral("LastUploadKey"), qint64(0)).toLongLong(); }
void AppSettings::setLastUpload(qint64 msecsSinceEpoch) { write(QStringLiteral("LastUploadKey"), msecsSinceEpoch); }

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
        erase(QStringLiteral("username"));
}

void AppSettings::removeAuthToken()
{
    if (m_settings->contains(QStringLiteral("authtoken")))
        erase(QStringLiteral("authtoken"));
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
