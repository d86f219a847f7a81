/*
 * Answers questions about a single card's role, threat, removal, priority, targets and movement,
 * taking the card's AI tag where it is set and otherwise inferring from its type, stats and effect
 * ids. The role feeds several of the others: threat adds a point for a finisher, while target
 * preferences and movement switch on the role. The must-remove answer in turn rests on the threat
 * level. Nothing is kept between calls, so the methods can run in any order, and a method that
 * needs the role works it out again.
 */
#include "ai/ai_card_evaluator.h"

#include <algorithm>
#include <array>
#include <string>

#include "ai/ai_decision_logger.h"
#include "ai/effect_id_words.h"
#include "model/card_model.h"

namespace quorvane {
namespace {

// Changes only the ASCII letters A to Z, whatever the locale; bytes of multi-byte characters pass
// through as they are.
std::string roleRulesLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool roleRulesContains(std::string_view text, std::string_view fragment) {
    return text.find(fragment) != std::string_view::npos;
}

// Some effect of the card has a lower-cased id containing one of the fragments.
template <std::size_t N>
bool anyEffectIdContains(const CardModel& card, const std::array<std::string_view, N>& fragments) {
    // Buffer for lowerCaseEffectId, kept outside the lambda so that one string serves all effects.
    // Each id view is used up before the next effect is read, so reusing the buffer is fine.
    std::string scratch;
    return std::any_of(card.effects.begin(), card.effects.end(), [&fragments, &scratch](const CardEffect& effect) {
        const std::string_view id = lowerCaseEffectId(effect.effect, scratch);
        return std::any_of(fragments.begin(), fragments.end(),
                           [&id](std::string_view fragment) { return roleRulesContains(id, fragment); });
    });
}

constexpr std::array<std::string_view, 2> kHealingFragments{"heal", "restore_hp"};
// An id containing "debuff" contains "buff" and counts.
constexpr std::array<std::string_view, 4> kBuffFragments{"buff", "increase", "boost", "grant"};
constexpr std::array<std::string_view, 6> kControlFragments{"stun",    "freeze",     "disable",
                                                            "silence", "immobilize", "control"};

bool hasHealingEffect(const CardModel& card) {
    return anyEffectIdContains(card, kHealingFragments);
}
bool hasBuffEffect(const CardModel& card) {
    return anyEffectIdContains(card, kBuffFragments);
}
bool hasControlEffect(const CardModel& card) {
    return anyEffectIdContains(card, kControlFragments);
}

// A card without stats, or whose stats leave ATK unset, counts as 0, so callers need no check of
// their own. DEF and speed below follow the same rule.
int statAtk(const CardModel& card) {
    return card.stats ? card.stats->atk.value_or(0) : 0;
}
int statDef(const CardModel& card) {
    return card.stats ? card.stats->def.value_or(0) : 0;
}
int statSpeed(const CardModel& card) {
    return card.stats ? card.stats->speed.value_or(0) : 0;
}

// The role of one spell effect, when a rule decides it.
std::optional<AIRole> spellEffectRole(const CardEffect& effect) {
    std::string scratch;
    const std::string_view id = lowerCaseEffectId(effect.effect, scratch);
    // Whole ids are compared before any fragment because the order changes the answer:
    // "destroy_lumenar_socket" contains "destroy" and could otherwise become a finisher through
    // its description.
    if (id == "destroy_lumenar_socket" || id == "destroy_two_lumenar_sockets" || id == "swap_positions")
        return AIRole::control;
    if (id == "karmic_balance" || id == "poker_gambit" || id == "gain_flow")
        return AIRole::utility;
    if (id == "summon_structure")
        return AIRole::support;
    // Damage is tested ahead of healing, so an id holding both "damage" and "heal" never counts as
    // support.
    if (roleRulesContains(id, "damage") || roleRulesContains(id, "destroy")) {
        // The description is read only for these effects, and only to tell a finisher from
        // control. The words match inside longer ones, so "finishing blow" counts.
        const std::string description = roleRulesLowerCase(effect.description);
        const bool finishes = roleRulesContains(description, "finish") || roleRulesContains(description, "lethal");
        return finishes ? AIRole::finisher : AIRole::control;
    }
    // Has to stand before the next test: "apply_debuff" contains "buff" and would come out as
    // support.
    if (id == "apply_debuff")
        return AIRole::control;
    if (roleRulesContains(id, "heal") || roleRulesContains(id, "buff") || roleRulesContains(id, "protect") ||
        roleRulesContains(id, "shield"))
        return AIRole::support;
    if (roleRulesContains(id, "draw") || roleRulesContains(id, "flow"))
        return AIRole::utility;
    // No rule decided; inferRole then tries the card's next effect.
    return std::nullopt;
}

// The inferred role and the rule that decided it.
std::pair<AIRole, std::string_view> inferRole(const CardModel& card) {
    if (card.type == "spell") {
        // The first effect in list order with a deciding rule settles the role. A spell that draws
        // first and deals damage second is utility, so reordering effects can change the role.
        for (const CardEffect& effect : card.effects)
            if (auto role = spellEffectRole(effect))
                return {*role, "spell effect"};
        return {AIRole::utility, "spell without a deciding effect"};
    }
    if (card.isTrap())
        return {AIRole::control, "trap"};
    if (card.isEquipment())
        return {AIRole::support, "equipment"};
    // Past this check the stats are present, which the direct read of hp further down relies on.
    if (!card.stats)
        return {AIRole::utility, "no stats"};
    const int atk = statAtk(card);
    const int def = statDef(card);
    // The first matching rule wins from here on, so moving one changes results. A card with ATK 4
    // and DEF 2 is an attacker even if it also heals, because the effect rules come later.
    if (atk >= 4 && def <= 2)
        return {AIRole::attacker, "high ATK, low DEF"};
    if (def >= 3 && atk <= 2)
        return {AIRole::defender, "high DEF, low ATK"};
    if (hasHealingEffect(card))
        return {AIRole::support, "healing effect"};
    if (hasBuffEffect(card))
        return {AIRole::support, "buff effect"};
    // Reached with ATK 5 or more only when DEF is at least 3, since a lower DEF already made the
    // card an attacker. ATK 6, DEF 4, HP 3 without a healing or buff effect is a finisher.
    if (atk >= 5 && card.stats->hp <= 3)
        return {AIRole::finisher, "high ATK, low HP"};
    if (hasControlEffect(card))
        return {AIRole::control, "control effect"};
    if (atk > def)
        return {AIRole::attacker, "ATK above DEF"};
    if (def > atk)
        return {AIRole::defender, "DEF above ATK"};
    return {AIRole::utility, "ATK equals DEF"};
}

// Traces "<card name>: <detail>" when verbose lines are printed; the detail is built only then.
template <typename Detail>
void traceCard([[maybe_unused]] const CardModel& card, [[maybe_unused]] Detail&& detail) {
    if constexpr (AIDecisionLogger::verboseEnabled())
        AICardEvaluator::logTrace(card.name + ": " + detail());
}

}  // namespace

void AICardEvaluator::logTrace(std::string_view message) {
    if constexpr (AIDecisionLogger::verboseEnabled())
        AIDecisionLogger::logVerbose("[AICardEvaluator] " + std::string(message));
}

AIRole AICardEvaluator::getRole(const CardModel& card) {
    // A role tag ends the matter: type, stats and effects are not consulted.
    if (card.aiTags && card.aiTags->role) {
        const AIRole role = aiRoleFromString(*card.aiTags->role);
        traceCard(card,
                  [&] { return "role " + std::string(enumName(role)) + " from tag \"" + *card.aiTags->role + "\""; });
        return role;
    }
    const auto [role, rule] = inferRole(card);
    traceCard(card, [&] { return "role " + std::string(enumName(role)) + " inferred (" + std::string(rule) + ")"; });
    return role;
}

// Starts at 8 for a major arcana and 5 for other cards, then adds points for ATK, control effects,
// finisher role and rarity. A legendary major arcana with ATK 6 and a stun effect sums to at least
// 12 and is clamped to 10.
int AICardEvaluator::getThreatLevel(const CardModel& card) {
    if (card.aiTags) {
        if (auto tagged = card.aiTags->usedThreatLevel()) {
            traceCard(card, [&] { return "threat level " + std::to_string(*tagged) + " from tag"; });
            return *tagged;
        }
    }
    int threat = card.isMajorArcana.value_or(false) ? 8 : 5;
    if (statAtk(card) >= 5)
        threat += 2;
    if (hasControlEffect(card))
        threat += 1;
    // Asks getRole, so a role tag influences the threat even when the threat level itself is not
    // tagged.
    if (getRole(card) == AIRole::finisher)
        threat += 1;
    if (card.rarity == "legendary")
        threat += 1;
    const int clamped = std::clamp(threat, 1, 10);
    traceCard(card, [&] {
        return "threat level " + std::to_string(clamped) + " inferred (sum " + std::to_string(threat) + ")";
    });
    return clamped;
}

bool AICardEvaluator::getMustRemove(const CardModel& card) {
    // A true tag answers at once, without working out the threat level.
    if (card.aiTags && card.aiTags->mustRemove.value_or(false)) {
        traceCard(card, [] { return std::string("must remove from tag"); });
        return true;
    }
    // A must_remove tag of false does not stop the threat rule.
    const bool mustRemove = getThreatLevel(card) >= 9;
    traceCard(card, [&] { return std::string(mustRemove ? "must remove (threat 9 or more)" : "not must remove"); });
    return mustRemove;
}

// Adds up rarity, cost, stat efficiency and stealth on a base of 8 or 5. An epic card of cost 2,
// not a major arcana, with ATK 3, DEF 2, HP 4 and nothing else set gets 5 + 1 for rarity and + 1
// for 9 / 2 = 4.5 points per cost, so 7.
int AICardEvaluator::getPriority(const CardModel& card) {
    if (card.aiTags) {
        if (auto tagged = card.aiTags->usedPriority()) {
            traceCard(card, [&] { return "priority " + std::to_string(*tagged) + " from tag"; });
            return *tagged;
        }
    }
    int priority = card.isMajorArcana.value_or(false) ? 8 : 5;
    // Lower-cased so that "Epic" and "epic" weigh the same. A rarity not listed below leaves the
    // sum alone.
    const std::string rarity = roleRulesLowerCase(card.rarity);
    if (rarity == "legendary")
        priority += 2;
    else if (rarity == "epic")
        priority += 1;
    else if (rarity == "common")
        priority -= 1;
    if (card.cost >= 5)
        priority += 1;
    else if (card.cost <= 1)
        priority -= 1;
    if (card.stats) {
        const CardStats& stats = *card.stats;
        // Starting from a double keeps the division below fractional: 10 points at cost 3 give
        // 3.33 and pass the limit of 3.0, where integer division would give 3 and fail.
        const double sum = static_cast<double>(stats.atk.value_or(0)) + stats.def.value_or(0) + stats.hp +
                           stats.speed.value_or(0) + stats.move.value_or(0);
        // A free card cannot be divided by its cost, so a positive stat total is enough for it.
        const bool efficient = card.cost == 0 ? sum > 0 : sum / card.cost > 3.0;
        if (efficient)
            priority += 1;
        if (stats.stealth)
            priority += 1;
        // Having both kinds of vision still earns a single point.
        if (stats.stealthVisionRange > 0 || stats.invisibilityVisionRange > 0)
            priority += 1;
    }
    // The inferred sum can run from 3, for a cheap common card with no stat bonus, up to 14, so in
    // practice the upper bound is the one that bites.
    const int clamped = std::clamp(priority, 1, 10);
    traceCard(card, [&] {
        return "priority " + std::to_string(clamped) + " inferred (sum " + std::to_string(priority) + ")";
    });
    return clamped;
}

std::vector<AITargetPreference> AICardEvaluator::getTargetPreferences(const CardModel& card) {
    // A tag holding an empty list is still set, so the result is then empty and the role's
    // defaults are not used.
    if (card.aiTags && card.aiTags->targetPreference) {
        std::vector<AITargetPreference> preferences;
        for (const std::string& text : *card.aiTags->targetPreference)
            preferences.push_back(aiTargetPreferenceFromText(text));
        traceCard(card, [&] { return "target preferences from tag (" + std::to_string(preferences.size()) + ")"; });
        return preferences;
    }
    const AIRole role = getRole(card);
    traceCard(card, [&] { return "target preferences from role " + std::string(enumName(role)); });
    switch (role) {
        case AIRole::attacker:
        case AIRole::finisher:
            return {AITargetPreference::champion, AITargetPreference::castle, AITargetPreference::unit};
        case AIRole::defender:
        case AIRole::support:
            return {AITargetPreference::allyUnit, AITargetPreference::allyChampion};
        case AIRole::control:
            return {AITargetPreference::unit, AITargetPreference::building, AITargetPreference::champion};
        // inferRole never returns equipment or consumable, so these two can only come from a role
        // tag. Together with utility they leave the switch for the catch-all below.
        case AIRole::utility:
        case AIRole::equipment:
        case AIRole::consumable:
            break;
    }
    return {AITargetPreference::any};
}

AIMovementStyle AICardEvaluator::getMovementStyle(const CardModel& card) {
    if (card.aiTags && card.aiTags->movement) {
        const AIMovementStyle style = aiMovementStyleFromString(*card.aiTags->movement);
        traceCard(card, [&] { return "movement " + std::string(enumName(style)) + " from tag"; });
        return style;
    }
    const AIRole role = getRole(card);
    AIMovementStyle style = AIMovementStyle::stationary;
    switch (role) {
        case AIRole::attacker:
        case AIRole::finisher:
            style = AIMovementStyle::aggressive;
            break;
        case AIRole::defender:
        case AIRole::support:
            style = AIMovementStyle::defensive;
            break;
        case AIRole::control:
            style = AIMovementStyle::cautious;
            break;
        case AIRole::utility:
            // Speed matters only for utility cards: 5 or more flanks, while 4 or less, or no stats
            // at all, stays cautious.
            style = statSpeed(card) > 4 ? AIMovementStyle::flanking : AIMovementStyle::cautious;
            break;
        case AIRole::equipment:
        case AIRole::consumable:
            style = AIMovementStyle::stationary;
            break;
    }
    traceCard(card,
              [&] { return "movement " + std::string(enumName(style)) + " from role " + std::string(enumName(role)); });
    return style;
}

}  // namespace quorvane
