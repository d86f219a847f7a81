#include "chain/context_data.h"

#include <deque>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>

namespace quorvane {
namespace {

// The texts interned at run time, after the built-in ones: an id never changes its text, and a text once
// stored stays where it is (a deque does not move its elements when it grows).
struct InternedKeys {
    std::mutex mutex;
    std::deque<std::string> texts;
};

InternedKeys& internedKeys() {
    static InternedKeys keys;
    return keys;
}

}  // namespace

ContextKey ContextKey::intern(std::string_view text) {
    for (std::size_t index = 0; index < std::size(kBuiltInContextKeys); ++index)
        if (kBuiltInContextKeys[index] == text)
            return ContextKey(static_cast<std::uint16_t>(index), nullptr);
    InternedKeys& keys = internedKeys();
    std::lock_guard lock(keys.mutex);
    for (std::size_t index = 0; index < keys.texts.size(); ++index)
        if (keys.texts[index] == text)
            return ContextKey(static_cast<std::uint16_t>(std::size(kBuiltInContextKeys) + index), nullptr);
    if (std::size(kBuiltInContextKeys) + keys.texts.size() >= kNone)
        throw std::length_error("too many context keys");
    keys.texts.emplace_back(text);
    return ContextKey(static_cast<std::uint16_t>(std::size(kBuiltInContextKeys) + keys.texts.size() - 1), nullptr);
}

std::string_view ContextKey::text() const {
    if (id_ == kNone)
        return {};
    if (id_ < std::size(kBuiltInContextKeys))
        return kBuiltInContextKeys[id_];
    InternedKeys& keys = internedKeys();
    std::lock_guard lock(keys.mutex);
    return keys.texts[id_ - std::size(kBuiltInContextKeys)];
}

const ContextValue& ContextData::at(ContextKey key) const {
    const_iterator found = find(key);
    if (found == end())
        throw std::out_of_range("no context entry \"" + std::string(key.text()) + "\"");
    return found->value;
}

}  // namespace quorvane
