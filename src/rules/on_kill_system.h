#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "foundation/json.h"
#include "foundation/log.h"
#include "model/match_id_source.h"

namespace quorvane {

class UnitOnBoard;
struct CardEffect;

// What a kill earns the killer. Permanent stat gains and buffs are already on the killer when this is
// returned; the rest is for the combat executor to apply.
struct OnKillResult {
    bool returnToHand = false;
    bool moveToTargetTile = false;
    std::int64_t extraAttacks = 0;
    std::int64_t cardsToDraw = 0;
    std::int64_t healAmount = 0;
    std::int64_t flowGained = 0;
    std::int64_t goldEarned = 0;                            // the victim's kill gold plus gain_gold effects
    tsl::ordered_map<std::string, std::int64_t> statGains;  // permanent gains this kill applied
    bool buffApplied = false;
    std::optional<std::string> buffVfxId;
    std::optional<std::string> buffId;
    std::optional<std::string> buffName;
    std::optional<std::string> buffIconId;
    std::vector<std::string> messages;             // lines for the match's text log
    std::optional<std::string> killStackSourceId;  // the killer's card id when a permanent_buff ran
    std::int64_t killStackCount = 0;
    std::int64_t maxKillStacks = 0;

    bool hasEffects() const;
};

// The killer's "on_kill" card effects and the victim's kill gold. One per match; the buffs it gives take
// their ids from the match's id source, and its diagnostic lines go to the log callback, prefixed
// "[OnKillSystem] ".
class OnKillSystem {
public:
    using Gains = tsl::ordered_map<std::string, std::int64_t>;

    explicit OnKillSystem(MatchIdSource& ids, LogCallback logCallback = {}) : ids_(ids), log_(std::move(logCallback)) {}

    OnKillResult processOnKillEffects(UnitOnBoard& killer, const UnitOnBoard& victim, std::int64_t turn);

    // The numeric entries of a stat map, truncated to whole numbers; empty for anything but a map.
    static Gains parseBuffValue(const Json& value);
    // The permanent gain a stat key ("atk", "hp", "slashDef", "strikeAtk", ...) addresses; 0 for others.
    static std::int64_t getCurrentStatBonus(const UnitOnBoard& killer, const std::string& key);
    // "+2 ATK, +1 Slash DEF"
    static std::string formatBuffs(const Gains& gains);

private:
    struct ApplyBuffInfo {
        std::optional<std::string> vfxId;
        std::optional<std::string> buffId;
        std::optional<std::string> name;
        std::optional<std::string> iconId;
    };

    ApplyBuffInfo applyBuffFromEffect(UnitOnBoard& killer, const CardEffect& effect, std::vector<std::string>& messages,
                                      std::int64_t turn);
    Gains applyPermanentBuffsWithCap(UnitOnBoard& killer, const Gains& gains, std::int64_t cap);
    static void applyStatBonus(UnitOnBoard& killer, const std::string& key, std::int64_t amount);
    void logLine(const std::string& text) const;

    MatchIdSource& ids_;
    LogCallback log_;
};

}  // namespace quorvane
