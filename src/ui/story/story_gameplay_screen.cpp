/*
 * Runs one episode from its loading to the completion dialog. The constructor builds the layers,
 * hooks up the story's callbacks and starts the load. The callbacks store what the story reports
 * and ask for a rebuild; rebuild() works out the view from loading_, error_ and battle_, then
 * fills, shows and stacks the widgets to match. A completed battle scene starts a match, and the
 * end of that match arms a timer that clears it away and starts a battle scene that was waiting.
 * Coroutines keep a weak reference to alive_, because the screen can be closed while they wait.
 */
#include "ui/story/story_gameplay_screen.h"

#include <algorithm>

#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "controller/story_battle.h"
#include "foundation/log.h"
#include "foundation/task_guard.h"
#include "story/story_controller.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/dev/dev_page.h"
#include "ui/game/selection_popup.h"
#include "ui/game/unified_game_screen_body.h"
#include "ui/in_window_dialog.h"
#include "ui/message_bar.h"
#include "ui/page_title_bar.h"
#include "ui/shell/router.h"
#include "ui/story/background_layer.h"
#include "ui/story/character_layer.h"
#include "ui/story/character_metadata.h"
#include "ui/story/dialogue_overlay.h"
#include "ui/story/story_action_panel.h"
#include "ui/story/story_info_panel.h"
#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr std::string_view kStoryScreen = "StoryGameplay";
constexpr int kInfoInset = 8;

void say(std::string_view message) {
    Log::line(kStoryScreen, message);
}

// The panels a story highlight may name. The highlight callback ignores a target that is neither
// one of these nor "endTurnButton" or "clearPanels".
bool isPanelId(const std::string& id) {
    return id == "infoPanel" || id == "gameBoard" || id == "playerPanel" || id == "handArea" || id == "actionPanel";
}

}  // namespace

StoryGameplayScreen::StoryGameplayScreen(std::string episodeId, bool skipDialogue, QWidget* parent)
    : QWidget(parent),
      episodeId_(std::move(episodeId)),
      skipDialogue_(skipDialogue),
      matchSources_(DevMatchSources::current()),
      sources_(StoryScreenSources::current()),
      story_(std::make_unique<StoryController>()) {
    background_ = new BackgroundLayer(this);
    characters_ = new CharacterLayer(this);
    illustrationOverlay_ = new IllustrationOverlay(this);
    storyDialogue_ = new DialogueOverlay(*story_, true, this);
    info_ = new StoryInfoPanel(this);
    back_ = new QToolButton(this);
    back_->setText(theme::icon(theme::icons::arrowBack));
    back_->setFont(theme::iconFont(theme::iconSize::bar));
    back_->setToolTip(QStringLiteral("Exit Story"));
    Router::markBackControl(back_);
    back_->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: rgba(0,0,0,120); border: none; border-radius: 20px; }"));
    connect(back_, &QAbstractButton::clicked, this, [this] { openExitConfirmation(); });
    page_ = new DevPage(this);
    message_ = new MessageBar(this);
    connect(story_.get(), &StoryController::changed, this, [this] { scheduleRebuild(); });
    // The callbacks must be in place before loadEpisode() starts playback, or the first scene's
    // events would reach nobody. The rebuild that follows shows the loading page, since loading_
    // starts as true.
    wireStory();
    rebuild();
    spawnDetached(loadEpisode(), "StoryGameplay");
}

StoryGameplayScreen::~StoryGameplayScreen() {
    *alive_ = false;
    // alive_ is already false here, so a callback that tests it returns at once; cancelling the
    // timers keeps a pending clean-up or highlight end from running during the teardown.
    highlightTimer_.cancel();
    cleanupTimer_.cancel();
    // The battle overlay was built on the story and the body on the match, so both widgets are
    // deleted here, before those objects, instead of being left to QWidget's destructor.
    delete battleDialogue_;
    delete body_;
    body_ = nullptr;
    // The match goes before the story it tells; the story's waits end with it.
    battle_.reset();
    story_->dispose();
}

bool StoryGameplayScreen::isShown() const {
    return *alive_ && isVisible();
}

QString StoryGameplayScreen::messageText() const {
    return message_->shownText();
}

