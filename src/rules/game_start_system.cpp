/*
 * Works out what card effects grant at game start, at turn start and when a unit is summoned,
 * without changing a unit or the match. Each entry point walks a card's effects, filters them by
 * trigger, effect id and any condition, and adds the amounts into a result with log lines;
 * applying the totals is left to the caller. Castle and relic share one game-start routine. Draw
 * effects can also carry display data. An amount that can't be read counts as 1, except for the
 * summon bonus, where it grants nothing.
 */
#include "rules/game_start_system.h"

#include <nlohmann/json.hpp>

#include "model/card_effect.h"
#include "model/card_model.h"
#include "rules/effect_values.h"

namespace quorvane {
namespace {

std::int64_t startAmount(const CardEffect& effect) {
    return effect.effectiveIntValue().value_or(1);
}

std::string replaceAll(std::string text, std::string_view token, const std::string& with) {
    // The search resumes behind the inserted text, so a player name that itself contains the token
    // is not expanded again and the loop ends.
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
        text.replace(at, token.size(), with);
    return text;
}

// The card's own log text ("action_log" "message"), with "{player}" filled in.
std::optional<std::string> customLogLine(const CardEffect& effect, const std::string& cardName,
                                         const std::string& playerName) {
    if (!effect.actionLog || !effect.actionLog->is_object())
        return std::nullopt;
    auto message = effect.actionLog->find("message");
    if (message == effect.actionLog->end() || !message->is_string())
        return std::nullopt;
    return cardName + ": " + replaceAll(message->get<std::string>(), "{player}", playerName);
}

// Anything below 2 takes the singular, 0 and negative counts included.
std::string cardsWord(std::int64_t n) {
    return n >= 2 ? "cards" : "card";
}

// An effect without display data still draws its cards; it just adds no entry to the draw effects.
std::optional<DrawVfxInfo> drawVfxOf(const CardEffect& effect, std::int64_t count, const std::string& cardName) {
    if (!effect.vfx)
        return std::nullopt;
    DrawVfxInfo info{
        .vfxId = effect.vfx->vfxId, .durationMs = effect.vfx->durationMs, .cardCount = count, .cardName = cardName};
    if (!effect.description.empty())
        info.message = effect.description;
    if (effect.notificationPopup) {
        // A malformed pop-up object only loses its placement; the draw itself stands.
        try {
            info.popupConfig = NotificationPopupConfig::fromJson(*effect.notificationPopup);
        } catch (const JsonFormatError&) {
        }
    }
    return info;
}

// `relic` changes only the wording of the default Flow line; the amounts are computed alike.
GameStartResult gameStartEffects(const CardModel& card, const std::string& playerName, bool relic) {
    GameStartResult result;
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onGameStart)
            continue;
        // Both effect ids feed the same Flow bonus, so a card carrying both gets the sum.
        if (effect.effect.id() == EffectId::increaseMaxFlow || effect.effect.id() == EffectId::gainFlow) {
            const std::int64_t n = startAmount(effect);
            result.flowBonus += n;
            result.logs.push_back(customLogLine(effect, card.name, playerName)
                                      .value_or(card.name + ": " + playerName + " starts with +" + std::to_string(n) +
                                                (relic ? " additional Flow" : " Max Flow")));
        } else if (effect.effect.id() == EffectId::drawCards) {
            const std::int64_t n = startAmount(effect);
            result.extraCards += n;
            result.logs.push_back(customLogLine(effect, card.name, playerName)
                                      .value_or(card.name + ": " + playerName + " draws " + std::to_string(n) +
                                                " extra " + cardsWord(n)));
            if (auto vfx = drawVfxOf(effect, n, card.name))
                result.drawEffects.push_back(std::move(*vfx));
        }
    }
    return result;
}

// Holds without a condition, for another condition type, and on the turns first, first + interval, ...
bool turnConditionHolds(const CardEffect& effect, std::int64_t turn) {
    if (!effect.effectCondition || effect.effectCondition->type != "turn_interval")
        return true;
    const Json& params = effect.effectCondition->params;
    // Missing entries mean interval 1 from turn 1, which holds on every turn from the first on.
    const std::int64_t interval = wholeNumberAt(params, "interval").value_or(1);
    const std::int64_t first = wholeNumberAt(params, "min_turn").value_or(1);
    if (turn < first)
        return false;
    // An interval of 0 repeats never: only the first turn fires.
    if (interval == 0)
        return turn == first;
    // With first turn 2 and interval 3, turn 8 holds (6 % 3 = 0) and turn 6 does not (4 % 3 = 1).
    return (turn - first) % interval == 0;
}

