#pragma once

#include <array>

#include <QWidget>

class QPushButton;

namespace quorvane {

class AvatarBuilderController;

// The live preview of the avatar builder: the body-type chips ("Male", "Female"), the avatar drawn whole
// (full body, whatever the loadout's display mode) on dark blue, and the display-mode chips ("Full Body",
// "Portrait", "Custom").
class PaperDollPanel : public QWidget {
    Q_OBJECT

public:
    explicit PaperDollPanel(AvatarBuilderController& controller, QWidget* parent = nullptr);

    void refresh();
    const std::array<QPushButton*, 2>& bodyChips() const { return bodyChips_; }
    const std::array<QPushButton*, 3>& modeChips() const { return modeChips_; }
    QWidget* preview() const { return preview_; }

private:
    AvatarBuilderController& controller_;
    std::array<QPushButton*, 2> bodyChips_{};
    std::array<QPushButton*, 3> modeChips_{};
    QWidget* preview_;
};

}  // namespace quorvane
