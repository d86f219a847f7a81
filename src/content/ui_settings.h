#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include <QCoro/QCoroTask>
#include <QObject>

#include "foundation/enum_names.h"

namespace quorvane {

class WindowController;

// The layout preset the current sizes came from; custom after any manual change. Stored by index.
enum class UIPreset { balanced, boardFocus, cardFocus, streamerMode, competitive, custom };

template <>
struct EnumTraits<UIPreset> {
    static constexpr std::string_view typeName = "UIPreset";
    static constexpr std::array values{std::pair{UIPreset::balanced, std::string_view("balanced")},
                                       std::pair{UIPreset::boardFocus, std::string_view("boardFocus")},
                                       std::pair{UIPreset::cardFocus, std::string_view("cardFocus")},
                                       std::pair{UIPreset::streamerMode, std::string_view("streamerMode")},
                                       std::pair{UIPreset::competitive, std::string_view("competitive")},
                                       std::pair{UIPreset::custom, std::string_view("custom")}};
};

// The shape of the stream cursor. Stored by index.
enum class CursorStyle { arrow, crosshair, dot, diamond };

template <>
struct EnumTraits<CursorStyle> {
    static constexpr std::string_view typeName = "CursorStyle";
    static constexpr std::array values{std::pair{CursorStyle::arrow, std::string_view("arrow")},
                                       std::pair{CursorStyle::crosshair, std::string_view("crosshair")},
                                       std::pair{CursorStyle::dot, std::string_view("dot")},
                                       std::pair{CursorStyle::diamond, std::string_view("diamond")}};
};

// The values that load() gives a key that was never saved.
struct UISettingsDefaults {
    double infoPanelPercent = 17.5;
    double boardPercent = 50.0;
    double playerPanelPercent = 17.5;
    double actionPanelWidth = 200.0;
    double gameAreaPercent = 84.0;
    double handAreaPercent = 16.0;
    bool lockAspectRatio = true;
    double boardWidthPercent = 50.0;
    double boardHeightPercent = 50.0;
    bool isFullscreen = false;
    bool streamCursorEnabled = false;
    CursorStyle cursorStyle = CursorStyle::arrow;

    // The same defaults in every app mode.
    static UISettingsDefaults forCurrentMode() { return {}; }
};

// The player's layout of the game screen (panel shares, action panel width, game and hand area heights,
// the board's own size), the layout preset, the fullscreen switch and the stream cursor. Kept in the
// preference store under thirteen "ui_" keys. The three horizontal shares are kept together near 85 % of
// the width; the game and hand areas always sum to 100 %.
//
// Setters notify synchronously through changed(); only setFullscreen saves by itself, the screens that
// edit the layout call save() when the player confirms or leaves them.
class UISettings : public QObject {
    Q_OBJECT

public:
    // The three horizontal shares are normalised towards this sum.
    static constexpr double kHorizontalTotal = 85.0;

    UISettings() = default;
    ~UISettings() override;

    // The process-wide instance, created on first use with the initial values.
    static UISettings& instance();
    // Tests only: replaces the instance by a fresh one.
    static void resetForTesting();

    // The window that fullscreen switching drives; without one only the setting changes.
    void setWindowController(std::shared_ptr<WindowController> window) { window_ = std::move(window); }

    // Reads every key (absent keys take their defaults), enters fullscreen when that was saved, and in the
    // demo mode turns the stream cursor off. A stored size is kept within its setter's range, and one that
    // is not finite takes its default. A failure is printed; the keys read so far keep their values.
    QCoro::Task<void> load();
    // Writes the thirteen keys: true once they are written; a failure is printed and gives false.
    QCoro::Task<bool> save();

    void reset() { applyPreset(UIPreset::balanced); }
    void applyPreset(UIPreset preset);

    void setInfoPanelPercent(double value);
    void setBoardPercent(double value);
    void setPlayerPanelPercent(double value);
    void setActionPanelWidth(double value);
    void setGameAreaPercent(double value);
    void setHandAreaPercent(double value);
    void setLockAspectRatio(bool value);
    void setBoardWidthPercent(double value);
    void setBoardHeightPercent(double value);
    void setCursorStyle(CursorStyle style);
    void setStreamCursorEnabled(bool enabled);
    // Switches the window, saves, waits 200 ms and notifies. Failures are printed, never passed on.
    QCoro::Task<void> setFullscreen(bool value);
    QCoro::Task<void> toggleFullscreen() { return setFullscreen(!isFullscreen_); }

    double infoPanelPercent() const { return infoPanelPercent_; }
    double boardPercent() const { return boardPercent_; }
    double playerPanelPercent() const { return playerPanelPercent_; }
    double actionPanelWidth() const { return actionPanelWidth_; }
    double gameAreaPercent() const { return gameAreaPercent_; }
    double handAreaPercent() const { return handAreaPercent_; }
    bool lockAspectRatio() const { return lockAspectRatio_; }
    double boardWidthPercent() const { return boardWidthPercent_; }
    double boardHeightPercent() const { return boardHeightPercent_; }
    UIPreset preset() const { return preset_; }
    bool isFullscreen() const { return isFullscreen_; }
    bool streamCursorEnabled() const { return streamCursorEnabled_; }
    CursorStyle cursorStyle() const { return cursorStyle_; }

    // Layout weights of the game screen's columns and rows: the share times 10, rounded.
    int infoPanelFlex() const;
    int boardFlex() const;
    int playerPanelFlex() const;
    int gameAreaFlex() const;
    int handAreaFlex() const;

Q_SIGNALS:
    void changed();

private:
    enum class Share { info, board, player };

    void moveHorizontalShare(Share moved, double value);
    void normalizeHorizontal();
    void markCustomAndNotify();
    QCoro::Task<void> switchWindow(bool fullscreen);

    double infoPanelPercent_ = 17.5;
    double boardPercent_ = 50.0;
    double playerPanelPercent_ = 17.5;
    double actionPanelWidth_ = 200.0;
    double gameAreaPercent_ = 84.0;
    double handAreaPercent_ = 16.0;
    bool lockAspectRatio_ = true;
    // Before the first load the unlocked board size is 62 %, not the 50 % that load() defaults to.
    double boardWidthPercent_ = 62.0;
    double boardHeightPercent_ = 62.0;
    UIPreset preset_ = UIPreset::balanced;
    bool isFullscreen_ = false;
    bool streamCursorEnabled_ = false;
    CursorStyle cursorStyle_ = CursorStyle::arrow;

    std::shared_ptr<WindowController> window_;
};

}  // namespace quorvane
