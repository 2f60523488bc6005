/*
 * Stores secrets by key, in the system keyring or in memory, behind one program-wide store. The
 * start methods report through answer signals: the keyring store runs a job for each request and
 * answers when that job finishes, the memory store answers at once. Reads tell a missing entry
 * from a store that can't be reached.
 */
#include "platform/tokenstore.h"

#include <memory>

#include <qt5keychain/keychain.h>

namespace {
std::unique_ptr<TokenStore> &storeSlot()
{
    static std::unique_ptr<TokenStore> store;
    return store;
}

// A job deletes itself once the keyring has answered; nothing else ever
// deletes it, so a late answer never reaches a freed job. Its answer is
// taken only while the store that asked still exists.
template <typename JobType>
JobType *newJob(const QString &service, const QString &key)
{
    auto *job = new JobType(service);
    job->setAutoDelete(true);
    // Without a keyring the job fails instead of keeping the secret in plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}
} // namespace

TokenStore::TokenStore()
{
    // Queued and recorded answers carry the status.
    qRegisterMetaType<TokenStore::ReadStatus>("TokenStore::ReadStatus");
}

// The keyring store is made on the first call, unless setInstance has put another one in place.
TokenStore *TokenStore::instance()
{
    auto &slot = storeSlot();
    if (!slot)
        slot.reset(new KeychainTokenStore());
    return slot.get();
}

// Takes ownership and deletes the previous store, so pointers from earlier instance() calls become
// invalid. With null, the next instance() call makes a new keyring store.
void TokenStore::setInstance(TokenStore *store)
{
    storeSlot().reset(store);
}

KeychainTokenStore::KeychainTokenStore(const QString &service)
    : m_service(service)
{
}

void KeychainTokenStore::startRead(const QString &key)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(m_service, key);
    ++m_pending;
    // With the store as context, the connection ends when the store is deleted, and the lambda
    // never touches a dead object.
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        --m_pending;
        m_lastError = job->errorString();
        // Overwritten by each answer, so it describes the latest finished job, whatever its kind.
        ReadStatus status = Unavailable;
        QString value;
        if (job->error() == QKeychain::NoError) {
            status = Found;
            // Any error but EntryNotFound leaves the status at Unavailable, so a locked keyring
            // isn't taken for a missing entry.
            value = job->textData();
        } else if (job->error() == QKeychain::EntryNotFound) {
            status = NotFound;
        }
        emit readAnswered(key, status, value);
    });
    job->start();
}

void KeychainTokenStore::startWrite(const QString &key, const QString &value)
{
    auto *job = newJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        --m_pending;
        m_lastError = job->errorString();
        emit writeAnswered(key, job->error() == QKeychain::NoError);
    });
    job->start();
}

void KeychainTokenStore::startRemove(const QString &key)
{
    auto *job = newJob<QKeychain::DeletePasswordJob>(m_service, key);
    ++m_pending;
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        --m_pending;
        m_lastError = job->errorString();
        // An entry that is already gone counts as removed, as the wanted state is reached.
        emit removeAnswered(key, job->error() == QKeychain::NoError
                                     || job->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

// The answer is emitted before this call returns, so the receiver must be connected beforehand.
void MemoryTokenStore::startRead(const QString &key)
{
    QString value;
    const ReadStatus status = read(key, &value);
    emit readAnswered(key, status, value);
}

void MemoryTokenStore::startWrite(const QString &key, const QString &value)
{
    emit writeAnswered(key, write(key, value));
}

void MemoryTokenStore::startRemove(const QString &key)
{
    emit removeAnswered(key, remove(key));
}

TokenStore::ReadStatus MemoryTokenStore::read(const QString &key, QString *value)
{
    if (!m_available)
        return Unavailable;
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return NotFound;
    // The caller may pass null to learn only the status; the target is left untouched unless the
    // key is found.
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
    // Removing an unknown key still returns true, matching the keyring store.
    m_values.remove(key);
    return true;
}
