// Lint of the packaged card pool: every card reads strictly and imports cleanly, and the cards that
// rules, scenarios and set-up depend on carry the properties they rely on.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include "build_paths.h"
#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "foundation/asset_bundle.h"
#include "foundation/enum_names.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"
#include "model/builtin_cards.h"
#include "model/game_enums.h"
#include "support/packaged_card_pool.h"

namespace quorvane::testing {
namespace {

const PackagedCardPool& pool() {
    return PackagedCardPool::instance();
}

bool isCastleCard(const CardModel& card) {
    return card.stats && card.stats->isCastle;
}
bool isHero(const CardModel& card) {
    return card.stats && card.stats->isHeroUnit;
}

TEST(CardPool, EveryCardFileReadsStrictlyAndIsNamedAfterItsCard) {
    EXPECT_EQ(pool().readErrors, std::vector<std::string>{});
    ASSERT_FALSE(pool().cards.empty());
    for (const PackagedCard& entry : pool().cards) {
        const CardModel& card = *entry.card;
        EXPECT_EQ(entry.key, "assets/cards/" + entry.folder + "/" + card.id + ".json");
        // Tokens live in their own folder, major arcana in theirs.
        EXPECT_EQ(entry.folder == "tokens", card.isToken()) << card.id;
        EXPECT_EQ(entry.folder == "major_arcana", card.isMajorArcana.value_or(false)) << card.id;
    }
}

TEST(CardPool, IdsAreUnique) {
    std::set<std::string> seen;
    for (const PackagedCard& entry : pool().cards)
        EXPECT_TRUE(seen.insert(entry.card->id).second) << "duplicate id " << entry.card->id;
}

TEST(CardPool, CardVersionIsPackaged) {
    const AssetBundle& bundle = AssetBundle::instance();
    ASSERT_TRUE(bundle.contains("assets/cards/.card_version"));
    std::string version = bundle.readText("assets/cards/.card_version");
    version.erase(std::remove_if(version.begin(), version.end(), [](char c) { return std::isspace(c); }),
                  version.end());
    EXPECT_FALSE(version.empty());
}

// A fresh store imports the whole packaged pool through the real import: no error or warning line (so no
// unknown trigger or effect id), and every card passes the validation (the stock castles cost 10 and the
// wall has no effects, which the validation allows a castle and a token).
TEST(CardPool, AFreshStoreImportsAndValidatesThePoolWithoutAWarning) {
    QTemporaryDir folder;
    auto previousBundle = AssetBundle::setInstance(std::make_shared<AssetBundle>(QUORVANE_SOURCE_ROOT));
    auto previousPreferences = PreferenceStore::setInstance(std::make_shared<MemoryPreferenceStore>());
    std::vector<std::string> printed;
    auto previousHook = Log::setCaptureHook([&](const std::string& line) { printed.push_back(line); });
    int loaded = 0;
    std::vector<std::string> problems;
    {
        DatabaseHelper database(std::filesystem::path(folder.path().toStdString()));
        CardLoaderService loader(database);
        loaded = loader.loadAllCards();
        problems = loader.validateCards();
    }
    Log::setCaptureHook(previousHook);
    PreferenceStore::setInstance(previousPreferences);
    AssetBundle::setInstance(previousBundle);

    EXPECT_EQ(loaded, int(pool().cards.size()));
    for (const std::string& line : printed) {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;  // every trigger and effect id is known
    }
    EXPECT_EQ(problems, std::vector<std::string>{});
}

TEST(CardPool, PackagedStockCardsMatchTheBuiltInOnes) {
    for (const auto& builtin : {builtinWallCard(), builtinWarBastion()}) {
        const CardModel* packaged = pool().find(builtin->id);
        ASSERT_NE(packaged, nullptr) << builtin->id;
        EXPECT_EQ(packaged->toJson(), builtin->toJson()) << builtin->id;
    }
    // The packaged stronghold is the built-in one plus its Black Market.
    const CardModel* stronghold = pool().find("castle_jack_diamonds");
    ASSERT_NE(stronghold, nullptr);
    Json expected = builtinMerchantsStronghold()->toJson();
    Json blackMarket = Json::parse(R"({"trigger": "activated_ability", "effect": "draw_cards", "int_value": 1,
        "cost_config": {"type": "pay_gold", "amount": 5}, "frequency": "once_per_main_phase",
        "description": "Black Market: Pay 5 Gold to draw 1 card"})");
    expected["effects"].push_back(CardEffect::fromJson(blackMarket).toJson());
    EXPECT_EQ(stronghold->toJson(), expected);
}

TEST(CardPool, EveryTokenNamedByAnEffectExistsAsAToken) {
    std::set<std::string> named;
    auto collect = [&named](const CardEffect& effect) {
        if (effect.effect == "summon_structure" || effect.effect == "summon_hostile_token" ||
            effect.effect == "summon_token") {
            if (effect.value && effect.value->is_string())
                named.insert(effect.value->get<std::string>());
        }
        for (const auto* map : {&effect.valueMap, &effect.value})
            if (*map && (*map)->is_object() && (*map)->contains("token_id"))
                named.insert((**map)["token_id"].get<std::string>());
    };
    for (const PackagedCard& entry : pool().cards)
        for (const CardEffect& effect : entry.card->effects)
            collect(effect);
    EXPECT_EQ(named, (std::set<std::string>{"token_fire_totem", "token_restless_specter", "token_sentry_ward",
                                            "token_stone_barricade", "token_zombie"}));
    for (const std::string& id : named) {
        const CardModel* token = pool().find(id);
        ASSERT_NE(token, nullptr) << id;
        EXPECT_EQ(token->rarity, "token") << id;
        EXPECT_TRUE(token->isUnit()) << id;
    }
}

// Champions and castles are drawn at random for scenarios and computer matches, so each must fit any
// battle: a 1 by 1 footprint, a starting level, two working attack kinds, a weapon, an armour and a free
// slot, and the champion bounty.
TEST(CardPool, EveryChampionAndCastleFitsAnyBattle) {
    const auto heroes = pool().where(isHero);
    ASSERT_GE(heroes.size(), 2u);
    for (const CardModel* hero : heroes) {
        const CardStats& stats = *hero->stats;
        SCOPED_TRACE(hero->id);
        EXPECT_EQ(hero->type, "unit");
        EXPECT_EQ(stats.level, 1);
        EXPECT_EQ(stats.width, 1);
        EXPECT_EQ(stats.height, 1);
        EXPECT_EQ(stats.goldOnKill, 10);
        EXPECT_TRUE(stats.heroRank.has_value());
        EXPECT_TRUE(stats.suit.has_value());
        EXPECT_GE(stats.basicAttackManifests.size(), 2u);
        const auto attack = stats.manifestAtk();
        for (const std::string& kind : stats.basicAttackManifests)
            EXPECT_TRUE(attack.contains(kind)) << "no ATK for basic attack kind " << kind;
        for (const char* slot : {"weapon", "armor", "any"})
            EXPECT_NE(std::find(stats.itemSlotTypes.begin(), stats.itemSlotTypes.end(), slot),
                      stats.itemSlotTypes.end())
                << "no " << slot << " slot";
        EXPECT_EQ(stats.itemSlots, static_cast<int>(stats.itemSlotTypes.size()));
    }
    const auto castles = pool().where(isCastleCard);
    ASSERT_GE(castles.size(), 2u);
    for (const CardModel* castle : castles) {
        SCOPED_TRACE(castle->id);
        EXPECT_EQ(castle->subtype, "castle");
        EXPECT_TRUE(castle->stats->isStructure);
        EXPECT_EQ(castle->stats->width, 1);
        EXPECT_EQ(castle->stats->height, 1);
    }
    // No item may refuse a champion.
    for (const CardModel* item : pool().where([](const CardModel& c) { return c.isItem(); })) {
        const auto& restrictions = item->itemConfig ? item->itemConfig->unitRestrictions : std::nullopt;
        EXPECT_TRUE(!restrictions || restrictions->empty()) << item->id;
    }
}

TEST(CardPool, PoolIsLargeEnoughForRandomDecksAndEveryCardKind) {
    auto count = [](const std::function<bool(const CardModel&)>& predicate) { return pool().where(predicate).size(); };
    auto limitAtLeast = [](const CardModel& card, int copies) { return card.deckLimit.value_or(4) >= copies; };
    EXPECT_GE(count([](const CardModel& c) { return c.isRelic(); }), 1u);
    EXPECT_GE(count([&](const CardModel& c) {
                  return c.type == "unit" && !c.isToken() && !isHero(c) && !isCastleCard(c) &&
                         !c.isMajorArcana.value_or(false) && limitAtLeast(c, 3);
              }),
              20u);
    EXPECT_GE(count([&](const CardModel& c) { return c.type == "spell" && limitAtLeast(c, 2); }), 13u);
    EXPECT_GE(count([](const CardModel& c) { return c.isItem(); }), 5u);
    EXPECT_GE(count([](const CardModel& c) {
                  return c.isItem() && std::any_of(c.effects.begin(), c.effects.end(), [](const CardEffect& e) {
                             return e.trigger == "on_equipped_unit_kills";
                         });
              }),
              1u);
    EXPECT_GE(count([&](const CardModel& c) { return c.isSocket() && limitAtLeast(c, 2); }), 5u);
    EXPECT_GE(count([](const CardModel& c) { return c.isTrap(); }), 2u);
    EXPECT_GE(count([](const CardModel& c) { return c.isMajorArcana.value_or(false) && c.isUnit(); }), 3u);
    // Major arcana are single copies, whatever their limit says; keep the files honest about it.
    for (const CardModel* major : pool().where([](const CardModel& c) { return c.isMajorArcana.value_or(false); })) {
        EXPECT_EQ(major->deckLimit, 1) << major->id;
        EXPECT_EQ(major->rarity, "legendary") << major->id;
    }
}

// A card's suit is its own, else its stats'; a card that names both names one suit twice. The packaged
// pictures are the game's own art, not stand-ins.
TEST(CardPool, StatsCarryTheSuitTheFaceShowsAndTheArtIsFinal) {
    std::map<std::string, int> bySuit;
    for (const PackagedCard& entry : pool().cards) {
        const CardModel& card = *entry.card;
        if (card.stats && card.suit) {
            EXPECT_EQ(card.stats->suit, card.suit) << card.id;
        }
        if (card.stats && card.stats->suit)
            ++bySuit[*card.stats->suit];
        if (card.art) {
            EXPECT_FALSE(card.art->isTemp) << card.id;
        }
    }
    for (const char* suit : {"diamonds", "clubs", "spades", "hearts"})
        EXPECT_GE(bySuit[suit], 10) << suit;
}

}  // namespace
}  // namespace quorvane::testing
