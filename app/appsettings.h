#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QObject;
class QSettings;

// The one store of everything that survives a restart (organisation
// "Jandrove", application "Brovix"). The login token is kept in the user's
// keyring; the INI file only marks that it is there.
class AppSettings
{
public:
    static AppSettings *instance();

    void sync();

    QString lastDoc() const;
    void setLastDoc(const QString &path);
    bool fitToWindow() const;
    void setFitToWindow(bool on);
    bool doIntro() const;
    void setDoIntro(bool on);
    bool launchFromJDBefore() const;
    void setLaunchFromJDBefore(bool on);
    int keepBrovixInBackground() const;       // 2 checked, 0 unchecked
    void setKeepBrovixInBackground(int state);
    bool checkUpdates() const;
    void setCheckUpdates(bool on);
    bool useProxy() const;
    void setUseProxy(bool on);
    bool autodetectProxySettings() const;
    void setAutodetectProxySettings(bool on);
    QString proxyIP() const;
    void setProxyIP(const QString &ip);
    int proxyPort() const;
    void setProxyPort(int port);
    QVariantList recentColors() const;
    void setRecentColors(const QList<QColor> &colors);
    bool stayLogIn() const;
    void setStayLogIn(bool on);
    QString username() const;
    void setUsername(const QString &name);
    // The kept token once the keyring has answered; empty until then.
    QString longAuthToken() const;
    // Kept for this run at once; in the keyring when it takes it.
    void setLongAuthToken(const QString &token);
    // Runs `then` once the kept token is known (at once when it is), unless
    // context is gone by then: a keyring may take its time to answer.
    void whenLongAuthTokenKnown(QObject *context, std::function<void()> then) const;
    // A token found in clear in the settings file (an earlier version's, or
    // put there by hand) moves to the keyring, or without one out of the
    // file for this run only. Called at start.
    void protectPlainToken();
    QString noteUrl() const;
    void setNoteUrl(const QString &url);
    bool premium() const;
    void setPremium(bool on);
    bool jandlog() const;
    void setJandlog(bool on);
    qint64 lastUpload() const;
    void setLastUpload(qint64 msecsSinceEpoch);
    QString platformSpecific() const;

    bool hasUsername() const;
    bool hasLongAuthToken() const;
    bool hasNoteUrl() const;
    bool hasLastUpload() const;

    void removeUsername();
    void removeAuthToken();
    void removeLongAuthToken();

    // Start at login (an XDG autostart entry): 2 when present, else 0.
    int startOnLogin() const;
    void setStartOnLogin(int state);

    // The settings object itself, for tests and the preferences dialog.
    QSettings *settings() const { return m_settings; }

    // Drops the instance so that the next call reads the files anew (tests).
    static void resetForTesting();

private:
    // Every change goes through these: the file is written off the
    // window's thread.
    void write(const QString &key, const QVariant &value);
    void erase(const QString &key);
    AppSettings();
    ~AppSettings();
    AppSettings(const AppSettings &) = delete;
    AppSettings &operator=(const AppSettings &) = delete;

    bool readBool(const char *key, bool fallback) const;
    // True when the kept token is known; asks the keyring once otherwise.
    bool tokenKnownNow() const;

    QSettings *m_settings;
};
