#pragma once

#include <memory>

#include "foundation/json.h"
#include "foundation/log.h"
#include "model/match_event.h"
#include "model/match_id_source.h"

namespace quorvane {

class Clock;
class MatchEventSink;
class Random;

// What one match draws on besides its state: the clock it waits on, its seeded generator, the source of
// its buff and shield ids, where its player-visible actions and its diagnostic lines go, and the board
// map it is built on. The match's owner makes one and hands it to the state and the rules, so that
// nothing in a match reaches for a process-wide service, and two matches in one process do not meet.
class MatchContext {
public:
    // `boardMap` is the board map document (MapLoader::mapData()); null builds the built-in board. It is
    // read when the game state is built.
    MatchContext(Clock& clock, std::shared_ptr<Random> random, const Json* boardMap = nullptr);
    MatchContext(const MatchContext&) = delete;
    MatchContext& operator=(const MatchContext&) = delete;

    Clock& clock;
    std::shared_ptr<Random> random;  // never null
    MatchIdSource ids;
    std::shared_ptr<MatchEventSink> events;  // the one watcher of the match's events; null: nobody watches
    // Diagnostic lines ("[GameState] ..."); null keeps the match silent, and nothing is formatted then.
    LogCallback diagnostics;
    const Json* boardMap = nullptr;

    // Hands the event to the match's sink, when there is one.
    void report(const MatchEvent& event) const;
    // Hands "[component] message" to the diagnostics callback, when there is one.
    void diagnose(std::string_view component, std::string_view message) const;
};

}  // namespace quorvane