// Only the battle view uses the overlay of the match; the loading and error views get the stage's
// overlay, though it is hidden then.
DialogueOverlay* StoryGameplayScreen::dialogueOverlay() const {
    return view_ == View::battle && battleDialogue_ ? battleDialogue_ : storyDialogue_;
}

void StoryGameplayScreen::wireStory() {
    StoryController& story = *story_;
    story.onBackgroundChange = [this](const std::string& id) {
        backgroundId_ = id;
        scheduleRebuild();
    };
    // The arguments are not needed: refreshStage() reads the visible characters from the playback
    // state, so a rebuild is enough.
    story.onCharacterChange = [this](const std::string&, const std::string&, const std::string&, bool) {
        scheduleRebuild();
    };
    // One panel at most is highlighted. Switching a highlight off for any panel id clears the
    // stored one, whichever panel it names, and "clearPanels" does so whether active is true or
    // false. The END TURN button is handled apart, as its highlight also has a time limit.
    story.onHighlight = [this](const std::string& target, const std::optional<std::string>&, bool active) {
        if (target == "endTurnButton") {
            setEndTurnHighlight(active);
        } else if (isPanelId(target)) {
            highlightedPanel_ = active ? std::optional<QString>(QString::fromStdString(target)) : std::nullopt;
            scheduleRebuild();
        } else if (target == "clearPanels") {
            highlightedPanel_.reset();
            scheduleRebuild();
        }
    };
    story.onIllustration = [this](const std::string& path, const std::optional<std::string>& caption,
                                  const std::string& position, double scale, const std::string& transition,
                                  bool visible) {
        illustration_ = IllustrationState{path, caption, position, scale, transition, visible};
        scheduleRebuild();
    };
    story.onGameAction = [](const std::string& action, const std::optional<Json>& params) -> QCoro::Task<void> {
        say("Action: " + action + ", params: " + (params ? params->dump() : std::string("null")));
        co_return;
    };
    story.onPauseGame = [](bool paused) { say(std::string("Game pause: ") + (paused ? "true" : "false")); };
    // A battle scene's match starts when the story reports that scene complete, not when the scene
    // begins.
    story.onSceneComplete = [this](const StoryScene& scene) {
        say("Scene complete: " + scene.id);
        if (scene.type == SceneType::battle)
            spawnDetached(startBattle(scene), "StoryGameplay");
    };
    story.onEpisodeComplete = [this](const StoryEpisode& episode, bool victory) {
        // The first report wins: a second one would store the completion again and open another
        // dialog.
        if (completionHandled_)
            return;
        completionHandled_ = true;
        const auto& playback = story_->playbackState();
        // The coroutine outlives this call, so it needs an episode that it owns a share of. The
        // playback's own pointer is used when there is one; otherwise the referenced episode is
        // copied.
        std::shared_ptr<const StoryEpisode> held =
            playback && playback->episode ? playback->episode : std::make_shared<const StoryEpisode>(episode);
        spawnDetached(completeEpisode(std::move(held), victory), "StoryGameplay");
    };
}

QCoro::Task<void> StoryGameplayScreen::loadEpisode() {
    const std::weak_ptr<bool> alive = alive_;
    try {
        std::shared_ptr<const StoryEpisode> episode = co_await StoryLoaderService::instance().loadEpisode(episodeId_);
        if (alive.expired())
            co_return;
        if (!episode) {
            loading_ = false;
            error_ = "Episode not found: " + episodeId_;
            rebuild();
            co_return;
        }
        if (matchSources_.loadCards)
            pool_ = co_await matchSources_.loadCards(false);
        if (alive.expired())
            co_return;
        story_->loadEpisode(episode);
        loading_ = false;
        // Set before playback starts, so the first rebuild of the stage already has the opening
        // scene's background. An episode without scenes has none.
        backgroundId_ = episode->scenes.empty() ? std::nullopt : episode->scenes.front().background;
        rebuild();
        if (skipDialogue_) {
            // The story stands at the battle scene, so the match's result plays on as a normal battle's does.
            if (story_->skipToFirstBattle()) {
                const auto& playback = story_->playbackState();
                say("Skipping to first battle scene at index " + std::to_string(playback->sceneIndex));
                backgroundId_ = playback->currentBackground;
                spawnDetached(startBattle(playback->currentScene()), "StoryGameplay");
                co_return;
            }
            say("No battle scene found, starting normal playback");
        }
        // Reached on a normal start, and also with skipDialogue_ when the episode has no battle
        // scene. After a successful skip the return above leaves playback unstarted, and the match
        // carries the story on.
        co_await story_->startPlayback();
    } catch (const TaskCancelled&) {
        // Cancellation is passed on and is not turned into an error view.
        throw;
    } catch (const std::exception& failure) {
        if (alive.expired())
            co_return;
        loading_ = false;
        error_ = std::string("Error loading episode: ") + failure.what();
        rebuild();
    }
}

