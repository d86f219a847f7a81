/*
 * Runs one match against the computer at a time, from loading its data to closing the page.
 * startGame() drops the current match and launches runStart(), which loads cards and
 * personalities, turns the selection into a choice, creates the controller and waits for it to
 * initialize before showGame() builds the body. Since that wait can outlast the match or the
 * screen, alive_ and generation_ tell a resumed start whether it still counts. The loading_,
 * error_ and body_ members, with the controller's initError(), decide which view placeChildren()
 * and paintEvent() show.
 */
#include "ui/game/debug_gameplay_screen.h"

#include <QPainter>

#include "ai/ai_personality.h"
#include "ai/ai_personality_manager.h"
#include "content/card_loader_service.h"
#include "controller/match_view.h"
#include "foundation/random.h"
#include "foundation/task_guard.h"
#include "ui/game/action_panel.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/page_title_bar.h"
#include "ui/shell/dev_log.h"
#include "ui/shell/router.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

// Held in a function-local static, so it is built on first use. A screen copies it in its
// constructor, and later changes do not reach screens that already exist.
std::optional<DebugGameplaySources>& sourcesOverride() {
    static std::optional<DebugGameplaySources> sources;
    return sources;
}

using PoolCard = std::shared_ptr<const CardModel>;

// A linear search that returns null for an unknown id; callers have to check. The pool's entries
// themselves must not be null.
PoolCard findInPool(const OwnedMatch::CardPool& pool, const std::string& id) {
    for (const PoolCard& card : pool)
        if (card->id == id)
            return card;
    return nullptr;
}

}  // namespace

// makeContext stays empty here, and runStart() then passes a null context.
DebugGameplaySources DebugGameplaySources::fromStores() {
    DebugGameplaySources sources;
    sources.loadCards = [] {
        CardLoaderService loader(DatabaseHelper::instance());
        loader.loadAllCards();
        return loader.getAllCards();
    };
    sources.loadPersonalities = [] {
        AIPersonalityManager::instance().loadAll();
        return AIPersonalityManager::instance().enabled();
    };
    sources.loadDeck = [](std::int64_t id) { return DatabaseHelper::instance().loadDeckById(id); };
    // coin and pick share one generator. The shared pointer keeps it alive for as long as any copy
    // of these functions exists, after this function has returned.
    auto random = std::make_shared<Random>();
    sources.coin = [random] { return random->nextInt(2) == 0; };
    sources.pick = [random](std::size_t count) {
        return static_cast<std::size_t>(random->nextInt(static_cast<int>(count)));
    };
    return sources;
}

