#pragma once

#include <optional>
#include <string>

#include "ai/ai_character.h"
#include "ai/ai_config.h"
#include "ai/ai_personality_meta.h"
#include "ai/ai_personality_sections.h"
#include "foundation/json.h"

namespace quorvane {

// What tunes one computer player: a header, a character sheet, catalogue data and eight sections of
// weights, read from one JSON document per personality (camelCase keys). Every decision of the computer
// player reads its weights from the personality of its seat.
//
// Documents carry a "version": 2 is the current form; an older or missing version is read by the legacy
// reader, which builds the character and catalogue data from a flat "name" and "description" and the id.
// The writer always writes version 2.
struct AIPersonality {
    std::string id;
    std::string author = "system";
    bool enabled = true;                   // offered in the opponent choices
    std::optional<std::string> createdAt;  // as written in the document
    AICharacter character;
    AIPersonalityMeta meta;
    StrategyConfig strategy;
    TargetingConfig targeting;
    PositioningConfig positioning;
    EconomyConfig economy;
    CardPreferencesConfig cardPreferences;
    RiskToleranceConfig riskTolerance;
    TimingConfig timing;
    TerritoryConfig territory;

    // Throws JsonFormatError naming the key when the document breaks a required type: no text "id", a
    // missing tuning section, or a value of the wrong kind. Absent or null optional keys take defaults;
    // unknown keys are ignored.
    static AIPersonality fromJson(const Json& document);
    // The version-2 document. "createdAt" is the stored time, or now when none is stored; "updatedAt" is
    // now (local time, ISO-8601).
    Json toJson() const;

    // The built-in balanced personality, used by seats that have none.
    static AIPersonality defaultPersonality();

    // The run settings of a seat that plays with this personality.
    AIConfig toAIConfig() const;

    // "AIPersonality(<id>: <full name>)"
    std::string toString() const;

    bool operator==(const AIPersonality&) const = default;

private:
    static AIPersonality fromJsonV1(const Json& document);
    void readSections(const Json& document);
};

}  // namespace quorvane