// Takes the scene by value, because the caller's reference may be gone by the time the coroutine
// resumes. Only one match exists at a time, so a request made while battle_ is set is either kept
// in pendingBattle_ or dropped.
QCoro::Task<void> StoryGameplayScreen::startBattle(StoryScene scene) {
    if (battle_) {
        // A later battle scene reached while the previous match is being cleared away plays after it.
        if (battle_->isCompleted() && battleSceneId_ != scene.id && cleanupTimer_.isActive()) {
            say("Battle scene " + scene.id + " waits for the previous battle to clear");
            pendingBattle_ = std::make_shared<const StoryScene>(std::move(scene));
        } else {
            say("Battle already in progress, skipping");
        }
        co_return;
    }
    // A scene's match is played once: a request for it after its battle started is not a new battle.
    if (!battleScenesStarted_.insert(scene.id).second) {
        say("Battle of scene " + scene.id + " already played, skipping");
        co_return;
    }
    say("Starting battle for scene: " + scene.id);
    // The scene's id is in battleScenesStarted_ by now, so a scene without a configuration is not
    // tried a second time either.
    if (!scene.battleConfig) {
        say("ERROR: Battle scene has no battleConfig");
        showError("Battle scene has no battle configuration: " + scene.id);
        co_return;
    }
    const std::weak_ptr<bool> alive = alive_;
    const auto& playback = story_->playbackState();
    const std::string title = playback && playback->episode ? playback->episode->title : std::string("Battle");
    battle_ = std::make_unique<StoryBattle>(*story_, *scene.battleConfig, title,
                                            matchSources_.makeContext ? matchSources_.makeContext() : nullptr);
    battleSceneId_ = scene.id;
    // Kept to recognise this battle after the wait: if battle_ holds another one or none by then,
    // this coroutine has nothing more to do.
    StoryBattle* battle = battle_.get();
    // Set before start(), so that the end of the match cannot come before there is a handler for
    // it.
    battle->setOnFinished([this](bool) { onBattleFinished(); });
    // The match is not ready yet, so the view stays on the stage; this rebuild puts "IN BATTLE"
    // into its information lines.
    rebuild();
    try {
        co_await battle->start(pool_);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& failure) {
        if (alive.expired() || battle_.get() != battle)
            co_return;
        say(std::string("Error initializing battle: ") + failure.what());
        showError(std::string("Error starting battle: ") + failure.what());
        co_return;
    }
    if (alive.expired() || battle_.get() != battle || !battle->match())
        co_return;
    // The hook can only be set once start() has created the match. Its errors go to the message
    // bar and leave the view as it is, unlike showError(), and they are dropped while the screen
    // is hidden.
    battle->match()->screenHooks().onError = [this](const std::string& text) {
        if (isShown())
            message_->showMessage(QString::fromStdString(text), MessageBar::kErrorColor);
    };
    // With the match ready, this rebuild can move to the battle view and create the game screen
    // body.
    rebuild();
}

void StoryGameplayScreen::onBattleFinished() {
    // The story has the result; the match stays on screen a moment, then the stage returns.
    cleanupTimer_.startSingleShot(kBattleCleanupMs, [this] {
        if (!*alive_)
            return;
        // The old battle must be cleared first, since startBattle() turns a scene away while
        // battle_ is set. The exchange empties pendingBattle_, so the waiting scene is started
        // once.
        clearBattle();
        if (std::shared_ptr<const StoryScene> next = std::exchange(pendingBattle_, nullptr))
            spawnDetached(startBattle(*next), "StoryGameplay");
    });
}

