#pragma once

#include <QEnterEvent>

#include "ui/game/selection_popup.h"

namespace quorvane {

// One damage kind of the attack-kind menu: its icon and name on the first line, the unit's ATK of that
// kind with a crosshair and the kind's range with a target on the second. Tinted in the kind's colour,
// brighter under the pointer; a tap anywhere on it chooses the kind.
class CompactAttackTypeButton : public GameActionButton {
    Q_OBJECT

public:
    CompactAttackTypeButton(const QString& name, char16_t icon, quint32 color, std::int64_t attack, std::int64_t range,
                            QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::int64_t attack_;
    std::int64_t range_;
    bool hovered_ = false;
};

}  // namespace quorvane
