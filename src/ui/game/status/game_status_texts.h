#pragma once

#include <optional>
#include <string_view>

#include <QString>
#include <QtGlobal>

#include "model/game_enums.h"

namespace quorvane {

class GameState;
class MatchView;

// The kind of match a status panel describes; it picks the panel's last line.
enum class GameStatusMode { playerVsAi, multiplayer, aiVsAi, storyMode };

// The phase chip: its text, icon (Material Icons code point, 0 for none) and its two shades (ARGB).
struct PhaseChipLook {
    QString text;
    char16_t icon = 0;
    quint32 dark = 0;
    quint32 light = 0;

    friend bool operator==(const PhaseChipLook&, const PhaseChipLook&) = default;
};

// Everything the status panel writes, made from the match alone; the panel repaints only when it changes.
struct GameStatusTexts {
    int turn = 1;
    int cycle = 1;
    bool compact = false;
    bool sun = true;
    PhaseChipLook phase;
    GameStatusMode mode = GameStatusMode::playerVsAi;
    QString lastLine;       // the turn owner or the badge text
    quint32 lastColor = 0;  // the turn owner's colour (ARGB); the badges have their own looks

    // "TURN 7 · CYCLE 2", or "TURN 7" when compact.
    QString firstLine() const;
    friend bool operator==(const GameStatusTexts&, const GameStatusTexts&) = default;
};

// The cycle of a turn: 1 for turns 1 to 6, 2 for 7 to 12 and so on.
int cycleOfTurn(int turn);

// A phase's value name in capitals, a blank before each inner capital: preCombatPhase gives
// "PRE COMBAT PHASE".
QString formatPhaseName(std::string_view valueName);
PhaseChipLook phaseChipLook(GamePhase phase);

// `localPlayer` is the seat played on the screen (none when spectating).
GameStatusTexts makeGameStatusTexts(const GameState& game, GameStatusMode mode, std::optional<Player> localPlayer,
                                    bool compact);
GameStatusTexts makeGameStatusTexts(const MatchView& view, GameStatusMode mode, std::optional<Player> localPlayer,
                                    bool compact);

// The panel's sizes at a scale: each is clamp(base x scale, minimum, base).
struct GameStatusSizes {
    double turnFont = 16;
    double smallFont = 12;  // cycle, chip, turn owner, spectating, indicator label
    double storyFont = 11;
    double icon = 14;
    double glyphFont = 24;
    double gapAfterLine = 10;  // after the first line and after the indicator
    double gapAfterChip = 8;
    double chipPaddingX = 12;
    double badgePaddingX = 10;
    double indicatorPaddingX = 8;  // also the gap between glyph and label
    double paddingY = 6;           // chip, turn owner and badges; the icon's gap to its text
    double indicatorPaddingY = 8;
    double labelSpacing = 1.5;
    double dotPadding = 8;
};
GameStatusSizes gameStatusSizes(double scale);

}  // namespace quorvane
