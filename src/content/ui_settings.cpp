/*
 * Holds the layout, cursor and fullscreen settings, moves them to and from the preference store
 * and emits changed() for listeners. Setters clamp a value, drop changes too small to matter,
 * adjust the values that depend on it and then notify. The info, board and player shares form one
 * horizontal group, and the game and hand areas form a pair. Layout setters turn the preset into
 * custom, while applyPreset() writes a whole layout at once. Window changes are asynchronous and
 * go through switchWindow().
 */
#include "content/ui_settings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/app_mode_config.h"
#include "content/window_controller.h"
#include "foundation/clock.h"
#include "foundation/log.h"
#include "foundation/preference_store.h"

namespace quorvane {
namespace {

// These names are the stored keys: after a rename, values saved under the old name are no longer
// found and the defaults apply.
constexpr const char* kInfoPanelKey = "ui_info_panel_percent";
constexpr const char* kBoardKey = "ui_board_percent";
constexpr const char* kPlayerPanelKey = "ui_player_panel_percent";
constexpr const char* kActionPanelKey = "ui_action_panel_width";
constexpr const char* kGameAreaKey = "ui_game_area_percent";
constexpr const char* kHandAreaKey = "ui_hand_area_percent";
constexpr const char* kLockKey = "ui_lock_aspect_ratio";
constexpr const char* kBoardWidthKey = "ui_board_width_percent";
constexpr const char* kBoardHeightKey = "ui_board_height_percent";
constexpr const char* kPresetKey = "ui_preset";
constexpr const char* kFullscreenKey = "ui_fullscreen";
constexpr const char* kStreamCursorKey = "ui_stream_cursor_enabled";
constexpr const char* kCursorStyleKey = "ui_cursor_style";

// The same limits apply to stored values in load() and to new values in the setters.
constexpr double kSidePanelMin = 8, kSidePanelMax = 25;
constexpr double kBoardMin = 40, kBoardMax = 80;
constexpr double kActionPanelMin = 120, kActionPanelMax = 300;
constexpr double kGameAreaMin = 60, kGameAreaMax = 85;
constexpr double kHandAreaMin = 15, kHandAreaMax = 40;
// Smaller moves of a share are jitter of a slider, not a change.
constexpr double kMinShareChange = 0.1;
constexpr double kMinWidthChange = 1.0;
constexpr std::int64_t kFullscreenSettleMs = 200;

// In each preset gameArea and handArea add up to 100, the relation that the two area setters also
// keep. The board value serves as horizontal share, width and height alike.
struct PresetLayout {
    double info, board, player, actionPanel, gameArea, handArea;
};

PresetLayout layoutOf(UIPreset preset) {
    switch (preset) {
        case UIPreset::balanced:
            return {17.5, 50, 17.5, 200, 84, 16};
        case UIPreset::boardFocus:
            return {10, 70, 10, 160, 80, 20};
        case UIPreset::cardFocus:
            return {18, 50, 12, 200, 65, 35};
        case UIPreset::streamerMode:
            return {12, 50, 23, 200, 75, 25};
        case UIPreset::competitive:
            return {8, 72, 8, 140, 78, 22};
        case UIPreset::custom:
            // Custom stands for values set by hand, so there is nothing to return. applyPreset()
            // filters it out before calling.
            break;
    }
    throw std::logic_error("The custom preset has no layout");
}

// A key of the wrong type is damaged data: reading it fails the load rather than guessing.
[[noreturn]] void wrongType(const char* key, const char* expected) {
    throw std::runtime_error(std::string("\"") + key + "\" does not hold " + expected);
}

// A stored size that is not finite gives the default; any other is kept within its control's range.
double readReal(const PreferenceStore& store, const char* key, double fallback, double min, double max) {
    // A missing key gives the fallback as it is, without clamping.
    if (!store.contains(key))
        return fallback;
    auto value = store.getDouble(key);
    if (!value)
        wrongType(key, "a real number");
    // Must come before the clamp: NaN compares false with both limits, so std::clamp would hand it
    // back unchanged.
    if (!std::isfinite(*value))
        return fallback;
    return std::clamp(*value, min, max);
}

bool readBool(const PreferenceStore& store, const char* key, bool fallback) {
    if (!store.contains(key))
        return fallback;
    if (auto value = store.getBool(key))
        return *value;
    wrongType(key, "a boolean");
}

// Clamping keeps the result usable as an array index in load(): with last = 5, a stored 9 becomes
// 5 and a stored -1 becomes 0. The fallback is clamped as well.
std::int64_t readIndex(const PreferenceStore& store, const char* key, std::int64_t fallback, std::int64_t last) {
    std::int64_t index = fallback;
    if (store.contains(key)) {
        auto value = store.getInt(key);
        if (!value)
            wrongType(key, "an integer");
        index = *value;
    }
    return std::clamp<std::int64_t>(index, 0, last);
}

int flex(double share) {
    // Layout stretch factors are whole numbers, so a share is scaled by ten to keep one decimal:
    // 17.5 becomes 175.
    return static_cast<int>(std::lround(share * 10));
}

// Holding a pointer instead of the object lets resetForTesting() swap in a fresh instance.
std::unique_ptr<UISettings>& sharedUiSettings() {
    static std::unique_ptr<UISettings> settings;
    return settings;
}

}  // namespace

UISettings::~UISettings() = default;

UISettings& UISettings::instance() {
    auto& settings = sharedUiSettings();
    if (!settings)
        settings = std::make_unique<UISettings>();
    return *settings;
}

void UISettings::resetForTesting() {
    // Destroys the previous object, so a reference obtained from instance() earlier must not be
    // used afterwards.
    sharedUiSettings() = std::make_unique<UISettings>();
}

// Members are assigned while reading. A key of the wrong type throws and ends the load there:
// values already read stay, the rest keep what they had, and changed() is not emitted.
QCoro::Task<void> UISettings::load() {
    try {
        const UISettingsDefaults defaults = UISettingsDefaults::forCurrentMode();
        const PreferenceStore& store = PreferenceStore::instance();
        infoPanelPercent_ = readReal(store, kInfoPanelKey, defaults.infoPanelPercent, kSidePanelMin, kSidePanelMax);
        boardPercent_ = readReal(store, kBoardKey, defaults.boardPercent, kBoardMin, kBoardMax);
        playerPanelPercent_ =
            readReal(store, kPlayerPanelKey, defaults.playerPanelPercent, kSidePanelMin, kSidePanelMax);
        actionPanelWidth_ =
            readReal(store, kActionPanelKey, defaults.actionPanelWidth, kActionPanelMin, kActionPanelMax);
        gameAreaPercent_ = readReal(store, kGameAreaKey, defaults.gameAreaPercent, kGameAreaMin, kGameAreaMax);
        handAreaPercent_ = readReal(store, kHandAreaKey, defaults.handAreaPercent, kHandAreaMin, kHandAreaMax);
        lockAspectRatio_ = readBool(store, kLockKey, defaults.lockAspectRatio);
        boardWidthPercent_ = readReal(store, kBoardWidthKey, defaults.boardWidthPercent, kBoardMin, kBoardMax);
        boardHeightPercent_ = readReal(store, kBoardHeightKey, defaults.boardHeightPercent, kBoardMin, kBoardMax);
        // The last index, 5, fits the six presets that layoutOf() distinguishes. Without a stored
        // value the first one is taken.
        preset_ = allEnumValues<UIPreset>()[readIndex(store, kPresetKey, 0, 5)];
        streamCursorEnabled_ = readBool(store, kStreamCursorKey, defaults.streamCursorEnabled);
        cursorStyle_ = allEnumValues<CursorStyle>()[readIndex(store, kCursorStyleKey,
                                                              static_cast<std::int64_t>(defaults.cursorStyle), 3)];
        isFullscreen_ = readBool(store, kFullscreenKey, defaults.isFullscreen);

        // Calls switchWindow() directly because setFullscreen(true) would return at once: the flag
        // already holds true.
        if (isFullscreen_)
            co_await switchWindow(true);
        // The demo is shown on stands and in recordings: no stream cursor there.
        if (AppModeConfig::isDemo()) {
            // Placed after the reads so that it overrides the stored cursor choices.
            streamCursorEnabled_ = false;
            cursorStyle_ = CursorStyle::arrow;
        }
        Q_EMIT changed();
    } catch (const std::exception& error) {
        Log::line("UISettings", std::string("Failed to load: ") + error.what());
    }
}

// Setters other than setFullscreen() change memory only, so their values reach the store when this
// runs. A failure is logged and reported as false, not thrown to the awaiting caller.
QCoro::Task<bool> UISettings::save() {
    try {
        PreferenceStore& store = PreferenceStore::instance();
        store.setDouble(kInfoPanelKey, infoPanelPercent_);
        store.setDouble(kBoardKey, boardPercent_);
        store.setDouble(kPlayerPanelKey, playerPanelPercent_);
        store.setDouble(kActionPanelKey, actionPanelWidth_);
        store.setDouble(kGameAreaKey, gameAreaPercent_);
        store.setDouble(kHandAreaKey, handAreaPercent_);
        store.setBool(kLockKey, lockAspectRatio_);
        store.setDouble(kBoardWidthKey, boardWidthPercent_);
        store.setDouble(kBoardHeightKey, boardHeightPercent_);
        // Stored as the position in the enum, so reordering the enumerators would change the
        // meaning of saved data. The cursor style below is stored the same way.
        store.setInt(kPresetKey, static_cast<std::int64_t>(enumIndex(preset_)));
        store.setBool(kFullscreenKey, isFullscreen_);
        store.setBool(kStreamCursorKey, streamCursorEnabled_);
        store.setInt(kCursorStyleKey, static_cast<std::int64_t>(enumIndex(cursorStyle_)));
    } catch (const std::exception& error) {
        Log::line("UISettings", std::string("Failed to save: ") + error.what());
        co_return false;
    }
    co_return true;
}

// Writes the members directly, because the setters would rebalance the shares and mark the layout
// as custom. Listeners get one changed() for the whole layout.
void UISettings::applyPreset(UIPreset preset) {
    if (preset == UIPreset::custom)
        return;
    const PresetLayout layout = layoutOf(preset);
    infoPanelPercent_ = layout.info;
    boardPercent_ = layout.board;
    playerPanelPercent_ = layout.player;
    actionPanelWidth_ = layout.actionPanel;
    gameAreaPercent_ = layout.gameArea;
    handAreaPercent_ = layout.handArea;
    lockAspectRatio_ = true;
    boardWidthPercent_ = layout.board;
    boardHeightPercent_ = layout.board;
    preset_ = preset;
    Q_EMIT changed();
}

void UISettings::setInfoPanelPercent(double value) {
    moveHorizontalShare(Share::info, value);
}
void UISettings::setBoardPercent(double value) {
    moveHorizontalShare(Share::board, value);
}
void UISettings::setPlayerPanelPercent(double value) {
    moveHorizontalShare(Share::player, value);
}

// Moves one share and takes the difference from the other two. From 17.5, 50 and 17.5, setting the
// board to 60 gives delta 10 and sum 35, so each side panel loses 10 * 17.5 / 35 = 5 and ends at
// 12.5; the total stays 85.
void UISettings::moveHorizontalShare(Share moved, double value) {
    // The order must match the values of Share, which serve as indices here.
    double* shares[] = {&infoPanelPercent_, &boardPercent_, &playerPanelPercent_};
    auto clampShare = [](Share share, double v) {
        return share == Share::board ? std::clamp(v, kBoardMin, kBoardMax)
                                     : std::clamp(v, kSidePanelMin, kSidePanelMax);
    };
    const int movedIndex = static_cast<int>(moved);
    // Clamped before the difference is taken, so the others give up only what is really gained:
    // asking for a board of 95 counts as 80.
    const double target = clampShare(moved, value);
    const double delta = target - *shares[movedIndex];
    if (std::abs(delta) < kMinShareChange)
        return;

    // The other two shares give up the change in proportion to their sizes.
    const int a = (movedIndex + 1) % 3, b = (movedIndex + 2) % 3;
    // Serves as the divisor below, hence the test for a positive value.
    const double sum = *shares[a] + *shares[b];
    if (sum > 0) {
        const double shareA = *shares[a], shareB = *shares[b];
        *shares[a] = clampShare(static_cast<Share>(a), shareA - delta * shareA / sum);
        *shares[b] = clampShare(static_cast<Share>(b), shareB - delta * shareB / sum);
    }
    *shares[movedIndex] = target;
    // Under the lock, the board's width and height follow its share; moving a side panel does not
    // set them.
    if (moved == Share::board && lockAspectRatio_) {
        boardWidthPercent_ = target;
        boardHeightPercent_ = target;
    }
    // A panel stopped by its limit gives up less than its part, so the total can drift: from 10,
    // 70 and 10, a board of 80 leaves 8, 80 and 8, which is 96 instead of 90.
    normalizeHorizontal();
    markCustomAndNotify();
}

void UISettings::normalizeHorizontal() {
    const double sum = infoPanelPercent_ + boardPercent_ + playerPanelPercent_;
    // A deviation of up to 1 is accepted, which leaves small moves unscaled.
    if (std::abs(sum - kHorizontalTotal) <= 1)
        return;
    const double factor = kHorizontalTotal / sum;
    // Scaling keeps the proportions, but each result is clamped again, so after this single pass
    // the sum may still miss the total when a share sits at its limit.
    infoPanelPercent_ = std::clamp(infoPanelPercent_ * factor, kSidePanelMin, kSidePanelMax);
    boardPercent_ = std::clamp(boardPercent_ * factor, kBoardMin, kBoardMax);
    playerPanelPercent_ = std::clamp(playerPanelPercent_ * factor, kSidePanelMin, kSidePanelMax);
}

// The common end of the layout setters: once a value is changed by hand, the layout no longer
// counts as the named preset.
void UISettings::markCustomAndNotify() {
    preset_ = UIPreset::custom;
    Q_EMIT changed();
}

void UISettings::setActionPanelWidth(double value) {
    const double clamped = std::clamp(value, kActionPanelMin, kActionPanelMax);
    // Compares the clamped value, so dragging on beyond a limit already reached emits nothing.
    if (std::abs(clamped - actionPanelWidth_) < kMinWidthChange)
        return;
    actionPanelWidth_ = clamped;
    markCustomAndNotify();
}

void UISettings::setGameAreaPercent(double value) {
    const double clamped = std::clamp(value, kGameAreaMin, kGameAreaMax);
    if (std::abs(clamped - gameAreaPercent_) < kMinShareChange)
        return;
    gameAreaPercent_ = clamped;
    // The ranges mirror each other: 60 to 85 here leaves 40 to 15 for the hand, exactly its own
    // limits, so the remainder needs no clamp.
    handAreaPercent_ = 100 - clamped;
    markCustomAndNotify();
}

void UISettings::setHandAreaPercent(double value) {
    const double clamped = std::clamp(value, kHandAreaMin, kHandAreaMax);
    if (std::abs(clamped - handAreaPercent_) < kMinShareChange)
        return;
    handAreaPercent_ = clamped;
    gameAreaPercent_ = 100 - clamped;
    markCustomAndNotify();
}

void UISettings::setLockAspectRatio(bool value) {
    if (value == lockAspectRatio_)
        return;
    lockAspectRatio_ = value;
    // Switching the lock on pulls both sizes back to the board's share; switching it off leaves
    // them as they are, free to differ from then on.
    if (value) {
        boardWidthPercent_ = boardPercent_;
        boardHeightPercent_ = boardPercent_;
    }
    markCustomAndNotify();
}

void UISettings::setBoardWidthPercent(double value) {
    // Under the lock the width is derived from the board's share, so a separate value is ignored.
    if (lockAspectRatio_)
        return;
    const double clamped = std::clamp(value, kBoardMin, kBoardMax);
    if (std::abs(clamped - boardWidthPercent_) < kMinShareChange)
        return;
    boardWidthPercent_ = clamped;
    // The width doubles as the board's horizontal share, so the three shares may need rescaling
    // afterwards.
    boardPercent_ = clamped;
    normalizeHorizontal();
    markCustomAndNotify();
}

void UISettings::setBoardHeightPercent(double value) {
    if (lockAspectRatio_)
        return;
    const double clamped = std::clamp(value, kBoardMin, kBoardMax);
    if (std::abs(clamped - boardHeightPercent_) < kMinShareChange)
        return;
    // The height takes no part in the horizontal sum, so nothing is rebalanced.
    boardHeightPercent_ = clamped;
    markCustomAndNotify();
}

void UISettings::setCursorStyle(CursorStyle style) {
    if (style == cursorStyle_)
        return;
    cursorStyle_ = style;
    // The cursor is not part of a preset, so the preset stays as it is.
    Q_EMIT changed();
}

void UISettings::setStreamCursorEnabled(bool enabled) {
    if (enabled == streamCursorEnabled_)
        return;
    streamCursorEnabled_ = enabled;
    Q_EMIT changed();
}

QCoro::Task<void> UISettings::setFullscreen(bool value) {
    if (value == isFullscreen_)
        co_return;
    try {
        co_await switchWindow(value);
        // Set only after the window has switched: if that throws, the flag keeps its old value and
        // nothing is saved.
        isFullscreen_ = value;
        // The result is not needed here, since save() logs its own failure and the window has
        // already switched.
        co_await save();
        co_await Clock::instance().delay(kFullscreenSettleMs);
        // Listeners hear of the change only after the 200 ms pause, not while the window is still
        // switching.
        Q_EMIT changed();
    } catch (const std::exception& error) {
        Log::line("UISettings", std::string("Failed to toggle fullscreen: ") + error.what());
    }
}

QCoro::Task<void> UISettings::switchWindow(bool fullscreen) {
    // The local copy keeps the controller alive across the suspensions below, even if window_ is
    // replaced meanwhile.
    std::shared_ptr<WindowController> window = window_;
    // Having no window is not an error: setFullscreen() still records and saves the requested
    // state.
    if (!window)
        co_return;
    // The title bar goes before fullscreen starts and comes back after it ended, so the window never
    // shows a frame over a fullscreen surface.
    if (fullscreen) {
        co_await window->setTitleBarHidden(true);
        co_await window->setFullScreen(true);
    } else {
        co_await window->setFullScreen(false);
        co_await window->setTitleBarHidden(false);
    }
}

int UISettings::infoPanelFlex() const {
    return flex(infoPanelPercent_);
}
int UISettings::boardFlex() const {
    return flex(boardPercent_);
}
int UISettings::playerPanelFlex() const {
    return flex(playerPanelPercent_);
}
int UISettings::gameAreaFlex() const {
    return flex(gameAreaPercent_);
}
int UISettings::handAreaFlex() const {
    return flex(handAreaPercent_);
}

}  // namespace quorvane
