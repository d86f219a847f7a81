// The actions that move Gold and Flow, rally a side, raise the champion's HP for good and disarm traps.

#include <algorithm>
#include <limits>

#include "chain/effect_parameters.h"
#include "chain/effect_resolver.h"
#include "model/card_model.h"
#include "model/game_state.h"
#include "model/match_event_sink.h"
#include "model/unit_on_board.h"

namespace quorvane {
namespace {

// Resolves single chain links by changing the game state at once and answering with a result text.
// Amounts come from the link's effect value, and one of these constants stands in when getIntValue
// yields nothing. Gains of Gold and Flow pass through grantAmount before they reach the player;
// losses of Gold pass through takeGold, whose measured result is what gets reported and, for a
// steal, handed over. Rally and the champion's HP change units instead, and the trap action
// changes one tile. A missing champion, target cell or trap fizzles, while a Rally that reaches
// nobody still succeeds.
constexpr int kDefaultGoldAmount = 1;
constexpr int kDefaultFlowRefund = 1;
constexpr int kDefaultRallyBonus = 2;
constexpr int kDefaultChampionHp = 3;

// A grant read from card data or a peer: never below 0 (a negative grant would take from the player), and
// never past what `current` can still hold.
int grantAmount(int amount, int current) {
    // The subtraction is done in 64 bits because a negative `current` would push the room past
    // what an int can hold.
    const std::int64_t room = std::int64_t{std::numeric_limits<int>::max()} - current;
    // With `current` 2 below the int limit, a grant of 5 becomes 2; a grant of -4 becomes 0. The
    // inner max guarantees that the upper bound is not below the lower one, which std::clamp
    // requires.
    return static_cast<int>(std::clamp<std::int64_t>(amount, 0, std::max<std::int64_t>(room, 0)));
}

// Lowers the seat's Gold by up to `amount`, not below 0; answers what went.
int takeGold(PlayerState& player, int amount) {
    // The loss is measured as the difference around spendGold rather than assumed to be `amount`,
    // so callers report what really left the seat: asked for 5 with 2 Gold in hand, the answer is
    // 2.
    const int before = player.gold;
    player.spendGold(amount);
    return before - player.gold;
}

}  // namespace

EffectResolutionResult EffectResolver::resolveStealGold(const ChainLink& link, GameState& state) {
    PlayerState& thief = state.getPlayerState(link.activatingPlayer);
    PlayerState& victim = state.getPlayerState(opponentOf(link.activatingPlayer));
    const int amount = getIntValue(link.effect.value).value_or(kDefaultGoldAmount);

    // The victim pays first, because only the measured loss may be passed on. A steal of 5 from a
    // victim with 2 Gold gives the thief 2, so no Gold is created.
    const int stolen = takeGold(victim, amount);
    thief.addGold(grantAmount(stolen, thief.gold));
    log(thief.name + " stole " + std::to_string(stolen) + " Gold from " + victim.name);
    return EffectResolutionResult::success(thief.name + " stole " + std::to_string(stolen) + " Gold");
}

EffectResolutionResult EffectResolver::resolveDrainGold(const ChainLink& link, GameState& state) {
    PlayerState& opponent = state.getPlayerState(opponentOf(link.activatingPlayer));
    // The same measured loss as in a steal, but nobody receives it: the Gold leaves the game.
    const int drained = takeGold(opponent, getIntValue(link.effect.value).value_or(kDefaultGoldAmount));
    log(opponent.name + " lost " + std::to_string(drained) + " Gold");
    return EffectResolutionResult::success("Drained " + std::to_string(drained) + " Gold from " + opponent.name);
}

EffectResolutionResult EffectResolver::resolveGainGold(const ChainLink& link, GameState& state) {
    PlayerState& player = state.getPlayerState(link.activatingPlayer);
    // The room is worked out from the Gold held before the grant, so this must come before
    // addGold. The log line below reads the Gold again afterwards and therefore shows the new
    // total.
    const int amount = grantAmount(getIntValue(link.effect.value).value_or(kDefaultGoldAmount), player.gold);
    player.addGold(amount);
    log(player.name + " gained " + std::to_string(amount) + " Gold (now " + std::to_string(player.gold) + ")");
    return EffectResolutionResult::success(player.name + " gained " + std::to_string(amount) + " Gold");
}

EffectResolutionResult EffectResolver::resolveRefundFlow(const ChainLink& link, GameState& state) {
    PlayerState& player = state.getPlayerState(link.activatingPlayer);
    // The Flow cap does not limit a refund.
    const int amount = grantAmount(getIntValue(link.effect.value).value_or(kDefaultFlowRefund), player.flow);
    player.gainFlowPastCap(amount);
    log(player.name + " refunded " + std::to_string(amount) + " Flow (now " + std::to_string(player.flow) + ")");
    return EffectResolutionResult::success(player.name + " refunded " + std::to_string(amount) + " Flow");
}

EffectResolutionResult EffectResolver::resolveRally(const ChainLink& link, GameState& state) {
    // The source may have left the board before the link resolves. The Rally still happens then:
    // it falls back to the activating player's side, and no unit is left out as the source.
    const std::shared_ptr<UnitOnBoard> source = getCurrentUnit(link.effect.sourceUnit, state);
    const Player side = source ? source->owner : link.activatingPlayer;
    const int bonus = getIntValue(link.effect.value).value_or(kDefaultRallyBonus);
    // Built once, so that the buff on the unit, the log and the result text all describe the bonus
    // in the same words.
    const std::string description = plusSigned(bonus) + " ATK until end of turn";

    int buffed = 0;
    for (const auto& unit : state.getPlayerUnits(side)) {
        // Units at 0 HP or below can still be in the list and are passed over, as are structures.
        // The source is recognised by instance id and does not buff itself.
        if (unit->currentHp <= 0 || (source && unit->instanceId == source->instanceId) || !unit->isNonStructure())
            continue;
        // A Rally already on the unit absorbs this one as a further stack.
        unit->addBuff(BuffDebuffInstance{
            .id = "rally_" + (source ? source->instanceId : std::string("unknown")) + "_" + unit->instanceId,
            .type = BuffDebuffType::buff,
            .category = BuffDebuffCategory::physical,
            .name = "Rally",
            .description = description,
            .sourceCardId = source ? std::optional<std::string>(source->card->id) : std::nullopt,
            .sourceName = source ? source->card->name : std::string("Rally"),
            .iconId = "buff_rally",
            .durationMode = DurationMode::endOfTurn,
            .stacks = 1,
            .canBeDispelled = true,
            .statModifiers = {{"atk", bonus}},
            .visibleToEnemy = true,
            .appliedTurn = state.turnNumber,
            .appliedBattlePhase = 0,
        });
        log("Rally: " + unit->card->name + " gained " + description);
        ++buffed;
    }
    // Finding nobody to buff counts as a success, not a fizzle, so the link is still treated as
    // resolved.
    if (buffed == 0)
        return EffectResolutionResult::success("Rally resolved but no allies to buff");
    return EffectResolutionResult::success("Rally: " + std::to_string(buffed) + " allies gained " + description);
}

EffectResolutionResult EffectResolver::resolveBuffStartingChampionHp(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    const std::shared_ptr<UnitOnBoard> champion = state.getPlayerState(link.activatingPlayer).champion;
    // A champion that is still referenced but has no HP left counts as gone; raising its HP here
    // would bring it back.
    if (!champion || champion->currentHp <= 0)
        return EffectResolutionResult::fizzled("Starting champion not on field");

    // A negative amount would wound the champion past the death rules: it gains nothing then.
    const int amount = std::max(getIntValue(effect.value).value_or(kDefaultChampionHp), 0);
    champion->currentHp += amount;
    // The bonus is recorded as permanent as well as added to the current HP. The two additions
    // belong together: with only the first, the gain would be nothing more than a heal.
    champion->permanentBonus.hp += amount;
    const std::string& championName = champion->card->name;
    log(championName + " gained +" + std::to_string(amount) + " HP from " + effect.name);
    // An amount of 0 shows no healing number, yet the log, the notice and the success result below
    // still follow.
    if (amount > 0)
        state.context->report(
            match_events::Healed{.unitId = champion->instanceId, .cell = champion->position, .amount = amount});

    // The unit stored in the effect is used as it is, without asking getCurrentUnit for it, so
    // this part does not depend on the source still standing on the board. An effect without a
    // source unit skips the notice altogether.
    if (const std::shared_ptr<UnitOnBoard>& sourceUnit = effect.sourceUnit) {
        const std::shared_ptr<const CardModel>& sourceCard = sourceUnit->card;
        // Looks up the first entry on the source's card that has this same effect id, since the
        // card's entry carries the description and the popup settings. A card without such an
        // entry gives the end iterator, which must not be dereferenced; hasCardEffect guards both
        // reads below.
        const auto cardEffect =
            std::find_if(sourceCard->effects.begin(), sourceCard->effects.end(),
                         [](const CardEffect& entry) { return entry.effect.id() == EffectId::buffStartingChampionHp; });
        const bool hasCardEffect = cardEffect != sourceCard->effects.end();
        std::string notice = hasCardEffect ? cardEffect->description : std::string();
        // The card's own wording comes first, then the effect's description. If both are empty the
        // notice stays empty, and only the log line below replaces it with a text built from the
        // amount.
        if (notice.empty())
            notice = effect.description.value_or("");
        const std::optional<Json> popup = hasCardEffect ? cardEffect->notificationPopup : std::nullopt;

        state.log.push_back(sourceCard->name + ": " +
                            (notice.empty() ? plusSigned(amount) + " HP to starting champion" : notice));
        const UnitMention acting = UnitMention::of(state, *sourceUnit);
        state.context->report(
            match_events::Reported{.seat = link.activatingPlayer,
                                   .sentence = {sourceCard->name + ": +" + std::to_string(amount) + " HP to ",
                                                UnitMention::of(state, *champion)},
                                   .sourceUnit = acting,
                                   .named = {acting}});
        // The listener gets `notice` as it stands, possibly empty, and not the replacement text
        // used for the log.
        listener_->specialNotification(sourceCard, sourceUnit->position, notice, popup, link.activatingPlayer);
    }

    return EffectResolutionResult::success(championName + " gained +" + std::to_string(amount) + " HP (now " +
                                           std::to_string(champion->currentHp) + "/" +
                                           std::to_string(champion->maxHp()) + ")");
}

EffectResolutionResult EffectResolver::resolveDisarmTrap(const ChainLink& link, GameState& state) {
    const ActivatableEffect& effect = link.effect;
    if (!effect.targetPosition)
        return EffectResolutionResult::fizzled("No target position for disarm_trap");
    const Position cell = *effect.targetPosition;
    Tile* tile = state.getTile(cell);
    // A position can be present and still name no tile, which is why this check is separate from
    // the one for a missing target.
    if (!tile)
        return EffectResolutionResult::fizzled("Invalid tile position");
    // Only the other side's trap goes; the owner's own trap on the same tile stays.
    std::optional<TileTrap> trap = tile->removeTrap(opponentOf(effect.owner));
    // removeTrap hands the trap over as it takes it off the tile, so its card name is still
    // available for the texts below. An empty answer means that nothing was removed.
    if (!trap)
        return EffectResolutionResult::fizzled("No enemy trap at target position");
    log("Disarmed trap \"" + trap->cardName + "\" at (" + std::to_string(cell.row) + ", " + std::to_string(cell.col) +
        ")");
    return EffectResolutionResult::success("Disarmed " + trap->cardName);
}

}  // namespace quorvane