void StoryGameplayScreen::clearBattle() {
    // Comes first, while actionPanel_ still points to the panel: it ends the glow and cancels the
    // timer that would otherwise end it later.
    setEndTurnHighlight(false);
    if (body_) {
        // deleteLater() removes the body only when control is back in the event loop, so it is
        // hidden now. Both pointers are cleared together because the action panel was created for
        // this body and goes with it; the next battle then builds a new pair.
        body_->hide();
        body_->deleteLater();
        body_ = nullptr;
        actionPanel_ = nullptr;
    }
    delete battleDialogue_;
    battleDialogue_ = nullptr;
    battle_.reset();
    battleSceneId_.reset();
    rebuild();
}

QCoro::Task<void> StoryGameplayScreen::completeEpisode(std::shared_ptr<const StoryEpisode> episode, bool victory) {
    const std::weak_ptr<bool> alive = alive_;
    // The result is stored before the dialog opens. If the screen has been closed or hidden
    // meanwhile, the result stays stored and no dialog appears.
    co_await sources_.progressService().completeEpisode(episode->id, victory);
    if (alive.expired() || !isVisible())
        co_return;
    openCompletionDialog(*episode, victory);
}

void StoryGameplayScreen::openCompletionDialog(const StoryEpisode& episode, bool victory) {
    const QString title = victory ? QStringLiteral("Episode Complete!") : QStringLiteral("Episode Ended");
    const QString name = QString::fromStdString(episode.title);
    const QString text =
        victory ? QStringLiteral("You have completed \"%1\".").arg(name)
                : QStringLiteral("You were defeated in \"%1\". Play it again to win the battle.").arg(name);
    // The callback keeps its own copy of the episode, as it may have to open the same dialog again
    // long after the caller's reference has ended.
    completion_ = InWindowDialog::open(
        this, title, text, {{QStringLiteral("Continue"), QStringLiteral("continue"), theme::colors::amber}},
        [this, episode = std::make_shared<StoryEpisode>(episode), victory](const QString& answer) {
            if (!*alive_)
                return;
            // Only "Continue" closes it; a tap beside it keeps it open.
            if (answer.isEmpty()) {
                // An empty answer means the dialog was dismissed without a choice. The new one
                // opens from the event loop, after this callback has returned.
                QTimer::singleShot(0, this, [this, episode, victory] { openCompletionDialog(*episode, victory); });
                return;
            }
            QTimer::singleShot(0, this, [this] { leave(); });
        });
    if (victory)
        completion_->setTitleColor(theme::argb(theme::colors::amber));
}

void StoryGameplayScreen::openExitConfirmation() {
    InWindowDialog::open(this, QStringLiteral("Exit Story?"),
                         QStringLiteral("Your progress in this episode will be lost."),
                         {{QStringLiteral("Cancel"), QStringLiteral("cancel"), 0},
                          {QStringLiteral("Exit"), QStringLiteral("exit"), theme::colors::discardChoice}},
                         [this, alive = std::weak_ptr<bool>(alive_)](const QString& answer) {
                             if (alive.expired() || answer != QStringLiteral("exit"))
                                 return;
                             // Leaving can destroy this screen and the dialog with it, so it waits
                             // until the dialog's callback has returned.
                             QTimer::singleShot(0, this, [this] { leave(); });
                         });
}

void StoryGameplayScreen::leave() {
    // Pops only when this screen is the current page and another lies below it, so a request that
    // arrives after the page has changed does not close somebody else's page.
    if (Router* router = Router::of(this); router && router->depth() > 1 && router->currentPage() == this)
        router->pop();
}

void StoryGameplayScreen::setEndTurnHighlight(bool on) {
    // Each call drops the running timer, so a repeated highlight gets its full time: switched on
    // at 0 ms and again at 3000 ms, it ends at 7000 ms, not at 4000.
    highlightTimer_.cancel();
    endTurnHighlight_ = on;
    if (on)
        highlightTimer_.startSingleShot(kEndTurnHighlightMs, [this] {
            if (*alive_)
                setEndTurnHighlight(false);
        });
    // Without a panel the state is still kept in endTurnHighlight_, and rebuild() applies it when
    // it creates one.
    if (actionPanel_)
        actionPanel_->setEndTurnHighlighted(on);
}

void StoryGameplayScreen::showError(const std::string& text) {
    Log::line(kStoryScreen, "Error: " + text);
    // rebuild() tests loading_ before error_, so the error would stay hidden behind the loading
    // page if this were still true.
    loading_ = false;
    error_ = text;
    rebuild();
}

