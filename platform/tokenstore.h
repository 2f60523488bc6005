#pragma once

#include <QHash>
#include <QString>

// Protected per-user storage for secrets (the long-session login token).
// The real store is the desktop keyring (Secret Service); tests and machines
// without a keyring use the in-memory store, which lives for one run.
class TokenStore
{
public:
    enum ReadStatus { Found, NotFound, Unavailable };

    virtual ~TokenStore() = default;

    virtual ReadStatus read(const QString &key, QString *value) = 0;
    virtual bool write(const QString &key, const QString &value) = 0;
    virtual bool remove(const QString &key) = 0;

    // The process-wide store: the keyring unless one was installed.
    static TokenStore *instance();
    // Takes ownership; nullptr goes back to the keyring.
    static void setInstance(TokenStore *store);
};

class KeychainTokenStore : public TokenStore
{
public:
    explicit KeychainTokenStore(const QString &service = QStringLiteral("Brovix"), int timeoutMs = 10000);

    ReadStatus read(const QString &key, QString *value) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

    // The last error text of the keyring, for diagnostics (never the secret).
    QString lastError() const { return m_lastError; }

private:
    QString m_service;
    int m_timeoutMs;
    QString m_lastError;
};

class MemoryTokenStore : public TokenStore
{
public:
    ReadStatus read(const QString &key, QString *value) override;
    bool write(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

    // Makes every call fail as a missing keyring does.
    void setAvailable(bool available) { m_available = available; }

private:
    bool m_available = true;
    QHash<QString, QString> m_values;
};
