/*
 * Measures how long it takes to turn a pool of card texts into CardModel objects, from JSON
 * parsing to the shared model. The texts are gathered once, on first use, and kept for the rest of
 * the process, so the timed loop works from memory. Each iteration then fills a new vector from
 * the same texts.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "model/card_model.h"

namespace {
using quorvane::CardModel;
using quorvane::Json;

// A unit card of typical size: stats with per-kind values, three effects, AI hints and presentation.
std::string generatedCard(int index) {
    Json card = Json::parse(R"({
      "name": "Generated", "type": "unit", "karma": "white", "cost": 3, "rarity": "rare", "suit": "hearts",
      "unit_subtypes": ["knight"],
      "stats": {"atk": 2, "def": 1, "slashAtk": 3, "fireAtk": 1, "slashDef": 2, "stabDef": 2, "crushDef": 1,
                "hp": 14, "speed": 3, "move": 2, "visionRange": 3, "attackRange": 1, "level": 1,
                "basicAttackManifests": ["slash"], "retaliateManifest": "slash", "item_slots": 1,
                "item_slot_types": ["any"], "melee_attack_type": "slash", "zodiacSign": "leo",
                "manifestAttackConfigs": {"slash": {"range": 1, "gfx_type": "slash"}}},
      "effects": [
        {"trigger": "on_summon", "effect": "apply_buff", "target": "self", "description": "Gain 1 ATK.",
         "value": {"name": "Valor", "duration": 2, "stats": {"atk": 1}}},
        {"trigger": "passive", "effect": "aura_manifest_atk", "target": "nearby_allies_range_2", "radius": 2,
         "value": {"slashAtk": 1}, "tags": ["slash"]},
        {"trigger": "on_kill", "effect": "permanent_buff", "max_stacks": 3,
         "stat_mods": {"stat_changes": {"atk": 1}}, "vfx": {"vfx_id": "buff", "duration_ms": 400}}],
      "description": "A sturdy knight.", "card_number": "C01/100", "deck_limit": 3,
      "ai_tags": {"role": "attacker", "priority": 6, "target_preference": ["unit", "champion"]},
      "vfx_config": {"attack": {"vfx_id": "attack_slash"}, "death": {"vfx_id": "death_fade"}},
      "art": {"imagePath": "assets/card_art/minor_arcana/image(1).jpg", "isTemp": true}})");
    // Gives each generated card its own id, for example unit_white_7 for index 7; the other fields
    // are the same for all of them.
    card["id"] = "unit_white_" + std::to_string(index);
    return card.dump();
}

// The packaged card files, or 300 generated cards while the packaged pool is small.
const std::vector<std::string>& cardTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        try {
            const auto& bundle = quorvane::AssetBundle::instance();
            for (const auto& key : bundle.list("assets/cards/"))
                if (key.ends_with(".json"))
                    result.push_back(bundle.readText(key));
        } catch (const std::exception&) {
            // Drops what was read before the failure: with 100 or more texts already in, a partial
            // pool would pass the size check below.
            result.clear();
        }
        // A small pool is replaced, not topped up: 99 packaged files give 300 generated cards,
        // while 100 files are kept as they are.
        if (result.size() < 100) {
            result.clear();
            for (int i = 0; i < 300; ++i)
                result.push_back(generatedCard(i));
        }
        return result;
    }();
    return texts;
}

void BM_ReadCardPool(benchmark::State& state) {
    // Fetched before the loop, so the first call's file reading or card generation stays out of
    // the timing.
    const auto& texts = cardTexts();
    for (auto _ : state) {
        // Local to the iteration, so releasing the pool's references to its models is timed as
        // well.
        std::vector<std::shared_ptr<const CardModel>> pool;
        pool.reserve(texts.size());
        for (const auto& text : texts) {
            try {
                pool.push_back(CardModel::sharedFromJson(quorvane::json::parse(text, "card")));
            } catch (const quorvane::JsonFormatError&) {
                // A malformed packaged card is skipped, as the import does.
            }
        }
        benchmark::DoNotOptimize(pool.data());
    }
    // Counts the texts tried, so a skipped malformed card is still included.
    state.counters["cards"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ReadCardPool)->Unit(benchmark::kMillisecond);

}  // namespace
