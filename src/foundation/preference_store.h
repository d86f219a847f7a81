#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane {

// The per-user key-value preference store. Each value keeps its type: reading a key as another type than
// it was written with gives no value, as does an absent key.
class PreferenceStore {
public:
    using Value = std::variant<std::string, std::int64_t, double, bool>;

    virtual ~PreferenceStore() = default;

    virtual std::optional<Value> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const Value& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual std::vector<std::string> keys() const = 0;

    bool contains(const std::string& key) const { return get(key).has_value(); }
    std::optional<std::string> getString(const std::string& key) const;
    std::optional<std::int64_t> getInt(const std::string& key) const;
    std::optional<double> getDouble(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    void setString(const std::string& key, const std::string& value) { set(key, Value(value)); }
    void setInt(const std::string& key, std::int64_t value) { set(key, Value(value)); }
    void setDouble(const std::string& key, double value) { set(key, Value(value)); }
    void setBool(const std::string& key, bool value) { set(key, Value(value)); }

    // The process-wide store: a file "Quorvane/preferences.ini" in the local application-data folder,
    // unless a test installed another one.
    static PreferenceStore& instance();
    static std::shared_ptr<PreferenceStore> setInstance(std::shared_ptr<PreferenceStore> store);
};

// Preferences kept in memory only (tests).
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<Value> get(const std::string& key) const override;
    void set(const std::string& key, const Value& value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() const override;

private:
    std::map<std::string, Value> values_;
};

}  // namespace quorvane
