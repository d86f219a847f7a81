#pragma once

#include <string>
#include <vector>

#include "foundation/json.h"

namespace quorvane {

// How a computer opponent's portrait is drawn. Colours are "#RRGGBB" texts.
struct CharacterAppearance {
    std::string avatarPath;    // a full avatar picture; carried only
    std::string portraitPath;  // the picture of the portrait view
    std::string primaryColor = "#808080";
    std::string secondaryColor = "#606060";
    std::string accentColor = "#A0A0A0";
    bool isTemp = false;  // placeholder art, marked as such by the portrait view

    // An object, or null for the defaults.
    static CharacterAppearance fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const CharacterAppearance&) const = default;
};

// Descriptive traits for content authors; no view or decision reads them.
struct CharacterPersonalityTraits {
    std::vector<std::string> traits;
    std::vector<std::string> likes;
    std::vector<std::string> dislikes;
    std::string speechStyle = "neutral";

    static CharacterPersonalityTraits fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const CharacterPersonalityTraits&) const = default;
};

// Background texts; the opponent preview shows the short biography.
struct CharacterLore {
    std::string shortBio;
    std::string backstory;
    std::string motivation;
    std::string faction = "neutral";

    static CharacterLore fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const CharacterLore&) const = default;
};

// Lines the character may speak at moments of a match; carried for content authors.
struct CharacterVoiceLines {
    std::vector<std::string> greeting;
    std::vector<std::string> turnStart;
    std::vector<std::string> attacking;
    std::vector<std::string> takingDamage;
    std::vector<std::string> winning;
    std::vector<std::string> losing;
    std::vector<std::string> thinking;
    std::vector<std::string> taunt;
    std::vector<std::string> lowHealth;
    std::vector<std::string> killConfirm;

    static CharacterVoiceLines fromJson(const Json& value);
    Json toJson() const;

    bool operator==(const CharacterVoiceLines&) const = default;
};

}  // namespace quorvane
