#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "ai/ai_personality.h"

namespace quorvane {

class AssetBundle;

// The process-wide registry of the computer player's personalities. It reads the packaged documents
// "assets/ai_personalities/<id>.json" of a fixed list of ids once, and keeps each under the "id" written
// inside it. A document that cannot be read costs only that personality.
class AIPersonalityManager {
public:
    static constexpr std::string_view kFolder = "assets/ai_personalities";
    // The documents read, in this order; other files in the folder are never read.
    static constexpr std::array<std::string_view, 22> kPersonalityIds{
        "arcana_01_the_magician",   "arcana_02_the_high_priestess",
        "arcana_03_the_empress",    "arcana_04_the_emperor",
        "arcana_05_the_hierophant", "arcana_06_the_lovers",
        "arcana_07_the_chariot",    "arcana_08_strength",
        "arcana_09_the_hermit",     "arcana_10_wheel_of_fortune",
        "arcana_11_justice",        "arcana_12_the_hanged_man",
        "arcana_13_death",          "arcana_14_temperance",
        "arcana_15_the_devil",      "arcana_16_the_tower",
        "arcana_17_the_star",       "arcana_18_the_moon",
        "arcana_19_the_sun",        "arcana_20_judgement",
        "arcana_21_the_world",      "arcana_eris",
    };

    AIPersonalityManager() = default;
    AIPersonalityManager(const AIPersonalityManager&) = delete;
    AIPersonalityManager& operator=(const AIPersonalityManager&) = delete;

    static AIPersonalityManager& instance();

    // "assets/ai_personalities/<id>.json"
    static std::string assetPath(std::string_view id);

    // Reads every listed document of the program's asset bundle (or of `bundle`). Runs once: later calls
    // only report how many are kept. Never throws; failures are printed.
    void loadAll();
    void loadAll(const AssetBundle& bundle);
    bool isLoaded() const { return loaded_; }

    // Reads the packaged document "<id>.json" of the bundle without keeping it: the personality of an
    // opponent whose document the fixed list leaves out. Null, with the failure printed, when the id is not
    // a plain name (lower-case letters, digits, '_') or the document cannot be read.
    static std::shared_ptr<const AIPersonality> readDocument(const AssetBundle& bundle, std::string_view id);

    // The personality kept under the id, or null.
    std::shared_ptr<const AIPersonality> getPersonality(std::string_view id) const;
    // The enabled personalities, in the order they were first kept.
    std::vector<std::shared_ptr<const AIPersonality>> enabled() const;
    const tsl::ordered_map<std::string, std::shared_ptr<const AIPersonality>>& personalities() const {
        return personalities_;
    }

    // Back to the empty, unloaded registry (tests).
    void reset();

private:
    bool reportIfLoaded() const;
    void loadOne(const AssetBundle& bundle, const std::string& path);
    static std::shared_ptr<const AIPersonality> parseDocument(const AssetBundle& bundle, const std::string& path);

    tsl::ordered_map<std::string, std::shared_ptr<const AIPersonality>> personalities_;
    bool loaded_ = false;
};

}  // namespace quorvane
