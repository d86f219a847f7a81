/*
 * Defines the vocabulary of story scripts: kinds of scene, kinds of beat and the match events that
 * trigger battle beats. Each enum has an EnumTraits table pairing its values with their camelCase
 * names. A script name is looked up as written first and, failing that, again after snakeToCamel
 * has rewritten it, so the tables need only one spelling per value. The battle side of the
 * controller also uses these names when it logs events.
 */
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/enum_names.h"

namespace quorvane {

// A scene either plays beats like a visual novel or leads into a scripted match.
enum class SceneType { dialogue, battle };

// What one beat of a story script does. Scripts may spell the names in snake_case ("wait_for_action").
enum class BeatType {
    // In a match, a battle beat with forceAdvance can answer a waiting line in place of the
    // reader.
    dialogue,
    narrator,
    // Answered with an index rather than a plain go-ahead, which is why the controller keeps a
    // separate completer of int for it.
    choice,
    action,
    tutorialHighlight,
    // The action may be reported before the loop gets here; the controller keeps a set of actions
    // completed in advance.
    waitForAction,
    sceneTransition,
    characterEnter,
    characterExit,
    effect,
    illustration,
    cameraFocus,
    battleCommentary,
    emoteBubble
};

// The match events a battle beat can wait for. Scripts may spell the names in snake_case.
enum class TriggerType {
    sceneStart,
    battleStart,
    turnStart,
    turnEnd,
    phaseChange,
    unitSummoned,
    // The first of these that the controller handles in a battle also yields a firstBlood event.
    unitDeath,
    unitHpBelow,
    cardPlayed,
    spellCast,
    attackDeclared,
    damageDealt,
    playerFlowBelow,
    setupChampion,
    setupCastle,
    unitKill,
    cycleStart,
    championHpBelow,
    // Derived by the controller from a unitDeath event and checked just before that death itself,
    // so beats for both can fire from one death.
    firstBlood,
    unitCount,
    unitMoved,
    itemEquipped,
    socketActivated,
    custom
};

// The tables are kept by hand. The array takes its length from the pairs listed, so an enumerator
// added without a pair still compiles but has no name here.
template <>
struct EnumTraits<SceneType> {
    static constexpr std::string_view typeName = "SceneType";
    // Spelling out string_view fixes the type of each pair's second half; a bare literal would
    // make it a const char pointer.
    static constexpr std::array values{std::pair{SceneType::dialogue, std::string_view("dialogue")},
                                       std::pair{SceneType::battle, std::string_view("battle")}};
};

template <>
struct EnumTraits<BeatType> {
    static constexpr std::string_view typeName = "BeatType";
    // A name of several words must be spelled exactly as snakeToCamel builds it, or its snake_case
    // form finds nothing: "scene_transition" becomes "sceneTransition".
    static constexpr std::array values{std::pair{BeatType::dialogue, std::string_view("dialogue")},
                                       std::pair{BeatType::narrator, std::string_view("narrator")},
                                       std::pair{BeatType::choice, std::string_view("choice")},
                                       std::pair{BeatType::action, std::string_view("action")},
                                       std::pair{BeatType::tutorialHighlight, std::string_view("tutorialHighlight")},
                                       std::pair{BeatType::waitForAction, std::string_view("waitForAction")},
                                       std::pair{BeatType::sceneTransition, std::string_view("sceneTransition")},
                                       std::pair{BeatType::characterEnter, std::string_view("characterEnter")},
                                       std::pair{BeatType::characterExit, std::string_view("characterExit")},
                                       std::pair{BeatType::effect, std::string_view("effect")},
                                       std::pair{BeatType::illustration, std::string_view("illustration")},
                                       std::pair{BeatType::cameraFocus, std::string_view("cameraFocus")},
                                       std::pair{BeatType::battleCommentary, std::string_view("battleCommentary")},
                                       std::pair{BeatType::emoteBubble, std::string_view("emoteBubble")}};
};

template <>
struct EnumTraits<TriggerType> {
    static constexpr std::string_view typeName = "TriggerType";
    // Abbreviations follow the same rule, with one capital per piece: "unit_hp_below" becomes
    // "unitHpBelow", so an entry spelled "unitHPBelow" would not match it.
    static constexpr std::array values{std::pair{TriggerType::sceneStart, std::string_view("sceneStart")},
                                       std::pair{TriggerType::battleStart, std::string_view("battleStart")},
                                       std::pair{TriggerType::turnStart, std::string_view("turnStart")},
                                       std::pair{TriggerType::turnEnd, std::string_view("turnEnd")},
                                       std::pair{TriggerType::phaseChange, std::string_view("phaseChange")},
                                       std::pair{TriggerType::unitSummoned, std::string_view("unitSummoned")},
                                       std::pair{TriggerType::unitDeath, std::string_view("unitDeath")},
                                       std::pair{TriggerType::unitHpBelow, std::string_view("unitHpBelow")},
                                       std::pair{TriggerType::cardPlayed, std::string_view("cardPlayed")},
                                       std::pair{TriggerType::spellCast, std::string_view("spellCast")},
                                       std::pair{TriggerType::attackDeclared, std::string_view("attackDeclared")},
                                       std::pair{TriggerType::damageDealt, std::string_view("damageDealt")},
                                       std::pair{TriggerType::playerFlowBelow, std::string_view("playerFlowBelow")},
                                       std::pair{TriggerType::setupChampion, std::string_view("setupChampion")},
                                       std::pair{TriggerType::setupCastle, std::string_view("setupCastle")},
                                       std::pair{TriggerType::unitKill, std::string_view("unitKill")},
                                       std::pair{TriggerType::cycleStart, std::string_view("cycleStart")},
                                       std::pair{TriggerType::championHpBelow, std::string_view("championHpBelow")},
                                       std::pair{TriggerType::firstBlood, std::string_view("firstBlood")},
                                       std::pair{TriggerType::unitCount, std::string_view("unitCount")},
                                       std::pair{TriggerType::unitMoved, std::string_view("unitMoved")},
                                       std::pair{TriggerType::itemEquipped, std::string_view("itemEquipped")},
                                       std::pair{TriggerType::socketActivated, std::string_view("socketActivated")},
                                       std::pair{TriggerType::custom, std::string_view("custom")}};
};

// "wait_for_action" -> "waitForAction". Only the pieces after the first "_" gain a capital; the first piece
// is kept as written, so "Turn_start" gives "TurnStart". Empty pieces ("a__b") vanish.
std::string snakeToCamel(std::string_view text);

// The value whose name equals `text` as written or in its camelCase form; none when neither matches.
template <typename E>
std::optional<E> enumFromScriptName(std::string_view text) {
    // Trying the text as written first spares camelCase and one-word names the conversion and its
    // string.
    if (auto exact = enumFromName<E>(text))
        return exact;
    // For "unit_death" the first lookup fails and this one searches for "unitDeath". The temporary
    // string lives until the call returns, so passing it as a view is valid. Text without an
    // underscore comes back unchanged and fails a second time, giving an empty result for the
    // caller to handle.
    return enumFromName<E>(snakeToCamel(text));
}

}  // namespace quorvane
