#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/action_category.h"

namespace quorvane {

struct CardModel;
using CardModelPtr = std::shared_ptr<const CardModel>;

// One entry of the match's action log, as the players see it.
struct ActionLogEntry {
    ActionCategory category = ActionCategory::other;
    std::string message;                             // the main line
    std::optional<std::string> details;              // a second, smaller line
    bool isPlayer1 = true;                           // the side the action belongs to
    CardModelPtr card;                               // thumbnail beside the message; may be empty
    std::optional<std::vector<CardModelPtr>> cards;  // a row of thumbnails when two or more

    Argb color() const { return actionCategoryColor(category); }
};

}  // namespace quorvane
