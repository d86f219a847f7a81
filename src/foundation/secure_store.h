#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

namespace quorvane {

// The platform's secure storage for secrets (the login token). There is no plaintext fallback: when no
// keyring is reachable every operation reports an error and nothing is stored.
class SecureStore {
public:
    struct ReadResult {
        std::optional<std::string> value;  // none when absent or on error
        std::string error;                 // empty on success
    };

    virtual ~SecureStore() = default;

    virtual QCoro::Task<ReadResult> read(std::string key) = 0;
    // Each returns the error text, or no value on success.
    virtual QCoro::Task<std::optional<std::string>> write(std::string key, std::string value) = 0;
    virtual QCoro::Task<std::optional<std::string>> remove(std::string key) = 0;

    static SecureStore& instance();
    static std::shared_ptr<SecureStore> setInstance(std::shared_ptr<SecureStore> store);
};

// Secrets held in memory only (tests). `setUnavailable` makes it behave like a machine without keyring.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<ReadResult> read(std::string key) override;
    QCoro::Task<std::optional<std::string>> write(std::string key, std::string value) override;
    QCoro::Task<std::optional<std::string>> remove(std::string key) override;

    void setUnavailable(bool unavailable) { unavailable_ = unavailable; }

private:
    std::map<std::string, std::string> values_;
    bool unavailable_ = false;
};

// The desktop keyring through QtKeychain, under the service name "Quorvane".
class KeychainSecureStore : public SecureStore {
public:
    QCoro::Task<ReadResult> read(std::string key) override;
    QCoro::Task<std::optional<std::string>> write(std::string key, std::string value) override;
    QCoro::Task<std::optional<std::string>> remove(std::string key) override;
};

}  // namespace quorvane