void StoryGameplayScreen::scheduleRebuild() {
    rebuildLater_.schedule();
}

void StoryGameplayScreen::rebuild() {
    // The order of the tests decides: loading hides an error, and an error hides a running match.
    // While a match exists but is still initializing or has no bridge, the story stage stays up.
    View next = View::story;
    if (loading_)
        next = View::loading;
    else if (error_)
        next = View::error;
    else if (battle_ && battle_->match() && !battle_->match()->status().isInitializing() && battle_->bridge())
        next = View::battle;
    view_ = next;

    // rebuild() runs on every change of the story, so without this each pass through the error
    // view would add another Back button.
    page_->clearButtons();
    if (next == View::loading) {
        page_->setContent(QStringLiteral("Story Mode"), 0, {},
                          {{QStringLiteral("Loading episode..."), theme::colors::amber}});
    } else if (next == View::error) {
        page_->setContent(QStringLiteral("Story Mode"), 0xe000, {},
                          {{QString::fromStdString(*error_), theme::colors::errorText}});
        connect(page_->addButton(QStringLiteral("Back"), theme::icons::arrowBack, theme::colors::plainButton),
                &QAbstractButton::clicked, this, [this] { QTimer::singleShot(0, this, [this] { leave(); }); });
    }
    page_->setVisible(next == View::loading || next == View::error);

    // The body is made once for each battle, on the first rebuild that finds the match ready;
    // later rebuilds only update it. clearBattle() resets body_, which lets the next battle make
    // its own.
    if (next == View::battle && !body_) {
        const MatchScreen match = battle_->match()->screen();
        UnifiedGameScreenBody::Options options;
        // Leaves from the event loop, so that the body is not destroyed inside its own click
        // handler.
        options.onBack = [this] { QTimer::singleShot(0, this, [this] { leave(); }); };
        options.tutorialHighlightPanel = highlightedPanel_;
        options.hideSetupBanner = storySpeaksInBattle();
        body_ = new UnifiedGameScreenBody(
            match,
            [this, match](QWidget* parent) {
                actionPanel_ = new StoryActionPanel(
                    match.view, match.actions,
                    [this] {
                        // The highlight ends as soon as the player follows it. The match is looked
                        // up again through battle_, so a click with no battle left does nothing.
                        setEndTurnHighlight(false);
                        if (battle_ && battle_->match())
                            battle_->match()->screen().actions.endTurn();
                    },
                    [this] { openExitConfirmation(); }, parent);
                return actionPanel_;
            },
            options, this);
        // Needs actionPanel_, so this relies on the body's constructor having already called the
        // builder above.
        connect(body_, &UnifiedGameScreenBody::refreshed, actionPanel_, &StoryActionPanel::refresh);
        battleDialogue_ = new DialogueOverlay(*story_, false, this);
        // A highlight may have been switched on before the panel existed; this hands it over.
        actionPanel_->setEndTurnHighlighted(endTurnHighlight_);
        body_->show();
    }
    if (body_) {
        body_->setVisible(next == View::battle);
        body_->setTutorialHighlightPanel(highlightedPanel_);
        body_->setHideSetupBanner(storySpeaksInBattle());
    }
    // Must precede placeChildren(), which sizes the information panel by the lines set here.
    refreshStage();
    placeChildren();
}

bool StoryGameplayScreen::storySpeaksInBattle() const {
    return story_->isBattleBeatSequenceActive() && story_->isShowingDialogue();
}

StoryInfoPanel* StoryGameplayScreen::infoPanel() const {
    return view_ == View::battle && actionPanel_ ? actionPanel_->infoPanel() : info_;
}

