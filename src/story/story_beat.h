#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>  // the beat carries free parameter objects by value

#include "foundation/json.h"
#include "story/story_enums.h"

namespace quorvane {

// One option of a choice beat. Choosing it sets its flag; later beats steer on that flag.
struct StoryChoice {
    std::string text;                      // required
    std::optional<std::string> nextBeat;   // carried only
    std::optional<std::string> setFlag;    // "setFlag", also "flag"
    std::optional<std::string> condition;  // "flag:x" / "!flag:x": the option is offered only when it holds

    static StoryChoice fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryChoice&) const = default;
};

// One step of a story script: a line of dialogue, a choice, a scripted action, a stage change or a pause.
// Which fields matter depends on `type`; every field is optional.
struct StoryBeat {
    std::optional<std::string> id;
    BeatType type = BeatType::dialogue;
    std::optional<std::string> speaker;
    std::optional<std::string> expression;
    std::optional<std::string> text;
    std::optional<std::string> textEffect;  // "typewriter" types the line out
    std::optional<std::vector<StoryChoice>> choices;
    std::optional<std::string> nextBeat;  // carried only
    std::optional<std::string> action;
    std::optional<Json> actionParams;  // object
    std::optional<std::string> target;
    std::optional<std::string> filter;
    std::optional<std::string> waitAction;
    std::optional<std::string> background;
    std::optional<std::string> character;
    std::optional<std::string> position;
    std::optional<std::string> effectType;
    std::optional<Json> effectParams;  // object
    std::optional<std::string> illustrationPath;
    std::optional<std::string> illustrationCaption;
    std::string illustrationPosition = "center";
    std::optional<double> illustrationScale;
    std::string illustrationTransition = "fade";
    std::optional<std::string> focusTarget;
    std::optional<Json> focusParams;  // object, carried only
    std::optional<double> focusZoom;  // carried only
    std::optional<std::int64_t> focusDurationMs;
    std::optional<std::int64_t> displayDurationMs;
    std::optional<std::string> commentaryStyle;  // carried only
    std::optional<std::string> emoteUnitId;      // "emoteUnitId", also "emote_unit_id"; carried only
    std::optional<std::string> emoteType;        // "emoteType", also "emote_type"
    std::optional<std::string> emotePlayer;      // "emotePlayer", also "emote_player"; carried only
    std::optional<std::int64_t> autoAdvanceMs;   // "autoAdvanceMs", also "auto_advance_ms"
    bool pauseGame = false;
    std::optional<std::string> condition;
    std::optional<std::string> setFlag;

    // An unknown or missing type makes a dialogue beat and prints a warning.
    static StoryBeat fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const StoryBeat&) const = default;
};

}  // namespace quorvane
