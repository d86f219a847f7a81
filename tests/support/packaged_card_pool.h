#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/json.h"
#include "model/card_model.h"

namespace quorvane::testing {

// One card file of the packaged pool, as the card import finds it.
struct PackagedCard {
    std::string key;     // "assets/cards/minor_arcana/unit_white_001.json"
    std::string folder;  // "minor_arcana"
    std::shared_ptr<const CardModel> card;
};

// The packaged pool read strictly through the program's asset bundle: the three card folders in import
// order, each folder's ".json" files in ascending key order. Read once per test program.
struct PackagedCardPool {
    std::vector<PackagedCard> cards;
    std::vector<std::string> readErrors;  // "<file name>: <error>" for each file that failed to read

    static const PackagedCardPool& instance();

    // The card with that id, or null.
    const CardModel* find(std::string_view id) const;
    // Every card for which `predicate` holds.
    std::vector<const CardModel*> where(const std::function<bool(const CardModel&)>& predicate) const;
};

}  // namespace quorvane::testing
