#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Protected per-user storage for secrets (the long-session login token).
// The real store is the desktop keyring (Secret Service); tests and machines
// without a keyring use the in-memory store, which lives for one run.
//
// Every request returns at once and is answered by a signal: the keyring may
// first ask the user (a password for a new keyring) and take its time, and
// the window must not wait for it.
class TokenStore : public QObject
{
    Q_OBJECT
public:
    enum ReadStatus { Found, NotFound, Unavailable };
    Q_ENUM(ReadStatus)

    TokenStore();
    ~TokenStore() override = default;

    virtual void startRead(const QString &key) = 0;
    virtual void startWrite(const QString &key, const QString &value) = 0;
    virtual void startRemove(const QString &key) = 0;

    // The process-wide store: the keyring unless one was installed.
    static TokenStore *instance();
    // Takes ownership; nullptr goes back to the keyring.
    static void setInstance(TokenStore *store);

signals:
    void readAnswered(const QString &key, TokenStore::ReadStatus status, const QString &value);
    void writeAnswered(const QString &key, bool stored);
    void removeAnswered(const QString &key, bool removed);
};

class KeychainTokenStore : public TokenStore
{
    Q_OBJECT
public:
    explicit KeychainTokenStore(const QString &service = QStringLiteral("Brovix"));

    void startRead(const QString &key) override;
    void startWrite(const QString &key, const QString &value) override;
    void startRemove(const QString &key) override;

    // The last error text of the keyring, for diagnostics (never the secret).
    QString lastError() const { return m_lastError; }
    // Requests sent and not answered yet.
    int pendingRequests() const { return m_pending; }

private:
    QString m_service;
    QString m_lastError;
    int m_pending = 0;
};

class MemoryTokenStore : public TokenStore
{
    Q_OBJECT
public:
    // Answered before they return.
    void startRead(const QString &key) override;
    void startWrite(const QString &key, const QString &value) override;
    void startRemove(const QString &key) override;

    ReadStatus read(const QString &key, QString *value);
    bool write(const QString &key, const QString &value);
    bool remove(const QString &key);

    // Makes every call fail as a missing keyring does.
    void setAvailable(bool available) { m_available = available; }

private:
    bool m_available = true;
    QHash<QString, QString> m_values;
};
