// What the store tells the player about saved data that could not be read, and the start-up check of its
// parts.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "content/database_sql.h"
#include "foundation/log.h"

namespace quorvane {
namespace {

// Ties a part of the store to its notice texts and to the tables checkParts() reads for it. A null
// stillWorks keeps the part out of the notice's closing sentence.
struct PartWords {
    StorePart part;
    const char* name;         // what could not be read
    const char* consequence;  // what that stops
    const char* stillWorks;   // what a player may rely on while the part reads fine
    std::vector<std::string_view> tables;
};

// The order of the entries is the order in which checkParts() reads the tables and storeNotice()
// names the parts.
const std::array<PartWords, 3>& partWords() {
    static const std::array<PartWords, 3> words{{
        {StorePart::decks,
         "your saved decks",
         "Decks cannot be loaded or saved until that file is repaired.",
         "decks",
         {"local_decks"}},
        {StorePart::cards,
         "the stored cards",
         "Cards cannot be loaded until that file is repaired.",
         nullptr,
         {"local_card_definitions"}},
        {StorePart::story,
         "your story progress",
         "Story progress made now will not be saved over it.",
         "story progress",
         {"story_state", "story_achievements"}},
    }};
    return words;
}

// Failures that show the whole file unreadable, and those that show one part damaged.
constexpr std::string_view kWholeFileSigns[] = {"not a database", "Migration "};
constexpr std::string_view kDamageSigns[] = {"malformed", "no such table", "no such column", "corrupt"};

// The match is a case-sensitive substring search, so a sign must be spelled exactly as the error
// message spells it.
bool contains(std::string_view text, std::string_view sign) {
    return text.find(sign) != std::string_view::npos;
}

}  // namespace

std::filesystem::path DatabaseHelper::shownFile() const {
    return openedFile_.empty() ? databasesFolder() / kDatabaseFileName : openedFile_;
}

// An unreadable file counts as damage to every part, whatever damaged_ holds.
bool DatabaseHelper::isDamaged(StorePart part) const {
    return unreadable_ || damaged_.contains(part);
}

// Sorts a failure by its text. Whole-file signs are tried first and end the search, so such a
// failure is not also recorded against the part. "no such table: local_decks" marks only the given
// part, while "database is locked" matches no sign and changes nothing.
void DatabaseHelper::noteFailure(const std::exception& error, StorePart part) {
    const std::string_view text = error.what();
    for (std::string_view sign : kWholeFileSigns)
        if (contains(text, sign)) {
            unreadable_ = true;
            return;
        }
    // A JSON format error counts as damage by its type, whatever its message says.
    const bool damage = dynamic_cast<const JsonFormatError*>(&error) != nullptr ||
                        std::any_of(std::begin(kDamageSigns), std::end(kDamageSigns),
                                    [&](std::string_view sign) { return contains(text, sign); });
    if (damage)
        damaged_.insert(part);
}

void DatabaseHelper::checkParts() {
    try {
        database();
    } catch (const std::exception&) {
        return;  // a store that does not open is unreadable as a whole
    }
    for (const PartWords& words : partWords()) {
        for (std::string_view table : words.tables) {
            // The try block surrounds a single table, so one that fails does not keep the
            // remaining tables from being checked.
            try {
                const std::vector<DbRow> rows = query(table);
                // The story's state is JSON text: text that is not JSON is damage too.
                if (table == "story_state")
                    for (const DbRow& row : rows)
                        if (const Json& data = json::valueOrNull(row, "state_data"); data.is_string())
                            json::parse(data.get_ref<const std::string&>(), "story_state.state_data");
            } catch (const std::exception& error) {
                Log::line("DatabaseHelper", "Table " + std::string(table) + " could not be read: " + error.what());
                // Either story table can mark the story part; the notice still names it once,
                // because it walks partWords() and not the failures.
                noteFailure(error, words.part);
            }
        }
    }
}

// The states are tested from widest to narrowest: an unreadable file hides the newer-schema
// notice, and that one hides the list of damaged parts.
std::optional<std::string> DatabaseHelper::storeNotice() const {
    if (!unreadable_ && !newerSchema_ && damaged_.empty())
        return std::nullopt;
    const std::string file = shownFile().string();
    if (unreadable_)
        return "Your saved data could not be read. It was left untouched in " + file +
               ". Decks and story progress cannot be saved until that file is repaired or moved away.";
    if (newerSchema_)
        return "Your saved data was written by a newer version of Quorvane. It is open read-only and left "
               "untouched in " +
               file + ": your decks and story progress can be played, but nothing made now is saved.";
    std::vector<std::string> names;
    std::string consequences;
    std::vector<std::string> working;
    for (const PartWords& words : partWords()) {
        if (damaged_.contains(words.part)) {
            names.emplace_back(words.name);
            consequences += std::string(" ") + words.consequence;
        } else if (words.stillWorks) {
            // With only the cards damaged this collects "decks" and "story progress", and the
            // notice ends "Decks and story progress can still be saved."
            working.emplace_back(words.stillWorks);
        }
    }
    // front() needs at least one name, so each part that can be marked as damaged must have an
    // entry in partWords().
    std::string notice = "Part of your saved data could not be read: " + names.front();
    // Three names give "A, B and C": i = 1 adds ", " and i = 2, the last, adds " and ".
    for (std::size_t i = 1; i < names.size(); ++i)
        notice += (i + 1 == names.size() ? " and " : ", ") + names[i];
    notice += ". It was left untouched in " + file + "." + consequences;
    if (!working.empty()) {
        std::string still = working.front();
        // The texts are stored in lower case for use inside a sentence, and the first one opens a
        // sentence here. The cast to unsigned char is needed because toupper() is undefined for
        // negative char values.
        still[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(still[0])));
        for (std::size_t i = 1; i < working.size(); ++i)
            still += " and " + working[i];
        notice += " " + still + " can still be saved.";
    }
    return notice;
}

}  // namespace quorvane