// Brings the layers in line with view_ and the story's current state. It must cope with a missing
// playback, since the constructor calls it through rebuild() before an episode is loaded.
void StoryGameplayScreen::refreshStage() {
    const bool battle = view_ == View::battle;
    const bool stage = view_ == View::story;
    const auto& playback = story_->playbackState();
    const StoryBeat* beat = story_->currentBeat();

    background_->setVisible(stage);
    if (stage)
        background_->setBackground(backgroundId_);
    std::vector<CharacterDisplayConfig> shown;
    if (playback)
        for (const auto& [id, character] : playback->visibleCharacters)
            shown.push_back({character.characterId, character.expression, parseCharacterPosition(character.position)});
    characters_->setCharacters(std::move(shown), beat ? beat->speaker : std::nullopt);
    // Over a match the characters appear only while someone speaks, so that they do not cover the
    // board during play.
    characters_->setVisible(stage || (battle && story_->isShowingDialogue()));
    illustrationOverlay_->setIllustration(illustration_);
    illustrationOverlay_->setVisible(stage || battle);
    storyDialogue_->setVisible(stage);
    if (battleDialogue_)
        battleDialogue_->setVisible(battle);
    back_->setVisible(stage);

    std::vector<StoryInfoPanel::Line> lines;
    lines.push_back({playback && playback->episode ? QString::fromStdString(playback->episode->title)
                                                   : QStringLiteral("No episode")});
    if (playback && playback->episode && !playback->episode->scenes.empty()) {
        const StoryScene& scene = playback->currentScene();
        lines.push_back({QStringLiteral("Scene: %1 (%2)")
                             .arg(QString::fromStdString(scene.id), QString::fromUtf8(enumName(scene.type).data()))});
    }
    // beatIndex counts from 0 and can reach the queue's length once the last beat is done: with 5
    // beats, index 2 shows "3/5" and index 5 still "5/5" instead of "6/5". An empty queue gives
    // "0/0".
    if (playback)
        lines.push_back({QStringLiteral("Beat: %1/%2")
                             .arg(std::min(playback->beatIndex + 1, playback->queueLength()))
                             .arg(playback->queueLength())});
    // Tests battle_ and not the view, so the line already shows on the stage while the match is
    // being set up.
    if (battle_)
        lines.push_back({QStringLiteral("IN BATTLE"), true});
    else if (backgroundId_)
        lines.push_back({QStringLiteral("BG: ") + QString::fromStdString(*backgroundId_)});
    lines.push_back({QStringLiteral("Characters: %1").arg(playback ? playback->visibleCharacters.size() : 0)});
    // The action panel gets a copy, which is why this comes before the lines are moved into the
    // stage's panel.
    if (actionPanel_)
        actionPanel_->setInfoLines(lines);
    info_->setLines(std::move(lines));
    info_->setVisible(stage);
}

// Gives each layer its place and then its depth. raise() puts a widget on top of its siblings, so
// the last one raised lies highest, and reordering these calls changes what covers what and what
// takes the clicks.
void StoryGameplayScreen::placeChildren() {
    for (QWidget* layer :
         std::initializer_list<QWidget*>{background_, characters_, illustrationOverlay_, storyDialogue_, page_})
        layer->setGeometry(rect());
    if (body_)
        body_->setGeometry(rect());
    if (battleDialogue_)
        battleDialogue_->setGeometry(rect());
    const bool battle = view_ == View::battle;
    background_->lower();
    // rebuild() creates the body and the battle overlay before it calls this in the battle view,
    // so both exist here.
    if (battle) {
        // Over the match: the characters while someone speaks, the illustration, the dialogue.
        body_->raise();
        characters_->raise();
        illustrationOverlay_->raise();
        battleDialogue_->raise();
    } else {
        characters_->raise();
        illustrationOverlay_->raise();
        storyDialogue_->raise();
    }
    const QSize infoSize = info_->sizeHint();
    // Keeps the panel in the top right corner: a 200 wide panel on a 1000 wide screen starts at
    // 1000 - 8 - 200 = 792.
    info_->setGeometry(width() - kInfoInset - infoSize.width(), kInfoInset, infoSize.width(), infoSize.height());
    info_->raise();
    back_->setGeometry(PageTitleBar::kBackLeft, (PageTitleBar::kHeight - PageTitleBar::kButtonSize) / 2,
                       PageTitleBar::kButtonSize, PageTitleBar::kButtonSize);
    back_->raise();
    page_->raise();
    message_->place();
    message_->raise();
    // An open dialog (the completion, the exit confirmation) stays over every layer and takes the clicks.
    for (InWindowDialog* dialog : findChildren<InWindowDialog*>(Qt::FindDirectChildrenOnly))
        dialog->raise();
}

void StoryGameplayScreen::resizeEvent(QResizeEvent*) {
    placeChildren();
}

// Black shows wherever no layer paints, for instance while the background layer is hidden.
void StoryGameplayScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

}  // namespace quorvane
