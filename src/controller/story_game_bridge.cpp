#include "controller/story_game_bridge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"
#include "presentation/sound_manager.h"
#include "rules/win_condition.h"

namespace quorvane {
namespace {

constexpr int kStoryBoardSize = 15;

std::int64_t cardHpOf(const UnitOnBoard& unit) {
    return unit.card->stats ? unit.card->stats->hp : 1;
}

std::string seatName(Player player) {
    return std::string(enumName(player));
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "hp", "atk", "def", "speed" or "move" in any case.
std::optional<UnitStat> unitStatNamed(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, UnitStat>, 5> kStats{{
        {"hp", UnitStat::hp},
        {"atk", UnitStat::atk},
        {"def", UnitStat::def},
        {"speed", UnitStat::speed},
        {"move", UnitStat::move},
    }};
    const std::string key = lowered(text);
    for (const auto& [name, stat] : kStats)
        if (name == key)
            return stat;
    return std::nullopt;
}

}  // namespace

// The bridge's watch over its match: each event goes on to the story while the bridge is attached.
class StoryGameBridge::Watcher final : public MatchWatcher {
public:
    explicit Watcher(StoryGameBridge& bridge) : bridge_(bridge) {}

    void turnStarted(Player seat) override {
        if (bridge_.isAttached())
            bridge_.emit(StoryGameEvent::turnStart(bridge_.gameState().turnNumber, seat));
    }
    void turnStartEffectsApplied(Player seat) override {
        if (bridge_.isAttached() && bridge_.onTurnStartEffectsApplied_)
            bridge_.onTurnStartEffectsApplied_(seat);
    }
    void phaseChanged(GamePhase phase) override {
        if (bridge_.isAttached())
            bridge_.emit(StoryGameEvent::phaseChange(phase, bridge_.gameState().currentPlayer));
    }
    void setupSubPhaseChanged(SetupSubPhase phase) override {
        bridge_.log("onSetupSubPhaseChanged: " + displayForm(phase));
        if (phase == SetupSubPhase::placeCastle)
            spawnDetached(bridge_.completeChampionThenEmitCastle(), "StoryGameBridge");
    }
    void setupCompleting() override {
        bridge_.log("onSetupComplete fired");
        if (bridge_.controller_)
            bridge_.controller_->onActionPerformed("placeCastle");
    }
    void unitSummoned(const UnitRef& unit, const CardRef&) override {
        if (unit)
            bridge_.notifyUnitSummoned(*unit);
    }
    void unitDied(const UnitRef& dead, const UnitRef& killer) override {
        if (dead)
            bridge_.notifyUnitDeath(*dead, killer.get());
    }
    void attackDeclared(const UnitRef& attacker, const UnitRef& defender) override {
        if (attacker && defender)
            bridge_.notifyAttackDeclared(*attacker, *defender);
    }
    void spellCast(const CardRef& card, Player caster) override {
        if (card)
            bridge_.notifySpellCast(*card, caster);
    }

private:
    StoryGameBridge& bridge_;
};

StoryGameBridge::StoryGameBridge(GameManager& game, std::vector<CardRef> cards)
    : game_(game), watcher_(std::make_unique<Watcher>(*this)), self_(std::make_shared<StoryGameBridge*>(this)) {
    for (CardRef& card : cards)
        if (card)
            cards_.emplace(card->id, std::move(card));
    playSound_ = [](const std::string& soundId) {
        spawnDetached(
            [](std::string id) -> QCoro::Task<void> {
                co_await SoundManager::instance().playSfx(std::move(id));
            }(soundId),
            "StoryGameBridge");
    };
}

StoryGameBridge::~StoryGameBridge() {
    game_.unwatch(*watcher_);
    *self_ = nullptr;
    guard_.dispose();
}

void StoryGameBridge::log(const std::string& line) const {
    game_.matchContext().diagnose("StoryGameBridge", line);
}

void StoryGameBridge::attach(StoryController& controller) {
    controller_ = &controller;
    controller.setActionExecutor(makeActionExecutor());
    if (!game_.watch(*watcher_))
        log("Another watcher watches the match: its events do not reach the story");
    log("Attached to story controller");
}

std::unique_ptr<StoryActionExecutor> StoryGameBridge::makeActionExecutor() const {
    return std::make_unique<StoryActionExecutor>(self_);
}

void StoryGameBridge::detach() {
    controller_ = nullptr;
    log("Detached from story controller");
}

QCoro::Task<void> StoryGameBridge::completeChampionThenEmitCastle() {
    if (!controller_) {
        log("_completeActionThenEmit: controller is null, aborting");
        co_return;
    }
    log("_completeActionThenEmit: action=placeChampion, subPhase=" + displayForm(SetupSubPhase::placeCastle));
    // Read before reporting: the report may start the sequence that the castle event must follow.
    const std::shared_ptr<Completer<void>> sequence = controller_->battleBeatSequenceCompleter();
    log(std::string("sequenceCompleter exists=") + (sequence ? "true" : "false") +
        ", completed=" + (sequence ? (sequence->isCompleted() ? "true" : "false") : "null"));
    controller_->onActionPerformed("placeChampion");
    if (sequence && !sequence->isCompleted()) {
        log("Awaiting beat sequence completion...");
        try {
            co_await guard_(sequence->future());
        } catch (const CompleterAbandoned&) {
            // The story stopped; the castle event below finds no controller or an idle one.
        }
        log("Beat sequence completed");
    }
    co_await guard_(game_.matchContext().clock.delay(0));
    log("Emitting setup sub-phase change: " + displayForm(SetupSubPhase::placeCastle));
    if (controller_)
        emit(StoryGameEvent::setupCastle(gameState().currentPlayer));
}

void StoryGameBridge::emit(const StoryGameEvent& event) {
    if (!controller_)
        return;
    // The story's battle beats speak of a running match: once a blow has decided it, what that blow left
    // (a champion badly hurt, a last unit lost) is no news to act on.
    const GameState& state = gameState();
    if (state.phase == GamePhase::gameOver || isGameOver(state)) {
        log("Match decided: no story event for " + std::string(enumName(event.type)));
        return;
    }
    if (onEventEmitted_)
        onEventEmitted_(event);
    controller_->onGameEvent(event);
}

void StoryGameBridge::emitSetupChampionEvent() {
    emit(StoryGameEvent::setupChampion(gameState().currentPlayer));
}

void StoryGameBridge::notifyUnitSummoned(const UnitOnBoard& unit) {
    if (!controller_)
        return;
    if (gameState().phase == GamePhase::setup) {
        log("Skipping unitSummoned during setup phase for " + unit.card->id);
        return;
    }
    emit(StoryGameEvent::unitSummoned(unit.owner, unit.card->id));
}

void StoryGameBridge::notifyUnitDeath(const UnitOnBoard& deadUnit, const UnitOnBoard* killer) {
    if (!controller_)
        return;
    emit(StoryGameEvent::unitDeath(deadUnit.owner, deadUnit.card->id,
                                   killer ? std::optional(killer->card->id) : std::nullopt,
                                   killer ? std::optional(killer->owner) : std::nullopt));
    if (killer)
        emit(StoryGameEvent::unitKill(killer->owner, deadUnit.card->id, killer->card->id, deadUnit.owner));
    checkUnitCounts();
    checkChampionHpThresholds();
    checkHpThresholds();
}

void StoryGameBridge::notifyAttackDeclared(const UnitOnBoard& attacker, const UnitOnBoard& defender) {
    emit(StoryGameEvent::attackDeclared(attacker.owner, attacker.card->id, defender.card->id, defender.owner));
}

void StoryGameBridge::notifySpellCast(const CardModel& card, Player caster) {
    emit(StoryGameEvent::spellCast(caster, card.id));
}

void StoryGameBridge::checkUnitCounts() {
    for (Player player : {Player::player1, Player::player2}) {
        StoryGameEvent event;
        event.type = TriggerType::unitCount;
        event.player = player;
        event.value = static_cast<std::int64_t>(gameState().getPlayerUnits(player).size());
        emit(event);
    }
}

void StoryGameBridge::checkChampionHpThresholds() {
    for (Player player : {Player::player1, Player::player2}) {
        for (const UnitRef& unit : gameState().getPlayerUnits(player)) {
            if (unit->category != UnitCategory::champion)
                continue;
            const std::int64_t hp = unit->currentHp;
            const std::int64_t max = cardHpOf(*unit);
            for (std::int64_t mark :
                 {std::int64_t{1}, std::int64_t{3}, std::int64_t{5}, std::int64_t{10}, max / 4, max / 2, max * 3 / 4}) {
                if (hp <= 0 || mark < hp)
                    continue;
                StoryGameEvent event;
                event.type = TriggerType::championHpBelow;
                event.player = player;
                event.value = hp;
                event.data = Json{{"threshold", mark + 1}};
                emit(event);
            }
        }
    }
}

void StoryGameBridge::checkHpThresholds() {
    for (Player player : {Player::player1, Player::player2}) {
        for (const UnitRef& unit : gameState().getPlayerUnits(player)) {
            const std::int64_t hp = unit->currentHp;
            for (std::int64_t mark : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{5},
                                      std::int64_t{10}, cardHpOf(*unit) / 2}) {
                if (hp <= 0 || mark < hp)
                    continue;
                StoryGameEvent event;
                event.type = TriggerType::unitHpBelow;
                event.player = player;
                event.unitId = unit->card->id;
                event.value = hp;
                event.data = Json{{"threshold", mark + 1}};
                emit(event);
            }
        }
    }
}

void StoryGameBridge::checkFlowThreshold(Player player) {
    const int flow = gameState().getPlayerState(player).flow;
    for (int mark : {1, 2, 3, 5}) {
        if (flow >= mark)
            continue;
        StoryGameEvent event;
        event.type = TriggerType::playerFlowBelow;
        event.player = player;
        event.value = flow;
        event.data = Json{{"threshold", mark}};
        emit(event);
    }
}

StoryGameBridge::CardRef StoryGameBridge::findCard(const std::string& cardId) const {
    const auto found = cards_.find(cardId);
    return found == cards_.end() ? nullptr : found->second;
}

UnitRef StoryGameBridge::unitAt(Position position) const {
    return gameState().getUnitAt(position);
}

bool StoryGameBridge::spawnUnit(const std::string& cardId, Position position, Player player) {
    try {
        const CardRef card = findCard(cardId);
        if (!card) {
            log("ERROR: Card not found: " + cardId);
            return false;
        }
        if (!card->isUnit()) {
            log("ERROR: Card is not a unit: " + cardId);
            return false;
        }
        if (position.row < 0 || position.row >= kStoryBoardSize || position.col < 0 ||
            position.col >= kStoryBoardSize) {
            log("ERROR: Invalid position: " + position.toString());
            return false;
        }
        if (unitAt(position)) {
            log("ERROR: Position already occupied: " + position.toString());
            return false;
        }
        const std::string instanceId = "story_" + seatName(player) + "_" + cardId + "_" +
                                       std::to_string(game_.matchContext().clock.nowMicros() / 1000);
        auto unit = std::make_shared<UnitOnBoard>(card, instanceId, player, position);
        if (game_.placeNewUnit(unit))
            return false;
        log("Spawned " + card->name + " at " + position.toString() + " for " + displayForm(player));
        notifyUnitSummoned(*unit);
        return true;
    } catch (const std::exception& error) {
        log(std::string("ERROR spawning unit: ") + error.what());
        return false;
    }
}

bool StoryGameBridge::removeUnit(Position position) {
    if (game_.removeUnitAt(position))
        return false;
    log("Removed unit at " + position.toString());
    return true;
}

bool StoryGameBridge::moveUnit(Position from, Position to) {
    if (game_.relocateUnit(from, to))
        return false;
    log("Moved unit from " + from.toString() + " to " + to.toString());
    return true;
}

bool StoryGameBridge::modifyUnitStat(Position position, const std::string& stat, std::int64_t amount) {
    const std::optional<UnitStat> named = unitStatNamed(stat);
    if (!named || game_.changeUnitStat(position, *named, amount))
        return false;
    log("Modified unit stat at " + position.toString() + ": " + stat + " += " + std::to_string(amount));
    return true;
}

bool StoryGameBridge::setUnitHp(Position position, std::int64_t hp) {
    if (game_.setUnitHp(position, hp))
        return false;
    log("Set unit HP at " + position.toString() + " to " + std::to_string(hp));
    return true;
}

void StoryGameBridge::setFlow(Player player, std::int64_t amount) {
    game_.setFlow(player, amount, FlowCap::clamp);
    log("Set flow for " + displayForm(player) + " to " + std::to_string(amount));
    checkFlowThreshold(player);
}

void StoryGameBridge::addFlow(Player player, std::int64_t amount) {
    game_.setFlow(player, gameState().getPlayerState(player).flow + amount, FlowCap::clamp);
    log("Added " + std::to_string(amount) + " flow to " + displayForm(player));
    checkFlowThreshold(player);
}

bool StoryGameBridge::drawCard(Player player) {
    const bool drawn = !game_.drawCardToHand(player);
    log("Drew card: " + (drawn ? gameState().getPlayerState(player).hand.back()->name : std::string("none")));
    return drawn;
}

bool StoryGameBridge::addCardToHand(Player player, const std::string& cardId) {
    try {
        const CardRef card = findCard(cardId);
        if (!card) {
            log("ERROR: Card not found: " + cardId);
            return false;
        }
        if (game_.putCardInHand(player, card))
            return false;
        log("Added " + card->name + " to " + displayForm(player) + "'s hand");
        return true;
    } catch (const std::exception& error) {
        log(std::string("ERROR adding card to hand: ") + error.what());
        return false;
    }
}

bool StoryGameBridge::removeCardFromHand(Player player, std::int64_t index) {
    if (game_.scrapHandCard(player, index))
        return false;
    log("Removed card from hand: " + gameState().getPlayerState(player).scrapPile.back()->name);
    return true;
}

void StoryGameBridge::highlightTile(Position position) {
    highlightedTiles_.insert(position);
    log("Highlighted tile at " + position.toString());
}

void StoryGameBridge::highlightCard(Player player, std::int64_t index) {
    highlightedCards_[player].insert(index);
    log("Highlighted card " + std::to_string(index) + " for " + displayForm(player));
}

void StoryGameBridge::highlightUnit(Position position) {
    highlightedUnits_.insert(position);
    log("Highlighted unit at " + position.toString());
}

void StoryGameBridge::highlightPlayableCards(Player player) {
    const GameState& match = gameState();
    const PlayerState& seat = match.getPlayerState(player);
    if (match.phase == GamePhase::mainPhase && match.currentPlayer == player) {
        for (std::size_t index = 0; index < seat.hand.size(); ++index) {
            if (seat.hand[index]->cost <= seat.flow)
                highlightCard(player, static_cast<std::int64_t>(index));
        }
    }
    log("Highlighted playable cards for " + displayForm(player));
}

void StoryGameBridge::clearHighlights() {
    highlightedTiles_.clear();
    highlightedUnits_.clear();
    for (auto& [player, indices] : highlightedCards_)
        indices.clear();
    log("Cleared all highlights");
}

void StoryGameBridge::endTurn() {
    game_.endMainPhase();
    log("Ended turn");
}

void StoryGameBridge::forcePhase(GamePhase phase) {
    game_.forcePhase(phase);
    log("Forced phase to " + displayForm(phase));
}

void StoryGameBridge::winBattle() {
    log("Forced player victory");
    game_.concludeMatch(Player::player1, "Story victory");
}

void StoryGameBridge::loseBattle() {
    log("Forced player defeat");
    game_.concludeMatch(Player::player2, "Story defeat");
}

void StoryGameBridge::pauseGame() {
    log("Game paused");
}

void StoryGameBridge::resumeGame() {
    log("Game resumed");
}

void StoryGameBridge::setAiBehavior(const std::string& behavior) {
    log("Set AI behavior to " + behavior);
}

void StoryGameBridge::playEffect(const std::string& name, std::optional<Position> position) {
    static constexpr std::array<std::string_view, 6> known{"damage", "attack", "heal", "buff", "spawn", "summon"};
    if (std::find(known.begin(), known.end(), lowered(name)) == known.end())
        log("Unknown effect type: " + name);
    log("Playing effect: " + name + " at " + (position ? position->toString() : std::string("null")));
}

void StoryGameBridge::playSound(const std::string& soundId) {
    if (playSound_)
        playSound_(soundId);
}

void StoryGameBridge::screenShake(double intensity) {
    log("Screen shake: intensity=" + std::to_string(intensity));
}

}  // namespace quorvane
