// Experience and levels: heroes gain experience from kills and rise up to level 5.

#include "model/card_model.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// The shared gate for `gainExp` and `levelUp`. A card without stats fails it, so code behind it
// may read `card->stats` unchecked.
bool UnitOnBoard::canLevelUp() const {
    const auto& stats = card->stats;
    return stats && stats->isHeroUnit && !stats->isCastle && level < kMaxLevel;
}

// These are running totals, not costs per level: a step of 20 gives 20, 40, 60, 80 and 100.
std::array<std::int64_t, 5> UnitOnBoard::expThresholds() const {
    if (!card->stats) return {0, 10, 25, 50, 100};
    const std::int64_t step = card->stats->expToLevel();
    return {step, 2 * step, 3 * step, 4 * step, 5 * step};
}

std::int64_t UnitOnBoard::expForNextLevel() const {
    // Keeps the index below within the five totals, since level 4 already reads the last one.
    if (level > 4) return 0;
    // Level 1 needs the second total, and so on; a level below 1 reads the first.
    const std::int64_t index = level < 0 ? 0 : level;
    return expThresholds()[static_cast<std::size_t>(index)];
}

// Experience is kept, not spent, and one award may raise several levels. With a step of 10, a
// level 1 hero going from 0 to 35 passes 20 and 30 and stops at level 3, short of 40.
bool UnitOnBoard::gainExp(std::int64_t amount) {
    const auto& stats = card->stats;
    if (!stats || !stats->isHeroUnit || stats->isCastle) return false;
    exp += amount;
    bool leveled = false;
    // The cap has to be tested too: above level 4 the threshold is 0, which would otherwise always
    // be met by non-negative experience.
    while (canLevelUp() && exp >= expForNextLevel()) {
        levelUp();
        leveled = true;
    }
    return leveled;
}

void UnitOnBoard::levelUp() {
    if (!canLevelUp()) return;
    if (auto gains = card->stats->getGainsForLevel()) {
        for (const auto& [key, value] : *gains) {
            if (key == "hp") {
                // Current HP rises together with the lasting bonus, so a hero at 7 who gains 2
                // stands at 9 at once.
                currentHp += value;
                permanentBonus.hp += value;
            } else if (key == "atk") {
                atk += value;
            } else if (key == "def") {
                def += value;
            } else if (key == "speed") {
                speed += value;
            } else if (key == "move") {
                move += value;
            } else if (key == "visionRange") {
                visionRange += value;
            } else if (endsWith(key, "Atk")) {
                // The kind is the key without its three-letter suffix, so "fireAtk" raises "fire".
                // The match is case-sensitive.
                const std::string_view kind = std::string_view(key).substr(0, key.size() - 3);
                setManifestAtk(kind, getManifestAtk(kind) + value);
            } else if (endsWith(key, "Def")) {
                const std::string_view kind = std::string_view(key).substr(0, key.size() - 3);
                setManifestDef(kind, getManifestDef(kind) + value);
            }
        }
    }
    // Rises even when the card lists no gains; the loop in `gainExp` relies on this to end.
    ++level;
}

std::int64_t UnitOnBoard::expValueOnKill() const {
    return card->stats && card->stats->isHeroUnit ? level * 10 : level * 5;
}

}  // namespace quorvane
