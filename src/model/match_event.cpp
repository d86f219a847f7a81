#include "model/match_event.h"

#include "model/card_model.h"
#include "model/match_event_sink.h"

namespace quorvane {

namespace {

template <typename... Cases>
struct MatchEventCases : Cases... {
    using Cases::operator()...;
};
template <typename... Cases>
MatchEventCases(Cases...) -> MatchEventCases<Cases...>;

std::string cardNameOf(const match_events::CardRef& card) {
    return card ? card->name : std::string();
}

// The sink's reader is not the acting seat and does not know what the event says its seat's side saw.
bool unknownToReader(const MatchEventSink& sink, Player seat, bool seenByOpponent) {
    const std::optional<Player> viewer = sink.viewingSeat();
    return viewer && seat != *viewer && !seenByOpponent;
}

// A unit's card name for the reader, or the unseen unit's name.
std::string nameFor(const MatchEventSink& sink, Player seat, bool seenByOpponent, const match_events::CardRef& card) {
    return unknownToReader(sink, seat, seenByOpponent) ? std::string(match_events::kUnseenUnitName) : cardNameOf(card);
}

// A unit's card for the reader: none for a unit it does not know.
match_events::CardRef cardFor(const MatchEventSink& sink, Player seat, bool seenByOpponent,
                              const match_events::CardRef& card) {
    return unknownToReader(sink, seat, seenByOpponent) ? nullptr : card;
}

}  // namespace

std::string_view matchEventKind(const MatchEvent& event) {
    static constexpr std::string_view kKinds[] = {"summoned",        "moved",           "attacked",
                                                  "damaged",         "blocked",         "healed",
                                                  "shielded",        "effects",         "died",
                                                  "card played",     "socketed",        "phase changed",
                                                  "turn started",    "game over",       "flow gained",
                                                  "cards drawn",     "gold gained",     "effect shown",
                                                  "animation shown", "overlay changed", "socket triggered",
                                                  "reported"};
    static_assert(std::size(kKinds) == std::variant_size_v<MatchEvent>);
    return kKinds[event.index()];
}

void MatchEventSink::onEvent(const MatchEvent& event) {
    wordMatchEvent(event, *this);
}

void wordMatchEvent(const MatchEvent& event, MatchEventSink& sink) {
    using namespace match_events;
    std::visit(
        MatchEventCases{
            [&](const Summoned& e) {
                // The other seat learns of the summon and the card, not of a cell it cannot see.
                const std::optional<Player> viewer = sink.viewingSeat();
                const bool cellHidden = viewer && e.seat != *viewer && !e.seenByOpponent;
                sink.logSummon(cardNameOf(e.card), cellHidden ? std::string() : e.cell.toString(), e.seat, e.card);
            },
            [&](const Moved& e) {
                const std::optional<Player> viewer = sink.viewingSeat();
                if (viewer && e.seat != *viewer && !e.seenByOpponent)
                    return;
                // A stop says only that something stood in the way, never what.
                if (e.blocked && e.from == e.to)
                    sink.logAction(
                        cardNameOf(e.card) + " could not move from " + e.from.toString() + ": something blocks the way",
                        e.seat);
                else
                    sink.logAction(cardNameOf(e.card) + " moved from " + e.from.toString() + " to " + e.to.toString() +
                                       (e.blocked ? ", stopped by something in the way" : ""),
                                   e.seat);
            },
            [&](const Attacked& e) {
                sink.logAttack(nameFor(sink, e.seat, e.attackerSeenByOpponent, e.attacker),
                               nameFor(sink, e.seat, e.defenderSeenByOpponent, e.defender), e.seat,
                               cardFor(sink, e.seat, e.attackerSeenByOpponent, e.attacker));
            },
            [&](const Died& e) { sink.logDeath(cardNameOf(e.card), e.seat, e.card); },
            [&](const CardPlayed& e) {
                sink.logSpell(cardNameOf(e.card),
                              unknownToReader(sink, e.seat, e.targetSeenByOpponent) ? std::nullopt : e.targetName,
                              e.seat, e.card);
            },
            [&](const Socketed& e) { sink.logSocket(cardNameOf(e.card), e.faceUp, e.seat, e.card); },
            [&](const GameOver& e) { sink.logAction(e.reason.value_or("Game over"), e.winner); },
            [&](const FlowGained& e) {
                const std::string text = "gained " + std::to_string(e.amount) + " Flow";
                if (e.source)
                    sink.logEffect(text, e.seat, cardFor(sink, e.seat, e.sourceSeenByOpponent, e.source));
                else
                    sink.logAction(text, e.seat);
            },
            [&](const CardsDrawn& e) {
                sink.logEffect(nameFor(sink, e.seat, e.sourceSeenByOpponent, e.source) + " drew " +
                                   std::to_string(e.count) + " card" + (e.count == 1 ? "" : "s"),
                               e.seat, cardFor(sink, e.seat, e.sourceSeenByOpponent, e.source));
            },
            [&](const Reported& e) {
                const bool unread = unknownToReader(sink, e.seat, e.sourceSeenByOpponent && e.targetSeenByOpponent);
                const std::string text =
                    unread ? nameFor(sink, e.seat, e.sourceSeenByOpponent, e.source) + " used an ability" : e.text;
                if (e.source)
                    sink.logEffect(text, e.seat, cardFor(sink, e.seat, e.sourceSeenByOpponent, e.source));
                else
                    sink.logAction(text, e.seat);
            },
            [](const auto&) {},
        },
        event);
}

}  // namespace quorvane
