#include "controller/unified_game_controller.h"

#include <unordered_map>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "decks/random_deck.h"
#include "foundation/random.h"
#include "presentation/action_log_sink.h"

namespace quorvane {

namespace {

using SetupCardRef = std::shared_ptr<const CardModel>;
using SetupCardList = std::vector<SetupCardRef>;

bool isHeroCard(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isHeroUnit;
}

bool isCastleCard(const CardModel& card) {
    return card.isUnit() && card.stats && card.stats->isCastle;
}

struct SeatPair {
    SetupCardRef player1;
    SetupCardRef player2;
};

std::string cardText(const SetupCardRef& card) {
    return card ? card->name + " (" + card->id + ")" : std::string("null (null)");
}

// The champion, castle or relic of both seats: the host's ids when both are given (a missing id falls
// back to the first candidate), else the local selection against a shuffled other, else two shuffled.
SeatPair chooseSeatCards(const SetupCardList& candidates, const std::optional<std::string>& p1Id,
                         const std::optional<std::string>& p2Id, const SetupCardRef& selection, bool hasSelection,
                         int localSeat, const std::unordered_map<std::string, SetupCardRef>& byId, Random& random) {
    const SetupCardRef first = candidates.empty() ? nullptr : candidates.front();
    if (p1Id && p2Id) {
        const auto lookup = [&](const std::string& id) {
            auto found = byId.find(id);
            return found != byId.end() ? found->second : first;
        };
        return {lookup(*p1Id), lookup(*p2Id)};
    }
    if (candidates.empty())
        return {};
    if (hasSelection && selection) {
        SetupCardList others;
        for (const auto& card : candidates) {
            if (card->id != selection->id)
                others.push_back(card);
        }
        random.shuffle(others);
        const SetupCardRef opponent = others.empty() ? first : others.front();
        return localSeat == 1 ? SeatPair{selection, opponent} : SeatPair{opponent, selection};
    }
    SetupCardList shuffled = candidates;
    random.shuffle(shuffled);
    return {shuffled.front(), shuffled.size() > 1 ? shuffled[1] : shuffled.front()};
}

}  // namespace

QCoro::Task<void> UnifiedGameController::initialize(CardPool cardPool) {
    try {
        co_await runInitialize(std::move(cardPool));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        log(std::string("ERROR: ") + error.what());
        initError = std::string("Failed to initialize: ") + error.what();
        isInitializing = false;
        notify();
    }
}

QCoro::Task<void> UnifiedGameController::runInitialize(CardPool cardPool) {
    log("initialize() called");
    isInitializing = true;
    initError.reset();
    statusMessage = "Initializing game...";
    turnProcessingStarted = false;
    announcingPhase.reset();
    showingLumenarShift.reset();
    relicActivationActive = false;
    remoteActingStatus.reset();
    endTurnQueued = false;
    aiTurnCount = 0;
    winnerName.reset();
    winnerSeat.reset();
    gameOverReason.reset();
    gameOverHandled = false;
    resultBannerMinimized = false;
    cancelAutoRestartCountdown();
    notify();

    Random random = gameSeed ? Random(*gameSeed) : Random(context->random->nextUint64());

    SetupCardList heroes, castles, relics, tokens;
    std::unordered_map<std::string, SetupCardRef> byId;
    for (const auto& card : cardPool) {
        if (isHeroCard(*card))
            heroes.push_back(card);
        if (isCastleCard(*card))
            castles.push_back(card);
        if (card->isRelic())
            relics.push_back(card);
        if (card->isToken())
            tokens.push_back(card);
        byId[card->id] = card;
    }
    if (heroes.empty())
        throw std::runtime_error("No Hero cards found in card pool");

    const bool hasSelection = config.selectedChampion != nullptr;
    const int localSeat = config.isNetworked() ? config.localPlayerNumber : (config.player1IsHuman ? 1 : 2);

    const SeatPair champions = chooseSeatCards(heroes, config.p1ChampionId, config.p2ChampionId,
                                               config.selectedChampion, hasSelection, localSeat, byId, random);
    if (config.p1ChampionId && config.p2ChampionId)
        log("Champions from host: P1=" + *config.p1ChampionId + ", P2=" + *config.p2ChampionId);
    log("P1 Champion: " + cardText(champions.player1));
    log("P2 Champion: " + cardText(champions.player2));

    const SeatPair castleCards = chooseSeatCards(castles, config.p1CastleId, config.p2CastleId, config.selectedCastle,
                                                 hasSelection, localSeat, byId, random);
    if (config.p1CastleId && config.p2CastleId)
        log("Castles from host: P1=" + *config.p1CastleId + ", P2=" + *config.p2CastleId);
    if (!castleCards.player1 && !castleCards.player2) {
        log("WARNING: No castle cards found, using defaults");
    } else {
        log("P1 Castle: " + cardText(castleCards.player1));
        log("P2 Castle: " + cardText(castleCards.player2));
    }

    const SeatPair relicCards = chooseSeatCards(relics, config.p1RelicId, config.p2RelicId, config.selectedRelic,
                                                hasSelection, localSeat, byId, random);
    if (config.p1RelicId && config.p2RelicId)
        log("Relics from host: P1=" + *config.p1RelicId + ", P2=" + *config.p2RelicId);
    if (!relicCards.player1 && !relicCards.player2) {
        log("No relic cards found in card pool");
    } else {
        log("P1 Relic: " + cardText(relicCards.player1));
        log("P2 Relic: " + cardText(relicCards.player2));
    }

    const LogCallback deckLog = [this](const std::string& line) { context->diagnose("DeckBuilder", line.substr(13)); };
    SetupCardList deck1, deck2;
    if (!config.p1DeckCardIds || !config.p2DeckCardIds) {
        if (hasSelection && config.selectedDeckCards && !config.selectedDeckCards->empty()) {
            SetupCardList opponent = buildRandomMatchDeck(cardPool, random, deckLog);
            log("Local deck: " + std::to_string(config.selectedDeckCards->size()) + " cards (from saved deck)");
            log("Opponent deck: " + std::to_string(opponent.size()) + " cards (random)");
            (localSeat == 1 ? deck1 : deck2) = *config.selectedDeckCards;
            (localSeat == 1 ? deck2 : deck1) = std::move(opponent);
        } else {
            deck1 = buildRandomMatchDeck(cardPool, random, deckLog);
            deck2 = buildRandomMatchDeck(cardPool, random, deckLog);
        }
    } else {
        const auto fromIds = [&](const std::vector<std::string>& ids) {
            SetupCardList deck;
            for (const std::string& id : ids) {
                if (auto found = byId.find(id); found != byId.end())
                    deck.push_back(found->second);
            }
            return deck;
        };
        deck1 = fromIds(*config.p1DeckCardIds);
        deck2 = fromIds(*config.p2DeckCardIds);
        log("P1 deck: " + std::to_string(deck1.size()) + " cards (from host)");
        log("P2 deck: " + std::to_string(deck2.size()) + " cards (from host)");
    }

    statusMessage = "Loading AI personalities...";
    notify();
    AIPersonalityManager::instance().loadAll();
    lifetime.check();
    gameManager->setAIConfig(AIConfig::matchSeatDefaults());

    const std::string name1 = seatName(1);
    const std::string name2 = seatName(2);
    if (gameSeed)
        gameManager->setRandomSeed(*gameSeed);

    GameOptions options;
    options.player1Castle = castleCards.player1;
    options.player2Castle = castleCards.player2;
    options.debugMode = !config.isNetworked();
    options.aiPlayer = config.player1IsHuman ? Player::player2 : Player::player1;
    options.player1IsAI = config.isNonLocalTurn(1);
    options.player2IsAI = config.isNonLocalTurn(2);
    options.isMultiplayer = config.isNetworked();
    if (auto wall = byId.find("token_wall"); wall != byId.end())
        options.wallCard = wall->second;
    options.player1Relic = relicCards.player1;
    options.player2Relic = relicCards.player2;
    const bool hostDealt = config.networkMode == NetworkMode::lanClient && config.p1DeckCardIds && config.p2DeckCardIds;
    if (hostDealt) {
        const auto dealt = [&](const std::vector<std::string>& ids) {
            GameOptions::Opening opening;
            for (std::size_t index = 0; index < ids.size(); ++index) {
                auto found = byId.find(ids[index]);
                if (found == byId.end())
                    continue;
                (index < 4 ? opening.hand : opening.deck).push_back(found->second);
            }
            return opening;
        };
        options.player1Opening = dealt(*config.p1DeckCardIds);
        options.player2Opening = dealt(*config.p2DeckCardIds);
    }
    gameManager->initializeGame(champions.player1, std::move(deck1), name1, champions.player2, std::move(deck2), name2,
                                options);
    const GameState& state = gameManager->state();
    if (hostDealt) {
        log("Rebuilt hands/decks from host-authoritative IDs");
        log("P1 hand: " + std::to_string(state.player1.hand.size()) +
            ", deck: " + std::to_string(state.player1.deck.size()));
        log("P2 hand: " + std::to_string(state.player2.hand.size()) +
            ", deck: " + std::to_string(state.player2.deck.size()));
    }

    if (!tokens.empty()) {
        gameManager->registerTokenCards(tokens);
        std::string ids;
        for (const auto& token : tokens)
            ids += (ids.empty() ? "" : ", ") + token->id;
        log("Registered " + std::to_string(tokens.size()) + " token cards: " + ids);
    }

    resetInteractionState(seatOf(config.viewingSeat()));
    this->state->actionLog.setViewingPlayer(seatOf(config.viewingSeat()));
    if (config.isNetworked())
        this->state->actionLog.setPlayerNames(name1, name2);
    context->events = std::make_shared<ActionLogSink>(&this->state->actionLog);

    createComputerPlayers();
    createMovementAnimator();
    wireCallbacks();
    if (config.scenario)
        applyScenario(*config.scenario, cardPool);

    isInitializing = false;
    statusMessage = "Game ready!";
    notify();
    if (audio.setMusicContext)
        audio.setMusicContext("gameplay_battle");
    if (config.showPreBattleIntro)
        spawnDetached(showPreBattleIntro(), "UnifiedGameController");
    co_return;
}

std::string UnifiedGameController::seatName(int seat) const {
    if (config.isNetworked()) {
        if (seat == config.localPlayerNumber)
            return config.username.value_or("Player");
        return config.remotePlayerName.value_or("Player");
    }
    if (config.isHumanSeat(seat))
        return seat == 1 ? "Player" : "Player 2";
    if (const auto& personality = config.personalityOf(seat))
        return personality->character.name;
    return seat == 1 ? "AI Alpha" : "AI Opponent";
}

void UnifiedGameController::createComputerPlayers() {
    player1AI.reset();
    player2AI.reset();
    const AIConfig runSettings = AIConfig::matchSeatDefaults();
    const AIPersonalityManager& registry = AIPersonalityManager::instance();
    for (int seat : {1, 2}) {
        if (!config.isComputerSeat(seat))
            continue;
        GameModeConfig::PersonalityRef personality = config.personalityOf(seat);
        if (!personality)
            personality = registry.getPersonality("balanced_standard");
        if (!personality) {
            const auto enabled = registry.enabled();
            if (!enabled.empty())
                personality = enabled.front();
        }
        auto ai = std::make_unique<AIController>(seatOf(seat), *gameManager, runSettings, personality);
        ai->moveUnitAnimated = [this](UnitRef unit, Position target) {
            return moveUnitAnimated(std::move(unit), target);
        };
        ai->onFaceUpContinuousSocket = [this](std::shared_ptr<const CardModel> card, Player seat) {
            showFaceUpSocketBanner(card, seat);
        };
        (seat == 1 ? player1AI : player2AI) = std::move(ai);
    }
}

}  // namespace quorvane
