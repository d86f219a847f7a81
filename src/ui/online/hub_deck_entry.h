#pragma once

#include <vector>

#include <QAbstractButton>

#include "ui/online/online_hub_model.h"

namespace quorvane {

// One deck of the hub's list: a radio mark, the name and a line of its parts, a missing part in red.
class HubDeckEntry : public QAbstractButton {
    Q_OBJECT

public:
    HubDeckEntry(const HubDeckRow& row, int position, QWidget* parent);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QString name() const;
    // "<champion> · <castle> · <relic> · <n> cards", with "No Champion", "No Castle" or "No Relic".
    QString partsLine() const;
    // The parts written in red.
    std::vector<QString> missingParts() const;
    QSize sizeHint() const override { return {400, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HubDeckRow row_;
    int position_;
    bool selected_ = false;
};

}  // namespace quorvane
