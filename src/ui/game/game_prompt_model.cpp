/*
 * Translates the state of a match, as its viewer may see it, into a list of GamePrompt values:
 * texts, palettes, icons and buttons, without drawing anything. makeGamePrompts runs through
 * independent conditions, so several prompts can hold at once, and the order of its blocks is the
 * stacking order of the result. Nothing is kept between calls; the list is a snapshot, while the
 * button callbacks hold references to the action objects and act on them when pressed. Long names
 * are cut here with the fonts and widths the painter uses, so the two have to change together.
 */
#include "ui/game/game_prompt_model.h"

#include "controller/game_screen_actions.h"
#include "controller/match_view.h"
#include "controller/prompt_input.h"
#include "foundation/enum_names.h"
#include "ui/game/board_view_model.h"
#include "ui/game/game_prompt_painter.h"
#include "ui/game/targeting_strip_model.h"
#include "ui/shown_name.h"

namespace quorvane {
namespace {

namespace glyphs {
// These code points lie in Unicode's Private Use Area and fit one char16_t; they mean something
// only in the icon font that drawPromptIcon selects.
constexpr char16_t hourglass = 0xe88b;
constexpr char16_t star = 0xe838;
constexpr char16_t castle = 0xeaad;
constexpr char16_t mapPin = 0xe55f;
constexpr char16_t flash = 0xe3e7;
constexpr char16_t checkCircle = 0xe86c;
constexpr char16_t refresh = 0xe5d5;
constexpr char16_t cardStack = 0xe41d;
constexpr char16_t sun = 0xe430;
constexpr char16_t moon = 0xe3a8;
constexpr char16_t timer = 0xe425;
constexpr char16_t shield = 0xe9e0;
}  // namespace glyphs

// Where the battle banner of a unit the viewer does not know is placed, as for a unit on this cell: at
// the top of the body, beside the action panel.
constexpr Position kUnknownActorBannerCell{14, 0};

// `press` is taken by value and moved into the button, so whatever the callback captures by
// reference has to live as long as the button.
PopupButton promptButton(const QString& label, char16_t icon, quint32 color, quint32 border,
                         std::function<void()> press, bool enabled = true) {
    PopupButton button;
    button.label = label;
    button.icon = icon;
    button.color = color;
    button.border = border;
    button.enabled = enabled;
    button.press = std::move(press);
    return button;
}

}  // namespace

// Moving a block here changes which prompt covers which, since each one appends to the end of the
// list.
std::vector<GamePrompt> makeGamePrompts(const MatchView& view, GameScreenActions& act, PromptInput& input,
                                        bool hideSetupBanner, QSizeF body) {
    std::vector<GamePrompt> prompts;
    // The pre-battle intro shows alone.
    if (!view.hasMatch() || view.overlays().showingPreBattleIntro())
        return prompts;
    const Player human = view.personsSeat();
    const bool compactStrip = TargetingStripMetrics::of(body).compact;
    // The returned reference points into `prompts` and dies when a later add() makes the vector
    // grow. Callers therefore finish the buttons and extra fields of one prompt before they add
    // the next.
    const auto add = [&](GamePrompt::Kind kind, GamePrompt::Shape shape, const PromptPalette& palette, char16_t icon,
                         QString title, QString subtitle) -> GamePrompt& {
        GamePrompt prompt;
        prompt.kind = kind;
        prompt.shape = shape;
        prompt.palette = palette;
        prompt.icon = icon;
        prompt.title = std::move(title);
        prompt.subtitle = std::move(subtitle);
        prompts.push_back(std::move(prompt));
        return prompts.back();
    };
    using Kind = GamePrompt::Kind;
    using Shape = GamePrompt::Shape;

    if (view.phase() == GamePhase::setup && !hideSetupBanner && !view.isSpectating()) {
        // Waiting while the other side places its pieces (in a network match, once both own pieces stand).
        const bool waiting = view.currentSeat() != human || view.rules().setupSubPhase() == SetupSubPhase::complete;
        // Waiting is tested first, so the other seat's sub-phase never tells the person to place a
        // piece. Of the remaining sub-phases, placeChampion asks for the champion and whatever
        // else is left asks for the castle.
        if (waiting)
            add(Kind::setup, Shape::centred, promptPalettes::blueGrey, glyphs::hourglass,
                QStringLiteral("Waiting for Opponent"), QStringLiteral("Opponent is placing their units..."));
        else if (view.rules().setupSubPhase() == SetupSubPhase::placeChampion)
            add(Kind::setup, Shape::centred, promptPalettes::cyan, glyphs::star, QStringLiteral("Place Your CHAMPION"),
                QStringLiteral("Click a tile in your base (any hero unit)"));
        else
            add(Kind::setup, Shape::centred, promptPalettes::amber, glyphs::castle, QStringLiteral("Place Your CASTLE"),
                QStringLiteral("Click a tile in your back row"));
    }
    if (view.phase() == GamePhase::mulligan && !view.isSpectating()) {
        // This block looks at the local seat, not at `human`, and works on its own PlayerState
        // object.
        const PlayerState own = view.seatAsSeen(view.localSeat());
        // There are three outcomes. With the mulligan unused, both buttons show. Once it is used,
        // a networked match shows the waiting card without buttons, while a match that is not
        // networked keeps the card with KEEP HAND alone, so that the phase can still be ended.
        const bool waiting = view.config().isNetworked() && own.mulliganUsed;
        GamePrompt& mulligan =
            add(Kind::mulligan, Shape::mulligan, waiting ? promptPalettes::blueGrey : promptPalettes::purple,
                waiting ? glyphs::hourglass : glyphs::cardStack,
                waiting ? QStringLiteral("Waiting for Opponent") : QStringLiteral("Mulligan Phase"),
                waiting ? QStringLiteral("Opponent is reviewing their hand...")
                        : QStringLiteral("Review hand • 1⚡ to redraw"));
        if (!waiting) {
            mulligan.buttons.push_back(promptButton(QStringLiteral("KEEP HAND"), glyphs::checkCircle,
                                                    promptPalettes::green.shade600, promptPalettes::green.shade300,
                                                    [&act] { act.endMulliganPhase(); }));
            if (!own.mulliganUsed) {
                // The door's own check of a redraw: once, for 1 Flow.
                const bool affordable = !own.checkMulligan();
                // A refused redraw keeps its button in place, greyed and disabled, so the card's
                // layout does not depend on whether the person can pay.
                mulligan.buttons.push_back(promptButton(
                    QStringLiteral("MULLIGAN (1⚡)"), glyphs::refresh,
                    affordable ? promptPalettes::deepPurple.base : promptPalettes::grey.shade700,
                    affordable ? promptPalettes::deepPurple.shade300 : promptPalettes::grey.base,
                    [&act] { act.doMulligan(); }, affordable));
            }
        }
    }
    if (view.phase() == GamePhase::battlePhase && view.person().currentBattleUnit()) {
        const auto& unit = view.person().currentBattleUnit();
        const bool own = unit->owner == human;
        // A unit is hidden when it belongs neither to the person nor to the viewer and its cell is
        // out of sight or the unit itself is concealed. Name, owner, speed and banner position all
        // follow this flag; any field added to the banner has to follow it too, or it would give
        // the unit away.
        const bool hidden = !own && !view.board().isViewers(*unit) &&
                            (!view.board().sees(unit->position) || view.board().conceals(*unit));
        // The turn index counts from zero, hence the + 1: index 0 of 5 turns reads "BATTLE PHASE
        // (1/5)".
        GamePrompt& battle =
            add(Kind::battlePhase, Shape::battle, own ? promptPalettes::blue : promptPalettes::red, glyphs::flash,
                QStringLiteral("BATTLE PHASE (%1/%2)")
                    .arg(view.rules().battleTurnIndex() + 1)
                    .arg(view.rules().battleTurnCount()),
                hidden ? QStringLiteral("Enemy Unit") : QString::fromStdString(unit->card->name));
        // The owner's name is cut to kOwnerRoom as measured in the chip font, the same font
        // paintBattleBanner draws it in. Measuring with another font would let the chip outgrow
        // its room or cut the name too early.
        const QFont chip = BattleBannerParts().chip;
        battle.owner = hidden ? QStringLiteral("Enemy")
                              : elidedName(view.playerName(own ? human : unit->owner), QStringLiteral("Player"), chip,
                                           BattleBannerParts::kOwnerRoom);
        // For a hidden unit the speed stays empty, which makes the painter leave the chip out. A
        // known unit without stats or without a speed shows "SPD 0" instead.
        if (!hidden)
            battle.speed = QStringLiteral("SPD %1").arg(unit->card->stats ? unit->card->stats->speed.value_or(0) : 0);
        // The banner stands away from the acting unit; a unit the viewer does not know tells nothing of
        // its half of the board: its banner keeps one place.
        const Position placedBy = hidden ? kUnknownActorBannerCell : unit->position;
        battle.row = placedBy.row;
        battle.column = placedBy.col;
    }
    // The pair holds the subtitle in `first` and the title in `second`.
    if (const auto& acting = view.remoteActingStatus()) {
        // "<name>'s Unit" on one line of the card: the name is cut, never the words after it.
        const CenteredBannerMetrics m = CenteredBannerMetrics::at(BannerScale::of(body).s);
        // The room for the title is the card's width less both paddings: 260 - 40 = 220 px at
        // scale 1, and 140 - 20 = 120 px at scale 0.5, where the width is held at its floor. Font
        // and width match those in paintCentredBanner.
        add(Kind::waiting, Shape::centred, promptPalettes::blueGrey, glyphs::hourglass,
            lineWithNames(QString::fromStdString(acting->second),
                          {view.playerName(Player::player1), view.playerName(Player::player2)},
                          promptFont(m.titleSize, true), m.width - 2 * m.paddingX),
            QString::fromStdString(acting->first));
    }
    if (const auto paid = view.person().paidCardAwaitingCell())
        add(Kind::pendingPlacement, Shape::centred, promptPalettes::green, glyphs::mapPin,
            QStringLiteral("Place ") + QString::fromStdString(paid->name),
            QStringLiteral("Click a tile in your deployment zone"));
    // The active aiming or choosing mode's strip, with what to click, its count and its cancel.
    if (std::optional<GamePrompt> strip = makeTargetingStrip(view, act, input, compactStrip))
        prompts.push_back(std::move(*strip));
    // A prompt of any kind other than standby is treated as a response window.
    if (const auto prompt = view.person().prompt()) {
        if (prompt->kind == PersonPrompt::Kind::standby) {
            GamePrompt& standby =
                add(Kind::standby, Shape::centred, promptPalettes::teal, glyphs::timer, QStringLiteral("Standby Phase"),
                    QStringLiteral("An optional effect may be used now"));
            standby.buttons.push_back(promptButton(QStringLiteral("CONTINUE"), 0, promptPalettes::teal.base,
                                                   promptPalettes::teal.shade300,
                                                   [&input] { input.continueStandbyPhase(); }));
        } else {
            GamePrompt& response =
                add(Kind::response, Shape::centred, promptPalettes::purple, glyphs::shield,
                    QStringLiteral("Response Window"), QStringLiteral("Pass, or answer with an effect"));
            response.buttons.push_back(promptButton(QStringLiteral("PASS"), 0, promptPalettes::grey.shade700,
                                                    promptPalettes::grey.base,
                                                    [&input] { input.passResponseWindow(); }));
            // The index is captured by value, since the loop variable is gone by the time a button
            // is pressed. It refers to the order of prompt->effects, so the buttons must keep that
            // order. Captions are cut to 24 UTF-16 units.
            for (std::size_t index = 0; index < prompt->effects.size(); ++index)
                response.buttons.push_back(promptButton(
                    QString::fromStdString(prompt->effects[index].name).left(24), 0, promptPalettes::purple.shade700,
                    promptPalettes::purple.shade300, [&input, index] { input.useResponseEffect(index); }));
        }
    }
    // The condition tests whether a shift is being shown, not which one: a contained false still
    // enters the block and means the moon.
    if (const auto& shift = view.overlays().showingLumenarShift()) {
        const bool sun = *shift;
        // A cycle lasts six turns, and integer division does the grouping: turns 1 to 6 give cycle
        // 1, turn 7 gives 6 / 6 + 1 = 2.
        add(Kind::lumenarShift, Shape::shift, sun ? promptPalettes::amber : promptPalettes::indigo,
            sun ? glyphs::sun : glyphs::moon, sun ? QStringLiteral("SUN PHASE") : QStringLiteral("MOON PHASE"),
            QStringLiteral("Cycle %1 begins").arg((view.turnNumber() - 1) / 6 + 1));
    }
    return prompts;
}

}  // namespace quorvane
