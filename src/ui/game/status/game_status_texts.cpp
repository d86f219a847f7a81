/*
 * Turns the state of a match into the plain values the status panel draws. Both
 * makeGameStatusTexts overloads read the turn, phase, current player and name from their own
 * source and hand them to statusTextsOf, so a GameState and a MatchView follow the same rules.
 * There the mode first picks the last line and its colour, and certain phases then overwrite both.
 * gameStatusSizes stands apart from this and depends on the scale alone.
 */
#include "ui/game/status/game_status_texts.h"

#include "controller/match_view.h"
#include "foundation/enum_names.h"
#include "model/game_state.h"
#include "ui/game/board_view_model.h"
#include "ui/layout_clamp.h"
#include "ui/shown_name.h"
#include "ui/theme_game.h"

namespace quorvane {

QString GameStatusTexts::firstLine() const {
    if (compact)
        return QStringLiteral("TURN %1").arg(turn);
    return QStringLiteral("TURN %1 · CYCLE %2").arg(turn).arg(cycle);
}

int cycleOfTurn(int turn) {
    // Floor division, so that a turn counter below 1 still lands in a cycle of its own.
    const int zeroBased = turn - 1;
    // C++ division truncates toward zero, so negative values are shifted by 5 first to round down.
    // Turn 7 gives 6 / 6 + 1 = 2, turn 0 gives -6 / 6 + 1 = 0, and turn -6 gives -12 / 6 + 1 = -1.
    return (zeroBased >= 0 ? zeroBased / 6 : (zeroBased - 5) / 6) + 1;
}

// Works byte by byte, so it expects ASCII names. Each capital gets its own blank, which would
// split a run of capitals into single letters; trimmed() drops the blank before a leading capital.
QString formatPhaseName(std::string_view valueName) {
    QString spaced;
    for (const char c : valueName) {
        if (c >= 'A' && c <= 'Z')
            spaced += QLatin1Char(' ');
        spaced += QLatin1Char(c);
    }
    return spaced.trimmed().toUpper();
}

PhaseChipLook phaseChipLook(GamePhase phase) {
    switch (phase) {
        case GamePhase::battlePhase:
            return {QStringLiteral("BATTLE PHASE"), 0xea0b, theme::colors::statusBattle,
                    theme::colors::statusBattleText};  // bolt
        case GamePhase::mainPhase:
            return {QStringLiteral("MAIN PHASE"), 0xeae9, theme::colors::statusMain,
                    theme::colors::statusMainText};  // sports_martial_arts
        case GamePhase::setup:
            return {QStringLiteral("SETUP"), 0xe3ec, theme::colors::statusSetup,
                    theme::colors::statusSetupText};  // grid_on
        case GamePhase::mulligan:
            return {QStringLiteral("MULLIGAN"), 0xe8d4, theme::colors::statusMulligan,
                    theme::colors::statusMulliganText};  // swap_horiz
        case GamePhase::gameOver:
            return {QStringLiteral("GAME OVER"), 0xea23, theme::colors::statusGameOver,
                    theme::colors::statusGameOverText};  // emoji_events
        // A phase without a case still gets a readable chip: its name is derived from the enum
        // value, with no icon and neutral shades.
        default:
            return {formatPhaseName(enumName(phase)), 0, theme::colors::statusOther, theme::colors::lightText};
    }
}

namespace {

GameStatusTexts statusTextsOf(int turn, GamePhase phase, Player current, const std::string& currentName,
                              GameStatusMode mode, std::optional<Player> localPlayer, bool compact) {
    GameStatusTexts texts;
    texts.turn = turn;
    texts.cycle = cycleOfTurn(turn);
    texts.compact = compact;
    texts.sun = isSunCycle(turn);
    texts.phase = phaseChipLook(phase);
    texts.mode = mode;
    // Without a local player this is false, so the colour starts out as the opponent's.
    const bool localTurn = localPlayer && *localPlayer == current;
    texts.lastColor = localTurn ? theme::colors::statusOwnTurn : theme::colors::statusOpponentTurn;
    switch (mode) {
        case GameStatusMode::playerVsAi:
            // Anything but the local player's turn counts as the AI's, including a missing
            // localPlayer.
            texts.lastLine = localTurn ? QStringLiteral("YOUR TURN") : QStringLiteral("AI THINKING...");
            break;
        case GameStatusMode::multiplayer:
            // Only the name passes through shownName; the suffix is added afterwards in capitals
            // to match.
            texts.lastLine = shownName(currentName, QStringLiteral("Player")).toUpper() + QStringLiteral("'S TURN");
            break;
        case GameStatusMode::aiVsAi:
            texts.lastLine = QStringLiteral("SPECTATING");
            // Replaces the turn colour set above, since a spectator has no side.
            texts.lastColor = theme::colors::statusNote;
            break;
        case GameStatusMode::storyMode:
            texts.lastLine = QStringLiteral("STORY MODE");
            texts.lastColor = theme::colors::white;
            break;
    }
    // In a network match both players keep or redraw, and place their pieces, each at their own pace.
    if ((phase == GamePhase::mulligan || phase == GamePhase::setup) && mode == GameStatusMode::multiplayer) {
        // Overwrites the line with the current player's name, which would suggest that the other
        // one has to wait.
        texts.lastLine = QStringLiteral("BOTH PLAYERS");
        texts.lastColor = theme::colors::statusNote;
    }
    // Once the match is over nobody's turn runs: the result banner tells who won.
    if (phase == GamePhase::gameOver && (mode == GameStatusMode::playerVsAi || mode == GameStatusMode::multiplayer)) {
        // The spectating and story badges are left out of the condition, so they stay after the
        // end.
        texts.lastLine = QStringLiteral("MATCH OVER");
        texts.lastColor = theme::colors::secondaryText;
    }
    return texts;
}

}  // namespace

GameStatusTexts makeGameStatusTexts(const GameState& game, GameStatusMode mode, std::optional<Player> localPlayer,
                                    bool compact) {
    // The name is looked up for the current player, not the local one, because the multiplayer
    // line names whoever is on turn.
    return statusTextsOf(game.turnNumber, game.phase, game.currentPlayer, game.getPlayerState(game.currentPlayer).name,
                         mode, localPlayer, compact);
}

GameStatusTexts makeGameStatusTexts(const MatchView& view, GameStatusMode mode, std::optional<Player> localPlayer,
                                    bool compact) {
    return statusTextsOf(view.turnNumber(), view.phase(), view.currentSeat(), view.playerName(view.currentSeat()), mode,
                         localPlayer, compact);
}

GameStatusSizes gameStatusSizes(double scale) {
    // The base is also the upper limit, so a scale above 1 enlarges nothing. For the turn font
    // (16, minimum 10), scale 0.75 gives 12, 0.5 gives 10 instead of 8, and 2 still gives 16.
    auto size = [scale](double base, double minimum) { return clampSize(base * scale, minimum, base); };
    GameStatusSizes sizes;
    sizes.turnFont = size(16, 10);
    sizes.smallFont = size(12, 8);
    sizes.storyFont = size(11, 8);
    sizes.icon = size(14, 10);
    sizes.glyphFont = size(24, 12);
    sizes.gapAfterLine = size(10, 4);
    sizes.gapAfterChip = size(8, 3);
    sizes.chipPaddingX = size(12, 6);
    sizes.badgePaddingX = size(10, 6);
    sizes.indicatorPaddingX = size(8, 4);
    sizes.paddingY = size(6, 3);
    sizes.indicatorPaddingY = size(8, 2);
    sizes.labelSpacing = size(1.5, 0.5);
    sizes.dotPadding = size(8, 4);
    return sizes;
}

}  // namespace quorvane
