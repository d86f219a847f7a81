#pragma once

#include <memory>

namespace quorvane {

class BoardFocus;
class BoardInteraction;
class DialogRequests;
class GameManager;
class GameOverDisplay;
class MatchChanges;
class MatchRunning;
class MatchSession;
class MatchStatus;
class NetworkMirror;
class PersonInput;
class SocketCastMemo;
class TimedOverlays;
struct GameModeConfig;

// What a match view reads, each part read-only and outliving every view taken of it: the match, the
// person's interaction state and what the game controller shows beside them. Owned by the controller.
struct MatchViewParts {
    const GameManager& match;
    // Replaced when the match is set up: read through the owner's pointer at each use.
    const std::unique_ptr<BoardInteraction>& interaction;
    const GameModeConfig& config;
    // The seats' computers and the match's result.
    const MatchSession& session;
    const MatchStatus& status;
    // The peer's acting banner.
    const NetworkMirror& mirror;
    const TimedOverlays& overlays;
    const DialogRequests& dialogs;
    const BoardFocus& focus;
    const GameOverDisplay& gameOver;
    // The prompts waiting for the person and the open hand-limit discard.
    const PersonInput& person;
    const MatchRunning& running;
    const MatchChanges& changes;
    // The socket tiles' cast refusals, kept while nothing a plan reads has moved.
    const SocketCastMemo& socketCasts;
};

}  // namespace quorvane
