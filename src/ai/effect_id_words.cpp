/*
 * Gives effect ids in lower case, copying text only for ids outside the table; a compile-time
 * check on the table makes that shortcut valid.
 */
#include "ai/effect_id_words.h"

#include <algorithm>

namespace quorvane {
namespace {

constexpr bool tableTextsAreLowerCase() {
    return std::all_of(EnumTraits<EffectId>::values.begin(), EnumTraits<EffectId>::values.end(), [](const auto& entry) {
        return std::none_of(entry.second.begin(), entry.second.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    });
}
static_assert(tableTextsAreLowerCase(), "a known effect id is returned as its table text, unlowered");

}  // namespace

std::string_view lowerCaseEffectId(const CardEffectKey<EffectId>& id, std::string& scratch) {
    if (id.id() != EffectId::unknown)
        return id.text();
    // The view returned below lasts only while the caller keeps scratch alive and unchanged.
    scratch = id.text();
    for (char& c : scratch)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return scratch;
}

}  // namespace quorvane
