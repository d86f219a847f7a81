#include "model/match_event.h"

#include <algorithm>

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

// The one rule of what a line tells its reader of a unit: a unit the reader did not know before the
// act is "Enemy Unit", and its card is not shown.
bool knows(const MatchEventSink& sink, const UnitMention& unit) {
    return unit.knownTo(sink.viewingSeat());
}

std::string nameFor(const MatchEventSink& sink, const UnitMention& unit) {
    return knows(sink, unit) ? cardNameOf(unit.card) : std::string(match_events::kUnseenUnitName);
}

match_events::CardRef cardFor(const MatchEventSink& sink, const UnitMention& unit) {
    return knows(sink, unit) ? unit.card : nullptr;
}

// What a line of a card or a unit names as its source, and shows beside it: the card both seats saw,
// else the acting unit as the reader knew it.
std::string sourceNameFor(const MatchEventSink& sink, const match_events::CardRef& card,
                          const std::optional<UnitMention>& unit) {
    return unit && !card ? nameFor(sink, *unit) : cardNameOf(card);
}

match_events::CardRef sourceCardFor(const MatchEventSink& sink, const match_events::CardRef& card,
                                    const std::optional<UnitMention>& unit) {
    return unit && !card ? cardFor(sink, *unit) : card;
}

std::string textOf(const MatchEventSink& sink, const std::vector<match_events::ReportPart>& parts) {
    std::string text;
    for (const match_events::ReportPart& part : parts)
        text += std::holds_alternative<std::string>(part) ? std::get<std::string>(part)
                                                          : nameFor(sink, std::get<UnitMention>(part));
    return text;
}

// The sentence the reader reads: the whole one when it knew every unit its words name, else the one for
// a reader who did not.
std::string reportFor(const MatchEventSink& sink, const match_events::Reported& e) {
    if (std::all_of(e.named.begin(), e.named.end(), [&](const UnitMention& unit) { return knows(sink, unit); }))
        return textOf(sink, e.sentence);
    if (!e.unread.empty())
        return textOf(sink, e.unread);
    return e.sourceUnit ? nameFor(sink, *e.sourceUnit) + " used an ability"
                        : std::string(match_events::kUnseenUnitName) + " used an ability";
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
                // The other seat learns of a summon from the hand and its card, which it was shown, but not
                // of a cell it cannot see; of a token out of its sight only that a unit was summoned.
                const UnitMention unit{.id = e.unitId,
                                       .card = e.card,
                                       .owner = e.seat,
                                       .knownToOtherSeat = e.cardShown || e.seenByOpponent};
                const std::optional<Player> viewer = sink.viewingSeat();
                const bool cellHidden = viewer && e.seat != *viewer && !e.seenByOpponent;
                sink.logSummon(nameFor(sink, unit), cellHidden ? std::string() : e.cell.toString(), e.seat,
                               cardFor(sink, unit));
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
                sink.logAttack(nameFor(sink, e.attacker), nameFor(sink, e.defender), e.seat, cardFor(sink, e.attacker));
            },
            [&](const Died& e) { sink.logDeath(nameFor(sink, e.unit), e.unit.owner, cardFor(sink, e.unit)); },
            [&](const CardPlayed& e) {
                sink.logSpell(cardNameOf(e.card),
                              e.target ? std::optional<std::string>(nameFor(sink, *e.target)) : std::nullopt, e.seat,
                              e.card);
            },
            [&](const Socketed& e) { sink.logSocket(cardNameOf(e.card), e.faceUp, e.seat, e.card); },
            [&](const GameOver& e) { sink.logAction(e.reason.value_or("Game over"), e.winner); },
            [&](const FlowGained& e) {
                const std::string text = "gained " + std::to_string(e.amount) + " Flow";
                if (e.source || e.sourceUnit)
                    sink.logEffect(text, e.seat, sourceCardFor(sink, e.source, e.sourceUnit));
                else
                    sink.logAction(text, e.seat);
            },
            [&](const CardsDrawn& e) {
                sink.logEffect(sourceNameFor(sink, e.source, e.sourceUnit) + " drew " + std::to_string(e.count) +
                                   " card" + (e.count == 1 ? "" : "s"),
                               e.seat, sourceCardFor(sink, e.source, e.sourceUnit));
            },
            [&](const Reported& e) {
                const std::string text = reportFor(sink, e);
                if (e.source || e.sourceUnit)
                    sink.logEffect(text, e.seat, sourceCardFor(sink, e.source, e.sourceUnit));
                else
                    sink.logAction(text, e.seat);
            },
            [](const auto&) {},
        },
        event);
}

}  // namespace quorvane
