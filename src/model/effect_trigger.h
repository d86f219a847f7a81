/*
 * Gives the moments at which a card effect can apply a typed form and pairs them with the texts
 * used on cards. The enumeration holds the values, and the traits specialisation holds the table
 * that the shared enum helpers work from; there is no other logic here. Each text in the table has
 * its own value, so near synonyms stay apart. Trap triggers are spelled in camel case and the rest
 * in lower case with underscores, which is what separates "onMove" from "on_move". A new trigger
 * needs both an enumerator and a table row.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// When a card effect applies: the "trigger" text of a card effect. The table's text is the id as card
// files write it ("on_kill"); `enumFromName` reads it, `displayForm` gives "EffectTrigger.on_kill".
enum class EffectTrigger {
    // Always on while the card is in play or equipped.
    passive,
    // Kept apart from `passive`: the texts "passive" and "continuous" give different values, so
    // code meant to cover both has to test both.
    continuous,
    passiveWhileEquipped,
    // Chain timing words of the effect parser.
    counter,
    duringEitherTurn,
    inResponse,
    mainPhase,
    oncePerTurn,
    // Cards entering play and their deeds.
    onPlay,
    onCast,
    onSummon,
    onDeath,
    onAttack,
    onHit,
    onKill,
    onTribute,
    onDamaged,
    onMove,
    onSpiritReleased,
    // Items.
    onEquip,
    onUnequip,
    // EquippedItem finds its kill effects by comparing with the literal text
    // "on_equipped_unit_kills", not with this value, so a change to the text in the table has to
    // be made there too.
    onEquippedUnitKills,
    onItemActivate,
    onItemDestroyed,
    // Match, turn and phase points.
    onGameStart,
    onTurnStart,
    // "start_of_turn" and "on_turn_start" are two texts with two values; a test for `onTurnStart`
    // alone misses an effect written the other way.
    startOfTurn,
    endOfTurn,
    onBattlePhaseStart,
    onBattlePhaseEnd,
    // The same split as at the turn start: "end_of_battle_phase" reads as this value and
    // "on_battle_phase_end" as `onBattlePhaseEnd`.
    endOfBattlePhase,
    // Abilities a player uses.
    activatedAbility,
    battleAbility,
    // Responses to events.
    whenSummoned,
    whenAttacked,
    whenAllyAttacked,
    whenDestroyed,
    whenUnitDies,
    whenYourUnitDies,
    whenOpponentAttacks,
    whenOpponentSummons,
    whenOpponentPlaysSpell,
    whenChampionTakesDamage,
    whenChampionWouldTakeDamage,
    whenKingTakesDamage,
    whenLumenarSocketDestroyed,
    beforeDamage,
    // A trap's effects carry the name of the trap trigger that springs it.
    trapOnMove,
    // The prefix keeps the enumerator distinct from `onAttack` above. It is not part of the text,
    // which is "onAttack" for the trap and "on_attack" for the other.
    trapOnAttack,
    trapOnSummon,
    // Here the two spellings differ by more than case and underscores: the trap text is
    // "onSpellCast", while the card's own cast is "on_cast".
    trapOnSpellCast,
    trapOnDeath,
    trapOnPhaseStart,
    trapOnPhaseEnd,
    // A text no rule knows: not in the table, so no card text reads as it; no trigger fires it.
    unknown
};

// An explicit specialisation has to be declared before anything uses the traits for this type, so
// code that converts triggers must include this header and not just forward-declare the
// enumeration.
template <>
struct EnumTraits<EffectTrigger> {
    static constexpr std::string_view typeName = "EffectTrigger";
    // The array's length and element type are deduced from the rows, so adding one needs no count,
    // but every row must be the same pair type; that is why each text is wrapped in
    // std::string_view. Rows tie value to text explicitly, so reordering the enumerators does not
    // change any text.
    static constexpr std::array values{
        std::pair{EffectTrigger::passive, std::string_view("passive")},
        std::pair{EffectTrigger::continuous, std::string_view("continuous")},
        std::pair{EffectTrigger::passiveWhileEquipped, std::string_view("passive_while_equipped")},
        std::pair{EffectTrigger::counter, std::string_view("counter")},
        std::pair{EffectTrigger::duringEitherTurn, std::string_view("during_either_turn")},
        std::pair{EffectTrigger::inResponse, std::string_view("in_response")},
        std::pair{EffectTrigger::mainPhase, std::string_view("main_phase")},
        std::pair{EffectTrigger::oncePerTurn, std::string_view("once_per_turn")},
        std::pair{EffectTrigger::onPlay, std::string_view("on_play")},
        std::pair{EffectTrigger::onCast, std::string_view("on_cast")},
        std::pair{EffectTrigger::onSummon, std::string_view("on_summon")},
        std::pair{EffectTrigger::onDeath, std::string_view("on_death")},
        std::pair{EffectTrigger::onAttack, std::string_view("on_attack")},
        std::pair{EffectTrigger::onHit, std::string_view("on_hit")},
        std::pair{EffectTrigger::onKill, std::string_view("on_kill")},
        std::pair{EffectTrigger::onTribute, std::string_view("on_tribute")},
        std::pair{EffectTrigger::onDamaged, std::string_view("on_damaged")},
        std::pair{EffectTrigger::onMove, std::string_view("on_move")},
        std::pair{EffectTrigger::onSpiritReleased, std::string_view("on_spirit_released")},
        std::pair{EffectTrigger::onEquip, std::string_view("on_equip")},
        std::pair{EffectTrigger::onUnequip, std::string_view("on_unequip")},
        std::pair{EffectTrigger::onEquippedUnitKills, std::string_view("on_equipped_unit_kills")},
        std::pair{EffectTrigger::onItemActivate, std::string_view("on_item_activate")},
        std::pair{EffectTrigger::onItemDestroyed, std::string_view("on_item_destroyed")},
        std::pair{EffectTrigger::onGameStart, std::string_view("on_game_start")},
        std::pair{EffectTrigger::onTurnStart, std::string_view("on_turn_start")},
        std::pair{EffectTrigger::startOfTurn, std::string_view("start_of_turn")},
        std::pair{EffectTrigger::endOfTurn, std::string_view("end_of_turn")},
        std::pair{EffectTrigger::onBattlePhaseStart, std::string_view("on_battle_phase_start")},
        std::pair{EffectTrigger::onBattlePhaseEnd, std::string_view("on_battle_phase_end")},
        std::pair{EffectTrigger::endOfBattlePhase, std::string_view("end_of_battle_phase")},
        std::pair{EffectTrigger::activatedAbility, std::string_view("activated_ability")},
        std::pair{EffectTrigger::battleAbility, std::string_view("battle_ability")},
        std::pair{EffectTrigger::whenSummoned, std::string_view("when_summoned")},
        std::pair{EffectTrigger::whenAttacked, std::string_view("when_attacked")},
        std::pair{EffectTrigger::whenAllyAttacked, std::string_view("when_ally_attacked")},
        std::pair{EffectTrigger::whenDestroyed, std::string_view("when_destroyed")},
        std::pair{EffectTrigger::whenUnitDies, std::string_view("when_unit_dies")},
        std::pair{EffectTrigger::whenYourUnitDies, std::string_view("when_your_unit_dies")},
        std::pair{EffectTrigger::whenOpponentAttacks, std::string_view("when_opponent_attacks")},
        std::pair{EffectTrigger::whenOpponentSummons, std::string_view("when_opponent_summons")},
        std::pair{EffectTrigger::whenOpponentPlaysSpell, std::string_view("when_opponent_plays_spell")},
        std::pair{EffectTrigger::whenChampionTakesDamage, std::string_view("when_champion_takes_damage")},
        std::pair{EffectTrigger::whenChampionWouldTakeDamage, std::string_view("when_champion_would_take_damage")},
        std::pair{EffectTrigger::whenKingTakesDamage, std::string_view("when_king_takes_damage")},
        std::pair{EffectTrigger::whenLumenarSocketDestroyed, std::string_view("when_lumenar_socket_destroyed")},
        std::pair{EffectTrigger::beforeDamage, std::string_view("before_damage")},
        std::pair{EffectTrigger::trapOnMove, std::string_view("onMove")},
        std::pair{EffectTrigger::trapOnAttack, std::string_view("onAttack")},
        std::pair{EffectTrigger::trapOnSummon, std::string_view("onSummon")},
        std::pair{EffectTrigger::trapOnSpellCast, std::string_view("onSpellCast")},
        std::pair{EffectTrigger::trapOnDeath, std::string_view("onDeath")},
        std::pair{EffectTrigger::trapOnPhaseStart, std::string_view("onPhaseStart")},
        std::pair{EffectTrigger::trapOnPhaseEnd, std::string_view("onPhaseEnd")}};
};

}  // namespace quorvane
