#include "model/card_aim.h"

namespace quorvane {
namespace {

struct AimWord {
    std::string_view word;
    AimKind kind;
};

// Every target word a play effect may carry, with what it aims at.
constexpr std::array<AimWord, 27> kAimWords{{
    {"enemy_unit", AimKind::enemyUnit},
    {"target_enemy", AimKind::enemyUnit},
    {"target_enemy_unit", AimKind::enemyUnit},
    {"ally_unit", AimKind::allyUnit},
    {"target_ally", AimKind::allyUnit},
    {"target_ally_unit", AimKind::allyUnit},
    {"equipped_unit", AimKind::allyUnit},
    {"unit", AimKind::anyUnit},
    {"any_unit", AimKind::anyUnit},
    {"target_unit", AimKind::anyUnit},
    {"any_non_champion_unit", AimKind::anyNonChampionUnit},
    {"target_visible_tile", AimKind::visibleCell},
    {"empty_tile_deploy_or_builder", AimKind::placementCell},
    {"river_tile_unit_adjacent", AimKind::placementCell},
    {"grass_tile_adjacent", AimKind::placementCell},
    {"empty_tile_in_vision", AimKind::placementCell},
    {"target_lumenar_socket", AimKind::socket},
    {"target_face_up_lumenar_socket", AimKind::faceUpSocket},
    {"target_two_lumenar_sockets", AimKind::twoSockets},
    {"target_two_non_champion_units", AimKind::swap},
    {"self", AimKind::none},
    {"all_allies", AimKind::none},
    {"all_enemies", AimKind::none},
    {"all_visible_enemies", AimKind::none},
    {"adjacent_allies", AimKind::none},
    {"adjacent_enemies", AimKind::none},
    {"all_friendly_non_structures", AimKind::none},
}};

}  // namespace

std::optional<AimKind> aimKindOfTargetWord(std::string_view word) {
    for (const AimWord& entry : kAimWords)
        if (entry.word == word)
            return entry.kind;
    return std::nullopt;
}

}  // namespace quorvane
