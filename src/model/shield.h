#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/json.h"
#include "model/unit_bonus.h"

namespace quorvane {

// `decaying` loses 1 point at every battle phase; `timed` lasts a number of battle phases (for good
// without a duration); `permanent` lasts until its value is used up.
enum class ShieldType { decaying, timed, permanent };

// What the shield factories take besides the kind (and the duration of a timed shield).
struct ShieldOptions {
    std::int64_t value = 1;
    std::int64_t appliedBattlePhase = 0;
    std::optional<std::string> displayName{};
    std::optional<std::string> sourceCardId{};
    std::optional<std::vector<std::string>> manifestFilter{};
    StatMap grantedStats{};
    StatMap grantedManifestAtk{};
    StatMap grantedManifestDef{};
    std::vector<std::string> grantedAbilities{};
    std::string id{};  // from the match's id source (MatchIdSource::nextShieldId)
};

// A pool of damage absorption on one unit, optionally limited to some damage kinds, granting statistics
// and abilities while it lasts. Owned and changed by the unit that carries it; made by code only (a JSON
// writer, no reader). Two shields from the same card are two entries: shields do not stack. Its id comes
// from the match's id source (MatchIdSource::nextShieldId); the factories leave it to the caller.
struct ShieldInstance {
    std::string id{};
    ShieldType type = ShieldType::permanent;
    std::int64_t currentValue = 0;                             // damage it can still absorb
    std::int64_t maxValue = 0;                                 // its value at creation
    std::optional<std::int64_t> remainingDuration{};           // battle phases left; timed shields only
    std::optional<std::vector<std::string>> manifestFilter{};  // absent: absorbs every kind
    std::int64_t appliedBattlePhase = 0;
    std::optional<std::string> sourceCardId{};
    std::optional<std::string> displayName{};
    StatMap grantedStats{};  // the unit reads the seven flat stat names
    StatMap grantedManifestAtk{};
    StatMap grantedManifestDef{};
    std::vector<std::string> grantedAbilities{};

    static ShieldInstance createPermanentShield(ShieldOptions options);
    static ShieldInstance createTimedShield(ShieldOptions options, std::int64_t duration);
    static ShieldInstance createDecayingShield(ShieldOptions options);

    bool isUniversal() const { return !manifestFilter.has_value(); }
    // Whether damage of `kind` reaches this shield: universal shields take every kind, also none.
    bool absorbs(std::optional<std::string_view> kind) const;
    bool hasBonuses() const;

    // The shield's countdown at a battle phase; true when it has just expired.
    bool tickBattlePhase();

    // "Permanent", "4 (decays)", "3 phases" or "∞".
    std::string durationDisplay() const;

    // A copy for a unit's fog memory: owns its filter, maps and list.
    ShieldInstance copyForFog() const;

    bool operator==(const ShieldInstance&) const = default;

    // "id" .. "displayName" always (absent values as null), then the grants that are not empty.
    Json toJson() const;

    // "Shield(shield_1_2: 5/8 permanent [slash+stab])".
    std::string toString() const;
};

template <>
struct EnumTraits<ShieldType> {
    static constexpr std::string_view typeName = "ShieldType";
    static constexpr std::array values{std::pair{ShieldType::decaying, std::string_view("decaying")},
                                       std::pair{ShieldType::timed, std::string_view("timed")},
                                       std::pair{ShieldType::permanent, std::string_view("permanent")}};
};

}  // namespace quorvane
