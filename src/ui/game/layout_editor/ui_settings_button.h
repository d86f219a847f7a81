#pragma once

#include <functional>

#include <QAbstractButton>

namespace quorvane {

// The small square button in the game area's corner that opens the in-match layout editor.
class UISettingsButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kSize = 36;

    explicit UISettingsButton(std::function<void()> onOpen, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvane
