/*
 * Turns the ids and position words of a story script into what the screens draw: a name, a colour,
 * an icon and a place on the stage. Each lookup lower-cases its text first and then compares whole
 * strings, so case never matters but an unlisted spelling takes the fallback. The two name
 * formatters share one path: split the id into words, change the letters, join with single spaces.
 * Nothing is kept between calls, so they can come in any order.
 */
#include "ui/story/character_metadata.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>
#include <vector>

#include "ui/theme.h"

namespace quorvane {
namespace {

constexpr char16_t kStoryFlowerIcon = 0xe545;    // local_florist
constexpr char16_t kStorySparklesIcon = 0xe65f;  // auto_awesome
constexpr char16_t kStorySmileIcon = 0xe815;     // sentiment_very_satisfied
constexpr char16_t kStoryWandIcon = 0xe663;      // auto_fix_high
constexpr char16_t kStoryPersonIcon = 0xe7fd;    // person

// The detour through unsigned char is needed because std::tolower is undefined for negative
// values, which a plain char can hold for bytes outside ASCII.
std::string lowerId(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Stream extraction skips runs of white space, so leading, trailing or doubled underscores never
// yield an empty word: "_old__king" gives "old" and "king". Both formatters rely on this when they
// write to word[0].
std::vector<std::string> wordsOf(const std::string& text) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

}  // namespace

// A listed id comes back in the table's lower-case spelling ("ERIS" gives "eris"), an unlisted one
// exactly as passed in. Only the short ids match here: "the_fool" is not found, although
// stageLookOf accepts it.
CharacterMetadata CharacterMetadata::getMetadata(const std::string& id) {
    struct Entry {
        const char* id;
        const char* name;
        quint32 color;
    };
    namespace colors = theme::colors;
    // The narrator's name is left empty on purpose to mean "no fixed name";
    // DialogueBox::speakerNameOf then formats the id instead.
    static constexpr std::array<Entry, 6> table{{{"eris", "Eris The Discord", colors::storyEris},
                                                 {"empress", "The Empress III", colors::storyEmpress},
                                                 {"fool", "Zephyr 0 - The Fool", colors::storyFool},
                                                 {"magician", "Cipher I - The Magician", colors::storyMagician},
                                                 {"narrator", "", colors::storyNarrator},
                                                 {"player", "You", colors::storyPlayer}}};
    const std::string key = lowerId(id);
    for (const Entry& entry : table)
        if (key == entry.id)
            return {entry.id, entry.name, QColor::fromRgba(entry.color)};
    return {id, formatCharacterName(id), theme::argb(theme::colors::storyUnknownSpeaker)};
}

// Spaces go in first, while the case change still marks the word border: "oldKing_guard" becomes
// "old King_guard", then the words "old", "King" and "guard". Only ASCII letters count as a
// border, and a run of capitals is not split.
std::string formatCharacterName(const std::string& id) {
    std::string split;
    for (std::size_t i = 0; i < id.size(); ++i) {
        split += id[i];
        if (i + 1 < id.size() && id[i] >= 'a' && id[i] <= 'z' && id[i + 1] >= 'A' && id[i + 1] <= 'Z')
            split += ' ';
    }
    std::vector<std::string> words = wordsOf(split);
    for (std::string& word : words)
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return joinWords(words);
}

// Case changes are no word border here, unlike in formatCharacterName: "oldKing" gives "Oldking".
std::string formatCharacterWords(const std::string& id) {
    std::vector<std::string> words = wordsOf(id);
    for (std::string& word : words) {
        word = lowerId(word);
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return joinWords(words);
}

CharacterPosition parseCharacterPosition(const std::string& text) {
    const std::string key = lowerId(text);
    if (key == "left")
        return CharacterPosition::left;
    if (key == "right")
        return CharacterPosition::right;
    if (key == "farleft" || key == "far_left")
        return CharacterPosition::farLeft;
    if (key == "farright" || key == "far_right")
        return CharacterPosition::farRight;
    // "center" has no test of its own; it arrives here together with unknown text.
    return CharacterPosition::center;
}

// Accepts the id with or without "the_" for the three characters that have such a title; the
// person icon stands for everyone else.
CharacterLook stageLookOf(const std::string& characterId) {
    const std::string key = lowerId(characterId);
    if (key == "empress" || key == "the_empress")
        return {kStoryFlowerIcon, theme::argb(theme::colors::storyEmpress)};
    if (key == "fool" || key == "the_fool")
        return {kStorySmileIcon, theme::argb(theme::colors::storyFoolFigure)};
    if (key == "magician" || key == "the_magician")
        return {kStoryWandIcon, theme::argb(theme::colors::storyMagician)};
    if (key == "eris")
        return {kStorySparklesIcon, theme::argb(theme::colors::storyEris)};
    return {kStoryPersonIcon, theme::argb(theme::colors::storyOtherFigure)};
}

// Lists just the characters whose portrait differs from the stage card. The rest go on to
// stageLookOf, so a change there also changes their portraits.
CharacterLook portraitLookOf(const std::string& characterId) {
    const std::string key = lowerId(characterId);
    if (key == "eris")
        return {kStorySparklesIcon, theme::argb(theme::colors::storyErisPortrait)};
    if (key == "magician" || key == "the_magician")
        return {kStoryWandIcon, theme::argb(theme::colors::storyMagicianPortrait)};
    return stageLookOf(characterId);
}

}  // namespace quorvane
