#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ai/ai_character_parts.h"
#include "foundation/enum_names.h"
#include "foundation/json.h"

namespace quorvane {

// The kind of character a computer opponent is drawn as.
enum class CharacterArchetype {
    hotBloodedAttacker,
    coolStrategist,
    patientSiegeMaster,
    stoicGuardian,
    coldAssassin,
    cunningTrickster,
    nobleCommander,
    chaoticWildcard,
};

template <>
struct EnumTraits<CharacterArchetype> {
    static constexpr std::string_view typeName = "CharacterArchetype";
    static constexpr std::array values{
        std::pair{CharacterArchetype::hotBloodedAttacker, std::string_view("hotBloodedAttacker")},
        std::pair{CharacterArchetype::coolStrategist, std::string_view("coolStrategist")},
        std::pair{CharacterArchetype::patientSiegeMaster, std::string_view("patientSiegeMaster")},
        std::pair{CharacterArchetype::stoicGuardian, std::string_view("stoicGuardian")},
        std::pair{CharacterArchetype::coldAssassin, std::string_view("coldAssassin")},
        std::pair{CharacterArchetype::cunningTrickster, std::string_view("cunningTrickster")},
        std::pair{CharacterArchetype::nobleCommander, std::string_view("nobleCommander")},
        std::pair{CharacterArchetype::chaoticWildcard, std::string_view("chaoticWildcard")},
    };
};

// The documents write archetypes in snake_case ("cold_assassin"), not by the value's name.
struct CharacterArchetypeJson {
    // The value whose JSON text equals `text` exactly; none or any other text is coolStrategist.
    static CharacterArchetype fromJson(const std::optional<std::string>& text);
    static std::string_view toJson(CharacterArchetype archetype);
};

// The character sheet of a computer opponent: who it is shown as, and how its portrait looks.
struct AICharacter {
    std::string name = "Unknown";
    std::string title;
    CharacterArchetype archetype = CharacterArchetype::coolStrategist;
    std::string gender = "neutral";
    std::string age = "adult";
    CharacterAppearance appearance;
    CharacterPersonalityTraits personality;
    CharacterLore lore;
    CharacterVoiceLines voiceLines;

    // An object, or null for the whole default sheet.
    static AICharacter fromJson(const Json& value);
    Json toJson() const;

    // "Name, Title", or the name alone when there is no title.
    std::string fullName() const;

    bool operator==(const AICharacter&) const = default;
};

}  // namespace quorvane
