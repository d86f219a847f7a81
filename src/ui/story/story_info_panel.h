#pragma once

#include <QStringList>
#include <QWidget>

namespace quorvane {

// The story's small information panel over the stage or the match: the episode, the scene and beat,
// "IN BATTLE" during a battle, the background and the number of characters on stage.
class StoryInfoPanel : public QWidget {
    Q_OBJECT

public:
    struct Line {
        QString text;
        bool alert = false;  // bold red
    };

    explicit StoryInfoPanel(QWidget* parent = nullptr);

    void setLines(std::vector<Line> lines);
    QStringList texts() const;
    // The size its lines take.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Line> lines_;
};

}  // namespace quorvane
