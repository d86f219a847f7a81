#include "controller/story_battle.h"

#include "controller/unified_game_controller.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "ai/ai_personality_manager.h"
#include "controller/story_game_bridge.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"
#include "foundation/random.h"
#include "model/game_state.h"
#include "story/story_controller.h"

namespace quorvane {
namespace {

constexpr std::string_view kStoryGameplay = "StoryGameplay";
constexpr std::size_t kBackfilledDeckSize = 60;

void printStoryLine(std::string_view message) {
    Log::line(kStoryGameplay, message);
}

std::string storyFlowText(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

// Sets the seat's Flow, raising its cap to the value when the cap is lower.
void setStoryFlow(PlayerState& seat, std::int64_t value) {
    seat.flow = static_cast<int>(value);
    if (seat.flowCap < seat.flow)
        seat.flowCap = seat.flow;
}

void forceStartingHand(PlayerState& seat, const std::vector<std::string>& ids, const StoryBattle::CardPool& pool,
                       Random& random) {
    std::vector<StoryBattle::CardPool::value_type> found;
    for (const std::string& id : ids) {
        const auto card = std::find_if(pool.begin(), pool.end(),
                                       [&id](const auto& candidate) { return candidate && candidate->id == id; });
        if (card == pool.end()) {
            printStoryLine("WARNING: forceStartingHand card not found: " + id);
            continue;
        }
        found.push_back(*card);
    }
    if (!found.empty()) {
        seat.hand = found;
        std::string names;
        for (const auto& card : found)
            names += (names.empty() ? "" : ", ") + card->name;
        printStoryLine("Forced starting hand: " + names);
    }

    // The forced hand plays only units that cost nothing beyond their Flow.
    const std::size_t before = seat.deck.size();
    std::erase_if(seat.deck, [](const auto& card) { return !card || !card->isUnit() || card->hasCastCost(); });
    if (seat.deck.size() != before)
        printStoryLine("Removed " + std::to_string(before - seat.deck.size()) + " non-unit cards from deck (" +
                       std::to_string(seat.deck.size()) + " remaining)");
    if (seat.deck.empty() || seat.deck.size() >= kBackfilledDeckSize)
        return;
    const std::vector<StoryBattle::CardPool::value_type> snapshot = seat.deck;
    for (std::size_t j = 0; seat.deck.size() < kBackfilledDeckSize; ++j)
        seat.deck.push_back(snapshot[j % snapshot.size()]);
    random.shuffle(seat.deck);
    printStoryLine("Backfilled deck to " + std::to_string(seat.deck.size()) + " cards");
}

}  // namespace

std::string StoryBattle::personalityIdFor(std::string_view opponent) {
    std::string name(opponent);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kIds{{
        {"the_magician", "arcana_01_the_magician"},
        {"magician", "arcana_01_the_magician"},
        {"the_high_priestess", "arcana_02_the_high_priestess"},
        {"high_priestess", "arcana_02_the_high_priestess"},
        {"the_empress", "arcana_03_the_empress"},
        {"empress", "arcana_03_the_empress"},
        {"the_emperor", "arcana_04_the_emperor"},
        {"emperor", "arcana_04_the_emperor"},
        {"eris", "arcana_eris"},
        {"the_fool", "arcana_00_the_fool"},
        {"fool", "arcana_00_the_fool"},
    }};
    for (const auto& [key, id] : kIds)
        if (key == name)
            return std::string(id);
    return "arcana_00_the_fool";
}

void StoryBattle::applyConfig(GameState& state, const BattleConfig& config, const CardPool& pool, Random& random) {
    if (config.playerFlow)
        setStoryFlow(state.player1, *config.playerFlow);
    if (config.opponentFlow)
        setStoryFlow(state.player2, *config.opponentFlow);
    if (config.forceStartingHand && !config.forceStartingHand->empty())
        forceStartingHand(state.player1, *config.forceStartingHand, pool, random);
    printStoryLine("Applied battle config: playerFlow=" + storyFlowText(config.playerFlow) +
                   ", opponentFlow=" + storyFlowText(config.opponentFlow));
}

StoryBattle::StoryBattle(StoryController& story, BattleConfig config, std::string episodeTitle,
                         std::shared_ptr<MatchContext> context)
    : story_(story), config_(std::move(config)), episodeTitle_(std::move(episodeTitle)), context_(std::move(context)) {}

StoryBattle::~StoryBattle() {
    guard_.dispose();
    if (bridge_)
        bridge_->detach();
    bridge_.reset();
    if (controller_) {
        QObject::disconnect(controller_.get(), nullptr, nullptr, nullptr);
        controller_->dispose();
    }
}

QCoro::Task<void> StoryBattle::start(CardPool pool) {
    AIPersonalityManager& personalities = AIPersonalityManager::instance();
    personalities.loadAll();
    const std::string personalityId = personalityIdFor(config_.opponent);
    std::shared_ptr<const AIPersonality> personality = personalities.getPersonality(personalityId);
    // The story's own opponent (the Fool) is not among the registry's personalities: its packaged document
    // is read for this battle, so that the person meets the opponent the story names.
    if (!personality)
        personality = AIPersonalityManager::readDocument(AssetBundle::instance(), personalityId);
    auto controller = std::make_shared<UnifiedGameController>(
        GameModeConfig::storyMode(episodeTitle_.empty() ? "Battle" : episodeTitle_, personality), context_);
    controller_ = controller;
    co_await controller->initialize(pool);
    guard_.check();
    if (controller->isDisposed() || !controller->match().hasMatch())
        co_return;

    GameManager& game = controller->match();
    bridge_ = std::make_unique<StoryGameBridge>(game, pool);
    bridge_->attach(story_);
    // The board is locked until the battle view is ready: a click during the intro would play the set-up
    // before the story has told what to do.
    controller->screenHooks().tapFilter = [this] {
        return !uiReady_ || story_.isStoryInputLocked() ||
               (story_.isBattleBeatSequenceActive() && story_.isShowingDialogue());
    };
    applyConfig(game.arrangeState(), config_, pool, *game.matchContext().random);
    hookTurnStartFlow();
    QObject::connect(controller.get(), &UnifiedGameController::changed, controller.get(),
                     [this] { onControllerChanged(); });
    controller->notify();

    if (std::find(config_.disableFeatures.begin(), config_.disableFeatures.end(), "mulligan") !=
        config_.disableFeatures.end())
        controller->actions().endMulliganPhase();
    spawnDetached(waitForIntroThenReady(!config_.skipSetup), "StoryGameplay");
    if (config_.skipSetup)
        spawnDetached(controller->startTurnProcessing(), "StoryGameplay");
}

void StoryBattle::hookTurnStartFlow() {
    bridge_->setOnTurnStartEffectsApplied([this](Player player) {
        if (!controller_ || !controller_->match().hasMatch())
            return;
        const bool first = player == Player::player1 ? !playerFlowReapplied_ : !opponentFlowReapplied_;
        if (!first)
            return;
        (player == Player::player1 ? playerFlowReapplied_ : opponentFlowReapplied_) = true;
        const std::optional<std::int64_t>& flow = player == Player::player1 ? config_.playerFlow : config_.opponentFlow;
        if (!flow)
            return;
        if (std::optional<std::string> error = controller_->match().setFlow(player, *flow, FlowCap::raise)) {
            printStoryLine("WARNING: Could not re-apply flow: " + *error);
            return;
        }
        printStoryLine(
            std::string(player == Player::player1 ? "Re-applied player flow: " : "Re-applied opponent flow: ") +
            std::to_string(*flow));
    });
}

QCoro::Task<void> StoryBattle::waitForIntroThenReady(bool withSetupEvent) {
    Clock& clock = controller_->match().matchContext().clock;
    co_await guard_(clock.delay(0));
    for (int i = 0; i < 10 && !controller_->overlays().completion(OverlayQueue::Kind::preBattleIntro) &&
                    controller_->config().showPreBattleIntro;
         ++i)
        co_await guard_(clock.delay(50));
    if (controller_->overlays().showingPreBattleIntro() &&
        controller_->overlays().completion(OverlayQueue::Kind::preBattleIntro) &&
        !controller_->overlays().completion(OverlayQueue::Kind::preBattleIntro)->isCompleted()) {
        printStoryLine("Waiting for pre-battle intro to finish...");
        const auto intro = controller_->overlays().completion(OverlayQueue::Kind::preBattleIntro);
        co_await guard_(intro->future());
        printStoryLine("Pre-battle intro finished");
    }
    co_await guard_(clock.delay(200));
    uiReady_ = true;
    story_.markBattleUiReady();
    if (withSetupEvent && bridge_)
        bridge_->emitSetupChampionEvent();
}

void StoryBattle::onControllerChanged() {
    if (completed_ || !controller_ || !controller_->match().hasMatch())
        return;
    // The controller records the winner before it tells of the game over.
    if (controller_->match().state().phase != GamePhase::gameOver || !controller_->session().result().winnerName)
        return;
    const std::string winner = controller_->session().result().winnerName.value_or("");
    complete(winner == "Player 1" || winner == controller_->match().getPlayerName(Player::player1));
}

void StoryBattle::complete(bool victory) {
    if (completed_)
        return;
    completed_ = true;
    printStoryLine(std::string("Battle complete: victory=") + (victory ? "true" : "false"));
    if (bridge_)
        bridge_->detach();
    QObject::disconnect(controller_.get(), &UnifiedGameController::changed, nullptr, nullptr);
    story_.onBattleComplete(victory);
    if (onFinished_)
        onFinished_(victory);
}

OwnedMatch* StoryBattle::match() const {
    return controller_.get();
}

}  // namespace quorvane