// Settles the opponent, the side and then the cards. Missing data falls back step by step, so the
// result has a personality even with no selection and empty lists, while champion, castle and
// deckCards may stay unset.
DebugGameplayChoice chooseDebugGameplay(const std::optional<GameModeSelection>& selection,
                                        const OwnedMatch::CardPool& pool,
                                        const std::vector<std::shared_ptr<const AIPersonality>>& personalities,
                                        const DebugGameplaySources& sources) {
    DebugGameplayChoice choice;
    if (selection && selection->aiPersonalityId) {
        for (const auto& personality : personalities)
            if (personality->id == *selection->aiPersonalityId) {
                choice.personality = personality;
                break;
            }
        // An id that was asked for but is not in the list gives the first personality, not a
        // random one.
        if (!choice.personality && !personalities.empty())
            choice.personality = personalities.front();
    } else if (!personalities.empty()) {
        // The modulo keeps a supplied pick within the list: with 3 personalities, a pick of 7
        // gives index 1. Without a pick function the first one is taken.
        choice.personality =
            personalities[sources.pick ? sources.pick(personalities.size()) % personalities.size() : 0];
    }
    if (!choice.personality)
        choice.personality = std::make_shared<const AIPersonality>(AIPersonality::defaultPersonality());

    const PlayerSide side = selection ? selection->side : PlayerSide::random;
    // The coin is tossed only for the random side. With no coin function that side makes the
    // person player 1.
    choice.personIsPlayer1 =
        side == PlayerSide::sun || (side == PlayerSide::random && (!sources.coin || sources.coin()));

    if (!selection || !selection->useSavedDeck() || !sources.loadDeck)
        return choice;
    // A deck that cannot be loaded must not stop the match. When loadDeck itself throws, champion
    // and castle have not been set yet and stay null.
    try {
        const std::optional<StoredDeck> deck = sources.loadDeck(*selection->deckId);
        if (!deck)
            return choice;
        if (!deck->kingCardId.empty()) {
            choice.champion = findInPool(pool, deck->kingCardId);
            if (choice.champion)
                devLogInfo("[DebugGameplay] Using deck champion: " + choice.champion->name + " (" +
                           choice.champion->id + ")");
            else
                devLog(ManagementLogLevel::warning,
                       "[DebugGameplay] Champion card " + deck->kingCardId + " not found in card pool");
        }
        // A castle in the selection takes precedence over the deck's. It does so even when its id
        // is an empty string, and then no castle is chosen.
        const std::optional<std::string> castleId =
            selection->castleCardId ? selection->castleCardId : deck->castleCardId;
        if (castleId && !castleId->empty()) {
            choice.castle = findInPool(pool, *castleId);
            if (choice.castle)
                devLogInfo("[DebugGameplay] Using deck castle: " + choice.castle->name + " (" + choice.castle->id +
                           ")");
        }
        if (!deck->cardCounts.empty()) {
            std::vector<PoolCard> cards;
            // Copies are repeated pointers to one shared card. Counts are clamped, so a negative
            // one adds nothing, and ids not in the pool are skipped: counts of 2, -1 and 3, the
            // last for an unknown card, give 2 entries.
            for (const auto& [id, count] : deck->cardCounts)
                if (const PoolCard card = findInPool(pool, id))
                    for (int copy = 0; copy < std::clamp(count, 0, kMaxStoredCardQuantity); ++copy)
                        cards.push_back(card);
            devLogInfo("[DebugGameplay] Loaded deck with " + std::to_string(cards.size()) + " cards");
            // From here deckCards is set, even if no id was found and the list is empty; a deck
            // without any counts leaves it unset.
            choice.deckCards = std::move(cards);
        }
    } catch (const std::exception& error) {
        devLog(ManagementLogLevel::warning,
               std::string("[DebugGameplay] Failed to load deck: ") + error.what() + ", using random");
        choice.deckCards.reset();
    }
    return choice;
}

void DebugGameplayScreen::setSourcesForTesting(std::optional<DebugGameplaySources> sources) {
    sourcesOverride() = std::move(sources);
}

DebugGameplayScreen::DebugGameplayScreen(std::optional<GameModeSelection> selection, QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      sources_(sourcesOverride() ? *sourcesOverride() : DebugGameplaySources::fromStores()) {
    // Promises Qt that paintEvent() covers the whole area, which it does unless the body is there
    // to cover it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    retry_ =
        new GameActionButton(QStringLiteral("Retry"), theme::icons::refresh, theme::colors::failedRetryButton, this);
    back_ =
        new GameActionButton(QStringLiteral("Back to Menu"), theme::icons::arrowBack, theme::colors::plainButton, this);
    connect(retry_, &QAbstractButton::clicked, this, [this] { startGame(); });
    connect(back_, &QAbstractButton::clicked, this, [this] { close(); });
    // The match itself has no title bar: the frame is shown while the match loads or has failed.
    titleBar_ = new PageTitleBar(QStringLiteral("Debug Gameplay"), this);
    titleBar_->setBackAction([this] { close(); });
    messageBar_ = new QLabel(this);
    messageBar_->setTextFormat(Qt::PlainText);
    messageBar_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 0 16px; }")
                                   .arg(theme::css(theme::colors::errorBar), theme::css(theme::colors::white)));
    messageBar_->setFont(theme::plainFont(theme::type::message));
    messageBar_->hide();
    messageTimer_.setSingleShot(true);
    connect(&messageTimer_, &QTimer::timeout, messageBar_, &QWidget::hide);
    // Needs the buttons, title bar and message bar, so it comes after they are created.
    placeChildren();
    // Starts from the event loop, once construction is over. With this as the context, Qt drops
    // the call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { startGame(); });
}

