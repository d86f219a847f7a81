// Checks of the packaged story episodes: they read strictly, use only names the program knows, and play to
// their end when a reader answers every beat and the match reports what a real set-up reports.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "story/story_loader_service.h"
#include "story_controller_fixture.h"
#include "support/virtual_time.h"

namespace quorvane {
namespace {

// Ends in a slash, so cutting this many characters from a key leaves the bare file name.
constexpr std::string_view kEpisodeFolder = "assets/story/episodes/";

// A manifest without an "episodes" list of strings throws, which fails the test that asked for it.
std::vector<std::string> manifestIds() {
    Json manifest = Json::parse(AssetBundle::instance().readText(StoryLoaderService::kManifestKey));
    return manifest.at("episodes").get<std::vector<std::string>>();
}

// Every packaged episode, read strictly: any reader failure or warning fails the test.
std::vector<StoryEpisode> packagedEpisodes() {
    std::vector<StoryEpisode> episodes;
    for (const auto& id : manifestIds()) {
        // A new capture for each episode, so lines found below belong to this file and not to an
        // earlier one.
        testing::LogCapture log;
        const std::string key = StoryLoaderService::episodeKey(id);
        try {
            episodes.push_back(StoryEpisode::fromJson(json::parse(AssetBundle::instance().readText(key), key)));
        } catch (const std::exception& error) {
            // Records the failure and goes on, so one bad file does not hide the others. The
            // continue also skips the checks on episodes.back(), which would look at the previous
            // episode, or at an empty vector.
            ADD_FAILURE() << key << ": " << error.what();
            continue;
        }
        EXPECT_TRUE(log.lines().empty()) << key << ": " << ::testing::PrintToString(log.lines());
        // The id inside the file must match the manifest entry its key was made from.
        EXPECT_EQ(episodes.back().id, id) << key;
    }
    return episodes;
}

// Every beat of an episode, wherever it stands.
std::vector<const StoryBeat*> allBeats(const StoryEpisode& episode) {
    // The pointers lead into the episode's own vectors, so the episode must outlive the result and
    // stay unchanged meanwhile.
    std::vector<const StoryBeat*> beats;
    auto add = [&](const std::vector<StoryBeat>& list) {
        for (const auto& beat : list)
            beats.push_back(&beat);
    };
    // Beats come out scene by scene: ordinary, before the battle, during it, then the victory and
    // defeat endings. The check of the tutorial waits depends on this order.
    for (const auto& scene : episode.scenes) {
        add(scene.beats);
        add(scene.preBattleBeats);
        for (const auto& battleBeat : scene.battleBeats)
            add(battleBeat.beats);
        if (scene.postBattleBeats) {
            add(scene.postBattleBeats->victory);
            add(scene.postBattleBeats->defeat);
        }
    }
    return beats;
}

TEST(PackagedStory, TheManifestListsEveryEpisodeFileAndTheLoaderReadsThemAll) {
    std::set<std::string> files;
    for (const auto& key : AssetBundle::instance().list(kEpisodeFolder)) {
        std::string name = key.substr(kEpisodeFolder.size());
        // The manifest lies in the same folder but is not an episode.
        if (name == "manifest.json")
            continue;
        ASSERT_TRUE(name.ends_with(".json")) << key;
        // Drops the five characters of ".json", so "ep_00_test.json" becomes "ep_00_test".
        files.insert(name.substr(0, name.size() - 5));
    }
    const std::vector<std::string> ids = manifestIds();
    // Catches both an episode file the manifest does not list and a listed id with no file. As
    // sets, the two may differ in order.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), files);
    // An episode that failed to read is left out of the result, so the sizes would differ.
    EXPECT_EQ(packagedEpisodes().size(), ids.size());

    // The loader is a shared instance: it is reset first so earlier use cannot affect the result,
    // and again at the end so later tests start fresh.
    StoryLoaderService::resetForTests();
    testing::LogCapture log;
    EXPECT_EQ(testing::runTask(StoryLoaderService::instance().getAllEpisodes()).size(), ids.size());
    EXPECT_TRUE(log.startingWith("[StoryLoaderService] Error").empty());
    StoryLoaderService::resetForTests();
}

TEST(PackagedStory, TheOpeningEpisodesHoldWhatTheProgramReliesOn) {
    std::map<std::string, StoryEpisode> byId;
    // The temporary vector lives until the loop ends, so its episodes can be moved out. The key is
    // copied from episode.id, so the map does not depend on the moved-from object.
    for (auto& episode : packagedEpisodes())
        byId.emplace(episode.id, std::move(episode));
    // Asserted before byId[...] is used, since operator[] would quietly insert an empty episode
    // for a missing id.
    ASSERT_TRUE(byId.contains("ep_00_test") && byId.contains("ep_01_awakening") && byId.contains("ep_demo_tutorial"));

    auto hasBattle = [](const StoryEpisode& episode) {
        return std::any_of(episode.scenes.begin(), episode.scenes.end(),
                           [](const StoryScene& scene) { return scene.type == SceneType::battle; });
    };
    const StoryEpisode& test = byId["ep_00_test"];
    EXPECT_EQ(test.chapter, 0);
    EXPECT_EQ(test.order, 0);
    EXPECT_TRUE(hasBattle(test));

    for (const char* id : {"ep_01_awakening", "ep_demo_tutorial"}) {
        const StoryEpisode& tutorial = byId[id];
        EXPECT_TRUE(hasBattle(tutorial)) << id;
        std::vector<std::string> waits;
        bool highlights = false;
        for (const StoryBeat* beat : allBeats(tutorial)) {
            // A wait without an action is recorded as an empty string, which makes the comparison
            // below fail instead of passing unnoticed.
            if (beat->type == BeatType::waitForAction)
                waits.push_back(beat->waitAction.value_or(""));
            highlights = highlights || beat->type == BeatType::tutorialHighlight;
        }
        // The exact list is required: one champion step, then one castle step. The playthrough
        // below reports the set-up in the same order.
        EXPECT_EQ(waits, (std::vector<std::string>{"placeChampion", "placeCastle"})) << id;
        EXPECT_TRUE(highlights) << id;
    }
    EXPECT_TRUE(byId["ep_demo_tutorial"].isDemoContent);
}

TEST(PackagedStory, ScriptsUseOnlyNamesTheProgramKnows) {
    // These lists are literals, so a script that uses a new name also needs an entry here.
    const std::set<std::string> characters{"eris", "empress", "fool", "magician", "narrator", "player"};
    const std::set<std::string> backgrounds{"academy_entrance",
                                            "training_grounds",
                                            "headmistress_chamber",
                                            "battle_arena",
                                            "library",
                                            "courtyard",
                                            "starfield",
                                            "void",
                                            "throne_room",
                                            "crystal_chamber"};
    const std::set<std::string> highlightTargets{"infoPanel",   "gameBoard",     "playerPanel", "handArea",
                                                 "actionPanel", "endTurnButton", "clearPanels"};
    const std::set<std::string> opponents{"the_fool",           "fool",           "the_magician", "magician",
                                          "the_high_priestess", "high_priestess", "the_empress",  "empress",
                                          "the_emperor",        "emperor",        "eris"};
    // Match events the story bridge produces; triggers of other kinds would never fire.
    const std::set<TriggerType> firing{
        TriggerType::turnStart,     TriggerType::phaseChange, TriggerType::unitSummoned,   TriggerType::unitDeath,
        TriggerType::unitHpBelow,   TriggerType::spellCast,   TriggerType::attackDeclared, TriggerType::playerFlowBelow,
        TriggerType::setupChampion, TriggerType::setupCastle, TriggerType::unitKill,       TriggerType::championHpBelow,
        TriggerType::firstBlood,    TriggerType::unitCount};
    // A card counts as existing when its file is in one of these folders.
    const std::vector<std::string> cardFolders{"major_arcana", "minor_arcana", "tokens"};
    auto cardExists = [&](const std::string& id) {
        return std::any_of(cardFolders.begin(), cardFolders.end(), [&](const std::string& folder) {
            return AssetBundle::instance().contains("assets/cards/" + folder + "/" + id + ".json");
        });
    };

    for (const StoryEpisode& episode : packagedEpisodes()) {
        SCOPED_TRACE(episode.id);
        // Flags and conditions are gathered over the whole episode and compared afterwards, so a
        // condition may stand before the beat that sets its flag. The sets start empty for each
        // episode, so a flag set in another one does not count.
        std::set<std::string> flagsSet;
        std::vector<std::string> conditions;
        std::set<std::string> beatIds;
        for (const StoryBeat* beat : allBeats(episode)) {
            if (beat->id) {
                EXPECT_TRUE(beatIds.insert(*beat->id).second) << "beat id used twice: " << *beat->id;
            }
            if (beat->setFlag)
                flagsSet.insert(*beat->setFlag);
            if (beat->condition)
                conditions.push_back(*beat->condition);
            // value_or returns a copy that lives as long as the loop; the flags and conditions are
            // copied out of it.
            for (const auto& choice : beat->choices.value_or(std::vector<StoryChoice>{})) {
                if (choice.setFlag)
                    flagsSet.insert(*choice.setFlag);
                if (choice.condition)
                    conditions.push_back(*choice.condition);
            }
            for (const auto& who : {beat->speaker, beat->character}) {
                if (who) {
                    EXPECT_TRUE(characters.contains(*who)) << *who;
                }
            }
            if (beat->background) {
                EXPECT_TRUE(backgrounds.contains(*beat->background)) << *beat->background;
            }
            if (beat->type == BeatType::tutorialHighlight) {
                // A highlight without a target is looked up as an empty string, which is not in
                // the list, so it fails too.
                EXPECT_TRUE(highlightTargets.contains(beat->target.value_or(""))) << beat->target.value_or("none");
            }
            if (beat->type == BeatType::dialogue || beat->type == BeatType::narrator) {
                // Checks for presence before emptiness, so a beat with no text at all is reported
                // rather than dereferenced.
                EXPECT_TRUE(beat->text && !beat->text->empty()) << beat->id.value_or("a beat") << " has no line";
            }
            // Scripts may spell the parameter either way, so both keys are looked up.
            for (const char* key : {"cardId", "card_id"}) {
                if (beat->actionParams && beat->actionParams->contains(key)) {
                    EXPECT_TRUE(cardExists((*beat->actionParams)[key].get<std::string>()));
                }
            }
        }
        for (const auto& condition : conditions) {
            // A condition reads "flag:name" or "!flag:name". For "!flag:met" the mark is removed,
            // then the five characters of "flag:", leaving "met" to be found among the flags set.
            std::string_view name = condition;
            if (name.starts_with("!"))
                name.remove_prefix(1);
            ASSERT_TRUE(name.starts_with("flag:")) << condition;
            EXPECT_TRUE(flagsSet.contains(std::string(name.substr(5)))) << condition << " tests a flag nothing sets";
        }
        for (const StoryScene& scene : episode.scenes) {
            if (scene.background) {
                EXPECT_TRUE(backgrounds.contains(*scene.background)) << *scene.background;
            }
            // What follows applies to battle scenes only; the background check above covers other
            // scenes as well.
            if (scene.type != SceneType::battle)
                continue;
            // An assertion, because the lines below dereference the config; a battle scene without
            // one ends the test.
            ASSERT_TRUE(scene.battleConfig) << scene.id;
            EXPECT_TRUE(opponents.contains(scene.battleConfig->opponent)) << scene.battleConfig->opponent;
            for (const auto& card : scene.battleConfig->forceStartingHand.value_or(std::vector<std::string>{})) {
                EXPECT_TRUE(cardExists(card)) << card;
            }
            for (const auto& battleBeat : scene.battleBeats) {
                EXPECT_TRUE(firing.contains(battleBeat.trigger.type)) << battleBeat.id << " never fires";
            }
        }
    }
}

// Plays packaged episodes with a reader who answers everything and a stand-in match that reports the
// set-up steps, a few match events and then the result.
class PackagedStoryPlaythrough : public testing::StoryControllerFixture {
protected:
    // Returns how the episode ended: "victory", "defeat", or what it was stuck on.
    std::string playThrough(const StoryEpisode& script, bool winBattles) {
        // The fixture object serves several runs within one test, so the counters of the previous
        // run must be cleared.
        battlesStarted_ = 0;
        matchSteps_ = 0;
        expectedSetupAction_.clear();
        controller_->loadEpisode(std::make_shared<const StoryEpisode>(script));
        // Emptied after loading and before playback, so the loop below reads only what this
        // playback reports.
        trace_.clear();
        spawnDetached(controller_->startPlayback(), "test");
        settle();
        std::size_t battlesSeen = 0;
        // A bound on the steps, so a script that never finishes gives "did not end" instead of
        // hanging the test.
        for (int step = 0; step < 1000; ++step) {
            // The trace is read before anything is answered, so a finished episode returns at
            // once.
            for (const auto& line : takeTrace()) {
                if (line.starts_with("episode complete"))
                    return line.ends_with("victory") ? "victory" : "defeat";
                // Each such line is taken as a battle waiting to start. battlesSeen then runs
                // ahead of battlesStarted_, for example 1 against 0, until startBattle() catches
                // up.
                if (line.starts_with("scene complete"))
                    ++battlesSeen;
            }
            const auto& playback = controller_->playbackState();
            const StoryBeat* beat = current();
            // The order of these branches matters: dialogue, awaited actions and running beats are
            // served first, and the match moves on only when the story needs nothing. A beat set
            // off by a match event is therefore answered before the next event is sent.
            if (controller_->isShowingDialogue()) {
                // A choice is answered with its first option; other beats are simply advanced.
                if (beat && beat->type == BeatType::choice)
                    controller_->selectChoice(0);
                else
                    controller_->advanceDialogue();
            } else if (playback->isWaitingForAction) {
                const std::string action = *playback->waitingForActionType;
                // Fails when the script waits for a step the set-up has not reached, such as
                // "placeCastle" while "placeChampion" is due, or for any action when no set-up is
                // pending.
                if (action != expectedSetupAction_)
                    return "waiting for " + action + " out of order";
                reportSetupStep();
            } else if (controller_->isPlaying()) {
                // A beat that lasts longer than one advance simply takes further turns of the
                // loop.
                clock_->advance(2500);  // timed beats
            } else if (battlesSeen > battlesStarted_) {
                startBattle();
            } else if (matchSteps_ > 0) {
                nextMatchStep(winBattles);
            } else {
                return "stuck at scene " + std::to_string(playback->sceneIndex);
            }
            // Lets the work started by this step run before the state is looked at again.
            settle();
        }
        return "did not end";
    }

private:
    // Needs the current scene to have a battleConfig. The controller is told that the battle UI is
    // ready before the first event is sent.
    void startBattle() {
        ++battlesStarted_;
        const StoryScene& scene = controller_->playbackState()->currentScene();
        controller_->markBattleUiReady();
        // Counts down through seven match events, 8 to 2, and then the result at 1.
        matchSteps_ = 8;
        // With skipSetup the expected action stays empty, so nextMatchStep() goes straight to the
        // match events.
        if (!scene.battleConfig->skipSetup) {
            expectedSetupAction_ = "placeChampion";
            controller_->onGameEvent(StoryGameEvent::setupChampion(Player::player1));
        }
    }

