#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/game_enums.h"
#include "model/position.h"
#include "scenarios/scenario_action.h"

namespace quorvane {

// A unit a scenario puts on the board, at its anchor cell (a larger unit covers its footprint from there).
struct ScenarioUnit {
    Position position;
    std::string cardId;
    Player owner = Player::player1;
    std::optional<int> currentHp{};  // none: the card's HP
    std::vector<std::string> equippedItems{};

    bool operator==(const ScenarioUnit&) const = default;
};

// A card a scenario puts into one of a seat's socket slots (0 to 4).
struct ScenarioSocketCard {
    std::string cardId;
    Player owner = Player::player1;
    int slotIndex = 0;
    bool isFaceUp = false;
    bool isEnabled = true;

    bool operator==(const ScenarioSocketCard&) const = default;
};

// A cell whose terrain a scenario changes.
struct ScenarioTileOverride {
    Position position;
    TileType tileType = TileType::water;

    bool operator==(const ScenarioTileOverride&) const = default;
};

// A prepared match state for trying one mechanic by hand: laid over a freshly set-up match of a person
// (player 1) against the computer (player 2). Cells are (row, col); row 0 is player 2's back row. The
// champion and castle cards are the match's own; a scenario fixes only their cells. The defaults are the
// values most scenarios share.
struct ScenarioDefinition {
    std::string id;
    std::string name;
    std::string description;
    std::string category;
    GamePhase startingPhase = GamePhase::battlePhase;  // battlePhase also starts the battle loop
    int turnNumber = 1;                                // the cycle counter: Sun while (turn - 1) mod 6 < 3
    int player1Flow = 10;                              // set as it is, above the Flow cap too
    int player2Flow = 10;
    int player1Gold = 0;
    int player2Gold = 0;
    std::vector<std::string> player1Hand{};  // the whole hand, in order
    std::vector<std::string> player2Hand{};
    std::vector<std::string> player1ScrapPile{};  // appended to the scrap pile
    std::vector<std::string> player2ScrapPile{};
    std::vector<ScenarioUnit> units{};  // placed after the champions and castles, in order
    std::vector<ScenarioSocketCard> socketCards{};
    std::vector<ScenarioTileOverride> tileOverrides{};
    Position player1ChampionPosition{13, 7};
    std::optional<Position> player1CastlePosition = Position{14, 7};  // none: player 1 has no castle
    Position player2ChampionPosition{1, 7};
    Position player2CastlePosition{0, 7};
    // The computer plays its units' battle turns; otherwise each of them waits 100 ms and passes.
    bool aiEnabled = false;
    bool isSandbox = true;
    // Tags the scenario and has a JSON form; the match does not read it.
    std::optional<ScenarioAISettings> aiSettings = passiveAISettings();

    bool operator==(const ScenarioDefinition&) const = default;
};

}  // namespace quorvane
