#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/inline_vector.h"

namespace quorvane {

// Damage per damage kind ("slash", ..., or "physical" for plain attack-minus-defence damage), in the order
// the kinds were added. It is built per attack and per scored attack option and holds one kind or a few, so
// it keeps them in itself and finds a kind by a linear search.
class DamageBreakdown {
public:
    using value_type = std::pair<std::string, std::int64_t>;
    using const_iterator = const value_type*;

    DamageBreakdown() = default;
    // The entries in order; of a kind given twice, the first counts.
    DamageBreakdown(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries)
            emplace(entry.first, entry.second);
    }

    // Adds the kind at the end unless it is there already (then its damage stays).
    void emplace(std::string_view kind, std::int64_t damage) {
        if (find(kind) == end())
            entries_.emplace_back(std::string(kind), damage);
    }

    const_iterator find(std::string_view kind) const {
        const_iterator found = begin();
        while (found != end() && found->first != kind)
            ++found;
        return found;
    }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    bool operator==(const DamageBreakdown&) const = default;

private:
    InlineVector<value_type, 3> entries_;
};

}  // namespace quorvane
