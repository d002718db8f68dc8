/*
 * Gives the asynchronous QtKeychain jobs a synchronous interface. Each operation builds a job on
 * the stack for the store's service name, lets runJob wait for it, then maps the job's error to
 * the result.
 */
#include "common/platform/keychain_secure_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace kelvora {

namespace {

// Blocks in a nested event loop, so other events of this thread are still handled and may re-enter
// the caller. Auto-deletion is off because the job lives on the caller's stack.
template <typename JobType> void runJob(JobType& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

SecureRead KeychainSecureStore::read(const QString& key)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    switch (job.error()) {
    case QKeychain::NoError:
        return {SecureStoreStatus::found, job.textData()};
    case QKeychain::EntryNotFound:
        return {SecureStoreStatus::noKey, {}};
    // Any other error, a refused access included, counts as unavailable rather than as a missing
    // key.
    default:
        return {SecureStoreStatus::unavailable, {}};
    }
}

bool KeychainSecureStore::write(const QString& key, const QString& value)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

bool KeychainSecureStore::remove(const QString& key)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(key);
    runJob(job);
    // An absent entry is already the wanted end state.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

} // namespace kelvora
