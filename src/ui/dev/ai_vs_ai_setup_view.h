#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "ui/dev/ai_vs_ai_choices.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace quorvane {

// The set-up of a spectated match, one centred column at most 600 wide: each side's personality (or a
// random one every game), the announcements' speed, the automatic restart, the spectator's vision and
// START BATTLE (only while both sides have a choice). It edits the screen's choices in place.
class AIvsAISetupView : public QWidget {
    Q_OBJECT

public:
    AIvsAISetupView(AIvsAIChoices& choices, std::function<void()> onStart, QWidget* parent = nullptr);

    // Shows the choices as they are now.
    void refresh();

    QComboBox* personalityList(int seat) const { return seat == 1 ? list1_ : list2_; }
    QCheckBox* randomSwitch(int seat) const { return seat == 1 ? random1_ : random2_; }
    QSlider* speedSlider() const { return speed_; }
    QString speedText() const;
    QCheckBox* autoRestartSwitch() const { return autoRestart_; }
    QAbstractButton* visionOption(const QString& label) const;
    QPushButton* startButton() const { return start_; }

private:
    QWidget* sideCard(int seat, const QString& title, quint32 color);

    AIvsAIChoices& choices_;
    QComboBox* list1_ = nullptr;
    QComboBox* list2_ = nullptr;
    QCheckBox* random1_ = nullptr;
    QCheckBox* random2_ = nullptr;
    QLabel* note1_ = nullptr;
    QLabel* note2_ = nullptr;
    QSlider* speed_;
    QLabel* speedValue_;
    QLabel* speedLine_;
    QWidget* autoRestartPanel_;
    QCheckBox* autoRestart_;
    std::array<QPushButton*, 3> vision_{};
    QPushButton* start_;
};

}  // namespace quorvane
