#include <nlohmann/json.hpp>

#include "database_fixture.h"

namespace quorvane {
namespace {

class DatabaseDecksTest : public testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        store_ = std::make_unique<DatabaseHelper>(databasesFolder_);
    }
    void TearDown() override {
        store_.reset();
        StoreFixture::TearDown();
    }
    std::unique_ptr<DatabaseHelper> store_;
};

TEST_F(DatabaseDecksTest, ValidDecksHoldSixtyToOneHundredCards) {
    const std::pair<int, bool> cases[] = {{59, false}, {60, true}, {100, true}, {101, false}, {0, false}};
    for (auto [total, valid] : cases) {
        std::string name = "deck " + std::to_string(total);
        // Quantities add up over entries.
        store_->saveDeck({{"a", total / 2}, {"b", total - total / 2}}, std::nullopt, name, "hero", std::nullopt, {});
        auto deck = store_->loadDeck(name);
        ASSERT_TRUE(deck) << name;
        EXPECT_EQ(deck->totalCards, total) << name;
        EXPECT_EQ(deck->isValid, valid) << name;
    }
}

TEST_F(DatabaseDecksTest, SavingUnderAnExistingNameOverwritesThatDeck) {
    auto first = store_->saveDeck({{"knight", 30}, {"archer", 30}}, std::string("castle_a"), "Main", "king_a",
                                  std::string("relic_1"), {"s1", "s2"});
    store_->saveDeck({{"x", 60}}, std::nullopt, "Other", "king_b", std::nullopt, {});
    auto before = store_->loadDeckById(first).value();

    auto second = store_->saveDeck({{"archer", 20}, {"mage", 50}}, std::nullopt, "Main", "king_c", std::nullopt, {});

    EXPECT_EQ(second, first);
    auto deck = store_->loadDeck("Main").value();
    EXPECT_EQ(deck.deckId, first);
    EXPECT_EQ(deck.createdAt, before.createdAt);
    EXPECT_GT(deck.updatedAt, before.updatedAt);
    EXPECT_EQ(deck.kingCardId, "king_c");
    EXPECT_FALSE(deck.castleCardId);
    EXPECT_FALSE(deck.relicCardIds);
    EXPECT_EQ(deck.socketSlots, std::vector<std::string>{});
    ASSERT_EQ(deck.cardCounts.size(), 2u);
    EXPECT_EQ(deck.cardCounts.begin()->first, "archer");  // the builder's order is kept
    EXPECT_EQ(deck.cardCounts.at("mage"), 50);
    EXPECT_EQ(deck.totalCards, 70);
    EXPECT_TRUE(deck.isValid);

    auto all = store_->getAllDecks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["deck_name"], "Main");
    EXPECT_EQ(all[0]["deck_contents"], R"([{"card_id":"archer","quantity":20},{"card_id":"mage","quantity":50}])");
}

TEST_F(DatabaseDecksTest, OptionalColumnsLoadAsNone) {
    auto id = store_->saveDeck({{"a", 60}}, std::string("castle"), "Full", "hero", std::string("r1,r2"), {"s"});
    auto full = store_->loadDeckById(id).value();
    EXPECT_EQ(full.castleCardId, "castle");
    EXPECT_EQ(full.relicCardIds, "r1,r2");
    EXPECT_EQ(full.socketSlots, std::vector<std::string>{"s"});

    // Socket slots: an empty JSON array is an empty list; an empty text or null is none.
    const std::pair<Json, std::optional<std::vector<std::string>>> slotCases[] = {
        {"[]", std::vector<std::string>{}}, {"", std::nullopt}, {nullptr, std::nullopt}};
    for (const auto& [stored, expected] : slotCases) {
        store_->insert("local_decks", Json{{"deck_id", 50},
                                           {"deck_name", "Raw"},
                                           {"king_card_id", "hero"},
                                           {"castle_card_id", nullptr},
                                           {"relic_card_ids", ""},
                                           {"deck_contents", "[]"},
                                           {"socket_slots", stored}});
        auto deck = store_->loadDeckById(50).value();
        EXPECT_EQ(deck.socketSlots, expected) << stored.dump();
        EXPECT_FALSE(deck.castleCardId);
        EXPECT_FALSE(deck.relicCardIds);
    }
}

TEST_F(DatabaseDecksTest, UnknownDecksAndMalformedRows) {
    EXPECT_FALSE(store_->loadDeck("nobody"));
    EXPECT_FALSE(store_->loadDeckById(12345));
    EXPECT_EQ(store_->deleteDeck("nobody"), 0);

    store_->saveDeck({{"a", 60}}, std::nullopt, "Gone", "hero", std::nullopt, {});
    EXPECT_EQ(store_->deleteDeck("Gone"), 1);
    EXPECT_TRUE(store_->getAllDecks().empty());

    store_->insert("local_decks", Json{{"deck_name", "Broken"}, {"deck_contents", R"([{"card_id": 5}])"}});
    try {
        store_->loadDeck("Broken");
        FAIL() << "a malformed deck row must not load";
    } catch (const JsonFormatError& error) {
        EXPECT_EQ(error.key(), "deck_contents.card_id");
    }
}

TEST_F(DatabaseDecksTest, QuantitiesAndTotalsOutsideTheirBoundsAreRefused) {
    struct Case {
        const char* contents;
        Json total;
        const char* errorKey;  // none: the deck loads
    };
    const Case cases[] = {
        {R"([{"card_id": "a", "quantity": 0}, {"card_id": "b", "quantity": 1000}])", 1000, nullptr},
        {R"([{"card_id": "a", "quantity": -1}])", 0, "deck_contents.quantity"},
        {R"([{"card_id": "a", "quantity": 1001}])", 0, "deck_contents.quantity"},
        {R"([{"card_id": "a", "quantity": 4294967297}])", 1, "deck_contents.quantity"},  // 2^32 + 1
        {R"([{"card_id": "a", "quantity": 60}])", std::int64_t(1) << 40, "total_cards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        store_->insert("local_decks",
                       Json{{"deck_name", "Stored"}, {"deck_contents", c.contents}, {"total_cards", c.total}});
        if (!c.errorKey) {
            EXPECT_EQ(store_->loadDeck("Stored").value().cardCounts.at("b"), 1000);
        } else {
            try {
                store_->loadDeck("Stored");
                ADD_FAILURE() << "the row must not load";
            } catch (const JsonFormatError& error) {
                EXPECT_EQ(error.key(), c.errorKey);
            }
        }
        store_->deleteDeck("Stored");
    }

    // Saving refuses what loading would refuse, and never sums into an overflow.
    EXPECT_THROW(store_->saveDeck({{"a", 1001}}, std::nullopt, "Big", "hero", std::nullopt, {}), DatabaseError);
    EXPECT_THROW(store_->saveDeck({{"a", -1}}, std::nullopt, "Negative", "hero", std::nullopt, {}), DatabaseError);
    EXPECT_TRUE(store_->getAllDecks().empty());
}

}  // namespace
}  // namespace quorvane
