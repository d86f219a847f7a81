#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "presentation/sfx_definition.h"
#include "presentation/vfx_definition.h"

namespace quorvane {

// The process-wide catalogue of visual effects and sound effects by id. Filled once at start-up from the
// packaged effect and sound files and the built-in effects, then only read.
class VfxDatabase {
public:
    // Read in this order; a later definition with an id already stored replaces it in place.
    static constexpr std::array<std::string_view, 5> kEffectFiles{
        "assets/vfx/effects/projectiles.json", "assets/vfx/effects/impacts.json", "assets/vfx/effects/auras.json",
        "assets/vfx/effects/misc.json",        "assets/vfx/effects/attacks.json",
    };
    static constexpr std::array<std::string_view, 3> kSoundFiles{
        "assets/vfx/sounds/spells.json",
        "assets/vfx/sounds/combat.json",
        "assets/vfx/sounds/ui.json",
    };

    static VfxDatabase& instance();

    // Loads the files through the process-wide asset bundle and registers the built-in effects, once.
    // A broken file costs only its own remaining definitions; nothing is thrown to the caller, and the
    // catalogue counts as initialised afterwards whatever could be read.
    void initialize();
    bool isInitialized() const { return initialized_; }

    // Empty pointers when the id is not stored.
    VfxDefinitionPtr getVfx(const std::string& id) const;
    SfxDefinitionPtr getSfx(const std::string& id) const;
    // Every effect, in the order in which each id was first stored.
    std::vector<VfxDefinitionPtr> allVfx() const;

    // Lookups by role, each with a built-in fallback.
    VfxDefinitionPtr getSummonEffect(std::string_view karma) const;       // "summon_<karma>", else neutral
    VfxDefinitionPtr getAbilityCastEffect(std::string_view karma) const;  // "ability_cast_<karma>", else neutral
    VfxDefinitionPtr getHealEffect(std::string_view size) const;          // "ability_heal_<size>", else small
    VfxDefinitionPtr getDamageEffect() const;                             // "ability_damage_small"

    // Tests only: empties the catalogue and clears its initialised flag.
    static void resetForTesting();

private:
    VfxDatabase() = default;

    void loadEffectFile(std::string_view path);
    void loadSoundFile(std::string_view path);
    VfxDefinitionPtr firstOf(const std::string& id, const std::string& fallback) const;

    void storeVfx(VfxDefinition definition);
    void storeVfxIfAbsent(VfxDefinition definition);

    // Built-in effects, registered after the files in this order.
    void registerBuiltInEffects();
    void registerDarkBoltEffect();
    void registerHolyLightEffect();
    void registerShadowNovaEffect();
    void registerAttackEffects();
    void registerSummonEffects();
    void registerSocketTriggerEffects();
    void registerCombatFeedbackEffects();
    void registerBattleAbilityEffects();

    tsl::ordered_map<std::string, VfxDefinitionPtr> effects_;
    tsl::ordered_map<std::string, SfxDefinitionPtr> sounds_;
    bool initialized_ = false;
};

}  // namespace quorvane
