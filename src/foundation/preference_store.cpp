/*
 * Reads and writes typed preferences through one process-wide store, created on first use and
 * replaceable at run time. The typed getters go through the virtual get() and then check the
 * stored type, so a new kind of store has to supply only the untyped operations. The in-memory
 * store keeps its values in a sorted map.
 */
#include "foundation/preference_store.h"

#include "foundation/app_paths.h"
#include "foundation/settings_preference_store.h"

namespace quorvane {
namespace {
std::shared_ptr<PreferenceStore>& sharedStore() {
    static std::shared_ptr<PreferenceStore> store;
    return store;
}

template <typename T>
std::optional<T> typed(const std::optional<PreferenceStore::Value>& value) {
    // No conversion takes place: an integer 7 read through getDouble() gives no value, not 7.0.
    if (value && std::holds_alternative<T>(*value))
        return std::get<T>(*value);
    return std::nullopt;
}
}  // namespace

std::optional<std::string> PreferenceStore::getString(const std::string& key) const {
    return typed<std::string>(get(key));
}
std::optional<std::int64_t> PreferenceStore::getInt(const std::string& key) const {
    return typed<std::int64_t>(get(key));
}
std::optional<double> PreferenceStore::getDouble(const std::string& key) const {
    return typed<double>(get(key));
}
std::optional<bool> PreferenceStore::getBool(const std::string& key) const {
    return typed<bool>(get(key));
}

PreferenceStore& PreferenceStore::instance() {
    auto& store = sharedStore();
    if (!store)
        store = std::make_shared<SettingsPreferenceStore>(AppPaths::localAppDataDir() / "Quorvane" / "preferences.ini");
    return *store;
}

std::shared_ptr<PreferenceStore> PreferenceStore::setInstance(std::shared_ptr<PreferenceStore> store) {
    // Moving out leaves the slot empty. Installing null therefore makes the next instance() build
    // the file-backed store again. References from earlier instance() calls stay valid only while
    // someone holds the returned pointer.
    auto previous = std::move(sharedStore());
    sharedStore() = std::move(store);
    return previous;
}

std::optional<PreferenceStore::Value> MemoryPreferenceStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::set(const std::string& key, const Value& value) {
    values_[key] = value;
}
void MemoryPreferenceStore::remove(const std::string& key) {
    values_.erase(key);
}

std::vector<std::string> MemoryPreferenceStore::keys() const {
    std::vector<std::string> result;
    for (const auto& [key, value] : values_)
        result.push_back(key);
    return result;
}

}  // namespace quorvane
