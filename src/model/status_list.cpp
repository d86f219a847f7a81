/*
 * Keeps the status texts and the bit mask `known_` in step, so that a status of fixed meaning can
 * be tested without searching the list. Appending only sets a bit, while removal rebuilds the mask
 * from the texts that are left.
 */
#include "model/status_list.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quorvane {

// bitOf shifts a 32-bit one by the status's enum value, so a value of 32 or more would be an
// undefined shift. For example, waterlogged has value 7 and bit 128.
static_assert(EnumTraits<StatusId>::values.size() <= 32, "one bit per status");

StatusList::StatusList(std::vector<std::string> texts) : texts_(std::move(texts)) {
    recountBits();
}

std::uint32_t StatusList::bitOf(std::string_view text) {
    const std::optional<StatusId> status = enumFromName<StatusId>(text);
    return status ? bitOf(*status) : 0;
}

bool StatusList::has(std::string_view text) const {
    if (const std::uint32_t bit = bitOf(text))
        return (known_ & bit) != 0;
    return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

void StatusList::add(std::string_view text) {
    if (std::find(texts_.begin(), texts_.end(), text) == texts_.end())
        push_back(std::string(text));
}

void StatusList::push_back(std::string text) {
    known_ |= bitOf(text);
    texts_.push_back(std::move(text));
}

bool StatusList::removeFirst(std::string_view text) {
    // A known status whose bit is clear cannot be in the list, which spares the search. A text
    // with bit 0 has to be searched for.
    if (const std::uint32_t bit = bitOf(text); bit != 0 && (known_ & bit) == 0)
        return false;
    auto found = std::find(texts_.begin(), texts_.end(), text);
    if (found == texts_.end())
        return false;
    texts_.erase(found);
    // The bit cannot simply be cleared, because push_back allows duplicates and another entry of
    // the same text may remain.
    recountBits();
    return true;
}

void StatusList::removeAll(std::string_view text) {
    if (std::erase(texts_, text) > 0)
        recountBits();
}

void StatusList::recountBits() {
    known_ = 0;
    for (const std::string& text : texts_)
        known_ |= bitOf(text);
}

}  // namespace quorvane
