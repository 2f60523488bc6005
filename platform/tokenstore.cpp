#include "platform/tokenstore.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

#include <qt5keychain/keychain.h>

namespace {
std::unique_ptr<TokenStore> &storeSlot()
{
    static std::unique_ptr<TokenStore> store;
    return store;
}

// QtKeychain's jobs are asynchronous; the settings getters are not, so each
// job runs to its end in a local loop (bounded by the time-out).
bool runJob(QKeychain::Job *job, int timeoutMs)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}
} // namespace

TokenStore *TokenStore::instance()
{
    auto &slot = storeSlot();
    if (!slot)
        slot.reset(new KeychainTokenStore());
    return slot.get();
}

void TokenStore::setInstance(TokenStore *store)
{
    storeSlot().reset(store);
}

KeychainTokenStore::KeychainTokenStore(const QString &service, int timeoutMs)
    : m_service(service), m_timeoutMs(timeoutMs)
{
}

TokenStore::ReadStatus KeychainTokenStore::read(const QString &key, QString *value)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    std::unique_ptr<QKeychain::ReadPasswordJob> owner(job);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("keyring did not answer");
        return Unavailable;
    }
    if (job->error() == QKeychain::NoError) {
        if (value)
            *value = job->textData();
        return Found;
    }
    m_lastError = job->errorString();
    if (job->error() == QKeychain::EntryNotFound)
        return NotFound;
    return Unavailable;
}

bool KeychainTokenStore::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    std::unique_ptr<QKeychain::WritePasswordJob> owner(job);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("keyring did not answer");
        return false;
    }
    m_lastError = job->errorString();
    return job->error() == QKeychain::NoError;
}

bool KeychainTokenStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    std::unique_ptr<QKeychain::DeletePasswordJob> owner(job);
    if (!runJob(job, m_timeoutMs)) {
        m_lastError = QStringLiteral("keyring did not answer");
        return false;
    }
    m_lastError = job->errorString();
    return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

TokenStore::ReadStatus MemoryTokenStore::read(const QString &key, QString *value)
{
    if (!m_available)
        return Unavailable;
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return NotFound;
    if (value)
        *value = it.value();
    return Found;
}

bool MemoryTokenStore::write(const QString &key, const QString &value)
{
    if (!m_available)
        return false;
    m_values.insert(key, value);
    return true;
}

bool MemoryTokenStore::remove(const QString &key)
{
    if (!m_available)
        return false;
    m_values.remove(key);
    return true;
}
