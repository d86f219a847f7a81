// Saved decks and the local player row of the store.
#include <limits>

#include <QSqlQuery>
#include <nlohmann/json.hpp>

#include "content/database_helper.h"
#include "content/database_sql.h"

namespace quorvane {
namespace {

// Both bounds are inclusive: 60 and 100 cards pass, 59 and 101 do not. They decide only the
// is_valid flag; saveDeck stores a deck outside the range as well.
constexpr int kMinimumDeckCards = 60;
constexpr int kMaximumDeckCards = 100;

// Null and empty text both mean "not set", because saveDeck writes a missing castle or relic as
// "". A value that is not a string is kept as its JSON text, so the number 12 becomes "12".
std::optional<std::string> nonEmptyText(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (text.empty())
        return std::nullopt;
    return text;
}

std::string textOf(const Json& value) {
    if (value.is_null())
        return {};
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

// Strict where a wrong value would change the deck, lenient elsewhere: a bad deck_id,
// deck_contents or socket_slots throws, while null text columns become empty.
StoredDeck StoredDeck::fromRow(const DbRow& row) {
    StoredDeck deck;
    deck.deckId = json::requireInt64(row, "deck_id");
    deck.deckName = textOf(json::valueOrNull(row, "deck_name"));
    deck.kingCardId = textOf(json::valueOrNull(row, "king_card_id"));
    deck.castleCardId = nonEmptyText(json::valueOrNull(row, "castle_card_id"));
    deck.relicCardIds = nonEmptyText(json::valueOrNull(row, "relic_card_ids"));
    try {
        Json contents = json::parse(textOf(json::valueOrNull(row, "deck_contents")), "deck_contents");
        if (!contents.is_array())
            throw JsonFormatError("", "expected an array, found " + jsonKindName(contents));
        for (const Json& entry : contents) {
            json::requireObject(entry, "entry");
            std::string cardId = json::requireString(entry, "card_id");
            std::int64_t quantity = json::requireInt64(entry, "quantity");
            // Checked while still 64 bits wide, so the cast to int below cannot cut a huge stored
            // number down to a plausible one.
            if (quantity < 0 || quantity > kMaxStoredCardQuantity)
                throw JsonFormatError("quantity", "out of range: " + std::to_string(quantity));
            // Entries with the same card id are not added up: 2 and then 3 copies of one card
            // leave 3.
            deck.cardCounts[cardId] = static_cast<int>(quantity);
        }
    } catch (const JsonFormatError& error) {
        throw error.within("deck_contents");
    }
    // A null or empty column leaves socketSlots unset, which differs from the stored text "[]",
    // read as a list with no slots. saveDeck writes "[]" for an empty list.
    if (auto slots = nonEmptyText(json::valueOrNull(row, "socket_slots"))) {
        Json list = json::parse(*slots, "socket_slots");
        if (!list.is_array())
            throw JsonFormatError("socket_slots", "expected an array, found " + jsonKindName(list));
        std::vector<std::string> socketSlots;
        for (const Json& slot : list)
            socketSlots.push_back(json::asString(slot, "socket_slots"));
        deck.socketSlots = std::move(socketSlots);
    }
    const Json& total = json::valueOrNull(row, "total_cards");
    deck.totalCards = 0;
    // A total that is not an integer counts as 0, but an integer that does not fit an int is an
    // error.
    if (total.is_number_integer()) {
        std::int64_t stored = json::asInt64(total, "total_cards");
        if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
            throw JsonFormatError("total_cards", "out of range: " + std::to_string(stored));
        deck.totalCards = static_cast<int>(stored);
    }
    const Json& valid = json::valueOrNull(row, "is_valid");
    // Only the integer 1, as saveDeck writes it, counts as valid; null, text or another number
    // reads as false.
    deck.isValid = valid.is_number_integer() && valid.get<std::int64_t>() == 1;
    deck.createdAt = textOf(json::valueOrNull(row, "created_at"));
    deck.updatedAt = textOf(json::valueOrNull(row, "updated_at"));
    return deck;
}

std::int64_t DatabaseHelper::saveDeck(const DeckCardCounts& cardCounts, const std::optional<std::string>& castleCardId,
                                      std::string_view deckName, std::string_view kingCardId,
                                      const std::optional<std::string>& relicCardIds,
                                      const std::vector<std::string>& socketSlots) {
    Json contents = Json::array();
    std::int64_t totalCards = 0;  // wide: a long list of bounded quantities can still pass an int
    for (const auto& [cardId, quantity] : cardCounts) {
        // Runs before the transaction starts, so a rejected quantity leaves the stored deck as it
        // was. Zero copies are allowed and are stored as an entry.
        if (quantity < 0 || quantity > kMaxStoredCardQuantity)
            throw DatabaseError("Deck \"" + std::string(deckName) + "\": " + std::to_string(quantity) + " copies of " +
                                cardId + " is outside 0 to " + std::to_string(kMaxStoredCardQuantity));
        contents.push_back(Json{{"card_id", cardId}, {"quantity", quantity}});
        totalCards += quantity;
    }
    bool isValid = totalCards >= kMinimumDeckCards && totalCards <= kMaximumDeckCards;
    std::string now = localIsoTimestamp();
    // The order must match the placeholders of both statements below. They share these nine values
    // and each appends one more: the UPDATE its deck name for the WHERE, the INSERT its
    // created_at.
    std::vector<Json> values = {std::string(deckName),
                                std::string(kingCardId),
                                castleCardId.value_or(""),
                                relicCardIds.value_or(""),
                                contents.dump(),
                                Json(socketSlots).dump(),
                                totalCards,
                                isValid ? 1 : 0,
                                now};

    std::int64_t deckId = 0;
    // The name decides between update and insert: saving under a known name overwrites that deck
    // and keeps its deck_id and created_at. Lookup and write share one transaction, so a failure
    // in either undoes both.
    runInTransaction([&] {
        QSqlDatabase db = database();
        QSqlQuery existing =
            sql::run(db, "SELECT deck_id FROM local_decks WHERE deck_name = ?", {std::string(deckName)});
        if (existing.next()) {
            deckId = existing.value(0).toLongLong();
            // Ends the SELECT so that it is no longer active when the UPDATE and the commit run.
            existing.finish();
            std::vector<Json> arguments = values;
            arguments.emplace_back(std::string(deckName));
            sql::run(db,
                     "UPDATE local_decks SET deck_name = ?, king_card_id = ?, castle_card_id = ?, relic_card_ids = ?, "
                     "deck_contents = ?, socket_slots = ?, total_cards = ?, is_valid = ?, updated_at = ? "
                     "WHERE deck_name = ?",
                     arguments);
            return;
        }
        std::vector<Json> arguments = values;
        arguments.emplace_back(now);  // created_at
        QSqlQuery inserted = sql::run(db,
                                      "INSERT INTO local_decks (deck_name, king_card_id, castle_card_id, "
                                      "relic_card_ids, deck_contents, socket_slots, total_cards, is_valid, "
                                      "updated_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                      arguments);
        deckId = inserted.lastInsertId().toLongLong();
    });
    return deckId;
}

// The condition goes into the SQL text as it stands, so it must be fixed text with one
// placeholder; the looked-up value is bound through argument.
std::optional<StoredDeck> DatabaseHelper::loadDeckWhere(const char* where, const Json& argument) {
    auto rows = query("local_decks", {where, {argument}, {}, 1});
    if (rows.empty())
        return std::nullopt;
    return StoredDeck::fromRow(rows.front());
}

std::optional<StoredDeck> DatabaseHelper::loadDeck(std::string_view deckName) {
    return loadDeckWhere("deck_name = ?", std::string(deckName));
}

std::optional<StoredDeck> DatabaseHelper::loadDeckById(std::int64_t deckId) {
    return loadDeckWhere("deck_id = ?", deckId);
}

// Returns raw rows without StoredDeck::fromRow, so a deck whose contents cannot be parsed still
// appears in the list. updated_at is fixed-width text with the largest unit first, so sorting it
// as text sorts by the time written.
std::vector<DbRow> DatabaseHelper::getAllDecks() {
    return query("local_decks", {{}, {}, "updated_at DESC", std::nullopt});
}

// Gives 0 when no deck has that name. The first database() call opens the store, since only then
// is it known whether it is read-only.
int DatabaseHelper::deleteDeck(std::string_view deckName) {
    database();
    requireWritable();
    return sql::run(database(), "DELETE FROM local_decks WHERE deck_name = ?", {std::string(deckName)})
        .numRowsAffected();
}

// With a row present this is an update and not the INSERT OR REPLACE of insert(), so columns
// absent from values keep their contents.
void DatabaseHelper::upsertLocalPlayer(const DbRow& values) {
    if (!getLocalPlayer()) {
        insert("local_player", values);
        return;
    }
    update(values, json::requireString(values, "player_id"));
}

std::optional<DbRow> DatabaseHelper::getLocalPlayer() {
    auto rows = query("local_player", {{}, {}, {}, 1});
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

}  // namespace quorvane