    // The player places what the set-up asks for; the set-up then moves on.
    void reportSetupStep() {
        // Copied because the field is moved on before the controller is told. "placeChampion"
        // makes "placeCastle" the next step and then sends the castle event; "placeCastle" leaves
        // the field empty and sends nothing more.
        const std::string action = expectedSetupAction_;
        expectedSetupAction_ = action == "placeChampion" ? "placeCastle" : "";
        controller_->onActionPerformed(action);
        if (action == "placeChampion")
            controller_->onGameEvent(StoryGameEvent::setupCastle(Player::player1));
    }

    void nextMatchStep(bool winBattles) {
        // Set-up steps the script does not wait for are still reported here, one per call, without
        // using up the countdown.
        if (!expectedSetupAction_.empty()) {
            reportSetupStep();
            return;
        }
        // The switch sees the value before the decrement: 8 picks the first case and leaves 7,
        // while 1 falls to the default and leaves 0, so playThrough() takes no further match steps
        // for this battle.
        switch (matchSteps_--) {
            case 8:
                controller_->onGameEvent(StoryGameEvent::turnStart(1, Player::player1));
                break;
            case 7:
                controller_->onGameEvent(StoryGameEvent::phaseChange(GamePhase::mainPhase, Player::player1));
                break;
            case 6:
                controller_->onGameEvent(StoryGameEvent::unitSummoned(Player::player1, "unit_white_001"));
                break;
            case 5:
                controller_->onGameEvent(StoryGameEvent::phaseChange(GamePhase::battlePhase, Player::player1));
                break;
            case 4:
                controller_->onGameEvent(
                    StoryGameEvent::unitDeath(Player::player2, "unit_black_001", "unit_white_001", Player::player1));
                break;
            case 3: {
                // Starts from a turn event to get its player filled in, then replaces the type and
                // sets the value.
                StoryGameEvent hp = StoryGameEvent::turnStart(2, Player::player1);
                hp.type = TriggerType::championHpBelow;
                hp.value = 3;
                controller_->onGameEvent(hp);
                break;
            }
            case 2: {
                // Built from an empty event, with just the type, player and value filled in.
                StoryGameEvent count;
                count.type = TriggerType::unitCount;
                count.player = Player::player2;
                count.value = 1;
                controller_->onGameEvent(count);
                break;
            }
            default:
                // The only step that depends on winBattles; the events before it are the same for
                // both results.
                controller_->onBattleComplete(winBattles);
                break;
        }
    }

    std::size_t battlesStarted_ = 0;
    int matchSteps_ = 0;
    std::string expectedSetupAction_;
};

TEST_F(PackagedStoryPlaythrough, EveryEpisodePlaysToItsEndWithTheResultOfItsBattles) {
    for (const StoryEpisode& episode : packagedEpisodes()) {
        // Each episode is played twice, so both the victory and the defeat endings are reached
        // where it has a battle.
        for (bool win : {true, false}) {
            // A new controller for each run, so no playback state carries over; the callbacks have
            // to be connected to it again.
            controller_ = std::make_unique<StoryController>();
            wireCallbacks();
            // An episode without a battle cannot be lost, so it is expected to end in victory even
            // when win is false.
            const bool hasBattle = std::any_of(episode.scenes.begin(), episode.scenes.end(),
                                               [](const StoryScene& scene) { return scene.type == SceneType::battle; });
            // A lost battle ends the episode in defeat, whatever scenes follow it.
            EXPECT_EQ(playThrough(episode, win), win || !hasBattle ? "victory" : "defeat") << episode.id;
        }
    }
}

}  // namespace
}  // namespace quorvane