// The flag goes down before the match is dropped, so a callback that fires during the teardown
// finds the screen gone and leaves it alone.
DebugGameplayScreen::~DebugGameplayScreen() {
    *alive_ = false;
    dropMatch();
}

// Ends the match and may be called when there is none, as deleting a null body does nothing and
// the controller is checked.
void DebugGameplayScreen::dropMatch() {
    // Makes a start that is still waiting stale: one begun at generation 1 resumes, finds 2 and
    // stops.
    ++generation_;
    // The body works on the controller's view and actions, so it goes first. The action panel was
    // built under a parent supplied by the body, so its pointer is just cleared.
    delete body_;
    body_ = nullptr;
    actionPanel_ = nullptr;
    if (controller_) {
        // The hooks come off before dispose(), so that ending the match cannot call back into this
        // screen.
        controller_->screenHooks().onError = nullptr;
        controller_->view().disconnectChanges(this);
        controller_->dispose();
        controller_.reset();
    }
}

void DebugGameplayScreen::newGame() {
    startGame();
}

void DebugGameplayScreen::startGame() {
    // The match on screen ends before the next one starts, whichever button asked for it.
    dropMatch();
    spawnDetached(runStart(), "DebugGameplay");
}

void DebugGameplayScreen::close() {
    dropMatch();
    // Pops only when this screen is the current page and another lies beneath it; otherwise a
    // different page, or the last one, would be removed.
    if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
        router->pop();
}

// Runs up to the co_await within startGame()'s own call and continues later. After the wait
// nothing in the screen may be touched until current() has agreed.
QCoro::Task<void> DebugGameplayScreen::runStart() {
    const std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = generation_;
    // The order matters: generation_ is a member, so it may be read only after alive, whose copy
    // lives in the coroutine, shows that the screen still exists.
    const auto current = [&] { return !alive.expired() && *alive.lock() && generation == generation_; };
    loading_ = true;
    error_.reset();
    placeChildren();
    update();
    std::string personName;
    try {
        OwnedMatch::CardPool pool = sources_.loadCards ? sources_.loadCards() : OwnedMatch::CardPool{};
        const auto personalities = sources_.loadPersonalities ? sources_.loadPersonalities()
                                                              : std::vector<std::shared_ptr<const AIPersonality>>{};
        // Comes before the pool is moved into initialize(). The chosen cards are shared pointers
        // and remain valid after that move.
        const DebugGameplayChoice choice = chooseDebugGameplay(selection_, pool, personalities, sources_);
        GameModeConfig config = GameModeConfig::debugGameplay(choice.personality, choice.personIsPlayer1, choice.castle,
                                                              choice.champion, choice.deckCards);
        controller_ = OwnedMatch::create(std::move(config), sources_.makeContext ? sources_.makeContext() : nullptr);
        // Set before initialize(), so errors reported while the match is being prepared already
        // reach the message bar.
        controller_->screenHooks().onError = [this, alive](const std::string& text) {
            if (!alive.expired() && *alive.lock())
                showError(text);
        };
        controller_->view().onChanged(this, [this, alive] {
            if (!alive.expired() && *alive.lock())
                update();
        });
        controller_->status().setDebugAidsEnabled(true);
        update();
        co_await controller_->initialize(std::move(pool));
        // The screen may have closed or begun another match during the wait; controller_ would
        // then be gone or belong to that newer match.
        if (!current())
            co_return;
        loading_ = false;
        devLogInfo("[DebugGameplay] Game started - Human: Player." +
                   std::string(choice.personIsPlayer1 ? "player1" : "player2") +
                   ", AI: " + choice.personality->character.name);
        // Initialization can fail without throwing. No body is built then, and the error view
        // shows the controller's initError().
        if (!controller_->status().initError())
            showGame();
        placeChildren();
        update();
    } catch (const std::exception& failure) {
        devLog(ManagementLogLevel::error, std::string("[DebugGameplay] Failed to start: ") + failure.what());
        // A failure of an abandoned start is logged, but it must not put its error over the match
        // that replaced it.
        if (!current())
            co_return;
        loading_ = false;
        error_ = failure.what();
        placeChildren();
        update();
    }
}

