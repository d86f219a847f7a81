/*
 * Checks how episode scripts written in JSON become episodes, scenes, beats and triggers, and how
 * they are written back. Readers accept two spellings of many keys and fill in defaults for absent
 * ones, yet reject a value of the wrong type anywhere in the tree. Unknown type names fall back to
 * a default instead, with a warning for beats and in silence for triggers. The last test reads a
 * mixed script, writes it and reads the result again, so both directions must agree.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "story/story_episode.h"
#include "story_log_capture.h"

namespace quorvane {
namespace {

using testing::LogCapture;

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(StoryScript, SnakeToCamelKeepsTheFirstPieceAndDropsEmptyPieces) {
    // Only pieces after the first get a capital, and the first keeps its own case, so "Turn_start"
    // becomes "TurnStart" and not "turnStart". "unit__hp_below" splits into unit, an empty piece,
    // hp and below; the empty piece adds nothing.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"wait_for_action", "waitForAction"}, {"waitForAction", "waitForAction"}, {"Turn_start", "TurnStart"},
        {"unit__hp_below", "unitHpBelow"},    {"trailing_", "trailing"},          {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(snakeToCamel(input), expected) << input;
}

TEST(StoryScript, EpisodeWithOnlyIdAndTitleTakesTheDefaults) {
    StoryEpisode episode = StoryEpisode::fromJson(parse(R"({"id": "ep", "title": "T"})"));
    EXPECT_EQ(episode.description, "");
    EXPECT_EQ(episode.chapter, 1);
    EXPECT_EQ(episode.order, 1);
    EXPECT_FALSE(episode.isDemoContent);
    EXPECT_FALSE(episode.unlockCondition);
    EXPECT_TRUE(episode.scenes.empty());
}

TEST(StoryScript, BeatTypesAcceptBothSpellingsAndWarnOnUnknownOnes) {
    struct Case {
        const char* beat;
        BeatType type;
        const char* warning;  // empty: no warning
    };
    // Names are matched with case after conversion. "Tutorial_highlight" turns into
    // "TutorialHighlight", which differs from the value name in its first letter and so becomes
    // dialogue. A missing type and a null type give the same warning, and the warning quotes the
    // script's own spelling.
    const std::vector<Case> cases{
        {R"({"type": "tutorial_highlight"})", BeatType::tutorialHighlight, ""},
        {R"({"type": "tutorialHighlight"})", BeatType::tutorialHighlight, ""},
        {R"({"type": "wait_for_action"})", BeatType::waitForAction, ""},
        {R"({"type": "emote_bubble"})", BeatType::emoteBubble, ""},
        {R"({"type": "Tutorial_highlight"})", BeatType::dialogue,
         "[StoryBeat] WARNING: Unknown beat type \"Tutorial_highlight\", defaulting to dialogue"},
        {R"({})", BeatType::dialogue, "[StoryBeat] WARNING: Unknown beat type \"null\", defaulting to dialogue"},
        {R"({"type": null})", BeatType::dialogue,
         "[StoryBeat] WARNING: Unknown beat type \"null\", defaulting to dialogue"},
    };
    for (const auto& c : cases) {
        // A new capture for each case starts with no lines, so a warning cannot carry over to the
        // next one.
        LogCapture log;
        EXPECT_EQ(StoryBeat::fromJson(parse(c.beat)).type, c.type) << c.beat;
        const std::vector<std::string> expected =
            *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{};
        // The whole list is compared, which also catches a second or unexpected line.
        EXPECT_EQ(log.lines(), expected) << c.beat;
    }
}

TEST(StoryScript, SceneTypeIsMatchedExactlyAndTriggerTypesSilentlyFallBackToCustom) {
    // Scene types are not converted from snake case, and even a number falls back to dialogue. A
    // beat is stricter: a number as its type makes the episode unreadable, as a later test shows.
    const std::vector<std::pair<const char*, SceneType>> scenes{
        {R"({"id": "s", "type": "battle"})", SceneType::battle},
        {R"({"id": "s", "type": "Battle"})", SceneType::dialogue},
        {R"({"id": "s", "type": "battle_scene"})", SceneType::dialogue},
        {R"({"id": "s", "type": 3})", SceneType::dialogue},
        {R"({"id": "s"})", SceneType::dialogue},
    };
    for (const auto& [scene, type] : scenes)
        EXPECT_EQ(StoryScene::fromJson(parse(scene)).type, type) << scene;

    // Created after the scene checks, so the silence asserted at the end covers the triggers only.
    LogCapture log;
    // "Turn_start" fails for the same reason as with beats: its first letter keeps the capital.
    // Unlike beats, nothing is logged for it.
    const std::vector<std::pair<const char*, TriggerType>> triggers{
        {R"({"type": "first_blood"})", TriggerType::firstBlood},
        {R"({"type": "unit_hp_below"})", TriggerType::unitHpBelow},
        {R"({"type": "unitCount"})", TriggerType::unitCount},
        {R"({"type": "Turn_start"})", TriggerType::custom},
        {R"({"type": "whenever"})", TriggerType::custom},
        {R"({})", TriggerType::custom},
    };
    for (const auto& [trigger, type] : triggers)
        EXPECT_EQ(StoryTrigger::fromJson(parse(trigger)).type, type) << trigger;
    EXPECT_TRUE(log.lines().empty());
}

TEST(StoryScript, SnakeCaseAliasesAreReadOnlyWhenTheCamelCaseKeyHasNoValue) {
    // emoteType is given in both spellings and the camelCase value "a" wins. The other two keys
    // appear only in snake case and are still read.
    StoryBeat both = StoryBeat::fromJson(parse(R"({"type": "emoteBubble", "emoteType": "a", "emote_type": "b",
        "auto_advance_ms": 900, "emote_player": "opponent"})"));
    EXPECT_EQ(both.emoteType, "a");
    EXPECT_EQ(both.autoAdvanceMs, 900);
    EXPECT_EQ(both.emotePlayer, "opponent");

    // A null counts as no value, so the alias is used even though the camelCase key is present.
    StoryBeat nullCamel =
        StoryBeat::fromJson(parse(R"({"type": "emoteBubble", "emoteType": null, "emote_type": "b"})"));
    EXPECT_EQ(nullCamel.emoteType, "b");

    // Here the alias is a different word, not another spelling: "flag" fills setFlag.
    EXPECT_EQ(StoryChoice::fromJson(parse(R"({"text": "Yes", "flag": "agreed"})")).setFlag, "agreed");

    StoryTrigger trigger = StoryTrigger::fromJson(
        parse(R"({"type": "unitKill", "unit_id": "u", "killer_unit_id": "k", "card_id": "c", "item_id": "i"})"));
    EXPECT_EQ(trigger.unitId, "u");
    EXPECT_EQ(trigger.killerUnitId, "k");
    EXPECT_EQ(trigger.cardId, "c");
    EXPECT_EQ(trigger.itemId, "i");
}

TEST(StoryScript, OptionalKeysTakeTheirDocumentedDefaults) {
    StoryBeat beat = StoryBeat::fromJson(parse(R"({"type": "illustration", "illustrationPath": "a.svg"})"));
    EXPECT_EQ(beat.illustrationPosition, "center");
    EXPECT_EQ(beat.illustrationTransition, "fade");
    EXPECT_FALSE(beat.illustrationScale);
    EXPECT_FALSE(beat.choices);  // stays absent, not an empty list
    EXPECT_FALSE(beat.pauseGame);

    // oneShot, pausesGameFlow and pausesAI default to true, so a script has to write false to turn
    // them off. The remaining switches are off unless asked for.
    BattleBeat battleBeat = BattleBeat::fromJson(parse(R"({"id": "b", "trigger": {"type": "firstBlood"}})"));
    EXPECT_TRUE(battleBeat.oneShot);
    EXPECT_TRUE(battleBeat.pausesGameFlow);
    EXPECT_TRUE(battleBeat.pausesAI);
    EXPECT_FALSE(battleBeat.pausesAnimations);
    EXPECT_FALSE(battleBeat.forceAdvance);
    EXPECT_EQ(battleBeat.priority, 0);
    EXPECT_TRUE(battleBeat.beats.empty());

    BattleConfig config = BattleConfig::fromJson(parse(R"({"opponent": "the_fool"})"));
    // An absent starting hand stays absent, whereas absent disabled features become an empty list.
    // Callers can thus tell "no hand forced" from a hand with no cards.
    EXPECT_FALSE(config.forceStartingHand);
    EXPECT_TRUE(config.disableFeatures.empty());
    EXPECT_FALSE(config.skipSetup);
}

TEST(StoryScript, AWrongTypeAnywhereMakesTheEpisodeUnreadable) {
    // Each text is well-formed JSON, so the error comes from the reader and not from the parser. A
    // real number is refused for a whole-number field even when it has no fraction, as with
    // chapter 2.0. Beats and triggers without a type are allowed, so in those cases only the named
    // fault can cause the error. Aliases are checked as strictly as the main keys.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"chapter written as a real", R"({"id": "e", "title": "t", "chapter": 2.0})"},
        {"missing title", R"({"id": "e"})"},
        {"null id", R"({"id": null, "title": "t"})"},
        {"scene that is a text", R"({"id": "e", "title": "t", "scenes": ["intro"]})"},
        {"scene without id", R"({"id": "e", "title": "t", "scenes": [{"type": "battle"}]})"},
        {"beat text as a number", R"({"id": "e", "title": "t", "scenes": [{"id": "s", "beats": [{"text": 3}]}]})"},
        {"beat type as a number", R"({"id": "e", "title": "t", "scenes": [{"id": "s", "beats": [{"type": 3}]}]})"},
        {"choice that is a text",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "beats": [{"type": "choice", "choices": ["a"]}]}]})"},
        {"action parameters that are a list",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "beats": [{"actionParams": [1]}]}]})"},
        {"starting hand with a number",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "battleConfig": {"opponent": "x", "forceStartingHand": [1]}}]})"},
        {"battle config without opponent", R"({"id": "e", "title": "t", "scenes": [{"id": "s", "battleConfig": {}}]})"},
        {"battle beat without trigger",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "battleBeats": [{"id": "b"}]}]})"},
        {"threshold as a real",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "battleBeats": [{"id": "b", "trigger": {"threshold": 2.5}}]}]})"},
        {"auto-advance alias as a text",
         R"({"id": "e", "title": "t", "scenes": [{"id": "s", "beats": [{"auto_advance_ms": "9"}]}]})"},
        {"episode that is a list", R"([])"},
    };
    // Reading starts at the episode in each case, to show that one bad value deep inside rejects
    // all of it.
    for (const auto& [name, text] : cases)
        EXPECT_THROW(StoryEpisode::fromJson(parse(text)), JsonFormatError) << name;
}

TEST(StoryScript, WritingAndReadingBackKeepsEveryValueAndWritesEveryKey) {
    // Values differ from the defaults where possible, such as chapter 0 instead of 1 or oneShot
    // false instead of true. A field lost in writing or reading would come back as its default and
    // break the comparison. Snake case and camelCase keys are mixed on purpose.
    const char* text = R"({
      "id": "ep", "title": "Title", "description": "D", "chapter": 0, "order": 3, "unlockCondition": "after:ep0",
      "isDemoContent": true,
      "scenes": [
        {"id": "talk", "type": "dialogue", "background": "library", "beats": [
          {"id": "b1", "type": "wait_for_action", "waitAction": "placeCastle", "condition": "!flag:x", "setFlag": "y"},
          {"type": "choice", "choices": [{"text": "A", "flag": "a", "condition": "flag:q", "nextBeat": "n"}]},
          {"type": "action", "action": "spawnUnit", "actionParams": {"cardId": "c", "position": [1, 2]}},
          {"type": "illustration", "illustrationPath": "p.svg", "illustrationScale": 1.5, "focusZoom": 2,
           "focusParams": {"k": true}, "emote_unit_id": "u", "auto_advance_ms": 10, "pauseGame": true}
        ]},
        {"id": "fight", "type": "battle",
         "battleConfig": {"opponent": "the_fool", "opponentDeck": "d", "disableFeatures": ["mulligan"],
                          "forceStartingHand": ["c1"], "skipSetup": true, "playerFlow": 5, "opponentFlow": 0},
         "preBattleBeats": [{"type": "narrator", "text": "Go"}],
         "battleBeats": [{"id": "bb", "trigger": {"type": "unit_count", "player": "opponent", "threshold": 2,
                          "comparison": "gte", "condition_id": "c"}, "beats": [{"text": "x"}], "oneShot": false,
                          "delayMs": 800, "priority": 5, "forceAdvance": true, "pausesAnimations": true}],
         "postBattleBeats": {"victory": [{"text": "won"}]}}
      ]})";
    StoryEpisode episode = StoryEpisode::fromJson(parse(text));
    Json written = episode.toJson();
    // Equality needs each field to be written under a key that the reader knows. It cannot show a
    // field that both sides forget, which is why the keys are also checked one by one below.
    EXPECT_EQ(StoryEpisode::fromJson(written), episode);

    const Json& beat = written["scenes"][0]["beats"][0];
    EXPECT_EQ(beat["type"], "waitForAction");  // by value name, never the script's spelling
    // Keys are written even for fields the script left out, with null or the default as value. A
    // field added to or removed from a beat's written form changes this count.
    EXPECT_EQ(beat.size(), 36u);
    EXPECT_TRUE(beat["speaker"].is_null());
    EXPECT_EQ(beat["illustrationPosition"], "center");
    // The order of the keys matters here, not just their presence. Sorted by name, autoAdvanceMs
    // would come before id, so the output must keep the order in which the keys were written.
    std::vector<std::string> keys;
    for (const auto& [key, value] : beat.items())
        keys.push_back(key);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"emotePlayer", "autoAdvanceMs", "pauseGame", "condition", "setFlag"}));
    // An alias is only an input form: it is read, then written under the main key.
    EXPECT_FALSE(written["scenes"][0]["beats"][3].contains("emote_unit_id"));
    EXPECT_EQ(written["scenes"][0]["beats"][3]["emoteUnitId"], "u");
    EXPECT_EQ(written["scenes"][0]["beats"][1]["choices"][0]["setFlag"], "a");
    // An absent battle setup is written as null, while a missing list of beats, such as defeat
    // below, is written as an empty list.
    EXPECT_TRUE(written["scenes"][0]["battleConfig"].is_null());
    EXPECT_TRUE(written["scenes"][1]["postBattleBeats"]["defeat"].empty());
    EXPECT_EQ(written["scenes"][1]["battleBeats"][0]["trigger"]["type"], "unitCount");
    EXPECT_EQ(written["scenes"][1]["battleBeats"][0]["trigger"]["conditionId"], "c");
}

}  // namespace
}  // namespace quorvane
