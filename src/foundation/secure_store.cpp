/*
 * Stores secrets by key, either in the desktop keyring or in memory, behind one replaceable
 * process-wide instance. Each keyring operation builds a job, awaits it in runJob(), then turns
 * its error code into a result. Both stores report an absent key as a plain miss, not as an error,
 * and share one text for unavailable storage.
 */
#include "foundation/secure_store.h"

#include <qt6keychain/keychain.h>

#include "foundation/completer.h"

namespace quorvane {
namespace {

const QString kService = QStringLiteral("Quorvane");
const char* kUnavailable = "Secure storage is not available on this system";

std::shared_ptr<SecureStore>& sharedSecureStore() {
    static std::shared_ptr<SecureStore> store;
    return store;
}

// Runs a job to its end and hands the same pointer back. Auto-delete is off because the caller
// reads the result after the finished signal and then deletes the job itself; with it on, the job
// would be freed twice.
QCoro::Task<QKeychain::Job*> runJob(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Some back ends finish inside start(): listen before starting.
    Completer<void> finished;
    // The lambda refers to a local of this coroutine, which stays alive in the suspended frame
    // until the await below resumes.
    QObject::connect(job, &QKeychain::Job::finished, [&finished] { finished.complete(); });
    job->start();
    co_await finished.future();
    co_return job;
}

std::string describe(QKeychain::Job* job) {
    if (job->error() == QKeychain::NoBackendAvailable)
        return kUnavailable;
    return job->errorString().toStdString();
}

}  // namespace

SecureStore& SecureStore::instance() {
    auto& store = sharedSecureStore();
    if (!store)
        store = std::make_shared<KeychainSecureStore>();
    return *store;
}

std::shared_ptr<SecureStore> SecureStore::setInstance(std::shared_ptr<SecureStore> store) {
    // The slot is empty after the move, so passing null makes the next instance() create a keyring
    // store.
    auto previous = std::move(sharedSecureStore());
    sharedSecureStore() = std::move(store);
    return previous;
}

QCoro::Task<SecureStore::ReadResult> MemorySecureStore::read(std::string key) {
    if (unavailable_)
        co_return ReadResult{std::nullopt, kUnavailable};
    auto it = values_.find(key);
    // An empty stored secret still comes back as a value; only a missing key gives none.
    co_return ReadResult{it == values_.end() ? std::nullopt : std::optional(it->second), ""};
}

QCoro::Task<std::optional<std::string>> MemorySecureStore::write(std::string key, std::string value) {
    if (unavailable_)
        co_return std::string(kUnavailable);
    values_[key] = std::move(value);
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::string>> MemorySecureStore::remove(std::string key) {
    if (unavailable_)
        co_return std::string(kUnavailable);
    values_.erase(key);
    co_return std::nullopt;
}

QCoro::Task<SecureStore::ReadResult> KeychainSecureStore::read(std::string key) {
    auto* job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    std::unique_ptr<QKeychain::Job> owned(co_await runJob(job));
    if (job->error() == QKeychain::NoError)
        co_return ReadResult{job->textData().toStdString(), ""};
    // An absent entry has neither value nor error, so callers must look at `error` to tell a miss
    // from a failure.
    if (job->error() == QKeychain::EntryNotFound)
        co_return ReadResult{std::nullopt, ""};
    co_return ReadResult{std::nullopt, describe(job)};
}

QCoro::Task<std::optional<std::string>> KeychainSecureStore::write(std::string key, std::string value) {
    auto* job = new QKeychain::WritePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(value));
    std::unique_ptr<QKeychain::Job> owned(co_await runJob(job));
    if (job->error() == QKeychain::NoError)
        co_return std::nullopt;
    // The text is copied out of the job before `owned` deletes it on leaving the coroutine.
    co_return describe(job);
}

QCoro::Task<std::optional<std::string>> KeychainSecureStore::remove(std::string key) {
    auto* job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(QString::fromStdString(key));
    std::unique_ptr<QKeychain::Job> owned(co_await runJob(job));
    // Removing a key that is not there succeeds, as erasing it from the in-memory map does, so a
    // repeated remove does no harm.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    co_return describe(job);
}

}  // namespace quorvane
