#pragma once

#include <QWidget>

namespace quorvane {

// The demo build's two panels below the episode list: the offline note with what playing online adds
// (green icons) and the full-game banner with what the full game holds (orange icons).
class StoryDemoFooter : public QWidget {
    Q_OBJECT

public:
    explicit StoryDemoFooter(QWidget* parent = nullptr);
    // Every text of both panels, top to bottom.
    QStringList texts() const;
};

}  // namespace quorvane