void DebugGameplayScreen::showGame() {
    const MatchScreen match = controller_->screen();
    body_ = new UnifiedGameScreenBody(
        match,
        [this, match](QWidget* parent) {
            // The panel's callbacks go through a zero timer because newGame() and close() delete
            // the body, and with it the button whose click is still being handled.
            actionPanel_ = new ActionPanel(
                match.view, match.actions, [this] { QTimer::singleShot(0, this, [this] { newGame(); }); },
                [this] { QTimer::singleShot(0, this, [this] { close(); }); }, parent);
            return actionPanel_;
        },
        UnifiedGameScreenBody::Options{[this] { QTimer::singleShot(0, this, [this] { newGame(); }); },
                                       [this] { QTimer::singleShot(0, this, [this] { close(); }); }, false,
                                       std::nullopt},
        this);
    // actionPanel_ is set inside the factory above, so this line depends on the body calling the
    // factory during its construction.
    connect(body_, &UnifiedGameScreenBody::refreshed, actionPanel_, &ActionPanel::refresh);
    body_->show();
    placeChildren();
}

void DebugGameplayScreen::showError(const std::string& text) {
    messageBar_->setText(QString::fromStdString(text));
    messageBar_->show();
    messageBar_->raise();
    // Starting a running timer restarts it, so a second message gets its full 3 seconds.
    messageTimer_.start(3000);
}

void DebugGameplayScreen::resizeEvent(QResizeEvent*) {
    placeChildren();
}

// Sets visibility as well as geometry from the current state, so it has to run after each change
// of loading_, error_ or body_.
void DebugGameplayScreen::placeChildren() {
    const bool failed = !loading_ && (error_ || (controller_ && controller_->status().initError()));
    retry_->setVisible(failed);
    back_->setVisible(failed);
    const int middle = (height() + PageTitleBar::kHeight) / 2;
    // The buttons sit around the centre with a gap of 20: at a width of 800, Retry spans 270 to
    // 390 and Back to Menu 410 to 550.
    retry_->setGeometry(width() / 2 - 130, middle + 60, 120, 40);
    back_->setGeometry(width() / 2 + 10, middle + 60, 140, 40);
    titleBar_->setTitle(failed ? QStringLiteral("Debug Gameplay - Error") : QStringLiteral("Debug Gameplay"));
    titleBar_->setVisible(loading_ || failed || !body_);
    if (body_) {
        body_->setGeometry(rect());
        body_->setVisible(!failed && !loading_);
    }
    messageBar_->setGeometry(0, height() - 44, width(), 44);
    // A body made later is stacked above the older children, so the bar has to be raised over it
    // again.
    messageBar_->raise();
}

void DebugGameplayScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool failed = !loading_ && (error_ || (controller_ && controller_->status().initError()));
    // A visible body fills the whole screen, so nothing painted here would be seen.
    if (!loading_ && !failed && body_)
        return;
    painter.fillRect(rect(), theme::argb(theme::colors::devBackground));
    const QRect below(0, PageTitleBar::kHeight, width(), height() - PageTitleBar::kHeight);
    painter.setFont(theme::plainFont(theme::type::lead));
    if (failed) {
        painter.setPen(theme::argb(theme::colors::errorText));
        // An exception caught by runStart() takes precedence over the controller's own
        // initError().
        const QString text = QString::fromStdString(error_ ? *error_
                                                    : controller_ && controller_->status().initError()
                                                        ? *controller_->status().initError()
                                                        : "Unknown error");
        painter.drawText(QRect(16, below.center().y() - 40, width() - 32, 80), Qt::AlignCenter | Qt::TextWordWrap,
                         text);
    } else {
        painter.setPen(theme::argb(theme::colors::lightLavender));
        painter.drawText(
            below, Qt::AlignCenter,
            controller_ ? QString::fromStdString(controller_->view().statusMessage()) : QStringLiteral("Loading..."));
    }
}

}  // namespace quorvane