bool tileConditionHolds(const CardEffect& effect, Position cell, const BoardTiles& tiles) {
    if (!effect.effectCondition || effect.effectCondition->type != "on_tile_type")
        return true;
    const Json& params = effect.effectCondition->params;
    auto types = params.find("tile_types");
    // A condition without a usable list restricts nothing, whereas an empty list matches no tile
    // and so fails.
    if (types == params.end() || !types->is_array())
        return true;
    auto tile = tiles.find(cell);
    // A cell with no tile entry can't match a listed type.
    if (tile == tiles.end())
        return false;
    const std::string_view name = enumName(tile->second.type);
    for (const Json& entry : *types)
        if (entry.is_string() && entry.get_ref<const std::string&>() == name)
            return true;
    return false;
}

// "value" only: a whole number, a decimal cut to one, or a text holding a whole number.
std::optional<std::int64_t> summonBonusOf(const CardEffect& effect) {
    if (!effect.value)
        return std::nullopt;
    if (auto whole = wholeNumber(*effect.value))
        return whole;
    if (effect.value->is_string()) {
        // A fresh effect holding only the text lets the shared reader parse it without seeing the
        // other fields of the real effect.
        CardEffect text;
        text.value = *effect.value;
        return text.effectiveIntValue();
    }
    return std::nullopt;
}

}  // namespace

GameStartResult GameStartSystem::processGameStartEffects(const UnitOnBoard& castle, const std::string& playerName) {
    return gameStartEffects(*castle.card, playerName, false);
}

GameStartResult GameStartSystem::processRelicGameStartEffects(const std::string& playerName, const CardModel& relic) {
    return gameStartEffects(relic, playerName, true);
}

// Unlike at game start, the card's own log text is not consulted here; the line is always the
// built-in one with the turn number.
TurnStartResult GameStartSystem::processTurnStartEffects(const UnitOnBoard& castle, std::int64_t turn,
                                                         const std::string& playerName) {
    TurnStartResult result;
    const CardModel& card = *castle.card;
    for (const CardEffect& effect : card.effects) {
        if (effect.trigger.id() != EffectTrigger::onTurnStart || effect.effect.id() != EffectId::drawCards ||
            !turnConditionHolds(effect, turn))
            continue;
        const std::int64_t n = startAmount(effect);
        result.cardsToDraw += n;
        result.logs.push_back(card.name + ": " + playerName + " draws " + std::to_string(n) + " " + cardsWord(n) +
                              " (Turn " + std::to_string(turn) + ")");
        if (auto vfx = drawVfxOf(effect, n, card.name))
            result.drawEffects.push_back(std::move(*vfx));
    }
    return result;
}

UnitTurnStartResult GameStartSystem::processUnitTurnStartEffects(const GameState::UnitsByPosition& units, Player player,
                                                                 const std::string& playerName,
                                                                 const BoardTiles& tiles) {
    UnitTurnStartResult result;
    for (const auto& [cell, unit] : units) {
        if (unit->owner != player)
            continue;
        for (const CardEffect& effect : unit->card->effects) {
            if (effect.trigger.id() != EffectTrigger::onTurnStart || effect.effect.id() != EffectId::flowGain ||
                !tileConditionHolds(effect, cell, tiles))
                continue;
            const std::int64_t n = startAmount(effect);
            result.flowGain += n;
            // Added once per effect that fires, so a unit with two such effects is listed twice,
            // in step with the log lines.
            result.units.push_back(unit);
            result.logs.push_back(unit->card->name + ": " + playerName + " gains +" + std::to_string(n) + " Flow");
        }
    }
    return result;
}

SummonBonusResult GameStartSystem::getSummonBonusHp(const GameState::UnitsByPosition& units, Position cell,
                                                    Player owner) {
    SummonBonusResult result;
    // Only castles of the same owner touching the summoning cell count, diagonals included if
    // allNeighbors() yields them.
    for (Position neighbour : cell.allNeighbors()) {
        auto found = units.find(neighbour);
        if (found == units.end())
            continue;
        const UnitOnBoard& castle = *found->second;
        if (castle.owner != owner || castle.card->subtype != "castle")
            continue;
        for (const CardEffect& effect : castle.card->effects) {
            if (effect.trigger.id() != EffectTrigger::passive || effect.effect.id() != EffectId::summonBonusHp)
                continue;
            auto bonus = summonBonusOf(effect);
            // Zero and negative bonuses are skipped, so one effect can't reduce what another
            // grants.
            if (bonus && *bonus > 0) {
                result.bonusHp += *bonus;
                // Bonuses add up while the name is overwritten: castles giving 2 and then 3 yield
                // 5 under the second one's name.
                result.sourceName = castle.card->name;
            }
        }
    }
    // Returning here also protects the next line, since the source name is set only once a
    // positive bonus has been found.
    if (result.bonusHp < 1)
        return {};
    result.message = *result.sourceName + " grants +" + std::to_string(result.bonusHp) + " HP to summoned unit";
    return result;
}

}  // namespace quorvane
