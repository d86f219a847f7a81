/*
 * Answers two questions about a card effect: what its play aims at and whom or what it acts on.
 * Both answers come from constant tables, one indexed by the target word and a small one searched
 * by action for effects without a word. The overloads taking an optional word choose between the
 * tables, and the single-word overloads do the indexed lookup, which the text version also ends
 * in. That lookup relies on the table following the order of TargetWord, which is proved at
 * compile time.
 */
#include "model/card_aim.h"

#include <cstddef>

namespace quorvane {
namespace {

// One row of the word table. The lookups go by position and never read `word`; it is there so that
// the compile-time check can compare each row with its place.
struct WordMeaning {
    TargetWord word;
    AimKind aim;
    EffectReach reach;
};

// Every target word a card effect may carry, in the order of `TargetWord`: what a play effect with it aims at,
// and whom or what the effect acts on.
constexpr std::array kWordMeanings{
    WordMeaning{TargetWord::enemyUnit, AimKind::enemyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetEnemy, AimKind::enemyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetEnemyUnit, AimKind::enemyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::allyUnit, AimKind::allyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetAlly, AimKind::allyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetAllyUnit, AimKind::allyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::equippedUnit, AimKind::allyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::unit, AimKind::anyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::anyUnit, AimKind::anyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetUnit, AimKind::anyUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::anyNonChampionUnit, AimKind::anyNonChampionUnit, EffectReach::aimedUnit},
    WordMeaning{TargetWord::targetVisibleTile, AimKind::visibleCell, EffectReach::aimedCell},
    WordMeaning{TargetWord::emptyTileDeployOrBuilder, AimKind::placementCell, EffectReach::aimedCell},
    WordMeaning{TargetWord::riverTileUnitAdjacent, AimKind::placementCell, EffectReach::aimedCell},
    WordMeaning{TargetWord::grassTileAdjacent, AimKind::placementCell, EffectReach::aimedCell},
    WordMeaning{TargetWord::emptyTileInVision, AimKind::placementCell, EffectReach::aimedCell},
    WordMeaning{TargetWord::targetLumenarSocket, AimKind::socket, EffectReach::aimedSockets},
    WordMeaning{TargetWord::targetFaceUpLumenarSocket, AimKind::faceUpSocket, EffectReach::aimedSockets},
    WordMeaning{TargetWord::targetTwoLumenarSockets, AimKind::twoSockets, EffectReach::aimedSockets},
    WordMeaning{TargetWord::targetTwoNonChampionUnits, AimKind::swap, EffectReach::aimedPair},
    WordMeaning{TargetWord::self, AimKind::none, EffectReach::self},
    WordMeaning{TargetWord::allAllies, AimKind::none, EffectReach::allAllies},
    WordMeaning{TargetWord::allEnemies, AimKind::none, EffectReach::allEnemies},
    WordMeaning{TargetWord::allVisibleEnemies, AimKind::none, EffectReach::allVisibleEnemies},
    WordMeaning{TargetWord::lowestAlly, AimKind::none, EffectReach::lowestAlly},
    WordMeaning{TargetWord::adjacentAllies, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::adjacentEnemies, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::adjacentUnits, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::alliesInRange, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::nearbyAlliesRange2, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allAlliesIncludingSelf, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allNonStructureAllies, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allFriendlyNonStructures, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allNonStructures, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allWhiteUnits, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::allBlackUnits, AimKind::none, EffectReach::group},
    WordMeaning{TargetWord::whiteSpells, AimKind::none, EffectReach::spells},
    WordMeaning{TargetWord::blackSpells, AimKind::none, EffectReach::spells},
    WordMeaning{TargetWord::allSpells, AimKind::none, EffectReach::spells},
    WordMeaning{TargetWord::spells, AimKind::none, EffectReach::spells},
};

// Every word has its meaning, at its own place: a word added to `TargetWord` without one does not build.
constexpr bool meaningsFollowTheWords() {
    // `unknown` has to stay the last enumerator, because its value serves as the number of real
    // words, 40 at present. New words go before it, with a row here and a name in EnumTraits at
    // the same position. Testing the sizes first also keeps the loop below within both arrays.
    if (kWordMeanings.size() != static_cast<std::size_t>(TargetWord::unknown) ||
        kWordMeanings.size() != EnumTraits<TargetWord>::values.size())
        return false;
    // Equal sizes alone would miss two exchanged rows. If `self` (20) and `allAllies` (21) traded
    // places, row 20 would hold the value 21 and the check would fail. The names in EnumTraits
    // must keep the same order.
    for (std::size_t index = 0; index < kWordMeanings.size(); ++index)
        if (static_cast<std::size_t>(kWordMeanings[index].word) != index ||
            EnumTraits<TargetWord>::values[index].first != kWordMeanings[index].word)
            return false;
    return true;
}
// This is what allows the lookups below to index by the enum value without searching or checking
// the range.
static_assert(meaningsFollowTheWords());

// What an effect that carries no target word aims at and acts on, by its action: the actions that cannot act
// without an aim of their own kind. Every action not listed aims at nothing and reaches nothing.
struct UnwordedMeaning {
    // The key of this table. Rows may stand in any order, since the lookup searches for the
    // action, but each action should appear once because the first match wins.
    EffectId action;
    AimKind aim;
    EffectReach reach;
};

constexpr std::array kUnwordedMeanings{
    UnwordedMeaning{EffectId::damageTileArea, AimKind::visibleCell, EffectReach::aimedCell},
    UnwordedMeaning{EffectId::swapPositions, AimKind::swap, EffectReach::aimedPair},
    UnwordedMeaning{EffectId::destroyLumenarSocket, AimKind::socket, EffectReach::aimedSockets},
    UnwordedMeaning{EffectId::destroyTwoLumenarSockets, AimKind::twoSockets, EffectReach::aimedSockets},
};

// Returns null for an action that isn't listed, which both callers turn into their "nothing"
// value. A returned pointer refers to the constant table, so it stays valid for the whole run.
constexpr const UnwordedMeaning* unwordedMeaningOf(EffectId action) {
    for (const UnwordedMeaning& meaning : kUnwordedMeanings)
        if (meaning.action == action)
            return &meaning;
    return nullptr;
}

}  // namespace

// A word that is present decides even when it is `unknown`. For damageTileArea, no word gives
// visibleCell, but an `unknown` word gives none, with no fallback to the action.
AimKind aimKindOf(const std::optional<TargetWord>& word, EffectId action) {
    if (word)
        return aimKindOf(*word);
    const UnwordedMeaning* meaning = unwordedMeaningOf(action);
    return meaning ? meaning->aim : AimKind::none;
}

// Must choose between word and action exactly as aimKindOf does; otherwise an effect could aim at
// one thing and act on another.
EffectReach reachOf(const std::optional<TargetWord>& word, EffectId action) {
    if (word)
        return reachOf(*word);
    const UnwordedMeaning* meaning = unwordedMeaningOf(action);
    return meaning ? meaning->reach : EffectReach::nothing;
}

AimKind aimKindOf(TargetWord word) {
    // `unknown` has no row: its value, 40, is one past the last index, so it must be caught before
    // indexing. As an example, targetLumenarSocket has the value 16, and row 16 gives
    // AimKind::socket.
    return word == TargetWord::unknown ? AimKind::none : kWordMeanings[static_cast<std::size_t>(word)].aim;
}

EffectReach reachOf(TargetWord word) {
    // The same guard as in aimKindOf. A word can aim at nothing and still reach something:
    // lowestAlly, row 24, has the aim none but the reach lowestAlly.
    return word == TargetWord::unknown ? EffectReach::nothing : kWordMeanings[static_cast<std::size_t>(word)].reach;
}

std::optional<AimKind> aimKindOfTargetWord(std::string_view word) {
    const std::optional<TargetWord> known = enumFromName<TargetWord>(word);
    // Callers can tell two cases apart: "self" is a known word and gives a value holding
    // AimKind::none, while a text that matches no word gives no value at all.
    return known ? std::optional(aimKindOf(*known)) : std::nullopt;
}

}  // namespace quorvane
