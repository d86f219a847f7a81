#pragma once

#include <optional>
#include <string>

#include <QColor>
#include <QPointF>

namespace quorvane {

// The display name and colour of a story character, from the built-in table of the main characters; an
// id outside it gets its formatted id as name and white.
struct CharacterMetadata {
    std::string id;
    std::string displayName;
    QColor color;

    static CharacterMetadata getMetadata(const std::string& id);
};

// "oldKing_guard" -> "Old King Guard": a space between a lower-case and an upper-case letter, "_" as a
// space, each word's first letter upper-cased (the rest kept).
std::string formatCharacterName(const std::string& id);
// "the_FOOL" -> "The Fool": "_" as a space, each word capitalised and the rest lower-cased.
std::string formatCharacterWords(const std::string& id);

// Where a character stands on the story stage.
enum class CharacterPosition { left, center, right, farLeft, farRight };

// A script's position text, without case: "left", "right", "farleft"/"far_left", "farright"/"far_right";
// anything else is the centre.
CharacterPosition parseCharacterPosition(const std::string& text);

// What the stage shows of one character.
struct CharacterDisplayConfig {
    std::string characterId;
    std::string expression;
    CharacterPosition position = CharacterPosition::center;
    bool speaking = false;
    double scale = 1.0;
    QPointF offset{};
};

// The icon and colour a character is drawn with: on the stage's card and on the dialogue portrait, which
// differ for some characters.
struct CharacterLook {
    char16_t icon = 0;  // a code point of the icon font
    QColor color;
};
CharacterLook stageLookOf(const std::string& characterId);
CharacterLook portraitLookOf(const std::string& characterId);

}  // namespace quorvane
