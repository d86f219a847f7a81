/*
 * Builds the prompt strip shown while the person is aiming a play or picking its cost. The current
 * input mode selects one branch, which fills in the kind, icon, title, subtitle and cancel action,
 * and usually a count; the tribute branch also prepares a confirm button. The shared end turns
 * these into buttons. Without a match, in a mode that has no branch, or for an ability with
 * nothing to click, there is no strip. `act` and `input` are used only inside the button
 * callbacks, which hold them by reference, so both must outlive the strip.
 */
#include "ui/game/targeting_strip_model.h"

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "controller/prompt_input.h"
#include "ui/theme.h"
#include "ui/theme_game.h"

namespace quorvane {
namespace {

namespace stripGlyphs {
// These code points lie in Unicode's private use area, so they show as icons only when drawn with
// the icon font.
constexpr char16_t crosshair = 0xe1b3;
constexpr char16_t sparkles = 0xe65f;
constexpr char16_t close = 0xe5cd;
constexpr char16_t swap = 0xe8d4;
constexpr char16_t removeCircle = 0xe15c;
constexpr char16_t layers = 0xe53b;
constexpr char16_t bolt = 0xea0b;
constexpr char16_t mapPin = 0xe55f;
constexpr char16_t check = 0xe5ca;
}  // namespace stripGlyphs

// Only a count of exactly 1 takes the singular: "1 unit", but "2 units" and "0 units".
QString ofCount(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

// The leading blank lets it be appended straight to a sentence, as in " (1 of 2 chosen)".
QString chosenOf(std::size_t picks, int required) {
    return QStringLiteral(" (%1 of %2 chosen)").arg(picks).arg(required);
}

}  // namespace

std::optional<GamePrompt> makeTargetingStrip(const MatchView& view, GameScreenActions& act, PromptInput& input,
                                             bool compact) {
    if (!view.hasMatch())
        return std::nullopt;
    const PersonInputMode& mode = view.person().inputMode();
    GamePrompt strip;
    strip.shape = GamePrompt::Shape::strip;
    strip.palette = promptPalettes::purple;
    // Each branch that reaches the buttons at the end must set this; the other paths return before
    // it is used.
    std::function<void()> cancel;
    // A mode that waits for its picks to be confirmed: the confirmation, after CANCEL.
    std::optional<PopupButton> confirm;
    // The label: the kind of play and the card's (or unit's) name; the name alone when compact.
    const auto label = [&strip, compact](const char* what, const std::string& name) {
        const QString shown = QString::fromStdString(name);
        strip.title = compact ? shown : QString::fromUtf8(what) + shown;
    };
    using Kind = GamePrompt::Kind;
    // The mode holds one alternative at a time, so the order of these tests doesn't matter. A mode
    // added without a branch ends in the last else and shows no strip.
    if (const auto* aim = std::get_if<input_mode::UnitTargeting>(&mode)) {
        strip.kind = Kind::spellTargeting;
        strip.icon = stripGlyphs::crosshair;
        label("TARGETING: ", aim->card->name);
        // Items are equipped to one's own units, so their hint is narrower than the one for other
        // cards.
        strip.subtitle = aim->card->isItem() ? QStringLiteral("Click one of your highlighted units to equip it")
                                             : QStringLiteral("Click a highlighted unit");
        strip.count = aim->candidates.size();
        // Passes a fresh, empty UnitTargeting and captures nothing from `aim`, so a press doesn't
        // depend on a mode object that may have been replaced since the strip was built. The
        // similar callbacks below do the same.
        cancel = [&act] { act.cancelInputMode(input_mode::UnitTargeting{}); };
    } else if (const auto* cells = std::get_if<input_mode::CellTargeting>(&mode)) {
        strip.kind = Kind::cellTargeting;
        strip.icon = stripGlyphs::crosshair;
        label("TARGETING: ", cells->card->name);
        strip.subtitle = QStringLiteral("Click a highlighted tile");
        strip.count = cells->candidates.size();
        cancel = [&act] { act.cancelInputMode(input_mode::CellTargeting{}); };
    } else if (const auto* trap = std::get_if<input_mode::TrapPlacement>(&mode)) {
        // Shares its kind with cell targeting, so only the texts and the cancel action tell the
        // two apart.
        strip.kind = Kind::cellTargeting;
        strip.icon = stripGlyphs::crosshair;
        label("SET TRAP: ", trap->card->name);
        strip.subtitle = QStringLiteral("Click a highlighted tile to set the trap face down");
        strip.count = trap->candidates.size();
        cancel = [&act] { act.cancelInputMode(input_mode::TrapPlacement{}); };
    } else if (const auto* swap = std::get_if<input_mode::SwapTargeting>(&mode)) {
        strip.kind = Kind::swapTargeting;
        strip.icon = stripGlyphs::swap;
        label("SWAP: ", swap->card->name);
        // The total is fixed at 2, as a swap takes two units; the count below is the number of
        // candidates, not of picks.
        strip.subtitle = QStringLiteral("Click two highlighted units to swap") + chosenOf(swap->picks.size(), 2);
        strip.count = swap->candidates.size();
        cancel = [&act] { act.cancelInputMode(input_mode::SwapTargeting{}); };
    } else if (const auto* socket = std::get_if<input_mode::SocketTargeting>(&mode)) {
        strip.kind = Kind::socketTargeting;
        strip.icon = stripGlyphs::crosshair;
        label("TARGETING: ", socket->card->name);
        strip.subtitle = QStringLiteral("Click a highlighted socket slot");
        strip.count = socket->candidates.size();
        cancel = [&act] { act.cancelInputMode(input_mode::SocketTargeting{}); };
    } else if (const auto* dual = std::get_if<input_mode::DualSocketTargeting>(&mode)) {
        // The same kind as for a single socket; the difference lies in the subtitle and the cancel
        // action.
        strip.kind = Kind::socketTargeting;
        strip.icon = stripGlyphs::crosshair;
        label("TARGETING: ", dual->card->name);
        strip.subtitle = QStringLiteral("Click two highlighted socket slots") + chosenOf(dual->picks.size(), 2);
        strip.count = dual->candidates.size();
        cancel = [&act] { act.cancelInputMode(input_mode::DualSocketTargeting{}); };
    } else if (const auto* tribute = std::get_if<input_mode::TributeSelection>(&mode)) {
        strip.kind = Kind::tributeSelection;
        strip.icon = stripGlyphs::removeCircle;
        label("TRIBUTE: ", tribute->card->name);
        // With 2 units required and 1 picked this reads "Click 2 units to sacrifice, then Summon
        // (1 of 2 chosen)".
        strip.subtitle = QStringLiteral("Click ") + ofCount(tribute->required, "unit", "units") +
                         QStringLiteral(" to sacrifice, then Summon") +
                         chosenOf(tribute->picks.size(), tribute->required);
        strip.count = tribute->candidates.size();
        // Cancelling goes through `input`, as the confirmation below does, not through
        // act.cancelInputMode as in the targeting modes.
        cancel = [&input] { input.cancelTributeSelection(); };
        // Greyed until enough units are picked, and while the match would refuse the summon with them (its
        // words then stand in the subtitle); pressed, the card is summoned with them.
        bool enough = static_cast<int>(tribute->picks.size()) >= tribute->required;
        // The rules are asked only once enough units are picked; until then the subtitle keeps
        // showing the progress.
        if (enough)
            if (const std::optional<std::string> refusal = view.rules().tributeRefusal(tribute->card, tribute->picks)) {
                strip.subtitle = QString::fromStdString(*refusal);
                // Greys the button even though the number of picks is right, so it agrees with the
                // refusal in the subtitle.
                enough = false;
            }
        confirm.emplace();
        confirm->label = QStringLiteral("SUMMON");
        confirm->icon = stripGlyphs::check;
        // The colour and the enabled flag both follow `enough` and have to change together.
        confirm->color = enough ? theme::colors::summonReady : theme::colors::summonWaiting;
        confirm->border = 0;
        confirm->enabled = enough;
        // The picks aren't captured; the press only tells `input` to confirm.
        confirm->press = [&input] { input.confirmTributeSelection(); };
    } else if (const auto* discard = std::get_if<input_mode::DiscardCostSelection>(&mode)) {
        strip.kind = Kind::discardCost;
        strip.icon = stripGlyphs::layers;
        label("DISCARD COST: ", discard->card->name);
        strip.subtitle = QStringLiteral("Click ") + ofCount(discard->required, "card", "cards") +
                         QStringLiteral(" in your hand to discard") +
                         chosenOf(discard->picks.size(), discard->required);
        // One card of the hand is left out of the count: a hand of 5 gives 4. Raising the size to
        // at least 1 before subtracting keeps an empty hand at 0, where the unsigned value would
        // otherwise wrap to a huge number.
        strip.count = std::max<std::size_t>(view.handSize(view.personsSeat()), 1) - 1;
        cancel = [&act] { act.cancelInputMode(input_mode::DiscardCostSelection{}); };
    } else if (const auto* choice = std::get_if<input_mode::AbilityCostChoice>(&mode)) {
        strip.kind = Kind::abilityCost;
        strip.icon = stripGlyphs::bolt;
        label("BATTLE ABILITY: ", choice->unit->card->name);
        // No count is set in this branch, since the person chooses an amount and not a highlighted
        // target.
        strip.subtitle = QStringLiteral("Choose how much Flow to pay");
        cancel = [&input] { input.onAbilityCostCancelled(); };
    } else if (const auto* ability = std::get_if<input_mode::BattleAbilityTargeting>(&mode)) {
        // An ability whose amount was chosen and that needs no aim is carried out at once: nothing to click.
        if (ability->targets.empty() && ability->cells.empty())
            return std::nullopt;
        strip.kind = Kind::abilityTargeting;
        strip.icon = stripGlyphs::sparkles;
        label("BATTLE ABILITY: ", ability->unit->card->name);
        strip.subtitle = ability->unitTargeting ? QStringLiteral("Click a highlighted unit")
                                                : QStringLiteral("Click a highlighted tile");
        // unitTargeting selects the list here just as it selects the wording above, so the count
        // matches what the person is told to click.
        strip.count = ability->unitTargeting ? ability->targets.size() : ability->cells.size();
        cancel = [&act] { act.cancelInputMode(input_mode::BattleAbilityTargeting{}); };
    } else if (const auto* placement = std::get_if<input_mode::AbilityPlacementTargeting>(&mode)) {
        strip.kind = Kind::abilityPlacement;
        strip.icon = stripGlyphs::mapPin;
        label("ABILITY: ", placement->unit->card->name);
        strip.subtitle = QStringLiteral("Click a highlighted tile to place");
        strip.count = placement->cells.size();
        cancel = [&act] { act.cancelInputMode(input_mode::AbilityPlacementTargeting{}); };
    } else {
        return std::nullopt;
    }
    PopupButton button;
    button.label = compact ? QStringLiteral("X") : QStringLiteral("CANCEL");
    button.icon = stripGlyphs::close;
    button.color = theme::colors::transparent;
    button.border = 0;
    // Moved, so `cancel` must not be used after this point.
    button.press = std::move(cancel);
    // CANCEL goes in first and is there for each strip; a confirm button, if the branch made one,
    // follows it.
    strip.buttons.push_back(std::move(button));
    if (confirm)
        strip.buttons.push_back(std::move(*confirm));
    return strip;
}

}  // namespace quorvane
