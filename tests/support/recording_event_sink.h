#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/match_event_sink.h"

namespace quorvane::testing {

// The events a match reported, and the action-log entries worded from them, one text each: "summon
// <card> at <cell>", "spell <card>[ on <target>]", "socket <card> face-down", "effect <text>", "action
// <text>".
class RecordingEventSink : public MatchEventSink {
public:
    std::vector<MatchEvent> events;
    std::vector<std::string> entries;
    std::optional<Player> viewer;

    void onEvent(const MatchEvent& event) override {
        events.push_back(event);
        MatchEventSink::onEvent(event);
    }

    std::optional<Player> viewingSeat() const override { return viewer; }
    void logAction(const std::string& message, Player) override { entries.push_back("action " + message); }
    void logEffect(const std::string& message, Player, const std::shared_ptr<const CardModel>&) override {
        entries.push_back("effect " + message);
    }
    void logSummon(const std::string& cardName, const std::string& positionText, Player,
                   const std::shared_ptr<const CardModel>&) override {
        entries.push_back("summon " + cardName + (positionText.empty() ? "" : " at " + positionText));
    }
    void logSpell(const std::string& cardName, const std::optional<std::string>& targetName, Player,
                  const std::shared_ptr<const CardModel>&) override {
        entries.push_back("spell " + cardName + (targetName ? " on " + *targetName : ""));
    }
    void logSocket(const std::string& cardName, bool faceUp, Player, const std::shared_ptr<const CardModel>&) override {
        entries.push_back("socket " + cardName + (faceUp ? " face-up" : " face-down"));
    }
};

}  // namespace quorvane::testing
