#pragma once

#include <filesystem>
#include <memory>

#include "foundation/preference_store.h"

class QSettings;

namespace quorvane {

// Preferences in an INI file through QSettings. Values are written with a type tag ("int:3",
// "real:0.5", "bool:true", "text:...") because INI files keep only text.
class SettingsPreferenceStore : public PreferenceStore {
public:
    explicit SettingsPreferenceStore(const std::filesystem::path& file);
    ~SettingsPreferenceStore() override;

    std::optional<Value> get(const std::string& key) const override;
    void set(const std::string& key, const Value& value) override;
    void remove(const std::string& key) override;
    std::vector<std::string> keys() const override;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace quorvane
